#pragma once

#include <functional>

#include "setup/items/page_table.h"
#include "tools/storage/file_system_list.h"

// A list of drives and the list of a folder's files, for the page of a tool that opens files.
class FileBrowser {
public:
    using FileHandler = std::function<void(const std::u16string& path)>;

    // `filters` are those of ListDirectory, and must outlive the browser.
    FileBrowser(std::span<const std::u16string_view> filters, FileHandler open_file);

    // Starts anew at the root of the first of `offered`, whose labels fill the drive list.
    void Reset(FILE_SYSTEM_LIST drives, std::vector<FILE_SYSTEM> offered);

    // Both belong in one page, once after each Reset.
    PAGE_ELEMENT BuildDriveList();
    PAGE_ELEMENT BuildFileList();

    // Lists the folder and shows the page with the focus on its files. A folder that cannot be read changes nothing.
    void ShowFolder(std::u16string folder);
    // Null while the page has none.
    SETUP_ITEM* DriveList() const { return drive_list_; }

    const FILE_SYSTEM_LIST& Drives() const { return drives_; }
    // With its closing backslash.
    const std::u16string& Folder() const { return folder_; }
    // The folder, followed by what SetFileName was given since it was listed.
    std::u16string Path() const { return folder_ + file_name_; }
    void SetFileName(std::u16string name) { file_name_ = std::move(name); }

private:
    bool ListFolder(const std::u16string& folder);
    void ChooseEntry(size_t row);

    const std::span<const std::u16string_view> filters_;
    const FileHandler open_file_;

    FILE_SYSTEM_LIST drives_;
    std::vector<FILE_SYSTEM> offered_;
    std::u16string folder_;
    std::u16string file_name_;
    DIRECTORY_LISTING entries_;

    SETUP_ITEM* drive_list_ = nullptr;
    SETUP_ITEM* file_list_ = nullptr;
};

// A list of the drives' labels. `drives` must outlive it.
PAGE_ELEMENT BuildLabelList(const std::vector<FILE_SYSTEM>& drives);

// The cards that lie across a page above and below its browser.
inline constexpr int kBrowserPanelLeft = 42;
inline constexpr int kBrowserPanelWidth = 938;
inline constexpr int kBrowserPanelTextLeft = 72;
PAGE_ELEMENT BuildBrowserPanel(UINT16 icon, TextSource heading, int top, int height, int heading_top);
// One that names a firmware.
PAGE_ELEMENT BuildFirmwarePanel(UINT16 icon, TextSource heading, int top, TextSource model, TextSource version,
                                TextSource date);
