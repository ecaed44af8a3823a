#include "update/net/dhcp_client.h"

#include "platform/hardware.h"
#include "update/net/network_child.h"

namespace {

constexpr std::chrono::milliseconds kLeaseTimeout{10'500};

enum DhcpOption : UINT8 { kSubnetMask = 1, kRouter = 3, kNameServer = 6, kParameterRequestList = 55 };

bool ReadLease(EFI_DHCP4_PROTOCOL& dhcp, DhcpLease& lease) {
    EFI_DHCP4_MODE_DATA mode{};
    if (EFI_ERROR(dhcp.GetModeData(&dhcp, &mode)) || mode.State != Dhcp4Bound) {
        return false;
    }
    lease = {mode.ClientAddress, mode.SubnetMask, mode.RouterAddress};
    Trace("DHCP lease: %a, mask %a, gateway %a", FormatIpv4(lease.Address), FormatIpv4(lease.SubnetMask),
          FormatIpv4(lease.Router));
    return true;
}

EFI_STATUS RunDhcp(EFI_DHCP4_PROTOCOL& dhcp) {
    static constexpr UINT8 kRequest[] = {kParameterRequestList, 3, kSubnetMask, kRouter, kNameServer};
    static constexpr const UINT8* kOptions[] = {kRequest};
    constexpr EFI_DHCP4_CONFIG_DATA kConfig{.OptionCount = std::size(kOptions), .OptionList = kOptions};
    Trace("DHCP: asking for a lease");
    Event completion = Event::Waitable();
    Event deadline = Event::Timeout(kLeaseTimeout);
    EFI_STATUS status = completion && deadline ? dhcp.Configure(&dhcp, &kConfig) : EFI_OUT_OF_RESOURCES;
    if (!EFI_ERROR(status)) {
        status = dhcp.Start(&dhcp, completion.get());
    }
    while (!EFI_ERROR(status) && !completion.Check()) {
        if (deadline.Check()) {
            // Otherwise the search would go on, and signal an event that is gone.
            dhcp.Stop(&dhcp);
            return EFI_TIMEOUT;
        }
        CpuPause();
    }
    return status;
}

}  // namespace

EFI_STATUS ObtainDhcpLease(EFI_HANDLE controller, DhcpLease& lease) {
    NetworkChild<EFI_DHCP4_PROTOCOL> dhcp;
    EFI_STATUS status = dhcp.Open(controller);
    if (EFI_ERROR(status) || ReadLease(*dhcp.get(), lease)) {
        return status;
    }
    status = RunDhcp(*dhcp.get());
    if (!EFI_ERROR(status) && !ReadLease(*dhcp.get(), lease)) {
        status = EFI_NO_MAPPING;
    }
    return TraceFailure("DHCP", status);
}
