#include "board/modules/forms/form_set.h"

#include <vector>

#include "platform/services.h"
#include "platform/status_code.h"

EFI_STATUS EFIAPI ExtractNoConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16* request, const CHAR16** progress,
                                  CHAR16**) {
    if (progress) {
        *progress = request;
    }
    return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteNoConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* configuration,
                                const CHAR16** progress) {
    return ExtractNoConfig(self, configuration, progress, nullptr);
}

EFI_HII_HANDLE PublishFormSet(const UINT8* package_list, const DevicePath& path,
                              const EFI_HII_CONFIG_ACCESS_PROTOCOL& access) {
    EFI_HANDLE driver = nullptr;
    InstallProtocol(path.get(), &driver);
    InstallProtocol(&access, &driver);

    const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list);
    EFI_HII_HANDLE forms = nullptr;
    if (!database || !packages || EFI_ERROR(database->NewPackageList(database, packages, driver, &forms))) {
        Trace("Cannot publish the forms");
    }
    return forms;
}

namespace {

constexpr CHAR8 kTextLanguage[] = "en-US";

// Room for one character more than `text` and the end, so that a longer string does not fit and is not taken for the
// same.
bool HoldsText(const EFI_HII_STRING_PROTOCOL& strings, EFI_HII_HANDLE forms, EFI_STRING_ID id,
               const std::u16string& text) {
    std::vector<CHAR16> held(text.size() + 2, u'\0');
    UINTN size = held.size() * sizeof(CHAR16);
    return !EFI_ERROR(strings.GetString(&strings, kTextLanguage, forms, id, held.data(), &size, nullptr)) &&
           std::u16string_view(held.data()) == text;
}

}  // namespace

void SetText(EFI_HII_HANDLE forms, EFI_STRING_ID id, const std::u16string& text) {
    if (const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>()) {
        strings->SetString(strings, forms, id, kTextLanguage, text.c_str(), nullptr);
    }
}

void SetTextUnlessHeld(EFI_HII_HANDLE forms, EFI_STRING_ID id, const std::u16string& text) {
    const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
    if (strings && !HoldsText(*strings, forms, id, text)) {
        strings->SetString(strings, forms, id, kTextLanguage, text.c_str(), nullptr);
    }
}
