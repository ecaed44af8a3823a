#include "boot/post/post_screen.h"

#include <algorithm>
#include <array>

#include "boot/graphics/post_graphics.h"
#include "boot/graphics/progress_bar.h"
#include "boot/image_ids.h"
#include "boot/options/key_options.h"
#include "boot/options/load_languages.h"
#include "boot/password/password_prompt.h"
#include "boot/post/bgrt.h"
#include "boot/post/post_manager.h"
#include "boot/post/post_message_window.h"
#include "engine/consoles.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "engine/password.h"
#include "platform/firmware_files.h"
#include "platform/modules/pointer_device.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

UINT32 gConsoleArrivalMask = 0;

namespace {

// A console protocol whose arrival is recorded in gConsoleArrivalMask.
struct CONSOLE_NOTIFY_RECORD {
    EFI_GUID Protocol;
    UINT32 ArrivalBit = 0;
    bool RequireDevicePath = false;
    Event Notify;
    void* Registration = nullptr;
};

constexpr UINT32 kArrivedGraphicsOutput = 0x01;
constexpr UINT32 kArrivedConsoleControl = 0x02;
constexpr UINT32 kArrivedTextInput = 0x04;
constexpr UINT32 kArrivedTextOutput = 0x08;
constexpr UINT32 kArrivedPointer = 0x10;
// The POST screen starts by itself once these are there; the pointer is not needed for it.
constexpr UINT32 kPostScreenConsoles =
    kArrivedGraphicsOutput | kArrivedConsoleControl | kArrivedTextInput | kArrivedTextOutput;

std::array<CONSOLE_NOTIFY_RECORD, 5> gConsoles = {{
    {.Protocol = EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, .ArrivalBit = kArrivedGraphicsOutput, .RequireDevicePath = true},
    {.Protocol = EFI_CONSOLE_CONTROL_PROTOCOL::kGuid, .ArrivalBit = kArrivedConsoleControl},
    {.Protocol = EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, .ArrivalBit = kArrivedTextInput},
    {.Protocol = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid, .ArrivalBit = kArrivedTextOutput},
    {.Protocol = POINTER_DEVICE_PROTOCOL::kGuid, .ArrivalBit = kArrivedPointer},
}};
Event gGopNotify;
bool gPostScreenStarted = false;

const StateReset kReset([] {
    UnregisterConsoleNotifications();
    gPostScreenStarted = false;
});

struct TextSize {
    UINTN Columns = 0;
    UINTN Rows = 0;

    bool IsSmallerThanScreen() const { return Rows < gScreenRows && Columns < gScreenColumns; }
};

void ShrinkScreen(TextSize size) {
    RepackPostScreenRows(size.Columns, gScreenColumns);
    gScreenColumns = size.Columns;
    gScreenRows = size.Rows;
}

// When the console cannot tell, the screen falls back to the size that every console has.
std::optional<TextSize> QueryTextMode() {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut;
    TextSize size;
    if (EFI_ERROR(out->QueryMode(out, out->Mode->Mode, &size.Columns, &size.Rows)) || size.Columns * size.Rows == 0) {
        ShrinkScreen({kFallbackScreenColumns, kFallbackScreenRows});
        return std::nullopt;
    }
    return size;
}

void SelectScreenSizedMode() {
    const UINTN old_columns = gScreenColumns;
    SelectTextMode();
    RepackPostScreenRows(gScreenColumns, old_columns);
}

// The background picture is placed from the screen's size and the text by the console from its mode, so the two
// have to be one size. A mode that is larger only one way (80 x 50 on a large display) is no more the screen's than one
// that is larger both ways: without a mode change the picture stands off the text and the text runs over it.
void AdaptToTextMode(bool may_change_mode) {
    const std::optional<TextSize> size = QueryTextMode();
    if (!size || (size->Columns == gScreenColumns && size->Rows == gScreenRows)) {
        return;
    }
    if (size->IsSmallerThanScreen()) {
        ShrinkScreen(*size);
    } else if (may_change_mode) {
        SelectScreenSizedMode();
    }
}

void ShowLogo() {
    gPostState = POST_STATE_LOGO;
    SetConsoleMode(EfiConsoleControlScreenGraphics);
    InvokeHook(HOOK_DRAW_QUIET_BOOT_LOGO);
    gProgressBarState.LogoShown = true;
    if (gProgressBarState.Defined) {
        SetProgressBarPosition();
    }
}

void ReplaceGraphicsWithTextScreen() {
    ClearGraphicsScreen();
    InvalidateBgrt();
    ShowPostTextScreen();
}

// Draws the picture at the top left corner of the text area and returns the text rows that it covers.
UINTN DrawTextScreenPicture() {
    const PoolBuffer file = gGop ? ReadFirmwareFileSection(image::kPostTextBackground) : PoolBuffer{};
    if (!file) {
        return 0;
    }
    const PixelSize screen = GetScreenResolution();
    const ImageOptions options{
        .X = static_cast<INTN>(SaturatingSub(screen.Width, gScreenColumns * EFI_GLYPH_WIDTH) / 2),
        .Y = static_cast<INTN>(SaturatingSub(screen.Height, gScreenRows * EFI_GLYPH_HEIGHT) / 2),
    };
    DrawnImage drawn;
    DrawImage(file.span(), options, &drawn);
    InvalidateBgrt();
    return AlignUp(drawn.Area.Height, EFI_GLYPH_HEIGHT) / EFI_GLYPH_HEIGHT;
}

void StartPostScreen() {
    gConsoleControl = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
    FindGraphicsOutput();
    LoadLanguages();
    gQuietBoot = ReadQuietBootSetting();
    if (gST->ConOut) {
        AdaptToTextMode(!gQuietBoot);
    }
    InvokePostPasswordHook(CheckPowerOnPassword);

    if (gQuietBoot && gGop) {
        ShowLogo();
    } else if (gST->ConOut) {
        ReplaceGraphicsWithTextScreen();
    }
    if (gST->ConOut) {
        InvokeHook(HOOK_POST_SCREEN_READY);
    }
    LoadKeyOptions();
    StartPostKeyTimer();
}

bool TakeArrivedHandle(const CONSOLE_NOTIFY_RECORD& console) {
    EFI_HANDLE handle = nullptr;
    UINTN size = sizeof(handle);
    while (!EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, console.Registration, &size, &handle))) {
        if (!console.RequireDevicePath || HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
            return true;
        }
    }
    return false;
}

