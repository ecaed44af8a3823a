#include "boot/options/option_lists.h"

#include "boot/options/load_languages.h"

#include <map>
#include <tuple>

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

// The other texts that a rebuilt list adds: each keeps its id, so that showing a page again adds no string. A text
// is known by the package it goes to and either the string it copies or, for texts of our own, itself.
class AddedStringIds {
public:
    EFI_STRING_ID Copy(EFI_HII_HANDLE target, EFI_HII_HANDLE source, EFI_STRING_ID source_id) {
        return Store({target, source, source_id, {}}, GetHiiString(source, source_id).value_or(u""));
    }

    EFI_STRING_ID Add(EFI_HII_HANDLE target, std::u16string_view text) {
        return Store({target, nullptr, kNoString, std::u16string(text)}, text);
    }

private:
    using Key = std::tuple<EFI_HII_HANDLE, EFI_HII_HANDLE, EFI_STRING_ID, std::u16string>;

    EFI_STRING_ID Store(Key key, std::u16string_view text) {
        const EFI_HII_HANDLE target = std::get<0>(key);
        EFI_STRING_ID& id = ids_.try_emplace(std::move(key), kNoString).first->second;
        // An id that its package no longer has (the package was added again) is replaced by a new one.
        if (id == kNoString || SetStringAllLanguages(target, id, text) == kNoString) {
            id = AddStringAllLanguages(target, text);
        }
        return id;
    }

    std::map<Key, EFI_STRING_ID> ids_;
};

AddedStringIds gAddedStringIds;

const StateReset kReset([] {
    gBootNameIds = {};
    gDriverNameIds = {};
    gAddedStringIds = {};
});

QuestionOption DisabledOption(const CONTROL_INFO& control, UINT16 disabled_number) {
    return {gAddedStringIds.Add(control.HiiHandle, GetEngineString(kStrDisabled)), disabled_number};
}

using NameIdGetter = EFI_STRING_ID (*)(EFI_HII_HANDLE, size_t);

// A deletion list keeps its form's own first option in front: choosing the first entry deletes nothing, so without it
// the first option could never be deleted, and the list would show that option as chosen.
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
    options.push_back(DisabledOption(control, set.DisabledNumber));
    CloneQuestionForOptions(control, options, marked);
}

EFI_STRING_ID CopyToEngineStrings(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return gAddedStringIds.Copy(gEngineHiiHandle, handle, id);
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
        options.push_back({gAddedStringIds.Add(control.HiiHandle, device.Name), device.BbsIndex});
    }
    options.push_back(DisabledOption(control, gBootDisabledNumber));
    if (CloneQuestionForOptions(control, options, current) && control.Type == CONTROL_TYPE_ONE_OF) {
        control.VarOffset += static_cast<UINT16>(group->LegacyDevOrderOffset + kLegacyGroupHeaderSize);
    }
}

void BuildLanguageOneOfList(CONTROL_INFO& control) {
    NameLanguages();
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

ConditionTest FindControlVariable(const CONTROL_INFO& control, UINT32& variable_index) {
    variable_index = GetConditionQuestionVarIndex(control);
    return FindConditionTestOpcode(control);
}
