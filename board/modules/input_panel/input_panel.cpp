// While it is started, the panel stands in front of the console's keyboard and looks at the pointer whenever a key is
// asked for. So it never draws from a timer into a screen that its client is busy with, and it misses no click.

#include "board/modules/input_panel/input_panel.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "board/modules/input_panel/key_panel.h"
#include "platform/modules/input_panel.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

using Console = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;
using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
using Self = INPUT_PANEL_PROTOCOL;

// Room for the client's frame.
constexpr int kScreenMargin = 2;

// There is one panel, and self in the methods is its Protocol member. Keys doubles as the started
// flag: it is empty before Start and after Stop.
struct Module {
    Self Protocol{};
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Output = nullptr;
    POINTER_DEVICE_PROTOCOL* Pointer = nullptr;
    Console* Keyboard = nullptr;
    decltype(Console::ReadKeyStrokeEx) ReadKeyboard = nullptr;

    std::optional<KeyPanel> Keys;  // While started.
    bool Keypad = false;
    UI_POINT Screen;
    UI_POINT Anchor;  // The middle of the bottom edge, which stays in place when the layout changes.
} gModule;

// Derives the rectangle from the anchor on every call, so a new layout or position needs no other
// update. On a 1920 by 1080 screen with the anchor at 960, 1080, an 800 by 300 panel gets left =
// 960 - 400 = 560 and top = 1078 - 300 = 778. The outer maxima win if the panel is larger than the
// screen. When stopped, the rectangle is empty.
UI_RECT GetArea() {
    const Module& m = gModule;
    if (!m.Keys) {
        return {};
    }
    const int x = std::min(m.Anchor.X - m.Keys->Width() / 2, m.Screen.X - kScreenMargin - m.Keys->Width());
    const int y = std::min(m.Anchor.Y, m.Screen.Y - kScreenMargin) - m.Keys->Height();
    return UI_RECT::FromSize(std::max(x, kScreenMargin), std::max(y, 0), m.Keys->Width(), m.Keys->Height());
}

// Also passed to KeyPanel as its drawing callback. The part is relative to the panel, and the
// area's corner moves it to screen coordinates. The final 0 tells Blt that the pixels are tightly
// packed rows of the part's width.
void Draw(const UI_RECT& part, std::span<theme::Color> pixels) {
    const UI_RECT area = GetArea();
    if (gModule.Output && gModule.Protocol.Visible) {
        gModule.Output->Blt(gModule.Output, reinterpret_cast<Pixel*>(pixels.data()), EfiBltBufferToVideo, 0, 0,
                            area.Left + part.Left, area.Top + part.Top, part.Width(), part.Height(), 0);
    }
}

void DrawAll() {
    if (gModule.Protocol.Visible) {
        std::vector<theme::Color> pixels = gModule.Keys->Paint();
        Draw(UI_RECT::FromSize(0, 0, gModule.Keys->Width(), gModule.Keys->Height()), pixels);
    }
}

void ResetKeys() {
    gModule.Keys->SetLayout(gModule.Keypad ? MakeKeypadLayout() : MakeKeyboardLayout());
}

// Feeds the pointer's state to the keys and returns the key that results, if any. Without a usable
// pointer Track is still called, with no position and no button, so the panel learns that the
// pointer is gone.
std::optional<EFI_INPUT_KEY> PollPointer() {
    POINTER_DEVICE_PROTOCOL* pointer = gModule.Pointer;
    UI_POINT at;
    INT32 z = 0;
    UINT32 code = POINTER_CODE_NONE;
    if (!pointer || EFI_ERROR(pointer->GetPosition(pointer, &at.X, &at.Y, &z)) ||
        EFI_ERROR(pointer->GetButtonCode(pointer, &code))) {
        return gModule.Keys->Track(std::nullopt, false);
    }
    // Track expects coordinates relative to the panel, so the corner is subtracted; a pointer left
    // of or above it gives negative values.
    const UI_RECT area = GetArea();
    return gModule.Keys->Track(UI_POINT{at.X - area.Left, at.Y - area.Top}, code == POINTER_CODE_PRIMARY);
}

// Stands in for the console's own function. A key from the panel goes first; otherwise the call
// passes to the saved function, which also deals with a null key. A hidden panel leaves the
// pointer alone.
EFI_STATUS EFIAPI ReadKeyStroke(Console* console, EFI_KEY_DATA* key) {
    if (const std::optional<EFI_INPUT_KEY> stroke = key && gModule.Protocol.Visible ? PollPointer() : std::nullopt) {
        *key = {*stroke, {}};
        return EFI_SUCCESS;
    }
    return gModule.ReadKeyboard(console, key);
}

