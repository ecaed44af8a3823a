#include "board/modules/forms/form_set.h"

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

void SetText(EFI_HII_HANDLE forms, EFI_STRING_ID id, const std::u16string& text) {
    if (const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>()) {
        strings->SetString(strings, forms, id, "en-US", text.c_str(), nullptr);
    }
}
