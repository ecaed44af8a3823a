#include "engine/driver_health.h"

#include <algorithm>

#include "engine/database/setup_database.h"
#include "engine/device_path_text.h"
#include "engine/hii_strings.h"
#include "platform/modules/post_manager.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/text.h"
#include "platform/uefi/component_name.h"
#include "platform/variables.h"
#include "string_ids.h"

std::vector<DRIVER_HEALTH_NODE> gDriverHealthNodes;

namespace {

constexpr VariableId kControllerCount{u"DrvHealthCtrlCnt", Guid("58279C2D-FB19-466E-B42E-CD437016DC25")};
constexpr size_t kMaxMessages = 15;

constexpr std::u16string_view kStatusTexts[] = {
    u"Healthy", u"Repair Required", u"Configuration Required", u"Failed", u"Reconnect Required", u"Reboot Required",
};

// The driver that gDriverHealthNodes belongs to.
EFI_HANDLE gDriverHealthHandle = nullptr;

const StateReset kReset([] {
    gDriverHealthNodes.clear();
    gDriverHealthHandle = nullptr;
});

struct HealthReport {
    EFI_DRIVER_HEALTH_STATUS Status{};
    PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> Messages;
    EFI_HII_HANDLE Form = nullptr;
};

// The protocol is looked up for each call: reconnecting a controller can take it away.
EFI_STATUS GetHealthReport(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child, HealthReport& report) {
    auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
    if (!health) {
        return EFI_UNSUPPORTED;
    }
    report = {};
    EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
    const EFI_STATUS status =
        health->GetHealthStatus(health, controller, child, &report.Status, &messages, &report.Form);
    if (!EFI_ERROR(status)) {
        report.Messages.reset(messages);
    }
    return status;
}

std::optional<EFI_DRIVER_HEALTH_STATUS> GetHealthStatus(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
    HealthReport report;
    return EFI_ERROR(GetHealthReport(driver, controller, child, report)) ? std::nullopt : std::optional(report.Status);
}

bool Repair(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
    auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
    return health && !EFI_ERROR(health->Repair(health, controller, child, nullptr));
}

EFI_HANDLE FindDriver(size_t driver_index) {
    const std::vector<EFI_HANDLE> drivers = LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::kGuid);
    return driver_index < drivers.size() ? drivers[driver_index] : nullptr;
}

std::u16string WithStatus(std::u16string name, std::optional<EFI_DRIVER_HEALTH_STATUS> status) {
    return status && *status < std::size(kStatusTexts) ? Format(u"%s     %s", name, kStatusTexts[*status]) : name;
}

// What `ask` gets from the driver's Component Name 2 protocol in the first of its languages.
template <typename Ask>
std::optional<std::u16string> GetComponentName(EFI_HANDLE driver, Ask ask) {
    auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
    if (!names) {
        return std::nullopt;
    }
    const std::string_view languages = ViewOf(names->SupportedLanguages);
    const std::string first(languages.substr(0, languages.find(';')));
    const CHAR16* name = nullptr;
    return EFI_ERROR(ask(names, first.c_str(), &name)) || !name ? std::nullopt : std::optional<std::u16string>(name);
}

void EnumerateDriverHealthControllers() {
    const std::vector<EFI_HANDLE> handles = LocateAllHandles();
    const auto add = [](EFI_HANDLE controller, EFI_HANDLE child) {
        if (const auto status = GetHealthStatus(gDriverHealthHandle, controller, child)) {
            gDriverHealthNodes.push_back({controller, child, *status});
        }
    };
    for (const EFI_HANDLE controller : handles) {
        add(controller, nullptr);
        for (const EFI_HANDLE child : handles) {
            add(controller, child);
        }
    }
}

UINT8 ShowHealthBox(const std::u16string& message, MSGBOX_TYPE type) {
    UINT8 button = kNoButton;
    LocateProtocol<POST_MANAGER_PROTOCOL>()->DisplayMsgBox(GetEngineString(kStrDriverHealth).c_str(), message.c_str(),
                                                           type, &button);
    return button;
}

