/*
 * Loads a flash driver out of a capsule file, then verifies and writes the file through it. The
 * driver is scripted: its image's entry point installs `driver_`, which records its calls and
 * talks to the caller through an option word and a progress word in its info block.
 * LoadFlashDriverFromCapsule has to succeed before VerifyFlashImage and WriteFlashImage have a
 * driver to use. Further tests cover malformed headers, a refused image, the keyboard lock and the
 * reset after an update.
 */
#include "update/capsule/flash_driver.h"

#include "board/modules/console_control.h"
#include "tests/support/firmware_image.h"
#include "tests/support/firmware_test.h"

namespace {

class ScriptedFlashDriver : public FLASH_DRIVER_PROTOCOL {
public:
    // The protocol's functions get no object pointer, so they reach the driver through
    // `instance_`, which is the object constructed last.
    ScriptedFlashDriver() : FLASH_DRIVER_PROTOCOL{nullptr, &info_, Update, Verify} { instance_ = this; }

    UINT32 result = 0;
    // What the progress word holds at each call of the progress function.
    std::vector<UINT32> countdown;
    std::vector<std::tuple<std::string, const void*, UINTN, UINT32>> calls;

private:
    UINT32 Record(const char* name, const void* file, UINTN mode) {
        // Reading the option word also clears it, so the caller has to set it again before each
        // call for the log to show it twice.
        calls.emplace_back(name, file, mode, std::exchange(option_word_, 0));
        return result;
    }

    static UINT32 EFIAPI Verify(const void* file, Progress, UINTN mode) {
        return instance_->Record("verify", file, mode);
    }

    static UINT32 EFIAPI Update(const void* file, Progress progress, UINTN mode) {
        // The progress function takes no arguments; the caller learns the count only from the
        // word, which is therefore written first.
        for (const UINT32 left : instance_->countdown) {
            instance_->progress_word_ = left;
            progress();
        }
        return instance_->Record("update", file, mode);
    }

    static inline ScriptedFlashDriver* instance_;
    UINT32 option_word_ = 0;
    UINT32 progress_word_ = 10;
    FLASH_DRIVER_INFO info_{.VersionPart1 = "31",
                            .VersionPart2 = "07",
                            .Date = "01/02/2030",
                            .OptionWord = &option_word_,
                            .ProgressWord = &progress_word_,
                            .Model = "NEW",
                            .ErrorText = "Chip locked"};
};

class FlashDriverTest : public FirmwareTest {
protected:
    // The board's own driver is an empty one, with no functions to call.
    FlashDriverTest() { InstallProtocol(&running_); }

    Bytes FirmwareImage(EFI_STATUS verdict = EFI_SUCCESS) {
        // An error as `verdict` keeps the entry point from running, and then `driver_` is never
        // installed.
        const Bytes program = machine.images.Define([this](EFI_HANDLE) { return InstallProtocol(&driver_); }, verdict);
        return fv::Volume(
            {fv::File(gFlashDriverFileGuid, EFI_FV_FILETYPE_DRIVER, fv::Section(EFI_SECTION_PE32, program))});
    }

    EFI_STATUS Write(ByteSpan file) {
        return WriteFlashImage(
            file, [this](UINT32 done, UINT32 total) { progress_.emplace_back(done, total); }, reason_);
    }

