// Chinese and Japanese put no blanks between words.
#pragma once

// Whether a line may end between two characters although neither is a blank: beside a Han character or a kana, unless
// that would part a bracket, a stop or a small kana from the text that it belongs to.
bool CanBreakWithoutBlank(char32_t before, char32_t after);
