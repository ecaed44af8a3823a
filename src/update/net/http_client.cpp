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
    Trace("HTTP: connecting to %a", FormatIpv4(server));
    const EFI_TCP4_CONFIG_DATA config{.TimeToLive = kTimeToLive,
                                      .AccessPoint = {.StationAddress = station_,
                                                      .SubnetMask = subnet_mask_,
                                                      .RemoteAddress = server,
                                                      .RemotePort = kHttpPort,
                                                      .ActiveFlag = true},
                                      .ControlOption = &kTcpOptions};
    EFI_STATUS status = tcp_.Start(controller, config, routes);
    if (!EFI_ERROR(status)) {
        EFI_TCP4_CONNECTION_TOKEN token{};
        status = TraceFailure("TCP Connect", tcp_.Complete(&EFI_TCP4_PROTOCOL::Connect, token, kPatience));
    }
    return status;
}

EFI_STATUS HTTPptr::Disconnect() {
    EFI_TCP4_CLOSE_TOKEN token{};
    const EFI_STATUS status = tcp_ ? tcp_.Complete(&EFI_TCP4_PROTOCOL::Close, token, kPatience) : EFI_NOT_STARTED;
    return status == EFI_SUCCESS ? tcp_.Close() : status;
}

EFI_STATUS HTTPptr::Get(std::string_view host, std::string_view path, PoolBuffer& body) {
    std::optional<std::string> request = BuildHttpRequest(host, path);
    if (!tcp_ || !request) {
        return kHttpFailed;
    }
    Trace("HTTP: GET %a", path);
    if (EFI_ERROR(TraceFailure("HTTP request", SendRequest(*request)))) {
        return kHttpFailed;
    }
    return TraceFailure("HTTP response", ReceiveResponse(body));
}

EFI_STATUS HTTPptr::SendRequest(std::string& request) {
    const auto length = static_cast<UINT32>(request.size());
    EFI_TCP4_TRANSMIT_DATA data{
        .Push = true, .DataLength = length, .FragmentCount = 1, .Fragment = {length, request.data()}};
    EFI_TCP4_IO_TOKEN token{.Packet = {.TxData = &data}};
    return tcp_.Complete(&EFI_TCP4_PROTOCOL::Transmit, token, kPatience);
}

EFI_STATUS HTTPptr::ReceiveResponse(PoolBuffer& body) {
    const ScopeExit clear_progress([this] {
        total_ = 0;
        received_ = 0;
    });
    HttpResponse response;
    Bytes piece(kPieceSize);
    Event deadline = Event::Timeout(kPatience);
    size_t received_by_last_deadline = 0;
    EFI_STATUS status = EFI_NOT_READY;
    while (status == EFI_NOT_READY) {
        EFI_TCP4_RECEIVE_DATA data{
            .DataLength = kPieceSize, .FragmentCount = 1, .Fragment = {kPieceSize, piece.data()}};
        EFI_TCP4_IO_TOKEN token{.Packet = {.RxData = &data}};
        if (status = tcp_.Complete(&EFI_TCP4_PROTOCOL::Receive, token, deadline); EFI_ERROR(status)) {
            return status == EFI_CONNECTION_FIN || status == EFI_TIMEOUT ? status : kHttpFailed;
        }
        status = response.Feed(ByteSpan(piece).first(std::min<size_t>(data.DataLength, piece.size())));
        total_ = response.expected();
        received_ = response.received();
        if (response.received() - received_by_last_deadline >= kLeastProgress) {
            received_by_last_deadline = response.received();
            deadline = Event::Timeout(kPatience);
        }
    }
    if (!EFI_ERROR(status)) {
        body = response.TakeBody();
    }
    return status;
}
