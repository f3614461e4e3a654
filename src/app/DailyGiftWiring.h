#pragma once
// The progressive daily gift in the started game: its module (under the application object) and,
// on every visit of the map, its badge, its presenter and, once a run, the puzzles' download.
#include <cstdint>
#include <memory>

namespace Tillbrook::Game {

struct AppContext;
class MapScreenFeature;
class RadevoLevelMapScreen;

// What the gift's map parts share across visits: the puzzles' factory (registered with the
// resource modules here), the default picture, whether this run offered the download yet.
struct DailyGiftMapState;
std::shared_ptr<DailyGiftMapState> MakeDailyGiftMapState();

void WireDailyGift(const AppContext& context);
// The gift's part of one visit of the map (none without its module).
std::shared_ptr<MapScreenFeature> MakeDailyGiftMapFeature(RadevoLevelMapScreen& screen, DailyGiftMapState& state);

// The developer panel: the gift's dialog of a chosen day (the run set to that many gifts in a row,
// nothing stamped; false without the module or weeks, or for a day below 0), and the gift suppressed
// for this run (neither shown nor badged from the next map visit on).
bool ShowTestDailyGiftDialog(int32_t day);
bool DailyGiftSuppressed();
void SuppressDailyGift(bool suppressed);

}  // namespace Tillbrook::Game
