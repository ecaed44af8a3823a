#include "tools/profile/settings_export.h"

#include "engine/variable_cache.h"
#include "platform/print.h"
#include "platform/text.h"
#include "setup/questions/question_values.h"
#include "setup/questions/settings_walk.h"

namespace {

constexpr CHAR16 kByteOrderMark = 0xFEFF;
constexpr CHAR16 kLineEnd[] = u"\r\n";
constexpr size_t kLongestLine = 99;

}  // namespace

std::u16string BuildSettingsExport() {
    std::u16string lines;
    for (const CONTROL_INFO* setting : ListSettings()) {
        if (const std::optional<std::u16string> value = GetSettingText(*setting, gVariableCache)) {
            const std::u16string prompt = GetQuestionString(*setting, GetPromptStringId(setting->Question));
            lines += Format(u"%s [%s]", Trim(prompt), *value).substr(0, kLongestLine) + kLineEnd;
        }
    }
    return lines.empty() ? lines : kByteOrderMark + FormatTimeStamp() + kLineEnd + lines;
}
