#include "LevelDesigns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "MechanicDressing.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicUtils.h"
#include "tools/leveltools/LevelChecks.h"

namespace Tillbrook::Tools {
namespace {

using Game::CARD_TYPE;

constexpr float kStepX = 1.6f;  // one card width
constexpr float kStepY = 1.1f;  // half a card height

float Round(float v) { return std::round(v * 100.0f) / 100.0f; }

// Tri-peaks style: `peaks` peaks of `height` rows over one shared front row. Rows go down the
// screen and up the layers, so the front row is open.
std::vector<Spot> Peaks(int peaks, int height, float topY) {
  std::vector<Spot> s;
  const float spacing = (height - 1) * kStepX;
  const float first = -spacing * (peaks - 1) / 2.0f;
  for (int r = 0; r < height - 1; ++r)
    for (int p = 0; p < peaks; ++p)
      for (int j = 0; j <= r; ++j) s.push_back({first + p * spacing + (j - r / 2.0f) * kStepX, topY - r * kStepY, r + 1});
  const int front = peaks * (height - 1) + 1;
  for (int k = 0; k < front; ++k) s.push_back({-(front - 1) * kStepX / 2.0f + k * kStepX, topY - (height - 1) * kStepY, height});
  return s;
}

// Rows of the given widths, centred, each lower row one layer higher.
std::vector<Spot> Rows(const std::vector<int>& widths, float topY) {
  std::vector<Spot> s;
  for (size_t r = 0; r < widths.size(); ++r)
    for (int k = 0; k < widths[r]; ++k)
      s.push_back({-(widths[r] - 1) * kStepX / 2.0f + k * kStepX, topY - r * kStepY, static_cast<int>(r) + 1});
  return s;
}

// Columns of stacked cards: each card lies a little lower and one layer above the previous.
std::vector<Spot> Towers(int columns, int height, float gap) {
  std::vector<Spot> s;
  for (int c = 0; c < columns; ++c)
    for (int k = 0; k < height; ++k) s.push_back({(c - (columns - 1) / 2.0f) * gap, 2.2f - k * 0.55f, k + 1});
  return s;
}

// Four diagonal arms from a covered centre card.
std::vector<Spot> Cross(int armLength) {
  std::vector<Spot> s{{0, 0, 1}};
  const float dx[4] = {1, -1, 1, -1}, dy[4] = {1, 1, -1, -1};
  // The arms start a little off the middle row, so that the first cards of the upper and the lower
  // arms, which lie on one layer, do not overlap.
  for (int k = 1; k <= armLength; ++k)
    for (int a = 0; a < 4; ++a) s.push_back({dx[a] * 1.2f * k, dy[a] * (1.0f * k + 0.1f), k + 1, dx[a] * dy[a] * 8.0f});
  return s;
}

// Grids stacked so that each card of an upper grid covers four below it.
std::vector<Spot> GridStack() {
  std::vector<Spot> s;
  const int cols[3] = {5, 4, 3}, rows[3] = {4, 3, 2};
  for (int g = 0; g < 3; ++g)
    for (int r = 0; r < rows[g]; ++r)
      for (int c = 0; c < cols[g]; ++c)
        s.push_back({(c - (cols[g] - 1) / 2.0f) * 2.0f, ((rows[g] - 1) / 2.0f - r) * 2.6f, g + 1});
  return s;
}

// Staircases running down to the right; neighbouring stairs cover each other where they meet.
std::vector<Spot> Stairs(int count, int steps) {
  std::vector<Spot> s;
  for (int c = 0; c < count; ++c)
    for (int k = 0; k < steps; ++k)
      s.push_back({(c - (count - 1) / 2.0f) * 3.0f - 3.0f + k * 1.2f, 3.0f - k * 1.0f, k + 1, -6.0f});
  return s;
}

// Brick rows: a row of `wide` cards, then `wide - 1` set half a card in, and so on.
std::vector<Spot> Wall(int wide, int rows, float topY) {
  std::vector<int> widths;
  for (int r = 0; r < rows; ++r) widths.push_back(r % 2 == 0 ? wide : wide - 1);
  return Rows(widths, topY);
}

Game::ProgressivePrice Price(int32_t start, int32_t max, int32_t add) {
  Game::ProgressivePrice p;
  p.startedPrice = start;
  p.maxPrice = max;
  p.additionalPrice = add;
  return p;
}

std::shared_ptr<Game::StreakPurpose> Purpose(
    int32_t steps, Game::GameRewardTypes reward,
    Game::StreakPurpose::DoubleMultiplierType mult = Game::StreakPurpose::DoubleMultiplierType::Suit) {
  auto p = std::make_shared<Game::StreakPurpose>();
  p->steps = steps;
  p->rewardType = reward;
  p->multiplierType = mult;
  return p;
}

std::vector<std::shared_ptr<Game::StreakPurpose>> Purposes(int set) {
  using G = Game::GameRewardTypes;
  using M = Game::StreakPurpose::DoubleMultiplierType;
  switch (set) {
    case 1: return {Purpose(3, G::Gold, M::Rank), Purpose(5, G::WildCard, M::Rank)};
    case 2: return {Purpose(3, G::Gold), Purpose(5, G::WildCard)};
    case 3: return {Purpose(5, G::AdditionalCard), Purpose(7, G::Gold), Purpose(8, G::WildCard)};
    case 4: return {Purpose(4, G::Gold, M::Colour), Purpose(6, G::AdditionalCard, M::Colour)};
    default: return {Purpose(4, G::Gold), Purpose(5, G::AdditionalCard), Purpose(6, G::WildCard)};
  }
}

// Deal weights by kindness (0..100): the kinder, the more often a drawn card fits an open field
// card and an opened field card fits the open deck's.
std::shared_ptr<Game::GameBalanceConfig> KindBalance(int kindness) {
  auto b = std::make_shared<Game::GameBalanceConfig>();
  b->FIELD_PROB_FIELD = 20 + 60 * kindness / 100;
  b->FIELD_PROB_HAND = 5;
  b->FIELD_PROB_RANDOM = 100 - b->FIELD_PROB_FIELD - b->FIELD_PROB_HAND;
  b->HAND_PROB_FIELD = 40 + 45 * kindness / 100;
  b->HAND_PROB_RANDOM = 100 - b->HAND_PROB_FIELD;
  return b;
}

std::shared_ptr<Game::GameBalanceConfig> Balance(int set) {
  auto b = std::make_shared<Game::GameBalanceConfig>();
  switch (set) {
    case 1:  // gentle: draws often fit the field
      b->FIELD_PROB_RANDOM = 40, b->FIELD_PROB_HAND = 20, b->FIELD_PROB_FIELD = 40;
      b->HAND_PROB_RANDOM = 30, b->HAND_PROB_FIELD = 70;
      break;
    case 2:  // balanced
      b->FIELD_PROB_RANDOM = 50, b->FIELD_PROB_HAND = 5, b->FIELD_PROB_FIELD = 45;
      b->HAND_PROB_RANDOM = 33, b->HAND_PROB_FIELD = 66;
      break;
    case 3:  // harder: more random values, no triggers
      b->FIELD_PROB_RANDOM = 70, b->FIELD_PROB_HAND = 5, b->FIELD_PROB_FIELD = 25;
      b->HAND_PROB_RANDOM = 55, b->HAND_PROB_FIELD = 45;
      b->LockTriggers = true;
      break;
    default: break;
  }
  return b;
}

std::shared_ptr<Game::Prices> Prices(int tier) {
  auto p = std::make_shared<Game::Prices>();
  p->priceOfLevel = 100 * tier;
  p->wildCard = Price(90 + 30 * tier, 300 + 60 * tier, 30);
  p->undo = Price(10 + 5 * tier, 60 + 20 * tier, 10);
  p->addCards = Price(0, 0, 0);
  p->addCards.definedSteps = {120 + 30 * tier, 200 + 40 * tier, 300 + 50 * tier};
  p->dropCard = Price(2 * tier, 20 * tier, tier);
  p->unusedCards = Price(5 * tier, 50 * tier, 5);
  p->amountCoinsInReward = 25 * tier;
  p->roundTo = 5;
  p->minBonusAmount = 10 * tier;
  p->bonusCalculationConfig = {{1.0f, {0.0f, 0.25f}}, {1.5f, {0.25f, 0.5f}}, {2.0f, {0.5f, 1.0f}}};
  p->defaultBonusValue = {1.0f, {}};
  return p;
}

}  // namespace

std::vector<Design> StarterDesigns() {
  std::vector<Design> d;
  auto towers = Towers(5, 5, 2.2f);
  for (auto& s : towers)
    if (s.layer == 1) s.type = CARD_TYPE::BONUS_CARD, s.additionalCards = 2;  // the tower tops
  d.push_back({"level_1", Peaks(3, 4, 2.0f), 24, 1, 1, 1, 1, 0, false});
  // A new player's first round is this level under its own deal (no balance strategy is asked for
  // it), and it teaches the game: the kindest deal makes it the easiest level of the road.
  d.back().tuned = false;
  d.back().kindness = 100;
  d.push_back({"level_2", Rows({7, 6, 5, 4, 3}, 2.4f), 22, 2, 1, 2, 1});
  d.push_back({"level_3", Wall(8, 4, 2.0f), 24, 3, 1, 0, 2});
  d.push_back({"level_4", towers, 20, 4, 2, 4, 1});
  d.push_back({"level_5", Peaks(2, 5, 2.4f), 25, 5, 2, 0, 2});
  d.push_back({"level_6", Rows({1, 2, 3, 4, 5, 4, 3, 2, 1}, 4.4f), 22, 6, 2, 3, 2});
  d.push_back({"level_7", Cross(6), 23, 7, 2, 0, 0});
  d.push_back({"level_8", GridStack(), 26, 8, 3, 3, 2});
  d.push_back({"level_9", Peaks(4, 4, 2.0f), 27, 9, 3, 0, 2});
  d.push_back({"level_10", Peaks(5, 3, 1.6f), 22, 10, 3, 4, 1});
  d.push_back({"level_11", Peaks(1, 8, 3.8f), 28, 11, 4, 0, 3});
  // A pyramid: one pattern, as no door mechanic is built to bring a second one in.
  d.push_back({"level_12", Rows({1, 2, 3, 4, 5, 6, 7}, 2.4f), 26, 12, 4, 3, 2});
  d.push_back({"level_13", Stairs(4, 6), 24, 13, 4, 2, 0});
  d.push_back({"level_14", Wall(10, 5, 2.2f), 28, 14, 5, 0, 3});
  d.push_back({"level_15", Peaks(3, 5, 2.4f), 29, 15, 5, 3, 2});
  d.push_back({"level_16", Rows({10, 11, 12, 13, 14}, 2.2f), 30, 16, 6, 4, 3});
  return d;
}

const std::vector<int32_t>& GladeLevelCounts() {
  // A glade's star target over three: a player who wins every level with three stars fills it
  // with its own levels; anyone else plays on into the next glade's.
  static const std::vector<int32_t> counts = {4, 5, 7, 9, 10, 12, 14, 15, 17, 19, 20, 22};
  return counts;
}

namespace {

// The covering graph of a design, as the shape test compares levels.
std::string ShapeKey(const Design& design) {
  const auto level = BuildLevel(design);
  std::string key;
  for (const auto& c : level->cards) {
    key += std::to_string(c->id) + ":";
    for (int32_t l : c->lockedBy) key += std::to_string(l) + ",";
    key += ";";
  }
  return key;
}

// Rows of the given widths, each set off sideways by its own shift (in card widths).
std::vector<Spot> ShiftedRows(const std::vector<int>& widths, const std::vector<float>& shifts, float topY) {
  std::vector<Spot> s;
  for (size_t r = 0; r < widths.size(); ++r)
    for (int k = 0; k < widths[r]; ++k)
      s.push_back(
          {(shifts[r] - (widths[r] - 1) / 2.0f + k) * kStepX, topY - static_cast<float>(r) * kStepY, static_cast<int>(r) + 1});
  return s;
}

// One generated shape of about `cards` cards: the family by `kind`, its proportions from `rng`.
std::vector<Spot> GeneratedShape(int kind, int cards, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  switch (kind % 5) {
    case 0: {  // ragged rows
      const int rows = pick(4, 6);
      std::vector<int> widths;
      std::vector<float> shifts;
      int left = cards;
      for (int r = 0; r < rows; ++r) {
        const int w = std::clamp(left / (rows - r) + pick(-2, 2), 2, 14);
        widths.push_back(w);
        shifts.push_back(static_cast<float>(pick(-2, 2)) * 0.5f);
        left -= w;
      }
      return ShiftedRows(widths, shifts, 2.6f);
    }
    case 1: {  // peaks
      const int height = pick(4, 6);
      const int per = height * (height - 1) / 2 + (height - 1);
      const int peaks = std::clamp((cards - 1) / std::max(1, per), 1, 5);
      return Peaks(peaks, height, 1.2f + height * 0.45f);
    }
    case 2: {  // brick wall
      const int rows = pick(3, 6);
      const int wide = std::clamp((cards + rows / 2) / rows + 1, 4, 12);
      return Wall(wide, rows, 2.4f);
    }
    case 3: {  // towers
      const int height = pick(4, 7);
      const int columns = std::clamp(cards / height, 3, 8);
      return Towers(columns, height, 2.2f - 0.05f * static_cast<float>(columns));
    }
    default: {  // diamond of rows growing then shrinking
      const int half = pick(3, 5);
      std::vector<int> widths;
      const int peak = std::clamp(cards / (2 * half), 3, 12);
      for (int r = 0; r < half; ++r) widths.push_back(std::max(2, peak - half + 1 + r));
      for (int r = half - 2; r >= 0; --r) widths.push_back(std::max(2, peak - half + 1 + r + pick(0, 1)));
      std::vector<float> shifts(widths.size(), 0.0f);
      return ShiftedRows(widths, shifts, 3.6f);
    }
  }
}

// Turns `count` of the design's open cards (its top layer, from the middle out) into `type`.
void Sprinkle(Design& design, CARD_TYPE type, int32_t count, std::mt19937& rng) {
  int32_t top = 0;
  for (const auto& s : design.spots) top = std::max(top, s.layer);
  std::vector<size_t> open;
  for (size_t i = 0; i < design.spots.size(); ++i)
    if (design.spots[i].layer == top && design.spots[i].type == CARD_TYPE::REGULAR_CARD) open.push_back(i);
  std::shuffle(open.begin(), open.end(), rng);
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(open.size()); ++k) design.spots[open[k]].type = type;
}

}  // namespace

