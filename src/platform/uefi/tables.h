#pragma once

#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct EFI_TABLE_HEADER {
    UINT64 Signature;
    UINT32 Revision;
    UINT32 HeaderSize;
    UINT32 CRC32;
    UINT32 Reserved;
};

inline constexpr EFI_TPL TPL_APPLICATION = 4;
inline constexpr EFI_TPL TPL_CALLBACK = 8;
inline constexpr EFI_TPL TPL_NOTIFY = 16;
inline constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

inline constexpr UINT32 EVT_TIMER = 0x80000000;
inline constexpr UINT32 EVT_NOTIFY_WAIT = 0x100;
inline constexpr UINT32 EVT_NOTIFY_SIGNAL = 0x200;

inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
inline constexpr UINT32 EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

inline constexpr UINT32 EFI_VARIABLE_NON_VOLATILE = 0x01;
inline constexpr UINT32 EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
inline constexpr UINT32 EFI_VARIABLE_RUNTIME_ACCESS = 0x04;

inline constexpr UINTN EFI_PAGE_SIZE = 4096;

inline constexpr EFI_GUID kReadyToBootEventGroup = Guid("7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B");
inline constexpr EFI_GUID kExitBootServicesEventGroup = Guid("27ABF055-B1B8-4C26-8048-748F37BAA2DF");

enum EFI_ALLOCATE_TYPE : UINT32 { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };

enum EFI_MEMORY_TYPE : UINT32 {
    EfiReservedMemoryType,
    EfiLoaderCode,
    EfiLoaderData,
    EfiBootServicesCode,
    EfiBootServicesData,
    EfiRuntimeServicesCode,
    EfiRuntimeServicesData,
    EfiConventionalMemory,
    EfiUnusableMemory,
    EfiACPIReclaimMemory,
    EfiACPIMemoryNVS,
};

