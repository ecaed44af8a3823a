// Every control with the theme's defaults, in every state. Set SCENE_PICTURES to a folder to look at the result.

#include <cmath>
#include <set>

#include "tests/host/ui/controls/control_scene.h"
#include "ui/containers/fan_curve_container.h"
#include "ui/containers/flow_container.h"
#include "ui/containers/grid_container.h"
#include "ui/containers/horizontal_list_container.h"
#include "ui/containers/sliding_panel_container.h"
#include "ui/containers/tree_node_container.h"
#include "ui/controls/action_item.h"
#include "ui/controls/busy_spinner.h"
#include "ui/controls/chart.h"
#include "ui/controls/clock.h"
#include "ui/controls/console_window.h"
#include "ui/controls/cross_fade_picture.h"
#include "ui/controls/date_picker.h"
#include "ui/controls/drop_down.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/image_button.h"
#include "ui/controls/labelled_picture.h"
#include "ui/controls/list_button.h"
#include "ui/controls/look.h"
#include "ui/controls/option_list.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/scale.h"
#include "ui/controls/separator.h"
#include "ui/controls/slider.h"
#include "ui/controls/time_picker.h"
#include "ui/image_ids.h"
#include "ui/root_element.h"

namespace {

// A fixed moment, so that the clock and the pickers show the same date and time on every run.
constexpr EFI_TIME kSomeTime{.Year = 2024, .Month = 10, .Day = 30, .Hour = 20, .Minute = 48, .Second = 6};
constexpr UI_ATTRIBUTE kPadded{UI_ATTR_TEXT_X, theme::kFieldPadding};
constexpr UI_ATTRIBUTE kCard{UI_ATTR_BACKGROUND_COLOR, theme::kCard};

// Places controls by hand on one page and judges them by the pixels they leave on the display.
// Exhibit records where a control should appear and ExpectEveryExhibitDrawn later reads those
// places back; the test of the states compares pixels itself. The pictures are for a person to
// look at, while the expectations work from the display alone.
class GalleryTest : public ControlScene {
protected:
    GalleryTest() {
        // Set before a test makes its controls, so that a clock starts from this time.
        machine.clock.SetTime(&kSomeTime);
        PageRoot()->SetBackgroundColor(theme::kPanel);
        // The pointer starts in the bottom right corner, outside the areas whose pixels are read,
        // where its picture could pass for part of a control.
        CRootElement::GetInstance().GetCursorNode()->SetPosition({990, 735});
    }

    static void Caption(int x, int y, std::u16string_view text) {
        ShowText(Add<CLabel>(PageRoot(), At(x, y, 200, 20),
                             {{UI_ATTR_COLOR, theme::kTextSecondary}, {UI_ATTR_FONT_SIZE, theme::kFontSmall}}),
                 text);
    }

    // Makes an exhibit under a caption, and requires that it draws something of its own.
    template <typename T>
    T* Exhibit(std::u16string_view caption, const UI_RECT& place, std::initializer_list<UI_ATTRIBUTE> attributes = {}) {
        // The caption is 20 high and starts 22 above the place, so it ends two pixels short of it
        // and its text cannot count as the exhibit's own drawing.
        Caption(place.Left, place.Top - 22, caption);
        // Only noted here. A test has to call ExpectEveryExhibitDrawn once its exhibits are in
        // their final state, or nothing is checked.
        places.push_back(place);
        return Add<T>(PageRoot(), place, attributes);
    }

    // An exhibit passes when its place holds at least two different colours. A place filled
    // evenly, be it by the bare page or by a card background with nothing on it, gives a set of
    // size 1 and fails.
    void ExpectEveryExhibitDrawn() {
        for (const UI_RECT& place : places) {
            const std::vector<UINT32> pixels = PixelsOf(place);
            EXPECT_GT(std::set(pixels.begin(), pixels.end()).size(), 1) << testing::PrintToString(place);
        }
    }

    // Settles first, so that changes just made to the controls are on the display before it is
    // read. The area is in display coordinates and must not start left of or above the display, as
    // a negative number would turn into a huge size_t.
    std::vector<UINT32> PixelsOf(const UI_RECT& area) {
        Settle();
        return machine.display.PixelsOf(
            {size_t(area.Left), size_t(area.Top), size_t(area.Width()), size_t(area.Height())});
    }

