#pragma once

#include "setup/items/item.h"

// Appends a card for each expansion slot: its name, its picture and the graphics card in it.
void BuildGpuSurveyPage(SETUP_ITEM& list);
