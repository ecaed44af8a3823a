#include "boot/password/password_prompt.h"

#include <algorithm>
#include <optional>

#include "boot/graphics/post_graphics.h"
#include "boot/password/password_box.h"
#include "boot/post/post_manager.h"
#include "engine/consoles.h"
#include "engine/delegates.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "platform/modules/boot_notifications.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "string_ids.h"
#include "textui/screen.h"

namespace {

constexpr VariableId kSystemAccessVariable{u"SystemAccess", Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC")};
constexpr UINT32 kStatusWaitingForPassword = 0x03051006;
constexpr UINT32 kStatusInvalidPassword = 0x03051001;
constexpr UINTN kTries = 3;

// A field holds either the encoded password or its plain text in upper case.
PASSWORD_ACCESS MatchPassword(const PasswordText& text) {
    std::optional<QORVYN_SETUP> stored = GetEngineVariable();
    if (!stored) {
        return PASSWORD_ACCESS_NONE;
    }
    PasswordField plain{};
    PasswordField encoded{};
    const ScopeExit wipe([&] {
        Wipe(MutableBytesOf(plain));
        Wipe(MutableBytesOf(encoded));
        Wipe(MutableBytesOf(*stored));
    });
    std::copy_n(text.begin(), kPasswordLength, plain.begin());
    encoded = plain;
    UpcaseAscii(plain);
    InvokeEncodePasswordHook(encoded);

    const ByteSpan user = BytesOf(*stored).subspan(offsetof(QORVYN_SETUP, UserPassword), sizeof(PasswordField));
    const ByteSpan admin = BytesOf(*stored).subspan(offsetof(QORVYN_SETUP, AdminPassword), sizeof(PasswordField));
    const auto matches = [&](ByteSpan field) {
        return !IsAllZero(field) && (Equal(field, BytesOf(plain)) || Equal(field, BytesOf(encoded)));
    };
    if (matches(admin)) {
        return PASSWORD_ACCESS_ADMIN;
    }
    if (matches(user)) {
        return IsAllZero(admin) ? PASSWORD_ACCESS_ADMIN : PASSWORD_ACCESS_USER;
    }
    return PASSWORD_ACCESS_NONE;
}

PASSWORD_ACCESS AskUntilAccepted(PasswordFieldPosition field, UINTN& tries) {
    PasswordText text{};
    const ScopeExit wipe([&text] { Wipe(MutableBytesOf(text)); });
    while (tries > 0) {
        const EFI_STATUS status = ReadPasswordText(text, field);
        if (status == EFI_ABORTED) {
            continue;
        }
        if (status == EFI_TIMEOUT) {
            break;
        }
        if (const PASSWORD_ACCESS level = MatchPassword(text); level != PASSWORD_ACCESS_NONE) {
            return level;
        }
        --tries;
        ShowInvalidPassword(field, tries > 0);
    }
    return PASSWORD_ACCESS_NONE;
}

void RequirePassword(PASSWORD_PROMPT_KIND kind) {
    UINTN tries = kTries;
    if (const POST_MANAGER_OVERRIDE_PROTOCOL* override = PublishSharedData()) {
        gPasswordAccess = static_cast<PASSWORD_ACCESS>(override->PromptPassword(kind, &tries, 0));
    } else {
        PromptPassword(tries);
    }
    if (gPasswordAccess == PASSWORD_ACCESS_NONE) {
        DiscardKeysForever();
    }
}

}  // namespace

bool CheckPowerOnPassword() {
    if (gPasswordAccess != PASSWORD_ACCESS_NONE || !(GetPasswordState() & kUserPasswordSet)) {
        return false;
    }
    RequirePassword(PASSWORD_PROMPT_POWER_ON);
    return true;
}

bool PostPasswordCheckOverride() {
    return CheckPowerOnPassword();
}

void CheckSetupPassword() {
    if (gPasswordAccess != PASSWORD_ACCESS_NONE) {
        return;
    }
    if (GetPasswordState() & kAdminPasswordSet) {
        RequirePassword(PASSWORD_PROMPT_SETUP);
    } else {
        SetPasswordAccess(PASSWORD_ACCESS_ADMIN);
    }
}

namespace {

// The prompt before setup or the boot menu may come after setup took its own video mode. The text console was laid
// out for the POST screen's: in another mode it would draw the box at the old mode's place, off the middle. So the
// prompt is shown in the POST screen's mode, and the mode it found is put back afterwards.
class PostResolutionForPrompt {
public:
    PostResolutionForPrompt() {
        FindGraphicsOutput();
        if (!gGop || gPostResolution.Width == 0 || gPostResolution.Height == 0) {
            return;
        }
        const PixelSize current = GetScreenResolution();
        if (current != gPostResolution) {
            found_ = current;
            SetGopModeNearest(gPostResolution);
        }
    }
    ~PostResolutionForPrompt() {
        if (found_ && gGop) {
            SetGopModeNearest(*found_);
            if (gGraphicalSetup) {
                gGraphicalSetup->RepaintScreen();
            }
        }
    }
    PostResolutionForPrompt(const PostResolutionForPrompt&) = delete;
    PostResolutionForPrompt& operator=(const PostResolutionForPrompt&) = delete;

private:
    std::optional<PixelSize> found_;
};

}  // namespace

PASSWORD_ACCESS PromptPassword(UINTN& tries) {
    SignalGuid(kPasswordPromptStartGuid);
    ReportStatusCode(EFI_PROGRESS_CODE, kStatusWaitingForPassword);
    // A hot key pressed before the prompt still counts, and is not taken for a part of the password.
    InvokeHook(HOOK_CHECK_POST_KEYS);
    ResetKeyboard();

    const PostResolutionForPrompt mode;
    const SavedScreen post_messages = SaveScreen();
    const UINTN width = std::max<UINTN>(kPasswordLength, GetStringColumns(kEngineStrings, kStrInvalidPassword));
    const PasswordFieldPosition field = DrawPasswordBox(kStrEnterPassword, width);
    const PASSWORD_ACCESS level = AskUntilAccepted(field, tries);
    if (level == PASSWORD_ACCESS_NONE) {
        SignalGuid(kPasswordPromptFailedGuid);
        ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kStatusInvalidPassword);
        ShowInvalidPassword(field, false);
    } else {
        ClearTextScreen();
        FlushScreen();
        SetPasswordAccess(level);
        SignalGuid(level == PASSWORD_ACCESS_ADMIN ? kAdminPasswordAcceptedGuid : kUserPasswordAcceptedGuid);
    }
    SignalGuid(kPasswordPromptEndGuid);
    if (post_messages) {
        gActiveScreen = *post_messages;
    }
    return level;
}

EFI_STATUS SetPasswordAccess(PASSWORD_ACCESS level) {
    gPasswordAccess = level;
    if (level == PASSWORD_ACCESS_NONE) {
        return EFI_SUCCESS;
    }
    return WriteVariableAs<UINT8>(kSystemAccessVariable, kVolatileBootOnly, level == PASSWORD_ACCESS_USER);
}
