#pragma once

// The editor of the favourites: a tree of all questions beside the list of the pinned ones.
void OpenPinlistPage();
