#include "driver/wiring.h"
#include "update/flash/internet_update.h"
#include "update/internet/internet_front_end.h"
#include "update/internet/update_server.h"

void WireInternetUpdate() {
    gInternetUpdate = {
        .EnableNetworkStack = EnableNetworkStack,
        .OpenInternetUpdate = OpenInternetUpdate,
        .IsOnline = +[] { return UpdateServer::Get().IsConnected(); },
    };
}
