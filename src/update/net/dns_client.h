#pragma once

#include <string_view>

#include "update/net/network_child.h"

// Asks one DNS server, over UDP.
class DNSptr {
public:
    DNSptr(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnet_mask, EFI_IPv4_ADDRESS server);

    EFI_STATUS Connect(EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes);

    // Sends one query and looks at one datagram. kDnsUnusableAnswer or an error leaves `address` alone.
    // `first_trace` names the look-up, with a place for its transaction id.
    EFI_STATUS Resolve(std::string_view host, EFI_IPv4_ADDRESS& address, const char* first_trace);

private:
    EFI_STATUS CreateEvents();
    EFI_STATUS Transmit(Bytes& query);
    // `answered` tells whether the datagram's token came back, with or without an error.
    EFI_STATUS Receive(Bytes& response, bool& answered);

    EFI_UDP4_CONFIG_DATA config_;
    Event transmitted_;
    Event received_;
    NetworkChild<EFI_UDP4_PROTOCOL> udp_;
};
