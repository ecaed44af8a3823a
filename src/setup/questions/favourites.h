// The questions that the user has pinned. The list reaches NVRAM only through SavePinFav.
#pragma once

#include <vector>

#include "engine/database/records.h"

// Reads the stored list. Without one it takes the default favourites, unless the user has deleted them all.
void LoadPinlist();
EFI_STATUS SavePinFav();

// In the order of their addition. A record whose question is not there now is left out, but stays in the list.
std::vector<CONTROL_INFO*> GetFavourites();

// False when the question is a favourite already, or the list is full.
bool AddPinFav(const CONTROL_INFO& question);
void RemovePinFav(const CONTROL_INFO& question);
void DeleteAllPinFav();
void RecoverDefaultPinFav();
