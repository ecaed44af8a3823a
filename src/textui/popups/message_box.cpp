#include "textui/popups/message_box.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "platform/print.h"
#include "platform/uefi/console.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr UINTN kMaxWidth = 45;
constexpr UINTN kMaxButtonColumns = 10;
constexpr UINTN kFrameRows = 4;   // The borders, and a free row inside each.
constexpr UINTN kButtonRows = 2;  // The separator and the buttons.
constexpr UINTN kFullPercent = 100;
constexpr UINTN kLegendFrameColumns = 8;  // Around a legend that is wider than the message.
constexpr UINTN kLegendCutColumns = 5;    // The corners, the blanks and the "..." beside a legend that is cut.
constexpr std::u16string_view kMoreMark = u"...";

UINT8 CategoryAttribute(UINT32 category) {
    switch (category) {
    case 1:
        return EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);
    case 3:
        return EFI_TEXT_ATTR(EFI_WHITE, EFI_GREEN);
    case 4:
    case 5:
        return EFI_TEXT_ATTR(EFI_WHITE, EFI_RED);
    case 6:
    case 7:
        return EFI_TEXT_ATTR(EFI_WHITE, EFI_LIGHTGRAY);
    default:
        return EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);
    }
}

std::u16string FitButtonLabel(EFI_STRING_ID id) {
    return std::u16string(CutToWidth(GetEngineString(id), kMaxButtonColumns));
}

// One block stands for a whole number of percent, so the bar counts in the longest length that (nearly) divides 100.
UINTN CountProgressBlocks(UINTN percent, UINTN room) {
    if (percent == kFullPercent) {
        return room;
    }
    UINTN unit = std::max<UINTN>(room, 1);
    while (kFullPercent % unit != 0 && (kFullPercent - 1) % unit != 0 && (kFullPercent - 2) % unit != 0) {
        --unit;
    }
    const UINTN percent_per_block = kFullPercent / unit;
    return std::min(room, (percent + percent_per_block - 1) / percent_per_block);
}

}  // namespace

MESSAGE_BOX::MESSAGE_BOX(const CONFIRM_RECORD& record, MessageBoxOptions options)
    : buttons_(MessageBoxButtons(options.Type)), custom_buttons_(std::move(options.CustomButtons)) {
    const UINT8 attribute = CategoryAttribute(options.Category);
    SetAttributes(attribute & kForegroundBits, attribute & kBackgroundBits);
    if (record.TitleId != 0) {
        Title = GetHiiString(kEngineStrings, record.TitleId).value_or(u" ");
    }
    Legend = std::move(options.Legend);

    const TextAlignment alignment = MessageBoxAlignment(options.Type);
    body_.SetAlignment(alignment > TextAlignment::kRight ? TextAlignment::kCenter : alignment);
    body_.SetAttributes(Foreground, Background);
    Measure(GetHiiString(record.HiiHandle, record.MessageId).value_or(u""));

    if (gPostState == POST_STATE_GRAPHICAL_SETUP) {
        saved_screen_ = SaveScreen();
    } else if (gPostState == POST_STATE_BOOTING) {
        ClearGraphicsScreen();
        ClearTextScreen();
    }
}

MESSAGE_BOX::~MESSAGE_BOX() {
    if (gPostState == POST_STATE_GRAPHICAL_SETUP) {
        RestoreScreen(std::move(saved_screen_));
    }
}

void MESSAGE_BOX::SetPercent(UINTN percent) {
    percent_ = std::min(percent, kFullPercent);
}

void MESSAGE_BOX::Measure(std::u16string_view message) {
    Width = std::max(GetWidestLineColumns(message), GetTextColumns(Title.value_or(u""))) + 4;
    if (const UINTN legend = GetTextColumns(Legend.value_or(u"")); legend > Width) {
        Width = legend + kLegendFrameColumns;
    }
    // Narrower, labels would be written over each other and over the frame.
    Width = std::min(std::max(Width, ButtonRowWidth()), kMaxWidth);

    // Of a message that is too long the end is cut, so that the title and the buttons stay on the screen, and its
    // last line shown says that it goes on.
    const UINTN other_rows = kFrameRows + (buttons_ == MSGBOX_TYPE_NONE ? 0 : kButtonRows);
    std::vector<std::u16string> wrapped = WrapText(message, Width - 2);
    const UINTN lines = std::min(wrapped.size(), std::max<UINTN>(SaturatingSub(gScreenRows, 1 + other_rows), 1));
    if (wrapped.size() > lines) {
        // Room for the mark behind the last line shown, where the box may still grow.
        Width = std::min(std::max(Width, GetTextColumns(wrapped[lines - 1]) + kMoreMark.size() + 4), kMaxWidth);
        wrapped = WrapText(message, Width - 2);
        wrapped.resize(lines);
        wrapped.back() = std::u16string(CutToWidth(wrapped.back(), SaturatingSub(Width, 2 + kMoreMark.size()))) +
                         std::u16string(kMoreMark);
        std::u16string shown;
        for (const std::u16string& line : wrapped) {
            shown.append(shown.empty() ? u"" : u"\n").append(line);
        }
        body_.SetText(std::move(shown));
    } else {
        body_.SetText(std::u16string(message));
    }
    body_.SetDimensions(Width - 2, lines + 1);
    Height = lines + other_rows;
}

