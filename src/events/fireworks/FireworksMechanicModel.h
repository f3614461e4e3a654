#pragma once
// The fireworks in a level. Once the level start has turned the first deck card (or, when tips are
// due first, once the last of them is done), the fireworks the player holds fly one after another:
// the first two at plain field cards, the third at a special card of the highest-priority kind that
// has one a firework can take; each falls back to the other kind of card when its own has none. A
// hit card leaves the field the way its kind's selector says (most onto the open deck, as if
// tapped), logged as a drop by a firework, which undo passes over. From the level's binding until
// the last firework has landed, taps on the table do nothing and touches are locked; all three come
// back together. Using the fireworks does not spend them: the saved count follows the win streak.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ActionManager.h"
#include "data/Knowledge.h"
#include "events/fireworks/MechanicsPrioritizer.h"
#include "game/mechanics/BaseMechanicsModel.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "round/mechanics/CardSelection.h"
#include "round/mechanics/MechanicsRoundContext.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {

class CardSelectionManager;
class MechanicsManager;

enum class FireworksTarget : int32_t { Regular = 0, Mechanic = 1 };

// The data of one "FIREWORKS_LAUNCH_TO_CARD": the target, which firework it is (from 0) and how the
// card leaves the field when it lands.
struct FireworksLaunchActionModel {
  CardPtr card;
  int32_t fireworksCount = 0;
  RemovingBehaviour removingBehaviour;
};

// The data of "FIREWORKS_SHOW_BOX": how many fireworks the box holds, and what is told once the box
// has come into view (the level's "fireworksLevelStart").
struct FireworksShowBoxData {
  int32_t fireworksAmount = 0;
  std::function<void()> onShown;
};

// What the model reads of the game beyond the round.
struct FireworksRoundWorld {
  // The fireworks the player holds (the saved count).
  std::function<int32_t()> savedCount;
  // The level that teaches a mechanic kind (0: none); the door-and-key one plays without fireworks.
  std::function<int32_t(Mechanics)> learningLevelOf;
  // Whether the player has learned a knowledge (none: everything is learned).
  std::function<bool(Knowledge)> knows;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  // The learning steps other events' parts make the first firework wait for.
  std::vector<std::string> lockActions;
  // Raised with each of the round's learning steps as it completes; none: nothing is waited for.
  Platform::Event<const std::string&>* learningStepCompleted = nullptr;
  std::shared_ptr<CardSelectionManager> cardSelectionManager;
  // Dims the table's background while the model holds it; none: a round without a background.
  std::function<void(bool fadeOut, const void* holder)> fadeBackground;
};

class FireworksMechanicModel : public BaseMechanicsModel {
 public:
  static constexpr int32_t kMaxFireworks = 3;

  FireworksMechanicModel(MechanicsManager* mechanicsManager, FireworksRoundWorld world);
  ~FireworksMechanicModel() override;

  Mechanics MechanicsType() const override { return Mechanics::FIREWORKS; }
  bool ExecuteOnGameStart() const override { return true; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  // Nothing on undo: a firework's drop is not undone.
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>&) override {}
  void Destroy() override;

  int32_t FireworksLeft() const { return fireworksAmount - currentFirework; }
  int32_t LevelToSkip() const;
  // The target kind of each firework.
  static FireworksTarget TargetOf(int32_t firework) {
    return firework >= 2 ? FireworksTarget::Mechanic : FireworksTarget::Regular;
  }
  // The kinds of the level in the order the mechanic firework tries them.
  std::vector<Mechanics> SortedMechanics() const { return {_sortedMechanicsSet.begin(), _sortedMechanicsSet.end()}; }
  // The learning steps still to complete before the first launch.
  const std::vector<std::string>& PendingLearningActions() const { return _pendingLearningHideActionTypes; }
  // The launches are over for this level (taps, touches and the table restored).
  bool IsFinished() const { return finished_; }
  // The model holds the background dimmed (from the first launch to the end of the launches).
  bool HoldsBackgroundFade() const { return fadeHeld_; }
  // Told by the box's view once it has come into view: the level's fireworks are reported.
  void OnBoxShown();
  // The round's table as the model was bound to it (empty before Init).
  const MechanicsRoundContext& RoundContext() const { return context_; }

  // The learning mechanic's tip of each kind the first launch waits for, and the knowledge that
  // tells whether the player has learned it.
  static const char* LearningActionOf(Mechanics kind);
  static Knowledge KnowledgeOf(Mechanics kind);

  int32_t fireworksAmount = kMaxFireworks;
  int32_t currentFirework = 0;

 private:
  void InitLearningHideActions(int32_t localLevelId);
  void OnLearningAnimationComplete(const std::string& type);
  void OnAnimationComplete(const std::shared_ptr<BaseAction>& action);
  void TryDropCardByFirework();
  bool TryRegular();
  bool TryFindSuitableMechanicCard();
  void DropCardByFirework(const CardPtr& card, const RemovingBehaviour& behaviour);
  void OnFireworkLandedToCard(const FireworksLaunchActionModel& launch);
  void Finish();
  void ReleaseBackground();

  MechanicsManager* mechanicsManager_ = nullptr;  // only until Init: the manager owns the model
  FireworksRoundWorld world_;
  MechanicsRoundContext context_;
  bool bound_ = false;
  bool finished_ = false;
  bool touchLocked_ = false;
  bool fadeHeld_ = false;
  // Expires with the model: what the box's view calls back checks it first.
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
  const ActionTriggersSet _defaultActionTriggersSet;
  const ActionTriggersSet* _overridenActionTriggersSet = nullptr;
  std::vector<std::string> _pendingLearningHideActionTypes;
  std::set<Mechanics, MechanicsPrioritizer> _sortedMechanicsSet;
  CardSelectorSet _cardSelectors;
  Platform::HandlerId animationHandler_ = 0;
  Platform::HandlerId learningHandler_ = 0;
};

}  // namespace Tillbrook::Game
