#include "engine/database/precompiled_database.h"

#include <cstring>

#include "tests/support/firmware_test.h"

namespace {

class PrecompiledDatabaseTest : public FirmwareTest {};

// Where the header keeps each list's offset, and where a page and a control record keep the fields that matter here.
constexpr size_t kScreenTitleIdsField = 0x28;
constexpr size_t kPageListField = 0x2C;
constexpr size_t kControlDataField = 0x30;
constexpr size_t kVariableListField = 0x34;
constexpr size_t kFormSetLengthsField = 0x38;
constexpr size_t kConditionVariableListField = 0x3C;
constexpr size_t kGuidListField = 0x40;
constexpr size_t kHeaderSize = 0x44;
constexpr size_t kPageSize = 32;
constexpr size_t kPageControlCount = 28;
constexpr size_t kControlSize = 64;
constexpr size_t kControlDefaultCount = 16;
constexpr size_t kControlDefaultWidth = 58;

template <typename T>
void Put(Bytes& block, size_t offset, T value) {
    std::memcpy(block.data() + offset, &value, sizeof(value));
}

// One page with one control, whose record ends the block: `default_count` defaults of `default_width` bytes each, after
// the manufacturing and the standard default.
Bytes OneControlDatabase(UINT8 default_count, UINT16 default_width) {
    const size_t titles = kHeaderSize;
    const size_t variables = titles + 16;
    const size_t conditions = variables + sizeof(UINT32);
    const size_t guids = conditions + sizeof(UINT32);
    const size_t pages = guids + 2 * sizeof(UINT32) + sizeof(GUID_INFO);
    const size_t page = pages + 2 * sizeof(UINT32);
    const size_t controls = page + kPageSize + sizeof(UINT32);
    const size_t control_size =
        kControlSize + 2 * size_t{default_width} + default_count * (sizeof(UINT16) + default_width);
    Bytes block(controls + control_size);
    Put<UINT32>(block, kScreenTitleIdsField, titles);
    Put<UINT32>(block, kPageListField, pages);
    Put<UINT32>(block, kControlDataField, controls);
    Put<UINT32>(block, kVariableListField, variables);
    Put<UINT32>(block, kFormSetLengthsField, conditions);
    Put<UINT32>(block, kConditionVariableListField, conditions);
    Put<UINT32>(block, kGuidListField, guids);
    Put<UINT32>(block, guids, 1);
    Put<UINT32>(block, guids + sizeof(UINT32), 2 * sizeof(UINT32));
    Put<UINT32>(block, pages, 1);
    Put<UINT32>(block, pages + sizeof(UINT32), page);
    Put<UINT32>(block, page + kPageControlCount, 1);
    Put<UINT8>(block, controls + kControlDefaultCount, default_count);
    Put<UINT16>(block, controls + kControlDefaultWidth, default_width);
    return block;
}

TEST_F(PrecompiledDatabaseTest, AControlMustHoldAllItsDefaults) {
    const struct {
        UINT8 Count;
        UINT16 Width;
    } kCases[] = {{0, 0}, {0, 4}, {1, 1}, {3, 2}, {2, 0}, {255, 8}};
    for (const auto& [count, width] : kCases) {
        const Bytes block = OneControlDatabase(count, width);
        const std::optional<PrecompiledDatabase> whole = DecodePrecompiledDatabase(ByteSpan(block));
        ASSERT_TRUE(whole) << int{count} << " x " << width;
        const std::optional<PrecompiledControl> control = whole->ReadControl(whole->Pages.at(0).ControlOffsets.at(0));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->Record.Defaults.size(), count);
        EXPECT_EQ(control->Record.StdDefault.size(), width);
        EXPECT_FALSE(DecodePrecompiledDatabase(ByteSpan(block).first(block.size() - 1)))
            << int{count} << " x " << width;
    }
}

}  // namespace
