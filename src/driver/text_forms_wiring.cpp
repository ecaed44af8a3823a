#include "boot/legacy/legacy_order.h"
#include "boot/menu/special_control_action.h"
#include "boot/options/boot_options.h"
#include "driver/wiring.h"
#include "engine/variable_cache.h"
#include "setup/hot_keys.h"
#include "textui/forms/text_forms_host.h"

namespace {

// A disabled slot, and one at the end of the enabled ones, keeps its value.
std::optional<UINT16> GetLoadOrderNeighbourValue(const CONTROL_INFO& control, size_t option_count, UINT16 disabled,
                                                 bool up) {
    const std::vector<UINT16> order = LoadArray<UINT16>(CopyCachedVariable(control.VariableIndex).span());
    const size_t slot = control.VarOffset / sizeof(UINT16);
    if (slot >= order.size()) {
        return std::nullopt;
    }
    const size_t neighbour = up ? slot - 1 : slot + 1;
    const bool can_move =
        order[slot] != disabled && neighbour < std::min(order.size(), option_count) && order[neighbour] != disabled;
    return order[can_move ? neighbour : slot];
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
            return GetLoadOrderNeighbourValue(control, gBootOptions.size(), gBootDisabledNumber, up);
        case VARIABLE_INDEX_DRIVER_ORDER:
            return GetLoadOrderNeighbourValue(control, gDriverOptions.size(), gDriverDisabledNumber, up);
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
