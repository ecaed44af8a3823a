#pragma once

#include <array>

#include "ui/controls/stateful_control.h"

class CButton;
class CPackLayout;

// The values of a picker's CONTROL_ACTION_TIMER, by which the owner pauses its periodic refresh.
enum PICKER_NOTICE : UINT64 { PICKER_OPENED = 3001, PICKER_CLOSED = 3002 };

// Shows three parts of an EFI_TIME as one line. Enter opens a pop-up in which each part steps up and down. Set reports
// CONTROL_ACTION_ACTIVATE with the edited time, Cancel reports it without a value.
class CPicker : public CStatefulControl {
public:
    // The states whose images the picker hands to its buttons.
    enum BUTTON_IMAGE { BUTTON_IMAGE_NORMAL, BUTTON_IMAGE_HOVER, BUTTON_IMAGE_FOCUSED, BUTTON_IMAGE_COUNT };

    enum BUTTON_GROUP { GROUP_UP, GROUP_DOWN, GROUP_SET, GROUP_CANCEL, GROUP_COUNT };

    bool IsOpen() const { return open_; }
    std::span<CButton* const> GetButtons(BUTTON_GROUP group) const;
    const CTextElement& GetField(size_t field) const { return *fields_[field]; }
    const CTextElement& GetValueLabel() const { return *value_label_; }

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    void SetState(CONTROL_STATE state) override;
    CViewNode* GetContentNode() override;
    void UpdateVisualState() override;

    // Only Enter opens the pop-up.
    void OnClick(const UI_POINTER_EVENT&) override {}
    void OnClickElsewhere(const UI_POINTER_EVENT& event) override;
    void OnPointerOver(const UI_POINTER_EVENT&) override {}
    void OnPointerLeave(const UI_POINTER_EVENT&) override {}
    bool OnKey(SETUP_ACTION action) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    static constexpr size_t kFieldCount = 3;
    static constexpr size_t kButtonCount = 2 * kFieldCount + 2;

    struct FIELD {
        int Value;
        int Minimum;
        int Maximum;
        int Digits = 2;
    };
    using FIELDS = std::array<FIELD, kFieldCount>;

    CPicker(CViewNode* parent, UINT32 label_color);

    virtual FIELDS ReadFields(const EFI_TIME& time) const = 0;
    // Leaves a valid time, also when one field's range depends on another.
    virtual void WriteFields(const FIELDS& fields, EFI_TIME& time) const = 0;

private:
    CButton* CreateButton(std::function<void()> action, bool closes);
    std::array<CButton*, kButtonCount> GetAllButtons() const;
    void ApplyButtonImage(const UI_ATTRIBUTE& attribute);
    void LayOutPopup();
    std::array<CViewNode*, kFieldCount> GetFieldNodes() const;

    void Open();
    void Close();
    void Set();
    void Cancel();
    bool OnKeyWhileOpen(SETUP_ACTION action);
    void Step(size_t field, bool up);
    void Emphasize(size_t field);
    void ShowFields();

    CTextElement* const value_label_;
    CViewNode* const popup_node_;
    CPackLayout* const popup_layout_;
    std::array<CButton*, kFieldCount> up_buttons_{};
    std::array<CTextElement*, kFieldCount> fields_{};
    std::array<CButton*, kFieldCount> down_buttons_{};
    CButton* set_button_ = nullptr;
    CButton* cancel_button_ = nullptr;
    EFI_TIME edited_{};
    int closed_height_ = 0;
    int last_popup_height_ = -1;
    // By group of buttons (up, down, Set, Cancel): the images given as a package and an id.
    std::array<std::array<IMAGE_REF, BUTTON_IMAGE_COUNT>, GROUP_COUNT> button_images_{};
    CEventListener* popup_listener_ = nullptr;
    bool open_ = false;
};
