#include "boot/post/post_manager.h"

#include <gmock/gmock.h>

#include "boot/post/bgrt.h"
#include "boot/post/post_message_window.h"
#include "engine/engine_state.h"
#include "platform/modules/post_status.h"
#include "platform/print.h"
#include "platform/text.h"
#include "platform/uefi/acpi_table.h"
#include "tests/support/driver_test.h"
#include "tests/support/uefi/binding.h"
#include "textui/screen.h"

namespace {

class PostManagerTest : public DriverTest {
protected:
    void Load(UINT8 quiet_boot) {
        SetEngineVariable(quiet_boot);
        ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
        ClosePostKeyTimer();
    }

    std::string Row(size_t row) const {
        return Narrow(Trim(machine.console.TextAt(0, row, machine.console.size().columns)));
    }
};

TEST_F(PostManagerTest, MessagesFromBehindTheLogoAppearBelowThePicture) {
    Load(1);
    PostManager().DisplayPostMessage(u"First\r\n");
    PostManager().DisplayPostMessage((std::u16string(80, u'x') + u"wrapped").c_str());
    EXPECT_FALSE(machine.console.Shows(u"First"));

    EXPECT_EQ(PostManager().SwitchToPostScreen(), EFI_SUCCESS);
    const size_t top = gPostMessageWindow.Top;
    EXPECT_GT(top, 0u);
    EXPECT_EQ(Row(0), "");
    EXPECT_EQ(Row(top), "First");
    EXPECT_EQ(Row(top + 1), "");
    EXPECT_EQ(Row(top + 3), "wrapped");
    EXPECT_EQ(PostManager().SwitchToPostScreen(), EFI_UNSUPPORTED);
}

TEST_F(PostManagerTest, TheWindowScrollsWithinASmallScreen) {
    machine.console.SetModes({{80, 24}}, 0);
    Load(0);
    for (int i = 0; i < 40; i += 2) {
        PostManager().DisplayPostMessage(Format(u"Line %d\nLine %d", i, i + 1).c_str());
    }
    const size_t top = gPostMessageWindow.Top;
    for (size_t row = top; row < 24; ++row) {
        EXPECT_EQ(Row(row), Format("Line %d", 16 + row));
    }
    EXPECT_EQ(Row(top - 1), "");
    EXPECT_EQ(PostManager().SetCursorPosition(80, 0), EFI_UNSUPPORTED);
}

struct ConsoleCase {
    std::vector<FakeTextConsole::Size> modes;
    UINTN current;
    FakeTextConsole::Size expected;
};

class TextScreenSizeTest : public PostManagerTest, public testing::WithParamInterface<ConsoleCase> {};

// The background picture is placed from the screen's size and the text by the console's mode: they must agree, also
// where the console starts in a mode larger only one way.
TEST_P(TextScreenSizeTest, TheTextScreenAndTheConsoleAgreeOnTheirSize) {
    machine.console.SetModes(GetParam().modes, GetParam().current);
    Load(0);
    const FakeTextConsole::Size expected = GetParam().expected;
    EXPECT_EQ(machine.console.size().columns, expected.columns);
    EXPECT_EQ(machine.console.size().rows, expected.rows);
    EXPECT_EQ(std::pair(gScreenColumns, gScreenRows), std::pair(expected.columns, expected.rows));
}

INSTANTIATE_TEST_SUITE_P(Consoles, TextScreenSizeTest,
                         testing::Values(ConsoleCase{{{80, 25}, {80, 50}, {100, 31}}, 1, {100, 31}},
                                         ConsoleCase{{{80, 25}, {80, 50}}, 1, {80, 25}},
                                         ConsoleCase{{{80, 25}, {128, 40}}, 1, {80, 25}},
                                         ConsoleCase{{{80, 25}}, 0, {80, 25}}));

TEST_F(PostManagerTest, MessagesAtTheCursorFollowOneAnotherInThePostAttribute) {
    Load(0);
    PostManager().SetCursorPosition(5, 12);
    PostManager().SetPostTextAttribute(EFI_YELLOW);
    EXPECT_EQ(PostManager().DisplayPostMessageEx(u"never", 0), EFI_UNSUPPORTED);
    PostManager().DisplayPostMessageEx(u"ab", kPostMessageAtCursor);
    PostManager().DisplayPostMessageEx(u"cd", kPostMessageAtCursor);

    UINTN column = 0;
    UINTN row = 0;
    PostManager().GetCursorPosition(&column, &row);
    EXPECT_EQ(std::pair(column, row), std::pair(UINTN{9}, UINTN{12}));
    EXPECT_EQ(Row(12), "abcd");
    EXPECT_EQ(machine.console.At(5, 12).attribute, EFI_YELLOW);
}

TEST_F(PostManagerTest, SlotsRefuseBadArgumentsAndWrongMoments) {
    Load(0);
    MENU_ITEM item{.StringId = 2};
    UINT16 selection = 0;
    EXPECT_EQ(PostManager().DisplayPopupMenu(nullptr, 0, 0, &item, 1, &selection), EFI_NOT_READY);
    EXPECT_EQ(PostManager().DisplayGraphicText(u"No logo", 0, 0, 0, 0xFFFFFF, 0), EFI_UNSUPPORTED);
    EXPECT_EQ(PostManager().GetPostTextAttribute(nullptr), EFI_INVALID_PARAMETER);
    EXPECT_EQ(PostManager().InitProgressBar(0, 0, 100, 10, 0), EFI_INVALID_PARAMETER);
    EXPECT_EQ(PostManager().SetProgressBarPosition(), EFI_UNSUPPORTED);
    EXPECT_EQ(PostManager().InitProgressBar(0, 0, 100, 10, 7), EFI_SUCCESS);
    EXPECT_EQ(PostManager().SetProgressBarPosition(), EFI_SUCCESS);
    gST->ConOut = nullptr;
    EXPECT_EQ(PostManager().DisplayPostMessage(u"Headless"), EFI_NOT_READY);
    EXPECT_EQ(PostManager().DisplayMsgBox(u"Title", u"Headless", MSGBOX_TYPE_OK, nullptr), EFI_NOT_READY);
}

TEST_F(PostManagerTest, GraphicTextIsDrawnOverTheLogo) {
    Load(1);
    EXPECT_EQ(PostManager().DisplayGraphicText(u"Hi", 40, 10, 9, 0x123456, 0), EFI_SUCCESS);
    EXPECT_GT(machine.display.CountPixels(0x123456), 0u);
    EXPECT_EQ(machine.display.CountPixels(0x123456), machine.display.CountPixels(0x123456, {40, 10, 16, 19}));
}

TEST_F(PostManagerTest, AMessageBoxLeavesTheTextScreensPixelsAsTheyWere) {
    Load(0);
    const std::vector<UINT32> before = machine.display.pixels();
    UINT8 button = kNoButton;
    machine.processor.Start([&] { PostManager().DisplayMsgBox(u"Test", u"Go on?", MSGBOX_TYPE_YES_NO, &button); });
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL blue{.Blue = 0xFF};
    static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL&>(machine.display)
        .Blt(&machine.display, &blue, EfiBltVideoFill, 0, 0, 0, 0, 500, 500, 0);
    machine.keyboard.Type({SCAN_RIGHT, kEnter});
    ASSERT_TRUE(machine.processor.RunToEnd());
    EXPECT_EQ(button, kSecondButton);
    EXPECT_TRUE(machine.display.pixels() == before);
}

class OverrideTest : public PostManagerTest {
protected:
    OverrideTest() {
        BIND_SERVICE(provider_, SetData);
        BIND_SERVICE(provider_, Init);
        BIND_SERVICE(provider_, DisplayMsgBox);
        BIND_SERVICE(provider_, GetPostStatus);
        InstallProtocol(&provider_);
    }

