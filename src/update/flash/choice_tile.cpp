#include "update/flash/choice_tile.h"

#include "setup/style.h"
#include "update/image_ids.h"

PAGE_ELEMENT ChoiceTile(int width, UINT16 icon, TextSource text, std::function<bool()> is_chosen, Action on_press) {
    return style::Group()
        .Size(width, kChoiceTileHeight)
        .Add({
            style::Button(u"", std::move(on_press)).At(0, 0, width, kChoiceTileHeight),
            style::Picture(icon).At((width - 56) / 2, 26, 56, 56),
            style::Text(std::move(text)).At(8, 98, width - 16, 28).Align(UI_ALIGN_CENTER),
            style::Picture(image::kMethodSelected).At(width - 34, 12, 22, 22).VisibleIf(std::move(is_chosen)),
        });
}
