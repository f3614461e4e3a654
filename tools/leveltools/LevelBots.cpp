#include "LevelBots.h"

#include <algorithm>
#include <memory>

#include "core/ActionManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "round/boosters/AddCardsManager.h"
#include "round/endround/GUIHelperManagers.h"
#include "round/table/DealSimulation.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Game {

LevelModelPtr BotLevel::CopyForRound() const {
  if (!level) return nullptr;
  LevelModelPtr copy = level->Clone();
  // The round reads these as the file gave them; they are layout, never changed by play.
  copy->version = level->version;
  copy->hideMenuButton = level->hideMenuButton;
  copy->hideEndGameButton = level->hideEndGameButton;
  copy->patterns = level->patterns;
  return copy;
}

namespace {

// The chain search over a fixed candidate list: which candidate fits on which is worked out once,
// per class of cards that fit the same cards, and the used cards are marked in place instead of
// copying the list at every step. Of several unused cards of one class at one step only the first
// is tried: a chain through a later one is, card for card, as long as one through the first (swap
// the two), so it could never be strictly longer. The buffers are kept from one search to the
// next, as the bot searches at every turn.
class ChainSearch {
 public:
  void Reset(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
    n_ = candidates.size();
    maxLength_ = maxLength;
    // A card without a rank fits by suit, so the suit tells classes apart only when one is there.
    bool suitMatters = IsRankless(from);
    for (size_t i = 0; i < n_ && !suitMatters; ++i) suitMatters = IsRankless(*candidates[i]);
    keys_.clear();
    models_.clear();
    class_.resize(n_);
    for (size_t i = 0; i < n_; ++i) class_[i] = ClassOf(*candidates[i], suitMatters);
    fromClass_ = ClassOf(from, suitMatters);
    classes_ = keys_.size();
    fits_.resize(classes_ * classes_);
    for (size_t a = 0; a < classes_; ++a)
      for (size_t b = 0; b < classes_; ++b) fits_[a * classes_ + b] = GameRules::AreNeighbors(*models_[a], *models_[b]);
    used_.assign(n_, 0);
    tried_.assign(static_cast<size_t>(std::max(maxLength, 0) + 1) * classes_, 0);
  }

  bool FitsFrom(size_t c) const { return fits_[static_cast<size_t>(fromClass_) * classes_ + static_cast<size_t>(class_[c])]; }
  int32_t ClassOfCandidate(size_t c) const { return class_[c]; }
  size_t Classes() const { return classes_; }

  // The longest chain after candidate `from`, which stands at `depth` cards already.
  int32_t Longest(size_t from, int32_t depth, int32_t free) {
    const int32_t bound = std::min(maxLength_ - depth, free);
    if (bound <= 0) return 0;
    int32_t best = 0;
    const size_t row = static_cast<size_t>(class_[from]) * classes_;
    char* tried = &tried_[static_cast<size_t>(depth) * classes_];
    std::fill(tried, tried + classes_, char{0});
    for (size_t c = 0; c < n_; ++c) {
      const auto k = static_cast<size_t>(class_[c]);
      if (used_[c] || tried[k] || !fits_[row + k]) continue;
      tried[k] = 1;
      used_[c] = 1;
      const int32_t length = 1 + Longest(c, depth + 1, free - 1);
      used_[c] = 0;
      if (length > best) best = length;
      if (best == bound) break;  // nothing later can be strictly longer
    }
    return best;
  }

  void Use(size_t c, bool on) { used_[c] = on ? 1 : 0; }

 private:
  // What AreNeighbors reads of a card.
  struct Key {
    int32_t kind = 0;  // 0 keylock, 1 wild, 2 no complete value, 3 a value
    int32_t rank = 0;
    int32_t suit = 0;
    bool operator==(const Key&) const = default;
  };
  static bool IsRankless(const CardModel& m) {
    return m.cardType != CARD_TYPE::KEYLOCK_CARD && m.cardType != CARD_TYPE::WILD_CARD && m.cardValue &&
           m.cardValue->HasValues() && m.cardValue->rank == CARD_RANK::NONE;
  }
  static Key KeyOf(const CardModel& m, bool suitMatters) {
    if (m.cardType == CARD_TYPE::KEYLOCK_CARD) return {0};
    if (m.cardType == CARD_TYPE::WILD_CARD) return {1};
    if (!m.cardValue || !m.cardValue->HasValues()) return {2};
    const CARD_RANK rank = m.cardValue->rank;
    const bool suit = suitMatters || rank == CARD_RANK::NONE;
    return {3, static_cast<int32_t>(rank), suit ? static_cast<int32_t>(m.cardValue->suit) : 0};
  }
  int32_t ClassOf(const CardModel& m, bool suitMatters) {
    const Key key = KeyOf(m, suitMatters);
    for (size_t c = 0; c < keys_.size(); ++c)
      if (keys_[c] == key) return static_cast<int32_t>(c);
    keys_.push_back(key);
    models_.push_back(&m);
    return static_cast<int32_t>(keys_.size() - 1);
  }

