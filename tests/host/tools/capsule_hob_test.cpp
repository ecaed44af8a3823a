#include "tools/capsule_hob.h"

#include <algorithm>

#include "tests/support/firmware_image.h"
#include "tests/support/firmware_test.h"
#include "tools/cmos_flag.h"

namespace {

using BootHandOverTest = FirmwareTest;

Bytes Wrapped(UINT32 header_size, const Bytes& capsule) {
    const EFI_CAPSULE_HEADER header{Guid("9B3D3E13-CBBF-5166-8474-D8EC4570F24B"), header_size};
    return ByteWriter().Write(header).Append(capsule).Fill(6).Take();
}

TEST_F(BootHandOverTest, TheFirstSoundCapsuleIsFoundBehindItsWrapper) {
    const auto add = [this](ByteSpan range) {
        machine.AddHob(EFI_HOB_TYPE_UEFI_CAPSULE, ByteWriter().Write(range.data()).U64(range.size()).bytes());
    };
    const Bytes capsule = fv::Capsule(Bytes(10));
    const Bytes unsound[] = {Bytes(10), Bytes(64), Wrapped(1000, capsule), Bytes(capsule.begin(), capsule.end() - 1)};
    machine.AddHob(EFI_HOB_TYPE_UEFI_CAPSULE, {});
    std::ranges::for_each(unsound, add);
    EXPECT_FALSE(FindCapsuleInHobs());

    const Bytes sound = Wrapped(sizeof(EFI_CAPSULE_HEADER), capsule);
    add(sound);
    const ByteSpan found = FindCapsuleInHobs().value_or(ByteSpan());
    EXPECT_EQ(found.data(), sound.data() + sizeof(EFI_CAPSULE_HEADER));
    EXPECT_EQ(found.size(), capsule.size() + 6);
}

TEST_F(BootHandOverTest, OnlyTheFlagIsClearedInCmos) {
    machine.hardware.ports[0x73] = 0xFF;
    ClearCmosFlagBeforeReset();
    EXPECT_EQ(machine.hardware.port_writes, (std::vector<FakeHardware::PortWrite>{{0x72, 0x84}, {0x73, 0xFD}}));
}

}  // namespace
