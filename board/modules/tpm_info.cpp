#include "board/modules/tpm_info.h"

#include "boot/board_setup.h"
#include "platform/modules/tpm_info.h"
#include "platform/services.h"

namespace {

constexpr UINT8 kSha1Bank = 0x1;
constexpr UINT8 kSha256Bank = 0x2;

TPM_INFO_PROTOCOL gTpmInfo{
    .Support = 1,
    .Enable = 1,
    .Present = 1,
    .Enabled = 1,
    .Active = 1,
    .PlatformHierarchy = 1,
    .StorageHierarchy = 1,
    .DeviceVersion = 2,
    .SupportedPcrBanks = kSha1Bank | kSha256Bank,
};

// The banks that setup has chosen become the active ones. A TPM cannot do without any. Both choices lie in one
// variable, read once: every boot pays for each read.
UINT8 ReadActiveBanks() {
    const Bytes setup = ReadVariable(kSetupVariable).value_or(Bytes{});
    const UINT8 chosen = (Load<UINT8>(setup, kSetupActivePcrBanks).value_or(0) & kSha1Bank) |
                         (Load<UINT8>(setup, kSetupActivePcrBanks + 1).value_or(0) & kSha256Bank);
    return chosen != 0 ? chosen : kSha256Bank;
}

}  // namespace

void InstallTpmInfo() {
    WriteVariableAs(kPcrBitmapVariable, kVolatileBootOnly, ReadActiveBanks());
    InstallProtocol(&gTpmInfo);
}
