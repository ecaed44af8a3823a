#include "boot/post/platform_request.h"

#include <array>

#include "boot/post/bgrt.h"
#include "engine/engine_state.h"
#include "platform/modules/setup_request.h"
#include "platform/services.h"
#include "platform/setup_bytes.h"
#include "textui/screen.h"

namespace {

using Request = PLATFORM_SETUP_REQUEST_PROTOCOL;
using Prompt = PLATFORM_SETUP_PROMPT_PROTOCOL;

// The two bytes of "Setup" that decide whether the platform is still asked when another module does the booting.
constexpr UINT8 kExternalBootModeSilent = 2;

constexpr VariableId kCmosFailFlag{u"CMOSfailflag", Guid("C89DC9C7-5105-472C-A743-B1621E142B41")};
struct CMOS_FAIL_FLAG {
    UINT8 Failed;
    UINT8 ReportPending;
};

bool IsAskedOnExternalBoot() {
    std::array<UINT8, kSetupVariableSize> setup{};
    return !EFI_ERROR(ReadVariableInto(kSetupVariable, setup)) && setup[kSetupAskOnExternalBoot] != 0 &&
           setup[kSetupExternalBootMode] != kExternalBootModeSilent;
}

void UpdateRequest(Request& request) {
    const bool external_boot = ReadStoredBootFlow() == BOOT_FLOW_EXTERNAL_BOOT;
    if (!external_boot || IsAskedOnExternalBoot()) {
        request.UpdateRequest();
    }
    if (external_boot) {
        request.FirstRequest = 0;
    }
}

bool PromptAsksForSetup(Request& request) {
    const Prompt* prompt = LocateProtocol<Prompt>();
    if (!prompt || prompt->Prepare(&request) != EFI_SUCCESS ||
        (request.FirstRequest != Request::kSetupWanted && request.SecondRequest != Request::kSetupWanted)) {
        return false;
    }
    ClearGraphicsScreen();
    InvalidateBgrt();
    UINT8 answer = 0;
    return prompt->Prompt(&answer) == Prompt::kStatusEnterSetup || answer == Prompt::kAnswerEnterSetup;
}

void MarkCmosFailureReported() {
    std::optional<CMOS_FAIL_FLAG> flag = ReadVariableAs<CMOS_FAIL_FLAG>(kCmosFailFlag);
    if (flag && flag->ReportPending == 1) {
        flag->ReportPending = 0;
        WriteVariableAs(kCmosFailFlag, kPersistentRuntime, *flag);
    }
}

}  // namespace

void CheckPlatformSetupRequest() {
    Request* request = LocateProtocol<Request>();
    if (!request) {
        return;
    }
    UpdateRequest(*request);
    if (PromptAsksForSetup(*request)) {
        gEnterSetup = true;
        gBootFlow = BOOT_FLOW_NORMAL;
        WriteStoredBootFlow(BOOT_FLOW_NORMAL);
    }
    MarkCmosFailureReported();
}
