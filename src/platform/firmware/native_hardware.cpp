#include "platform/hardware.h"
#include "platform/services.h"

namespace {

struct PCD_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("11B34006-D85B-4D0A-A290-D5A571310EF7");

    void* SetSku;
    UINT8(EFIAPI* Get8)(UINTN Token);
    UINT16(EFIAPI* Get16)(UINTN Token);
    UINT32(EFIAPI* Get32)(UINTN Token);
};

UINT32 EFIAPI In(UINT16 port, UINTN width) {
    UINT32 value = 0;
    if (width == sizeof(UINT8)) {
        asm volatile("inb %w1, %b0" : "+a"(value) : "d"(port));
    } else if (width == sizeof(UINT16)) {
        asm volatile("inw %w1, %w0" : "+a"(value) : "d"(port));
    } else {
        asm volatile("inl %w1, %0" : "=a"(value) : "d"(port));
    }
    return value;
}

void EFIAPI Out(UINT16 port, UINTN width, UINT32 value) {
    if (width == sizeof(UINT8)) {
        asm volatile("outb %b0, %w1" : : "a"(value), "d"(port));
    } else if (width == sizeof(UINT16)) {
        asm volatile("outw %w0, %w1" : : "a"(value), "d"(port));
    } else {
        asm volatile("outl %0, %w1" : : "a"(value), "d"(port));
    }
}

template <typename T>
volatile T& At(UINT64 address) {
    return *reinterpret_cast<volatile T*>(address);
}

UINT32 EFIAPI ReadMemory(UINT64 address, UINTN width) {
    if (width == sizeof(UINT8)) {
        return At<UINT8>(address);
    }
    return width == sizeof(UINT16) ? At<UINT16>(address) : At<UINT32>(address);
}

void EFIAPI WriteMemory(UINT64 address, UINTN width, UINT32 value) {
    if (width == sizeof(UINT8)) {
        At<UINT8>(address) = static_cast<UINT8>(value);
    } else if (width == sizeof(UINT16)) {
        At<UINT16>(address) = static_cast<UINT16>(value);
    } else {
        At<UINT32>(address) = value;
    }
}

UINT64 EFIAPI Rdmsr(UINT32 index) {
    UINT32 low;
    UINT32 high;
    asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
    return UINT64{high} << 32 | low;
}

void EFIAPI Wrmsr(UINT32 index, UINT64 value) {
    asm volatile("wrmsr"
                 :
                 : "c"(index), "a"(static_cast<UINT32>(value)), "d"(static_cast<UINT32>(value >> 32))
                 : "memory");
}

void EFIAPI QueryCpuid(UINT32 leaf, CpuidResult* result) {
    asm volatile("cpuid"
                 : "=a"(result->Eax), "=b"(result->Ebx), "=c"(result->Ecx), "=d"(result->Edx)
                 : "a"(leaf), "c"(0));
}

EFI_STATUS EFIAPI GetPcd(UINTN token, UINTN width, UINT64* value) {
    const auto* pcd = LocateProtocol<PCD_PROTOCOL>();
    if (!pcd) {
        return EFI_NOT_FOUND;
    }
    if (width == sizeof(UINT8)) {
        *value = pcd->Get8(token);
    } else {
        *value = width == sizeof(UINT16) ? pcd->Get16(token) : pcd->Get32(token);
    }
    return EFI_SUCCESS;
}

constexpr HARDWARE_ACCESS_PROTOCOL kNative{In, Out, ReadMemory, WriteMemory, Rdmsr, Wrmsr, QueryCpuid, GetPcd};

}  // namespace

const HARDWARE_ACCESS_PROTOCOL& NativeHardware() {
    return kNative;
}

UINT64 ReadTimeStampCounter() {
    return __builtin_ia32_rdtsc();
}

void CpuPause() {
    asm volatile("pause" : : : "memory");
}

void Halt() {
    while (true) {
        asm volatile("hlt");
    }
}
