#include "boot/legacy/legacy_order.h"
#include "boot/menu/special_control_action.h"
#include "boot/options/boot_options.h"
#include "driver/wiring.h"
#include "engine/variable_cache.h"
#include "setup/hot_keys.h"
#include "textui/forms/text_forms_host.h"

namespace {

// A slot holding the boot order's disabled number keeps its value, in the driver order too, whose slots the boot
// manager's lists mark with that number as well. '-' stops at the end of the options and at a disabled slot.
std::optional<UINT16> GetLoadOrderNeighbourValue(const CONTROL_INFO& control, size_t option_count, bool up) {
    const std::vector<UINT16> order = LoadArray<UINT16>(CopyCachedVariable(control.VariableIndex).span());
    const size_t slot = control.VarOffset / sizeof(UINT16);
    if (slot >= order.size()) {
        return std::nullopt;
    }
    if (order[slot] == gBootDisabledNumber) {
        return order[slot];
    }
    if (up) {
        return order[slot == 0 ? slot : slot - 1];
    }
    const size_t next = slot + 1;
    const bool can_move = next < std::min(order.size(), option_count) && order[next] != gBootDisabledNumber;
    return order[can_move ? next : slot];
}

class Host final : public TextFormsHost {
    std::vector<HotKey> HotKeys() override {
        std::vector<HotKey> keys;
        for (const SETUP_HOT_KEY& key : gSetupHotKeyTable) {
            keys.push_back({key.ScanCode, key.Handler});
        }
        return keys;
    }

    SpecialActionOutcome RunSpecialControlAction(CONTROL_INFO& control) override {
        const SpecialActionResult result = ::RunSpecialControlAction(control);
        return {result.CarriedOut, result.ConsoleUsed, result.ExitRequest};
    }

    std::optional<UINT16> GetOrderNeighbourValue(const CONTROL_INFO& control, bool up) override {
        switch (control.VariableIndex) {
        case VARIABLE_INDEX_BOOT_ORDER:
            return GetLoadOrderNeighbourValue(control, gBootOptions.size(), up);
        case VARIABLE_INDEX_DRIVER_ORDER:
            return GetLoadOrderNeighbourValue(control, gDriverOptions.size(), up);
        default:
            return GetLegacyGroupNeighbourValue(control.VarOffset, up);
        }
    }
};

Host gHost;

}  // namespace

void WireTextForms() {
    gTextFormsHost = &gHost;
}
