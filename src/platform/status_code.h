#pragma once

#include "platform/print.h"
#include "platform/uefi/types.h"

inline constexpr UINT32 EFI_PROGRESS_CODE = 0x01;
inline constexpr UINT32 EFI_ERROR_CODE = 0x02;
inline constexpr UINT32 EFI_DEBUG_CODE = 0x03;
inline constexpr UINT32 EFI_STATUS_CODE_TYPE_MASK = 0xFF;
inline constexpr UINT32 EFI_ERROR_MAJOR = 0x80000000;

struct EFI_STATUS_CODE_DATA {
    UINT16 HeaderSize;
    UINT16 Size;
    EFI_GUID Type;
};

// The data of a debug code that carries an ASCII line.
struct EFI_STATUS_CODE_STRING_DATA {
    static constexpr EFI_GUID kGuid = Guid("92D11080-496F-4D95-BE7E-037488382B0A");
    static constexpr UINT32 kAscii = 0;

    EFI_STATUS_CODE_DATA DataHeader;
    UINT32 StringType;
    const CHAR8* String;
};
static_assert(offsetof(EFI_STATUS_CODE_STRING_DATA, String) == 24);

struct EFI_STATUS_CODE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("D2B2B828-0826-48A7-B3DF-983C006024F0");

    EFI_STATUS(EFIAPI* ReportStatusCode)(UINT32 Type, UINT32 Value, UINT32 Instance, const EFI_GUID* CallerId,
                                         const EFI_STATUS_CODE_DATA* Data);
};

void ReportStatusCode(UINT32 type, UINT32 value);

// One line, without its line end, on the debug channel.
void TraceLine(const std::string& line);

template <typename... Arguments>
void Trace(std::string_view format, const Arguments&... arguments) {
    TraceLine(Format(format, arguments...));
}
