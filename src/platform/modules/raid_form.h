// The RAID driver's setup form, as far as it can be driven from outside.
#pragma once

#include <cstddef>

#include "platform/uefi/hii.h"
#include "platform/variables.h"

namespace raid_form {

// The vendor node that begins the device path of the driver's Config Access handle.
inline constexpr EFI_GUID kDriverNode = Guid("6AFD57F7-ED36-4BAD-9B8A-BA541520EF51");
inline constexpr EFI_GUID kPackageList = Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59");
inline constexpr VariableId kConfigVariable{u"RstHiiConfig", kPackageList};

inline constexpr UINT8 kPortCount = 6;
inline constexpr UINT8 kVolumeCount = 4;

enum LevelCode : UINT8 { kCodeRaid1 = 2, kCodeRaid5 = 4, kCodeRaid10 = 8 };
inline constexpr UINT8 kDiskSelected = 2;
inline constexpr UINT8 kRaid0StripSize = 64;

// In a mask, bit n stands for port or volume n.
struct Config {
    UINT8 Reserved0[35];
    UINT8 Level;
    UINT8 Reserved36[5];
    UINT8 CandidatePorts;  // For the volume that is being created.
    UINT8 Reserved42[3];
    UINT8 Selection[kPortCount];
    UINT8 Reserved51[17];
    UINT8 StripSize;
    UINT8 Reserved69[25];
    UINT8 FreePorts;
    UINT8 Reserved95[7];
    UINT8 MemberPorts;  // Of the volume whose form was opened last.
    UINT8 Reserved103[3];
    UINT8 Volumes;
};
static_assert(offsetof(Config, CandidatePorts) == 41 && offsetof(Config, Selection) == 45 &&
              offsetof(Config, StripSize) == 68 && offsetof(Config, FreePorts) == 94 &&
              offsetof(Config, MemberPorts) == 102 && offsetof(Config, Volumes) == 106);

enum Question : EFI_QUESTION_ID {
    kCreateForm = 0x8009,
    kLevel = 0x800A,
    kStripSize = 0x8012,
    kCreateVolume = 0x8124,

    // Those of the first volume or port; see Nth.
    kVolumeForm = 0x8011,
    kPortForm = 0x8019,
    kDiskForm = 0x8021,
    kSelection = 0x8032,
};

inline constexpr EFI_QUESTION_ID kFirstQuestion = 0x8000;
inline constexpr EFI_QUESTION_ID kNthStride = 0x100;

constexpr EFI_QUESTION_ID Nth(Question first, UINT8 index) {
    return first + kNthStride * index;
}

// The index that Nth gives its question, whichever list it is of.
constexpr UINT8 IndexOfNth(EFI_QUESTION_ID question) {
    return question < kFirstQuestion ? UINT8_MAX : static_cast<UINT8>((question - kFirstQuestion) / kNthStride);
}
static_assert(IndexOfNth(Nth(kSelection, 5)) == 5 && IndexOfNth(kCreateVolume) == 1);

// They describe the volume and the disk whose forms were opened last.
enum Text : EFI_STRING_ID {
    kVolumeName = 0x9C,
    kVolumeLevel = 0x9F,
    kVolumeSize = 0xA4,
    kVolumeStatus = 0xA7,
    kDiskModel = 0xF2,
    kDiskSerial = 0xF9,
    kDiskSize = 0xFC,
    kDiskBus = 0x105,
};

inline constexpr CHAR16 kSataBus[] = u"SATA";
inline constexpr CHAR16 kPcieBus[] = u"PCIe";

}  // namespace raid_form
