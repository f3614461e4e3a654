/*
 * Turns the outcome predicted for one duel table into a behaviour object with a concrete number of
 * cards, and swaps that object when added cards change the outcome. Control runs from
 * PrepareGameBehavior, which records the layout size that shares are taken of, into
 * CreateGameBehavior; later AddCards goes through UpdateBalanceByAddingCards, which picks another
 * outcome and installs its behaviour, generator and plan in that order. The victory behaviour at
 * the end settles card values as cards open. It reads the table's added-cards flag through a
 * reference, so it must not outlive the table.
 */
#include "game/balance/PvpPredictionResultGameBalanceManager.h"

#include <array>
#include <cmath>
#include <utility>

#include "game/balance/DefeatBehaviors.h"
#include "game/balance/GameBalancersName.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kPvpPredictionResultGameBalanceManagerArea = "PvpGameBalance";

// The share outcomes from 80 % down to 10 %.
constexpr std::array<std::pair<GameBalancers, float>, 8> kShares{{{GameBalancers::DefeatWith80PercentOfCards, 0.8f},
                                                                  {GameBalancers::DefeatWith70PercentOfCards, 0.7f},
                                                                  {GameBalancers::DefeatWith60PercentOfCards, 0.6f},
                                                                  {GameBalancers::DefeatWith50PercentOfCards, 0.5f},
                                                                  {GameBalancers::DefeatWith40PercentOfCards, 0.4f},
                                                                  {GameBalancers::DefeatWith30PercentOfCards, 0.3f},
                                                                  {GameBalancers::DefeatWith20PercentOfCards, 0.2f},
                                                                  {GameBalancers::DefeatWith10PercentOfCards, 0.1f}}};

// Nearest whole number of a float, halves to the even neighbour (0 for one that is not a number).
float RoundHalfEven(float v) {
  const auto r = Platform::RoundHalfEven(v);
  return r ? static_cast<float>(*r) : 0.0f;
}

// The map must not be empty, and the pick relies on Range leaving out its upper bound: an index
// equal to the size would dereference end().
template <class Map>
GameBalancers RandomKey(const Map& map) {
  auto it = map.begin();
  std::advance(it, Platform::Random::Range(0, static_cast<int32_t>(map.size())));
  return it->first;
}
}  // namespace

PvpPredictionResultGameBalanceManager::PvpPredictionResultGameBalanceManager(
    std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
    std::shared_ptr<OpenDeckManager> openDeckManager, std::shared_ptr<IUndoManager> undoManager,
    std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<AddCardsConfigsContainer> addCardsConfigContainer,
    bool isOpponent, PredictedDealServices services)
    : PredictedResultGameBalanceManager(std::move(cardStorage), std::move(unlockedCardManager), std::move(openDeckManager),
                                        std::move(undoManager), std::move(gameSessionModel), std::move(addCardsConfigContainer),
                                        std::move(services)),
      isOpponent_(isOpponent) {}

// Each outcome is given the low end of its range, so 1-or-2 becomes 1 and 3-or-4 becomes 3. The
// keys are also the pool GetRandomBalancer draws victories from, so a new entry here changes that
// draw as well.
const std::map<GameBalancers, int32_t>& PvpPredictionResultGameBalanceManager::CardsInHandInTheEnd() {
  static const std::map<GameBalancers, int32_t> kMap{{GameBalancers::VictoryWith0Cards, 0},
                                                     {GameBalancers::VictoryWith1Or2Cards, 1},
                                                     {GameBalancers::VictoryWith3Or4Cards, 3},
                                                     {GameBalancers::VictoryWith4OrMoreCards, 4}};
  return kMap;
}

// Here 1-or-2 takes the high end, 2, unlike the victories' table. These keys are likewise the pool
// for a drawn narrow defeat.
const std::map<GameBalancers, int32_t>& PvpPredictionResultGameBalanceManager::CardsOnFieldInTheEnd() {
  static const std::map<GameBalancers, int32_t> kMap{{GameBalancers::DefeatWith1Card, 1},
                                                     {GameBalancers::DefeatWith1Or2Cards, 2},
                                                     {GameBalancers::DefeatWith3OrMoreCards, 3},
                                                     {GameBalancers::DefeatWith5OrMoreCards, 5}};
  return kMap;
}

std::optional<float> PvpPredictionResultGameBalanceManager::ShareOf(GameBalancers balancer) {
  for (const auto& [b, share] : kShares)
    if (b == balancer) return share;
  return std::nullopt;
}

// The test is on the numeric values of the enum, so inserting or reordering enumerators would
// silently change which outcomes are re-planned.
bool PvpPredictionResultGameBalanceManager::IsReplannedDefeat(GameBalancers balancer) {
  const auto v = static_cast<int32_t>(balancer);
  return (v >= 6 && v <= 9) || (v >= 12 && v <= 19);
}

// With a share of 0.5, 45 cards give 22.5 and so 22, while 47 give 23.5 and so 24.
int32_t PvpPredictionResultGameBalanceManager::ShareCards(float share, int32_t totalCards) {
  return static_cast<int32_t>(RoundHalfEven(share * static_cast<float>(totalCards)));
}

