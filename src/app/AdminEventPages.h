#pragma once
// The developer panel's pages over the events the game has (developer builds only): each event's
// test module, made beside its event, bound to a page the panel draws.
#ifdef TILLBROOK_DEV_TOOLS
#include <functional>
#include <vector>

#include "admin/AdminEventPage.h"

namespace Tillbrook::Game {

// The pages; `closePanel` hides the panel, `showMap` shows the map again (over the screen shown, or
// anew), for the actions that show the game's own screens.
std::vector<AdminEventPage> MakeEventPages(std::function<void()> closePanel, std::function<void()> showMap);

}  // namespace Tillbrook::Game
#endif
