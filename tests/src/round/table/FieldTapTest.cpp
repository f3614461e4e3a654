// The field tap over the table of its cases: how many covering cards are left, which feature
// locks the card, whether it fits the open card -> what the tap does. Each case is checked three
// ways: what the round says the tap would do, what the tap logs, and whether the bots' list of
// playable cards holds the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/mechanics/LockMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Game {
namespace {

// Card 1 lies under cards 2 and 3; a deck of two, the top of which is turned onto the open deck.
constexpr const char* kLevel = R"({
  "layers": [{"id": 1, "cardIds": [1]}, {"id": 2, "cardIds": [2, 3]}],
  "cards": [
    {"id": 1, "x": 0.0, "y": 1.0, "layerId": 1, "lockedBy": [2, 3]},
    {"id": 2, "x": -0.8, "y": 0.0, "layerId": 2, "locks": [1], "open": true},
    {"id": 3, "x": 0.8, "y": 0.0, "layerId": 2, "locks": [1], "open": true}
  ],
  "deck": [{"id": 101}, {"id": 102}],
  "animation": [{"cardId": 1, "startX": 0, "index": 0}, {"cardId": 2, "startX": -1, "index": 1},
                {"cardId": 3, "startX": 1, "index": 2}],
  "prices": {
    "wildCard": {"startedPrice": 100, "maxPrice": 300, "additionalPrice": 50},
    "undo": {"startedPrice": 20, "maxPrice": 60, "additionalPrice": 10},
    "addCards": {"definedSteps": [150, 200]},
    "priceOfLevel": 100
  }
})";

enum class Lock { None, ClosedByFeature, LockedByFeature };

struct FieldTapCase {
  const char* name;
  int coversLeft;  // of the two covering cards
  Lock lock;
  bool overrideFit;  // the card's mechanic takes taps that do not fit
  bool fits;         // its value fits the open card
  CARD_TYPE type;
  TapEffect effect;    // what the tap does
  const char* logged;  // the card action the tap logs, or none
};

std::ostream& operator<<(std::ostream& out, const FieldTapCase& c) { return out << c.name; }

class FieldTapTest : public ::testing::TestWithParam<FieldTapCase> {
 protected:
  void SetUp() override {
    const LevelLoadResult loaded = LevelLoader::Load(kLevel, "field_tap");
    ASSERT_TRUE(loaded.ok()) << loaded.ErrorText();
    log.Start(true);
    RoundModelSetup setup;
    setup.actionManager = &log;
    setup.session = std::make_shared<GameSessionModel>(GameType::Regular, loaded.level, nullptr);
    setup.deckClock = [this] { return clock += 1.0; };
    round = std::make_unique<RoundModel>(std::move(setup));
    CardPtr top;
    ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, top));
    round->cardStorage()->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
    top->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, CARD_RANK::SEVEN));
    log.AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& a) { logged.push_back(a->type); });
  }
  void TearDown() override {
    if (round) round->DestroyManagers();
  }
  CardPtr Card(int id) const { return round->cardStorage()->GetCardByCardID(id); }

  // Lays card 1 out as the case says.
  CardPtr Arrange(const FieldTapCase& c) {
    CardPtr card = Card(1);
    if (c.type != card->Model()->cardType) card = round->fieldManager()->ReplaceCard(card, c.type);
    CardModel& model = *card->Model();
    model.removedLocks.clear();
    if (c.coversLeft < 2) model.removedLocks.push_back(2);
    if (c.coversLeft < 1) model.removedLocks.push_back(3);
    if (c.lock == Lock::ClosedByFeature) model.features.closedByFeatureState = true;
    if (c.lock == Lock::LockedByFeature) model.features.lockedByFeatures.push_back(Mechanics::LOCK);
    model.features.UsedByFeature.hasNotNeighborActionOverride = c.overrideFit;
    card->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::SPADES, c.fits ? CARD_RANK::EIGHT : CARD_RANK::TWO));
    return card;
  }

  ActionManager log;
  double clock = 0;
  std::unique_ptr<RoundModel> round;
  std::vector<std::string> logged;
};

