#include "board/launcher/board_variables.h"

#include <algorithm>
#include <string_view>

#include "languages.h"
#include "platform/services.h"
#include "platform/variables.h"

namespace {

// The stock firmware write-protects its own list, so readers are given setup's, kLanguageCodes, instead.

// The stock firmware overwrites these at every start. Their true values are kept under kMirrorGuid.
constexpr const CHAR16* kMirrored[] = {u"Timeout", u"PlatformLang"};
constexpr EFI_GUID kMirrorGuid = Guid("7D1F3B58-A6C2-4E90-B47D-08E5C93A61F2");

EFI_RUNTIME_SERVICES gStock;
Event gExitBootServices;

bool IsGlobal(const CHAR16* name, const EFI_GUID* guid, std::u16string_view wanted) {
    return name && guid && *guid == kGlobalVariableGuid && name == wanted;
}

EFI_STATUS EFIAPI GetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* size, void* data) {
    if (!size || !IsGlobal(name, guid, u"PlatformLangCodes")) {
        return gStock.GetVariable(name, guid, attributes, size, data);
    }
    if (attributes) {
        *attributes = kVolatileRuntime;
    }
    if (std::exchange(*size, sizeof(kLanguageCodes)) < sizeof(kLanguageCodes)) {
        return EFI_BUFFER_TOO_SMALL;
    }
    if (!data) {
        return EFI_INVALID_PARAMETER;
    }
    std::ranges::copy(kLanguageCodes, static_cast<char*>(data));
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN size,
                              const void* data) {
    const EFI_STATUS status = gStock.SetVariable(name, guid, attributes, size, data);
    if (!EFI_ERROR(status) &&
        std::ranges::any_of(kMirrored, [&](auto wanted) { return IsGlobal(name, guid, wanted); })) {
        gStock.SetVariable(name, &kMirrorGuid, attributes, size, data);
    }
    return status;
}

// Each variable is written only where it differs from what it must be: every boot comes here, and a write costs
// milliseconds of the emulated flash.
void Settle(const VariableId& id, const std::optional<Bytes>& wanted) {
    UINT32 attributes = 0;
    const std::optional<Bytes> current = ReadVariable(id, &attributes);
    if (current == wanted && (!wanted || attributes == kPersistentRuntime)) {
        return;
    }
    if (wanted) {
        WriteVariable(id, kPersistentRuntime, *wanted);
    } else {
        DeleteVariable(id);
    }
}

void RestoreMirroredVariables() {
    // A board that has never saved a time-out uses its default, not the stock firmware's zero; and the stock
    // firmware's "en" is not among the board's languages.
    Settle({u"Timeout", kGlobalVariableGuid}, ReadVariable({u"Timeout", kMirrorGuid}));
    Settle({u"PlatformLang", kGlobalVariableGuid},
           ReadVariable({u"PlatformLang", kMirrorGuid}).value_or(ToBytes(BytesOf("en-US"))));
}

void Route(decltype(gStock.GetVariable) get, decltype(gStock.SetVariable) set) {
    gRT->GetVariable = get;
    gRT->SetVariable = set;
    gRT->Hdr.CRC32 = 0;
    gRT->Hdr.CRC32 = Crc32(BytesOf(*gRT));
}

}  // namespace

void TakeOverBoardVariables() {
    RestoreMirroredVariables();
    gStock = *gRT;
    Route(GetVariable, SetVariable);
    // This image's memory goes to the operating system.
    gExitBootServices =
        Event::InGroup(kExitBootServicesEventGroup, [] { Route(gStock.GetVariable, gStock.SetVariable); });
}
