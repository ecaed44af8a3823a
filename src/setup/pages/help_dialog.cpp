#include "setup/pages/help_dialog.h"

#include "engine/hii_strings.h"
#include "platform/text.h"
#include "setup/page_display.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/style.h"

namespace {

constexpr int kColumns = 2;
constexpr int kFirstRowY = 284;
constexpr int kRowsHeight = 240;  // Down to the dialog's buttons.
constexpr int kRowPitch = 30;
constexpr int kColumnPitch = 292;
constexpr int kCapWidth = 56;
constexpr int kCapHeight = 24;

// A line reads "key: what it does".
void AddKey(PAGE_ELEMENT& dialog, std::u16string_view line, int x, int y) {
    const size_t colon = std::min(line.find_first_of(u":："), line.size());
    const std::u16string key(Trim(line.substr(0, colon)));
    const std::u16string meaning(Trim(line.substr(std::min(colon + 1, line.size()))));
    dialog.Add({
        style::Card(theme::kPopup)
            .At(x, y, kCapWidth, kCapHeight)
            .Add(style::Caption(key).At(0, 0, kCapWidth, kCapHeight).Color(theme::kAccent).Align(UI_ALIGN_CENTER)),
        style::Text(meaning).At(x + kCapWidth + 10, y, kColumnPitch - kCapWidth - 12, kCapHeight),
    });
}

}  // namespace

void ShowGeneralHelp() {
    PAGE_ELEMENT dialog = BuildNotice(kStrGeneralHelp, u"");
    std::u16string text = GetEngineString(kStrHotKeyList);
    std::erase(text, u'\r');
    const std::vector<std::u16string_view> lines = Split(text, u'\n');
    // The list fills both columns; a longer one than they hold at the usual pitch is drawn closer together.
    const int rows = std::max(1, static_cast<int>((lines.size() + kColumns - 1) / kColumns));
    const int pitch = std::min(kRowPitch, kRowsHeight / rows);
    for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
        AddKey(dialog, lines[index], 225 + index / rows * kColumnPitch, kFirstRowY + index % rows * pitch);
    }
    ShowPage(dialog);
}
