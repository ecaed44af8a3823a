#include "boot/post/post_manager.h"

#include "boot/options/load_languages.h"

#include <algorithm>

#include "boot/graphics/post_graphics.h"
#include "boot/graphics/progress_bar.h"
#include "boot/options/boot_options.h"
#include "boot/post/bgrt.h"
#include "boot/post/post_message_window.h"
#include "boot/post/post_screen.h"
#include "boot/post/power_on_flow.h"
#include "engine/consoles.h"
#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "textui/popups/post_popups.h"
#include "textui/screen.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kSilver{192, 192, 192, 0};

POST_MANAGER_OVERRIDE_PROTOCOL* gOverride = nullptr;

// gLanguages in the form that the override reads.
struct SharedLanguages {
    std::vector<OVERRIDE_LANGUAGE> Rows;
    OVERRIDE_LANGUAGE* Table = nullptr;
    UINTN Count = 0;

    void Update() {
        NameLanguages();
        Rows.clear();
        for (const LANGUAGE_RECORD& language : gLanguages) {
            Rows.push_back({language.AsciiCode.c_str(), language.Code.c_str(), language.Name.c_str(), language.NameId});
        }
        Table = Rows.data();
        Count = Rows.size();
    }
};
SharedLanguages gSharedLanguages;

// The text POST screen holds a picture that redrawing its text would not bring back.
class PostScreenBackup {
public:
    PostScreenBackup() {
        if (gPostState == POST_STATE_TEXT && gGop && pixels_.Allocate(GetScreenResolution()) &&
            !EFI_ERROR(Transfer(EfiBltVideoToBltBuffer))) {
            text_ = SaveTextBuffers();
        }
    }

    ~PostScreenBackup() {
        if (text_ && gPostState == POST_STATE_TEXT && gGop) {
            Transfer(EfiBltBufferToVideo);
            RestoreTextBuffers(*text_);
        }
    }

private:
    EFI_STATUS Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION direction) {
        const PixelSize size = pixels_.Size();
        return gGop->Blt(gGop, pixels_.Pixels().data(), direction, 0, 0, 0, 0, size.Width, size.Height, 0);
    }

    BltImage pixels_;
    std::optional<TextBuffersSnapshot> text_;
};

EFI_STATUS ShowMsgBoxOverPostScreen(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* button) {
    const PostScreenBackup backup;
    return ShowMsgBox(title, message, type, button);
}

// A popup slot: the override's operation when there is an override, else the text-mode popup.
template <auto kOverrideOperation, auto kLocalPopup, typename... Arguments>
EFI_STATUS EFIAPI DisplayPopup(Arguments... arguments) {
    if (!gST->ConOut) {
        return EFI_NOT_READY;
    }
    if (POST_MANAGER_OVERRIDE_PROTOCOL* provider = PublishSharedData()) {
        return (provider->*kOverrideOperation)(arguments...);
    }
    InvalidateBgrt();
    // A boot image may have left the console in a mode smaller than the screen that was laid out for the boot.
    FitScreenToConsole();
    return kLocalPopup(arguments...);
}

using Override = POST_MANAGER_OVERRIDE_PROTOCOL;

EFI_STATUS EFIAPI DisplayPopupMenu(EFI_HII_HANDLE handle, UINT16 title_id, UINT16 help_id, MENU_ITEM* items,
                                   UINT16 count, UINT16* selection) {
    if (gPostState < POST_STATE_BOOT_MANAGER) {
        return EFI_NOT_READY;
    }
    return DisplayPopup<&Override::DisplayPopupMenu, ShowPopupMenu>(handle, title_id, help_id, items, count, selection);
}

