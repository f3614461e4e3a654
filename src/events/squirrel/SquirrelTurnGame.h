#pragma once
// The squirrel market's turn game, the in-level part of the runs of the "turnBased" skin: a
// caterpillar sits on one open field card at a time, guarding a fruit, and eats it after
// TurnBasedMaxCounter of the player's moves; playing the card before that collects the fruit (one
// market point). Up to TurnBasedMaxCardsAmount caterpillars come per level, each onto a card that
// has just turned face up once the previous one is gone. While one waits the game steers the deal
// through the deal balance's hook: the caterpillar's own card gets a value that fits the open card
// or one that does not, and each card drawn from the deck one that fits a caterpillar card or none,
// by a chance each caterpillar draws out of CardSuitablePercentage; no card is re-dealt twice. A
// card held by a mechanic's lock keeps its caterpillar's count until it is free, and the move that
// frees it does not count. Undo gives every move back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "events/squirrel/SquirrelInLevelViews.h"
#include "events/squirrel/SquirrelMarketConfig.h"
#include "game/balance/ICanOverrideCards.h"
#include "liveops/EventItems.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

class GameBalanceManager;
class SquirrelMarketManager;

class SquirrelTurnGameItemsManager : public BaseGameItemsManager {
 public:
  // `random`: the draws' source (none: the game's global generator).
  SquirrelTurnGameItemsManager(std::shared_ptr<const SquirrelMarketConfig> config,
                               std::function<void(bool)> onChangeFeatureVisible, std::function<void()> onFruitEaten,
                               Platform::RandomGenerator* random = nullptr);

  LiveOpsEventType EventType() const override { return LiveOpsEventType::SquirrelMarket; }
  int32_t Priority() const override { return 1; }
  int32_t GetTotalCardsCount() const override { return _config->TurnBasedMaxCardsAmount; }
  int32_t GetPoints() override { return 1; }
  void SetBalance(std::shared_ptr<GameBalanceManager> balance) { balance_ = std::move(balance); }
  // Whether the caterpillar was introduced: the introduction level's first caterpillar fits for sure.
  void SetCaterpillarIntroduced(std::function<bool()> introduced) { introduced_ = std::move(introduced); }
  // Told after each caterpillar is placed.
  void SetOnPlaced(std::function<void()> placed) { onPlaced_ = std::move(placed); }

  // The level's first placement, on the uncovered suitable cards of the first pattern.
  void FillPattern(int32_t cardWithValue, int32_t patternId, TypesOfCardPlaces place) override;
  bool IsCardSuitableForFeature(const BaseCard& card) const override;
  void PrepareFeature(BaseCard& card) override;

  // --- the deal's hook ---
  // Cards that have just opened: a caterpillar comes onto one of them when none waits.
  void TryOverrideCards(const CardList& cards);
  // A card drawn from the deck while a caterpillar waits is re-dealt once.
  void TrySetNewCardHandValue(const CardPtr& card);
  void TrySetNewCardFieldValue(const CardPtr& card);
  void ChooseCardPercent();
  float CurrentPercent() const { return _currentPercent; }
  const std::vector<float>& Percentages() const { return percentages; }
  // The re-deals made in this level, in order: a caterpillar's card (fits the open card or not),
  // and a drawn card (fits a caterpillar card or none).
  struct Deal {
    bool onField = false;
    bool suitable = false;
  };
  const std::vector<Deal>& Deals() const { return deals_; }

  // --- the round ---
  void ProcessCardAction(const BaseAction::ActionPtr& action);
  void OnUndoAction(const BaseAction::ActionPtr& action);
  // The fruit is still there: 1 for a caterpillar card whose count is above 0, else 0.
  int32_t FruitOf(const CardModel* model) const;
  bool IsFruitEaten(const CardModel* model) const;
  std::optional<int32_t> CounterOf(const CardModel* model) const;
  bool IsFeatureActive() const { return _isFeatureActive; }
  int32_t CardsPlaced() const { return _cardsPlaced; }
  const std::vector<const BaseCard*>& CollectedCardsWithFruit() const { return collectedCardsWithFruit; }

