#include "engine/hii_strings.h"

#include <algorithm>

#include "engine/languages.h"
#include "string_ids.h"
#include "tests/support/firmware_test.h"

namespace {

class HiiStringsTest : public FirmwareTest {
protected:
    HiiStringsTest() {
        gEngineHiiHandle = machine.hii.Add(GeneratedFile("driver_strings.hii"));
        gLanguages = {{"fr-FR", u"fr-FR"}, {"en-US", u"en-US"}, {"de-DE", u"de-DE"}};
        machine.nvram.Set(kPlatformLang, ByteWriter().String8("fr-FR").bytes());
    }
};

TEST(MatchLanguageTest, PrefersTheExactCodeAndThenDropsSubtags) {
    EXPECT_EQ(MatchLanguage("en;fr;en-US", "en-us"), "en-US");
    EXPECT_EQ(MatchLanguage("de-DE;en-US", "en"), "en-US");
    EXPECT_EQ(MatchLanguage("de-DE;fr", "fr-CA"), "fr");
    EXPECT_EQ(MatchLanguage("eng;de-DE", "en-US"), "");
}

TEST_F(HiiStringsTest, FetchesInTheCachedLanguageAndFallsBackToEnglish) {
    // Texts that just fit the usual buffer, its terminator included, and those just past it.
    const std::u16string long_text(500, u'x');
    const std::u16string fitting(127, u'f');
    const std::u16string past(128, u'p');
    const EFI_HII_HANDLE english_only = machine.hii.AddStrings({u"One", long_text, fitting, past});
    EXPECT_EQ(GetHiiString(english_only, 1), u"One");
    EXPECT_EQ(GetHiiString(english_only, 2), long_text);
    EXPECT_EQ(GetHiiString(english_only, 3), fitting);
    EXPECT_EQ(GetHiiString(english_only, 4), past);
    EXPECT_EQ(GetHiiString(english_only, 5), std::nullopt);

    machine.nvram.Set(kPlatformLang, ByteWriter().String8("de-DE").bytes());
    EXPECT_EQ(GetEngineString(kStrLanguageName), u"Français");
    gCachedLanguage.clear();
    EXPECT_EQ(GetEngineString(kStrLanguageName), u"Deutsch");
}

TEST_F(HiiStringsTest, AStringIsAddedUnderOneIdInEveryLanguageOfTheTable) {
    const EFI_STRING_ID id = AddStringAllLanguages(kEngineStrings, u"Disk");
    EXPECT_EQ(SetHiiString(kEngineStrings, id, u"fr", u"Disque"), id);
    EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, id, "de-DE"), u"Disk");
    EXPECT_EQ(GetEngineString(id), u"Disque");

    // The table's first language decides: a package without it takes nothing, and one with it keeps the first id
    // when a later language refuses.
    const EFI_HII_HANDLE english_only = machine.hii.AddStrings({u"One"});
    EXPECT_EQ(AddStringAllLanguages(english_only, u"Two"), kNoString);
    EXPECT_EQ(machine.hii.LastStringId(english_only), 1);
    gLanguages = {{"en-US", u"en-US"}, {"fr-FR", u"fr-FR"}};
    EXPECT_EQ(SetStringAllLanguages(english_only, kNewString, u"Two"), 2);
    EXPECT_EQ(machine.hii.Text(english_only, 2, "en-US"), u"Two");
    EXPECT_EQ(SetHiiString(english_only, kNewString, u"fr-FR", u"Trois"), kNoString);
    EXPECT_EQ(SetStringAllLanguages(nullptr, 1, u"Nowhere"), kNoString);

    // No text is no change, in any language.
    EXPECT_EQ(SetHiiString(english_only, 1, u"en-US", nullptr), kNoString);
    SetNullStringAllLanguages(kEngineStrings, id);
    SetNullStringAllLanguages(english_only, 1);
    EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, id, "fr-FR"), u"Disque");
    EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, id, "de-DE"), u"Disk");
    EXPECT_EQ(machine.hii.Text(english_only, 1, "en-US"), u"One");
}

// Lists built again at every showing store the same texts again: those writes are left out, and a text that was
// changed in one language since is still put right.
TEST_F(HiiStringsTest, StoringTheSameTextAgainWritesNothing) {
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    const EFI_STRING_ID id = AddStringAllLanguages(kEngineStrings, u"Disk");
    machine.hii.string_writes = 0;
    EXPECT_EQ(SetStringAllLanguages(kEngineStrings, id, u"Drive"), id);
    EXPECT_EQ(machine.hii.string_writes, 3);
    EXPECT_EQ(SetStringAllLanguages(kEngineStrings, id, u"Drive"), id);
    EXPECT_EQ(machine.hii.string_writes, 3);

    EXPECT_EQ(SetHiiString(kEngineStrings, id, u"de-DE", u"Laufwerk"), id);
    EXPECT_EQ(SetStringAllLanguages(kEngineStrings, id, u"Drive"), id);
    EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, id, "de-DE"), u"Drive");
    EXPECT_EQ(machine.hii.string_writes, 5);

    // Another driver's package is not ours to remember, but a text it already has is not written again either.
    const EFI_HII_HANDLE other = machine.hii.AddStrings({u"One"});
    gLanguages = {{"en-US", u"en-US"}};
    EXPECT_EQ(SetStringAllLanguages(other, 1, u"One"), 1);
    EXPECT_EQ(machine.hii.string_writes, 5);
    EXPECT_EQ(SetStringAllLanguages(other, 1, u"Two"), 1);
    EXPECT_EQ(machine.hii.Text(other, 1, "en-US"), u"Two");
    EXPECT_EQ(machine.hii.string_writes, 6);
}

