#pragma once

#include <array>

#include "ui/controls/stateful_control.h"

enum SWITCH_LABELS { SWITCH_LABELS_NONE = 0, SWITCH_LABELS_ON_OFF = 1, SWITCH_LABELS_PWM_DC = 2 };

// A switch whose left half is on and whose right half is off. It only asks: CONTROL_ACTION_ACTIVATE carries the wanted
// position (1 or 0), and the owner answers with SetShownValue. Without pictures of its own it is the theme's switch,
// 96 x 28, or without labels the theme's toggle, 44 x 24.
class CSlider final : public CStatefulControl {
public:
    explicit CSlider(CViewNode* parent);

    bool IsOn() const { return on_; }

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    void FireAction() override;
    CViewNode* GetContentNode() override { return switch_node_; }
    void UpdateVisualState() override;

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override { return FireOnSelect(action); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    enum POSITION { POSITION_ON, POSITION_OFF };

    struct PICTURE {
        std::optional<EFI_GUID> File;
        IMAGE_REF Ref;

        bool IsGiven() const { return File || Ref.Id != 0; }
    };
    using PICTURE_PAIR = std::array<PICTURE, 2>;

    void ApplyPictureAttribute(const UI_ATTRIBUTE& attribute);
    void NameLabels(const CHAR16* on, const CHAR16* off);
    std::optional<IMAGE_REF> ChoosePicture(VISUAL_STATE state) const;

    CViewNode* const switch_node_;
    const std::array<CTextElement*, 2> labels_;
    PER_STATE<PICTURE_PAIR> pictures_{};
    bool has_own_pictures_ = false;
    SWITCH_LABELS label_mode_ = SWITCH_LABELS_ON_OFF;
    bool on_ = false;
};
