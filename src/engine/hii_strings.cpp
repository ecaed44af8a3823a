#include "engine/hii_strings.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "engine/languages.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/text.h"
#include "platform/variables.h"

EFI_HII_HANDLE gEngineHiiHandle = nullptr;
EFI_HII_FONT_PROTOCOL* gHiiFont = nullptr;
EFI_HII_DATABASE_PROTOCOL* gHiiDatabase = nullptr;
EFI_HII_STRING_PROTOCOL* gHiiString = nullptr;
EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting = nullptr;
std::string gCachedLanguage;

namespace {

constexpr size_t kMaxLanguageLength = 39;
// Tried before English, as this very text.
constexpr std::string_view kDefaultLanguageCode = "DEFAULT_LANGUAGE_CODE";
// Most strings and language lists fit, which saves asking for their size first.
constexpr size_t kUsualTextSize = 256;

// The texts that SetStringAllLanguages stored in every language of the engine's own package, which only this driver
// writes: lists that are built again at every showing store the same texts again, and a write costs the string
// service far more than a read.
std::map<std::pair<EFI_HII_HANDLE, EFI_STRING_ID>, std::u16string> gEngineTextsEverywhere;

// What GetHiiString answered while an HiiStringReuse lives, by handle, id and language.
struct ReusedStrings {
    int Users = 0;
    std::map<std::tuple<EFI_HII_HANDLE, EFI_STRING_ID, std::string>, std::optional<std::u16string>> Answers;
};
ReusedStrings gReused;

const StateReset kReset([] {
    gReused = {};
    gEngineTextsEverywhere.clear();
    gEngineHiiHandle = nullptr;
    gHiiFont = nullptr;
    gHiiDatabase = nullptr;
    gHiiString = nullptr;
    gHiiConfigRouting = nullptr;
    gCachedLanguage.clear();
});

template <typename Protocol>
bool LocateOnce(Protocol*& protocol) {
    if (!protocol) {
        protocol = LocateProtocol<Protocol>();
    }
    return protocol != nullptr;
}

// The strings of one package list. Needs the HII protocols.
class StringPackages {
public:
    explicit StringPackages(EFI_HII_HANDLE handle) : handle_(handle == kEngineStrings ? gEngineHiiHandle : handle) {}

    EFI_STATUS Get(EFI_STRING_ID id, std::string_view language, std::u16string& text) const {
        const std::string code(language);
        const auto query = [&](UINTN* size, void* data) {
            return gHiiString->GetString(gHiiString, code.c_str(), handle_, id, static_cast<CHAR16*>(data), size,
                                         nullptr);
        };
        // A page's rows read hundreds of texts; those that fit here take no pool buffer of their own.
        std::array<CHAR16, kUsualTextSize / sizeof(CHAR16)> usual{};
        UINTN size = sizeof(usual);
        EFI_STATUS status = query(&size, usual.data());
        if (status != EFI_BUFFER_TOO_SMALL || size <= sizeof(usual)) {
            text = EFI_ERROR(status)
                       ? std::u16string()
                       : LoadString16({reinterpret_cast<const UINT8*>(usual.data()), std::min(size, sizeof(usual))});
            return status;
        }
        PoolBuffer buffer = PoolBuffer::Allocate(size);
        status = QueryIntoBuffer(buffer, query);
        text = LoadString16(buffer.span());
        return status;
    }

    EFI_HII_HANDLE Handle() const { return handle_; }
    bool IsEngines() const { return handle_ != nullptr && handle_ == gEngineHiiHandle; }

    EFI_STRING_ID Set(EFI_STRING_ID id, const std::string& language, const std::u16string& text) const {
        ForgetReusedHiiStrings();
        if (IsEngines()) {
            gEngineTextsEverywhere.erase({handle_, id});
        }
        const EFI_STATUS status =
            id == kNewString
                ? gHiiString->NewString(gHiiString, handle_, &id, language.c_str(), nullptr, text.c_str(), nullptr)
                : gHiiString->SetString(gHiiString, handle_, id, language.c_str(), text.c_str(), nullptr);
        return EFI_ERROR(status) ? kNoString : id;
    }

    std::string Languages() const {
        std::string languages;
        Languages(languages);
        return languages;
    }

    EFI_STATUS Languages(std::string& languages) const {
        PoolBuffer buffer = PoolBuffer::Allocate(kUsualTextSize);
        const EFI_STATUS status = QueryIntoBuffer(buffer, [&](UINTN* size, void* data) {
            return gHiiString->GetLanguages(gHiiString, handle_, static_cast<CHAR8*>(data), size);
        });
        languages = LoadString8(buffer.span());
        return status;
    }

