#include "boot/options/load_languages.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "languages.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "string_ids.h"

namespace {

std::string ReadLanguageCodes() {
    for (const CHAR16* name : {u"PlatformLangCodes", u"PlatformLang"}) {
        std::string codes = LoadString8(ReadVariable({name, kGlobalVariableGuid}).value_or(Bytes{}));
        if (codes.find_first_not_of(';') != std::string::npos) {
            return codes;
        }
    }
    return std::string(kEnglish);
}

// The build stores each of its languages' names in every language, so a name read as the build wrote it needs no
// write: storing it at run time costs a write for each name in each language at setup entry.
static_assert(kLanguageNames.size() == kLanguageTags.size() && kStrLanguageNames.size() == kLanguageTags.size());

std::optional<EFI_STRING_ID> PrebuiltNameId(std::string_view code, std::u16string_view name) {
    const auto tag = std::ranges::find(kLanguageTags, code);
    if (tag == kLanguageTags.end()) {
        return std::nullopt;
    }
    const auto index = static_cast<size_t>(tag - kLanguageTags.begin());
    if (name != kLanguageNames[index]) {
        return std::nullopt;
    }
    return kStrLanguageNames[index];
}

}  // namespace

void LoadLanguages() {
    const std::string list = ReadLanguageCodes();
    std::vector<std::string> codes;
    for (const std::string_view code : Split(list, ';')) {
        if (!code.empty()) {
            codes.emplace_back(code);
        }
    }
    if (std::ranges::equal(codes, gLanguages, {}, {}, &LANGUAGE_RECORD::AsciiCode)) {
        return;
    }
    gLanguages.clear();
    for (std::string& code : codes) {
        std::u16string wide = Widen(code);
        gLanguages.push_back({.AsciiCode = std::move(code), .Code = std::move(wide), .Name = {}});
    }
}

void NameLanguages() {
    // A name goes into every language, so the list has to be whole first.
    for (LANGUAGE_RECORD& language : gLanguages) {
        if (!std::exchange(language.Named, true)) {
            language.Name = GetHiiString(gEngineHiiHandle, kStrLanguageName, language.Code).value_or(language.Code);
            const std::optional<EFI_STRING_ID> prebuilt = PrebuiltNameId(language.AsciiCode, language.Name);
            if (prebuilt) {
                NoteEngineTextEverywhere(*prebuilt, language.Name);
            }
            language.NameId = prebuilt ? *prebuilt : AddStringAllLanguages(gEngineHiiHandle, language.Name);
        }
    }
}
