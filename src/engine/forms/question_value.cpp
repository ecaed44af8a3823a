#include "engine/forms/question_value.h"

#include "engine/config_strings.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/expression.h"
#include "engine/forms/question.h"
#include "engine/variable_cache.h"
#include "platform/services.h"

namespace {

// Lets a board build decide for one question whether its password is stored encoded. This board has no such question.
struct EncodedPasswordOverride {
    EFI_GUID FormSet;
    EFI_QUESTION_ID QuestionId;
    bool Encoded;
};
constexpr EncodedPasswordOverride kEncodedPasswordOverride{};

size_t GetNumberSize(const CONTROL_INFO& control) {
    return std::min(GetQuestionWidth(control.Question), sizeof(UINT64));
}

std::optional<Bytes> ReadStoredValue(const CONTROL_INFO& control) {
    const VARIABLE_INFO* variable = GetVariableRecord(control.VariableIndex);
    if (!variable) {
        return std::nullopt;
    }
    const size_t width = GetControlValueWidth(control);
    if (variable->Has(kVariableInMemory)) {
        return GetControlValue(control);
    }
    PoolBuffer stored;
    size_t offset = 0;
    if (IsNvramVariable(control.VariableIndex, *variable)) {
        stored = ReadVariableByIndex(control.VariableIndex);
        offset = control.VarOffset;
    } else if (!Fits(variable->Size, control.VarOffset, width) ||
               EFI_ERROR(ReadVariableThroughHiiConfig(*variable, stored, control.VarOffset, width))) {
        return std::nullopt;
    }
    const std::optional<ByteSpan> value = Slice(stored.span(), offset, width);
    return value ? std::optional(ToBytes(*value)) : std::nullopt;
}

// The questions whose cached value is compared with what storage holds.
bool HoldsComparableValue(EFI_IFR_OPCODE code) {
    switch (code) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_NUMERIC_OP:
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_ORDERED_LIST_OP:
    case EFI_IFR_STRING_OP:
        return true;
    default:
        return false;
    }
}

// A reference carries the storage bits in its question header's flags, which have no other use for it.
UINT8 GetDateTimeStorage(const CONTROL_INFO& control) {
    if (!control.Question) {
        return QF_STORAGE_TIME;
    }
    if (control.Question.Code() == EFI_IFR_REF_OP) {
        return control.Question.As<EFI_IFR_QUESTION>().QuestionFlags & QF_STORAGE;
    }
    return GetClockStorage(control.Question);
}

// The field itself, else the one that is stored, else a fixed value: whichever is first in range.
UINT8 FirstValid(UINT8 field, UINT8 stored, UINT8 maximum, UINT8 fixed) {
    return field <= maximum ? field : stored <= maximum ? stored : fixed;
}

EFI_STATUS StoreDateTime(const CONTROL_INFO& control, const EFI_TIME& time) {
    EFI_TIME stored{};
    GetDateTimeValue(control, stored);
    if (control.Type == CONTROL_TYPE_DATE) {
        const EFI_HII_DATE date{time.Year, FirstValid(time.Month, stored.Month, 12, 1),
                                FirstValid(time.Day, stored.Day, 31, 1)};
        return SetControlValue(control, BytesOf(date));
    }
    const EFI_HII_TIME clock{FirstValid(time.Hour, stored.Hour, 23, 0), FirstValid(time.Minute, stored.Minute, 59, 0),
                             FirstValid(time.Second, stored.Second, 59, 0)};
    return SetControlValue(control, BytesOf(clock));
}

EFI_STATUS LoadDateTime(const CONTROL_INFO& control, EFI_TIME& time) {
    const std::optional<Bytes> value = GetControlValue(control);
    if (const auto date = Load<EFI_HII_DATE>(value.value_or(Bytes())); date && control.Type == CONTROL_TYPE_DATE) {
        time.Year = date->Year;
        time.Month = date->Month;
        time.Day = date->Day;
    } else if (const auto clock = Load<EFI_HII_TIME>(value.value_or(Bytes()))) {
        time.Hour = clock->Hour;
        time.Minute = clock->Minute;
        time.Second = clock->Second;
    } else {
        return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
}

}  // namespace

std::optional<Bytes> GetControlValue(const CONTROL_INFO& control) {
    Bytes value(GetControlValueWidth(control));
    if (EFI_ERROR(GetCachedValue(control.VariableIndex, control.VarOffset, value.size(), value.data()))) {
        return std::nullopt;
    }
    return value;
}

EFI_STATUS SetControlValue(const CONTROL_INFO& control, ByteSpan value) {
    Bytes stored = ToBytes(value);
    stored.resize(GetControlValueWidth(control));
    const EFI_STATUS status = SetCachedValue(control.VariableIndex, control.VarOffset, stored.size(), stored.data());
    Wipe(stored);
    return status;
}

