#include "platform/color_escape.h"

#include <gtest/gtest.h>

#include "platform/calendar.h"

namespace {

TEST(ColorEscape, NumbersArePositionalAndTheLastIsTheBackground) {
    constexpr std::nullopt_t kNone = std::nullopt;
    const std::tuple<std::u16string_view, std::optional<unsigned>, std::optional<unsigned>, std::optional<unsigned>>
        cases[] = {
            {u"\x1b[1;37;44m", 1, 37, 44},
            {u"\x1b[;37;m", kNone, 37, kNone},
            {u"\x1b[37m", kNone, kNone, 37},
            {u"\x1b[m", kNone, kNone, kNone},
            {u"\x1b[1;31m", 1, kNone, 31},
            // A character that is not a digit still counts as one.
            {u"\x1b[xm", kNone, kNone, u'x' - u'0'},
            {u"\x1b[1;3a;4m", 1, 30 + u'a' - u'0', 4},
        };
    for (const auto& [text, intensity, foreground, background] : cases) {
        const auto escape = ParseColorEscape(std::u16string(text) + u"more");
        ASSERT_TRUE(escape);
        EXPECT_EQ(std::tie(escape->Intensity, escape->Foreground, escape->Background),
                  std::tie(intensity, foreground, background));
        EXPECT_EQ(escape->Length, text.size());
    }
    for (const std::u16string_view invalid : {u"[1m", u"\x1b[1;37", u"\x1b[001;37;44m", u"\x1b[12345678"}) {
        EXPECT_FALSE(ParseColorEscape(invalid));
    }
}

TEST(ColorEscape, StrippingRemovesAdjacentSpelledOutAndUnclosedEscapes) {
    EXPECT_EQ(StripColorEscapes(u"a\x1b[1m\x1b[;31;mb\\x1b[0;37;40mc\x1b[1;3"), u"abc");
}

TEST(Calendar, DayOfWeek) {
    const std::tuple<UINT16, UINT8, UINT8, unsigned> cases[] = {{2024, 1, 1, 1},   {2000, 2, 29, 2}, {1900, 3, 1, 4},
                                                                {2023, 12, 31, 0}, {1, 1, 1, 1},     {0, 1, 1, 6}};
    for (const auto& [year, month, day, weekday] : cases) {
        EXPECT_EQ(DayOfWeek({.Year = year, .Month = month, .Day = day}), weekday) << year;
    }
}

}  // namespace
