#pragma once

#include <gmock/gmock.h>

#include <list>

#include "engine/database/setup_database.h"
#include "engine/languages.h"
#include "engine/variable_cache.h"
#include "platform/print.h"
#include "platform/text.h"
#include "tests/support/firmware_test.h"

// A hand-made database: one NVRAM variable for each fixed index, and one page that tests add questions to.
class VariablesTest : public FirmwareTest {
protected:
    static constexpr EFI_GUID kVendor = Guid("0B1D7C52-6E43-4A9F-8C21-5F3A9E07D4B6");
    static constexpr UINT32 kVariableCount = 26;

    VariablesTest() {
        for (UINT32 index = 0; index < kVariableCount; ++index) {
            AddVariable(Format(u"Variable%d", index), kVariableEfiVarStore);
        }
        gVariableList[VARIABLE_INDEX_LANGUAGE].Guid = kPlatformLang.Guid;
        CopyToField(gVariableList[VARIABLE_INDEX_LANGUAGE].Name, kPlatformLang.Name);
        gLanguages = {{"en-US", u"en-US"}, {"fr-FR", u"fr-FR"}, {"chs", u"chs"}};
        gPageList.push_back({.HiiHandle = machine.hii.AddStrings({})});
    }

    static UINT32 AddVariable(std::u16string_view name, UINT32 flags) {
        VARIABLE_INFO& variable = gVariableList.emplace_back(VARIABLE_INFO{.Guid = kVendor, .Flags = flags});
        CopyToField(variable.Name, name);
        return static_cast<UINT32>(gVariableList.size() - 1);
    }

    // A one-byte number.
    CONTROL_INFO& AddQuestion(UINT32 index, UINT16 offset, UINT8 standard, UINT8 manufacturing = 0) {
        CONTROL_INFO& control = controls_.emplace_back(CONTROL_INFO{
            .HiiHandle = gPageList.back().HiiHandle,
            .VariableIndex = index,
            .VarOffset = offset,
            .Type = CONTROL_TYPE_NUMERIC,
            .Question = IfrOpcode::Make(EFI_IFR_NUMERIC_OP, EFI_IFR_NUMERIC{}),
            .MfgDefault = {manufacturing},
            .StdDefault = {standard},
        });
        gPageList.back().Controls.push_back(&control);
        return control;
    }

    static VariableId IdOf(UINT32 index) { return {gVariableList[index].Name, gVariableList[index].Guid}; }
    void SetStored(UINT32 index, const Bytes& value) { machine.nvram.Set(IdOf(index), value); }
    Bytes Stored(UINT32 index) const { return machine.nvram.Get(IdOf(index)).value_or(Bytes{}); }
    static Bytes Cached(UINT32 index) { return ToBytes(gVariableCache[index]); }
    static Bytes Code(std::string_view language) { return ByteWriter().String8(language).Take(); }

    template <typename T>
    static EFI_STATUS Edit(UINT32 index, size_t offset, T value) {
        return SetCachedValue(index, offset, sizeof(value), &value);
    }

private:
    std::list<CONTROL_INFO> controls_;
};
