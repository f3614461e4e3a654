/*
 * Puts slot currency on the cards of a level and counts what the player gathers. Init picks an
 * item manager by the event's gameplay type, has it draw the level's table and binds it to the
 * round. Placement then walks the table with a running index, which GetPoints reads and the two
 * placing hooks advance. The turn and timer variants add counters per card and differ only in the
 * rules they hand to them. The balance comes from the event, through the functions in
 * SlotsRoundWorld.
 */
#include "events/slots/SlotsGameManager.h"

#include "core/ActionManager.h"
#include "data/ProfileSubRecords.h"
#include "events/slots/SlotsConfig.h"
#include "events/slots/SlotsManager.h"
#include "game/table/BaseCard.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "platform/codec/Rounding.h"
#include "round/endround/PendingActionKinds.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

// The product is taken in double, so a large amount times the bet cannot overflow int32 on the
// way. Amount 5, bet 1 and multiplier 2.5 make 12.5, which gives 12; a product that the rounding
// has no value for counts as 0.
int32_t SlotsGameItemsManager::Value(int32_t amount, int32_t bet, float rewardMultiplier) {
  const double exact = static_cast<double>(amount) * bet * static_cast<double>(rewardMultiplier);
  return Platform::RoundHalfEvenToInt32(exact).value_or(0);
}

void SlotsGameItemsManager::DrawTable() {
  itemsOnField_ = world_.config ? world_.config->GetCurrencyOnField(world_.random) : std::nullopt;
}

void SlotsGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  // A table drawn in Init is kept: a second draw could have another length than the card count
  // already told to the round.
  if (!itemsOnField_) DrawTable();
  // Back to the first amount before the base class places items, since GetPoints reads the table
  // through this index.
  lastCardIndex_ = 0;
  BaseGameItemsManager::PrepareCards(currentPatternId, numberOfAvailableCards);
  // The cards show what they hold (the shares of a table longer than the free cards included).
  const auto storage = CardStorageOf();
  if (!storage) return;
  for (TypesOfCardPlaces place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::NEXT_PATTERNS})
    for (const auto& card : storage->GetCards(place))
      if (card && card->Model() && card->Model()->features.tournamentType == static_cast<int32_t>(EventType()))
        card->extraFeature().SetItemAmount(GetItemsByCardModel(card->Model().get()));
}

int32_t SlotsGameItemsManager::GetTotalCardsCount() const {
  return itemsOnField_ ? static_cast<int32_t>(itemsOnField_->currencyByCards.size()) : 0;
}

// Reading does not advance the index, so repeated calls for one card agree. With the amounts 5,
// 10, 15 an index of 3 wraps to 0, and the fourth card gets the entry 5 again. Without a session
// the bet and the multiplier both count as 1.
int32_t SlotsGameItemsManager::GetPoints() {
  if (!itemsOnField_ || itemsOnField_->currencyByCards.empty()) return 0;
  const auto& amounts = itemsOnField_->currencyByCards;
  if (lastCardIndex_ < 0 || lastCardIndex_ >= static_cast<int32_t>(amounts.size())) lastCardIndex_ = 0;
  const auto session = SessionOf();
  const int32_t bet = session ? session->bet : 1;
  const float reward = session ? session->rewardMultiplier : 1.0f;
  return Value(amounts[static_cast<size_t>(lastCardIndex_)], bet, reward);
}

void SlotsGameItemsManager::PrepareFeature(BaseCard& card) {
  BaseGameItemsManager::PrepareFeature(card);
  // Advanced after the base call, so that an amount read during it is still this card's entry.
  ++lastCardIndex_;
}

void SlotsGameItemsManager::SpreadOnFeature() {
  BaseGameItemsManager::SpreadOnFeature();
  ++lastCardIndex_;
}

// --- the counter variants ---

