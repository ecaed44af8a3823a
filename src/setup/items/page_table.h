// How pages are written down: nested elements, each with its place on the 1024 x 768 design grid, its look and its
// handlers. The elements of "setup/style.h" come with the common look.
//
//   ItemRef BuildQuitDialog() {
//       return style::Dialog().Add({
//           style::Title(kStrQuit).At(225, 239, 600, 32),
//           style::Text([] { return Format(u"%d open", CountOpen()); }).At(225, 279, 600, 24),
//           style::PrimaryButton(kStrOk, Quit).At(520, 534),
//           style::Button(kStrCancel, GoBack).At(660, 534).With({{UI_ATTR_COLOR, theme::kAccent}}),
//       });
//   }
#pragma once

#include <concepts>
#include <string>

#include "setup/items/item.h"
#include "ui/theme.h"

// A text that is read whenever it is needed: one of the driver's strings in the current language, a fixed text, or the
// result of a function.
class TextSource {
public:
    TextSource(UINT16 string_id);
    TextSource(std::u16string text);
    TextSource(const CHAR16* text) : TextSource(std::u16string(text)) {}
    template <std::invocable Source>
    TextSource(Source source) : source_(std::move(source)) {}

    std::u16string operator()() const { return source_(); }

private:
    std::function<std::u16string()> source_;
};

using Action = std::function<void()>;

class PAGE_ELEMENT {
public:
    explicit PAGE_ELEMENT(ElementKind kind);
    // To place an item that was built elsewhere.
    PAGE_ELEMENT(ItemRef item) : item_(std::move(item)) {}

    operator ItemRef() const { return item_; }
    SETUP_ITEM* Item() const { return item_.get(); }

    // Children are drawn and take the focus in this order.
    PAGE_ELEMENT& Add(std::initializer_list<PAGE_ELEMENT> children);
    PAGE_ELEMENT& Add(const PAGE_ELEMENT& child);

    // Ways to find the item again. The pointer is good for as long as the tree is held.
    PAGE_ELEMENT& As(SETUP_ITEM*& item);
    PAGE_ELEMENT& Key(UINT32 key);

    // Layout. An attribute replaces an earlier one of the same id.
    PAGE_ELEMENT& With(UI_ATTRIBUTE_LIST attributes);
    PAGE_ELEMENT& With(std::initializer_list<UI_ATTRIBUTE> attributes);
    PAGE_ELEMENT& At(int x, int y);
    PAGE_ELEMENT& At(int x, int y, int width, int height);
    PAGE_ELEMENT& Size(int width, int height);
    PAGE_ELEMENT& Width(int width);
    PAGE_ELEMENT& FullScreen();
    // Keeps its own place in a panel or list, which would otherwise arrange it.
    PAGE_ELEMENT& Pinned();
    PAGE_ELEMENT& Font(int size);
    PAGE_ELEMENT& Bold();
    PAGE_ELEMENT& Color(theme::Color text);
    PAGE_ELEMENT& Background(theme::Color color);
    PAGE_ELEMENT& Align(UI_ALIGNMENT horizontal);
    PAGE_ELEMENT& Prepare(std::function<void(CControl&)> preparation);

    // Contents.
    PAGE_ELEMENT& Text(TextSource text);
    PAGE_ELEMENT& Value(UI_VALUE_KIND kind, std::function<UI_VALUE()> value);
    PAGE_ELEMENT& Data(std::function<UI_DATA()> data);
    PAGE_ELEMENT& State(std::function<CONTROL_STATE()> state);
    PAGE_ELEMENT& VisibleIf(std::function<bool()> visible);
    PAGE_ELEMENT& EnabledIf(std::function<bool()> enabled);
    PAGE_ELEMENT& Hidden();
    PAGE_ELEMENT& Focusable(bool focusable);
    // A page that leaves the one beneath it in view.
    PAGE_ELEMENT& Overlay();
    PAGE_ELEMENT& HidesInputPanel();

    // Handlers; ITEM_BINDING says when each is called.
    PAGE_ELEMENT& OnActivate(Action action);
    PAGE_ELEMENT& OnChange(std::function<void(const UI_VALUE&)> handler);
    // The chosen row, the state of a switch or the committed number.
    PAGE_ELEMENT& OnNumber(std::function<void(UINT64)> handler);
    PAGE_ELEMENT& OnEscape(Action action);
    PAGE_ELEMENT& OnKey(std::function<bool(const UI_KEY_RECORD&)> handler);
    PAGE_ELEMENT& OnTick(Action action);
    PAGE_ELEMENT& OnFocus(std::function<void(bool gained)> handler);
    PAGE_ELEMENT& OnHover(std::function<void(bool entered)> handler);
    PAGE_ELEMENT& OnEvent(std::function<bool(CONTROL_EVENT&)> handler);
    // For buttons: shown while the pointer is over it.
    PAGE_ELEMENT& Tooltip(TextSource text);

private:
    ItemRef item_;
};

// Merges `changes` into `layout`.
void MergeLayout(Layout& layout, UI_ATTRIBUTE_LIST changes);
