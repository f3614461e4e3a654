/*
 * Runs the bee as a small state machine driven by the moves that the field and the deck report. A
 * detected move goes through OnDetectAction, which rebuilds the lists of bee cards and hands the
 * move to ProcessInState; there it uses up patience, sends the bee to another card or completes
 * the mechanic. SetState stacks the state it leaves and Tag records what a move did, and
 * CheckUndoTrigger needs both to step back. What should be seen goes out as MechanicAction entries
 * through Post. Init must come first, since the entry points ignore moves until bound_ is set.
 */
#include "round/mechanics/BeeMechanicRules.h"

#include <algorithm>
#include <array>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/RoutineManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/cards/CardEnums.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueModel.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kBeeMechanicRulesArea = "BEE:";

// Serves the log lines. A missing card or model gives "/ ", so a cleared target can be logged
// without a null check at the call.
std::string CardText(const CardPtr& card) {
  if (!card || !card->Model()) return "/ ";
  const CardModel& m = *card->Model();
  std::string text = std::to_string(m.id) + "/";
  if (m.cardValue) text += std::string(RankName(m.cardValue->rank)) + "_" + std::string(SuitName(m.cardValue->suit)) + " ";
  return text;
}

bool BeeMechanicRulesPresent(const CardPtr& card) { return BaseCard::IsPresent(card) && card->Model(); }

}  // namespace

const char* BeeStateName(BeeStatesKey key) {
  switch (key) {
    case BeeStatesKey::Begin: return "Begin";
    case BeeStatesKey::OnCard: return "OnCard";
    case BeeStatesKey::ReadyToFly: return "ReadyToFly";
    case BeeStatesKey::Complete: return "Complete";
  }
  return "?";
}

// `previousType` belongs to the current stay on a card, so a draw made before the bee landed does
// not count as the first of two. With limit 5 and counter 1, a draw adds 3 and gives 4; a second
// draw in a row adds 5 - 4 = 1 and reaches the limit.
int32_t BeeMechanicRules::CalculateCounterStep(const std::string& type, const std::string& previousType, int32_t counter,
                                               int32_t limit) {
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD) return 1;
  if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
    return previousType == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK ? limit - counter : 3;
  return 0;
}

void BeeMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  statesStack_.clear();
  records_.clear();
  detected_.clear();
  // Cleared before SetState, so that entering Begin puts nothing from an earlier run on the undo
  // stack.
  state_.reset();
  SetState(BeeStatesKey::Begin, nullptr, true, true);
  RefreshCardsLists();
  MechanicEvents::SendActivated(kAnalyticsName, 1, std::nullopt, false);
  auto detect = [this](const std::shared_ptr<BaseAction>& action) { OnDetectAction(action); };
  // The handler captures a plain `this`. The ids are kept so that Destroy can detach it before the
  // object goes.
  if (context_.onFieldDetectAction) fieldHandler_ = context_.onFieldDetectAction->Add(detect);
  if (context_.onDeckDetectAction) deckHandler_ = context_.onDeckDetectAction->Add(detect);
}

// Without an action manager the post is dropped and the rules carry on.
void BeeMechanicRules::Post(const char* type, Priority priority, std::any data) {
  if (context_.actionManager)
    context_.actionManager->AddAction(std::make_shared<MechanicAction>(std::move(data), type, priority));
}

// notTarget_ takes the other bee cards whether locked or not and decides if the bee is finished;
// available_ is its unlocked part, from which the next card is drawn. With three other bee cards,
// two of them locked, the bee has one choice but is not done.
void BeeMechanicRules::RefreshCardsLists(const std::shared_ptr<BaseAction>& action) {
  notTarget_.clear();
  available_.clear();
  if (!context_.cardStorage) return;
  // The card a detected drop plays is leaving the field: it is no bee card of the field any more.
  CardPtr leaving;
  if (action && action->type == CardActionTypes::DROP_CARD_FROM_FIELD)
    if (const auto* drop = dynamic_cast<const CardAction*>(action.get())) leaving = drop->GetFirstCard();
  for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD))
    if (BeeMechanicRulesPresent(card) && card->Model()->cardType == CARD_TYPE::BEE_CARD && card != target_ && card != leaving)
      notTarget_.push_back(card);
  for (const auto& card : notTarget_)
    if (card->Unlocked()) available_.push_back(card);
}

