#include "board/modules/serial_port.h"

#include "platform/hardware.h"

namespace {

constexpr UINT16 kTransmitPort = 0x3F8;
constexpr UINT16 kLineStatusPort = kTransmitPort + 5;
constexpr UINT8 kTransmitterEmpty = 0x20;

}  // namespace

void WriteToSerialPort(std::string_view text) {
    const HARDWARE_ACCESS_PROTOCOL& hardware = NativeHardware();
    for (const char c : text) {
        while ((hardware.ReadPort(kLineStatusPort, sizeof(UINT8)) & kTransmitterEmpty) == 0) {
            CpuPause();
        }
        hardware.WritePort(kTransmitPort, sizeof(UINT8), c);
    }
}
