#include "boot/services/setup_services.h"

#include "boot/setup_front_end.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/exit_actions.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"

namespace {
namespace service {

EFI_STATUS EFIAPI GetVariableTables(SETUP_VARIABLE_TABLES* tables) {
    if (!tables) {
        return EFI_INVALID_PARAMETER;
    }
    *tables = {gVariableCache.Entries(), ExportVariableList()};
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteVariable(UINT32 index, const void* data, UINTN size) {
    return data ? WriteVariableByIndex(index, {static_cast<const UINT8*>(data), size}) : EFI_INVALID_PARAMETER;
}

void* EFIAPI ReadVariable(UINT32 index, UINTN* size) {
    PoolBuffer value = ReadVariableByIndex(index);
    if (size) {
        *size = value.size();
    }
    return value.Release();
}

UINT8 EFIAPI MessageBox(const MSGBOX_REQUEST* request, UINT8 type) {
    const auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
    if (!post_manager || !request) {
        return kMessageBoxFailed;
    }
    const std::u16string title = GetHiiString(request->HiiHandle, request->TitleId).value_or(u"");
    const std::u16string message = GetHiiString(request->HiiHandle, request->MessageId).value_or(u"");
    UINT8 button = kMessageBoxFailed;
    const EFI_STATUS status = post_manager->DisplayMsgBox(title.c_str(), message.c_str(), type, &button);
    return EFI_ERROR(status) ? kMessageBoxFailed : button;
}

EFI_STATUS EFIAPI FindVariable(const CHAR16* name, const EFI_GUID* guid, void** data, UINTN* size) {
    if (!name || !guid || !data) {
        return EFI_INVALID_PARAMETER;
    }
    // A released cache lends nothing; in a live one a variable that has no value yet is found, with a size of 0.
    for (UINT32 index = 0; gVariableCache.Exists() && index < gVariableList.size(); ++index) {
        if (gVariableList[index].Guid == *guid && gVariableList[index].Name == std::u16string_view(name)) {
            const std::span<UINT8> value = gVariableCache[index];
            *data = value.data();
            if (size) {
                *size = value.size();
            }
            return EFI_SUCCESS;
        }
    }
    return EFI_NOT_FOUND;
}

UINT64 EFIAPI GetUiBusyFlags() {
    return gSetupFrontEnd ? gSetupFrontEnd->GetUiBusyFlags() : 0;
}

UINT64 EFIAPI Reserved() {
    return 0;
}

EFI_STATUS EFIAPI EditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID message, CHAR16* buffer,
                          UINTN max_length) {
    if (!gSetupFrontEnd) {
        return EFI_NOT_READY;
    }
    gSetupFrontEnd->EditBox(handle, title, message, buffer, max_length);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RunUserProfile(USER_PROFILE_SERIALIZER serializer) {
    return gSetupFrontEnd ? gSetupFrontEnd->RunUserProfile(serializer) : EFI_LOAD_ERROR;
}

EFI_STATUS EFIAPI LoadStandardDefaults() {
    if (!gVariableCache.Exists() || !gStdDefaults.Exists()) {
        return EFI_NOT_READY;
    }
    LoadDefaults(gStdDefaults);
    return EFI_SUCCESS;
}

}  // namespace service

SETUP_SERVICES_PROTOCOL gSetupServicesInterface{
    .GetVariableTables = service::GetVariableTables,
    .WriteVariableByIndex = service::WriteVariable,
    .ReadVariableByIndex = service::ReadVariable,
    .MessageBox = service::MessageBox,
    .FindCachedVariable = service::FindVariable,
    .GetUiBusyFlags = service::GetUiBusyFlags,
    .Reserved = service::Reserved,
    .EditBox = service::EditBox,
    .RunUserProfile = service::RunUserProfile,
    .LoadStandardDefaults = service::LoadStandardDefaults,
};

}  // namespace

void InstallSetupServices() {
    // When setup starts a second time the protocol is there already, and this fails harmlessly.
    InstallProtocol(&gSetupServicesInterface, &gImageHandle);
    SignalGuid(kSetupServicesReadyGuid);
}

std::span<UINT8> FindCachedVariable(std::u16string_view name, const EFI_GUID& guid, size_t minimum_size) {
    for (UINT32 index = 0; index < gVariableList.size(); ++index) {
        if (gVariableList[index].Guid == guid && gVariableList[index].Name == name) {
            const std::span<UINT8> value = gVariableCache[index];
            return value.size() >= minimum_size ? value : std::span<UINT8>();
        }
    }
    return {};
}
