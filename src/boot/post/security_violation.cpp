#include "boot/post/security_violation.h"

#include "boot/post/bgrt.h"
#include "boot/post/post_manager.h"
#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "platform/scope.h"
#include "string_ids.h"
#include "textui/screen.h"

namespace {

constexpr UINT32 kRedBoxCategory = 5;

void ShowViolationBox() {
    SelectTextMode();
    ClearTextScreen();
    const UINT16 button_id = kStrOk;
    UINT8 button = kNoButton;
    gPostManager.DisplayMsgBoxEx(GetEngineString(kStrSecureBootViolation).c_str(),
                                 GetEngineString(kStrSecureBootViolationText).c_str(), nullptr, kRedBoxCategory,
                                 MSGBOX_TYPE_CUSTOM, &button_id, 1, nullptr, 0, &button, nullptr);
}

}  // namespace

void ShowSecurityViolation(EFI_STATUS image_load_status) {
    if (image_load_status == EFI_SECURITY_VIOLATION || image_load_status == EFI_ACCESS_DENIED) {
        // In this state the box clears up after itself.
        const ScopedValue state(gPostState, POST_STATE_GRAPHICAL_SETUP);
        ShowViolationBox();
        InvalidateBgrt();
    }
}

void ShowLegacySecurityViolation(EFI_STATUS legacy_boot_status) {
    if (legacy_boot_status == EFI_SECURITY_VIOLATION) {
        ShowViolationBox();
    }
}
