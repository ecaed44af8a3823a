#pragma once

#include <string>
#include <vector>

#include "ui/controls/stateful_control.h"

class CButton;
class COptionList;

// A box that shows the chosen option and opens a list of them all. It takes the same data and value as COptionList and
// reports a choice in the same way, after the list has closed. The state images are those of its arrow, a button of
// its own that follows the pointer over it.
class CDropDown final : public CStatefulControl {
public:
    explicit CDropDown(CViewNode* parent);

    bool IsOpen() const { return open_; }
    // Made when it is first needed: most drop-downs of a page are never opened.
    COptionList& GetList();
    CTextElement& GetTextElement() const { return *value_label_; }
    CButton& GetButton() const { return *button_; }

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetData(UI_DATA data) override;
    void SetValueKind(UI_VALUE_KIND kind) override;
    void SetShownValue(UI_VALUE value) override;
    void SetState(CONTROL_STATE state) override;
    CViewNode* GetContentNode() override { return content_node_; }
    void UpdateVisualState() override;

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnClickElsewhere(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnMessage(UI_MESSAGE) override {}
    void OnRemoved() override;

private:
    void KeepListAttribute(const UI_ATTRIBUTE& attribute);
    void PlaceParts();
    void ShowText();
    void ShowStatusMode();
    void ShowOption(const UI_DATA_OPTIONS& options, size_t index);
    void Open();
    void PlaceList();
    void Close();
    void OnListEvent(CONTROL_EVENT& event);
    void OnButtonEvent(const CONTROL_EVENT& event);

    CTextElement* const value_label_;
    CButton* const button_;
    COptionList* list_ = nullptr;
    // Until the list is made: its attributes, by their latest value, and those and the width in force at the last
    // SetData, which filled its rows.
    std::vector<UI_ATTRIBUTE> list_attributes_;
    std::vector<UI_ATTRIBUTE> list_attributes_at_data_;
    int list_width_at_data_ = 0;
    bool list_focusable_ = false;
    // The list scrolls to each value that it is shown, so once it has had one, it is made to take the next.
    bool list_had_value_ = false;
    std::u16string shown_text_;
    // From the prefix of the shown text; 0 without one.
    UINT32 prefix_text_color_ = 0;
    UINT32 prefix_fill_color_ = 0;
    bool open_upward_ = true;
    bool open_ = false;
    // The third option carries a status prefix.
    bool status_mode_ = false;
};
