#include "boot/options/option_lists.h"

#include "boot/legacy/legacy_group.h"
#include "boot/legacy/legacy_order.h"
#include "boot/options/option_set.h"
#include "engine/forms/question.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "engine/variable_cache.h"
#include "platform/state_reset.h"
#include "string_ids.h"

namespace {

// HII strings cannot be removed, so a list that is built again reuses the ids of its names.
class NameIdCache {
public:
    void BindTo(EFI_HII_HANDLE handle) {
        if (handle != handle_) {
            handle_ = handle;
            ids_.clear();
        }
    }

    EFI_STRING_ID GetId(EFI_HII_HANDLE handle, size_t record_index, std::u16string_view name) {
        if (handle != handle_) {
            return AddStringAllLanguages(handle, name);
        }
        ids_.resize(std::max(ids_.size(), record_index + 1), kNoString);
        EFI_STRING_ID& id = ids_[record_index];
        const std::optional<std::u16string> known = id == kNoString ? std::nullopt : GetHiiString(handle, id);
        if (known != name) {
            // Once values were edited, the change log still needs the old text under its old id.
            id = SetStringAllLanguages(handle, known && !gValuesModified ? id : kNewString, name);
        }
        return id;
    }

private:
    EFI_HII_HANDLE handle_ = nullptr;
    std::vector<EFI_STRING_ID> ids_;
};

NameIdCache gBootNameIds;
NameIdCache gDriverNameIds;

const StateReset kReset([] {
    gBootNameIds = {};
    gDriverNameIds = {};
});

QuestionOption DisabledOption(const CONTROL_INFO& control, UINT16 disabled_number) {
    return {AddStringAllLanguages(control.HiiHandle, GetEngineString(kStrDisabled)), disabled_number};
}

using NameIdGetter = EFI_STRING_ID (*)(EFI_HII_HANDLE, size_t);

void BuildOptionList(const OptionSet& set, NameIdGetter get_name_id, CONTROL_INFO& control, size_t current) {
    const bool deletes = control.VariableIndex == set.DeletionIndex;
    std::vector<QuestionOption> options;
    std::optional<size_t> marked;
    if (deletes) {
        options = GetOptionList(control).Items;
        options.resize(1);
        marked = 0;
    }
    for (size_t index = 0; index < set.Records.size(); ++index) {
        if (IsOutOfSight(&set.Records[index])) {
            continue;
        }
        if (index == current && !deletes) {
            marked = options.size();
        }
        options.push_back({get_name_id(control.HiiHandle, index), set.Records[index].Option});
    }
    if (!deletes) {
        options.push_back(DisabledOption(control, set.DisabledNumber));
    }
    CloneQuestionForOptions(control, options, marked);
}

EFI_STRING_ID CopyToEngineStrings(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return AddStringAllLanguages(gEngineHiiHandle, GetHiiString(handle, id).value_or(u""));
}

}  // namespace

EFI_STRING_ID GetBootOptionNameId(EFI_HII_HANDLE handle, size_t record_index) {
    return gBootNameIds.GetId(handle, record_index, GetBootOptionName(gBootOptions[record_index]));
}

EFI_STRING_ID GetDriverOptionNameId(EFI_HII_HANDLE handle, size_t record_index) {
    return gDriverNameIds.GetId(handle, record_index, gDriverOptions[record_index].Name);
}

void BuildBootOptionOneOfList(CONTROL_INFO& control, size_t current) {
    gBootNameIds.BindTo(control.HiiHandle);
    BuildOptionList(kBootOptionSet, GetBootOptionNameId, control, current);
}

void BuildDriverOptionOneOfList(CONTROL_INFO& control, size_t current) {
    gDriverNameIds.BindTo(control.HiiHandle);
    BuildOptionList(kDriverOptionSet, GetDriverOptionNameId, control, current);
}

void BuildLegacyGroupOneOfList(CONTROL_INFO& control, size_t current) {
    const BOOT_OPTION_RECORD* group = GetSelectedLegacyGroup();
    if (!group) {
        return;
    }
    std::vector<QuestionOption> options;
    for (const BBS_DEVICE_NAME& device : group->LegacyDevices) {
        options.push_back({AddStringAllLanguages(control.HiiHandle, device.Name), device.BbsIndex});
    }
    options.push_back(DisabledOption(control, gBootDisabledNumber));
    if (CloneQuestionForOptions(control, options, current) && control.Type == CONTROL_TYPE_ONE_OF) {
        control.VarOffset += static_cast<UINT16>(group->LegacyDevOrderOffset + kLegacyGroupHeaderSize);
    }
}

void BuildLanguageOneOfList(CONTROL_INFO& control) {
    std::vector<QuestionOption> options;
    for (LANGUAGE_RECORD& language : gLanguages) {
        language.NameId = SetStringAllLanguages(gEngineHiiHandle, language.NameId, language.Name);
        options.push_back({language.NameId, options.size()});
    }
    if (!CloneQuestionForOptions(control, options)) {
        return;
    }
    SetPromptStringId(control, CopyToEngineStrings(control.HiiHandle, control.PromptId));
    SetHelpStringId(control, CopyToEngineStrings(control.HiiHandle, control.HelpId));
    control.HiiHandle = gEngineHiiHandle;
}