    std::string calls;

private:
    EFI_STATUS SetData(OVERRIDE_DATA_ID id, BOOLEAN, void*, void*) {
        calls += Format("%d ", id);
        return EFI_SUCCESS;
    }
    EFI_STATUS Init(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
        calls += "init ";
        return EFI_SUCCESS;
    }
    EFI_STATUS DisplayMsgBox(const CHAR16* title, const CHAR16*, UINT8, UINT8*) {
        calls += Narrow(title);
        return EFI_ABORTED;
    }
    UINTN GetPostStatus(UINTN, UINTN, UINTN, UINTN fourth) { return fourth; }

    POST_MANAGER_OVERRIDE_PROTOCOL provider_{};
};

TEST_F(OverrideTest, GetsTheEnginesDataBeforeEachForwardedCall) {
    Load(0);
    calls.clear();
    EXPECT_EQ(PostManager().DisplayMsgBox(u"box", u"", MSGBOX_TYPE_OK, nullptr), EFI_ABORTED);
    EXPECT_EQ(PostManager().GetPostStatus(0, 0, 0, 42), POST_STATE_TEXT);
    EXPECT_EQ(std::exchange(calls, ""), "0 3 4 5 6 7 8 9 12 13 init box");

    gBootFlowFlags.OverrideOwnsPostState = true;
    EXPECT_EQ(PostManager().GetPostStatus(0, 0, 0, 42), 42u);
    EXPECT_EQ(calls, "0 3 4 6 7 8 9 12 13 init ");
}

class BgrtTest : public PostManagerTest, public EFI_ACPI_TABLE_PROTOCOL {
protected:
    BgrtTest() {
        BIND_METHOD(EFI_ACPI_TABLE_PROTOCOL, InstallAcpiTable);
        BIND_METHOD(EFI_ACPI_TABLE_PROTOCOL, UninstallAcpiTable);
        InstallProtocol<EFI_ACPI_TABLE_PROTOCOL>(this);
    }

