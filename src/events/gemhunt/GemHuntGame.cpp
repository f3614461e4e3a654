/*
 * Puts gems on the level's cards, values them, and carries the win-streak level from one round to
 * the next. The round manager builds one items manager for the run's variant in Init and later
 * reaches it through Items(). While cards are prepared, a running index walks the steps of the
 * streak level, so the value of a card depends on its turn. Both managers hold a copy of the same
 * world of callbacks, and through it they read one player record. Winning or losing writes that
 * record, and the next preparation reads its level again.
 */
#include "events/gemhunt/GemHuntGame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/ProfileSubRecords.h"
#include "events/gemhunt/GemHuntLevelDialogs.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "round/endround/PendingActionKinds.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

GemHuntGameItemsManager::GemHuntGameItemsManager(GemHuntRoundWorld world) : world_(std::move(world)) {}

// Rounds to the nearest whole number, a tie going to the even one. Bet 1, step 7 and multiplier
// 0.5 give 3.5: the floor 3 is odd, so the result is 4. Bet 5, step 1 and 0.5 give 2.5: the floor
// 2 is even and stays. The bet is widened to double first, so the product is not formed in 32-bit
// integers.
int32_t GemHuntGameItemsManager::Value(int32_t bet, int32_t step, float rewardMultiplier) {
  const double exact = static_cast<double>(bet) * step * static_cast<double>(rewardMultiplier);
  const double down = std::floor(exact);
  const double rest = exact - down;
  double value = down;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) value = down + 1;
  return static_cast<int32_t>(value);
}

// Without a record the level is 0, whereas CurrentMultiplier of the round manager answers 1 in
// that case.
int32_t GemHuntGameItemsManager::Level() const {
  const GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentMultiplier : 0;
}

int32_t GemHuntGameItemsManager::GetTotalCardsCount() const {
  return world_.multipliers ? world_.multipliers().GetNumberCardsPerLevel(Level()) : 0;
}

void GemHuntGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  lastCardIndex_ = 0;
  // A level started under the buff is valued with it and is not doubled again.
  const float factor = world_.buffFactor ? world_.buffFactor() : 1.0f;
  // This flag also blocks TryApplyBuffToPoints. With the buff active the multiplier table already
  // holds the raised steps, and applying the factor again would count it twice.
  isMultipliersModified_ = factor > 1.0f;
  BaseGameItemsManager::PrepareCards(currentPatternId, numberOfAvailableCards);
  ShowAmounts();
}

// Only reads the index and never moves it, so repeated calls give the same worth until a card is
// prepared or spread. Without a session the bet and the reward multiplier both count as 1.
int32_t GemHuntGameItemsManager::GetPoints() {
  const std::vector<int32_t> steps =
      world_.multipliers ? world_.multipliers().GetValuesForMultiplier(Level()) : std::vector<int32_t>{};
  if (lastCardIndex_ < 0 || lastCardIndex_ >= static_cast<int32_t>(steps.size())) return 0;
  const auto session = SessionOf();
  const int32_t bet = session ? session->bet : 1;
  const float reward = session ? session->rewardMultiplier : 1.0f;
  return Value(bet, steps[static_cast<size_t>(lastCardIndex_)], reward);
}

void GemHuntGameItemsManager::PrepareFeature(BaseCard& card) {
  BaseGameItemsManager::PrepareFeature(card);
  // Moves on only after the base has handled the card, so whatever the base asks of GetPoints
  // meanwhile still concerns this card's step.
  ++lastCardIndex_;
}

void GemHuntGameItemsManager::SpreadOnFeature() {
  BaseGameItemsManager::SpreadOnFeature();
  ++lastCardIndex_;
}

bool GemHuntGameItemsManager::TryApplyBuffToPoints() {
  if (isMultipliersModified_) return false;
  const float factor = world_.buffFactor ? world_.buffFactor() : 1.0f;
  // Leaves the flag unset when there is no factor, so a buff that starts later in the level can
  // still be applied.
  if (factor <= 1.0f) return false;
  isMultipliersModified_ = true;
  // The stored amounts are changed in place, not computed anew from the steps: 45 gems at factor 2
  // become 90, and 5 at factor 1.5 become 7.
  for (auto& [model, gems] : MutableItemsMap()) gems = static_cast<int32_t>(std::trunc(static_cast<double>(factor) * gems));
  ShowAmounts();
  return true;
}

