#pragma once

#include "platform/uefi/network.h"

struct EFI_SIMPLE_NETWORK_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("A19832B9-AC25-11D3-9A2D-0090273FC14D");
    using Self = EFI_SIMPLE_NETWORK_PROTOCOL;

    UINT64 Revision;
    void* Administration[10];
    // A transmitted buffer is the driver's until it comes back through `TxBuf`.
    EFI_STATUS(EFIAPI* GetStatus)(Self*, UINT32* InterruptStatus, void** TxBuf);
    // With a HeaderSize the driver fills the buffer's header in from the last three arguments.
    EFI_STATUS(EFIAPI* Transmit)(Self*, UINTN HeaderSize, UINTN BufferSize, void* Buffer, EFI_MAC_ADDRESS* Source,
                                 EFI_MAC_ADDRESS* Destination, UINT16* Protocol);
    EFI_STATUS(EFIAPI* Receive)(Self*, UINTN* HeaderSize, UINTN* BufferSize, void* Buffer, EFI_MAC_ADDRESS* Source,
                                EFI_MAC_ADDRESS* Destination, UINT16* Protocol);
    EFI_EVENT WaitForPacket;
    EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(offsetof(EFI_SIMPLE_NETWORK_PROTOCOL, Transmit) == 96);
