#include "board/modules/network.h"

#include <list>
#include <map>
#include <utility>

#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/simple_network.h"
#include "update/net/pppoe/pppoe_frame.h"

namespace {

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

constexpr UINT16 kEtherTypeIpv4 = 0x0800;
constexpr UINT16 kEtherTypeArp = 0x0806;
constexpr size_t kEtherTypeOffset = 12;
constexpr size_t kEthernetHeaderSize = 14;

struct PACKED ArpPacket {
    static constexpr UINT16 kRequest = 0x0100;  // In network order.
    static constexpr UINT16 kReply = 0x0200;

    UINT8 Formats[6];
    UINT16 Operation;
    MacAddress SenderMac;
    EFI_IPv4_ADDRESS SenderIp;
    MacAddress TargetMac;
    EFI_IPv4_ADDRESS TargetIp;
};

Bytes EthernetFrameFromServer(const OrvaPppoeData& session, UINT16 ether_type, ByteSpan payload) {
    return ByteWriter()
        .Write(session.ClientAddress)
        .Write(session.ServerAddress)
        .U16BigEndian(ether_type)
        .Append(payload)
        .Take();
}

// Sits between one controller and the IP driver above it, which goes on believing in plain Ethernet.
class PppoeCarrier {
public:
    PppoeCarrier(Snp& snp, const OrvaPppoeData& session) : snp_(snp), original_(snp), session_(session) {}

    EFI_STATUS Transmit(UINTN header_size, MutableByteSpan frame, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                        UINT16* protocol) {
        const UINT16 ether_type =
            header_size != 0 && protocol ? *protocol : ByteReader(Tail(frame, kEtherTypeOffset)).U16BigEndian();
        if (!InSession() || (ether_type != kEtherTypeIpv4 && ether_type != kEtherTypeArp)) {
            return original_.Transmit(&snp_, header_size, frame.size(), frame.data(), source, destination, protocol);
        }
        const ByteSpan payload = Tail(frame, kEthernetHeaderSize);
        EFI_STATUS status = EFI_SUCCESS;
        if (ether_type == kEtherTypeArp) {
            AnswerArp(payload);
        } else {
            status = SendInSession(payload);
        }
        if (!EFI_ERROR(status)) {
            finished_.push_back(frame.data());
        }
        return status;
    }

    EFI_STATUS GetStatus(UINT32* interrupts, void** buffer) {
        EFI_STATUS status = original_.GetStatus(&snp_, interrupts, buffer);
        while (buffer && !EFI_ERROR(status) &&
               sending_.remove_if([&](const Bytes& frame) { return frame.data() == *buffer; })) {
            status = original_.GetStatus(&snp_, nullptr, buffer);
        }
        if (buffer && !EFI_ERROR(status) && !*buffer && !finished_.empty()) {
            *buffer = finished_.back();
            finished_.pop_back();
        }
        return status;
    }

    EFI_STATUS Receive(UINTN* header_size, UINTN& size, UINT8* buffer, EFI_MAC_ADDRESS* source,
                       EFI_MAC_ADDRESS* destination, UINT16* protocol) {
        const MutableByteSpan room(buffer, size);
        Bytes frame = std::exchange(arp_reply_, {});
        if (frame.empty()) {
            const EFI_STATUS status =
                original_.Receive(&snp_, header_size, &size, buffer, source, destination, protocol);
            if (EFI_ERROR(status) || (frame = TakeOutOfSession(room.first(size))).empty()) {
                return status;
            }
        }
        size = frame.size();
        if (header_size) {
            *header_size = kEthernetHeaderSize;
        }
        if (protocol) {
            *protocol = ByteReader(Tail(frame, kEtherTypeOffset)).U16BigEndian();
        }
        return StoreBytes(room, 0, frame) ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
    }

private:
    bool InSession() const {
        return session_.Valid && Load<MacAddress>(snp_.Mode->CurrentAddress.Addr) == session_.ClientAddress;
    }
    UINT16 SessionId() const { return __builtin_bswap16(session_.SessionId); }

