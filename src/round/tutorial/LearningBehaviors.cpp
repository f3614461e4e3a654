/*
 * Decides when each tip of a round is asked for and when it is taken away; drawing the tips is
 * left to the steps that answer the action types sent from here. MakeLearningBehavior turns a
 * Knowledge value into one behaviour, which then listens to the completed steps of the card or
 * streak queue, to added and undone actions, or to both. Timed hints wait after a move and test
 * ReadyToShow when the wait ends, mechanic rules are mostly asked for when the lay-out completes,
 * and the rest follow events of their mechanic. Requests leave through SendRequestToShow and
 * SendRequestToHide, which share a flag so that a hide without a show goes nowhere.
 */
#include "round/tutorial/LearningBehaviors.h"

#include <algorithm>

#include "economy/ShowMarket.h"
#include "game/boosters/BoosterActionTypes.h"
#include "game/cards/CardActionTypes.h"
#include "game/learning/LearningRules.h"
#include "game/mechanics/BasketMechanic.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/BombCardMechanic.h"
#include "game/mechanics/CurtainsMechanic.h"
#include "game/mechanics/CurtainsRandomMechanic.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MovingPatternMechanic.h"
#include "game/mechanics/MultirankCardMechanic.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/mechanics/OnlysuitCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/PendingActionKinds.h"
#include "round/endround/StreakAction.h"
#include "round/endround/StreakAnimationManager.h"
#include "round/mechanics/BeeMechanicRules.h"
#include "round/mechanics/LockMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

using K = Knowledge;
using ActionPtr = BaseAction::ActionPtr;

// ---- the round's facts ----

namespace RoundFacts {
bool FieldHasCards(const RoundLearningContext& c) { return c.cards && c.cards->HasAnyCards(TypesOfCardPlaces::FIELD); }
bool DeckHasCards(const RoundLearningContext& c) { return c.cards && c.cards->HasAnyCards(TypesOfCardPlaces::DECK); }
// An empty open deck gives an empty list before the unlocked cards are asked. FieldCardFits is
// therefore false both when nothing fits and when there is no open card, and hints that need a
// stuck player accept either case.
CardList FittingFieldCards(const RoundLearningContext& c) {
  if (!c.unlocked || !c.cards || !c.cards->HasAnyCards(TypesOfCardPlaces::OPEN_DECK)) return {};
  return c.unlocked->GetAvailableNeighborCardsForHand();
}
bool FieldCardFits(const RoundLearningContext& c) { return !FittingFieldCards(c).empty(); }
CardPtr TopOpenCard(const RoundLearningContext& c) {
  CardPtr top;
  return c.cards && c.cards->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) ? top : nullptr;
}
// Cards are compared by address, so this asks about this very card object and not about another
// card of the same rank or suit.
bool FitsTopOpenCard(const RoundLearningContext& c, const BaseCard& card) {
  for (const auto& fit : FittingFieldCards(c))
    if (fit.get() == &card) return true;
  return false;
}
// A card is uncovered when each of its locks has been removed. With two locks and one removed, 2
// == 1 fails and the card is still covered; with both removed it is free. A card that never had a
// lock passes as 0 == 0.
bool IsUncoveredBomb(const BaseCard& card) {
  const auto& m = card.Model();
  return m && m->cardType == CARD_TYPE::BOMB_CARD && m->lockedBy.size() == m->removedLocks.size();
}
}  // namespace RoundFacts

namespace {
using namespace RoundFacts;

CardList FieldCards(const RoundLearningContext& c) { return c.cards ? c.cards->CopyCards(TypesOfCardPlaces::FIELD) : CardList{}; }
bool Free(const BaseCard& card) { return card.Model() && card.Model()->lockedBy.size() == card.Model()->removedLocks.size(); }
bool IsType(const BaseCard& card, CARD_TYPE type) { return card.Model() && card.Model()->cardType == type; }
// Walks the field in the order the storage gives and stops at the first match, so with several
// matches the tip's target depends on that order. The test f is called with present cards only,
// and no match gives nullptr.
template <class F>
CardPtr FirstField(const RoundLearningContext& c, F&& f) {
  for (const auto& card : FieldCards(c))
    if (BaseCard::IsPresent(card) && f(*card)) return card;
  return nullptr;
}
// The left side is a std::string, so the text is compared and not the pointers.
bool In(const std::string& type, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (type == t) return true;
  return false;
}
// A null target is allowed and is passed on as it is. Without a callback the tip has nothing to
// call back, which suits tips that a move or an event closes instead of a touch.
ShowTipToTargetData TipAt(CardPtr target, std::function<void(Knowledge)> callback = nullptr) {
  ShowTipToTargetData data;
  data.targetCard = std::move(target);
  data.callback = std::move(callback);
  return data;
}
}  // namespace

// ---- bases ----

ActionPtr BaseLearningBehavior::Learning(const char* type, Priority priority, std::any data) const {
  return std::make_shared<LearningActions>(std::move(data), KindOfKnowledge(), type, priority);
}

void BaseLearningBehavior::Destroy() { OnActionOfHidingWasDetected.Clear(); }

// The flag is set before the event is raised, so a handler that asks for the hide at once, while
// still inside Invoke, is not turned away by the check in SendRequestToHide.
void BaseLearningBehavior::SendRequestToShow(const ActionPtr& action) {
  requestOfShowingWasSent_ = true;
  OnActionOfShowingWasDetected.Invoke(this, action, KindOfKnowledge());
}

// Callers may ask for a hide as often as they like: the first one after a show passes and clears
// the flag, and later ones return here. LearningOfBeeMechanicLastCard relies on this, as it asks
// at each Drop.
void BaseLearningBehavior::SendRequestToHide(const ActionPtr& action) {
  if (!requestOfShowingWasSent_) return;
  requestOfShowingWasSent_ = false;
  OnActionOfHidingWasDetected.Invoke(this, action, KindOfKnowledge());
}

// The callback holds a raw this, so the subscription must not outlive the object; Destroy ends it
// earlier. Without a card queue nothing is subscribed, and Drop then skips its check for the
// stated action, so the hint can still be armed by moves.
TimedLearningBehavior::TimedLearningBehavior(const RoundLearningContext& context) : BaseLearningBehavior(context) {
  if (context.cardQueue)
    completion_ = context.cardQueue->onNotifierOfAnimationComplete.Subscribe(
        [this](const std::shared_ptr<CardAction>& a) { OnCardAnimationComplete(a); });
}

TimedLearningBehavior::~TimedLearningBehavior() { StopWaiting(); }

void TimedLearningBehavior::Destroy() {
  BaseLearningBehavior::Destroy();
  StopWaiting();
  completion_.Reset();
}

