#include "setup/pages/input_panel.h"

#include <cstring>
#include <utility>

#include "platform/modules/input_panel.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "setup/image_ids.h"
#include "setup/setup_run.h"
#include "ui/controls/console_window.h"
#include "ui/input/focus_manager.h"
#include "ui/input/input_manager.h"
#include "ui/root_element.h"
#include "ui/theme.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr UI_POINT kGripSize{48, 12};

class InputPanel {
public:
    void Toggle();
    void ShowForEdit(std::optional<UI_INPUT_MODE> mode);
    void HideAfterEdit();
    void Arrange(const SETUP_ITEM& shown);
    void Close();
    bool IsOpen() const { return panel_ != nullptr; }
    bool IsPressed() const { return window_ && window_->IsPressed(); }
    bool HitTest(UI_POINT point);

    EFI_STATUS ReadPointer(UI_POINT& point, INT32& z) const;
    EFI_STATUS Blt(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN x, UINTN y, UINTN width,
                   UINTN height);

    POINTER_DEVICE_PROTOCOL* Device() const { return device_; }
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen() const { return screen_; }

private:
    bool Open();
    void CreateWindow();
    void Show();
    void Hide();
    void KeepClearOfFocus();
    void MoveTo(UI_POINT position);
    UI_RECT GetArea() const;
    bool IsOver(UI_POINT point) const;
    bool FitImageTo(const UI_RECT& area);

    INPUT_PANEL_PROTOCOL* panel_ = nullptr;
    POINTER_DEVICE_PROTOCOL* device_ = nullptr;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* screen_ = nullptr;
    // What the panel gets in their place.
    EFI_GRAPHICS_OUTPUT_PROTOCOL panel_output_{};

    ElementWatch<CConsoleWindow> window_;
    PoolBuffer image_;
    bool toggled_on_ = false;
    bool shown_for_edit_ = false;
    bool suspended_ = false;  // Toggled on, but hidden for a dialog.
};

// Setup never takes the pointer back when it lets go of the panel, so this outlives every run.
POINTER_DEVICE_PROTOCOL gPanelPointer{};

InputPanel& Panel() {
    return gRun.State<InputPanel>();
}

// Until the pointer is read, the outputs stay as the caller had them. A panel that has been let go may still hold the
// interface, and is told that nothing is wrong.
EFI_STATUS EFIAPI InputPanelPointerState(POINTER_DEVICE_PROTOCOL*, INT32* x, INT32* y, INT32* z) {
    if (!Panel().IsOpen()) {
        return EFI_SUCCESS;
    }
    UI_POINT point;
    INT32 depth = 0;
    const EFI_STATUS status = Panel().ReadPointer(point, depth);
    if (status == EFI_SUCCESS || status == EFI_NOT_READY) {
        *x = point.X;
        *y = point.Y;
        *z = depth;
    }
    return status;
}

EFI_STATUS EFIAPI InputPanelPointerButtons(POINTER_DEVICE_PROTOCOL*, UINT32* code) {
    if (!Panel().IsOpen()) {
        return EFI_SUCCESS;
    }
    UI_POINT point;
    INT32 z = 0;
    const EFI_STATUS status = Panel().ReadPointer(point, z);
    if (status == EFI_NOT_READY) {
        *code = POINTER_CODE_NONE;
    }
    return status == EFI_SUCCESS ? Panel().Device()->GetButtonCode(Panel().Device(), code) : status;
}

EFI_STATUS EFIAPI QueryScreenMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode, UINTN* size,
                                  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
    return Panel().Screen()->QueryMode(Panel().Screen(), mode, size, info);
}

EFI_STATUS EFIAPI SetScreenMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode) {
    return Panel().Screen()->SetMode(Panel().Screen(), mode);
}

// The buffer's rows are packed, so its own offsets and the delta do not count.
EFI_STATUS EFIAPI InputPanelBlit(EFI_GRAPHICS_OUTPUT_PROTOCOL*, Pixel* buffer,
                                 EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x, UINTN source_y,
                                 UINTN destination_x, UINTN destination_y, UINTN width, UINTN height, UINTN) {
    return operation == EfiBltVideoToBltBuffer
               ? Panel().Blt(buffer, operation, source_x, source_y, width, height)
               : Panel().Blt(buffer, operation, destination_x, destination_y, width, height);
}

