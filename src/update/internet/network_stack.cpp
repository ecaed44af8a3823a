#include "update/internet/network_stack.h"

#include "boot/post/restart_markers.h"
#include "engine/engine_state.h"
#include "platform/setup_bytes.h"

namespace {

struct StoredByte {
    VariableId Variable;
    size_t Offset;

    std::optional<UINT8> Read() const { return Load<UINT8>(ReadVariable(Variable).value_or(Bytes()), Offset); }

    EFI_STATUS Write(UINT8 value) const {
        Bytes data;
        UINT32 attributes = 0;
        if (const EFI_STATUS status = ReadVariable(Variable, data, &attributes); EFI_ERROR(status)) {
            return status;
        }
        return Store(data, Offset, value) ? WriteVariable(Variable, attributes, data) : EFI_BAD_BUFFER_SIZE;
    }
};

constexpr StoredByte kStackEnabled{{kNetworkStackEnabled.Variable, Guid("D1405D16-7AFC-4695-BB12-41459D3695A2")},
                                   kNetworkStackEnabled};
constexpr StoredByte kCsmEnabled{kSetupVariable, kSetupCsmMode};
constexpr StoredByte kNetworkBootPolicy{kSetupVariable, kSetupNetworkBootPolicy};
constexpr UINT8 kUefiDriverFirst = 6;

}  // namespace

bool IsNetworkStackOn() {
    // With the compatibility module on, the controller's UEFI driver runs only when the policy asks for it.
    return kStackEnabled.Read() == 1 && (kCsmEnabled.Read() != 1 || kNetworkBootPolicy.Read() == kUefiDriverFirst);
}

EFI_STATUS SwitchNetworkStackOn() {
    EFI_STATUS status = kStackEnabled.Write(1);
    if (!EFI_ERROR(status) && kNetworkBootPolicy.Read()) {
        status = kNetworkBootPolicy.Write(kUefiDriverFirst);
    }
    return EFI_ERROR(status) ? status : WriteVariableAs<UINT8>(kFirmwareUpdateMarker, kPersistentBootOnly, 1);
}
