// The card moves on their own: the rules of the drop's spin and jump, the deck's row and the
// deal-in's start from the worked examples; the pile keepers; the clip check at load; and the
// mended faults (a hint of wild cards only, a throw told to undo, a batch of no cards and a card
// without a start record no longer hold their queue; a second end label completes nothing twice).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/Layers.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CardAnimationAssets.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardClips.h"
#include "round/animation/CardMoveAnimations.h"
#include "round/animation/CardPileKeepers.h"
#include "round/animation/DealAnimations.h"
#include "round/animation/DeckAnimations.h"
#include "round/animation/FieldAnimations.h"
#include "round/animation/ShakeAnimations.h"
#include "src/round/animation/BundledCardClips.h"
#include "src/round/animation/RealCardsFixture.h"

namespace Tillbrook::Game {
namespace {

// ---- the rules, from the worked examples ----

struct SpinCase {
  // Becomes the test's name through the generator below. GoogleTest accepts only letters, digits
  // and underscores there, and the names in one suite must differ; hence "Point4" and "Minus30" in
  // words.
  const char* name;
  float angle;
  // The side the card spins to: true adds degrees to the start angle, false takes them away.
  bool left;
  // The angle the spin ends on, with its full turns kept. 360 and 720 look alike on the screen but
  // are spins of different lengths, so they are not folded together here.
  float end;
};

class DropSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(DropSpin, EndsWithinADegreeOfUpright) {
  // The tolerance is far finer than the degree in the test's name. What may be left over is
  // written into the table, as in the row that ends at 359.4.
  EXPECT_NEAR(DropEndRotation(GetParam().angle, GetParam().left), GetParam().end, 1e-3f);
}

// The turn is a whole number of degrees, so a fraction in the start angle survives: 45.4 + 314 =
// 359.4, while 45 + 315 = 360. A short turn gets a full one more: 100 to the right ends at -360
// after 460 degrees, not at 0 after 100, but 300 to the right may end at 0 because that is already
// 300 degrees.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, DropSpin,
                         ::testing::Values(SpinCase{"At45Left", 45, true, 360}, SpinCase{"At100Left", 100, true, 720},
                                           SpinCase{"At100Right", 100, false, -360}, SpinCase{"At300Right", 300, false, 0},
                                           SpinCase{"At45Point4Left", 45.4f, true, 359.4f},
                                           SpinCase{"AtMinus30Right", -30, false, -360}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ApexCase {
  const char* name;
  float start;  // screen y of the start, of a 1000 px screen
  // The highest screen y of the jump, in the same pixels as the start.
  float apex;
};

class DropApex : public ::testing::TestWithParam<ApexCase> {};

TEST_P(DropApex, StaysBetweenTheThresholds) {
  DropCardAnimationConfig c;
  // Both thresholds are fractions of the screen's height: on 1000 px the apex is held between 0.3
  // x 1000 = 300 and 0.8 x 1000 = 800.
  c.topScreenThresholdPercent = 0.8f;
  c.bottomScreenThresholdPercent = 0.3f;
  // With 1 and 2 the coefficient runs from 2 at the bottom edge of the screen to 1 at the top
  // edge, which keeps the worked numbers easy to follow.
  c.minJumpCoefficient = 1.0f;
  c.maxJumpCoefficient = 2.0f;
  EXPECT_NEAR(DropApexScreenY(GetParam().start, 1000, c), GetParam().apex, 1e-2f);
}

// k = 1 + (1 - s / 1000): s = 200 gives 1.8 x 200 = 360; s = 100 gives 190, raised to 300;
// s = 700 gives 910, lowered to 800.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, DropApex,
                         ::testing::Values(ApexCase{"LowCardJumpsRelativelyHigher", 200, 360},
                                           ApexCase{"BelowTheBottomThresholdIsRaised", 100, 300},
                                           ApexCase{"NearTheTopIsCapped", 700, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole turns are added or taken away until the angle lies within a half turn: 270 - 360 = -90 and
// -450 + 360 = -90. 90 is already there and stays, so a card never makes needless turns to reach
// its end angle.
TEST(DealIn, EndAnglesAreFoldedIntoAHalfTurn) {
  EXPECT_FLOAT_EQ(PrepareCardOnFieldAnimation::EndAngle(270), -90);
  EXPECT_FLOAT_EQ(PrepareCardOnFieldAnimation::EndAngle(90), 90);
  EXPECT_FLOAT_EQ(PrepareCardOnFieldAnimation::EndAngle(-450), -90);
}

// The short way round: the reward card's turns and the bonus card's undo turn go through it.
TEST(ShortTurn, AnglesAreBroughtBetweenMinusAndPlusAHalfTurn) {
  // Both ends of the range belong to it: 180 stays 180 and -180 stays -180, neither is turned into
  // the other. Several turns are taken off as well: 540 - 360 = 180 and -725 + 720 = -5.
  const std::pair<float, float> cases[] = {{10, 10},   {190, -170},  {-190, 170}, {370, 10},
                                           {180, 180}, {-180, -180}, {540, 180},  {-725, -5}};
  for (const auto& [in, out] : cases) EXPECT_FLOAT_EQ(CardMoves::Between180(in), out) << in;
}

// The angle is in radians. The direction (-1, 0) points straight left, which is pi; with OnlyRight
// the same direction gives 0, straight right, and with None it is left as it is.
TEST(FlyAway, OnlyRightThrowsFromTheRightHalf) {
  EXPECT_NEAR(FlyAwayCardAnimation::BaseAngle(-1, 0, FlyingAwayDirection::OnlyRight), 0.0f, 1e-6f);
  EXPECT_NEAR(FlyAwayCardAnimation::BaseAngle(-1, 0, FlyingAwayDirection::None), 3.14159f, 1e-4f);
}

// ---- real cards on a frame clock ----

class RealCards : public Testing::RealCardsFixture {
 protected:
  // The places the storage knows from the start. CLOUD is not among them, so RewardCards::Deal
  // registers it before its tests use it.
  RealCards() : RealCardsFixture({TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK}) {}

  // Gives a card at rest at (x, y). With a parent layer given, the card starts under that layer,
  // as the deck tests need.
  CardPtr MakeCard(int id, float x, float y, CARD_TYPE type = CARD_TYPE::REGULAR_CARD,
                   std::shared_ptr<CardContainer> parent = nullptr) {
    auto model = ModelAt(id, x, y);
    // Set before Dress turns the model into a card, so that the card is made from a model that
    // already has its type.
    model->cardType = type;
    return Dress(model, std::move(parent));
  }
};

// The list runs from the bottom card to the top one. deck[24] is the top and stays at x = 0, and
// deck[4] lies twenty steps below it, where the fan reaches its limit of -3.0. deck[0] to deck[3]
// would be 21 to 24 steps down but stay at that limit.
TEST_F(RealCards, TheDeckRowOf25CardsFansTwentyStepsAndOrdersTheTopHighest) {
  CardList deck;
  for (int i = 0; i < 25; ++i) deck.push_back(MakeCard(100 + i, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck));
  // The second list names the cards still flying into the deck; here there are none, so the relay
  // places the whole row.
  auto relay = std::make_shared<MoveCardsIntoDeckAnimation>(deck, CardList{});
  Run(relay);
  const int32_t deckOrder = CardsOrderInLayerManager::Instance().GetDeckOrderInLayer();
  EXPECT_FLOAT_EQ(deck.back()->LocalPosition().x, 0);
  // The bottom card at the deck's order, each card above it one higher: the five at the fan's end
  // still draw in the deck's order.
  for (size_t k = 0; k < deck.size(); ++k) EXPECT_EQ(deck[k]->GetOrderIndex(), deckOrder + static_cast<int32_t>(k)) << k;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(deck[static_cast<size_t>(i)]->LocalPosition().x, -3.0f, 1e-4f) << i;
}

TEST_F(RealCards, ACardFlyingIntoTheDeckKeepsItsOwnPlaceDuringTheRelay) {
  CardList deck = {MakeCard(1, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck),
                   MakeCard(2, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck)};
  // A place that no slot of the row has, so any move by the relay would show.
  deck[0]->SetLocalPosition(Platform::Vector3(5, 5, 0));
  // deck[0] is in the row and also in the list of flying cards. The relay must count it but not
  // move it, or two animations would pull at the same card.
  Run(std::make_shared<MoveCardsIntoDeckAnimation>(deck, CardList{deck[0]}));
  EXPECT_FLOAT_EQ(deck[0]->LocalPosition().x, 5);
}

TEST_F(RealCards, ADropFliesOnToTheOpenDeckUprightAndItsUndoReturnsIt) {
  const CardPtr card = MakeCard(1, 1, 2);
  card->Open();
  // The storage learns of the new place before the animation runs. The undo below keeps the same
  // order: first the storage, then the flight.
  storage->PopCard(card, TypesOfCardPlaces::OPEN_DECK);
  // Read before the flight, because afterwards WorldPosition gives the open deck's place. It is
  // both the drop's start and the point its undo must come back to.
  const Platform::Vector3 from = card->WorldPosition();
  auto drop = std::make_shared<DropAndOpenCardAnimation>(card, from, CardList{}, layers, 1, nullptr, Platform::Vector3());
  // Run returns the number of frames it stepped and counts completions anew on each call, which is
  // why one completion is expected after the drop and again after the undo.
  EXPECT_GT(Run(drop), 10) << "the flight takes its clip's time";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(card->WorldPosition(), layers->openDeck->origin);
  EXPECT_FLOAT_EQ(card->RotationZ(), 0);
  EXPECT_EQ(CardsInOpenDeckAnimationManager::Instance().LastActiveCard(), card);

  storage->PopCard(card, TypesOfCardPlaces::FIELD);
  // The undo is played by a new object and not by the one that made the drop, so all it needs must
  // come from the card, the start point and the layers.
  auto undo = std::make_shared<DropAndOpenCardAnimation>(card, from, CardList{}, layers, 1, nullptr, Platform::Vector3());
  Run(undo, true);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(card->WorldPosition().x, from.x, 1e-4f);
  EXPECT_NEAR(card->WorldPosition().y, from.y, 1e-4f);
  // The card was face up before the drop, and the undo must bring it back face up too.
  EXPECT_EQ(card->FlipRotationY(), BaseCard::ROTATION_OF_OPENED_STATE);
}

TEST_F(RealCards, TwoQuickDrawsStayVisibleUntilTheSecondLands) {
  const CardPtr a = MakeCard(1, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
  const CardPtr b = MakeCard(2, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
  storage->PopCard(a, TypesOfCardPlaces::OPEN_DECK);
  storage->PopCard(b, TypesOfCardPlaces::OPEN_DECK);
  auto first = std::make_shared<MoveFromDeckToOpenDeckAnimation>(a, layers);
  auto second = std::make_shared<MoveFromDeckToOpenDeckAnimation>(b, layers);
  first->Start();
  // One frame apart, so the two flights overlap almost wholly.
  engine.Step(1.0f / 60.0f);
  second->Start();
  EXPECT_GT(b->GetOrderIndex(), a->GetOrderIndex()) << "the later flight draws above the earlier";
  while (!first->Completed()) engine.Step(1.0f / 60.0f);
  // The first card has landed but the second is still in the air. Hiding the first now would leave
  // a gap in the open deck until the second arrives.
  EXPECT_TRUE(a->IsActive() && b->IsActive());
  while (!second->Completed()) engine.Step(1.0f / 60.0f);
  // Once the second card covers the pile, the one below is hidden and drops to order 0, and the
  // top card rests at order 1.
  EXPECT_FALSE(a->IsActive());
  EXPECT_EQ(a->GetOrderIndex(), 0);
  EXPECT_TRUE(b->IsActive());
  EXPECT_EQ(b->GetOrderIndex(), 1);
  EXPECT_TRUE(b->IsOpen());
}

TEST_F(RealCards, UndoOfADrawPlaysTheClipBackAndMakesItTheTouchableTop) {
  const CardPtr under = MakeCard(1, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
  const CardPtr top = MakeCard(2, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
  storage->PopCard(under, TypesOfCardPlaces::DECK);
  storage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
  // Only `under` is registered by hand, as a card that already rests in the deck. `top` comes back
  // to the deck through its undo.
  CardsInDeckAnimationManager::Instance().RegisterCardInDeck(under);
  Run(std::make_shared<MoveFromDeckToOpenDeckAnimation>(top, layers));
  // The card must be in the deck's storage before its undo plays, since the touchable top is the
  // last card that the deck holds.
  storage->PopCard(top, TypesOfCardPlaces::DECK);
  EXPECT_GT(Run(std::make_shared<MoveFromDeckToOpenDeckAnimation>(top, layers), true), 10);
  EXPECT_EQ(completions, 1);
  // The relay of the deck's row can go on after the undo has completed, so touch is judged only
  // once the relay has stopped.
  EXPECT_FALSE(top->IsOpen());
  while (CardsInDeckAnimationManager::Instance().IsRelaying()) engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(top->IsTouchEnabled());
  EXPECT_FALSE(under->IsTouchEnabled());
}

TEST_F(RealCards, AnOpeningNeverEndsInTheFrameItStartedAndASecondEndLabelCountsOnce) {
  const CardPtr card = MakeCard(1, 0, 0);
  auto open = std::make_shared<OpenCardAnimation>(card, 0.0f, false, false);
  // This test starts the animation itself instead of through Run, so it sets the count to zero and
  // hooks up the counter by hand.
  completions = 0;
  open->OnCompletedCallback.Add([this](BaseAnimation*) { ++completions; });
  open->Start();
  // Start alone must not turn the card. A queue that went on in the same frame would skip the turn
  // altogether.
  EXPECT_FALSE(card->IsOpen());
  while (!open->Completed()) engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(card->IsOpen());
  // The clip's end label is sent once more by hand after the animation has completed. The count
  // must stay at one, because a second completion would move a waiting queue on twice.
  Platform::ClipEvent again;
  again.functionName = "OnEvent";
  again.intParameter = 1;
  AuxiliaryCardAnimation::Of(*card)->OnClipEvent(again);
  EXPECT_EQ(completions, 1);
}

TEST_F(RealCards, AHintOfWildCardsOnlyCompletesAtOnce) {
  // Wild cards are left out of the hint, so no child is started whose end could complete it. It
  // must therefore complete in Start itself, after no frames, or the queue behind it would wait
  // for good.
  auto hint = std::make_shared<ShakeCardsOnFieldAnimation>(CardList{MakeCard(1, 0, 0, CARD_TYPE::WILD_CARD)}, layers);
  EXPECT_EQ(Run(hint), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(RealCards, AHintShakesOnlyTheRegularCardsAndGivesTheirTouchBack) {
  const CardPtr a = MakeCard(1, 0, 0), b = MakeCard(2, 1, 0);
  // The wild card stands between the two regular ones, so the hint has to choose by type and not
  // by position: three cards give two children.
  auto hint = std::make_shared<ShakeCardsOnFieldAnimation>(CardList{a, MakeCard(3, 2, 0, CARD_TYPE::WILD_CARD), b}, layers);
  hint->Start();
  EXPECT_EQ(hint->children().size(), 2u);
  // Touch is taken away while the card wobbles, and the check after the loop shows that it is
  // given back.
  EXPECT_FALSE(a->IsTouchEnabled());
  while (!hint->Completed()) engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(a->IsTouchEnabled() && b->IsTouchEnabled());
  // The wobble must leave no tilt behind.
  EXPECT_FLOAT_EQ(a->RotationZ(), 0);
}

// A draw while a card flies back to the field by an undo hints the playable cards: the returning
// card is passed over, and it lands in its place (a wobble would have held it where it was).
TEST_F(RealCards, AHintDuringAnUndosFlightLeavesTheReturningCardToLandInItsPlace) {
  const CardPtr resting = MakeCard(1, -2, 0), card = MakeCard(2, 3, 1);
  card->Open();
  storage->PopCard(card, TypesOfCardPlaces::OPEN_DECK);
  const Platform::Vector3 from = card->WorldPosition();
  Run(std::make_shared<DropAndOpenCardAnimation>(card, from, CardList{}, layers, 1, nullptr, Platform::Vector3()));
  storage->PopCard(card, TypesOfCardPlaces::FIELD);
  auto undo = std::make_shared<DropAndOpenCardAnimation>(card, from, CardList{}, layers, 1, nullptr, Platform::Vector3());
  // Undo is called directly, since Run would play the flight to its end and this test needs the
  // card in the air.
  undo->Undo();
  for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 60.0f);
  // The precondition of the test: had the flight ended within three frames, the hint would meet a
  // resting card and prove nothing.
  ASSERT_FALSE(undo->Completed()) << "the card is still on its way";
  auto hint = std::make_shared<ShakeCardsOnFieldAnimation>(CardList{resting, card}, layers);
  hint->Start();
  EXPECT_EQ(hint->children().size(), 1u) << "only the resting card wobbles";
  // The bound of 600 frames is ten seconds on this clock. If either animation hangs, the loop ends
  // and the assertion below reports it.
  for (int frame = 0; frame < 600 && !(hint->Completed() && undo->Completed()); ++frame) engine.Step(1.0f / 60.0f);
  ASSERT_TRUE(hint->Completed() && undo->Completed());
  EXPECT_NEAR(card->WorldPosition().x, from.x, 1e-4f);
  EXPECT_NEAR(card->WorldPosition().y, from.y, 1e-4f);
}

TEST_F(RealCards, AThrowToldToUndoCompletesAtOnce) {
  auto fly = std::make_shared<FlyAwayCardAnimation>(MakeCard(1, 0, 0), std::vector<std::shared_ptr<BaseAnimation>>{},
                                                    FlyingAwayDirection::None);
  // The second argument asks for the undo. A throw has no way back to play, so it completes
  // without a single frame instead of waiting for a flight that never starts.
  EXPECT_EQ(Run(fly, true), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(RealCards, ABatchOfNoCardsCompletesAtOnce) {
  // With no cards there is no last flight to report the end, so the batch has to complete by
  // itself at the start.
  EXPECT_EQ(Run(std::make_shared<AddMoreCardsAnimation>(CardList{}, CardList{}, layers, false)), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(RealCards, ThreeAddedCardsLeaveAThirdOfTheTotalApartAndLandOnFanPlacesTwoOneZero) {
  CardList added;
  for (int i = 0; i < 3; ++i) added.push_back(MakeCard(10 + i, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck));
  for (const auto& c : added) {
    // The cards are in the deck's storage before the batch starts, the last one put in being the
    // top.
    storage->PopCard(c, TypesOfCardPlaces::DECK);
    c->TouchDisable();  // as the deck makes them
  }
  auto batch = std::make_shared<AddMoreCardsAnimation>(added, added, layers, false);
  batch->Start();
  ASSERT_EQ(batch->children().size(), 3u);
  const float total = CardAnimationConfigs::Current().AddingOfCardToDeck.TotalTimeOfAnimation;
  for (size_t j = 0; j < 3; ++j) {
    // The starts are spread evenly: 0, one third and two thirds of the total time for j = 0, 1 and
    // 2.
    EXPECT_NEAR(batch->children()[j]->delay(), total * static_cast<float>(j) / 3.0f, 1e-5f);
    // Fan places count down from the top, so the first card added goes deepest: j = 0 lands on
    // place 2 and j = 2 on place 0, which is the top.
    EXPECT_NEAR(batch->children()[j]->endPosition().x,
                layers->deck->origin.x + MoveCardsIntoDeckAnimation::TargetLocalX(static_cast<int32_t>(2 - j)), 1e-5f);
  }
  while (!batch->Completed()) engine.Step(1.0f / 60.0f);
  // Every card had its touch disabled above, so this shows that the batch itself enables the top
  // card, and that card only.
  EXPECT_TRUE(added.back()->IsTouchEnabled());
  EXPECT_FALSE(added.front()->IsTouchEnabled());
}

TEST_F(RealCards, ADealtCardWithoutAStartRecordComesFromAboveItsOwnPlaceAndLands) {
  const CardPtr card = MakeCard(1, 1.5f, 0.5f);
  // The last argument is the start record. Without one the card's own x, 1.5, serves as the start
  // column, and the shift from the settings is added to it.
  auto deal = std::make_shared<PrepareCardOnFieldAnimation>(card, nullptr, layers, std::nullopt);
  deal->Start();
  // A tie counts as left. Here it is the normal case, because the start column is taken from the
  // card itself.
  EXPECT_FALSE(deal->fromRight()) << "x equal to the start column comes from the left";
  EXPECT_FLOAT_EQ(deal->startPosition().x, 1.5f + CardAnimationConfigs::Current().PrepareCardsConfig.xStartShift);
  while (!deal->Completed()) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(card->LocalPosition(), Platform::Vector3(1.5f, 0.5f, 0));
}

TEST_F(RealCards, DealtCardsStartOnTheirPrepareIndexAndTheDeckAfterTheLast) {
  CardList field = {MakeCard(1, 0, 0), MakeCard(2, 1, 0)};
  // Set apart from the card's position in the list, so the two cannot be confused: the second card
  // must wait 4 steps, not 1.
  field[1]->Model()->prepareIndex = 4;
  auto deal =
      std::make_shared<PrepareCardsAnimation>(field, CardList{}, nullptr, nullptr, layers, Platform::Handle<SceneLockManager>());
  deal->Start();
  const float step = CardAnimationConfigs::Current().PrepareCardsConfig.DelayBetweenCards;
  // The children are held by their base type and static_cast checks nothing. It holds because the
  // first two children are the deal-ins of the two field cards, in the order of the list.
  EXPECT_FLOAT_EQ(static_cast<PrepareCardOnFieldAnimation&>(*deal->children()[0]).delay(), 0);
  EXPECT_FLOAT_EQ(static_cast<PrepareCardOnFieldAnimation&>(*deal->children()[1]).delay(), 4 * step);
  // The deck waits for the longest delay among the cards, max(0, 4 x step), not for the number of
  // cards.
  EXPECT_FLOAT_EQ(deal->deckDelay(), 4 * step);
  while (!deal->Completed()) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(field[1]->LocalPosition(), Platform::Vector3(1, 0, 0));
}

TEST_F(RealCards, ATappedFaceDownCardWobblesInPlaceOnItsOwnClipAndKeepsItsTouch) {
  const CardPtr card = MakeCard(1, 1, 2);
  // The tilt is set in the model and on the card alike, so the card rests at its model's angle.
  // The wobble must then swing around 10 and come back to 10, not to 0.
  card->Model()->rotation = 10;
  card->SetRotationZ(10);
  // Disabled beforehand, so the last check would catch a wobble that enables touch at its end.
  card->TouchDisable();
  const Platform::Vector3 place = card->WorldPosition();
  auto shake = std::make_shared<ShakeUnsuitableLockedCardOnFieldAnimation>(card, layers);
  shake->Start();
  float widest = 0;
  int frames = 0;
  while (!shake->Completed() && frames < 600) {
    engine.Step(1.0f / 60.0f);
    // The widest swing away from the resting tilt. Without it the test would also pass if the clip
    // ran but never turned the card.
    widest = std::max(widest, std::abs(card->RotationZ() - 10));
    ++frames;
  }
  EXPECT_GT(frames, 5) << "the wobble takes its clip's time";
  EXPECT_GT(widest, 1.0f) << "the card is seen turning";
  EXPECT_FLOAT_EQ(card->RotationZ(), 10);
  EXPECT_EQ(card->WorldPosition(), place);
  EXPECT_FALSE(card->IsTouchEnabled()) << "a refusal leaves the card's touch as it was";
}

// The streak's reward: the deck holds `under` (registered) and the reward cards on top.
struct RewardTable {
  CardPtr under;
  // From the lowest to the highest: the last card is the deck's top once all have landed.
  CardList reward;
};

class RewardCards : public RealCards {
 protected:
  // Sets up the state the animation starts from: the reward cards are already in the deck's
  // storage, but they are hidden under the cloud layer and not registered with the deck's keeper.
  // Only `under` is registered, as the card that already rests there.
  RewardTable Deal(int rewardCards) {
    storage->RegisterCardPlace(TypesOfCardPlaces::CLOUD);
    RewardTable t;
    t.under = MakeCard(1, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
    storage->PopCard(t.under, TypesOfCardPlaces::DECK);
    CardsInDeckAnimationManager::Instance().RegisterCardInDeck(t.under);
    for (int i = 0; i < rewardCards; ++i) {
      const CardPtr card = MakeCard(10 + i, 0, 0, CARD_TYPE::REGULAR_CARD, layers->cloud);
      card->Hide();
      storage->PopCard(card, TypesOfCardPlaces::DECK);
      t.reward.push_back(card);
    }
    return t;
  }
  // The one template is at scale 0.4 and the default is at full size and far off at (-9, -9), so a
  // test can tell by a card's position which of the two was used. The undo ends at the same point
  // the cards leave from.
  static TakeRewardedCardsAnimation::Origin MeterAt(Platform::Vector3 where) {
    TakeRewardedCardsAnimation::Origin origin;
    origin.templatesForCards.push_back(RewardCardTemplate{where, 0.0f, 0.4f});
    origin.defaultCardRewardTemplate = RewardCardTemplate{Platform::Vector3(-9, -9, 0), 0.0f, 1.0f};
    origin.endPointForUndoReward = where;
    return origin;
  }
  // Steps until the deck's row has stopped moving, at most 600 frames. If the relay is still
  // running then, it simply returns and leaves the verdict to the checks that follow.
  void SettleRelay() {
    for (int i = 0; i < 600 && CardsInDeckAnimationManager::Instance().IsRelaying(); ++i) engine.Step(1.0f / 60.0f);
  }
  const Platform::Vector3 meter{3, 4, 0};
};

TEST_F(RewardCards, TwoCardsWithOneTemplateLeaveItSmallTurningAndLandFaceDownInTheirSlots) {
  RewardTable t = Deal(2);
  // There are two cards but one template, so the second card has none of its own and must share
  // the first one's.
  auto reward = std::make_shared<TakeRewardedCardsAnimation>(t.reward, MeterAt(meter), layers);
  reward->Start();
  ASSERT_EQ(reward->children().size(), 2u);
  EXPECT_EQ(reward->children()[0]->clip(), "RadevoFlyingFirstRewardCard");
  EXPECT_EQ(reward->children()[1]->clip(), "RadevoFlyingSecondRewardCard");
  // One frame lets the clips set their first pose. The tolerance of 0.5 below allows for the
  // distance flown in that frame.
  engine.Step(1.0f / 60.0f);
  for (const auto& c : t.reward) {
    EXPECT_TRUE(c->IsActive());
    EXPECT_NEAR(c->WorldPosition().x, meter.x, 0.5f) << "both start from the one template";
    EXPECT_NEAR(c->WorldPosition().y, meter.y, 0.5f);
    // Between the template's 0.4 and the full size of 1.0: the card is still small as it leaves.
    EXPECT_LT(c->Scale(), 0.6f);
    EXPECT_FALSE(c->IsOpen());
  }
  float turned = 0;
  // Starts at one because a frame was already stepped above.
  int frames = 1;
  while (!reward->Completed() && frames < 600) {
    engine.Step(1.0f / 60.0f);
    turned = std::max(turned, t.reward[0]->RotationZ());
    ++frames;
  }
  EXPECT_GT(frames, 20) << "the flights take their clips' time";
  EXPECT_GT(turned, 90.0f) << "the card turns on its way";
  SettleRelay();
  const CardPtr& top = t.reward[1];
  // The top card lies on fan place 0, the deck's own origin, and the card before it on place 1.
  // ToWorld is needed because fan places are local to the deck's layer.
  EXPECT_NEAR(top->WorldPosition().x, layers->deck->ToWorld(Platform::Vector3()).x, 1e-4f);
  EXPECT_NEAR(t.reward[0]->WorldPosition().x,
              layers->deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(1), 0, 0)).x, 1e-4f);
  // What the clips changed on the way must be gone at the end: full size, no turn, face down and
  // under the deck's layer, or later moves would start from a wrong pose.
  for (const auto& c : t.reward) {
    EXPECT_FLOAT_EQ(c->Scale(), 1.0f);
    EXPECT_FLOAT_EQ(c->RotationZ(), 0.0f);
    EXPECT_FALSE(c->IsOpen());
    EXPECT_EQ(c->Parent(), layers->deck);
    EXPECT_GE(CardsInDeckAnimationManager::Instance().GetCardsIndexInDeck(c), 0);
  }
  EXPECT_TRUE(top->IsTouchEnabled());
  EXPECT_FALSE(t.reward[0]->IsTouchEnabled());
  // `under` was the top before the reward came and must not stay touchable beneath it.
  EXPECT_FALSE(t.under->IsTouchEnabled());
}

TEST_F(RewardCards, ACardWhoseSlotMovesWhileItFliesLandsInItsNewSlot) {
  RewardTable t = Deal(1);
  // The reward lies under a card that is drawn while it flies.
  const CardPtr drawn = MakeCard(2, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
  storage->PopCard(drawn, TypesOfCardPlaces::DECK);
  // The deck's order is now `under`, the reward card, `drawn`. Places count from the top, so the
  // reward card starts out for place 1.
  CardsInDeckAnimationManager::Instance().RegisterCardInDeck(drawn);
  auto reward = std::make_shared<TakeRewardedCardsAnimation>(t.reward, MeterAt(meter), layers);
  reward->Start();
  EXPECT_EQ(CardsInDeckAnimationManager::Instance().GetCardsIndexInDeck(t.reward[0]), 1);
  for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60.0f);
  // The covering card leaves the storage first and the keeper is told after that. The reward card
  // moves up from place 1 to place 0 in mid-flight.
  storage->PopCard(drawn, TypesOfCardPlaces::OPEN_DECK);
  CardsInDeckAnimationManager::Instance().AddAnimationForRemoveCardFromDeck(drawn);
  while (!reward->Completed()) engine.Step(1.0f / 60.0f);
  // Place 0 is expected. A flight that fixed its target at Start would land on place 1, beside the
  // real top.
  EXPECT_NEAR(t.reward[0]->WorldPosition().x, layers->deck->ToWorld(Platform::Vector3()).x, 1e-4f);
}

TEST_F(RewardCards, WithoutATemplateTheDefaultServesAndWithoutACardItCompletesAtOnce) {
  RewardTable t = Deal(1);
  auto origin = MeterAt(meter);
  // With no templates left, the default at (-9, -9) must be used; the check on x could not pass
  // from the meter's 3.
  origin.templatesForCards.clear();
  auto reward = std::make_shared<TakeRewardedCardsAnimation>(t.reward, origin, layers);
  reward->Start();
  engine.Step(1.0f / 60.0f);
  EXPECT_NEAR(t.reward[0]->WorldPosition().x, -9, 0.5f);
  while (!reward->Completed()) engine.Step(1.0f / 60.0f);

  // An empty reward has no flight to wait for, so it completes in no frames.
  EXPECT_EQ(Run(std::make_shared<TakeRewardedCardsAnimation>(CardList{}, MeterAt(meter), layers)), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(RewardCards, ItsUndoTakesTheCardsBackToTheMeterClosedAndOutOfTheDeck) {
  RewardTable t = Deal(1);
  Run(std::make_shared<TakeRewardedCardsAnimation>(t.reward, MeterAt(meter), layers));
  // The reward has to be at rest in the deck before it is taken back, relay included.
  SettleRelay();
  // The card leaves the deck's storage before the undo starts, so that `under` is the top by the
  // time touch is given out again.
  storage->PopCard(t.reward[0], TypesOfCardPlaces::CLOUD);
  EXPECT_GT(Run(std::make_shared<TakeRewardedCardsAnimation>(t.reward, MeterAt(meter), layers), true), 5);
  EXPECT_EQ(completions, 1);
  const CardPtr& card = t.reward[0];
  EXPECT_FALSE(card->IsActive());
  EXPECT_FALSE(card->IsOpen());
  EXPECT_EQ(card->Parent(), layers->cloud);
  EXPECT_NEAR(card->WorldPosition().x, meter.x, 1e-3f);
  EXPECT_NEAR(card->WorldPosition().y, meter.y, 1e-3f);
  // Taking the card out sets the row moving again, so wait for that before looking at the top's
  // touch.
  SettleRelay();
  EXPECT_TRUE(t.under->IsTouchEnabled()) << "the deck's top is touchable again";
}

TEST(FieldMove, TheBackgroundScrollsItsExtraHeightByHowFarTheFieldHasGone) {
  // Extra height times the share of the field that has passed: (2400 - 1600) x (-4 / 8) = -400.
  EXPECT_FLOAT_EQ(MoveFieldAnimation::BackgroundY(2400, 1600, -4, 8), -400);
  EXPECT_FLOAT_EQ(MoveFieldAnimation::BackgroundY(2400, 1600, 0, 8), 0);
  // A field size of 0 would divide by zero, so it is answered with no scroll at all.
  EXPECT_FLOAT_EQ(MoveFieldAnimation::BackgroundY(2400, 1600, -4, 0), 0) << "a pattern of no size scrolls nothing";
}

TEST_F(RealCards, AFieldSlideHoldsNoQueueMovesEveryCardAndItsQuickUndoEndsWhereItBegan) {
  const CardPtr card = MakeCard(1, 1, 2);
  // Closed first, so that being face up at the end can only come from the slide.
  card->Close();
  MovingPatternAnimationData data;
  // The field goes from 0 to -4, so the card at y = 2 must end at 2 - 4 = -2.
  data.MoveTo = -4;
  data.MoveFrom = 0;
  data.Vector = MovingPatternAnimationData::MovingVector::Vertical;
  data.UnlockedCards = {card};
  data.FieldSize = 8;
  auto slide = std::make_shared<MoveFieldAnimation>(data, layers);
  slide->Start();
  // Completed means here that the queue may go on, not that the field has arrived: the motion runs
  // on over the frames stepped below.
  EXPECT_TRUE(slide->Completed()) << "the queue is not held for the slide";
  for (int i = 0; i < 20; ++i) engine.Step(1.0f / 60.0f);
  const float midway = card->WorldPosition().y;
  EXPECT_LT(midway, 2.0f);
  EXPECT_GT(midway, -2.0f) << "a third of a second into the slide the card is on its way";
  EXPECT_FLOAT_EQ(layers->field->origin.y, cardLayer->origin.y) << "the field and its layers move together";

  auto undo = std::make_shared<MoveFieldAnimation>(data, layers);
  // Undone while the forward slide is still running, and by another object. The running slide is
  // therefore shared between the objects, and the undo must stop it or both would move the field
  // at once.
  undo->Undo();
  EXPECT_TRUE(undo->Completed());
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(layers->field->origin.y, 0) << "the undo killed the forward slide";
  EXPECT_NEAR(card->WorldPosition().y, 2.0f, 1e-4f);

  auto again = std::make_shared<MoveFieldAnimation>(data, layers);
  again->Start();
  // Long enough for the whole slide and for the turn of the uncovered card that goes with it.
  for (int i = 0; i < 90; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_NEAR(card->WorldPosition().y, -2.0f, 1e-4f);
  EXPECT_TRUE(card->IsOpen()) << "the uncovered card turned face up";
  // The state of the slide is shared by all objects of the class, so it is cleared here and does
  // not reach the next test.
  MoveFieldAnimation::Reset();
}

TEST_F(RealCards, CardsShownDuringARoundAreDealtInThenTheFaceUpOnesTurn) {
  const CardPtr a = MakeCard(1, 0, 0), b = MakeCard(2, 1, 0);
  a->Close();
  b->Close();
  a->Hide();
  b->Hide();
  // Both cards are dealt in, but only `b` is in the list of cards to open, so `a` must still be
  // face down at the end.
  auto show = std::make_shared<ShowCardsAnimation>(ShowCardsAnimation::Data{{a, b}}, CardList{b}, nullptr, nullptr, layers,
                                                   Platform::Handle<SceneLockManager>());
  show->Start();
  ASSERT_EQ(show->children().size(), 2u);
  engine.Step(1.0f / 60.0f);
  // Checked after one frame, to show that the card flies in and is not simply put in its place.
  EXPECT_NE(a->LocalPosition(), Platform::Vector3(0, 0, 0)) << "the card is seen flying in";
  int frames = 1;
  while (!show->Completed() && frames < 600) {
    engine.Step(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_GT(frames, 10);
  EXPECT_EQ(a->LocalPosition(), Platform::Vector3(0, 0, 0));
  EXPECT_TRUE(b->IsOpen());
  EXPECT_FALSE(a->IsOpen());

  const CardPtr c = MakeCard(3, 2, 0);
  auto nothingToOpen = std::make_shared<ShowCardsAnimation>(ShowCardsAnimation::Data{{c}}, CardList{}, nullptr, nullptr, layers,
                                                            Platform::Handle<SceneLockManager>());
  // With nobody to turn, no opening can report the end, so the deal-in's own end has to complete
  // it.
  EXPECT_GT(Run(nothingToOpen), 5) << "it completes once the deal-in has";
  EXPECT_EQ(completions, 1);
}

// ---- the pile keepers ----

TEST_F(RealCards, TheDeckKeeperCountsOnlyRegisteredCardsAndIgnoresFlyingOnesForTouch) {
  auto& deck = CardsInDeckAnimationManager::Instance();
  const CardPtr a = MakeCard(1, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
  const CardPtr b = MakeCard(2, 0, 0, CARD_TYPE::REGULAR_CARD, layers->deck);
  storage->PopCard(a, TypesOfCardPlaces::DECK);
  storage->PopCard(b, TypesOfCardPlaces::DECK);
  // A card the keeper does not know gets the number of registered cards as its index, which is 0
  // here. It is not an error value.
  EXPECT_EQ(deck.GetCardsIndexInDeck(a), 0) << "nothing registered: the count of registered cards";
  deck.AddAnimationForCardInFlyingToDeck(b);
  // Touch is taken off both cards so that any change by the next call would show.
  a->TouchDisable();
  b->TouchDisable();
  deck.SetLastCardToTouchable();
  EXPECT_FALSE(b->IsTouchEnabled()) << "a deck of flying cards only changes nothing";
  deck.RegisterCardInDeck(a);
  deck.RegisterCardInDeck(b);
  // Now that both are registered, the index counts down from the top: `b` was put in last and gets
  // 0, `a` gets 1.
  EXPECT_EQ(deck.GetCardsIndexInDeck(b), 0);
  EXPECT_EQ(deck.GetCardsIndexInDeck(a), 1);
}

TEST_F(RealCards, RemovingTheOpenDecksTopShowsTheNextAndAnEmptyPileLeavesNone) {
  auto& open = CardsInOpenDeckAnimationManager::Instance();
  const CardPtr a = MakeCard(1, 0, 0), b = MakeCard(2, 0, 0);
  storage->PopCard(a, TypesOfCardPlaces::OPEN_DECK);
  storage->PopCard(b, TypesOfCardPlaces::OPEN_DECK);
  // Each card is started and then completed, as its flight would do. A card becomes the pile's top
  // through its completion.
  open.StartFlyingAnimationForCard(a);
  open.CompleteFlyingAnimationForCard(a);
  open.StartFlyingAnimationForCard(b);
  open.CompleteFlyingAnimationForCard(b);
  EXPECT_EQ(open.LastActiveCard(), b);
  // The storage gives the card up first, then the keeper is told, so that it finds `a` as the next
  // one to show.
  storage->PopCard(b, TypesOfCardPlaces::FIELD);
  open.RemoveCardOpenDeck(b);
  EXPECT_EQ(open.LastActiveCard(), a);
  EXPECT_TRUE(a->IsActive());
  storage->PopCard(a, TypesOfCardPlaces::FIELD);
  open.RemoveCardOpenDeck(a);
  // An empty pile answers with null, so callers must check before they use the top card.
  EXPECT_EQ(open.LastActiveCard(), nullptr);
}

// ---- the clips and settings the bundle ships ----

TEST(CardClipsCheck, TheBundledClipsCarryEveryLabelTheirCallersWaitFor) {
  CardClips::Reset();
  std::string error;
  EXPECT_TRUE(Testing::LoadBundledCardClips(&error)) << error;
  // As many clips were loaded as there are requirements, so none that the code waits for was left
  // out.
  EXPECT_EQ(CardClips::Current().size(), CardClips::Requirements().size());
  CardClips::Reset();
}

// A set of clips in which one clip lacks a label its code waits for is refused whole at load, with
// the clip and the label named, and the set cards get stays as it was.
TEST(CardClipsCheck, ASetMissingALabelIsRefusedWholeAtLoadWithTheReason) {
  // Starts from no clips at all. The last check, that the current set is still empty, depends on
  // it.
  CardClips::Reset();
  Json asset = Json::parse(Testing::BundledConfigText("CardAnimationClips.json"));
  bool cut = false;
  for (auto& clip : asset["clips"])
    if (clip["name"] == "TakeCard") {
      // Without its first event, "TakeCard" played backwards on an undo could never end.
      auto& events = clip["events"];
      for (auto it = events.begin(); it != events.end(); ++it)
        if ((*it)["int"] == 0) {
          // The search stops right after the erase, because erasing makes the iterator unusable.
          events.erase(it);
          cut = true;
          break;
        }
    }
  // Makes sure an event was really taken out. Otherwise the checks below would run on a whole set.
  ASSERT_TRUE(cut);
  const std::string reason = CardClips::CheckJson(Json{{"clips", asset["clips"]}}.dump());
  EXPECT_NE(reason.find("TakeCard"), std::string::npos) << reason;
  EXPECT_EQ(CardClips::CheckList(asset["clips"]), reason) << "the parsed list is judged as its text";
  EXPECT_NE(reason.find("PREPARING_COMPLETED"), std::string::npos) << reason;
  CardAnimationClips loaded;
  // Loading returns true although the set is refused: the JSON could be read. The refusal shows in
  // the empty list and in Apply returning false.
  EXPECT_TRUE(loaded.LoadFromJson(asset));
  EXPECT_TRUE(loaded.clips.empty()) << "the whole set is refused, not the one clip";
  EXPECT_FALSE(loaded.Apply());
  EXPECT_TRUE(CardClips::Current().empty());
}

TEST(CardMoveSettings, TheBundledSettingsReadWithoutAFault) {
  CardAnimationConfigsAsset asset;
  ASSERT_TRUE(asset.LoadFromJson(Json::parse(Testing::BundledConfigText("CardAnimationConfigs.json"))));
  std::vector<std::string> faults;
  const CardAnimationConfigs read = asset.Read(&faults);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_FLOAT_EQ(read.dropCardAnimationConfig.zDistance, -0.3f);
}

struct SettingCase {
  const char* name;
  const char* json;
  // Whether reading must report a fault. A faulty row expects exactly one and a good row none.
  bool fault;
  // Picks the one setting the row is about. It is a plain function pointer, so the lambdas in the
  // table may capture nothing, and an ease is cast to float to fit the common type.
  float (*value)(const CardAnimationConfigs&);
  float expected;
};

class CardMoveSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(CardMoveSetting, IsReadOrKeepsItsDefaultWithAFault) {
  CardAnimationConfigsAsset asset;
  // A wrong value does not make loading fail. It comes out later, when Read reports it and keeps
  // the default.
  ASSERT_TRUE(asset.LoadFromJson(Json::parse(GetParam().json)));
  std::vector<std::string> faults;
  const CardAnimationConfigs read = asset.Read(&faults);
  EXPECT_EQ(faults.size(), GetParam().fault ? 1u : 0u);
  EXPECT_FLOAT_EQ(GetParam().value(read), GetParam().expected);
}

// The faulty rows take their expected values from here, so a changed default needs no change in
// the table.
const CardAnimationConfigs kDefaults;

// A wrong value is dropped whole: a point with two numbers keeps its default y instead of taking
// the 2. Keys are matched by case as well, so "jump" is reported as a fault and Jump keeps its
// default.
INSTANTIATE_TEST_SUITE_P(
    Values, CardMoveSetting,
    ::testing::Values(SettingCase{"ANumber", R"({"OpeningOfCard": {"Duration": 0.5}})", false,
                                  [](const CardAnimationConfigs& c) { return c.OpeningOfCard.Duration; }, 0.5f},
                      SettingCase{"TextForANumber", R"({"OpeningOfCard": {"Duration": "long"}})", true,
                                  [](const CardAnimationConfigs& c) { return c.OpeningOfCard.Duration; },
                                  kDefaults.OpeningOfCard.Duration},
                      SettingCase{"ANamedEase", R"({"DefaultUndo": {"CurvOfX": "InCubic"}})", false,
                                  [](const CardAnimationConfigs& c) { return static_cast<float>(c.DefaultUndo.CurvOfX); },
                                  static_cast<float>(Platform::Ease::InCubic)},
                      SettingCase{"AnUnknownEase", R"({"DefaultUndo": {"CurvOfX": "Wobbly"}})", true,
                                  [](const CardAnimationConfigs& c) { return static_cast<float>(c.DefaultUndo.CurvOfX); },
                                  static_cast<float>(kDefaults.DefaultUndo.CurvOfX)},
                      SettingCase{"APoint", R"({"AddingOfCardToDeck": {"SpawnPoint": [1, 2, 3]}})", false,
                                  [](const CardAnimationConfigs& c) { return c.AddingOfCardToDeck.SpawnPoint.y; }, 2.0f},
                      SettingCase{"APointOfTwo", R"({"AddingOfCardToDeck": {"SpawnPoint": [1, 2]}})", true,
                                  [](const CardAnimationConfigs& c) { return c.AddingOfCardToDeck.SpawnPoint.y; },
                                  kDefaults.AddingOfCardToDeck.SpawnPoint.y},
                      SettingCase{"AMisspeltKey", R"({"WildCardConfig": {"jump": 3}})", true,
                                  [](const CardAnimationConfigs& c) { return c.WildCardConfig.Jump; },
                                  kDefaults.WildCardConfig.Jump}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tillbrook::Game