// Reads the field afresh instead of returning notTarget_. It knows of no move, so a card that is
// just being dropped still appears here while the storage lists it on the field.
std::vector<CardPtr> BeeMechanicRules::GetNotTargetBeeCards() const {
  std::vector<CardPtr> out;
  if (!context_.cardStorage) return out;
  for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD))
    if (BeeMechanicRulesPresent(card) && card->Model()->cardType == CARD_TYPE::BEE_CARD && card != target_) out.push_back(card);
  return out;
}

void BeeMechanicRules::SetTargetCard(const CardPtr& card) {
  // The old card is released before the new one is held, so the bee's lock and touch handler sit
  // on one card at a time. UpdateView follows the lock change so that the card can show it. A null
  // card just releases.
  if (target_) {
    if (touchHandler_) target_->OnTouchEvent.Remove(touchHandler_);
    touchHandler_ = 0;
    if (target_->Model()) target_->Model()->features.Unlock(Mechanics::BEE);
    target_->UpdateView();
  }
  target_ = card;
  if (target_) {
    touchHandler_ = target_->OnTouchEvent.Add([this] { OnTargetCardTouch(); });
    if (target_->Model()) target_->Model()->features.Lock(Mechanics::BEE);
    target_->UpdateView();
  }
  Platform::Log::Info(kBeeMechanicRulesArea, "BEE SET CURRENT CARD >> " + CardText(target_));
}

void BeeMechanicRules::OnTargetCardTouch() { Post(MechanicActionTypes::BEE_CARD_TOUCH_ANIMATION, Priority::MINOR); }

// Tagging the same move twice replaces the first record. ProcessInState relies on this: it tags
// the move with the state it met, and SetState overwrites that with an entry record if the move
// changes the state.
void BeeMechanicRules::Tag(const std::shared_ptr<BaseAction>& action, const UndoRecord& record) {
  if (!action) return;
  // The mark on the move, as the other parts of the round read it ...
  auto info = std::make_shared<FeatureActionInfo>();
  info->MechanicsState = static_cast<int32_t>(record.key);
  if (record.entry) info->MechanicsParamsMap[IsEntryActionParam] = std::any(true);
  if (record.hasCounter) {
    info->MechanicsParamsMap[CounterValueParam] = std::any(record.counterValue);
    info->MechanicsParamsMap[CounterMaxParam] = std::any(record.counterMax);
  }
  action->featureActionInfo = info;
  // ... and the bee's own record of it, which no other mechanic rewrites.
  if (UndoRecord* kept = RecordOf(action.get())) {
    *kept = record;
    return;
  }
  records_.emplace_back(action, record);
}

// Drops records of expired moves while it searches. Comparing against a locked pointer keeps a new
// move from matching a dead one whose address it reuses. The result points into records_, so it
// holds only until that vector changes.
BeeMechanicRules::UndoRecord* BeeMechanicRules::RecordOf(const BaseAction* action) {
  for (auto it = records_.begin(); it != records_.end();) {
    auto a = it->first.lock();
    if (!a) {
      it = records_.erase(it);
      continue;
    }
    if (a.get() == action) return &it->second;
    ++it;
  }
  return nullptr;
}

void BeeMechanicRules::SetState(BeeStatesKey key, const std::shared_ptr<BaseAction>& action, bool restart, bool reset) {
  // The state object itself is stacked, with its target and counter, so undo gets them back by
  // popping it.
  if (state_) statesStack_.push_back(state_);
  if (!restart && state_ && state_->key == key) return;
  auto next = std::make_shared<State>();
  next->key = key;
  state_ = next;
  EnterState(*state_, reset);
  // The entry flag tells undo that this move has to leave the state again. A change without a
  // move, as at level start, gets no record.
  if (action) Tag(action, UndoRecord{key, true, false, 0, 0});
}