TEST_P(FieldTapTest, TapDoesWhatTheRuleSays) {
  const FieldTapCase& c = GetParam();
  const CardPtr card = Arrange(c);

  const TapAnswer answer = round->WhatWouldTapDo(card);
  EXPECT_EQ(answer.place, TypesOfCardPlaces::FIELD);
  EXPECT_EQ(answer.effect, c.effect) << TapEffectName(answer.effect);
  EXPECT_EQ(answer.Refused(), c.effect == TapEffect::Shake || c.effect == TapEffect::None);
  const CardList playable = round->PlayableFieldCards();
  EXPECT_EQ(std::count(playable.begin(), playable.end(), card), c.effect == TapEffect::Drop ? 1 : 0);

  round->Tap(card);
  if (c.logged) {
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.front(), c.logged);
  } else {
    EXPECT_TRUE(logged.empty()) << logged.front();
  }
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  ASSERT_TRUE(round->cardStorage()->TryGetPlaceOfCard(card->Model()->id, place));
  EXPECT_EQ(place, c.effect == TapEffect::Drop ? TypesOfCardPlaces::OPEN_DECK : TypesOfCardPlaces::FIELD);
}

constexpr const char* kDrop = CardActionTypes::DROP_CARD_FROM_FIELD;
constexpr const char* kFeature = CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE;
constexpr const char* kShakeOpen = CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD;
constexpr const char* kShakeClosed = CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD;
constexpr CARD_TYPE kRegular = CARD_TYPE::REGULAR_CARD;

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTapTest,
    ::testing::Values(
        FieldTapCase{"FreeAndFitting_Drops", 0, Lock::None, false, true, kRegular, TapEffect::Drop, kDrop},
        FieldTapCase{"CoveredByOne_Shakes", 1, Lock::None, false, true, kRegular, TapEffect::Shake, kShakeClosed},
        FieldTapCase{"CoveredByTwo_Shakes", 2, Lock::None, false, true, kRegular, TapEffect::Shake, kShakeClosed},
        FieldTapCase{"CoveredByOneWithOverride_Shakes", 1, Lock::None, true, false, kRegular, TapEffect::Shake, kShakeClosed},
        FieldTapCase{"FreeNotFitting_Shakes", 0, Lock::None, false, false, kRegular, TapEffect::Shake, kShakeClosed},
        FieldTapCase{"FreeNotFittingWithOverride_GoesToItsMechanic", 0, Lock::None, true, false, kRegular,
                     TapEffect::FeatureAction, kFeature},
        FieldTapCase{"ClosedFitting_GoesToItsMechanic", 0, Lock::ClosedByFeature, false, true, kRegular, TapEffect::FeatureAction,
                     kFeature},
        FieldTapCase{"ClosedNotFitting_DoesNothing", 0, Lock::ClosedByFeature, false, false, kRegular, TapEffect::None, nullptr},
        FieldTapCase{"LockedFitting_GoesToItsMechanic", 0, Lock::LockedByFeature, false, true, kRegular, TapEffect::FeatureAction,
                     kFeature},
        FieldTapCase{"LockedNotFitting_DoesNothing", 0, Lock::LockedByFeature, false, false, kRegular, TapEffect::None, nullptr},
        FieldTapCase{"LockedNotFittingWithOverride_GoesToItsMechanic", 0, Lock::LockedByFeature, true, false, kRegular,
                     TapEffect::FeatureAction, kFeature},
        FieldTapCase{"CoveredAndLocked_Shakes", 1, Lock::LockedByFeature, false, true, kRegular, TapEffect::Shake, kShakeClosed},
        FieldTapCase{"FreeAndFittingPhantom_Shakes", 0, Lock::None, false, true, CARD_TYPE::PHANTOM_CARD, TapEffect::Shake,
                     kShakeClosed}),
    [](const ::testing::TestParamInfo<FieldTapCase>& info) { return std::string(info.param.name); });

// The open card of the face-up shake: a free card turned face up shakes as an open card.
TEST_F(FieldTapTest, FaceUpCardShakesAsAnOpenCard) {
  const CardPtr card = Arrange({"", 0, Lock::None, false, false, kRegular, TapEffect::Shake, kShakeOpen});
  card->Open();
  round->Tap(card);
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.front(), kShakeOpen);
}

