#include "tools/profile/user_profile_page.h"

#include <optional>

#include "platform/build_settings.h"
#include "platform/modules/user_profile.h"
#include "platform/print.h"
#include "platform/uefi/console.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/pages/edit_dialog.h"
#include "setup/style.h"
#include "string_ids.h"
#include "tools/image_ids.h"
#include "tools/profile/settings_export.h"
#include "tools/storage/file_browser.h"
#include "tools/storage/save_file.h"

namespace {

constexpr std::u16string_view kProfileFilters[] = {u".CMO", u".cmo"};
constexpr CHAR16 kProfileEnding[] = u".CMO";
constexpr CHAR16 kExportEnding[] = u"_setting.txt";
constexpr UINT16 kLongestName = 20;

UINT16 DescribeLoadResult(INTN result) {
    switch (result) {
    case USER_PROFILE_APPLIED:
        return kStrProfileLoaded;
    case USER_PROFILE_DAMAGED:
        return kStrProfileDamaged;
    case USER_PROFILE_OTHER_PLATFORM:
        return kStrProfileOtherPlatform;
    case USER_PROFILE_OTHER_CPU_FAMILY:
        return kStrProfileOtherCpu;
    case USER_PROFILE_OTHER_VERSION:
        return kStrProfileOtherVersion;
    default:
        return kStrProfileLoadError;
    }
}

// Nothing when the user gives none, or one that cannot be used.
std::optional<std::u16string> AskForFileName(UINT16 question) {
    std::u16string name = AskForText(kStrProfileTitle, question, u"", kLongestName).value_or(u"");
    if (!IsPlainFileName(name)) {
        GuiMessageBox(kStrProfileTitle, Format(u"%s\r\n%s", TextSource(kStrProfileBadName)(), kReservedNameCharacters));
        return std::nullopt;
    }
    return name.empty() ? std::nullopt : std::optional(std::move(name));
}

PAGE_ELEMENT BuildRunningFirmwarePanel(int top) {
    const BUILD_SETTINGS& build = gBuildSettings;
    return BuildFirmwarePanel(
        image::kProfileFirmware, kStrProfileFlash, top, Format(u"%s %a", TextSource(kStrProfileModel)(), build.Model),
        Format(u"%s %a%a", TextSource(kStrProfileVersion)(), build.VersionMajor, build.VersionMinor),
        Format(u"%s%a", TextSource(kStrProfileDate)(), build.Date));
}

class UserProfilePage {
public:
    void Run(FILE_SYSTEM_LIST drives, USER_PROFILE_SERIALIZER serializer);

private:
    ItemRef BuildUserProfilePage();
    bool OnKey(const UI_KEY_RECORD& key);
    void LoadProfile(const std::u16string& path) const;
    std::optional<UINT16> ApplyProfile(const std::u16string& path) const;
    void SaveProfile() const;
    void ExportSettings() const;
    void Save(const std::u16string& name, ByteSpan content) const;
    void ExitUserProfile() const;

