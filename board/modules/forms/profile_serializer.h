// The contents of a user profile: the board's settings, without the passwords.
#pragma once

#include "platform/bytes.h"

// Opens setup's user-profile page for the persistent variables among `presets`.
void RunUserProfilePage(ByteSpan presets);
