#include "game/table/LevelModel.h"

#include <algorithm>

#include <iterator>
#include "game/mechanics/MechanicUtils.h"

#include "game/table/CardValueBlock.h"
#include "game/table/LayoutRefill.h"
#include "game/table/RecordFields.h"

namespace Tillbrook::Game {

void CardsLayerModel::RemoveCard(int32_t cardId) {
  const auto it = std::find(cardIds.begin(), cardIds.end(), cardId);
  if (it != cardIds.end()) cardIds.erase(it);
}

int32_t StreakPurpose::GetMultiplier() const {
  if (completed.size() < 2) return 1;
  const auto& first = completed.front();
  const auto sameSuit = std::all_of(completed.begin(), completed.end(),
                                    [&](const CardValuePtr& v) { return v && first && v->suit == first->suit; });
  if (sameSuit) return 3;
  const auto sameColor = std::all_of(completed.begin(), completed.end(),
                                     [&](const CardValuePtr& v) { return v && first && v->color == first->color; });
  return sameColor ? 2 : 1;
}

namespace {

// The records Clone makes, made in an object of the caller's that is not `from`: a layout made again
// over a spent one takes them in the spent one's own objects.
void MakeCloneOf(StreakPurpose& p, const StreakPurpose& from) {
  p.steps = from.steps;
  p.rewardType = from.rewardType;
  p.multiplierType = StreakPurpose::DoubleMultiplierType::Rank;
  p.completed = from.completed;
}

void MakeCloneOf(GameBalanceConfig& c, const GameBalanceConfig& from) {
  c = GameBalanceConfig();
  c.FIELD_PROB_RANDOM = from.FIELD_PROB_RANDOM;
  c.FIELD_PROB_HAND = from.FIELD_PROB_HAND;
  c.FIELD_PROB_FIELD = from.FIELD_PROB_FIELD;
  c.HAND_PROB_RANDOM = from.HAND_PROB_RANDOM;
  c.HAND_PROB_FIELD = from.HAND_PROB_FIELD;
  c.LockTriggers = from.LockTriggers;
}

// A streak goal's every field is set by MakeCloneOf (checked against this list of their types).
struct StreakPurposeFields {
  int32_t steps;
  GameRewardTypes rewardType;
  StreakPurpose::DoubleMultiplierType multiplierType;
  std::vector<CardValuePtr> completed;
};
static_assert(sizeof(StreakPurpose) == sizeof(StreakPurposeFields), "a streak goal's new field is to be set in MakeCloneOf");

}  // namespace

std::shared_ptr<StreakPurpose> StreakPurpose::Clone() const {
  auto p = std::make_shared<StreakPurpose>();
  MakeCloneOf(*p, *this);
  return p;
}

std::shared_ptr<GameBalanceConfig> GameBalanceConfig::Clone() const {
  auto c = std::make_shared<GameBalanceConfig>();
  MakeCloneOf(*c, *this);
  return c;
}

std::vector<CardModelPtr> LevelModel::GetCards(int32_t patternId) const {
  std::vector<CardModelPtr> result;
  for (const auto& card : cards)
    if (card && card->patternId == patternId) result.push_back(card);
  return result;
}

namespace {

// Everything of a layout but its card records, as a copy of `level` has it: the version, the two
// hide flags and the patterns at their defaults, the rest taken from the level. A layer record,
// streak goal or weights record held by nothing else takes its level's fields in place; the others
// are cloned.
void CopyLayoutFields(LevelModel& c, const LevelModel& level) {
  c.version = 0;
  c.IsLearningLevel = level.IsLearningLevel;
  c.hideMenuButton = false;
  c.hideEndGameButton = false;
  c.patterns.clear();
  c.mechanics = level.mechanics;
  c.layers.resize(level.layers.size());
  for (size_t i = 0; i < level.layers.size(); ++i) {
    std::shared_ptr<CardsLayerModel>& layer = c.layers[i];
    const std::shared_ptr<CardsLayerModel>& from = level.layers[i];
    if (from && layer && layer.use_count() == 1)
      *layer = *from;
    else
      layer = from ? from->Clone() : nullptr;
  }
  c.animation = level.animation;
  c.purposes.resize(level.purposes.size());
  for (size_t i = 0; i < level.purposes.size(); ++i) {
    std::shared_ptr<StreakPurpose>& purpose = c.purposes[i];
    const std::shared_ptr<StreakPurpose>& from = level.purposes[i];
    if (from && purpose && purpose.use_count() == 1)
      MakeCloneOf(*purpose, *from);
    else
      purpose = from ? from->Clone() : nullptr;
  }
  if (level.balance && c.balance && c.balance.use_count() == 1)
    MakeCloneOf(*c.balance, *level.balance);
  else
    c.balance = level.balance ? level.balance->Clone() : std::make_shared<GameBalanceConfig>();
  c.backgroundId = level.backgroundId;
  c.prices = level.prices;
  c.starMeterModel = level.starMeterModel;
}

// The copy Clone makes, each card record's copy made by `copyCard`.
template <class CopyCard>
std::shared_ptr<LevelModel> CloneLevel(const LevelModel& level, CopyCard copyCard) {
  auto c = std::make_shared<LevelModel>();
  CopyLayoutFields(*c, level);
  // Every round clones its level: the lists get their room at once.
  c->cards.reserve(level.cards.size());
  c->deck.reserve(level.deck.size());
  for (const auto& card : level.cards) c->cards.push_back(card ? copyCard(*card) : nullptr);
  for (const auto& card : level.deck) c->deck.push_back(card ? copyCard(*card) : nullptr);
  return c;
}

// A spent record made the copy of `source` that CardModel::Clone makes: every field taken, and a
// value of its own with the source's suit and rank (its old one when nothing else holds it, else
// one of `values` when given).
// Always in line: the refill of a whole layout runs it for every record of every round, and there
// the call's own cost and the test of `values`, which the refill always gives, were a tenth of it.
[[gnu::always_inline]] inline void MakeCopyOf(CardModel& record, const CardModel& source, CardValueBlock* values = nullptr) {
  CopyRecordFields(record, source);
  const CardValueModel fresh =
      source.cardValue ? CardValueModel(source.cardValue->suit, source.cardValue->rank) : CardValueModel();
  if (record.cardValue && record.cardValue.use_count() == 1)
    *record.cardValue = fresh;
  else
    record.cardValue = values ? values->Make(fresh) : std::make_shared<CardValueModel>(fresh);
}

}  // namespace

std::shared_ptr<LevelModel> LevelModel::Clone() const {
  return CloneLevel(*this, [](const CardModel& card) { return card.Clone(); });
}

std::shared_ptr<LevelModel> LevelModel::CloneReusing(LevelModel& spent) const {
  // The spent copy's records in its order, those that nothing else holds (a record listed twice
  // is left alone): a copy of the same level gives each card its own old record back.
  std::vector<CardModelPtr>* lists[] = {&spent.cards, &spent.deck};
  size_t list = 0, at = 0;
  const auto nextSpent = [&]() -> CardModelPtr {
    for (; list < std::size(lists); ++list, at = 0)
      while (at < lists[list]->size()) {
        CardModelPtr& record = (*lists[list])[at++];
        if (record && record.use_count() == 1) return std::move(record);
      }
    return nullptr;
  };
  auto copy = CloneLevel(*this, [&](const CardModel& card) {
    CardModelPtr record = nextSpent();
    if (!record) return card.Clone();
    MakeCopyOf(*record, card);
    return record;
  });
  spent.cards.clear();
  spent.deck.clear();
  return copy;
}

namespace {

// Whether every record of the list is there and held by the spent layout alone, one for each of
// the level's: the one-for-one case of CloneReusing.
bool AllSpent(const std::vector<CardModelPtr>& spent, const std::vector<CardModelPtr>& level) {
  if (spent.size() != level.size()) return false;
  const CardModelPtr* source = level.data();
  for (const CardModelPtr& record : spent)
    if (!*source++ || !record || record.use_count() != 1) return false;
  return true;
}

}  // namespace

// Every field of the layout is set by CopyLayoutFields or with the card records: a field added to
// it is to be set there too (checked against this list of their types, which lays out alike on
// any target).
namespace {
struct LevelModelFields {
  int32_t version;
  bool isLearningLevel, hideMenuButton, hideEndGameButton;
  std::vector<std::shared_ptr<LevelPatternModel>> patterns;
  MechanicsList mechanics;
  std::vector<std::shared_ptr<CardsLayerModel>> layers;
  std::vector<CardModelPtr> cards, deck;
  std::vector<StartCardAnimationModel> animation;
  std::vector<std::shared_ptr<StreakPurpose>> purposes;
  std::shared_ptr<GameBalanceConfig> balance;
  int32_t backgroundId;
  std::shared_ptr<Prices> prices;
  std::shared_ptr<StarMeterModel> starMeterModel;
};
}  // namespace
static_assert(sizeof(LevelModel) == sizeof(LevelModelFields), "a layout's new field is to be set in CopyLayoutFields");

bool RefillLayout(LevelModel& spent, const LevelModel& level) {
  if (&spent == &level || !AllSpent(spent.cards, level.cards) || !AllSpent(spent.deck, level.deck)) return false;
  // CloneReusing hands the spent records out in their order, cards then deck, to the level's cards
  // then deck: with every one of them free, each goes to the card of its own place.
  // The spent records' values are mostly the ones their round dealt, still held by each other
  // through their pack: the new ones come in a block for the whole layout.
  CardValueBlock values(level.cards.size() + level.deck.size());
  // Each list's ends are read once, as a record's copy changes no list; AllSpent found the spent lists
  // as long as the level's.
  const auto refill = [&values](const std::vector<CardModelPtr>& records, const std::vector<CardModelPtr>& from) {
    const CardModelPtr* source = from.data();
    for (const CardModelPtr& record : records) MakeCopyOf(*record, **source++, &values);
  };
  refill(spent.cards, level.cards);
  refill(spent.deck, level.deck);
  CopyLayoutFields(spent, level);
  return true;
}

bool NeedsMechanicRules(const LevelModel& level) {
  const auto needsRules = [](Mechanics m) {
    return m != Mechanics::NONE && m != Mechanics::WILD_CARD && m != Mechanics::ONLYSUIT_CARD;
  };
  for (const auto& m : level.mechanics)
    if (m && needsRules(m->MechanicsType())) return true;
  for (const auto& c : level.cards)
    if (c && needsRules(MechanicUtils::GetMechanicByCardType(c->cardType))) return true;
  return false;
}

}  // namespace Tillbrook::Game
