#pragma once
// The bee's rules in a round. One bee sits on one bee card at a time (that card cannot be played);
// its patience runs down with the player's moves (a field drop counts 1, a draw 3, a second draw in
// a row the rest), then it gets ready and on the next move flies to another free bee card chosen
// at random, freeing the one it left. When no other bee card is left on the field it pays the
// player a reward once, flies away and frees its last card. It reacts when the field or the deck
// detects a move, before the move is logged, and takes its state back with the undone moves.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseAction.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

enum class BeeStatesKey : int32_t { Begin = 0, OnCard = 1, ReadyToFly = 2, Complete = 3 };
const char* BeeStateName(BeeStatesKey key);

// The data of "BEE_FLY_ON_CARD_ANIMATION": where the flight starts and ends.
struct BeeFlightData {
  Platform::Vector3 from;
  Platform::Vector3 to;
};

class BeeMechanicRules : public BeeMechanicsModel {
 public:
  static constexpr const char* kAnalyticsName = "bee";
  static constexpr const char* kCoinsSource = "Mechanics_Bee";
  static constexpr const char* CounterValueParam = "CounterValue";
  static constexpr const char* CounterMaxParam = "CounterMax";
  static constexpr const char* IsEntryActionParam = "IsEntryActionParam";

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The reaction to a move the field or the deck detected.
  void OnDetectAction(const std::shared_ptr<BaseAction>& action);
  // Moves the bee to a random free bee card other than its own; `action` may be none (level start).
  void TryChangeTargetCard(const std::shared_ptr<BaseAction>& action);
  std::vector<CardPtr> GetNotTargetBeeCards() const;
  const CardPtr& TargetCard() const { return target_; }
  BeeStatesKey BeeState() const { return state_ ? state_->key : BeeStatesKey::Begin; }
  int32_t Counter() const { return state_ ? state_->counterValue : 0; }
  int32_t CounterMax() const { return state_ ? state_->counterMax : 0; }
  // The fly-away of a lost round.
  void ShowLoseAnimation();
  // Where the bee comes from and leaves to (the view's start point).
  void SetBeeDefaultPosition(Platform::Vector3 position) { startPosition_ = position; }
  Platform::Vector3 StartPosition() const { return startPosition_; }
  bool RewardPaid() const { return rewardPaid_; }

  // The patience a move uses: a drop 1, a draw 3, a draw right after a draw the rest.
  static int32_t CalculateCounterStep(const std::string& type, const std::string& previousType, int32_t counter, int32_t limit);

 private:
  struct State {
    BeeStatesKey key = BeeStatesKey::Begin;
    CardPtr target;
    int32_t counterMax = 0;
    int32_t counterValue = 0;
    std::string previousAction;
  };
  // What a move did to the bee, kept by the bee itself: other mechanics may rewrite the move's
  // mechanic mark before it is undone.
  struct UndoRecord {
    BeeStatesKey key = BeeStatesKey::Begin;
    bool entry = false;
    bool hasCounter = false;
    int32_t counterValue = 0;
    int32_t counterMax = 0;
  };

  void SetTargetCard(const CardPtr& card);
  void SetState(BeeStatesKey key, const std::shared_ptr<BaseAction>& action, bool restart, bool reset);
  void EnterState(State& state, bool reset);
  void ProcessInState(const std::shared_ptr<BaseAction>& action);
  bool CheckWinConditions(const std::shared_ptr<BaseAction>& action);
  void Tag(const std::shared_ptr<BaseAction>& action, const UndoRecord& record);
  UndoRecord* RecordOf(const BaseAction* action);
  void RefreshCardsLists(const std::shared_ptr<BaseAction>& action = nullptr);
  void Post(const char* type, Priority priority, std::any data = {});
  void OnTargetCardTouch();

  bool bound_ = false;
  MechanicsRoundContext context_;
  std::shared_ptr<State> state_;
  std::vector<std::shared_ptr<State>> statesStack_;
  std::vector<std::pair<std::weak_ptr<BaseAction>, UndoRecord>> records_;
  std::vector<std::weak_ptr<BaseAction>> detected_;
  CardPtr target_;
  Platform::HandlerId touchHandler_ = 0;
  std::vector<CardPtr> notTarget_;
  std::vector<CardPtr> available_;
  Platform::Vector3 startPosition_;
  Platform::HandlerId fieldHandler_ = 0;
  Platform::HandlerId deckHandler_ = 0;
  Platform::RoutineHandle flightPost_;
  bool rewardPaid_ = false;
};

}  // namespace Tillbrook::Game