void BeeMechanicRules::EnterState(State& state, bool reset) {
  switch (state.key) {
    case BeeStatesKey::Begin: Post(MechanicActionTypes::BEE_HIDDEN, Priority::MINOR); break;
    case BeeStatesKey::OnCard:
      // Undo takes the card from the state to put the bee back, so SetTargetCard has to run before
      // SetState.
      state.target = target_;
      if (reset) {
        // The limit is drawn with the maximum left out: (3, 6) gives 3, 4 or 5.
        state.counterMax = PatienceRange.Max > PatienceRange.Min ? Platform::Random::Range(PatienceRange.Min, PatienceRange.Max)
                                                                 : PatienceRange.Min;
        state.counterValue = 0;
      }
      Platform::Log::Info(kBeeMechanicRulesArea, std::string("BEE: STATE => ") + BeeStateName(state.key) +
                                                     ", Current Card = " + CardText(state.target) +
                                                     " COUNTER_MAX = " + std::to_string(state.counterMax));
      break;
    case BeeStatesKey::ReadyToFly:
      state.target = target_;
      Post(MechanicActionTypes::BEE_READY_TO_FLY_ANIMATION, Priority::MINOR);
      Platform::Log::Info(kBeeMechanicRulesArea,
                          std::string("BEE: STATE => ") + BeeStateName(state.key) + ", Current Card = " + CardText(state.target));
      break;
    case BeeStatesKey::Complete:
      // Unlocks the last card. target_ is null from here on, so anything that needs its position
      // must read it earlier.
      SetTargetCard(nullptr);
      MechanicEvents::SendCompleted(kAnalyticsName, 1);
      break;
  }
}

void BeeMechanicRules::TryChangeTargetCard(const std::shared_ptr<BaseAction>& action) {
  if (!bound_) return;
  RefreshCardsLists(action);
  // With no unlocked card to go to, the bee keeps its card and its state; a ready bee tries again
  // on the next move.
  if (available_.empty()) return;
  // The upper bound of Range is left out, so the index stays below the size, and the empty list
  // has been turned away above.
  const CardPtr drawn = available_[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(available_.size())))];
  if (!drawn || drawn == target_) return;
  const CardPtr old = target_;
  SetTargetCard(drawn);
  SetState(BeeStatesKey::OnCard, action, true, true);
  BeeFlightData flight{old && old->Model() ? old->Model()->GetDefaultPosition() : startPosition_,
                       drawn->Model()->GetDefaultPosition()};
  // One frame later, so that the flight is logged after the move that sent the bee.
  flightPost_.Stop();
  // The routine takes its values as parameters because a coroutine copies those into its frame.
  // Captures would live in the lambda object, which is gone when the routine resumes a frame
  // later.
  auto post = [](BeeMechanicRules* self, BeeFlightData data) -> Platform::Routine {
    co_await Platform::NextFrame{};
    self->Post(MechanicActionTypes::BEE_FLY_ON_CARD_ANIMATION, Priority::MINOR, std::any(data));
  };
  if (context_.routineManager)
    flightPost_ = context_.routineManager->StartRoutineOnHost(post(this, flight));
  else
    Post(MechanicActionTypes::BEE_FLY_ON_CARD_ANIMATION, Priority::MINOR, std::any(flight));
}

