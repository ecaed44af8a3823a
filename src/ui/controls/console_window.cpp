#include "ui/controls/console_window.h"

#include "platform/modules/input_panel.h"
#include "ui/theme.h"

namespace {

constexpr UINT32 kEmptyPanelColor = 0xFFEFEFEF;
constexpr int kFrame = 2;
constexpr int kDefaultTitleHeight = 15;
constexpr int kPanelHeightsPerTitle = 5;

}  // namespace

CConsoleWindow::CConsoleWindow(CViewNode* parent, MoveHandler on_moved)
    : CControl(parent), image_node_(CViewNode::Create(content_node_)), on_moved_(std::move(on_moved)) {
    GetNode()->SetBackgroundColor(theme::kWarning);
    image_node_->SetBackgroundColor(kEmptyPanelColor);
    image_node_->SetInteractive(true);
    image_node_->SetPosition({kFrame, kDefaultTitleHeight});
}

void CConsoleWindow::SyncWithConsole(const UI_RECT& panel, ByteSpan pixels) {
    const int title_height = panel.Height() != 0 ? panel.Height() / kPanelHeightsPerTitle : image_node_->GetY();
    GetNode()->SetPosition({panel.Left - kFrame, panel.Top - title_height});
    GetNode()->SetSize(panel.Width() + 2 * kFrame, title_height + panel.Height() + kFrame);
    image_node_->SetY(title_height);
    image_node_->SetSize(panel.Width(), panel.Height());
    image_node_->SetDrawBackgroundImage(true);
    image_node_->SetBackgroundImageFromMemory(pixels, INPUT_PANEL_PROTOCOL::kGuid);
}

void CConsoleWindow::OnPointerDown(const UI_POINTER_EVENT& event) {
    SetDragOnPress(event.Hit == GetNode());
    CControl::OnPointerDown(event);
    pressed_ = true;
}

void CConsoleWindow::OnPointerUp(const UI_POINTER_EVENT& event) {
    CControl::OnPointerUp(event);
    pressed_ = false;
    SetDragOnPress(false);
    GetNode()->ConstrainToClipAncestor();
    on_moved_({image_node_->GetAbsoluteX(), image_node_->GetAbsoluteY()});
}