TEST_F(HiiStringsTest, MeasuresAndRendersWithTheFont) {
    EXPECT_EQ(GetStringWidth(u"abcde"), 95u);
    EXPECT_EQ(GetStringWidth(u"a語"), 3 * kWidthPerColumn);
    const EFI_HII_HANDLE strings = machine.hii.AddStrings({u"ab\r\ncdef\r\ng"});
    EXPECT_EQ(GetStringMaxLineColumns(strings, 1), 4u);
    EXPECT_EQ(GetStringColumns(strings, kNoString), 0u);

    StringImage image;
    ASSERT_EQ(RenderStringImage(u"abc", 0x123456, 0, image), EFI_SUCCESS);
    EXPECT_EQ(image.Width, 3 * EFI_GLYPH_WIDTH);
    EXPECT_EQ(image.Pixels.size(), image.Width * EFI_GLYPH_HEIGHT * sizeof(UINT32));
    EXPECT_GT(std::ranges::count(LoadArray<UINT32>(image.Pixels.span()), 0x123456u), 0);
    // A wide glyph refutes the guess of narrow ones: the line is measured, and drawn as wide as it is.
    ASSERT_EQ(RenderStringImage(u"a語b", 0x123456, 0, image), EFI_SUCCESS);
    EXPECT_EQ(image.Width, 4 * EFI_GLYPH_WIDTH);
}

}  // namespace

// A name just added in every language is set again as its list is built: that takes one read, not one a language,
// unless the package offers a language that the table has not (here the one in use), which is then still written.
TEST_F(HiiStringsTest, ATextAddedEverywhereIsKnownToBeThere) {
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    const EFI_STRING_ID id = AddStringAllLanguages(kEngineStrings, u"Disk");
    machine.hii.string_reads = 0;
    machine.hii.string_writes = 0;
    EXPECT_EQ(SetStringAllLanguages(kEngineStrings, id, u"Disk"), id);
    EXPECT_EQ(machine.hii.string_reads, 1);
    EXPECT_EQ(machine.hii.string_writes, 0);

    machine.nvram.Set(kPlatformLang, ByteWriter().String8("ja-JP").bytes());
    gCachedLanguage.clear();
    const EFI_STRING_ID apart = AddStringAllLanguages(kEngineStrings, u"Drive");
    EXPECT_EQ(SetStringAllLanguages(kEngineStrings, apart, u"Drive"), apart);
    EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, apart, "ja-JP"), u"Drive");
    EXPECT_EQ(machine.hii.string_reads, 1 + 4);
}

TEST_F(HiiStringsTest, WhileReusedAStringIsReadOnceUntilThisDriverMayHaveChangedIt) {
    const EFI_HII_HANDLE handle = machine.hii.AddStrings({u"Enabled", u"Disabled"});
    const auto reads_for = [this](const auto& step) {
        const int before = machine.hii.string_reads;
        step();
        return machine.hii.string_reads - before;
    };
    const auto row = [&] {
        EXPECT_EQ(GetHiiString(handle, 1), u"Enabled");
        EXPECT_EQ(GetHiiString(handle, 2), u"Disabled");
        EXPECT_EQ(GetHiiString(handle, 3), std::nullopt);
    };
    const int one_row = reads_for(row);
    EXPECT_EQ(reads_for(row), one_row);
    const int one_read = reads_for([&] { GetHiiString(handle, 1); });
    {
        const HiiStringReuse reuse;
        EXPECT_EQ(reads_for([&] {
                      for (int rows = 0; rows < 3; ++rows) {
                          row();
                      }
                  }),
                  one_row);
        // Each language is a question of its own.
        EXPECT_GT(reads_for([&] { EXPECT_EQ(GetHiiString(handle, 2, u"en"), u"Disabled"); }), 0);

        EXPECT_EQ(SetHiiString(handle, 1, u"en-US", u"On"), 1);
        EXPECT_EQ(GetHiiString(handle, 1), u"On");
        {
            const HiiStringReuse inner;
        }
        EXPECT_EQ(reads_for([&] { GetHiiString(handle, 1); }), 0);
        ForgetReusedHiiStrings();
        EXPECT_EQ(reads_for([&] { GetHiiString(handle, 1); }), one_read);
    }
    EXPECT_EQ(reads_for([&] { GetHiiString(handle, 1), GetHiiString(handle, 1); }), 2 * one_read);
}
