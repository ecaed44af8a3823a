#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"
#include "update/net/index_file.h"
#include "update/net/protocols.h"

struct FixedAddresses {
    EFI_IPv4_ADDRESS Address;
    EFI_IPv4_ADDRESS SubnetMask;
    EFI_IPv4_ADDRESS Gateway;
    EFI_IPv4_ADDRESS DnsServer;
};

// The connection to the update server, made through the network clients' interfaces. Any failure takes it down. A
// board with exactly two network controllers tries the second when the first gets nowhere.
class UpdateServer {
public:
    static UpdateServer& Get();

    bool ConnectByDhcp();
    bool ConnectByPppoe(std::u16string_view account, std::u16string_view password);
    bool ConnectWithFixedAddresses(const FixedAddresses& addresses);
    // Fixed addresses need the IP4 configuration interface; without it nothing is tried and the user is not told.
    static bool CanUseFixedAddresses();
    bool IsConnected() const { return connected_; }

    // The index's newest entry for this board.
    std::optional<IDEX_DATA> FetchBiosIndex();

    // Downloads and unpacks the entry's archive and leaves a copy on the USB drives. The image holds until the next
    // download or connection.
    std::optional<ByteSpan> Download(const IDEX_DATA& entry);
    // Of the running download; nothing while its size is unknown.
    std::optional<UINTN> PercentDownloaded() const;

private:
    struct Link {
        size_t Controller;
        EFI_IP4_IPCONFIG_DATA Addresses;
        EFI_IPv4_ADDRESS DnsServer;
    };

    void BeginAttempt();
    std::optional<Link> StartPppoe(size_t index, EFI_HANDLE controller, const ConfigData& login);
    bool ResolveHost(const Link& link);
    bool ConnectNetwork(const std::optional<Link>& link);
    void DisconnectNetwork();

    NetworkProtocols net_{};
    PPPOEService* pppoe_ = nullptr;
    bool uses_main_server_ = true;
    bool connected_ = false;
};

// As the index numbers versions.
UINT64 GetRunningVersion();
