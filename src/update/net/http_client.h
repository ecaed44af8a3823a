#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pool.h"
#include "update/net/index_file.h"
#include "update/net/network_child.h"

// One TCP connection to port 80, kept open from request to request while the server keeps it.
class HTTPptr {
public:
    HTTPptr(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnet_mask) : station_(station), subnet_mask_(subnet_mask) {}

    EFI_STATUS Connect(EFI_HANDLE controller, EFI_IPv4_ADDRESS server, const EFI_IP4_IPCONFIG_DATA* routes);
    EFI_STATUS Disconnect();

    // Told whether the request went out (EFI_SUCCESS or kHttpFailed), before the response is awaited.
    using RequestSent = std::function<void(EFI_STATUS)>;

    // A server that stalls or trickles fails the request.
    EFI_STATUS Get(std::string_view host, std::string_view path, PoolBuffer& body, const RequestSent& sent = nullptr);

    // Of the response being received, for a timer to read; both are 0 between responses.
    UINT64 total() const { return total_; }
    UINT64 received() const { return received_; }

    // What the last GET_Idx and the last Download_File brought.
    FirmwareIndex Index;
    PoolBuffer Rom;

private:
    EFI_STATUS Open();
    EFI_STATUS CreateEvents();
    // `answered` tells whether any of a response arrived.
    EFI_STATUS Exchange(std::string& request, PoolBuffer& body, bool& answered, const RequestSent& sent);
    EFI_STATUS SendRequest(std::string& request);
    EFI_STATUS ReceiveResponse(PoolBuffer& body, bool& answered);

    EFI_IPv4_ADDRESS station_;
    EFI_IPv4_ADDRESS subnet_mask_;
    EFI_HANDLE controller_ = nullptr;
    EFI_IPv4_ADDRESS server_{};
    std::vector<EFI_IP4_ROUTE_TABLE> routes_;
    std::optional<EFI_IP4_IPCONFIG_DATA> route_config_;
    // The server has closed the connection, or said that it will.
    bool server_closes_ = false;
    volatile UINT64 total_ = 0;
    volatile UINT64 received_ = 0;
    // The completion events of the connection's tokens.
    Event connect_done_;
    Event transmit_done_;
    Event receive_done_;
    NetworkChild<EFI_TCP4_PROTOCOL> tcp_;
};
