#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using VariableCacheTest = VariablesTest;

TEST_F(VariableCacheTest, ReadsPadAndWritesGrowWithZerosWithoutTouchingStorage) {
    SetStored(0, {1, 2, 3, 4});
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);

    UINT32 value = ~0u;
    EXPECT_EQ(GetCachedValue(0, 2, sizeof(value), &value), EFI_SUCCESS);
    EXPECT_EQ(value, 0x0403u);
    EXPECT_EQ(Edit<UINT16>(0, 6, 0x0807), EFI_SUCCESS);
    EXPECT_EQ(Cached(0), (Bytes{1, 2, 3, 4, 0, 0, 7, 8}));
    EXPECT_EQ(Stored(0), (Bytes{1, 2, 3, 4}));
}

TEST_F(VariableCacheTest, RefusesWhatItCannotServe) {
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    UINT8 value = 0;
    EXPECT_EQ(GetCachedValue(0, 0, 1, &value), EFI_INVALID_PARAMETER) << "not stored";
    EXPECT_EQ(GetCachedValue(kVariableCount, 0, 1, &value), EFI_INVALID_PARAMETER);
    EXPECT_EQ(SetCachedValue(kNoVariable, 0, 1, &value), EFI_INVALID_PARAMETER);
    EXPECT_EQ(SetCachedValue(0, 0, 0, &value), EFI_INVALID_PARAMETER);
    machine.memory.FailAfter(0);
    EXPECT_EQ(Edit<UINT8>(0, 0, 1), EFI_INVALID_PARAMETER);
    EXPECT_FALSE(gValuesModified);
}

TEST_F(VariableCacheTest, WhatIsKeptInMemoryIsReadableOnlyOnceWritten) {
    const UINT32 scratch = AddVariable(u"Scratch", kVariableInMemory | kVariableNeverWritten);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    UINT16 value = 0xAAAA;
    EXPECT_EQ(GetCachedValue(scratch, 0, sizeof(value), &value), EFI_INVALID_PARAMETER);
    EXPECT_EQ(value, 0xAAAA);

    EXPECT_EQ(Edit<UINT8>(scratch, 1, 5), EFI_SUCCESS);
    EXPECT_EQ(GetCachedValue(scratch, 0, sizeof(value), &value), EFI_SUCCESS);
    EXPECT_EQ(value, 0x0500);
    EXPECT_EQ(GetCachedValue(scratch, 4, sizeof(value), &value), EFI_SUCCESS) << "past the written bytes";
    EXPECT_EQ(value, 0);
}

TEST_F(VariableCacheTest, AWriteKeepsTheRestOfAVariableThatAppearedAfterTheBuild) {
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    SetStored(0, {1, 2, 3});
    Edit<UINT8>(0, 0, 9);
    EXPECT_EQ(Cached(0), (Bytes{9, 2, 3}));
}

TEST_F(VariableCacheTest, PointersIntoTheCacheSurviveRebuildsAndNewVariables) {
    SetStored(0, {1, 2});
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    const VARIABLE_CACHE_ENTRY* entries = gVariableCache.Entries();
    const UINT8* bytes = entries[0].Data;

    SetStored(0, {3, 4});
    for (int i = 0; i < 100; ++i) {
        AddVariable(Format(u"Late%d", i), kVariableEfiVarStore);
    }
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    EXPECT_EQ(gVariableCache.Entries(), entries);
    EXPECT_EQ(bytes[0], 3);

    Edit<UINT8>(0, 50, 1);
    EXPECT_EQ(bytes[1], 4) << "an outgrown buffer stays readable";
    EXPECT_EQ(entries[0].Size, 51u);
}

TEST_F(VariableCacheTest, FallbackFillsOnlyWhatIsNotStored) {
    const UINT32 scratch = AddVariable(u"Scratch", kVariableInMemory | kVariableNeverWritten);
    VariableImage fallback;
    fallback.Resize(scratch + 1);
    for (const UINT32 index : {0u, 2u, scratch}) {
        fallback.Set(index, Bytes{7});
    }
    SetStored(0, {1});
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    Edit<UINT8>(scratch, 0, 5);

    ASSERT_EQ(BuildVariableCache(&fallback), EFI_SUCCESS);
    EXPECT_EQ(Cached(0), Bytes{1});
    EXPECT_EQ(Cached(2), Bytes{7});
    EXPECT_EQ(Cached(scratch), Bytes{7});
}

