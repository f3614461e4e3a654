#pragma once
// What the pre-level boosters do inside one round. The round builds one runner; it builds one
// behaviour per booster the level started with and lets each act at three moments: before the
// round is shown (cards off the bottom of the deck, to make room), at the end of the level-start
// sequence (its special cards into the deck: a tornado card, two wild cards or a dice card), and
// when a card drawn onto the open deck has landed (the tornado sweeps the field, the dice adds
// cards). Every effect is a logged card action, so the card queue plays it and the round's other
// managers see it. The order is fixed: extra cards first, wild cards, tornado last.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/BaseAction.h"
#include "data/BoosterTypes.h"
#include "game/table/BaseCard.h"
#include "round/table/FieldManager.h"

namespace Tillbrook::Game {

class ActionManager;
class AddCardsManager;
class CardSelectionManager;
class CardStorage;
class CardsAnimationManager;
class GameSessionModel;

// The tornado's sweep: the drawn tornado card, the round's managers and the field cards it aims at.
struct TornadoSweepData {
  CardPtr TornadoCard;
  std::shared_ptr<CardStorage> cardStorage;
  ActionManager* actionManager = nullptr;
  std::shared_ptr<FieldManager> fieldManager;
  std::shared_ptr<CardSelectionManager> cardSelectionManager;
  std::shared_ptr<GameSessionModel> gameSessionModel;
  CardList OpenCards;
};

// The round managers every behaviour reads.
struct BoosterRoundManagers {
  std::shared_ptr<AddCardsManager> addCardsManager;
  std::shared_ptr<CardStorage> cardStorage;
  std::shared_ptr<FieldManager> fieldManager;
  std::shared_ptr<CardSelectionManager> cardSelectionManager;
  std::shared_ptr<GameSessionModel> gameSessionModel;
  ActionManager* actionManager = nullptr;
};

class BoosterBehaviour {
 public:
  explicit BoosterBehaviour(const BoosterRoundManagers& managers) : m_(managers) {}
  virtual ~BoosterBehaviour() = default;
  virtual BoosterType Type() const = 0;
  virtual void Dispose() {}
  virtual void PrepareLevelModelBeforeLevelStarts() = 0;
  // Capabilities: acts at the level start, acts on a card drawn to the open deck.
  virtual bool ExecutesOnLevelStart() const { return false; }
  virtual bool ExecutesOnMoveCardToDeck() const { return false; }
  virtual void ExecuteOnLevelStart() {}
  virtual void ExecuteOnMoveCardToDeck(const CardPtr&) {}

 protected:
  // Moves `count` bottom cards of the deck to the cloud, when the deck holds more than `keepAbove`.
  void TakeBottomCards(int32_t count, int32_t keepAbove);
  void Log(const BaseAction::ActionPtr& action);
  BoosterRoundManagers m_;
};

class BoosterBehaviourTornado : public BoosterBehaviour {
 public:
  using BoosterBehaviour::BoosterBehaviour;
  BoosterType Type() const override { return BoosterType::BoosterTornado; }
  void PrepareLevelModelBeforeLevelStarts() override;
  bool ExecutesOnLevelStart() const override { return true; }
  bool ExecutesOnMoveCardToDeck() const override { return true; }
  void ExecuteOnLevelStart() override;
  void ExecuteOnMoveCardToDeck(const CardPtr& card) override;
  // The field cards a tornado aims at: unlocked, not wild, with no mechanic lock or under a curtain.
  static CardList Targets(const CardStorage& storage);
};

class BoosterBehaviourWildCards : public BoosterBehaviour {
 public:
  static constexpr int32_t kCards = 2;
  using BoosterBehaviour::BoosterBehaviour;
  BoosterType Type() const override { return BoosterType::BoosterWildCards; }
  void PrepareLevelModelBeforeLevelStarts() override;
  bool ExecutesOnLevelStart() const override { return true; }
  void ExecuteOnLevelStart() override;
};

class BoosterBehaviourExtraCards : public BoosterBehaviour {
 public:
  using BoosterBehaviour::BoosterBehaviour;
  BoosterType Type() const override { return BoosterType::BoosterExtraCards; }
  void PrepareLevelModelBeforeLevelStarts() override;
  bool ExecutesOnLevelStart() const override { return true; }
  bool ExecutesOnMoveCardToDeck() const override { return true; }
  void ExecuteOnLevelStart() override;
  void ExecuteOnMoveCardToDeck(const CardPtr& card) override;
  int32_t cardCount() const { return cardCount_; }
  CardsAddingStyle addingStyle() const { return addingStyle_; }
  // Whether the deal's predicted outcome is a victory (five cards, the dice at the bottom).
  static bool IsPositivePrediction(const GameSessionModel& session);

 private:
  int32_t cardCount_ = 0;
  CardsAddingStyle addingStyle_ = CardsAddingStyle::MiddleWithGap;
};

class IBoostersGameplayManager {
 public:
  virtual ~IBoostersGameplayManager() = default;
  virtual void ConstructBehaviours() = 0;
  virtual void InjectInto(BoosterRoundManagers managers, std::shared_ptr<CardsAnimationManager> cardsAnimationManager) = 0;
  virtual void PrepareLevelModel() = 0;
  virtual void ExecuteBehavioursLevelStart() = 0;
  virtual void ExecuteBehavioursMoveToOpenDeck(const CardPtr& card) = 0;
  virtual void Destroy() = 0;
  // The dice is drawn by the HUD's 3D camera: on only with the extra-cards booster.
  virtual bool Is3DObjectActive() const = 0;
};

class BoostersGameplayManager : public IBoostersGameplayManager {
 public:
  // `boosters`: the boosters the level started with (the booster stock's list for the round).
  explicit BoostersGameplayManager(std::vector<BoosterType> boosters);
  ~BoostersGameplayManager() override;

  void ConstructBehaviours() override;
  void InjectInto(BoosterRoundManagers managers, std::shared_ptr<CardsAnimationManager> cardsAnimationManager) override;
  void PrepareLevelModel() override;
  void ExecuteBehavioursLevelStart() override;
  void ExecuteBehavioursMoveToOpenDeck(const CardPtr& card) override;
  void Destroy() override;
  bool Is3DObjectActive() const override;

  // The behaviours in the order they act.
  const std::vector<std::unique_ptr<BoosterBehaviour>>& behaviours() const { return behaviours_; }
  // Extra cards, wild cards, tornado; None and unknown values are dropped.
  static void SortBoosters(std::vector<BoosterType>& boosters);

 private:
  void OnAnimationComplete(const BaseAction::ActionPtr& action);

  std::vector<BoosterType> boosters_;
  BoosterRoundManagers managers_;
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager_;
  std::vector<std::unique_ptr<BoosterBehaviour>> behaviours_;
  bool constructed_ = false;
};

// The duel's runner: boosters take no part.
class DummyBoostersGameplayManager : public IBoostersGameplayManager {
 public:
  void ConstructBehaviours() override {}
  void InjectInto(BoosterRoundManagers, std::shared_ptr<CardsAnimationManager>) override {}
  void PrepareLevelModel() override {}
  void ExecuteBehavioursLevelStart() override {}
  void ExecuteBehavioursMoveToOpenDeck(const CardPtr&) override {}
  void Destroy() override {}
  bool Is3DObjectActive() const override { return false; }
};

}  // namespace Tillbrook::Game
