// All that one run of the graphical setup remembers. Setup can run many times in a boot, and each run starts afresh.
#pragma once

#include <memory>

#include "setup/items/item.h"

class SetupRun {
public:
    // The state of a page or tool: made at its first use, destroyed when the run ends.
    template <typename T>
    T& State() {
        static char key;
        void* state = Find(&key);
        return *static_cast<T*>(state ? state : Keep(&key, new T{}, [](void* old) { delete static_cast<T*>(old); }));
    }

    // Lets go of every page and state.
    void End();

    // Where dialogs and tools return to, and the item that then gets the focus. ShowPage notes that item whenever the
    // current page is left.
    ItemRef CurrentPage;
    WeakPtr<SETUP_ITEM> CurrentFocus;
    // What ShowPage showed last.
    ItemRef ShownPage;
    // The dialog whose modal loop runs, if any. Hot keys are off meanwhile.
    ItemRef ModalDialog;

    // The two main pages, on which the hot keys work. Null until they are built.
    ItemRef AdvancedFrame;
    ItemRef VexoModePage;

    // Whether the last question that went into a row of a list is a boot or driver option deletion list. Deleting an
    // option rebuilds its page, which then needs no refresh when a message box is answered.
    bool DeleteOptionPage = false;

private:
    using Destroy = void (*)(void*);
    struct Entry {
        const void* Key;
        std::unique_ptr<void, Destroy> State;
    };

    void* Find(const void* key) const;
    void* Keep(const void* key, void* state, Destroy destroy);

    std::vector<Entry> states_;
};

extern SetupRun gRun;