enum EFI_TIMER_DELAY : UINT32 { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_INTERFACE_TYPE : UINT32 { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : UINT32 { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_RESET_TYPE : UINT32 { EfiResetCold, EfiResetWarm, EfiResetShutdown, EfiResetPlatformSpecific };

using EFI_EVENT_NOTIFY = void(EFIAPI*)(EFI_EVENT Event, void* Context);

struct EFI_MEMORY_DESCRIPTOR {
    UINT32 Type;
    EFI_PHYSICAL_ADDRESS PhysicalStart;
    UINT64 VirtualStart;
    UINT64 NumberOfPages;
    UINT64 Attribute;
};

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
    EFI_HANDLE AgentHandle;
    EFI_HANDLE ControllerHandle;
    UINT32 Attributes;
    UINT32 OpenCount;
};

struct EFI_BOOT_SERVICES {
    EFI_TABLE_HEADER Hdr;
    EFI_TPL(EFIAPI* RaiseTPL)(EFI_TPL NewTpl);
    void(EFIAPI* RestoreTPL)(EFI_TPL OldTpl);
    EFI_STATUS(EFIAPI* AllocatePages)(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE, UINTN Pages, EFI_PHYSICAL_ADDRESS* Memory);
    EFI_STATUS(EFIAPI* FreePages)(EFI_PHYSICAL_ADDRESS Memory, UINTN Pages);
    EFI_STATUS(EFIAPI* GetMemoryMap)(UINTN* Size, EFI_MEMORY_DESCRIPTOR* Map, UINTN* Key, UINTN* DescriptorSize,
                                     UINT32* DescriptorVersion);
    EFI_STATUS(EFIAPI* AllocatePool)(EFI_MEMORY_TYPE, UINTN Size, void** Buffer);
    EFI_STATUS(EFIAPI* FreePool)(void* Buffer);
    EFI_STATUS(EFIAPI* CreateEvent)(UINT32 Type, EFI_TPL, EFI_EVENT_NOTIFY, void* Context, EFI_EVENT* Event);
    EFI_STATUS(EFIAPI* SetTimer)(EFI_EVENT, EFI_TIMER_DELAY, UINT64 TriggerTime);
    EFI_STATUS(EFIAPI* WaitForEvent)(UINTN Count, EFI_EVENT* Events, UINTN* Index);
    EFI_STATUS(EFIAPI* SignalEvent)(EFI_EVENT);
    EFI_STATUS(EFIAPI* CloseEvent)(EFI_EVENT);
    EFI_STATUS(EFIAPI* CheckEvent)(EFI_EVENT);
    EFI_STATUS(EFIAPI* InstallProtocolInterface)(EFI_HANDLE*, const EFI_GUID*, EFI_INTERFACE_TYPE, void* Interface);
    EFI_STATUS(EFIAPI* ReinstallProtocolInterface)(EFI_HANDLE, const EFI_GUID*, void* Old, void* New);
    EFI_STATUS(EFIAPI* UninstallProtocolInterface)(EFI_HANDLE, const EFI_GUID*, void* Interface);
    EFI_STATUS(EFIAPI* HandleProtocol)(EFI_HANDLE, const EFI_GUID*, void** Interface);
    void* Reserved;
    EFI_STATUS(EFIAPI* RegisterProtocolNotify)(const EFI_GUID*, EFI_EVENT, void** Registration);
    EFI_STATUS(EFIAPI* LocateHandle)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* Key, UINTN* Size, EFI_HANDLE*);
    EFI_STATUS(EFIAPI* LocateDevicePath)(const EFI_GUID*, const EFI_DEVICE_PATH_PROTOCOL** Path, EFI_HANDLE* Device);
    EFI_STATUS(EFIAPI* InstallConfigurationTable)(const EFI_GUID*, void* Table);
    EFI_STATUS(EFIAPI* LoadImage)(BOOLEAN BootPolicy, EFI_HANDLE Parent, const EFI_DEVICE_PATH_PROTOCOL* Path,
                                  const void* Source, UINTN SourceSize, EFI_HANDLE* Image);
    EFI_STATUS(EFIAPI* StartImage)(EFI_HANDLE Image, UINTN* ExitDataSize, CHAR16** ExitData);
    EFI_STATUS(EFIAPI* Exit)(EFI_HANDLE Image, EFI_STATUS, UINTN ExitDataSize, CHAR16* ExitData);
    EFI_STATUS(EFIAPI* UnloadImage)(EFI_HANDLE Image);
    EFI_STATUS(EFIAPI* ExitBootServices)(EFI_HANDLE Image, UINTN MapKey);
    EFI_STATUS(EFIAPI* GetNextMonotonicCount)(UINT64* Count);
    EFI_STATUS(EFIAPI* Stall)(UINTN Microseconds);
    EFI_STATUS(EFIAPI* SetWatchdogTimer)(UINTN Timeout, UINT64 Code, UINTN DataSize, const CHAR16* Data);
    EFI_STATUS(EFIAPI* ConnectController)(EFI_HANDLE Controller, EFI_HANDLE* Drivers,
                                          const EFI_DEVICE_PATH_PROTOCOL* RemainingPath, BOOLEAN Recursive);
    EFI_STATUS(EFIAPI* DisconnectController)(EFI_HANDLE Controller, EFI_HANDLE Driver, EFI_HANDLE Child);
    EFI_STATUS(EFIAPI* OpenProtocol)(EFI_HANDLE, const EFI_GUID*, void** Interface, EFI_HANDLE Agent,
                                     EFI_HANDLE Controller, UINT32 Attributes);
    EFI_STATUS(EFIAPI* CloseProtocol)(EFI_HANDLE, const EFI_GUID*, EFI_HANDLE Agent, EFI_HANDLE Controller);
    EFI_STATUS(EFIAPI* OpenProtocolInformation)(EFI_HANDLE, const EFI_GUID*,
                                                EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** Entries, UINTN* Count);
    EFI_STATUS(EFIAPI* ProtocolsPerHandle)(EFI_HANDLE, EFI_GUID*** Protocols, UINTN* Count);
    EFI_STATUS(EFIAPI* LocateHandleBuffer)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* Key, UINTN* Count,
                                           EFI_HANDLE** Handles);
    EFI_STATUS(EFIAPI* LocateProtocol)(const EFI_GUID*, void* Registration, void** Interface);
    EFI_STATUS(EFIAPI* InstallMultipleProtocolInterfaces)(EFI_HANDLE*, ...);
    EFI_STATUS(EFIAPI* UninstallMultipleProtocolInterfaces)(EFI_HANDLE, ...);
    EFI_STATUS(EFIAPI* CalculateCrc32)(const void* Data, UINTN Size, UINT32* Crc32);
    void(EFIAPI* CopyMem)(void* Destination, const void* Source, UINTN Length);
    void(EFIAPI* SetMem)(void* Buffer, UINTN Size, UINT8 Value);
    EFI_STATUS(EFIAPI* CreateEventEx)(UINT32 Type, EFI_TPL, EFI_EVENT_NOTIFY, const void* Context,
                                      const EFI_GUID* Group, EFI_EVENT* Event);
};
static_assert(offsetof(EFI_BOOT_SERVICES, LoadImage) == 200 && sizeof(EFI_BOOT_SERVICES) == 376);

