#pragma once
// The server's presents and support messages on the map: the postcards' feature of one visit, with
// the summary, the server, the profile, the reward granter (a present's coins as the server gave
// them, unscaled), the coin flight and the browser.
#include <memory>

namespace Tillbrook::Game {

class MapScreenFeature;
class RadevoLevelMapScreen;

// `firstVisit` is shared by the visits of one run: the support messages join the first only.
std::shared_ptr<MapScreenFeature> MakePostcardsMapFeature(RadevoLevelMapScreen& screen, const std::shared_ptr<bool>& firstVisit);

}  // namespace Tillbrook::Game
