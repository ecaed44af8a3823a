#include "update/net/index_file.h"

#include <optional>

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
    }
    if (parts.size() > 2) {
        entry.Month = static_cast<UINT8>(LeadingNumber(parts[1]));
        entry.Year = static_cast<UINT8>(LeadingNumber(parts[2]) - kFirstYear);
    }
}

bool GetPath(std::string_view path, IDEX_DATA& entry) {
    const char separator = path.find('\\') != std::string_view::npos ? '\\' : '/';
    path.remove_prefix(std::min(path.find(separator), path.size()));
    if (!IsRequestSafe(path) || path.size() > kMaxPathLength || path.ends_with(separator)) {
        return false;
    }
    const size_t last_separator = path.rfind(separator);
    entry.ROMPath = path.substr(0, last_separator);
    entry.Name = path.substr(last_separator + 1);
    return true;
}

// `text` ends where the next entry begins, so an incomplete entry cannot borrow its neighbour's path.
std::optional<IDEX_DATA> ParseEntry(std::string_view text) {
    const std::optional<std::string_view> version = TakeValue(text, kVersionTag);
    const std::optional<std::string_view> date = TakeValue(text, kDateTag);
    const std::optional<std::string_view> path = TakeValue(text, kPathTag);
    IDEX_DATA entry;
    if (!version || !date || !path || !GetPath(*path, entry)) {
        return std::nullopt;
    }
    entry.Version = LeadingNumber(*version);
    GetReleaseDate(*date, entry);
    return entry;
}

}  // namespace

IDEX_DATA FirmwareIndex::Newest() const {
    const auto newest = std::ranges::max_element(Entries.rbegin(), Entries.rend(), {}, &IDEX_DATA::Version);
    return newest == Entries.rend() ? IDEX_DATA{.Version = kVersionWhenEmpty} : *newest;
}

FirmwareIndex AnalyzeIdx(std::string_view text) {
    FirmwareIndex index;
    size_t start = text.find(kVersionTag);
    for (size_t seen = 0; seen < kMaxEntries && start != std::string_view::npos; ++seen) {
        const size_t next = text.find(kVersionTag, start + kVersionTag.size());
        if (std::optional<IDEX_DATA> entry = ParseEntry(text.substr(start, next - start))) {
            index.Entries.push_back(std::move(*entry));
        }
        start = next;
    }
    return index;
}
