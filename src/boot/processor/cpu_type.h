#pragma once

#include <optional>

#include "platform/services.h"

enum CPU_TYPE_CODE : UINT8 {
    CPU_TYPE_FAMILY15_MODEL60 = 1,
    CPU_TYPE_FAMILY17_MODEL00 = 2,
    CPU_TYPE_FAMILY17_MODEL10 = 3,
    CPU_TYPE_FAMILY17_MODEL20 = 4,
    CPU_TYPE_FAMILY17_MODEL08 = 5,
    CPU_TYPE_FAMILY17_MODEL70 = 6,  // Reported by the platform register only.
    CPU_TYPE_UNKNOWN = 255,
};

// CPUID family and model, without the base model and the stepping.
enum CPU_SIGNATURE : UINT32 {
    CPU_SIGNATURE_660F00 = 0x660F00,
    CPU_SIGNATURE_800F00 = 0x800F00,
    CPU_SIGNATURE_810F00 = 0x810F00,
    CPU_SIGNATURE_820F00 = 0x820F00,
    CPU_SIGNATURE_870F00 = 0x870F00,
};

// The package type in the processor's extended signature.
inline constexpr UINT8 kAm4Package = 2;

// Whether the processor has that signature and sits in a package of that type.
bool HasCpuSignature(CPU_SIGNATURE signature, UINT8 package);
inline bool IsAm4Processor(CPU_SIGNATURE signature) {
    return HasCpuSignature(signature, kAm4Package);
}

CPU_TYPE_CODE GetCpuTypeCode();

struct PlatformCpuType {
    CPU_TYPE_CODE Type;
    bool Flag;
};

// The type as the platform's register reports it; nothing without PLATFORM_REGISTER_PROTOCOL.
std::optional<PlatformCpuType> ReadPlatformCpuType();
