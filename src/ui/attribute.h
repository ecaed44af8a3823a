#pragma once

#include <span>
#include <type_traits>
#include <variant>

#include "platform/uefi/base.h"
#include "ui/geometry.h"

struct FAN_PROFILE_RECORD;

enum UI_ATTR_ID : UINT32 {
    // Every control. Sizes arrive in pixels, except the layout parameters, which containers scale themselves.
    UI_ATTR_X = 301,
    UI_ATTR_Y = 302,
    UI_ATTR_WIDTH = 303,
    UI_ATTR_HEIGHT = 304,
    UI_ATTR_COLOR = 305,
    UI_ATTR_BACKGROUND_COLOR = 306,
    UI_ATTR_TEXT = 308,
    UI_ATTR_FONT = 309,
    UI_ATTR_FONT_SIZE = 310,
    UI_ATTR_IMAGE_FILE = 313,
    UI_ATTR_COLOR_FOCUSED = 314,
    UI_ATTR_COLOR_DISABLED = 315,
    UI_ATTR_COLOR_HOVER = 316,
    UI_ATTR_COLOR_HOVER_FOCUSED = 317,
    UI_ATTR_CONTENT_X = 322,
    UI_ATTR_CONTENT_Y = 323,
    UI_ATTR_FOCUSED_IMAGE_FILE = 324,
    UI_ATTR_HOVER_IMAGE_FILE = 326,
    UI_ATTR_HOVER_FOCUSED_IMAGE_FILE = 327,
    UI_ATTR_ALPHA = 329,
    UI_ATTR_AUTO_SIZE_HEIGHT = 330,
    UI_ATTR_AUTO_SIZE_WIDTH = 331,
    UI_ATTR_AUTO_SIZE = 332,
    UI_ATTR_FOCUSABLE = 335,
    UI_ATTR_BACKGROUND_FOCUSED = 336,
    UI_ATTR_BACKGROUND_HOVER = 337,
    UI_ATTR_BACKGROUND_HOVER_FOCUSED = 338,
    UI_ATTR_BACKGROUND_DISABLED = 339,
    UI_ATTR_ORIENTATION = 340,  // UI_AXIS
    UI_ATTR_CROSS_EXTENT = 341,
    UI_ATTR_LAYOUT_MARGIN_X = 342,
    UI_ATTR_LAYOUT_MARGIN_Y = 343,
    UI_ATTR_LAYOUT_SPACING_X = 344,
    UI_ATTR_LAYOUT_SPACING_Y = 345,
    UI_ATTR_START_OFFSET = 346,
    UI_ATTR_ITEM_SPACING = 347,
    UI_ATTR_TRACK_HIGHLIGHT = 366,
    UI_ATTR_IMAGE_PACKAGE = 367,
    UI_ATTR_FOCUSED_IMAGE_PACKAGE = 368,
    UI_ATTR_HOVER_IMAGE_PACKAGE = 370,
    UI_ATTR_HOVER_FOCUSED_IMAGE_PACKAGE = 371,
    UI_ATTR_IMAGE_ID = 372,
    UI_ATTR_FOCUSED_IMAGE_ID = 373,
    UI_ATTR_HOVER_IMAGE_ID = 375,
    UI_ATTR_HOVER_FOCUSED_IMAGE_ID = 376,
    // Five more images for the class. As icons they are: normal, focused, hovered, hovered and focused, disabled.
    UI_ATTR_EXTRA_IMAGE_PACKAGE_1 = 377,
    UI_ATTR_EXTRA_IMAGE_PACKAGE_2 = 378,
    UI_ATTR_EXTRA_IMAGE_PACKAGE_3 = 379,
    UI_ATTR_EXTRA_IMAGE_PACKAGE_4 = 380,
    UI_ATTR_EXTRA_IMAGE_PACKAGE_5 = 381,
    UI_ATTR_EXTRA_IMAGE_ID_1 = 382,
    UI_ATTR_EXTRA_IMAGE_ID_2 = 383,
    UI_ATTR_EXTRA_IMAGE_ID_3 = 384,
    UI_ATTR_EXTRA_IMAGE_ID_4 = 385,
    UI_ATTR_EXTRA_IMAGE_ID_5 = 386,
    UI_ATTR_DRAW_FILL = 393,
    UI_ATTR_DRAW_BORDER = 394,
    UI_ATTR_DRAW_SHADOW = 395,
    UI_ATTR_PASS_KEYS_TO_NEXT = 409,
    UI_ATTR_BORDER_COLOR_NORMAL = 1000,
    UI_ATTR_BORDER_COLOR_FOCUSED = 1001,
    UI_ATTR_BORDER_COLOR_DISABLED = 1002,
    UI_ATTR_BORDER_COLOR_HOVER = 1003,
    UI_ATTR_BORDER_COLOR_HOVER_FOCUSED = 1004,
    UI_ATTR_FILL_COLOR_NORMAL = 1005,
    UI_ATTR_FILL_COLOR_FOCUSED = 1006,
    UI_ATTR_FILL_COLOR_DISABLED = 1007,
    UI_ATTR_FILL_COLOR_HOVER = 1008,
    UI_ATTR_FILL_COLOR_HOVER_FOCUSED = 1009,
    UI_ATTR_ALT_TEXT_COLOR = 1024,

