#include "platform/line_breaking.h"

#include <string_view>

namespace {

constexpr std::u32string_view kNeverLast = U"([（「『【“";
constexpr std::u32string_view kNeverFirst =
    U")],.:;!?%、。，：；！？・）」』】”…ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ";

bool IsWrittenWithoutBlanks(char32_t character) {
    const bool is_kana_or_punctuation = character >= 0x3001 && character <= 0x30FF;
    const bool is_han = character >= 0x3400 && character <= 0x9FFF;
    const bool is_full_width_form = character >= 0xFF01 && character <= 0xFF60;
    return is_kana_or_punctuation || is_han || is_full_width_form;
}

}  // namespace

bool CanBreakWithoutBlank(char32_t before, char32_t after) {
    return (IsWrittenWithoutBlanks(before) || IsWrittenWithoutBlanks(after)) &&
           kNeverLast.find(before) == std::u32string_view::npos && kNeverFirst.find(after) == std::u32string_view::npos;
}
