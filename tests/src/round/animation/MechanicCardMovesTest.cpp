// The special cards' own flights on a frame clock, with the bundled clips: the magnet's turn towards
// the open deck (the fast arc tangent and the worked examples), a pulled magnet's flight, the player's
// magnet kept flying until the pull ends, a key's flight onto its lock before the cards open, the
// lone lock's vanishing before its cards open, the net's clips and the cut through a net, and the
// undos that bring the cards back in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/Layers.h"
#include "platform/anim/SkeletonPlayer.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardClips.h"
#include "round/animation/CardPileKeepers.h"
#include "round/animation/CurtainCardViews.h"
#include "round/animation/KeylockCardAnimations.h"
#include "round/animation/MagnetCardAnimations.h"
#include "round/animation/MechanicsAnimationFactory.h"
#include "round/animation/NetCardAnimations.h"
#include "round/animation/OpenRewardCardOnFieldAnimation.h"
#include "round/animation/ShakeAnimations.h"
#include "src/round/animation/RealCardsFixture.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

// ---- the magnet's turn ----

TEST(MagnetTurn, TheFastArcTangentFollowsTheExactOneInEveryQuadrant) {
  // Pairs of y and x, in the order atan2 takes them. They cover the four quadrants with either
  // coordinate the larger, two diagonals and two half axes; for example {0, -1} must give pi, not
  // 0.
  const std::vector<std::pair<float, float>> points = {{0.3f, 1},  {1, 0.3f}, {1, -0.3f}, {-0.3f, 1}, {-1, -0.3f}, {-0.3f, -1},
                                                       {0.3f, -1}, {1, 1},    {-1, 1},    {0, -1},    {-1, 0}};
  // The allowed error of 2e-5 radians is about a thousandth of a degree.
  for (const auto& [y, x] : points) EXPECT_NEAR(Atan2Approximation(y, x), std::atan2(y, x), 2e-5f) << y << ", " << x;
  // The origin has no direction, and dividing one coordinate by the other would be 0 / 0, so 0 is
  // fixed as the answer.
  EXPECT_FLOAT_EQ(Atan2Approximation(0, 0), 0);
}

struct TurnCase {
  const char* name;
  // The magnet's own turn before the flight, in degrees; it may lie outside 0 to 360.
  float angleZ;
  float flyingOffset;  // added to the direction's angle minus 90
  // The landing angle. Both 0 and 360 are upright; which one is used decides the way round.
  float end;
};

class MagnetTurnCases : public ::testing::TestWithParam<TurnCase> {};

// A magnet left of and above the open deck: the direction from the deck to it points up-left.
TEST_P(MagnetTurnCases, FliesAlongItsDirectionAndLandsTheShortWayRound) {
  // From the deck to the card is (-3, 4), at 126.87 degrees; less 90 that makes 36.87 as the
  // flying angle before any offset.
  const Platform::Vector3 deck(2, -3, 0), card(-1, 1, 0);
  const float direction = std::atan2(4.0f, -3.0f) * 57.29578f - 90.0f;
  const MagnetFlightRotation turn = MagnetFlyingRotation(card, deck, GetParam().angleZ);
  EXPECT_NEAR(turn.flying, direction + GetParam().flyingOffset, 1e-3f);
  EXPECT_FLOAT_EQ(turn.end, GetParam().end);
}

