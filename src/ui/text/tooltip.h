#pragma once

#include <string_view>

#include "ui/element.h"

class CTextElement;

// The small white box with black text. There is one: CRootElement::GetTooltip.
class CTooltip final : public CElement {
public:
    explicit CTooltip(CViewNode* parent);

    // Sizes the box to the text.
    void SetText(std::u16string_view text);
    // A box of this width, as high as the text wrapped in it.
    void SetText(std::u16string_view text, int width);
    const std::u16string& GetText() const;
    // Shows the text just below the cursor, moved as far as needed to stay on the screen.
    void ShowAtPointer(std::u16string_view text);
    void Hide();

    void OnWidthChanged() override;

private:
    CTextElement* label_;
};
