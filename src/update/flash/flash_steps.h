// The questions and messages around an update, for each source of a capsule. Only an update that did not happen
// returns.
#pragma once

#include <string>

#include "platform/bytes.h"

struct FILE_SYSTEM_LIST;

void FlashFromStorageFile(const FILE_SYSTEM_LIST& drives, const std::u16string& path);

// `heading` is the line above the image's description in the last question.
void FlashDownloadedFile(ByteSpan file, const std::u16string& heading);

// The capsule of a flash-update boot, without any question.
void FlashCapsuleFromHob();
