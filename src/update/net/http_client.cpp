#include "update/net/http_client.h"

#include "platform/modules/orva_network.h"
#include "platform/scope.h"
#include "update/net/http_message.h"

namespace {

constexpr UINT16 kHttpPort = 80;
constexpr UINT8 kTimeToLive = 128;
constexpr size_t kPieceSize = 32 << 10;

// No step may take longer than this, and a response must grow by kLeastProgress in that time.
constexpr std::chrono::seconds kPatience{20};
constexpr size_t kLeastProgress = 16 << 10;

constexpr EFI_TCP4_OPTION kTcpOptions{
    .ReceiveBufferSize = 65535,
    .SendBufferSize = 65535,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

}  // namespace

EFI_STATUS HTTPptr::Connect(EFI_HANDLE controller, EFI_IPv4_ADDRESS server, const EFI_IP4_IPCONFIG_DATA* routes) {
    Trace("HTTP Connect\n");
    controller_ = controller;
    server_ = server;
    // The caller's routes may be gone by the time the server closes and must be reached again.
    routes_.clear();
    route_config_.reset();
    if (routes) {
        routes_.assign(routes->RouteTable, routes->RouteTable + (routes->RouteTable ? routes->RouteTableSize : 0));
        route_config_ = *routes;
        route_config_->RouteTableSize = static_cast<UINT32>(routes_.size());
        route_config_->RouteTable = routes_.data();
    }
    return Open();
}

EFI_STATUS HTTPptr::Open() {
    server_closes_ = false;
    const EFI_TCP4_CONFIG_DATA config{.TimeToLive = kTimeToLive,
                                      .AccessPoint = {.StationAddress = station_,
                                                      .SubnetMask = subnet_mask_,
                                                      .RemoteAddress = server_,
                                                      .RemotePort = kHttpPort,
                                                      .ActiveFlag = true},
                                      .ControlOption = &kTcpOptions};
    EFI_STATUS status = tcp_.OpenReady(
        controller_,
        {.Binding = "Locate Tcp4 Binding Protocol Fail\n",
         .Child = "Create Tcp Instance Fail\n",
         .Protocol = "Open Tcp Protocol Fail\nOpen Tcp4 Protocol Fail\n"},
        [this] { return CreateEvents(); }, "Initialize Instance Data Fail\n");
    if (EFI_ERROR(status)) {
        return status;
    }
    Trace("RemoteAddr = %d.%d.%d.%d \n", server_.Addr[0], server_.Addr[1], server_.Addr[2], server_.Addr[3]);
    Trace("RemotePort = %d\n", kHttpPort);
    status = tcp_.Configure(config, route_config_ ? &*route_config_ : nullptr,
                            {.Configure = "TCP Configure Fail\nConfigure Instance Fail\n",
                             .Route = "TCP Add Route Fail, Status = %r\nHTTP add route table fail\n"});
    if (!EFI_ERROR(status)) {
        Trace("TCP Connect\n");
        EFI_TCP4_CONNECTION_TOKEN token{};
        status = tcp_.Complete(&EFI_TCP4_PROTOCOL::Connect, token, connect_done_, kPatience,
                               {.Refused = "Connect to Server Fail\n",
                                .Accepted = "Tcp4->Connect success\n",
                                .Failed = "Connect to Flag Fail=%r\n"});
        if (!EFI_ERROR(status)) {
            Trace("HTTP Start\n");
        }
    }
    return status;
}

EFI_STATUS HTTPptr::CreateEvents() {
    connect_done_ = Event::Waitable();
    transmit_done_ = Event::Waitable();
    receive_done_ = Event::Waitable();
    if (connect_done_ && transmit_done_ && receive_done_) {
        return EFI_SUCCESS;
    }
    Trace("InitializeInstanceData() error, close events\n");
    connect_done_.Close();
    transmit_done_.Close();
    receive_done_.Close();
    return EFI_OUT_OF_RESOURCES;
}

EFI_STATUS HTTPptr::Disconnect() {
    EFI_TCP4_CLOSE_TOKEN token{};
    const EFI_STATUS status = tcp_ ? tcp_.Complete(&EFI_TCP4_PROTOCOL::Close, token, kPatience) : EFI_NOT_STARTED;
    if (status != EFI_SUCCESS) {
        return status;
    }
    Trace("Debug: Close TCP4 Protocol\n");
    Trace("Debug: Destroy child\n");
    const EFI_STATUS closed = tcp_.Close();
    Trace(EFI_ERROR(closed) ? "TcpSb->DestroyChild() = %r\n" : "Debug: Destroy child success\n", closed);
    return closed;
}

// A server may close the connection after any response: it says so, or it just closes while the connection is idle.
// Then the request goes out once more on a new connection.
EFI_STATUS HTTPptr::Get(std::string_view host, std::string_view path, PoolBuffer& body, const RequestSent& sent) {
    std::optional<std::string> request = BuildHttpRequest(host, path);
    if (!tcp_ || !request) {
        return kHttpFailed;
    }
    bool reconnected = server_closes_;
    if (server_closes_ && EFI_ERROR(Open())) {
        Trace("GET Fail\n");
        if (sent) {
            sent(kHttpFailed);
        }
        return kHttpFailed;
    }
    bool answered = false;
    EFI_STATUS status = Exchange(*request, body, answered, sent);
    if (EFI_ERROR(status) && status != EFI_TIMEOUT && !answered && !reconnected) {
        status = EFI_ERROR(Open()) ? kHttpFailed : Exchange(*request, body, answered, nullptr);
    }
    return status;
}

EFI_STATUS HTTPptr::Exchange(std::string& request, PoolBuffer& body, bool& answered, const RequestSent& sent) {
    Trace("TransferData = %a\n", request);
    const EFI_STATUS transmitted = SendRequest(request);
    Trace("HttpTransmit Status = %r\n", transmitted);
    if (EFI_ERROR(transmitted)) {
        Trace("GET Fail\n");
    }
    if (sent) {
        sent(EFI_ERROR(transmitted) ? kHttpFailed : EFI_SUCCESS);
    }
    if (EFI_ERROR(transmitted)) {
        return kHttpFailed;
    }
    return ReceiveResponse(body, answered);
}

EFI_STATUS HTTPptr::SendRequest(std::string& request) {
    const auto length = static_cast<UINT32>(request.size());
    EFI_TCP4_TRANSMIT_DATA data{
        .Push = true, .DataLength = length, .FragmentCount = 1, .Fragment = {length, request.data()}};
    EFI_TCP4_IO_TOKEN token{.Packet = {.TxData = &data}};
    return tcp_.Complete(&EFI_TCP4_PROTOCOL::Transmit, token, transmit_done_, kPatience);
}

EFI_STATUS HTTPptr::ReceiveResponse(PoolBuffer& body, bool& answered) {
    Trace("HTTP ReceiveFile1\n");
    HttpResponse response;
    EFI_STATUS status = EFI_NOT_READY;
    {
        const ScopeExit clear_progress([this] {
            total_ = 0;
            received_ = 0;
        });
        Bytes piece(kPieceSize);
        Event deadline = Event::Timeout(kPatience);
        size_t received_by_last_deadline = 0;
        while (status == EFI_NOT_READY) {
            EFI_TCP4_RECEIVE_DATA data{
                .DataLength = kPieceSize, .FragmentCount = 1, .Fragment = {kPieceSize, piece.data()}};
            EFI_TCP4_IO_TOKEN token{.Packet = {.RxData = &data}};
            status = tcp_.Complete(&EFI_TCP4_PROTOCOL::Receive, token, receive_done_, deadline);
            if (EFI_ERROR(status)) {
                const bool refused = token.Status == EFI_NOT_READY;
                if (status == EFI_TIMEOUT) {
                    // Our own bound on a stalled server; the connection is of no further use.
                } else if (refused && !answered) {
                    Trace("HTTP Receive Fail: %r\n", status);
                    status = kHttpFailed;
                } else if (status != EFI_CONNECTION_FIN) {
                    Trace(refused ? "Fail1\n" : "Fail6\n");
                    status = kHttpFailed;
                }
                // Whatever comes next needs a new connection.
                server_closes_ = true;
                break;
            }
            answered = true;
            status = response.Feed(ByteSpan(piece).first(std::min<size_t>(data.DataLength, piece.size())));
            total_ = response.expected();
            received_ = response.received();
            if (response.received() - received_by_last_deadline >= kLeastProgress) {
                received_by_last_deadline = response.received();
                deadline = Event::Timeout(kPatience);
            }
        }
    }
    server_closes_ |= response.closes();
    Trace("ReceiveFile fin, Status = %r\n", status);
    if (!EFI_ERROR(status)) {
        body = response.TakeBody();
    }
    return status;
}
