#include "board/modules/forms/presets.h"

#include "platform/status_code.h"

std::vector<Preset> ReadPresets(ByteSpan presets) {
    std::vector<Preset> list;
    for (ByteReader reader(presets); !reader.AtEnd();) {
        Preset preset;
        preset.Id.Guid = reader.Read<EFI_GUID>();
        preset.Attributes = reader.U32();
        const UINT32 size = reader.U32();
        preset.Id.Name = reader.String16();
        preset.Value = reader.Take(size);
        if (reader.ok()) {
            list.push_back(std::move(preset));
        }
    }
    return list;
}

void CreatePresetVariables(ByteSpan presets) {
    for (const Preset& preset : ReadPresets(presets)) {
        if (ReadVariable(preset.Id)) {
            continue;
        }
        if (const EFI_STATUS status = WriteVariable(preset.Id, preset.Attributes, preset.Value); EFI_ERROR(status)) {
            Trace("Cannot create %s: %r", preset.Id.Name, status);
        }
    }
}
