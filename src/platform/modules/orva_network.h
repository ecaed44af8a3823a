// The network clients of the firmware update, as the driver publishes them. Each kind has one client at a time: an
// Init call ends the one before.
#pragma once

#include <array>

#include "platform/uefi/network.h"

class DNSptr;
class HTTPptr;
class PPPOEService;

using MacAddress = std::array<UINT8, 6>;

// A DNS answer arrived and was of no use. It is not an error status.
inline constexpr EFI_STATUS kDnsUnusableAnswer = 1;
// An HTTP request could not be sent, or its response was not a plain file with status 200.
inline constexpr EFI_STATUS kHttpFailed = ~EFI_STATUS{0};

struct ORVA_CABLE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("AD5308BB-8507-4A42-A917-45370EDBCFFB");
    using Self = ORVA_CABLE_PROTOCOL;

    EFI_HANDLE ImageHandle;
    EFI_STATUS(EFIAPI* DeviceHandle)(Self*, UINTN* HandleCount, EFI_HANDLE** Handles);
    // The route table stays the client's and holds until the next call.
    EFI_STATUS(EFIAPI* Start)(Self*, EFI_HANDLE Controller, EFI_IP4_IPCONFIG_DATA* IpConfig);
    EFI_STATUS(EFIAPI* Stop)(Self*);
};

struct ConfigData {
    static constexpr size_t kMaxLoginLength = 40;

    UINT8 Reserved[64];
    CHAR8 Login_Name[kMaxLoginLength + 1];
    CHAR8 Login_Password[kMaxLoginLength + 1];
    EFI_IPv4_ADDRESS RequestedDns1;
    EFI_IPv4_ADDRESS RequestedDns2;
    UINT8 Padding[6];
};
static_assert(offsetof(ConfigData, Login_Password) == 105 && sizeof(ConfigData) == 160);

struct ORVA_PPPOE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("22F737C9-F55B-4DAF-AC4E-D75EB60FE65A");
    using Self = ORVA_PPPOE_PROTOCOL;

    EFI_HANDLE ImageHandle;
    EFI_HANDLE Handle;
    EFI_STATUS(EFIAPI* DeviceHandle)(Self*, UINTN* HandleCount, EFI_HANDLE** Handles);
    EFI_STATUS(EFIAPI* PPPOEInit)(Self*, EFI_HANDLE Controller, PPPOEService** Service, const ConfigData* Config);
    EFI_STATUS(EFIAPI* Discovery)(Self*, PPPOEService* Service);
    EFI_STATUS(EFIAPI* Session)(Self*, PPPOEService* Service, EFI_IPv4_ADDRESS* LocalAddress,
                                EFI_IPv4_ADDRESS* DnsServer);
    EFI_STATUS(EFIAPI* PPPOE_Stop)(Self*, PPPOEService* Service);
};

// The header fields of the running session, for the driver that carries IPv4 in it.
struct OrvaPppoeData {
    static constexpr EFI_GUID kGuid = Guid("A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4");

    BOOLEAN Valid;
    MacAddress ClientAddress;
    MacAddress ServerAddress;
    UINT8 Reserved;
    UINT16 EtherType;
    UINT8 VersionType;
    UINT8 Code;
    UINT16 SessionId;  // In network order, unlike the two other numbers.
    UINT16 PppProtocol;
};
static_assert(offsetof(OrvaPppoeData, EtherType) == 14 && sizeof(OrvaPppoeData) == 22);

struct ORVA_DNS_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("523E5D4F-0EEA-44E3-9513-D15B92D20F96");
    using Self = ORVA_DNS_PROTOCOL;

    EFI_HANDLE ImageHandle;
    EFI_HANDLE Handle;
    EFI_STATUS(EFIAPI* DNSDeviceHandle)(Self*, UINTN* HandleCount, EFI_HANDLE** Handles);
    EFI_STATUS(EFIAPI* DNSInit)(Self*, DNSptr** Client, const EFI_IPv4_ADDRESS* SubnetMask);
    EFI_STATUS(EFIAPI* DNSConnect)(Self*, EFI_HANDLE Controller, const EFI_IP4_IPCONFIG_DATA* Routes, DNSptr* Client);
    EFI_STATUS(EFIAPI* GetIPbyName)(Self*, DNSptr* Client, const CHAR8* HostName);
    EFI_STATUS(EFIAPI* DNS_GetIdxIPbyName)(Self*, DNSptr* Client);
};

struct ORVA_HTTP_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("91B026B9-6411-4E82-8426-3AB17C27FC56");
    using Self = ORVA_HTTP_PROTOCOL;

    EFI_HANDLE ImageHandle;
    EFI_HANDLE Handle;
    HTTPptr* Connection;
    EFI_STATUS(EFIAPI* DeviceHandle)(Self*, UINTN* HandleCount, EFI_HANDLE** Handles);
    // Always succeeds; a malformed text leaves the address as it was.
    EFI_STATUS(EFIAPI* TextToIpv4)(const CHAR16* Text, EFI_IPv4_ADDRESS* Address);
    EFI_STATUS(EFIAPI* HTTPInit)(Self*, HTTPptr** Client, const EFI_IPv4_ADDRESS* StationAddress,
                                 const EFI_IPv4_ADDRESS* SubnetMask);
    EFI_STATUS(EFIAPI* HTTPConnect)(Self*, EFI_HANDLE Controller, const EFI_IP4_IPCONFIG_DATA* Routes, HTTPptr* Client);
    EFI_STATUS(EFIAPI* GET_Idx)(Self*, HTTPptr* Client, const CHAR8* Host, const CHAR8* Path);
    void* Reserved;
    EFI_STATUS(EFIAPI* HTTPDisconnect)(Self*, HTTPptr* Client);
};

struct ORVA_DOWNLOAD_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("F43B7AC1-F230-4037-B208-095D64858CB6");
    using Self = ORVA_DOWNLOAD_PROTOCOL;

    HTTPptr* Connection;
    // The image stays the connection's and holds until the next download.
    EFI_STATUS(EFIAPI* Download_File)(Self*, const CHAR8* Host, const CHAR8* Path, BOOLEAN Unzip, BOOLEAN CopyToUsb,
                                      void** Rom, UINTN* RomSize);
    EFI_STATUS(EFIAPI* GetDownloadProgress)(Self*, UINT64* Total, UINT64* Received);
    CHAR16* DefaultFileName;
};
