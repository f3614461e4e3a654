#include "game/balance/PredictedResultGameBalanceManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "game/balance/AddCardsConfig.h"
#include "game/balance/DefeatBehaviors.h"
#include "game/balance/ExtraCardBoxes.h"
#include "game/balance/GameBalancersName.h"
#include "game/balance/VictoryBehaviors.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/GameResult.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/TableCopy.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kArea = "GB:";

// The plan's value search for each card it puts into a run excepts no rank: one empty list for all
// of them rather than one made and dropped for each.
const std::vector<CARD_RANK> kNoRanksExcepted;

bool PredictedResultGameBalanceManagerUsable(const CardPtr& card) { return card && card->IsAlive() && card->Model(); }

// The ranks the plan's left-out cards may not take, held while the plan runs as the runs' ends
// rather than in the cards' lists: every run's end gave its two ranks to the list of every card
// left out, a few hundred appends a plan. A run's end is noted once here; a candidate's list is
// open from the run's end it is first left out at (its `from`), and the ranks are written into its
// list (UnsuitableRanks) when it stops being left out: when it has a value at a run's end, when
// the plan takes it into a run, or at the plan's end. The list then holds what the appends gave it.
class LeftOutRanks {
 public:
  static constexpr int32_t kClosed = -1;

  LeftOutRanks(UnsuitableRanks& lists, size_t runs) : lists_(lists) { ends_.reserve(2 * runs); }

  // A run ended on a rank: the open lists take its two neighbours, lower first.
  void RunEnded(CARD_RANK lower, CARD_RANK higher) {
    const int32_t at = Ends();
    ends_.push_back(lower);
    ends_.push_back(higher);
    if (InTable(lower)) last_[static_cast<size_t>(lower)] = at;
    if (InTable(higher)) last_[static_cast<size_t>(higher)] = at;
  }
  // The open list at `place`, from the run's end `from`, takes no ranks from `to` on.
  void Close(size_t place, int32_t& from, int32_t to) {
    if (from == kClosed) return;
    if (from < to) Write(place, from, to);
    from = kClosed;
  }
  // The same for a candidate that has a value now: it stays one, and may take ranks again later.
  void Pause(size_t place, int32_t& from, int32_t to) {
    if (from == kClosed) return;
    written_ = true;
    Close(place, from, to);
  }
  // A candidate's list found written already.
  void Found(size_t place) {
    if (!lists_.At(place).empty()) written_ = true;
  }
  // The runs' ends noted so far.
  int32_t Ends() const { return static_cast<int32_t>(ends_.size() / 2); }
  // Whether the list at `place`, open from `from`, holds `rank` as the appends would have made it.
  bool Holds(size_t place, int32_t from, CARD_RANK rank) const {
    if (from != kClosed && (InTable(rank) ? last_[static_cast<size_t>(rank)] >= from : InEnds(from, rank))) return true;
    return written_ && InWritten(place, rank);
  }

 private:
  static bool InTable(CARD_RANK rank) { return static_cast<uint32_t>(rank) < 14; }
  // The ranks of the runs' ends from `from` up to `to` appended to the list at `place`.
  void Write(size_t place, int32_t from, int32_t to);
  bool InEnds(int32_t from, CARD_RANK rank) const;
  bool InWritten(size_t place, CARD_RANK rank) const;

  UnsuitableRanks& lists_;
  std::vector<CARD_RANK> ends_;  // the two ranks of each run's end, in order
  std::array<int32_t, 14> last_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // by rank: its last run's end
  bool written_ = false;  // a candidate's list may hold ranks already
};

void LeftOutRanks::Write(size_t place, int32_t from, int32_t to) {
  std::vector<CARD_RANK>& list = lists_.At(place);
  const auto first = ends_.begin() + 2 * from, last = ends_.begin() + 2 * to;
  // Nearly every list is written once, empty until then.
  if (list.empty())
    list.assign(first, last);
  else
    list.insert(list.end(), first, last);
}

bool LeftOutRanks::InEnds(int32_t from, CARD_RANK rank) const {
  return std::find(ends_.begin() + 2 * from, ends_.end(), rank) != ends_.end();
}

bool LeftOutRanks::InWritten(size_t place, CARD_RANK rank) const {
  const std::vector<CARD_RANK>& written = lists_.At(place);
  return std::find(written.begin(), written.end(), rank) != written.end();
}

