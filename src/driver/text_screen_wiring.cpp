#include "boot/post/post_screen.h"
#include "driver/wiring.h"
#include "engine/delegates.h"
#include "textui/popups/message_box.h"

namespace {

class TextScreen final : public TextScreenDelegate {
    void EnsurePostScreen() override { ::EnsurePostScreen(); }
    bool Confirm(const CONFIRM_RECORD& question) override {
        return RunMessageBox(question, MSGBOX_TYPE_YES_NO) == kFirstButton;
    }
};

}  // namespace

void WireTextScreen() {
    static TextScreen screen;
    gTextScreen = &screen;
}
