#pragma once

#include <string_view>

#include "ui/controls/stateful_control.h"

enum ICON_LAYOUT { ICON_NONE = 0, ICON_BEFORE_LABEL = 1, ICON_AFTER_LABEL = 2, ICON_ABOVE_LABEL = 3 };

// What buttons and action items share: a label with an icon, both of which change with the state. The icons are the
// extra images. By default the text is centred.
class CCaptionedControl : public CStatefulControl {
public:
    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    virtual void SetText(std::u16string_view text);
    CViewNode* GetContentNode() override { return label_node_; }
    CTextElement& GetTextElement() const { return *text_; }

    void OnHighlightChanged() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    explicit CCaptionedControl(CViewNode* parent);

    // The control is its container's focused child while the focus is elsewhere.
    bool HasHighlightedLook(VISUAL_STATE state) const { return state == VISUAL_NORMAL && highlighted_; }
    void AlignText(UI_ALIGNMENT alignment);
    void ShowLook(VISUAL_STATE state);
    void ShowHighlightedLook(UINT32 text_color);
    void ShowIcon(VISUAL_STATE state);

    // The ids of the label that the control's kind understands.
    virtual void ApplyLabelAttribute(const UI_ATTRIBUTE& attribute);
    // The width follows the label.
    bool FitsToLabel() const { return fit_to_label_; }

    CViewNode* const icon_node_;
    CViewNode* const label_node_;
    CTextElement* const text_;

private:
    bool HasIcon() const;
    void SetLabelText(std::u16string_view text, int width);
    void LayOutLabelAlone(std::u16string_view text);
    void LayOutBesideIcon(std::u16string_view text);
    void LayOutBelowIcon(std::u16string_view text);

    ICON_LAYOUT icon_layout_ = ICON_NONE;
    int label_width_ = 200;
    int text_x_ = 0;
    bool fit_to_label_ = false;
    UINT32 label_background_ = 0;
    UINT32 focused_label_background_ = 0;
};
