#include "boot/launch/launch.h"
#include "boot/legacy/legacy_names.h"
#include "boot/legacy/legacy_order.h"
#include "boot/legacy/legacy_priorities.h"
#include "boot/menu/boot_now.h"
#include "boot/options/order_store.h"
#include "engine/exit_actions.h"
#include "engine/variable_cache.h"
#include "platform/hardware.h"
#include "tests/host/boot/boot_manager_test.h"

namespace {

constexpr UINT16 kOff = 0xFFFF;
constexpr UINT16 kUnranked = BBS_UNPRIORITIZED_ENTRY;
constexpr UINT16 kDisks = 1;
constexpr UINT16 kUefi = 2;
constexpr UINT16 kDiscs = 3;

Bytes Image(std::initializer_list<LEGACY_DEVICE_ORDER> groups) {
    Bytes image;
    for (const LEGACY_DEVICE_ORDER& group : groups) {
        AppendLegacyGroup(image, group);
    }
    return image;
}

// BootOrder holds the disks 2 and 3, a UEFI option, and the disc drive 5. The groups are stored the other way round.
class LegacyTest : public BootManagerTest {
protected:
    void SetUp() override {
        BootManagerTest::SetUp();
        bios.emplace(6);
        bios->table[0].BootPriority = BBS_IGNORE_ENTRY;
        bios->table[1].BootPriority = 7;
        bios->table[5].DeviceType = BBS_CDROM;
        SetOption(kDisks, {.Name = u"Disks", .DevicePath = BbsPath(BBS_HARDDISK)});
        AddBootOption(kUefi, u"UEFI", FailingLoader);
        SetOption(kDiscs, {.Name = u"Discs", .DevicePath = BbsPath(BBS_CDROM)});
        SetBootOrder({kDisks, kUefi, kDiscs});
        SetGroups(Image({{BBS_CDROM, {5}}, {BBS_HARDDISK, {2, 3}}}));
    }

    void SetGroups(const Bytes& image) { machine.nvram.Set(kLegacyDevOrderVariable, image); }
    Bytes StoredGroups() const { return machine.nvram.Get(kLegacyDevOrderVariable).value_or(Bytes{}); }

    void MoveEntry(size_t index, const DevicePath& path) {
        bios->table[index].DeviceHandle = reinterpret_cast<UINT64>(machine.handles.AddDevice(path));
    }

    std::optional<FakeLegacyBios> bios;
};

TEST_F(LegacyTest, GroupsAndPrioritiesFollowBootOrder) {
    LoadOptions();
    EXPECT_EQ(StoredGroups(), Image({{BBS_HARDDISK, {2, 3}}, {BBS_CDROM, {5}}}));
    EXPECT_THAT(Stored({u"LegacyDev", kLegacyDevOrderGuid}), ElementsAre(2));

    EXPECT_EQ(BootOptionByNumber(kDisks, ReadStoredBootOrder()), EFI_DEVICE_ERROR);
    EXPECT_THAT(bios->Priorities(), ElementsAre(BBS_IGNORE_ENTRY, kUnranked, 0, 1, kUnranked, 2));
    EXPECT_EQ(bios->boots, 2u) << "one attempt for each device of the group";
}

TEST_F(LegacyTest, OnlyAsManySlotsCountAsTheOptionHasDevices) {
    LoadOptions();
    SetGroups(Image({{BBS_HARDDISK, {2, 3}}, {BBS_CDROM, {5, 4}}}));
    PrepareLegacyBootPriorities(*FindBootOption(kDisks), ReadStoredBootOrder());
    EXPECT_THAT(bios->Priorities(), ElementsAre(BBS_IGNORE_ENTRY, kUnranked, 0, 1, kUnranked, 2));
    SetLegacyBootFirst(*FindBootOption(kDiscs), 0);
    EXPECT_THAT(bios->Priorities(), ElementsAre(BBS_IGNORE_ENTRY, kUnranked, 1, 2, kUnranked, 0));
}

TEST_F(LegacyTest, ADisabledDeviceStaysDisabledOnlyWhileItIsTheSameDevice) {
    LoadOptions();
    SelectLegacyGroup(0);
    EXPECT_EQ(SetSlot(VARIABLE_INDEX_LEGACY_DEV_ORDER, 10, kOff), EFI_INVALID_PARAMETER);
    EXPECT_EQ(GetLegacyGroupNeighbourValue(6, false), 3);
    ASSERT_EQ(SetSlot(VARIABLE_INDEX_LEGACY_DEV_ORDER, 8, kOff), EFI_SUCCESS);
    EXPECT_EQ(GetLegacyGroupNeighbourValue(6, false), 2);
    EXPECT_TRUE(IsBootNowEntryDisabled(1, BootNowOrder::kRecords, DisabledTest::kCachedOrder));
    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);

