#pragma once
// The sales in the started game: the sale module under the application object (on the game's
// clock, over the player's purchase history and the sale list), its offer dialogs, its categories
// as offer cards of the market, the offer before the market, the purchases it records, and on
// every visit of the map the refresh of the categories, the map's trigger and the categories'
// presenters, which the map's order of popups picks from.
#include <functional>
#include <memory>
#include <vector>

#include "map/RadevoLevelMapScreen.h"

namespace Tillbrook::Game {

struct AppContext;
class CoinsManager;
class CommonSaleManager;
class IStartViewPresenter;
class MarketManager;

CommonSaleManager* WireSales(const AppContext& context);
// Once the outside services exist: the categories follow the remote configuration's updates and
// the catalogue's.
void WireSalesUpdates(CommonSaleManager& sales, MarketManager* market);
// The big sale's part of one map visit: its badge slot and its presenter.
std::shared_ptr<MapScreenFeature> MakeBigSaleMapFeature(RadevoLevelMapScreen& map);

// The offers of one visit of the map (the map's makeOffers): the categories refreshed, the map's
// situations reported, the sale badges bound, and the offers made in their order with the cascade
// offer among them. The presenters stay until the map makes the next visit's, or another screen
// starts. Nothing before the sales are wired.
RadevoLevelMapScreen::Services::Offers MakeMapOffers(RadevoLevelMapScreen& map);

// The board screens' own offers (the dice board's, the slot machine's), made as the board opens:
// the map's visit ends (its offers leave the start-of-screen queue, so none of them shows over the
// board beside the board's own), the tournament offers' copies and every category are refreshed for
// the board's screen, then the tournament's offer and its last chance are made, without a badge.
// Nothing before the sales are wired.
std::vector<std::shared_ptr<IStartViewPresenter>> MakeTournamentBoardOffers();

// What a round does with its coin flow once it is made: while the main sale's discount runs, the
// helper prices it names read reduced for the whole round.
std::function<void(CoinsManager&)> RoundPriceDiscounts();

}  // namespace Tillbrook::Game