// The plain moves, without the boosters. LearningOfUseBoosters and the repeated hints test this
// list directly, so a type added here restarts their waits as well as those of every hint using
// IsTimerType.
bool TimedLearningBehavior::IsMoveType(const std::string& type) {
  return In(type, {CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
                   CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, CardActionTypes::GET_WILD_CARD,
                   CardActionTypes::ADD_CARDS_TO_DECK, CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD});
}

bool TimedLearningBehavior::IsTimerType(const std::string& type) {
  return IsMoveType(type) || In(type, {BoosterActionTypes::APPLY_BOOSTER_WILDCARD, BoosterActionTypes::APPLY_BOOSTER_TORNADO,
                                       BoosterActionTypes::ADD_BOOSTER_TORNADO});
}

// Reacts once, to the step named by GetNameOfStatedAction; an empty name turns this off.
// statedCompleted_ must be set before Drop is called, or Drop would still see the stated step as
// outstanding and start no wait.
void TimedLearningBehavior::OnCardAnimationComplete(const std::shared_ptr<CardAction>& action) {
  const std::string stated = GetNameOfStatedAction();
  if (!action || stated.empty() || action->type != stated) return;
  completion_.Reset();
  statedCompleted_ = true;
  Drop();
}

// Each such move starts the wait afresh. With a delay of 5 seconds, say, and a move after 3, the
// hint is tried at 8 seconds and not at 5, so it comes up only when the player pauses.
void TimedLearningBehavior::OnAddedAction(const ActionPtr& action) {
  if (action && IsTimerType(action->type)) Drop();
}

void TimedLearningBehavior::OnUndoAction(const ActionPtr& action) {
  if (action && IsTimerType(action->type)) Drop();
}

float TimedLearningBehavior::Delay() const { return LearningRules::DELAY_OF_TIMED_TIP; }

void TimedLearningBehavior::StopWaiting() {
  waiting_.Stop();
  waiting_ = {};
}

// The old wait is stopped before anything else, even when no new one follows, so a behaviour never
// has two waits running. The method is virtual, and a subclass can hook on to each restart through
// it.
void TimedLearningBehavior::Drop() {
  StopWaiting();
  // A wait that the end of the deal starts does not run before it: a booster put in place during
  // the deal is no move of the player's, and its tip would come up over cards still being dealt
  // and hold the one tip shown at a time from the mechanic's own lesson.
  if (context_.cardQueue && !statedCompleted_ && !GetNameOfStatedAction().empty()) return;
  waiting_ = StartOnHost(context_.host, DelayStart(Delay()));
}

// The wait runs on the host and can end after the behaviour is gone. The weak pointer is a local
// of the coroutine, so it can be tested after the wait without touching this; the members may be
// used only once that test has passed.
Platform::Routine TimedLearningBehavior::DelayStart(float seconds) {
  std::weak_ptr<bool> alive = alive_;
  co_await Platform::Seconds{seconds};
  if (alive.expired()) co_return;
  TryToStart();
}

// The base asks for nothing and merely waits again while the HUD is hidden. With the HUD shown, or
// with no hudShown function set, the wait ends here and the next move has to start another.
void TimedLearningBehavior::TryToStart() {
  if (context_.hudShown && !context_.hudShown()) Drop();
}

// The timed hints share this one hide type, which is also why RepeatedRadevoBehavior can treat it
// as the close of any of them.
ActionPtr RadevoLearningBehavior::GetHideAction() {
  return Learning(TutorialActionTypes::TRY_TO_HIDE_RADEVO_HINT, Priority::MINOR);
}

float RadevoLearningBehavior::Delay() const { return LearningRules::RADEVO_DELAY; }

// One try per wait. If the HUD shows but ReadyToShow fails, nothing is polled: the hint stays
// quiet until a move restarts the wait. A hidden HUD skips the readiness test, and the base call
// at the end starts the wait again.
void RadevoLearningBehavior::TryToStart() {
  const std::string type = GetNameOfAction();
  // Asked only while the HUD shows: otherwise the base waits again.
  if ((!context_.hudShown || context_.hudShown()) && !type.empty() && ReadyToShow())
    SendRequestToShow(std::make_shared<LearningActions>(std::any{}, KindOfKnowledge(), type, Priority::MAJOR));
  TimedLearningBehavior::TryToStart();
}

// The two action types are kept as plain pointers, so they must point at strings that outlive the
// behaviour, as the MechanicActionTypes constants do. The callback calls a virtual method, so
// subclasses change the reaction by overriding OnCardAnimationComplete and need no subscription of
// their own.
MechanicLearningBehaviour::MechanicLearningBehaviour(const RoundLearningContext& context, Knowledge knowledge,
                                                     const char* showType, const char* hideType)
    : BaseLearningBehavior(context), knowledge_(knowledge), showRulesActionType_(showType), hideRulesActionType_(hideType) {
  if (context.cardQueue)
    completion_ = context.cardQueue->onNotifierOfAnimationComplete.Subscribe(
        [this](const std::shared_ptr<CardAction>& a) { OnCardAnimationComplete(a); });
}

MechanicLearningBehaviour::~MechanicLearningBehaviour() { completion_.Reset(); }

void MechanicLearningBehaviour::Destroy() {
  BaseLearningBehavior::Destroy();
  completion_.Reset();
}

// Waits for the end of the lay-out, since the cards a tip may point at are in place by then.
// Listening stops before the request goes out, which is what makes it a single request. A null
// target does not hold it back.
void MechanicLearningBehaviour::OnCardAnimationComplete(const std::shared_ptr<CardAction>& action) {
  if (!action || action->type != CardActionTypes::PREPARING_IS_COMPLETED) return;
  StopListening();
  AskOnce(GetTarget());
}

// Nothing in here prevents a second request; the callers see to that by no longer listening or by
// a flag of their own. The callback holds a raw this, so it may run only while the behaviour is
// alive.
void MechanicLearningBehaviour::AskOnce(CardPtr target) {
  SendRequestToShow(
      Learning(showRulesActionType_, Priority::MINOR, TipAt(std::move(target), [this](Knowledge) { OnScreenTouched(); })));
}

ActionPtr MechanicLearningBehaviour::GetHideAction() { return Learning(hideRulesActionType_, Priority::MINOR); }

// ---- the timed hints of the basic rules ----

namespace {

// A hint whose wait also starts when the level's cards are laid out.
class StatedRadevoBehavior : public RadevoLearningBehavior {
 public:
  using RadevoLearningBehavior::RadevoLearningBehavior;
  // Naming the stated step does two things: its completion starts the first wait, and until then
  // Drop starts none, whatever is added during the deal.
  std::string GetNameOfStatedAction() const override { return CardActionTypes::PREPARING_IS_COMPLETED; }
};

// The hint for a player who makes no first move. The lay-out starts its wait, and once shown_ is
// set the readiness test fails for good.
class LearningOfFirstCardDropping : public StatedRadevoBehavior {
 public:
  using StatedRadevoBehavior::StatedRadevoBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_DROP_FIRST_CARD; }
  float Delay() const override { return LearningRules::DELAY_OF_TIMED_TIP; }
  std::string GetNameOfAction() const override { return CardActionTypes::DROPPING_FIRST_CARD; }
  bool ReadyToShow() override { return !shown_ && FieldHasCards(context_); }
};