// A card whose own id is its last lock (an extra lock's net) takes the open card, whatever its
// value: the open card is spent and the net's lock comes off. Only then: a cover left, another
// card's extra lock left, a card without the feature or an empty open deck leave it a shake.
TEST_F(FieldTapTest, TheOpenCardIsThrownAtANetThatAloneHoldsItsCard) {
  struct Case {
    const char* name;
    bool feature, coverLeft, extraLeft, emptyOpenDeck;
    bool throws;
  };
  // The refusals change nothing, so the throw comes last.
  for (const Case& c :
       {Case{"a cover left", true, true, false, false, false},
        Case{"another card's extra lock left", true, false, true, false, false},
        Case{"no extra-lock feature", false, false, false, false, false},
        Case{"nothing to throw", true, false, false, true, false}, Case{"its net alone", true, false, false, false, true}}) {
    SCOPED_TRACE(c.name);
    logged.clear();
    const CardPtr card = Card(1);
    CardModel& model = *card->Model();
    model.features.hasExtraLock = c.feature;
    model.lockedBy = {2, 3, 1};
    model.removedLocks = c.coverLeft ? std::vector<int32_t>{2} : std::vector<int32_t>{2, 3};
    model.extraLockedBy = c.extraLeft ? std::vector<int32_t>{3} : std::vector<int32_t>{};
    CardPtr top;
    ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top));
    if (c.emptyOpenDeck) round->cardStorage()->PopCard(top, TypesOfCardPlaces::CLOUD);

    const TapAnswer answer = round->WhatWouldTapDo(card);
    EXPECT_EQ(answer.effect == TapEffect::ThrowAtNet, c.throws) << TapEffectName(answer.effect);
    EXPECT_EQ(answer.Plays(), c.throws);
    round->Tap(card);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.front() == MechanicActionTypes::DROP_EXTRA_LOCK, c.throws) << logged.front();
    EXPECT_EQ(card->Unlocked(), c.throws);
    TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
    ASSERT_TRUE(round->cardStorage()->TryGetPlaceOfCard(1, place));
    EXPECT_EQ(place, TypesOfCardPlaces::FIELD) << "the netted card stays on the field";
    if (c.emptyOpenDeck) round->cardStorage()->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
    if (c.throws) {
      ASSERT_TRUE(round->cardStorage()->TryGetPlaceOfCard(top->Model()->id, place));
      EXPECT_EQ(place, TypesOfCardPlaces::CLOUD) << "the thrown card is spent";
      CardPtr next;
      EXPECT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, next))
          << "the deck refilled the emptied open deck";
    }
  }
}

// A drop frees the cards it was the last cover of, and the query names them beforehand.
TEST_F(FieldTapTest, DropOpensTheCardsItWasTheLastCoverOf) {
  Card(1)->Model()->removedLocks = {2};
  Card(3)->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::SPADES, CARD_RANK::EIGHT));
  const TapAnswer answer = round->WhatWouldTapDo(Card(3));
  ASSERT_EQ(answer.effect, TapEffect::Drop);
  EXPECT_EQ(answer.opens, std::vector<int32_t>{1});
  round->Tap(Card(3));
  EXPECT_TRUE(Card(1)->Unlocked());
}

// Taps go by the card's place: the deck's top draws, a card below it and the open card take none.
TEST_F(FieldTapTest, TapsGoByThePlaceOfTheCard) {
  CardPtr top;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, top));
  EXPECT_EQ(round->WhatWouldTapDo(top).effect, TapEffect::Draw);
  CardPtr open;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, open));
  const TapAnswer onOpen = round->WhatWouldTapDo(open);
  EXPECT_EQ(onOpen.effect, TapEffect::None);
  EXPECT_EQ(onOpen.refusal, TapRefusal::NotTakenByAPlace);
  round->Tap(open);
  EXPECT_TRUE(logged.empty());
  round->Tap(top);
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back(), CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK);
}

}  // namespace
}  // namespace Tillbrook::Game