template <class Candidate>
bool IsCandidate(const std::vector<Candidate>& candidates, const CardModel* model) {
  return std::any_of(candidates.begin(), candidates.end(), [model](const Candidate& c) { return c.model == model; });
}

// One uniformly random order of the list, drawn from the round's generator (a local copy, written
// back: the plan shuffles its candidates at every step). In line: a call's frame and its saved
// registers cost as much as the few swaps of most steps' short lists.
template <class Candidate>
[[gnu::always_inline]] inline void Shuffle(std::vector<Candidate>& list) {
  static_assert(std::is_trivially_copyable_v<Candidate>);
  if (list.size() < 2) return;
  Platform::RandomGenerator random = Platform::Random::Global();
  // The list read once: the compiler read it again at every step, as byte copies may write anything.
  Candidate* const at = list.data();
  // Counted by the draw's range, the place swapped its last: one count for both, where the place
  // and its range were kept and stepped as two.
  for (int32_t range = static_cast<int32_t>(list.size()); range > 1; --range) {
    const int32_t j = random.Range(0, range);
    // Swapped as whole blocks of bytes (both read before either is written, as the last may be j):
    // a member-wise swap moved each field of both by itself.
    Candidate& a = at[range - 1];
    Candidate& b = at[j];
    unsigned char first[sizeof(Candidate)], second[sizeof(Candidate)];
    std::memcpy(first, &a, sizeof(Candidate));
    std::memcpy(second, &b, sizeof(Candidate));
    std::memcpy(&a, second, sizeof(Candidate));
    std::memcpy(&b, first, sizeof(Candidate));
  }
  Platform::Random::Global() = random;
}

GameBalancers RandomElement(const std::vector<GameBalancers>& list) {
  if (list.empty()) return GameBalancers::None;
  return list[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(list.size())))];
}

std::string Name(GameBalancers b) { return std::string(GameBalancersName(b)); }

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

PredictedResultGameBalanceManager::PredictedResultGameBalanceManager(
    std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
    std::shared_ptr<OpenDeckManager> openDeckManager, std::shared_ptr<IUndoManager> undoManager_,
    std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<AddCardsConfigsContainer> addCardsConfigContainer,
    PredictedDealServices services)
    : GameBalanceManager(std::move(cardStorage), std::move(unlockedCardManager), std::move(openDeckManager),
                         std::move(gameSessionModel)),
      addCardsConfigContainer_(addCardsConfigContainer ? std::move(addCardsConfigContainer)
                                                       : AddCardsConfigsContainer::MakeDefault()),
      undoManager(std::move(undoManager_)),
      mistakeBalancerQueue{GameBalancers::VictoryWith0Cards, GameBalancers::DefeatWith1Card, GameBalancers::DefeatWith1Or2Cards,
                           GameBalancers::DefeatWith3OrMoreCards, GameBalancers::DefeatWith5OrMoreCards},
      services_(std::move(services)) {
  if (!addCardsConfigContainer_->RegularConfig) addCardsConfigContainer_->RegularConfig = std::make_shared<AddCardsConfig>();
  if (!addCardsConfigContainer_->AdsBonusConfig) addCardsConfigContainer_->AdsBonusConfig = std::make_shared<AddCardsConfig>();
}

PredictedResultGameBalanceManager::~PredictedResultGameBalanceManager() = default;

void PredictedResultGameBalanceManager::Init() {
  if (initialized_ || initializing_) return;
  initializing_ = true;
  PrepareGameBehavior();
  if (undoManager)
    undoSubscription_ =
        undoManager->OnUndoAction.Subscribe([this](const BaseAction::ActionPtr& action) { OnUndoAction(action); });
  RenewChainGenerator();
  initializing_ = false;
  initialized_ = true;
}

void PredictedResultGameBalanceManager::EnsureInit() {
  if (!initialized_) Init();
}

int32_t PredictedResultGameBalanceManager::GetCohort(std::string_view testName) const {
  return services_.cohort ? services_.cohort(testName) : 0;
}

int32_t PredictedResultGameBalanceManager::StartFieldCards() const {
  if (!gameSessionModel_ || !gameSessionModel_->LevelModel) return 0;
  return static_cast<int32_t>(gameSessionModel_->LevelModel->cards.size());
}

GameBalancers PredictedResultGameBalanceManager::PredictionType() const {
  return gameBehavior_ ? gameBehavior_->GetPredictionType() : GameBalancers::None;
}

void PredictedResultGameBalanceManager::LogLine(const std::string& text) { Platform::Log::Debug("", text); }

