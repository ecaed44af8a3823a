#include "tests/support/uefi/status_codes.h"

#include "tests/support/uefi/binding.h"

FakeStatusCodes::FakeStatusCodes() {
    BIND_SERVICE(static_cast<EFI_STATUS_CODE_PROTOCOL&>(*this), ReportStatusCode);
}

EFI_STATUS FakeStatusCodes::ReportStatusCode(UINT32 type, UINT32 value, UINT32, const EFI_GUID*,
                                             const EFI_STATUS_CODE_DATA* data) {
    type &= EFI_STATUS_CODE_TYPE_MASK;
    if (type != EFI_DEBUG_CODE) {
        (type == EFI_PROGRESS_CODE ? progress : errors).push_back(value);
    } else if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid) {
        trace += reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data)->String;
        trace += '\n';
    }
    return EFI_SUCCESS;
}
