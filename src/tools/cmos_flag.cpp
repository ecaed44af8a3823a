#include "tools/cmos_flag.h"

#include "platform/hardware.h"

namespace {

constexpr UINT8 kFlagByte = 0x84;
constexpr UINT8 kFlag = 0x02;

}  // namespace

void ClearCmosFlagBeforeReset() {
    WritePort(kExtendedCmosIndexPort, kFlagByte);
    WritePort<UINT8>(kExtendedCmosDataPort, ReadPort<UINT8>(kExtendedCmosDataPort) & ~kFlag);
}