// A magnet at 10 flies at 36.87 and lands at 0. One at 200 flies at 396.87 and lands at 360, so it
// goes on upwards instead of unwinding through 180. Angles beyond one turn act like their equal
// within it: 370 like 10, and -10 like 350. The half turn's side is already taken at 179.5.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, MagnetTurnCases,
                         ::testing::Values(TurnCase{"TurnedBy10", 10, 0, 0}, TurnCase{"TurnedBy200", 200, 360, 360},
                                           TurnCase{"TurnedBy179Point5", 179.5f, 360, 360},
                                           TurnCase{"TurnedByMinus10", -10, 360, 360}, TurnCase{"TurnedBy370", 370, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CutAngleCase {
  const char* name;
  // The net card's own angle in degrees, from which the spent card's final angle is worked out.
  float netAngle;
  bool deckRight;
  float end;
};

class CutAngles : public ::testing::TestWithParam<CutAngleCase> {};

// Checks the angle arithmetic alone, without cards or a clock.
TEST_P(CutAngles, TheSpentCardEndsATurnAwayOnTheOpenDecksSide) {
  EXPECT_FLOAT_EQ(RemoveNetAndDropOpenCardAnimation::EndAngle(GetParam().netAngle, GetParam().deckRight), GetParam().end);
}

// On the right, 10 gains a full turn and ends at 370, while 120 is kept. The angle is rounded up
// before the quarter is chosen: 89.2 becomes 90, which is past the first quarter and gets no turn.
// On the left the turn goes the other way: 10 - 360 = -350, and 300 counts as -60, so it ends at
// -420.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, CutAngles,
                         ::testing::Values(CutAngleCase{"RightAt10", 10, true, 370}, CutAngleCase{"RightAt120", 120, true, 120},
                                           CutAngleCase{"LeftAt10", 10, false, -350}, CutAngleCase{"LeftAt300", 300, false, -420},
                                           CutAngleCase{"RightAt89Point2RoundsUpOutOfTheFirstQuarter", 89.2f, true, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slash runs along the open card's way: from the open deck to the net card.
struct SliceAngleCase {
  const char* name;
  // Where the open deck lies; the net card stays at (1, 2) in each row.
  Platform::Vector3 deck;
  float angle;
};

class SliceAngles : public ::testing::TestWithParam<SliceAngleCase> {};

// The net card has a depth of 0.5 and the decks have 0, so the expected angles also show that
// depth plays no part.
TEST_P(SliceAngles, TheSlashPointsFromTheOpenDeckToTheNetCardCounterClockwiseFromTheXAxis) {
  const Platform::Vector3 net(1, 2, 0.5f);
  EXPECT_NEAR(RemoveNetAndDropOpenCardAnimation::SliceAngle(GetParam().deck, net), GetParam().angle, 1e-3f);
}

// With the deck at (-2, -3) the way to the net card is (3, 5), and the arc tangent of 5 / 3 is
// 59.036 degrees. A deck straight to the right gives 180, not -180.
INSTANTIATE_TEST_SUITE_P(
    AroundTheNetCard, SliceAngles,
    ::testing::Values(SliceAngleCase{"DeckLeft", {-3, 2, 0}, 0}, SliceAngleCase{"DeckRight", {4, 2, 0}, 180},
                      SliceAngleCase{"DeckAbove", {1, 6, 0}, -90}, SliceAngleCase{"DeckBelow", {1, -3, 0}, 90},
                      SliceAngleCase{"DeckBelowLeft", {-1, 0, 0}, 45}, SliceAngleCase{"DeckBelowRight", {3, 0, 0}, 135},
                      SliceAngleCase{"DeckAboveLeft", {-1, 4, 0}, -45}, SliceAngleCase{"DeckAboveRight", {3, 4, 0}, -135},
                      SliceAngleCase{"DeckFarBelowLeft", {-2, -3, 0}, 59.03624f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- real cards on a frame clock ----

class SpecialCardMoves : public Testing::RealCardsFixture {
 protected:
  // Names the places the storage needs here; the cloud takes the cards that have gone out of play.
  SpecialCardMoves()
      : RealCardsFixture(
            {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK, TypesOfCardPlaces::CLOUD}) {}
  void SetUp() override {
    RealCardsFixture::SetUp();
    // Replaces the sound player with a recorder. The hook is static and the lambda holds this
    // fixture, so TearDown has to clear it or a later sound would call into a destroyed object.
    UiServices::dialogSound = [this](SoundKey key) { sounds.push_back(key); };
  }
  void TearDown() override {
    UiServices::dialogSound = nullptr;
    RealCardsFixture::TearDown();
  }

  // Sets the rotation on the model before the card is dressed. Tests that need the shown card
  // turned as well call SetRotationZ themselves.
  template <class T = RegularCard>
  std::shared_ptr<T> MakeCard(int id, float x, float y, float rotation = 0) {
    auto model = ModelAt(id, x, y);
    model->rotation = rotation;
    return Dress<T>(model);
  }

  // An open deck of two: `top` lies on `below`, which it hides.
  void LayOpenDeck(const CardPtr& below, const CardPtr& top) {
    // Goes from the lower card to the upper one, so top is the last to enter the open deck. Each
    // card is moved in the storage, in the scene tree and in position, since these are separate
    // steps.
    for (const CardPtr& c : CardList{below, top}) {
      storage->PopCard(c, TypesOfCardPlaces::OPEN_DECK);
      CardMoves::Reparent(c, layers->openDeck);
      CardMoves::SetWorldPosition(c, layers->openDeck->origin);
    }
    // Hidden by hand, because no animation has run that would settle the pile.
    below->Hide();
  }

  // Looks the card up in the manager's list of cards that count as in flight over the open deck; a
  // card can have landed and still be on it.
  static bool Flying(const CardPtr& card) {
    const auto& list = CardsInOpenDeckAnimationManager::Instance().CardsInFlying();
    return std::find(list.begin(), list.end(), card) != list.end();
  }

  // The sounds asked for since the test began or last cleared the list, in the order they came.
  std::vector<SoundKey> sounds;
};

// Follows a pulled magnet there and back: its clip's length, the turn along its way, the upright
// landing, and an undo that restores place and angle.
TEST_F(SpecialCardMoves, APulledMagnetFliesOnItsOwnClipTurnedAlongItsWayAndLandsUpright) {
  auto magnet = MakeCard<MagnetCard>(1, 3, 2, 200);
  magnet->Open();
  magnet->SetRotationZ(200);
  // The storage is changed before the animation starts, as the rules move the card first and the
  // flight then shows it.
  storage->PopCard(magnet, TypesOfCardPlaces::OPEN_DECK);
  const Platform::Vector3 from = magnet->WorldPosition();
  const MagnetFlightRotation turn = MagnetFlyingRotation(from, layers->openDeck->origin, 200);
  // The flag is false for a magnet that is pulled in; with true, as for the player's magnet
  // further down, the card stays in the flying list after it lands.
  auto pull = std::make_shared<DropMagnetCardAndOpenCardsAnimation>(magnet, from, false, CardList{}, layers, nullptr, 1);
  float nearest = 1000;
  bool flyingSeen = false;
  const int frames = Run(pull, false, [&] {
    // Keeps the smallest distance to the flying angle over the flight, since the magnet passes
    // through that angle on its way and does not end on it. Frames after completion are left out.
    if (!pull->Completed()) nearest = std::min(nearest, std::fabs(magnet->RotationZ() - turn.flying));
    flyingSeen = flyingSeen || Flying(magnet);
  });
  // "DropMagnetCard" lasts 0.5 s.
  EXPECT_GE(frames, 28);
  // Half a second is 30 frames at 60 a second; the range leaves room for the frames at the start
  // and the end.
  EXPECT_LE(frames, 34);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(magnet->DecorShown()) << "the magnet's decoration goes as it flies";
  EXPECT_TRUE(flyingSeen);
  EXPECT_FALSE(Flying(magnet)) << "a pulled magnet lands for good";
  EXPECT_LT(nearest, 10.0f) << "it turns to its flying angle on the way";
  EXPECT_EQ(magnet->WorldPosition(), layers->openDeck->origin);
  EXPECT_FLOAT_EQ(magnet->RotationZ(), 0);

  // The card is back on the field in the storage before the undo is made, just as it was on the
  // open deck before the flight.
  storage->PopCard(magnet, TypesOfCardPlaces::FIELD);
  auto undo = std::make_shared<DropMagnetCardAndOpenCardsAnimation>(magnet, from, false, CardList{}, layers, nullptr, 1);
  Run(undo, true);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(magnet->WorldPosition().x, from.x, 1e-4f);
  EXPECT_NEAR(magnet->WorldPosition().y, from.y, 1e-4f);
  // The angle comes back as 200 itself, not as an equal angle such as -160.
  EXPECT_NEAR(magnet->RotationZ(), 200, 1e-3f);
}

// The flight needs a MagnetCard. For a regular card it completes inside its start, so no frame is
// run, and the card keeps its place.
TEST_F(SpecialCardMoves, APulledMagnetFlightForACardThatIsNoMagnetCompletesAtOnce) {
  auto card = MakeCard(1, 3, 2);
  auto flight = std::make_shared<DropMagnetCardAnimation>(card, card->WorldPosition(), layers, 1);
  EXPECT_EQ(Run(flight), 0);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(card->WorldPosition().x, 3, 1e-4f) << "nothing moved";
}

// Three steps in a row: the player's magnet lands, a second magnet is pulled onto it, and only
// then is the first taken off the flying list. Until that last step the pile must not hide the
// first magnet.
TEST_F(SpecialCardMoves, ThePlayersMagnetStaysFlyingOnTheOpenDeckUntilThePullEnds) {
  auto first = MakeCard<MagnetCard>(1, 1, 2);
  auto pulled = MakeCard<MagnetCard>(2, -3, 1);
  for (const auto& c : {CardPtr(first), CardPtr(pulled)}) {
    c->Open();
    storage->PopCard(c, TypesOfCardPlaces::OPEN_DECK);
  }
  Run(std::make_shared<DropMagnetCardAndOpenCardsAnimation>(first, first->WorldPosition(), true, CardList{}, layers, nullptr, 1));
  EXPECT_EQ(first->WorldPosition(), layers->openDeck->origin);
  EXPECT_TRUE(Flying(first)) << "landed, but still one of the open deck's flying cards";
  // The pulled magnet lands on top of the first, which would hide the first one if it were not
  // still listed as flying.
  Run(std::make_shared<DropMagnetCardAndOpenCardsAnimation>(pulled, pulled->WorldPosition(), false, CardList{}, layers, nullptr,
                                                            2));
  EXPECT_TRUE(first->IsActive()) << "the pile does not settle under a pull";
  EXPECT_TRUE(Flying(first));
  // Ends the pull for the player's magnet: its decoration goes, it leaves the list, and the pile
  // hides it under the pulled card.
  const int frames = Run(std::make_shared<RemoveCardFromFlyingQueue>(first));
  EXPECT_GE(frames, 1) << "the magnet switches off over a frame first";
  EXPECT_FALSE(Flying(first));
  EXPECT_FALSE(first->DecorShown());
  EXPECT_FALSE(first->IsActive()) << "now the pile settles: only the top card shows";
  EXPECT_TRUE(pulled->IsActive());
}

// The order matters here: the key flies in the overlay, lands on the lock with the unlock sound,
// and the card under them may open from then on. The undo brings both cards back at their own
// places without a flight.
TEST_F(SpecialCardMoves, TheCardsUnderAKeyAndItsLockOpenOnlyOnceTheKeyHasReachedTheLock) {
  auto key = MakeCard<KeylockCard>(1, -2, 1);
  auto lock = MakeCard<KeylockCard>(2, 2, 2, 30);
  // The shown lock is turned like its model, so that the key's final angle can be told from a key
  // that did not turn.
  lock->SetRotationZ(30);
  auto under = MakeCard(3, 2, 1);
  key->Open();
  lock->Open();
  // Taken before anything moves, because the undo gets the same two points and has to put the
  // cards back there.
  const Platform::Vector3 keyFrom = key->WorldPosition(), lockFrom = lock->WorldPosition();
  auto opening =
      std::make_shared<DropKeylockAndKeyAndOpenAnimation>(CardList{key, lock}, keyFrom, lockFrom, CardList{under}, layers, 1);
  bool openedBeforeArrival = false;
  bool arrived = false;
  bool flewOutsideTheOverlay = false;
  Run(opening, false, [&] {
    if (!opening->flyingKey()->Completed() && key->Parent() != layers->overlay) flewOutsideTheOverlay = true;
    // True on the first frame after the flight has completed, so the landing is checked once,
    // before the cards vanish.
    if (!arrived && opening->flyingKey()->Completed()) {
      arrived = true;
      EXPECT_NEAR(key->WorldPosition().x, lockFrom.x, 1e-4f) << "the key lies on the lock";
      EXPECT_NEAR(key->RotationZ(), 30, 1e-3f);
      EXPECT_EQ(sounds, std::vector<SoundKey>{SoundKey::MechanicKeylockUnlock}) << "the unlock sounds as it arrives";
    }
    // Checked after the arrival has been noted, so a card that opens on the arrival frame itself
    // is not counted as early.
    if (!arrived && under->IsOpen()) openedBeforeArrival = true;
  });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(flewOutsideTheOverlay) << "the key flies above the field";
  EXPECT_EQ(key->Parent(), layers->cloud) << "gone out of play";
  EXPECT_FALSE(openedBeforeArrival);
  EXPECT_TRUE(under->IsOpen());
  EXPECT_FALSE(key->IsActive());
  EXPECT_FALSE(lock->IsActive());
  EXPECT_FLOAT_EQ(key->Scale(), 1) << "a vanished card keeps its size for its return";

  // Undo: both reappear at the places they were taken from, the key never flies back.
  auto undo =
      std::make_shared<DropKeylockAndKeyAndOpenAnimation>(CardList{key, lock}, keyFrom, lockFrom, CardList{under}, layers, 1);
  // Starts well left of the table so that the first frame replaces it. The key belongs at x = -2
  // and the lock at x = 2; a key flying back from the lock would reach 2.
  float keyFarthestRight = -100;
  Run(undo, true, [&] { keyFarthestRight = std::max(keyFarthestRight, key->WorldPosition().x); });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(key->IsActive() && lock->IsActive());
  EXPECT_NEAR(key->WorldPosition().x, keyFrom.x, 1e-4f);
  EXPECT_NEAR(lock->WorldPosition().y, lockFrom.y, 1e-4f);
  EXPECT_LT(keyFarthestRight, lockFrom.x) << "the key does not go back along its flight";
  // The key comes back from the cloud to the layer of the field's cards.
  EXPECT_EQ(key->Parent(), std::shared_ptr<CardContainer>(cardLayer));
}

// Without a key there is no flight. The lock has to be gone before its cards turn up, so no frame
// may show an open card together with an active lock.
TEST_F(SpecialCardMoves, ALoneKeylockCardVanishesBeforeItsCardsOpen) {
  auto lock = MakeCard<KeylockCard>(1, 0, 2);
  auto under = MakeCard(2, 0, 1);
  lock->Open();
  auto removal = std::make_shared<DropKeylockAndOpenAnimation>(lock, lock->WorldPosition(), CardList{under}, layers);
  bool openWhileShown = false;
  Run(removal, false, [&] { openWhileShown = openWhileShown || (under->IsOpen() && lock->IsActive()); });
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(openWhileShown);
  EXPECT_TRUE(under->IsOpen());
  EXPECT_FALSE(lock->IsActive());
  EXPECT_EQ(sounds, std::vector<SoundKey>{SoundKey::MechanicKeylockUnlock});
}

// The miss belongs to the animation and not to the card: one refused card gives one sound, and so
// do two hinted cards shaken together.
TEST_F(SpecialCardMoves, ARefusedTapSoundsTheMissAndAHintSoundsItOnceForAllItsCards) {
  const CardPtr faceDown = MakeCard(1, 1, 2);
  Run(std::make_shared<ShakeUnsuitableLockedCardOnFieldAnimation>(faceDown, layers));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(sounds, std::vector<SoundKey>{SoundKey::CardMiss});
  // Cleared so that the second list holds the hint's sounds alone.
  sounds.clear();
  Run(std::make_shared<ShakeCardsOnFieldAnimation>(CardList{MakeCard(2, 0, 0), MakeCard(3, 2, 0)}, layers));
  EXPECT_EQ(sounds, std::vector<SoundKey>{SoundKey::CardMiss});
}

// Takes one curtain through its states in turn. Each step starts from where the one before left
// the drapes, so their order cannot be changed freely.
TEST_F(SpecialCardMoves, ACurtainDrawsTogetherAndApartOnItsClipsAndFadesWithItsCard) {
  auto card = MakeCard(1, 0, 1);
  card->Open();
  auto view = CurtainCardView::Make(card, Mechanics::CURTAINS);
  ASSERT_TRUE(view);
  // Make returns the general view; the cast relies on CURTAINS having been asked for, which gives
  // a CurtainCardView.
  CurtainDrapes* drapes = static_cast<CurtainCardView*>(view.get())->drapes();
  ASSERT_NE(drapes, nullptr);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
  };
  view->ShowOpenAnimation(false);
  frames(5);
  // A cover of 1 means that the drapes meet, and 0 that they are drawn fully apart.
  EXPECT_FLOAT_EQ(drapes->cover(), 1) << "closed: the drapes meet";
  EXPECT_TRUE(drapes->DrapesShown());
  view->ShowActivated();
  // Twelve frames, 0.2 s, fall in the middle of the opening clip, so a curtain that jumped
  // straight to its end would fail the two bounds.
  frames(12);
  EXPECT_GT(drapes->cover(), 0.05f) << "opening takes its clip's time";
  EXPECT_LT(drapes->cover(), 0.95f);
  frames(20);
  EXPECT_FLOAT_EQ(drapes->cover(), 0) << "and stays open once the clip has ended";
  EXPECT_FALSE(drapes->DrapesShown());
  view->ShowDeactivated();
  frames(30);
  EXPECT_FLOAT_EQ(drapes->cover(), 1);
  // Turning the card face down hides the drapes although they are still drawn together.
  card->Close();
  frames(1);
  EXPECT_FALSE(drapes->DrapesShown()) << "the curtain hangs on the card's face";
  // Face up again first, so that the fade is seen on a curtain that shows.
  card->Open();
  view->ShowDisappear(false);
  frames(30);
  EXPECT_FLOAT_EQ(drapes->alpha(), 0) << "a closed curtain fades away with its card";
  view->ShowAppear();
  frames(30);
  EXPECT_FLOAT_EQ(drapes->alpha(), 1);
}

// The entry point lies 1 further out in x and 0.5 in y, on the card's own side of the middle: (2,
// 1) gives (3, 1.5). A coordinate of 0 counts as the negative side, so a card in the very middle
// still gets a way in.
TEST(RewardCardEntry, ItComesInFromBeyondItsCardAwayFromTheMiddle) {
  EXPECT_EQ(AddRewardCardToFieldAnimation::EntryPoint({2, 1, 0}), Platform::Vector3(3, 1.5f, 0));
  EXPECT_EQ(AddRewardCardToFieldAnimation::EntryPoint({-2, -1, 0}), Platform::Vector3(-3, -1.5f, 0));
  EXPECT_EQ(AddRewardCardToFieldAnimation::EntryPoint({0, 0, 0}), Platform::Vector3(-1, -0.5f, 0));
}

// Measures the clip by frames: 0.6 s is 36 frames, and the reward drops below its card at 0.8 of
// that, near frame 29. The callback and the completion each come once.
TEST_F(SpecialCardMoves, TheRewardCardFliesInAndSlipsUnderItsCardBeforeTheLevelStartGoesOn) {
  auto under = MakeCard(1, 2, 1);
  // Gives the covering card a known order above the reward's, so that slipping under it is a
  // change that can be seen.
  under->SetOrderIndex(10);
  auto reward = MakeCard<RewardCard>(2, 0, 0);
  int calledBack = 0;
  RewardCardAnimationData data{reward, under, [&] { ++calledBack; }};
  auto hiding = std::make_shared<AddRewardCardToFieldAnimation>(data, layers);
  float firstX = -100;
  int underFrame = -1, frame = 0;
  const int frames = Run(hiding, false, [&] {
    ++frame;
    // The value -100 means that nothing has been recorded yet. By the first frame the reward has
    // already moved a little, which is why the check below asks for 0.5 beyond the card and not
    // for the full 1.
    if (firstX == -100) firstX = reward->WorldPosition().x;
    if (underFrame < 0 && reward->GetOrderIndex() < under->GetOrderIndex()) underFrame = frame;
  });
  EXPECT_NEAR(frames, 0.6f * 60, 3) << "the clip's length";
  EXPECT_GT(firstX, under->WorldPosition().x + 0.5f) << "it comes in from beyond its card";
  EXPECT_NEAR(underFrame, 0.8f * 0.6f * 60, 3) << "it slips under at 0.8 of the clip";
  EXPECT_EQ(calledBack, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(reward->WorldPosition().x, under->WorldPosition().x, 1e-4f);
  EXPECT_NEAR(reward->WorldPosition().y, under->WorldPosition().y, 1e-4f);
  // Directly beneath its card, with no order left between the two.
  EXPECT_EQ(reward->GetOrderIndex(), under->GetOrderIndex() - 1);
}

// The HUD's coin counter as the prize's flight sees it.
struct FakeCoinCounter : IRewardFlightCounter {
  // Owns the object under which the prize flies. Tests compare the icon's parent with it to tell
  // when the flight has begun.
  std::shared_ptr<Platform::SceneObject> hud = Platform::SceneObject::Create("Hud");
  Platform::Vector3 coin{6, 8, 0};
  // Rises once for each landing that is shown, so 0 also proves that nothing has landed.
  int counts = 0;
  Platform::SceneObject* FlightParent() override { return hud.get(); }
  Platform::Vector3 IconPosition() const override { return coin; }
  void ShowCountAnimation() override { ++counts; }
};

// Adds a tilted reward card, its prize icon and a counter that records landings. The fixture keeps
// them alive for the whole test, as the animation is handed a plain pointer to the counter.
class RewardCardOpening : public SpecialCardMoves {
 protected:
  void SetUp() override {
    SpecialCardMoves::SetUp();
    reward = MakeCard<RewardCard>(-1, 1, 2, 30);
    icon = Platform::SceneObject::Create("RewardIcon");
    icon->transform().SetPosition(reward->WorldPosition());
    // A size other than 1, so that shrinking relative to the icon's own size can be told from
    // shrinking to a fixed size.
    icon->transform().SetLocalScale(Platform::Vector3(2, 2, 2));
  }
  // Without an icon the animation gets an empty handle. The counter is passed as a function that
  // the animation calls, not as a fixed pointer.
  std::shared_ptr<OpenRewardCardOnFieldAnimation> Opening(bool withIcon = true) {
    return std::make_shared<OpenRewardCardOnFieldAnimation>(
        reward, withIcon ? icon->handle() : Platform::Handle<Platform::SceneObject>{}, layers, [this] { return &counter; });
  }
  // Reads the state of a named clip on the reward's animator, so tests can see when a clip runs.
  Platform::ClipState* Clip(const char* name) { return AuxiliaryCardAnimation::Of(*reward)->State(name); }

  std::shared_ptr<RewardCard> reward;
  std::shared_ptr<Platform::SceneObject> icon;
  FakeCoinCounter counter;
};

// Notes the frame of each event and compares the frames afterwards: "Open" ends, the prize leaves
// and "Hide" begins together, and the landing completes the animation.
TEST_F(RewardCardOpening, TheCardOpensThenThePrizeFliesToTheCoinCounterWhileTheCardHidesAndLandingCompletesIt) {
  // The card starts hidden, so the check that it is seen while opening proves that the animation
  // shows it.
  reward->Hide();
  auto opening = Opening();
  int openEnded = -1, flightBegan = -1, hideBegan = -1, frame = 0;
  float rotationAtOpenEnd = 99;
  const int frames = Run(opening, false, [&] {
    ++frame;
    // "Open" runs from the start, so the first frame on which it does not play is the one where it
    // has ended.
    if (openEnded < 0 && !Clip("Open")->isPlaying()) {
      openEnded = frame;
      rotationAtOpenEnd = reward->RotationZ();
    }
    // The icon moves under the HUD's object as it leaves the card, which marks the beginning of
    // the flight.
    if (flightBegan < 0 && icon->parent() == counter.hud.get()) flightBegan = frame;
    if (hideBegan < 0 && Clip("Hide")->isPlaying()) hideBegan = frame;
    if (flightBegan < 0) {
      EXPECT_TRUE(reward->IsActive()) << "the card is seen while it opens";
    }
    if (!opening->Completed()) {
      EXPECT_EQ(counter.counts, 0) << "the counter counts when the prize lands";
    }
  });
  EXPECT_NEAR(openEnded, 0.25f * 60, 3) << "the length of \"Open\"";
  EXPECT_NEAR(rotationAtOpenEnd, 0, 1e-3f) << "it turns upright as it opens";
  EXPECT_GE(flightBegan, openEnded) << "the prize leaves once the card is open";
  EXPECT_LE(flightBegan, openEnded + 1) << "the frame after the clip ends";
  EXPECT_EQ(hideBegan, flightBegan) << "the card hides as the prize leaves";
  // From departure to the end just the flight's own time passes, so the landing decides the
  // completion and not the card's "Hide".
  EXPECT_NEAR(frames - flightBegan, OpenRewardCardOnFieldAnimation::kFlightSeconds * 60, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(counter.counts, 1);
  const Platform::Vector3 landed = icon->transform().position();
  EXPECT_NEAR(landed.x, counter.coin.x, 1e-3f);
  EXPECT_NEAR(landed.y, counter.coin.y, 1e-3f);
  EXPECT_EQ(icon->transform().localScale(), Platform::Vector3(0, 0, 0)) << "the landed prize is gone";
  EXPECT_FALSE(reward->IsActive());
  EXPECT_EQ(reward->Parent(), std::static_pointer_cast<CardContainer>(layers->cloud));
  // The hidden card gets its full size back, so it would not come back shrunken if shown again.
  EXPECT_EQ(reward->Scale(), 1.0f);
  // The card was turned upright for show alone; the model still holds the 30 degrees it was laid
  // out with.
  EXPECT_NEAR(reward->Model()->rotation, 30, 1e-3f);
}

// Follows the icon's size once it is under the HUD. Until the landing it may not fall below the
// counter's share of its starting size; after that it is 0, so completed frames are not checked.
TEST_F(RewardCardOpening, ThePrizeShrinksToAThirdOnItsWay) {
  auto opening = Opening();
  float before = -1;
  Run(opening, false, [&] {
    if (icon->parent() != counter.hud.get()) return;
    if (before < 0) before = icon->transform().localScale().x;
    if (!opening->Completed()) {
      EXPECT_GE(icon->transform().localScale().x, before * OpenRewardCardOnFieldAnimation::kScaleAtTheCounter - 1e-3f);
    }
  });
  EXPECT_NEAR(before, 2, 0.2f) << "it leaves at its own size";
}

// Two ways for the prize to have no flight. The card's own part must still run to its end, and the
// completion then depends on "Hide" instead of the landing.
TEST_F(RewardCardOpening, WithoutAnIconOrACounterTheCardStillOpensHidesAndCompletes) {
  for (bool withIcon : {false, true}) {
    SCOPED_TRACE(withIcon ? "no counter" : "no icon");
    // The pass before has left the card hidden, so it is shown again for each round.
    reward->Show();
    auto opening =
        withIcon ? std::make_shared<OpenRewardCardOnFieldAnimation>(reward, icon->handle(), layers, nullptr) : Opening(false);
    const int frames = Run(opening);
    EXPECT_EQ(completions, 1);
    // 0.25 s of "Open" and 0.5 s of "Hide" one after the other make 45 frames.
    EXPECT_NEAR(frames, (0.25f + 0.5f) * 60, 4) << "\"Open\", then \"Hide\"";
    EXPECT_FALSE(reward->IsActive());
    EXPECT_EQ(counter.counts, 0);
    // The icon was created without a parent and would be under the HUD's object if it had left.
    EXPECT_EQ(icon->parent(), nullptr) << "nothing flew";
  }
}

// Stops the animation while the prize is on its way and then lets time pass, to catch anything
// still scheduled.
TEST_F(RewardCardOpening, AStopMidFlightLeavesTheCardHiddenAndItsAnimatorResetAndNothingLandsLater) {
  auto opening = Opening();
  opening->Start();
  // Waits for the prize to leave. "Open" takes about 15 frames, so a limit of 30 is enough and
  // keeps a failure from looping on.
  for (int i = 0; i < 30 && icon->parent() != counter.hud.get(); ++i) engine.Step(1.0f / 60.0f);
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  ASSERT_EQ(icon->parent(), counter.hud.get()) << "it flies";
  opening->Stop();
  auto* a = AuxiliaryCardAnimation::Of(*reward);
  EXPECT_FALSE(a->IsShown());
  // The scale track has to be let go too, or the animator would keep writing a size to the card
  // after the stop.
  EXPECT_FALSE(a->track(AuxiliaryCardAnimation::scale).active);
  EXPECT_FALSE(Clip("Hide")->isPlaying());
  EXPECT_FALSE(reward->IsActive());
  EXPECT_EQ(reward->Scale(), 1.0f);
  for (int i = 0; i < 90; ++i) engine.Step(1.0f / 60.0f);
  // Stopping is not completing: after 90 more frames there is still no completion and no count,
  // and the prize stays at size 0.
  EXPECT_FALSE(opening->Completed());
  EXPECT_EQ(counter.counts, 0);
  EXPECT_EQ(icon->transform().localScale(), Platform::Vector3(0, 0, 0));
}

// A repeated request for the clip already played last must still run its callback, or whoever
// waits on it would hang.
TEST_F(SpecialCardMoves, ANetAskedToCloseTwiceClosesOnceAndTheSecondAskCompletesAtOnce) {
  auto card = MakeCard<NetCard>(1, 0, 1);
  NetAnimation* net = NetAnimation::Of(card);
  ASSERT_NE(net, nullptr);
  int done = 0;
  net->ShowLockAnimation([&] { ++done; });
  EXPECT_TRUE(card->NetShown()) << "the net shows as it starts to close";
  int frames = 0;
  while (done == 0 && frames < 120) {
    engine.Step(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_NEAR(frames, NetAnimation::kLockSeconds * 60, 3);
  // No engine step lies between this call and the check, so the second callback has to run inside
  // the call.
  net->ShowLockAnimation([&] { ++done; });
  EXPECT_EQ(done, 2) << "the clip that played last is not played again";
  EXPECT_EQ(net->currentAnimation(), NetAnimation::LOCK);
  net->ShowIdleAnimation();
  EXPECT_EQ(net->currentAnimation(), NetAnimation::IDLE);
  EXPECT_EQ(NetAnimation::Of(card), net) << "one view per card";
}

// The cards are handed over as a, b, c but the nets come by position: c at (-1, 1), b at (-1, 3),
// then a at (2, 0). Cards held by their net alone become touchable at the end.
TEST_F(SpecialCardMoves, TheNetsOfExtraLockedCardsComeInLayoutOrderATenthOfASecondApart) {
  auto a = MakeCard(1, 2, 0), b = MakeCard(2, -1, 3), c = MakeCard(3, -1, 1);
  for (const CardPtr& card : CardList{a, b, c}) {
    card->Model()->features.hasExtraLock = true;
    // The card's own id in its list of locks stands for the net; any other id there is a card that
    // covers it.
    card->Model()->lockedBy = {card->Model()->id};
    card->TouchDisable();
  }
  b->Model()->lockedBy.push_back(9);  // still covered by another card as well
  auto nets = std::make_shared<PrepareExtraLockCards>(CardList{a, b, c});
  EXPECT_EQ(nets->cards(), (CardList{c, b, a})) << "by x, then by y";
  std::vector<std::pair<int32_t, int>> came;  // card id, frame its net came
  int frame = 0;
  Run(nets, false, [&] {
    ++frame;
    for (const CardPtr& card : CardList{a, b, c}) {
      NetAnimation* net = NetAnimation::Of(card);
      const bool seen = std::any_of(came.begin(), came.end(), [&](const auto& p) { return p.first == card->Model()->id; });
      // An empty animation name means that no clip has been started, so the first name seen marks
      // the frame on which the net came. The search through came keeps each card to one entry.
      if (net && !net->currentAnimation().empty() && !seen) came.emplace_back(card->Model()->id, frame);
    }
  });
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(came.size(), 3u);
  const std::vector<int32_t> order = {came[0].first, came[1].first, came[2].first};
  EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 1}));
  // A tenth of a second is 6 frames, so the nets come near frames 6, 12 and 18; the first one
  // waits its tenth as well.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(came[i].second, 6 * (i + 1), 1) << "at " << 0.1 * (i + 1) << " s";
  EXPECT_TRUE(a->IsTouchEnabled() && c->IsTouchEnabled()) << "held by nothing but their nets";
  EXPECT_FALSE(b->IsTouchEnabled()) << "still covered by another card";
  // The step completes while the last net may still be closing, so its clip gets time to end and
  // pass into idling.
  for (int i = 0; i < 40; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(NetAnimation::Of(a)->currentAnimation(), NetAnimation::IDLE) << "a net idles once it has closed";
}

// Sends a spent open card through a netted one and off the table, then undoes it. The undo does
// not retrace the way: the card comes in from the right, straight to the open deck.
TEST_F(SpecialCardMoves, ACutFliesTheOpenCardThroughTheNetAndAnUndoFliesItBackFromTheRight) {
  auto net = MakeCard<NetCard>(1, 1, 2, 10);
  net->SetRotationZ(10);
  net->ShowNet(true);
  auto below = MakeCard(2, 0, 0);
  auto spent = MakeCard(3, 0, 0);
  LayOpenDeck(below, spent);
  // The rules have spent the open card: it lies in the cloud now.
  storage->PopCard(spent, TypesOfCardPlaces::CLOUD);
  auto cut = std::make_shared<RemoveNetAndDropOpenCardAnimation>(net, spent, storage, layers);
  bool nearNet = false, tornWhileFlying = false;
  const int frames = Run(cut, false, [&] {
    if (cut->Completed()) return;
    const Platform::Vector3 p = spent->WorldPosition();
    // The net card lies at (1, 2); coming within 0.3 of it on both axes during one frame counts as
    // flying through it.
    nearNet = nearNet || (std::fabs(p.x - 1) < 0.3f && std::fabs(p.y - 2) < 0.3f);
    // Noted only before completion, so a net torn after the flight has ended would not pass.
    tornWhileFlying = tornWhileFlying || NetAnimation::Of(net)->currentAnimation() == NetAnimation::UNLOCK;
  });
  EXPECT_NEAR(frames, 0.65f * 60, 3) << "the clip's length";
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(nearNet) << "it flies through the net card";
  EXPECT_TRUE(tornWhileFlying) << "the net tears when the card meets it";
  EXPECT_GT(std::fabs(spent->WorldPosition().x - 1), 5.0f) << "and goes on off the table";
  EXPECT_FALSE(spent->IsActive());
  EXPECT_TRUE(below->IsActive()) << "the card under it shows";
  // The tear began on the way and can outlast the flight, so the net's mark is checked half a
  // second later.
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(net->NetShown()) << "the tear has ended: no net mark";

  // Undo: the rules put the card back on the open deck and net the card again.
  storage->PopCard(spent, TypesOfCardPlaces::OPEN_DECK);
  auto undo = std::make_shared<RemoveNetAndDropOpenCardAnimation>(net, spent, storage, layers);
  // Holds -100 until the undo's first frame. The open deck's x is -2, so the card has to start to
  // the right of 3.
  float firstX = -100;
  Run(undo, true, [&] {
    if (firstX == -100) firstX = spent->WorldPosition().x;
  });
  EXPECT_EQ(completions, 1);
  EXPECT_GT(firstX, layers->openDeck->origin.x + 5) << "it comes in from the right side";
  EXPECT_EQ(spent->WorldPosition(), layers->openDeck->origin);
  EXPECT_TRUE(spent->IsActive());
  EXPECT_FALSE(below->IsActive());
  EXPECT_TRUE(net->NetShown());
  EXPECT_FALSE(Flying(spent));
}

// Plays the slash alone, without a cut: once through to its callback, then once stopped halfway.
TEST_F(SpecialCardMoves, TheSlashStrokesOnceAtItsAngleThenRestsAndAStoppedSlashForgetsItsCallback) {
  auto card = MakeCard<NetCard>(1, 1, 2);
  SliceAnimation* slice = SliceAnimation::Of(card);
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(SliceAnimation::Of(card), slice) << "one slash per card";
  EXPECT_EQ(slice->StrokeAlpha(), 0) << "nothing shows at rest";
  int done = 0;
  slice->ShowSliceAnimation([&] { ++done; }, 135);
  EXPECT_NEAR(slice->gameObject().transform().eulerAngles().z, 135, 1e-2f);
  int frames = 0;
  float widest = 0;
  while (done == 0 && frames < 120) {
    engine.Step(1.0f / 60.0f);
    ++frames;
    // Multiplies the drawn share of the stroke by its opacity, so that a stroke which is drawn but
    // transparent, or opaque but not drawn, does not count as seen.
    if (done == 0) widest = std::max(widest, slice->StrokeShown() * slice->StrokeAlpha());
  }
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(frames, SliceAnimation::kSliceSeconds * 60, 2);
  EXPECT_GT(widest, 0.5f) << "the stroke is drawn across the card while it plays";
  EXPECT_EQ(slice->StrokeAlpha(), 0) << "and is gone once played";
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(done, 1) << "played once, not looped";

  slice->ShowSliceAnimation([&] { ++done; }, -90);
  engine.Step(1.0f / 60.0f);
  // Stopped one frame in. The count staying at 1 for a second afterwards shows that the callback
  // was dropped and not merely delayed.
  slice->Stop();
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_EQ(done, 1) << "a stopped slash drops its callback";
  EXPECT_EQ(slice->StrokeAlpha(), 0);
}

// Compares the frame on which the net starts to tear with the frame on which the slash starts;
// they must be the same. The undo runs with the same objects and must start no slash.
TEST_F(SpecialCardMoves, ACutTearsTheNetAndStrokesTheSlashTogetherAtTheClipsLabelAndItsUndoDrawsNoSlash) {
  auto net = MakeCard<NetCard>(1, 1, 2);
  net->ShowNet(true);
  NetAnimation::Of(net)->ShowLockAnimation(nullptr);
  auto below = MakeCard(2, 0, 0);
  auto spent = MakeCard(3, 0, 0);
  LayOpenDeck(below, spent);
  // Lets the net finish closing first, so that the cut begins with a net at rest.
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  storage->PopCard(spent, TypesOfCardPlaces::CLOUD);
  // True while the slash's clip is on the player's first track and has not ended. An entry can
  // stay there after its end, hence the test for completion.
  auto slashing = [&] {
    SliceAnimation* slice = SliceAnimation::Of(net);
    auto entry = slice ? slice->gameObject().GetComponent<Platform::SkeletonPlayer>()->GetCurrent(0) : nullptr;
    return entry && entry->animationName() == SliceAnimation::SLICE && !entry->IsComplete();
  };
  auto cut = std::make_shared<RemoveNetAndDropOpenCardAnimation>(net, spent, storage, layers);
  int frame = 0, tearFrame = -1, slashFrame = -1;
  Run(cut, false, [&] {
    ++frame;
    if (tearFrame < 0 && NetAnimation::Of(net)->currentAnimation() == NetAnimation::UNLOCK) tearFrame = frame;
    if (slashFrame < 0 && slashing()) slashFrame = frame;
  });
  EXPECT_EQ(completions, 1);
  ASSERT_GT(tearFrame, 1) << "the net tears on the way, not as the cut starts";
  EXPECT_EQ(slashFrame, tearFrame) << "the slash strokes as the net tears";
  // From the open deck at (-2, -3) up to the net card at (1, 2).
  const Platform::Vector3 deck = layers->openDeck->origin;
  // From (-2, -3) to (1, 2) the way is (3, 5), which is 59.04 degrees.
  EXPECT_NEAR(SliceAnimation::Of(net)->gameObject().transform().eulerAngles().z, std::atan2(2 - deck.y, 1 - deck.x) * 57.29578f,
              1e-2f);

  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  // The slash of the cut must be over by now, or it would be taken for one drawn by the undo.
  ASSERT_FALSE(slashing());
  storage->PopCard(spent, TypesOfCardPlaces::OPEN_DECK);
  auto undo = std::make_shared<RemoveNetAndDropOpenCardAnimation>(net, spent, storage, layers);
  bool slashedBack = false;
  Run(undo, true, [&] { slashedBack = slashedBack || slashing(); });
  EXPECT_EQ(completions, 1);
  // Goes on watching after the completion, which catches a late slash and gives the net time to
  // close and come to idle.
  for (int i = 0; i < 30; ++i) {
    engine.Step(1.0f / 60.0f);
    slashedBack = slashedBack || slashing();
  }
  EXPECT_FALSE(slashedBack) << "the undo closes the net without a slash";
  EXPECT_EQ(NetAnimation::Of(net)->currentAnimation(), NetAnimation::IDLE) << "and the net idles again";
}

// Each net step is played by its own animation; the two moving ones are checked above and below.
TEST_F(SpecialCardMoves, EachNetStepIsPlayedByItsOwnAnimation) {
  // Only the choice of animation is tested here: each action type is given to the factory and the
  // class of its answer compared; nothing is played.
  auto net = MakeCard<NetCard>(1, 1, 2);
  auto factory = std::make_shared<CardAnimationFactory>(storage, layers, nullptr, nullptr, CardAnimationConfigs::Routines(),
                                                        Platform::Handle<SceneLockManager>{});
  const std::vector<std::pair<const char*, const char*>> rows = {
      {MechanicActionTypes::ADD_NET_TO_FIELD_CARD, "AddNetToOpenCardAnimation"},
      {MechanicActionTypes::REMOVE_NET, "RemoveNetFromCardAnimation"},
      {MechanicActionTypes::REMOVE_NET_BY_FIREWORK, "NetCardAnimation"},
      {MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, "RemoveNetAndDropOpenCardAnimation"}};
  for (const auto& [type, name] : rows) {
    auto animation = factory->CreateAnimationByAction(std::make_shared<CardAction>(CardPtr(net), type, Priority::MINOR));
    ASSERT_TRUE(animation) << type;
    EXPECT_EQ(animation->ClassName(), name) << type;
  }
  // The test ends the factory itself, after the last animation has been made.
  factory->Destroy();
}

// A round without moving cards sets the net mark at the end of each step: the undo of a net taken
// alone leaves it off, as the rules leave the card free; a firework's undo puts it back.
TEST_F(SpecialCardMoves, WithoutMovingCardsTheUndoOfANetTakenAloneDrawsNoNetAgain) {
  // Set before the factory makes its animations, so that it answers with the steps that do not
  // move the cards.
  CardAnimationConfigs::SetMode(CardAnimationMode::Instant);
  auto net = MakeCard<NetCard>(1, 1, 2);
  auto factory = std::make_shared<CardAnimationFactory>(storage, layers, nullptr, nullptr, CardAnimationConfigs::Routines(),
                                                        Platform::Handle<SceneLockManager>{});
  for (const auto& [type, netted] : std::vector<std::pair<const char*, bool>>{
           {MechanicActionTypes::REMOVE_NET, false}, {MechanicActionTypes::REMOVE_NET_BY_FIREWORK, true}}) {
    // The mark is taken off before each undo, so what it shows afterwards is the undo's own doing.
    net->ShowNet(false);
    auto undo = factory->CreateAnimationByAction(std::make_shared<CardAction>(CardPtr(net), type, Priority::MINOR));
    ASSERT_TRUE(undo) << type;
    // The two types differ in the result alone: the undo of REMOVE_NET leaves the mark off, and
    // that of REMOVE_NET_BY_FIREWORK sets it.
    Run(undo, true);
    EXPECT_EQ(completions, 1) << type;
    EXPECT_EQ(net->NetShown(), netted) << type;
  }
  factory->Destroy();
}

// A remover that takes the net alone: the net tears; its undo nets nothing again (the rules leave
// the card free) and completes at once.
TEST_F(SpecialCardMoves, ANetTakenAloneTearsAndItsUndoLeavesTheCardFree) {
  auto net = MakeCard<NetCard>(1, 1, 2);
  // The net has to be closed and shown first; the 30 frames below let its clip end.
  NetAnimation::Of(net)->ShowLockAnimation(nullptr);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  ASSERT_TRUE(net->NetShown());
  const int frames = Run(std::make_shared<RemoveNetFromCardAnimation>(net));
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(frames, NetAnimation::kUnlockSeconds * 60, 3) << "complete when the tear has ended";
  EXPECT_FALSE(net->NetShown());
  // The undo has nothing to play, so it completes inside its start and no frame is run.
  EXPECT_EQ(Run(std::make_shared<RemoveNetFromCardAnimation>(net), true), 0);
  EXPECT_EQ(completions, 1);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(net->NetShown()) << "no net is drawn over the free card";
  // The last clip is still the tear, which shows that the undo did not start the closing clip.
  EXPECT_EQ(NetAnimation::Of(net)->currentAnimation(), NetAnimation::UNLOCK);
}

// Here a regular card wears the net as an extra lock. Its model is put in the state the rules
// leave, lock removed, before the animation runs, and the animation brings the view into line: net
// torn, card face up and touchable.
TEST_F(SpecialCardMoves, AThrowAtAnExtraLockTearsTheNetOnTheWayOffTheTableAndTheFreedCardTurnsUp) {
  auto netted = MakeCard(1, 1, 2);
  netted->Model()->features.hasExtraLock = true;
  // The only lock is the card's own id, the net itself, so with it removed nothing else holds the
  // card.
  netted->Model()->lockedBy = {1};
  netted->Model()->removedLocks = {1};  // the rules have taken the net's lock off
  netted->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::SPADES, CARD_RANK::EIGHT));
  // Face down under its net, so that turning up at the end is a change the test can see.
  netted->Close();
  NetAnimation::Of(netted)->ShowLockAnimation(nullptr);
  auto below = MakeCard(2, 0, 0);
  auto thrown = MakeCard(3, 0, 0);
  LayOpenDeck(below, thrown);
  storage->PopCard(thrown, TypesOfCardPlaces::CLOUD);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  ASSERT_TRUE(netted->NetShown());

  auto hit = std::make_shared<DropLockerCardByCard>(netted, thrown, below, layers);
  bool nearNet = false, tornWhileFlying = false;
  Run(hit, false, [&] {
    if (hit->Completed()) return;
    const Platform::Vector3 p = thrown->WorldPosition();
    nearNet = nearNet || (std::fabs(p.x - 1) < 0.3f && std::fabs(p.y - 2) < 0.3f);
    // Asks for the thrown card to be active as well, so a tear that began after it had left the
    // table would not count.
    tornWhileFlying =
        tornWhileFlying || (thrown->IsActive() && NetAnimation::Of(netted)->currentAnimation() == NetAnimation::UNLOCK);
  });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(nearNet) << "it flies at the netted card";
  EXPECT_TRUE(tornWhileFlying) << "the net tears when the card meets it";
  EXPECT_FALSE(thrown->IsActive()) << "the thrown card has left the table";
  EXPECT_TRUE(below->IsActive()) << "the card under it shows";
  EXPECT_FALSE(netted->NetShown());
  EXPECT_TRUE(netted->IsOpen()) << "the freed card turns face up once its net has gone";
  EXPECT_TRUE(netted->IsTouchEnabled());

  // Undo: the rules put the card back on the open deck and give the net its lock again.
  netted->Model()->removedLocks.clear();
  // The model has its lock back and the storage its open card before the undo is made, since the
  // undo shows a state that the rules have already restored.
  storage->PopCard(thrown, TypesOfCardPlaces::OPEN_DECK);
  auto undo = std::make_shared<DropLockerCardByCard>(netted, thrown, below, layers);
  Run(undo, true);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(thrown->WorldPosition(), layers->openDeck->origin);
  EXPECT_TRUE(thrown->IsActive());
  EXPECT_FALSE(below->IsActive());
  EXPECT_FALSE(netted->IsOpen()) << "the card turns face down under its net again";
  EXPECT_TRUE(netted->NetShown());
  EXPECT_FALSE(Flying(thrown));
}

// Checks the leaning point by itself first and then the motion, which must come near that point,
// not pass it, and end in the magnet's place.
TEST_F(SpecialCardMoves, AHeldMagnetLeansTowardsTheOpenDeckAndSettlesBackInItsPlace) {
  auto magnet = MakeCard<MagnetCard>(1, 2, 1);
  const Platform::Vector3 place = magnet->WorldPosition();
  const Platform::Vector3 lean = ShakeLockedMagnetCardAnimation::LeanPoint(place, layers->openDeck->origin);
  const float dx = layers->openDeck->origin.x - place.x, dy = layers->openDeck->origin.y - place.y;
  // The lean has a fixed length, however far away the open deck lies.
  EXPECT_NEAR(std::hypot(lean.x - place.x, lean.y - place.y), ShakeLockedMagnetCardAnimation::kLean, 1e-5f);
  // A positive dot product means that the lean and the way to the deck point to the same side.
  EXPECT_GT((lean.x - place.x) * dx + (lean.y - place.y) * dy, 0.0f) << "towards the open deck";
  auto shake = std::make_shared<ShakeLockedMagnetCardAnimation>(magnet, layers);
  float farthest = 0;
  const int frames = Run(shake, false, [&] {
    const Platform::Vector3 p = magnet->WorldPosition();
    farthest = std::max(farthest, std::hypot(p.x - place.x, p.y - place.y));
  });
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(frames, 0.35f * 60, 3) << "the clip's length";
  EXPECT_GT(farthest, 0.1f) << "it leaned";
  // The small margin is for rounding; leaning further than kLean would fail.
  EXPECT_LE(farthest, ShakeLockedMagnetCardAnimation::kLean + 1e-3f);
  // Compared exactly: the card must be put back in its place and not merely end close to it, or
  // repeated shakes would make it drift.
  EXPECT_EQ(magnet->WorldPosition(), place);
}

}  // namespace
}  // namespace Tillbrook::Game
