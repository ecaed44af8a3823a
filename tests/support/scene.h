#pragma once

#include <string>
#include <vector>

#include "tests/support/fake_pointer.h"
#include "tests/support/firmware_test.h"
#include "ui/control.h"
#include "ui/toolkit_host.h"

void PrintTo(const UI_POINT& point, std::ostream* out);
void PrintTo(const UI_RECT& rect, std::ostream* out);

// An owner that notes what its controls report.
struct RecordingOwner : CONTROL_CONTEXT {
    void Adopt(CControl* control);
    std::vector<UINT32> Actions() const;
    size_t Count(UINT32 action) const;
    // The value of the latest report of that action; empty when there was none.
    UI_VALUE LastValue(UINT32 action) const;

    std::vector<CONTROL_EVENT> events;
};

// The toolkit on the fake display, with the board's fonts and pictures, a keyboard and a pointer. The fixture is the
// toolkit's host: override what a test needs. Each input operation runs the main loop until the input has been handled
// and its result is on the screen.
class SceneTest : public FirmwareTest, public CToolkitHost {
protected:
    SceneTest();
    ~SceneTest() override;

    // The constructor and the destructor do these. Close and open again to change the video mode.
    void OpenScene();
    void CloseScene();

    static CViewNode* PageRoot();
    static CViewNode* Focused();

    // Makes a control as a page builder does: attributes, normal state, and a place in the focus chain if focusable.
    template <typename T = CControl>
    static T* Add(CViewNode* parent, std::initializer_list<UI_ATTRIBUTE> attributes = {}) {
        T* control = CreateElement<T>(parent);
        control->Configure(attributes);
        control->SetState(CONTROL_STATE_NORMAL);
        control->RegisterFocusable();
        return control;
    }

    template <typename T = CControl>
    static T* Add(CViewNode* parent, const UI_RECT& place, std::initializer_list<UI_ATTRIBUTE> attributes = {}) {
        T* control = CreateElement<T>(parent);
        std::vector<UI_ATTRIBUTE> all{{UI_ATTR_X, place.Left},
                                      {UI_ATTR_Y, place.Top},
                                      {UI_ATTR_WIDTH, place.Width()},
                                      {UI_ATTR_HEIGHT, place.Height()}};
        all.insert(all.end(), attributes);
        control->ApplyAttributes(all);
        control->SetState(CONTROL_STATE_NORMAL);
        control->RegisterFocusable();
        return control;
    }

    // Handles whatever input is queued, and draws.
    void Settle();
    // Keeps the loop running for that long.
    void RunFor(std::chrono::milliseconds duration);
    // Moves the clock by exactly that much and advances the animations once; nothing else happens.
    void Animate(std::chrono::milliseconds duration);

    void Press(Key key, int times = 1);
    void Type(std::u16string_view text);
    void MoveTo(int x, int y);
    void ButtonDown(int x, int y);
    void ButtonUp(int x, int y);
    void Click(int x, int y, UINT32 code = POINTER_CODE_PRIMARY);
    // In its middle.
    void Click(const CViewNode* node);
    void Drag(UI_POINT from, UI_POINT to, int steps = 4);

    // As 0xAARRGGBB, after drawing.
    UINT32 Pixel(int x, int y);
    size_t CountPixels(UINT32 color, const UI_RECT& area);
    // Writes `name`.png into the folder that SCENE_PICTURES names, when that is set.
    void SavePicture(const std::string& name);

    SETUP_ACTION MapKeyToAction(const UI_KEY_RECORD& key) override;
    void OnMainLoopPass() override;

    FakePointer pointer;
    RecordingOwner owner;

private:
    void RunPass();
};