    LoadOptions();
    EXPECT_EQ(StoredGroups(), Image({{BBS_HARDDISK, {2, 0xFF03}}, {BBS_CDROM, {5}}}));
    PrepareLegacyBootPriorities(*FindBootOption(kDisks), ReadStoredBootOrder());
    EXPECT_THAT(bios->Priorities(), ElementsAre(BBS_IGNORE_ENTRY, kUnranked, 0, BBS_DO_NOT_BOOT_FROM, kUnranked, 1));

    MoveEntry(3, PciPath({{.Device = 10}}));
    LoadOptions();
    EXPECT_EQ(StoredGroups(), Image({{BBS_HARDDISK, {2, 3}}, {BBS_CDROM, {5}}}));
}

TEST_F(LegacyTest, AGroupWithoutAnEnabledDeviceIsNotBooted) {
    LoadOptions();
    EXPECT_TRUE(IsLegacyGroupBootable(*FindBootOption(kDiscs)));
    SelectLegacyGroup(1);
    SetSlot(VARIABLE_INDEX_LEGACY_DEV_ORDER, 16, kOff);
    EXPECT_FALSE(IsLegacyGroupBootable(*FindBootOption(kDiscs)));
    EXPECT_EQ(GetBootOptionName(*FindBootOption(kDiscs)), u"Disabled in BBS Order");
    BOOT_OPTION_RECORD without_devices = *FindBootOption(kDiscs);
    without_devices.LegacyDevices.clear();
    EXPECT_EQ(GetLegacyGroupName(without_devices), u"Disabled in BBS Order");
}

TEST_F(LegacyTest, ADamagedOrderIsLeftAloneAndRanksNothing) {
    const Bytes good = Image({{BBS_HARDDISK, {2, 3}}});
    std::vector<Bytes> images{Image({{BBS_HARDDISK, {2, 6}}})};
    for (const UINT16 length : {0, 1, 5, 8, 0xFFFE}) {
        Store(images.emplace_back(good), 4, length);
    }
    for (const Bytes& image : images) {
        SetGroups(image);
        LoadOptions();
        EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
        BootOptionByNumber(kUefi, ReadStoredBootOrder());

        EXPECT_EQ(StoredGroups(), image);
        EXPECT_THAT(bios->Priorities(), testing::Each(testing::Ge(kUnranked)));
        EXPECT_FALSE(IsLegacyGroupBootable(*FindBootOption(kDisks)));
    }
}

// Saving writes the groups in BootOrder's order. A number that names no option (one deleted meanwhile) is passed over:
// stopping there would drop every later group from the stored order. And nothing but groups is written: the cache's
// size padded with zeros would end in a group of length 0, which a reader cannot step over.
TEST_F(LegacyTest, SavingPassesOverAnUnknownOptionAndWritesWholeGroupsOnly) {
    LoadOptions();
    Bytes cached = ToBytes(GetVariableData(VARIABLE_INDEX_LEGACY_DEV_ORDER).span());
    SetBootOrder({kDisks, 9, kUefi, kDiscs});
    ASSERT_EQ(SaveLegacyDevOrder(cached), EFI_SUCCESS);
    EXPECT_EQ(StoredGroups(), Image({{BBS_HARDDISK, {2, 3}}, {BBS_CDROM, {5}}}));

    const size_t cached_size = cached.size();
    SetBootOrder({kDiscs, kUefi});
    ASSERT_EQ(SaveLegacyDevOrder(cached), EFI_SUCCESS);
    const Bytes discs = Image({{BBS_CDROM, {5}}});
    EXPECT_EQ(StoredGroups(), discs);
    EXPECT_FALSE(ReadLegacyGroups(StoredGroups(), bios->table.size()).Damaged);
    Bytes padded = discs;
    padded.resize(cached_size);
    EXPECT_TRUE(ReadLegacyGroups(padded, bios->table.size()).Damaged);
}

TEST_F(LegacyTest, AnOptionTakesTheGroupOfItsDeviceAndLeavesBootOrderWithoutOne) {
    const Bytes device = ToBytes(GetBbsHandlePath(bios->table[4])->bytes());
    SetOption(4, {.Name = u"USB", .DevicePath = BbsPath(BBS_HARDDISK), .FurtherPaths = device});
    SetOption(5, {.Name = u"No group", .DevicePath = BbsPath(BBS_HARDDISK)});
    SetBootOrder({4, kDisks, 5, kUefi});
    SetGroups(Image({{BBS_HARDDISK, {2, 3}}, {BBS_HARDDISK, {1, 4}}}));
    LoadOptions();

    EXPECT_EQ(StoredGroups(), Image({{BBS_HARDDISK, {1, 4}}, {BBS_HARDDISK, {2, 3}}}));
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(4, kDisks, kUefi));
    EXPECT_EQ(SetSlot(VARIABLE_INDEX_BOOT_ORDER, 8, 5), EFI_SUCCESS) << "the missing slots count as Disabled";
    EXPECT_THAT(Cached(VARIABLE_INDEX_BOOT_ORDER), ElementsAre(4, kDisks, kUefi, 5, kOff));
}

