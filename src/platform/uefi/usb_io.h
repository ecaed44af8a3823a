#pragma once

#include "platform/uefi/types.h"

struct PACKED EFI_USB_DEVICE_REQUEST {
    UINT8 RequestType;
    UINT8 Request;
    UINT16 Value;
    UINT16 Index;
    UINT16 Length;
};

struct PACKED EFI_USB_DEVICE_DESCRIPTOR {
    UINT8 Length;
    UINT8 DescriptorType;
    UINT16 BcdUSB;
    UINT8 DeviceClass;
    UINT8 DeviceSubClass;
    UINT8 DeviceProtocol;
    UINT8 MaxPacketSize0;
    UINT16 IdVendor;
    UINT16 IdProduct;
    UINT16 BcdDevice;
    UINT8 StrManufacturer;
    UINT8 StrProduct;
    UINT8 StrSerialNumber;
    UINT8 NumConfigurations;
};
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct PACKED EFI_USB_INTERFACE_DESCRIPTOR {
    UINT8 Length;
    UINT8 DescriptorType;
    UINT8 InterfaceNumber;
    UINT8 AlternateSetting;
    UINT8 NumEndpoints;
    UINT8 InterfaceClass;
    UINT8 InterfaceSubClass;
    UINT8 InterfaceProtocol;
    UINT8 Interface;
};

struct PACKED EFI_USB_ENDPOINT_DESCRIPTOR {
    UINT8 Length;
    UINT8 DescriptorType;
    UINT8 EndpointAddress;
    UINT8 Attributes;
    UINT16 MaxPacketSize;
    UINT8 Interval;
};

enum EFI_USB_DATA_DIRECTION : UINT32 { EfiUsbDataIn, EfiUsbDataOut, EfiUsbNoData };

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS(EFIAPI*)(void* Data, UINTN Length, void* Context, UINT32 Status);

struct EFI_USB_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75");
    using Self = EFI_USB_IO_PROTOCOL;

    EFI_STATUS(EFIAPI* UsbControlTransfer)(Self*, EFI_USB_DEVICE_REQUEST*, EFI_USB_DATA_DIRECTION, UINT32 Timeout,
                                           void* Data, UINTN Length, UINT32* Status);
    void* UsbBulkTransfer;
    EFI_STATUS(EFIAPI* UsbAsyncInterruptTransfer)(Self*, UINT8 Endpoint, BOOLEAN IsNewTransfer, UINTN Interval,
                                                  UINTN Length, EFI_ASYNC_USB_TRANSFER_CALLBACK, void* Context);
    void* UsbSyncInterruptTransfer;
    void* UsbIsochronousTransfer;
    void* UsbAsyncIsochronousTransfer;
    EFI_STATUS(EFIAPI* UsbGetDeviceDescriptor)(Self*, EFI_USB_DEVICE_DESCRIPTOR*);
    void* UsbGetConfigDescriptor;
    EFI_STATUS(EFIAPI* UsbGetInterfaceDescriptor)(Self*, EFI_USB_INTERFACE_DESCRIPTOR*);
    EFI_STATUS(EFIAPI* UsbGetEndpointDescriptor)(Self*, UINT8 Index, EFI_USB_ENDPOINT_DESCRIPTOR*);
    // The caller frees the string. The table of languages stays the driver's; its size is in bytes.
    EFI_STATUS(EFIAPI* UsbGetStringDescriptor)(Self*, UINT16 Language, UINT8 Index, CHAR16** String);
    EFI_STATUS(EFIAPI* UsbGetSupportedLanguages)(Self*, UINT16** Languages, UINT16* TableSize);
    void* UsbPortReset;
};
