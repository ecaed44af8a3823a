#include <algorithm>
#include <span>

#include "engine/hii_strings.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "textui/drawing.h"
#include "textui/field_text.h"
#include "textui/popups/popup_window.h"
#include "textui/popups/post_popups.h"
#include "textui/screen.h"
#include "textui/text_cursor.h"
#include "textui/text_layout.h"

namespace {

// The borders, the margins, the gap after the label and the brackets of a field row.
constexpr UINTN kFieldRowPadding = 12;
// From the window's left edge, past the label, to the field's "[".
constexpr UINTN kLabelPadding = 6;
// Around a title that is wider than the fields.
constexpr UINTN kTitlePadding = 8;

bool IsLetter(CHAR16 character) {
    return ToUpperAscii(character) >= u'A' && ToUpperAscii(character) <= u'Z';
}

// The caller's text need not be terminated within its buffer.
std::u16string_view InitialText(const TEXT_BOX_FIELD& field) {
    return {field.Text, std::find(field.Text, field.Text + field.MaxLength, CHAR_NULL)};
}

// A window of labelled input fields, one to a row. It edits copies of the caller's texts.
class TextBox : public POPUP_WINDOW {
public:
    TextBox(EFI_HII_HANDLE handle, std::u16string title, std::span<const TEXT_BOX_FIELD> fields,
            TEXT_BOX_VALIDATE validate)
        : POPUP_WINDOW(Style::kTitleBar), fields_(fields), validate_(validate) {
        UINTN label_columns = 0;
        UINTN input_columns = 0;
        inputs_.reserve(fields.size());
        for (const TEXT_BOX_FIELD& field : fields) {
            inputs_.push_back(
                {GetHiiString(handle, field.LabelId).value_or(u""), FieldText(field.MaxLength, InitialText(field))});
            label_columns = std::max(label_columns, GetTextColumns(inputs_.back().Label));
            input_columns = std::max<UINTN>(input_columns, field.MaxLength);
        }
        SetDimensions(label_columns + input_columns + kFieldRowPadding, fields.size() + 2);
        input_column_ = label_columns + kLabelPadding;
        if (const UINTN title_columns = GetTextColumns(title); title_columns > Width) {
            Width = title_columns + kTitlePadding;
            input_column_ = label_columns + (Width - input_columns - label_columns - 2) / 2;
        }
        Title = std::move(title);
    }

    bool FitsScreen() const { return Width <= gScreenColumns - 2 && Height <= gScreenRows - 2; }

    // True when the box was accepted.
    bool RunTextBox() {
        PopupActionReader reader;
        TextCursor cursor;
        while (!accepted_) {
            Draw();
            FlushScreen();
            PlaceCursor(cursor);
            HandleAction(reader.WaitForAction());
        }
        return *accepted_;
    }

    void StoreTexts() const {
        for (size_t i = 0; i < fields_.size(); ++i) {
            CopyToField({fields_[i].Text, fields_[i].MaxLength + size_t{1}}, inputs_[i].Text.View());
        }
    }

    void Draw() override {
        POPUP_WINDOW::Draw();
        for (size_t i = 0; i < inputs_.size(); ++i) {
            DrawTextBoxField(i);
        }
    }

    bool HandleAction(TextAction& action) override {
        if (!action.Key()) {
            return false;
        }
        const size_t last = inputs_.size() - 1;
        switch (action.KeyCommand()) {
        case SETUP_ACTION_SELECT:
            if (focus_ == last) {
                accepted_ = true;
            }
            [[fallthrough]];
        case SETUP_ACTION_DOWN:
        case SETUP_ACTION_TAB:
            focus_ = std::min(focus_ + 1, last);
            break;
        case SETUP_ACTION_UP:
            focus_ = SaturatingSub(focus_, 1);
            break;
        case SETUP_ACTION_HOME:
            focus_ = 0;
            break;
        case SETUP_ACTION_END:
            focus_ = last;
            break;
        case SETUP_ACTION_ESCAPE:
            accepted_ = false;
            break;
        case SETUP_ACTION_LEFT:
        case SETUP_ACTION_RIGHT:
            break;
        default:
            if (const CHAR16 character = action.Key()->UnicodeChar; character < u' ' || PassesFilter(character)) {
                inputs_[focus_].Text.Edit(action, fields_[focus_].Masked != 0);
            }
            break;
        }
        return true;
    }

private:
    struct Input {
        std::u16string Label;
        FieldText Text;
    };

    bool PassesFilter(CHAR16 character) const {
        switch (fields_[focus_].Filter) {
        case TEXT_BOX_FILTER_DIGITS:
            return IsDigit(character);
        case TEXT_BOX_FILTER_LETTERS:
            return IsLetter(character);
        case TEXT_BOX_FILTER_LETTERS_AND_DIGITS:
            return IsDigit(character) || IsLetter(character);
        case TEXT_BOX_FILTER_CALLER: {
            FieldText copy = inputs_[focus_].Text;
            return !validate_ || validate_(static_cast<UINT16>(focus_), character, copy.Field().data());
        }
        default:
            return true;
        }
    }

    void DrawTextBoxField(size_t index) const {
        const auto& [label, text] = inputs_[index];
        const UINTN column = Column + input_column_;
        const UINTN row = Row + 1 + index;
        const UINT8 attribute = index == focus_ ? kHighlightAttribute : Attribute();
        const std::u16string shown = text.Shown(fields_[index].Masked != 0);

        DrawAlignedString(Column + 1, column - 1, row, TextAlignment::kRight, label, attribute);
        DrawString(column, row, u'[' + std::u16string(text.MaxLength(), u' ') + u']', attribute);
        DrawString(column + 1, row, CutToWidth(shown, text.MaxLength()), attribute);
    }

    void PlaceCursor(TextCursor& cursor) const {
        const FieldText& text = inputs_[focus_].Text;
        if (text.View().size() < text.MaxLength()) {
            cursor.Show(Column + input_column_ + 1 + text.View().size(), Row + 1 + focus_, Attribute());
        } else {
            cursor.Hide();
        }
    }

    std::span<const TEXT_BOX_FIELD> fields_;
    TEXT_BOX_VALIDATE validate_;
    std::vector<Input> inputs_;
    UINTN input_column_ = 0;  // Of the "[", counted from the window's left edge.
    size_t focus_ = 0;
    std::optional<bool> accepted_;
};

}  // namespace

EFI_STATUS ShowTextBox(EFI_HII_HANDLE handle, UINT16 title_id, TEXT_BOX_FIELD* fields, UINT16 count,
                       TEXT_BOX_VALIDATE validate) {
    std::optional<std::u16string> title = handle ? GetHiiString(handle, title_id) : std::nullopt;
    if (!title) {
        return EFI_UNSUPPORTED;
    }
    if (!fields || count == 0 || std::any_of(fields, fields + count, [](const TEXT_BOX_FIELD& field) {
            return !field.Text || field.MaxLength == 0;
        })) {
        return EFI_INVALID_PARAMETER;
    }
    TextBox box(handle, std::move(*title), {fields, count}, validate);
    if (!box.FitsScreen()) {
        return EFI_UNSUPPORTED;
    }

    const ApplicationTplScope tpl;
    SavedScreen covered = SaveScreen();
    const bool accepted = box.RunTextBox();
    RestoreScreen(std::move(covered));
    if (!accepted) {
        return EFI_ABORTED;
    }
    box.StoreTexts();
    return EFI_SUCCESS;
}