// ---- behaviours ----

std::unique_ptr<IPredictedGameBehavior> PredictedResultGameBalanceManager::CreatePredictedGameBehavior(
    GameBalancers typeOfBalancer) {
  switch (typeOfBalancer) {
    case GameBalancers::VictoryWith1Or2Cards:
      return std::make_unique<VictoryWith1or2Cards>(*this, cardStorage_, unlockedCardManager_);
    case GameBalancers::VictoryWith3Or4Cards:
      return std::make_unique<VictoryWith3or4Cards>(*this, cardStorage_, unlockedCardManager_);
    case GameBalancers::VictoryWith4OrMoreCards:
      return std::make_unique<VictoryWith4OrMoreCards>(*this, cardStorage_, unlockedCardManager_);
    case GameBalancers::DefeatWith1Or2Cards:
      return std::make_unique<DefeatWith1Or2Cards>(*this, cardStorage_, unlockedCardManager_);
    case GameBalancers::DefeatWith3OrMoreCards:
      return std::make_unique<DefeatWith3OrMoreCards>(*this, cardStorage_, unlockedCardManager_);
    case GameBalancers::DefeatWith5OrMoreCards:
      return std::make_unique<DefeatWith5OrMoreCards>(*this, cardStorage_, unlockedCardManager_);
    case GameBalancers::DefeatWith1Card: return std::make_unique<DefeatWith1Card>(*this, cardStorage_, unlockedCardManager_);
    default:
      // None, Default, Random, VictoryWith0Cards, VictoryWith10Cards and the duel's percentages.
      return std::make_unique<VictoryWith0Card>(*this, cardStorage_, unlockedCardManager_);
  }
}

void PredictedResultGameBalanceManager::BecomeBehavior(GameBalancers typeOfBalancer) {
  BecomeBehavior(CreatePredictedGameBehavior(typeOfBalancer));
}

void PredictedResultGameBalanceManager::BecomeBehavior(std::unique_ptr<IPredictedGameBehavior> behavior) {
  if (behavior) gameBehavior_ = std::move(behavior);
}

void PredictedResultGameBalanceManager::RenewChainGenerator() {
  if (gameBehavior_) chainGenerator = gameBehavior_->CreateCainGenerator();
}

void PredictedResultGameBalanceManager::PrepareBehavior() {
  if (gameBehavior_) gameBehavior_->Prepare(StartFieldCards());
}

void PredictedResultGameBalanceManager::PrepareGameBehavior() {
  const GameBalancers predicted = gameSessionModel_ ? gameSessionModel_->TypeOfBalancer : GameBalancers::None;
  if (InTestGroup()) {
    const GameBalancers dropped =
        GameResult::IsPositivePrediction(predicted) ? GameBalancers::DefeatWith1Card : GameBalancers::VictoryWith0Cards;
    mistakeBalancerQueue.erase(std::remove(mistakeBalancerQueue.begin(), mistakeBalancerQueue.end(), dropped),
                               mistakeBalancerQueue.end());
    BecomeBehavior(mistakeBalancerQueue.front());
  } else {
    BecomeBehavior(predicted);
  }
}

bool PredictedResultGameBalanceManager::WasCardForceChanged(const CardPtr& card) const {
  return card && listOfChangedCards_.Contains(card);
}

void PredictedResultGameBalanceManager::SaveCardAsForceChanged(const CardPtr& card) {
  if (card && !WasCardForceChanged(card)) listOfChangedCards_.push_back(card);
}

// ---- the round's calls ----

void PredictedResultGameBalanceManager::Destroy() {
  undoSubscription_.Reset();
  GameBalanceManager::Destroy();
}

void PredictedResultGameBalanceManager::PrepareCards(bool keepValues) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  EnsureInit();
  DoPrepareCards(keepValues);
}

void PredictedResultGameBalanceManager::OpenCardInOpenDeck(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (destroyed_ || !PredictedResultGameBalanceManagerUsable(targetCard)) return;
  EnsureInit();
  if (gameBehavior_) gameBehavior_->OpenCardInDeck(targetCard);
}

void PredictedResultGameBalanceManager::OpenCardsOnField(std::span<const CardPtr> targetCards) {
  const SearchDecision decision(*this);
  if (destroyed_ || targetCards.empty()) return;
  EnsureInit();
  if (gameBehavior_) gameBehavior_->OpenCardsOnField(targetCards);
}

