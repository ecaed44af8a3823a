#include "driver/wiring.h"
#include "setup/plugins.h"
#include "tools/capture/screen_capture.h"
#include "tools/erase/secure_erase_page.h"
#include "tools/gpu/gpu_survey_page.h"
#include "tools/profile/user_profile_page.h"

void WireStorageTools() {
    gSetupPlugins.ScreenCaptureHotKey = ScreenCaptureHotKey;
    gSetupPlugins.OpenSecureErasePage = OpenSecureErasePage;
    gSetupPlugins.ResumeSecureErase = ResumeSecureErase;
    gSetupPlugins.RunUserProfile = RunUserProfile;
    gSetupPlugins.BuildGpuSurveyPage = BuildGpuSurveyPage;
}
