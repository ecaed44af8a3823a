#include "update/net/dhcp_client.h"

#include "platform/hardware.h"
#include "update/net/network_child.h"

namespace {

constexpr int kMaxClockChanges = 10;
constexpr std::chrono::milliseconds kPollInterval{500};

enum DhcpOption : UINT8 { kSubnetMask = 1, kRouter = 3, kNameServer = 6, kParameterRequestList = 55 };

void TraceAddress(const EFI_IPv4_ADDRESS& address) {
    Trace("    %d.%d.%d.%d\n", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

bool ReadLease(EFI_DHCP4_PROTOCOL& dhcp, DhcpLease& lease) {
    EFI_DHCP4_MODE_DATA mode{};
    if (EFI_ERROR(dhcp.GetModeData(&dhcp, &mode)) || mode.State != Dhcp4Bound) {
        return false;
    }
    lease = {mode.ClientAddress, mode.SubnetMask, mode.RouterAddress};
    Trace("Cable_Init start success:\n");
    TraceAddress(lease.Address);
    TraceAddress(lease.SubnetMask);
    TraceAddress(lease.Router);
    return true;
}

bool IsBound(EFI_DHCP4_PROTOCOL& dhcp) {
    EFI_DHCP4_MODE_DATA mode{};
    return !EFI_ERROR(dhcp.GetModeData(&dhcp, &mode)) && mode.State == Dhcp4Bound;
}

EFI_STATUS RunDhcp(EFI_DHCP4_PROTOCOL& dhcp) {
    static constexpr UINT8 kRequest[] = {kParameterRequestList, 3, kSubnetMask, kRouter, kNameServer};
    static constexpr const UINT8* kOptions[] = {kRequest};
    constexpr EFI_DHCP4_CONFIG_DATA kConfig{.OptionCount = std::size(kOptions), .OptionList = kOptions};
    if (const EFI_STATUS status = dhcp.Configure(&dhcp, &kConfig); EFI_ERROR(status)) {
        return TraceFailure("Cable_Init DHCP configurature fail -%r!\n", status);
    }
    Event completion = Event::Waitable();
    if (!completion) {
        return TraceFailure("Cable_Init create event fail -%r!\n", EFI_OUT_OF_RESOURCES);
    }
    if (const EFI_STATUS status = dhcp.Start(&dhcp, completion.get()); EFI_ERROR(status)) {
        return TraceFailure("Cable_Init start fail -%r!\n", status);
    }
    // The clock's seconds are counted as they change, so the wait ends at the eleventh change: 10 to 11 seconds.
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    UINT8 second = now.Second;
    for (int changes = 0; !completion.Check();) {
        gRT->GetTime(&now, nullptr);
        if (now.Second != second) {
            second = now.Second;
            ++changes;
        }
        if (changes > kMaxClockChanges) {
            // Otherwise the search would go on, and signal an event that is gone.
            dhcp.Stop(&dhcp);
            return TraceFailure("Cable_Init timeout fail -%r!\n", EFI_TIMEOUT);
        }
        Stall(kPollInterval);
    }
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ObtainDhcpLease(EFI_HANDLE controller, DhcpLease& lease) {
    NetworkChild<EFI_DHCP4_PROTOCOL> dhcp;
    EFI_STATUS status = dhcp.Open(controller, {.Binding = "Cable_Init create service child fail -%r!\n",
                                               .Child = "Cable_Init create service child fail -%r!\n",
                                               .Protocol = "Cable_Init open protocol fail -%r!\n"});
    if (EFI_ERROR(status)) {
        return status;
    }
    if (IsBound(*dhcp.get())) {
        Trace("Cable_Init DHCP already complete!\n");
    } else if (status = RunDhcp(*dhcp.get()); EFI_ERROR(status)) {
        return status;
    }
    // A completion without a lease is a failure: the caller would take any other result for a working address.
    return ReadLease(*dhcp.get(), lease) ? EFI_SUCCESS : EFI_NO_MAPPING;
}