void PredictedResultGameBalanceManager::OpenCardsOnField(const CardPtr& targetCard) {
  if (!targetCard) return;
  // The table opens its cards one by one: the opening is the caller's card itself, which stays
  // as it is while the opening lasts, rather than a list holding a copy of its handle.
  OpenCardsOnField(std::span<const CardPtr>(&targetCard, 1));
}

CardList PredictedResultGameBalanceManager::GetDeck() const {
  const std::span<const CardPtr> deck = PlannedDeck();
  return CardList(deck.begin(), deck.end());
}

std::span<const CardPtr> PredictedResultGameBalanceManager::PlannedDeck() const {
  if (!cardStorage_) return {};
  const CardList& deck = cardStorage_->GetCards(TypesOfCardPlaces::DECK);
  const size_t planned = std::min(PlannedDeckCards(deck.size()), deck.size());
  return std::span<const CardPtr>(deck).last(planned);
}

// ---- the plan ----

void PredictedResultGameBalanceManager::DroppedIds::AddBeyond(int32_t id) {
  if (id < 0 || id >= kDirect) {
    others_.push_back(id);
    return;
  }
  const auto at = static_cast<size_t>(id);
  marked_.resize(at + 1, 0);
  marked_[at] = 1;
}

bool PredictedResultGameBalanceManager::DroppedIds::ContainsBeyond(int32_t id) const {
  // An id of the marks' range past the marks made has not been marked.
  if (id >= 0 && id < kDirect) return false;
  return std::find(others_.begin(), others_.end(), id) != others_.end();
}

