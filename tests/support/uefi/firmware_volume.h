#pragma once

#include <map>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume.h"

// Firmware Volume 2 over files that tests can add and take away.
class FakeFirmwareVolume : public EFI_FIRMWARE_VOLUME2_PROTOCOL {
public:
    struct Section {
        UINT8 type;
        Bytes data;
    };
    using Files = std::map<EFI_GUID, std::vector<Section>>;

    FakeFirmwareVolume();

    // The files of a volume image.
    static Files Parse(ByteSpan image);

    // Replaces the file by one with a single section.
    void SetFile(const EFI_GUID& name, ByteSpan data, UINT8 type = EFI_SECTION_RAW) {
        files[name] = {{type, ToBytes(data)}};
    }

    Files files;

private:
    EFI_STATUS ReadFile(const EFI_GUID* name, void** buffer, UINTN* size, UINT8* type, UINT32* attributes,
                        UINT32* authentication);
    EFI_STATUS GetNextFile(void* key, UINT8* type, EFI_GUID* name, UINT32* attributes, UINTN* size);
    EFI_STATUS ReadSection(const EFI_GUID* name, UINT8 type, UINTN instance, void** buffer, UINTN* size,
                           UINT32* authentication);
};
