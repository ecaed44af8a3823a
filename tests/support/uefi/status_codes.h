#pragma once

#include <string>
#include <vector>

#include "platform/status_code.h"

// Records what is reported through the status-code protocol.
class FakeStatusCodes : public EFI_STATUS_CODE_PROTOCOL {
public:
    FakeStatusCodes();

    std::vector<UINT32> progress;
    std::vector<UINT32> errors;
    // The debug lines, each ended by a line feed.
    std::string trace;

private:
    EFI_STATUS ReportStatusCode(UINT32 type, UINT32 value, UINT32, const EFI_GUID*, const EFI_STATUS_CODE_DATA* data);
};
