#include "update/flash/flash_steps.h"

#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "platform/modules/flash_driver.h"
#include "platform/print.h"
#include "platform/setup_bytes.h"
#include "setup/pages/confirm_dialog.h"
#include "string_ids.h"
#include "tools/capsule_hob.h"
#include "tools/storage/file_system_list.h"
#include "update/capsule/flash_driver.h"
#include "update/flash/flash_page.h"

namespace {

// Bytes of "Setup".

// New firmware clears the firmware TPM, after which an encrypted disk asks for its recovery key.
bool IsEncryptionNoticeDue() {
    Bytes stored(kSetupVariableSize);
    const std::span<UINT8> cached = FindCachedVariable(kSetupVariable.Name, kSetupGuid, kSetupTpmAbsent + 1);
    return !EFI_ERROR(ReadVariableInto(kSetupVariable, stored)) && !cached.empty() && cached[kSetupTpmAbsent] == 0 &&
           stored[kSetupUsesFirmwareTpm] == 1;
}

// Starts the file's flash driver, lets it judge the file, and asks the user. The image's identity means "go ahead".
std::optional<BIOS_IDENTITY> CheckAndConfirm(ByteSpan file, const std::u16string& preface) {
    if (EFI_ERROR(LoadFlashDriverFromCapsule(file))) {
        GuiMessageBox(kStrFlashMessageTitle, kStrNotUefiBios);
        return std::nullopt;
    }
    const std::optional<BIOS_IDENTITY> image = ReadFlashDriverIdentity();
    if (!image || EFI_ERROR(VerifyFlashImage(file))) {
        GuiMessageBox(kStrFlashMessageTitle, kStrNotProperBios);
        return std::nullopt;
    }
    FlashPage::Get().ShowCapsuleBiosInfo(*image);
    const std::u16string description =
        Format(TextSource(kStrBiosInformation)(), image->Model, image->Version, image->Date);
    return GuiMessageBox(kStrReallyUpdateBios, preface + description, MSGBOX_TYPE_YES_NO) ? image : std::nullopt;
}

// Returns only on failure, with the reason.
std::u16string FlashBiosImage(ByteSpan file) {
    FlashPage& page = FlashPage::Get();
    std::u16string reason = TextSource(kStrUpdatingFailed)();
    if (!EFI_ERROR(
            WriteFlashImage(file, [&page](UINT32 done, UINT32 total) { page.ShowProgress(done, total); }, reason))) {
        ResetAfterUpdate([] { GuiMessageBox(u"", kStrUpdateSucceeded); });
    }
    page.HideProgress();
    return reason;
}

}  // namespace

void FlashFromStorageFile(const FILE_SYSTEM_LIST& drives, const std::u16string& path) {
    if ((IsEncryptionNoticeDue() && !GuiMessageBox(kStrImportantNotice, kStrSuspendEncryption, MSGBOX_TYPE_YES_NO)) ||
        !GuiMessageBox(kStrFlashMessageTitle, kStrReadThisFile, MSGBOX_TYPE_YES_NO)) {
        return;
    }
    File file = OpenFileByPath(drives, path, EFI_FILE_MODE_READ);
    if (!file) {
        return;
    }
    PumpUi();
    const PoolBuffer content = ReadWholeFile(file);
    file.Close();
    if (!content) {
        GuiMessageBox(kStrFlashMessageTitle, kStrReadingFailed);
    } else if (const std::optional<BIOS_IDENTITY> image = CheckAndConfirm(content.span(), {})) {
        FlashPage::Get().ShowFileName(Format(u"%s-ORVA-%s.CAP", image->Model, image->Version));
        GuiMessageBox(kStrBiosUpdateFailed, FlashBiosImage(content.span()));
    }
}

void FlashDownloadedFile(ByteSpan file, const std::u16string& heading) {
    if (CheckAndConfirm(file, heading + u"\n")) {
        GuiMessageBox(kStrBiosUpdateFailed, FlashBiosImage(file));
    }
}

void FlashCapsuleFromHob() {
    if (const std::optional<ByteSpan> range = FindCapsuleInHobs()) {
        // The range may be padded, and a file whose size differs from its header's would not be taken for a capsule.
        const ByteSpan file = range->first(Load<FW_CAPSULE_HEADER>(*range)->CapsuleImageSize);
        if (!EFI_ERROR(LoadFlashDriverFromCapsule(file)) && !EFI_ERROR(VerifyFlashImage(file))) {
            FlashBiosImage(file);
        }
    }
    GuiMessageBox(u"", kStrUpdateFailed);
}
