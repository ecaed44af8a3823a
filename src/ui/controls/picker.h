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
    bool IsOpen() const { return open_; }

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    void SetState(CONTROL_STATE state) override;
    CViewNode* GetContentNode() override;
    void UpdateVisualState() override;

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnClickElsewhere(const UI_POINTER_EVENT& event) override;
    void OnPointerOver(const UI_POINTER_EVENT&) override {}
    void OnPointerLeave(const UI_POINTER_EVENT&) override {}
    bool OnKey(SETUP_ACTION action) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    static constexpr size_t kFieldCount = 3;

    struct FIELD {
        int Value;
        int Minimum;
        int Maximum;
        int Digits = 2;
    };
    using FIELDS = std::array<FIELD, kFieldCount>;

    explicit CPicker(CViewNode* parent);

    virtual FIELDS ReadFields(const EFI_TIME& time) const = 0;
    // Leaves a valid time, also when one field's range depends on another.
    virtual void WriteFields(const FIELDS& fields, EFI_TIME& time) const = 0;

private:
    CButton* CreateButton(std::function<void()> action);
    std::span<CButton* const> GetButtons(size_t group) const;
    void ApplyButtonAttribute(const UI_ATTRIBUTE& attribute);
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
    int field_width_;
    int field_height_;
    int closed_height_ = 0;
    bool open_ = false;
};
