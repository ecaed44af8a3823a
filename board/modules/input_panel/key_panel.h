#pragma once

#include <functional>
#include <optional>
#include <span>

#include "board/modules/input_panel/key_layout.h"
#include "board/modules/input_panel/key_painter.h"

// The keys as the user sees and presses them. A key types when the button is let go over it: Enter may take the panel
// away, and what lies beneath must not get the rest of the click.
class KeyPanel {
public:
    // Gets the packed pixels of a part of the panel that has changed.
    using Output = std::function<void(const UI_RECT& area, std::span<theme::Color> pixels)>;

    KeyPanel(KeyPainter painter, Output output) : painter_(std::move(painter)), output_(std::move(output)) {}

    // Also lets go of every key.
    void SetLayout(KeyLayout layout);
    int Width() const { return layout_.Width; }
    int Height() const { return layout_.Height; }

    std::vector<theme::Color> Paint() const;

    // Follows the pointer, which has no position while it is off the panel. Gives the stroke that a click completes.
    std::optional<EFI_INPUT_KEY> Track(std::optional<UI_POINT> position, bool button_down);

private:
    const PanelKey* FindKey(std::optional<UI_POINT> position) const;
    CHAR16 LegendOf(const PanelKey& key) const;
    KeyLook LookOf(const PanelKey& key) const;
    std::vector<theme::Color> Paint(const PanelKey& key) const;
    void Repaint(const PanelKey* key) const;
    std::optional<EFI_INPUT_KEY> Strike(const PanelKey& key);

    KeyPainter painter_;
    Output output_;
    KeyLayout layout_;
    const PanelKey* hovered_ = nullptr;
    const PanelKey* pressed_ = nullptr;
    bool may_press_ = false;  // The button was seen up over the panel, so a drag from elsewhere presses nothing.
    bool shift_ = false;      // For the next key only.
    bool caps_lock_ = false;
};
