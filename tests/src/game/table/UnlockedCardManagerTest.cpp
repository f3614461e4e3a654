/*
 * Holds the answers that UnlockedCardManager keeps up to date against answers worked out from the
 * cards. The parameterised suite builds a field, changes it at random through the card, the
 * storage or the bare record, and compares after each change. The other tests check the order of
 * the playable list on hand-made layouts, and that a card drops its link to the storage on removal
 * or when the storage is destroyed.
 */
#include "game/table/UnlockedCardManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameRules.h"
#include "game/table/TapRules.h"

namespace Tillbrook::Game {
namespace {

using P = TypesOfCardPlaces;

// A random field and a random run of the changes a round makes to it; after each one the kept
// answer must be the one a walk of the whole field gives.
struct RandomField {
  std::string name;
  int32_t cards;
  int32_t ranks;          // values are drawn from the first `ranks` ranks (few ranks: long walks)
  int32_t coveredEveryN;  // every n-th card is covered by the card after it; 0: none covered
  uint32_t seed;
  friend void PrintTo(const RandomField& f, std::ostream* os) { *os << f.name; }
};

// Members are initialised in the order they are declared, so storage must stay above unlocked,
// which is built from it.
class IncrementalAvailability : public ::testing::TestWithParam<RandomField> {
 protected:
  void SetUp() override {
    for (P p : {P::FIELD, P::DECK, P::OPEN_DECK, P::CLOUD, P::NEXT_PATTERNS}) storage->RegisterCardPlace(p);
  }

  // Draws one of ranks + 2 equally likely outcomes: 0 gives no value, ranks + 1 a suit without a
  // rank, the rest a full value. With ranks at 1, two draws in three therefore give no rank.
  CardValuePtr RandomValue() {
    const int32_t pick = Uniform(0, GetParam().ranks + 1);
    if (pick == 0) return std::make_shared<CardValueModel>();                                      // no value
    if (pick == GetParam().ranks + 1) return std::make_shared<CardValueModel>(CARD_SUIT::HEARTS);  // a suit only
    return std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(Uniform(1, 4)), static_cast<CARD_RANK>(pick));
  }
  int32_t Uniform(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); }
  // Picks from all created cards, also those now off the field, where a change must leave the
  // answers alone. cards must not be empty, or the upper bound would be -1.
  CardPtr AnyCard() { return cards[static_cast<size_t>(Uniform(0, static_cast<int32_t>(cards.size()) - 1))]; }

  // Takes the list from GetAvailableOpenedCard as the reference and derives the rank bits, the
  // count, the neighbour ranks and the shortfall from it.
  void ExpectSameAsWalk(const std::string& after) {
    uint32_t walked = 0;
    for (const CardPtr& card : unlocked.GetAvailableOpenedCard()) {
      const CARD_RANK rank = card->Model()->cardValue->rank;
      // Bit n stands for rank n, so a card of rank 5 adds 1 << 5 = 32, and a second card of that
      // rank changes nothing. The range test leaves out cards with no proper rank.
      if (rank >= CARD_RANK::ACE && rank <= CARD_RANK::KING) walked |= 1u << static_cast<uint32_t>(rank);
    }
    EXPECT_EQ(unlocked.GetAvailableOpenedRankBits(), walked) << "after " << after;
    EXPECT_EQ(static_cast<size_t>(unlocked.CountAvailableOpenedCards()), unlocked.GetAvailableOpenedCard().size())
        << "after " << after;
    EXPECT_EQ(unlocked.GetAvailableOpenedNeighborRanks(), GameRules::GetNeighbors(unlocked.GetAvailableOpenedCard()))
        << "after " << after;
    const int32_t missing = storage->CountCards(P::FIELD) - static_cast<int32_t>(unlocked.GetAvailableOpenedCard().size());
    // Asks on both sides of the limit: with 12 field cards and 9 available, missing is 3, so the
    // answer is true for 2 and false for 3 and 4. With nothing missing, missing - 1 is -1, which
    // must give true.
    for (int32_t n : {0, 1, 2, missing - 1, missing, missing + 1})
      EXPECT_EQ(unlocked.MoreUnavailableThan(n), missing > n) << "more than " << n << " missing, after " << after;
  }

