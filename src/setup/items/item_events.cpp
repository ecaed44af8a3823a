#include "setup/items/item_events.h"

#include "setup/hot_keys.h"
#include "setup/page_display.h"
#include "ui/input/input_manager.h"

namespace {

// Calls a copy, since a handler may replace itself.
template <typename... Arguments>
void Call(std::function<void(Arguments...)> handler, std::type_identity_t<Arguments>... arguments) {
    if (handler) {
        handler(arguments...);
    }
}

void Escape(const SETUP_ITEM& item) {
    if (item.Binding.Escape) {
        Call(item.Binding.Escape);
    } else if (item.Parent) {
        Escape(*item.Parent);
    } else if (gRun.ModalDialog == &item) {
        EndModalDialog();
    } else {
        OnEscKey();
    }
}

// Losing the focus commits what has been typed, before a hot key acts on the values.
void FinishEdit() {
    const SETUP_ITEM* focused = FindFocusedItem(*gRun.ShownPage);
    if (focused && focused->Kind == ElementKind::kEditBox) {
        CFocusManager::GetInstance().SetFocus(focused->Node());
    }
}

bool OnPageKey(const SETUP_ITEM& page, UINT32 action) {
    const UI_KEY_RECORD key = CInputManager::GetInstance().GetLastKey();
    if (action == SETUP_ACTION_ESCAPE) {
        Escape(page);
        return true;
    }
    if (page.Binding.Key && page.Binding.Key(key)) {
        return true;
    }
    if (page.Parent) {
        return false;
    }
    if (key.ScanCode != 0) {
        FinishEdit();
        DispatchHotKey(key);
    }
    return true;
}

void OnActivate(SETUP_ITEM& item, const UI_VALUE& value) {
    // The widget now shows the user's value, which its binding need not accept.
    if (!value.IsEmpty() && item.Binding.Value) {
        item.Mark(ITEM_DIRTY_TEXT);
    }
    Call(item.Binding.Activate, value);
}

void NoteFocusedItem(const SETUP_ITEM& container, const CONTROL_CONTEXT* focused) {
    if (gRun.CurrentPage == &container.Root()) {
        gRun.CurrentFocus = FindItem(container, [focused](const SETUP_ITEM& item) { return &item == focused; });
    }
}

}  // namespace

void OnItemEvent(CONTROL_CONTEXT* context, CONTROL_EVENT& event) {
    if (!context) {
        return;
    }
    // The handler may drop the page that it belongs to.
    const ItemRef item = static_cast<SETUP_ITEM*>(context);
    const RefPtr<const SETUP_ITEM> page = &item->Root();
    const ITEM_BINDING& binding = item->Binding;

    if (binding.Event && binding.Event(event)) {
        event.Handled = true;
        return;
    }
    if (event.IsKey) {
        event.Handled = OnPageKey(*item, event.Action);
        return;
    }
    switch (event.Action) {
    case CONTROL_ACTION_ACTIVATE:
        return OnActivate(*item, event.Value);
    case CONTROL_ACTION_CLOSE:
        return Escape(*item);
    case CONTROL_ACTION_TIMER:
        return Call(binding.Tick);
    case CONTROL_ACTION_ITEM_FOCUSED:
        return Call(binding.Focus, event.Value.IsEmpty());
    case CONTROL_ACTION_FOCUSED:
    case CONTROL_ACTION_UNFOCUSED:
        return Call(binding.Focus, event.Action == CONTROL_ACTION_FOCUSED);
    case CONTROL_ACTION_HOVER_ENTER:
    case CONTROL_ACTION_HOVER_LEAVE:
        return Call(binding.Hover, event.Action == CONTROL_ACTION_HOVER_ENTER);
    case CONTROL_ACTION_FOCUS_ITEM:
        return NoteFocusedItem(*item, event.Item);
    }
}