// Reads notTarget_, so the lists must already be refreshed for this move. On true the state is
// Complete, and the caller must not go on with the old one.
bool BeeMechanicRules::CheckWinConditions(const std::shared_ptr<BaseAction>& action) {
  if (!notTarget_.empty()) return false;
  // The reward is paid once a round: an undone completion flies away again but pays nothing more.
  if (!rewardPaid_) {
    rewardPaid_ = true;
    const int32_t price =
        context_.gameSessionModel && context_.gameSessionModel->LevelModel && context_.gameSessionModel->LevelModel->prices
            ? context_.gameSessionModel->LevelModel->prices->priceOfLevel
            : 0;
    // A tenth of the level price with the fraction cut off: 125 gives 12 coins, while 9 gives 0
    // and nothing is paid.
    const auto coins = static_cast<int32_t>(static_cast<float>(price) * 0.1f);
    const Platform::Vector3 from = target_ && target_->Model() ? target_->Model()->GetDefaultPosition() : startPosition_;
    if (coins > 0) {
      if (context_.payCoins)
        context_.payCoins(coins, kCoinsSource, from);
      else
        Platform::Log::Warning(kBeeMechanicRulesArea,
                               "no coin ledger in this round: the bee's " + std::to_string(coins) + " coins are not paid");
    }
  }
  // The position is read before SetState, because entering Complete clears target_.
  Post(MechanicActionTypes::BEE_FLY_AWAY_ANIMATION, Priority::MAJOR,
       std::any(target_ && target_->Model() ? target_->Model()->GetDefaultPosition() : startPosition_));
  SetState(BeeStatesKey::Complete, action, true, true);
  return true;
}

void BeeMechanicRules::OnDetectAction(const std::shared_ptr<BaseAction>& action) {
  if (!bound_ || !action || !CheckActionType(action->type)) return;
  // The test for a regular drop applies to card actions; an action of another class passes on its
  // type alone.
  if (const auto* card = dynamic_cast<const CardAction*>(action.get()); card && !CardAction::IsRegularCardDrop(*card)) return;
  // A move is detected twice when a basket opens its card within it: it counts once.
  detected_.erase(std::remove_if(detected_.begin(), detected_.end(), [](const auto& w) { return w.expired(); }), detected_.end());
  // Moves are compared by object, not by content, and held weakly so that this list keeps none of
  // them alive.
  for (const auto& seen : detected_)
    if (seen.lock() == action) return;
  detected_.push_back(action);
  // Has to come before ProcessInState, which judges the win and draws the next card from these
  // lists.
  RefreshCardsLists(action);
  ProcessInState(action);
}

void BeeMechanicRules::ProcessInState(const std::shared_ptr<BaseAction>& action) {
  if (!state_) return;
  switch (state_->key) {
    case BeeStatesKey::Begin:
      // If the bee finds a card, SetState replaces this record with an OnCard entry. Otherwise the
      // move stays on record as one that changed nothing.
      Tag(action, UndoRecord{BeeStatesKey::Begin, false, false, 0, 0});
      TryChangeTargetCard(action);
      break;
    case BeeStatesKey::OnCard: {
      // Checked before the counter is touched, so a completing move leaves the stacked state with
      // the counter it had, ready for undo.
      if (CheckWinConditions(action)) return;
      State& s = *state_;
      // Holds the counter as it was before this move, which is the value undo writes back.
      Tag(action, UndoRecord{BeeStatesKey::OnCard, false, true, s.counterValue, s.counterMax});
      const int32_t step = CalculateCounterStep(action->type, s.previousAction, s.counterValue, s.counterMax);
      s.previousAction = action->type;
      // Reaching the limit changes the state and not the counter. At 2 of 4 a draw would make 5,
      // so the bee gets ready while the stacked OnCard state still says 2 of 4.
      if (s.counterValue + step < s.counterMax)
        s.counterValue += step;
      else
        SetState(BeeStatesKey::ReadyToFly, action, false, true);
      Platform::Log::Info(kBeeMechanicRulesArea, std::string("BEE: STATE => ") + BeeStateName(BeeState()) +
                                                     ", Current Card = " + CardText(target_) + " COUNTER >> " +
                                                     std::to_string(Counter()) + " / " + std::to_string(CounterMax()));
      break;
    }
    case BeeStatesKey::ReadyToFly:
      if (CheckWinConditions(action)) return;
      Tag(action, UndoRecord{BeeStatesKey::ReadyToFly, false, false, 0, 0});
      TryChangeTargetCard(action);
      break;
    // Moves made after completion get no record, so undoing them leaves the bee alone.
    case BeeStatesKey::Complete: break;
  }
}

void BeeMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || base->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  // A played bee card loses its decoration.
  if (auto* action = dynamic_cast<CardAction*>(base.get()))
    if (auto bee = std::dynamic_pointer_cast<BeeCard>(action->GetFirstCard())) bee->HideDecor();
}

void BeeMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !CheckActionType(base->type)) return;
  // The counterpart of HideDecor in ProcessAction. It comes before the record lookup, so the
  // decoration returns even for a move the bee has no record of.
  if (base->type == CardActionTypes::DROP_CARD_FROM_FIELD)
    if (auto* action = dynamic_cast<CardAction*>(base.get()))
      if (auto bee = std::dynamic_pointer_cast<BeeCard>(action->GetFirstCard())) bee->ShowDecor();
  UndoRecord* kept = RecordOf(base.get());
  if (!kept || !state_) return;  // a move the bee did not see moves nothing
  const UndoRecord record = *kept;
  // A move that entered a state, or whose record names another state than the current one, steps
  // back by one state. For the rest, restoring the counter is enough.
  const bool leave = record.entry || record.key != state_->key;
  if (leave && !statesStack_.empty()) {
    state_ = statesStack_.back();
    statesStack_.pop_back();
  }
  if (state_->key == BeeStatesKey::OnCard && record.hasCounter) {
    state_->counterValue = record.counterValue;
    state_->counterMax = record.counterMax;
    Platform::Log::Info(kBeeMechanicRulesArea, std::string("BEE: STATE UNDO=> ") + BeeStateName(state_->key) +
                                                   ", Current Card = " + CardText(state_->target) + " COUNTER >> " +
                                                   std::to_string(state_->counterValue) + " / " +
                                                   std::to_string(state_->counterMax));
  }
  if (leave) {
    switch (state_->key) {
      case BeeStatesKey::Begin:
        SetTargetCard(nullptr);
        Post(MechanicActionTypes::BEE_HIDDEN, Priority::MINOR);
        break;
      case BeeStatesKey::OnCard:
      // Locks the remembered card again and moves the touch handler back to it, releasing the card
      // the bee had flown to.
      case BeeStatesKey::ReadyToFly: SetTargetCard(state_->target); break;
      case BeeStatesKey::Complete: break;
    }
  }
  // The move can be played again: it is a new move then.
  detected_.erase(
      std::remove_if(detected_.begin(), detected_.end(), [&base](const auto& w) { return w.expired() || w.lock() == base; }),
      detected_.end());
}

// Carries the start point, while the flight after a win carries the position of the last card. The
// state and the card's lock stay as they are.
void BeeMechanicRules::ShowLoseAnimation() {
  Post(MechanicActionTypes::BEE_FLY_AWAY_ANIMATION, Priority::MINOR, std::any(startPosition_));
}

void BeeMechanicRules::Destroy() {
  // The flight posted a frame late must not reach a round that is gone.
  flightPost_.Stop();
  // The handlers are removed while context_ still holds their events; it is replaced by an empty
  // context further down.
  if (context_.onFieldDetectAction && fieldHandler_) context_.onFieldDetectAction->Remove(fieldHandler_);
  if (context_.onDeckDetectAction && deckHandler_) context_.onDeckDetectAction->Remove(deckHandler_);
  fieldHandler_ = deckHandler_ = 0;
  if (target_ && touchHandler_) target_->OnTouchEvent.Remove(touchHandler_);
  touchHandler_ = 0;
  target_.reset();
  state_.reset();
  statesStack_.clear();
  records_.clear();
  detected_.clear();
  notTarget_.clear();
  available_.clear();
  bound_ = false;
  context_ = MechanicsRoundContext{};
  BeeMechanicsModel::Destroy();
}

namespace {
// Registered during static initialisation, under the BEE key. The factory makes a new rules object
// on each call, so no state carries over between them.
const MechanicRulesRegistration kBeeMechanicRulesRules(Mechanics::BEE, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<BeeMechanicRules>();
});
const MechanicClasses::Registration kBeeMechanicRulesRuns(Mechanics::BEE);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BeeMechanicRules)
