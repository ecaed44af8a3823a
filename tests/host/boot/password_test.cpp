#include "boot/password/password_prompt.h"
#include "boot/post/post_manager.h"
#include "platform/modules/boot_notifications.h"
#include "platform/modules/key_code.h"
#include "tests/host/boot/boot_manager_test.h"

namespace {

constexpr VariableId kSystemAccess{u"SystemAccess", Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC")};

class PasswordTest : public BootManagerTest {
protected:
    void SetPasswords(std::u16string_view user, std::u16string_view admin) {
        SetEngineVariable(0, user, admin);
        BuildVariableCache();
        SetPasswordAccess(PASSWORD_ACCESS_NONE);
    }
};

TEST_F(PasswordTest, EachPasswordGivesItsLevel) {
    const struct {
        std::u16string_view user, admin, typed;
        bool asked_at_power_on;
        PASSWORD_ACCESS level;
    } kCases[] = {
        {u"", u"", u"", false, PASSWORD_ACCESS_ADMIN},
        {u"user", u"", u"USER\r", true, PASSWORD_ACCESS_ADMIN},
        {u"", u"admin", u"\r\radmin\r", false, PASSWORD_ACCESS_ADMIN},
        {u"user", u"admin", u"\busex\br\r", true, PASSWORD_ACCESS_USER},
        {u"user", u"admin", u"admin\r", true, PASSWORD_ACCESS_ADMIN},
        {u"same", u"same", u"same\r", true, PASSWORD_ACCESS_ADMIN},
        {u"12345678901234567890", u"admin", u"123456789012345678901\r", true, PASSWORD_ACCESS_USER},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(&test - kCases);
        SetPasswords(test.user, test.admin);
        machine.keyboard.Type(test.typed);
        EXPECT_EQ(CheckPowerOnPassword(), test.asked_at_power_on);
        CheckSetupPassword();
        EXPECT_TRUE(machine.keyboard.drained());
        EXPECT_EQ(gPasswordAccess, test.level);
        EXPECT_EQ(ReadVariableAs<UINT8>(kSystemAccess), test.level == PASSWORD_ACCESS_USER);
    }
    EXPECT_EQ(machine.handles.CountInstalls(kUserPasswordAcceptedGuid), 2u);
    EXPECT_EQ(machine.handles.CountInstalls(kAdminPasswordAcceptedGuid), 4u);
}

TEST_F(PasswordTest, AFieldOfUpperCasePlainTextMatches) {
    machine.nvram.Set(kEngineVariable, BytesOf(QORVYN_SETUP{.AdminPassword = u"PLAIN"}), kPersistentBootOnly);
    BuildVariableCache();
    machine.keyboard.Type(u"plain\r");
    CheckSetupPassword();
    EXPECT_EQ(gPasswordAccess, PASSWORD_ACCESS_ADMIN);
}

TEST_F(PasswordTest, EscapeCostsNoTryAndTheEntryIsMasked) {
    SetPasswords(u"user", u"");
    UINTN tries = 3;
    machine.processor.Start([&tries] { PromptPassword(tries); });
    machine.keyboard.Type({u'a', SCAN_ESC, u'u', u's', u'e', u'r'});
    ASSERT_TRUE(machine.processor.RunUntil([this] { return machine.console.Shows(u"│ ****                 │"); }));
    EXPECT_EQ(machine.console.TextAt(37, 13, 24), u"┌─Enter Password───────┐");
    machine.keyboard.Type({kEnter});
    ASSERT_TRUE(machine.processor.RunToEnd());
    EXPECT_EQ(tries, 3u);
}

TEST_F(PasswordTest, AQuicklyTypedPasswordKeepsEveryKeyBesideTheKeyCodeModule) {
    // The module reads the same keyboard, as on a board that has it.
    KEY_CODE_PROTOCOL module{};
    module.ReadKey = [](KEY_CODE_PROTOCOL*, UI_KEY_RECORD* key) EFIAPI {
        auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
        EFI_KEY_DATA data{};
        const EFI_STATUS status = input->ReadKeyStrokeEx(input, &data);
        *key = {.ScanCode = data.Key.ScanCode, .UnicodeChar = data.Key.UnicodeChar};
        return status;
    };
    InstallProtocol<KEY_CODE_PROTOCOL>(&module, &gST->ConsoleInHandle);
    SetPasswords(u"user", u"");
    UINTN tries = 3;
    machine.processor.Start([&tries] { EXPECT_EQ(PromptPassword(tries), PASSWORD_ACCESS_ADMIN); });
    ASSERT_TRUE(machine.processor.RunUntil([this] { return machine.console.Shows(u"Enter Password"); }));
    for (const char16_t key : std::u16string_view(u"user\r")) {
        machine.keyboard.Press(key);
    }
    ASSERT_TRUE(machine.processor.RunToEnd(10s));
    EXPECT_EQ(tries, 3u);
}

TEST_F(PasswordTest, ThreeWrongEntriesStopTheMachine) {
    SetPasswords(u"user", u"admin");
    machine.processor.Start(CheckPowerOnPassword);
    machine.keyboard.Type(u"a\r\rb\r\rc\r\ruser\r");
    EXPECT_FALSE(machine.processor.RunToEnd(10s));

    EXPECT_TRUE(machine.keyboard.drained());
    EXPECT_TRUE(machine.console.Shows(u"Invalid Password"));
    EXPECT_THAT(machine.status_codes.errors, ElementsAre(0x03051001));
    EXPECT_EQ(machine.handles.CountInstalls(kPasswordPromptFailedGuid), 1u);
    EXPECT_EQ(gPasswordAccess, PASSWORD_ACCESS_NONE);
}

TEST_F(PasswordTest, AnOverrideTakesThePromptOver) {
    static POST_MANAGER_OVERRIDE_PROTOCOL override{
        .Init = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) EFIAPI { return EFI_SUCCESS; },
        .SetData = [](OVERRIDE_DATA_ID, BOOLEAN, void*, void*) EFIAPI { return EFI_SUCCESS; },
        .PromptPassword = [](PASSWORD_PROMPT_KIND kind, UINTN* tries, UINTN) EFIAPI -> UINT32 {
            EXPECT_EQ(kind, PASSWORD_PROMPT_SETUP);
            EXPECT_EQ(*tries, 3u);
            return PASSWORD_ACCESS_USER;
        },
    };
    InstallProtocol(&override);
    SetPasswords(u"", u"admin");
    CheckSetupPassword();
    EXPECT_EQ(gPasswordAccess, PASSWORD_ACCESS_USER);
}

}  // namespace
