#pragma once

#include "setup/items/page_table.h"
#include "tools/storage/file_browser.h"
#include "update/capsule/flash_driver.h"

// The utility's main page: the running firmware, a file browser, the chosen image and the progress of the write.
class FlashPage {
public:
    FlashPage();
    static FlashPage& Get();

    // Reads the drives anew and becomes the current page, until the user leaves it.
    void Open();
    void ShowDrives();
    // To be called when the internet front end has gone online or offline.
    void Refresh();

    void ShowCapsuleBiosInfo(const BIOS_IDENTITY& image);
    // Follows the folder in the path line until another folder is listed.
    void ShowFileName(std::u16string name);
    // Draws at once, in place of the key help.
    void ShowProgress(UINT32 done, UINT32 total);
    void HideProgress();

private:
    ItemRef BuildFlashPage();
    PAGE_ELEMENT BuildSources();
    PAGE_ELEMENT BuildHelpPanel();

    void AskLeaveVexoFlash();

    ItemRef page_;
    ItemRef return_page_;
    WeakPtr<SETUP_ITEM> return_focus_;

    FileBrowser browser_;
    std::optional<BIOS_IDENTITY> chosen_image_;
    std::optional<UINT32> percent_written_;
};
