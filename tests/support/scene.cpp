#include "tests/support/scene.h"

#include <cstdlib>

#include "board/modules/image_resources.h"
#include "ui/clock.h"
#include "ui/input/input_manager.h"
#include "ui/render/compositor.h"
#include "ui/root_element.h"
#include "ui/text/font_table.h"

void PrintTo(const UI_POINT& point, std::ostream* out) {
    *out << "(" << point.X << ", " << point.Y << ")";
}

void PrintTo(const UI_RECT& rect, std::ostream* out) {
    *out << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << ")";
}

void RecordingOwner::Adopt(CControl* control) {
    control->SetCallbackContext(this);
    control->SetCallback([this](CONTROL_CONTEXT*, CONTROL_EVENT& event) { events.push_back(event); });
}

std::vector<UINT32> RecordingOwner::Actions() const {
    std::vector<UINT32> actions;
    for (const CONTROL_EVENT& event : events) {
        actions.push_back(event.Action);
    }
    return actions;
}

size_t RecordingOwner::Count(UINT32 action) const {
    return std::count_if(events.begin(), events.end(), [&](const CONTROL_EVENT& e) { return e.Action == action; });
}

UI_VALUE RecordingOwner::LastValue(UINT32 action) const {
    const auto event = std::find_if(events.rbegin(), events.rend(), [&](const auto& e) { return e.Action == action; });
    return event != events.rend() ? event->Value : UI_VALUE{};
}

SceneTest::SceneTest() {
    InstallImageResources();
    LocateProtocol<IMAGE_RESOURCES_PROTOCOL>()->OpenPackage(&gImagePackageGuid);
    GetTscFrequency();
    OpenScene();
}

SceneTest::~SceneTest() {
    CloseScene();
    LocateProtocol<IMAGE_RESOURCES_PROTOCOL>()->ClosePackage(&gImagePackageGuid);
}

void SceneTest::OpenScene() {
    SetToolkitHost(this);
    CInputManager::GetInstance().SetPointerDevice(&pointer);
    EXPECT_EQ(CRootElement::Open(&machine.display), EFI_SUCCESS);
    LoadSetupFonts();
}

void SceneTest::CloseScene() {
    CRootElement::Close();
    ReleaseSetupFonts();
    CInputManager::GetInstance().SetPointerDevice(nullptr);
    SetToolkitHost(nullptr);
}

CViewNode* SceneTest::PageRoot() {
    return CRootElement::GetInstance().GetPageRoot();
}

CViewNode* SceneTest::Focused() {
    return CFocusManager::GetInstance().GetFocused();
}

SETUP_ACTION SceneTest::MapKeyToAction(const UI_KEY_RECORD& key) {
    return MapKeyToActionDefault(key);
}

void SceneTest::OnMainLoopPass() {
    CInputManager::GetInstance().Quit();
}

void SceneTest::RunPass() {
    CInputManager::GetInstance().RunMainLoop();
    CInputManager::GetInstance().ClearQuit();
}

void SceneTest::Settle() {
    while (!machine.keyboard.drained() || !pointer.drained()) {
        RunPass();
    }
    CEventListenerList::GetInstance().FlushPending();
    CCompositor::GetInstance().DrawFrame();
}

void SceneTest::RunFor(std::chrono::milliseconds duration) {
    for (const UINT64 end = NowMilliseconds() + duration.count(); NowMilliseconds() < end;) {
        RunPass();
    }
    RunPass();
    Settle();
}

void SceneTest::Animate(std::chrono::milliseconds duration) {
    Stall(duration);
    CAnimationManager::GetInstance().Tick();
}

void SceneTest::Press(Key key, int times) {
    for (int i = 0; i < times; ++i) {
        machine.keyboard.Press(key);
        Settle();
    }
}

void SceneTest::Type(std::u16string_view text) {
    for (const CHAR16 character : text) {
        Press(character);
    }
}

void SceneTest::MoveTo(int x, int y) {
    pointer.MoveTo(x, y);
    Settle();
}

void SceneTest::ButtonDown(int x, int y) {
    pointer.Report(x, y);
    pointer.Report(x, y, POINTER_CODE_PRIMARY);
    Settle();
}

void SceneTest::ButtonUp(int x, int y) {
    pointer.Report(x, y);
    Settle();
}

void SceneTest::Click(int x, int y, UINT32 code) {
    pointer.Click(x, y, code);
    Settle();
}

void SceneTest::Click(const CViewNode* node) {
    Click(node->GetAbsoluteX() + node->GetWidth() / 2, node->GetAbsoluteY() + node->GetHeight() / 2);
}

void SceneTest::Drag(UI_POINT from, UI_POINT to, int steps) {
    ButtonDown(from.X, from.Y);
    for (int step = 1; step <= steps; ++step) {
        const UI_POINT point = Interpolate(from, to, static_cast<double>(step) / steps);
        MoveTo(point.X, point.Y);
    }
    ButtonUp(to.X, to.Y);
}

UINT32 SceneTest::Pixel(int x, int y) {
    Settle();
    return 0xFF000000 | machine.display.Pixel(x, y);
}

size_t SceneTest::CountPixels(UINT32 color, const UI_RECT& area) {
    Settle();
    return machine.display.CountPixels(
        color & 0xFFFFFF, {size_t(area.Left), size_t(area.Top), size_t(area.Width()), size_t(area.Height())});
}

void SceneTest::SavePicture(const std::string& name) {
    Settle();
    if (const char* folder = std::getenv("SCENE_PICTURES")) {
        machine.display.SavePng(std::string(folder) + "/" + name + ".png");
    }
}