// Has no stated step here, so a move has to start the wait. Zero pending coins, or no function to
// ask for them, keeps the hint back, as does an empty field.
class LearningOfSafe : public RadevoLearningBehavior {
 public:
  using RadevoLearningBehavior::RadevoLearningBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_SAFE; }
  std::string GetNameOfAction() const override { return FXAction::SHOW_SAFE; }
  bool ReadyToShow() override {
    return context_.pendingCoins && context_.pendingCoins() > 0 && !shown_ && FieldHasCards(context_);
  }
};

// Watches the streak's steps as they are shown.
class StreakObserver : public RadevoLearningBehavior {
 public:
  // Only SHOW_POINT steps are passed on. The subscription is made while the derived part is not
  // yet built, and Observe is pure virtual here, so a step must not be delivered before
  // construction has ended.
  explicit StreakObserver(const RoundLearningContext& context) : RadevoLearningBehavior(context) {
    if (context.streakQueue)
      streak_ = context.streakQueue->onNotifierOfAnimationComplete.Subscribe([this](const std::shared_ptr<StreakAction>& a) {
        if (a && a->type == StreakActionTypes::SHOW_POINT) Observe(a->currentPurpose);
      });
  }
  // Both subscriptions call into this object, so the streak's must be ended along with the one the
  // base holds.
  void Destroy() override {
    RadevoLearningBehavior::Destroy();
    streak_.Reset();
  }

 protected:
  // Implementations only note the goal's state. The request itself comes later, when a move's wait
  // ends and ReadyToShow reads what the latest point left behind.
  virtual void Observe(const StreakPurposeState& goal) = 0;

 private:
  Platform::Subscription streak_;
};

class LearningOfNewStreak : public StreakObserver {
 public:
  using StreakObserver::StreakObserver;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_STREAK; }
  std::string GetNameOfAction() const override { return StreakActionTypes::SHOW_NEW_STREAK; }
  bool ReadyToShow() override { return count2OrMore_ && FieldHasCards(context_) && !shown_; }
  // Written anew at each point, so the flag can fall again: two completed points set it, and a new
  // goal with one completed point clears it before the next try.
  void Observe(const StreakPurposeState& goal) override { count2OrMore_ = goal.completed.size() > 1; }

 private:
  bool count2OrMore_ = false;
};

class LearningOfStar : public StreakObserver {
 public:
  using StreakObserver::StreakObserver;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_STREAK_STAR; }
  float Delay() const override { return LearningRules::RADEVO_STREAK_DELAY; }
  std::string GetNameOfAction() const override { return StreakActionTypes::SHOW_STREAK_STAR; }
  bool ReadyToShow() override { return isCompleted_ && FieldHasCards(context_) && !shown_; }
  void Observe(const StreakPurposeState& goal) override { isCompleted_ = goal.IsCompleted(); }

 private:
  bool isCompleted_ = false;
};

class LearningOfRadevoDoubleStreak : public StreakObserver {
 public:
  using StreakObserver::StreakObserver;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_DOUBLE_STREAK; }
  float Delay() const override { return LearningRules::RADEVO_STREAK_DELAY; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_DOUBLE_STREAK; }
  bool ReadyToShow() override { return doubleCompleted_ && FieldHasCards(context_) && !shown_; }
  // A completed goal with a multiplier of 2 sets this flag and the one in LearningOfStar as well;
  // with a multiplier of 1 only the star's is set.
  void Observe(const StreakPurposeState& goal) override { doubleCompleted_ = goal.multiplier > 1 && goal.IsCompleted(); }

 private:
  bool doubleCompleted_ = false;
};

class LearningOfGettingRadevoCard : public StatedRadevoBehavior {
 public:
  using StatedRadevoBehavior::StatedRadevoBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_GET_CARD_FROM_DECK; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::GET_RADEVO_CARD_FROM_DECK; }
  // The stuck player who can still draw. LearningOfRadevoExtraCards has the same tests with the
  // deck empty instead, so the two are never ready in the same state of the table.
  bool ReadyToShow() override { return !FieldCardFits(context_) && FieldHasCards(context_) && DeckHasCards(context_) && !shown_; }
};

class LearningOfRadevoWildCardUsing : public RadevoLearningBehavior {
 public:
  // Unlike StreakObserver, this takes the goal from any streak step that has one set. With 5 steps
  // and 4 completed, missing_ becomes 1, the one value ReadyToShow accepts. A step without a goal
  // leaves the last count standing. The size is cast so that the subtraction stays signed.
  explicit LearningOfRadevoWildCardUsing(const RoundLearningContext& context) : RadevoLearningBehavior(context) {
    if (context.streakQueue)
      streak_ = context.streakQueue->onNotifierOfAnimationComplete.Subscribe([this](const std::shared_ptr<StreakAction>& a) {
        if (a && a->currentPurpose.isSet)
          missing_ = a->currentPurpose.steps - static_cast<int32_t>(a->currentPurpose.completed.size());
      });
  }
  void Destroy() override {
    RadevoLearningBehavior::Destroy();
    streak_.Reset();
  }
  Knowledge KindOfKnowledge() const override { return K::RADEVO_WILD_CARD_USING; }
  float Delay() const override { return LearningRules::RADEVO_WILD_CARD_DELAY; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_WILD_CARD_USING; }
  bool ReadyToShow() override {
    return !shown_ && missing_ == 1 && !FieldCardFits(context_) && FieldHasCards(context_) && context_.wildCardButtonInited &&
           context_.wildCardButtonInited();
  }

 private:
  // Before the first streak step the count is unknown, and -1 can't be mistaken for one missing
  // point.
  int32_t missing_ = -1;
  Platform::Subscription streak_;
};

class LearningOfRadevoAvailableWildCard : public RadevoLearningBehavior {
 public:
  using RadevoLearningBehavior::RadevoLearningBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_AVAILABLE_WILD_CARD; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_AVAILABLE_WILD_CARD; }
  // Tests the top open card alone, so the hint is about a wild card already lying open. An empty
  // open deck gives a null top and no hint.
  bool ReadyToShow() override {
    const CardPtr top = TopOpenCard(context_);
    return top && IsType(*top, CARD_TYPE::WILD_CARD) && !shown_ && FieldHasCards(context_);
  }
};