void PredictedResultGameBalanceManager::DoPrepareCards(bool keepValues) {
  if (destroyed_ || !cardStorage_ || !cardValueManager_) return;
  EnsureInit();
  if (!gameBehavior_) return;
  ++planCount_;
  cardInDeckCounter = 0;
  unsuitableCardList_.clear();
  listOfChangedCards_.clear();
  gameBehavior_->Prepare(StartFieldCards());
  const std::span<const CardPtr> deck = PlannedDeck();

  // The whole deck's top card: the card the first run continues from. The plan's records are held
  // by their cards, which stay where they are while it runs: it walks them by address.
  CardModel* previous = nullptr;
  CardPtr top;
  if (cardStorage_->TryGetLastCard(TypesOfCardPlaces::DECK, top) && PredictedResultGameBalanceManagerUsable(top)) {
    if (!top->Model()->HasValue()) {
      if (CardValuePtr value = cardValueManager_->GetRandomCardValue()) top->SetCardValue(value);
    }
    if (top->Model()->cardValue) cardValueManager_->UseCardValue(top->Model()->cardValue);
    previous = top->Model().get();
  }

  // Cards already played count as gone for the freed-card rules (one open card is the deck's).
  DroppedIds dropped(cardStorage_->LastCardId);
  if (cardStorage_->CountCards(TypesOfCardPlaces::OPEN_DECK) > 1)
    for (const auto& card : cardStorage_->GetCards(TypesOfCardPlaces::OPEN_DECK))
      if (card && card->Model()) dropped.Add(card->Model()->id);

  std::vector<PlanCandidate> candidates;
  const CardList& field = cardStorage_->GetCards(TypesOfCardPlaces::FIELD);
  candidates.reserve(field.size());
  // Every card the plan leaves out is a field card: room for a list each, made at once.
  unsuitableCardList_.Reserve(field.size());
  for (const auto& card : field)
    if (PredictedResultGameBalanceManagerUsable(card) && card->Model()->Unlocked() && card->Model()->ExtraUnlocked())
      candidates.push_back({card->Model().get()});
  Shuffle(candidates);

  lastPlan_ = chainGenerator ? chainGenerator->GetChains() : std::vector<int32_t>{};

  if (!deck.empty()) {
    // Every search of the plan reads one count of the shoe, kept as values are taken out.
    ShoeCountsHeld counted(*this);
    static_assert(PlanCandidate::kNotOpen == LeftOutRanks::kClosed);
    LeftOutRanks leftOut(unsuitableCardList_, lastPlan_.size());
    const int32_t deckCount = static_cast<int32_t>(deck.size());
    for (size_t entry = 0; entry < lastPlan_.size(); ++entry) {
      const int32_t len = lastPlan_[entry];
      ++cardInDeckCounter;
      if (deckCount < cardInDeckCounter) continue;
      const CardPtr& d = deck[static_cast<size_t>(deckCount - cardInDeckCounter)];
      if (!PredictedResultGameBalanceManagerUsable(d)) continue;
      const bool keepsOwn = entry == 0 && d->Model()->HasValue();

      if (len == 0) {
        // Decided when it is drawn.
        if (!keepsOwn) counted.Given(*d, std::make_shared<CardValueModel>());
        continue;
      }

      // A deck card that continues none of the runs the previous card could end.
      if (!keepsOwn) {
        CardValuePtr value =
            previous && previous->HasValue() ? FindUnsuitableCardValue(*previous, true) : cardValueManager_->GetRandomCardValue();
        if (value) counted.Given(*d, value);
      }
      if (d->Model()->cardValue) TakeOut(d->Model()->cardValue);
      previous = d->Model().get();

      // The run: each planned field card fits the one before it.
      for (int32_t k = 0; k < len && !candidates.empty(); ++k) {
        size_t pick = 0;
        if (previous && previous->cardValue) {
          const CARD_RANK rank = previous->cardValue->rank;
          const CARD_RANK lower = GameRules::GetNeighborIsLower(rank), higher = GameRules::GetNeighborIsHigher(rank);
          for (size_t c = 0; c < candidates.size(); ++c) {
            PlanCandidate& candidate = candidates[c];
            if (candidate.ranks == PlanCandidate::kNoRanks) {
              const auto it = unsuitableCardList_.find(candidate.model);
              if (it == unsuitableCardList_.end()) continue;
              candidate.ranks = static_cast<uint32_t>(it - unsuitableCardList_.begin());
              leftOut.Found(candidate.ranks);
            }
            if (FindsCardValueExcepting(*previous->cardValue, true, leftOut.Holds(candidate.ranks, candidate.from, lower),
                                        leftOut.Holds(candidate.ranks, candidate.from, higher))) {
              pick = c;
              break;
            }
          }
        }
        CardModel* const target = candidates[pick].model;
        leftOut.Close(candidates[pick].ranks, candidates[pick].from, leftOut.Ends());
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        const bool decide = !keepValues || !target->Unlocked() || !target->HasValue();
        if (decide) {
          const bool found = previous && SetSuitableValueExceptParticularValues(*target, *previous, false, kNoRanksExcepted);
          if (target->HasValue()) {
            const CardValueModel* given = target->cardValue.get();
            // The registry's handle: an id without a card object has only a placeholder, never present.
            const CardPtr* card = cardStorage_->FindCard(target->id);
            if (card && BaseCard::IsPresent(*card) && (*card)->Model().get() == target) counted.Given(**card, target->cardValue);
            // A value just found has left the shoe already; the card's own value, or one its
            // setter put in place of the found one, is taken out now.
            if (!found || target->cardValue.get() != given) TakeOut(target->cardValue);
          }
        }
        dropped.Add(target->id);
        AddFreedCards(*target, dropped, candidates);
        Shuffle(candidates);
        if (candidates.empty() && cardStorage_->CountCards(TypesOfCardPlaces::FIELD) > 0)
          AddLockedOpenedCards(dropped, candidates);
        if (decide) previous = target;
      }

      // The cards left out cannot continue the run that has just ended.
      const CARD_RANK ended = previous && previous->cardValue ? previous->cardValue->rank : CARD_RANK::NONE;
      if (ended == CARD_RANK::NONE) {
        // No rank to keep them from: each only gets its list, open for the runs' ends to come.
        for (PlanCandidate& candidate : candidates)
          if (candidate.ranks == PlanCandidate::kNoRanks && !candidate.model->HasValue()) {
            candidate.ranks = static_cast<uint32_t>(unsuitableCardList_.PlaceOf(candidate.model));
            if (candidate.from == PlanCandidate::kNotOpen) candidate.from = leftOut.Ends();
          }
        continue;
      }
      // Each card left out without a value takes this run's end and keeps taking the next ones; a
      // card with a value takes none from here on.
      const int32_t at = leftOut.Ends();
      leftOut.RunEnded(GameRules::GetNeighborIsLower(ended), GameRules::GetNeighborIsHigher(ended));
      for (PlanCandidate& candidate : candidates) {
        if (candidate.model->HasValue()) {
          leftOut.Pause(candidate.ranks, candidate.from, at);
          continue;
        }
        if (candidate.ranks == PlanCandidate::kNoRanks)
          candidate.ranks = static_cast<uint32_t>(unsuitableCardList_.PlaceOf(candidate.model));
        if (candidate.from == PlanCandidate::kNotOpen) candidate.from = at;
      }
    }
    // The lists take their ranks before anything else of the round can read them.
    for (PlanCandidate& candidate : candidates) leftOut.Close(candidate.ranks, candidate.from, leftOut.Ends());
    counted.Release();
    // The mechanics' overrides and the behaviour decide the card to be drawn next now, held by a
    // handle of its own, as the hooks may move cards.
    if (const CardPtr drawn = deck.back(); PredictedResultGameBalanceManagerUsable(drawn)) TryOverrideOpenedCard(drawn);
  }

  // Nearly every open card has its value by now: the field is walked in place rather than listed,
  // and only a card still without one is held for its value.
  if (unlockedCardManager_)
    unlockedCardManager_->ForEachOpenedCard([this](const CardPtr& card) {
      if (!PredictedResultGameBalanceManagerUsable(card) || card->Model()->HasValue()) return;
      const CardPtr held = card;
      SetSuitableValues(held);
    });
}