// Where one console splitter serves both directions, the keyboard is looked for on its handle.
void PointConsoleInAtSplitter() {
    if (HasProtocol(gST->ConsoleOutHandle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid)) {
        gST->ConsoleInHandle = gST->ConsoleOutHandle;
        UpdateSystemTableCrc();
    }
}

void OnConsoleProtocolArrival(CONSOLE_NOTIFY_RECORD& console) {
    if (gPostState >= POST_STATE_SETUP || !TakeArrivedHandle(console) || (gConsoleArrivalMask & console.ArrivalBit)) {
        return;
    }
    if (console.ArrivalBit == kArrivedTextInput) {
        if (!gST->ConIn) {
            return;
        }
        PointConsoleInAtSplitter();
    }
    gConsoleArrivalMask |= console.ArrivalBit;
    if (gST->ConIn && (gConsoleArrivalMask & kPostScreenConsoles) == kPostScreenConsoles) {
        EnsurePostScreen();
    }
}

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
    gGopNotify = Event::OnProtocol(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, FindGraphicsOutput);
    bool registered = static_cast<bool>(gGopNotify);
    for (CONSOLE_NOTIFY_RECORD& console : gConsoles) {
        console.Notify = Event::OnProtocol(
            console.Protocol, [&console] { OnConsoleProtocolArrival(console); }, &console.Registration);
        registered = registered && console.Notify;
    }
    if (!registered) {
        UnregisterConsoleNotifications();
        return EFI_OUT_OF_RESOURCES;
    }

    // The consoles may have been there before this driver.
    gGopNotify.Signal();
    for (CONSOLE_NOTIFY_RECORD& console : gConsoles) {
        console.Notify.Signal();
    }
    return EFI_SUCCESS;
}

void UnregisterConsoleNotifications() {
    gGopNotify.Close();
    for (CONSOLE_NOTIFY_RECORD& console : gConsoles) {
        console.Notify.Close();
    }
    gConsoleArrivalMask = 0;
}

void EnsurePostScreen() {
    if (!std::exchange(gPostScreenStarted, true)) {
        StartPostScreen();
    }
}

void ShowPostTextScreen() {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut;
    if (!out) {
        return;
    }
    const bool still_in_post = gPostState <= POST_STATE_GRAPHICAL_SETUP;
    if (still_in_post) {
        gPostState = POST_STATE_TEXT;
    }
    gProgressBarState.LogoShown = false;
    SetConsoleMode(EfiConsoleControlScreenText);
    AdaptToTextMode(true);
    out->EnableCursor(out, false);
    out->SetAttribute(out, kDefaultTextAttribute);
    out->ClearScreen(out);
    ForgetShownScreen();
    if (!still_in_post) {
        InvalidateBgrt();
        return;
    }
    const UINTN picture_rows = DrawTextScreenPicture();
    // Clearing the console once more would wipe the picture, which lies in the text area.
    out->EnableCursor(out, false);
    SetPostMessageWindowTop(picture_rows);
    InvokeHook(HOOK_POST_SCREEN_REPAINT);
}

EFI_STATUS SwitchToPostScreen() {
    FindGraphicsOutput();
    if (!gPostOutputEnabled || !gQuietBoot || !gGop) {
        return EFI_UNSUPPORTED;
    }
    gQuietBoot = 0;
    ReplaceGraphicsWithTextScreen();
    return EFI_SUCCESS;
}
