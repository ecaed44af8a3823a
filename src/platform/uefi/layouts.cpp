// Layouts that other firmware modules share with us, and that no other check would catch when one slips: a wrong
// offset here reads a neighbouring field or calls a neighbouring service without any error.

#include <cstddef>

#include "platform/hob.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/pci_root_bridge.h"

// Device path nodes: the header's length is taken from sizeof, so a padded record writes a wrong path.
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);
static_assert(sizeof(PCI_DEVICE_PATH) == 6 && sizeof(VENDOR_DEVICE_PATH) == 20);
static_assert(sizeof(ACPI_HID_DEVICE_PATH) == 12 && sizeof(ATAPI_DEVICE_PATH) == 8);
static_assert(sizeof(USB_DEVICE_PATH) == 6 && sizeof(USB_CLASS_DEVICE_PATH) == 11);
static_assert(sizeof(USB_WWID_DEVICE_PATH) == 10 && sizeof(MAC_ADDR_DEVICE_PATH) == 37);
static_assert(sizeof(SATA_DEVICE_PATH) == 10 && sizeof(NVME_NAMESPACE_DEVICE_PATH) == 16);
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20 && sizeof(BBS_BBS_DEVICE_PATH) == 8);

// Headers read out of volumes, package lists and the HOB list.
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4 && sizeof(EFI_HII_PACKAGE_HEADER) == 4);
static_assert(sizeof(EFI_HOB_GENERIC_HEADER) == 8 && sizeof(EFI_HOB_UEFI_CAPSULE) == 24);

// Records that the services fill in.
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) == 4);
static_assert(offsetof(EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE, FrameBufferBase) == 24);
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE) == 40);
static_assert(sizeof(SIMPLE_TEXT_OUTPUT_MODE) == 24);
static_assert(sizeof(EFI_SIMPLE_POINTER_STATE) == 16 && sizeof(EFI_SIMPLE_POINTER_MODE) == 32);
static_assert(offsetof(EFI_FONT_DISPLAY_INFO, FontInfo) == 12 && sizeof(EFI_IMAGE_OUTPUT) == 16);
static_assert(sizeof(EFI_HII_ROW_INFO) == 40);

// Protocol tables: each member's place is its identity.
static_assert(offsetof(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL, Mode) == 72);
static_assert(offsetof(EFI_SIMPLE_POINTER_PROTOCOL, Mode) == 24);
static_assert(offsetof(EFI_GRAPHICS_OUTPUT_PROTOCOL, Mode) == 24);
static_assert(offsetof(EFI_FIRMWARE_VOLUME2_PROTOCOL, ReadSection) == 24);
static_assert(offsetof(EFI_FIRMWARE_VOLUME2_PROTOCOL, GetNextFile) == 40);
static_assert(offsetof(EFI_FIRMWARE_VOLUME2_PROTOCOL, ParentHandle) == 56);
static_assert(sizeof(EFI_FIRMWARE_VOLUME2_PROTOCOL) == 80);
static_assert(offsetof(EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL, GetPhysicalAddress) == 16);
static_assert(offsetof(EFI_HII_DATABASE_PROTOCOL, RegisterPackageNotify) == 40);
static_assert(offsetof(EFI_HII_DATABASE_PROTOCOL, GetPackageListHandle) == 80);
static_assert(offsetof(EFI_HII_STRING_PROTOCOL, GetSecondaryLanguages) == 32);
static_assert(offsetof(EFI_HII_FONT_PROTOCOL, GetGlyph) == 16);
static_assert(offsetof(EFI_HII_CONFIG_ROUTING_PROTOCOL, ConfigToBlock) == 32);
static_assert(offsetof(EFI_HII_CONFIG_ACCESS_PROTOCOL, Callback) == 16);
static_assert(offsetof(EFI_FORM_BROWSER2_PROTOCOL, BrowserCallback) == 8);
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, Pci) == 56);
