#include "engine/database/precompiled_database.h"

namespace {

struct SETUP_DATA_HEADER {
    UINT8 Reserved1[0x14];
    EFI_GUID RootFormSet;
    UINT32 Reserved2;
    UINT32 ScreenTitleIds;
    UINT32 PageList;
    UINT32 ControlData;
    UINT32 VariableList;
    UINT32 FormSetLengths;
    UINT32 ConditionVariableList;
    UINT32 GuidList;
};
static_assert(offsetof(SETUP_DATA_HEADER, GuidList) == 0x40);

struct StoredTitleIds {
    UINT8 Reserved[8];
    SCREEN_TITLE_IDS Ids;
};

struct StoredFormSetLength {
    UINT32 Length;
    UINT32 Reserved;
};

struct StoredPage {
    UINT64 HiiHandle;
    UINT16 GuidIndex;
    UINT16 FormId;
    UINT16 Reserved1;
    UINT16 TitleId;
    UINT16 PageId;
    UINT16 ParentPageId;
    UINT32 Flags;
    UINT32 Reserved2;
    UINT32 ControlCount;  // followed by the controls' offsets in the control data
};
static_assert(sizeof(StoredPage) == 32);

struct StoredControl {
    UINT64 HiiHandle;
    UINT32 VariableIndex;
    UINT16 QuestionId;
    UINT16 DevicePathId;
    UINT8 DefaultCount;
    UINT8 Reserved1;
    UINT16 DestQuestionId;
    CONTROL_TYPE Type;
    UINT16 PageId;
    UINT16 DestPageId;
    UINT16 Reserved2;
    UINT32 Flags;  // with the refresh interval in its second byte
    UINT16 HelpId;
    UINT16 QuestionKeyB;
    UINT16 QuestionKeyA;
    UINT16 Reserved3;
    UINT64 OpcodeOffset;
    UINT64 ConditionOffset;  // from the opcode, and so negative for a control that has one
    UINT16 Width;
    UINT16 DefaultWidth;
    UINT16 PromptId;
    UINT16 Reserved4;
};
static_assert(sizeof(StoredControl) == 64 && offsetof(StoredControl, QuestionKeyA) == 36);

constexpr UINT32 kRefreshIntervalMask = 0xFF00;

std::optional<std::vector<UINT32>> ReadOffsets(ByteReader& reader, size_t count) {
    const ByteSpan offsets = reader.Take(count * sizeof(UINT32));
    return reader.ok() ? std::optional(LoadArray<UINT32>(offsets)) : std::nullopt;
}

std::optional<std::vector<UINT32>> ReadOffsetList(ByteSpan list) {
    ByteReader reader(list);
    return ReadOffsets(reader, reader.U32());
}

template <typename Record>
bool ReadRecords(ByteSpan list, std::vector<Record>& records) {
    const auto offsets = ReadOffsetList(list);
    if (offsets) {
        records.reserve(offsets->size());
    }
    return offsets && std::ranges::all_of(*offsets, [&](UINT32 offset) {
               const auto record = Load<Record>(list, offset);
               records.push_back(record.value_or(Record{}));
               return record.has_value();
           });
}

std::optional<PrecompiledControl> DecodeControl(ByteSpan bytes) {
    ByteReader reader(bytes);
    const auto stored = reader.Read<StoredControl>();
    PrecompiledControl control;
    control.OpcodeOffset = stored.OpcodeOffset;
    control.ConditionOffset = stored.ConditionOffset != 0 ? stored.OpcodeOffset + stored.ConditionOffset : 0;

    CONTROL_INFO& record = control.Record;
    record.VariableIndex = stored.VariableIndex;
    record.QuestionId = stored.QuestionId;
    record.DevicePathId = stored.DevicePathId;
    record.Type = stored.Type;
    record.DestPageId = stored.DestPageId;
    record.DestQuestionId = stored.DestQuestionId;
    record.Flags = stored.Flags & ~kRefreshIntervalMask;
    record.RefreshInterval = (stored.Flags & kRefreshIntervalMask) >> 8;
    record.PromptId = stored.PromptId;
    record.HelpId = stored.HelpId;
    record.QuestionKeyA = stored.QuestionKeyA;
    record.QuestionKeyB = stored.QuestionKeyB;
    record.MfgDefault = ToBytes(reader.Take(stored.DefaultWidth));
    record.StdDefault = ToBytes(reader.Take(stored.DefaultWidth));
    record.Defaults.reserve(stored.DefaultCount);
    for (size_t i = 0; i < stored.DefaultCount; ++i) {
        record.Defaults.push_back({.StoreId = reader.U16(), .Value = ToBytes(reader.Take(stored.DefaultWidth))});
    }
    return reader.ok() ? std::optional(std::move(control)) : std::nullopt;
}

// Whether the bytes hold all that DecodeControl reads. Every boot checks each control this way, so it is reckoned from
// the record's two counts rather than read through.
bool IsWholeControl(ByteSpan bytes) {
    const auto stored = Load<StoredControl>(bytes);
    if (!stored) {
        return false;
    }
    const size_t width = stored->DefaultWidth;
    const size_t size = sizeof(StoredControl) + 2 * width + stored->DefaultCount * (sizeof(UINT16) + width);
    return size <= bytes.size();
}

std::optional<PrecompiledPage> ReadPage(ByteSpan bytes, ByteSpan control_data) {
    ByteReader reader(bytes);
    const auto stored = reader.Read<StoredPage>();
    auto offsets = ReadOffsets(reader, stored.ControlCount);
    if (!offsets) {
        return std::nullopt;
    }
    PrecompiledPage page;
    page.Record.GuidIndex = stored.GuidIndex;
    page.Record.FormId = stored.FormId;
    page.Record.TitleId = stored.TitleId;
    page.Record.PageId = stored.PageId;
    page.Record.ParentPageId = stored.ParentPageId;
    page.Record.Flags = stored.Flags;
    if (!std::ranges::all_of(*offsets, [&](UINT32 offset) { return IsWholeControl(Tail(control_data, offset)); })) {
        return std::nullopt;
    }
    page.ControlOffsets = std::move(*offsets);
    return page;
}

bool ReadPages(ByteSpan block, const SETUP_DATA_HEADER& header, PrecompiledDatabase& database) {
    const auto offsets = ReadOffsetList(Tail(block, header.PageList));
    if (!offsets || offsets->empty()) {
        return false;
    }
    database.Pages.reserve(offsets->size());
    for (UINT32 offset : *offsets) {
        std::optional<PrecompiledPage> page = ReadPage(Tail(block, offset), Tail(block, header.ControlData));
        if (!page || page->Record.PageId != database.Pages.size() || page->Record.ParentPageId >= offsets->size() ||
            page->Record.GuidIndex >= database.Guids.size()) {
            return false;
        }
        database.Pages.push_back(std::move(*page));
    }
    return true;
}

}  // namespace

