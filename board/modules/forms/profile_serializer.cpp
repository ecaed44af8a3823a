#include "board/modules/forms/profile_serializer.h"

#include "board/modules/forms/presets.h"
#include "board_forms.h"
#include "platform/build_settings.h"
#include "platform/hardware.h"
#include "platform/modules/user_profile.h"
#include "platform/pool.h"
#include "platform/scope.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kProfileSignature = 0x4650524F;  // "ORPF"
constexpr UINT32 kCpuidSignatureLeaf = 0x80000001;
constexpr UINT32 kCpuFamilyMask = 0x0FF00F00;

// The settings follow, one after the other.
struct ProfileHeader {
    UINT32 Signature;
    UINT32 ModelCrc;
    UINT32 CpuFamily;
    UINT32 LayoutCrc;
    UINT32 SettingsCrc;
};

struct Settings {
    std::vector<MutableByteSpan> Values;  // in setup's cache
    ByteWriter Layout;                    // the name and size of each
};

// The serializer has no argument that could carry it.
Settings* gSettings = nullptr;

Settings FindSettings(const SETUP_SERVICES_PROTOCOL& services, ByteSpan presets) {
    Settings settings;
    for (const Preset& preset : ReadPresets(presets)) {
        void* data = nullptr;
        UINTN size = 0;
        if (preset.IsPersistent() && preset.Id.Name != board_forms::kQORVYNSetupVariable.Name &&
            !EFI_ERROR(services.FindCachedVariable(preset.Id.Name.c_str(), &preset.Id.Guid, &data, &size))) {
            settings.Values.emplace_back(static_cast<UINT8*>(data), size);
            settings.Layout.String16(preset.Id.Name).U64(size);
        }
    }
    return settings;
}

ProfileHeader HeaderFor(ByteSpan values) {
    return {kProfileSignature, Crc32(ContentBytes(std::string_view(gBuildSettings.Model))),
            Cpuid(kCpuidSignatureLeaf).Eax & kCpuFamilyMask, Crc32(gSettings->Layout.bytes()), Crc32(values)};
}

Bytes JoinValues() {
    ByteWriter values;
    for (MutableByteSpan value : gSettings->Values) {
        values.Append(value);
    }
    return values.Take();
}

USER_PROFILE_RESULT ApplyProfile(ByteSpan profile) {
    ByteReader reader(profile);
    const auto header = reader.Read<ProfileHeader>();
    const ProfileHeader expected = HeaderFor(reader.rest());
    if (header.Signature != expected.Signature || header.SettingsCrc != expected.SettingsCrc) {
        return USER_PROFILE_DAMAGED;
    }
    if (header.ModelCrc != expected.ModelCrc) {
        return USER_PROFILE_OTHER_PLATFORM;
    }
    if (header.CpuFamily != expected.CpuFamily) {
        return USER_PROFILE_OTHER_CPU_FAMILY;
    }
    if (header.LayoutCrc != expected.LayoutCrc || reader.remaining() != JoinValues().size()) {
        return USER_PROFILE_OTHER_VERSION;
    }
    for (MutableByteSpan value : gSettings->Values) {
        StoreBytes(value, 0, reader.Take(value.size()));
    }
    return USER_PROFILE_APPLIED;
}

INTN EFIAPI Serialize(UINTN operation, UINTN* size, void** buffer) {
    if (operation == kUserProfileApply) {
        return ApplyProfile({static_cast<const UINT8*>(*buffer), *size});
    }
    const Bytes values = JoinValues();
    PoolBuffer profile = PoolBuffer::CopyOf(ByteWriter().Write(HeaderFor(values)).Append(values).bytes());
    *size = profile.size();
    *buffer = profile.Release();
    return 0;
}

}  // namespace

void RunUserProfilePage(ByteSpan presets) {
    if (const auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>()) {
        Settings settings = FindSettings(*services, presets);
        const ScopedValue current(gSettings, &settings);
        services->RunUserProfile(Serialize);
    }
}
