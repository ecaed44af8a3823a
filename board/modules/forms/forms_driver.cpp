#include "board/modules/forms/forms_driver.h"

#include <algorithm>

#include "board/modules/forms/presets.h"
#include "board/modules/forms/profile_serializer.h"
#include "board/modules/forms/readings.h"
#include "board_forms.h"
#include "platform/device_path.h"
#include "platform/modules/platform_register.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "platform/uefi/driver_health.h"

extern "C" const UINT8 kBoardFormsPackageList[];
extern "C" const UINT8 kBoardFormsPresets[], kBoardFormsPresetsEnd[];

namespace {

constexpr UINT8 kCpuTypeMask = 0x0F;
constexpr UINT8 kOlderCpuType = 1;

EFI_HII_HANDLE gHiiHandle = nullptr;
DevicePath gDevicePath;

const StateReset kReset([] { gHiiHandle = nullptr; });

ByteSpan Presets() {
    return {kBoardFormsPresets, kBoardFormsPresetsEnd};
}

// What the forms' conditions test. Setup reads the variables only after it has opened the forms.
void PublishBoardState() {
    UINT8 cpu_type = 0;
    if (auto* registers = LocateProtocol<PLATFORM_REGISTER_PROTOCOL>()) {
        registers->ReadRegister(registers, kPlatformRegisterCpuType, &cpu_type);
    }
    WriteVariableAs(board_forms::kBoardStateVariable, kVolatileBootOnly, (cpu_type & kCpuTypeMask) == kOlderCpuType);
    WriteVariableAs(board_forms::kDrvHealthCountVariable, kVolatileBootOnly,
                    static_cast<UINT16>(LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::kGuid).size()));
}

// All storage is NVRAM, which the browser reaches by itself.
EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16* request, const CHAR16** progress,
                                CHAR16**) {
    if (progress) {
        *progress = request;
    }
    return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* configuration,
                              const CHAR16** progress) {
    return ExtractConfig(self, configuration, progress, nullptr);
}

EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           UINT8, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
    switch (action) {
    case EFI_BROWSER_ACTION_FORM_OPEN:
        // Every interactive question is told that the forms open; one of them is enough.
        if (question == board_forms::kOlderProcessor) {
            PublishBoardState();
            ShowSystemInformation(gHiiHandle);
            ShowAllReadings(gHiiHandle);
        }
        return EFI_SUCCESS;
    case EFI_BROWSER_ACTION_CHANGING:
        if (question == board_forms::kUserProfile) {
            RunUserProfilePage(Presets());
        } else if (question == board_forms::kReadSensors) {
            ShowAllReadings(gHiiHandle);
        } else {
            ShowReading(gHiiHandle, question);
        }
        return EFI_SUCCESS;
    case EFI_BROWSER_ACTION_DEFAULT_STANDARD:
        // Counts and states have no default: claiming to have set it leaves them as they are.
        return std::ranges::count(board_forms::kKeptFields, question) > 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
    default:
        return EFI_UNSUPPORTED;
    }
}

constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{ExtractConfig, RouteConfig, Callback};

}  // namespace

void InstallBoardForms() {
    CreatePresetVariables(Presets());

    gDevicePath = DevicePath().AppendRecord(VENDOR_DEVICE_PATH{.Guid = board_forms::kFormSet});
    EFI_HANDLE driver = nullptr;
    InstallProtocol(gDevicePath.get(), &driver);
    InstallProtocol(&kConfigAccess, &driver);

    const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(kBoardFormsPackageList);
    if (!database || EFI_ERROR(database->NewPackageList(database, packages, driver, &gHiiHandle))) {
        Trace("Cannot publish the board's forms");
    }
}
