#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// What the buttons are doing, as GetButtonCode reports it.
enum POINTER_BUTTON_CODE : UINT32 {
    POINTER_CODE_NONE = 0,
    POINTER_CODE_SECONDARY = 1,
    POINTER_CODE_THIRD = 4,
    POINTER_CODE_PRIMARY = 6,
    POINTER_CODE_WHEEL_UP = 7,
    POINTER_CODE_WHEEL_DOWN = 10,
};

// For Start: the kinds of device to listen to.
inline constexpr UINT32 kPointerRelativeDevices = 1;
inline constexpr UINT32 kPointerAbsoluteDevices = 2;
inline constexpr UINT32 kPointerAllDevices = kPointerRelativeDevices | kPointerAbsoluteDevices;

// For SetSpeed: pixels for each count of a relative device. At 0 the pointer stands still and its buttons are ignored.
inline constexpr UINT32 kPointerSpeedFrozen = 0;
inline constexpr UINT32 kPointerSpeedNormal = 2;

// The board's pointer module: all mice and tablets as one pointer in screen pixels.
struct POINTER_DEVICE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("C7A7030C-C3D8-45EE-BED9-5D9E76762953");
    using Operation = EFI_STATUS(EFIAPI*)(POINTER_DEVICE_PROTOCOL* self);

    BOOLEAN Present;  // A device is attached.
    // Takes the next change from the devices; position and button code then hold until the next call.
    Operation Update;
    EFI_STATUS(EFIAPI* SetScreenArea)(POINTER_DEVICE_PROTOCOL* self, INT32 x, INT32 y, INT32 width, INT32 height);
    Operation Resume;
    // Reports are dropped until Resume.
    Operation Suspend;
    void* Reserved5;
    EFI_STATUS(EFIAPI* GetPosition)(POINTER_DEVICE_PROTOCOL* self, INT32* x, INT32* y, INT32* z);
    void* Reserved7;
    EFI_STATUS(EFIAPI* Start)(POINTER_DEVICE_PROTOCOL* self, UINT32 devices);
    EFI_STATUS(EFIAPI* GetButtonCode)(POINTER_DEVICE_PROTOCOL* self, UINT32* code);
    void* Reserved10[2];
    // Gives the devices back, for whatever runs next.
    Operation Stop;
    void* Reserved13[3];
    EFI_STATUS(EFIAPI* SetSpeed)(POINTER_DEVICE_PROTOCOL* self, UINT32 speed);
    void* Reserved17[2];
    // A press or drag is in progress.
    BOOLEAN(EFIAPI* IsBusy)(POINTER_DEVICE_PROTOCOL* self);
    // Housekeeping, once in each pass of the main loop: takes up devices that were plugged in since Start.
    Operation Service;
};

static_assert(offsetof(POINTER_DEVICE_PROTOCOL, GetPosition) == 6 * sizeof(void*));
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, Stop) == 12 * sizeof(void*));
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, SetSpeed) == 16 * sizeof(void*));
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, Service) == 0xA0);