    FLASH_DRIVER_PROTOCOL running_{};
    ScriptedFlashDriver driver_;
    std::vector<std::pair<UINT32, UINT32>> progress_;
    std::u16string reason_;
};

TEST_F(FlashDriverTest, TheCapsulesDriverVerifiesAndWritesTheWholeFile) {
    const Bytes file = fv::Capsule(FirmwareImage());
    driver_.countdown = {7, 11, 0};
    ASSERT_EQ(LoadFlashDriverFromCapsule(file), EFI_SUCCESS);
    // One handle is left, so the capsule's driver has taken the place of `running_`.
    EXPECT_EQ(LocateHandles(FLASH_DRIVER_PROTOCOL::kGuid).size(), 1u);
    EXPECT_EQ(ReadFlashDriverIdentity()->Version, u"3107");
    EXPECT_EQ(VerifyFlashImage(file), EFI_SUCCESS);
    EXPECT_EQ(Write(file), EFI_SUCCESS);
    // The driver gets the caller's own buffer, capsule header included, and not just the firmware
    // image inside.
    EXPECT_EQ(driver_.calls, (decltype(driver_.calls){{"verify", file.data(), 16, 0x00040101},
                                                      {"update", file.data(), 16, 0x00040101}}));
    // The word starts at 10, which becomes the total. 7 left gives 3 done, 11 exceeds the total
    // and is not reported, and 0 left gives 10 done.
    EXPECT_EQ(progress_, (decltype(progress_){{0, 10}, {3, 10}, {10, 10}}));
}

TEST_F(FlashDriverTest, OnlyAnExactHeaderMakesACapsule) {
    const Bytes capsule = fv::Capsule(Bytes(8));
    EXPECT_EQ(FirmwareImageOf(capsule).size(), 8u);
    // The cut-off prefix no longer passes for a capsule and comes back whole, as a bare image
    // does.
    EXPECT_EQ(FirmwareImageOf(ByteSpan(capsule).first(37)).size(), 37u);

    Bytes short_header(capsule.begin(), capsule.begin() + 29);
    // The size field is made to match the 29 bytes, so only the missing part of the header can
    // give the file away.
    Store<UINT32>(short_header, offsetof(FW_CAPSULE_HEADER, CapsuleImageSize), 29);
    Bytes offset_beyond_end = capsule;
    Store<UINT16>(offset_beyond_end, offsetof(FW_CAPSULE_HEADER, RomImageOffset), 0x8000);
    for (const Bytes& file : {short_header, offset_beyond_end}) {
        EXPECT_EQ(LoadFlashDriverFromCapsule(file), EFI_NOT_FOUND);
    }
    EXPECT_EQ(LocateProtocol<FLASH_DRIVER_PROTOCOL>(), &running_);
    EXPECT_EQ(LoadFlashDriverFromCapsule(FirmwareImage()), EFI_SUCCESS);
}

TEST_F(FlashDriverTest, ADriverThatLoadImageRefusesNeverRuns) {
    const Bytes file = FirmwareImage(EFI_SECURITY_VIOLATION);
    EXPECT_EQ(LoadFlashDriverFromCapsule(file), EFI_SECURITY_VIOLATION);
    // LoadImage may leave an image loaded when it reports a security violation, so none may be
    // left behind.
    EXPECT_EQ(machine.images.idle_images(), 0u);
    EXPECT_EQ(VerifyFlashImage(file), EFI_NOT_FOUND);
    EXPECT_EQ(Write(file), EFI_NOT_FOUND);
}

TEST_F(FlashDriverTest, ARefusedWriteGivesItsReasonAndLeavesTheKeyboardLocked) {
    InstallConsoleControl();
    const Bytes file = FirmwareImage();
    LoadFlashDriverFromCapsule(file);
    driver_.result = 3;
    EXPECT_EQ(VerifyFlashImage(file), EFI_UNSUPPORTED);
    EXPECT_EQ(Write(file), EFI_UNSUPPORTED);
    EXPECT_EQ(reason_, u"Chip locked");

    EFI_INPUT_KEY key{};
    // The whole word is swallowed, its last character included, and the stray x in front does not
    // spoil the match. Only the key after it gets through.
    for (const CHAR16 character : std::u16string_view(u"xKeyLockWord")) {
        machine.keyboard.Press(character);
        EXPECT_EQ(gST->ConIn->ReadKeyStroke(gST->ConIn, &key), EFI_NOT_READY);
    }
    machine.keyboard.Press(u'y');
    EXPECT_EQ(gST->ConIn->ReadKeyStroke(gST->ConIn, &key), EFI_SUCCESS);
}

TEST_F(FlashDriverTest, TheMachineResetsAfterFiveSecondsWithoutAnAnswer) {
    machine.processor.Start([] {
        ResetAfterUpdate([] {
            while (true) {
                Stall(10ms);
            }
        });
    });
    // The two runs bracket the limit: no reset at 4.9 s, a cold one by 5.1 s.
    machine.processor.RunFor(4900ms);
    EXPECT_FALSE(machine.processor.reset);
    machine.processor.RunFor(200ms);
    EXPECT_EQ(machine.processor.reset, EfiResetCold);
}

}  // namespace
