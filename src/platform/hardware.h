#pragma once

#include <optional>

#include "platform/uefi/types.h"

struct CpuidResult {
    UINT32 Eax;
    UINT32 Ebx;
    UINT32 Ecx;
    UINT32 Edx;
};

// Every direct hardware access of the driver. Widths are 1, 2 or 4 bytes. A board that has no such hardware installs
// a model of it under `kGuid`.
struct HARDWARE_ACCESS_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("5C0E7A41-93B6-4F2D-8E17-6A4D20C9B3F5");

    UINT32(EFIAPI* ReadPort)(UINT16 Port, UINTN Width);
    void(EFIAPI* WritePort)(UINT16 Port, UINTN Width, UINT32 Value);
    UINT32(EFIAPI* ReadMemory)(UINT64 Address, UINTN Width);
    void(EFIAPI* WriteMemory)(UINT64 Address, UINTN Width, UINT32 Value);
    UINT64(EFIAPI* ReadMsr)(UINT32 Index);
    void(EFIAPI* WriteMsr)(UINT32 Index, UINT64 Value);
    void(EFIAPI* Cpuid)(UINT32 Leaf, CpuidResult* Result);
    EFI_STATUS(EFIAPI* ReadPcd)(UINTN Token, UINTN Width, UINT64* Value);
};

// The processor's own instructions and the platform's PCD service.
const HARDWARE_ACCESS_PROTOCOL& NativeHardware();

// The board's model when one is installed, else NativeHardware.
const HARDWARE_ACCESS_PROTOCOL& Hardware();

UINT64 ReadTimeStampCounter();

// Tells the processor that the caller is polling.
void CpuPause();

// Stops the machine for good.
[[noreturn]] void Halt();

template <typename T>
T ReadPort(UINT16 port) {
    return static_cast<T>(Hardware().ReadPort(port, sizeof(T)));
}

template <typename T>
void WritePort(UINT16 port, T value) {
    Hardware().WritePort(port, sizeof(T), value);
}

// The second bank of the real-time clock's memory.
inline constexpr UINT16 kExtendedCmosIndexPort = 0x72;
inline constexpr UINT16 kExtendedCmosDataPort = 0x73;

inline UINT8 ReadExtendedCmos(UINT8 index) {
    WritePort<UINT8>(kExtendedCmosIndexPort, index);
    return ReadPort<UINT8>(kExtendedCmosDataPort);
}

template <typename T>
T ReadMmio(UINT64 address) {
    return static_cast<T>(Hardware().ReadMemory(address, sizeof(T)));
}

template <typename T>
void WriteMmio(UINT64 address, T value) {
    Hardware().WriteMemory(address, sizeof(T), value);
}

inline UINT64 ReadMsr(UINT32 index) {
    return Hardware().ReadMsr(index);
}

inline void WriteMsr(UINT32 index, UINT64 value) {
    Hardware().WriteMsr(index, value);
}

inline CpuidResult Cpuid(UINT32 leaf) {
    CpuidResult result{};
    Hardware().Cpuid(leaf, &result);
    return result;
}

template <typename T>
std::optional<T> ReadPcd(UINTN token) {
    UINT64 value = 0;
    return EFI_ERROR(Hardware().ReadPcd(token, sizeof(T), &value)) ? std::nullopt
                                                                   : std::optional(static_cast<T>(value));
}

inline constexpr UINT64 kPciConfigWindow = 0xF8000000;

struct PciAddress {
    UINT8 Bus;
    UINT8 Device;
    UINT8 Function;

    constexpr UINT64 Register(UINT16 offset) const {
        return kPciConfigWindow + (UINT64{Bus} << 20 | UINT64{Device} << 15 | UINT64{Function} << 12 | offset);
    }
    friend constexpr auto operator<=>(const PciAddress&, const PciAddress&) = default;
};

template <typename T>
T ReadPciConfig(PciAddress address, UINT16 offset) {
    return ReadMmio<T>(address.Register(offset));
}

template <typename T>
void WritePciConfig(PciAddress address, UINT16 offset, T value) {
    WriteMmio<T>(address.Register(offset), value);
}