class LearningOfRadevoUndoAction : public RadevoLearningBehavior {
 public:
  using RadevoLearningBehavior::RadevoLearningBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_UNDO; }
  float Delay() const override { return LearningRules::RADEVO_UNDO_DELAY; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_UNDO_USING; }
  // The flag tells whether the latest move was a draw from the deck: a draw sets it and the other
  // moves clear it. Booster actions leave it as it is, though the base call still restarts the
  // wait for them.
  void OnAddedAction(const ActionPtr& action) override {
    if (action && action->type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
      gotNextCard_ = true;
    else if (action && In(action->type, {CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
                                         CardActionTypes::GET_WILD_CARD, CardActionTypes::ADD_CARDS_TO_DECK,
                                         CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD}))
      gotNextCard_ = false;
    RadevoLearningBehavior::OnAddedAction(action);
  }
  // After an undo the draw is no longer the latest move, so there is nothing left for this hint to
  // suggest until the player draws again.
  void OnUndoAction(const ActionPtr& action) override {
    gotNextCard_ = false;
    RadevoLearningBehavior::OnUndoAction(action);
  }
  // The order of the tests matters little, but each guards a later one: the storage must exist
  // before the previous card is read, and that card must be found before its neighbours are looked
  // up. With a single open card there is no previous one to find.
  bool ReadyToShow() override {
    if (!gotNextCard_ || shown_ || !FieldHasCards(context_) || !context_.undoButtonInited || !context_.undoButtonInited())
      return false;
    // A field card fitted the card that was open before the draw.
    CardPtr previous;
    if (!context_.cards || !context_.cards->TryGetPreviousCard(TypesOfCardPlaces::OPEN_DECK, previous) || !context_.unlocked)
      return false;
    return !context_.unlocked->GetAvailableNeighborCards(previous).empty();
  }

 private:
  bool gotNextCard_ = false;
};

class LearningOfRadevoExtraCards : public RadevoLearningBehavior {
 public:
  using RadevoLearningBehavior::RadevoLearningBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_EXTRA_CARDS; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_EXTRA_CARDS_USING; }
  bool ReadyToShow() override {
    return !shown_ && context_.extraCardsButtonInited && context_.extraCardsButtonInited() && !FieldCardFits(context_) &&
           FieldHasCards(context_) && !DeckHasCards(context_);
  }
};

class LearningOfUseBoosters : public StatedRadevoBehavior {
 public:
  using StatedRadevoBehavior::StatedRadevoBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_USE_BOOSTERS; }
  float Delay() const override { return LearningRules::DELAY_OF_TIMED_TIP; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_USE_BOOSTERS; }
  // The base is not called, so boosters don't restart this wait. A cancelled leave during the deal
  // is not lost: needToShow_ is set, Drop starts nothing yet, and the completed lay-out starts the
  // wait.
  void OnAddedAction(const ActionPtr& action) override {
    if (!action) return;
    if (action->type == FXAction::CANCELED_LEAVING_FROM_GAME) needToShow_ = true;
    if (IsMoveType(action->type) || action->type == FXAction::CANCELED_LEAVING_FROM_GAME) Drop();
  }
  void TryToStart() override {
    // Players of the deficit groups do not see it in their first levels: the wait ends here, and
    // the next restart arms it again.
    const auto cohort = [this](std::string_view test) { return context_.cohort ? context_.cohort(test) : 0; };
    // An unset function counts as 0, which is no deficit group for the cohort and a beginner for
    // the levels. A player in group 2 of either test gets no hint with 2 completed levels and can
    // get it with 3; a player in group 1 isn't held back.
    const int32_t completed = context_.completedLevels ? context_.completedLevels() : 0;
    if ((cohort("deficit") > 1 || cohort("deficit_relaunch") >= 2) && completed <= 2) return;
    StatedRadevoBehavior::TryToStart();
  }
  bool ReadyToShow() override { return needToShow_ && !shown_; }

 private:
  bool needToShow_ = false;
};

// A multi-use hint: its own moves and the close of any hint restart it.
class RepeatedRadevoBehavior : public StatedRadevoBehavior {
 public:
  using StatedRadevoBehavior::StatedRadevoBehavior;
  bool Multiusable() const override { return true; }
  // Replaces the base's list, so boosters don't restart these hints. The hide of any timed hint
  // does, which lets a repeated hint return after it was closed even if the player made no move in
  // between. Undo still follows the base.
  void OnAddedAction(const ActionPtr& action) override {
    if (action &&
        (IsMoveType(action->type) || action->type == TutorialActionTypes::TRY_TO_HIDE_RADEVO_HINT || RestartsToo(action->type)))
      Drop();
  }

 protected:
  virtual bool RestartsToo(const std::string&) const { return false; }
};

class LearningOfUseBoostersMore : public RepeatedRadevoBehavior {
 public:
  using RepeatedRadevoBehavior::RepeatedRadevoBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_USE_BOOSTERS_MORE; }
  // The small extra matters when one move starts several waits. LearningOfRadevoExtraCards uses
  // the plain delay and can be ready in the same state, so its try comes first and this one
  // follows.
  float Delay() const override { return LearningRules::RADEVO_DELAY + 0.01f; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_USE_BOOSTERS_MORE; }
  // Asks for the same stuck state as LearningOfRadevoExtraCards, and also for the wild card
  // button. shown_ is not looked at, since the hint may come more than once.
  bool ReadyToShow() override {
    return !FieldCardFits(context_) && !DeckHasCards(context_) && context_.extraCardsButtonInited &&
           context_.extraCardsButtonInited() && FieldHasCards(context_) && context_.wildCardButtonInited &&
           context_.wildCardButtonInited();
  }
};

class LearningOfNextCard : public RepeatedRadevoBehavior {
 public:
  using RepeatedRadevoBehavior::RepeatedRadevoBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_NEXT_CARD; }
  float Delay() const override { return LearningRules::RADEVO_LONG_HELP_DELAY; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::SHOW_RADEVO_NEXT_CARD; }
  // One test is enough: a fitting card implies both an open card and a card on the field.
  bool ReadyToShow() override { return FieldCardFits(context_); }

 protected:
  // An opened keylock is not in the list of moves, so without this the wait would run on from the
  // move before it.
  bool RestartsToo(const std::string& type) const override { return type == MechanicActionTypes::OPEN_KEYLOCK; }
};

class LearningOfGettingRadevoCardMore : public RepeatedRadevoBehavior {
 public:
  using RepeatedRadevoBehavior::RepeatedRadevoBehavior;
  Knowledge KindOfKnowledge() const override { return K::RADEVO_GET_CARD_FROM_DECK_MORE; }
  float Delay() const override { return LearningRules::RADEVO_LONG_HELP_DELAY; }
  std::string GetNameOfAction() const override { return TutorialActionTypes::GET_RADEVO_CARD_FROM_DECK_MORE; }
  // With a wild card open the player is not told to draw. A null top passes the first test, so
  // with an empty open deck and cards left in the deck the hint can still come.
  bool ReadyToShow() override {
    const CardPtr top = TopOpenCard(context_);
    return !(top && IsType(*top, CARD_TYPE::WILD_CARD)) && !FieldCardFits(context_) && FieldHasCards(context_) &&
           DeckHasCards(context_);
  }
};

