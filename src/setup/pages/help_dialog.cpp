#include "setup/pages/help_dialog.h"

#include "engine/hii_strings.h"
#include "platform/text.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/style.h"
#include "string_ids.h"

namespace {

constexpr int kMessageX = 225;
constexpr int kMessageY = 279;
constexpr int kMessageWidth = 600;
constexpr int kMessageHeight = 250;  // Down to the dialog's buttons.

}  // namespace

// Sixteen lines in one column run under the buttons, so the message stands in two, half the lines in each.
void ShowGeneralHelp() {
    std::u16string text = GetEngineString(kStrHotKeyList);
    std::erase(text, u'\r');
    const std::vector<std::u16string_view> lines = Split(text, u'\n');
    const size_t first_column = (lines.size() + 1) / 2;
    const auto column = [&lines](size_t begin, size_t end) {
        std::u16string joined;
        for (size_t index = begin; index < end; ++index) {
            joined += index == begin ? u"" : u"\r\n";
            joined += lines[index];
        }
        return joined;
    };
    ShowPage(
        BuildNotice(kStrGeneralHelp, u"")
            .Add({
                style::Paragraph(column(0, first_column)).At(kMessageX, kMessageY, kMessageWidth / 2, kMessageHeight),
                style::Paragraph(column(first_column, lines.size()))
                    .At(kMessageX + kMessageWidth / 2, kMessageY, kMessageWidth / 2, kMessageHeight),
            }));
}
