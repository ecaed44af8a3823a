#include "update/net/pppoe/pppoe_service.h"

#include "platform/hardware.h"
#include "platform/state_reset.h"

namespace {

constexpr std::chrono::milliseconds kTickPeriod{500};
constexpr std::chrono::seconds kTimeLimit{30};

OrvaPppoeData gPublishedSession;

const StateReset kReset([] { gPublishedSession = {}; });

EFI_STATUS PublishPppoeData(const OrvaPppoeData& session) {
    auto* published = LocateProtocol<OrvaPppoeData>();
    *(published ? published : &gPublishedSession) = session;
    return published ? EFI_SUCCESS : InstallProtocol(&gPublishedSession, &gImageHandle);
}

Bytes CopyFrame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data) {
    constexpr size_t kMacSize = sizeof(MacAddress);
    ByteWriter frame;
    frame.Append({data.DestinationAddress, kMacSize})
        .Append({data.SourceAddress, kMacSize})
        .U16BigEndian(data.ProtocolType);
    return frame.Append({data.PacketData, data.DataLength}).Take();
}

}  // namespace

EFI_STATUS PPPOEService::Open(EFI_HANDLE controller, const ConfigData& config) {
    EFI_SIMPLE_NETWORK_MODE mode{};
    EFI_STATUS status = mnp_.Open(controller);
    if (!EFI_ERROR(status)) {
        status = ip4_.Open(controller);
    }
    if (!EFI_ERROR(status)) {
        status = ConfigureMnp(kEtherTypeDiscovery);
    }
    if (!EFI_ERROR(status)) {
        status = mnp_->GetModeData(mnp_.get(), nullptr, &mode);
    }
    if (EFI_ERROR(status)) {
        return status;
    }
    media_header_size_ = mode.MediaHeaderSize;
    link_.emplace(*Load<MacAddress>(mode.CurrentAddress.Addr), config,
                  PppoeLink::Wire{[this](Bytes frame) { SendFrame(std::move(frame)); },
                                  [this] { ConfigureMnp(kEtherTypeSession); }});
    timer_ = Event::Periodic(kTickPeriod, [this] { link_->Tick(); });
    return timer_ ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS PPPOEService::Discover() {
    if (!timer_) {
        return EFI_NOT_STARTED;
    }
    EFI_STATUS armed = EFI_ALREADY_STARTED;
    {
        const ScopedTpl exclusive(TPL_CALLBACK);
        link_->StartDiscovery();
        if (!frame_received_) {
            frame_received_ = Event::OnSignal([this] { OnFrameReceived(); });
            armed = ArmReceive();
        }
    }
    return Await([&] {
        const PppoeLink::State state = link_->state();
        if (state == PppoeLink::State::kPadiSent || state == PppoeLink::State::kPadrSent) {
            return EFI_NOT_READY;
        }
        return state == PppoeLink::State::kSession ? armed : EFI_UNSUPPORTED;
    });
}

EFI_STATUS PPPOEService::Negotiate(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dns_server) {
    if (!link_ || link_->state() != PppoeLink::State::kSession) {
        return EFI_NOT_READY;
    }
    return Await([&] {
        const EFI_STATUS status =
            link_->state() == PppoeLink::State::kSession ? link_->ppp().Advance() : EFI_UNSUPPORTED;
        if (status != EFI_SUCCESS) {
            return status;
        }
        address = link_->ppp().ipcp().address();
        dns_server = link_->ppp().ipcp().dns_server();
        Trace("PPP: address %a, name server %a", FormatIpv4(address), FormatIpv4(dns_server));
        return PublishPppoeData(link_->DescribeSession());
    });
}

EFI_STATUS PPPOEService::Stop() {
    if (!timer_) {
        return EFI_SUCCESS;
    }
    const ScopedTpl exclusive(TPL_CALLBACK);
    if (auto* published = LocateProtocol<OrvaPppoeData>()) {
        published->Valid = false;
    }
    timer_.Close();
    const EFI_STATUS status = ConfigureMnp(kEtherTypeDiscovery);
    link_->Terminate();
    // Kept until now because the peer may repeat its challenge at any time during a session.
    link_->ppp().ForgetPassword();
    if (frame_received_) {
        mnp_->Cancel(mnp_.get(), &receive_token_);
        frame_received_.Close();
    }
    return status;
}

EFI_STATUS PPPOEService::ConfigureMnp(UINT16 ether_type) {
    const EFI_MANAGED_NETWORK_CONFIG_DATA config{.ProtocolTypeFilter = ether_type,
                                                 .EnableUnicastReceive = true,
                                                 .EnableBroadcastReceive = true,
                                                 .FlushQueuesOnReset = true};
    return TraceFailure("MNP Configure", mnp_->Configure(mnp_.get(), &config));
}

EFI_STATUS PPPOEService::ArmReceive() {
    receive_token_ = {frame_received_.get(), EFI_NOT_READY};
    const EFI_STATUS status = frame_received_ ? mnp_->Receive(mnp_.get(), &receive_token_) : EFI_OUT_OF_RESOURCES;
    if (EFI_ERROR(status)) {
        frame_received_.Close();
    }
    return TraceFailure("MNP Receive", status);
}

void PPPOEService::OnFrameReceived() {
    if (EFI_ERROR(TraceFailure("PPPoE reception", receive_token_.Status)) || !receive_token_.Packet.RxData) {
        frame_received_.Close();
        return;
    }
    const Bytes frame = CopyFrame(*receive_token_.Packet.RxData);
    gBS->SignalEvent(receive_token_.Packet.RxData->RecycleEvent);
    link_->Receive(frame);
    ArmReceive();
}

void PPPOEService::SendFrame(Bytes frame) {
    const auto sending = transmissions_.emplace(transmissions_.end());
    const auto length = static_cast<UINT32>(frame.size());
    sending->Frame = std::move(frame);
    sending->Completion = Event::OnSignal([this, sending] { transmissions_.erase(sending); });
    sending->Data = {.DataLength = length - media_header_size_,
                     .HeaderLength = static_cast<UINT16>(media_header_size_),
                     .FragmentCount = 1,
                     .Fragment = {length, sending->Frame.data()}};
    sending->Token = {sending->Completion.get(), EFI_NOT_READY, {.TxData = &sending->Data}};
    if (!sending->Completion || EFI_ERROR(TraceFailure("MNP Transmit", mnp_->Transmit(mnp_.get(), &sending->Token)))) {
        transmissions_.erase(sending);
    }
}

EFI_STATUS PPPOEService::Await(const std::function<EFI_STATUS()>& step) {
    for (Event deadline = Event::Timeout(kTimeLimit); deadline && !deadline.Check(); CpuPause()) {
        mnp_->Poll(mnp_.get());
        const ScopedTpl exclusive(TPL_CALLBACK);
        if (const EFI_STATUS status = step(); status != EFI_NOT_READY) {
            return status;
        }
    }
    return EFI_TIMEOUT;
}
