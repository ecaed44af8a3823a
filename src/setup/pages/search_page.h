#pragma once

// Asks for a term and lists the settings whose English prompt holds it, as rows that can be changed in place.
void OpenSearchPage();
