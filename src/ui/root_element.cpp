#include "ui/root_element.h"

#include "platform/state_reset.h"
#include "ui/input/focus_manager.h"
#include "ui/input/input_manager.h"
#include "ui/input/mouse_dispatcher.h"
#include "ui/render/compositor.h"
#include "ui/render/screen_buffer.h"
#include "ui/scale.h"
#include "ui/text/tooltip.h"

float gScaleX = 1;
float gScaleY = 1;

namespace {

constexpr int kCursorSize = 32;

RefPtr<CViewNode> gScreenNode;
CRootElement* gRootElement = nullptr;

const StateReset kReset([] {
    gRootElement = nullptr;
    gScreenNode = nullptr;
    gScaleX = 1;
    gScaleY = 1;
});

}  // namespace

CRootElement::CRootElement(CViewNode* screen)
    : CElement(screen), tooltip_(CreateElement<CTooltip>(screen)), cursor_(CViewNode::Create(screen)) {
    GetNode()->SetSize(screen->GetWidth(), screen->GetHeight());
    cursor_->SetSize(kCursorSize, kCursorSize);
    cursor_->SetPosition({screen->GetWidth() / 2, screen->GetHeight() / 2});
    cursor_->SetDrawBackgroundImage(true);
    SetCursorImage(image::kCursorArrow);
}

EFI_STATUS CRootElement::Open(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
    Close();
    CScreenBuffer& buffer = CScreenBuffer::GetInstance();
    buffer.Attach(gop);
    gScaleX = static_cast<float>(buffer.GetWidth()) / kDesignWidth;
    gScaleY = static_cast<float>(buffer.GetHeight()) / kDesignHeight;

    const RefPtr<CViewNode> screen = CViewNode::CreateRoot();
    screen->SetSize(buffer.GetWidth(), buffer.GetHeight());
    if (!CCompositor::GetInstance().SetRoot(screen.get())) {
        return EFI_OUT_OF_RESOURCES;
    }
    gScreenNode = screen;
    gRootElement = new CRootElement(screen.get());
    CMouseDispatcher& dispatcher = CMouseDispatcher::GetInstance();
    dispatcher.PushRoot();
    dispatcher.SetRoot(gRootElement->GetPageRoot());
    CInputManager::GetInstance().ClearQuit();
    gPageTransitionIdle = true;
    return EFI_SUCCESS;
}

void CRootElement::Close() {
    if (!IsOpen()) {
        return;
    }
    gScreenNode->MarkRemoved();
    gRootElement = nullptr;
    gScreenNode = nullptr;
    CFocusManager::GetInstance().Clear();
    CEventListenerList::GetInstance().FlushPending();
    CCompositor::GetInstance().SetRoot(nullptr);
    CScreenBuffer::GetInstance().Attach(nullptr);
}

bool CRootElement::IsOpen() {
    return gRootElement != nullptr;
}

CRootElement& CRootElement::GetInstance() {
    return *gRootElement;
}

void CRootElement::SetCursorImage(image::ToolkitImage id) {
    cursor_image_ = id;
    cursor_->SetBackgroundImageById({id});
}
