#pragma once
// The vegetables inside a level. At the level's start the draw deck's cards carry water drops:
// DropsPerCard x the round's reward multiplier each (halves to the even neighbour). Cards that join
// the deck later (helpers, the streak's cards, ads) carry drops too. The drops of the deck cards
// still unused when the level is won are the level's haul, booked into the event with the win; a
// lost or left level pays none.
#include <cstdint>
#include <functional>
#include <memory>

#include "events/vegetables/VegetablesConfig.h"
#include "game/table/BaseCard.h"
#include "liveops/EventItems.h"

namespace Tillbrook::Game {

class VegetablesGameItemsManager : public BaseGameItemsManager {
 public:
  explicit VegetablesGameItemsManager(std::shared_ptr<const VegetablesConfig> config) : _config(std::move(config)) {}
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Vegetables; }
  TypesOfCardPlaces AffectedCardsPlace() const override { return TypesOfCardPlaces::DECK; }
  // The deck's cards that may carry an item and belong to no pattern: one where the player sees it,
  // then the rest while enough candidates are left for the count (so a deck with a card that may not
  // carry drops has exactly one card with drops).
  void PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) override;
  // The draw deck's size.
  int32_t GetTotalCardsCount() const override;
  int32_t GetPoints() override;
  // The card's drops: DropsPerCard x the round's reward multiplier, halves to even.
  void PrepareFeature(BaseCard& card) override;
  static int32_t DropsOf(int32_t dropsPerCard, float rewardMultiplier);

 private:
  std::shared_ptr<const VegetablesConfig> _config;
};

class VegetablesGameManager : public BaseItemsOnCardsGameManager {
 public:
  explicit VegetablesGameManager(std::shared_ptr<const VegetablesConfig> config) : _tournamentConfig(std::move(config)) {}
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Vegetables; }
  void Init(const LiveOpsRoundContext& context) override;
  bool IsAvailable() const override { return available_ ? available_() : true; }
  void SetAvailability(std::function<bool()> available) { available_ = std::move(available); }
  // What a win pays: the drops of the deck cards moved off at the level's end, and of those still in
  // the deck (a win is decided while they still lie there; each leaves it as the finale moves it).
  int32_t CollectedItems() const override;
  // The drops the deck's cards hold now.
  int32_t DropsInDeck() const;
  VegetablesGameItemsManager* Items() const;

 protected:
  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  void OnUndoAction(const BaseAction::ActionPtr& action) override;

 private:
  void GiveDrops(const CardList& cards);
  std::shared_ptr<const VegetablesConfig> _tournamentConfig;
  std::shared_ptr<CardStorage> storage_;
  std::function<bool()> available_;
};

}  // namespace Tillbrook::Game
