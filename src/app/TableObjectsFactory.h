#pragma once
// The game resource module's maker of table objects as this build has it: the card classes of the
// table, one per card type. The bundles carry no card templates, so cards get their looks from the
// round's view layer, which wraps this maker. Mechanic views are not part of the build yet.
#include "game/table/CardsFactory.h"
#include "resources/GameObjectsFactory.h"

namespace Tillbrook::Game {

class TableObjectsFactory : public IGameObjectsFactory, public HeadlessCardsFactory {};

}  // namespace Tillbrook::Game
