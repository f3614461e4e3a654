#pragma once
// The market on screen in the started game: what its screens reach of the application (the
// purchase module, the scene lock, the server, analytics, the profile, the routine host, the main
// queue, the market's configuration), its templates, and the map's effects queue that plays the
// main queue's effects ("SHOW_MARKET", "SHOW_DIALOG") while the map is the active screen.
#include <functional>
#include <string>

#include "app/AppContext.h"

namespace Tillbrook::Game {

class ScreenManager;

// Fills the market's services; run in the first scene once the purchase module exists.
void WireMarket(const AppContext& context);
// Runs the screen hooks on the screen module; run once the screen module exists.
void WireMapEffects(ScreenManager& screens);
// Runs the hook with the active scene's name at every change of screen.
void AddScreenHook(std::function<void(const std::string& scene)> hook);
// Clears what WireMarket and WireMapEffects set (the session ends).
void UnwireMarket();

}  // namespace Tillbrook::Game
