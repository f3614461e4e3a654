#pragma once
// The player's cosmetics in the started game: the cosmetics and card-back modules (under the
// application object), the card backs as rewards grant them and reward views show them, the
// settings' card backs with the shirts dialog, the round's card looks, and the player's plate with
// the customization dialog on the map.
#include <memory>

#include "ui/looks/CardLooks.h"

namespace Tillbrook::Game {

struct AppContext;
class MapScreenFeature;
class RadevoLevelMapScreen;
struct CustomizationServices;

void WireCosmetics(const AppContext& context);
// The looks of the next round's cards: the player's card back (the classic look without one).
CardLookStyle CurrentCardLooks();
// The cosmetics' part of one visit of the map (none without a HUD).
std::shared_ptr<MapScreenFeature> MakeCosmeticsMapFeature(RadevoLevelMapScreen& screen);
// What the customization dialog reaches in the running game.
CustomizationServices MakeCustomizationServices();

}  // namespace Tillbrook::Game