// ---- the mechanics' explanations ----

class TargetedMechanicBehaviour : public MechanicLearningBehaviour {
 public:
  TargetedMechanicBehaviour(const RoundLearningContext& context, Knowledge knowledge, const char* showType, const char* hideType,
                            std::function<CardPtr(const RoundLearningContext&)> target)
      : MechanicLearningBehaviour(context, knowledge, showType, hideType), target_(std::move(target)) {}
  // Asked when the lay-out completes, not at construction, so the target is looked up among the
  // cards then on the field. Without a target function the rules are asked for with no card.
  CardPtr GetTarget() override { return target_ ? target_(context_) : nullptr; }

 private:
  std::function<CardPtr(const RoundLearningContext&)> target_;
};

// The lock's rules point at the first locked area of the lock's view (the first locked card stands
// in when the view is missing).
class LearningOfLockMechanic : public MechanicLearningBehaviour {
 public:
  explicit LearningOfLockMechanic(const RoundLearningContext& context)
      : MechanicLearningBehaviour(context, K::LOCK_MECHANIC, MechanicActionTypes::SHOW_LOCK_MECHANIC_RULES,
                                  MechanicActionTypes::HIDE_LOCK_MECHANIC_RULES) {}
  // Replaces the base's reaction because the tip may need an area instead of a card. The card
  // target is filled in first in every case, and the area is added to it when one is found.
  void OnCardAnimationComplete(const std::shared_ptr<CardAction>& action) override {
    if (!action || action->type != CardActionTypes::PREPARING_IS_COMPLETED) return;
    StopListening();
    ShowTipToTargetData data =
        TipAt(FirstField(context_,
                         [](const BaseCard& card) {
                           return card.Model()->features.LockedByFeature.MechanicsType == Mechanics::LOCK ||
                                  card.Model()->features.IsLockedBy(Mechanics::LOCK);
                         }),
              [this](Knowledge) { OnScreenTouched(); });
    // The cast gives null for a missing view as well as for one of another type, and the card then
    // remains the target. Areas without a model, already unlocked or without live bounds are
    // passed over, and the next one is tried.
    auto* view = context_.mechanics ? dynamic_cast<LockMechanicsView*>(context_.mechanics->GetView(Mechanics::LOCK)) : nullptr;
    if (view)
      for (const auto& area : view->Areas())
        if (area.model && !area.model->Unlocked && area.bounds.get()) {
          data.target = area.bounds;
          break;
        }
    SendRequestToShow(Learning(showRulesActionType_, Priority::MINOR, std::move(data)));
  }
};

class LearningOfDoorAndKeyMechanic : public MechanicLearningBehaviour {
 public:
  explicit LearningOfDoorAndKeyMechanic(const RoundLearningContext& context)
      : MechanicLearningBehaviour(context, K::DOOR_MECHANIC, MechanicActionTypes::SHOW_DOOR_AND_KEY_MECHANIC_RULES,
                                  MechanicActionTypes::HIDE_DOOR_AND_KEY_MECHANIC_RULES) {}
  // Works on the action that was added and not on a copy, so whoever holds the same pointer sees
  // the changed data and priority. The flag is set after both tests, so a step of another mechanic
  // does not use up the one chance.
  void OnAddedAction(const ActionPtr& action) override {
    // The first door step of the round shows the key's tip at the flying key and holds the
    // round's later card steps until it is over.
    if (tipOfKeyWasShown_ || !action || action->type != MechanicActionTypes::DOOR_ANIMATION || !action->featureActionInfo) return;
    if (action->featureActionInfo->MechanicsType != Mechanics::DOOR) return;
    tipOfKeyWasShown_ = true;
    action->featureActionInfo->specialData = true;
    action->priority = Priority::MAJOR;
  }

 private:
  bool tipOfKeyWasShown_ = false;
};

class LearningOfOnlysuitCard : public MechanicLearningBehaviour {
 public:
  explicit LearningOfOnlysuitCard(const RoundLearningContext& context)
      : MechanicLearningBehaviour(context, K::ONLYSUIT_CARD_MECHANIC, MechanicActionTypes::SHOW_ONLYSUIT_CARD_RULES,
                                  MechanicActionTypes::HIDE_ONLYSUIT_CARD_RULES) {}
  void OnCardAnimationComplete(const std::shared_ptr<CardAction>& action) override {
    if (!action || action->type != CardActionTypes::PREPARING_IS_COMPLETED) return;
    // The card must be free and fit the open card at the end of the lay-out, so that the player
    // can act on the tip at once. Here, unlike in the base, no match means no request.
    const CardPtr fits = FirstField(context_, [&](const BaseCard& c) {
      return IsType(c, CARD_TYPE::ONLY_SUIT_CARD) && Free(c) && FitsTopOpenCard(context_, c);
    });
    if (!fits) return;  // keeps listening; the lay-out comes once, so the tip is not shown this round
    StopListening();
    AskOnce(fits);
  }
};

class LearningOfKeylockCard : public MechanicLearningBehaviour {
 public:
  explicit LearningOfKeylockCard(const RoundLearningContext& context)
      : MechanicLearningBehaviour(context, K::KEYLOCK_KEY_CARD_MECHANIC, MechanicActionTypes::SHOW_KEY_KEYLOCK_CARD_RULES,
                                  MechanicActionTypes::HIDE_KEYLOCK_CARD_RULES) {}
  bool Multiusable() const override { return true; }
  // A drop from the field is what can free a key, so the search runs after each one until a free
  // key turns up. A key that lies free from the start is thus found at the first drop and not at
  // the lay-out.
  void OnCardAnimationComplete(const std::shared_ptr<CardAction>& action) override {
    if (shownKeyTip_ || !action || action->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
    const CardPtr key = FirstField(context_, [](const BaseCard& c) {
      return IsType(c, CARD_TYPE::KEYLOCK_CARD) && Free(c) && c.Model()->features.keyOfKeylock;
    });
    if (!key) return;
    shownKeyTip_ = true;
    AskOnce(key);
  }

 private:
  bool shownKeyTip_ = false;
};

class LearningOfLockOfKeylockCard : public MechanicLearningBehaviour {
 public:
  explicit LearningOfLockOfKeylockCard(const RoundLearningContext& context)
      : MechanicLearningBehaviour(context, K::KEYLOCK_LOCK_CARD_MECHANIC, MechanicActionTypes::SHOW_LOCK_KEYLOCK_CARD_RULES,
                                  MechanicActionTypes::HIDE_KEYLOCK_CARD_RULES) {}
  bool Multiusable() const override { return true; }
  // The counterpart for the lock half: the same card type with keyOfKeylock unset, looked for once
  // when the lay-out completes. With no free lock card the request still goes out, with a null
  // target.
  void OnCardAnimationComplete(const std::shared_ptr<CardAction>& action) override {
    if (shownLockTip_ || !action || action->type != CardActionTypes::PREPARING_IS_COMPLETED) return;
    shownLockTip_ = true;
    StopListening();
    AskOnce(FirstField(context_, [](const BaseCard& c) {
      return IsType(c, CARD_TYPE::KEYLOCK_CARD) && Free(c) && !c.Model()->features.keyOfKeylock;
    }));
  }

