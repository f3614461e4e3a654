#pragma once
// Coins on field cards: when the field is laid out, a configured number of covered cards of the
// table and of the later patterns are given a coin amount, the same for every such card of the
// round. Playing such a card collects its coins (the round's coin flow books them as pending).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/cards/CardEnums.h"
#include "resources/BaseConfigAsset.h"
#include "round/table/ICardCoinsManager.h"

namespace Tillbrook::Game {

class GameConfigsFactory;
class CardStorage;
class GameSessionModel;
class LevelModel;

class CardCoinsBalance : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CardCoinsBalance)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t amountCardsWithCoins = 0;
  float radevoMinRangeOfCoinsValue = 0;
  float radevoMaxRangeOfCoinsValue = 0;
  float radevoMinRangeOfMultiplier = 0;
  float radevoMaxRangeOfMultiplier = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(amountCardsWithCoins);
    TB_F(radevoMinRangeOfCoinsValue);
    TB_F(radevoMaxRangeOfCoinsValue);
    TB_F(radevoMinRangeOfMultiplier);
    TB_F(radevoMaxRangeOfMultiplier);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CardCoinsBalance>& c);
};

class CardCoinsManager : public ICardCoinsManager {
 public:
  ~CardCoinsManager() override = default;

  // `otherPatternIds`: the level's patterns other than the one on the field, in level order.
  void PrepareCardsWithCoins(const std::vector<int32_t>& otherPatternIds) override;
  int32_t CardsWithCoinsCount() const override { return numberOfCardsWithCoins_; }
  int32_t NumberOfCardsWithCoins() const { return numberOfCardsWithCoins_; }

  virtual int32_t GetBaseCoinValue() = 0;
  virtual float GetBaseMultiplier() = 0;
  // floor(multiplier x base value) for every card.
  virtual int32_t GetCoinsPerCard(int32_t cardWithCoins);

  float multiplier() const { return multiplier_; }
  int32_t coinValue() const { return coinValue_; }

 protected:
  CardCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> cardStorage,
                   std::shared_ptr<LevelModel> levelModel, std::shared_ptr<CardCoinsBalance> balance);
  // Computes the coin value, then the multiplier (two steps: the overrides are not reachable from
  // the constructor).
  void Init();
  void FillPattern(int32_t count, int32_t patternId, TypesOfCardPlaces place);
  // The pattern the field lays out first: 1 in a level with patterns, else 0.
  int32_t FieldPatternId() const;

  std::shared_ptr<CardCoinsBalance> balance_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<LevelModel> levelModel_;
  std::shared_ptr<GameSessionModel> gameSessionModel_;
  float multiplier_ = 0;
  int32_t coinValue_ = 0;
  int32_t numberOfCardsWithCoins_ = 0;
};

class RadevoCardCoinsManager : public CardCoinsManager {
 public:
  // The configuration comes from the factory; a default one (no coin cards) when it has none.
  static std::shared_ptr<RadevoCardCoinsManager> Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                        std::shared_ptr<CardStorage> cardStorage,
                                                        std::shared_ptr<LevelModel> levelModel, GameConfigsFactory* configs);
  static std::shared_ptr<RadevoCardCoinsManager> Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                        std::shared_ptr<CardStorage> cardStorage,
                                                        std::shared_ptr<LevelModel> levelModel,
                                                        std::shared_ptr<CardCoinsBalance> balance);

  int32_t GetBaseCoinValue() override;
  float GetBaseMultiplier() override;

  RadevoCardCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> cardStorage,
                         std::shared_ptr<LevelModel> levelModel, std::shared_ptr<CardCoinsBalance> balance)
      : CardCoinsManager(std::move(gameSessionModel), std::move(cardStorage), std::move(levelModel), std::move(balance)) {}
};

}  // namespace Tillbrook::Game
