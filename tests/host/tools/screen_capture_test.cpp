#include "boot/graphics/bmp_header.h"
#include "setup/style.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using ScreenCapture = SetupTest;

TEST_F(ScreenCapture, SavesTheScreenAsItWasBeforeTheKeyToTheChosenDrive) {
    machine.AddSataDrive();
    FakeFileSystem& first = machine.AddUsbDrive();
    FakeFileSystem& second = machine.AddUsbDrive();
    EnterSetup();
    Open({"Boot"});
    Press(SCAN_DOWN);
    const std::string focus = Focused();
    const EFI_TIME time{.Year = 2020, .Month = 3, .Day = 15, .Hour = 14, .Minute = 30, .Second = 25};
    const std::vector<UINT32> screen = machine.display.pixels();

    Press(SCAN_F12, 2);
    SavePicture("capture_drives");
    Press(SCAN_DOWN);
    machine.clock.SetTime(&time);
    Press(kEnter);
    SavePicture("capture_saved");
    EXPECT_TRUE(Shows("Image saved in fs2:\\200315143025.BMP"));
    Press(kEnter);
    EXPECT_EQ(Focused(), focus);

    EXPECT_THAT(first.Files(), IsEmpty());
    const Bytes bmp = second.Content(u"\\200315143025.BMP").value_or(Bytes());
    ASSERT_EQ(bmp.size(), 3'145'782u);
    const BMP_HEADER header = *Load<BMP_HEADER>(bmp);
    EXPECT_THAT((std::array<UINT32, 6>{header.FileSize, header.PixelOffset, header.Width, header.Height,
                                       header.BitsPerPixel, header.ImageSize}),
                ElementsAre(3'145'782, 54, 1024, 768, 32, 3'145'728));
    for (size_t y = 0; y < 768; ++y) {
        ASSERT_EQ(std::memcmp(&bmp[54 + (767 - y) * 4096], &screen[y * 1024], 4096), 0) << "row " << y;
    }
}

TEST_F(ScreenCapture, NoFailureIsShownAsSuccessOrLeavesAFile) {
    EnterSetup();
    Press(SCAN_F12);
    EXPECT_THAT(Texts(), ElementsAre("Screen Capture Failed", StartsWith("Please ensure"), "Ok"));
    Press(kEnter);

    FakeFileSystem& drive = machine.AddUsbDrive();
    drive.capacity = 1 << 20;
    for (const char* reason :
         {"USB flash drive is out of resources.", "USB flash drive with NTFS format is not supported."}) {
        Press(SCAN_F12);
        Press(kEnter);
        EXPECT_THAT(Texts(), ElementsAre("Screen Capture Failed", reason, "Ok"));
        Press(kEnter);
        EXPECT_THAT(drive.Files(), IsEmpty());
        drive.read_only = true;
    }
}

TEST_F(ScreenCapture, LeavesOpenQuestionsOpen) {
    FakeFileSystem& drive = machine.AddUsbDrive();
    EnterSetup();
    Press(SCAN_F5);
    const std::vector<std::string> defaults_question = Texts();
    Press(SCAN_F12);
    Press(SCAN_ESC);
    EXPECT_EQ(Texts(), defaults_question);
    Press(SCAN_ESC);

    Open({"Tool", "ORVA User Profile"});
    Press(SCAN_ESC);
    Press(SCAN_RIGHT);
    Press(SCAN_F12);
    Press(kEnter, 2);
    EXPECT_EQ(drive.Files().size(), 1u);
    EXPECT_TRUE(Shows("Do you want to exit ORVA User Profile?"));
    EXPECT_EQ(Focused(), "No");
    Press(kEnter);

    Press(SCAN_F2);
    Type(u"half");
    Press(SCAN_F12);
    Click("Cancel");
    Type(u"way");
    Press(kEnter);
    EXPECT_TRUE(drive.Content(u"\\halfway.CMO")) << testing::PrintToString(Texts());
}

}  // namespace
