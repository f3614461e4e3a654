#pragma once
// One learning behaviour watches the round for one knowledge: it decides the moment its tip would
// help, asks the round's tutorial manager to show it, and asks to take it away again. Three
// families: timed hints of the basic rules (after the player has not moved for a while), a card
// mechanic's explanation once the cards are laid out, and tips bound to one event of a mechanic.
// The behaviours' flags only stop them asking again; the manager decides what is shown.
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAction.h"
#include "data/Knowledge.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "round/tutorial/RoundLearning.h"

namespace Tillbrook::Game {

class CardAction;
class StreakAction;

// The round's facts the behaviours judge by.
namespace RoundFacts {
bool FieldHasCards(const RoundLearningContext& c);
bool DeckHasCards(const RoundLearningContext& c);
// Some free field card can be played on the top open card.
bool FieldCardFits(const RoundLearningContext& c);
CardList FittingFieldCards(const RoundLearningContext& c);
CardPtr TopOpenCard(const RoundLearningContext& c);
bool FitsTopOpenCard(const RoundLearningContext& c, const BaseCard& card);
// A bomb all of whose covering cards are gone.
bool IsUncoveredBomb(const BaseCard& card);
}  // namespace RoundFacts

class BaseLearningBehavior {
 public:
  using ActionPtr = BaseAction::ActionPtr;
  explicit BaseLearningBehavior(const RoundLearningContext& context) : context_(context) {}
  virtual ~BaseLearningBehavior() = default;
  BaseLearningBehavior(const BaseLearningBehavior&) = delete;
  BaseLearningBehavior& operator=(const BaseLearningBehavior&) = delete;

  Platform::Event<BaseLearningBehavior*, ActionPtr, Knowledge> OnActionOfShowingWasDetected;
  Platform::Event<BaseLearningBehavior*, ActionPtr, Knowledge> OnActionOfHidingWasDetected;

  virtual void Destroy();
  virtual void SendRequestToShow(const ActionPtr& action);
  void SendRequestToHide(const ActionPtr& action);
  virtual void OnUndoAction(const ActionPtr&) {}
  virtual void OnAddedAction(const ActionPtr&) {}
  virtual void OnScreenTouched() { SendRequestToHide(GetHideAction()); }
  virtual void Approve() {}
  // The approved tip had nothing to show: the behaviour may ask again.
  virtual void NotShown() { requestOfShowingWasSent_ = false; }
  virtual bool Multiusable() const { return false; }
  virtual Knowledge KindOfKnowledge() const { return Knowledge::NONE; }
  virtual ActionPtr GetHideAction() { return nullptr; }
  bool RequestOfShowingWasSent() const { return requestOfShowingWasSent_; }

 protected:
  ActionPtr Learning(const char* type, Priority priority, std::any data = {}) const;
  const RoundLearningContext& context_;
  bool requestOfShowingWasSent_ = false;
};

// Acts after the player has left the round untouched for Delay() seconds: every move restarts
// the wait, and a wait that ends while the HUD is hidden waits again.
class TimedLearningBehavior : public BaseLearningBehavior {
 public:
  explicit TimedLearningBehavior(const RoundLearningContext& context);
  ~TimedLearningBehavior() override;
  void Destroy() override;
  void OnAddedAction(const ActionPtr& action) override;
  void OnUndoAction(const ActionPtr& action) override;
  virtual void OnCardAnimationComplete(const std::shared_ptr<CardAction>& action);
  virtual void Drop();
  virtual void TryToStart();
  virtual std::string GetNameOfStatedAction() const { return {}; }
  virtual float Delay() const;
  // The nine kinds of move and helper that restart a wait.
  static bool IsTimerType(const std::string& type);
  static bool IsMoveType(const std::string& type);

 protected:
  void StopWaiting();

 private:
  Platform::Routine DelayStart(float seconds);
  Platform::RoutineHandle waiting_;
  Platform::Subscription completion_;
  bool statedCompleted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A timed hint of the basic rules: shown once unless multi-use; its tip goes on a touch.
class RadevoLearningBehavior : public TimedLearningBehavior {
 public:
  using TimedLearningBehavior::TimedLearningBehavior;
  void Approve() override { shown_ = true; }
  void NotShown() override {
    TimedLearningBehavior::NotShown();
    shown_ = false;
  }
  ActionPtr GetHideAction() override;
  float Delay() const override;
  virtual std::string GetNameOfAction() const { return {}; }
  void TryToStart() override;

 protected:
  // The condition at the end of the wait.
  virtual bool ReadyToShow() { return false; }
  bool shown_ = false;
};

// A card mechanic's explanation once the cards are laid out, asked once.
class MechanicLearningBehaviour : public BaseLearningBehavior {
 public:
  MechanicLearningBehaviour(const RoundLearningContext& context, Knowledge knowledge, const char* showType, const char* hideType);
  ~MechanicLearningBehaviour() override;
  void Destroy() override;
  virtual void OnCardAnimationComplete(const std::shared_ptr<CardAction>& action);
  virtual CardPtr GetTarget() { return nullptr; }
  ActionPtr GetHideAction() override;
  Knowledge KindOfKnowledge() const override { return knowledge_; }

 protected:
  void AskOnce(CardPtr target);
  void StopListening() { completion_.Reset(); }
  Knowledge knowledge_;
  const char* showRulesActionType_;
  const char* hideRulesActionType_;

 private:
  Platform::Subscription completion_;
};

// The behaviour of a knowledge, made with the round's services; none for a knowledge no behaviour
// teaches.
std::unique_ptr<BaseLearningBehavior> MakeLearningBehavior(Knowledge knowledge, const RoundLearningContext& context);

}  // namespace Tillbrook::Game
