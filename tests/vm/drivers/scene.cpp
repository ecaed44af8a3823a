// A list of buttons on the toolkit alone, driven by the real keyboard and pointer. It traces what it is told and how
// long each picture took.

#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "ui/clock.h"
#include "ui/containers/page_container.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/button.h"
#include "ui/input/input_manager.h"
#include "ui/render/compositor.h"
#include "ui/root_element.h"
#include "ui/text/font_table.h"
#include "ui/theme.h"
#include "ui/toolkit_host.h"

namespace {

// Four times the 15 rows that the list is high, so most of them start out of view.
constexpr int kRows = 60;
constexpr int kListWidth = 700;

// Starts counting when it is constructed, so its place in the code decides what the time includes.
class Stopwatch {
public:
    // Pending events are delivered first, so the frame shows their effects and the time covers
    // that work too. The division turns nanoseconds into microseconds.
    void DrawAndTrace(const char* what) const {
        CEventListenerList::GetInstance().FlushPending();
        CCompositor::GetInstance().DrawFrame();
        Trace("%a drawn in %d us.", what, TscToNanoseconds(ReadTimeStampCounter() - start_) / 1000);
    }

private:
    UINT64 start_ = ReadTimeStampCounter();
};

// Times the answer to a key: the clock starts when the key is mapped to an action and stops once
// the main loop pass has drawn the result.
class SceneHost final : public CToolkitHost {
    SETUP_ACTION MapKeyToAction(const UI_KEY_RECORD& key) override {
        // A further key in the same pass restarts the clock, so the time runs from the latest key.
        since_key_.emplace();
        return MapKeyToActionDefault(key);
    }

    void OnMainLoopPass() override {
        // Taking the watch out empties the member, so one key gives one trace and passes without a
        // key draw nothing here.
        if (const std::optional<Stopwatch> watch = std::exchange(since_key_, std::nullopt)) {
            watch->DrawAndTrace("key");
        }
    }

    std::optional<Stopwatch> since_key_;
};

void AddRow(CControl& list, int number) {
    CControl* row = CreateElement<CButton>(list.GetContentNode());
    row->Configure({{UI_ATTR_WIDTH, kListWidth - 2 * theme::kGrid},
                    {UI_ATTR_HEIGHT, theme::kRowHeight},
                    {UI_ATTR_FONT_SIZE, theme::kFontBody},
                    {UI_ATTR_COLOR, theme::kText},
                    {UI_ATTR_BACKGROUND_FOCUSED, theme::kAccentWash},
                    {UI_ATTR_BACKGROUND_HOVER, theme::kHoverWash}});
    row->SetValueKind(UI_VALUE_STRING);
    row->SetShownValue(UI_VALUE::FromText(Format(u"Setting number %d of the scene", number)));
    row->SetCallbackContext(row);
    // The number is captured by value because the callback runs long after AddRow has returned.
    row->SetCallback(
        [number](CONTROL_CONTEXT*, CONTROL_EVENT& event) { Trace("row %d: action %d.", number, event.Action); });
    row->SetState(CONTROL_STATE_NORMAL);
    row->RegisterFocusable();
}

// The watch comes first, so the time covers creating the 60 rows as well as drawing them.
void ShowList(CViewNode* page) {
    const Stopwatch watch;
    CControl* list = CreateElement<CVerticalListContainer>(page);
    list->Configure({{UI_ATTR_X, 100},
                     {UI_ATTR_Y, 100},
                     {UI_ATTR_WIDTH, kListWidth},
                     {UI_ATTR_HEIGHT, 15 * theme::kRowHeight},
                     {UI_ATTR_BACKGROUND_COLOR, theme::kPanel}});
    for (int number = 0; number < kRows; ++number) {
        AddRow(*list, number);
    }
    // Focus is set before drawing, so the first picture already includes the focused row.
    CInputManager::GetInstance().FocusFirst();
    watch.DrawAndTrace("list");
}

}  // namespace

// The root element is opened before anything asks for the screen size, and the host is set before
// the main loop can map a key. The list is built twice to compare a first run with a repeated one.
EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    LocateProtocol<IMAGE_RESOURCES_PROTOCOL>()->OpenPackage(&gImagePackageGuid);
    CRootElement::Open(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
    LoadSetupFonts();
    const CRootElement& root = CRootElement::GetInstance();

    auto* pointer = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
    pointer->SetScreenArea(pointer, 0, 0, root.GetScreenWidth(), root.GetScreenHeight());
    pointer->Start(pointer, kPointerAllDevices);
    CInputManager::GetInstance().SetPointerDevice(pointer);
    // Lives on the stack and is handed over by address, which holds because the main loop runs
    // inside this function.
    SceneHost host;
    SetToolkitHost(&host);

    CControl* page = CreateElement<CPageContainer>(root.GetPageRoot());
    page->Configure({{UI_ATTR_WIDTH, root.GetScreenWidth()},
                     {UI_ATTR_HEIGHT, root.GetScreenHeight()},
                     {UI_ATTR_BACKGROUND_COLOR, theme::kBackdrop}});
    ShowList(page->GetNode());
    // The second time round the emulator has translated the code and the glyphs are cached.
    page->GetNode()->GetLastChild()->RemoveFromParent();
    ShowList(page->GetNode());
    // Nothing is built this time, so this measures a repaint of the whole screen alone.
    const Stopwatch repaint;
    CCompositor::GetInstance().InvalidateScreen();
    repaint.DrawAndTrace("screen");

    CInputManager::GetInstance().RunMainLoop();
    return EFI_SUCCESS;
}
