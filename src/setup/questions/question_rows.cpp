#include "setup/questions/question_rows.h"

#include "engine/forms/conditions.h"
#include "engine/forms/separator.h"
#include "platform/text.h"
#include "setup/board_info.h"
#include "setup/image_ids.h"
#include "setup/items/item_tree.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/password_dialog.h"
#include "setup/questions/page_lookup.h"
#include "setup/questions/question_events.h"
#include "setup/questions/question_refresh.h"
#include "setup/questions/question_values.h"
#include "setup/questions/special_controls.h"
#include "setup/questions/value_items.h"
#include "setup/setup_run.h"
#include "setup/style.h"
#include "ui/controls/look.h"

namespace {

constexpr int kRowMargin = 4;
constexpr int kPromptX = 16;
constexpr int kValueX = 524;
constexpr int kValueWidth = 276;
constexpr int kPromptWidth = kValueX - kPromptX - theme::kGrid;
constexpr int kFullWidth = kQuestionRowWidth - 2 * kPromptX;
constexpr int kArrowX = 12;
constexpr int kArrowWidth = 15;
constexpr int kColumnWidth = 50;
constexpr int kSingleColumnWidth = 60;
constexpr int kSpacerHeight = 12;
constexpr int kSeparatorWidth = 750;
constexpr int kSeparatorHeight = 10;
constexpr int kTextLineHeight = 24;
constexpr int kCompactLineHeight = 20;
// The board's information lines: a heading across the row, or a name and its value.
constexpr int kCompactHeadingWidth = 800;
constexpr int kCompactValueWidth = 250;

struct TimingColumn {
    UINT8 Number;
    int Width;
};

// A live reading from the memory controller, beside the setting that it belongs to.
PAGE_ELEMENT BuildTimingColumn(EFI_STRING_ID prompt, TimingColumn column) {
    constexpr int kFontNarrowColumn = 10;
    const int font = column.Width == kColumnWidth ? kFontNarrowColumn : theme::kFontSmall;
    PAGE_ELEMENT reading(ElementKind::kLabelledPicture);
    return reading.Size(column.Width, theme::kFieldHeight)
        .With({{UI_ATTR_IMAGE_ID, image::kTimingCell}})
        // Not in the layout, which is scaled: this widget scales its font itself.
        .Prepare([font](CControl& widget) { widget.Configure({{UI_ATTR_FONT_SIZE, font}}); })
        .Value(UI_VALUE_BOARD_TEXT,
               [=] { return UI_VALUE::FromText(gBoardInfo.GetDramTimingText(prompt, column.Number)); })
        .OnTick(RefreshReadingPeriodically(*reading.Item()));
}

UINT32 RowKey(const CONTROL_INFO& control) {
    return UINT32{control.PageId} << 16 | control.QuestionKeyA;
}

class RowBuilder {
public:
    RowBuilder(QuestionRef question, TimingColumns columns)
        : question_(std::move(question)),
          control_(question_->Control()),
          page_(FindPageById(control_.PageId)),
          columns_(columns) {}

    // Nothing for a record that is no statement or question.
    std::optional<PAGE_ELEMENT> Build();

private:
    bool IsOnForm(EFI_FORM_ID form) const { return page_ && IsBoardForm(*page_, form); }
    bool IsSubtitle() const { return control_.Question.Code() == EFI_IFR_SUBTITLE_OP; }
    // Rows that take no focus need no room for its mark.
    bool IsStatement() const { return IsSubtitle() || control_.Type == CONTROL_TYPE_TEXT; }
    int Margin() const { return IsStatement() ? 0 : kRowMargin; }
    void Add(PAGE_ELEMENT element, int x, int width);
    PAGE_ELEMENT Label(TextSource text) const;

    void AddSubtitle();
    void AddText();
    void AddQuestion();
    void AddButton(Action action);
    void AddPrompt(Action action);
    PAGE_ELEMENT PromptButton(Action action, int text_x) const;
    void AddPromptAndValue();
    std::vector<TimingColumn> ListTimingColumns() const;

