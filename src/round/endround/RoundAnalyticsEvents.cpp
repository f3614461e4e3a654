/*
 * Fills the parameters of the round's end and undo events from the session, the card storage and
 * the streak model. An undo tap is gathered over several calls: OnUndoStart creates the event and
 * subscribes to the undo manager, each undone action may set a flag on it, and OnUndoComplete adds
 * the streak status and sends it. A failed undo is built and sent in one call. The source of
 * split-test groups is shared by the whole process and is read while a levelEnd event is built.
 */
#include "round/endround/RoundAnalyticsEvents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/UserProfileData.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/balance/BalanceAnalytics.h"
#include "game/balance/GameBalancersName.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/StreakAction.h"
#include "round/endround/StreakModel.h"
#include "round/start/LevelStartAnalytics.h"

namespace Tillbrook::Game {

namespace {

// The static lives inside the function, so it is built on first use and does not depend on the
// order in which other files set up their statics. It is returned by reference so that
// SetCohortSource can replace it.
std::function<int32_t(std::string_view)>& CohortSource() {
  static std::function<int32_t(std::string_view)> source;
  return source;
}

std::string_view ResultName(GameResultTypes r) {
  switch (r) {
    case GameResultTypes::NONE: return "NONE";
    case GameResultTypes::VICTORY: return "VICTORY";
    case GameResultTypes::DEFEAT: return "DEFEAT";
    case GameResultTypes::VICTORY_WITH_BOOSTER: return "VICTORY_WITH_BOOSTER";
    case GameResultTypes::DEFEAT_WITH_BOOSTER: return "DEFEAT_WITH_BOOSTER";
  }
  // Reached only by a value outside the listed enumerators, such as a number cast to the enum.
  return "NONE";
}

using Corvanta::Analytics::AnalyticsValue;
// Explicit kinds: a bool or a 64-bit value handed to AddParams would otherwise become a 32-bit int.
AnalyticsValue Bool(bool v) { return AnalyticsValue(v); }
AnalyticsValue Long(int64_t v) { return AnalyticsValue(v); }

// A list parameter travels as a list, as the level-start event sends its mechanics.
AnalyticsValue TextList(const std::vector<std::string>& texts) { return Corvanta::Analytics::AnalyticsJson::List(texts); }

// Mechanics come first, then the types of the cards that are not regular. A card type is added
// only if its name is not in the list yet: three cards of one special type give one entry, and
// none if a mechanic already has that name.
std::vector<std::string> MechanicsOfLevel(const LevelModel& level) {
  std::vector<std::string> names;
  for (const auto& m : level.mechanics)
    if (m) names.emplace_back(MechanicUtils::GetValueName(m->MechanicsType()));
  for (const auto& card : level.cards) {
    if (!card || card->cardType == CARD_TYPE::REGULAR_CARD) continue;
    std::string name(CardTypeName(card->cardType));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  // Sorting makes the list independent of the order of mechanics and cards in the level.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

namespace RoundAnalytics {
void Send(const Corvanta::Analytics::HACustomEvent& event) { Analytics::SendBalanceEvent(event); }
void SetCohortSource(std::function<int32_t(std::string_view)> source) { CohortSource() = std::move(source); }
// The test is needed because calling an empty std::function throws std::bad_function_call.
int32_t Cohort(std::string_view testName) { return CohortSource() ? CohortSource()(testName) : 0; }
}  // namespace RoundAnalytics

LevelEndEvent::LevelEndEvent(const GameSessionModel& s, const StreakModel* streakModel, bool fromMenu)
    : HACustomEvent("levelEnd") {
  AddParams("time", Long(s.TimeFromStart()));
  AddParams("fromMenu", Bool(fromMenu));
  AddParams("level", s.globalLevelId);
  AddParams("levelLoop", s.localLevelId);
  AddParams("gameType", static_cast<int32_t>(s.GameType));
  AddParams("win", std::string(ResultName(s.ResultType)));
  AddParams("collectedCoins", s.CollectedCoins);
  AddParams("bonusCoins", s.BonusCoins);
  AddParams("stars", s.Stars());
  // Without a streak model both streak keys are still sent, as 0 and an empty list.
  AddParams("streakCount", streakModel ? streakModel->PurposeCompleted : 0);
  AddParams("streaksRewards", TextList(streakModel ? streakModel->GetRewardTypesOfGotPurposes() : std::vector<std::string>{}));
  AddParams("cardsRemainsBonus", s.UnusedCardsBonusCoins);
  AddParams("cardsOnField", s.CardRemainsOnField);
  AddParams("totalCardsOnField", s.LevelModel ? static_cast<int32_t>(s.LevelModel->cards.size()) : 0);
  AddParams("cardsOnHands", s.CardRemainsOnHands);
  AddParams("baseLuckyIndex", s.baseLuckyIndex);
  AddParams("targetGoldIndex", s.targetGoldIndex);
  AddParams("totalLuckyIndex", s.totalLuckyIndex);
  // The key is present only from group 2 upwards. In groups 0 and 1, or with no source set, it is
  // left out rather than sent as 0.
  if (RoundAnalytics::Cohort("more_truthful_balance") > 1) AddParams("changePredictionCounter", s.SkippedTurnCounter);
  AddParams("prediction", std::string(GameBalancersName(s.TypeOfBalancer)));
  // A positive prediction is compared with victory and every other one with defeat, so a positive
  // prediction in a lost round gives false and a negative one gives true.
  const bool cameTrue = GameResult::IsPositivePrediction(s.TypeOfBalancer) ? GameResult::IsVictory(s.ResultType)
                                                                           : GameResult::IsDefeat(s.ResultType);
  AddParams("predictionCameTrue", Bool(cameTrue));
  AddParams("bet", s.bet);
  // The duel's keys (opponent, reason, its stars, opponentScore) are the duel screen's own.
  AddParams("mechanics", TextList(s.LevelModel ? MechanicsOfLevel(*s.LevelModel) : std::vector<std::string>{}));
  // The three keys are written every time. With one booster used, Booster_1 holds its name while
  // Booster_2 and Booster_3 hold "None"; a fourth booster would not be sent.
  for (size_t i = 0; i < 3; ++i)
    AddParams("Booster_" + std::to_string(i + 1), i < s.usedBoosters.size() ? s.usedBoosters[i] : std::string("None"));
}

TapEndGameEvent::TapEndGameEvent(const CardStorage& cardStorage, bool noAvailableCards) : HACustomEvent("tapEndGame") {
  AddParams("cardsOnField", cardStorage.CountCards(TypesOfCardPlaces::FIELD));
  AddParams("noTurns", Bool(noAvailableCards));
}

std::string GameSessionContextText(const GameSessionModel* s) {
  const Analytics::GameSessionContext context(s);
  // The ordered variant keeps the keys in the order they are added here, where the plain json type
  // would sort them by name.
  nlohmann::ordered_json j;
  j["cardsInHand"] = context.cardsInHand;
  j["cardsOnField"] = context.cardsOnField;
  j["isReplay"] = context.isReplay;
  // Set to an empty object first, so that a round without helpers gives {} instead of a missing
  // key.
  j["usedHelpers"] = nlohmann::ordered_json::object();
  for (const auto& [name, count] : context.usedHelpers) j["usedHelpers"][name] = count;
  return j.dump();
}

TapUndoEvent::TapUndoEvent(const ProgressivePriceCounter& counter, const FreeHelper* helper, bool success,
                           const GameSessionModel* s)
    : HACustomEvent("tapUndo") {
  // A free undo makes the price 0: a helper with value 1 sends 0, while a missing helper or one
  // with value 0 sends the counter's current price.
  AddParams("price", helper && helper->value >= 1 ? 0 : counter.GetCurrentValue());
  AddParams("index", counter.Index);
  AddParams("success", Bool(success));
  AddParams("context", GameSessionContextText(s));
}

UndoAnalyticHandler::UndoAnalyticHandler(const ProgressivePriceCounter* counter, std::shared_ptr<UserProfileData> profile,
                                         std::shared_ptr<IUndoManager> undoManager,
                                         std::shared_ptr<RadevoStreakManager> streakManager)
    : counter_(counter),
      profile_(std::move(profile)),
      undoManager_(std::move(undoManager)),
      streakManager_(std::move(streakManager)) {}

// Destroy may already have been called by the owner; the second run finds empty pointers and does
// nothing.
UndoAnalyticHandler::~UndoAnalyticHandler() { Destroy(); }

// Looked up again for each event, so the price follows the free undos held at that moment. Null
// without a profile, which TapUndoEvent treats as no free undo.
const FreeHelper* UndoAnalyticHandler::Helper() const {
  return profile_ ? FreeHelperOf(*profile_, RewardTypes::freeUndo) : nullptr;
}

void UndoAnalyticHandler::UndoFailed(const GameSessionModel* s) {
  // The counter is null after Destroy, and TapUndoEvent takes it by reference, so nothing can be
  // built without it.
  if (!counter_) return;
  RoundAnalytics::Send(TapUndoEvent(*counter_, Helper(), false, s));
}

void UndoAnalyticHandler::OnUndoStart(const GameSessionModel* s) {
  if (!counter_) return;
  // The flag keeps a second start without a completion in between from adding the handler twice,
  // which would handle each undone action twice.
  if (undoManager_ && !subscribed_) {
    undoManager_->OnUndoAction.Add(this, &UndoAnalyticHandler::OnUndoAction);
    subscribed_ = true;
  }
  // Price, index and context are read now, before the undo changes them. An earlier event that was
  // not sent is replaced.
  event_.emplace(*counter_, Helper(), true, s);
  // These two keys start as false so that they are sent even if no matching action is undone;
  // dropCardUndo is added only when a field drop is taken back.
  event_->AddParams("streakUndo", Bool(false));
  event_->AddParams("hand", Bool(false));
}

// Called for each action that one undo takes back, so the flags add up: undoing a field drop
// together with the purpose change it caused sets both dropCardUndo and streakUndo. Other kinds
// leave the event as it is.
void UndoAnalyticHandler::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (!event_ || !action) return;
  const std::string& type = action->type;
  if (type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE || type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE)
    event_->AddParams("streakUndo", Bool(true));
  else if (type == CardActionTypes::DROP_CARD_FROM_FIELD)
    event_->AddParams("dropCardUndo", Bool(true));
  else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
    event_->AddParams("hand", Bool(true));
}

void UndoAnalyticHandler::OnUndoComplete() {
  // Done even when there is no event, so the subscription does not outlast the undo.
  Unsubscribe();
  if (!event_) return;
  StreakStatusInfo status;
  // Read after the undo, so the event shows the streak as restored. Without a streak manager the
  // default status is sent.
  if (streakManager_) status = streakManager_->GetStatus();
  event_->AddParams("streakProgress", status.Progress);
  event_->AddParams("streakCurrentReward", status.CurrentReward);
  event_->AddParams("streakNextReward", status.NextReward);
  RoundAnalytics::Send(*event_);
  // Clearing the event makes a repeated completion send nothing.
  event_.reset();
}

void UndoAnalyticHandler::Unsubscribe() {
  // Removal needs the same object and method pair that OnUndoStart added, and an undo manager that
  // is still held.
  if (undoManager_ && subscribed_) undoManager_->OnUndoAction.Remove(this, &UndoAnalyticHandler::OnUndoAction);
  subscribed_ = false;
}

void UndoAnalyticHandler::Destroy() {
  // Must come before undoManager_ is released, or the manager could keep a handler that points to
  // this object. A started event is dropped unsent.
  Unsubscribe();
  event_.reset();
  undoManager_.reset();
  streakManager_.reset();
  counter_ = nullptr;
}

}  // namespace Tillbrook::Game
