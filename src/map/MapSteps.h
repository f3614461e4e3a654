#pragma once
// The map's steps of features above the map (the events' badges, hints and point flights): each
// feature registers the step of its action type from its own file, and the map's factory plays it
// when an effect action of that type has its turn. A type nobody registered completes at once.
//
//   AnimationPtr FlyingPoints(MapAnimationFactory& factory, const BaseAction::ActionPtr& action);
//   const MapSteps::Registration kFlyingPoints(MyEventActionTypes::FLYING_POINTS, FlyingPoints);
//   TB_KEEP_UNIT(MyEventMapSteps)     // at the end of the file (core/KeepUnit.h)
#include <functional>
#include <memory>

#include "core/BaseAction.h"
#include "core/TypeTable.h"

namespace Tillbrook::Game {

class BaseAnimation;
class MapAnimationFactory;

// Builds the step of one effect action; the factory gives the map's context (MapAnimationFactory::
// context()) and the shared dialogs and waits. None: the step completes at once.
using MapStep = std::function<std::shared_ptr<BaseAnimation>(MapAnimationFactory& factory, const BaseAction::ActionPtr& action)>;
struct MapStepTag;
using MapSteps = TypeTable<MapStep, MapStepTag>;

}  // namespace Tillbrook::Game
