#pragma once
// What another feature puts on the map for one visit (the star wheel, the harvest, the menu and the
// tips): made once the HUD, the mover and the queues of the visit exist, dropped when the visit
// ends. The map's entry pass tells every feature its points in the pass's order, so that what a
// feature queues lands in its place among the glade's steps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAction.h"
#include "platform/engine/Math.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class Button;
}

namespace Tillbrook::Game {

class IBaseDialogMediator;
class IStartViewPresenter;
class UserGladeData;

// The points of the entry pass a feature may act at.
enum class MapEntryPoint {
  // The round's stars are on their way into the glade (the glade-progress lesson comes here).
  GladeProgressQueued,
  // The glade's story at its middle and at its end (the pass's glade, its spotlight target).
  MiddleNarrative,
  EndNarrative,
  // No round was played since the last visit: the wheel badge shows its stars.
  WheelProgress,
  // A won round: the piggy bank's deposit flies in.
  PiggyDeposit,
  // The events' badges and hints, after a round and without one.
  LiveOpsAfterRound,
  LiveOpsWithoutRound,
  // Every feature, at the end of every pass.
  EnterLevelMap,
};

struct MapEntryPass {
  bool roundFinished = false;
  bool victory = false;
  int32_t pendingStars = 0;
  int32_t gladeId = 0;
  Platform::Vector3 spotlightTarget{};
};

// The harvest as the entry pass drives it.
class IMapHarvest {
 public:
  virtual ~IMapHarvest() = default;
  virtual void ShowHarvestProgress(bool idle, const std::string& progressContext) = 0;
  // Whether the set-up of this visit completed a glade.
  virtual bool WasGladeCompleted() const = 0;
  // The dialog of a completed glade with its final rewards.
  virtual std::shared_ptr<IBaseDialogMediator> GetGladeCompletedDialogMediator(
      const std::shared_ptr<UserGladeData>& userGladeData) = 0;
  virtual void TryCollectHarvest() = 0;
  // The harvest button while it is on the HUD (none otherwise), and its lesson's ready look.
  virtual Platform::Button* HarvestButton() const { return nullptr; }
  // Whether the harvest can be gathered now by the clock (not by the lesson's opening of it).
  virtual bool IsHarvestReady() const { return false; }
  virtual void ShowOnLearning() {}
};

class MapScreenFeature {
 public:
  virtual ~MapScreenFeature() = default;
  // Start-of-screen presenters, queued after the map's own, in this order.
  virtual std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() { return {}; }
  // Presenters that take their class's place in the order of the map's popups, where the order
  // picks one of a group (the full piggy bank or an offer), instead of keeping a queued place.
  virtual std::vector<std::shared_ptr<IStartViewPresenter>> PlacedPresenters() { return {}; }
  // The step of a queued action this feature plays, or none (asked before the map's own steps).
  virtual AnimationPtr CreateAnimation(const BaseAction::ActionPtr&) { return nullptr; }
  // The harvest, when this feature is it.
  virtual IMapHarvest* Harvest() { return nullptr; }
  // The player chose another language while the map shows: the feature's own texts follow at once.
  virtual void OnLanguageChanged() {}
  virtual void OnEntryPass(MapEntryPoint, const MapEntryPass&) {}
  virtual void Destroy() {}
};

}  // namespace Tillbrook::Game
