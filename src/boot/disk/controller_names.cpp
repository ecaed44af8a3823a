#include "boot/disk/controller_names.h"

#include "platform/device_path.h"
#include "platform/open_protocols.h"
#include "platform/services.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk.h"

namespace {

std::optional<std::u16string> AskDriverForName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
    using ComponentName = EFI_COMPONENT_NAME2_PROTOCOL;
    static constexpr std::pair<EFI_GUID, const CHAR8*> kQuestions[] = {
        {ComponentName::kGuid, "en-US"},
        {ComponentName::kGuid, "en"},
        {ComponentName::kVersion1Guid, "eng"},
    };
    for (const auto& [guid, language] : kQuestions) {
        auto* names = HandleProtocol<ComponentName>(driver, guid);
        const CHAR16* name = nullptr;
        if (names && !EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) && name) {
            return name;
        }
    }
    return std::nullopt;
}

bool OpenedByDriver(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& opener) {
    return (opener.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
}

bool OpenedForChild(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& opener, EFI_HANDLE child) {
    return child && (opener.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) && opener.ControllerHandle == child;
}

}  // namespace

std::optional<ControllerName> GetControllerDisplayName(EFI_HANDLE controller, EFI_HANDLE child) {
    for (const EFI_GUID& protocol : ListProtocols(controller)) {
        // Whoever opens Disk I/O is a file system, and would name that instead of the disk.
        if (protocol == EFI_DISK_IO_PROTOCOL::kGuid) {
            continue;
        }
        for (const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& opener : ListProtocolOpeners(controller, protocol)) {
            const bool for_child = OpenedForChild(opener, child);
            if (!for_child && !OpenedByDriver(opener)) {
                continue;
            }
            if (std::optional<std::u16string> name = AskDriverForName(opener.AgentHandle, controller, child)) {
                return ControllerName{std::move(*name), for_child};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> GetDeviceDisplayName(EFI_HANDLE device) {
    std::optional<ControllerName> name = GetControllerDisplayName(device, nullptr);
    const DevicePath path = DevicePath::OfHandle(device).value_or(DevicePath());
    for (size_t length = path.Nodes().size(); !name && length > 1; --length) {
        if (const EFI_HANDLE parent = path.First(length - 1).Locate(EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
            name = GetControllerDisplayName(parent, device);
        }
    }
    return name ? std::optional(std::move(name->Name)) : std::nullopt;
}