// The least width at which the labels neither touch each other nor the borders.
UINTN MESSAGE_BOX::ButtonRowWidth() const {
    const auto columns = [](EFI_STRING_ID id) { return GetTextColumns(FitButtonLabel(id)); };
    const auto pair_width = [&](EFI_STRING_ID first, EFI_STRING_ID second) {
        return 3 * std::max({columns(first) + 1, SaturatingSub(columns(second), 1), UINTN{3}});
    };
    switch (buttons_) {
    case MSGBOX_TYPE_NONE:
    case MSGBOX_TYPE_PROGRESS:
        return 0;
    case MSGBOX_TYPE_OK_CANCEL:
        return pair_width(kStrOk, kStrCancel);
    case MSGBOX_TYPE_YES_NO:
        return pair_width(kStrYes, kStrNo);
    case MSGBOX_TYPE_CUSTOM: {
        UINTN widest = 0;
        for (const EFI_STRING_ID id : custom_buttons_) {
            widest = std::max(widest, GetStringColumns(kEngineStrings, id));
        }
        return (widest + 4) * custom_buttons_.size();
    }
    default:
        return 2 * (columns(kStrOk) + 1);
    }
}

UINTN MESSAGE_BOX::ButtonCount() const {
    switch (buttons_) {
    case MSGBOX_TYPE_OK_CANCEL:
    case MSGBOX_TYPE_YES_NO:
        return 2;
    case MSGBOX_TYPE_CUSTOM:
        return custom_buttons_.size();
    default:
        return 1;
    }
}

void MESSAGE_BOX::Draw() {
    const ScreenLock lock;
    POPUP_WINDOW::Draw();
    body_.SetPosition(Column + 1, Row + 2);
    body_.Draw();
    DrawMessageBoxButtons();
    if (Legend && buttons_ == MSGBOX_TYPE_NONE) {
        DrawAlignedString(0, gScreenColumns, Row + Height - 1, TextAlignment::kCenter, u' ' + FitLegend() + u' ',
                          kKeepAttribute);
    }
    FlushScreen();
}

bool MESSAGE_BOX::HandleAction(TextAction& action) {
    if (!action.Key()) {
        return false;
    }
    switch (action.KeyCommand()) {
    case SETUP_ACTION_LEFT:
        selection_ -= selection_ > 0 ? 1 : 0;
        break;
    case SETUP_ACTION_RIGHT:
        selection_ += selection_ + UINTN{1} < ButtonCount() ? 1 : 0;
        break;
    case SETUP_ACTION_SELECT:
        if (buttons_ != MSGBOX_TYPE_NONE) {
            choice_ = selection_;
        }
        break;
    case SETUP_ACTION_ESCAPE:
        choice_ = kSecondButton;
        action.Clear();
        break;
    default:
        break;
    }
    return true;
}

void MESSAGE_BOX::DrawMessageBoxButtons() const {
    if (buttons_ == MSGBOX_TYPE_NONE) {
        return;
    }
    DrawBoxSeparator(Column, Row + Height - 3, Width);
    switch (buttons_) {
    case MSGBOX_TYPE_OK_CANCEL:
        DrawButtonPair(kStrOk, kStrCancel);
        break;
    case MSGBOX_TYPE_YES_NO:
        DrawButtonPair(kStrYes, kStrNo);
        break;
    case MSGBOX_TYPE_CUSTOM:
        DrawCustomButtons();
        break;
    case MSGBOX_TYPE_PROGRESS:
        DrawProgress();
        break;
    default:
        DrawButton(kFirstButton, Column + Width / 2, FitButtonLabel(kStrOk));
        break;
    }
}

void MESSAGE_BOX::DrawButton(UINT8 index, UINTN column, std::u16string_view label) const {
    DrawString(column, Row + Height - 2, label, index == selection_ ? kHighlightAttribute : Attribute());
}

void MESSAGE_BOX::DrawButtonPair(EFI_STRING_ID first, EFI_STRING_ID second) const {
    const UINTN third = Width / 3;
    DrawButton(kFirstButton, Column + third - 2, FitButtonLabel(first));
    DrawButton(kSecondButton, Column + third * 2 - 2, FitButtonLabel(second));
}

void MESSAGE_BOX::DrawCustomButtons() const {
    for (size_t i = 0; i < custom_buttons_.size(); ++i) {
        const std::optional<std::u16string> text = GetHiiString(kEngineStrings, custom_buttons_[i]);
        if (!text) {
            return;
        }
        const UINTN cell_width = Width / custom_buttons_.size();
        const std::u16string_view label = CutToWidth(*text, cell_width);
        DrawButton(i, Column + i * cell_width + (cell_width - GetTextColumns(label)) / 2, label);
    }
}

void MESSAGE_BOX::DrawProgress() const {
    DrawRepeated(Column + 1, Row + Height - 2, glyph::kFullBlock, CountProgressBlocks(percent_, Width - 2),
                 Background | EFI_CYAN);
    // With no blank beside it the separator ran into the figure, and 1 % read as "-1%"; the legend has them too.
    DrawAlignedString(Column, Column + Width, Row + Height - 3, TextAlignment::kCenter, Format(u" %d%% ", percent_),
                      Attribute());
    if (Legend) {
        DrawAlignedString(Column, Column + Width, Row + Height - 1, TextAlignment::kCenter, u' ' + FitLegend() + u' ',
                          Attribute());
    }
}

std::u16string MESSAGE_BOX::FitLegend() const {
    return Ellipsize(*Legend, SaturatingSub(Width, 2), SaturatingSub(Width, kLegendCutColumns));
}

UINT8 RunMessageBox(const CONFIRM_RECORD& record, UINT8 type) {
    if (MessageBoxButtons(type) == MSGBOX_TYPE_CUSTOM) {
        return kNoButton;
    }
    PopupActionReader reader;
    MESSAGE_BOX box(record, {.Type = type});
    while (!box.Choice()) {
        box.Draw();
        box.HandleAction(reader.WaitForAction());
    }
    return *box.Choice();
}
