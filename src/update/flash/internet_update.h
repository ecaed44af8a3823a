#pragma once

#include "setup/plug.h"

// What the flash utility asks of its internet front end.
struct INTERNET_UPDATE {
    // False when the network stack is off and the user wants it to stay so.
    Plug<bool()> EnableNetworkStack;
    Plug<void()> OpenInternetUpdate;
    Plug<bool()> IsOnline;
};

extern INTERNET_UPDATE gInternetUpdate;
