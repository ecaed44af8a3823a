#include "engine/defaults.h"

#include "engine/exit_actions.h"
#include "engine/nvar_store.h"
#include "engine/password.h"
#include "platform/modules/setup_notifications.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

constexpr EFI_GUID kStoreGuid = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");
constexpr EFI_GUID kOwner = Guid("0B1D7C52-6E43-4A9F-8C21-5F3A9E07D4B6");
constexpr UINT8 kAscii = 0x02, kInlineGuid = 0x04, kDataOnly = 0x08, kExtended = 0x10, kInUse = 0x80;
constexpr size_t kHeaderSize = 10;

// A record that is checksummed when it has kExtended, and whose next copy follows it directly when `linked`.
Bytes Nvar(UINT8 flags, Bytes body, bool linked = false) {
    if (flags & kExtended) {
        body.insert(body.end(), {0x01, 0, 4, 0});
    }
    const auto size = static_cast<UINT16>(kHeaderSize + body.size());
    if (flags & kExtended) {
        body.end()[-3] = static_cast<UINT8>(-(Sum8(body) + Sum8(BytesOf(size)) + flags));
    }
    const UINT32 next = linked ? size : 0xFFFFFF;
    return ByteWriter().U32(Signature("NVAR")).U16(size).U32(next | UINT32{flags} << 24).Append(body).Take();
}

Bytes Head(std::string_view name, const Bytes& data, bool linked = false) {
    return Nvar(kInUse | kAscii | kExtended, ByteWriter().U8(0).String8(name).Append(data).Take(), linked);
}

Bytes Copy(const Bytes& data, bool linked = false) {
    return Nvar(kInUse | kDataOnly | kExtended, data, linked);
}

Bytes StoreOf(std::initializer_list<Bytes> records) {
    ByteWriter store;
    for (const Bytes& record : records) {
        store.Append(record);
    }
    return store.Fill(12, 0xFF).Write(kOwner).Take();
}

Bytes Damaged(Bytes record, ptrdiff_t at, UINT8 value) {
    (at < 0 ? record.end() : record.begin())[at] = value;
    return record;
}

TEST(NvarStoreTest, FindsTheNewestSoundCopyAndNothingOfADamagedRecord) {
    const Bytes inline_utf16 = Nvar(kInUse | kInlineGuid, ByteWriter().Write(kOwner).String16(u"A").U8(4).Take());
    const struct {
        const char* name;
        Bytes store;
        std::optional<Bytes> expected;
    } cases[] = {
        {"chain", StoreOf({Head("A", {1}, true), Copy({2}, true), Copy({3, 3})}), Bytes{3, 3}},
        // A copy that is not data-only is read after a name as long as the head's; its GUID is not looked at.
        {"full copy, GUID inline",
         StoreOf({Head("A", {1}, true),
                  Nvar(kInUse | kAscii | kInlineGuid, ByteWriter().Write(kOwner).String8("A").U8(6).Take())}),
         Bytes{6}},
        {"full copy, GUID index beyond the store",
         StoreOf({Head("A", {1}, true), Nvar(kInUse | kAscii, {200, 'A', 0, 7})}), Bytes{7}},
        {"full copy shorter than the name", StoreOf({Head("A", {1}, true), Nvar(kInUse | kAscii, {0, 'A'})}), Bytes{1}},
        {"damaged third copy", StoreOf({Head("A", {1}, true), Copy({2}, true), Damaged(Copy({3}), 10, 9)}), Bytes{2}},
        {"inline GUID and UTF-16 name", StoreOf({Head("AB", {1}), inline_utf16}), Bytes{4}},
        {"after another variable's chain", StoreOf({Head("B", {1}, true), Copy({2}), Head("A", {3})}), Bytes{3}},
        {"the first of two heads", StoreOf({Head("A", {1}), Head("A", {2})}), Bytes{1}},
        {"behind a damaged record", StoreOf({Damaged(Head("B", {1}), 0, 'X'), Head("A", {5})}), Bytes{5}},
        {"bad checksum", StoreOf({Damaged(Head("A", {1}), 13, 2)})},
        {"extended header larger than the record", StoreOf({Damaged(Head("A", {1}), -2, 200)})},
        {"link into the record itself", StoreOf({Damaged(Head("A", {1}, true), 6, 4)})},
        {"link beyond the store", StoreOf({Damaged(Head("A", {1}, true), 7, 4)})},
        {"record larger than the store", StoreOf({Damaged(Head("A", {1}), 5, 1)})},
        {"GUID index beyond the store", StoreOf({Nvar(kInUse | kAscii, {200, 'A', 0, 1})})},
        {"unterminated name", StoreOf({Nvar(kInUse | kAscii, {0, 'A'})})},
        {"deleted", StoreOf({Nvar(kAscii, {0, 'A', 0, 1})})},
        {"empty", {}},
    };
    for (const auto& test : cases) {
        const std::optional<ByteSpan> data = NvarGetVariable(test.store, u"A", kOwner);
        EXPECT_EQ(data ? std::optional(ToBytes(*data)) : std::nullopt, test.expected) << test.name;
    }
}

