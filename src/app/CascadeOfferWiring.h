#pragma once
// The cascade offer's services, set before the live-ops module makes its managers: its
// configuration, the profile, the catalogue, the game's reward granters for free steps, and the
// market's purchases that move a paid step on.
namespace Tillbrook::Game {

struct AppContext;

void WireCascadeOffer(const AppContext& context);

}  // namespace Tillbrook::Game