std::optional<GameBalancers> PvpPredictionResultGameBalanceManager::ReplannedShareOutcome(GameBalancers current,
                                                                                          int32_t fieldCards, int32_t totalCards,
                                                                                          int32_t cardsNumber) {
  const std::optional<float> share = ShareOf(current);
  // The last share has no lower entry to step to, and an empty layout would make the division
  // below meaningless; both leave the choice to the caller's draw.
  if (!share || current == GameBalancers::DefeatWith10PercentOfCards || totalCards <= 0) return std::nullopt;
  // Single precision, step by step, as the shares are configured for.
  const float f = static_cast<float>(fieldCards) / static_cast<float>(totalCards);
  float d = *share;
  // Every started group of five counts in full: 5 cards are worth 0.1, 6 are worth 0.2.
  const float g = std::ceil(static_cast<float>(cardsNumber) / 5.0f) * 0.1f;
  // When enough of the field is left, d stays as it is and the current outcome comes back, which
  // the caller takes as no change. With 28 of 40 cards left, a 50 % outcome and 5 added cards, 0.7
  // - 0.1 is still above 0.5.
  if (!(f - g >= d)) {
    const float lowered = (std::min(f, d) - g) * 10.0f;
    // Rounding in tenths removes the float error of the subtraction, so that d can equal a table
    // share exactly in the comparison below. With 16 of 40 left, 50 % and 5 cards, min(0.4, 0.5) -
    // 0.1 gives 3 tenths, hence the 30 % outcome.
    d = RoundHalfEven(lowered) / 10.0f;
  }
  // The table runs downwards, so the first share not above d is the largest one that fits. A d
  // below 0.1 matches nothing and yields none.
  for (const auto& [b, s] : kShares)
    if (s <= d) return b;
  return std::nullopt;
}

void PvpPredictionResultGameBalanceManager::Destroy() { PredictedResultGameBalanceManager::Destroy(); }

void PvpPredictionResultGameBalanceManager::PrepareGameBehavior() {
  // Must be set before the behaviour is made, because a share outcome is converted to cards from
  // this total. It stays the layout's size, not the cards left, so later re-plans measure against
  // the same base.
  totalCardsOnField_ = StartFieldCards();
  const GameBalancers predicted = gameSessionModel() ? gameSessionModel()->TypeOfBalancer : GameBalancers::None;
  BecomeBehavior(CreateGameBehavior(predicted));
}

// The number of cards is fixed when the behaviour is made: 30 % of a 40-card layout is 12, however
// many cards are on the field at that moment.
std::unique_ptr<IPredictedGameBehavior> PvpPredictionResultGameBalanceManager::CreateGameBehavior(GameBalancers balancer) {
  if (const std::optional<float> share = ShareOf(balancer))
    return std::make_unique<DefeatWithCustomNumberOfCards>(*this, cardStorage(), unlockedCardManager(), balancer,
                                                           ShareCards(*share, totalCardsOnField_));
  if (const auto it = CardsInHandInTheEnd().find(balancer); it != CardsInHandInTheEnd().end())
    return std::make_unique<VictoryWithCustomNumberOfCardsPvP>(*this, cardStorage(), unlockedCardManager(), balancer, it->second);
  if (const auto it = CardsOnFieldInTheEnd().find(balancer); it != CardsOnFieldInTheEnd().end())
    return std::make_unique<DefeatWithCustomNumberOfCards>(*this, cardStorage(), unlockedCardManager(), balancer, it->second);
  // None, Default, Random and VictoryWith10Cards.
  return std::make_unique<DefeatWithCustomNumberOfCards>(*this, cardStorage(), unlockedCardManager(), balancer, 7);
}

// The argument is ignored, so an addition through here counts as bought cards even when it is an
// ads bonus, and a narrow defeat is re-planned too.
void PvpPredictionResultGameBalanceManager::AddCards(bool) {
  const SearchDecision decision(*this);
  if (IsDestroyed()) return;
  EnsureInit();
  UpdateBalanceByAddingCards(AddCardsType::PurchaseCards, kAddedCards);
  // After the re-planning: the first addition of a duel may still draw a narrow defeat.
  isAddCardsHappen_ = true;
}

GameBalancers PvpPredictionResultGameBalanceManager::GetRandomBalancer() {
  // After an earlier addition the first test short-circuits: a victory is certain and no number is
  // drawn for the coin, so this call then takes one random number instead of two.
  if (isAddCardsHappen_ || Platform::Random::Range(0.0f, 1.0f) >= 0.5f) return RandomKey(CardsInHandInTheEnd());
  return RandomKey(CardsOnFieldInTheEnd());
}

