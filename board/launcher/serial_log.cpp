#include "board/launcher/serial_log.h"

#include <algorithm>

#include "board/modules/serial_port.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/status_code.h"

namespace {

constexpr EFI_GUID kSerialIoGuid = Guid("BB25CF6F-F1D4-11D2-9A0C-0090273FC1FD");

struct EFI_RSC_HANDLER_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("86212936-0E76-41C8-A03A-2AF2FC1C39E2");
    using Callback = decltype(EFI_STATUS_CODE_PROTOCOL::ReportStatusCode);

    EFI_STATUS(EFIAPI* Register)(Callback, EFI_TPL);
    EFI_STATUS(EFIAPI* Unregister)(Callback);
};

Event gExitBootServices;

// Lines carry the board's own time, so that a test can time what the firmware did rather than when a busy host
// noticed it.
UINT64 gCounterAtStart = 0;
UINT64 gCounterPerMicrosecond = 0;

void Write(std::string_view text) {
    WriteToSerialPort(text);
}

// Codes arrive at any priority level, so nothing here may allocate.
void WriteHex(UINT32 value) {
    for (int shift = 28; shift >= 0; shift -= 4) {
        Write(std::string_view("0123456789ABCDEF").substr(value >> shift & 0xF, 1));
    }
}

void WriteDecimal(UINT64 value, int digits) {
    char text[20];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    Write({text, static_cast<size_t>(digits)});
}

// "[seconds.microseconds] " since the log started.
void WriteTimeStamp() {
    if (gCounterPerMicrosecond == 0) {
        return;
    }
    const UINT64 microseconds = (ReadTimeStampCounter() - gCounterAtStart) / gCounterPerMicrosecond;
    Write("[");
    WriteDecimal(microseconds / 1'000'000, 5);
    Write(".");
    WriteDecimal(microseconds % 1'000'000, 6);
    Write("] ");
}

// A text may hold its own line ends; each line gets its time, and one that has none at its end still gets one.
void WriteLine(std::string_view text) {
    for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        WriteTimeStamp();
        Write(text.substr(0, end));
        Write("\r\n");
    }
    if (!text.empty()) {
        WriteTimeStamp();
        Write(text);
        Write("\r\n");
    }
}

EFI_STATUS EFIAPI OnStatusCode(UINT32 type, UINT32 value, UINT32, const EFI_GUID* caller,
                               const EFI_STATUS_CODE_DATA* data) {
    const UINT32 kind = type & EFI_STATUS_CODE_TYPE_MASK;
    // The stock firmware's drivers, which name themselves, report progress by the thousand.
    if ((kind == EFI_PROGRESS_CODE && !caller) || kind == EFI_ERROR_CODE) {
        WriteTimeStamp();
        Write(kind == EFI_ERROR_CODE ? "error code " : "progress code ");
        WriteHex(value);
        Write("\r\n");
    } else if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid &&
               size_t{data->HeaderSize} + data->Size >= sizeof(EFI_STATUS_CODE_STRING_DATA)) {
        // Another driver's line may be UTF-16 or missing, which this port cannot print.
        const auto* line = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
        if (line->StringType == EFI_STATUS_CODE_STRING_DATA::kAscii && line->String) {
            WriteLine(line->String);
        }
    }
    return EFI_SUCCESS;
}

}  // namespace

UINT64 CounterToMicroseconds(UINT64 counter) {
    return gCounterPerMicrosecond == 0 ? 0 : counter / gCounterPerMicrosecond;
}

UINT64 LogStartCounter() {
    return gCounterAtStart;
}

bool IsClaimedSerialPort(EFI_HANDLE handle) {
    return HasProtocol(handle, kSerialIoGuid);
}

void ClaimSerialPort() {
    for (EFI_HANDLE port : LocateHandles(kSerialIoGuid)) {
        void* interface = nullptr;
        gBS->OpenProtocol(port, &kSerialIoGuid, &interface, gImageHandle, nullptr, EFI_OPEN_PROTOCOL_EXCLUSIVE);
    }
}

void StartSerialLog() {
    if (const auto* router = LocateProtocol<EFI_RSC_HANDLER_PROTOCOL>()) {
        // A busy host can only lengthen a measurement, so the shortest of several is the truest. The stall's own cost
        // is counted as ticks of the window, so a short window would make every stage read shorter than it was.
        constexpr UINTN kCalibrationMicroseconds = 1'000;
        UINT64 fewest_ticks = UINT64_MAX;
        for (int round = 0; round < 4; ++round) {
            const UINT64 start = ReadTimeStampCounter();
            gBS->Stall(kCalibrationMicroseconds);
            fewest_ticks = std::min(fewest_ticks, ReadTimeStampCounter() - start);
        }
        gCounterPerMicrosecond = std::max<UINT64>(fewest_ticks / kCalibrationMicroseconds, 1);
        gCounterAtStart = ReadTimeStampCounter();
        Write("\r\n");
        router->Register(OnStatusCode, TPL_HIGH_LEVEL);
        gExitBootServices = Event::InGroup(kExitBootServicesEventGroup, [router] { router->Unregister(OnStatusCode); });
    }
}
