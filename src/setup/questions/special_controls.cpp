#include "setup/questions/special_controls.h"

#include "boot/launch/launch.h"
#include "boot/menu/boot_now.h"
#include "boot/menu/special_control_action.h"
#include "boot/options/option_lists.h"
#include "engine/database/setup_database.h"
#include "engine/driver_health.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/forms/conditions.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/formset_table.h"
#include "engine/languages.h"
#include "engine/variable_cache.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "platform/uefi/legacy_bios.h"
#include "setup/external_program.h"
#include "setup/hot_keys.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/questions/question_values.h"

namespace {

constexpr std::u16string_view kLanguageListName = u"PlatformLangCodes";
constexpr EFI_QUESTION_ID kListAboutToOpenQuestion = 0xFFFE;
// Counts come from variables that others can write.
constexpr UINT16 kMostEntries = 1024;

// An entry of the formset list, which starts with a 16-bit count and two spare bytes.
struct [[gnu::packed]] FORMSET_LIST_ENTRY {
    EFI_HII_HANDLE HiiHandle;
    EFI_STRING_ID PromptId;
    EFI_STRING_ID HelpId;
};
static_assert(sizeof(FORMSET_LIST_ENTRY) == 12);
constexpr size_t kFormSetListHeaderSize = 4;

UINT16 CountEntries(const CONDITION_VARIABLE& list, UINT32 variable) {
    if (list.Name == kLanguageListName) {
        return 1;
    }
    if (variable == VARIABLE_INDEX_ERROR_MANAGER) {
        RefreshVariableCacheEntry(variable);
    }
    UINT16 count = 0;
    GetCachedValue(variable, 0, sizeof(count), &count);
    return std::min(count, kMostEntries);
}

TextSource StringOf(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return [handle, id] { return GetHiiString(handle, id).value_or(u""); };
}

void MakeListSlot(RowQuestion& entry, SpecialKind kind, UINT16 n) {
    entry.Prompt = [format = entry.Prompt, n] { return NumberPrompt(format(), n + 1); };
    CONTROL_INFO& control = entry.Control();
    control.VarOffset = static_cast<UINT16>(n * sizeof(UINT16));
    const bool deletes = IsDeletionList(control);
    if (kind == SpecialKind::kBootOptions && (deletes || control.VariableIndex == VARIABLE_INDEX_BOOT_ORDER)) {
        BuildBootOptionOneOfList(control, n);
    } else if (kind == SpecialKind::kDriverOptions &&
               (deletes || control.VariableIndex == VARIABLE_INDEX_DRIVER_ORDER)) {
        BuildDriverOptionOneOfList(control, n);
    } else if (kind == SpecialKind::kLegacyGroups) {
        BuildLegacyGroupOneOfList(control, n);
    } else if (kind == SpecialKind::kLanguages && !gLanguages.empty()) {
        BuildLanguageOneOfList(control);
    }
}

bool NameEntry(RowQuestion& entry, std::optional<TextSource> name) {
    if (name) {
        entry.Prompt = *name;
    }
    return name.has_value();
}

EFI_STRING_ID GetLegacyGroupTitleId(const BOOT_OPTION_RECORD& group) {
    switch (group.LegacyDeviceType()) {
    case BBS_FLOPPY:
        return kStrFloppyPriorities;
    case BBS_HARDDISK:
        return group.Name == u"USB" ? kStrUsbPriorities : kStrHardDrivePriorities;
    case BBS_CDROM:
        return kStrCdRomPriorities;
    case BBS_PCMCIA:
        return kStrPcmciaPriorities;
    case BBS_USB:
        return kStrUsbPriorities;
    case BBS_EMBED_NETWORK:
        return kStrNetworkPriorities;
    case BBS_BEV_DEVICE:
        return kStrBevPriorities;
    default:
        return kStrUnknownDevicePriorities;
    }
}

bool NameLegacyGroup(RowQuestion& entry, UINT16 n) {
    for (const BOOT_OPTION_RECORD& option : gBootOptions) {
        if (option.IsLegacy() && n-- == 0) {
            return NameEntry(entry, GetLegacyGroupTitleId(option));
        }
    }
    return false;
}

bool NameFormSetEntry(RowQuestion& entry, UINT16 n) {
    const auto listed = Load<FORMSET_LIST_ENTRY>(gVariableCache[VARIABLE_INDEX_ERROR_MANAGER],
                                                 kFormSetListHeaderSize + n * sizeof(FORMSET_LIST_ENTRY));
    if (listed) {
        entry.Control().HiiHandle = listed->HiiHandle;
        entry.Prompt = StringOf(listed->HiiHandle, listed->PromptId);
        entry.Help = StringOf(listed->HiiHandle, listed->HelpId);
    }
    return listed.has_value();
}

bool LinkDynamicPage(RowQuestion& entry, UINT16 n) {
    for (PAGE_INFO& page : gPageList) {
        if (!page.HiiHandle || !page.Has(kPageDynamic) || n-- > 0) {
            continue;
        }
        entry.Prompt = StringOf(page.HiiHandle, page.TitleId);
        if (const std::optional<FormSetTexts> texts = GetFormSetTitleAndHelp(page.HiiHandle)) {
            entry.Help = StringOf(page.HiiHandle, texts->HelpId);
        }
        entry.Control().DestPageId = page.PageId;
        page.ParentPageId = entry.Control().PageId;
        return true;
    }
    return false;
}

// False when the list has no such entry, whatever its count says.
bool GetSpecialControlName(RowQuestion& entry, SpecialKind kind, UINT16 n) {
    switch (kind) {
    case SpecialKind::kBootOptions: {
        const std::optional<std::u16string_view> name = GetBootNowName(n);
        return name && NameEntry(entry, std::u16string(*name));
    }
    case SpecialKind::kFormSetList:
        return NameFormSetEntry(entry, n);
    case SpecialKind::kLegacyGroups:
        return NameLegacyGroup(entry, n);
    case SpecialKind::kDynamicPages:
        return LinkDynamicPage(entry, n);
    case SpecialKind::kDriverHealthDrivers:
        return NameEntry(entry, GetDriverHealthDriverName(n));
    case SpecialKind::kDriverHealthControllers:
        return NameEntry(entry, GetDriverHealthControllerName(n));
    default:
        return true;
    }
}

// Nothing may start while a reset is due, or when setup was opened because nothing may boot. False when the
// activation is left to the link itself.
bool Launch(const std::function<bool()>& start) {
    if (gResetOnExit) {
        AskSaveAndReset();
        return true;
    }
    if (gBootFlowFlags.SetupOnly) {
        return false;
    }
    bool started = false;
    RunExternalProgram([&] { started = start(); });
    RefreshAllPages();
    started ? GoBack() : ShowNotice(kStrWarning, kStrLaunchBlockedBySecureBoot);
    return true;
}

bool RunActionOfKind(CONTROL_INFO& control, const CONDITION_VARIABLE& variable, UINT16 entry) {
    const SpecialKind kind = variable.Kind;
    if (kind == SpecialKind::kBootOptions) {
        Launch([entry] {
            // A boot that fails has said so itself.
            BootNowByIndex(entry);
            return true;
        });
        return true;
    }
    if (kind == SpecialKind::kExitAction) {
        RunExitAction(static_cast<UINT8>(entry));
        return true;
    }
    PrepareSpecialControlTarget(control, variable, entry);
    return false;
}

}  // namespace

