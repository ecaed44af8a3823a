// Which board and platform code runs at each hook, and in what order.
#include "boot/disk/disk_names.h"
#include "boot/graphics/monitor_mode.h"
#include "boot/graphics/overclock_badge.h"
#include "boot/graphics/post_pictures.h"
#include "boot/input/post_hot_keys.h"
#include "boot/launch/launch.h"
#include "boot/menu/boot_now.h"
#include "boot/menu/boot_popup.h"
#include "boot/password/password_prompt.h"
#include "boot/platform_hooks/legacy_region.h"
#include "boot/platform_hooks/post_hooks.h"
#include "boot/platform_hooks/setup_hooks.h"
#include "boot/post/hot_key_status.h"
#include "boot/secure_boot/key_status.h"
#include "boot/services/setup_services.h"
#include "driver/wiring.h"
#include "engine/exit_actions.h"
#include "engine/hooks.h"
#include "engine/password.h"
#include "textui/forms/refresh_handlers.h"
#include "tools/cmos_flag.h"

void WireHooks() {
    gHookTable.Members = {
        {HOOK_DRAW_QUIET_BOOT_LOGO,
         {DrawPostLogo, ProcessPendingResetRequest, DrawUhdPostImage, DrawOcBadge, DrawOcPercentTens,
          DrawOcPercentUnits, DrawOcPercentSign, SignalConInReady}},
        {HOOK_SETUP_ENTRY_CHECK, {CheckSetupPassword, RenameDriveBootOptions}},
        {HOOK_ENGINE_READY, {InitPostDefaults, InstallHotKeyStatusProtocol}},
        {HOOK_CHECK_POST_KEYS, {PollPostHotKeys, CallPlatformKeyHook, CheckSetupRequestHob}},
        {HOOK_BEFORE_LEGACY_BOOT, {SetGopModeFromEdid, ClearLegacyRsdpCopy, UpdateRsdpAddrVariable}},
        {HOOK_AFTER_LEGACY_BOOT, {RepeatLegacyBootCurrent}},
        {HOOK_BEFORE_UEFI_BOOT,
         {ClosePostKeyTimerBeforeBoot, SetGopModeFromEdid, CopyLegacyFSegmentTables, CallBeforeUefiBootHook,
          UpdateRsdpAddrVariable}},
        {HOOK_AFTER_UEFI_BOOT, {CallAfterUefiBootHook}},
        {HOOK_AFTER_SAVE, {IncrementSetUpdateCount}},
        {HOOK_AFTER_LOAD_DEFAULTS, {UpdateSecureVarPresent, FillTpmSetupValues}},
        {HOOK_AFTER_LOAD_PREVIOUS_VALUES, {UpdateSecureVarPresent}},
        {HOOK_SHOW_BOOT_POPUP, {ShowBbsMenuPopup}},
        {HOOK_BOOT_MENU_CHOICE, {MarkBbsPopupAndBoot}},
        {HOOK_BEFORE_RESET, {ClearCmosFlagBeforeReset, ResetOnAmdSetupChangeCpu800F00, ResetOnAmdSetupChangeCpu810F00}},
        // The key status is also read at each start of setup: otherwise it shows no keys until defaults or previous
        // values are loaded.
        {HOOK_SETUP_DATA_LOADED,
         {ApplyPageVisibilityRules, InstallRefreshHandlers, SaveAmdSetupCopyCpu800F00, SaveAmdSetupCopyCpu810F00,
          UpdateSecureVarPresent}},
        {HOOK_POST_SCREEN_REPAINT, {SignalConInReady}},
        {HOOK_SETUP_DATA_LOADED_LATE, {InitCsmPolicy, InstallSetupServices}},
    };
    gHookTable.PostPasswordCheck = {PostPasswordCheckOverride};
    gHookTable.KeyToAction = {MapKeyToActionDefault};
    gHookTable.EncodePassword = {ScramblePassword};
    gHookTable.GetColors = {GetControlColorsDefault};
    gHookTable.LoadOptimizedDefaults = {LoadDefaultsHook};
    gHookTable.PointerToAction = {MapPointerToActionDefault};
}