// In line at its one call, the plan's step: a card taken into a run covers one or two cards, and
// the call's frame and saved registers cost about as much as their tests.
[[gnu::always_inline]] inline void PredictedResultGameBalanceManager::AddFreedCards(
    const CardModel& target, const DroppedIds& dropped, std::vector<PlanCandidate>& candidates) const {
  // In line in both walks: the plan asks it for every card each card it takes into a run covers,
  // and most of them leave at the first test of their locks, before the call's own frame was paid.
  auto consider = [&](int32_t id) __attribute__((always_inline)) {
    // The registry's own handle; the placeholder only for an id without a card object.
    const CardPtr* found = cardStorage_->FindCard(id);
    if (!found) {
      if (!cardStorage_->HasCardID(id, TypesOfCardPlaces::FIELD)) return;
      const CardPtr placeholder = cardStorage_->GetCardByCardID(id);
      if (!PredictedResultGameBalanceManagerUsable(placeholder)) return;
      const CardModelPtr& model = placeholder->Model();
      if (dropped.Contains(model->id) || IsCandidate(candidates, model.get())) return;
      if (dropped.ContainsAll(model->lockedBy) && dropped.ContainsAll(model->extraLockedBy)) candidates.push_back({model.get()});
      return;
    }
    // Every test is a plain question: most cards a drop reaches are still covered by another one,
    // so the locks are asked first and the place and the candidates only of a card that is free.
    if (!PredictedResultGameBalanceManagerUsable(*found)) return;
    const CardModelPtr& model = (*found)->Model();
    if (!dropped.ContainsAll(model->lockedBy) || !dropped.ContainsAll(model->extraLockedBy)) return;
    if (dropped.Contains(model->id) || !cardStorage_->HasCardID(id, TypesOfCardPlaces::FIELD)) return;
    if (!IsCandidate(candidates, model.get())) candidates.push_back({model.get()});
  };
  for (int32_t id : target.locks) consider(id);
  for (int32_t id : target.extraLocks) consider(id);
}

void PredictedResultGameBalanceManager::AddLockedOpenedCards(const DroppedIds& dropped,
                                                             std::vector<PlanCandidate>& candidates) const {
  if (!unlockedCardManager_) return;
  for (const auto& model : unlockedCardManager_->GetLockedOpenedCardModels()) {
    if (!model || dropped.Contains(model->id) || IsCandidate(candidates, model.get())) continue;
    if (dropped.ContainsAll(model->lockedBy) && dropped.ContainsAll(model->extraLockedBy)) candidates.push_back({model.get()});
  }
}

// ---- mistakes ----

void PredictedResultGameBalanceManager::DetectCardActions(const CardPtr& baseCard) {
  // Only a draw is judged. Once the deal is set up, a tap on any other card (most taps) has
  // nothing to do here: it leaves before the test group is asked and the decision opened.
  if (initialized_ && !destroyed_ && cardStorage_) {
    const CardList& deck = cardStorage_->GetCards(TypesOfCardPlaces::DECK);
    if (!baseCard || deck.empty() || deck.back() != baseCard) return;
  }
  JudgeDraw(baseCard);
}

