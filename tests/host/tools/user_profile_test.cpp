#include "setup/plugins.h"
#include "tests/support/setup_test.h"
#include "tools/profile/user_profile_page.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr char kNotSaved[] = "ORVA User Profile failed to save the profile.";
const Bytes kOldProfile(50'000, 0xAA);

class UserProfile : public SetupTest {
protected:
    void OpenPage() { Open({"Tool", "ORVA User Profile"}); }

    void SaveAs(std::u16string_view name, Key key = SCAN_F2) {
        Press(key);
        Type(name);
        Press(kEnter);
    }

    // Puts another serializer in the place of the board's.
    template <USER_PROFILE_SERIALIZER Serializer>
    void OpenPageWith() {
        EnterSetup();
        gSetupPlugins.RunUserProfile = +[](USER_PROFILE_SERIALIZER) { return RunUserProfile(Serializer); };
        OpenPage();
    }

    FakeFileSystem& drive = machine.AddUsbDrive();
};

TEST_F(UserProfile, ReplacesALongerFileAndBringsItsSettingsBack) {
    drive.AddFile(u"\\A.CMO", kOldProfile);
    drive.AddFile(u"\\old\\b.cmo", kOldProfile);
    drive.AddFile(u"\\notes.txt", kOldProfile);
    EnterSetup();
    Open({"Boot"});
    Choose("Fast Boot", "Enabled");
    OpenPage();
    SavePicture("profile_page");
    SaveAs(u"A");
    EXPECT_THAT(Texts(), ElementsAre("BIOS settings saved successfully!", "BIOS settings saved: fs0:\\A.CMO", "Ok"));
    EXPECT_EQ(drive.Files().size(), 3u);
    EXPECT_LT(drive.Content(u"\\A.CMO").value_or(kOldProfile).size(), kOldProfile.size());
    Press(kEnter);
    Click("Exit");
    Click("Yes");

    Open({"Boot"});
    Choose("Fast Boot", "Disabled");
    OpenPage();
    Press(kEnter, 2);
    EXPECT_TRUE(Shows("File Path: fs0:\\old\\"));
    Press(kEnter);
    Press(SCAN_END);
    SavePicture("profile_files");
    Press(kEnter, 2);
    EXPECT_TRUE(Shows("BIOS settings loaded successfully!")) << testing::PrintToString(Texts());
    Press(kEnter);
    Press(SCAN_ESC);
    Press(kEnter);
    Press(SCAN_F10);
    EXPECT_THAT(Texts(), Contains(HasSubstr("Fast Boot [Disabled]->[Enabled]")));
    EXPECT_EQ(drive.open_files(), 0u);
}

TEST_F(UserProfile, AFailedSaveKeepsTheOldFileAndANameCannotLeaveTheFolder) {
    drive.AddFile(u"\\A.CMO", kOldProfile);
    drive.capacity = kOldProfile.size() + 100;
    EnterSetup();
    OpenPage();
    SaveAs(u"A");
    EXPECT_TRUE(Shows(kNotSaved));
    Press(kEnter);
    drive.opened.clear();
    SaveAs(u"..\\B");
    SavePicture("profile_bad_name");
    EXPECT_THAT(Texts(), Contains(StartsWith("A file name cannot contain")));
    EXPECT_TRUE(drive.opened.empty());
    EXPECT_THAT(drive.Files(), ElementsAre(u"\\A.CMO"));
    EXPECT_EQ(drive.Content(u"\\A.CMO"), kOldProfile);
}

INTN EFIAPI RefuseAndGiveNothing(UINTN, UINTN*, void**) {
    return -2;
}

TEST_F(UserProfile, ShowsWhyTheSerializerFailed) {
    drive.AddFile(u"\\A.CMO", kOldProfile);
    OpenPageWith<RefuseAndGiveNothing>();
    SaveAs(u"A");
    EXPECT_TRUE(Shows(kNotSaved));
    EXPECT_EQ(drive.Content(u"\\A.CMO"), kOldProfile);
    Press(kEnter, 3);
    SavePicture("profile_refused");
    EXPECT_THAT(Texts(), Contains(EndsWith("(File is not for this platform)")));
}

TEST_F(UserProfile, AFileThatCannotBeOpenedLoadsNothingAndSaysNothing) {
    drive.AddFile(u"\\A.CMO", kOldProfile);
    drive.AddFile(u"\\B.CMO", {});
    drive.refuse_open = [](std::u16string_view path) { return path == u"\\A.CMO"; };
    EnterSetup();
    OpenPage();
    Press(kEnter, 3);
    EXPECT_THAT(drive.opened, Contains(u"\\A.CMO"));
    EXPECT_TRUE(Shows("File Path: fs0:\\"));
    EXPECT_FALSE(Shows("Ok"));

    Press(SCAN_DOWN);
    Press(kEnter, 2);
    EXPECT_TRUE(Shows("ORVA User Profile failed to read the profile."));
}

TEST_F(UserProfile, ExportsTheSettingsAsText) {
    EnterSetup();
    OpenPage();
    SaveAs(u"B", {SCAN_F2, EFI_LEFT_CONTROL_PRESSED});
    const Bytes file = drive.Content(u"\\B_setting.txt").value_or(Bytes());
    const std::u16string text = LoadString16(file);
    ASSERT_EQ(file.size(), 2 * text.size());
    EXPECT_THAT(ToUtf8(text),
                testing::MatchesRegex("\uFEFF\\[2019/04/10 09:05:..\\]\r\n([^\r\n]+ \\[[^\r\n]*\\]\r\n)+"));
    EXPECT_THAT(ToUtf8(text), HasSubstr("\r\nFast Boot [Disabled]\r\n"));
}

using UserProfileWithoutDrive = SetupTest;

TEST_F(UserProfileWithoutDrive, DoesNotOpen) {
    machine.AddSataDrive();
    EnterSetup();
    Open({"Tool", "ORVA User Profile"});
    EXPECT_TRUE(Shows("Unable to launch ORVA User Profile"));
    Press(kEnter);
    EXPECT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
}

}  // namespace
