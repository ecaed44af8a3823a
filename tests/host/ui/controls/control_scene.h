/*
 * Gives tests of concrete controls a short way to fill a control with a value and to see what it
 * reports. The Show helpers return the control they were given, with its own type, so calls can be
 * nested around its creation. Own connects a control to the recording owner, and Activations then
 * reads that owner's events.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/print.h"
#include "tests/support/scene.h"
#include "ui/containers/panel_container.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/button.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

// Binds controls in the order in which a page does: data, value kind, value.
class ControlScene : public SceneTest {
protected:
    // Takes a size, not a far corner: At(100, 0, 90, 30) ends at x = 190.
    static constexpr UI_RECT At(int x, int y, int width, int height) { return UI_RECT::FromSize(x, y, width, height); }
    static constexpr UI_ATTRIBUTE kFocusable{UI_ATTR_FOCUSABLE, true};

    template <typename T>
    static T* Show(T* control, UI_VALUE_KIND kind, UI_VALUE value, UI_DATA data = {}) {
        control->SetData(std::move(data));
        // The kind goes first because a value is read by the kind in force when it arrives.
        control->SetValueKind(kind);
        control->SetShownValue(std::move(value));
        return control;
    }

    template <typename T>
    static T* ShowText(T* control, std::u16string_view text) {
        return Show(control, UI_VALUE_STRING, UI_VALUE::FromText(text));
    }

    template <typename T>
    static T* ShowOptions(T* control, std::vector<std::u16string> options, size_t chosen = 0) {
        return Show(control, UI_VALUE_OPTION, UI_VALUE::FromInteger(chosen), UI_DATA_OPTIONS{std::move(options), {}});
    }

    // A count of 2 gives "Option 0" and "Option 1"; zero or less gives an empty list.
    static std::vector<std::u16string> NumberedOptions(int count) {
        std::vector<std::u16string> options;
        for (int number = 0; number < count; ++number) {
            options.push_back(Format(u"Option %d", number));
        }
        return options;
    }

    // Gives the control to the recording owner, with the focus and no reports so far.
    template <typename T>
    T* Own(T* control) {
        owner.Adopt(control);
        Focus(control);
        // Cleared last, since taking the focus can itself be reported.
        owner.events.clear();
        return control;
    }

    void Focus(const CControl* control) {
        CFocusManager::GetInstance().SetFocus(control->GetNode());
        Settle();
    }

    // The integers that were reported with an activation, oldest first.
    std::vector<INT64> Activations() const {
        std::vector<INT64> values;
        for (const CONTROL_EVENT& event : owner.events) {
            // Tests whether there is an integer, not what it is: an activation with 0 is kept, one
            // without an integer is left out.
            if (event.Action == CONTROL_ACTION_ACTIVATE && event.Value.AsInteger()) {
                values.push_back(static_cast<INT64>(*event.Value.AsInteger()));
            }
        }
        return values;
    }
};
