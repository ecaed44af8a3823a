#include "platform/status_code.h"

#include "platform/services.h"

namespace {

void Report(UINT32 type, UINT32 value, const EFI_STATUS_CODE_DATA* data) {
    if (const auto* status_codes = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>()) {
        status_codes->ReportStatusCode(type, value, 0, nullptr, data);
    }
}

}  // namespace

void ReportStatusCode(UINT32 type, UINT32 value) {
    Report(type, value, nullptr);
}

void TraceLine(const std::string& line) {
    using Data = EFI_STATUS_CODE_STRING_DATA;
    constexpr UINT16 kHeaderSize = sizeof(EFI_STATUS_CODE_DATA);
    const Data data{{kHeaderSize, sizeof(Data) - kHeaderSize, Data::kGuid}, Data::kAscii, line.c_str()};
    Report(EFI_DEBUG_CODE, 0, &data.DataHeader);
}