EFI_STATUS WriteMessage(const CHAR16* message, bool in_window) {
    if (!gPostOutputEnabled) {
        return EFI_UNSUPPORTED;
    }
    if (!gST->ConOut) {
        return EFI_NOT_READY;
    }
    if (!message) {
        return EFI_INVALID_PARAMETER;
    }
    WritePostMessage(message, in_window);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DisplayPostMessage(const CHAR16* message) {
    return WriteMessage(message, true);
}

EFI_STATUS EFIAPI DisplayPostMessageEx(const CHAR16* message, UINTN mode) {
    return mode == kPostMessageAtCursor ? WriteMessage(message, false) : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI DisplayGraphicText(const CHAR16* text, UINTN x, UINTN y, UINT32 placement, UINT32 foreground,
                                     UINT32 background) {
    if (!gST->ConOut) {
        return EFI_NOT_READY;
    }
    FindGraphicsOutput();
    if (EFI_ERROR(LocateHiiProtocols()) || GetScreenResolution().Width == 0 || !gQuietBoot) {
        return EFI_UNSUPPORTED;
    }
    if (!text) {
        return EFI_INVALID_PARAMETER;
    }
    if (*text == u'\0') {
        return EFI_SUCCESS;
    }
    StringImage line;
    const EFI_STATUS status = RenderStringImage(text, foreground, background, line);
    if (!EFI_ERROR(status)) {
        PlaceImage({line.Pixels.As<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(), line.Width * line.Height},
                   {line.Width, std::min(line.Height, EFI_GLYPH_HEIGHT)}, static_cast<Placement>(placement),
                   static_cast<INTN>(x), static_cast<INTN>(y));
    }
    return status;
}

EFI_STATUS EFIAPI SetCursorPosition(UINTN column, UINTN row) {
    if (column >= gScreenColumns || row >= gScreenRows) {
        return EFI_UNSUPPORTED;
    }
    gPostMessageWindow.CursorColumn = column;
    gPostMessageWindow.CursorRow = row;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetCursorPosition(UINTN* column, UINTN* row) {
    if (!column || !row) {
        return EFI_INVALID_PARAMETER;
    }
    *column = std::min(gPostMessageWindow.CursorColumn, gScreenColumns - 1);
    *row = std::min(gPostMessageWindow.CursorRow, gScreenRows - 1);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI InitProgressBar(UINTN x, UINTN y, UINTN width, UINTN height, UINTN steps) {
    if (Override* provider = PublishSharedData()) {
        return provider->InitProgressBar(x, y, width, height, steps);
    }
    if (steps == 0) {
        return EFI_INVALID_PARAMETER;
    }
    const UINTN step = width / steps;
    gProgressBarState = {
        .Area = {x, y, step * steps, height},
        .FrameColor = kSilver,
        .BarColor = kSilver,
        .Step = step,
        .Defined = true,
    };
    return EFI_SUCCESS;
}

UINTN EFIAPI GetPostStatus(UINTN first, UINTN second, UINTN third, UINTN fourth) {
    Override* provider = gBootFlowFlags.OverrideOwnsPostState ? PublishSharedData() : nullptr;
    return provider ? provider->GetPostStatus(first, second, third, fourth) : gPostState;
}

EFI_STATUS EFIAPI SetPostTextAttribute(UINT8 attribute) {
    gPostTextAttribute = attribute;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostTextAttribute(UINT8* attribute) {
    if (!attribute) {
        return EFI_INVALID_PARAMETER;
    }
    *attribute = gPostTextAttribute;
    return EFI_SUCCESS;
}

// Gives one of the driver's functions the firmware's calling convention.
template <EFI_STATUS (*kFunction)()>
EFI_STATUS EFIAPI Exported() {
    return kFunction();
}

constexpr POST_MANAGER_PROTOCOL kTextModePostManager = {
    .RunBootFlow = Exported<RunBootFlow>,
    .DisplayPostMessage = DisplayPostMessage,
    .DisplayPostMessageEx = DisplayPostMessageEx,
    .DisplayGraphicText = DisplayGraphicText,
    .DisplayMsgBox = DisplayPopup<&Override::DisplayMsgBox, ShowMsgBoxOverPostScreen>,
    .SwitchToPostScreen = Exported<SwitchToPostScreen>,
    .SetCursorPosition = SetCursorPosition,
    .GetCursorPosition = GetCursorPosition,
    .InitProgressBar = InitProgressBar,
    .SetProgressBarPosition = SetProgressBarPosition,
    .GetPostStatus = GetPostStatus,
    .DisplayInfoBox = DisplayPopup<&Override::DisplayInfoBox, ShowInfoBox>,
    .SetPostTextAttribute = SetPostTextAttribute,
    .DisplayPopupMenu = DisplayPopupMenu,
    .DisplayMsgBoxEx = DisplayPopup<&Override::DisplayMsgBoxEx, ShowMsgBoxEx>,
    .DisplayProgress = DisplayPopup<&Override::DisplayProgress, ShowProgressBox>,
    .GetPostTextAttribute = GetPostTextAttribute,
    .DisplayTextBox = DisplayPopup<&Override::DisplayTextBox, ShowTextBox>,
};

const StateReset kReset([] {
    gPostManager = kTextModePostManager;
    gOverride = nullptr;
    gSharedLanguages = {};
});

}  // namespace

POST_MANAGER_PROTOCOL gPostManager = kTextModePostManager;

EFI_STATUS EFIAPI SetProgressBarPosition() {
    if (Override* provider = PublishSharedData()) {
        return provider->SetProgressBarPosition();
    }
    if (!gProgressBarState.Defined) {
        return EFI_UNSUPPORTED;
    }
    DrawProgressBar();
    return EFI_SUCCESS;
}

POST_MANAGER_OVERRIDE_PROTOCOL* PublishSharedData() {
    if (!gOverride) {
        gOverride = LocateProtocol<Override>();
    }
    if (!gOverride) {
        return nullptr;
    }
    const auto share = [](OVERRIDE_DATA_ID id, void* pointer, void* value) {
        return gOverride->SetData(id, true, pointer, value);
    };
    gSharedLanguages.Update();
    share(OVERRIDE_DATA_HII_HANDLE, &gEngineHiiHandle, nullptr);
    share(OVERRIDE_DATA_LANGUAGES, &gSharedLanguages.Table, &gSharedLanguages.Count);
    share(OVERRIDE_DATA_GRAPHICS_OUTPUT, &gGop, nullptr);
    if (!gBootFlowFlags.OverrideOwnsPostState) {
        share(OVERRIDE_DATA_POST_STATE, nullptr, &gPostState);
    }
    share(OVERRIDE_DATA_QUIET_BOOT, nullptr, &gQuietBoot);
    share(OVERRIDE_DATA_BOOT_FLOW_FLAGS, nullptr, &gBootFlowFlags);
    share(OVERRIDE_DATA_BOOT_DISABLED_NUMBER, nullptr, &gBootDisabledNumber);
    share(OVERRIDE_DATA_DRIVER_DISABLED_NUMBER, nullptr, &gDriverDisabledNumber);
    share(OVERRIDE_DATA_BGRT_TABLE, nullptr, &gBgrtTable);
    const EFI_STATUS status = share(OVERRIDE_DATA_BGRT_TABLE_KEY, nullptr, &gBgrtTableKey);
    gOverride->Init(gImageHandle, gST);
    return EFI_ERROR(status) ? nullptr : gOverride;
}