const std::vector<Lesson>& Lessons() {
  // A field wild card fits every value, and an only-suit card has a suit and no rank: both are
  // placed by card type. The others are dressed onto their tutorial level with their records,
  // about one new mechanic every five levels from glade 4 on, the simpler first.
  using M = Game::Mechanics;
  constexpr CARD_TYPE kDressed = CARD_TYPE::REGULAR_CARD;
  static const std::vector<Lesson> lessons = {
      {M::WILD_CARD, CARD_TYPE::WILD_CARD, 10, 2, 17, 5, 1},
      {M::LOCK, kDressed, 18, 2, 0, 0, 0},
      {M::MULTIRANK_CARD, kDressed, 22, 2, 0, 0, 0},
      {M::ONLYSUIT_CARD, CARD_TYPE::ONLY_SUIT_CARD, 26, 3, 28, 4, 2},
      {M::BOMB_CARD, kDressed, 30, 1, 0, 0, 0},
      {M::MAGNET_CARD, kDressed, 33, 2, 0, 0, 0},
      {M::KEYLOCK_CARD, kDressed, 38, 2, 0, 0, 0},
      {M::CURTAINS, kDressed, 42, 2, 0, 0, 0},
      {M::BASKET, kDressed, 49, 3, 0, 0, 0},
      {M::NET_CARD, kDressed, 54, 2, 0, 0, 0},
      {M::BEE, kDressed, 59, 2, 0, 0, 0},
      {M::DOOR, kDressed, 64, 0, 0, 0, 0},
      {M::MOVING_PATTERN, kDressed, 70, 0, 0, 0, 0},
      {M::CURTAINS_RANDOM, kDressed, 75, 2, 0, 0, 0},
  };
  return lessons;
}

