#include "setup/pages/header_popups.h"

#include "boot/options/load_languages.h"

#include <algorithm>

#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "engine/variable_cache.h"
#include "platform/setup_bytes.h"
#include "setup/main_setup.h"
#include "setup/page_display.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/scale.h"

namespace {

struct LedMode {
    EFI_STRING_ID Name;
    bool Functional;
    bool Lumo;
};

constexpr LedMode kLedModes[] = {
    {kStrLedAllOn, true, true},
    {kStrLedStealthMode, false, false},
    {kStrLedLumoOnly, false, true},
    {kStrLedLumoOff, true, false},
};

// In "Setup": the master switch of the functional LEDs.
constexpr size_t kLedDataSize = 2;

void ShowPopup(const SETUP_ITEM& button, int width, std::vector<std::u16string> rows, size_t selected,
               std::function<void(UINT64)> choose) {
    constexpr int kGap = 3;
    constexpr int kHeight = 300;
    const UI_RECT anchor = button.Node()->GetBounds();
    // Under the button, but never past the screen's right edge.
    const UI_POINT corner{std::min(anchor.Left, ScaleX(kDesignWidth - width - theme::kGrid)), anchor.Bottom + kGap};
    const PAGE_ELEMENT list = style::List([rows = std::move(rows)] { return rows; })
                                  .Size(width, kHeight)
                                  .With({{UI_ATTR_CLOSE_ON_CLICK_ELSEWHERE, true}})
                                  .Prepare([corner](CControl& widget) { widget.GetNode()->SetPosition(corner); })
                                  .Value(UI_VALUE_OPTION, [selected] { return UI_VALUE::FromInteger(selected); })
                                  .OnNumber([choose = std::move(choose)](UINT64 row) {
                                      choose(row);
                                      GoBack();
                                      RefreshAllPages();
                                  });
    ShowPage(PAGE_ELEMENT(ElementKind::kSlidingPage).FullScreen().Overlay().Add(list));
}

void ChooseLanguage(UINT64 row) {
    const auto language = static_cast<UINT16>(row);
    SetCachedValue(VARIABLE_INDEX_LANGUAGE, 0, sizeof(language), &language);
    AdoptCachedLanguage();
}

struct CachedLeds {
    UINT8& Functional;
    std::span<UINT8> Lumo;
};

std::optional<CachedLeds> FindCachedLeds() {
    const std::span<UINT8> setup = FindCachedVariable(kSetupVariable.Name, kSetupGuid, kSetupFunctionalLeds + 1);
    const std::span<UINT8> data = FindCachedVariable(u"SetupLedData", kSetupGuid, kLedDataSize);
    if (setup.empty() || data.empty()) {
        return std::nullopt;
    }
    return CachedLeds{setup[kSetupFunctionalLeds], data.first(kLedDataSize)};
}

void ChooseLedMode(UINT64 row) {
    if (row >= std::size(kLedModes)) {
        return;
    }
    if (const std::optional<CachedLeds> leds = FindCachedLeds()) {
        leds->Functional = kLedModes[row].Functional;
        std::ranges::fill(leds->Lumo, kLedModes[row].Lumo);
    }
}

}  // namespace

void ShowLanguagePopup(const SETUP_ITEM& button) {
    NameLanguages();
    std::vector<std::u16string> names;
    for (const LANGUAGE_RECORD& language : gLanguages) {
        names.push_back(language.Name);
    }
    const size_t current = FindLanguage(LoadString8(gVariableCache[VARIABLE_INDEX_LANGUAGE])).value_or(0);
    ShowPopup(button, 250, std::move(names), current, ChooseLanguage);
}

// Without the LED settings the list opens empty.
void ShowLedPopup(const SETUP_ITEM& button) {
    const std::optional<CachedLeds> leds = FindCachedLeds();
    std::vector<std::u16string> names;
    size_t current = 0;
    for (const LedMode& mode : leds ? std::span(kLedModes) : std::span<const LedMode>()) {
        if (mode.Functional == (leds->Functional != 0) && mode.Lumo == (leds->Lumo[0] == 1)) {
            current = names.size();
        }
        names.push_back(GetEngineString(mode.Name));
    }
    ShowPopup(button, 160, std::move(names), current, ChooseLedMode);
}