TEST_F(VariableCacheTest, TheLanguageIsAnIndexOutsideAndIsStoredAtOnce) {
    Bytes padded = Code("fr-FR");
    padded.resize(12, 0xAA);
    SetStored(VARIABLE_INDEX_LANGUAGE, padded);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    UINT32 index = ~0u;
    GetCachedValue(VARIABLE_INDEX_LANGUAGE, 0, sizeof(index), &index);
    EXPECT_EQ(index, 1u);

    EXPECT_EQ(Edit<UINT16>(VARIABLE_INDEX_LANGUAGE, 0, 2), EFI_SUCCESS);
    EXPECT_EQ(Stored(VARIABLE_INDEX_LANGUAGE), Code("chs"));
    EXPECT_EQ(Edit<UINT16>(VARIABLE_INDEX_LANGUAGE, 0, 3), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Cached(VARIABLE_INDEX_LANGUAGE), Code("chs"));

    const UINT16 english = 0;
    SetCachedValueNoNotify(VARIABLE_INDEX_LANGUAGE, 0, sizeof(english), &english);
    EXPECT_EQ(Cached(VARIABLE_INDEX_LANGUAGE), Code("en-US"));
    EXPECT_EQ(Stored(VARIABLE_INDEX_LANGUAGE), Code("chs"));
}

TEST_F(VariableCacheTest, OnlySettingsCountAsModified) {
    int changes = 0;
    gHookTable.Members[HOOK_VALUE_CHANGED] = {[&] { ++changes; }};
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    for (const UINT32 index : {4, 9, 15, 17, 20, 22, 24, 25}) {
        Edit<UINT8>(index, 0, 1);
    }
    EXPECT_FALSE(gValuesModified);
    for (const UINT32 index : {0, 2, 5, 16, 21}) {
        Edit<UINT8>(index, 0, 1);
    }
    EXPECT_TRUE(gValuesModified);
    EXPECT_EQ(changes, 5);
}

TEST_F(VariableCacheTest, WritesKeepAVariablesAttributesAndSpareTheNeverWritten) {
    machine.nvram.Set(IdOf(0), {1}, kVolatileBootOnly);
    gVariableList[3].Flags |= kVariableNeverWritten;
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    for (const UINT32 index : {0, 2, 3}) {
        EXPECT_EQ(WriteVariableByIndex(index, Bytes{5}), EFI_SUCCESS);
    }
    EXPECT_EQ(machine.nvram.AttributesOf(IdOf(0)), kVolatileBootOnly);
    EXPECT_EQ(machine.nvram.AttributesOf(IdOf(2)), kPersistentRuntime);
    EXPECT_EQ(Cached(2), Bytes{5});
    EXPECT_EQ(Stored(3), Bytes{});
}

TEST_F(VariableCacheTest, TheSnapshotTakesThePageCountInUse) {
    SetStored(VARIABLE_INDEX_DYNAMIC_PAGE_COUNT, {5, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    const UINT16 in_use = 7;
    ASSERT_EQ(WriteCacheEntry(gVariableCache, VARIABLE_INDEX_DYNAMIC_PAGE_COUNT, 0, sizeof(in_use), &in_use),
              EFI_SUCCESS);
    for (const POST_STATE state : {POST_STATE_SETUP, POST_STATE_BOOTING}) {
        gPostState = state;
        VariableImage snapshot;
        ASSERT_EQ(ReadVariableSnapshot(snapshot), EFI_SUCCESS);
        EXPECT_EQ(ToBytes(snapshot[VARIABLE_INDEX_DYNAMIC_PAGE_COUNT]), (Bytes{7, 0, 0, 0, 0, 0, 0, 0})) << state;
    }
}

}  // namespace
