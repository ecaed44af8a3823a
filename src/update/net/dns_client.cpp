#include "update/net/dns_client.h"

#include "platform/modules/orva_network.h"
#include "update/net/dns_message.h"

namespace {

constexpr UINT16 kDnsPort = 53;
constexpr UINT8 kTimeToLive = 64;
constexpr std::chrono::seconds kTimeout{10};

}  // namespace

DNSptr::DNSptr(EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnet_mask, EFI_IPv4_ADDRESS server)
    : config_{.AcceptBroadcast = true,
              .AllowDuplicatePort = true,
              .TimeToLive = kTimeToLive,
              .StationAddress = station,
              .SubnetMask = subnet_mask,
              .RemoteAddress = server,
              .RemotePort = kDnsPort} {}

EFI_STATUS DNSptr::Connect(EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes) {
    EFI_STATUS status = udp_.OpenReady(
        controller,
        {.Binding = "Locate Udp4 Binding Protocol Fail\n",
         .Child = "Create Udp Instance Fail\n",
         .Protocol = "Open Udp Protocol Fail Status = %r\nOpen Udp4 Protocol Fail\n"},
        [this] { return CreateEvents(); }, "Initialize UDP4 Instance Data Fail\n");
    if (EFI_ERROR(status)) {
        return status;
    }
    status = udp_.Configure(config_, routes,
                            {.Configure = "UDP Configure Fail\nConfigure UDP4 Instance Fail\n",
                             .Route = "Udp Add Route Fail, Status = %r\nDNS add route table fail\n"});
    if (!EFI_ERROR(status)) {
        // For the port that was assigned.
        udp_->GetModeData(udp_.get(), &config_, nullptr, nullptr, nullptr);
        Trace("DNSptr->Udp4CfgData->StationPort=%d\n", config_.StationPort);
    }
    return status;
}

EFI_STATUS DNSptr::CreateEvents() {
    transmitted_ = Event::Waitable();
    received_ = Event::Waitable();
    const char* failure = !transmitted_ ? "CreateEvent TransmitCallback error, Status = %r\n"
                          : !received_  ? "CreateEvent ReceiveCallback error, Status = %r\n"
                                        : nullptr;
    if (!failure) {
        return EFI_SUCCESS;
    }
    Trace(failure, EFI_OUT_OF_RESOURCES);
    Trace("InitializeInstanceData() error, close events\n");
    transmitted_.Close();
    received_.Close();
    return EFI_OUT_OF_RESOURCES;
}

EFI_STATUS DNSptr::Resolve(std::string_view host, EFI_IPv4_ADDRESS& address, const char* first_trace) {
    const auto transaction_id = static_cast<UINT16>(GetTimeRandom());
    Trace(first_trace, transaction_id);
    std::optional<Bytes> query = BuildDnsQuery(transaction_id, host);
    if (!query || !udp_) {
        return query ? EFI_NOT_STARTED : EFI_INVALID_PARAMETER;
    }
    Bytes response;
    if (const EFI_STATUS status = Transmit(*query); EFI_ERROR(status)) {
        Trace("DNSTransmit Fail\n");
        return status;
    }
    Trace("DNS Receive\n");
    bool answered = false;
    if (const EFI_STATUS status = Receive(response, answered); EFI_ERROR(status)) {
        // A datagram that came back with an error has been traced as such.
        if (!answered) {
            Trace("DNS Receive Fail: %r\n", status);
        }
        return status;
    }
    const std::optional<EFI_IPv4_ADDRESS> answer = CheckDnsAnswer(*query, response);
    if (!answer) {
        return kDnsUnusableAnswer;
    }
    address = *answer;
    return EFI_SUCCESS;
}

EFI_STATUS DNSptr::Transmit(Bytes& query) {
    const auto length = static_cast<UINT32>(query.size());
    EFI_UDP4_SESSION_DATA session{config_.StationAddress, config_.StationPort, config_.RemoteAddress, kDnsPort};
    EFI_UDP4_TRANSMIT_DATA data{&session, nullptr, length, 1, {length, query.data()}};
    EFI_UDP4_COMPLETION_TOKEN token{.Packet = {.TxData = &data}};
    return udp_.Complete(&EFI_UDP4_PROTOCOL::Transmit, token, transmitted_, kTimeout,
                         {.Timer = "Create Time Event fail = %r\n"});
}

EFI_STATUS DNSptr::Receive(Bytes& response, bool& answered) {
    EFI_UDP4_COMPLETION_TOKEN token{};
    const EFI_STATUS status = udp_.Complete(
        &EFI_UDP4_PROTOCOL::Receive, token, received_, kTimeout,
        {.Timer = "Create Time Event fail = %r\n", .Refused = "DNSReceive failed: %r\n", .Failed = "Fail x\n"});
    answered = status != EFI_TIMEOUT && token.Status == status;
    if (const EFI_UDP4_RECEIVE_DATA* data = EFI_ERROR(status) ? nullptr : token.Packet.RxData) {
        if (data->FragmentCount != 0) {
            response =
                ToBytes({static_cast<const UINT8*>(data->Fragment.FragmentBuffer), data->Fragment.FragmentLength});
        }
        gBS->SignalEvent(data->RecycleSignal);
    }
    return status;
}