std::optional<PrecompiledDatabase> DecodePrecompiledDatabase(ByteSpan block) {
    return DecodePrecompiledDatabase(PoolBuffer::CopyOf(block));
}

std::optional<PrecompiledDatabase> DecodePrecompiledDatabase(PoolBuffer kept) {
    const ByteSpan block = kept.span();
    const auto header = Load<SETUP_DATA_HEADER>(block);
    if (!header) {
        return std::nullopt;
    }
    const auto titles = Load<StoredTitleIds>(block, header->ScreenTitleIds);
    const auto lengths = Slice(block, header->FormSetLengths, header->ConditionVariableList - header->FormSetLengths);
    PrecompiledDatabase database;
    if (!titles || !lengths || !ReadRecords(Tail(block, header->VariableList), database.Variables) ||
        !ReadRecords(Tail(block, header->ConditionVariableList), database.ConditionVariables) ||
        !ReadRecords(Tail(block, header->GuidList), database.Guids) || !ReadPages(block, *header, database)) {
        return std::nullopt;
    }

    database.TitleIds = titles->Ids;
    database.ControlData = Tail(block, header->ControlData);
    database.Block = std::move(kept);
    for (const StoredFormSetLength& entry : LoadArray<StoredFormSetLength>(*lengths)) {
        database.FormSetLengths.push_back(entry.Length);
    }
    for (VARIABLE_INFO& variable : database.Variables) {
        variable.Name[kVariableNameUnits - 1] = 0;
        variable.HiiHandle = nullptr;
    }
    for (CONDITION_VARIABLE& variable : database.ConditionVariables) {
        variable.Name[kVariableNameUnits - 1] = 0;
    }
    return database;
}

std::optional<PrecompiledControl> PrecompiledDatabase::ReadControl(UINT32 offset) const {
    return DecodeControl(Tail(ControlData, offset));
}
