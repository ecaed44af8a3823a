#include "setup/pages/pinlist_tree.h"

#include <algorithm>
#include <vector>

#include "engine/forms/conditions.h"
#include "platform/color_escape.h"
#include "setup/questions/page_lookup.h"
#include "setup/questions/question_values.h"
#include "setup/style.h"
#include "ui/image_ids.h"

namespace {

constexpr int kRowWidth = 445;

// Links come from other drivers' forms too. These bound the stack, and the number of ways through a mesh of pages.
constexpr size_t kDeepestBranch = 12;
constexpr size_t kMostRows = 4096;

// A question that another one's value suppresses may well be back later.
bool IsNeverShown(const CONTROL_INFO& control) {
    gExpressionSawTrue = false;
    return CheckControlConditions(control) == CONDITION_SUPPRESS && gExpressionSawTrue;
}

bool CanBePinned(const CONTROL_INFO& control) {
    const bool is_text = control.Type == CONTROL_TYPE_PROMPT_ITEM || control.Type == CONTROL_TYPE_TEXT ||
                         control.Type == CONTROL_TYPE_SUBTITLE;
    return control.Question && control.PromptId != 0 && !is_text &&
           GetConditionTestValue(control) != kTemplateTestValue && !IsNeverShown(control);
}

class TreeBuilder {
public:
    explicit TreeBuilder(const PinlistTreeHandlers& handlers) : handlers_(handlers) {}

    void AddPinlistQuestions(PAGE_ELEMENT& parent, const PAGE_INFO& page) {
        path_.push_back(&page);
        for (const CONTROL_INFO* control : page.Controls) {
            if (rows_ < kMostRows && CanBePinned(*control)) {
                parent.Add(BuildRow(*control));
            }
        }
        path_.pop_back();
    }

private:
    const PAGE_INFO* FindBranch(const CONTROL_INFO& control) const {
        const PAGE_INFO* page = control.Type == CONTROL_TYPE_SUBMENU ? FindPageById(control.DestPageId) : nullptr;
        const bool folds_out = page && page->FormId != 0 && page->FormId != kInternalForm &&
                               std::ranges::count(path_, page) == 0 && path_.size() < kDeepestBranch;
        return folds_out ? page : nullptr;
    }

    PAGE_ELEMENT BuildRow(const CONTROL_INFO& question) {
        ++rows_;
        PAGE_ELEMENT row(ElementKind::kTreeNode);
        row.Width(kRowWidth)
            .Text(PlainPrompt(question))
            .OnActivate([&question, chosen = handlers_.OnChosen] { chosen(question); })
            .OnFocus([&question, focused = handlers_.OnFocused](bool) { focused(question); });
        if (const PAGE_INFO* branch = FindBranch(question)) {
            AddPinlistQuestions(row, *branch);
        }
        return row.With({
            {UI_ATTR_AUTO_SIZE_HEIGHT, true},
            {UI_ATTR_EXPANDABLE, question.Type == CONTROL_TYPE_SUBMENU},
            {UI_ATTR_ACTION_IMAGE_ID, image::kTreeAdd},
            {UI_ATTR_ACTION_HOT_IMAGE_ID, image::kTreeAddHot},
        });
    }

    const PinlistTreeHandlers& handlers_;
    std::vector<const PAGE_INFO*> path_;
    size_t rows_ = 0;
};

}  // namespace

PAGE_ELEMENT BuildPinlistTree(const PAGE_INFO& page, const PinlistTreeHandlers& handlers) {
    PAGE_ELEMENT list = style::Column();
    TreeBuilder(handlers).AddPinlistQuestions(list, page);
    return list;
}

TextSource PlainPrompt(const CONTROL_INFO& question) {
    return [&question] { return StripColorEscapes(GetQuestionString(question, question.PromptId)); };
}