class DefaultsTest : public VariablesTest {
protected:
    static void OpenSetup() {
        ASSERT_EQ(LoadDefaultImages(), EFI_SUCCESS);
        ASSERT_EQ(BuildVariableCache(&gStdDefaults), EFI_SUCCESS);
    }
};

TEST_F(DefaultsTest, LoadingAndSavingStoresTheNewestDefaultsAtQuestionOffsetsOnly) {
    constexpr UINT32 kResetRequest = 16;
    gVariableList[kResetRequest].VarStoreId = kResetRequestVarStoreId;
    SetStored(0, {9, 9, 9, 9});
    SetStored(VARIABLE_INDEX_LANGUAGE, Code("fr-FR"));
    AddQuestion(0, 0, 50);
    AddQuestion(0, 2, 52);
    AddQuestion(0, 3, 53).Flags = kControlDefaultByExpression;
    AddQuestion(VARIABLE_INDEX_LANGUAGE, 0, 0);
    machine.nvram.Set({u"StdDefaults", kStoreGuid},
                      StoreOf({Head("Variable0", {1, 1, 1, 1}, true), Copy({2, 2, 2, 2}, true), Copy({3, 3, 4, 3})}));
    OpenSetup();

    LoadDefaults(gStdDefaults);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
    EXPECT_EQ(Stored(0), (Bytes{3, 9, 4, 9}));
    EXPECT_EQ(Stored(VARIABLE_INDEX_LANGUAGE), Code("fr-FR"));
    EXPECT_EQ(Stored(kResetRequest), (Bytes{1, 0}));
    EXPECT_TRUE(gResetOnExit);
    EXPECT_THAT(machine.handles.installed,
                testing::IsSupersetOf({kDefaultsLoadedGuid, kBeforeSaveGuid, kAfterSaveGuid}));
}

TEST_F(DefaultsTest, ADamagedStoreLeavesTheControlsDefaults) {
    SetStored(0, {9, 9});
    AddQuestion(0, 1, 51, 61);
    machine.nvram.Set({u"StdDefaults", kStoreGuid}, StoreOf({Damaged(Head("Variable0", {1, 1}), 21, 2)}));
    OpenSetup();
    EXPECT_EQ(ToBytes(gStdDefaults[0]), (Bytes{9, 51}));
    EXPECT_EQ(ToBytes(gMfgDefaults[0]), (Bytes{9, 61}));
}

TEST_F(DefaultsTest, NeitherAnOldNorANewPasswordIsDefaulted) {
    constexpr UINT32 kIndex = VARIABLE_INDEX_QORVYN_SETUP;
    constexpr UINT16 kAdmin = offsetof(QORVYN_SETUP, AdminPassword), kQuiet = offsetof(QORVYN_SETUP, QuietBoot);
    Bytes record(sizeof(QORVYN_SETUP));
    record[kQuiet] = 2;
    machine.nvram.Set({u"StdDefaults", kStoreGuid}, StoreOf({Head("Variable5", record)}));
    record[kQuiet] = 0;
    record[0] = 0x11;
    SetStored(kIndex, record);
    AddQuestion(kIndex, kQuiet, 1);
    CONTROL_INFO& password = AddQuestion(kIndex, kAdmin, 0);
    password.Type = CONTROL_TYPE_PASSWORD;
    password.Question = IfrOpcode::Make(EFI_IFR_PASSWORD_OP, EFI_IFR_PASSWORD{{}, 0, kPasswordLength});
    OpenSetup();
    EXPECT_EQ(gStdDefaults[kIndex][0], 0x11);

    Edit<UINT8>(kIndex, kAdmin, 0x22);
    LoadDefaults(gStdDefaults);
    EXPECT_EQ(GetPasswordState(), kUserPasswordSet | kAdminPasswordSet);
    EXPECT_EQ(Cached(kIndex)[kQuiet], 2);
}

TEST_F(DefaultsTest, AFailedWriteIsReportedAndTheOthersAreMade) {
    for (const UINT32 index : {0, 2, 16}) {
        SetStored(index, {1});
    }
    OpenSetup();
    machine.nvram.refuse = [](const VariableName& name) { return name.Name == u"Variable2"; };
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS) << "a read-only variable that was not changed";

    for (const UINT32 index : {0, 2, 16}) {
        Edit<UINT8>(index, 0, 2);
    }
    EXPECT_TRUE(EFI_ERROR(SaveAllVariables()));
    EXPECT_FALSE(SaveChanges(nullptr));
    EXPECT_EQ(Stored(0), Bytes{2});
    EXPECT_EQ(Stored(16), Bytes{2});
    EXPECT_EQ(Cached(2), Bytes{2}) << "the edit is kept for another try";
}

