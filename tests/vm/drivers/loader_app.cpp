// Stands in for an operating system's loader: says from where it was started and when, and keeps the machine.

#include <algorithm>
#include <string_view>

#include "board/modules/serial_port.h"
#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "platform/variables.h"

namespace {

constexpr UINTN kCalibrationMicroseconds = 1'000;

// The time-stamp counter runs from when the emulator starts the machine, so it tells the benchmark how long any
// firmware took to get here.
void ReportEntryTime(UINT64 entry) {
    UINT64 fewest_ticks = UINT64_MAX;
    for (int round = 0; round < 4; ++round) {
        const UINT64 start = ReadTimeStampCounter();
        gBS->Stall(kCalibrationMicroseconds);
        fewest_ticks = std::min(fewest_ticks, ReadTimeStampCounter() - start);
    }
    const UINT64 per_microsecond = std::max<UINT64>(fewest_ticks / kCalibrationMicroseconds, 1);
    // Straight to the port: under the stock firmware alone nobody writes debug lines there.
    WriteToSerialPort(Format("\r\nentry: %d us after power-on\r\n", entry / per_microsecond));
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    const UINT64 entry = ReadTimeStampCounter();
    const UINT16 option = ReadVariableAs<UINT16>({u"BootCurrent", kGlobalVariableGuid}).value_or(0xFFFF);
    gST->ConOut->OutputString(gST->ConOut, u"The test loader is running.\r\n");
    Trace("loader: started as Boot%04X", option);
    ReportEntryTime(entry);
    Halt();
}
