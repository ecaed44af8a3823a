#include "setup/questions/change_log.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/print.h"
#include "platform/variables.h"
#include "setup/main_setup.h"
#include "setup/questions/settings_walk.h"
#include "setup/setup_run.h"

namespace {

constexpr VariableId kEventLogVariable{u"BiosEventLog", kSetupUtilityVariableGuid};
constexpr size_t kLongestLine = 99;

struct EventLog {
    ByteWriter Lines;
};

// A template's entries make their own prompts; a control's comes from its driver's strings, which may lack it.
bool HasPrompt(RowQuestion& setting) {
    const CONTROL_INFO& control = setting.Control();
    return setting.IsTemplateEntry() || GetHiiString(control.HiiHandle, control.PromptId).has_value();
}

std::optional<std::u16string> DescribeChange(RowQuestion& setting) {
    const std::optional<std::u16string> before = GetSettingText(setting.Control(), GetEntryValues());
    const std::optional<std::u16string> now = GetSettingText(setting.Control(), gVariableCache);
    if (!before || !now || before == now || !HasPrompt(setting)) {
        return std::nullopt;
    }
    std::u16string prompt = setting.Prompt();
    prompt.erase(0, prompt.find_first_not_of(u' '));
    return Format(u"%s [%s]->[%s]", prompt, *before, *now).substr(0, kLongestLine);
}

}  // namespace

std::vector<std::u16string> BuildChangeLog() {
    std::vector<std::u16string> lines;
    for (const QuestionRef& setting : ListLoggedSettings()) {
        std::optional<std::u16string> line = DescribeChange(*setting);
        if (line && std::ranges::find(lines, *line) == lines.end()) {
            lines.push_back(std::move(*line));
        }
    }
    if (!lines.empty()) {
        ByteWriter& log = gRun.State<EventLog>().Lines;
        log.String16(FormatTimeStamp());
        for (const std::u16string& line : lines) {
            log.String16(line);
        }
    }
    return lines;
}

EFI_STATUS StoreChangeLog() {
    const Bytes log = std::exchange(gRun.State<EventLog>().Lines, {}).Take();
    return log.empty() ? EFI_SUCCESS : WriteVariable(kEventLogVariable, kPersistentRuntime, log);
}

std::vector<std::u16string> LoadEventLogLines() {
    const Bytes log = ReadVariable(kEventLogVariable).value_or(Bytes{});
    std::vector<std::u16string> lines;
    for (ByteSpan rest = log; rest.size() >= sizeof(CHAR16);) {
        std::u16string line = LoadString16(rest);
        rest = Tail(rest, (line.size() + 1) * sizeof(CHAR16));
        lines.push_back(std::move(line));
    }
    return lines;
}
