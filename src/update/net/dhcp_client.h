#pragma once

#include "platform/uefi/network.h"

struct DhcpLease {
    EFI_IPv4_ADDRESS Address;
    EFI_IPv4_ADDRESS SubnetMask;
    EFI_IPv4_ADDRESS Router;
};

// Takes the lease that the controller has, or asks for one. EFI_TIMEOUT after about ten seconds without a server.
EFI_STATUS ObtainDhcpLease(EFI_HANDLE controller, DhcpLease& lease);
