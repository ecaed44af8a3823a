#include "board/modules/fan_tuning.h"

#include "board/modules/lent_variable.h"
#include "platform/modules/fan_tuning.h"
#include "platform/modules/post_manager.h"
#include "platform/state_reset.h"
#include "tools/fans/fan_settings.h"

namespace {

// In percent, for the modelled fans. A fan needs more to turn on a lowered voltage than on pulses. The pump is never
// slowed down to find out.
constexpr UINT8 kLowestDuty[][FAN_VARIANT_COUNT] = {{14, 42}, {17, 46}, {18, 48}, {16, 45}};
constexpr std::chrono::milliseconds kSpinDownTime{400};

Event gOptimizeRequest;
const StateReset kReset([] { gOptimizeRequest.Close(); });

void ShowProgress(PROGRESS_BOX_ACTION action, UINTN percent, void*& box) {
    if (const auto* post = LocateProtocol<POST_MANAGER_PROTOCOL>()) {
        post->DisplayProgress(action, u"Sorel-Fan Tuning", u"Finding the lowest speed of each fan...", nullptr, percent,
                              &box, nullptr);
    }
}

void CalibrateFans() {
    const auto settings = Load<SORELFAN_VARIABLE>(BorrowSetupVariable(kSorelFanVariable));
    if (!settings) {
        return;
    }
    std::array<UINT8, std::size(kLowestDuty)> calibration{};
    void* box = nullptr;
    ShowProgress(PROGRESS_BOX_OPEN, 0, box);
    for (size_t fan = 0; fan < calibration.size(); ++fan) {
        Stall(kSpinDownTime);
        calibration[fan] = kLowestDuty[fan][(*settings)[fan].ControlMode == FAN_CONTROL_DC];
        ShowProgress(PROGRESS_BOX_UPDATE, (fan + 1) * 100 / calibration.size(), box);
    }
    WriteVariableAs(kFanCalibrateDataVariable, kPersistentBootOnly, calibration);
    ShowProgress(PROGRESS_BOX_CLOSE, 0, box);
}

}  // namespace

void InstallFanTuning() {
    gOptimizeRequest = Event::OnProtocol(gOptimizeAllSignalGuid, CalibrateFans);
}