bool InputPanel::Open() {
    if (panel_) {
        return true;
    }
    device_ = CInputManager::GetInstance().GetPointerDevice();
    screen_ = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    panel_ = device_ && screen_ ? LocateProtocol<INPUT_PANEL_PROTOCOL>() : nullptr;
    if (!panel_) {
        return false;
    }
    gPanelPointer = *device_;
    gPanelPointer.GetPosition = InputPanelPointerState;
    gPanelPointer.GetButtonCode = InputPanelPointerButtons;
    panel_output_ = {QueryScreenMode, SetScreenMode, InputPanelBlit, screen_->Mode};
    panel_->SetPointer(panel_, &gPanelPointer);
    panel_->SetGraphicsOutput(panel_, &panel_output_, true);
    if (EFI_ERROR(panel_->Start(panel_))) {
        Close();
        return false;
    }
    CreateWindow();
    return true;
}

void InputPanel::CreateWindow() {
    window_ = CreateElement<CConsoleWindow>(CRootElement::GetInstance().GetPageRoot(),
                                            [this](UI_POINT position) { MoveTo(position); });
    window_->GetNode()->SetVisible(false);

    CViewNode* grip = CViewNode::Create(window_->GetNode());
    grip->SetSize(kGripSize.X, kGripSize.Y);
    grip->SetY(kGripSize.Y);
    grip->SetHorizontalAlignment(UI_ALIGN_CENTER);
    grip->SetDrawBackgroundImage(true);
    grip->SetBackgroundImageById({image::kWindowGrip});
}

void InputPanel::Close() {
    if (panel_) {
        panel_->Hide(panel_);
        panel_->Stop(panel_);
        panel_->SetGraphicsOutput(panel_, nullptr, false);
    }
    if (window_) {
        window_->GetNode()->RemoveFromParent();
    }
    *this = {};
}

void InputPanel::Show() {
    panel_->Show(panel_);
    const UI_RECT area = GetArea();
    if (FitImageTo(area)) {
        panel_->CopyPixels(panel_, reinterpret_cast<Pixel*>(image_.data()));
        window_->SyncWithConsole(area, image_.span());
        window_->GetNode()->SetVisible(true);
        window_->GetNode()->BringToFront();
    }
}

void InputPanel::Hide() {
    panel_->Hide(panel_);
    window_->GetNode()->SetVisible(false);
    toggled_on_ = shown_for_edit_ = false;
}

void InputPanel::Toggle() {
    if (!Open()) {
        return;
    }
    if (panel_->Visible) {
        Hide();
    } else {
        Show();
        toggled_on_ = true;
        KeepClearOfFocus();
    }
}

void InputPanel::ShowForEdit(std::optional<UI_INPUT_MODE> mode) {
    if (!Open()) {
        return;
    }
    if (mode) {
        panel_->SetMode(panel_, *mode == UI_INPUT_KEYPAD ? INPUT_PANEL_MODE_KEYPAD : INPUT_PANEL_MODE_KEYBOARD);
    }
    shown_for_edit_ = !toggled_on_;
    Show();
    KeepClearOfFocus();
}

void InputPanel::HideAfterEdit() {
    if (shown_for_edit_) {
        Hide();
    }
    if (panel_) {
        panel_->SetMode(panel_, INPUT_PANEL_MODE_NONE);
    }
}

// The user must see the field that is typed into, and reach the button that takes the panel away.
void InputPanel::KeepClearOfFocus() {
    const CViewNode* focused = CFocusManager::GetInstance().GetFocused();
    const UI_RECT field = focused ? focused->GetBounds().Grown(theme::kGrid) : UI_RECT();
    const UI_RECT window = window_->GetNode()->GetBounds();
    if (window.Overlaps(field)) {
        const int shift = field.Top >= window.Height() ? field.Top - window.Bottom : field.Bottom - window.Top;
        const UI_RECT area = GetArea();
        MoveTo({area.Left, area.Top + shift});
    }
}

void InputPanel::MoveTo(UI_POINT position) {
    panel_->SetPosition(panel_, static_cast<UINT32>(position.X), static_cast<UINT32>(position.Y));
    if (panel_->Visible) {
        Show();
    }
}

