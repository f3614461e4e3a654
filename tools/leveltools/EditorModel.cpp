/*
 * Implements the level editor's operations on a level record and its helper models. One level
 * price feeds nearly all the other prices, and a typed list of card ids is turned into numbers for
 * the basket mechanic. EditorLevelModel makes sure at construction that a level, its prices and
 * its star meter exist, and its other methods use them without checking again.
 * BasketMechanicsModelEditor collects baskets first and writes their marks onto the cards only in
 * Save.
 */
#include "EditorModel.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace Tillbrook::Game {

namespace {

ProgressivePrice Price(int32_t start, int32_t max, int32_t additional, std::vector<int32_t> steps) {
  ProgressivePrice p;
  p.startedPrice = start;
  p.maxPrice = max;
  p.additionalPrice = additional;
  p.definedSteps = std::move(steps);
  return p;
}

// A share of the level price, multiplied first; a helper's step costs at least one coin.
int32_t Share(int32_t p, int32_t times, int32_t over) {
  // Widened to 64 bits so the product can't overflow before the division. For p = 1000, 150/400
  // gives 375; for p = 3, a quarter would be 0 and is raised to 1.
  return std::max(1, static_cast<int32_t>(static_cast<int64_t>(p) * times / over));
}

}  // namespace

bool ParseCardIdList(const std::string& text, std::vector<int32_t>& ids, std::string* error) {
  ids.clear();
  size_t i = 0;
  while (i < text.size()) {
    // Separators are skipped one at a time, so runs of them and leading or trailing ones produce
    // no empty piece. An empty text is a valid, empty list.
    if (text[i] == ',' || text[i] == ' ' || text[i] == ';') {
      ++i;
      continue;
    }
    const size_t end = text.find_first_of(", ;", i);
    const std::string piece = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    int32_t value = 0;
    const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Both checks are needed: from_chars reports no error for "12a" but stops at the "a", so the
    // end pointer has to match too. A number too large for 32 bits fails by its error code.
    if (r.ec != std::errc() || r.ptr != piece.data() + piece.size()) {
      if (error) *error = "'" + piece + "' is not a card id";
      ids.clear();
      return false;
    }
    ids.push_back(value);
    i = end == std::string::npos ? text.size() : end;
  }
  return true;
}

// Rounds down with no lower limit, unlike Share: a price of 250 gives 2, and one below 100 gives
// 0.
int32_t UnusedCardsStartPrice(int32_t priceOfLevel) { return priceOfLevel / 100; }

// For p = 1000 the reward is 200 coins, the least bonus 600, the wild card 3000, the undo steps
// 250, 375 and 500, the added cards 2000, 3000 and 4000, and an unused card starts at 10. The drop
// card's prices and the bonus table don't depend on p.
void UpdateEditorPrices(Prices& prices, int32_t p) {
  prices.priceOfLevel = p;
  prices.amountCoinsInReward = p / 5;
  prices.roundTo = 10;
  prices.minBonusAmount = static_cast<int32_t>(static_cast<int64_t>(p) * 60 / 100);
  prices.defaultBonusValue = {0.0f, {0.6f, 0.75f}};
  prices.wildCard = Price(3 * p, 3 * p, 0, {Share(p, 3, 1)});
  // The undo's start, first step and cap all come from q, already raised to at least 1, so they
  // stay in proportion for tiny prices: p = 2 gives the steps 1, 1 and 2.
  const int32_t q = Share(p, 1, 4);
  prices.undo = Price(q, 2 * q, 0, {q, Share(p, 150, 400), 2 * q});
  prices.addCards = Price(2 * p, 4 * p, 0, {Share(p, 2, 1), Share(p, 300, 100), Share(p, 4, 1)});
  prices.dropCard = Price(3, 20, 1, {3, 5, 6});
  prices.unusedCards = Price(UnusedCardsStartPrice(p), 1000, 0, {});
  prices.bonusCalculationConfig = {
      {0.05f, {1.05f, 1.13f}}, {0.1f, {1.05f, 1.15f}}, {0.2f, {1.07f, 1.21f}}, {0.25f, {1.08f, 1.24f}}, {0.3f, {1.11f, 1.25f}},
      {0.35f, {1.14f, 1.3f}},  {0.4f, {1.15f, 1.35f}}, {0.5f, {1.2f, 1.38f}},  {0.6f, {1.25f, 1.41f}},  {0.65f, {1.36f, 1.48f}},
      {0.75f, {1.42f, 1.5f}},  {0.8f, {1.45f, 1.55f}}, {0.85f, {1.5f, 1.6f}},  {0.9f, {1.6f, 1.7f}},    {0.91f, {1.6f, 1.9f}},
  };
}

