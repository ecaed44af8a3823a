#include "update/net/index_file.h"

#include <optional>

#include "platform/status_code.h"
#include "platform/text.h"
#include "update/net/http_message.h"

namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";

constexpr size_t kMaxEntries = 20;
constexpr size_t kMaxPathLength = 99;
constexpr UINT64 kFirstYear = 2000;

// Moves `text` past the tag and returns the rest of the tag's line.
std::optional<std::string_view> TakeValue(std::string_view& text, std::string_view tag) {
    const size_t found = text.find(tag);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(found + tag.size());
    std::string_view line = text.substr(0, text.find('\n'));
    line.remove_suffix(line.ends_with('\r'));
    return Trim(line);
}

UINT64 LeadingNumber(std::string_view text) {
    text = Trim(text);
    return ParseUnsigned(text.substr(0, text.find_first_not_of("0123456789"))).value_or(0);
}

// Day, month and year, as far as they are given.
void GetReleaseDate(std::string_view date, IDEX_DATA& entry) {
    const std::vector<std::string_view> parts = Split(date, '/');
    if (parts.size() > 1) {
        entry.Day = static_cast<UINT8>(LeadingNumber(parts[0]));
        Trace("Day=%d    ", entry.Day);
    }
    if (parts.size() > 2) {
        entry.Month = static_cast<UINT8>(LeadingNumber(parts[1]));
        Trace("Month=%d    ", entry.Month);
        entry.Year = static_cast<UINT8>(LeadingNumber(parts[2]) - kFirstYear);
        Trace("Year=%d\n", entry.Year);
    }
}

bool GetPath(std::string_view path, IDEX_DATA& entry) {
    const char separator = path.find('\\') != std::string_view::npos ? '\\' : '/';
    if (path.find(separator) == std::string_view::npos) {
        Trace("GetPath: can't find symbol\n");
        return false;
    }
    path.remove_prefix(path.find(separator));
    // The path goes into a request and names a file on the user's drives.
    if (!IsRequestSafe(path) || path.size() > kMaxPathLength || path.ends_with(separator)) {
        return false;
    }
    const size_t last_separator = path.rfind(separator);
    entry.ROMPath = path.substr(0, last_separator);
    entry.Name = path.substr(last_separator + 1);
    Trace("Rom path is %a\n", entry.ROMPath);
    Trace("Rom name is %a\n", entry.Name);
    return true;
}

// `text` ends where the next entry begins, so an incomplete entry cannot borrow its neighbour's date or path (nor
// lend its version to another entry's file). Such an entry ends the index; one whose path is of no use is passed over.
std::optional<IDEX_DATA> ParseEntry(std::string_view text, bool first, UINT64& highest, bool& complete) {
    complete = false;
    IDEX_DATA entry;
    const std::optional<std::string_view> version = TakeValue(text, kVersionTag);
    entry.Version = LeadingNumber(version.value_or(""));
    Trace("Version=%04d\n", entry.Version);
    const bool higher = first || highest < entry.Version;
    if (higher) {
        Trace("Now version is :%04d\n", entry.Version);
    }
    const std::optional<std::string_view> date = TakeValue(text, kDateTag);
    if (!date) {
        Trace("can't find <release-date>\n");
        return std::nullopt;
    }
    GetReleaseDate(*date, entry);
    const std::optional<std::string_view> path = TakeValue(text, kPathTag);
    if (!path) {
        Trace("can't find <path>\n");
        return std::nullopt;
    }
    complete = true;
    if (!GetPath(*path, entry)) {
        return std::nullopt;
    }
    if (higher) {
        highest = entry.Version;
    }
    return entry;
}

}  // namespace

IDEX_DATA FirmwareIndex::Newest() const {
    const auto newest = std::ranges::max_element(Entries.rbegin(), Entries.rend(), {}, &IDEX_DATA::Version);
    return newest == Entries.rend() ? IDEX_DATA{.Version = kVersionWhenEmpty} : *newest;
}

FirmwareIndex AnalyzeIdx(std::string_view text) {
    constexpr std::string_view kRule = "==============================\n";
    Trace(kRule);
    Trace("AnalyzeIdx\n");
    Trace(kRule);
    UINT64 highest = FirmwareIndex::kVersionWhenEmpty;
    Trace("(**Dataptr).Version :%04d\n", highest);
    FirmwareIndex index;
    size_t start = text.find(kVersionTag);
    for (size_t seen = 0; seen < kMaxEntries; ++seen) {
        if (start == std::string_view::npos) {
            Trace("can't find <version>\n");
            break;
        }
        const size_t next = text.find(kVersionTag, start + kVersionTag.size());
        bool complete = false;
        if (std::optional<IDEX_DATA> entry =
                ParseEntry(text.substr(start, next - start), index.Entries.empty(), highest, complete)) {
            index.Entries.push_back(std::move(*entry));
        }
        if (!complete) {
            break;
        }
        start = next;
    }
    return index;
}