struct EFI_TIME_CAPABILITIES {
    UINT32 Resolution;
    UINT32 Accuracy;
    BOOLEAN SetsToZero;
};

struct EFI_CAPSULE_HEADER {
    EFI_GUID CapsuleGuid;
    UINT32 HeaderSize;
    UINT32 Flags;
    UINT32 CapsuleImageSize;
};
static_assert(sizeof(EFI_CAPSULE_HEADER) == 28);

struct EFI_RUNTIME_SERVICES {
    EFI_TABLE_HEADER Hdr;
    EFI_STATUS(EFIAPI* GetTime)(EFI_TIME*, EFI_TIME_CAPABILITIES*);
    EFI_STATUS(EFIAPI* SetTime)(const EFI_TIME*);
    EFI_STATUS(EFIAPI* GetWakeupTime)(BOOLEAN* Enabled, BOOLEAN* Pending, EFI_TIME*);
    EFI_STATUS(EFIAPI* SetWakeupTime)(BOOLEAN Enable, const EFI_TIME*);
    void* SetVirtualAddressMap;
    void* ConvertPointer;
    EFI_STATUS(EFIAPI* GetVariable)(const CHAR16* Name, const EFI_GUID*, UINT32* Attributes, UINTN* Size, void* Data);
    EFI_STATUS(EFIAPI* GetNextVariableName)(UINTN* NameSize, CHAR16* Name, EFI_GUID*);
    EFI_STATUS(EFIAPI* SetVariable)(const CHAR16* Name, const EFI_GUID*, UINT32 Attributes, UINTN Size,
                                    const void* Data);
    void* GetNextHighMonotonicCount;
    void(EFIAPI* ResetSystem)(EFI_RESET_TYPE, EFI_STATUS, UINTN DataSize, const void* Data);
    void* UpdateCapsule;
    void* QueryCapsuleCapabilities;
    void* QueryVariableInfo;
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);

struct EFI_CONFIGURATION_TABLE {
    EFI_GUID VendorGuid;
    void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
    EFI_TABLE_HEADER Hdr;
    const CHAR16* FirmwareVendor;
    UINT32 FirmwareRevision;
    EFI_HANDLE ConsoleInHandle;
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
    EFI_HANDLE ConsoleOutHandle;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
    EFI_HANDLE StandardErrorHandle;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
    EFI_RUNTIME_SERVICES* RuntimeServices;
    EFI_BOOT_SERVICES* BootServices;
    UINTN NumberOfTableEntries;
    EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);

struct EFI_LOADED_IMAGE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("5B1B31A1-9562-11D2-8E3F-00A0C969723B");

    UINT32 Revision;
    EFI_HANDLE ParentHandle;
    EFI_SYSTEM_TABLE* SystemTable;
    EFI_HANDLE DeviceHandle;
    EFI_DEVICE_PATH_PROTOCOL* FilePath;
    void* Reserved;
    UINT32 LoadOptionsSize;
    void* LoadOptions;
    void* ImageBase;
    UINT64 ImageSize;
    EFI_MEMORY_TYPE ImageCodeType;
    EFI_MEMORY_TYPE ImageDataType;
    EFI_STATUS(EFIAPI* Unload)(EFI_HANDLE Image);
};
static_assert(sizeof(EFI_LOADED_IMAGE_PROTOCOL) == 96);
