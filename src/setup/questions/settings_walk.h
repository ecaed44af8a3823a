// The settings as a list, for the search, the change log and the settings export.
#pragma once

#include <optional>
#include <string>

#include "engine/variable_image.h"
#include "setup/questions/row_question.h"

// Every one-of, check box, number and string that the user can reach and change now, in the order of the pages. One
// that is reached by two ways is listed twice.
std::vector<CONTROL_INFO*> ListSettings();
// The same, passing over the pages of the favourites' and the internal form ids in other drivers' form sets too.
std::vector<CONTROL_INFO*> ListSearchableSettings();
// The same with the boot priorities and the settings of other drivers.
std::vector<QuestionRef> ListLoggedSettings();

// The value that the setting has in `values`, as text without colour escapes. Nothing when its strings cannot be read.
std::optional<std::u16string> GetSettingText(const CONTROL_INFO& setting, const VariableImage& values);

// "[2019/04/10 09:05:00]", from the clock.
std::u16string FormatTimeStamp();
