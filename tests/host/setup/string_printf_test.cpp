/*
 * Checks how SetStringPrintf stores one formatted text under the same string ID in the languages
 * of a package. The test puts its own function in place of the HII protocol's SetString; it notes
 * each language asked for and then either refuses it or passes the call on. The globals connect
 * the test with that function, which has no object to keep state in. The expected stopping point
 * depends on the package's order of languages, so that order is read through the protocol.
 */
#include "setup/string_printf.h"

#include <map>
#include <utility>

#include "engine/hii_strings.h"
#include "platform/scope.h"
#include "string_ids.h"
#include "tests/support/firmware_test.h"

namespace {

// The real SetString; it has to be set before the replacement is called.
decltype(EFI_HII_STRING_PROTOCOL::SetString) gStoreString;
std::vector<std::string> gAsked;
// Status to return for a language code; a language without an entry is stored as usual.
std::map<std::string, EFI_STATUS> gRefusals;

EFI_STATUS EFIAPI RefusingSetString(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    const CHAR8* code, const CHAR16* text, const EFI_FONT_INFO* font) {
    // Noted before the refusal is looked up, so a refused language is listed too.
    gAsked.emplace_back(code);
    if (const auto refusal = gRefusals.find(code); refusal != gRefusals.end()) {
        return refusal->second;
    }
    return gStoreString(self, handle, id, code, text, font);
}

class StringPrintfTest : public FirmwareTest {
protected:
    StringPrintfTest() { gEngineHiiHandle = machine.hii.Add(GeneratedFile("driver_strings.hii")); }

    // In the package's order.
    static std::vector<std::string> PackageLanguages() {
        CHAR8 codes[512];
        UINTN size = sizeof(codes);
        // On failure the list is empty, which the test's check for at least five languages
        // catches.
        if (EFI_ERROR(gHiiString->GetLanguages(gHiiString, gEngineHiiHandle, codes, &size))) {
            return {};
        }
        std::vector<std::string> languages;
        for (std::string_view rest = codes; !rest.empty();) {
            // For "en-US;fr-FR" the first round takes five characters and drops six. The second
            // finds no semicolon, so the length that is left serves as the end and the loop stops.
            const size_t end = std::min(rest.find(';'), rest.size());
            languages.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return languages;
    }
};

// The languages are stored one after the other until one refuses: that refusal is the result, and the languages
// after it keep their text.
TEST_F(StringPrintfTest, TheFirstRefusalEndsTheStoringAndIsReturned) {
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    gStoreString = std::exchange(gHiiString->SetString, RefusingSetString);
    // Puts the real function back even when an ASSERT leaves the test early.
    const ScopeExit restore([] { gHiiString->SetString = gStoreString; });
    const std::vector<std::string> languages = PackageLanguages();
    ASSERT_GE(languages.size(), 5);
    constexpr EFI_STRING_ID kId = kStrRaidVolumeFacts;
    std::vector<std::u16string> before;
    for (const std::string& language : languages) {
        before.push_back(machine.hii.Text(gEngineHiiHandle, kId, language));
    }

    gAsked.clear();
    // The two statuses differ so that the result tells which refusal ended the work: the third
    // language is reached, the fifth must not be.
    gRefusals = {{languages[2], EFI_OUT_OF_RESOURCES}, {languages[4], EFI_INVALID_PARAMETER}};
    EXPECT_EQ(SetStringPrintf(gEngineHiiHandle, kId, u"%d disks on %s", 3, u"SATA"), EFI_OUT_OF_RESOURCES);
    // Three languages were asked for: two took the text and the third refused it.
    EXPECT_EQ(gAsked, std::vector(languages.begin(), languages.begin() + 3));
    for (size_t i = 0; i < languages.size(); ++i) {
        EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, kId, languages[i]), i < 2 ? u"3 disks on SATA" : before[i])
            << languages[i];
    }

    gRefusals.clear();
    EXPECT_EQ(SetStringPrintf(gEngineHiiHandle, kId, u"%d disks on %s", 4, u"PCIe"), EFI_SUCCESS);
    for (const std::string& language : languages) {
        EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, kId, language), u"4 disks on PCIe") << language;
    }
}

}  // namespace
