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
    // Shows the text in a box of that place and size, in front of everything on the screen. A text taller than the
    // box runs out of it.
    void ShowAt(UI_POINT position, int width, int height, std::u16string_view text);
    // Changes the text and nothing else: place, size and visibility stay.
    void ReplaceText(std::u16string_view text);
    void Hide();

    void OnWidthChanged() override;

private:
    CTextElement* label_;
};