  std::shared_ptr<CardStorage> storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  UnlockedCardManager unlocked{storage, nullptr};
  std::shared_ptr<CardContainer> layer = std::make_shared<CardsLayer>();
  std::mt19937 random{GetParam().seed};
  CardList cards;
};

TEST_P(IncrementalAvailability, EqualsTheFullWalkAfterEveryChange) {
  const RandomField& field = GetParam();
  for (int32_t id = 1; id <= field.cards; ++id) {
    auto model = std::make_shared<CardModel>(id);
    // The last card has no successor and stays uncovered. With 300 cards and every second one
    // covered, that leaves ids 2 to 298, which is 149 cards.
    if (field.coveredEveryN > 0 && id % field.coveredEveryN == 0 && id < field.cards) model->lockedBy = {id + 1};
    if (Uniform(0, 1) == 1) model->cardValue = RandomValue();
    cards.push_back(storage->CreateCard(model, layer));
    storage->PopCard(cards.back(), P::FIELD);
  }
  ExpectSameAsWalk("the build");

  for (int32_t step = 0; step < 3000; ++step) {
    const CardPtr card = AnyCard();
    CardModel& m = *card->Model();
    switch (Uniform(0, 9)) {
      case 0:
      case 1:
      case 2:
        card->SetCardValue(RandomValue());
        ExpectSameAsWalk("a value");
        break;
      case 3:
        if (!m.lockedBy.empty()) card->RemoveLock(m.lockedBy.front(), Mechanics::NONE);
        ExpectSameAsWalk("a cover taken off");
        break;
      case 4:
        if (!m.lockedBy.empty()) card->UndoRemoveLock(m.lockedBy.front());
        ExpectSameAsWalk("a cover put back");
        break;
      case 5:
        storage->PopCard(card, P::OPEN_DECK);
        ExpectSameAsWalk("a card off the field");
        break;
      // The card may already lie on the field, so this also exercises moves within it. The drawn
      // index can equal the count, one past the last card.
      case 6:
        if (Uniform(0, 1) == 0)
          storage->UnshiftCard(card, P::FIELD);
        else
          storage->AddCardTo(card, P::FIELD, Uniform(0, storage->CountCards(P::FIELD)));
        ExpectSameAsWalk("a card onto the field");
        break;
      // No StateChanged follows, so the kept answer has to notice by itself that the card has
      // closed.
      case 7:
        // The record edited behind the card's back in the ways that can only take a card away.
        if (Uniform(0, 1) == 0)
          m.cardValue = std::make_shared<CardValueModel>();
        else
          m.features.Lock(Mechanics::LOCK);
        ExpectSameAsWalk("a record edit that closes the card");
        break;
      case 8:
        // Edits that may open a card again are announced.
        m.features.Unlock(Mechanics::LOCK);
        m.features.closedByFeatureState = Uniform(0, 3) == 0;
        card->StateChanged();
        ExpectSameAsWalk("an announced record edit");
        break;
      case 9:
        // A value object changed in place and announced.
        if (m.cardValue) m.cardValue->rank = static_cast<CARD_RANK>(Uniform(0, field.ranks));
        // The card still holds the same value object, so comparing pointers would not reveal the
        // new rank; this call announces it.
        card->StateChanged();
        ExpectSameAsWalk("a value edited in place");
        break;
    }
    // EXPECT does not stop the loop, so the first wrong step ends the test here instead of being
    // reported again at later steps.
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, IncrementalAvailability,
                         ::testing::Values(RandomField{"SmallOpen", 12, 13, 0, 1}, RandomField{"WideOpen", 400, 13, 0, 2},
                                           RandomField{"FewRanks", 200, 2, 0, 3}, RandomField{"HalfCovered", 300, 13, 2, 4},
                                           RandomField{"MostlyCoveredOneRank", 150, 1, 1, 5}),
                         [](const auto& info) { return info.param.name; });

// Mixed fields of dropping cards, nets and keylocks: the playable list is the dropping cards in
// table order, then the mechanic cards as their own query lists them, and the yes-or-no question
// agrees with it.
TEST(PlayableCards, DroppingCardsThenTheMechanicCards) {
  struct Layout {
    const char* name;
    std::vector<CARD_TYPE> types;
    std::vector<bool> keys;  // per card: a keylock card's key flag
    bool mechanicPlays;      // a net fits the open card, or a free key has its free lock
  };
  const CARD_TYPE R = CARD_TYPE::REGULAR_CARD, N = CARD_TYPE::NET_CARD, K = CARD_TYPE::KEYLOCK_CARD;
  // Ranks follow the index: 9, 4, 9, 6, 9. A net at index 1 or 3 therefore fits the open five and
  // one at index 0 or 2 does not, which is why the net beside the lone lock cannot play.
  const std::vector<Layout> layouts = {
      {"regular only", {R, R, R, R}, {false, false, false, false}, false},
      {"net between", {R, N, R, N, R}, {false, false, false, false, false}, true},
      {"key before its lock", {K, R, K, N}, {true, false, false, false}, true},
      {"key without a lock", {R, K, R}, {false, true, false}, false},
      {"lock without a key", {K, R, N}, {false, false, false}, false},
      {"nothing fits", {N, K}, {false, false}, false},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    auto storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
    storage->RegisterCardPlace(P::FIELD);
    auto layer = std::make_shared<CardsLayer>();
    for (size_t i = 0; i < layout.types.size(); ++i) {
      auto model = std::make_shared<CardModel>(static_cast<int32_t>(i) + 1);
      model->cardType = layout.types[i];
      model->features.keyOfKeylock = layout.keys[i];
      // Ranks around the open five: odd places fit it, even ones do not.
      const auto rank = static_cast<CARD_RANK>(i % 2 ? (i % 4 == 1 ? 4 : 6) : 9);
      model->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::SPADES, rank));
      storage->PopCard(storage->CreateCard(model, layer), P::FIELD);
    }
    // Made after the field is filled, so its first answers must take in cards placed before it
    // existed.
    UnlockedCardManager unlocked{storage, nullptr};
    auto openModel = std::make_shared<CardModel>(100);
    openModel->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, static_cast<CARD_RANK>(5)));
    const CardPtr open = CardTypeClasses::Make(CARD_TYPE::REGULAR_CARD);
    open->SetModel(openModel);

    CardList expected;
    // Works out the dropping part separately, in storage order: for the layout of regular cards
    // alone that gives cards 2 and 4, with ranks 4 and 6.
    for (const auto& card : storage->GetCards(P::FIELD))
      if (card->Model()->HasValue() && WouldDrop(*card->Model(), *openModel)) expected.push_back(card);
    const CardList mechanic = unlocked.GetAvailableMechanicCards(open);
    // expected is extended with this same list, so a wrongly empty one would pass the comparison
    // below; the layout's flag rules that out.
    EXPECT_EQ(!mechanic.empty(), layout.mechanicPlays);
    expected.insert(expected.end(), mechanic.begin(), mechanic.end());
    EXPECT_EQ(unlocked.GetAvailableNeighborCards(open), expected);
    EXPECT_EQ(unlocked.HasAvailableNeighborCards(open), !expected.empty());
  }
}

// Cards are shared and can outlive the storage, so their link to the watcher has to be cut on
// removal and on destruction, or a later change would reach a dead object.
TEST(CardStateWatcher, ACardOutlivingItsRegistryOrLeavingItForgetsIt) {
  auto storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  storage->RegisterCardPlace(P::FIELD);
  auto layer = std::make_shared<CardsLayer>();
  CardPtr kept = storage->CreateCard(std::make_shared<CardModel>(1), layer);
  CardPtr removed = storage->CreateCard(std::make_shared<CardModel>(2), layer);
  storage->PopCards({kept, removed}, P::FIELD);
  EXPECT_NE(kept->StateWatcher(), nullptr);

  storage->RemoveCard(removed);
  EXPECT_EQ(removed->StateWatcher(), nullptr);
  const size_t changes = storage->ChangedCards().size();
  removed->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::TWO));
  EXPECT_EQ(storage->ChangedCards().size(), changes) << "a card no longer registered is not followed";

  // The test holds no other pointer to the storage, so it is destroyed here while kept lives on.
  storage.reset();
  EXPECT_EQ(kept->StateWatcher(), nullptr);
  kept->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::THREE));  // no registry to tell
}

}  // namespace
}  // namespace Tillbrook::Game
