#include "ui/containers/sliding_page_container.h"

CSlidingPageContainer::CSlidingPageContainer(CViewNode* parent)
    : CPageContainer(parent),
      move_(
          GetNode(), kTransitionMs, EaseInCubic,
          [this](double progress) { GetNode()->SetPosition(Interpolate(move_start_, move_end_, progress)); },
          [this] { GetNode()->SetPosition(move_rest_); }) {}

void CSlidingPageContainer::StartMove(UI_POINT start, UI_POINT end, UI_POINT rest) {
    move_start_ = start;
    move_end_ = end;
    move_rest_ = rest;
    move_.Start();
}

void CSlidingPageContainer::OnMessage(UI_MESSAGE message) {
    if (message == UI_MSG_LEFT || message == UI_MSG_UP) {
        StepFocus(kBackward, true);
    } else if (message == UI_MSG_RIGHT || message == UI_MSG_DOWN || message == UI_MSG_NEXT) {
        StepFocus(kForward, true);
    } else if (message == UI_MSG_FOCUS_GAINED) {
        RecordFocusedChild();
    }
}