std::vector<QuestionRef> BuildSpecialControlItems(CONTROL_INFO& control) {
    UINT32 tested = 0;
    const CONDITION_VARIABLE* list = FindControlVariable(control, tested).Variable;
    if (GetConditionTestValue(control) != kTemplateTestValue || !control.Question) {
        return {};
    }
    // Whatever the expansion writes into the cache is no change of the user's.
    const ScopedValue unchanged(gValuesModified, gValuesModified);
    if (list->Has(kSpecialNotifyDriver)) {
        InvokeChangedCallback(control.HiiHandle, kListAboutToOpenQuestion, 0);
    }

    std::vector<QuestionRef> entries;
    const UINT16 count = IsDeletionList(control) ? 1 : CountEntries(*list, tested);
    for (UINT16 n = 0; n < count; ++n) {
        QuestionRef entry = MakeRef<RowQuestion>(control, RowQuestion::kTemplateEntry);
        if (!SetConditionTestValue(entry->Control(), n)) {
            break;
        }
        if (control.Type == CONTROL_TYPE_ONE_OF) {
            MakeListSlot(*entry, list->Kind, n);
        }
        if (control.Type != CONTROL_TYPE_SUBMENU || GetSpecialControlName(*entry, list->Kind, n)) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

bool RunSpecialControl(CONTROL_INFO& control) {
    const CONDITION_VARIABLE* variable = nullptr;
    const UINT16 entry = GetConditionTestValue(control, &variable);
    if (entry == kNoConditionTest) {
        return false;
    }
    if (variable->Has(kSpecialByKind)) {
        return RunActionOfKind(control, *variable, entry);
    }
    if (!variable->Has(kSpecialLaunchFvFile | kSpecialLaunchPaths)) {
        return false;
    }
    return Launch([variable] { return !EFI_ERROR(LaunchSpecialControlFile(*variable)); });
}

std::u16string NumberPrompt(std::u16string prompt, size_t number) {
    constexpr size_t kMostWidthDigits = 2;
    for (size_t start = prompt.find(u'%'); start != prompt.npos; start = prompt.find(u'%', start + 1)) {
        const size_t end = prompt.find_first_not_of(u"0123456789", start + 1);
        if (end != prompt.npos && prompt[end] == u'd' && end - start - 1 <= kMostWidthDigits) {
            const size_t length = end + 1 - start;
            return prompt.replace(start, length, Format(prompt.substr(start, length), number));
        }
    }
    return prompt;
}
