#pragma once

#include <map>
#include <vector>

#include "platform/hardware.h"

// What NativeHardware reaches on the host. Registers that nobody has set or written read 0.
class FakeHardware {
public:
    struct PortWrite {
        UINT16 port;
        UINT32 value;

        friend bool operator==(const PortWrite&, const PortWrite&) = default;
    };

    FakeHardware();

    const HARDWARE_ACCESS_PROTOCOL& access() const { return access_; }

    UINT32 ReadMemory(UINT64 address, UINTN width);
    void WriteMemory(UINT64 address, UINTN width, UINT32 value);

    std::map<UINT16, UINT32> ports;
    std::vector<PortWrite> port_writes;
    std::map<UINT32, UINT64> msrs;
    std::map<UINT32, CpuidResult> cpuid;
    std::map<UINTN, UINT64> pcds;

private:
    UINT32 ReadPort(UINT16 port, UINTN) { return ports[port]; }
    void WritePort(UINT16 port, UINTN, UINT32 value);
    UINT64 ReadMsr(UINT32 index) { return msrs[index]; }
    void WriteMsr(UINT32 index, UINT64 value) { msrs[index] = value; }
    void Cpuid(UINT32 leaf, CpuidResult* result) { *result = cpuid[leaf]; }
    EFI_STATUS ReadPcd(UINTN token, UINTN, UINT64* value);

    HARDWARE_ACCESS_PROTOCOL access_{};
    std::map<UINT64, UINT8> memory_;
};
