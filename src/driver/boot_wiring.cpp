#include "boot/legacy/legacy_order.h"
#include "boot/options/option_deletion.h"
#include "boot/options/order_store.h"
#include "driver/wiring.h"
#include "engine/delegates.h"

namespace {

class BootOrders final : public BootOrderDelegate {
public:
    void ShowDisabledSlots(UINT32 index, Bytes& order) override {
        switch (index) {
        case VARIABLE_INDEX_BOOT_ORDER:
            return ShowDisabledBootSlots(order);
        case VARIABLE_INDEX_DRIVER_ORDER:
            return ShowDisabledDriverSlots(order);
        default:
            return ShowDisabledLegacySlots(order);
        }
    }

    std::optional<Bytes> UpdateSlot(UINT32 index, size_t offset, UINT16 value) override {
        switch (index) {
        case VARIABLE_INDEX_BOOT_ORDER:
            return UpdateBootOrderSlot(value, offset);
        case VARIABLE_INDEX_DRIVER_ORDER:
            return UpdateDriverOrderSlot(value, offset);
        default:
            return UpdateLegacyGroupSlot(value, offset);
        }
    }

    EFI_STATUS Save(UINT32 index, Bytes& order) override {
        switch (index) {
        case VARIABLE_INDEX_BOOT_ORDER:
            return SaveBootOrder(order);
        case VARIABLE_INDEX_DRIVER_ORDER:
            return SaveDriverOrder(order);
        default:
            return SaveLegacyDevOrder(order);
        }
    }

    Bytes RebuildLegacyDevOrder(ByteSpan default_order) override { return ::RebuildLegacyDevOrder(default_order); }
    void SyncLegacyDevOrderWithBootOrder(Bytes& order) override { ::SyncLegacyDevOrderWithBootOrder(order); }
    void RestoreDeletedOptions() override { ::RestoreDeletedOptions(); }
    bool HasSelectedLegacyGroup() override { return GetSelectedLegacyGroup() != nullptr; }
    void PublishSelectedLegacyGroup() override { ::PublishSelectedLegacyGroup(); }
};

BootOrders gBootOrderAdapter;

}  // namespace

void WireBootManager() {
    gBootOrders = &gBootOrderAdapter;
}