    // The package list's own languages that serve those of gLanguages, and English, which serves all others.
    std::vector<std::string> OfferedLanguages() const { return OfferedLanguages(Languages()); }

    std::vector<std::string> OfferedLanguages(const std::string& supported) const {
        std::vector<std::string> offered;
        const auto offer = [&](std::string_view wanted) {
            const std::string_view match = MatchLanguage(supported, wanted);
            if (!match.empty() && std::ranges::find(offered, match) == offered.end()) {
                offered.emplace_back(match);
            }
        };
        for (const LANGUAGE_RECORD& language : gLanguages) {
            offer(language.AsciiCode);
        }
        offer(GetCurrentLanguage());
        offer(kEnglish);
        return offered;
    }

private:
    EFI_HII_HANDLE handle_;
};

}  // namespace

EFI_STATUS LocateHiiProtocols() {
    const bool found =
        LocateOnce(gHiiFont) && LocateOnce(gHiiDatabase) && LocateOnce(gHiiString) && LocateOnce(gHiiConfigRouting);
    return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

const std::string& GetCurrentLanguage() {
    if (gCachedLanguage.empty()) {
        gCachedLanguage = LoadString8(ReadVariable(kPlatformLang).value_or(Bytes{})).substr(0, kMaxLanguageLength);
    }
    return gCachedLanguage;
}

void BeginHiiStringReuse() {
    ++gReused.Users;
}

void EndHiiStringReuse() {
    if (--gReused.Users == 0) {
        gReused.Answers.clear();
    }
}

void ForgetReusedHiiStrings() {
    gReused.Answers.clear();
}

namespace {

std::optional<std::u16string> ReadHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::string& wanted) {
    const StringPackages packages(handle);
    std::u16string text;
    const EFI_STATUS status = wanted.empty() ? EFI_NOT_FOUND : packages.Get(id, wanted, text);
    if (!EFI_ERROR(status)) {
        return text;
    }

    const std::string supported = packages.Languages();
    for (const std::string_view fallback : {MatchLanguage(supported, wanted), kDefaultLanguageCode, kEnglish}) {
        if (!fallback.empty() && fallback != wanted && !EFI_ERROR(packages.Get(id, fallback, text))) {
            return text;
        }
    }
    // The string service refuses id 0, which forms use for a prompt or help that is simply blank.
    return status == EFI_INVALID_PARAMETER ? std::optional(std::u16string()) : std::nullopt;
}

}  // namespace

std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view language) {
    if (id == kNoString || EFI_ERROR(LocateHiiProtocols())) {
        return std::nullopt;
    }
    std::string wanted = language.empty() ? GetCurrentLanguage() : Narrow(language);
    if (gReused.Users == 0) {
        return ReadHiiString(handle, id, wanted);
    }
    auto key = std::tuple(handle, id, std::move(wanted));
    if (const auto known = gReused.Answers.find(key); known != gReused.Answers.end()) {
        return known->second;
    }
    std::optional<std::u16string> text = ReadHiiString(handle, id, std::get<std::string>(key));
    gReused.Answers.emplace(std::move(key), text);
    return text;
}

std::u16string GetEngineString(EFI_STRING_ID id) {
    return GetHiiString(kEngineStrings, id).value_or(u"");
}

EFI_STRING_ID SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view language,
                           std::u16string_view text) {
    if (EFI_ERROR(LocateHiiProtocols())) {
        return kNoString;
    }
    const StringPackages packages(handle);
    const std::string match(MatchLanguage(packages.Languages(), Narrow(language)));
    return match.empty() ? kNoString : packages.Set(id, match, std::u16string(text));
}

EFI_STRING_ID SetHiiString(EFI_HII_HANDLE, EFI_STRING_ID, std::u16string_view, std::nullptr_t) {
    return kNoString;
}

void SetNullStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    for (const LANGUAGE_RECORD& language : gLanguages) {
        SetHiiString(handle, id, language.Code, nullptr);
    }
}

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text) {
    if (id == kNewString) {
        return AddStringAllLanguages(handle, text);
    }
    if (EFI_ERROR(LocateHiiProtocols())) {
        return kNoString;
    }
    const StringPackages packages(handle);
    const std::u16string terminated(text);
    const std::vector<std::string> languages = packages.OfferedLanguages();
    const bool engines = packages.IsEngines();
    std::u16string current;
    // The package may have been added again since, under the same handle: its first language tells.
    if (const auto known = gEngineTextsEverywhere.find({packages.Handle(), id});
        engines && known != gEngineTextsEverywhere.end() && known->second == terminated && !languages.empty() &&
        !EFI_ERROR(packages.Get(id, languages.front(), current)) && current == terminated) {
        return id;
    }
    bool stored = false;
    bool everywhere = !languages.empty();
    for (const std::string& language : languages) {
        if (!EFI_ERROR(packages.Get(id, language, current)) && current == terminated) {
            stored = true;
            continue;
        }
        const bool set = packages.Set(id, language, terminated) != kNoString;
        stored |= set;
        everywhere &= set;
    }
    if (engines && everywhere) {
        gEngineTextsEverywhere[{packages.Handle(), id}] = terminated;
    }
    return stored ? id : kNoString;
}

void NoteEngineTextEverywhere(EFI_STRING_ID id, std::u16string_view text) {
    if (gEngineHiiHandle && id != kNoString) {
        gEngineTextsEverywhere[{gEngineHiiHandle, id}] = std::u16string(text);
    }
}

EFI_STATUS SetStringInPackageLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text) {
    if (EFI_ERROR(LocateHiiProtocols())) {
        return EFI_NOT_FOUND;
    }
    const StringPackages packages(handle);
    std::string languages;
    if (const EFI_STATUS status = packages.Languages(languages); EFI_ERROR(status)) {
        return status;
    }
    const std::u16string terminated(text);
    for (size_t start = 0; start < languages.size();) {
        const size_t end = std::min(languages.find(';', start), languages.size());
        const std::string language = languages.substr(start, end - start);
        start = end + 1;
        if (language.empty()) {
            continue;
        }
        ForgetReusedHiiStrings();
        if (packages.IsEngines()) {
            gEngineTextsEverywhere.erase({packages.Handle(), id});
        }
        const EFI_STATUS status =
            gHiiString->SetString(gHiiString, packages.Handle(), id, language.c_str(), terminated.c_str(), nullptr);
        if (EFI_ERROR(status)) {
            return status;
        }
    }
    return EFI_SUCCESS;
}

namespace {

// A text just stored under one id in each of gLanguages is everywhere that SetStringAllLanguages looks, when the
// package offers no other language; remembering it spares that check's reads at the list's next building.
void RememberStoredEverywhere(const StringPackages& packages, const std::string& supported, EFI_STRING_ID id,
                              std::u16string_view text) {
    if (!packages.IsEngines()) {
        return;
    }
    std::vector<std::string_view> stored;
    for (const LANGUAGE_RECORD& language : gLanguages) {
        stored.push_back(MatchLanguage(supported, Narrow(language.Code)));
    }
    for (const std::string& offered : packages.OfferedLanguages(supported)) {
        if (std::ranges::find(stored, offered) == stored.end()) {
            return;
        }
    }
    gEngineTextsEverywhere[{packages.Handle(), id}] = std::u16string(text);
}

}  // namespace

EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text) {
    if (gLanguages.empty() || EFI_ERROR(LocateHiiProtocols())) {
        return kNoString;
    }
    // The package's languages stay as they are while the text goes in, so they are asked for once, not at each write.
    const StringPackages packages(handle);
    const std::string supported = packages.Languages();
    const std::u16string terminated(text);
    const auto set = [&](EFI_STRING_ID id, const LANGUAGE_RECORD& language) {
        const std::string match(MatchLanguage(supported, Narrow(language.Code)));
        return match.empty() ? kNoString : packages.Set(id, match, terminated);
    };
    const EFI_STRING_ID first = set(kNewString, gLanguages.front());
    if (first == kNoString) {
        return kNoString;
    }
    EFI_STRING_ID id = first;
    bool one_id = true;
    for (size_t language = 1; language < gLanguages.size(); ++language) {
        if (set(id, gLanguages[language]) != kNoString) {
            continue;
        }
        one_id = false;
        // A language that numbers its strings apart from the others decides the id, if it takes the text at all.
        const EFI_STRING_ID added = set(kNewString, gLanguages[language]);
        if (added == kNoString) {
            return first;
        }
        id = added;
        for (size_t other = 0; other < gLanguages.size(); ++other) {
            if (other != language) {
                set(id, gLanguages[other]);
            }
        }
    }
    if (one_id) {
        RememberStoredEverywhere(packages, supported, id, text);
    }
    return id;
}
