#pragma once
// The special-card mechanics of one round. It takes the models of the level's mechanics list, makes
// a view for each kind that has one, binds every valid model to the round, feeds every model each
// card and mechanic action the round logs and each action undo takes back (in list order, before
// any animation queue sees the action, because it subscribes first), turns the models' state
// changes into lock and close flags on the field cards, and queues the steps that let the views
// appear during the level start.
//
// The round's screen builds it before its animation queues, then calls CreateMechanics, the card
// selection's set-up, Init, and Destroy when the round closes.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/ActionManager.h"
#include "game/mechanics/BaseMechanicsModel.h"
#include "game/table/BaseCard.h"
#include "game/table/LevelModel.h"
#include "round/mechanics/MechanicsFactory.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class BaseMechanicsView;

// The model added to a round whose layout holds a wild card; it has no view and no level-file entry.
class WildCardMechanicModel : public BaseMechanicsModel {
 public:
  Mechanics MechanicsType() const override { return Mechanics::WILD_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
};

class MechanicsManager {
 public:
  // One view per kind, in the order the views were made.
  using ViewMap = std::vector<std::pair<Mechanics, Platform::Handle<BaseMechanicsView>>>;

  // Subscribes to the log's card and mechanic actions and to undo, and sets the round counters to 0.
  MechanicsManager(MechanicsRoundContext context, std::shared_ptr<IMechanicsFactory> mechanicsFactory, LevelModelPtr levelModel,
                   MechanicsParents parents);
  ~MechanicsManager();
  MechanicsManager(const MechanicsManager&) = delete;
  MechanicsManager& operator=(const MechanicsManager&) = delete;

  // Makes the views (hidden) of the valid models, appends the wild-card model when the layout has a
  // wild card, and takes the round's list of models (the level model's own list).
  void CreateMechanics();
  // Binds every valid model to the round and listens to its state changes.
  void Init(std::shared_ptr<CardsAnimationManager> cardsAnimationManager);
  // What the models may ask of the card queue; set before Init.
  void SetCardQueueWatch(CardQueueWatch watch) { context_.cardQueue = std::move(watch); }

  // The first model of the kind, or none (also before CreateMechanics).
  std::shared_ptr<BaseMechanicsModel> GetMechanicsModel(Mechanics type) const;
  // The round's models in the order they are fed (empty before CreateMechanics).
  const MechanicsList& MechanicsModels() const;
  bool HasMechanicsList() const { return mechanics_ != nullptr; }
  // The view of the kind, or none.
  BaseMechanicsView* GetView(Mechanics type) const;
  const ViewMap& MechanicsViews() const { return views_; }
  // Every live view, in map order.
  std::vector<BaseMechanicsView*> AllViews() const;

  // The level start's three steps.
  void OnCardsPlaced();
  void OnStartAnimationCompleted();
  void OnGameStart();

  void ProcessCardLockState(const CardPtr& card, bool isLockedOrClose, Mechanics mechanics, int32_t mechanicsItemId);

  // Safe to call more than once.
  void Destroy();

 private:
  void OnAddedAction(const BaseAction::ActionPtr& action);
  void OnUndoAction(const BaseAction::ActionPtr& action);
  void OnMechanicsStateChange(bool state, Mechanics mechanics, int32_t mechanicsItemId);
  void QueueViewSteps(const char* type);

  MechanicsRoundContext context_;
  std::shared_ptr<IMechanicsFactory> mechanicsFactory_;
  LevelModelPtr levelModel_;
  MechanicsParents parents_;
  MechanicsList* mechanics_ = nullptr;  // the level model's list, once CreateMechanics has run
  LevelModelPtr listOwner_;             // keeps that list alive
  ViewMap views_;
  ListenerId cardListener_ = 0;
  ListenerId mechanicListener_ = 0;
  Platform::HandlerId undoHandler_ = 0;
  std::vector<std::pair<std::weak_ptr<BaseMechanicsModel>, Platform::HandlerId>> stateHandlers_;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
