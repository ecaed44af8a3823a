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

namespace {

// Asking with no room answers whether it exists in one call of the variable services, where reading it takes two: and
// every boot asks about each preset.
bool Exists(const VariableId& id) {
    const EFI_STATUS status = ReadVariableInto(id, {});
    return status == EFI_BUFFER_TOO_SMALL || !EFI_ERROR(status);
}

}  // namespace

void CreatePresetVariables(ByteSpan presets) {
    for (const Preset& preset : ReadPresets(presets)) {
        if (Exists(preset.Id)) {
            continue;
        }
        if (const EFI_STATUS status = WriteVariable(preset.Id, preset.Attributes, preset.Value); EFI_ERROR(status)) {
            Trace("Cannot create %s: %r", preset.Id.Name, status);
        }
    }
}
