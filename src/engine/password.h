// The engine's own variable with the two setup passwords, and how a password is stored.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/uefi/types.h"

struct CONTROL_INFO;

inline constexpr size_t kPasswordLength = 20;
using PasswordField = std::array<CHAR16, kPasswordLength>;  // All zero: no password.

// The value of "QORVYNSetup".
struct PACKED QORVYN_SETUP {
    CHAR16 UserPassword[kPasswordLength];
    CHAR16 AdminPassword[kPasswordLength];
    UINT8 QuietBoot;
};
static_assert(sizeof(QORVYN_SETUP) == 81);

enum PASSWORD_ACCESS : UINT32 {
    PASSWORD_ACCESS_NONE = 0,
    PASSWORD_ACCESS_USER = 1,
    PASSWORD_ACCESS_ADMIN = 2,
};

extern PASSWORD_ACCESS gPasswordAccess;

// From the cache, else from storage. Nothing unless the variable has exactly the record's size.
std::optional<QORVYN_SETUP> GetEngineVariable();

// The byte that chooses the POST screen; 0 when the variable is too short to hold it.
UINT8 ReadQuietBootSetting();

// Bits of GetPasswordState.
inline constexpr UINT32 kUserPasswordSet = 1;
inline constexpr UINT32 kAdminPasswordSet = 2;
UINT32 GetPasswordState();

// The `size` bytes that are stored for the password: all zero for an empty text, else what the encoding hook makes of
// it.
std::u16string EncodePassword(std::u16string_view text, size_t size);

// Member of the encoding hook: replaces the text in `field` with a one-way digest of its upper-case form. The first
// unit of the result is never 0.
void ScramblePassword(std::span<CHAR16> field);

bool IsPasswordQuestionSet(const CONTROL_INFO& control);
