#include "board_forms.h"

#include <gmock/gmock.h>

#include "boot/services/setup_services.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/exit_actions.h"
#include "engine/forms/conditions.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/build_settings.h"
#include "platform/modules/board_sensors.h"
#include "platform/modules/setup_services.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "tests/support/driver_test.h"

namespace {

class BoardFormsTest : public DriverTest {
protected:
    void SetUp() override { LoadSetup(); }

    static const CONTROL_INFO& Question(EFI_QUESTION_ID id) { return *FindQuestion(1, id); }
    static std::string TextOf(const CONTROL_INFO& control, EFI_STRING_ID id, std::u16string_view language = {}) {
        return Narrow(GetHiiString(control.HiiHandle, id, language).value_or(u"missing"));
    }
};

TEST_F(BoardFormsTest, AFirstStartShowsEveryQuestionAtItsDefaultAndCanBeSaved) {
    size_t checked = 0;
    for (const PAGE_INFO& page : gPageList) {
        EXPECT_FALSE(CheckInconsistentIf(page));
        for (const CONTROL_INFO* control : page.Controls) {
            if (!control->StdDefault.empty() && control->VariableIndex != VARIABLE_INDEX_BOOT_TIMEOUT) {
                EXPECT_EQ(GetControlValue(*control), control->StdDefault) << TextOf(*control, control->PromptId);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 200u);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
    EXPECT_EQ(ReadVariable(board_forms::kSetupVariable)->size(), 638u);
}

TEST_F(BoardFormsTest, TheDefaultsResetTheSettingsButNotTheCounts) {
    for (const EFI_QUESTION_ID id : {board_forms::kSataMode, board_forms::kOcMode, board_forms::kOtherFormSetCount}) {
        SetControlNumber(Question(id), 3);
    }
    LoadDefaults(gStdDefaults);
    EXPECT_EQ(GetControlNumber(Question(board_forms::kSataMode)), 0u);
    EXPECT_EQ(GetControlNumber(Question(board_forms::kOcMode)), 1u);
    EXPECT_EQ(GetControlNumber(Question(board_forms::kOtherFormSetCount)), 3u);
}

TEST_F(BoardFormsTest, AReadingFollowsItsSensorInEveryLanguage) {
    const CONTROL_INFO& rail = Question(board_forms::kRail12V);
    SetHiiString(rail.HiiHandle, board_forms::kRail12VText, u"en-US", u"stale");
    ASSERT_EQ(InvokeDriverCallback(rail, DRIVER_CALLBACK_CHANGE), EFI_SUCCESS);
    EXPECT_THAT(TextOf(rail, GetOptionList(rail).Items[0].StringId, u"de-DE"),
                testing::MatchesRegex("1[12]\\.[0-9]{3} V"));
    EXPECT_FALSE(gValuesModified);
}

// The package comes with these texts already: what the forms opening finds different must still be written.
TEST_F(BoardFormsTest, OpeningTheFormsRewritesABuildSettingThatTheTextDoesNotHold) {
    const CONTROL_INFO& older = Question(board_forms::kOlderProcessor);
    const std::u16string model = Widen(gBuildSettings.Model);
    ASSERT_EQ(TextOf(older, board_forms::kModelText), gBuildSettings.Model);
    // A prefix, and longer texts by one character and by more, which a read into a buffer of the right size misses.
    for (const std::u16string& held : {std::u16string(u"stale"), model.substr(0, 3), model + u"S", model + u" 2"}) {
        SetHiiString(older.HiiHandle, board_forms::kModelText, u"en-US", held);
        BroadcastFormCallback(DRIVER_CALLBACK_FORM_OPEN);
        EXPECT_EQ(TextOf(older, board_forms::kModelText, u"en-US"), gBuildSettings.Model) << Narrow(held);
        EXPECT_EQ(TextOf(older, board_forms::kModelText, u"fr-FR"), gBuildSettings.Model) << Narrow(held);
    }
    EXPECT_EQ(TextOf(older, board_forms::kFirmwareVersionText),
              std::string(gBuildSettings.VersionMajor) + gBuildSettings.VersionMinor);
    EXPECT_EQ(TextOf(older, board_forms::kFirmwareDateText), gBuildSettings.Date);
}

// The package holds what the virtual hardware reports: with nothing to report it, the texts must not claim it.
TEST_F(BoardFormsTest, OpeningTheFormsShowsNothingForHardwareThatNothingReports) {
    const CONTROL_INFO& older = Question(board_forms::kOlderProcessor);
    ASSERT_NE(TextOf(older, board_forms::kProcessorNameText), "N/A");
    for (const EFI_GUID& guid : {CPU_NAME_PROTOCOL::kGuid, CPU_CLOCK_INFO_PROTOCOL::kGuid, DIMM_INFO_PROTOCOL::kGuid}) {
        machine.handles.RemoveAll(guid);
    }
    BroadcastFormCallback(DRIVER_CALLBACK_FORM_OPEN);
    for (const EFI_STRING_ID id :
         {board_forms::kProcessorNameText, board_forms::kMemorySizeText, board_forms::kDimmA2PartText,
          board_forms::kDimmA2SizeText, board_forms::kDimmB2PartText, board_forms::kDimmB2SizeText}) {
        EXPECT_EQ(TextOf(older, id, u"en-US"), "N/A") << id;
    }
}

// Stands in for the profile page.
std::function<void(USER_PROFILE_SERIALIZER)> gOnProfilePage;

EFI_STATUS EFIAPI RunProfilePage(USER_PROFILE_SERIALIZER serializer) {
    gOnProfilePage(serializer);
    return EFI_SUCCESS;
}

TEST_F(BoardFormsTest, AProfileRestoresTheSettingsButNoPassword) {
    InstallSetupServices();
    const ScopedValue page(LocateProtocol<SETUP_SERVICES_PROTOCOL>()->RunUserProfile, RunProfilePage);
    const CONTROL_INFO& mode = Question(board_forms::kSataMode);
    const CONTROL_INFO& password = Question(board_forms::kAdminPasswordSet);
    SetControlNumber(mode, 1);
    gOnProfilePage = [&](USER_PROFILE_SERIALIZER serialize) {
        UINTN size = 0;
        void* data = nullptr;
        serialize(kUserProfileExport, &size, &data);
        const PoolBuffer profile = PoolBuffer::Adopt(data, size);
        SetControlNumber(mode, 0);
        SetControlNumber(password, 0x8001);

        profile[size - 1] ^= 1;
        EXPECT_EQ(serialize(kUserProfileApply, &size, &data), -1);
        EXPECT_EQ(GetControlNumber(mode), 0u);
        profile[size - 1] ^= 1;
        EXPECT_EQ(serialize(kUserProfileApply, &size, &data), 0);
    };
    InvokeDriverCallback(Question(board_forms::kUserProfile), DRIVER_CALLBACK_CHANGE);
    EXPECT_EQ(GetControlNumber(mode), 1u);
    EXPECT_EQ(GetControlNumber(password), 0x8001u);
}

}  // namespace
