#include "engine/hooks.h"

#include "engine/exit_actions.h"
#include "engine/password.h"
#include "platform/state_reset.h"

HOOK_TABLE gHookTable;

namespace {

const StateReset kReset([] { gHookTable = {}; });

// Runs the members, or `fallback` when there are none, and gives the result of the last call.
template <typename Member, typename... Arguments>
auto RunMembers(const std::vector<Member>& members, Member fallback, Arguments&&... arguments) {
    if (members.empty()) {
        return fallback(arguments...);
    }
    for (const Member member : std::span(members).first(members.size() - 1)) {
        member(arguments...);
    }
    return members.back()(arguments...);
}

}  // namespace

void InvokeHook(SETUP_HOOK_ID id, const Hook& fallback) {
    if (const auto group = gHookTable.Members.find(id); group != gHookTable.Members.end()) {
        for (const Hook& member : group->second) {
            member();
        }
    } else if (fallback) {
        fallback();
    }
}

bool InvokePostPasswordHook(const std::function<bool()>& fallback) {
    if (gHookTable.PostPasswordCheck.empty()) {
        return fallback && fallback();
    }
    bool prompted = false;
    for (const auto& member : gHookTable.PostPasswordCheck) {
        prompted |= member();
    }
    return prompted;
}

void InvokeEncodePasswordHook(std::span<CHAR16> field) {
    RunMembers(gHookTable.EncodePassword, ScramblePassword, field);
}

void InvokeLoadOptimizedDefaultsHook(const VariableImage& image, const CONFIRM_RECORD* confirm) {
    RunMembers(gHookTable.LoadOptimizedDefaults, LoadDefaults, image, confirm);
}

SETUP_ACTION MapKeyToAction(const UI_KEY_RECORD& key) {
    return RunMembers(gHookTable.KeyToAction, MapKeyToActionDefault, key);
}

SETUP_ACTION MapPointerToAction(const POINTER_EVENT& event) {
    return RunMembers(gHookTable.PointerToAction, MapPointerToActionDefault, event);
}

CONTROL_COLORS GetControlColors() {
    CONTROL_COLORS colors{};
    RunMembers(gHookTable.GetColors, GetControlColorsDefault, colors);
    return colors;
}
