#include "textui/forms/controls/control_types.h"

#include <algorithm>

#include "textui/forms/controls/date_time_controls.h"
#include "textui/forms/controls/numeric_control.h"
#include "textui/forms/controls/ordered_list_control.h"
#include "textui/forms/controls/password_control.h"
#include "textui/forms/controls/statement_controls.h"
#include "textui/forms/controls/string_control.h"

namespace {

struct CONTROL_TYPE_ENTRY {
    CONTROL_TYPE Type;
    std::unique_ptr<FORM_CONTROL> (*Create)(const ControlSetup&);
};

template <typename Control>
std::unique_ptr<FORM_CONTROL> Create(const ControlSetup& setup) {
    return std::make_unique<Control>(setup);
}

constexpr CONTROL_TYPE_ENTRY gControlTypes[] = {
    {CONTROL_TYPE_SUBMENU, Create<SUBMENU_CONTROL>},
    {CONTROL_TYPE_PROMPT_ITEM, Create<PROMPT_ITEM_CONTROL>},
    {CONTROL_TYPE_TEXT, Create<STATIC_TEXT_CONTROL>},
    {CONTROL_TYPE_STRING, Create<STRING_CONTROL>},
    {CONTROL_TYPE_DATE, Create<DATE_CONTROL>},
    {CONTROL_TYPE_TIME, Create<TIME_CONTROL>},
    {CONTROL_TYPE_ONE_OF, Create<ONE_OF_CONTROL>},
    {CONTROL_TYPE_CHECKBOX, Create<ONE_OF_CONTROL>},
    {CONTROL_TYPE_SUBTITLE, Create<SUBTITLE_CONTROL>},
    {CONTROL_TYPE_NUMERIC, Create<NUMERIC_CONTROL>},
    {CONTROL_TYPE_ORDERED_LIST, Create<ORDERED_LIST_CONTROL>},
    {CONTROL_TYPE_PASSWORD, Create<PASSWORD_CONTROL>},
    {CONTROL_TYPE_ACTION, Create<ACTION_CONTROL>},
    {CONTROL_TYPE_RESET_BUTTON, Create<RESET_BUTTON_CONTROL>},
};

}  // namespace

std::unique_ptr<FORM_CONTROL> CreateFormControl(const ControlSetup& setup) {
    const CONTROL_INFO& record = setup.Record;
    const auto* entry = std::ranges::find(gControlTypes, record.Type, &CONTROL_TYPE_ENTRY::Type);
    const bool is_usable = record.Has(kControlVisible) && (record.Question || record.Type == CONTROL_TYPE_PROMPT_ITEM);
    return is_usable && entry != std::end(gControlTypes) ? entry->Create(setup) : nullptr;
}
