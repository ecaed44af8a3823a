#include "engine/forms/varstores.h"

#include <limits>
#include <tuple>

#include "engine/config_strings.h"
#include "engine/database/precompiled_database.h"
#include "engine/database/setup_database.h"
#include "engine/forms/ifr_parser.h"
#include "engine/forms/ifr_validation.h"
#include "engine/forms/question.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/state_reset.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace {

constexpr size_t kVariableLimit = 300;
constexpr size_t kMaxVariableSize = std::numeric_limits<UINT16>::max();
constexpr UINT16 kDefaultVarStoreId = 0;

// By variable, question id and width, so that an unstored value keeps its place when its formset is updated.
std::map<std::tuple<UINT32, EFI_QUESTION_ID, size_t>, UINT16> gInMemoryOffsets;

const StateReset kReset(ResetVarStores);

bool IsPrecompiled(UINT32 index) {
    return index < gSetupDatabase.Variables.size();
}

UINT32 AppendVariableRecord(const VARIABLE_INFO& variable) {
    gVariableList.push_back(variable);
    if (gVariableList.size() >= kVariableLimit) {
        ShowUnrecoverableError(u"Reached VYN Maximum supported variables");
    }
    return static_cast<UINT32>(gVariableList.size() - 1);
}

// Several devices may each have a buffer of one name, but an NVRAM variable exists only once.
bool StandsFor(UINT32 index, const VARIABLE_INFO& wanted) {
    const VARIABLE_INFO& variable = gVariableList[index];
    if (variable.Guid != wanted.Guid || ViewOf(variable.Name) != ViewOf(wanted.Name)) {
        return false;
    }
    return variable.HiiHandle == wanted.HiiHandle || index == VARIABLE_INDEX_SETUP ||
           IsNvramVariable(index, variable) || (!variable.HiiHandle && variable.Size == wanted.Size);
}

UINT32 FindOrAddVariable(const VARIABLE_INFO& wanted) {
    for (UINT32 index = 0; index < gVariableList.size(); ++index) {
        if (!StandsFor(index, wanted)) {
            continue;
        }
        VARIABLE_INFO& variable = gVariableList[index];
        if (!variable.HiiHandle && !IsPrecompiled(index)) {
            gVariableCache.Set(index, {});  // the last owner's value; an empty entry is read again
        }
        variable.Flags = wanted.Flags;
        variable.HiiHandle = wanted.HiiHandle;
        variable.VarStoreId = wanted.VarStoreId;
        variable.Size = wanted.Size;
        return index;
    }
    return AppendVariableRecord(wanted);
}

}  // namespace

VARIABLE_INFO VarStoreMap::NewRecord(const EFI_GUID& guid, std::u16string_view name) const {
    VARIABLE_INFO variable;
    variable.Guid = guid;
    variable.HiiHandle = handle_;
    CopyToField(variable.Name, name);
    return variable;
}

void VarStoreMap::AddVarStoreRecord(const IfrOpcode& varstore) {
    VARIABLE_INFO variable = NewRecord({}, Widen(GetVarStoreName(varstore)));
    if (varstore.Code() == EFI_IFR_VARSTORE_NAME_VALUE_OP) {
        const auto store = varstore.As<EFI_IFR_VARSTORE_NAME_VALUE>();
        name_value_stores_[UINT16{store.VarStoreId}] = store.Guid;
        return;
    }
    if (varstore.Code() == EFI_IFR_VARSTORE_EFI_OP) {
        const auto store = varstore.As<EFI_IFR_VARSTORE_EFI>();
        variable.Guid = store.Guid;
        variable.VarStoreId = store.VarStoreId;
        variable.Size = store.Size;
        variable.Attributes = store.Attributes;
        variable.Flags = kVariableEfiVarStore;
    } else {
        const auto store = varstore.As<EFI_IFR_VARSTORE>();
        variable.Guid = store.Guid;
        variable.VarStoreId = store.VarStoreId;
        variable.Size = store.Size;
    }
    buffers_[variable.VarStoreId] = FindOrAddVariable(variable);
}

void VarStoreMap::ResolveVarStoreIndex(CONTROL_INFO& control) {
    if (!IsQuestionOpcode(control.Question.Code()) || control.Type == CONTROL_TYPE_SUBMENU ||
        GetClockStorage(control.Question) != QF_STORAGE_NORMAL) {
        return;
    }
    const auto question = control.Question.As<EFI_IFR_QUESTION>();
    const size_t width = GetControlValueWidth(control);
    control.VariableIndex = FindStorage(question, width);
    if (control.HasStorage()) {
        control.VarOffset = gVariableList[control.VariableIndex].Has(kVariableNameValue) ? 0 : question.VarStoreInfo;
    } else if (width != 0) {
        KeepInMemory(control, width);
    }
}

