#include "engine/password.h"

#include "engine/pbkdf2.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using PasswordTest = VariablesTest;

std::string Derive(std::string_view password, std::string_view salt, UINT32 rounds) {
    Bytes key(40);
    Pbkdf2Sha256(ContentBytes(password), ContentBytes(salt), rounds, key);
    std::string hex;
    for (const UINT8 byte : key) {
        hex += Format("%02x", byte);
    }
    return hex;
}

// The first vector is that of RFC 7914, the second comes from Python's hashlib.
TEST(Pbkdf2Test, MatchesKnownAnswers) {
    EXPECT_EQ(Derive("passwd", "salt", 1),
              "55AC046E56E3089FEC1691C22544B605F94185216DDE0465E68B9D57C20DACBC49CA9CCCF179B645");
    EXPECT_EQ(Derive(std::string(70, 'p'), "NaCl", 50),
              "07B35E86FC84A91E02DE13EB89B7A0BD33DACAAA0F3723DC5B158B0F6396C82E2E7844A99D6DA27A");
}

TEST_F(PasswordTest, TheStoredFormIgnoresCaseAndIsNeverEmpty) {
    constexpr size_t kSize = sizeof(PasswordField);
    const std::u16string stored = EncodePassword(u"Secret", kSize);
    EXPECT_EQ(stored.size(), kPasswordLength);
    EXPECT_EQ(stored, EncodePassword(u"sECRET", kSize));
    EXPECT_TRUE(stored[0] & 0x8000);
    EXPECT_NE(stored.back(), EncodePassword(u"Tecret", kSize).back()) << "each letter reaches the whole field";
    EXPECT_EQ(EncodePassword(u"", kSize), std::u16string(kPasswordLength, 0));
}

TEST_F(PasswordTest, OnlyARecordOfTheRightSizeHoldsPasswords) {
    Bytes record(sizeof(QORVYN_SETUP));
    record[offsetof(QORVYN_SETUP, QuietBoot) - 1] = 1;
    SetStored(VARIABLE_INDEX_QORVYN_SETUP, record);
    EXPECT_EQ(GetPasswordState(), kAdminPasswordSet);
    record.push_back(0);
    SetStored(VARIABLE_INDEX_QORVYN_SETUP, record);
    EXPECT_EQ(GetPasswordState(), 0u);
}

}  // namespace
