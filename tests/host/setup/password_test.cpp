/*
 * Types passwords into the administrator password dialog and compares the bytes that end up in the
 * engine variable. SetUp leaves each test in the dialog, Fill enters one round of fields, and
 * StoredAdminPassword reads the result, which the tests ask for after a save.
 */
#include "engine/password.h"
#include "tests/support/setup_test.h"

namespace {

class PasswordTest : public SetupTest {
protected:
    void SetUp() override {
        EnterSetup();
        Open({"Main", "Security", "Administrator Password"});
    }

    // Enter leads from each field to the next, and at last to Ok.
    void Fill(std::initializer_list<std::u16string_view> fields) {
        for (const std::u16string_view text : fields) {
            Type(text);
            Press(kEnter);
        }
        SavePicture("password");
        // The focus is on Ok only if the number of texts matches the fields: two for a first
        // password, three once one is set.
        ASSERT_EQ(Focused(), "Ok");
        Press(kEnter);
    }

    Bytes StoredAdminPassword() {
        const Bytes stored = *machine.nvram.Get(kEngineVariable);
        return ToBytes(*Slice(stored, offsetof(QORVYN_SETUP, AdminPassword), sizeof(PasswordField)));
    }
};

TEST_F(PasswordTest, IsStoredEncoded) {
    EXPECT_FALSE(Shows("Enter Current Password"));
    // The field drops the ä, so both entries agree, and the encoding expected below is that of the
    // upper-case "ABC".
    Fill({u"aäbc", u"abc"});
    EXPECT_EQ(ValueOf("Administrator Password Status"), "Installed");
    const Bytes encoded = ToBytes(ContentBytes(EncodePassword(u"ABC", sizeof(PasswordField))));
    SaveAndReset();
    EXPECT_EQ(StoredAdminPassword(), encoded);
}

TEST_F(PasswordTest, IsClearedWithTheCurrentOneInAnyCase) {
    Fill({u"abc", u"abc"});
    Open({"Exit", "Save Changes", "Ok", "Main", "Administrator Password"});
    ASSERT_FALSE(IsAllZero(StoredAdminPassword()));
    Fill({u"ABC", u"", u""});
    ASSERT_TRUE(Shows("Clear Old Password. Continue?"));
    Click("Cancel");
    Fill({u"ABC", u"", u""});
    Press(kEnter);
    SaveAndReset();
    EXPECT_TRUE(IsAllZero(StoredAdminPassword()));
}

TEST_F(PasswordTest, MistakesAreRefusedAndKeepTheOldOne) {
    Fill({u"abc", u"abc"});
    Press(kEnter);
    const struct {
        std::u16string_view current, fresh, again;
        const char* message;
    } cases[] = {
        {u"abd", u"new1", u"new1", "Invalid Current Password. Retry?"},
        {u"", u"new1", u"new1", "Invalid Password"},
        {u"abc", u"new1", u"new2", "Invalid Password"},
        {u"abc", u"ne", u"ne", "Invalid Password"},
    };
    for (const auto& attempt : cases) {
        Fill({attempt.current, attempt.fresh, attempt.again});
        ASSERT_TRUE(Shows(attempt.message)) << attempt.message;
        Press(kEnter);
    }
    // The question to clear comes up only if "abc" is still the current password, so none of the
    // four refused attempts replaced it.
    Fill({u"abc", u"", u""});
    EXPECT_TRUE(Shows("Clear Old Password. Continue?"));
}

}  // namespace
