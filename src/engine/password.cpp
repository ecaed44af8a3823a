#include "engine/password.h"

#include "engine/database/records.h"
#include "engine/hooks.h"
#include "engine/pbkdf2.h"
#include "engine/variable_cache.h"
#include "platform/build_settings.h"
#include "platform/state_reset.h"
#include "platform/text.h"

PASSWORD_ACCESS gPasswordAccess = PASSWORD_ACCESS_NONE;

namespace {

// A field that starts with 0 would read as "no password".
constexpr CHAR16 kEncodedMark = 0x8000;

const StateReset kReset([] { gPasswordAccess = PASSWORD_ACCESS_NONE; });

PoolBuffer ReadEngineVariable() {
    constexpr UINT32 kIndex = VARIABLE_INDEX_QORVYN_SETUP;
    return gVariableCache[kIndex].size() == sizeof(QORVYN_SETUP) ? CopyCachedVariable(kIndex)
                                                                 : ReadVariableByIndex(kIndex);
}

bool IsFieldSet(const QORVYN_SETUP& record, size_t offset) {
    return !IsAllZero(BytesOf(record).subspan(offset, sizeof(PasswordField)));
}

}  // namespace

std::optional<QORVYN_SETUP> GetEngineVariable() {
    const PoolBuffer value = ReadEngineVariable();
    return value.size() == sizeof(QORVYN_SETUP) ? Load<QORVYN_SETUP>(value.span()) : std::nullopt;
}

UINT8 ReadQuietBootSetting() {
    return Load<UINT8>(ReadEngineVariable().span(), offsetof(QORVYN_SETUP, QuietBoot)).value_or(0);
}

UINT32 GetPasswordState() {
    const QORVYN_SETUP record = GetEngineVariable().value_or(QORVYN_SETUP{});
    return (IsFieldSet(record, offsetof(QORVYN_SETUP, UserPassword)) ? kUserPasswordSet : 0) |
           (IsFieldSet(record, offsetof(QORVYN_SETUP, AdminPassword)) ? kAdminPasswordSet : 0);
}

std::u16string EncodePassword(std::u16string_view text, size_t size) {
    std::u16string field(size / sizeof(CHAR16), u'\0');
    text.copy(field.data(), field.size());
    if (field[0] != u'\0') {
        InvokeEncodePasswordHook(field);
    }
    return field;
}

void ScramblePassword(std::span<CHAR16> field) {
    if (field.empty()) {
        return;
    }
    std::u16string text(field.begin(), std::ranges::find(field, u'\0'));
    UpcaseAscii(text);
    Pbkdf2Sha256(ContentBytes(text), ContentBytes(std::string_view(gBuildSettings.PasswordSalt)),
                 gBuildSettings.PasswordRounds, {reinterpret_cast<UINT8*>(field.data()), field.size_bytes()});
    field.front() |= kEncodedMark;
    Wipe(text);
}

bool IsPasswordQuestionSet(const CONTROL_INFO& control) {
    CHAR16 first = 0;
    GetCachedValue(control.VariableIndex, control.VarOffset, sizeof(first), &first);
    return first != 0;
}