double TargetWinRate(int32_t levelNumber, bool tutorial) {
  // The road position in glades: glade g's levels spread over [g - 1, g).
  const auto& counts = GladeLevelCounts();
  double position = static_cast<double>(counts.size());
  int32_t first = 1;
  for (size_t g = 0; g < counts.size(); ++g) {
    if (levelNumber < first + counts[g]) {
      position = static_cast<double>(g) + static_cast<double>(levelNumber - first) / counts[g];
      break;
    }
    first += counts[g];
  }
  constexpr double kFirst = 0.68, kLast = 0.18;
  const double target = kFirst - (kFirst - kLast) * position / static_cast<double>(counts.size());
  return tutorial ? std::min(0.9, target + 0.15) : target;
}

const std::vector<Rung>& DifficultyLadder() {
  static const std::vector<Rung> ladder = [] {
    std::vector<Rung> l;
    for (int32_t extra = 8; extra > 0; extra -= 2) l.push_back({100, extra});
    for (int32_t k = 100; k >= 0; k -= 5) l.push_back({k, 0});
    return l;
  }();
  return ladder;
}

std::vector<Design> MapRoadDesigns() {
  std::vector<Design> d = StarterDesigns();
  std::set<std::string> shapes;
  for (const auto& design : d) shapes.insert(ShapeKey(design));
  const auto& counts = GladeLevelCounts();
  std::mt19937 rng(20261227u);
  int32_t number = static_cast<int32_t>(d.size());
  int32_t total = 0;
  for (size_t g = 0; g < counts.size(); ++g) {
    total += counts[g];
    const int glade = static_cast<int>(g) + 1;
    while (number < total) {
      ++number;
      const int step = number - (total - counts[g]);  // 1 .. the glade's count
      // Harder glade by glade, and a little harder along each glade.
      const int cards = std::clamp(22 + 3 * glade + step / 4, 20, 58);
      const int deck = std::clamp(31 - glade + ((step % 3) - 1), 20, 30);
      Design design;
      design.name = "level_" + std::to_string(number);
      design.deckSize = deck;
      design.backgroundId = number;
      design.priceTier = std::min(6, 1 + glade / 2);
      design.purposeSet = number % 5;
      design.balanceSet = glade <= 5 ? 2 : glade <= 8 ? (step % 3 == 0 ? 3 : 2) : 3;
      for (int attempt = 0;; ++attempt) {
        design.spots = GeneratedShape(number + attempt, cards, rng);
        const size_t n = design.spots.size();
        if (n < 20 || n > 60) continue;
        if (shapes.insert(ShapeKey(design)).second) break;
      }
      d.push_back(std::move(design));
    }
  }
  // The lessons: each tutorial level shows the new kind; later generated levels use it now and
  // then. Every tutorial level is marked first, so that no lesson's later levels put another kind
  // on a tutorial level. A separate generator, so the shapes stay those of the road without lessons.
  for (const Lesson& lesson : Lessons())
    if (lesson.level >= 1 && lesson.level <= static_cast<int32_t>(d.size()))
      d[static_cast<size_t>(lesson.level) - 1].teaches = lesson.mechanic;
  std::mt19937 cardsRng(20261228u);
  for (const Lesson& lesson : Lessons()) {
    if (lesson.level < 1 || lesson.level > static_cast<int32_t>(d.size())) continue;
    Design& tutorial = d[static_cast<size_t>(lesson.level) - 1];
    if (lesson.type != CARD_TYPE::REGULAR_CARD) {
      Sprinkle(tutorial, lesson.type, lesson.cards, cardsRng);
    } else {
      tutorial.dressing.emplace_back(lesson.mechanic, lesson.cards);
      if (lesson.mechanic == Game::Mechanics::DOOR) {
        // Two smaller fields, the second behind a door that two keys open; together no bigger
        // than a level of one field.
        for (int attempt = 0;; ++attempt) {
          std::vector<Spot> front = GeneratedShape(lesson.level + attempt, 26, rng);
          std::vector<Spot> behind = GeneratedShape(lesson.level + attempt + 1, 22, rng);
          if (front.size() < 12 || behind.size() < 12 || front.size() + behind.size() > 60) continue;
          for (auto& s : front) s.pattern = 1;
          for (auto& s : behind) s.pattern = 2;
          front.insert(front.end(), behind.begin(), behind.end());
          tutorial.spots = std::move(front);
          break;
        }
        tutorial.doorKeys = 2;
      }
    }
    if (lesson.firstUse <= 0 || lesson.every <= 0) continue;
    for (int32_t n = lesson.firstUse; n <= static_cast<int32_t>(d.size()); n += lesson.every)
      if (d[static_cast<size_t>(n) - 1].teaches == Game::Mechanics::NONE) {
        Design& later = d[static_cast<size_t>(n) - 1];
        if (lesson.type != CARD_TYPE::REGULAR_CARD)
          Sprinkle(later, lesson.type, lesson.perLevel, cardsRng);
        else
          later.dressing.emplace_back(lesson.mechanic, lesson.perLevel);
      }
  }
  return d;
}