void PredictedResultGameBalanceManager::JudgeDraw(const CardPtr& baseCard) {
  const SearchDecision decision(*this);
  if (destroyed_ || !cardStorage_ || !InTestGroup()) return;
  EnsureInit();
  CardPtr top;
  if (!baseCard || !cardStorage_->TryGetLastCard(TypesOfCardPlaces::DECK, top) || top != baseCard) return;
  ++takeCardCounter;
  CardPtr open;
  if (!unlockedCardManager_ || !cardStorage_->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, open) || !open) return;
  if (!unlockedCardManager_->HasAvailableNeighborCards(open)) return;
  // A draw while a field card could be played.
  mistakeStack.push_back(takeCardCounter);
  ++mistakesCounter;
  ChangeByMistake();
}

bool PredictedResultGameBalanceManager::ChangeByMistake() {
  if (destroyed_ || mistakesCounter < 0 || mistakeBalancerQueue.empty()) return false;
  const size_t i = std::min(static_cast<size_t>(mistakesCounter), mistakeBalancerQueue.size() - 1);
  if (mistakeBalancerQueue[i] == PredictionType()) return false;
  BecomeBehavior(mistakeBalancerQueue[i]);
  RenewChainGenerator();
  DoPrepareCards(true);
  if (gameSessionModel_) gameSessionModel_->SkippedTurnCounter += 1;
  return true;
}

void PredictedResultGameBalanceManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (destroyed_ || !action) return;
  if (action->type != CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK &&
      action->type != CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK)
    return;
  if (!mistakeStack.empty() && mistakeStack.back() == takeCardCounter) {
    mistakeStack.pop_back();
    --mistakesCounter;
    ChangeByMistake();
  }
  --takeCardCounter;
}

// ---- added cards ----

GameBalancers PredictedResultGameBalanceManager::StepDownDefeat(GameBalancers current, int32_t field) {
  switch (current) {
    case GameBalancers::DefeatWith3OrMoreCards:
    case GameBalancers::DefeatWith5OrMoreCards:
      return field >= 3 ? GameBalancers::DefeatWith1Or2Cards : GameBalancers::DefeatWith1Card;
    case GameBalancers::DefeatWith1Or2Cards: return GameBalancers::DefeatWith1Card;
    default: return current;
  }
}

void PredictedResultGameBalanceManager::AddCards(bool isAdsBonus) {
  const SearchDecision decision(*this);
  if (destroyed_ || !cardStorage_) return;
  EnsureInit();
  if (!isAdsBonus) ++addCardsCounter_;
  const AddCardsConfig& cfg = isAdsBonus ? *addCardsConfigContainer_->AdsBonusConfig : *addCardsConfigContainer_->RegularConfig;

  if (gameSessionModel_ && gameSessionModel_->GameType == GameType::Regular && addCardsCounter_ >= cfg.MaxUselessAddsThreshold) {
    BecomeBehavior(GameBalancers::VictoryWith4OrMoreCards);
    PrepareBehavior();
    LogLine("#3: " + std::string(kArea) + " WAS CHANGED TO " + Name(PredictionType()) + ". Reason is Extra card purchased " +
            std::to_string(addCardsCounter_) + " times");
    return;
  }

  const int32_t field = cardStorage_->CountCards(TypesOfCardPlaces::FIELD);
  const int32_t opened = unlockedCardManager_ ? static_cast<int32_t>(unlockedCardManager_->GetAllOpenedCard().size()) : 0;
  const std::vector<CardList> chains =
      Chains(unlockedCardManager_ ? unlockedCardManager_->GetAvailableOpenedCard() : CardList{}, false, 0);
  const size_t longest = chains.empty() ? 0 : chains.back().size();
  const bool longestCoversField = static_cast<int32_t>(longest) == field;
  const GameBalancers current = PredictionType();

  // A lost cause that the added cards can still turn: every field card open and in one run.
  if (GameResult::IsNegativePrediction(current) && field == opened && cfg.MinChainLength <= static_cast<float>(field) &&
      longestCoversField) {
    const float r = Platform::Random::Range(0.0f, 1.0f);
    BecomeBehavior(r <= cfg.ChanceToWinInNegativeScenario ? RandomElement(cfg.VictoryList)
                                                          : cfg.LoosePredictionInNegativeScenario);
    LogLine("#1: " + std::string(kArea) + " WAS CHANGED TO " + Name(PredictionType()) +
            ". Reason is Extra card purchase. Chance to win is " + Number(r));
    PrepareBehavior();
    return;
  }

  const float r = Platform::Random::Range(0.0f, 1.0f);
  if (isAdsBonus && r <= cfg.CASE_1 && field >= 1 && longestCoversField) {
    SetNewBalancer(true, 1, cfg.VictoryList, cfg);
    PrepareBehavior();
    return;
  }

  int32_t id = 0;
  float chance = 0;
  if (field == 1) {
    id = 1, chance = cfg.CASE_1;
  } else if (field == 2) {
    id = 2, chance = cfg.CASE_2;
  } else if (field == 3) {
    id = 3, chance = cfg.CASE_3;
  } else if (field >= 4) {
    id = 4, chance = cfg.CASE_4;
  }
  if (id != 0 && r <= chance) {
    SetNewBalancer(isAdsBonus, id, cfg.VictoryList, cfg);
  } else {
    const GameBalancers milder = StepDownDefeat(current, field);
    if (milder != current)
      BecomeBehavior(milder);
    else
      LogLine("#2: " + std::string(kArea) + " WASN'T CHANGED " + Name(current) + ".");
  }
  LogLine("#2: " + std::string(kArea) + " WAS CHANGED TO " + Name(PredictionType()) +
          ". Reason is Extra card purchase. Chance is " + Number(r) + " and Cards on field " + std::to_string(field));
  PrepareBehavior();
}

