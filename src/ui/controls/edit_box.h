#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/controls/number_range.h"
#include "ui/controls/stateful_control.h"

// Set while an edit box commits a string through the plus or the minus key, so that the owner can tell which.
enum UI_BUSY_FLAG : UINT64 { UI_BUSY_PLUS = 1, UI_BUSY_MINUS = 2 };
extern UINT64 gUiBusyFlags;

// Edits a number (UI_DATA_RANGE), a string or a password (UI_DATA_TEXT_LIMITS); give it the data before the value kind.
// The owner gets CONTROL_ACTION_EDIT_START before a change and CONTROL_ACTION_ACTIVATE with the committed value. A
// password box instead reports each key with its character, which the owner may replace, or refuse with 0 or
// kRefusedCharacter.
class CEditBox final : public CStatefulControl {
public:
    static constexpr CHAR16 kRefusedCharacter = 0x2000;

    explicit CEditBox(CViewNode* parent);
    ~CEditBox() override;

    // What has been typed, committed or not.
    std::u16string_view GetEditText() const { return buffer_; }
    CTextElement& GetTextElement() const { return *text_; }
    // A shorter number is shown with leading zeros.
    void SetMinimumDigits(size_t digits) { min_digits_ = digits; }

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetValueKind(UI_VALUE_KIND kind) override;
    void SetShownValue(UI_VALUE value) override;
    CViewNode* GetContentNode() override;
    void UpdateVisualState() override;

    // A password field whose owner takes the text as it is committed, as the network login does, instead of
    // reading the field when it needs the text.
    void SetReportsPassword(bool reports) { reports_password_ = reports; }

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnClickElsewhere(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    bool IsPassword() const { return value_kind_ == UI_VALUE_PASSWORD; }
    bool HasRoom() const { return buffer_.size() < max_length_; }
    void PlaceText();
    void ShowBuffer();
    void SetCommittedText(std::u16string_view text);
    void RestoreBuffer();

    bool TypeCharacter(SETUP_ACTION action);
    std::optional<CHAR16> FilterPasswordCharacter(SETUP_ACTION action, CHAR16 character);
    void Append(CHAR16 character);
    bool EraseCharacter();
    bool OnPlusOrMinus(SETUP_ACTION action);

    bool Commit();
    void CommitString();
    void CommitNumber();
    void CommitValue(UINT64 number);
    void CommitPendingEdit();

    CTextElement* const text_;
    std::u16string committed_;
    std::u16string buffer_;
    std::optional<CNumberRange> range_;  // Only for a number.
    size_t min_digits_ = 0;
    size_t min_length_ = 0;
    size_t max_length_ = 0;  // With 0 nothing can be edited.
    std::optional<int> text_x_;
    UI_ALIGNMENT alignment_ = UI_ALIGN_START;
    bool commit_when_leaving_ = false;
    bool free_text_ = false;
    bool edited_ = false;
    bool reports_password_ = false;
};
