/*
 * Picks locked cards at random and gives each of them coins to carry. Init draws a base coin value
 * and a multiplier once, and GetCoinsPerCard turns the pair into the amount written on a card.
 * PrepareCardsWithCoins divides the configured number of cards between the field and the coming
 * patterns, then has FillPattern choose the cards of each. Init has to run before any card is
 * filled, which the Create functions see to.
 */
#include "game/table/endround/CardCoinsManager.h"

#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelModel.h"
#include "game/table/endround/RoundMath.h"
#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"
#include "resources/GameConfigsFactory.h"

namespace Tillbrook::Game {

// Each maximum is compared with the minimum held by the same object. Equal bounds pass, which
// leaves a range of a single value.
void CardCoinsBalance::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CardCoinsBalance>& c) {
  c.AtLeast("amountCardsWithCoins", &CardCoinsBalance::amountCardsWithCoins, 0);
  c.AtLeast("radevoMinRangeOfMultiplier", &CardCoinsBalance::radevoMinRangeOfMultiplier, 0.0f);
  c.That("radevoMaxRangeOfMultiplier", &CardCoinsBalance::radevoMaxRangeOfMultiplier,
         [this](float v) { return v >= radevoMinRangeOfMultiplier; }, "must not be below the minimum");
  c.That("radevoMaxRangeOfCoinsValue", &CardCoinsBalance::radevoMaxRangeOfCoinsValue,
         [this](float v) { return v >= radevoMinRangeOfCoinsValue; }, "must not be below the minimum");
}

// A null balance is replaced by a default one, so later code reads _balance without a check. The
// other three pointers may be null and are tested where they are used.
CardCoinsManager::CardCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel,
                                   std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<LevelModel> levelModel,
                                   std::shared_ptr<CardCoinsBalance> balance)
    : _balance(balance ? std::move(balance) : std::make_shared<CardCoinsBalance>()),
      _cardStorage(std::move(cardStorage)),
      _levelModel(std::move(levelModel)),
      _gameSessionModel(std::move(gameSessionModel)) {}

void CardCoinsManager::Init() {
  _coinValue = GetBaseCoinValue();
  _multiplier = GetBaseMultiplier();
}

// The card's index is ignored, so all cards marked after one Init get the same amount. The
// fraction is cut downwards: a multiplier of 1.5 on a value of 25 gives 37.5, hence 37 coins.
int32_t CardCoinsManager::GetCoinsPerCard(int32_t) { return FloorToInt(double(_multiplier) * _coinValue); }

int32_t CardCoinsManager::FieldPatternId() const { return _levelModel && !_levelModel->patterns.empty() ? 1 : 0; }

// The division drops its remainder, and the last of the other patterns takes it, so the shares
// always add up to n. With 10 cards and two other patterns, share is 3: the field gets 3, the
// first pattern 3 and the last 10 - 3 * 2 = 4.
void CardCoinsManager::PrepareCardsWithCoins(const std::vector<int32_t>& otherPatternIds) {
  const int32_t n = _balance->amountCardsWithCoins;
  const int32_t k = static_cast<int32_t>(otherPatternIds.size());
  if (k > 0) {
    const int32_t share = n / (k + 1);
    FillPattern(share, FieldPatternId(), TypesOfCardPlaces::FIELD);
    for (int32_t i = 0; i < k; ++i)
      FillPattern(i + 1 == k ? n - share * k : share, otherPatternIds[static_cast<size_t>(i)],
                  TypesOfCardPlaces::NEXT_PATTERNS);
  } else {
    // The field's own pattern: a level of one pattern lays out pattern 1, not 0.
    FillPattern(n, FieldPatternId(), TypesOfCardPlaces::FIELD);
  }
}