    // In the theme's look of a button without a box, as setup gives it.
    template <typename T>
    static T* Flat(T* button) {
        button->ApplyAttributes(kFlatButtonLook);
        return button;
    }

    // As setup's boxed buttons have it.
    static CButton* Boxed(CButton* button) {
        // The flat look goes on first and the box's look over it, so the order of these two steps
        // matters.
        ShapeButtonBox(*Flat(button));
        button->ApplyAttributes(kButtonBoxLook);
        return button;
    }

    // The tiles are made alike and, in the calls below, at the same origin; spreading them out is
    // the container's work, and that is what the picture shows.
    static void AddTiles(CControl* container, const UI_RECT& size, std::initializer_list<const CHAR16*> names) {
        for (const CHAR16* name : names) {
            ShowText(Boxed(Add<CButton>(container->GetContentNode(), size)), name);
        }
    }

    // Filled by Exhibit alone, so controls made directly with Add or CreateElement are not checked
    // for having drawn anything.
    std::vector<UI_RECT> places;
};

// Makes each kind of control five times in a row, once for each state, and counts how many
// different sets of pixels come out.
TEST_F(GalleryTest, HoverFocusAndDisabledAllLookDifferent) {
    const auto field = [](int x, int y) { return At(x, y, 160, theme::kFieldHeight); };
    // A switch is a CSlider that holds a boolean; the labels decide which kind of switch it looks
    // like.
    const auto make_switch = [](UI_RECT place, SWITCH_LABELS labels, bool on) {
        return Show(Add<CSlider>(PageRoot(), place, {{UI_ATTR_SWITCH_LABELS, labels}}), UI_VALUE_BOOLEAN,
                    UI_VALUE::FromInteger(on));
    };
    // Each entry makes a fresh control at the given position, so no state carries over from one
    // column to the next. The control returned is the one that is put into a state and whose
    // bounds are compared, so it has to be the part that changes its look.
    const std::pair<const CHAR16*, std::function<CControl*(int, int)>> kinds[] = {
        {u"Boxed button",
         [&](int x, int y) { return ShowText(Boxed(Add<CButton>(PageRoot(), At(x, y, 130, 35))), u"Cancel"); }},
        {u"Flat button",
         [&](int x, int y) {
             return ShowText(Flat(Add<CButton>(PageRoot(), field(x, y), {kPadded})), u"Last Modified");
         }},
        {u"Icon button",
         [&](int x, int y) {
             return ShowText(Flat(Add<CButton>(PageRoot(), field(x, y),
                                               {{UI_ATTR_ICON_LAYOUT, ICON_BEFORE_LABEL},
                                                {UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings},
                                                {UI_ATTR_FIT_TO_LABEL, true}})),
                             u"Settings");
         }},
        {u"List button",
         [&](int x, int y) { return ShowText(Flat(Add<CListButton>(PageRoot(), field(x, y))), u"SATA port 1"); }},
        {u"Action item",
         [&](int x, int y) {
             return ShowText(Flat(Add<CActionItem>(PageRoot(), field(x, y),
                                                   {kPadded,
                                                    {UI_ATTR_INDICATOR_IMAGE_ID, image::kActionRemove},
                                                    {UI_ATTR_INDICATOR_HOT_IMAGE_ID, image::kActionRemoveHot}})),
                             u"Fast Boot");
         }},
        {u"Edit box",
         [&](int x, int y) {
             return Show(Add<CEditBox>(PageRoot(), field(x, y)), UI_VALUE_UINT16, UI_VALUE::FromInteger(3200),
                         UI_DATA_RANGE{0, 9999, 1, UI_BASE_UNSIGNED});
         }},
        {u"Password",
         [&](int x, int y) {
             return Show(Add<CEditBox>(PageRoot(), field(x, y), {{UI_ATTR_TEXT_ALIGN, UI_ALIGN_CENTER}}),
                         UI_VALUE_PASSWORD, UI_VALUE::FromText(u"secret"), UI_DATA_TEXT_LIMITS{0, 20});
         }},
        {u"Drop-down",
         [&](int x, int y) {
             auto* box = Add<CDropDown>(PageRoot(), field(x, y));
             // The look that setup gives its drop-downs.
             box->ApplyAttributes({{{UI_ATTR_FONT_SIZE, theme::kFontBody}}});
             box->ApplyAttributes(kFieldBoxLook);
             return ShowOptions(box, {u"Keep Current Settings"});
         }},
        {u"Switch", [&](int x, int y) { return make_switch(At(x, y, 96, 28), SWITCH_LABELS_ON_OFF, true); }},
        {u"Fan switch", [&](int x, int y) { return make_switch(At(x, y, 96, 28), SWITCH_LABELS_PWM_DC, false); }},
        {u"Toggle", [&](int x, int y) { return make_switch(At(x, y, 44, 24), SWITCH_LABELS_NONE, true); }},
        {u"Check box", [&](int x, int y) { return Add<CImageButton>(PageRoot(), At(x, y, 20, 20)); }},
        {u"Checked",
         [&](int x, int y) {
             auto* box = Add<CImageButton>(PageRoot(), At(x, y, 20, 20));
             box->SetSelected(true);
             return box;
         }},
        {u"Tree row",
         [&](int x, int y) {
             // The panel carries the position in the table and the row sits at its origin. The row
             // is returned, not the panel, as the row takes the focus and the pointer.
             CViewNode* column = Add<CPanelContainer>(PageRoot(), At(x, y, 180, 23))->GetContentNode();
             return ShowText(Add<CTreeNodeContainer>(column, At(0, 0, 180, 23),
                                                     {{UI_ATTR_EXPANDABLE, true},
                                                      {UI_ATTR_ACTION_IMAGE_ID, image::kTreeAdd},
                                                      {UI_ATTR_ACTION_HOT_IMAGE_ID, image::kTreeAddHot}}),
                             u"Advanced");
         }},
        {u"Clock",
         [&](int x, int y) {
             return Add<CClock>(PageRoot(), At(x, y, 170, 36),
                                {{UI_ATTR_COLOR, theme::kText},
                                 {UI_ATTR_COLOR_FOCUSED, theme::kAccent},
                                 {UI_ATTR_COLOR_DISABLED, theme::kTextDisabled},
                                 {UI_ATTR_COLOR_HOVER, theme::kAccentBright},
                                 {UI_ATTR_COLOR_HOVER_FOCUSED, theme::kAccentBright},
                                 {UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings}});
         }},
    };
    // Indexed by the visual state, so the names have to keep the order of those constants,
    // starting with VISUAL_NORMAL.
    const CHAR16* const state_names[] = {u"Normal", u"Focused", u"Disabled", u"Hovered", u"Hovered and focused"};
    // Columns start at 120, 300, 480, 660 and 840. The tree row, 180 wide, fills its column
    // exactly; anything wider would run into the next control and spoil the comparison.
    const auto column = [](int state) { return 120 + 180 * state; };
    for (int state = VISUAL_NORMAL; state <= VISUAL_HOVER_FOCUSED; ++state) {
        Caption(column(state), 16, state_names[state]);
    }

    int y = 44;
    for (const auto& [name, make] : kinds) {
        Caption(16, y + 4, name);
        // Equal pixels fall together in the set, so its size is the number of distinct looks. This
        // works across columns because the page behind them has one even colour.
        std::set<std::vector<UINT32>> looks;
        for (int state = VISUAL_NORMAL; state <= VISUAL_HOVER_FOCUSED; ++state) {
            CControl* control = make(column(state), y);
            control->SetState(state == VISUAL_DISABLED ? CONTROL_STATE_DISABLED : CONTROL_STATE_NORMAL);
            // The handlers are called directly because the real focus and pointer can be in one
            // place only, while here several controls must look focused or hovered at once.
            if (state == VISUAL_FOCUSED || state == VISUAL_HOVER_FOCUSED) {
                control->GetNode()->OnFocusGained();
            }
            if (state == VISUAL_HOVER || state == VISUAL_HOVER_FOCUSED) {
                control->GetNode()->OnPointerOver({});
            }
            // Hover together with focus is drawn for the picture but not compared, as it may match
            // another state: the clock, for one, is given the same colour for both kinds of hover.
            if (state != VISUAL_HOVER_FOCUSED) {
                looks.insert(PixelsOf(control->GetNode()->GetBounds()));
            }
        }
        // An image button has one picture for hover and focus; a clock has no look of its own when disabled.
        const std::u16string_view kind(name);
        // With four states compared, 4 demands that they all differ and 3 lets one pair match. The
        // prefix covers both "Check box" and "Checked". A failed expectation does not end the
        // test, so the remaining rows and the picture still follow.
        EXPECT_GE(looks.size(), kind.starts_with(u"Check") || kind == u"Clock" ? 3 : 4) << "in the row at y = " << y;
        y += 47;
    }
    SavePicture("gallery_states");
}

// Shows containers with their contents, and lists in their opened state. Focus and Enter are
// shared by the whole page, so the order of the steps decides what is open when the picture is
// taken.
TEST_F(GalleryTest, ListsAndPopups) {
    auto* page = Exhibit<CVerticalListContainer>(u"Vertical list", At(16, 40, 520, 380), {kCard});
    CDropDown* opened = nullptr;
    // Twelve rows of 38 make 456 pixels, more than the list's 380, so the list has more content
    // than it can show at once.
    for (const CHAR16* prompt :
         {u"Memory Frequency", u"Core Ratio", u"Fast Boot", u"Boot Logo", u"Wait for F1", u"NumLock", u"Setup Mode",
          u"Network Stack", u"SATA Mode", u"Wake on LAN", u"Audio", u"Serial Port"}) {
        // A margin of 5 above and below leaves 28 of the row's 38 pixels, the height of the label
        // and of the drop-down.
        auto* row = Add<CPanelContainer>(page->GetContentNode(), At(0, 0, 504, 38),
                                         {{UI_ATTR_BACKGROUND_FOCUSED, theme::kAccentWash},
                                          {UI_ATTR_LAYOUT_MARGIN_X, 16},
                                          {UI_ATTR_LAYOUT_MARGIN_Y, 5}});
        ShowText(
            Add<CLabel>(row->GetContentNode(), At(0, 0, 280, 28), {{UI_ATTR_TEXT_VERTICAL_ALIGN, UI_ALIGN_CENTER}}),
            prompt);
        auto* box =
            ShowOptions(Add<CDropDown>(row->GetContentNode(), At(0, 0, 200, 28), {kFocusable}), NumberedOptions(14), 2);
        // Keeps the first drop-down, which is opened at the end.
        opened = opened ? opened : box;
    }
    // Only the node's handler is called, so the list looks focused while the real focus is free
    // for the date picker and the drop-down.
    ShowOptions(Exhibit<COptionList>(u"Option list", At(560, 40, 220, 100)),
                {u"All On", u"[:C,07,FFFF7080,FF000000]Stealth", u"A name too long for a single line of the list"})
        ->GetNode()
        ->OnFocusGained();
    ShowOptions(Exhibit<CDropDown>(u"Status", At(800, 40, 200, 28)), {u"Off", u"On", u"[:S,06,R,,,,]Failed"});
    // The pickers' arrows and fields show what the page gives them, as setup's rows do: three fields across.
    constexpr UI_ATTRIBUTE kPickerLook[] = {
        {UI_ATTR_UP_IMAGE_ID, image::kStepUp},
        {UI_ATTR_UP_HOVER_IMAGE_ID, image::kStepUpActive},
        {UI_ATTR_DOWN_IMAGE_ID, image::kStepDown},
        {UI_ATTR_DOWN_HOVER_IMAGE_ID, image::kStepDownActive},
        {UI_ATTR_FIELD_WIDTH, 52},
        {UI_ATTR_FIELD_HEIGHT, 28},
        {UI_ATTR_LAYOUT_SPACING_X, 8},
        {UI_ATTR_AUTO_SIZE_HEIGHT, true},
    };
    auto* time_picker = Exhibit<CTimePicker>(u"Time picker", At(800, 110, 200, 28));
    // Three fields of 52 and two gaps of 8 take 172 of the 200 pixels. If a picker grows to fit
    // its content, the place recorded for it stays 28 high.
    time_picker->ApplyAttributes(kPickerLook);
    Show(time_picker, UI_VALUE_TIME, UI_VALUE::FromTime(kSomeTime));
    auto* date_picker = Exhibit<CDatePicker>(u"Date picker", At(800, 200, 200, 28), {kFocusable});
    date_picker->ApplyAttributes(kPickerLook);
    // Enter goes to the control with the focus, so the picker has to be focusable and get the
    // focus first.
    Focus(Show(date_picker, UI_VALUE_DATE, UI_VALUE::FromTime(kSomeTime)));
    Press(kEnter);

    auto* tree = Exhibit<CVerticalListContainer>(u"Tree", At(560, 200, 220, 220), {kCard});
    // The branch is made one row high, and its automatic height lets it make room for the two
    // children placed in its own content node.
    auto* branch = ShowText(Add<CTreeNodeContainer>(tree->GetContentNode(), At(0, 0, 220, 23),
                                                    {{UI_ATTR_EXPANDABLE, true}, {UI_ATTR_AUTO_SIZE_HEIGHT, true}}),
                            u"Advanced");
    for (const CHAR16* name : {u"CPU", u"Storage"}) {
        ShowText(Add<CTreeNodeContainer>(branch->GetContentNode(), At(0, 0, 200, 23)), name);
    }
    branch->Expand();

    // Five tiles of 112 with four gaps of 8 need 592 pixels, so they do not fit into the 520 of
    // the list.
    AddTiles(Exhibit<CHorizontalListContainer>(u"Horizontal list", At(16, 460, 520, 32), {{UI_ATTR_ITEM_SPACING, 8}}),
             At(0, 0, 112, 32), {u"Main", u"Advanced", u"Monitor", u"Boot", u"Exit"});
    // Two tiles of 232 cannot stand side by side in 250, and five below each other need 5 * 48 + 4
    // * 8 = 272 pixels of the 200 available.
    AddTiles(Exhibit<CGridContainer>(u"Grid", At(16, 536, 250, 200),
                                     {kCard, {UI_ATTR_ORIENTATION, UI_AXIS_VERTICAL}, {UI_ATTR_ITEM_SPACING, 8}}),
             At(0, 0, 232, 48), {u"Disk", u"USB drive", u"Optical drive", u"Network", u"Shell"});
    // Three tiles with their gaps take 232 of the 250 pixels and a fourth would need 312, so the
    // last two go to a second line.
    AddTiles(Exhibit<CFlowContainer>(u"Flow", At(286, 536, 250, 200),
                                     {kCard, {UI_ATTR_LAYOUT_SPACING_X, 8}, {UI_ATTR_LAYOUT_SPACING_Y, 8}}),
             At(0, 0, 72, 72), {u"A", u"B", u"C", u"D", u"E"});
    auto* drawer = Exhibit<CSlidingPanelContainer>(
        u"Sliding panel", At(560, 460, 440, 120), {{UI_ATTR_ORIENTATION, UI_AXIS_VERTICAL}, {UI_ATTR_ITEM_SPACING, 8}});
    AddTiles(drawer, At(0, 0, 112, 32), {u"Search", u"Help"});
    // The point is relative to the panel: 439 is the last column of its 440 pixels. The time that
    // follows lets the panel slide before the picture is taken.
    drawer->GetNode()->OnPointerOver({.X = 439, .Y = 1});
    RunFor(800ms);
    // The vector must hold one pixel for each point of the 300 by 90 area. The window's frame
    // reaches 2 pixels to the left of that area and 30 above it, so it starts at 560, 610, clear
    // of the sliding panel, which ends at 580. The callback for a moved window has nothing to do
    // here.
    CreateElement<CConsoleWindow>(PageRoot(), [](UI_POINT) {
    })->SyncWithConsole(At(562, 640, 300, 90), ContentBytes(std::vector<UINT32>(300 * 90, theme::kCard)));

    // Done last, because giving the focus to another control afterwards could close the list again
    // before the picture is taken.
    Focus(opened);
    Press(kEnter);
    MoveTo(400, 210);
    SavePicture("gallery_lists");
    ExpectEveryExhibitDrawn();
}

// Shows the controls that display a value or an activity, with the moving ones caught in the
// middle of their run.
TEST_F(GalleryTest, Indicators) {
    // From -225 to 45 is a sweep of 270 degrees, on which the numbers run from 0 to 900, so 620
    // stands a little over two thirds of the way along.
    Show(Exhibit<CScale>(u"Gauge", At(16, 40, 200, 200), {{UI_ATTR_START_ANGLE, -225}, {UI_ATTR_END_ANGLE, 45}}),
         UI_VALUE_UINT16, UI_VALUE::FromInteger(620));
    Exhibit<CProgressBar>(u"Progress", At(250, 40, 300, 10))->SetShownValue(UI_VALUE::FromInteger(62));
    // The line is two pixels thick in a place ten high, and the page showing around it gives the
    // second colour that the check asks for.
    Exhibit<CSeparator>(u"Separator", At(250, 90, 300, 10), {{UI_ATTR_COLOR, theme::kDivider}});
    Exhibit<CBusySpinner>(u"Fan", At(250, 140, 36, 36));
    Exhibit<CBusySpinner>(u"Stopped", At(320, 140, 36, 36))->SetStillImageId(image::kFanStopped);
    auto* turning = Exhibit<CBusySpinner>(u"Ten frames", At(250, 222, 36, 36));
    turning->SetStyle(SPINNER_LONG_SEQUENCE);
    turning->SetRunning(true);
    auto* busy = Exhibit<CBusySpinner>(u"Busy", At(400, 140, 96, 96));
    busy->SetTurningImageId(image::kBusyRing);
    busy->SetRunning(true);
    Exhibit<CPicture>(u"Picture", At(590, 40, 36, 36), {{UI_ATTR_IMAGE_ID, image::kPump}});
    ShowText(Exhibit<CLabelledPicture>(u"Labelled", At(670, 40, 50, 28), {kCard, {UI_ATTR_FONT_SIZE, 12}}), u"16");
    auto* fade =
        Exhibit<CCrossFadePicture>(u"Cross-fade", At(590, 140, 96, 96), {{UI_ATTR_IMAGE_ID, image::kGaugeFace}});
    // The picture starts with the gauge's face and is given the ring before the transition starts,
    // so that there are two different images to fade between.
    fade->SetImageId(image::kBusyRing);
    fade->StartTransition();
    ShowText(Exhibit<CButton>(u"Icon above", At(780, 40, 100, 40),
                              {{UI_ATTR_ICON_LAYOUT, ICON_ABOVE_LABEL},
                               {UI_ATTR_ICON_SIZE, 36},
                               {UI_ATTR_LABEL_WIDTH, 100},
                               {UI_ATTR_EXTRA_IMAGE_ID_1, image::kPump}}),
             u"Water pump");
    ShowText(Boxed(Exhibit<CButton>(u"Long caption", At(780, 140, 130, 44))), u"Save changes and start again");

    auto* history =
        Exhibit<CChart>(u"History", At(590, 300, 236, 100), {kCard, {UI_ATTR_CHART_MODE, CHART_MODE{false, 100}}});
    // One sample for each of the chart's 236 pixels of width. The values swing between 30 and 70,
    // about one and a half waves in all.
    for (int sample = 0; sample < 236; ++sample) {
        history->AppendSample(static_cast<UINT16>(50 + 20 * std::sin(sample / 25.0)));
    }
    // The attribute holds the address of the record, so the record is a local of the test, not a
    // temporary that would be gone after the call. The same goes for the manual record below.
    const FAN_PROFILE_RECORD standard{.Mode = FAN_PROFILE_STANDARD,
                                      .Standard = {{10, 50, 110, 160, 200}, {100, 100, 60, 25, 10}}};
    Exhibit<CChart>(u"Curve", At(590, 440, 236, 130),
                    {kCard,
                     {UI_ATTR_CHART_MODE, CHART_MODE{.Curve = true}},
                     {UI_ATTR_FAN_PROFILE, &standard},
                     {UI_ATTR_CURVE_OFFSET_X, 8},
                     {UI_ATTR_CURVE_OFFSET_Y, 8}});
    // The last point at 495, with the offset of 10 on either side, comes to the editor's width of
    // 515.
    const FAN_PROFILE_RECORD record{.Mode = FAN_PROFILE_MANUAL,
                                    .Manual = {{0, 148, 250, 350, 495}, {197, 197, 140, 40, 0}}};
    auto* editor = Exhibit<CFanCurveContainer>(
        u"Fan curve", At(16, 300, 515, 266),
        {kCard, {UI_ATTR_FAN_PROFILE, &record}, {UI_ATTR_CURVE_OFFSET_X, 10}, {UI_ATTR_CURVE_OFFSET_Y, 10}});
    // The editor needs one button for each point of the curve. They are made at the origin and
    // have to exist before RestorePoints, which puts them on the points of the record.
    for (size_t point = 0; point < kFanCurvePoints; ++point) {
        Add<CButton>(editor->GetContentNode(), At(0, 0, 21, 21), {{UI_ATTR_IMAGE_ID, image::kFanPoint}});
    }
    editor->SetMode(FAN_PROFILE_MANUAL);
    editor->RestorePoints();

    // The cross-fade runs for 400 ms, so after 250 ms both images are still visible; waiting for
    // its end would leave only the new one in the picture.
    Animate(250ms);
    SavePicture("gallery_indicators");
    ExpectEveryExhibitDrawn();
}

}  // namespace
