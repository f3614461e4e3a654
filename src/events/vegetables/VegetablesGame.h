#pragma once
// The vegetables inside a level. At the level's start the draw deck's cards carry water drops:
// DropsPerCard x the round's reward multiplier each (halves to the even neighbour). Cards that join
// the deck later (helpers, the streak's cards, ads) carry drops too. The drops of the deck cards
// still unused when the level is won are the level's haul, booked into the event with the win; a
// lost or left level pays none.
#include <cstdint>
#include <functional>
#include <memory>

#include "data/Knowledge.h"
#include "events/vegetables/VegetablesConfig.h"
#include "game/table/BaseCard.h"
#include "liveops/EventItems.h"
#include "liveops/LiveOpsInterfaces.h"

namespace Tillbrook::Game {

class ActionManager;

namespace VegetablesActionTypes {
// The one-time tip before the first won level's finale: the drops of the cards left in the deck.
inline constexpr const char* VEGETABLES_GAME_HINT = "VEGETABLES_GAME_HINT";
}  // namespace VegetablesActionTypes

namespace VegetablesTemplates {
// The drops a left card pays, under its coins in the finale's pop-up.
inline constexpr const char* kPopupOnCard = "VegetablesPopupOnCard";
}  // namespace VegetablesTemplates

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

class VegetablesGameManager : public BaseItemsOnCardsGameManager, public IHasLeftCardsReward, public IHasEndGameTip {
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
  // The drops a card left in the deck pays at a win.
  Reward RewardOfLeftCard(const BaseCard& card) const override;
  // The game hint, once per player: queued on the round's queue, the finale waits for its end.
  bool TryShowEndGameTip(std::function<void()> then) override;
  void SetKnowledge(std::function<bool(Knowledge)> has, std::function<void(Knowledge)> got) {
    hasKnowledge_ = std::move(has);
    gotKnowledge_ = std::move(got);
  }

 protected:
  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  void OnUndoAction(const BaseAction::ActionPtr& action) override;

 private:
  void GiveDrops(const CardList& cards);
  std::shared_ptr<const VegetablesConfig> _tournamentConfig;
  std::shared_ptr<CardStorage> storage_;
  std::function<bool()> available_;
  std::function<bool(Knowledge)> hasKnowledge_;
  std::function<void(Knowledge)> gotKnowledge_;
  ActionManager* queue_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
