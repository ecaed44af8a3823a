#include "update/net/pppoe/pppoe_service.h"

#include <cstring>

#include "platform/hardware.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"

namespace {

constexpr std::chrono::milliseconds kTickPeriod{500};
constexpr std::chrono::seconds kTimeLimit{30};

OrvaPppoeData gPublishedSession;

const StateReset kReset([] { gPublishedSession = {}; });

void TraceMac(const char* text, const MacAddress& mac) {
    Trace(text, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

EFI_STATUS PublishPppoeData(const OrvaPppoeData& session) {
    auto* published = LocateProtocol<OrvaPppoeData>();
    EFI_STATUS status = EFI_SUCCESS;
    if (!published) {
        status = InstallProtocol(&gPublishedSession, &gImageHandle);
        Trace("OrvaPppoeData InstallProtocolInterface Status=%r\n", status);
        if (EFI_ERROR(status)) {
            return status;
        }
        published = &gPublishedSession;
    }
    *published = session;
    TraceMac("IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", session.ClientAddress);
    TraceMac("IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", session.ServerAddress);
    return status;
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
    EFI_STATUS status = OpenEnvironment(controller, config);
    if (EFI_ERROR(status)) {
        Trace("PPPOE Environment Init Fail = %r\n", status);
        return status;
    }
    Trace("PPP Environment Init\n");
    Trace("Init Event Start\n");
    timer_ = Event::Periodic(kTickPeriod, [this] { link_->Tick(); });
    if (!timer_) {
        Trace("CreateEvent() = %r\n", EFI_OUT_OF_RESOURCES);
        Trace("Init create Callback event = %r\n", EFI_OUT_OF_RESOURCES);
        return EFI_OUT_OF_RESOURCES;
    }
    Trace("PPPOE Environment Success\n");
    return EFI_SUCCESS;
}

EFI_STATUS PPPOEService::OpenEnvironment(EFI_HANDLE controller, const ConfigData& config) {
    Trace("Create Mnp Child Handle\n");
    EFI_STATUS status = mnp_.Open(controller, {.Binding = "Locate Mnp Service Binding Fail = %r\n",
                                               .Child = "Create Mnp Child Fail= %r\n",
                                               .Protocol = "Open Mnp Protocol Fail= %r\n"});
    if (!EFI_ERROR(status)) {
        status = ip4_.Open(controller, {.Binding = "Locate Ip Service Binding Protocol Fail= %r\n",
                                        .Child = "Create Ip Child Handle Fail = %r\n",
                                        .Protocol = "Open Ip Protocol Fail= %r\n"});
    }
    if (EFI_ERROR(status)) {
        return status;
    }
    Trace("Include Mnp Configuration Table\n");
    if (status = ConfigureMnp(kEtherTypeDiscovery); EFI_ERROR(status)) {
        return TraceFailure("Include Mnp Configuration Table Fail = %r\n", status);
    }
    EFI_SIMPLE_NETWORK_MODE mode{};
    if (status = mnp_->GetModeData(mnp_.get(), nullptr, &mode); EFI_ERROR(status)) {
        return TraceFailure("Get Underlayer Mode(SnpMode) Fail = %r\n", status);
    }
    Trace("Init PPPOE Configuratrion Table\n");
    // The account's name may be shown; its password never is.
    Trace("ConfigPtr->Login_Name = %a\n",
          std::string_view(config.Login_Name, strnlen(config.Login_Name, ConfigData::kMaxLoginLength)));
    Trace("Init PPPOE Address\n");
    media_header_size_ = mode.MediaHeaderSize;
    link_.emplace(*Load<MacAddress>(mode.CurrentAddress.Addr), config,
                  PppoeLink::Wire{[this](Bytes frame) { SendFrame(std::move(frame)); },
                                  [this] {
                                      if (const EFI_STATUS status = ConfigureMnp(kEtherTypeSession);
                                          EFI_ERROR(status)) {
                                          Trace("Mnp Configuration Data Fail = %r\n", status);
                                      }
                                  }});
    Trace("End init environment\n");
    return EFI_SUCCESS;
}

EFI_STATUS PPPOEService::Discover() {
    if (!timer_) {
        return EFI_NOT_STARTED;
    }
    EFI_STATUS armed = EFI_ALREADY_STARTED;
    {
        const ScopedTpl exclusive(TPL_CALLBACK);
        Trace("PPPOE Discovery Phase\n");
        link_->StartDiscovery();
        Trace("PPPOE Pre Receive\n");
        if (!frame_received_) {
            frame_received_ = Event::OnSignal([this] { OnFrameReceived(); });
            armed = ArmReceive();
        } else {
            Trace("EFI ALREADY STARTED\n");
        }
    }
    const EFI_STATUS status = Await([&] {
        const PppoeLink::State state = link_->state();
        if (state == PppoeLink::State::kPadiSent || state == PppoeLink::State::kPadrSent) {
            return EFI_NOT_READY;
        }
        return state == PppoeLink::State::kSession ? armed : EFI_UNSUPPORTED;
    });
    if (status == EFI_UNSUPPORTED) {
        Trace("Discovery fail\n");
    }
    return status;
}

EFI_STATUS PPPOEService::Negotiate(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dns_server) {
    Trace("PPPOE Session Phase start\n");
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
        Trace("!!PPP Connect IpConfig!!\n");
        return TraceFailure("Init_MnpConfig = %r\n", PublishPppoeData(link_->DescribeSession()));
    });
}

EFI_STATUS PPPOEService::Stop() {
    if (!timer_) {
        return EFI_SUCCESS;
    }
    const ScopedTpl exclusive(TPL_CALLBACK);
    Trace("PPPOE_Stop start\n");
    if (auto* published = LocateProtocol<OrvaPppoeData>()) {
        published->Valid = false;
    }
    timer_.Close();
    const EFI_STATUS status = ConfigureMnp(kEtherTypeDiscovery);
    if (EFI_ERROR(status)) {
        Trace("Change Discovery Mode = %r\n", status);
    }
    Trace("PPPOE Stop\n");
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
    return mnp_->Configure(mnp_.get(), &config);
}

EFI_STATUS PPPOEService::ArmReceive() {
    receive_token_ = {frame_received_.get(), EFI_NOT_READY};
    const EFI_STATUS status = frame_received_ ? mnp_->Receive(mnp_.get(), &receive_token_) : EFI_OUT_OF_RESOURCES;
    if (EFI_ERROR(status)) {
        frame_received_.Close();
    }
    return status;
}

void PPPOEService::OnFrameReceived() {
    Trace("~~PPPOE Frame Received~~\n");
    if (EFI_ERROR(receive_token_.Status) || !receive_token_.Packet.RxData) {
        Trace("Mnp error, Status=%r.\n", receive_token_.Status);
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
    if (!sending->Completion) {
        Trace("Create Event Fail\n");
        transmissions_.erase(sending);
    } else if (EFI_ERROR(mnp_->Transmit(mnp_.get(), &sending->Token))) {
        Trace("Mnp Transmit Fail\n");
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
