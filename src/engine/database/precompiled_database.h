// The setup database as the firmware build stores it.
#pragma once

#include <optional>

#include "engine/database/records.h"
#include "platform/pool.h"

struct PrecompiledControl {
    CONTROL_INFO Record;      // without handle and opcodes
    size_t OpcodeOffset = 0;  // in the formset's form package; 0: none
    size_t ConditionOffset = 0;
};

struct PrecompiledPage {
    PAGE_INFO Record;                    // without handle and controls
    std::vector<UINT32> ControlOffsets;  // in PrecompiledDatabase::ControlData, each checked to hold a whole record
};

struct PrecompiledDatabase {
    SCREEN_TITLE_IDS TitleIds;
    std::vector<PrecompiledPage> Pages;
    std::vector<VARIABLE_INFO> Variables;
    std::vector<CONDITION_VARIABLE> ConditionVariables;
    std::vector<GUID_INFO> Guids;

    // The length that each formset's form package had, from GUID record 1 on.
    std::vector<UINT32> FormSetLengths;

    // The block as read, kept for the driver's life: copying its control records out and freeing it cost a boot
    // a millisecond.
    PoolBuffer Block;
    // The stored control records, in Block. Only setup needs them, when it adopts a page, and a boot does not pay for
    // them.
    ByteSpan ControlData;

    // The control whose stored record lies at one of a page's ControlOffsets.
    std::optional<PrecompiledControl> ReadControl(UINT32 offset) const;
};

// Nothing when a record lies outside the block or refers to one that does not exist.
std::optional<PrecompiledDatabase> DecodePrecompiledDatabase(PoolBuffer block);
std::optional<PrecompiledDatabase> DecodePrecompiledDatabase(ByteSpan block);

// What LoadSetupDatabase has read.
extern PrecompiledDatabase gSetupDatabase;
