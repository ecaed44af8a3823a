#pragma once

// Lists what has changed since setup was entered; Ok stores that list, saves and resets.
void ShowSaveAndResetDialog();

// Shows the list that the last such save stored.
void OpenLastModified();
