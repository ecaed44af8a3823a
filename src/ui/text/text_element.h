#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/element.h"

class CTextLayout;

enum GLOW_STYLE { GLOW_NORMAL, GLOW_SOLID, GLOW_OUTER, GLOW_INNER };

// Draws one text in its node's colour; colour escapes in the text change it. With the node's DrawShadow set, a blurred
// copy lies behind it.
class CTextElement : public CElement {
public:
    static constexpr CLASS_INFO kClassInfo{u"CTextElement"};

    explicit CTextElement(CViewNode* parent);

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }

    // Keeps a copy. When the node is auto-sized it takes the size of the text.
    void SetText(std::u16string_view text);
    const std::u16string& GetText() const { return text_; }
    // The width of a text in this element's font and size, unwrapped.
    int MeasureWidth(std::u16string_view text) const;
    // Whether part of the text falls outside the node, where drawing cuts it off.
    bool IsCutOff() const;

    // These redraw the text; an auto-sized node follows at the next SetText.
    void SetFontSize(int pixels) { Set(font_size_, pixels); }
    void SetFont(const std::optional<EFI_GUID>& font) { Set(font_guid_, font); }
    int GetFontSize() const { return font_size_; }
    const std::optional<EFI_GUID>& GetFont() const { return font_guid_; }
    void SetHorizontalAlignment(UI_ALIGNMENT alignment) { Set(horizontal_alignment_, alignment); }
    void SetVerticalAlignment(UI_ALIGNMENT alignment) { Set(vertical_alignment_, alignment); }
    UI_ALIGNMENT GetHorizontalAlignment() const { return horizontal_alignment_; }
    UI_ALIGNMENT GetVerticalAlignment() const { return vertical_alignment_; }
    void SetMultiLine(bool on) { Set(multi_line_, on); }
    // Lines break between words rather than anywhere.
    void SetWordWrap(bool on) { Set(word_wrap_, on); }
    // The distance between the node's edges and the text.
    void SetInset(int x, int y) { Set(inset_, {x, y}); }
    // Room left free at the right.
    void SetWidthReduction(int pixels) { Set(width_reduction_, pixels); }
    void SetShadowColor(UINT32 color) { Set(shadow_color_, color); }
    // Blurs the text itself; radius 0 switches it off.
    void SetGlow(int radius, GLOW_STYLE style);
    // Before the character at this index of the text without its escapes, or hidden.
    void SetCaret(std::optional<size_t> position) { Set(caret_, position); }

    void Draw(COffscreenCanvas& canvas) override;

private:
    static constexpr int kFallbackFontSize = 12;
    static constexpr float kLineHeightFactor = 1;
    static constexpr float kLineSpacing = 4;

    template <typename T>
    void Set(T& property, const T& value) {
        if (property != value) {
            property = value;
            GetNode()->MarkDirty();
        }
    }

    CTextLayout MakeLayout(std::u16string_view text) const;
    float FontSize() const { return static_cast<float>(font_size_ > 0 ? font_size_ : kFallbackFontSize); }
    float LineHeight() const { return FontSize() * kLineHeightFactor + kLineSpacing; }
    int TextWidthIn(int node_width) const { return node_width - 2 * inset_.X - width_reduction_; }
    void FitNodeToText();

    std::u16string text_;
    std::optional<EFI_GUID> font_guid_;
    int font_size_ = 18;
    UI_ALIGNMENT horizontal_alignment_ = UI_ALIGN_START;
    UI_ALIGNMENT vertical_alignment_ = UI_ALIGN_CENTER;
    bool multi_line_ = true;
    bool word_wrap_ = true;
    UI_POINT inset_;
    int width_reduction_ = 0;
    UINT32 shadow_color_ = 0xFF000000;
    int glow_radius_ = 0;
    GLOW_STYLE glow_style_ = GLOW_NORMAL;
    std::optional<size_t> caret_;
};
