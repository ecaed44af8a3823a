#pragma once

#include <functional>

#include "engine/database/records.h"
#include "setup/items/page_table.h"

struct PinlistTreeHandlers {
    std::function<void(const CONTROL_INFO&)> OnChosen;
    std::function<void(const CONTROL_INFO&)> OnFocused;
};

// The questions of a page that can be pinned, as a list in which the pages behind its links fold out. It is in want of
// its place and size.
PAGE_ELEMENT BuildPinlistTree(const PAGE_INFO& page, const PinlistTreeHandlers& handlers);

// The prompt without its colours.
TextSource PlainPrompt(const CONTROL_INFO& question);
