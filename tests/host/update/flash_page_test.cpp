/*
 * Operates the flash utility inside setup as a user would, by keys and clicks, and checks the
 * texts shown, the files opened and the variables written. The fixture's openers build on one
 * another: one pair leads to the file list of a drive, the other switches the network on and leads
 * to the connection panels. The tests follow the path of a file from its row to the write, then
 * the consent to the network stack, then the address and log-in panels.
 */
#include "boot/post/restart_markers.h"
#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "platform/modules/console_control.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "tests/support/firmware_image.h"
#include "tests/support/setup_test.h"

namespace {

using testing::Contains;

constexpr std::string_view kReadQuestion = "Do you want to read this file?";
constexpr VariableId kStack{u"NetworkStackVar", Guid("D1405D16-7AFC-4695-BB12-41459D3695A2")};
// A byte offset into the setup variable. The byte becomes 6 when the user agrees to use the
// network, and OpenTypePanel writes the same value beforehand.
constexpr size_t kNetworkBootPolicy = 615;

class FlashPageTest : public SetupTest {
protected:
    void OpenUtility() {
        EnterSetup();
        Open({"Tool", "VEXO Flash Utility"});
        // The update method in focus is the one for drives; tests that want the Internet press
        // Right first.
        Press(kEnter, 2);
    }

    void OpenFirstDrive() {
        OpenUtility();
        Press(kEnter);
    }

