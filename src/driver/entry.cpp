#include "driver/entry.h"

#include "boot/post/bgrt.h"
#include "boot/post/hot_key_status.h"
#include "boot/post/post_manager.h"
#include "boot/post/post_screen.h"
#include "driver/wiring.h"
#include "engine/database/setup_database.h"
#include "engine/engine_lifetime.h"
#include "engine/engine_state.h"
#include "engine/form_browser.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "platform/modules/post_status.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "string_ids.h"
#include "textui/screen.h"

namespace {

// The third of the screen-title ids. No screen shows it, so it has no text.
constexpr EFI_STRING_ID kExtraTitleId = 0x16;

EFI_STATUS EFIAPI InvalidateBgrtOnce() {
    InvalidateBgrt();
    return EFI_SUCCESS;
}

constexpr BGRT_INVALIDATE_PROTOCOL kBgrtInvalidate = {InvalidateBgrtOnce};

void RegisterStrings() {
    const auto* packages = HandleProtocol<EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle);
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    if (packages && database) {
        database->NewPackageList(database, packages, nullptr, &gEngineHiiHandle);
    }
}

EFI_STATUS LoadEngine() {
    AllocateScreenBuffers();
    if (const EFI_STATUS status = LoadSetupDatabase(); EFI_ERROR(status)) {
        return ReleaseSetupEngine(status);
    }
    SetDatabasePointers();
    gScreenTitleIds = {.Title = kStrSetupTitle, .Version = kStrVersionLine, .Extra = kExtraTitleId};
    if (const EFI_STATUS status = BuildVariableCache(); EFI_ERROR(status)) {
        return status;
    }
    InvokeHook(HOOK_ENGINE_READY);
    gPostState = POST_STATE_INIT;
    return EFI_SUCCESS;
}

// Without the POST manager the POST screen still shows, but no other form browser is displaced.
EFI_STATUS InstallInterfaces() {
    EFI_HANDLE handle = nullptr;
    const bool installed = !EFI_ERROR(InstallProtocol(&gPostManager, &handle));
    if (installed) {
        InstallFormBrowser(handle);
        InstallProtocol(&kBgrtInvalidate, &handle);
    }
    const EFI_STATUS status = RegisterConsoleNotifications();
    if (EFI_ERROR(status) && installed) {
        // The driver is unloaded after a failed entry: nothing may be left that calls into it.
        UninstallProtocol(BGRT_INVALIDATE_PROTOCOL::kGuid, &kBgrtInvalidate, handle);
        UninstallFormBrowser(handle);
        UninstallProtocol(POST_MANAGER_PROTOCOL::kGuid, &gPostManager, handle);
    }
    return status;
}

}  // namespace

EFI_STATUS SetupEngineEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
    InitializeServices(image, system_table);
    // Where the power-on time goes: these lines, and the board's, carry the board's own time.
    Trace("setup: driver entered");
    RegisterStrings();
    if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) {
        return status;
    }
    WireLayers();

    if (const EFI_STATUS status = LoadEngine(); EFI_ERROR(status)) {
        return status;
    }
    Trace("setup: engine loaded");
    const EFI_STATUS status = InstallInterfaces();
    Trace("setup: driver ready");
    if (EFI_ERROR(status)) {
        UninstallHotKeyStatusProtocol();
    }
    return status;
}