void ClearEditorStarMeter(StarMeterModel& s) {
  s.parts = {75, 120, 150};
  s.randomRangeFactor = 10;
  s.droppedCards = Price(1, 1000, 1, {});
  s.unusedCards = Price(10, 1000, 10, {});
  s.collectedStreak = Price(10, 10, 0, {10});
}

EditorLevelModel::EditorLevelModel(LevelModelPtr level) : level_(level ? std::move(level) : std::make_shared<LevelModel>()) {
  // Missing parts are created here because SetPriceOfLevel and Clear dereference both pointers
  // unchecked.
  if (!level_->prices) level_->prices = std::make_shared<Prices>();
  if (!level_->starMeterModel) level_->starMeterModel = std::make_shared<StarMeterModel>();
}

void EditorLevelModel::AddMechanics(const std::shared_ptr<BaseMechanicsModel>& mechanic) {
  if (!mechanic) return;
  // Renumbering closes the gaps that removals leave: mechanics 1 and 3 become 1 and 2, and the new
  // one gets 3. Null entries use up no number.
  int32_t id = 0;
  for (const auto& m : level_->mechanics)
    if (m) m->Id = ++id;
  mechanic->Id = id + 1;
  level_->mechanics.push_back(mechanic);
  // Raised after the push, so a listener already finds the mechanic numbered and in the list.
  OnMechanicsAdded.Invoke(mechanic);
}

void EditorLevelModel::RemoveMechanics(const std::shared_ptr<BaseMechanicsModel>& mechanic) {
  auto& list = level_->mechanics;
  const auto it = std::find(list.begin(), list.end(), mechanic);
  if (it == list.end()) return;
  list.erase(it);
  mechanic->Remove();
}

void EditorLevelModel::SetPriceOfLevel(int32_t price) { UpdateEditorPrices(*level_->prices, price); }

void EditorLevelModel::Clear() {
  level_->balance = std::make_shared<GameBalanceConfig>();
  level_->backgroundId = 0;
  level_->deck.clear();
  level_->purposes.clear();
  // Prices and star meter are rewritten inside their present objects, so other holders of those
  // pointers see the reset; the balance is replaced by a new object.
  UpdateEditorPrices(*level_->prices, 1000);
  ClearEditorStarMeter(*level_->starMeterModel);
  level_->mechanics.clear();
}

std::string EditorLevelModel::CheckDuplicatedCards() {
  // Field and deck share one numbering in the round: an id of both would make one card of two.
  std::set<int32_t> ids;
  // `ids` is captured by reference and carries over from the field to the deck, so id 7 in both is
  // reported as a repeat in the deck. A repeat ends the pass at once, before later cards get their
  // scale set.
  const auto check = [&](std::vector<CardModelPtr>& cards) {
    for (auto& c : cards) {
      if (!c || c->id == 0) continue;
      if (!ids.insert(c->id).second) return false;
      if (c->scale == 0) c->scale = 1;
    }
    return true;
  };
  if (!check(level_->cards)) return "Duplicate card id in cards of field";
  if (!check(level_->deck)) return "Duplicate card id in cards of deck";
  // A separate set, because an animation entry names a card by id and so normally repeats one from
  // the field.
  std::set<int32_t> animated;
  for (const auto& a : level_->animation)
    if (!animated.insert(a.cardId).second) return "Duplicate card id in cards of animation";
  return {};
}

bool EditorLevelModel::DisableRightBound() const {
  return std::any_of(level_->mechanics.begin(), level_->mechanics.end(),
                     [](const auto& m) { return m && m->MechanicsType() == Mechanics::MOVING_PATTERN; });
}

bool EditorLevelModel::DisableUIBound() const {
  return std::any_of(level_->mechanics.begin(), level_->mechanics.end(),
                     [](const auto& m) { return m && m->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN; });
}

