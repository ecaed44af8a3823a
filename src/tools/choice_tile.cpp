#include "tools/choice_tile.h"

#include "setup/style.h"
#include "ui/image_ids.h"

PAGE_ELEMENT BuildChoiceTile(const ChoiceTile& tile, int width, int height) {
    constexpr int kMarkSize = 20;
    constexpr int kMargin = 6;
    constexpr int kNameHeight = 36;
    constexpr int kBarHeight = 3;
    constexpr theme::Color kDisabledVeil = (theme::kButtonDisabled & 0x00FFFFFF) | 0xB0000000;

    const int picture_top = (height - kNameHeight - tile.PictureSize) / 2 + kMargin;
    const int mark_left = width - kMarkSize - kMargin;
    PAGE_ELEMENT group = style::Group().Size(width, height);
    group.Add({
        style::Button(u"", tile.Choose)
            .At(0, 0, width, height)
            .With({{UI_ATTR_FILL_COLOR_NORMAL, theme::kCard}, {UI_ATTR_FILL_COLOR_FOCUSED, theme::kButton}})
            .EnabledIf(tile.IsEnabled ? tile.IsEnabled : [] { return true; }),
        style::Picture(tile.Picture)
            .At((width - tile.PictureSize) / 2, picture_top, tile.PictureSize, tile.PictureSize),
        style::Text(tile.Name)
            .At(kMargin, picture_top + tile.PictureSize, width - 2 * kMargin, kNameHeight)
            .Align(UI_ALIGN_CENTER),
        style::Picture(image::kRadio).At(mark_left, kMargin, kMarkSize, kMarkSize),
        style::Picture(image::kRadioSelected).At(mark_left, kMargin, kMarkSize, kMarkSize).VisibleIf(tile.IsChosen),
        style::Block(theme::kAccent).At(2, height - kBarHeight - 1, width - 4, kBarHeight).VisibleIf(tile.IsChosen),
    });
    if (tile.IsEnabled) {
        group.Add(style::Block(kDisabledVeil).At(2, 2, width - 4, height - 4).VisibleIf([enabled = tile.IsEnabled] {
            return !enabled();
        }));
    }
    return group;
}

SETUP_ITEM& ButtonOfTile(const SETUP_ITEM& tile) {
    return *tile.Children.front();
}
