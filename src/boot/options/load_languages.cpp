#include "boot/options/load_languages.h"

#include "engine/hii_strings.h"
#include "engine/languages.h"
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

}  // namespace

void LoadLanguages() {
    const std::string codes = ReadLanguageCodes();
    gLanguages.clear();
    for (const std::string_view code : Split(codes, ';')) {
        if (!code.empty()) {
            gLanguages.push_back({.AsciiCode = std::string(code), .Code = Widen(code), .Name = {}});
        }
    }
    // A name goes into every language, so the list has to be whole first.
    for (LANGUAGE_RECORD& language : gLanguages) {
        language.Name = GetHiiString(gEngineHiiHandle, kStrLanguageName, language.Code).value_or(language.Code);
        language.NameId = AddStringAllLanguages(gEngineHiiHandle, language.Name);
    }
}
