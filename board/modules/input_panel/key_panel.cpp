#include "board/modules/input_panel/key_panel.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

void KeyPanel::SetLayout(KeyLayout layout) {
    layout_ = std::move(layout);
    hovered_ = pressed_ = nullptr;
    may_press_ = shift_ = false;
}

const PanelKey* KeyPanel::FindKey(std::optional<UI_POINT> position) const {
    const auto key = std::ranges::find_if(
        layout_.Keys, [&](const PanelKey& key) { return position && key.Area.Contains(position->X, position->Y); });
    return key == layout_.Keys.end() ? nullptr : &*key;
}

CHAR16 KeyPanel::LegendOf(const PanelKey& key) const {
    const bool is_letter = ToUpperAscii(key.Legend) != key.Legend;
    return shift_ != (caps_lock_ && is_letter) ? key.ShiftedLegend : key.Legend;
}

KeyLook KeyPanel::LookOf(const PanelKey& key) const {
    const bool hovered = &key == hovered_;
    const bool latched = (key.Legend == kLegendShift && shift_) || (key.Legend == kLegendCapsLock && caps_lock_);
    if (latched || (hovered && &key == pressed_)) {
        return {hovered ? theme::kAccentBright : theme::kAccent, theme::kTextOnAccent};
    }
    const theme::Color face = key.IsCharacter() ? theme::kButton : theme::kDialogBand;
    return {hovered ? theme::kOutline : face, key.Legend == kLegendEnter ? theme::kAccent : theme::kText};
}

std::vector<theme::Color> KeyPanel::Paint(const PanelKey& key) const {
    return painter_.Paint(key.Area.Width(), key.Area.Height(), LegendOf(key), LookOf(key));
}

std::vector<theme::Color> KeyPanel::Paint() const {
    std::vector<theme::Color> pixels(static_cast<size_t>(Width() * Height()), KeyPainter::kBackground);
    for (const PanelKey& key : layout_.Keys) {
        const std::vector<theme::Color> cap = Paint(key);
        const UI_RECT& area = key.Area;
        for (int row = 0; row < area.Height(); ++row) {
            std::copy_n(&cap[row * area.Width()], area.Width(), &pixels[(area.Top + row) * Width() + area.Left]);
        }
    }
    return pixels;
}

void KeyPanel::Repaint(const PanelKey* key) const {
    if (key) {
        std::vector<theme::Color> pixels = Paint(*key);
        output_(key->Area, pixels);
    }
}

std::optional<EFI_INPUT_KEY> KeyPanel::Track(std::optional<UI_POINT> position, bool button_down) {
    const PanelKey* key = FindKey(position);
    const PanelKey* left = std::exchange(hovered_, key);
    const PanelKey* was_pressed = pressed_;
    if (!button_down) {
        pressed_ = nullptr;
    } else if (may_press_) {
        pressed_ = key;
    }
    may_press_ = position && !button_down;

    if (left != key) {
        Repaint(left);
    }
    if (left != key || was_pressed != pressed_) {
        Repaint(key);
    }
    return key && key == was_pressed && !button_down ? Strike(*key) : std::nullopt;
}

std::optional<EFI_INPUT_KEY> KeyPanel::Strike(const PanelKey& key) {
    const CHAR16 legend = LegendOf(key);
    const bool is_modifier = legend == kLegendShift || legend == kLegendCapsLock;
    const bool legends_change = is_modifier || shift_;
    shift_ = legend == kLegendShift && !shift_;
    caps_lock_ ^= legend == kLegendCapsLock;
    if (legends_change) {
        std::vector<theme::Color> pixels = Paint();
        output_(UI_RECT::FromSize(0, 0, Width(), Height()), pixels);
    }
    return is_modifier ? std::nullopt : std::optional(StrokeOf(legend));
}