    void ExpectOneTable(UINT8 status) {
        ASSERT_EQ(tables.size(), 1u);
        const BGRT_TABLE& table = tables.begin()->second;
        EXPECT_EQ(table.Status, status);
        EXPECT_EQ(Sum8(BytesOf(table)), 0);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(table.ImageAddress), 2), "BM");
    }

    std::map<UINTN, BGRT_TABLE> tables;

private:
    EFI_STATUS InstallAcpiTable(const void* table, UINTN, UINTN* key) {
        *key = ++last_key_;
        tables[*key] = *static_cast<const BGRT_TABLE*>(table);
        return EFI_SUCCESS;
    }
    EFI_STATUS UninstallAcpiTable(UINTN key) { return tables.erase(key) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND; }

    UINTN last_key_ = 0;
};

TEST_F(BgrtTest, TheScaledLogoIsPublishedUntilSomethingCoversIt) {
    Load(2);
    ExpectOneTable(1);
    // The operating system reads the picture from boot-services data, which it takes back once it has copied it.
    const void* picture = reinterpret_cast<const void*>(tables.begin()->second.ImageAddress);
    const auto image_memory = [&] { return machine.memory.AllocationAt(picture); };
    ASSERT_TRUE(image_memory());
    EXPECT_EQ(image_memory()->first, EfiBootServicesData);
    EXPECT_GE(image_memory()->second, size_t{4} << 20);
    for (int i = 0; i < 2; ++i) {
        LocateProtocol<BGRT_INVALIDATE_PROTOCOL>()->InvalidateBgrtOnce();
        ExpectOneTable(0);
        EXPECT_EQ(reinterpret_cast<const void*>(tables.begin()->second.ImageAddress), picture);
        EXPECT_TRUE(image_memory()) << "kept while a table points at it";
    }
    RemoveBgrt();
    EXPECT_TRUE(tables.empty());
    EXPECT_FALSE(image_memory());
}

TEST_F(BgrtTest, ALogoPublishedAgainReplacesTheTableThatPointsAtTheOldPicture) {
    // The system may hold only one such table, and the first would point at a freed picture.
    const auto bmp = [] {
        PageBuffer picture = PageBuffer::Allocate(10);
        StoreBytes(picture.span(), 0, ContentBytes(std::string_view("BM picture")));
        return picture;
    };
    InstallBgrtTable(bmp(), 312, 143);
    InstallBgrtTable(bmp(), 10, 20);
    ExpectOneTable(1);
    EXPECT_EQ(UINT32{tables.begin()->second.ImageOffsetX}, 10u);
    EXPECT_EQ(UINT32{tables.begin()->second.ImageOffsetY}, 20u);
}

}  // namespace
