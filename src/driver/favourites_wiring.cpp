#include "driver/wiring.h"
#include "setup/pages/pinlist_page.h"
#include "setup/pages/search_page.h"
#include "setup/plugins.h"
#include "setup/questions/favourites.h"

void WireFavouritesAndSearch() {
    gSetupPlugins.LoadPinlist = LoadPinlist;
    gSetupPlugins.SavePinFav = SavePinFav;
    gSetupPlugins.GetFavourites = GetFavourites;
    gSetupPlugins.OpenPinlistPage = OpenPinlistPage;
    gSetupPlugins.OpenSearchPage = OpenSearchPage;
}
