#pragma once
// The tournaments' services, provided in the events' services bag before the live-ops module makes
// its managers: the profile, the
// start-up summary's cohorts that choose the leaderboard engine, the competitors' identity
// catalogue and rank shares, the player's rank and name, the play session, and the dice
// tournament's configurations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Tillbrook::Game {

struct AppContext;
struct TournamentBoardServices;
class BuffEventState;
class ServiceBag;
class MapScreenFeature;
class RadevoLevelMapScreen;
class RadevoEconomicManager;

// `cohorts`: the split-test groups; none: the start-up summary's. `gemHuntBuffs`: the gem hunt's
// state for the double-gems buff (GemHuntBuffState), attached when the gem hunt is made.
void WireTournaments(const AppContext& context, std::function<int32_t(std::string_view)> cohorts, ServiceBag& events,
                     std::shared_ptr<BuffEventState> gemHuntBuffs = nullptr);
// The gem hunt's run as the double-gems buff reads it.
std::shared_ptr<BuffEventState> GemHuntBuffState();
// The endless levels: the same identities, ranks and cohorts, the glade records and their own
// configurations; and the stars a round won, handed on as it is left.
// Provided after the tournaments' (it takes theirs as its base).
void WireEndlessLevels(const AppContext& context, std::function<int32_t(std::string_view)> cohorts, ServiceBag& events);
// The stars of a left round, for the endless levels while they run.
void AddEndlessPendingStars(int32_t stars);
// The master league: its configurations, the glade records and its start hint; the stars a round
// won while it runs; its badge of one map visit (none without the event).
// Provided after the tournaments' (it takes theirs as its base).
void WireMasterLeague(const AppContext& context, ServiceBag& events);
void AddMasterLeaguePendingStars(int32_t stars);
std::shared_ptr<MapScreenFeature> MakeMasterLeagueMapFeature(RadevoLevelMapScreen& screen);
// The change dialog of the player's league, shown once after a change by the map's start of screen.
std::shared_ptr<MapScreenFeature> MakeLeaguesMapFeature(RadevoLevelMapScreen& screen);
// The endless levels' badge and entry steps of one map visit (none without the event).
std::shared_ptr<MapScreenFeature> MakeEndlessLevelsMapFeature(RadevoLevelMapScreen& screen);

// What every board screen (the dice board, the slot machine) reaches of the game: the tips'
// templates, the touches that end a tip, the board's own tournament offers.
TournamentBoardServices TournamentBoardServicesOfGame();

// The duels: their configuration, the tournaments' identities and player, the level price and the
// last round; and the deal balance's strategy of duel rounds over the duels' outcome bag.
// Provided after the tournaments' (it takes theirs as its base).
void WirePvpCompetition(const AppContext& context, ServiceBag& events);
void WirePvpDeal(RadevoEconomicManager& economics);

}  // namespace Tillbrook::Game