void InputPanel::Arrange(const SETUP_ITEM& shown) {
    if (shown.HidesInputPanel && toggled_on_) {
        Hide();
        suspended_ = true;
    } else if (!shown.HidesInputPanel && std::exchange(suspended_, false)) {
        Show();
        toggled_on_ = true;
        shown_for_edit_ = false;
    } else if (window_) {
        window_->GetNode()->BringToFront();
    }
}

UI_RECT InputPanel::GetArea() const {
    UINT32 x = 0;
    UINT32 y = 0;
    UINT32 width = 0;
    UINT32 height = 0;
    panel_->GetPosition(panel_, kInputPanelTopLeft, &x, &y);
    panel_->GetSize(panel_, &width, &height);
    return UI_RECT::FromSize(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                             static_cast<int>(height));
}

bool InputPanel::IsOver(UI_POINT point) const {
    if (!window_ || !panel_->Visible || window_->IsPressed()) {
        return false;
    }
    const UI_RECT area = GetArea();
    return area.Contains(point.X, point.Y) && point.X != area.Left && point.Y != area.Top;
}

bool InputPanel::HitTest(UI_POINT point) {
    const bool over = IsOver(point);
    if (panel_) {
        panel_->SetPointer(panel_, over ? &gPanelPointer : nullptr);
    }
    return over;
}

EFI_STATUS InputPanel::ReadPointer(UI_POINT& point, INT32& z) const {
    if (!panel_ || !panel_->Visible) {
        return EFI_UNSUPPORTED;
    }
    device_->GetPosition(device_, &point.X, &point.Y, &z);
    if (IsOver(point)) {
        return EFI_SUCCESS;
    }
    point = {};
    z = 0;
    return EFI_NOT_READY;
}

// A panel that has changed its size starts out black.
bool InputPanel::FitImageTo(const UI_RECT& area) {
    const size_t size = area.IsEmpty() ? 0 : sizeof(Pixel) * area.Width() * area.Height();
    if (image_.size() != size) {
        image_ = PoolBuffer::Allocate(size);
    }
    return size != 0 && image_;
}

EFI_STATUS InputPanel::Blt(Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN x, UINTN y, UINTN width,
                           UINTN height) {
    if (!window_) {
        return EFI_NOT_FOUND;
    }
    const bool draws = operation == EfiBltBufferToVideo;
    if (!draws && operation != EfiBltVideoToBltBuffer) {
        return EFI_SUCCESS;
    }
    if (draws && !buffer) {
        window_->GetNode()->SetVisible(false);
        return EFI_SUCCESS;
    }

    // A corner before the panel's wraps round to an offset that does not fit.
    const UI_RECT area = GetArea();
    const size_t left = x - static_cast<size_t>(area.Left);
    const size_t top = y - static_cast<size_t>(area.Top);
    if (!buffer || area.IsEmpty() || !Fits(area.Width(), left, width) || !Fits(area.Height(), top, height)) {
        return EFI_INVALID_PARAMETER;
    }
    if (!FitImageTo(area)) {
        return EFI_OUT_OF_RESOURCES;
    }
    for (size_t row = 0; row < height; ++row) {
        void* kept = image_.data() + ((top + row) * area.Width() + left) * sizeof(Pixel);
        void* given = buffer + row * width;
        std::memcpy(draws ? kept : given, draws ? given : kept, width * sizeof(Pixel));
    }
    if (draws) {
        window_->SyncWithConsole(area, image_.span());
        window_->GetNode()->SetVisible(true);
    }
    return EFI_SUCCESS;
}

}  // namespace

void ToggleInputPanel() {
    Panel().Toggle();
}

void ShowInputPanelForEdit(std::optional<UI_INPUT_MODE> mode) {
    Panel().ShowForEdit(mode);
}

void HideInputPanel() {
    Panel().HideAfterEdit();
}

bool IsInputPanelPressed() {
    return Panel().IsPressed();
}

bool InputPanelHitTest(int x, int y) {
    return Panel().HitTest({x, y});
}

void ArrangeInputPanel(const SETUP_ITEM& shown) {
    Panel().Arrange(shown);
}

void CloseInputPanel() {
    Panel().Close();
}
