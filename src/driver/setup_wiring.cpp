#include "boot/setup_front_end.h"
#include "driver/wiring.h"
#include "engine/delegates.h"
#include "setup/graphical_setup.h"
#include "setup/hot_keys.h"
#include "setup/pages/edit_dialog.h"
#include "setup/plugins.h"
#include "ui/controls/edit_box.h"

namespace {

class GraphicalSetup final : public GraphicalSetupDelegate, public SetupFrontEnd {
    void FormatVersionStrings() override { ::FormatVersionStrings(); }
    EFI_STATUS EnterGraphicalSetup() override { return ::EnterGraphicalSetup(); }
    void RepaintScreen() override { RepaintGraphicalSetup(); }

    void SetSetupVideoMode() override { ::SetSetupVideoMode(); }
    void RunExitAction(UINT8 id) override { ::RunExitAction(id); }
    UINT64 GetUiBusyFlags() override { return gUiBusyFlags; }
    void EditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID message, CHAR16* buffer,
                 UINTN max_length) override {
        GuiEditBox(handle, title, message, buffer, max_length);
    }
    EFI_STATUS RunUserProfile(USER_PROFILE_SERIALIZER serializer) override {
        return gSetupPlugins.RunUserProfile ? gSetupPlugins.RunUserProfile(serializer) : EFI_LOAD_ERROR;
    }
};

}  // namespace

void WireGraphicalSetup() {
    static GraphicalSetup setup;
    gGraphicalSetup = &setup;
    gSetupFrontEnd = &setup;
}
