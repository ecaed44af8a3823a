#include "tools/storage/file_browser.h"

#include <algorithm>
#include <iterator>

#include "setup/page_display.h"
#include "setup/style.h"

namespace {

SETUP_ITEM& PageOf(SETUP_ITEM& item) {
    return item.Parent ? PageOf(*item.Parent) : item;
}

}  // namespace

FileBrowser::FileBrowser(std::span<const std::u16string_view> filters, FileHandler open_file)
    : filters_(filters), open_file_(std::move(open_file)) {}

void FileBrowser::Reset(FILE_SYSTEM_LIST drives, std::vector<FILE_SYSTEM> offered) {
    drives_ = std::move(drives);
    offered_ = std::move(offered);
    folder_ = offered_.empty() ? u"fs0:\\" : offered_.front().Name;
    entries_.clear();
    drive_list_ = file_list_ = nullptr;
    ListFolder(folder_);
}

PAGE_ELEMENT FileBrowser::BuildDriveList() {
    return BuildLabelList(offered_).As(drive_list_).OnNumber([this](UINT64 row) {
        if (row < offered_.size()) {
            ShowFolder(offered_[row].Name);
        }
    });
}

PAGE_ELEMENT FileBrowser::BuildFileList() {
    const auto texts = [this] {
        std::vector<std::u16string> rows;
        std::ranges::transform(entries_, std::back_inserter(rows), FormatDirectoryEntry);
        return rows;
    };
    return style::List(texts).As(file_list_).OnNumber([this](UINT64 row) { ChooseEntry(row); });
}

void FileBrowser::ShowFolder(std::u16string folder) {
    if (ListFolder(folder)) {
        file_list_->Mark(ITEM_DIRTY_REBUILD);
        SETUP_ITEM& page = PageOf(*file_list_);
        MarkChangedItems(page);
        ShowPage(&page, entries_.empty() ? drive_list_ : file_list_);
    }
}

bool FileBrowser::ListFolder(const std::u16string& folder) {
    std::optional<DIRECTORY_LISTING> listing = ListDirectory(drives_, folder, filters_);
    if (listing) {
        folder_ = folder;
        entries_ = std::move(*listing);
    }
    file_name_.clear();
    return listing.has_value();
}

void FileBrowser::ChooseEntry(size_t row) {
    if (row >= entries_.size()) {
        return;
    }
    const FileInfo& entry = entries_[row];
    if (!entry.IsDirectory()) {
        open_file_(folder_ + entry.Name);
    } else if (const std::optional<std::u16string> folder = EnterFolder(folder_, entry.Name)) {
        ShowFolder(*folder);
    }
}

PAGE_ELEMENT BuildLabelList(const std::vector<FILE_SYSTEM>& drives) {
    return style::List([&drives] {
        std::vector<std::u16string> rows;
        std::ranges::transform(drives, std::back_inserter(rows), &FILE_SYSTEM::Label);
        return rows;
    });
}

PAGE_ELEMENT BuildBrowserPanel(UINT16 icon, TextSource heading, int top, int height, int heading_top) {
    constexpr int kIcon = theme::kLargeIconSize;
    return style::Card()
        .At(kBrowserPanelLeft, top, kBrowserPanelWidth, height)
        .Add({
            style::Picture(icon).At(20, (height - kIcon) / 2, kIcon, kIcon),
            style::Heading(heading).At(kBrowserPanelTextLeft, heading_top, 400, 28),
        });
}

PAGE_ELEMENT BuildFirmwarePanel(UINT16 icon, TextSource heading, int top, TextSource model, TextSource version,
                                TextSource date) {
    return BuildBrowserPanel(icon, heading, top, 83, 13)
        .Add({
            style::Text(model).At(kBrowserPanelTextLeft, 43, 420, 24),
            style::Text(version).At(504, 43, 200, 24),
            style::Text(date).At(720, 43, 200, 24),
        });
}
