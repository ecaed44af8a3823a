#include "board/modules/legacy_bios/legacy_options.h"

#include <gmock/gmock.h>

#include <vector>

#include "platform/load_option.h"
#include "tests/support/firmware_test.h"

namespace {

using testing::ElementsAre;

class LegacyOptionsTest : public FirmwareTest {
protected:
    static BBS_TABLE Device(UINT16 type) { return {.BootPriority = BBS_UNPRIORITIZED_ENTRY, .DeviceType = type}; }

    void StoreForeignOption(UINT16 number) {
        const EFI_LOAD_OPTION option{.Name = u"Shell", .DevicePath = DevicePath().AppendFile(u"\\shell.efi")};
        machine.nvram.Set(BootOptionVariable(number), option.Encode());
    }

    std::vector<UINT16> BootOrder() const {
        return LoadArray<UINT16>(machine.nvram.Get(kBootOrderVariable).value_or(Bytes{}));
    }

    // The kind of device of each legacy option in BootOrder, in its order.
    std::vector<UINT16> LegacyTypesInOrder() const {
        std::vector<UINT16> types;
        for (const UINT16 number : BootOrder()) {
            if (const auto option = EFI_LOAD_OPTION::Parse(machine.nvram.Get(BootOptionVariable(number)).value());
                option && option->IsLegacy()) {
                types.push_back(option->LegacyDeviceType());
            }
        }
        return types;
    }

    size_t BootOptionWrites() const {
        return std::ranges::count_if(machine.nvram.writes, [](const FakeNvram::Variable& write) {
            return write.name.Name == u"BootOrder" || write.name.Name.starts_with(u"Boot0");
        });
    }
};

TEST_F(LegacyOptionsTest, EachKindOfDeviceKeepsOneOptionAndAnUnchangedBoardWritesNoOption) {
    StoreForeignOption(0);
    machine.nvram.Set(kBootOrderVariable, ContentBytes(std::vector<UINT16>{0}));
    const std::vector<BBS_TABLE> table{Device(BBS_USB), Device(BBS_HARDDISK), Device(BBS_HARDDISK)};

    RefreshLegacyOptions(table);
    // The foreign option stays first and keeps its number; new options take the numbers that are free.
    EXPECT_THAT(BootOrder(), ElementsAre(0, 1, 2));
    EXPECT_THAT(LegacyTypesInOrder(), ElementsAre(BBS_HARDDISK, BBS_USB));

    const size_t writes = BootOptionWrites();
    RefreshLegacyOptions(table);
    RefreshLegacyOptions(table);
    EXPECT_EQ(BootOptionWrites(), writes);
    EXPECT_THAT(BootOrder(), ElementsAre(0, 1, 2));
}

TEST_F(LegacyOptionsTest, AKindWhoseDevicesAreGoneLosesItsOptionAndAnotherKindFillsTheFreedNumber) {
    StoreForeignOption(0);
    machine.nvram.Set(kBootOrderVariable, ContentBytes(std::vector<UINT16>{0}));
    RefreshLegacyOptions(std::vector<BBS_TABLE>{Device(BBS_HARDDISK), Device(BBS_USB)});
    ASSERT_THAT(BootOrder(), ElementsAre(0, 1, 2));

    RefreshLegacyOptions(std::vector<BBS_TABLE>{Device(BBS_CDROM), Device(BBS_USB)});
    EXPECT_THAT(BootOrder(), ElementsAre(0, 2, 1));
    EXPECT_THAT(LegacyTypesInOrder(), ElementsAre(BBS_USB, BBS_CDROM));

    RefreshLegacyOptions({});
    EXPECT_THAT(BootOrder(), ElementsAre(0));
    EXPECT_FALSE(machine.nvram.Get(BootOptionVariable(1)));
    EXPECT_FALSE(machine.nvram.Get(BootOptionVariable(2)));
    EXPECT_TRUE(machine.nvram.Get(BootOptionVariable(0)));
}

}  // namespace
