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

namespace {

// The processor vendor's settings, which the board's pages do not link to by a plain reference.
constexpr EFI_GUID kProcessorFormSetGuid = Guid("B04535E3-3004-4946-9EB7-149428983053");
constexpr EFI_FORM_ID kProcessorRootForm = 0x7000;

// Links come from other drivers' forms. These bound the stack, and the number of ways through a mesh of pages.
constexpr size_t kDeepestPath = 32;
constexpr size_t kMostPageVisits = 4096;

class SettingsWalk {
public:
    void Visit(const PAGE_INFO* page) {
        if (!page || !MayEnter(*page)) {
            return;
        }
        ++visits_;
        path_.push_back(page);
        for (CONTROL_INFO* control : page->Controls) {
            if (IsOffered(*control)) {
                Visit(*page, *control);
            }
        }
        path_.pop_back();
    }

    std::vector<CONTROL_INFO*> TakeSettings() { return std::move(settings_); }

private:
    static bool IsOffered(const CONTROL_INFO& control) {
        const CONDITION_KIND condition = CheckControlConditions(control);
        return condition != CONDITION_SUPPRESS && condition != CONDITION_GRAYOUT &&
               GetConditionTestValue(control) != kTemplateTestValue;
    }

    bool MayEnter(const PAGE_INFO& page) const {
        return !IsBoardForm(page, kFavouritesForm) && !IsBoardForm(page, kInternalForm) &&
               std::ranges::find(path_, &page) == path_.end() && path_.size() < kDeepestPath &&
               visits_ < kMostPageVisits;
    }

    void Visit(const PAGE_INFO& page, CONTROL_INFO& control) {
        if (control.Type == CONTROL_TYPE_SUBMENU && control.DestPageId != page.ParentPageId) {
            Visit(FindPageById(control.DestPageId));
        } else if (IsSetting(control)) {
            settings_.push_back(&control);
        }
    }

    std::vector<const PAGE_INFO*> path_;
    std::vector<CONTROL_INFO*> settings_;
    size_t visits_ = 0;
};

std::optional<std::u16string> GetOptionText(const CONTROL_INFO& setting, UINT64 value) {
    const QuestionOptions options = GetOptionList(setting);
    if (options.Items.empty()) {
        return std::nullopt;
    }
    const size_t index = FindOption(options, value).value_or(0);
    return GetHiiString(options.HiiHandle, options.Items[index].StringId);
}

}  // namespace

std::vector<CONTROL_INFO*> ListSettings() {
    SettingsWalk walk;
    walk.Visit(FindPageByKey(kRootForm));
    walk.Visit(FindPageByKeyAndGuid(kProcessorRootForm, kProcessorFormSetGuid));
    return walk.TakeSettings();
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
