#include "update/net/pppoe/ipcp.h"

#include "platform/status_code.h"

using enum PppState;

namespace {

constexpr UINT8 NCP_IP_ADDRESS = 0x03;
constexpr UINT8 NCP_PRIMARY_DNS_ADDRESS = 0x81;
constexpr UINT8 NCP_SECONDARY_DNS_ADDRESS = 0x83;

}  // namespace

IPCPPtr::IPCPPtr(PppSender& sender, EFI_IPv4_ADDRESS dns1, EFI_IPv4_ADDRESS dns2)
    : ControlProtocol(sender, PPP_IPCP_PROTOCOL),
      address_{NCP_IP_ADDRESS},
      dns1_{NCP_PRIMARY_DNS_ADDRESS, dns1},
      dns2_{NCP_SECONDARY_DNS_ADDRESS, dns2} {}

Bytes IPCPPtr::OwnOptions() const {
    ByteWriter options;
    for (const Setting& setting : {address_, dns1_, dns2_}) {
        if (setting.Wanted) {
            PppOption{setting.Type, BytesOf(setting.Value)}.AppendTo(options);
        }
    }
    return options.Take();
}

void IPCPPtr::CheckPeerOption(const PppOption& option, Objections& objections) {
    Setting* setting = Find(option);
    if (setting) {
        const char* name = setting == &address_ ? "PPPoE NCP_IP_ADDRESS IP = %d.%d.%d.%d\n"
                           : setting == &dns1_  ? "PPPoE NCP_PRIMARY_DNS_ADDRESS IP = %d.%d.%d.%d\n"
                                                : "PPPoE NCP_SECONDARY_DNS_ADDRESS IP = %d.%d.%d.%d\n";
        Trace(name, option.Value[0], option.Value[1], option.Value[2], option.Value[3]);
    }
    if (setting == &address_) {
        return;  // That is the peer's own address; ours comes in its Nak.
    }
    if (setting && !IsAllZero(option.Value)) {
        setting->Value = *Load<EFI_IPv4_ADDRESS>(option.Value);
    } else {
        option.AppendTo(objections.Reject);
    }
}

void IPCPPtr::OnConfigureNak(const LCP_PACKET& packet, const Options& options) {
    ByteWriter unknown;
    for (const PppOption& option : options) {
        if (Setting* setting = Find(option)) {
            setting->Value = *Load<EFI_IPv4_ADDRESS>(option.Value);
        } else {
            option.AppendTo(unknown);
        }
    }
    if (unknown.size() != 0) {
        Answer(packet, LCP_CONFIGURE_REJECT, unknown.bytes());
        if (state_ != kOpened) {
            return;
        }
    }
    if (IsAcknowledged()) {
        Renegotiate();
    } else {
        SendConfigureRequest();
    }
}

void IPCPPtr::OnConfigureReject(const LCP_PACKET& packet, const Options& options) {
    Trace("NCP_IP_Configure_Reject_Check\n");
    Trace("(LCP_PACKET *)PacketBuffer)->Identifier = %x\n", packet.Identifier);
    Trace("LCPService->ReceiveIdentifier = %x\n", packet.Identifier);
    Trace("[NCP_IP_Configure_Reject_Check] ALLTypeLength = %x\n", packet.Data.size());
    bool address_rejected = false;
    for (const PppOption& option : options) {
        if (Setting* setting = Find(option)) {
            setting->Wanted = false;
            address_rejected |= setting == &address_;
        }
    }
    // Without an address there is nothing to negotiate.
    Trace("[NCP_IP_Configure_Reject_Check] Status = %x\n", address_rejected ? EFI_UNSUPPORTED : EFI_SUCCESS);
    if (state_ == kStopping) {
        // The peer has let the addresses go, unless it is still refusing ours.
        if (!address_rejected) {
            state_ = kStopped;
        }
    } else if (address_rejected) {
        GiveUp();
    } else if (state_ == kAckRcvd) {
        state_ = kReqSent;
    }
}

// IPCP has no code 10: while stopping it is dropped with the configuration packets, otherwise refused.
bool IPCPPtr::OnOtherCode(const LCP_PACKET& packet) {
    return state_ == kStopping && packet.Code == LCP_ECHO_REPLY;
}

IPCPPtr::Setting* IPCPPtr::Find(const PppOption& option) {
    for (Setting* setting : {&address_, &dns1_, &dns2_}) {
        if (setting->Type == option.Type && option.Value.size() == sizeof(setting->Value)) {
            return setting;
        }
    }
    return nullptr;
}
