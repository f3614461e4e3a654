#include "events/slots/SlotsGameManager.h"

#include "data/ProfileSubRecords.h"
#include "game/table/BaseCard.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/codec/Rounding.h"

namespace Tillbrook::Game {

int32_t SlotsGameItemsManager::Value(int32_t amount, int32_t bet, float rewardMultiplier) {
  const double exact = static_cast<double>(amount) * bet * static_cast<double>(rewardMultiplier);
  return Platform::RoundHalfEvenToInt32(exact).value_or(0);
}

void SlotsGameItemsManager::DrawTable() {
  itemsOnField_ = world_.config ? world_.config->GetCurrencyOnField(world_.random) : std::nullopt;
}

void SlotsGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  if (!itemsOnField_) DrawTable();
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
  ++lastCardIndex_;
}

void SlotsGameItemsManager::SpreadOnFeature() {
  BaseGameItemsManager::SpreadOnFeature();
  ++lastCardIndex_;
}

SlotsGameManager::SlotsGameManager(SlotsRoundWorld world) : world_(std::move(world)) {}

void SlotsGameManager::Init(const LiveOpsRoundContext& context) {
  BaseItemsOnCardsGameManager::Init(context);
  // Items that count moves or seconds down are not part of the slot tournament yet: every run's
  // items are plain ones.
  auto items = std::make_shared<SlotsGameItemsManager>(world_);
  // The round asks how many cards the level's items want before it places them: the table is drawn
  // as the part joins the round.
  items->DrawTable();
  SetItemsManager(std::move(items));
}

SlotsGameItemsManager* SlotsGameManager::Items() const { return dynamic_cast<SlotsGameItemsManager*>(ItemsManager().get()); }

int32_t SlotsGameManager::CurrentCollectedCurrency() const {
  const SlotsUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentCollectedCurrency : 0;
}

std::optional<SlotsGameManager::SafeCounter> SlotsGameManager::AddSafeCounter() const {
  if (CollectedItems() == 0) return std::nullopt;
  SafeCounter counter;
  counter.result = CollectedItems();
  counter.startValue = CurrentCollectedCurrency();
  return counter;
}

}  // namespace Tillbrook::Game
