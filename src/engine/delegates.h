// What the engine needs of the layers that are built on it. The driver plugs the implementations in; a pointer is null
// while its layer is absent, and the engine then does without.
#pragma once

#include <optional>

#include "engine/variable_index.h"
#include "platform/bytes.h"

struct CONFIRM_RECORD;

// The boot, driver and legacy orders are held in the cache in a form that only the boot manager understands. `index`
// is always one of these three variables.
class BootOrderDelegate {
public:
    // Turns an order as it is stored into the form that the cache holds.
    virtual void ShowDisabledSlots(UINT32 index, Bytes& order) = 0;
    // The whole cached order after the slot at byte `offset` was given `value`; nothing when there is no such slot.
    virtual std::optional<Bytes> UpdateSlot(UINT32 index, size_t offset, UINT16 value) = 0;
    // Stores the order. It may be rearranged, and then goes back into the cache.
    virtual EFI_STATUS Save(UINT32 index, Bytes& order) = 0;

    // The default legacy order with its groups arranged like the stored one; empty when the two do not fit together.
    virtual Bytes RebuildLegacyDevOrder(ByteSpan default_order) = 0;
    virtual void SyncLegacyDevOrderWithBootOrder(Bytes& order) = 0;

    virtual void RestoreDeletedOptions() = 0;
    virtual bool HasSelectedLegacyGroup() = 0;
    // Writes the selected group's device count into the cache again.
    virtual void PublishSelectedLegacyGroup() = 0;

protected:
    ~BootOrderDelegate() = default;
};

class TextScreenDelegate {
public:
    // Shows the first POST screen unless it has been shown.
    virtual void EnsurePostScreen() = 0;
    // A Yes/No box; true for Yes.
    virtual bool Confirm(const CONFIRM_RECORD& question) = 0;

protected:
    ~TextScreenDelegate() = default;
};

// The text-mode form application, for as long as one exists.
class TextFormsDelegate {
public:
    virtual void OnLanguageChanged() = 0;
    // Tests the INCONSISTENT_IF conditions of the current page and shows the message of one that holds.
    virtual bool CurrentPageIsInconsistent() = 0;
    // Ends the application's loop but keeps the application, for the outer calls that still use it.
    virtual void Stop() = 0;
    // Destroys the application, which clears gTextForms.
    virtual void Destroy() = 0;

protected:
    ~TextFormsDelegate() = default;
};

class GraphicalSetupDelegate {
public:
    virtual void FormatVersionStrings() = 0;
    // Runs setup, or the boot menu in POST_STATE_BOOT_MENU, until the user leaves it.
    virtual EFI_STATUS EnterGraphicalSetup() = 0;
    // Something was drawn on the text console over the running setup. May be called from a timer's notify.
    virtual void RepaintScreen() = 0;

protected:
    ~GraphicalSetupDelegate() = default;
};

extern BootOrderDelegate* gBootOrders;
extern TextScreenDelegate* gTextScreen;
extern TextFormsDelegate* gTextForms;
extern GraphicalSetupDelegate* gGraphicalSetup;