 private:
  bool shownLockTip_ = false;
};

// ---- the tips bound to a mechanic's events ----

std::shared_ptr<BeeMechanicRules> Bee(const RoundLearningContext& c) {
  // Null when the round has no mechanics or the bee's model is of another type. The shared pointer
  // keeps the rules alive while the caller works with them.
  return c.mechanics ? std::dynamic_pointer_cast<BeeMechanicRules>(c.mechanics->GetMechanicsModel(Mechanics::BEE)) : nullptr;
}

class LearningOfBeeMechanicStart : public BaseLearningBehavior {
 public:
  // The card is sent as it is, not wrapped in ShowTipToTargetData, because the bee's tip step
  // reads the data as a CardPtr. Listening goes on after a request, so each later drop asks again
  // while the bee holds a card.
  explicit LearningOfBeeMechanicStart(const RoundLearningContext& context) : BaseLearningBehavior(context) {
    if (context.cardQueue)
      completion_ = context.cardQueue->onNotifierOfAnimationComplete.Subscribe([this](const std::shared_ptr<CardAction>& a) {
        if (!a || (a->type != CardActionTypes::PREPARING_IS_COMPLETED && a->type != CardActionTypes::DROP_CARD_FROM_FIELD))
          return;
        const auto bee = Bee(context_);
        if (bee && BaseCard::IsPresent(bee->TargetCard()))
          SendRequestToShow(Learning(MechanicActionTypes::SHOW_BEE_MECHANIC_RULES, Priority::MINOR, bee->TargetCard()));
      });
  }
  void Destroy() override {
    BaseLearningBehavior::Destroy();
    completion_.Reset();
  }
  Knowledge KindOfKnowledge() const override { return K::BEE_MECHANIC_START; }
  ActionPtr GetHideAction() override { return Learning(MechanicActionTypes::HIDE_BEE_MECHANIC_RULES, Priority::MINOR); }

 private:
  Platform::Subscription completion_;
};

class LearningOfBeeMechanicLastCard : public TimedLearningBehavior {
 public:
  // Has its own subscription beside the one in the timed base, since it must see three kinds of
  // step and not one stated step. The timed part is used for its Drop, which the moves call.
  explicit LearningOfBeeMechanicLastCard(const RoundLearningContext& context) : TimedLearningBehavior(context) {
    if (context.cardQueue)
      watch_ = context.cardQueue->onNotifierOfAnimationComplete.Subscribe([this](const std::shared_ptr<CardAction>& a) {
        if (wasShown_ || !a ||
            !In(a->type, {CardActionTypes::PREPARING_IS_COMPLETED, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
                          CardActionTypes::DROP_CARD_FROM_FIELD}))
          return;
        const auto bee = Bee(context_);
        if (!bee || !BaseCard::IsPresent(bee->TargetCard())) return;
        // The tip needs the bee on a card, exactly one other bee card left, and that card fitting
        // the open one. With two others left, or one that doesn't fit, nothing is marked as shown
        // and a later step tries again.
        const auto others = bee->GetNotTargetBeeCards();
        if (others.size() != 1 || !others.front() || !FitsTopOpenCard(context_, *others.front())) return;
        wasShown_ = true;
        watch_.Reset();
        SendRequestToShow(Learning(MechanicActionTypes::SHOW_BEE_MECHANIC_LAST_CARD, Priority::MINOR, others.front()));
      });
  }
  void Destroy() override {
    TimedLearningBehavior::Destroy();
    watch_.Reset();
  }
  Knowledge KindOfKnowledge() const override { return K::BEE_MECHANIC_LAST_CARD; }
  // A touch does nothing here; the tip stays until a move reaches Drop.
  void OnScreenTouched() override {}
  // Any move takes the tip away.
  void Drop() override {
    // Drop also runs when no tip is up, and SendRequestToHide then lets nothing through. The wait
    // started after it leads to no request, because the base's TryToStart never makes one.
    SendRequestToHide(Learning(MechanicActionTypes::HIDE_BEE_MECHANIC_RULES, Priority::MINOR));
    TimedLearningBehavior::Drop();
  }

 private:
  bool wasShown_ = false;
  Platform::Subscription watch_;
};

// Listens to the card queue's completed steps until told to stop.
class CardStepBehavior : public BaseLearningBehavior {
 public:
  // Null steps are filtered out here, so OnCardStep may use its argument without a check.
  explicit CardStepBehavior(const RoundLearningContext& context) : BaseLearningBehavior(context) {
    if (context.cardQueue)
      completion_ = context.cardQueue->onNotifierOfAnimationComplete.Subscribe([this](const std::shared_ptr<CardAction>& a) {
        if (a) OnCardStep(a);
      });
  }
  void Destroy() override {
    BaseLearningBehavior::Destroy();
    completion_.Reset();
  }

 protected:
  virtual void OnCardStep(const std::shared_ptr<CardAction>&) {}
  // Ends the listening for good, as nothing subscribes again. Behaviours meant to ask once call it
  // before their request.
  void StopListening() { completion_.Reset(); }

 private:
  Platform::Subscription completion_;
};

// A tip that is on screen until its event or a touch takes it away; asked again only after that.
class WhileShownBehavior : public BaseLearningBehavior {
 public:
  using BaseLearningBehavior::BaseLearningBehavior;
  void OnScreenTouched() override { HideIfShown(); }

