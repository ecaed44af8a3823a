#include "engine/engine_state.h"
#include "platform/scope.h"
#include "platform/uefi/console.h"
#include "setup/pages/boot_menus.h"
#include "setup/questions/special_controls.h"
#include "tests/support/setup_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

class BootEntriesTest : public SetupTest {
protected:
    void AddFourDisks(FakeImages::Program program = nullptr) {
        UINT16 number = 0;
        for (const char16_t* name : {u"Alpha", u"Bravo", u"Charlie", u"Delta"}) {
            AddBootOption(++number, name, program);
        }
        SetBootOrder({1, 2, 3, 4});
    }

    void OpenPostBootMenu() {
        AddFourDisks();
        machine.keyboard.Press(SCAN_F8);
        PowerOn();
        WaitForPage();
    }

    std::vector<UINT16> StoredOrder() {
        return LoadArray<UINT16>(*machine.nvram.Get({u"BootOrder", kGlobalVariableGuid}));
    }
};

TEST_F(BootEntriesTest, PostMenuBootsTheChosenRow) {
    OpenPostBootMenu();
    EXPECT_THAT(Texts(), ElementsAre("Please select boot device:", HasSubstr("ESC to boot using defaults"), "Alpha",
                                     "Bravo", "Charlie", "Delta", "Enter Setup", "Ok", "Cancel"));
    SavePicture("boot_menu");
    Press(SCAN_DOWN);
    Press(kEnter);
    EXPECT_THAT(booted, ElementsAre(2));
}

TEST_F(BootEntriesTest, PostMenuBootsTheFirstEntryOnEsc) {
    OpenPostBootMenu();
    Press(SCAN_DOWN);
    Press(SCAN_ESC);
    EXPECT_THAT(booted, ElementsAre(1));
}

TEST_F(BootEntriesTest, PostMenuLeadsIntoSetup) {
    OpenPostBootMenu();
    Click("Enter Setup");
    WaitForPage();
    EXPECT_TRUE(Shows("System Language"));
    EXPECT_TRUE(booted.empty());
}

TEST_F(BootEntriesTest, PrioritiesSwapAndDeletionShrinksTheList) {
    AddFourDisks();
    EnterSetup();
    Open({"Boot"});
    Choose("Boot Option #1", "Charlie");
    EXPECT_EQ(ValueOf("Boot Option #3"), "Alpha");
    SavePicture("boot_priorities");
    Press(SCAN_F10);
    // The priorities are entries of a template, and a change to them alone is still a change.
    EXPECT_TRUE(Shows("Boot Option #1 [Alpha]->[Charlie]"));
    EXPECT_FALSE(Shows("You have not made any changes to the BIOS settings."));
    Press(SCAN_ESC);

    Open({"Delete Boot Option"});
    Choose("Delete Boot Option", "Bravo");
    Press(kEnter);
    Press(SCAN_ESC);
    EXPECT_TRUE(Shows("Boot Option #3"));
    EXPECT_FALSE(Shows("Boot Option #4"));
    EXPECT_FALSE(Shows("Bravo"));
    SaveAndReset();
    EXPECT_THAT(StoredOrder(), ElementsAre(3, 1, 4));
}

TEST_F(BootEntriesTest, ABootThatReturnsBringsSetupBack) {
    AddFourDisks([this](EFI_HANDLE) {
        EXPECT_FALSE(pointer->started);
        auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
        gop->SetMode(gop, 0);
        return EFI_LOAD_ERROR;
    });
    EnterSetup();
    Open({"Boot", "Charlie"});
    machine.processor.RunFor(5s);
    EXPECT_THAT(booted, ElementsAre(3));
    EXPECT_EQ(machine.display.width(), 1024u);
    EXPECT_NE(machine.display.Pixel(900, 650), 0u);
    EXPECT_TRUE(pointer->started);
    EXPECT_EQ(Focused(), "Charlie");

    ShowGraphicalBootMenu();
    Settle();
    Click("Delta");
    machine.processor.RunFor(5s);
    EXPECT_THAT(booted, ElementsAre(3, 4));
    EXPECT_EQ(Focused(), "Charlie");
}

TEST_F(BootEntriesTest, NothingStartsWhileAResetIsDue) {
    AddFourDisks();
    EnterSetup();
    Open({"Exit", "Launch EFI Shell"});
    EXPECT_THAT(Texts(), Contains(HasSubstr("The Secure Boot is enabled")));
    Press(kEnter);

    Open({"Tuning"});
    Choose("Overclock Tuner", "Manual");
    Open({"Boot", "Alpha"});
    EXPECT_TRUE(Shows("Save configuration and reset?"));
    EXPECT_TRUE(booted.empty());
}

// Setup that was opened because nothing may boot launches nothing either: the link is left to itself.
TEST_F(BootEntriesTest, NothingStartsWhenSetupWasOpenedInPlaceOfABoot) {
    AddFourDisks();
    EnterSetup();
    // The devices to boot now are entries of a list, which show no link arrow.
    Open({"Boot"});
    EXPECT_EQ(Find("Alpha").Kind, ElementKind::kButton);
    EXPECT_THAT(Find("Alpha").Parent->Children, testing::SizeIs(1));
    const ScopedValue setup_only(gBootFlowFlags.SetupOnly, true);
    Open({"Exit", "Launch EFI Shell"});
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("The Secure Boot is enabled"))));
    EXPECT_TRUE(ShowsButton("Launch EFI Shell"));
    Open({"Boot", "Alpha"});
    EXPECT_TRUE(booted.empty());
}

TEST(NumberPromptTest, OnlyOneDecimalConversionIsFilledIn) {
    EXPECT_EQ(NumberPrompt(u"Option #%d of %d", 3), u"Option #3 of %d");
    EXPECT_EQ(NumberPrompt(u"%s 100% %02d", 3), u"%s 100% 03");
    EXPECT_EQ(NumberPrompt(u"%999999999d%", 3), u"%999999999d%");
}

}  // namespace
