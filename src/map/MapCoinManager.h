#pragma once
// The map's coins: every coins-view notice of the ledger becomes a "TO_CHANGE_AMOUNT_OF_COINS"
// action on the main queue, so that the counter moves in turn with the map's other actions; the
// map's coin queue plays those actions onto the HUD's counter.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "round/animation/BaseAnimationManager.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class CurrencyAction;
class GUICoinsCounterManager;
struct Currency;

class MapCoinManager {
 public:
  MapCoinManager(ActionManager* actionManager, AccountantManager* ledger);
  ~MapCoinManager();
  MapCoinManager(const MapCoinManager&) = delete;
  MapCoinManager& operator=(const MapCoinManager&) = delete;
  void Destroy();

 private:
  void OnNeedUpdateCoinsView(const Currency* currency);
  ActionManager* actionManager_;
  Platform::Handle<Platform::Component> ledger_;
  Platform::HandlerId subscription_ = 0;
};

// Turns a coin change into the counter's move: the counter shows the new balance.
class MapCoinAnimationFactory : public IAnimationFactory {
 public:
  explicit MapCoinAnimationFactory(Platform::Handle<GUICoinsCounterManager> counter) : counter_(std::move(counter)) {}
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override { counter_ = {}; }

 private:
  Platform::Handle<GUICoinsCounterManager> counter_;
};

class CoinsAnimationManager : public BaseAnimationManager<CurrencyAction> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

}  // namespace Tillbrook::Game