namespace {
ItemCounterRules CounterRules(const SlotsRoundWorld& w, ItemCounterRules::Kind kind) {
  // Starts from the tips the event filled in and overwrites what depends on the kind. Without a
  // timer configuration the limits and templates stay as the tips brought them.
  ItemCounterRules r = w.tips;
  r.kind = kind;
  const bool seconds = kind == ItemCounterRules::Kind::Seconds;
  if (const auto& t = w.timer) {
    r.maxCounter = seconds ? t->timerMaxLimit : t->turnMaxLimit;
    r.ftueLimit = seconds ? t->timerFtueLimit : t->turnFtueLimit;
    r.introduceTemplate = seconds ? t->ftueIntroduceHintTemplateTimer : t->ftueIntroduceHintTemplateTurn;
    r.lastChanceTemplate = t->ftueIntroduceHintTemplateWildCard;
  }
  // Moves and seconds share these keys, so a lesson learned under one kind counts for the other
  // too.
  r.introduceKnowledge = Knowledge::SLOTS_TIMER_INTRODUCE;
  r.lastChanceKnowledge = Knowledge::SLOTS_TIMER_SPOTLIGHT_BOOSTER;
  r.introduceType = LevelGameActionTypes::SLOTS_TIMER_INTRODUCE;
  r.lastChanceType = LevelGameActionTypes::SLOTS_TIMER_SPOTLIGHT_BOOSTER;
  r.introduceEndType = SlotsActionTypes::SLOTS_TIMER_INTRODUCE_END;
  r.lastChanceEndType = SlotsActionTypes::SLOTS_TIMER_SPOTLIGHT_BOOSTER_END;
  return r;
}
}  // namespace

SlotsTurnBasedGameItemsManager::SlotsTurnBasedGameItemsManager(SlotsRoundWorld world)
    : SlotsTurnBasedGameItemsManager(std::move(world), ItemCounterRules::Kind::Moves) {}

// The world goes to the base class by copy, because CounterRules still reads it afterwards. The
// callbacks capture this object, so the counters must not be used after it is gone.
SlotsTurnBasedGameItemsManager::SlotsTurnBasedGameItemsManager(SlotsRoundWorld world, ItemCounterRules::Kind kind)
    : SlotsGameItemsManager(world),
      counters_(
          CounterRules(world, kind), [this] { return CardStorageOf(); },
          [this](const CardModel* model) { return GetItemsByCardModel(model); }) {
  counters_.SetQueue([this] { return Queue(); });
}

void SlotsTurnBasedGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  // Cleared before the placement: PrepareFeature adds a counter for its card, and a later reset
  // would drop it again.
  counters_.Reset();
  SlotsGameItemsManager::PrepareCards(currentPatternId, numberOfAvailableCards);
  counters_.RefreshCardsView();
}

void SlotsTurnBasedGameItemsManager::PrepareFeature(BaseCard& card) {
  SlotsGameItemsManager::PrepareFeature(card);
  counters_.Add(card);
}

SlotsTimerBasedGameItemsManager::SlotsTimerBasedGameItemsManager(SlotsRoundWorld world)
    : SlotsTurnBasedGameItemsManager(std::move(world), ItemCounterRules::Kind::Seconds) {}

// --- the round's part ---

SlotsGameManager::SlotsGameManager(SlotsRoundWorld world) : world_(std::move(world)) {}

void SlotsGameManager::Init(const LiveOpsRoundContext& context) {
  BaseItemsOnCardsGameManager::Init(context);
  std::shared_ptr<SlotsGameItemsManager> items;
  if (world_.type == TournamentItemsGameplayType::TimerBased)
    items = std::make_shared<SlotsTimerBasedGameItemsManager>(world_);
  else if (world_.type == TournamentItemsGameplayType::TurnBased)
    items = std::make_shared<SlotsTurnBasedGameItemsManager>(world_);
  else
    items = std::make_shared<SlotsGameItemsManager>(world_);
  // The round asks how many cards the level's items want before it places them: the table is drawn
  // as the part joins the round.
  items->DrawTable();
  // The counters of moves hear the seconds too: their tips held back try again.
  BindItems(std::move(items), context,
            world_.type == TournamentItemsGameplayType::TurnBased || world_.type == TournamentItemsGameplayType::TimerBased);
}

void SlotsGameManager::OnGameWin(int32_t amount) {
  StopListening();
  CountableItemsGameManager::OnGameWin(amount);
}

void SlotsGameManager::OnGameLose() {
  StopListening();
  CountableItemsGameManager::OnGameLose();
}

// Null before Init has bound a manager, or when the bound one is of another type.
SlotsGameItemsManager* SlotsGameManager::Items() const { return dynamic_cast<SlotsGameItemsManager*>(ItemsManager().get()); }

int32_t SlotsGameManager::CurrentCollectedCurrency() const {
  const SlotsUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentCollectedCurrency : 0;
}

std::optional<SlotsGameManager::SafeCounter> SlotsGameManager::AddSafeCounter() const {
  if (CollectedItems() == 0) return std::nullopt;
  // With 40 collected over a balance of 100, result is 40 and startValue 100. The balance is read
  // at the call, so it must not contain the haul yet.
  SafeCounter counter;
  counter.result = CollectedItems();
  counter.startValue = CurrentCollectedCurrency();
  return counter;
}

}  // namespace Tillbrook::Game