UINT32 VarStoreMap::FindStorage(const EFI_IFR_QUESTION& question, size_t width) {
    const UINT16 id = question.VarStoreId;
    if (question.VarStoreInfo == kNoVarOffset) {
        return kNoVariable;
    }
    if (const auto buffer = buffers_.find(id); buffer != buffers_.end()) {
        return Fits(gVariableList[buffer->second].Size, question.VarStoreInfo, width) ? buffer->second : kNoVariable;
    }
    if (width == 0) {
        return kNoVariable;
    }
    if (const auto store = name_value_stores_.find(id); store != name_value_stores_.end()) {
        return FindNamedValue(question, store->second, width);
    }
    // A question that a driver makes at run time has both fields 0 when only its callback keeps the value.
    const bool callback_only = question.VarStoreInfo == 0 && (question.QuestionFlags & EFI_IFR_FLAG_CALLBACK) != 0;
    return id == kDefaultVarStoreId && !callback_only ? FindSetupVariable(question.VarStoreInfo + width) : kNoVariable;
}

// Each name is a variable of its own.
UINT32 VarStoreMap::FindNamedValue(const EFI_IFR_QUESTION& question, const EFI_GUID& guid, size_t width) {
    const std::u16string name = GetHiiString(handle_, question.VarStoreInfo, u"en-US").value_or(u"");
    if (name.empty() || name.size() >= kVariableNameUnits || width > kMaxVariableSize) {
        return kNoVariable;
    }
    VARIABLE_INFO variable = NewRecord(guid, name);
    variable.VarStoreId = question.VarStoreId;
    variable.Flags = kVariableNameValue;
    variable.NameId = question.VarStoreInfo;
    variable.Size = static_cast<UINT16>(width);
    return FindOrAddVariable(variable);
}

std::optional<UINT32> VarStoreMap::FindSetupRecord() const {
    const auto found = std::ranges::find_if(gVariableList, [&](const VARIABLE_INFO& variable) {
        return variable.Guid == formset_ && (ViewOf(variable.Name) == u"Setup" || ViewOf(variable.Name) == u"setup");
    });
    return found != gVariableList.end() ? std::optional(static_cast<UINT32>(found - gVariableList.begin()))
                                        : std::nullopt;
}

void VarStoreMap::DeclareSetupVariable() {
    if (!FindSetupRecord()) {
        VARIABLE_INFO implied = NewRecord(formset_, u"Setup");
        implied.Attributes = kPersistentRuntime;
        AppendVariableRecord(implied);
    }
}

// A question that gives an offset but names no varstore means its formset's "Setup", which must reach `size` bytes.
UINT32 VarStoreMap::FindSetupVariable(size_t size) {
    if (size > kMaxVariableSize) {
        return kNoVariable;
    }
    DeclareSetupVariable();
    const UINT32 index = *FindSetupRecord();

    VARIABLE_INFO& variable = gVariableList[index];
    if (variable.VarStoreId == kDefaultVarStoreId && !IsPrecompiled(index)) {
        variable.HiiHandle = handle_;
        variable.Flags = 0;
        variable.Size = std::max<UINT16>(variable.Size, size);
    }
    return size <= variable.Size ? index : kNoVariable;
}

void VarStoreMap::KeepInMemory(CONTROL_INFO& control, size_t width) {
    const auto found = std::ranges::find_if(gVariableList, [&](const VARIABLE_INFO& variable) {
        return variable.Has(kVariableInMemory) && variable.Guid == formset_ && variable.HiiHandle == handle_;
    });
    VARIABLE_INFO unstored = NewRecord(formset_, u"");
    unstored.Flags = kVariableInMemory | kVariableNeverWritten;
    const UINT32 index = found != gVariableList.end() ? found - gVariableList.begin() : AppendVariableRecord(unstored);

    VARIABLE_INFO& variable = gVariableList[index];
    auto place = gInMemoryOffsets.find({index, control.QuestionId, width});
    if (place == gInMemoryOffsets.end()) {
        if (!Fits(kMaxVariableSize, variable.Size, width)) {
            return;
        }
        place = gInMemoryOffsets.insert({{index, control.QuestionId, width}, variable.Size}).first;
        variable.Size += width;
    }
    control.VariableIndex = index;
    control.VarOffset = place->second;
}

void ReleaseVarStores(EFI_HII_HANDLE handle) {
    for (UINT32 index = 0; index < gVariableList.size(); ++index) {
        VARIABLE_INFO& variable = gVariableList[index];
        if (variable.HiiHandle == handle && !variable.Has(kVariableInMemory) && !IsPrecompiled(index) &&
            !IsNvramVariable(index, variable)) {
            variable.HiiHandle = nullptr;
            variable.Flags |= kVariableNeverWritten;
        }
    }
}

void ResetVarStores() {
    gInMemoryOffsets.clear();
}