 protected:
  // isShown_ is set before the request, so a touch reported while the request is being handled
  // already finds the tip marked as shown and can close it.
  void ShowOnce(const char* type, CardPtr target) {
    isShown_ = true;
    SendRequestToShow(Learning(type, Priority::MINOR, TipAt(std::move(target), [this](Knowledge) { OnScreenTouched(); })));
  }
  // The flag is cleared before the hide goes out, so an action that comes back in response to the
  // hide does not send it twice.
  void HideIfShown() {
    if (!isShown_) return;
    isShown_ = false;
    SendRequestToHide(GetHideAction());
  }
  bool isShown_ = false;
};

class LearningOfBombCard : public CardStepBehavior {
 public:
  using CardStepBehavior::CardStepBehavior;
  Knowledge KindOfKnowledge() const override { return K::BOMB_CARD; }
  // Takes the card from the step itself, with no search of the field. The tip gets no touch
  // callback, so a touch on it is not reported back here.
  void OnCardStep(const std::shared_ptr<CardAction>& a) override {
    if (a->type != MechanicActionTypes::BOMB_CARD_OPEN_ON_FIELD) return;
    StopListening();
    SendRequestToShow(Learning(MechanicActionTypes::SHOW_BOMB_CARD, Priority::MAJOR, TipAt(a->GetFirstCard())));
  }
};

class LearningOfBombDefuse : public WhileShownBehavior {
 public:
  using WhileShownBehavior::WhileShownBehavior;
  Knowledge KindOfKnowledge() const override { return K::BOMB_DEFUSE; }
  ActionPtr GetHideAction() override { return Learning(MechanicActionTypes::HIDE_BOMB_DEFUSE, Priority::MINOR); }
  // A dropped bomb is handled first, since it must close the tip even while isShown_ would end the
  // method. Otherwise a regular card's drop, newly opened cards or a draw lead to a search; drops
  // of other card types do not.
  void OnAddedAction(const ActionPtr& action) override {
    if (!action) return;
    // Not every added action is a card action. The cast gives null for the others, and the tests
    // below check it before asking for a card.
    const auto* card = dynamic_cast<const CardAction*>(action.get());
    if (action->type == CardActionTypes::DROP_CARD_FROM_FIELD && card && card->GetFirstCard() &&
        IsType(*card->GetFirstCard(), CARD_TYPE::BOMB_CARD)) {
      OnScreenTouched();
      return;
    }
    const bool regularDrop = action->type == CardActionTypes::DROP_CARD_FROM_FIELD && card && card->GetFirstCard() &&
                             IsType(*card->GetFirstCard(), CARD_TYPE::REGULAR_CARD);
    if (isShown_ ||
        !(regularDrop || In(action->type, {CardActionTypes::OPEN_CARDS, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK})))
      return;
    // Both tests are needed: a bomb may fit by its value and still be covered, or lie free and not
    // fit. If there is none, isShown_ stays false and the next action searches again.
    if (const CardPtr bomb =
            FirstField(context_, [&](const BaseCard& c) { return IsUncoveredBomb(c) && FitsTopOpenCard(context_, c); }))
      ShowOnce(MechanicActionTypes::SHOW_BOMB_DEFUSE, bomb);
  }
};

class LearningOfBombDefuseWildCard : public BaseLearningBehavior {
 public:
  using BaseLearningBehavior::BaseLearningBehavior;
  Knowledge KindOfKnowledge() const override { return K::BOMB_DEFUSE_WILD; }
  // Comes second in a chain: the hide of the wild card's help is the signal, and a bomb must by
  // then be free and fit the open card. No target is sent, because the tip step collects the
  // fitting bombs itself.
  void OnAddedAction(const ActionPtr& action) override {
    if (!action || action->type != MechanicActionTypes::HIDE_BOMB_USE_WILD) return;
    if (FirstField(context_, [&](const BaseCard& c) { return IsUncoveredBomb(c) && FitsTopOpenCard(context_, c); }))
      SendRequestToShow(Learning(MechanicActionTypes::SHOW_BOMB_DEFUSE_WILD, Priority::MINOR));
  }
};

class LearningOfBombUseWild : public WhileShownBehavior {
 public:
  using WhileShownBehavior::WhileShownBehavior;
  Knowledge KindOfKnowledge() const override { return K::BOMB_USE_WILD; }
  ActionPtr GetHideAction() override { return Learning(MechanicActionTypes::HIDE_BOMB_USE_WILD, Priority::MINOR); }
  // Getting a wild card or opening the market answers the tip, so either closes it. That hide is
  // what LearningOfBombDefuseWildCard waits for. If the last-chance action is no card action the
  // target is null.
  void OnAddedAction(const ActionPtr& action) override {
    if (!action) return;
    if (In(action->type, {CardActionTypes::GET_WILD_CARD, ShowMarket::SHOW_MARKET})) {
      OnScreenTouched();
      return;
    }
    if (isShown_ || action->type != MechanicActionTypes::BOMB_CARD_DEFUSE_LAST_CHANCE) return;
    const auto* card = dynamic_cast<const CardAction*>(action.get());
    ShowOnce(MechanicActionTypes::SHOW_BOMB_USE_WILD, card ? card->GetFirstCard() : nullptr);
  }
};

class LearningOfNetCard : public CardStepBehavior {
 public:
  using CardStepBehavior::CardStepBehavior;
  Knowledge KindOfKnowledge() const override { return K::NET_CARD; }
  // The first net put on a card is explained and later ones are not, as listening stops before the
  // request.
  void OnCardStep(const std::shared_ptr<CardAction>& a) override {
    if (a->type != MechanicActionTypes::ADD_NET_TO_FIELD_CARD) return;
    StopListening();
    SendRequestToShow(Learning(MechanicActionTypes::SHOW_NET_CARD, Priority::MAJOR,
                               TipAt(a->GetFirstCard(), [this](Knowledge) { OnScreenTouched(); })));
  }
};

class LearningOfNetRemoving : public CardStepBehavior {
 public:
  using CardStepBehavior::CardStepBehavior;
  Knowledge KindOfKnowledge() const override { return K::NET_REMOVING; }
  bool Multiusable() const override { return true; }
  ActionPtr GetHideAction() override { return Learning(MechanicActionTypes::HIDE_NET_CARD_REMOVING, Priority::MINOR); }
  // A touch leaves this tip up; it goes when no net card qualifies any more or when a net is
  // removed.
  void OnScreenTouched() override {}
  // The field is searched again after each of these steps, so the tip follows the table. If a net
  // card fits, the tip comes up; if a draw then changes the open card and none fits, it is hidden;
  // a later step can bring it back. While it is up, another fitting card does not move it.
  void OnCardStep(const std::shared_ptr<CardAction>& a) override {
    if (!In(a->type, {CardActionTypes::OPEN_CARDS, CardActionTypes::DROP_CARD_FROM_FIELD,
                      CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, MechanicActionTypes::ADD_NET_TO_FIELD_CARD}))
      return;
    // Two kinds of lock are told apart: Free asks that the card's own locks are gone, while
    // LockedByFeature must still name a mechanic. A card that has lost its feature lock no longer
    // qualifies.
    const CardPtr net = FirstField(context_, [&](const BaseCard& c) {
      return IsType(c, CARD_TYPE::NET_CARD) && c.Model()->features.LockedByFeature.MechanicsType != Mechanics::NONE && Free(c) &&
             FitsTopOpenCard(context_, c);
    });
    if (net && !isShown_) {
      isShown_ = true;
      SendRequestToShow(Learning(MechanicActionTypes::SHOW_NET_CARD_REMOVING, Priority::MINOR, TipAt(net)));
    } else if (!net) {
      Hide();
    }
  }
  // The first removed net ends the lesson. The tip is hidden, and listening stops so that later
  // card steps cannot bring it back.
  void OnAddedAction(const ActionPtr& action) override {
    if (!action || action->type != MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD) return;
    Hide();
    StopListening();
  }

