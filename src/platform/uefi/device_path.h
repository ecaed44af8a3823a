#pragma once

#include "platform/uefi/types.h"

struct PACKED EFI_DEVICE_PATH_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("09576E91-6D3F-11D2-8E39-00A0C969723B");

    UINT8 Type;
    UINT8 SubType;
    UINT16 Length;
};

// Early firmware used the top bit of a node's type as a flag.
inline constexpr UINT8 kDevicePathTypeMask = 0x7F;

inline constexpr UINT8 HARDWARE_DEVICE_PATH = 0x01;
inline constexpr UINT8 HW_PCI_DP = 0x01;
inline constexpr UINT8 HW_PCCARD_DP = 0x02;
inline constexpr UINT8 HW_MEMMAP_DP = 0x03;
inline constexpr UINT8 HW_VENDOR_DP = 0x04;
inline constexpr UINT8 HW_CONTROLLER_DP = 0x05;

inline constexpr UINT8 ACPI_DEVICE_PATH = 0x02;
inline constexpr UINT8 ACPI_DP = 0x01;

inline constexpr UINT8 MESSAGING_DEVICE_PATH = 0x03;
inline constexpr UINT8 MSG_ATAPI_DP = 0x01;
inline constexpr UINT8 MSG_SCSI_DP = 0x02;
inline constexpr UINT8 MSG_FIBRECHANNEL_DP = 0x03;
inline constexpr UINT8 MSG_1394_DP = 0x04;
inline constexpr UINT8 MSG_USB_DP = 0x05;
inline constexpr UINT8 MSG_I2O_DP = 0x06;
inline constexpr UINT8 MSG_INFINIBAND_DP = 0x09;
inline constexpr UINT8 MSG_VENDOR_DP = 0x0A;
inline constexpr UINT8 MSG_MAC_ADDR_DP = 0x0B;
inline constexpr UINT8 MSG_IPv4_DP = 0x0C;
inline constexpr UINT8 MSG_IPv6_DP = 0x0D;
inline constexpr UINT8 MSG_UART_DP = 0x0E;
inline constexpr UINT8 MSG_USB_CLASS_DP = 0x0F;
inline constexpr UINT8 MSG_USB_WWID_DP = 0x10;
inline constexpr UINT8 MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
inline constexpr UINT8 MSG_SATA_DP = 0x12;
inline constexpr UINT8 MSG_ISCSI_DP = 0x13;
inline constexpr UINT8 MSG_NVME_NAMESPACE_DP = 0x17;

inline constexpr UINT8 MEDIA_DEVICE_PATH = 0x04;
inline constexpr UINT8 MEDIA_HARDDRIVE_DP = 0x01;
inline constexpr UINT8 MEDIA_CDROM_DP = 0x02;
inline constexpr UINT8 MEDIA_VENDOR_DP = 0x03;
inline constexpr UINT8 MEDIA_FILEPATH_DP = 0x04;
inline constexpr UINT8 MEDIA_PROTOCOL_DP = 0x05;
inline constexpr UINT8 MEDIA_PIWG_FW_FILE_DP = 0x06;
inline constexpr UINT8 MEDIA_PIWG_FW_VOL_DP = 0x07;

inline constexpr UINT8 BBS_DEVICE_PATH = 0x05;
inline constexpr UINT8 BBS_BBS_DP = 0x01;

inline constexpr UINT8 END_DEVICE_PATH_TYPE = 0x7F;
inline constexpr UINT8 END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
inline constexpr UINT8 END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

// Every node record starts with its own header, so `PCI_DEVICE_PATH{.Device = 2}` is a complete node.
#define DEVICE_PATH_NODE(record, type, sub_type) EFI_DEVICE_PATH_PROTOCOL Header = {type, sub_type, sizeof(record)}

struct PACKED PCI_DEVICE_PATH {
    DEVICE_PATH_NODE(PCI_DEVICE_PATH, HARDWARE_DEVICE_PATH, HW_PCI_DP);
    UINT8 Function;
    UINT8 Device;
};

struct PACKED VENDOR_DEVICE_PATH {
    DEVICE_PATH_NODE(VENDOR_DEVICE_PATH, HARDWARE_DEVICE_PATH, HW_VENDOR_DP);
    EFI_GUID Guid;
};

inline constexpr UINT32 kPciRootBridgeHid = 0x0A0341D0;

struct PACKED ACPI_HID_DEVICE_PATH {
    DEVICE_PATH_NODE(ACPI_HID_DEVICE_PATH, ACPI_DEVICE_PATH, ACPI_DP);
    UINT32 HID;
    UINT32 UID;
};

struct PACKED ATAPI_DEVICE_PATH {
    DEVICE_PATH_NODE(ATAPI_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_ATAPI_DP);
    UINT8 PrimarySecondary;
    UINT8 SlaveMaster;
    UINT16 Lun;
};

struct PACKED USB_DEVICE_PATH {
    DEVICE_PATH_NODE(USB_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_USB_DP);
    UINT8 ParentPortNumber;
    UINT8 InterfaceNumber;
};

struct PACKED USB_CLASS_DEVICE_PATH {
    DEVICE_PATH_NODE(USB_CLASS_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP);
    UINT16 VendorId;
    UINT16 ProductId;
    UINT8 DeviceClass;
    UINT8 DeviceSubClass;
    UINT8 DeviceProtocol;
};

// The serial number follows as UTF-16.
struct PACKED USB_WWID_DEVICE_PATH {
    DEVICE_PATH_NODE(USB_WWID_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP);
    UINT16 InterfaceNumber;
    UINT16 VendorId;
    UINT16 ProductId;
};

struct PACKED MAC_ADDR_DEVICE_PATH {
    DEVICE_PATH_NODE(MAC_ADDR_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP);
    EFI_MAC_ADDRESS MacAddress;
    UINT8 IfType;
};

struct PACKED SATA_DEVICE_PATH {
    DEVICE_PATH_NODE(SATA_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_SATA_DP);
    UINT16 HBAPortNumber;
    UINT16 PortMultiplierPortNumber;
    UINT16 Lun;
};

struct PACKED NVME_NAMESPACE_DEVICE_PATH {
    DEVICE_PATH_NODE(NVME_NAMESPACE_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP);
    UINT32 NamespaceId;
    UINT64 NamespaceUuid;
};

struct PACKED HARDDRIVE_DEVICE_PATH {
    DEVICE_PATH_NODE(HARDDRIVE_DEVICE_PATH, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP);
    UINT32 PartitionNumber;
    UINT64 PartitionStart;
    UINT64 PartitionSize;
    UINT8 Signature[16];
    UINT8 MBRType;
    UINT8 SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

struct PACKED MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
    DEVICE_PATH_NODE(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP);
    EFI_GUID FvFileName;
};

// An ASCII description follows.
struct PACKED BBS_BBS_DEVICE_PATH {
    DEVICE_PATH_NODE(BBS_BBS_DEVICE_PATH, BBS_DEVICE_PATH, BBS_BBS_DP);
    UINT16 DeviceType;
    UINT16 StatusFlag;
};

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("8B843E20-8132-4852-90CC-551A4E4A7F1C");

    CHAR16*(EFIAPI* ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN DisplayOnly, BOOLEAN Shortcuts);
    CHAR16*(EFIAPI* ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN DisplayOnly, BOOLEAN Shortcuts);
};