void CardCoinsManager::FillPattern(int32_t count, int32_t patternId, TypesOfCardPlaces place) {
  if (!_cardStorage || count < 1) return;
  CardList candidates;
  for (const auto& card : _cardStorage->GetCards(place)) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    // A card qualifies only while other cards still lock it, and only if no mechanic already
    // occupies it.
    if (m.patternId == patternId && !m.lockedBy.empty() && CardValues::IsFreeToBeExtraFeatured(m.cardType) &&
        m.features.UsedByFeature.MechanicsType == Mechanics::NONE)
      candidates.push_back(card);
  }
  auto give = [this](const CardPtr& card) {
    card->Model()->coins = GetCoinsPerCard(_numberOfCardsWithCoins);
    ++_numberOfCardsWithCoins;
  };
  // With too few candidates each of them gets coins and the rest of the count lapses; it isn't
  // moved to another pattern. An exact match goes through the draw below and also uses them all.
  if (static_cast<int32_t>(candidates.size()) < count) {
    for (const auto& card : candidates) give(card);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    // The size is passed as the upper bound, so the draw must exclude it for `at` to be a valid
    // index.
    const int32_t at = Platform::Random::Range(0, static_cast<int32_t>(candidates.size()));
    give(candidates[static_cast<size_t>(at)]);
    // Removing the drawn card keeps it from being picked twice. As count is at most the starting
    // size, the list still holds a card at each draw.
    candidates.erase(candidates.begin() + at);
  }
}

std::shared_ptr<RadevoCardCoinsManager> RadevoCardCoinsManager::Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                                       std::shared_ptr<CardStorage> cardStorage,
                                                                       std::shared_ptr<LevelModel> levelModel,
                                                                       std::shared_ptr<CardCoinsBalance> balance) {
  auto manager = std::make_shared<RadevoCardCoinsManager>(std::move(gameSessionModel), std::move(cardStorage),
                                                          std::move(levelModel), std::move(balance));
  // Init calls the getters this class supplies, so it runs on the finished object and not from the
  // base constructor, where they could not be reached yet.
  manager->Init();
  return manager;
}

std::shared_ptr<RadevoCardCoinsManager> RadevoCardCoinsManager::Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                                       std::shared_ptr<CardStorage> cardStorage,
                                                                       std::shared_ptr<LevelModel> levelModel,
                                                                       GameConfigsFactory* configs) {
  // Without a factory the balance stays null, and the constructor falls back to the defaults.
  std::shared_ptr<CardCoinsBalance> balance = configs ? configs->GetConfig<CardCoinsBalance>() : nullptr;
  return Create(std::move(gameSessionModel), std::move(cardStorage), std::move(levelModel), std::move(balance));
}

// The value is the level price times the bet, less a random amount that also grows with the bet,
// then scaled by the reward multiplier. With price 100, bet 2 and a range of 10 to 20, the
// deduction lies between 20 and 40 and r between 160 and 180; a reward multiplier of 1.5 makes
// that 240 to 270.
int32_t RadevoCardCoinsManager::GetBaseCoinValue() {
  const int32_t p = _levelModel && _levelModel->prices ? _levelModel->prices->PriceOfLevel() : 0;
  const int32_t b = _gameSessionModel ? _gameSessionModel->bet : 1;
  const float d = Platform::Random::Range(_balance->radevoMinRangeOfCoinsValue * float(b),
                                          _balance->radevoMaxRangeOfCoinsValue * float(b));
  const int32_t r = RoundToInt(double(p) * b - double(d));
  // When the deduction eats up the whole amount, the bare price is returned, without bet or reward
  // multiplier: price 10, bet 1 and a deduction of 15 give r = -5, so the result is 10.
  if (r < 1) return p;
  const float rewardMultiplier = _gameSessionModel ? _gameSessionModel->rewardMultiplier : 1.0f;
  return RoundToInt(double(rewardMultiplier) * r);
}

float RadevoCardCoinsManager::GetBaseMultiplier() {
  return Platform::Random::Range(_balance->radevoMinRangeOfMultiplier, _balance->radevoMaxRangeOfMultiplier);
}

}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(CardCoinsBalance)
}  // namespace Tillbrook::Game
