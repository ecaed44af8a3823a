#pragma once

#include "platform/modules/post_manager.h"
#include "platform/services.h"

// Shows the progress box for as long as it lives. A download does not return until it is over, so a timer moves the
// bar.
class DownloadProgress {
public:
    // `percent` gives nothing while there is no news.
    explicit DownloadProgress(std::function<std::optional<UINTN>()> percent);
    ~DownloadProgress();

private:
    void Show(PROGRESS_BOX_ACTION action);

    POST_MANAGER_PROTOCOL* post_manager_ = LocateProtocol<POST_MANAGER_PROTOCOL>();
    void* box_ = nullptr;
    UINTN percent_ = 0;
    Event timer_;
};
