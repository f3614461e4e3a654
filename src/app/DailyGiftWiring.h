#pragma once
// The progressive daily gift in the started game: its module (under the application object) and,
// on every visit of the map, its badge, its presenter and, once a run, the puzzles' download.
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

}  // namespace Tillbrook::Game
