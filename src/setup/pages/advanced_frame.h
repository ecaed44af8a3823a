// The main screen: a tab for each top-level page of the engine, the rows of the open page, its help and the monitor.
#pragma once

#include <optional>
#include <set>

#include "engine/database/records.h"
#include "setup/items/page_table.h"

// Builds gRun.AdvancedFrame.
void InitAdvancedFrame();

// Makes the frame the current page and opens the start tab, or else the first one. False when there is no tab.
bool ShowStartTab();

// Makes the frame the current page again, as it was left.
void ReturnToAdvancedFrame();

// Opens an engine page under its tab. A page that cannot be shown changes nothing.
void OpenTabPage(UINT16 page_id);

// Follows a link from the page that holds it: going back from the destination returns there.
void OpenSubPage(UINT16 source, UINT16 page_id);

// Shows the frame with the question's page open and the focus on it.
void GoToQuestion(const CONTROL_INFO& question);

// Builds the open page's rows anew: for when the favourites, the entries of a template or the formsets have changed.
void RebuildTabPage();
// Whether the open tab page would come out otherwise if it were built again after the pages were changed.
bool TabPageShowsAnyOf(const std::set<UINT16>& changed_pages);

// The header row's button: back as Esc goes, but a top-level page has nothing above it to go back to.
void OnSubPageHeader();

// The button that shows and hides the on-screen keyboard.
const SETUP_ITEM* FindInputPanelButton();

// Puts a question's help into the frame's help line, or takes it away.
void ShowRowHelp(std::optional<TextSource> help);