TEST_F(LegacyTest, TheDefaultOrderIsArrangedLikeTheStoredOne) {
    LoadOptions();
    Bytes defaults = Image({{BBS_CDROM, {5}}, {BBS_HARDDISK, {3, 2}}});
    const Bytes arranged = Image({{BBS_HARDDISK, {3, 2}}, {BBS_CDROM, {5}}});
    EXPECT_EQ(RebuildLegacyDevOrder(defaults), arranged);
    EXPECT_EQ(RebuildLegacyDevOrder(Image({{BBS_USB, {5}}, {BBS_HARDDISK, {3, 2}}})), StoredGroups());
    EXPECT_THAT(RebuildLegacyDevOrder(Image({{BBS_CDROM, {5}}})), IsEmpty());

    SyncLegacyDevOrderWithBootOrder(defaults);
    EXPECT_EQ(defaults, arranged);
}

TEST_F(LegacyTest, TheDefaultOfADiskGroupIsTheOneThatAgreesOnUsb) {
    for (const DevicePath& usb : {PciPath({{.Device = 20}}).AppendRecord(USB_DEVICE_PATH{.ParentPortNumber = 1}),
                                  PciPath({{.Device = 20}}).AppendRecord(USB_CLASS_DEVICE_PATH{.DeviceClass = 8}),
                                  PciPath({{.Device = 20}}).AppendRecord(USB_WWID_DEVICE_PATH{.VendorId = 1})}) {
        MoveEntry(4, usb);
        SetGroups(Image({{BBS_HARDDISK, {2, 3}}, {BBS_HARDDISK, {4}}}));
        EXPECT_EQ(RebuildLegacyDevOrder(Image({{BBS_HARDDISK, {4}}, {BBS_HARDDISK, {3, 2}}})),
                  Image({{BBS_HARDDISK, {3, 2}}, {BBS_HARDDISK, {4}}}));
    }
}

TEST_F(LegacyTest, TheBootMenuListsEachDeviceAndRanksTheChosenOneFirst) {
    LoadOptions();
    ASSERT_EQ(BuildBootNowList(), EFI_SUCCESS);
    EXPECT_THAT(gBootNowList, ElementsAre(u"USB SATA Device 2 HDD", u"USB SATA Device 3 HDD", u"UEFI",
                                          u"USB SATA Device 5 CD/DVD ROM"));
    BootNowByIndex(1);
    EXPECT_THAT(bios->Priorities(), ElementsAre(BBS_IGNORE_ENTRY, kUnranked, 1, 0, kUnranked, 2));

    machine.handles.RemoveAll(EFI_LEGACY_BIOS_PROTOCOL::kGuid);
    gLegacyBios = nullptr;
    EXPECT_EQ(BootNowByIndex(1), EFI_UNSUPPORTED);
    EXPECT_EQ(BootOptionByNumber(kDisks), EFI_NOT_FOUND);
}

TEST_F(LegacyTest, DevicesAreNamedByTheirDescriptionOrTheirPlace) {
    BbsInfo bbs;
    ASSERT_EQ(ReadBbsInfo(bbs), EFI_SUCCESS);
    const auto name_behind = [&](const auto& node) {
        MoveEntry(3, PciPath({{.Device = 10}}).AppendRecord(node));
        return GetBbsDeviceName(bbs, 3);
    };
    EXPECT_EQ(name_behind(ATAPI_DEVICE_PATH{.PrimarySecondary = 1}), u"Secondary Master HDD");
    bios->channels[1].IdentifyDrive[0][76] = 0x0006;
    EXPECT_EQ(name_behind(ATAPI_DEVICE_PATH{.PrimarySecondary = 1}), u"SATA 2 HDD");
    EXPECT_EQ(name_behind(USB_CLASS_DEVICE_PATH{.DeviceClass = 8}), u"USB 8h - Mass Storage Device HDD");
    EXPECT_EQ(name_behind(MAC_ADDR_DEVICE_PATH{.MacAddress = {{0x52, 0x54, 0, 1, 2, 0xAB}}}), u"Mac: 5254000102AB HDD");
    bios->table[3].DeviceType = BBS_PCMCIA;
    EXPECT_EQ(name_behind(EFI_DEVICE_PATH_PROTOCOL{MESSAGING_DEVICE_PATH, MSG_IPv6_DP, 4}), u"Unknown Unknown");

    bios->table[3].DescStringSegment = 0x9000;
    bios->table[3].DescStringOffset = 4;
    for (size_t i = 0; i < 60; ++i) {
        WriteMmio<UINT8>(0x90004 + i, 'x');
    }
    EXPECT_EQ(GetBbsDeviceName(bbs, 3), std::u16string(kMaxBbsNameLength, u'x'));
    WriteMmio<UINT8>(0x90004, 0);
    EXPECT_EQ(GetBbsDeviceName(bbs, 3), u"") << "an entry with a description is named by it alone";
}

}  // namespace
