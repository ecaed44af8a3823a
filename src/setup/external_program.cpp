#include "setup/external_program.h"

#include "boot/graphics/post_graphics.h"
#include "boot/launch/launch.h"
#include "platform/modules/boot_notifications.h"
#include "ui/input/input_manager.h"
#include "ui/render/compositor.h"
#include "ui/render/screen_buffer.h"

void RunExternalProgram(const std::function<void()>& run) {
    CScreenBuffer& screen = CScreenBuffer::GetInstance();
    POINTER_DEVICE_PROTOCOL* pointer = CInputManager::GetInstance().GetPointerDevice();
    screen.Capture();
    if (pointer) {
        pointer->Suspend(pointer);
        pointer->Stop(pointer);
    }

    run();

    if (pointer) {
        pointer->Start(pointer, kPointerAllDevices);
        pointer->Resume(pointer);
    }
    SetGopModeNearest({static_cast<UINT32>(screen.GetWidth()), static_cast<UINT32>(screen.GetHeight())});
    screen.Restore();
    // Covers a screen that could not be saved.
    CCompositor::GetInstance().InvalidateScreen();
}

void LaunchShell(std::u16string_view fallback) {
    RunExternalProgram([fallback] {
        if (EFI_ERROR(LaunchFvFile(kFirmwareShellFileGuid))) {
            LaunchFileFromAnyVolume(fallback);
        }
    });
}
