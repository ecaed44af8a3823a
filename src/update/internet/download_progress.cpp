#include "update/internet/download_progress.h"

namespace {

constexpr std::chrono::milliseconds kPeriod{100};

}  // namespace

DownloadProgress::DownloadProgress(std::function<std::optional<UINTN>()> percent) {
    Show(PROGRESS_BOX_OPEN);
    timer_ = Event::Periodic(kPeriod, [this, percent = std::move(percent)] {
        // The network drivers run at this priority too: every needless redraw holds the download up.
        if (const UINTN now = percent().value_or(percent_); now != percent_) {
            percent_ = now;
            Show(PROGRESS_BOX_UPDATE);
        }
    });
}

DownloadProgress::~DownloadProgress() {
    timer_.Close();
    Show(PROGRESS_BOX_CLOSE);
}

void DownloadProgress::Show(PROGRESS_BOX_ACTION action) {
    if (post_manager_) {
        post_manager_->DisplayProgress(action, u"ORVA Network", u"Downloading file from the internet...", nullptr,
                                       percent_, &box_, nullptr);
    }
}
