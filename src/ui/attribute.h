#pragma once

#include <span>
#include <type_traits>
#include <variant>

#include "platform/uefi/types.h"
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
    UI_ATTR_TEXT = 308,  // Kept by the base; the classes take their texts from their data.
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

    // Label and labelled picture.
    UI_ATTR_MAX_HEIGHT = 402,  // Despite its name, the least height of a label that has a text.
    UI_ATTR_LABEL_X = 403,
    UI_ATTR_LABEL_Y = 404,

    // Button and action item.
    UI_ATTR_FIT_TO_LABEL = 349,  // The width follows the text.
    UI_ATTR_ICON_SIZE = 350,
    UI_ATTR_LABEL_WIDTH = 351,
    UI_ATTR_ICON_LAYOUT = 352,  // ICON_LAYOUT
    UI_ATTR_ACTIVATE_ON_FOCUS = 392,
    UI_ATTR_LABEL_BACKGROUND = 396,
    UI_ATTR_LABEL_BACKGROUND_FOCUSED = 397,
    UI_ATTR_FIRE_WHEN_NOT_FOCUSABLE = 399,
    UI_ATTR_REPORT_HOVER = 401,
    UI_ATTR_WRAP_LABEL = 406,
    UI_ATTR_INDICATOR_IMAGE_ID = 604,
    UI_ATTR_INDICATOR_HOT_IMAGE_ID = 605,

    // Edit box.
    UI_ATTR_COMMIT_WHEN_LEAVING = 355,  // Any value sets it.
    UI_ATTR_FREE_TEXT = 410,            // With that: typing adds to the text, and plus and minus are characters.

    // Panel.
    UI_ATTR_PLACEMENT_MODE = 407,  // PLACEMENT_MODE

    // Drop-down and option list.
    UI_ATTR_LIST_AUTO_HEIGHT = 390,
    UI_ATTR_OPEN_UPWARD = 391,
    UI_ATTR_CLOSE_ON_CLICK_ELSEWHERE = 408,
    UI_ATTR_BUTTON_HEIGHT = 512,
    UI_ATTR_BUTTON_WIDTH = 513,
    UI_ATTR_LIST_TEXT_COLOR = 1010,
    UI_ATTR_LIST_BACKGROUND_COLOR = 1011,
    UI_ATTR_LIST_FOCUSED_TEXT_COLOR = 1012,
    UI_ATTR_LIST_FOCUSED_BACKGROUND_COLOR = 1013,
    UI_ATTR_LIST_HOVER_TEXT_COLOR = 1014,
    UI_ATTR_LIST_HOVER_BACKGROUND_COLOR = 1015,
    UI_ATTR_ROW_TEXT_COLOR = 1016,
    UI_ATTR_ROW_BACKGROUND_COLOR = 1017,
    UI_ATTR_ROW_FOCUSED_TEXT_COLOR = 1018,
    UI_ATTR_ROW_FOCUSED_BACKGROUND_COLOR = 1019,
    UI_ATTR_ROW_HOVER_TEXT_COLOR = 1020,
    UI_ATTR_ROW_HOVER_BACKGROUND_COLOR = 1021,
    UI_ATTR_ROW_HOVER_FOCUSED_TEXT_COLOR = 1022,
    UI_ATTR_ROW_HOVER_FOCUSED_BACKGROUND_COLOR = 1023,

    // Switch. Each id is that of the on position; the off position has the next one.
    UI_ATTR_SWITCH_LABELS = 398,  // SWITCH_LABELS
    UI_ATTR_SWITCH_FILE = 501,
    UI_ATTR_SWITCH_PACKAGE = 539,
    UI_ATTR_SWITCH_IMAGE_ID = 549,
    UI_ATTR_SWITCH_DISABLED_FILE = 503,
    UI_ATTR_SWITCH_DISABLED_PACKAGE = 541,
    UI_ATTR_SWITCH_DISABLED_IMAGE_ID = 551,
    UI_ATTR_SWITCH_HOVER_FILE = 505,
    UI_ATTR_SWITCH_HOVER_PACKAGE = 543,
    UI_ATTR_SWITCH_HOVER_IMAGE_ID = 555,
    UI_ATTR_SWITCH_FOCUSED_FILE = 507,
    UI_ATTR_SWITCH_FOCUSED_PACKAGE = 547,
    UI_ATTR_SWITCH_FOCUSED_IMAGE_ID = 557,
    UI_ATTR_SWITCH_HOVER_FOCUSED_FILE = 509,
    UI_ATTR_SWITCH_HOVER_FOCUSED_PACKAGE = 545,
    UI_ATTR_SWITCH_HOVER_FOCUSED_IMAGE_ID = 553,

    // Gauge.
    UI_ATTR_FACE_FILE = 514,
    UI_ATTR_NEEDLE_FILE = 515,
    UI_ATTR_CAP_FILE = 516,
    UI_ATTR_START_ANGLE = 517,
    UI_ATTR_END_ANGLE = 518,

    // Date and time pickers.
    UI_ATTR_FIELD_WIDTH = 527,
    UI_ATTR_FIELD_HEIGHT = 528,
    UI_ATTR_UP_FILE = 519,
    UI_ATTR_UP_PACKAGE = 565,
    UI_ATTR_UP_IMAGE_ID = 582,
    UI_ATTR_UP_HOVER_FILE = 521,
    UI_ATTR_UP_HOVER_PACKAGE = 567,
    UI_ATTR_UP_HOVER_IMAGE_ID = 584,
    UI_ATTR_UP_FOCUSED_FILE = 522,
    UI_ATTR_UP_FOCUSED_PACKAGE = 568,
    UI_ATTR_UP_FOCUSED_IMAGE_ID = 585,
    UI_ATTR_DOWN_FILE = 523,
    UI_ATTR_DOWN_PACKAGE = 569,
    UI_ATTR_DOWN_IMAGE_ID = 586,
    UI_ATTR_DOWN_HOVER_FILE = 525,
    UI_ATTR_DOWN_HOVER_PACKAGE = 571,
    UI_ATTR_DOWN_HOVER_IMAGE_ID = 588,
    UI_ATTR_DOWN_FOCUSED_FILE = 526,
    UI_ATTR_DOWN_FOCUSED_PACKAGE = 573,
    UI_ATTR_DOWN_FOCUSED_IMAGE_ID = 589,
    UI_ATTR_SET_FILE = 529,
    UI_ATTR_SET_PACKAGE = 574,
    UI_ATTR_SET_IMAGE_ID = 590,
    UI_ATTR_SET_HOVER_FILE = 531,
    UI_ATTR_SET_HOVER_PACKAGE = 576,
    UI_ATTR_SET_HOVER_IMAGE_ID = 592,
    UI_ATTR_SET_FOCUSED_FILE = 532,
    UI_ATTR_SET_FOCUSED_PACKAGE = 577,
    UI_ATTR_SET_FOCUSED_IMAGE_ID = 593,
    UI_ATTR_CANCEL_FILE = 533,
    UI_ATTR_CANCEL_PACKAGE = 578,
    UI_ATTR_CANCEL_IMAGE_ID = 594,
    UI_ATTR_CANCEL_HOVER_FILE = 535,
    UI_ATTR_CANCEL_HOVER_PACKAGE = 580,
    UI_ATTR_CANCEL_HOVER_IMAGE_ID = 596,
    UI_ATTR_CANCEL_FOCUSED_FILE = 536,
    UI_ATTR_CANCEL_FOCUSED_PACKAGE = 581,
    UI_ATTR_CANCEL_FOCUSED_IMAGE_ID = 597,

    // Page containers.
    UI_ATTR_NAVIGATION_MODE = 353,  // PAGE_NAVIGATION
    UI_ATTR_REFRESH_PERIOD = 354,   // Timer ticks.
    UI_ATTR_CLIP_CHILDREN = 405,
    // The arrows enter a child from its first (or last) focusable node, not from the one that had the focus last.
    UI_ATTR_ENTER_CHILDREN_AFRESH = 411,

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