// Collectable is virtual, so in the counter variants the amount shown comes from the counters.
// Cards of the patterns still to come are refreshed together with those on the field.
void GemHuntGameItemsManager::ShowAmounts() {
  const auto storage = CardStorageOf();
  if (!storage) return;
  for (TypesOfCardPlaces place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::NEXT_PATTERNS})
    for (const auto& card : storage->GetCards(place))
      if (card && card->Model() && card->Model()->features.tournamentType == static_cast<int32_t>(EventType()))
        card->extraFeature().SetItemAmount(Collectable(card->Model().get()));
}

// --- the counter variants ---

namespace {
// The kind chooses the limits and the introduction's template. Both kinds share the same knowledge
// keys, so a tip recorded in one variant counts as seen in the other.
ItemCounterRules GemHuntGameCounterRules(const GemHuntRoundWorld& w, ItemCounterRules::Kind kind) {
  ItemCounterRules r;
  r.kind = kind;
  const bool seconds = kind == ItemCounterRules::Kind::Seconds;
  r.maxCounter = seconds ? w.timerLimit : w.turnLimit;
  r.ftueLimit = seconds ? w.timerFtueLimit : w.turnFtueLimit;
  r.introduceKnowledge = Knowledge::GEM_HUNT_TIMER_INTRODUCE;
  r.lastChanceKnowledge = Knowledge::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER;
  r.introduceType = LevelGameActionTypes::GEM_HUNT_TIMER_INTRODUCE;
  r.lastChanceType = LevelGameActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER;
  r.introduceEndType = GemHuntActionTypes::GEM_HUNT_TIMER_INTRODUCE_END;
  r.lastChanceEndType = GemHuntActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER_END;
  r.introduceTemplate = seconds ? w.introduceTipTimer : w.introduceTipTurn;
  r.lastChanceTemplate = w.wildCardTip;
  r.hasKnowledge = w.hasKnowledge;
  r.gotKnowledge = w.gotKnowledge;
  r.fireworksToFly = w.fireworksToFly;
  return r;
}
}  // namespace

GemHuntTurnBasedGameItemsManager::GemHuntTurnBasedGameItemsManager(GemHuntRoundWorld world)
    : GemHuntTurnBasedGameItemsManager(std::move(world), ItemCounterRules::Kind::Moves) {}

// The world is copied into the base, not moved, because the counter rules read it right
// afterwards. The callbacks capture this object, so they are valid only while it lives at the same
// address.
GemHuntTurnBasedGameItemsManager::GemHuntTurnBasedGameItemsManager(GemHuntRoundWorld world, ItemCounterRules::Kind kind)
    : GemHuntGameItemsManager(world),
      counters_(
          GemHuntGameCounterRules(world, kind), [this] { return CardStorageOf(); },
          [this](const CardModel* model) { return GetItemsByCardModel(model); }) {
  counters_.SetQueue([this] { return Queue(); });
}

void GemHuntTurnBasedGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  // Cleared before the cards are prepared, as PrepareFeature adds counters; a later reset would
  // drop the new ones.
  counters_.Reset();
  GemHuntGameItemsManager::PrepareCards(currentPatternId, numberOfAvailableCards);
  counters_.RefreshCardsView();
}

void GemHuntTurnBasedGameItemsManager::PrepareFeature(BaseCard& card) {
  GemHuntGameItemsManager::PrepareFeature(card);
  counters_.Add(card);
}

GemHuntTimerBasedGameItemsManager::GemHuntTimerBasedGameItemsManager(GemHuntRoundWorld world)
    : GemHuntTurnBasedGameItemsManager(std::move(world), ItemCounterRules::Kind::Seconds) {}

// --- the round's part ---

GemHuntGameManager::GemHuntGameManager(GemHuntRoundWorld world) : world_(std::move(world)) {}

void GemHuntGameManager::Init(const LiveOpsRoundContext& context) {
  BaseItemsOnCardsGameManager::Init(context);
  std::shared_ptr<GemHuntGameItemsManager> items;
  if (world_.type == GemHuntGameplayType::TimerBased)
    items = std::make_shared<GemHuntTimerBasedGameItemsManager>(world_);
  else if (world_.type == GemHuntGameplayType::TurnBased)
    items = std::make_shared<GemHuntTurnBasedGameItemsManager>(world_);
  else
    items = std::make_shared<GemHuntGameItemsManager>(world_);
  storage_ = context.cardStorage;
  session_ = context.gameSessionModel;
  // Only the counter variants pass true here; the storage and session kept above serve the chest
  // later.
  BindItems(std::move(items), context, world_.type != GemHuntGameplayType::Regular);
}

void GemHuntGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  // The chest comes before the counters hear that the cards lie there (their tip follows it).
  if (action && action->type == CardActionTypes::PREPARING_IS_COMPLETED) ShowAnimationAfterCardsPlaced();
  CountableItemsGameManager::OnAddedAction(action);
}

void GemHuntGameManager::ShowAnimationAfterCardsPlaced() {
  GemHuntGameItemsManager* items = Items();
  const auto& storage = storage_;
  ActionManager* queue = RoundQueue();
  // Checked before the mark is set, so a call that comes too early or finds no gems does not use
  // up the single showing.
  if (chestShown_ || !items || !queue || !storage || !IsAvailable() || items->ItemsMap().empty()) return;
  chestShown_ = true;
  TournamentGemChestDialogData data;
  data.chestType = CurrentMultiplier();
  for (const CardPtr& card : storage->GetCards(TypesOfCardPlaces::FIELD))
    if (card && card->Model() && IsSameLiveopsCard(*card)) data.positions.push_back(card->Model()->GetDefaultPosition());
  // A bet below 1 counts as 1, so the count is not wiped out: a sum of 10 at bet 5 shows 50.
  const int32_t bet = session_ ? std::max(1, session_->bet) : 1;
  data.gemCount = (world_.multipliers ? world_.multipliers().GetSum(data.chestType) : 0) * bet;
  data.isDoubleGemsBuffActive = items->IsBuffApplied();
  ShowDialogAnimation::Data show;
  show.mediator = std::make_shared<TournamentGemChestDialogMediator>(std::move(data));
  show.debugFrom = "GemHunt";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

// Null until Init has bound the items, so callers must check the result.
GemHuntGameItemsManager* GemHuntGameManager::Items() const {
  return dynamic_cast<GemHuntGameItemsManager*>(ItemsManager().get());
}

int32_t GemHuntGameManager::CurrentMultiplier() const {
  const GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentMultiplier : 1;
}

// Changes the record without notifying; OnGameWin does that once its other fields are filled. With
// a top of 5, level 4 becomes 5 with 4 as previous, and level 5 stays with 5 as previous. The top
// is held at 1 or more because std::clamp needs a lower bound that does not exceed the upper.
void GemHuntGameManager::IncreaseMultiplier() {
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  const int32_t top = world_.config ? std::max(1, world_.config->MaxMultiplier) : 1;
  record->prevMultiplier = record->currentMultiplier;
  record->currentMultiplier = std::clamp(record->currentMultiplier + 1, 1, top);
}

void GemHuntGameManager::OnGameWin(int32_t /*amount*/) {
  StopListening();
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  IncreaseMultiplier();
  if (const GemHuntGameItemsManager* items = Items()) {
    record->lastCardsWithItemsOnLevelStart = items->CardsWithItemsOnLevelStart();
    record->lastCollectedCardsCount = items->GetCollectedCardsCount();
  }
  // Comes after the level and the card counts are written, so one notification covers them
  // together.
  record->Notify();
  if (world_.send) {
    Corvanta::Analytics::HACustomEvent e("tournamentPointsMultiplier");
    // Reports the sum for the level just reached, since the increase has already happened.
    e.AddParams("value", world_.multipliers ? world_.multipliers().GetSum(record->currentMultiplier) : 0);
    e.AddParams("type", std::string("GemHunt"));
    world_.send(e);
  }
}

void GemHuntGameManager::OnGameLose() {
  StopListening();
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  record->prevMultiplier = record->currentMultiplier;
  record->currentMultiplier = 1;
  // Saved now: a game closed after a loss must not start the next level at the old level.
  record->Notify();
}

void GemHuntGameManager::OnBuffStarted() {
  GemHuntGameItemsManager* items = Items();
  // Adding the haul to itself doubles it: 30 becomes 60. A repeated start finds the flag set, gets
  // false and adds nothing.
  if (items && items->TryApplyBuffToPoints()) AddCollectedItems(CollectedItems());
}

}  // namespace Tillbrook::Game