bool AskToProceed(EFI_STRING_ID question) {
    return ShowHealthBox(GetEngineString(question), MSGBOX_TYPE_OK_CANCEL) == kFirstButton;
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
    std::u16string text;
    for (size_t i = 0; messages && i < kMaxMessages && messages[i].HiiHandle; ++i) {
        if (messages[i].StringId == kNoString) {
            continue;
        }
        if (const std::optional<std::u16string> line = GetHiiString(messages[i].HiiHandle, messages[i].StringId)) {
            text += *line + u'\n';
        }
    }
    ShowHealthBox(text, MSGBOX_TYPE_OK);
}

void LinkToConfigurationForm(CONTROL_INFO& control, EFI_HII_HANDLE form) {
    const auto page = std::ranges::find(gPageList, form, &PAGE_INFO::HiiHandle);
    if (page != gPageList.end()) {
        control.DestPageId = page->PageId;
        page->Flags &= ~kPageHidden;
        page->ParentPageId = control.PageId;
    }
}

// A controller that asks for configuration leads to the form its driver names; without one there is nothing to show.
void OfferConfigurationForm(CONTROL_INFO& control, const HealthReport& report) {
    if (report.Form) {
        ShowDriverHealthMessages(report.Messages.get());
        LinkToConfigurationForm(control, report.Form);
    }
}

void ReportOnController(const DRIVER_HEALTH_NODE& node) {
    HealthReport report;
    if (!EFI_ERROR(GetHealthReport(gDriverHealthHandle, node.Controller, node.Child, report))) {
        ShowDriverHealthMessages(report.Messages.get());
    }
}

void ConfigureController(CONTROL_INFO& control, const DRIVER_HEALTH_NODE& node) {
    HealthReport report;
    if (!EFI_ERROR(GetHealthReport(gDriverHealthHandle, node.Controller, node.Child, report))) {
        OfferConfigurationForm(control, report);
    }
}

void RepairController(CONTROL_INFO& control, const DRIVER_HEALTH_NODE& node) {
    HealthReport report;
    if (!Repair(gDriverHealthHandle, node.Controller, node.Child) ||
        EFI_ERROR(GetHealthReport(gDriverHealthHandle, node.Controller, node.Child, report))) {
        return;
    }
    if (report.Status == EfiDriverHealthStatusConfigurationRequired) {
        OfferConfigurationForm(control, report);
    } else {
        ShowDriverHealthMessages(report.Messages.get());
    }
}

void RepairAllAndReboot() {
    for (const DRIVER_HEALTH_NODE& node : std::exchange(gDriverHealthNodes, {})) {
        if (node.Status == EfiDriverHealthStatusRepairRequired) {
            Repair(gDriverHealthHandle, node.Controller, node.Child);
        }
    }
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Who has opened a protocol of the handle as its driver or for a child.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ListDriverOpens(EFI_HANDLE handle) {
    EFI_GUID** protocols = nullptr;
    UINTN protocol_count = 0;
    if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, &protocols, &protocol_count))) {
        return {};
    }
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens;
    for (const EFI_GUID* protocol : std::span(protocols, protocol_count)) {
        EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
        UINTN entry_count = 0;
        if (!EFI_ERROR(gBS->OpenProtocolInformation(handle, protocol, &entries, &entry_count))) {
            opens.insert(opens.end(), entries, entries + entry_count);
            FreePoolAndClear(&entries);
        }
    }
    FreePoolAndClear(&protocols);
    std::erase_if(opens, [](const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& open) {
        return (open.Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)) == 0;
    });
    return opens;
}

// Each handle is searched once, since drivers may open one another's protocols in a circle.
bool IsRelatedToHealthDriver(EFI_HANDLE device) {
    std::vector<EFI_HANDLE> handles = LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::kGuid);
    for (size_t next = 0; next < handles.size(); ++next) {
        for (const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& open : ListDriverOpens(handles[next])) {
            if (open.AgentHandle == device || open.ControllerHandle == device) {
                return true;
            }
            if (std::ranges::count(handles, open.AgentHandle) == 0) {
                handles.push_back(open.AgentHandle);
            }
        }
    }
    return false;
}

}  // namespace

