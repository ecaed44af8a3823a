#include "setup/questions/settings_walk.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/forms/question.h"
#include "engine/hii_strings.h"
#include "platform/color_escape.h"
#include "platform/print.h"
#include "platform/services.h"
#include "setup/questions/page_lookup.h"
#include "setup/questions/question_values.h"
#include "setup/questions/special_controls.h"

namespace {

// The processor vendor's settings, which the board's pages do not link to by a plain reference.
constexpr EFI_GUID kProcessorFormSetGuid = Guid("B04535E3-3004-4946-9EB7-149428983053");
constexpr EFI_FORM_ID kProcessorRootForm = 0x7000;

// Links come from other drivers' forms. These bound the stack, and the number of ways through a mesh of pages.
constexpr size_t kDeepestPath = 32;
constexpr size_t kMostPageVisits = 4096;

// The templates that lead to settings: the slots of the boot and driver orders, and the links to other drivers' pages.
bool ListsSettings(const CONTROL_INFO& control, const CONDITION_VARIABLE& list) {
    return IsOrderSlot(control) || list.Kind == SpecialKind::kDynamicPages;
}

class SettingsWalk {
public:
    enum class Skipped { kBoardPages, kPagesOfEveryFormSet };

    explicit SettingsWalk(bool expand_templates, Skipped skipped = Skipped::kBoardPages)
        : expand_templates_(expand_templates), skipped_(skipped) {
        VisitPage(FindPageByKey(kRootForm));
        VisitPage(FindPageByKeyAndGuid(kProcessorRootForm, kProcessorFormSetGuid));
    }

    std::vector<QuestionRef> Settings;

private:
    bool IsSkipped(const PAGE_INFO& page, EFI_FORM_ID form_id) const {
        return skipped_ == Skipped::kPagesOfEveryFormSet ? page.FormId == form_id : IsBoardForm(page, form_id);
    }

    bool MayEnter(const PAGE_INFO& page) const {
        return !IsSkipped(page, kFavouritesForm) && !IsSkipped(page, kInternalForm) &&
               std::ranges::find(path_, &page) == path_.end() && path_.size() < kDeepestPath &&
               visits_ < kMostPageVisits;
    }

    void VisitPage(const PAGE_INFO* page) {
        if (!page || !MayEnter(*page)) {
            return;
        }
        ++visits_;
        path_.push_back(page);
        for (CONTROL_INFO* control : std::vector(page->Controls)) {
            VisitControl(*control);
        }
        path_.pop_back();
    }

    void VisitControl(CONTROL_INFO& control) {
        const CONDITION_VARIABLE* list = nullptr;
        if (GetConditionTestValue(control, &list) != kTemplateTestValue) {
            VisitQuestion(MakeRef<RowQuestion>(control, RowQuestion::kRecord));
        } else if (expand_templates_ && ListsSettings(control, *list)) {
            for (const QuestionRef& entry : BuildSpecialControlItems(control)) {
                VisitQuestion(entry);
            }
        }
    }

    void VisitQuestion(const QuestionRef& question) {
        const CONTROL_INFO& control = question->Control();
        const CONDITION_KIND condition = CheckControlConditions(control);
        if (condition == CONDITION_SUPPRESS || condition == CONDITION_GRAYOUT) {
            return;
        }
        if (control.Type == CONTROL_TYPE_SUBMENU && control.DestPageId != path_.back()->ParentPageId) {
            VisitPage(FindPageById(control.DestPageId));
        } else if (IsSetting(control)) {
            Settings.push_back(question);
        }
    }

    const bool expand_templates_;
    const Skipped skipped_;
    std::vector<const PAGE_INFO*> path_;
    size_t visits_ = 0;
};

std::optional<std::u16string> GetOptionText(const CONTROL_INFO& setting, UINT64 value) {
    const QuestionOptions options = GetOptionList(setting);
    const std::optional<size_t> index = FindOption(options, value);
    // The first option stands in for an unknown value, but not for a boot option that has been deleted.
    if (options.Items.empty() || (!index && IsOrderSlot(setting))) {
        return std::nullopt;
    }
    return GetHiiString(options.HiiHandle, options.Items[index.value_or(0)].StringId);
}

}  // namespace

std::vector<CONTROL_INFO*> ListSettings() {
    std::vector<CONTROL_INFO*> settings;
    for (const QuestionRef& setting : SettingsWalk(false).Settings) {
        settings.push_back(&setting->Control());
    }
    return settings;
}

std::vector<CONTROL_INFO*> ListSearchableSettings() {
    std::vector<CONTROL_INFO*> settings;
    for (const QuestionRef& setting : SettingsWalk(false, SettingsWalk::Skipped::kPagesOfEveryFormSet).Settings) {
        settings.push_back(&setting->Control());
    }
    return settings;
}

std::vector<QuestionRef> ListLoggedSettings() {
    return SettingsWalk(true, SettingsWalk::Skipped::kPagesOfEveryFormSet).Settings;
}

std::optional<std::u16string> GetSettingText(const CONTROL_INFO& setting, const VariableImage& values) {
    Bytes value(GetQuestionWidth(setting.Question));
    values.Read(setting.VariableIndex, setting.VarOffset, value);

    std::optional<std::u16string> text;
    if (setting.Type == CONTROL_TYPE_STRING) {
        text = LoadString16(value);
    } else if (setting.Type == CONTROL_TYPE_NUMERIC) {
        text = IntegerValueToText(LoadUnsigned(value), GetNumericKind(setting), GetNumericRange(setting).Base);
    } else {
        text = GetOptionText(setting, LoadUnsigned(value));
    }
    return text ? std::optional(StripColorEscapes(*text)) : std::nullopt;
}

std::u16string FormatTimeStamp() {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
}
