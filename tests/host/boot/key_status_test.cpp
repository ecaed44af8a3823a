#include "boot/secure_boot/key_status.h"

#include "boot/secure_boot/signature_lists.h"
#include "boot/services/setup_services.h"
#include "engine/database/records.h"
#include "platform/modules/digest_service.h"
#include "tests/host/boot/boot_manager_test.h"

namespace {

constexpr EFI_GUID kSecurityDatabase = Guid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");
constexpr VariableId kStatus{u"SecureVarPresent", kBoardFormSetGuid};

Bytes List(std::string_view certificate) {
    const auto size = static_cast<UINT32>(sizeof(EFI_GUID) + certificate.size());
    const EFI_SIGNATURE_LIST header{kCertX509Guid, static_cast<UINT32>(sizeof(header)) + size, 0, size};
    return ByteWriter().Write(header).Write(kZeroGuid).Append(ContentBytes(certificate)).Take();
}

Bytes operator+(const Bytes& a, ByteSpan b) {
    return ByteWriter().Append(a).Append(b).Take();
}

TEST(SignatureLists, OnlyWellFormedListsAreAccepted) {
    const Bytes smallest = List("x");
    ASSERT_EQ(smallest.size(), 45u);
    EXPECT_EQ(ValidateSignatureLists(smallest)->size(), 1u);
    EXPECT_EQ(ValidateSignatureLists(smallest + ByteSpan(smallest).first(44))->size(), 1u) << "cut short";
    EXPECT_EQ(ValidateSignatureLists(smallest + ByteSpan(smallest).first(10))->size(), 1u);
    EXPECT_FALSE(ValidateSignatureLists({}));
    EXPECT_FALSE(ValidateSignatureLists(List(std::string(0x20000, 'x'))));

    const std::pair<size_t, UINT32> kDamage[] = {{0, 1}, {16, 0}, {16, 44}, {20, 4}, {24, 0}, {24, 16}, {24, 18}};
    for (const auto& [offset, value] : kDamage) {
        Bytes damaged = smallest;
        Store(damaged, offset, value);
        EXPECT_FALSE(ValidateSignatureLists(smallest + damaged)) << offset << " = " << value;
    }
}

using KeyStatusTest = BootManagerTest;

TEST_F(KeyStatusTest, EachDatabaseIsComparedWithItsDefaultAndShownAtOnce) {
    const Bytes factory = List("the factory's certificate, of a plausible length");
    const Bytes custom = List("the owner's own certificate, of a plausible length");
    for (const CHAR16* name : {u"dbxDefault", u"dbtDefault", u"dbDefault", u"KEKDefault"}) {
        machine.nvram.Set({name, kGlobalVariableGuid}, factory);
    }
    machine.nvram.Set({u"dbx", kSecurityDatabase}, custom);
    machine.nvram.Set({u"dbt", kSecurityDatabase}, factory);
    machine.nvram.Set({u"db", kSecurityDatabase}, factory + List("Virtual board certificate 2, for development only"));
    machine.nvram.Set({u"KEK", kGlobalVariableGuid}, custom + factory);

    ASSERT_EQ(UpdateSecureVarPresent(), EFI_SUCCESS);
    EXPECT_THAT(*machine.nvram.Get(kStatus), ElementsAre(1, 2, 0, 4, 3, 0));
    EXPECT_THAT(FindCachedVariable(kStatus.Name, kStatus.Guid), ElementsAre(1, 2, 0, 4, 3, 0));

    machine.handles.RemoveAll(DIGEST_SERVICE_PROTOCOL::kGuid);
    UpdateSecureVarPresent();
    EXPECT_THAT(*machine.nvram.Get(kStatus), ElementsAre(1, 2, 0, 3, 3, 0));

    DeleteVariable({u"dbx", kSecurityDatabase});
    machine.nvram.Set({u"PK", kGlobalVariableGuid}, {1, 2, 3});
    EXPECT_EQ(UpdateSecureVarPresent(), EFI_SECURITY_VIOLATION);
    EXPECT_THAT(*machine.nvram.Get(kStatus), ElementsAre(1, 2, 0, 3, 3, 0));
}

}  // namespace
