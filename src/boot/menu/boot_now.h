#pragma once

// The boot-now list behind the boot menus: one entry for each UEFI option, one for each device of a legacy option.

#include <optional>
#include <string_view>

#include "boot/options/boot_options.h"

enum class BootNowOrder {
    kRecords,    // As NVRAM enumerated the options. Entry indices always refer to this order when booting.
    kBootOrder,  // As the cached BootOrder has them, followed by the options that it lacks.
};

// Where the disabled state is taken from.
enum class DisabledTest {
    kAttributes,   // The option's active attribute, as last saved.
    kCachedOrder,  // The order as it is being edited.
};

// The entries' names as BuildBootNowList last saw them.
extern std::vector<std::u16string> gBootNowList;
extern UINT16 gBootNowCount;
// The entry chosen in a boot menu, which HOOK_BOOT_MENU_CHOICE boots.
extern UINT16 gBootNowChoice;

// Build options.
extern bool gBootNowSkipDisabled;
extern bool gBootMenuMarkDisabled;

// Takes the setup's video mode, publishes the entry count, rebuilds the variable cache and builds the list.
EFI_STATUS BuildBootNowList();

// Lends the entry's name until the records change; nothing for an index beyond the list.
std::optional<std::u16string_view> GetBootNowName(size_t index, BootNowOrder order = BootNowOrder::kRecords);

bool IsBootNowEntryDisabled(size_t index, BootNowOrder order = BootNowOrder::kRecords,
                            DisabledTest test = DisabledTest::kAttributes);
bool IsBootOptionDisabled(const BOOT_OPTION_RECORD& record, DisabledTest test);
bool IsLegacyDeviceDisabled(const BOOT_OPTION_RECORD& record, size_t device, DisabledTest test);

// Returns when the boot fails or the started image ends.
EFI_STATUS BootNowByIndex(size_t index);

// Default of HOOK_BOOT_MENU_CHOICE: unless setup was asked for, boots gBootNowChoice and then every other entry.
void BootFromBootNowList();
// Member of HOOK_BOOT_MENU_CHOICE: the same, after telling other modules that the boot menu was used.
void MarkBbsPopupAndBoot();
