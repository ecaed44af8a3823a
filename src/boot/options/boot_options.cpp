#include "boot/options/boot_options.h"

#include "boot/disk/device_suffix.h"
#include "boot/legacy/legacy_names.h"
#include "boot/options/key_options.h"
#include "boot/options/option_deletion.h"
#include "boot/options/option_order.h"
#include "boot/options/option_set.h"
#include "boot/options/option_variable_name.h"
#include "engine/engine_state.h"
#include "engine/variable_cache.h"
#include "platform/collation.h"
#include "platform/state_reset.h"

namespace {

constexpr UINT16 kHighestOptionNumber = 0xFFFF;

}  // namespace

std::vector<BOOT_OPTION_RECORD> gBootOptions;
std::vector<BOOT_OPTION_RECORD> gDriverOptions;
UINT16 gBootDisabledNumber = kHighestOptionNumber;
UINT16 gDriverDisabledNumber = kHighestOptionNumber;

namespace {

bool gAllOptionsLoaded = false;

void ForgetOptions() {
    gBootOptions = {};
    gDriverOptions = {};
    gBootDisabledNumber = kHighestOptionNumber;
    gDriverDisabledNumber = kHighestOptionNumber;
    gAllOptionsLoaded = false;
}

const StateReset kReset(ForgetOptions);

// Names that differ only in case, or a vendor's variable of the same name, would give one option two records.
void LoadOption(const OptionSet& set, const std::u16string& name, UINT16 number) {
    if (std::optional<EFI_LOAD_OPTION> option = EFI_LOAD_OPTION::Read({name.c_str(), kGlobalVariableGuid});
        option && !set.Find(number)) {
        set.Records.push_back({std::move(*option), number, name});
    }
}

void LoadFirstBootOption() {
    if (const auto first = Load<UINT16>(GetVariableData(VARIABLE_INDEX_BOOT_ORDER).span())) {
        LoadOption(kBootOptionSet, BootOptionVariable(*first).Name, *first);
    }
}

void LoadEveryOption(EFI_UNICODE_COLLATION_PROTOCOL& collation) {
    for (const VariableName& variable : ListVariables()) {
        if (const auto boot = MatchOptionVariable(collation, variable, u"Boot")) {
            LoadOption(kBootOptionSet, variable.Name, *boot);
        } else if (const auto driver = MatchOptionVariable(collation, variable, u"Driver")) {
            LoadOption(kDriverOptionSet, variable.Name, *driver);
        } else if (MatchOptionVariable(collation, variable, u"Key")) {
            AddKeyOption(variable.Name);
        }
    }
}

void AppendMediaSize(BOOT_OPTION_RECORD& record) {
    if (const std::optional<std::u16string> suffix = GetBootDeviceSuffix(record.DevicePath).Text) {
        record.Name = WithoutTrailingBlanks(record.Name) + *suffix;
    }
}

void ChooseDisabledNumber(const OptionSet& set) {
    while (set.Find(set.DisabledNumber)) {
        --set.DisabledNumber;
    }
}

EFI_STATUS LoadOptions(bool only_first) {
    RestoreDeletedOptions();
    ForgetOptions();
    EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
    if (!collation) {
        return EFI_NOT_FOUND;
    }
    gHotKeys.clear();
    gAllOptionsLoaded = !only_first;
    if (only_first) {
        LoadFirstBootOption();
    } else {
        LoadEveryOption(*collation);
    }
    for (BOOT_OPTION_RECORD& record : gBootOptions) {
        AppendMediaSize(record);
    }
    ChooseDisabledNumber(kBootOptionSet);
    ChooseDisabledNumber(kDriverOptionSet);
    if (!only_first) {
        NormalizeBootOrder();
        NormalizeDriverOrder();
    }
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS LoadBootOptions() {
    return LoadOptions(ReadStoredBootFlow() == BOOT_FLOW_EXTERNAL_BOOT);
}

bool AreAllOptionsLoaded() {
    return gAllOptionsLoaded;
}

void CompleteBootOptions() {
    if (!gAllOptionsLoaded) {
        LoadOptions(false);
    }
}

BOOT_OPTION_RECORD* FindBootOption(UINT16 number) {
    return kBootOptionSet.Find(number);
}

BOOT_OPTION_RECORD* FindDriverOption(UINT16 number) {
    return kDriverOptionSet.Find(number);
}

UINT16 CountBootNowEntries() {
    UINT16 count = 0;
    for (const BOOT_OPTION_RECORD& record : gBootOptions) {
        count += record.BootNowEntryCount();
    }
    return count;
}

std::u16string GetBootOptionName(const BOOT_OPTION_RECORD& record) {
    return record.IsLegacy() ? GetLegacyGroupName(record).value_or(record.Name) : record.Name;
}
