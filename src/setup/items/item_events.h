#pragma once

#include "ui/control_event.h"

// The callback of every widget, whose context is its item. Hands the event to the item's binding; what is left of the
// keys when they reach a page's root is Esc or a hot key.
void OnItemEvent(CONTROL_CONTEXT* context, CONTROL_EVENT& event);
