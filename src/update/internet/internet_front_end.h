// The "via Internet" branch of the update utility.
#pragma once

// True when the network drivers run. Otherwise it offers to switch them on, and resets the machine for that.
bool EnableNetworkStack();

// Connects unless the link is still up, and offers the server's newest image when it is newer than this one.
void OpenInternetUpdate();