UINT64 GetControlNumber(const CONTROL_INFO& control) {
    UINT64 number = 0;
    GetCachedValue(control.VariableIndex, control.VarOffset, GetNumberSize(control), &number);
    return number;
}

EFI_STATUS SetControlNumber(const CONTROL_INFO& control, UINT64 number) {
    return SetCachedValue(control.VariableIndex, control.VarOffset, GetNumberSize(control), &number);
}

EFI_STATUS RefreshQuestionValue(const CONTROL_INFO& control) {
    if (GetClockStorage(control.Question) != QF_STORAGE_NORMAL) {
        return EFI_SUCCESS;
    }
    const std::optional<Bytes> stored = ReadStoredValue(control);
    if (!stored) {
        return EFI_SUCCESS;
    }
    if (!HoldsComparableValue(control.Question.Code()) || stored->empty()) {
        return EFI_UNSUPPORTED;
    }
    if (stored != GetControlValue(control)) {
        return WriteCacheEntry(gVariableCache, control.VariableIndex, control.VarOffset, stored->size(),
                               stored->data());
    }
    if (control.IsInteractive()) {
        InvokeDriverCallback(control, DRIVER_CALLBACK_RETRIEVE);
    }
    return EFI_SUCCESS;
}

EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time) {
    BOOLEAN enabled = false;
    BOOLEAN pending = false;
    switch (GetDateTimeStorage(control)) {
    case QF_STORAGE_NORMAL:
        return LoadDateTime(control, time);
    case QF_STORAGE_TIME:
        return gRT->GetTime(&time, nullptr);
    case QF_STORAGE_WAKEUP:
        return gRT->GetWakeupTime(&enabled, &pending, &time);
    default:
        return EFI_UNSUPPORTED;
    }
}

EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time) {
    switch (GetDateTimeStorage(control)) {
    case QF_STORAGE_NORMAL:
        return StoreDateTime(control, time);
    case QF_STORAGE_TIME:
        return gRT->SetTime(&time);
    case QF_STORAGE_WAKEUP:
        return gRT->SetWakeupTime(true, &time);
    default:
        return EFI_UNSUPPORTED;
    }
}

EFI_STATUS LoadPageDefaults(const CONTROL_INFO& control, UINT8 store_id) {
    const PAGE_INFO* page = GetPageRecord(control.PageId);
    if (!page || !page->HiiHandle) {
        return EFI_UNSUPPORTED;
    }
    EFI_STATUS status = EFI_SUCCESS;
    for (const CONTROL_INFO* question : page->Controls) {
        if (!question->HasStorage()) {
            continue;
        }
        for (const CONTROL_DEFAULT& entry : question->Defaults) {
            if (static_cast<UINT8>(entry.StoreId) == store_id) {
                status = SetControlValue(*question, entry.Value);
            }
        }
        const Bytes value = question->Has(kControlDefaultByExpression) ? EvaluateDefaultValue(*question) : Bytes();
        if (!value.empty()) {
            status = SetControlValue(*question, value);
            if (store_id == EFI_HII_DEFAULT_CLASS_MANUFACTURING) {
                gStdDefaults.Write(question->VariableIndex, question->VarOffset, value);
            }
        }
    }
    return status;
}

EFI_STATUS FillHiiVariableDefaults(VariableImage& values, UINT32 flags) {
    const EFI_STATUS status = ReadVariableSnapshot(values);
    if (EFI_ERROR(status)) {
        return status;
    }
    const bool manufacturing = (flags & EFI_IFR_OPTION_DEFAULT_MFG) != 0;
    for (const PAGE_INFO& page : gPageList) {
        for (const CONTROL_INFO* control : page.Controls) {
            const VARIABLE_INFO* variable = GetVariableRecord(control->VariableIndex);
            const Bytes& value = manufacturing ? control->MfgDefault : control->StdDefault;
            if (variable && !value.empty() && !IsNvramVariable(control->VariableIndex, *variable)) {
                WriteCacheEntry(values, control->VariableIndex, control->VarOffset, value.size(), value.data());
            }
        }
    }
    return status;
}

Bytes TextToStorage(std::u16string_view text, size_t width) {
    Bytes stored(width);
    const ByteSpan units = ContentBytes(text);
    StoreBytes(stored, 0, units.first(std::min(units.size(), width)));
    return stored;
}

bool IsEncodedPasswordQuestion(const CONTROL_INFO& control) {
    const PAGE_INFO* page = GetPageRecord(control.PageId);
    if (page && control.QuestionId == kEncodedPasswordOverride.QuestionId &&
        GetPageFormSet(*page).Guid == kEncodedPasswordOverride.FormSet) {
        return kEncodedPasswordOverride.Encoded;
    }
    return control.VariableIndex == VARIABLE_INDEX_QORVYN_SETUP ||
           control.VariableIndex == VARIABLE_INDEX_SECOND_PASSWORD;
}
