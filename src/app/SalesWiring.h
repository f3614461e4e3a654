#pragma once
// The sales in the started game: the sale module under the application object (on the game's
// clock, over the player's purchase history and the sale list), its offer dialogs, its categories
// as offer cards of the market, the offer before the market, the purchases it records, and on
// every visit of the map the refresh of the categories, the map's trigger and the categories'
// presenters.
namespace Tillbrook::Game {

struct AppContext;
class CommonSaleManager;

CommonSaleManager* WireSales(const AppContext& context);

}  // namespace Tillbrook::Game