EFI_STATUS EFIAPI Start(Self*) {
    Module& m = gModule;
    if (m.Keys) {
        return EFI_ALREADY_STARTED;
    }
    auto* keyboard = HandleProtocol<Console>(gST->ConsoleInHandle);
    std::optional<KeyPainter> painter = KeyPainter::Load();
    // Everything that can be missing is checked before the keyboard is changed, so a failed Start
    // leaves the console as it was. The client must call SetGraphicsOutput beforehand.
    if (!m.Output || !keyboard || !painter) {
        return EFI_NOT_READY;
    }
    m.Keyboard = keyboard;
    // The old function is saved in the same step that replaces it, since ReadKeyStroke and Stop
    // both need it.
    m.ReadKeyboard = std::exchange(keyboard->ReadKeyStrokeEx, ReadKeyStroke);
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *m.Output->Mode->Info;
    m.Screen = {static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution)};
    // Each start puts the panel at the bottom centre with the keyboard layout, whatever was set in
    // an earlier session.
    m.Anchor = {m.Screen.X / 2, m.Screen.Y};
    m.Keypad = false;
    m.Keys.emplace(std::move(*painter), Draw);
    ResetKeys();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stop(Self* self) {
    // Exchanging the pointer for null makes a second Stop, or one without a Start, leave the
    // console alone.
    if (Console* keyboard = std::exchange(gModule.Keyboard, nullptr)) {
        keyboard->ReadKeyStrokeEx = gModule.ReadKeyboard;
    }
    // ReadKeyStroke and Draw rely on Visible to know that Keys exists, so it is cleared along with
    // them. The pointer is forgotten too and must be set again after the next Start.
    self->Visible = false;
    gModule.Pointer = nullptr;
    gModule.Keys.reset();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Show(Self* self) {
    if (!gModule.Keys) {
        return EFI_NOT_STARTED;
    }
    // Only the change from hidden to visible rebuilds the layout and draws; repeating Show does
    // not disturb the keys.
    if (!std::exchange(self->Visible, true)) {
        ResetKeys();
        DrawAll();
    }
    return EFI_SUCCESS;
}

// Changes the flag alone. The pixels stay on the screen until the client draws over them.
EFI_STATUS EFIAPI Hide(Self* self) {
    self->Visible = false;
    return EFI_SUCCESS;
}

// Works while the panel is hidden too. The buffer must have room for width times height pixels as
// GetSize reports them, since its size is not passed.
EFI_STATUS EFIAPI CopyPixels(Self*, Pixel* buffer) {
    if (!gModule.Keys) {
        return EFI_NOT_STARTED;
    }
    const std::vector<theme::Color> pixels = gModule.Keys->Paint();
    std::memcpy(buffer, pixels.data(), pixels.size() * sizeof(Pixel));
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(Self*, UINT32 mode) {
    if (!gModule.Keys) {
        return EFI_NOT_STARTED;
    }
    // Any mode other than the keypad selects the keyboard. Asking for the current mode changes
    // nothing, and a hidden panel switches without drawing.
    const bool keypad = mode == INPUT_PANEL_MODE_KEYPAD;
    if (std::exchange(gModule.Keypad, keypad) != keypad) {
        ResetKeys();
        DrawAll();
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSize(Self*, UINT32* width, UINT32* height) {
    *width = GetArea().Width();
    *height = GetArea().Height();
    return EFI_SUCCESS;
}

// Turns the requested top left corner into the anchor: x = 100 with a width of 800 gives 500, from
// which GetArea gets back 100. GetArea still keeps the panel on the screen, so GetPosition may
// report another corner. Call it after Start, which resets the anchor.
EFI_STATUS EFIAPI SetPosition(Self*, UINT32 x, UINT32 y) {
    const UI_RECT area = GetArea();
    gModule.Anchor = {static_cast<int>(x + area.Width() / 2), static_cast<int>(y + area.Height())};
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(Self*, UINT32 corner, UINT32* x, UINT32* y) {
    if (corner != kInputPanelTopLeft) {
        return EFI_UNSUPPORTED;
    }
    *x = GetArea().Left;
    *y = GetArea().Top;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPointer(Self*, POINTER_DEVICE_PROTOCOL* pointer) {
    gModule.Pointer = pointer;
    return EFI_SUCCESS;
}

// Disabling drops the output: Start then refuses, and a panel already started keeps taking clicks
// but draws nothing.
EFI_STATUS EFIAPI SetGraphicsOutput(Self*, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, BOOLEAN enable) {
    gModule.Output = enable ? output : nullptr;
    return EFI_SUCCESS;
}

// Stop comes first so that the console gets its own read function back.
const StateReset kReset([] {
    Stop(&gModule.Protocol);
    gModule.Output = nullptr;
});

}  // namespace

void InstallInputPanel() {
    gModule.Protocol = {
        .Start = Start,
        .Show = Show,
        .Hide = Hide,
        .CopyPixels = CopyPixels,
        .SetMode = SetMode,
        .GetSize = GetSize,
        .SetPosition = SetPosition,
        .GetPosition = GetPosition,
        .SetPointer = SetPointer,
        .Stop = Stop,
        .SetGraphicsOutput = SetGraphicsOutput,
    };
    InstallProtocol(&gModule.Protocol);
}