    // With the network switched on, and the machine without the IP4 configuration interface.
    void OpenTypePanel();
    void OpenFixedIpPanel();
};

TEST_F(FlashPageTest, WithoutDrivesItOffersTheInternetAndLeadsBack) {
    OpenUtility();
    EXPECT_TRUE(Shows("Internet (Offline)"));
    Press(SCAN_ESC);
    Click("No");
    EXPECT_TRUE(Shows("ORVA VEXO Flash Utility"));
    Click("Exit");
    Click("Yes");
    EXPECT_EQ(Focused(), "VEXO Flash Utility");
}

TEST_F(FlashPageTest, ARowBeyondThe256thChoosesItsOwnFile) {
    FakeFileSystem& drive = machine.AddUsbDrive();
    // 257 files give the last row index 256, which does not fit in a byte: cut to eight bits it
    // would be 0 and open the first file.
    for (int i = 0; i <= 256; ++i) {
        drive.AddFile(Format(u"\\%d.cap", i), {});
    }
    OpenFirstDrive();
    Press(SCAN_END);
    // The first Enter chooses the file and the second agrees to read it. The file is empty, so the
    // reading fails, but the drive has noted its name.
    Press(kEnter, 2);
    EXPECT_EQ(drive.opened.back(), u"\\256.cap");
    EXPECT_THAT(Texts(), Contains("Reading failed!"));
}

TEST_F(FlashPageTest, AFirmwareTpmBringsTheEncryptionNoticeFirst) {
    machine.AddUsbDrive().AddFile(u"\\new.CAP", Bytes(1));
    OpenFirstDrive();
    // The attributes are read along with the data and passed back, because a variable cannot be
    // rewritten with different ones.
    UINT32 attributes = 0;
    Bytes setup = *ReadVariable(kSetupVariable, &attributes);
    setup[47] = 1;
    WriteVariable(kSetupVariable, attributes, setup);
    for (const bool tpm_absent : {true, false}) {
        // This changes the cached copy in place while the utility is open, so the check has to
        // happen when the file is chosen. Answering No leads back to the list, ready for the
        // second round.
        FindCachedVariable(kSetupVariable.Name, kSetupGuid)[52] = tpm_absent;
        Press(kEnter);
        EXPECT_TRUE(Shows(tpm_absent ? kReadQuestion : "Important Notice!!!"));
        Click("No");
        EXPECT_TRUE(Shows("ORVA VEXO Flash Utility"));
    }
}

// A flash driver during whose write the user presses Esc, on a board that cannot lock its keyboard.
TEST_F(FlashPageTest, KeysDoNothingWhileTheChipIsWritten) {
    // These are static because a lambda used as a plain function pointer cannot capture anything.
    static UINT32 options;
    static UINT32 left = 4;
    static FLASH_DRIVER_INFO info{.OptionWord = &options, .ProgressWord = &left, .ErrorText = "Worn out"};
    static FLASH_DRIVER_PROTOCOL driver{
        .Info = &info,
        .UpdateFlash =
            [](const void*, FLASH_DRIVER_PROTOCOL::Progress progress, UINTN) EFIAPI {
                // Four steps, from 4 down to 1, each with an Esc waiting when the progress
                // function runs. The page must still show the write after each one.
                for (; left != 0; --left) {
                    gMachine->keyboard.Press(SCAN_ESC);
                    progress();
                    EXPECT_TRUE(Shows("Processing..."));
                }
                // Drops any Esc still waiting, which could otherwise close the failure message
                // before the test sees it.
                gST->ConIn->Reset(gST->ConIn, false);
                // A result other than 0 is a failure, for which the page shows ErrorText.
                return 1u;
            },
        .VerifyImage = [](const void*, FLASH_DRIVER_PROTOCOL::Progress, UINTN) EFIAPI { return 0u; }};
    const Bytes program = machine.images.Define([](EFI_HANDLE) { return InstallProtocol(&driver); });
    machine.AddUsbDrive().AddFile(
        u"\\new.CAP",
        fv::Volume({fv::File(gFlashDriverFileGuid, EFI_FV_FILETYPE_DRIVER, fv::Section(EFI_SECTION_PE32, program))}));
    OpenFirstDrive();
    auto* console = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
    // With a working lock the Esc keys would never reach the page, and the test would prove
    // nothing.
    const ScopedValue no_lock(console->LockStdIn,
                              [](EFI_CONSOLE_CONTROL_PROTOCOL*, const CHAR16*) EFIAPI { return EFI_UNSUPPORTED; });
    // Choose the file, agree to read it, agree to write it.
    Press(kEnter, 3);
    EXPECT_EQ(left, 0u);
    EXPECT_THAT(Texts(), Contains("Worn out"));
}

TEST_F(FlashPageTest, TheNetworkStackIsSwitchedOnOnlyWhenTheUserAgrees) {
    constexpr std::string_view kQuestion = "Updating the BIOS via the Internet enables";
    EnterSetup();
    // Both copies are taken after setup has started, so what it writes on entry is not counted
    // against the page.
    const Bytes stack = *machine.nvram.Get(kStack);
    const Bytes setup = *machine.nvram.Get(kSetupVariable);
    Open({"Tool", "VEXO Flash Utility"});
    Press(SCAN_RIGHT);
    Press(kEnter, 2);
    ASSERT_THAT(Texts(), Contains(testing::StartsWith(kQuestion)));
    const size_t writes = machine.nvram.writes.size();
    Click("No");
    EXPECT_TRUE(Shows("Please select the BIOS update method."));
    // Declining may not write anything, not even the old values again.
    EXPECT_EQ(machine.nvram.writes.size(), writes);
    EXPECT_FALSE(machine.processor.reset);

    Press(kEnter);
    ASSERT_THAT(Texts(), Contains(testing::StartsWith(kQuestion)));
    Click("Yes");
    EXPECT_EQ(machine.processor.reset, EfiResetCold);
    // The expected contents are the earlier ones with one byte changed in each variable, so a
    // change to any other byte fails too.
    Bytes expected_stack = stack;
    expected_stack[0] = 1;
    Bytes expected_setup = setup;
    expected_setup[kNetworkBootPolicy] = 6;
    EXPECT_EQ(machine.nvram.Get(kStack), expected_stack);
    EXPECT_EQ(machine.nvram.Get(kSetupVariable), expected_setup);
    EXPECT_EQ(machine.nvram.Get(kFirmwareUpdateMarker), Bytes{1});
}

TEST_F(FlashPageTest, FixedAddressesWithoutTheIp4ConfigurationInterfaceStayOnTheirPanel) {
    OpenFixedIpPanel();
    Click("OK");
    EXPECT_TRUE(Shows("Please enter the following addresses:"));
    EXPECT_FALSE(Shows("Connection Failed."));
    // The missing interface is reported in the status code trace only; the user sees no message
    // and stays on the panel.
    EXPECT_NE(machine.status_codes.trace.find("Ip4 Config = Not Found"), std::string::npos);
}

// The connection type, the two log-in panels and the message are panels of one page, shown one at a time.
TEST_F(FlashPageTest, TheNetworkPanelsTakeTurnsOnOnePage) {
    OpenTypePanel();
    // Kept for the comparison near the end: the panels change, but the page must remain the same
    // item.
    const ItemRef page = gRun.ShownPage;
    // One click only selects the type, so the panel stays until Next.
    Click("PPPoE");
    EXPECT_TRUE(Shows("Please select the Internet connection type."));
    Click("Next");
    SavePicture("network_pppoe");
    EXPECT_TRUE(Shows("Please enter your PPPoE account and password"));
    EXPECT_FALSE(Shows("Please select the Internet connection type."));
    Click("Back");
    EXPECT_TRUE(Shows("Please select the Internet connection type."));
    Click("Fixed IP");
    // A second click on the type already selected goes on, just as Next does.
    Click("Fixed IP");
    EXPECT_TRUE(Shows("Please enter the following addresses:"));
    // The first octet has the focus, whatever lies under the pointer now.
    Type(u"224");
    Press(kEnter);
    EXPECT_TRUE(Shows("Invalid Input Range"));
    Press(kEnter);
    // Three backspaces clear the longest entry an octet can hold.
    Press(CHAR_BACKSPACE, 3);
    Type(u"10");
    Press(kEnter);
    EXPECT_FALSE(Shows("Invalid Input Range"));
    // Esc goes back to the type panel with the focus on DHCP; no network answers here.
    Press(SCAN_ESC);
    Press(kEnter, 2);
    SavePicture("network_failed");
    EXPECT_TRUE(Shows("Connection Failed."));
    EXPECT_TRUE(Shows("Please check your network connection and try again."));
    EXPECT_FALSE(Shows("Please select the Internet connection type."));
    EXPECT_EQ(gRun.ShownPage, page);
    EXPECT_EQ(Focused(), "OK");
    Press(kEnter);
    EXPECT_TRUE(Shows("Internet (Offline)"));
}

// A host's address, its gateway and its name server start with at most 223; a mask may start with 255.
TEST_F(FlashPageTest, TheFirstOctetOfAnAddressGoesUpTo223) {
    OpenFixedIpPanel();
    std::vector<const SETUP_ITEM*> octets;
    // The other panels of the page are there too, hidden.
    const auto shown = [](const SETUP_ITEM& item) {
        for (const CViewNode* node = item.Node(); node; node = node->GetParent()) {
            if (!node->IsVisible()) {
                return false;
            }
        }
        return true;
    };
    FindItem(*gRun.ShownPage, [&](const SETUP_ITEM& item) {
        if (item.Kind == ElementKind::kEditBox && shown(item)) {
            octets.push_back(&item);
        }
        // Returning false keeps the search going, so it visits every item and serves here as a
        // plain walk.
        return false;
    });
    // Four addresses of four octets. Index 4 * a + o is octet o of address a, so 0, 4, 8 and 12
    // are first octets, and 4 belongs to the mask.
    ASSERT_EQ(octets.size(), 16u);
    const struct {
        size_t field;
        std::u16string_view typed;
        bool taken;
    } kCases[] = {{0, u"223", true},  {0, u"224", false},  {1, u"255", true}, {4, u"255", true},
                  {8, u"224", false}, {12, u"224", false}, {13, u"255", true}};
    for (const auto& c : kCases) {
        Click(*octets[c.field]);
        Press(CHAR_BACKSPACE, 3);
        Type(c.typed);
        Press(kEnter);
        EXPECT_EQ(Shows("Invalid Input Range"), !c.taken) << c.field << " " << ToUtf8(c.typed);
        if (!c.taken) {
            // The message has to be closed before the next case can click on a box.
            Press(kEnter);
        }
    }
}

void FlashPageTest::OpenTypePanel() {
    EnterSetup();
    // Both variables are set before the utility opens, so it goes straight to the connection types
    // and does not ask whether to switch the network on.
    for (const auto& [variable, offset, value] :
         {std::tuple{kStack, size_t{0}, UINT8{1}}, std::tuple{kSetupVariable, kNetworkBootPolicy, UINT8{6}}}) {
        UINT32 attributes = 0;
        Bytes data = *ReadVariable(variable, &attributes);
        data[offset] = value;
        WriteVariable(variable, attributes, data);
    }
    Open({"Tool", "VEXO Flash Utility"});
    Press(SCAN_RIGHT);
    Press(kEnter, 2);
    ASSERT_TRUE(Shows("Please select the Internet connection type."));
}

void FlashPageTest::OpenFixedIpPanel() {
    OpenTypePanel();
    Click("Fixed IP");
    Click("Fixed IP");
    ASSERT_TRUE(Shows("Please enter the following addresses:"));
}

}  // namespace
