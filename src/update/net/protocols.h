#pragma once

#include "platform/modules/orva_network.h"

struct NetworkProtocols {
    ORVA_CABLE_PROTOCOL* Cable;
    ORVA_PPPOE_PROTOCOL* Pppoe;
    ORVA_DNS_PROTOCOL* Dns;
    ORVA_HTTP_PROTOCOL* Http;
    ORVA_DOWNLOAD_PROTOCOL* Download;
};

// Publishes the five interfaces on a handle of their own, the first time it is called, and returns them.
NetworkProtocols InstallNetworkProtocols();