    const QuestionRef question_;
    CONTROL_INFO& control_;
    const PAGE_INFO* const page_;
    const TimingColumns columns_;
    PAGE_ELEMENT row_{ElementKind::kPanel};
};

std::optional<PAGE_ELEMENT> RowBuilder::Build() {
    if (!control_.Question || control_.Type == CONTROL_TYPE_RULE) {
        return std::nullopt;
    }
    row_.Key(RowKey(control_))
        .Width(kQuestionRowWidth)
        .With({{UI_ATTR_AUTO_SIZE_HEIGHT, true}, {UI_ATTR_LAYOUT_MARGIN_Y, Margin()}})
        .VisibleIf([q = question_] { return GetQuestionState(q->Control()) != CONTROL_STATE_HIDDEN; });
    if (IsSubtitle()) {
        AddSubtitle();
    } else if (control_.Type == CONTROL_TYPE_TEXT) {
        AddText();
    } else {
        AddQuestion();
    }
    return row_;
}

void RowBuilder::AddQuestion() {
    row_.With({{UI_ATTR_BACKGROUND_FOCUSED, theme::kAccentWash}, {UI_ATTR_BACKGROUND_HOVER, theme::kHoverWash}})
        .OnFocus([q = question_](bool gained) { ShowRowHelp(gained ? std::optional(q->Help) : std::nullopt); });
    // An entry of a list reads as a choice among the others; only a page's own links show the arrow.
    if (control_.Type == CONTROL_TYPE_SUBMENU && !question_->IsTemplateEntry()) {
        AddButton([q = question_] { FollowLink(q->Control()); });
    } else if (control_.Type == CONTROL_TYPE_SUBMENU) {
        AddPrompt([q = question_] { FollowLink(q->Control()); });
    } else if (control_.Type == CONTROL_TYPE_PASSWORD) {
        // A password is never shown, so its row has nothing beside the prompt.
        AddPrompt([q = question_] { ShowPasswordDialog(q); });
    } else if (control_.Type == CONTROL_TYPE_ACTION) {
        AddPrompt([q = question_] { RunActionQuestion(q->Control()); });
    } else {
        AddPromptAndValue();
    }
}

// Every part shares the question's state, and stands on the row's first line.
void RowBuilder::Add(PAGE_ELEMENT element, int x, int width) {
    row_.Add(element.Pinned().At(x, Margin()).Width(width).State([q = question_] {
        return GetQuestionState(q->Control());
    }));
}

// One line high, and grows where the text needs more.
PAGE_ELEMENT RowBuilder::Label(TextSource text) const {
    const bool compact = IsStatement() && IsOnForm(kInformationForm);
    const int height = compact ? kCompactLineHeight : IsStatement() ? kTextLineHeight : theme::kFieldHeight;
    return PAGE_ELEMENT(ElementKind::kLabel)
        .Text(text)
        .Font(compact ? theme::kFontSmall : theme::kFontBody)
        .With({{UI_ATTR_AUTO_SIZE_HEIGHT, true}, {UI_ATTR_MAX_HEIGHT, height}})
        .With({{UI_ATTR_TEXT_VERTICAL_ALIGN, UI_ALIGN_CENTER}});
}

void RowBuilder::AddSubtitle() {
    if (Trim(question_->Prompt()).empty()) {
        Add(style::Block(0).Size(0, kSpacerHeight), kPromptX, kFullWidth);
    } else {
        const int width = IsOnForm(kInformationForm) ? kCompactHeadingWidth : kFullWidth;
        Add(Label(question_->Prompt).Bold().Color(theme::kAccent), kPromptX, width);
    }
}

void RowBuilder::AddText() {
    if (question_->Prompt() == kSeparatorPrompt) {
        Add(PAGE_ELEMENT(ElementKind::kSeparator).Size(0, kSeparatorHeight).Color(theme::kDivider), kPromptX,
            kSeparatorWidth);
        return;
    }
    // Forms grey their texts out so that text-mode browsers skip them; they are no less meant to be read.
    const Layout readable = {{UI_ATTR_COLOR, theme::kTextSecondary}, {UI_ATTR_COLOR_DISABLED, theme::kTextSecondary}};
    const EFI_STRING_ID second = control_.Question.As<EFI_IFR_TEXT>().TextTwo;
    const bool compact = IsOnForm(kInformationForm);
    Add(Label(question_->Prompt).With(readable), kPromptX, second || compact ? kPromptWidth : kFullWidth);
    if (second) {
        const auto text = [q = question_, second] { return GetQuestionString(q->Control(), second); };
        Add(Label(text).With({{UI_ATTR_COLOR_DISABLED, theme::kText}}), kValueX,
            compact ? kCompactValueWidth : kValueWidth);
    }
}

// A link leads elsewhere, and shows so.
void RowBuilder::AddButton(Action action) {
    Add(style::Picture(image::kLinkArrow).Size(kArrowWidth, theme::kFieldHeight), kArrowX, kArrowWidth);
    Add(PromptButton(std::move(action), kPromptX + kArrowWidth), 0, kQuestionRowWidth);
}

// The prompt itself takes the focus and the activation; it reads as the other rows' prompts do.
void RowBuilder::AddPrompt(Action action) {
    Add(PromptButton(std::move(action), kPromptX), 0, kQuestionRowWidth);
}

PAGE_ELEMENT RowBuilder::PromptButton(Action action, int text_x) const {
    return PAGE_ELEMENT(ElementKind::kButton)
        .With(kFlatButtonLook)
        .Text(question_->Prompt)
        .Font(theme::kFontBody)
        .Align(UI_ALIGN_START)
        .OnActivate(std::move(action))
        .With({{UI_ATTR_HEIGHT, theme::kFieldHeight}, {UI_ATTR_WRAP_LABEL, true}, {UI_ATTR_TEXT_X, text_x}})
        // A prompt of several lines makes its row higher; one line stays in the middle of the row's height.
        .Prepare([](CControl& button) { button.GetNode()->SetAutoHeight(true); })
        .With(style::kNoButtonBackground);
}

void RowBuilder::AddPromptAndValue() {
    const PAGE_ELEMENT prompt = Label(question_->Prompt).OnEvent([row = row_.Item()](const CONTROL_EVENT& event) {
        return event.Action == CONTROL_ACTION_LABEL_CLICK && FocusItem(*row);
    });
    const std::vector<TimingColumn> columns = ListTimingColumns();
    int x = kPromptX + kPromptWidth;
    for (const TimingColumn& column : columns) {
        x -= column.Width;
    }
    Add(prompt, kPromptX, x - kPromptX);
    for (const TimingColumn& column : columns) {
        Add(BuildTimingColumn(control_.PromptId, column), x, column.Width);
        x += column.Width;
    }
    if (const std::optional<PAGE_ELEMENT> value = BuildValueItem(question_)) {
        Add(*value, kValueX, value->Item()->Kind == ElementKind::kSlider ? style::kSwitchWidth : kValueWidth);
    }
}

std::vector<TimingColumn> RowBuilder::ListTimingColumns() const {
    const bool on_timing_page = IsOnForm(kTuningForm) || IsOnForm(kDramTimingForm) || IsOnForm(kSecondDramTimingForm);
    const bool may_have_columns = columns_ == TimingColumns::kShown && on_timing_page &&
                                  (control_.Type == CONTROL_TYPE_ONE_OF || control_.Type == CONTROL_TYPE_STRING);
    const std::optional<UINT8> kind =
        may_have_columns ? gBoardInfo.QueryDramTimingItem(control_.PromptId) : std::nullopt;
    if (kind > kLastColumnTimingKind) {
        return {{*kind, kSingleColumnWidth}};
    }
    std::vector<TimingColumn> columns;
    for (UINT8 column = 0; kind && column <= *kind; ++column) {
        columns.push_back({column, kColumnWidth});
    }
    return columns;
}

void AppendRow(SETUP_ITEM& list, const QuestionRef& question, TimingColumns columns) {
    if (std::optional<PAGE_ELEMENT> row = RowBuilder(question, columns).Build()) {
        AddPeriodicRefresh(*row, question);
        AppendChildItem(list, *row);
    }
}

}  // namespace

ItemRef BuildQuestionList() {
    return style::Column(2);
}

void AppendQuestionRows(SETUP_ITEM& list, CONTROL_INFO& control, TimingColumns columns) {
    gRun.DeleteOptionPage = IsDeletionList(control);
    if (GetConditionTestValue(control) != kTemplateTestValue) {
        return AppendRow(list, MakeRef<RowQuestion>(control, RowQuestion::kRecord), columns);
    }
    for (const QuestionRef& entry : BuildSpecialControlItems(control)) {
        AppendRow(list, entry, columns);
    }
}

SETUP_ITEM* FindQuestionRow(const SETUP_ITEM& list, const CONTROL_INFO& control) {
    return FindItemByKey(list, RowKey(control));
}