    // Controls with a text.
    UI_ATTR_TEXT_ALIGN = 312,  // UI_ALIGNMENT
    UI_ATTR_TEXT_VERTICAL_ALIGN = 328,
    UI_ATTR_TEXT_X = 333,
    UI_ATTR_TEXT_Y = 334,

    // Page containers.
    UI_ATTR_NAVIGATION_MODE = 353,  // PAGE_NAVIGATION
    UI_ATTR_REFRESH_PERIOD = 354,   // Timer ticks.
    UI_ATTR_CLIP_CHILDREN = 405,

    // Tree node.
    UI_ATTR_EXPANDABLE = 348,
    UI_ATTR_EXPANDED_IMAGE_ID = 599,
    UI_ATTR_COLLAPSED_IMAGE_ID = 600,
    UI_ATTR_ACTION_IMAGE_ID = 602,
    UI_ATTR_ACTION_HOT_IMAGE_ID = 603,

    // Horizontal list.
    UI_ATTR_ACTIVATE_ITEM_ON_FOCUS = 388,
    UI_ATTR_NO_WRAP = 400,

    // Fan-curve editor and chart.
    UI_ATTR_FAN_PROFILE = 361,  // The record is copied when the attribute is applied.
    UI_ATTR_CURVE_OFFSET_X = 364,
    UI_ATTR_CURVE_OFFSET_Y = 365,
    UI_ATTR_CHART_MODE = 387,
    UI_ATTR_CURVE_COLOR = 389,
};

struct CHART_MODE {
    bool Curve = false;    // A fan curve instead of the history of samples.
    UINT16 FullScale = 0;  // The sample that reaches the top.
};

// One setting of a control, written {UI_ATTR_WIDTH, 320} or {UI_ATTR_FONT, kBoldFontGuid}. Read as another form than
// it was given in, a value is zero.
class UI_ATTRIBUTE {
public:
    template <typename T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    constexpr UI_ATTRIBUTE(UI_ATTR_ID id, T number) : Id(id), value_(static_cast<INT32>(number)) {}
    constexpr UI_ATTRIBUTE(UI_ATTR_ID id, const EFI_GUID& guid) : Id(id), value_(guid) {}
    constexpr UI_ATTRIBUTE(UI_ATTR_ID id, const CHAR16* text) : Id(id), value_(text) {}
    constexpr UI_ATTRIBUTE(UI_ATTR_ID id, const FAN_PROFILE_RECORD* record) : Id(id), value_(record) {}
    constexpr UI_ATTRIBUTE(UI_ATTR_ID id, CHART_MODE mode) : Id(id), value_(mode) {}

    constexpr int Int() const { return Get<INT32>(); }
    constexpr bool Flag() const { return Int() != 0; }
    constexpr UINT32 Color() const { return static_cast<UINT32>(Int()); }
    constexpr UINT16 ImageId() const { return static_cast<UINT16>(Int()); }
    constexpr UI_ALIGNMENT Alignment() const { return static_cast<UI_ALIGNMENT>(Int()); }
    constexpr EFI_GUID GuidValue() const { return Get<EFI_GUID>(); }
    constexpr const CHAR16* Text() const { return Get<const CHAR16*>(); }
    constexpr const FAN_PROFILE_RECORD* FanProfile() const { return Get<const FAN_PROFILE_RECORD*>(); }
    constexpr CHART_MODE ChartMode() const { return Get<CHART_MODE>(); }

    UI_ATTR_ID Id;

private:
    template <typename T>
    constexpr T Get() const {
        const T* value = std::get_if<T>(&value_);
        return value ? *value : T{};
    }

    std::variant<INT32, EFI_GUID, const CHAR16*, const FAN_PROFILE_RECORD*, CHART_MODE> value_;
};

// Applied in order, so a later record overrides an earlier one. Controls do not keep the list.
using UI_ATTRIBUTE_LIST = std::span<const UI_ATTRIBUTE>;