void PredictedResultGameBalanceManager::SetNewBalancer(bool isAdsBonus, int32_t id, const std::vector<GameBalancers>& balancers,
                                                       const AddCardsConfig& addCardsConfig) {
  if (destroyed_) return;
  EnsureInit();
  const VictoryBox* base = addCardsConfig.FindBox(id);
  if (!base) {
    BecomeBehavior(RandomElement(balancers));
    return;
  }
  const auto& boxes = services_.extraCardBoxes;
  if (!boxes) {
    Platform::Log::Warning(kArea, "no extra-card boxes of the player: a victory is picked at random");
    BecomeBehavior(RandomElement(balancers));
    return;
  }
  if (!isAdsBonus && !boxes->HasBox(id, false)) {
    boxes->CreateBox(*base, false);
    BecomeBehavior(GameBalancers::VictoryWith1Or2Cards);
    LogLine("#2: " + std::string(kArea) + " WAS CHANGED to " + Name(PredictionType()) +
            ". Reason is First extra cards purchase!");
    return;
  }
  if (boxes->PopFromExtraCardBox(*base, isAdsBonus)) {
    BecomeBehavior(RandomElement(balancers));
    LogLine("#2: " + std::string(kArea) + " WAS CHANGED to " + Name(PredictionType()) + ". Reason is victory from the box.");
    return;
  }
  const GameBalancers current = PredictionType();
  const GameBalancers milder = StepDownDefeat(current, cardStorage_ ? cardStorage_->CountCards(TypesOfCardPlaces::FIELD) : 0);
  if (milder != current) {
    BecomeBehavior(milder);
    LogLine("#2: " + std::string(kArea) + " WAS CHANGED to " + Name(PredictionType()) + ". Reason is defeat from the box.");
  } else {
    LogLine("#2: " + std::string(kArea) + " WASN'T CHANGED " + Name(current) + ".");
  }
}

bool PredictedResultGameBalanceManager::CopyStateFrom(const GameBalanceManager& from, TableCopyMap& map) {
  if (!GameBalanceManager::CopyStateFrom(from, map)) return false;
  const auto& source = static_cast<const PredictedResultGameBalanceManager&>(from);
  if (source.initializing_ || !source.gameBehavior_ || !source.chainGenerator) return false;
  std::unique_ptr<IPredictedGameBehavior> behavior = CreatePredictedGameBehavior(source.gameBehavior_->GetPredictionType());
  if (!behavior || !behavior->CopyStateFrom(*source.gameBehavior_)) return false;
  std::unique_ptr<IChainGenerator> generator = source.chainGenerator->CopyFor(cardStorage_);
  if (!generator) return false;
  gameBehavior_ = std::move(behavior);
  chainGenerator = std::move(generator);
  cardInDeckCounter = source.cardInDeckCounter;
  addCardsCounter_ = source.addCardsCounter_;
  mistakesCounter = source.mistakesCounter;
  takeCardCounter = source.takeCardCounter;
  mistakeStack = source.mistakeStack;
  mistakeBalancerQueue = source.mistakeBalancerQueue;
  initialized_ = source.initialized_;
  planCount_ = source.planCount_;
  lastPlan_ = source.lastPlan_;
  // The extra-cards rules are the round's settings, read as given; a copy reads its own.
  if (!source.addCardsConfigContainer_ || !addCardsConfigContainer_) return false;
  return !map.Refused();
}

}  // namespace Tillbrook::Game
