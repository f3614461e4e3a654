#pragma once
// The piggy bank in the started game: its module (under the application object), the catalogue's
// question for the jar's product, the round's victory that fills the jar, and the map's presenter
// that introduces the jar and offers it when it is full.
#include <memory>

namespace Tillbrook::Game {

struct AppContext;
class MapScreenFeature;
class RadevoLevelMapScreen;

void WirePiggyBank(const AppContext& context);
// The jar's part of one visit of the map: its presenter in the map's order of popups, heard by the
// jar's badge; none while the jar is off.
std::shared_ptr<MapScreenFeature> MakePiggyBankMapFeature(RadevoLevelMapScreen& screen);

}  // namespace Tillbrook::Game