  size_t n_ = 0;
  int32_t maxLength_ = 0;
  size_t classes_ = 0;
  int32_t fromClass_ = 0;
  std::vector<Key> keys_;                 // per class
  std::vector<const CardModel*> models_;  // one card of each class
  std::vector<int32_t> class_;            // per candidate
  std::vector<char> fits_;                // per pair of classes
  std::vector<char> used_;                // per candidate
  std::vector<char> tried_;               // per depth and class
};

}  // namespace

ChainChoice FindFirstOfLongestChain(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength) {
  ChainChoice choice;
  if (candidates.empty() || maxLength <= 0) return choice;
  thread_local ChainSearch search;
  search.Reset(from, candidates, maxLength);
  const int32_t n = static_cast<int32_t>(candidates.size());
  const int32_t bound = std::min(maxLength, n);
  // Candidates of one class head chains of one length: only the first of each is searched.
  thread_local std::vector<char> tried;
  tried.assign(search.Classes(), 0);
  for (int32_t c = 0; c < n; ++c) {
    const auto slot = static_cast<size_t>(c);
    if (!search.FitsFrom(slot)) continue;
    const auto k = static_cast<size_t>(search.ClassOfCandidate(slot));
    if (tried[k]) continue;
    tried[k] = 1;
    search.Use(slot, true);
    const int32_t length = 1 + search.Longest(slot, 1, n - 1);
    search.Use(slot, false);
    if (length > choice.length) choice = {c, length};
    if (choice.length == bound) break;
  }
  return choice;
}

namespace {

// One table of a bot round: the round the game plays (table rules and deal) with the helpers the
// bot can use. Every tap is logged so that the same round can be built again and brought to the
// same moment.
class BotTable {
 public:
  BotTable(const BotLevel& level, const BotRoundSettings& settings) {
    DealSimulationOptions options;
    options.seed = settings.seed;
    options.outcome = settings.outcome;
    options.levelDeal = settings.neutralDeal;
    round_ = std::make_unique<DealRound>(level.CopyForRound(), level.name, options);
  }
  ~BotTable() {
    wildCard_.Destroy();
    if (addCards_) addCards_->Destroy();
  }
  BotTable(const BotTable&) = delete;
  BotTable& operator=(const BotTable&) = delete;

  bool Start(int32_t globalLevelId, std::string* error) {
    if (!round_->Start()) {
      if (error) *error = round_->error();
      return false;
    }
    RoundModel& r = *round_->round();
    r.session()->globalLevelId = globalLevelId;
    addCards_ =
        std::make_unique<AddCardsManager>(r.actionManager(), r.cardStorage(), r.gameBalanceManager(), r.session(), r.layers());
    wildCard_.InjectInto(r.cardStorage(), r.actionManager(), r.layers(), nullptr, r.unlockedCardManager(), nullptr, r.session());
    return true;
  }

  CardStorage& storage() const { return *round_->storage(); }
  RoundModel& round() const { return *round_->round(); }
  bool FieldEmpty() const { return !storage().HasAnyCards(TypesOfCardPlaces::FIELD); }
  bool BringNextPattern() { return round_->BringNextPattern(); }

  // The bot's playable cards: field cards in table order that are free, valued and not held by a
  // mechanic.
  void Candidates(CardList& cards, std::vector<const CardModel*>& models) const {
    cards.clear();
    models.clear();
    for (const CardPtr& card : storage().GetCards(TypesOfCardPlaces::FIELD)) {
      if (!BaseCard::IsPresent(card) || !card->Model()) continue;
      const CardModel& m = *card->Model();
      if (!m.features.lockedByFeatures.empty() || !card->Unlocked() || !m.HasValue()) continue;
      cards.push_back(card);
      models.push_back(&m);
    }
  }

  // A tap on a field card; true when the card left the field.
  bool Drop(const CardPtr& card) {
    const int32_t id = card->Model()->id;
    round_->Tap(card);
    taps_.push_back(id);
    TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
    return !storage().TryGetPlaceOfCard(id, place) || place != TypesOfCardPlaces::FIELD;
  }
  // A tap on the deck's top card; true when a card was drawn.
  bool Draw() {
    CardPtr top;
    if (!storage().TryGetLastCard(TypesOfCardPlaces::DECK, top)) return false;
    const int32_t before = storage().CountCards(TypesOfCardPlaces::DECK);
    round_->Tap(top);
    taps_.push_back(kDraw);
    return storage().CountCards(TypesOfCardPlaces::DECK) != before;
  }
  // The taps of another table, played again on this freshly started one.
  void Replay(const std::vector<int32_t>& taps) {
    for (int32_t id : taps) {
      if (id == kDraw) {
        Draw();
        continue;
      }
      if (FieldEmpty()) BringNextPattern();
      Drop(storage().GetCardByCardID(id));
    }
  }
  const std::vector<int32_t>& taps() const { return taps_; }

  void AddCards() { addCards_->AddCards(); }
  bool UseWildCard() { return wildCard_.OnClick(); }