    USER_PROFILE_SERIALIZER serializer_ = nullptr;
    FileBrowser browser_{kProfileFilters, [this](const std::u16string& path) { LoadProfile(path); }};
};

void UserProfilePage::Run(FILE_SYSTEM_LIST drives, USER_PROFILE_SERIALIZER serializer) {
    serializer_ = serializer;
    std::vector<FILE_SYSTEM> offered = drives.Usb;
    for (FILE_SYSTEM& drive : offered) {
        drive.Label = drive.Name;
    }
    browser_.Reset(std::move(drives), std::move(offered));
    RunModalDialog(BuildUserProfilePage());
}

ItemRef UserProfilePage::BuildUserProfilePage() {
    constexpr int kLeft = kBrowserPanelLeft;
    constexpr int kWidth = kBrowserPanelWidth;
    const auto exit = [this] { ExitUserProfile(); };
    const auto path = [this] { return TextSource(kStrProfileFilePath)() + browser_.Folder(); };
    return style::ToolPage(kStrProfileTitle, image::kUserProfile)
        .OnEscape(exit)
        .OnKey([this](const UI_KEY_RECORD& key) { return OnKey(key); })
        .Add({
            style::Text(kStrProfileDescription).At(kLeft + 16, 76, kWidth - 32, 40).Color(theme::kTextSecondary),
            BuildRunningFirmwarePanel(120),
            style::Text(path).At(kLeft + 16, 207, kWidth - 32, 26),
            style::Card()
                .At(kLeft, 237, kWidth, 325)
                .Add({
                    style::Caption(kStrProfileDrive).At(16, 4, 240, 26),
                    style::Caption(kStrProfileFolder).At(290, 4, 240, 26),
                    style::Block(theme::kDivider).At(268, 10, 1, 305),
                }),
            browser_.BuildDriveList().At(kLeft + 10, 270, 248, 274),
            browser_.BuildFileList().At(kLeft + 278, 270, 650, 274),
            BuildBrowserPanel(image::kProfileHelp, kStrProfileHelp, 574, 116, 10)
                .Add(style::Paragraph(kStrProfileKeyHelp)
                         .At(kBrowserPanelTextLeft, 40, 850, 74)
                         .Color(theme::kTextSecondary)),
            style::Button(kStrProfileExit, exit).At(kLeft + kWidth - style::kButtonWidth, 710),
        });
}

bool UserProfilePage::OnKey(const UI_KEY_RECORD& key) {
    if (key.ScanCode == SCAN_ESC) {
        ExitUserProfile();
    } else if (key.ScanCode == SCAN_F2) {
        const bool control = (key.KeyShiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) != 0;
        control ? ExportSettings() : SaveProfile();
        browser_.ShowFolder(browser_.Folder());
    } else {
        return false;
    }
    return true;
}

void UserProfilePage::LoadProfile(const std::u16string& path) const {
    if (!GuiMessageBox(kStrProfileTitle, kStrProfileLoadQuestion, MSGBOX_TYPE_YES_NO)) {
        return;
    }
    if (const std::optional<UINT16> outcome = ApplyProfile(path)) {
        GuiMessageBox(kStrProfileTitle, *outcome);
    }
}

// The result is the text that tells how it went; none when the file could not even be opened.
std::optional<UINT16> UserProfilePage::ApplyProfile(const std::u16string& path) const {
    const File file = OpenFileByPath(browser_.Drives(), path, EFI_FILE_MODE_READ);
    if (!file) {
        return std::nullopt;
    }
    const PoolBuffer profile = ReadWholeFile(file);
    if (!profile) {
        return kStrProfileUnreadable;
    }
    UINTN size = profile.size();
    void* data = profile.data();
    return DescribeLoadResult(serializer_(kUserProfileApply, &size, &data));
}

void UserProfilePage::SaveProfile() const {
    if (const std::optional<std::u16string> name = AskForFileName(kStrProfileSaveQuestion)) {
        UINTN size = 0;
        void* data = nullptr;
        serializer_(kUserProfileExport, &size, &data);
        Save(*name + kProfileEnding, PoolBuffer::Adopt(data, size).span());
    }
}

void UserProfilePage::ExportSettings() const {
    if (const std::optional<std::u16string> name = AskForFileName(kStrProfileExportQuestion)) {
        if (const std::u16string text = BuildSettingsExport(); !text.empty()) {
            Save(*name + kExportEnding, ContentBytes(text));
        }
    }
}

void UserProfilePage::Save(const std::u16string& name, ByteSpan content) const {
    const std::u16string path = browser_.Folder() + name;
    const SaveResult result = SaveFile(browser_.Drives(), path, content);
    if (result == SaveResult::kSaved) {
        GuiMessageBox(kStrProfileSaved, Format(u"%s %s", TextSource(kStrProfileSavedAs)(), path));
    } else {
        GuiMessageBox(kStrProfileTitle,
                      result == SaveResult::kCannotCreate ? kStrNtfsNotSupported : kStrProfileNotSaved);
    }
}

void UserProfilePage::ExitUserProfile() const {
    if (GuiMessageBox(kStrProfileExitQuestion, u"", MSGBOX_TYPE_YES_NO)) {
        EndModalDialog();
    }
}

}  // namespace

EFI_STATUS RunUserProfile(USER_PROFILE_SERIALIZER serializer) {
    // Other modules can call at any time.
    if (!serializer || !gRun.ShownPage) {
        return EFI_LOAD_ERROR;
    }
    FILE_SYSTEM_LIST drives = BuildFileSystemList();
    if (drives.Usb.empty()) {
        GuiMessageBox(kStrProfileCannotLaunch, kStrProfileNeedsDrive);
        return EFI_LOAD_ERROR;
    }
    gRun.State<UserProfilePage>().Run(std::move(drives), serializer);
    RefreshAllPages();
    return EFI_SUCCESS;
}
