#pragma once

#include <vector>

#include "engine/confirm_record.h"
#include "platform/modules/post_manager.h"
#include "textui/popups/popup_window.h"
#include "textui/screen.h"
#include "textui/text_area.h"

// A box's type is a MSGBOX_TYPE with the TextAlignment of its message in the high nibble.
inline constexpr unsigned kMessageBoxAlignmentShift = 4;
inline constexpr UINT8 kMessageBoxButtonsBits = 0x0F;

constexpr UINT8 MessageBoxType(MSGBOX_TYPE buttons, TextAlignment alignment) {
    return static_cast<UINT8>(buttons | static_cast<UINT8>(alignment) << kMessageBoxAlignmentShift);
}
constexpr MSGBOX_TYPE MessageBoxButtons(UINT8 type) {
    return static_cast<MSGBOX_TYPE>(type & kMessageBoxButtonsBits);
}
constexpr TextAlignment MessageBoxAlignment(UINT8 type) {
    return static_cast<TextAlignment>(type >> kMessageBoxAlignmentShift);
}

struct MessageBoxOptions {
    UINT8 Type = MSGBOX_TYPE_NONE;
    UINT32 Category = 0;  // Chooses the colours.
    std::optional<std::u16string> Legend = std::nullopt;
    std::vector<EFI_STRING_ID> CustomButtons = {};  // Of the driver's own strings.
};

// A wrapped message over a row of buttons or a progress bar. Only during setup does it put back what it covered.
class MESSAGE_BOX : public POPUP_WINDOW {
public:
    MESSAGE_BOX(const CONFIRM_RECORD& record, MessageBoxOptions options);
    ~MESSAGE_BOX() override;

    // The box keeps its size.
    void SetMessage(std::u16string message) { body_.SetText(std::move(message)); }
    void SetPercent(UINTN percent);

    // The button that was pressed; Esc counts as the second.
    std::optional<UINT8> Choice() const { return choice_; }

    // Also flushes the screen.
    void Draw() override;
    bool HandleAction(TextAction& action) override;

private:
    void Measure(std::u16string_view message);
    UINTN ButtonRowWidth() const;
    UINTN ButtonCount() const;
    void DrawMessageBoxButtons() const;
    void DrawButton(UINT8 index, UINTN column, std::u16string_view label) const;
    void DrawButtonPair(EFI_STRING_ID first, EFI_STRING_ID second) const;
    void DrawCustomButtons() const;
    void DrawProgress() const;
    std::u16string FitLegend() const;

    MSGBOX_TYPE buttons_;
    std::vector<EFI_STRING_ID> custom_buttons_;
    TEXT_AREA body_;
    UINT8 selection_ = kFirstButton;
    std::optional<UINT8> choice_;
    UINTN percent_ = 0;
    SavedScreen saved_screen_;
};

// Shows the box and waits for its button. kNoButton for MSGBOX_TYPE_CUSTOM, which has no labels here.
UINT8 RunMessageBox(const CONFIRM_RECORD& record, UINT8 type);
