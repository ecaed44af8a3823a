#include "textui/text_layout.h"

#include <algorithm>
#include <utility>

#include "engine/hii_strings.h"
#include "platform/color_escape.h"

namespace {

// The last valid escape of `text`, if any.
std::u16string_view FindLastColorEscape(std::u16string_view text) {
    std::u16string_view last;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const auto escape = ParseColorEscape(text.substr(i))) {
            last = text.substr(i, escape->Length);
        }
    }
    return last;
}

// Where to break a line that has no blank among its `fitting` characters. Never at 0, or a line whose first character
// is too wide would never end; and never inside a colour escape, whose halves would be shown as text.
size_t FindHardBreak(std::u16string_view line, size_t fitting) {
    const size_t position = std::max<size_t>(fitting, 1);
    const size_t start = line.rfind(kColorEscapePrefix, position - 1);
    const auto escape = start == std::u16string_view::npos ? std::nullopt : ParseColorEscape(line.substr(start));
    return escape ? std::max(position, start + escape->Length) : position;
}

// Takes the first screen line off the front of `line`: up to the last blank among its fitting characters but the first,
// which is dropped, else all the fitting characters.
std::u16string_view TakePiece(std::u16string_view& line, UINTN width) {
    const size_t fitting = GetCharsInWidth(line, width);
    if (fitting == line.size()) {
        return std::exchange(line, {});
    }
    for (size_t end = fitting; end-- > 1;) {
        if (line[end] == u' ') {
            return std::exchange(line, line.substr(end + 1)).substr(0, end);
        }
    }
    const size_t end = FindHardBreak(line, fitting);
    return std::exchange(line, line.substr(end)).substr(0, end);
}

}  // namespace

UINTN GetTextColumns(std::u16string_view text) {
    return GetStringWidth(text) / kWidthPerColumn;
}

bool IsWideGlyph(CHAR16 character) {
    return GetTextColumns({&character, 1}) == 2;
}

UINTN GetCharsInWidth(std::u16string_view text, UINTN columns) {
    UINTN count = 0;
    for (UINTN used = 0; count < text.size(); ++count) {
        used += GetTextColumns(text.substr(count, 1));
        if (used > columns) {
            break;
        }
    }
    return count;
}

std::u16string_view CutToWidth(std::u16string_view text, UINTN columns) {
    return text.substr(0, GetCharsInWidth(text, columns));
}

std::u16string Ellipsize(std::u16string_view text, UINTN columns, UINTN kept_columns) {
    if (GetTextColumns(text) <= columns) {
        return std::u16string(text);
    }
    return std::u16string(CutToWidth(text, kept_columns)) + u"...";
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        lines.push_back(text.substr(0, text.find_first_of(u"\r\n")));
        text.remove_prefix(lines.back().size());
        text.remove_prefix(text.starts_with(u"\r\n") ? 2 : std::min<size_t>(text.size(), 1));
    }
    return lines;
}

UINTN GetWidestLineColumns(std::u16string_view text) {
    UINTN widest = 0;
    for (const std::u16string_view line : SplitLines(text)) {
        widest = std::max(widest, GetTextColumns(line));
    }
    return widest;
}

std::vector<std::u16string> WrapText(std::u16string_view text, UINTN width) {
    std::vector<std::u16string> wrapped;
    std::u16string_view color;
    for (std::u16string_view line : SplitLines(text)) {
        do {
            const std::u16string_view piece = TakePiece(line, width);
            wrapped.emplace_back(piece.starts_with(kColorEscapePrefix) ? u"" : color).append(piece);
            if (const std::u16string_view last = FindLastColorEscape(piece); !last.empty()) {
                color = last;
            }
        } while (!line.empty());
    }
    return wrapped;
}