 private:
  void Hide() {
    if (!isShown_) return;
    isShown_ = false;
    SendRequestToHide(GetHideAction());
  }
  bool isShown_ = false;
};

// Does not ask whether the card is free, so the tip may point at one that is still covered.
CardPtr FirstOfType(const RoundLearningContext& c, CARD_TYPE type) {
  return FirstField(c, [type](const BaseCard& card) { return IsType(card, type); });
}
// A feature lock can be recorded in either of two places on the model, and a card counts if one of
// them names the mechanic.
CardPtr FirstLockedBy(const RoundLearningContext& c, Mechanics mechanic) {
  return FirstField(c, [mechanic](const BaseCard& card) {
    return card.Model()->features.LockedByFeature.MechanicsType == mechanic || card.Model()->features.IsLockedBy(mechanic);
  });
}

template <class T>
std::unique_ptr<BaseLearningBehavior> Make(const RoundLearningContext& c) {
  return std::make_unique<T>(c);
}
// Left without a target function, the rules are asked for with a null card, and choosing a place
// is up to the tip's step.
std::unique_ptr<BaseLearningBehavior> Mechanic(const RoundLearningContext& c, Knowledge k, const char* show, const char* hide,
                                               std::function<CardPtr(const RoundLearningContext&)> target = nullptr) {
  return std::make_unique<TargetedMechanicBehaviour>(c, k, show, hide, std::move(target));
}

}  // namespace

// The caller owns the result and must allow for null, which is the answer for a value with no
// behaviour here. A new Knowledge value needs a case of its own, or its tip is silently never
// asked for.
std::unique_ptr<BaseLearningBehavior> MakeLearningBehavior(Knowledge knowledge, const RoundLearningContext& c) {
  namespace M = MechanicActionTypes;
  switch (knowledge) {
    case K::RADEVO_DROP_FIRST_CARD: return Make<LearningOfFirstCardDropping>(c);
    case K::RADEVO_SAFE: return Make<LearningOfSafe>(c);
    case K::RADEVO_STREAK: return Make<LearningOfNewStreak>(c);
    case K::RADEVO_STREAK_STAR: return Make<LearningOfStar>(c);
    case K::RADEVO_GET_CARD_FROM_DECK: return Make<LearningOfGettingRadevoCard>(c);
    case K::RADEVO_DOUBLE_STREAK: return Make<LearningOfRadevoDoubleStreak>(c);
    case K::RADEVO_WILD_CARD_USING: return Make<LearningOfRadevoWildCardUsing>(c);
    case K::RADEVO_AVAILABLE_WILD_CARD: return Make<LearningOfRadevoAvailableWildCard>(c);
    case K::RADEVO_UNDO: return Make<LearningOfRadevoUndoAction>(c);
    case K::RADEVO_EXTRA_CARDS: return Make<LearningOfRadevoExtraCards>(c);
    case K::RADEVO_USE_BOOSTERS: return Make<LearningOfUseBoosters>(c);
    case K::RADEVO_USE_BOOSTERS_MORE: return Make<LearningOfUseBoostersMore>(c);
    case K::RADEVO_NEXT_CARD: return Make<LearningOfNextCard>(c);
    case K::RADEVO_GET_CARD_FROM_DECK_MORE: return Make<LearningOfGettingRadevoCardMore>(c);
    case K::MULTIRANK_CARD_MECHANIC:
      return Mechanic(c, knowledge, M::SHOW_MULTIRANK_CARD_RULES, M::HIDE_MULTIRANK_CARD_RULES,
                      [](const RoundLearningContext& x) { return FirstOfType(x, CARD_TYPE::MULTIRANK_CARD); });
    case K::MAGNET_CARD_MECHANIC: return Mechanic(c, knowledge, M::SHOW_MAGNET_CARD_RULES, M::HIDE_MAGNET_CARD_RULES);
    case K::LOCK_MECHANIC: return Make<LearningOfLockMechanic>(c);
    case K::BASKET_MECHANIC:
      return Mechanic(c, knowledge, M::SHOW_BASKET_RULES, M::HIDE_BASKET_RULES,
                      [](const RoundLearningContext& x) { return FirstLockedBy(x, Mechanics::BASKET); });
    case K::DOOR_MECHANIC: return Make<LearningOfDoorAndKeyMechanic>(c);
    case K::WILD_CARD_MECHANIC: return Mechanic(c, knowledge, M::SHOW_WILD_CARD_MECHANIC_RULES, M::HIDE_WILD_CARD_MECHANIC_RULES);
    case K::MOVING_PATTERN_MECHANIC:
      return Mechanic(c, knowledge, M::SHOW_MOVING_PATTERN_MECHANIC_RULES, M::HIDE_MOVING_PATTERN_MECHANIC_RULES);
    // Neither curtain kind names a target, because the steps in CurtainsTips.cpp look for the
    // first uncovered card of their own kind when the tip is built.
    case K::CURTAIN_MECHANIC: return Mechanic(c, knowledge, M::SHOW_CURTAIN_MECHANIC_RULES, M::HIDE_CURTAIN_MECHANIC_RULES);
    case K::CURTAIN_RANDOM_MECHANIC:
      return Mechanic(c, knowledge, M::SHOW_CURTAIN_RANDOM_MECHANIC_RULES, M::HIDE_CURTAIN_RANDOM_MECHANIC_RULES);
    case K::ONLYSUIT_CARD_MECHANIC: return Make<LearningOfOnlysuitCard>(c);
    // The key's and the lock's tips are separate lessons with separate show types, but they share
    // one hide type.
    case K::KEYLOCK_KEY_CARD_MECHANIC: return Make<LearningOfKeylockCard>(c);
    case K::KEYLOCK_LOCK_CARD_MECHANIC: return Make<LearningOfLockOfKeylockCard>(c);
    case K::BEE_MECHANIC_START: return Make<LearningOfBeeMechanicStart>(c);
    case K::BEE_MECHANIC_LAST_CARD: return Make<LearningOfBeeMechanicLastCard>(c);
    case K::BOMB_CARD: return Make<LearningOfBombCard>(c);
    case K::BOMB_DEFUSE: return Make<LearningOfBombDefuse>(c);
    case K::BOMB_DEFUSE_WILD: return Make<LearningOfBombDefuseWildCard>(c);
    case K::BOMB_USE_WILD: return Make<LearningOfBombUseWild>(c);
    case K::NET_CARD: return Make<LearningOfNetCard>(c);
    case K::NET_REMOVING: return Make<LearningOfNetRemoving>(c);
    default: return nullptr;
  }
}

}  // namespace Tillbrook::Game
