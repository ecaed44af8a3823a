#include "setup/pages/boot_order_list.h"

#include <algorithm>
#include <iterator>

#include "boot/options/option_set.h"
#include "setup/pages/start/image_ids.h"
#include "setup/style.h"

namespace {

constexpr int kDeviceIconSize = 24;

UINT16 GetDeviceIcon(BootDeviceKind kind) {
    switch (kind) {
    case BootDeviceKind::kFloppy:
        return image::kBootDeviceFloppy;
    case BootDeviceKind::kCdRom:
        return image::kBootDeviceCdRom;
    case BootDeviceKind::kUsb:
        return image::kBootDeviceUsb;
    case BootDeviceKind::kDisk:
        break;
    }
    return image::kBootDeviceDisk;
}

}  // namespace

BootDeviceKind GetBootDeviceKind(UINT16 option) {
    using enum BootDeviceKind;
    const BOOT_OPTION_RECORD* record = FindBootOption(option);
    if (!record || record->DevicePath.empty()) {
        return kDisk;
    }
    if (record->IsLegacy()) {
        const auto kind = static_cast<BootDeviceKind>(record->LegacyDeviceType());
        return kind == kFloppy || kind == kCdRom || kind == kUsb ? kind : kDisk;
    }
    return record->DevicePath.Nodes().front().Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP) ? kCdRom : kDisk;
}

PAGE_ELEMENT BootOrderGrid(std::vector<UINT16>& order, int spacing) {
    return PAGE_ELEMENT(ElementKind::kGrid)
        .With({{UI_ATTR_ORIENTATION, UI_AXIS_VERTICAL}, {UI_ATTR_ITEM_SPACING, spacing}})
        .OnChange([&order](const UI_VALUE& ids) { order = *ids.AsIds(); });
}

PAGE_ELEMENT BootOptionTile(UINT16 option, int width, int height, int font) {
    const BOOT_OPTION_RECORD* record = FindBootOption(option);
    const int margin = height / 4;
    const int name_x = 2 * margin + kDeviceIconSize;
    const int grip_x = width - margin / 2 - theme::kIconSize;
    return style::Tile(option, [] {})
        .Size(width, height)
        .Add({
            style::Picture(GetDeviceIcon(GetBootDeviceKind(option)))
                .At(margin, (height - kDeviceIconSize) / 2, kDeviceIconSize, kDeviceIconSize),
            style::Text(record ? GetBootOptionName(*record) : u"").At(name_x, 0, grip_x - name_x, height).Font(font),
            style::Picture(image::kDragGrip)
                .At(grip_x, (height - theme::kIconSize) / 2, theme::kIconSize, theme::kIconSize),
        });
}

bool RearrangeBootOrder(std::span<UINT16> order, std::span<const UINT16> shown) {
    const auto is_shown = [shown](UINT16 slot) { return Contains(shown, slot); };
    std::vector<UINT16> present;
    std::ranges::copy_if(order, std::back_inserter(present), is_shown);
    if (!std::ranges::is_permutation(present, shown)) {
        return false;
    }
    auto next = shown.begin();
    for (UINT16& slot : order) {
        slot = is_shown(slot) ? *next++ : slot;
    }
    return true;
}