Game::LevelModelPtr BuildLevel(const Design& design) {
  auto level = std::make_shared<Game::LevelModel>();
  level->IsLearningLevel = design.learning;
  level->backgroundId = design.backgroundId;
  level->prices = Prices(design.priceTier);
  level->purposes = Purposes(design.purposeSet);
  level->balance = design.kindness >= 0 ? KindBalance(design.kindness) : Balance(design.balanceSet);

  std::map<int32_t, std::shared_ptr<Game::CardsLayerModel>> layers;
  std::set<int32_t> patterns;
  for (size_t i = 0; i < design.spots.size(); ++i) {
    const Spot& s = design.spots[i];
    auto card = std::make_shared<Game::CardModel>(static_cast<int32_t>(i) + 1);
    card->x = Round(s.x);
    card->y = Round(s.y);
    card->rotation = s.rotation;
    card->layerId = s.layer;
    card->cardType = s.type;
    card->features.hasAdditionalCards = s.additionalCards;
    card->patternId = s.pattern;
    card->prepareIndex = static_cast<int32_t>(i);
    level->cards.push_back(card);
    auto& layer = layers[s.layer];
    if (!layer) {
      layer = std::make_shared<Game::CardsLayerModel>();
      layer->id = s.layer;
    }
    layer->AddCard(card->id);
    if (s.pattern > 0) patterns.insert(s.pattern);
  }
  for (auto& [id, layer] : layers) level->layers.push_back(layer);

  Game::ComputeCovering(*level, nullptr);
  int32_t order = 0;
  for (const auto& c : level->cards) {
    c->open = c->lockedBy.empty();
    level->animation.push_back({c->id, static_cast<int32_t>(std::lround(c->x)), order++});
  }

  for (int32_t p : patterns) {
    auto pattern = std::make_shared<Game::LevelPatternModel>();
    pattern->Id = p;
    for (const auto& c : level->cards)
      if (c->patternId == p) pattern->cardIds.push_back(c->id);
    level->patterns.push_back(pattern);
  }
  if (design.doorKeys > 0 && !patterns.empty()) {
    auto door = std::make_shared<Game::DoorMechanicsModel>();
    door->Id = 1;
    for (int32_t p : patterns) {
      auto d = std::make_shared<Game::DoorPatternModel>();
      d->Id = p;
      if (p == *patterns.rbegin()) {
        d->lastDoor = true;
      } else {
        d->targetCountOfKey = design.doorKeys;
        for (const auto& c : level->cards)
          if (c->patternId == p) d->possibleKeyHolders.push_back(c->id);
      }
      door->Doors.push_back(d);
    }
    level->mechanics.push_back(door);
  }

  for (const auto& [mechanic, cards] : design.dressing)
    if (!Dress(*level, mechanic, cards))
      std::fprintf(stderr, "%s: too few open cards for the %s\n", design.name.c_str(),
                   std::string(Game::MechanicUtils::GetValueName(mechanic)).c_str());

  for (int32_t i = 0; i < design.deckSize; ++i) level->deck.push_back(std::make_shared<Game::CardModel>(0));
  return level;
}

}  // namespace Tillbrook::Tools
