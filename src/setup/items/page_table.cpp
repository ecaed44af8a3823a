#include "setup/items/page_table.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/font_table.h"
#include "ui/text/tooltip.h"

TextSource::TextSource(UINT16 string_id) : source_([string_id] { return GetEngineString(string_id); }) {}

TextSource::TextSource(std::u16string text) : source_([text = std::move(text)] { return text; }) {}

void MergeLayout(Layout& layout, UI_ATTRIBUTE_LIST changes) {
    if (layout.capacity() < kTypicalLayoutSize) {
        layout.reserve(std::max(kTypicalLayoutSize, layout.size() + changes.size()));
    }
    for (const UI_ATTRIBUTE& change : changes) {
        if (const auto old = std::ranges::find(layout, change.Id, &UI_ATTRIBUTE::Id); old != layout.end()) {
            *old = change;
        } else {
            layout.push_back(change);
        }
    }
}

PAGE_ELEMENT::PAGE_ELEMENT(ElementKind kind) : item_(MakeRef<SETUP_ITEM>(kind)) {}

PAGE_ELEMENT& PAGE_ELEMENT::Add(std::initializer_list<PAGE_ELEMENT> children) {
    for (const PAGE_ELEMENT& child : children) {
        Add(child);
    }
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::Add(const PAGE_ELEMENT& child) {
    AppendChildItem(*item_, child);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::As(SETUP_ITEM*& item) {
    item = item_.get();
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::Key(UINT32 key) {
    item_->Key = key;
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::With(std::initializer_list<UI_ATTRIBUTE> attributes) {
    return With(UI_ATTRIBUTE_LIST(attributes));
}

PAGE_ELEMENT& PAGE_ELEMENT::With(UI_ATTRIBUTE_LIST attributes) {
    MergeLayout(item_->Attributes, attributes);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::At(int x, int y) {
    return With({{UI_ATTR_X, x}, {UI_ATTR_Y, y}});
}

PAGE_ELEMENT& PAGE_ELEMENT::At(int x, int y, int width, int height) {
    return At(x, y).Size(width, height);
}

PAGE_ELEMENT& PAGE_ELEMENT::Size(int width, int height) {
    return With({{UI_ATTR_WIDTH, width}, {UI_ATTR_HEIGHT, height}});
}

PAGE_ELEMENT& PAGE_ELEMENT::Width(int width) {
    return With({{UI_ATTR_WIDTH, width}});
}

PAGE_ELEMENT& PAGE_ELEMENT::FullScreen() {
    // Higher than the grid, so that no truncated scale leaves the last row of the screen uncovered.
    constexpr int kFullHeight = 786;
    return At(0, 0, kDesignWidth, kFullHeight);
}

PAGE_ELEMENT& PAGE_ELEMENT::Pinned() {
    return Prepare([](CControl& widget) { widget.GetNode()->SetLayoutExempt(true); });
}

PAGE_ELEMENT& PAGE_ELEMENT::Font(int size) {
    return With({{UI_ATTR_FONT_SIZE, size}});
}

PAGE_ELEMENT& PAGE_ELEMENT::Bold() {
    return With({{UI_ATTR_FONT, kBoldFontGuid}});
}

PAGE_ELEMENT& PAGE_ELEMENT::Color(theme::Color text) {
    return With({{UI_ATTR_COLOR, text}});
}

PAGE_ELEMENT& PAGE_ELEMENT::Background(theme::Color color) {
    return With({{UI_ATTR_BACKGROUND_COLOR, color}});
}

PAGE_ELEMENT& PAGE_ELEMENT::Align(UI_ALIGNMENT horizontal) {
    return With({{UI_ATTR_TEXT_ALIGN, horizontal}});
}

PAGE_ELEMENT& PAGE_ELEMENT::Prepare(std::function<void(CControl&)> preparation) {
    item_->Preparations.push_back(std::move(preparation));
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::Text(TextSource text) {
    return Value(UI_VALUE_STRING, [text = std::move(text)] { return UI_VALUE::FromText(text()); });
}

PAGE_ELEMENT& PAGE_ELEMENT::Value(UI_VALUE_KIND kind, std::function<UI_VALUE()> value) {
    item_->ValueKind = kind;
    item_->Binding.Value = std::move(value);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::Data(std::function<UI_DATA()> data) {
    item_->Binding.Data = std::move(data);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::State(std::function<CONTROL_STATE()> state) {
    item_->Binding.State = std::move(state);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::VisibleIf(std::function<bool()> visible) {
    return State([visible = std::move(visible)] { return visible() ? CONTROL_STATE_NORMAL : CONTROL_STATE_HIDDEN; });
}

PAGE_ELEMENT& PAGE_ELEMENT::EnabledIf(std::function<bool()> enabled) {
    return State([enabled = std::move(enabled)] { return enabled() ? CONTROL_STATE_NORMAL : CONTROL_STATE_DISABLED; });
}

PAGE_ELEMENT& PAGE_ELEMENT::Hidden() {
    item_->State = CONTROL_STATE_HIDDEN;
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::Focusable(bool focusable) {
    item_->Focusable = focusable;
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::Overlay() {
    item_->Overlay = true;
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::HidesInputPanel() {
    item_->HidesInputPanel = true;
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::OnActivate(Action action) {
    return OnChange([action = std::move(action)](const UI_VALUE&) { action(); });
}

PAGE_ELEMENT& PAGE_ELEMENT::OnChange(std::function<void(const UI_VALUE&)> handler) {
    item_->Binding.Activate = std::move(handler);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::OnNumber(std::function<void(UINT64)> handler) {
    return OnChange([handler = std::move(handler)](const UI_VALUE& value) {
        if (const UINT64* number = value.AsInteger()) {
            handler(*number);
        }
    });
}

PAGE_ELEMENT& PAGE_ELEMENT::OnEscape(Action action) {
    item_->Binding.Escape = std::move(action);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::OnKey(std::function<bool(const UI_KEY_RECORD&)> handler) {
    item_->Binding.Key = std::move(handler);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::OnTick(Action action) {
    item_->Binding.Tick = std::move(action);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::OnFocus(std::function<void(bool)> handler) {
    item_->Binding.Focus = std::move(handler);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::OnHover(std::function<void(bool)> handler) {
    item_->Binding.Hover = std::move(handler);
    return With({{UI_ATTR_REPORT_HOVER, true}});
}

PAGE_ELEMENT& PAGE_ELEMENT::OnEvent(std::function<bool(CONTROL_EVENT&)> handler) {
    item_->Binding.Event = std::move(handler);
    return *this;
}

PAGE_ELEMENT& PAGE_ELEMENT::Tooltip(TextSource text) {
    return OnHover([text = std::move(text)](bool entered) {
        CTooltip& tooltip = CRootElement::GetInstance().GetTooltip();
        entered ? tooltip.ShowAtPointer(text()) : tooltip.Hide();
    });
}