TEST_F(DefaultsTest, PreviousValuesAreThoseOfTheLastSave) {
    SetStored(0, {1});
    SetStored(VARIABLE_INDEX_LANGUAGE, Code("en-US"));
    OpenSetup();
    Edit<UINT16>(VARIABLE_INDEX_LANGUAGE, 0, 1);
    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);

    Edit<UINT8>(0, 0, 2);
    Edit<UINT16>(VARIABLE_INDEX_LANGUAGE, 0, 2);
    gResetOnExit = true;
    EXPECT_EQ(LoadPreviousValues(), EFI_SUCCESS);
    EXPECT_EQ(Cached(0), Bytes{1});
    EXPECT_EQ(Stored(VARIABLE_INDEX_LANGUAGE), Code("fr-FR"));
    EXPECT_FALSE(gResetOnExit);

    gResetOnExit = gExitAfterSave = true;
    LoadPreviousValues();
    EXPECT_TRUE(gResetOnExit) << "saved values still need their reset";
}

TEST_F(DefaultsTest, PreviousValuesOfAVariableThatWasNeverStoredAreItsDefaults) {
    AddQuestion(16, 0, 7);
    OpenSetup();
    ASSERT_EQ(Cached(16), Bytes{7});
    Edit<UINT8>(16, 0, 9);

    EXPECT_EQ(LoadPreviousValues(), EFI_SUCCESS);
    UINT8 value = 0;
    EXPECT_EQ(GetCachedValue(16, 0, sizeof(value), &value), EFI_SUCCESS) << "the question would have lost its value";
    EXPECT_EQ(value, 7);
}

TEST_F(DefaultsTest, UserDefaultsFollowAVariableToItsNewIndexButLeaveTheBootOrder) {
    SetStored(0, {1, 2});
    SetStored(16, {3});
    SetStored(VARIABLE_INDEX_BOOT_ORDER, {1, 0});
    gVariableList[16].Size = 1;
    OpenSetup();
    ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
    EXPECT_EQ(Stored(VARIABLE_INDEX_USER_DEFAULTS).size(), 4 + (kVariableCount - 6) * 102 + 3);

    SetStored(0, {8, 8});
    SetStored(16, {8});
    SetStored(VARIABLE_INDEX_BOOT_ORDER, {2, 0});
    std::swap(gVariableList[16], gVariableList[21]);
    OpenSetup();
    RestoreUserDefaults();
    EXPECT_EQ(Cached(0), (Bytes{1, 2}));
    EXPECT_EQ(Cached(21), Bytes{3});
    EXPECT_EQ(Cached(VARIABLE_INDEX_BOOT_ORDER), (Bytes{2, 0}));
    EXPECT_TRUE(gResetOnExit);
}

TEST_F(DefaultsTest, UserDefaultsThatAreTooLargeGiveUpADriversStorageButNoSetting) {
    constexpr size_t kLarge = 5000;
    const UINT32 small = AddVariable(u"Small", 0);
    const UINT32 large = AddVariable(u"Large", 0);
    SetStored(0, Bytes(2 * kLarge, 1));
    OpenSetup();
    gVariableCache.Set(small, Bytes{1});
    gVariableCache.Set(large, Bytes(kLarge, 1));
    static const auto kSetVariable = gRT->SetVariable;
    gRT->SetVariable = [](const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN size,
                          const void* data) EFIAPI {
        return size > 3 * kLarge ? EFI_INVALID_PARAMETER : kSetVariable(name, guid, attributes, size, data);
    };
    ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);

    for (const UINT32 index : {0u, small, large}) {
        Edit<UINT8>(index, 0, 8);
    }
    RestoreUserDefaults();
    EXPECT_EQ((Bytes{Cached(0)[0], Cached(small)[0], Cached(large)[0]}), (Bytes{1, 1, 8}));
}

TEST_F(DefaultsTest, TruncatedUserDefaultsRestoreOnlyWholeRecords) {
    SetStored(0, {1});
    SetStored(2, {2, 2});
    OpenSetup();
    ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
    Bytes snapshot = Stored(VARIABLE_INDEX_USER_DEFAULTS);
    snapshot.resize(4 + 3 * 102 + 1 + 1);
    Store(snapshot, 0, ~UINT32{0});
    SetStored(VARIABLE_INDEX_USER_DEFAULTS, snapshot);
    OpenSetup();
    Edit<UINT8>(0, 0, 8);
    Edit<UINT8>(2, 0, 8);

    RestoreUserDefaults();
    EXPECT_EQ(Cached(0), Bytes{1});
    EXPECT_EQ(Cached(2), (Bytes{8, 2}));
}

}  // namespace
