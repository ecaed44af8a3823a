// What a new value or an activation does to a question. Values go into the cache and to the driver that owns the
// question, which may refuse them; either way the pages then show what holds.
#pragma once

#include "engine/database/records.h"

void FollowLink(CONTROL_INFO& link);
void RunActionQuestion(const CONTROL_INFO& action);

void ChooseOption(const CONTROL_INFO& one_of, size_t index);
void ChangeNumber(const CONTROL_INFO& question, UINT64 number);
void ChangeString(const CONTROL_INFO& question, std::u16string_view text);
// Takes the date or the time of day from `value`, by the question's type.
void ChangeDateTime(const CONTROL_INFO& question, const EFI_TIME& value);
