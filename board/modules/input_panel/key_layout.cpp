#include "board/modules/input_panel/key_layout.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int kMargin = 4;
// Half of the space between two keys.
constexpr int kKeyInset = 2;

class LayoutBuilder {
public:
    LayoutBuilder(int key_width, int key_height) : key_width_(key_width), key_height_(key_height) {}

    LayoutBuilder& Key(CHAR16 legend, float keys_wide = 1) { return Key(legend, legend, keys_wide); }

    LayoutBuilder& Key(CHAR16 legend, CHAR16 shifted, float keys_wide) {
        const int width = static_cast<int>(keys_wide * static_cast<float>(key_width_));
        layout_.Keys.push_back({UI_RECT::FromSize(x_, y_, width, key_height_).Grown(-kKeyInset), legend, shifted});
        x_ += width;
        layout_.Width = std::max(layout_.Width, x_ + kMargin);
        layout_.Height = y_ + key_height_ + kMargin;
        return *this;
    }

    LayoutBuilder& Keys(std::u16string_view legends, std::u16string_view shifted = {}) {
        for (size_t i = 0; i < legends.size(); ++i) {
            Key(legends[i], (shifted.empty() ? legends : shifted)[i], 1);
        }
        return *this;
    }

    LayoutBuilder& NewRow() {
        x_ = kMargin;
        y_ += key_height_;
        return *this;
    }

    KeyLayout Take() { return std::move(layout_); }

private:
    const int key_width_;
    const int key_height_;
    int x_ = kMargin;
    int y_ = kMargin;
    KeyLayout layout_;
};

}  // namespace

KeyLayout MakeKeyboardLayout() {
    LayoutBuilder keys(40, 32);
    keys.Key(kLegendEscape).Keys(u"1234567890-=", u"!@#$%^&*()_+").Key(kLegendBackspace, 2);
    keys.NewRow().Key(kLegendTab, 1.5).Keys(u"qwertyuiop[]", u"QWERTYUIOP{}").Key(u'\\', u'|', 1.5);
    keys.NewRow().Key(kLegendCapsLock, 1.75).Keys(u"asdfghjkl;'", u"ASDFGHJKL:\"").Key(kLegendEnter, 2.25);
    keys.NewRow().Key(kLegendShift, 2.25).Keys(u"zxcvbnm,./", u"ZXCVBNM<>?").Key(kLegendShift, 2.75);
    keys.NewRow().Key(kLegendDelete, 1.5).Key(u'`', u'~', 1.5).Key(u' ', 8);
    return keys.Key(kLegendLeft).Key(kLegendUp).Key(kLegendDown).Key(kLegendRight).Take();
}

KeyLayout MakeKeypadLayout() {
    LayoutBuilder keys(52, 40);
    keys.Keys(u"789").Key(kLegendBackspace);
    keys.NewRow().Keys(u"456+");
    keys.NewRow().Keys(u"123-");
    return keys.NewRow().Key(u'0', 2).Key(kLegendEnter, 2).Take();
}

EFI_INPUT_KEY StrokeOf(CHAR16 legend) {
    switch (legend) {
    case kLegendEscape:
        return {SCAN_ESC, CHAR_NULL};
    case kLegendDelete:
        return {SCAN_DELETE, CHAR_NULL};
    case kLegendLeft:
        return {SCAN_LEFT, CHAR_NULL};
    case kLegendUp:
        return {SCAN_UP, CHAR_NULL};
    case kLegendDown:
        return {SCAN_DOWN, CHAR_NULL};
    case kLegendRight:
        return {SCAN_RIGHT, CHAR_NULL};
    case kLegendTab:
        return {SCAN_NULL, CHAR_TAB};
    case kLegendBackspace:
        return {SCAN_NULL, CHAR_BACKSPACE};
    case kLegendEnter:
        return {SCAN_NULL, CHAR_CARRIAGE_RETURN};
    default:
        return {SCAN_NULL, legend};
    }
}
