#include "engine/languages.h"

#include "platform/state_reset.h"
#include "platform/text.h"

std::vector<LANGUAGE_RECORD> gLanguages;

namespace {

const StateReset kReset([] { gLanguages.clear(); });

bool IsVariantOf(std::string_view code, std::string_view base) {
    return code.size() > base.size() && code[base.size()] == '-' && EqualsIgnoreCase(code.substr(0, base.size()), base);
}

}  // namespace

std::optional<UINT16> FindLanguage(std::string_view ascii_code) {
    const auto found = std::ranges::find(gLanguages, ascii_code, &LANGUAGE_RECORD::AsciiCode);
    return found == gLanguages.end() ? std::nullopt : std::optional(static_cast<UINT16>(found - gLanguages.begin()));
}

std::string_view MatchLanguage(std::string_view supported, std::string_view wanted) {
    const std::vector<std::string_view> codes = Split(supported, ';');
    while (!wanted.empty()) {
        auto found = std::ranges::find_if(codes, [&](std::string_view code) { return EqualsIgnoreCase(code, wanted); });
        if (found == codes.end()) {
            found = std::ranges::find_if(codes, [&](std::string_view code) { return IsVariantOf(code, wanted); });
        }
        if (found != codes.end()) {
            return *found;
        }
        const size_t last_subtag = wanted.rfind('-');
        wanted = wanted.substr(0, last_subtag == std::string_view::npos ? 0 : last_subtag);
    }
    return {};
}
