/*
 * Chooses covered cards at random and writes the same coin amount into their models. Create builds
 * the manager and runs Init, which draws the base coin value and the multiplier once;
 * PrepareCardsWithCoins then splits the configured count between the field and the later patterns,
 * and FillPattern picks the cards in each. The amount comes from the two stored draws, so Init has
 * to run before cards are prepared.
 */
#include "round/endround/CardCoinsManager.h"

#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"
#include "resources/GameConfigsFactory.h"
#include "round/endround/RoundMath.h"

namespace Tillbrook::Game {

void CardCoinsBalance::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CardCoinsBalance>& c) {
  c.AtLeast("amountCardsWithCoins", &CardCoinsBalance::amountCardsWithCoins, 0);
  c.AtLeast("radevoMinRangeOfMultiplier", &CardCoinsBalance::radevoMinRangeOfMultiplier, 0.0f);
  c.That(
      "radevoMaxRangeOfMultiplier", &CardCoinsBalance::radevoMaxRangeOfMultiplier,
      [this](float v) { return v >= radevoMinRangeOfMultiplier; }, "must not be below the minimum");
  c.That(
      "radevoMaxRangeOfCoinsValue", &CardCoinsBalance::radevoMaxRangeOfCoinsValue,
      [this](float v) { return v >= radevoMinRangeOfCoinsValue; }, "must not be below the minimum");
}

// A null balance is replaced by a default one, so balance_ can be read without checks; its count
// of 0 then makes FillPattern return at once.
CardCoinsManager::CardCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> cardStorage,
                                   std::shared_ptr<LevelModel> levelModel, std::shared_ptr<CardCoinsBalance> balance)
    : balance_(balance ? std::move(balance) : std::make_shared<CardCoinsBalance>()),
      cardStorage_(std::move(cardStorage)),
      levelModel_(std::move(levelModel)),
      gameSessionModel_(std::move(gameSessionModel)) {}

void CardCoinsManager::Init() {
  coinValue_ = GetBaseCoinValue();
  multiplier_ = GetBaseMultiplier();
}

// The index is ignored here, though an override may use it. With a multiplier of 0.15 and a coin
// value of 297 the product 44.55 is cut to 44.
int32_t CardCoinsManager::GetCoinsPerCard(int32_t) { return FloorToInt(double(multiplier_) * coinValue_); }

int32_t CardCoinsManager::FieldPatternId() const { return levelModel_ && !levelModel_->patterns.empty() ? 1 : 0; }

void CardCoinsManager::PrepareCardsWithCoins(const std::vector<int32_t>& otherPatternIds) {
  const int32_t n = balance_->amountCardsWithCoins;
  const int32_t k = static_cast<int32_t>(otherPatternIds.size());
  if (k > 0) {
    // Integer division leaves a remainder, which the last pattern takes. For n = 10 and k = 2 the
    // share is 3: the field gets 3, the first pattern 3 and the last 10 - 3 * 2 = 4. With n = 2
    // the share is 0 and the last pattern gets both.
    const int32_t share = n / (k + 1);
    FillPattern(share, FieldPatternId(), TypesOfCardPlaces::FIELD);
    for (int32_t i = 0; i < k; ++i)
      FillPattern(i + 1 == k ? n - share * k : share, otherPatternIds[static_cast<size_t>(i)], TypesOfCardPlaces::NEXT_PATTERNS);
  } else {
    // The field's own pattern: a level of one pattern lays out pattern 1, not 0.
    FillPattern(n, FieldPatternId(), TypesOfCardPlaces::FIELD);
  }
}

void CardCoinsManager::FillPattern(int32_t count, int32_t patternId, TypesOfCardPlaces place) {
  if (!cardStorage_ || count < 1) return;
  CardList candidates;
  for (const auto& card : cardStorage_->GetCards(place)) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    // A card qualifies while something still covers it and no other feature or mechanic uses it,
    // so coins do not land on a card that already has a special role.
    if (m.patternId == patternId && !m.lockedBy.empty() && CardValues::IsFreeToBeExtraFeatured(m.cardType) &&
        m.features.UsedByFeature.MechanicsType == Mechanics::NONE)
      candidates.push_back(card);
  }
  auto give = [this](const CardPtr& card) {
    card->Model()->coins = GetCoinsPerCard(numberOfCardsWithCoins_);
    ++numberOfCardsWithCoins_;
    card->RefreshFeature();
  };
  // With too few candidates each one gets coins, and the shortfall is dropped, not passed on to
  // another pattern.
  if (static_cast<int32_t>(candidates.size()) < count) {
    for (const auto& card : candidates) give(card);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    // Drawn cards are erased, so none is picked twice. The list holds at least count cards on
    // entry, so it cannot run empty before the loop ends.
    const int32_t at = Platform::Random::Range(0, static_cast<int32_t>(candidates.size()));
    give(candidates[static_cast<size_t>(at)]);
    candidates.erase(candidates.begin() + at);
  }
}

std::shared_ptr<RadevoCardCoinsManager> RadevoCardCoinsManager::Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                                       std::shared_ptr<CardStorage> cardStorage,
                                                                       std::shared_ptr<LevelModel> levelModel,
                                                                       std::shared_ptr<CardCoinsBalance> balance) {
  auto manager = std::make_shared<RadevoCardCoinsManager>(std::move(gameSessionModel), std::move(cardStorage),
                                                          std::move(levelModel), std::move(balance));
  // Without this call the value and the multiplier stay 0 and each chosen card gets 0 coins.
  manager->Init();
  return manager;
}

std::shared_ptr<RadevoCardCoinsManager> RadevoCardCoinsManager::Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                                       std::shared_ptr<CardStorage> cardStorage,
                                                                       std::shared_ptr<LevelModel> levelModel,
                                                                       GameConfigsFactory* configs) {
  std::shared_ptr<CardCoinsBalance> balance = configs ? configs->GetConfig<CardCoinsBalance>() : nullptr;
  return Create(std::move(gameSessionModel), std::move(cardStorage), std::move(levelModel), std::move(balance));
}

int32_t RadevoCardCoinsManager::GetBaseCoinValue() {
  const int32_t p = levelModel_ && levelModel_->prices ? levelModel_->prices->PriceOfLevel() : 0;
  const int32_t b = gameSessionModel_ ? gameSessionModel_->bet : 1;
  const float d =
      Platform::Random::Range(balance_->radevoMinRangeOfCoinsValue * float(b), balance_->radevoMaxRangeOfCoinsValue * float(b));
  // With a price of 100, a bet of 2 and a draw of 2, r is 198; a reward multiplier of 1.5 then
  // gives 297.
  const int32_t r = RoundToInt(double(p) * b - double(d));
  // When the draw eats up the whole product, the plain price is returned, without the bet or the
  // reward multiplier.
  if (r < 1) return p;
  const float rewardMultiplier = gameSessionModel_ ? gameSessionModel_->rewardMultiplier : 1.0f;
  return RoundToInt(double(rewardMultiplier) * r);
}

float RadevoCardCoinsManager::GetBaseMultiplier() {
  return Platform::Random::Range(balance_->radevoMinRangeOfMultiplier, balance_->radevoMaxRangeOfMultiplier);
}

}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(CardCoinsBalance)
}  // namespace Tillbrook::Game
