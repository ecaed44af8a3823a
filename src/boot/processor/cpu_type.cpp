#include "boot/processor/cpu_type.h"

#include "platform/hardware.h"
#include "platform/modules/platform_register.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;

}  // namespace

bool HasCpuSignature(CPU_SIGNATURE signature, UINT8 package) {
    constexpr UINT32 kSignatureMask = 0x0FFF0F00;
    constexpr UINT32 kPackageTypeShift = 28;
    const CpuidResult id = Cpuid(kExtendedSignatureLeaf);
    return (id.Eax & kSignatureMask) == signature && id.Ebx >> kPackageTypeShift == package;
}

CPU_TYPE_CODE GetCpuTypeCode() {
    if (IsAm4Processor(CPU_SIGNATURE_660F00)) {
        return CPU_TYPE_FAMILY15_MODEL60;
    }
    if (IsAm4Processor(CPU_SIGNATURE_800F00)) {
        constexpr UINT32 kModelMask = 0x00FF0FF0;
        constexpr UINT32 kModel08 = 0x00800F80;
        return (Cpuid(kExtendedSignatureLeaf).Eax & kModelMask) == kModel08 ? CPU_TYPE_FAMILY17_MODEL08
                                                                            : CPU_TYPE_FAMILY17_MODEL00;
    }
    if (IsAm4Processor(CPU_SIGNATURE_810F00)) {
        return CPU_TYPE_FAMILY17_MODEL10;
    }
    return IsAm4Processor(CPU_SIGNATURE_820F00) ? CPU_TYPE_FAMILY17_MODEL20 : CPU_TYPE_UNKNOWN;
}

std::optional<PlatformCpuType> ReadPlatformCpuType() {
    constexpr UINT8 kTypeMask = 0x0F;
    constexpr UINT8 kFlag = 0x80;
    auto* registers = LocateProtocol<PLATFORM_REGISTER_PROTOCOL>();
    UINT8 value = 0;
    if (!registers || EFI_ERROR(registers->ReadRegister(registers, kPlatformRegisterCpuType, &value))) {
        return std::nullopt;
    }
    return PlatformCpuType{static_cast<CPU_TYPE_CODE>(value & kTypeMask), (value & kFlag) != 0};
}
