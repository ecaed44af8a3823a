#include "ui/value.h"

#include <gtest/gtest.h>

namespace {

TEST(Value, IntegersAreWrittenByWidthSignAndBase) {
    const struct {
        UINT64 bits;
        UI_VALUE_KIND kind;
        UI_DISPLAY_BASE base;
        std::u16string text;
        int digits;
    } kCases[] = {
        {UINT64_MAX, UI_VALUE_UINT64, UI_BASE_UNSIGNED, u"18446744073709551615", 20},
        {UINT64{1} << 63, UI_VALUE_INT64, UI_BASE_SIGNED, u"-9223372036854775808", 20},
        {0x1FF, UI_VALUE_UINT8, UI_BASE_SIGNED, u"255", 3},
        {0xFB, UI_VALUE_INT8, UI_BASE_SIGNED, u"-5", 2},
        {0x1F0, UI_VALUE_UINT16, UI_BASE_HEX, u"1F0", 3},
        {0, UI_VALUE_UINT32, UI_BASE_UNSIGNED, u"0", 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ValueToText(UI_VALUE::FromInteger(c.bits), c.kind, c.base), c.text);
        EXPECT_EQ(GetValueDigitCount(c.bits, c.base, c.kind), c.digits);
    }
}

TEST(Value, NumbersAreParsedExactlyOrNotAtAll) {
    const struct {
        std::u16string_view text;
        UI_VALUE_KIND kind;
        UI_DISPLAY_BASE base;
        std::optional<UINT64> bits;
    } kCases[] = {
        {u" -12x", UI_VALUE_INT32, UI_BASE_SIGNED, -12},
        {u"-9223372036854775808", UI_VALUE_INT64, UI_BASE_SIGNED, UINT64{1} << 63},
        {u"9223372036854775808", UI_VALUE_INT64, UI_BASE_SIGNED, std::nullopt},
        {u"18446744073709551616", UI_VALUE_UINT64, UI_BASE_UNSIGNED, std::nullopt},
        {u"-1", UI_VALUE_UINT64, UI_BASE_UNSIGNED, std::nullopt},
        {u"20000000000001", UI_VALUE_UINT64, UI_BASE_HEX, 0x20000000000001},
        {u"ffffffffFFFFFFFF", UI_VALUE_UINT64, UI_BASE_HEX, UINT64_MAX},
        {u"10000000000000000", UI_VALUE_UINT64, UI_BASE_HEX, std::nullopt},
        {u"1G", UI_VALUE_UINT8, UI_BASE_HEX, std::nullopt},
        {u"", UI_VALUE_UINT8, UI_BASE_HEX, 0},
        {u"07:05", UI_VALUE_TIME_HM, UI_BASE_SIGNED, std::nullopt},
    };
    for (const auto& c : kCases) {
        const UI_VALUE value = TextToValue(c.text, c.kind, c.base);
        EXPECT_TRUE(c.bits ? value.IsInteger(*c.bits) : value.IsEmpty()) << &c - kCases;
    }
}

TEST(Value, StoredFormsAreReadWithinTheirBytes) {
    const EFI_TIME time{.Year = 2024, .Month = 3, .Day = 9, .Hour = 7, .Minute = 5};
    const auto text_of = [](UI_VALUE_KIND kind, ByteSpan bytes) {
        return ValueToText(UI_VALUE::FromBytes(kind, bytes), kind);
    };
    EXPECT_EQ(text_of(UI_VALUE_DATE, BytesOf(time)), u"03/09/2024");
    EXPECT_EQ(text_of(UI_VALUE_TIME, BytesOf(time)), u"07:05:00");
    EXPECT_EQ(text_of(UI_VALUE_TIME_HM, BytesOf(time)), u"07:05");
    EXPECT_EQ(text_of(UI_VALUE_DATE, BytesOf(time).first(4)), std::nullopt);
    EXPECT_EQ(text_of(UI_VALUE_STRING, Bytes{'a', 0, 'b', 0}), u"ab");
    EXPECT_EQ(text_of(UI_VALUE_BOOLEAN, Bytes{2}), u"1");
}

}  // namespace
