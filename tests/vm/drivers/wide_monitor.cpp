// Gives the display a monitor that prefers 1920 x 1080, and reports the BGRT as an operating system would find it.

#include "platform/image_main.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"

namespace {

constexpr EFI_GUID kAcpiTableGuid = Guid("8868E871-E4F1-11D3-BC22-0080C73C8881");
constexpr size_t kXsdtAddressOffset = 24;
constexpr size_t kTableHeaderSize = 36;
constexpr size_t kImageAddressOffset = 40;
constexpr size_t kBmpHeaderSize = 54;

// Global, like the protocol that points to it, because both are still read after ImageMain
// returns.
UINT8 gEdid[128];
EFI_EDID_ACTIVE_PROTOCOL gMonitor{sizeof(gEdid), gEdid};
Event gTimer;
// A copy of the BGRT as last traced, against which later passes compare.
Bytes gReported;

ByteSpan MemoryAt(UINT64 address, size_t size) {
    return {reinterpret_cast<const UINT8*>(address), size};
}

// Reads the table's own length, at offset 4 of its header, and then spans that many bytes.
ByteSpan TableAt(UINT64 address) {
    return MemoryAt(address, *Load<UINT32>(MemoryAt(address, kTableHeaderSize), 4));
}

std::string Hex(ByteSpan bytes) {
    std::string text;
    for (const UINT8 byte : bytes) {
        text += Format("%02X", byte);
    }
    return text;
}

// Goes from the root pointer to the XSDT, whose 8-byte entries after the 36-byte header are table
// addresses. A BGRT is traced with the start of its image when it differs from the last one, while
// the closing line appears on every pass.
void ReportChangedBgrt() {
    const auto root = reinterpret_cast<UINT64>(GetConfigurationTable(kAcpiTableGuid));
    const ByteSpan xsdt = TableAt(*Load<UINT64>(MemoryAt(root + kXsdtAddressOffset, sizeof(UINT64))));
    for (const UINT64 address : LoadArray<UINT64>(Tail(xsdt, kTableHeaderSize))) {
        const ByteSpan table = TableAt(address);
        if (LoadString8(table.first(4)) == "BGRT" && !Equal(table, gReported)) {
            gReported = ToBytes(table);
            Trace("bgrt %a %a.", Hex(table), Hex(MemoryAt(*Load<UINT64>(table, kImageAddressOffset), kBmpHeaderSize)));
        }
    }
    Trace("tables read");
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    gEdid[24] = 0x02;  // The first detailed timing is the preferred one.
    // Low bytes and high nibbles combine: 0x80 with the 7 of 0x70 gives 0x780, 1920 across, and
    // 0x38 with the 4 of 0x40 gives 0x438, 1080 down.
    StoreBytes(gEdid, 56, Bytes{0x80, 0x00, 0x70, 0x38, 0x00, 0x40});
    for (EFI_HANDLE handle : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
        // Graphics handles without a device path are passed over.
        if (HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
            InstallProtocol(&gMonitor, &handle);
        }
    }
    gTimer = Event::Periodic(std::chrono::milliseconds(200), ReportChangedBgrt);
    return EFI_SUCCESS;
}