// Outcomes outside IsReplannedDefeat, the victories among them, are left alone. Bonus cards move
// only share outcomes; a narrow defeat then keeps next empty and the table stays as planned.
void PvpPredictionResultGameBalanceManager::UpdateBalanceByAddingCards(AddCardsType type, int32_t cardsNumber) {
  const GameBalancers current = PredictionType();
  if (!IsReplannedDefeat(current)) return;
  std::optional<GameBalancers> next;
  if (ShareOf(current)) {
    const int32_t field = cardStorage() ? cardStorage()->CountCards(TypesOfCardPlaces::FIELD) : 0;
    next = ReplannedShareOutcome(current, field, totalCardsOnField_, cardsNumber);
    // Reached from the 10 % outcome, or when the step falls below it: 20 % with a tenth of the
    // field left and 5 cards gives 0.1 - 0.1 = 0, which no share matches.
    if (!next) next = GetRandomBalancer();
  } else if (type == AddCardsType::PurchaseCards) {
    next = GetRandomBalancer();
  }
  if (!next || *next == current) return;
  // The order matters: the generator is built from the current behaviour, and the plan comes last
  // so that it works with both. Passing true keeps the values of cards the player already sees.
  BecomeBehavior(CreateGameBehavior(*next));
  RenewChainGenerator();
  DoPrepareCards(true);
  Platform::Log::Debug(kPvpPredictionResultGameBalanceManagerArea,
                       std::string(isOpponent_ ? "the opponent's" : "the player's") + " table changed from " +
                           std::string(GameBalancersName(current)) + " to " + std::string(GameBalancersName(*next)) + " after " +
                           std::to_string(cardsNumber) + " added cards");
}

// --- the duel's victory ---

VictoryWithCustomNumberOfCardsPvP::VictoryWithCustomNumberOfCardsPvP(PvpPredictionResultGameBalanceManager& balanceManager,
                                                                     std::shared_ptr<CardStorage> cardStorage,
                                                                     std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                                                     GameBalancers type, int32_t cardsInHand)
    : PredictedGameBehaviorBase(balanceManager, std::move(cardStorage), std::move(unlockedCardManager)),
      duel_(balanceManager),
      type_(type),
      cardsInHand_(cardsInHand) {
  LIMIT = kLimit;
}

void VictoryWithCustomNumberOfCardsPvP::Prepare(int32_t startFieldCards) {
  statNumberCardOnField = startFieldCards;
  // The extra one makes the limit the first deck count at which clearing is still too early: for 3
  // cards in hand it is 4. Prepare has to run before cards open, or the default of 1 applies.
  limitCardInHand_ = cardsInHand_ + 1;
}

// The flag is read from the table at each call, so the help stops after the first addition even if
// that addition left this behaviour in place.
bool VictoryWithCustomNumberOfCardsPvP::IsSuitableCardsMatter() const {
  return duel_.GetCohort(PredictedResultGameBalanceManager::kMoreTruthfulBalance) >= 2 && !duel_.IsAddCardsHappen();
}

// A card not yet marked is decided here only after three unsuitable cards in a row or with fewer
// than 10 cards in the deck; otherwise it keeps its planned value. The help for a stuck table
// returns early and so skips DeckEnding, which marked cards still go through.
void VictoryWithCustomNumberOfCardsPvP::OpenCardInDeck(const CardPtr& target) {
  if (!target || !target->Model()) return;
  if (!Marked(target)) {
    if (unsuitableCardsInRow_ >= kMaxUnsuitableCardsInARow) {
      const CardList major = MajorFromFirst();
      if (!major.empty()) {
        Help(target, major.front());
        return;
      }
    }
    const int32_t deck = Deck();
    if (deck < LIMIT) {
      const CardList major = MajorFromFirst();
      // With 3 cards in hand, blocking is possible at 4 to 9 deck cards, and only if the list
      // covers the whole field. At 3 or fewer the card is fitted to the list's first card instead,
      // or gets a random value if the list is empty.
      if (deck >= limitCardInHand_ && !major.empty() && static_cast<int32_t>(major.size()) == Field())
        Block(target, false);  // the field can be cleared without it
      else if (major.empty())
        SetRandomValue(target);
      else
        Fit(target, major.front());
      Mark(target);
    }
  }
  DeckEnding(target, false);
}

void VictoryWithCustomNumberOfCardsPvP::OpenCardsOnField(std::span<const CardPtr> targetCards) {
  StillCards& still = StillToDecide(targetCards);
  for (const auto& card : targetCards) {
    if (!card || !card->Model()) continue;
    if (!Marked(card)) {
      const int32_t deck = Deck();
      // A field larger than any one-gap run is not opened whole by one: its length is not asked.
      const bool gapRead = deck <= LIMIT && deck > limitCardInHand_ && Field() <= kLongestGapRun;
      // Opening this card would let one run clear the field too early, so it is blocked. It is
      // also marked and taken out of the undecided cards, so that later cards of the same call do
      // not count it as open to choice, and FieldEnding is skipped.
      if (gapRead && static_cast<int32_t>(GapChainLength()) == Field()) {
        Block(card, false);
        Mark(card);
        Remove(still, card);
        continue;
      }
      // Fewer runs than deck cards: the card is left to its ending.
      if (!(deck > limitCardInHand_ && !ChainsExceed(deck - 1, gapRead))) FillGap(card, still, deck <= LIMIT, deck <= LIMIT);
    }
    FieldEnding(card, false);
  }
  still.clear();  // no card is held past its opening
}

}  // namespace Tillbrook::Game