std::optional<std::u16string> GetDriverHealthDriverName(size_t driver_index) {
    const EFI_HANDLE driver = FindDriver(driver_index);
    if (!driver) {
        return std::nullopt;
    }
    std::optional<std::u16string> name = GetComponentName(driver, [](auto* names, const CHAR8* language, auto out) {
        return names->GetDriverName(names, language, out);
    });
    if (!name) {
        const std::optional<DevicePath> path = DevicePath::OfHandle(driver);
        if (!path) {
            return Format(u"Driver At Handle %x", reinterpret_cast<UINTN>(driver));
        }
        name = DevicePathToText(*path);
    }
    return WithStatus(*name, GetHealthStatus(driver, nullptr, nullptr));
}

EFI_STATUS RefreshDriverHealthControllers(size_t driver_index) {
    gDriverHealthNodes.clear();
    gDriverHealthHandle = FindDriver(driver_index);
    if (gDriverHealthHandle) {
        EnumerateDriverHealthControllers();
    }
    return WriteVariableAs(kControllerCount, kVolatileBootOnly, UINT64{gDriverHealthNodes.size()});
}

std::optional<std::u16string> GetDriverHealthControllerName(size_t node_index) {
    if (node_index >= gDriverHealthNodes.size()) {
        return std::nullopt;
    }
    DRIVER_HEALTH_NODE& node = gDriverHealthNodes[node_index];
    const auto status = GetHealthStatus(gDriverHealthHandle, node.Controller, node.Child);
    if (!status) {
        return std::nullopt;
    }
    node.Status = *status;
    const std::optional<std::u16string> name =
        GetComponentName(gDriverHealthHandle, [&](auto* names, const CHAR8* language, auto out) {
            return names->GetControllerName(names, node.Controller, node.Child, language, out);
        });
    return WithStatus(name.value_or(Format(u"Controller %x Child %x", reinterpret_cast<UINTN>(node.Controller),
                                           reinterpret_cast<UINTN>(node.Child))),
                      status);
}

void ProcessDriverHealthItem(CONTROL_INFO& control, size_t node_index) {
    if (node_index >= gDriverHealthNodes.size() || !LocateProtocol<POST_MANAGER_PROTOCOL>()) {
        return;
    }
    const DRIVER_HEALTH_NODE node = gDriverHealthNodes[node_index];
    switch (node.Status) {
    case EfiDriverHealthStatusHealthy:
    case EfiDriverHealthStatusFailed:
        ReportOnController(node);
        break;
    case EfiDriverHealthStatusRepairRequired:
        RepairController(control, node);
        break;
    case EfiDriverHealthStatusConfigurationRequired:
        ConfigureController(control, node);
        break;
    case EfiDriverHealthStatusReconnectRequired:
        if (AskToProceed(kStrReconnectControllerQuestion)) {
            gBS->DisconnectController(node.Controller, nullptr, nullptr);
            gBS->ConnectController(node.Controller, nullptr, nullptr, true);
        }
        break;
    case EfiDriverHealthStatusRebootRequired:
        if (AskToProceed(kStrRebootQuestion)) {
            RepairAllAndReboot();
        }
        break;
    }
}

EFI_STATUS CheckBootDeviceHealth(const EFI_DEVICE_PATH_PROTOCOL* path) {
    EFI_HANDLE device = nullptr;
    if (const EFI_STATUS status = gBS->LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, &device);
        EFI_ERROR(status)) {
        return status;
    }
    if (!IsRelatedToHealthDriver(device)) {
        return EFI_UNSUPPORTED;
    }
    HealthReport report;
    if (const EFI_STATUS status = GetHealthReport(device, device, nullptr, report); EFI_ERROR(status)) {
        return status;
    }
    if (!IsProtocolInstalled(EFI_FORM_BROWSER2_PROTOCOL::kGuid)) {
        return EFI_NOT_FOUND;
    }
    if (report.Status == EfiDriverHealthStatusRepairRequired && !Repair(device, device, nullptr)) {
        return EFI_UNSUPPORTED;
    }
    return GetHealthStatus(device, device, nullptr) == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
