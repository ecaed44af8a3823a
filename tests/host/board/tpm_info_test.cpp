#include "board/modules/tpm_info.h"

#include <gmock/gmock.h>

#include "engine/engine_state.h"
#include "platform/modules/tpm_info.h"
#include "platform/setup_bytes.h"
#include "tests/support/firmware_test.h"

namespace {

class TpmInfoTest : public FirmwareTest {};

TEST_F(TpmInfoTest, TheBanksChosenInSetupBecomeActiveAndNoneMeansSha256) {
    // The choices hold the bank's own bit, as the forms store them.
    struct Case {
        UINT8 sha1;
        UINT8 sha256;
        UINT8 active;
    };
    for (const Case& c : {Case{1, 0, 0x1}, Case{0, 2, 0x2}, Case{1, 2, 0x3}, Case{0, 0, 0x2}}) {
        Bytes setup(kSetupVariableSize, 0);
        setup[kSetupActivePcrBanks] = c.sha1;
        setup[kSetupActivePcrBanks + 1] = c.sha256;
        machine.nvram.Set(kSetupVariable, setup);
        InstallTpmInfo();
        EXPECT_THAT(machine.nvram.Get(kPcrBitmapVariable), testing::Optional(Bytes{c.active}))
            << int(c.sha1) << int(c.sha256);
    }
}

TEST_F(TpmInfoTest, WithoutStoredSettingsOnlySha256IsActive) {
    InstallTpmInfo();
    EXPECT_THAT(machine.nvram.Get(kPcrBitmapVariable), testing::Optional(Bytes{0x2}));
}

}  // namespace
