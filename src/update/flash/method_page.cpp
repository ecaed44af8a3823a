#include "update/flash/method_page.h"

#include "setup/page_display.h"
#include "setup/style.h"
#include "string_ids.h"
#include "update/flash/choice_tile.h"
#include "update/flash/flash_page.h"
#include "update/flash/internet_update.h"
#include "update/image_ids.h"

namespace {

constexpr int kTileWidth = 276;

enum class Method { kNone, kStorage, kInternet };

struct MethodPage {
    Method Choice = Method::kNone;
};

Method& Choice() {
    return gRun.State<MethodPage>().Choice;
}

// Acting on a method clears the choice; a declined network stack keeps it, so one more press asks again.
void OnMethodNextButton() {
    if (Choice() == Method::kStorage) {
        Choice() = Method::kNone;
        FlashPage::Get().ShowDrives();
    } else if (Choice() == Method::kInternet && gInternetUpdate.EnableNetworkStack()) {
        Choice() = Method::kNone;
        gInternetUpdate.OpenInternetUpdate();
    }
}

// The first press selects a method, the second acts on it.
void OnMethodButton(Method method) {
    if (Choice() == method) {
        OnMethodNextButton();
    } else {
        Choice() = method;
        RefreshChangedItems(*gRun.ShownPage);
    }
}

PAGE_ELEMENT Tile(Method method, UINT16 icon, UINT16 text, int left) {
    return ChoiceTile(
               kTileWidth, icon, text, [method] { return Choice() == method; }, [method] { OnMethodButton(method); })
        .At(left, 352);
}

ItemRef BuildUpdateMethodPage() {
    return style::Dialog().Add({
        style::Title(kStrFlashUpdateTitle).At(224, 254, 576, 36),
        style::Text(kStrSelectUpdateMethod).At(224, 294, 576, 28),
        style::Divider(224, 332, 576),
        Tile(Method::kStorage, image::kMethodStorage, kStrViaStorageDevices, 224),
        Tile(Method::kInternet, image::kMethodInternet, kStrViaInternet, 524),
        style::PrimaryButton(kStrUpdateNext, OnMethodNextButton).At(800 - style::kButtonWidth, 524),
    });
}

}  // namespace

void ShowUpdateMethodPage() {
    Choice() = Method::kNone;
    ShowPage(BuildUpdateMethodPage());
}
