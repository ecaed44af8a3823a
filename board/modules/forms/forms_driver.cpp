#include "board/modules/forms/forms_driver.h"

#include <algorithm>

#include "board/modules/board_resources.h"
#include "board/modules/forms/form_set.h"
#include "board/modules/forms/presets.h"
#include "board/modules/forms/profile_serializer.h"
#include "board/modules/forms/readings.h"
#include "board_forms.h"
#include "platform/device_path.h"
#include "platform/modules/platform_register.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/driver_health.h"

namespace {

constexpr UINT8 kCpuTypeMask = 0x0F;
constexpr UINT8 kOlderCpuType = 1;

EFI_HII_HANDLE gHiiHandle = nullptr;
DevicePath gDevicePath;

const StateReset kReset([] { gHiiHandle = nullptr; });

ByteSpan Presets() {
    return BoardResource(board_resource::kBoardFormsPresets);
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

constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{ExtractNoConfig, RouteNoConfig, Callback};

}  // namespace

void InstallBoardForms() {
    CreatePresetVariables(Presets());

    gDevicePath = DevicePath().AppendRecord(VENDOR_DEVICE_PATH{.Guid = board_forms::kFormSet});
    gHiiHandle = PublishFormSet(BoardPackageList(board_resource::kBoardForms), gDevicePath, kConfigAccess);
}
