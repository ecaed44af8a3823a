// Another module that shows an information box of the POST manager from a timer once the graphical setup runs.

#include <chrono>

#include "platform/image_main.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/status_code.h"

namespace {

constexpr UINTN kGraphicalSetupRuns = 5;  // What the POST status reads while the graphical setup runs.

constexpr int kPollsBeforeTheBox = 8;  // Setup has drawn its first page by then.

Event gPoll;
EFI_EVENT gClose = nullptr;
int gPollsInSetup = 0;

void ShowOnceInSetup() {
    auto* post = LocateProtocol<POST_MANAGER_PROTOCOL>();
    if (post && post->GetPostStatus(0, 0, 0, 0) == kGraphicalSetupRuns && ++gPollsInSetup == kPollsBeforeTheBox) {
        gPoll.Close();
        post->DisplayInfoBox(u"Note", u"Shown over setup", 6, &gClose);
        Trace("info box: shown");
    }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    gPoll = Event::Periodic(std::chrono::milliseconds(500), ShowOnceInSetup);
    return EFI_SUCCESS;
}
