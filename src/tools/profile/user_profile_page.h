#pragma once

#include "platform/modules/setup_services.h"

// Runs the page that saves the settings to a USB drive and loads them from one, until the user leaves it. What a
// profile holds is up to `serializer`. EFI_LOAD_ERROR without a USB drive, and outside the graphical setup.
EFI_STATUS RunUserProfile(USER_PROFILE_SERIALIZER serializer);
