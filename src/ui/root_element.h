#pragma once

#include "platform/uefi/graphics.h"
#include "ui/element.h"
#include "ui/image_ids.h"

class CTooltip;

// The top of the screen's tree. The screen node holds the page root (this element's node), the tooltip and the cursor.
class CRootElement final : public CElement {
public:
    // Takes the screen in its current mode, sets the scale factors and builds the tree. Open the image package first.
    static EFI_STATUS Open(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop);
    // Frees the tree with everything under it, and the screen bitmap. Open may follow any number of times.
    static void Close();
    static bool IsOpen();
    // Only between Open and Close.
    static CRootElement& GetInstance();

    // Pages and dialogs are created under it.
    CViewNode* GetPageRoot() const { return GetNode(); }
    CViewNode* GetScreenNode() const { return GetNode()->GetParent(); }
    int GetScreenWidth() const { return GetNode()->GetWidth(); }
    int GetScreenHeight() const { return GetNode()->GetHeight(); }
    CTooltip& GetTooltip() const { return *tooltip_; }
    // Its position is the pointer's.
    CViewNode* GetCursorNode() const { return cursor_; }
    void SetCursorImage(image::ToolkitImage id);
    image::ToolkitImage GetCursorImage() const { return cursor_image_; }

private:
    explicit CRootElement(CViewNode* screen);

    CTooltip* tooltip_;
    CViewNode* cursor_;
    image::ToolkitImage cursor_image_ = image::kCursorArrow;
};