 private:
  static constexpr int32_t kDraw = -1;
  std::unique_ptr<DealRound> round_;
  std::unique_ptr<AddCardsManager> addCards_;
  GUIUseWildCardManager wildCard_;
  std::vector<int32_t> taps_;  // field card ids, kDraw for a draw
};

// Chain statistics of one stage of play.
struct Chains {
  int32_t running = 0;
  int32_t count = 0, min = 0, max = 0;
  std::vector<float> lengths;
  void Close() {
    if (running < 1) return;
    min = min == 0 ? running : std::min(min, running);
    max = std::max(max, running);
    ++count;
    lengths.push_back(static_cast<float>(running));
    running = 0;
  }
};

enum class StageEnd { Won, Stuck, Capped };

// Plays until the field is clear, nothing can be done, or the turn cap.
StageEnd Play(BotTable& table, Chains& chains, int32_t& turns, int32_t maxTurns) {
  CardList cards;
  std::vector<const CardModel*> models;
  for (int32_t stageTurns = 0;; ++stageTurns) {
    if (table.FieldEmpty() && !table.BringNextPattern()) return StageEnd::Won;
    if (stageTurns >= maxTurns) return StageEnd::Capped;
    table.Candidates(cards, models);
    const CardModelPtr top = table.round().openDeckManager()->GetLastOpenCardModel();
    const ChainChoice choice = top ? FindFirstOfLongestChain(*top, models, BotManager::MAX_ITERATION_FOR_CHAIN) : ChainChoice{};
    bool progressed = false;
    if (choice.first >= 0) {
      progressed = table.Drop(cards[static_cast<size_t>(choice.first)]);
      if (progressed) ++chains.running;
    } else {
      progressed = table.Draw();
      if (progressed) chains.Close();
    }
    // A turn that neither drops nor draws (only mechanic cards left, or the deck refusing under a
    // wild card) would be played again unchanged: the round is stuck.
    if (!progressed) return StageEnd::Stuck;
    ++turns;
  }
}

void Record(ResultOfTestGame& r, const BotTable& table, Chains& chains, int32_t turns, bool won) {
  const CardStorage& s = table.storage();
  r.won = won;
  r.countOfTurns = turns;
  r.countOfCardsInHand = s.CountCards(TypesOfCardPlaces::DECK);
  r.countOfCardsOnField = s.CountCards(TypesOfCardPlaces::FIELD) + s.CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  r.winningTurn = r.countOfCardsInHand == 0 && r.countOfCardsOnField == 0;
  const auto& level = table.round().session()->LevelModel;
  r.spentCoinsInGame = level->prices ? level->prices->PriceOfLevel() : 0;
  chains.Close();
  r.countOfChains = chains.count;
  r.minLengthChain = chains.min;
  r.maxLengthChain = chains.max;
  r.chains = chains.lengths;
  float sum = 0;
  for (float c : r.chains) sum += c;
  r.avgLengthChain = r.chains.empty() ? 0.0f : sum / static_cast<float>(r.chains.size());
  r.mechanic = -1;
  for (const auto& m : level->mechanics)
    if (m) {
      r.mechanic = static_cast<int32_t>(m->MechanicsType());
      break;
    }
}

}  // namespace

bool BotManager::StartNext(const BotLevel& level, const BotRoundSettings& settings, std::string* error) {
  BotTable table(level, settings);
  if (!table.Start(level.globalLevelId, error)) return false;
  ResultOfTestGame r;
  Chains chains;
  int32_t turns = 0;
  const StageEnd end = Play(table, chains, turns, settings.maxTurns);
  Record(r, table, chains, turns, end == StageEnd::Won);
  r.turnCapReached = end == StageEnd::Capped;
  if (end != StageEnd::Stuck) {
    result_.push_back(std::move(r));
    return true;
  }

  // Both replays start from this moment: the extra cards on this table, the wild card on a table
  // built again and brought here by the same taps (the deal, the random source and every counter
  // as they were, not only the cards).
  // The random source is part of that moment too: the same taps from the same seed draw the same.
  const std::vector<int32_t> taps = table.taps();
  const auto& prices = level.level->prices;

  {
    Chains replayChains;
    int32_t replayTurns = 0;
    if (onReplayStart) onReplayStart(table.storage(), "extra cards");
    table.AddCards();
    if (table.Draw()) ++replayTurns;
    if (Play(table, replayChains, replayTurns, settings.maxTurns) == StageEnd::Won) {
      r.haveWonAfterUsingAdditionalCards = true;
      r.spentCoinsOnExtraCardsBooster = prices ? prices->addCards.startedPrice : 0;
    }
  }
  {
    BotTable again(level, settings);
    if (again.Start(level.globalLevelId, error)) {
      again.Replay(taps);
      Chains replayChains;
      int32_t replayTurns = 0;
      if (onReplayStart) onReplayStart(again.storage(), "wild card");
      if (again.UseWildCard() && Play(again, replayChains, replayTurns, settings.maxTurns) == StageEnd::Won) {
        r.haveWonAfterUsingWildCard = true;
        if (!r.haveWonAfterUsingAdditionalCards) r.spentCoinsOnWCBooster = prices ? prices->wildCard.startedPrice : 0;
      }
    }
  }
  result_.push_back(std::move(r));
  return true;
}

}  // namespace Tillbrook::Game