    // On a point-to-point link every other address is the concentrator's.
    void AnswerArp(ByteSpan payload) {
        std::optional<ArpPacket> arp = Load<ArpPacket>(payload);
        if (arp && arp->Operation == ArpPacket::kRequest && arp->SenderIp != arp->TargetIp) {
            arp->Operation = ArpPacket::kReply;
            arp->TargetMac = std::exchange(arp->SenderMac, session_.ServerAddress);
            std::swap(arp->SenderIp, arp->TargetIp);
            arp_reply_ = EthernetFrameFromServer(session_, kEtherTypeArp, BytesOf(*arp));
        }
    }

    EFI_STATUS SendInSession(ByteSpan datagram) {
        const Bytes packet = ByteWriter().U16BigEndian(session_.PppProtocol).Append(datagram).Take();
        Bytes& frame = sending_.emplace_back(PppoeFrame{session_.ServerAddress, session_.ClientAddress,
                                                        session_.EtherType, PPPOE_SESSION_DATA, SessionId(), packet}
                                                 .Serialize());
        const EFI_STATUS status = original_.Transmit(&snp_, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
        if (EFI_ERROR(status)) {
            sending_.pop_back();
        }
        return status;
    }

    // Empty for a frame that is not IPv4 in our session.
    Bytes TakeOutOfSession(ByteSpan bytes) const {
        const std::optional<PppoeFrame> frame = InSession() ? PppoeFrame::Parse(bytes) : std::nullopt;
        if (!frame || frame->EtherType != session_.EtherType || frame->Source != session_.ServerAddress ||
            frame->SessionId != SessionId()) {
            return {};
        }
        ByteReader packet(frame->Payload);
        return packet.U16BigEndian() == session_.PppProtocol
                   ? EthernetFrameFromServer(session_, kEtherTypeIpv4, packet.rest())
                   : Bytes();
    }

    Snp& snp_;
    const Snp original_;
    const OrvaPppoeData& session_;
    Bytes arp_reply_;
    std::list<Bytes> sending_;
    std::vector<void*> finished_;  // The IP driver's buffers, whose contents went out in buffers of ours.
};

std::map<Snp*, PppoeCarrier> gCarriers;
Event gSessionWatch;

const StateReset kReset([] {
    gSessionWatch.Close();
    gCarriers.clear();
});

EFI_STATUS EFIAPI GetStatus(Snp* snp, UINT32* interrupts, void** buffer) {
    return gCarriers.at(snp).GetStatus(interrupts, buffer);
}

EFI_STATUS EFIAPI Transmit(Snp* snp, UINTN header_size, UINTN size, void* buffer, EFI_MAC_ADDRESS* source,
                           EFI_MAC_ADDRESS* destination, UINT16* protocol) {
    return gCarriers.at(snp).Transmit(header_size, {static_cast<UINT8*>(buffer), size}, source, destination, protocol);
}

EFI_STATUS EFIAPI Receive(Snp* snp, UINTN* header_size, UINTN* size, void* buffer, EFI_MAC_ADDRESS* source,
                          EFI_MAC_ADDRESS* destination, UINT16* protocol) {
    return gCarriers.at(snp).Receive(header_size, *size, static_cast<UINT8*>(buffer), source, destination, protocol);
}

// The controllers are left alone until there has been a session, so that an ordinary boot never passes through here.
void AttachCarriers() {
    const auto* session = LocateProtocol<OrvaPppoeData>();
    for (EFI_HANDLE controller : LocateHandles(Snp::kGuid)) {
        Snp* snp = HandleProtocol<Snp>(controller);
        if (session && gCarriers.try_emplace(snp, *snp, *session).second) {
            snp->GetStatus = GetStatus;
            snp->Transmit = Transmit;
            snp->Receive = Receive;
        }
    }
}

EFI_STATUS EFIAPI Unsupported() {
    return EFI_UNSUPPORTED;
}

// Start, Stop and GetData. The update utility only counts the handles.
constexpr std::array kIp4Config{Unsupported, Unsupported, Unsupported};

}  // namespace

void InstallNetworkModules() {
    for (EFI_HANDLE controller : LocateHandles(EFI_IP4_PROTOCOL::kServiceBindingGuid)) {
        InstallProtocol(kIp4ConfigGuid, &kIp4Config, &controller);
    }
    gSessionWatch = Event::OnProtocol(OrvaPppoeData::kGuid, AttachCarriers);
}