 private:
  struct Caterpillar {
    CardPtr card;
    int32_t counter = 0;
  };
  Caterpillar* Find(const CardModel* model);
  const Caterpillar* Find(const CardModel* model) const;
  void ChangeFeatureVisible(bool isVisible, const BaseCard* card);
  void RollChancesAndSetCard(const CardPtr& card);
  std::vector<const BaseCard*> DecrementCounters(const std::vector<const BaseCard*>& ignoreCards);
  void RefreshView(const Caterpillar& c) const;
  bool OnField(const BaseCard& card) const;
  static bool IsHeld(const BaseCard& card);
  static bool IsUncovered(const BaseCard& card);
  float Roll();
  int32_t Pick(int32_t size);

  std::shared_ptr<const SquirrelMarketConfig> _config;
  std::function<void(bool)> _onChangeFeatureVisible;
  std::function<void()> _onFruitEaten;
  Platform::RandomGenerator* random_ = nullptr;
  std::shared_ptr<GameBalanceManager> balance_;
  std::function<bool()> introduced_;
  std::function<void()> onPlaced_;
  bool _isFeatureActive = false;
  int32_t _cardsPlaced = 0;
  std::vector<float> percentages;
  float _currentPercent = 0;
  CardList _currentFeatureCards;
  std::vector<const BaseCard*> collectedCardsWithFruit;
  std::vector<Caterpillar> caterpillars_;
  std::vector<const BaseCard*> _overridenBaseCards;
  std::set<const BaseCard*> _lockedByFeatureCards;
  bool _isFirstPatternFilled = false;
  // Each move with the caterpillars it counted down and whether it collected a fruit, for undo.
  struct Move {
    const BaseAction* action = nullptr;
    std::vector<const BaseCard*> counted;
    std::vector<const BaseCard*> eaten;
    const BaseCard* collected = nullptr;
    const BaseCard* hidden = nullptr;
  };
  std::vector<Move> moves_;
  std::vector<Deal> deals_;
};

class SquirrelTurnGameManager : public BaseItemsOnCardsGameManager, public ICanOverrideCards {
 public:
  SquirrelTurnGameManager(std::weak_ptr<SquirrelMarketManager> manager, std::shared_ptr<const SquirrelMarketConfig> config,
                          std::shared_ptr<const SquirrelMarketViewConfig> viewConfig,
                          Platform::RandomGenerator* random = nullptr);
  LiveOpsEventType EventType() const override { return LiveOpsEventType::SquirrelMarket; }
  void Init(const LiveOpsRoundContext& context) override;
  bool IsAvailable() const override;
  bool Is3DObjectActive() const override { return _inited; }

  bool IsAfterBalancer() const override { return true; }
  void TryOverrideCardOnField(const CardList& cards) override;
  void TryOverrideCardInHand(const CardPtr& card) override;

  void CountItemsForDroppedCard(const BaseCard& card) override;
  void UndoCountItemsForDroppedCard(const CardModel* model) override;
  SquirrelTurnGameItemsManager* Items() const;
  // The item names of the fruit collected, in order.
  std::vector<std::string> GetCollectedItemsList() const;
  // The light behind the wild-card button is on while a caterpillar waits.
  bool LightOn() const { return _lightOn; }
  // The light's view round the HUD's wild-card button (none in a round without a HUD).
  SquirrelWcLight* Light() const { return light_.get(); }
  int32_t FruitsEaten() const { return _fruitsEaten; }
  void Destroy() override;
  // The light's view follows the game's state.
  void SyncLight();

 protected:
  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  void OnUndoAction(const BaseAction::ActionPtr& action) override;

 private:
  std::weak_ptr<SquirrelMarketManager> manager_;
  std::shared_ptr<const SquirrelMarketConfig> _config;
  std::shared_ptr<const SquirrelMarketViewConfig> _viewConfig;
  Platform::RandomGenerator* random_ = nullptr;
  bool _inited = false;
  bool _lightOn = false;
  Platform::Handle<SquirrelWcLight> light_;
  std::function<Platform::SceneObject*()> wildCardButton_;
  int32_t _fruitsEaten = 0;
};

}  // namespace Tillbrook::Game
