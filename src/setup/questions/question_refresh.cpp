#include "setup/questions/question_refresh.h"

#include "engine/forms/driver_callback.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "setup/items/item_tree.h"
#include "setup/questions/page_lookup.h"
#include "ui/controls/picker.h"
#include "ui/input/input_manager.h"

namespace {

constexpr unsigned kReadingPeriod = 3;
// What a question's refresh interval is divided by to give ticks.
constexpr unsigned kClockDivisor = 5;
constexpr unsigned kValueDivisor = 10;

// The countdown is shared, so that it goes on in copies of the handler.
Action Every(unsigned period, Action action) {
    return [period, action = std::move(action), ticks = std::make_shared<unsigned>()] {
        if (++*ticks % std::max(period, 1U) == 0) {
            action();
        }
    };
}

bool IsPointerBusy() {
    return CInputManager::GetInstance().IsPointerBusy();
}

bool IsPicker(const SETUP_ITEM& item) {
    return item.Kind == ElementKind::kDatePicker || item.Kind == ElementKind::kTimePicker;
}

bool IsOpenPicker(const SETUP_ITEM& item) {
    return IsPicker(item) && item.Widget && item.WidgetAs<CPicker>()->IsOpen();
}

// The monitor page's readings are one-ofs whose driver rewrites their texts whenever it is called.
bool IsMonitorReading(const CONTROL_INFO& control) {
    const PAGE_INFO* page = FindPageById(control.PageId);
    return control.Type == CONTROL_TYPE_ONE_OF && control.IsInteractive() && page && IsBoardForm(*page, kMonitorForm);
}

void RefreshMonitorReading(const CONTROL_INFO& control, SETUP_ITEM& row) {
    if (!IsPointerBusy()) {
        SaveQuestionOldValue(nullptr);
        InvokeDriverCallback(control, DRIVER_CALLBACK_CHANGE);
        RefreshChangedItems(row);
    }
}

// The driver of a periodic action keeps the texts of the rows around it up to date.
void RefreshAction(const CONTROL_INFO& control, SETUP_ITEM& row) {
    const bool periodic =
        control.IsInteractive() && GetSuppressIfValue(control.Condition, control.Question) == kPeriodicActionMarker;
    if (periodic) {
        InvokePeriodicActionCallback(control);
    }
    RefreshChangedItems(periodic && row.Parent ? *row.Parent : row);
}

void RefreshValue(const CONTROL_INFO& control, SETUP_ITEM& row) {
    RefreshQuestionValue(control);
    RefreshChangedItems(row);
}

void CollectTicking(SETUP_ITEM& item, std::vector<ItemRef>& ticking) {
    for (const ItemRef& child : item.Children) {
        if (child->Binding.Tick) {
            ticking.push_back(child);
        }
        CollectTicking(*child, ticking);
    }
}

}  // namespace

void TickItemRefresh(SETUP_ITEM& list) {
    if (!gPageTransitionIdle || FindItem(list, IsOpenPicker)) {
        return;
    }
    // A driver that is called may have the page rebuilt.
    std::vector<ItemRef> ticking;
    CollectTicking(list, ticking);
    for (const ItemRef& item : ticking) {
        if (item->Widget) {
            item->Binding.Tick();
        }
    }
}

void AddPeriodicRefresh(PAGE_ELEMENT& row, const QuestionRef& question) {
    const CONTROL_INFO& control = question->Control();
    const auto every = [&](unsigned period, void (*refresh)(const CONTROL_INFO&, SETUP_ITEM&)) {
        row.OnTick(Every(period, [=, item = row.Item()] { refresh(question->Control(), *item); }));
    };
    if (control.RefreshInterval == 0) {
        if (IsMonitorReading(control)) {
            every(kReadingPeriod, RefreshMonitorReading);
        }
    } else if (control.Type == CONTROL_TYPE_ACTION) {
        every(control.RefreshInterval, RefreshAction);
    } else {
        const bool clock = control.Type == CONTROL_TYPE_DATE || control.Type == CONTROL_TYPE_TIME;
        every(control.RefreshInterval / (clock ? kClockDivisor : kValueDivisor), RefreshValue);
    }
}

Action RefreshReadingPeriodically(SETUP_ITEM& reading) {
    return Every(kReadingPeriod, [&reading] {
        // Readings out of view, and all of them while the pointer is busy, wait only where there is a pointer.
        const bool pointer = CInputManager::GetInstance().GetPointerDevice() != nullptr;
        if (!pointer || (!IsPointerBusy() && reading.Node()->IsOnScreen())) {
            RefreshChangedItems(reading);
        }
    });
}