// ---- the streak purposes ----

const std::shared_ptr<StreakPurpose>& StreakPurposes::Add(GameRewardTypes type, int32_t steps) {
  auto purpose = std::make_shared<StreakPurpose>();
  purpose->steps = steps;
  purpose->rewardType = type;
  purposes.push_back(std::move(purpose));
  // The reference points into the vector and holds only until the list next changes; copy the
  // pointer to keep it longer.
  return purposes.back();
}

void StreakPurposes::Remove(const std::shared_ptr<StreakPurpose>& purpose) {
  purposes.erase(std::remove(purposes.begin(), purposes.end(), purpose), purposes.end());
}

// ---- the shared settings ----

void LevelEditorParamsLinks::Clear() {
  ActiveLayer = 0;
  LayersCount = 1;
  if (levelModel) levelModel->Clear();
}

// ---- the basket editor ----

void BasketMechanicsModelEditor::AddBasket(const std::shared_ptr<BasketModel>& basket) {
  if (!basket) return;
  baskets.push_back(basket);
  OnAddBasket.Invoke(basket);
}

void BasketMechanicsModelEditor::RemoveBasket(const std::shared_ptr<BasketModel>& basket) {
  const auto it = std::find(baskets.begin(), baskets.end(), basket);
  if (it == baskets.end()) return;
  // Kept: the caller's basket may be the list's own element, which the erase moves.
  const std::shared_ptr<BasketModel> gone = *it;
  baskets.erase(it);
  OnRemoveBasket.Invoke(gone);
}

std::vector<std::string> BasketMechanicsModelEditor::Save(std::vector<CardModelPtr>& cards) {
  std::vector<std::string> problems;
  for (const auto& basket : baskets) {
    if (!basket) continue;
    CardModelPtr card;
    int32_t found = 0;
    // `found` goes up only for a matching id, and only the first match is kept. With card ids 4,
    // 9, 4 and a basket on 4, the first card is used, found ends at 2 and the repeat is reported,
    // yet the basket is still saved.
    for (const auto& c : cards)
      if (c && c->id == basket->cardId && found++ == 0) card = c;
    if (!card) {
      problems.push_back("Basket Mechanics Error: no card with basket.cardId found!");
      continue;
    }
    if (found > 1) problems.push_back("Basket Mechanics Error: duplicate cardIds in baskets!");
    basket->x = card->x;
    basket->y = card->y;
    basket->rotation = card->rotation;
    // The basket's card is locked and closed by the basket until the basket is filled.
    card->features.LockedByFeature = FeatureInfo{Mechanics::BASKET, basket->cardId};
    auto& kinds = card->features.lockedByFeatures;
    // Looked up first so that saving again doesn't add the basket kind twice.
    if (std::find(kinds.begin(), kinds.end(), Mechanics::BASKET) == kinds.end()) kinds.push_back(Mechanics::BASKET);
    card->features.ClosedByFeature = FeatureInfo{Mechanics::BASKET, basket->cardId};
    card->features.closedByFeatureState = true;
  }
  std::string error;
  // Must run before the marking loop, which reads the CardsIds it fills. If the typed list is bad,
  // CardsIds is empty and no card is marked as an item card.
  if (!SaveCardsIds(&error)) problems.push_back("Basket Mechanics Error: " + error);
  for (const auto& c : cards)
    if (c && std::find(CardsIds.begin(), CardsIds.end(), c->id) != CardsIds.end())
      c->features.UsedByFeature.MechanicsType = Mechanics::BASKET;
  return problems;
}

bool BasketMechanicsModelEditor::SaveCardsIds(std::string* error) {
  // Whatever separates the ids ("1, 2;3"): a typed list is read whole or not at all.
  return ParseCardIdList(cardsIdsRawString, CardsIds, error);
}

}  // namespace Tillbrook::Game

namespace Tillbrook::Utils {

void LevelsChanger::ChangePriceOfUnusedCards(Game::LevelModel& level) {
  // A level without prices is left alone. Otherwise just the start price changes: a level price of
  // 1500 gives 15.
  if (!level.prices) return;
  level.prices->unusedCards.startedPrice = Game::UnusedCardsStartPrice(level.prices->PriceOfLevel());
}

}  // namespace Tillbrook::Utils
