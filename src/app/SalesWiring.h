#pragma once
// The sales in the started game: the sale module under the application object (on the game's
// clock, over the player's purchase history and the sale list), its offer dialogs, its categories
// as offer cards of the market, the offer before the market, the purchases it records, and on
// every visit of the map the refresh of the categories, the map's trigger and the categories'
// presenters.
#include <functional>

namespace Tillbrook::Game {

struct AppContext;
class CoinsManager;
class CommonSaleManager;

CommonSaleManager* WireSales(const AppContext& context);

// What a round does with its coin flow once it is made: while the main sale's discount runs, the
// helper prices it names read reduced for the whole round.
std::function<void(CoinsManager&)> RoundPriceDiscounts();

}  // namespace Tillbrook::Game
