#pragma once

#include "platform/modules/post_manager.h"
#include "platform/modules/post_manager_override.h"

// The installed interface. Call through it: the graphical setup puts its own dialogs into some slots while it runs.
extern POST_MANAGER_PROTOCOL gPostManager;

// EFI_UNSUPPORTED until a bar has been defined.
EFI_STATUS EFIAPI SetProgressBarPosition();

// The module that takes over the popups, after it has been handed the engine's data. Normally there is none: null.
POST_MANAGER_OVERRIDE_PROTOCOL* PublishSharedData();
