#include "setup/pages/search_page.h"

#include <string>
#include <vector>

#include "engine/hii_strings.h"
#include "platform/print.h"
#include "platform/text.h"
#include "setup/image_ids.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/pages/page_visit.h"
#include "setup/questions/question_refresh.h"
#include "setup/questions/question_rows.h"
#include "setup/questions/settings_walk.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/input/input_manager.h"
#include "ui/scale.h"

namespace {

constexpr UINT16 kLongestQuery = 32;
constexpr size_t kMostResults = 512;
constexpr int kQueryFont = 15;

bool IsLongEnough(std::u16string_view query) {
    return query.size() > 1 || (query.size() == 1 && IsDigit(query.front()));
}

std::u16string GetEnglishPrompt(const CONTROL_INFO& setting) {
    std::optional<std::u16string> prompt = GetHiiString(setting.HiiHandle, setting.PromptId, u"en-US");
    return prompt ? *prompt : GetHiiString(setting.HiiHandle, setting.PromptId).value_or(u"");
}

// The query is in upper case.
std::vector<CONTROL_INFO*> RunSearch(std::u16string_view query) {
    std::vector<CONTROL_INFO*> results;
    for (CONTROL_INFO* setting : ListSearchableSettings()) {
        if (results.size() < kMostResults && Upcased(GetEnglishPrompt(*setting)).find(query) != query.npos) {
            results.push_back(setting);
        }
    }
    return results;
}

class SearchPage {
public:
    void Open();

private:
    ItemRef Build();
    void Search();
    void ShowResults(const std::vector<CONTROL_INFO*>& results);

    PageVisit visit_;
    std::u16string query_;
    SETUP_ITEM* field_ = nullptr;
    SETUP_ITEM* results_box_ = nullptr;
    SETUP_ITEM* hint_ = nullptr;
    SETUP_ITEM* list_ = nullptr;
};

void SearchPage::Open() {
    query_.clear();
    list_ = nullptr;
    const ItemRef page = Build();
    visit_.Begin(page, field_);
}

ItemRef SearchPage::Build() {
    const Action search = [this] { Search(); };
    const Action leave = [this] { visit_.End(); };
    return style::ToolPage(kStrSearch, image::kSearchTitleIcon)
        .OnEscape(leave)
        .OnTick([this] {
            if (list_) {
                TickItemRefresh(*list_);
            }
        })
        .Add({
            style::Block(theme::kPanel).At(0, 80, kDesignWidth, 672),
            style::Text(kStrSearch).At(110, 88, 300, 20).Font(kQueryFont),
            style::EditBox()
                .At(110, 110, 300, 30)
                .Font(kQueryFont)
                .Data([] { return UI_DATA_TEXT_LIMITS{0, kLongestQuery}; })
                .Text([this] { return query_; })
                .OnActivate(search)
                .As(field_),
            style::PrimaryButton(kStrSearchOk, search).At(222, 155, 90, 30),
            style::Button(kStrSearchExit, leave).At(320, 155, 90, 30),
            style::Paragraph(kStrSearchNote).At(460, 90, 480, 104).Color(theme::kTextSecondary),
            style::Divider(95, 204, 850),
            style::Group()
                .At(0, 220, kDesignWidth, 520)
                .As(results_box_)
                .Add(style::Group()
                         .At(0, 0, kDesignWidth, 520)
                         .As(hint_)
                         .Add({
                             style::Picture(image::kSearchHint).At(480, 150, 64, 64),
                             style::Text(kStrSearchPrompt)
                                 .At(95, 224, 834, 40)
                                 .Color(theme::kTextSecondary)
                                 .Align(UI_ALIGN_CENTER),
                         })),
        });
}

void SearchPage::Search() {
    query_ = GetFieldText(*field_);
    if (!IsLongEnough(query_)) {
        GuiMessageBox(u"", u"A query requires a minimum of two characters.");
        return;
    }
    UpcaseAscii(query_);
    field_->Mark(ITEM_DIRTY_TEXT);
    RefreshItemTree(*field_);

    const std::vector<CONTROL_INFO*> results = RunSearch(query_);
    ShowResults(results);
    if (results.empty()) {
        GuiMessageBox(u"Not Found", Format(u"Your Search '%s' did not match any results.", query_));
    }
}

// A new list starts at its top.
void SearchPage::ShowResults(const std::vector<CONTROL_INFO*>& results) {
    CInputManager::GetInstance().ResetPointerHover();
    if (list_) {
        RemoveChildItem(*results_box_, *list_);
    }
    AppendChildItem(*results_box_, PAGE_ELEMENT(BuildQuestionList()).At(95, 0, 850, 520).As(list_));
    for (CONTROL_INFO* setting : results) {
        AppendQuestionRows(*list_, *setting, TimingColumns::kOmitted);
    }
    SetItemVisible(*hint_, results.empty());
    RefreshItemTree(*list_);
}

}  // namespace

void OpenSearchPage() {
    gRun.State<SearchPage>().Open();
}
