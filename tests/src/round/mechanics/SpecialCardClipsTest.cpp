// The special cards' clips, frame by frame, in the regular round screen with the shipped views and
// real card moves: the bonus card's drop (to the middle, its cards one by one into the deck, away
// upwards; hurried by a touch; cut short by a draw; its sounds; its undo), the drop through a lock,
// the multirank card's flip, the basket's delayed opening and its tap, and the bee over the table
// while it flies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "game/table/Layers.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponent.h"
#include "platform/ui/Input.h"
#include "round/animation/BeeAnimations.h"
#include "round/animation/BonusCardAnimations.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardClips.h"
#include "round/animation/CardPileKeepers.h"
#include "round/animation/DeckAnimations.h"
#include "round/animation/LockAnimations.h"
#include "round/mechanics/BasketMechanicRules.h"
#include "round/mechanics/BasketMechanicsView.h"
#include "round/mechanics/BeeMechanicsView.h"
#include "round/table/MultirankFlipView.h"
#include "src/round/animation/BundledCardClips.h"
#include "src/round/mechanics/MechanicRoundSupport.h"
#include "ui/framework/PickController.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

using namespace MechanicRoundTesting;

// The card clips as the main bundle ships them, for the rounds made while it lives.
struct BundledClips {
  // A failed load is recorded with its error text and the case runs on, because a constructor
  // cannot use the fatal ASSERT form.
  BundledClips() {
    std::string error;
    EXPECT_TRUE(Testing::LoadBundledCardClips(&error)) << error;
  }
  // The clips are held globally by CardClips, so they are dropped here; otherwise the next case
  // would start with them already loaded.
  ~BundledClips() { CardClips::Reset(); }
};

// A round without a scene lock counts as unlocked, so quiet then depends on the screen's
// animations alone.
bool Quiet(ViewRound& round) {
  auto* lock = round.driver->sceneLock();
  return !round.screen()->IsAnimating() && !(lock && lock->IsLockedTouch());
}

// Taps the card as the touch path delivers it and runs the frames one by one, calling `frame`
// after each, until the round is quiet again.
bool TapWatched(ViewRound& round, const CardPtr& card, const std::function<void(int)>& frame, int maxFrames = 600) {
  // The touch is made once, before the first frame, so frame 0 is the state one step after it. At
  // 0.05 s a frame the default limit of 600 frames allows 30 s; running out of them returns false.
  round.screen()->TouchCard(card);
  for (int i = 0; i < maxFrames; ++i) {
    round.driver->StepFrames(1);
    // The callback may be empty. It runs before the quiet check, so the watcher also sees the
    // frame in which the round comes to rest.
    if (frame) frame(i);
    if (Quiet(round)) return true;
  }
  return false;
}

// The values-aware bot's next card: the playable field card with the lowest id, else the deck's top.
CardPtr NextCard(ViewRound& round) {
  const TableState t = round.driver->Table();
  // -1 stands for no playable card found yet. With playable cards 7, 4 and 9 the search goes 7,
  // then 4, and keeps 4.
  int32_t best = -1;
  for (const auto& c : t.field)
    if (c.playable && (best < 0 || c.id < best)) best = c.id;
  if (best >= 0) return round.storage().GetCardByCardID(best);
  // The result of the lookup is not examined; callers test the returned pointer, which is how a
  // round with nothing left to play shows.
  CardPtr top;
  round.storage().TryGetLastCard(TypesOfCardPlaces::DECK, top);
  return top;
}

// `from` is the action count read before a move, so it is also the index of the first action
// logged by it: with 7 actions before, the search starts at index 7. Actions of the same type made
// earlier in the round are thereby left out.
bool LoggedSince(RoundDriver& driver, int64_t from, const std::string& type) {
  for (int64_t i = from; i < driver.actionManager().GetActionsCount(); ++i)
    if (auto a = driver.actionManager().GetActionAt(i); a && a->type == type) return true;
  return false;
}

// Depth is left out, so cards in layers at different z still compare by their place on the table.
// Passing {} as the second point measures the distance to the middle.
float Distance2D(Platform::Vector3 a, Platform::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The sounds played through the UI's sound slot while it lives.
struct SoundLog {
  // The slot keeps a pointer to this object, so the log must stay where it was built. Whatever the
  // slot held before is replaced, and the destructor empties it rather than putting the former
  // value back.
  SoundLog() {
    UiServices::dialogSound = [this](SoundKey key) { keys.push_back(key); };
  }
  // Tests hold the log as a local while the round is a fixture member, so the slot is emptied
  // before the round is torn down and no late sound is written into a dead log.
  ~SoundLog() { UiServices::dialogSound = nullptr; }
  std::vector<SoundKey> keys;
};

// Each case's round: on the regular round screen over the level, with an engine and the card clips
// as the main bundle ships them, made on the first Start and living as long as the case.
class ClipsRound : public ::testing::Test {
 protected:
  // The engine and the clips must be there before the round is built, hence the order. Call it
  // once per case: a second call would replace the engine while the former round still lives.
  ViewRound& Start(const nlohmann::json& level, uint32_t seed = 1, CardAnimationMode mode = CardAnimationMode::Real) {
    engine_.emplace();
    clips_.emplace();
    round_ = std::make_unique<ViewRound>(level, seed, mode);
    return *round_;
  }

 private:
  // Members are destroyed in reverse order, so the round goes first, then the clips, then the
  // engine. Reordering these fields would leave the round's destructor running without the engine.
  std::optional<Platform::Engine> engine_;
  std::optional<BundledClips> clips_;
  std::unique_ptr<ViewRound> round_;
};

// The fixtures add nothing to ClipsRound; their names put the cases into separate suites that can
// be filtered and run apart.
class BonusCardClips : public ClipsRound {};
class LockDrop : public ClipsRound {};
class MultirankFlip : public ClipsRound {};
class BasketClips : public ClipsRound {};
class BeeOverlay : public ClipsRound {};

// Plays the bot's steps until the next one uncovers a bonus card; that step is left to the caller.
CardPtr PlayToTheBonusDrop(ViewRound& round, int32_t bonusId) {
  // The limit of 30 steps keeps a level that never uncovers the bonus card from looping forever;
  // the caller then gets null, as it does when no card is left or a tap is not delivered.
  for (int guard = 0; guard < 30; ++guard) {
    CardPtr next = NextCard(round);
    if (!next) return nullptr;
    const auto& m = next->Model();
    // The next card counts as the uncovering one when its id stands in the bonus card's lockedBy
    // list. The list is read anew on each pass, since the table changes with the steps made in
    // between.
    bool uncovers = false;
    if (auto bonus = round.storage().GetCardByCardID(bonusId); bonus && bonus->Model())
      for (int32_t cover : bonus->Model()->lockedBy) uncovers = uncovers || (m && cover == m->id);
    if (uncovers) return next;
    if (!round.driver->TapCard(m->id).delivered()) return nullptr;
  }
  return nullptr;
}

// bonus_1 with its first bonus card (card 3) giving `cards` cards.
nlohmann::json BonusLevel(int cards) {
  nlohmann::json level = ReadMechanicLevel("bonus_1");
  // The change is made in the loaded JSON, not in the level file, so other cases still see the
  // shipped count. A level without a card 3 would come back unchanged.
  for (auto& c : level["cards"])
    if (c["id"] == 3) c["features"]["hasAdditionalCards"] = cards;
  return level;
}

// Plays up to the drop that uncovers card 3, makes it and runs the frames until the bonus card has
// given its first card; the bonus card, or none when the round never got there.
std::shared_ptr<BonusCard> StartGiving(ViewRound& round) {
  // The pointer is taken before the drop and shared, so the card object can still be examined
  // after it has left the field.
  auto bonus = std::dynamic_pointer_cast<BonusCard>(round.storage().GetCardByCardID(3));
  CardPtr cover = PlayToTheBonusDrop(round, 3);
  if (!bonus || !cover) return nullptr;
  const int32_t all = bonus->ShownCount();
  round.screen()->TouchCard(cover);
  // Stops at the first frame in which the count differs, or after 40 frames, which is 2 s.
  for (int i = 0; i < 40 && bonus->ShownCount() == all; ++i) round.driver->StepFrames(1);
  // Exactly one card must be gone: from 4 the count must read 3. No change, or two cards leaving
  // in the same frame, gives null, so callers know they stand at the very start of the giving.
  return bonus->ShownCount() == all - 1 ? bonus : nullptr;
}

// ---- the bonus card -------------------------------------------------------------------------------

// Before it opens, the bonus card lies with its back up, its number on it, where the player sees it.
TEST_F(BonusCardClips, TheBonusCardLiesOnTheTableBackUpWithItsNumber) {
  ViewRound& round = Start(ReadMechanicLevel("bonus_1"));
  ASSERT_TRUE(round.started);
  auto bonus = std::dynamic_pointer_cast<BonusCard>(round.storage().GetCardByCardID(3));
  ASSERT_TRUE(bonus);
  EXPECT_TRUE(bonus->IsActive());
  EXPECT_FALSE(bonus->IsOpen());
  EXPECT_FLOAT_EQ(bonus->FlipRotationY(), BaseCard::ROTATION_OF_CLOSED_STATE) << "its back is up";
  EXPECT_FLOAT_EQ(bonus->Scale(), round.storage().GetCardByCardID(4)->Scale());
  EXPECT_EQ(bonus->ShownCount(), 2);
}

TEST_F(BonusCardClips, TheBonusCardFliesToTheMiddleGivesItsCardsOneByOneAndLeavesUpwards) {
  SoundLog sounds;
  ViewRound& round = Start(ReadMechanicLevel("bonus_1"));
  ASSERT_TRUE(round.started);
  auto bonus = std::dynamic_pointer_cast<BonusCard>(round.storage().GetCardByCardID(3));
  ASSERT_TRUE(bonus);
  // Taken before the drop, while the card still lies in its field place, to prove later that it
  // had a way to go.
  const Platform::Vector3 place = bonus->WorldPosition();
  CardPtr cover = PlayToTheBonusDrop(round, 3);
  ASSERT_TRUE(cover);
  const size_t deckBefore = round.storage().GetCards(TypesOfCardPlaces::DECK).size();

  std::vector<int32_t> shown;
  // Starts far above any distance on the table, so the first measured frame replaces it; if the
  // card were never active, the check below would fail.
  float nearestToMiddle = 1e9f;
  int heldFrames = 0;
  int framesInOverlay = 0;
  CardList added;
  std::vector<int> landedAt;
  const int64_t logged = round.driver->actionManager().GetActionsCount();
  ASSERT_TRUE(TapWatched(round, cover, [&](int frame) {
    // The last two entries are taken in the first frame in which the deck list has grown by two,
    // and kept from then on. They are in the model's deck well before they are seen to land.
    if (added.empty()) {
      const CardList& deck = round.storage().GetCards(TypesOfCardPlaces::DECK);
      if (deck.size() == deckBefore + 2) added.assign(deck.end() - 2, deck.end());
    }
    // Only changes are stored: counts of 2, 2, 2, 1, 1, 0 over six frames become 2, 1, 0.
    if (shown.empty() || shown.back() != bonus->ShownCount()) shown.push_back(bonus->ShownCount());
    // Positions count only while the card is active, so wherever it is put after leaving cannot
    // pass for a visit to the middle.
    if (bonus->IsActive()) nearestToMiddle = std::min(nearestToMiddle, Distance2D(bonus->WorldPosition(), {}));
    if (bonus->IsActive() && bonus->Parent() == round.screen()->layers()->overlay) ++framesInOverlay;
    if (round.screen()->TapsHeld()) ++heldFrames;
    // A given card has landed when the keeper lists it among its cards and no longer among the
    // flying ones. The frame is stored once per new landing; two cards landing together would
    // store the same frame twice and fail the strict order check below.
    int landed = 0;
    const auto& keeper = CardsInDeckAnimationManager::Instance();
    for (const auto& c : added)
      if (std::find(keeper.AllCards().begin(), keeper.AllCards().end(), c) != keeper.AllCards().end() &&
          std::find(keeper.CardsInFlying().begin(), keeper.CardsInFlying().end(), c) == keeper.CardsInFlying().end())
        ++landed;
    while (static_cast<int>(landedAt.size()) < landed) landedAt.push_back(frame);
  }));
  // Without this, a tap that merely dropped the covering card could reach the checks below.
  ASSERT_TRUE(LoggedSince(*round.driver, logged, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD));
  ASSERT_EQ(added.size(), 2u);

  // Guards the next check: a card already lying in the middle would pass it without flying.
  EXPECT_GT(Distance2D(place, {}), 0.5f) << "the bonus card lay away from the middle";
  EXPECT_LT(nearestToMiddle, 0.05f) << "it flew to the middle of the field";
  EXPECT_EQ(shown, (std::vector<int32_t>{2, 1, 0})) << "its number counted its cards down one by one";
  ASSERT_EQ(landedAt.size(), 2u);
  EXPECT_LT(landedAt[0], landedAt[1]) << "the cards landed one after the other";
  EXPECT_GT(heldFrames, 5) << "the table's taps waited while it gave its cards";
  EXPECT_FALSE(round.screen()->TapsHeld());
  EXPECT_FALSE(bonus->IsActive()) << "it has left the table";
  EXPECT_GT(framesInOverlay, 5) << "it flew and gave its cards above the field";
  EXPECT_EQ(bonus->Parent(), round.screen()->layers()->cloud);
  // The given cards lie in their deck slots, whole and face down, the top one touchable.
  const CardList& deck = round.storage().GetCards(TypesOfCardPlaces::DECK);
  for (size_t i = 0; i < deck.size(); ++i) {
    const auto& c = deck[i];
    // The deck list runs from bottom to top. In a deck of 5, index 4 is 0 from the top and index 0
    // is 4 from the top.
    const int32_t fromTop = static_cast<int32_t>(deck.size() - 1 - i);
    const Platform::Vector3 slot =
        round.screen()->layers()->deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(fromTop), 0, 0));
    EXPECT_NEAR(c->WorldPosition().x, slot.x, 1e-3f) << "deck card " << c->Model()->id;
    EXPECT_NEAR(c->WorldPosition().y, slot.y, 1e-3f);
    EXPECT_FLOAT_EQ(c->Scale(), 1.0f);
    EXPECT_FALSE(c->IsOpen());
    EXPECT_EQ(c->IsTouchEnabled(), i + 1 == deck.size());
  }
  ASSERT_GE(sounds.keys.size(), 3u);
  EXPECT_NE(std::find(sounds.keys.begin(), sounds.keys.end(), SoundKey::MechanicBonusCardReveal), sounds.keys.end());
  // An exact count of one, so a sound played twice for the same card fails as well as a missing
  // one.
  EXPECT_EQ(std::count(sounds.keys.begin(), sounds.keys.end(), SoundKey::MechanicBonusCardDrop1), 1);
  EXPECT_EQ(std::count(sounds.keys.begin(), sounds.keys.end(), SoundKey::MechanicBonusCardDrop2), 1);
}

TEST_F(BonusCardClips, ATouchHurriesTheGivingAndGivesTheTapsBackAtOnce) {
  ViewRound& round = Start(BonusLevel(4));
  ASSERT_TRUE(round.started);
  // Into the giving: the bonus card has reached the middle and its first card left.
  auto bonus = StartGiving(round);
  ASSERT_TRUE(bonus);
  ASSERT_TRUE(round.screen()->TapsHeld());
  // The event is raised directly, with null and a zero point instead of a card, so the hurrying
  // cannot come from a card move.
  round.driver->pickController()->onTouch.Invoke(nullptr, Platform::Vector3());
  // Checked before another frame is run; a release that waited for the next update would fail
  // here.
  EXPECT_FALSE(round.screen()->TapsHeld()) << "a touch gives the taps back at once";
  // The rest leave 0.1 s apart (two frames of 0.05 s each).
  std::vector<int32_t> counts;
  for (int i = 0; i < 8; ++i) {
    round.driver->StepFrames(1);
    counts.push_back(bonus->ShownCount());
  }
  EXPECT_EQ(counts.back(), 0);
  // The index of the first frame with nothing left to give. Three cards two frames apart leave at
  // 0, 2 and 4 or at 1, 3 and 5, so zero comes at 4 or 5. If it never came, the index would be 8
  // and fail the upper limit; all three leaving at once would fail the lower one.
  const auto firstZero = std::find(counts.begin(), counts.end(), 0) - counts.begin();
  EXPECT_LE(firstZero, 5) << "three cards in 0.2 s and a frame, not three beats of the clip";
  EXPECT_GE(firstZero, 3) << "still 0.1 s apart";
  ASSERT_TRUE(round.driver->Settle());
  // The table's model and the deck's animation keeper hold separate lists; after the hurried
  // giving they must agree in size.
  EXPECT_EQ(round.storage().GetCards(TypesOfCardPlaces::DECK).size(), CardsInDeckAnimationManager::Instance().AllCards().size());
}

// A draw that takes one of the given cards while they fly stops the drop: the cards still on their
// way, and those not given yet, go into their deck slots; none stays unseen in the middle.
TEST_F(BonusCardClips, ADrawWhileTheCardsFlyLeavesEveryOtherCardInItsDeckSlot) {
  ViewRound& round = Start(BonusLevel(3));
  ASSERT_TRUE(round.started);
  auto bonus = StartGiving(round);
  ASSERT_TRUE(bonus);
  // The given cards lie on top of the deck in the table's model.
  const CardList& deckNow = round.storage().GetCards(TypesOfCardPlaces::DECK);
  ASSERT_GE(deckNow.size(), 3u);
  // A copy, because deckNow is a reference to the live list and the draw below takes a card out of
  // it.
  const CardList added(deckNow.end() - 3, deckNow.end());
  round.driver->pickController()->onTouch.Invoke(nullptr, Platform::Vector3());
  // At once, before the hurried cards have left: the top card (one of the given ones) is drawn.
  CardPtr top = added.back();
  // No frame runs between the hurrying touch and this draw, so the cards not yet given are still
  // with the bonus card when the deck is changed under them.
  round.screen()->TouchCard(top);
  ASSERT_TRUE(round.storage().HasCardID(top->Model()->id, TypesOfCardPlaces::OPEN_DECK)) << "the draw took a given card";
  ASSERT_TRUE(round.driver->Settle());
  const auto& keeper = CardsInDeckAnimationManager::Instance();
  for (const auto& c : added) {
    // The drawn card has gone to the open deck, so the deck checks do not fit it; it is checked
    // after the loop.
    if (c == top) continue;
    SCOPED_TRACE(c->Model()->id);
    EXPECT_TRUE(c->IsActive()) << "shown";
    EXPECT_FLOAT_EQ(c->Scale(), 1.0f) << "whole, not left at nothing";
    EXPECT_FALSE(c->IsOpen());
    EXPECT_NE(std::find(keeper.AllCards().begin(), keeper.AllCards().end(), c), keeper.AllCards().end()) << "counted in the deck";
    EXPECT_GT(Distance2D(c->WorldPosition(), {}), 1.0f) << "not in the middle of the table";
    EXPECT_NEAR(c->WorldPosition().y, round.screen()->layers()->deck->origin.y, 1e-3f) << "in the deck row";
  }
  EXPECT_TRUE(top->IsOpen()) << "the drawn card lies face up on the open deck";
  EXPECT_FALSE(bonus->IsActive());
  EXPECT_FALSE(round.screen()->TapsHeld());
}

TEST_F(BonusCardClips, EachGivenCardHasItsDropSoundAndTheTenthAndLaterOnesTheNinth) {
  struct Case {
    int32_t number;
    SoundKey sound;
  };
  // The numbers sit at the edges: 9 is the last with a sound of its own, 10 the first to share it,
  // and 14 lies well beyond.
  for (const Case& c : {Case{1, SoundKey::MechanicBonusCardDrop1}, Case{2, SoundKey::MechanicBonusCardDrop2},
                        Case{9, SoundKey::MechanicBonusCardDrop9}, Case{10, SoundKey::MechanicBonusCardDrop9},
                        Case{14, SoundKey::MechanicBonusCardDrop9}})
    EXPECT_EQ(BonusCardDropSound(c.number), c.sound) << c.number;

  SoundLog sounds;
  // Eleven cards put two past the ninth, enough to show the sharing in a played round and not just
  // in the function.
  ViewRound& round = Start(BonusLevel(11));
  ASSERT_TRUE(round.started);
  CardPtr cover = PlayToTheBonusDrop(round, 3);
  ASSERT_TRUE(cover);
  // The steps up to the drop play sounds too; they are thrown away so the counts below cover this
  // move alone.
  sounds.keys.clear();
  ASSERT_TRUE(TapWatched(round, cover, {}));
  std::vector<SoundKey> drops;
  // Drop sounds are picked out as a run of enum values from Drop1 to Drop9, so the filter holds as
  // long as no other key is placed between them.
  for (SoundKey k : sounds.keys)
    if (static_cast<int>(k) >= static_cast<int>(SoundKey::MechanicBonusCardDrop1) &&
        static_cast<int>(k) <= static_cast<int>(SoundKey::MechanicBonusCardDrop9))
      drops.push_back(k);
  ASSERT_EQ(drops.size(), 11u) << "one drop sound per card";
  EXPECT_EQ(drops[8], SoundKey::MechanicBonusCardDrop9);
  EXPECT_EQ(drops[9], SoundKey::MechanicBonusCardDrop9);
  EXPECT_EQ(drops[10], SoundKey::MechanicBonusCardDrop9);
  EXPECT_EQ(std::count(sounds.keys.begin(), sounds.keys.end(), SoundKey::Click), 0) << "no card falls back to the click";
}

TEST_F(BonusCardClips, UndoFliesTheCardsBackAndPutsTheBonusCardInItsPlace) {
  ViewRound& round = Start(ReadMechanicLevel("bonus_1"));
  ASSERT_TRUE(round.started);
  auto bonus = std::dynamic_pointer_cast<BonusCard>(round.storage().GetCardByCardID(3));
  const Platform::Vector3 place = bonus->WorldPosition();
  CardPtr cover = PlayToTheBonusDrop(round, 3);
  ASSERT_TRUE(cover);
  // Taken just before the tap to be undone, so the comparison at the end covers this one step and
  // not those leading up to it.
  const std::string before = Snapshot(*round.driver);
  const size_t deckBefore = round.storage().GetCards(TypesOfCardPlaces::DECK).size();
  ASSERT_TRUE(TapWatched(round, cover, {}));
  const CardList& deck = round.storage().GetCards(TypesOfCardPlaces::DECK);
  // Copied out of the live deck list, since the undo takes these cards out of the deck and they
  // are still examined afterwards.
  const CardList added(deck.end() - 2, deck.end());

  round.screen()->radevoUndoManager()->DetectUndoCardActions();
  // On their way back the given cards are between the deck and the bonus card's old place.
  round.driver->StepFrames(2);
  for (const auto& c : added) {
    EXPECT_TRUE(c->IsActive());
    // The deck's origin is the yardstick: a card nearer to the old place than the deck is must
    // already be on its way there.
    EXPECT_LT(Distance2D(c->WorldPosition(), place), Distance2D(round.screen()->layers()->deck->origin, place));
  }
  ASSERT_TRUE(round.driver->Settle());
  for (const auto& c : added) EXPECT_FALSE(c->IsActive()) << "a given card vanished at the bonus card's place";
  EXPECT_TRUE(bonus->IsActive());
  EXPECT_NEAR(bonus->WorldPosition().x, place.x, 1e-3f) << "the bonus card is back in its place";
  EXPECT_NEAR(bonus->WorldPosition().y, place.y, 1e-3f);
  EXPECT_EQ(bonus->ShownCount(), 2) << "with its number";
  ASSERT_TRUE(bonus->Model());
  EXPECT_EQ(bonus->Parent(), round.screen()->layers()->GetCardsLayer(bonus->Model()->layerId)) << "back in its layer";
  EXPECT_EQ(round.storage().GetCards(TypesOfCardPlaces::DECK).size(), deckBefore);
  EXPECT_EQ(Snapshot(*round.driver), before);
  EXPECT_FALSE(round.screen()->TapsHeld());
}

// ---- through a lock ---------------------------------------------------------------------------------

TEST_F(LockDrop, ADropWithALockPositionFliesThroughItAndOneWithoutFliesPlain) {
  // The mode is global and this case builds no round to set it. The checks below do not return on
  // failure, so the reset at the end is reached even when one of them fails.
  CardAnimationConfigs::SetMode(CardAnimationMode::Real);
  auto card = std::make_shared<RegularCard>();
  struct Case {
    Platform::Vector3 extra;
    bool throughLock;
  };
  // A zero position means no lock. The last case has x at zero and y at 0.5, which shows that one
  // coordinate is enough to choose the flight through the lock.
  for (const Case& c : {Case{{0, 0, 0}, false}, Case{{4.2f, -1.2f, 0}, true}, Case{{0, 0.5f, 0}, true}}) {
    DropAndOpenCardAnimation drop(card, {}, {}, nullptr, 0, nullptr, c.extra);
    EXPECT_EQ(dynamic_cast<DropCardThroughLockAnimation*>(drop.drop().get()) != nullptr, c.throughLock)
        << c.extra.x << "," << c.extra.y;
    // Holds in both cases, so the flight through a lock is also a DropCardAnimation, and code
    // handling plain drops can handle it too.
    EXPECT_NE(dynamic_cast<DropCardAnimation*>(drop.drop().get()), nullptr);
  }
  CardAnimationConfigs::SetMode(CardAnimationMode::Instant);
}

TEST_F(LockDrop, TheCardThatOpensALockPassesThroughItOnItsWayToTheOpenDeck) {
  ViewRound& round = Start(ReadMechanicLevel("lock_1"));
  ASSERT_TRUE(round.started);
  int lockDrops = 0;
  for (int guard = 0; guard < 40 && !round.driver->Table().Cleared(); ++guard) {
    CardPtr next = NextCard(round);
    ASSERT_TRUE(next);
    // Read before the tap, because the move itself takes the card off the field.
    const bool fromField = round.storage().HasCardID(next->Model()->id, TypesOfCardPlaces::FIELD);
    std::vector<Platform::Vector3> path;
    const int64_t logged = round.driver->actionManager().GetActionsCount();
    ASSERT_TRUE(TapWatched(round, next, [&](int) { path.push_back(next->WorldPosition()); }));
    // Draws from the deck are played as part of the walk but have no drop to examine.
    if (!fromField) continue;
    std::shared_ptr<BaseAction> drop;
    for (int64_t i = logged; i < round.driver->actionManager().GetActionsCount(); ++i)
      if (auto a = round.driver->actionManager().GetActionAt(i); a && a->type == CardActionTypes::DROP_CARD_FROM_FIELD) drop = a;
    ASSERT_TRUE(drop);
    EXPECT_NEAR(path.back().x, round.screen()->layers()->openDeck->origin.x, 1e-3f) << "it lands on the open deck";
    EXPECT_NEAR(path.back().y, round.screen()->layers()->openDeck->origin.y, 1e-3f);
    EXPECT_FLOAT_EQ(next->RotationZ(), 0.0f);
    // A drop without feature data, or with that of another mechanic, opened no lock; its landing
    // has been checked above and it is not counted.
    if (!drop->featureActionInfo || drop->featureActionInfo->MechanicsType != Mechanics::LOCK) continue;
    ++lockDrops;
    const Platform::Vector3 lock(drop->featureActionInfo->Position.x, drop->featureActionInfo->Position.y, 0);
    // The path holds one point per frame, so the nearest point need not lie exactly on the lock;
    // the 0.35 below leaves room for the gap between two frames.
    float nearest = 1e9f;
    for (const auto& p : path) nearest = std::min(nearest, Distance2D(p, lock));
    EXPECT_LT(nearest, 0.35f) << "card " << next->Model()->id << " passed through the lock it opened";
  }
  // Without this count the check inside the loop could pass by never having met a lock.
  EXPECT_EQ(lockDrops, 2) << "both locks of the level were opened by a drop";
  EXPECT_TRUE(round.driver->Table().Cleared());
}

// ---- the multirank flip ----------------------------------------------------------------------------

TEST_F(MultirankFlip, TheFaceKeepsItsRankWhileTheFlipPlaysAndAnUndoShowsTheRankAtOnce) {
  ViewRound& round = Start(ReadMechanicLevel("multirank_1"));
  ASSERT_TRUE(round.started);
  auto card = std::dynamic_pointer_cast<MultirankCard>(round.storage().GetCardByCardID(9));
  ASSERT_TRUE(card);
  ASSERT_TRUE(card->IsOpen());
  const CARD_RANK start = card->Model()->cardValue->rank;  // a jack, stepping down
  // The two readers are called afresh each time: one gives the rank the model plays by, the other
  // the rank the face shows. The gap between them is what this case watches.
  auto rank = [&] { return card->Model()->cardValue->rank; };
  auto face = [&] { return card->FaceValue()->rank; };

  CardPtr top;
  ASSERT_TRUE(round.storage().TryGetLastCard(TypesOfCardPlaces::DECK, top));
  round.screen()->TouchCard(top);  // a draw is a step
  round.driver->StepFrames(2);
  EXPECT_EQ(rank(), GameRules::GetNeighborIsLower(start)) << "the rank stepped when the draw was made";
  EXPECT_EQ(face(), start) << "the face shows the old rank while the flip plays";
  EXPECT_EQ(card->FlipsRunning(), 1);
  // The cast cuts off a part frame and the two extra frames make up for it: a flip of 0.32 s would
  // give 6 + 2 = 8 frames, or 0.4 s.
  round.driver->StepFrames(static_cast<int>(MultirankFlipView::kFlipSeconds / 0.05f) + 2);
  EXPECT_EQ(face(), rank()) << "the new rank shows once the flip has played";
  EXPECT_EQ(card->FlipsRunning(), 0);
  ASSERT_TRUE(round.driver->Settle());

  // No frame is stepped by the case between the undo and the checks, so a face waiting for another
  // flip would still show the stepped rank.
  round.Undo();
  EXPECT_EQ(rank(), start);
  EXPECT_EQ(face(), start) << "the undone rank shows at once";
}

TEST_F(MultirankFlip, TwoQuickStepsFlipTwiceAndTheFaceShowsTheLastRankWhenBothHaveEnded) {
  ViewRound& round = Start(ReadMechanicLevel("multirank_1"));
  ASSERT_TRUE(round.started);
  auto card = std::dynamic_pointer_cast<MultirankCard>(round.storage().GetCardByCardID(9));
  const CARD_RANK start = card->Model()->cardValue->rank;
  CardPtr top;
  ASSERT_TRUE(round.storage().TryGetLastCard(TypesOfCardPlaces::DECK, top));
  round.screen()->TouchCard(top);
  round.driver->StepFrames(2);
  // The top is looked up again because the first draw has taken the former one. Two frames after
  // it the first flip is still running, so the second overlaps it.
  ASSERT_TRUE(round.storage().TryGetLastCard(TypesOfCardPlaces::DECK, top));
  round.screen()->TouchCard(top);
  round.driver->StepFrames(1);
  EXPECT_EQ(card->FlipsRunning(), 2);
  EXPECT_EQ(card->FaceValue()->rank, start) << "the face waits for both flips";
  // From a jack, two steps down are ten and then nine; the face must go to nine without stopping
  // at ten.
  const CARD_RANK twoDown = GameRules::GetNeighborIsLower(GameRules::GetNeighborIsLower(start));
  EXPECT_EQ(card->Model()->cardValue->rank, twoDown);
  ASSERT_TRUE(round.driver->Settle());
  // One more second on top of settling, so the case does not depend on Settle waiting for the
  // flips.
  round.driver->StepFrames(20);
  EXPECT_EQ(card->FlipsRunning(), 0);
  EXPECT_EQ(card->FaceValue()->rank, twoDown);
}

TEST_F(MultirankFlip, WithoutAFlipToPlayTheFaceFollowsTheRankAtOnce) {
  // In instant mode the face must not be left waiting for the end of a flip that never runs.
  ViewRound& round = Start(ReadMechanicLevel("multirank_1"), 1, CardAnimationMode::Instant);
  ASSERT_TRUE(round.started);
  auto card = std::dynamic_pointer_cast<MultirankCard>(round.storage().GetCardByCardID(9));
  ASSERT_TRUE(round.driver->TapDeck().delivered());
  EXPECT_EQ(card->FaceValue()->rank, card->Model()->cardValue->rank);
  EXPECT_EQ(card->FlipsRunning(), 0);
}

// ---- the basket ---------------------------------------------------------------------------------------

TEST_F(BasketClips, TheHeldCardOpensAMomentAfterTheDropBegins) {
  ViewRound& round = Start(ReadMechanicLevel("basket_2"));
  ASSERT_TRUE(round.started);
  ASSERT_TRUE(round.driver->TapCard(1).delivered());
  // A full second lets the first card's own clips end, so the turning measured below belongs to
  // the second tap.
  round.driver->StepFrames(20);
  CardPtr held = round.storage().GetCardByCardID(10);
  ASSERT_FALSE(held->IsOpen());
  const float delay = CardAnimationConfigs::Current().OpeningOfCard.DelayByBasket;
  // A plain opening turns by the second frame, 0.1 s after the tap; a delay no longer than that
  // could not be told from it.
  ASSERT_GT(delay, 0.1f);
  int turnedAt = -1;
  ASSERT_TRUE(TapWatched(round, round.storage().GetCardByCardID(2), [&](int frame) {
    // Keeps the first frame in which the rotation has fallen by more than 0.5 below the closed
    // value, so rounding noise does not count as turning.
    if (turnedAt < 0 && held->FlipRotationY() < BaseCard::ROTATION_OF_CLOSED_STATE - 0.5f) turnedAt = frame;
  }));
  EXPECT_TRUE(held->IsOpen()) << "the full basket freed and opened its card";
  ASSERT_GE(turnedAt, 0);
  // A plain opening starts turning on the second frame; this one waits for the basket.
  EXPECT_GE((turnedAt + 1) * 0.05f, delay - 1e-4f) << "it began to turn " << (turnedAt + 1) * 0.05f << " s after the drop";
  // Frame 0 ends 0.05 s after the tap, hence the + 1: a turn first seen in frame 5 began by 0.30
  // s. The upper limit grants three frames beyond the delay.
  EXPECT_LE((turnedAt + 1) * 0.05f, delay + 0.15f);
}

TEST_F(BasketClips, ATapOnAClosedBasketRocksItAndReachesNoCardAndAnOpenBasketTakesNone) {
  ViewRound& round = Start(ReadMechanicLevel("basket_2"));
  ASSERT_TRUE(round.started);
  round.driver->StepFrames(20);
  auto* view = round.View<BasketMechanicsView>(Mechanics::BASKET);
  ASSERT_NE(view, nullptr);
  BasketView* basket = view->BasketOf(11);
  ASSERT_NE(basket, nullptr);
  ASSERT_TRUE(basket->TakesTouches());
  // Input takes screen points, so the world position goes through the main camera; without one it
  // is used as it stands. The frame between press and release lets the press be handled before the
  // pointer goes up.
  auto touch = [&](Platform::Vector3 world) {
    auto* camera = Platform::Camera::main();
    const Platform::Vector3 p = camera ? camera->WorldToScreenPoint(world) : world;
    auto& input = Platform::Input::Current();
    input.PointerDown(0, Platform::Vector2(p.x, p.y));
    round.driver->StepFrames(1);
    input.PointerUp(0, Platform::Vector2(p.x, p.y));
  };
  const int64_t logged = round.driver->actionManager().GetActionsCount();
  touch(round.storage().GetCardByCardID(11)->WorldPosition());
  EXPECT_EQ(basket->Touches(), 1) << "the touch went to the basket over the card";
  EXPECT_EQ(round.driver->actionManager().GetActionsCount(), logged) << "and to no card";
  // The basket swings, so a single frame could catch it near upright; the largest tilt to either
  // side over four frames is kept.
  float tilt = 0;
  for (int i = 0; i < 4; ++i) {
    round.driver->StepFrames(1);
    tilt = std::max(tilt, std::fabs(basket->Tilt()));
  }
  EXPECT_GT(tilt, 2.0f) << "the basket rocks";
  round.driver->StepFrames(10);
  EXPECT_FALSE(basket->TouchClipPlaying());
  EXPECT_NEAR(basket->Tilt(), 0.0f, 0.01f) << "and settles upright";

  // Once its item is in, the basket opens, leaves its card and takes no touch any more.
  for (int guard = 0; guard < 30 && !basket->ShowsOpen(); ++guard) {
    ASSERT_TRUE(KnowingStep(round));
    round.driver->StepFrames(20);
  }
  ASSERT_TRUE(basket->ShowsOpen());
  EXPECT_FALSE(basket->TakesTouches());
  touch(round.storage().GetCardByCardID(11)->WorldPosition());
  // The count still stands at 1 from the first tap, so the open basket did not take this second
  // one.
  EXPECT_EQ(basket->Touches(), 1);
}

// ---- the bee -----------------------------------------------------------------------------------------

TEST_F(BeeOverlay, TheBeeFliesOverEveryCardAndLandsUnderItsView) {
  ViewRound& round = Start(ReadMechanicLevel("bee_1"));
  ASSERT_TRUE(round.started);
  auto* view = round.View<BeeMechanicsView>(Mechanics::BEE);
  ASSERT_NE(view, nullptr);
  Platform::SceneObject* overlay = round.screen()->topOverlay();
  ASSERT_NE(overlay, nullptr);
  auto* group = overlay->GetComponent<Platform::SortingGroup>();
  ASSERT_NE(group, nullptr);
  // Above every order a card of the round is drawn at, those flying to the open deck too.
  for (const auto& card : round.storage().GetCards(TypesOfCardPlaces::FIELD))
    EXPECT_LT(card->GetOrderIndex(), group->sortingOrder());
  // The margin of 1000 leaves room for the order numbers to grow with further cards on the open
  // deck before they could reach the bee's group.
  EXPECT_LT(CardsOrderInLayerManager::Instance().GetNextOrderInOpenDeckLayer() + 1000, group->sortingOrder());
  BeeView* bee = view->beeView();
  EXPECT_EQ(bee->gameObject().parent(), &view->gameObject()) << "at rest under its view";

  const Platform::Vector3 from = bee->gameObject().transform().position();
  const Platform::Vector3 to = round.storage().GetCardByCardID(6)->WorldPosition();
  // The flight is built and started by the case itself, outside a card move, so its progress is
  // read from Completed and not from the round being quiet.
  auto flight = std::make_shared<BeeFlyOnCardAnimation>(Platform::SceneObject::HandleOf(view), overlay->handle(), from, to);
  flight->Start();
  round.driver->StepFrames(2);
  EXPECT_EQ(bee->gameObject().parent(), overlay) << "over the table while it flies";
  EXPECT_GT(Distance2D(bee->gameObject().transform().position(), from), 0.01f) << "where it was, kept in the move";
  // Together with the check above this bounds the bee between its start and its goal. A move to
  // the overlay that lost its world position could throw it outside these limits.
  EXPECT_LT(Distance2D(bee->gameObject().transform().position(), from), Distance2D(from, to) + 1e-3f);
  // Up to 60 frames, or 3 s; the check after the loop fails if the flight has not ended by then.
  for (int i = 0; i < 60 && !flight->Completed(); ++i) round.driver->StepFrames(1);
  ASSERT_TRUE(flight->Completed());
  EXPECT_EQ(bee->gameObject().parent(), &view->gameObject()) << "home under its view once landed";
  EXPECT_NEAR(bee->gameObject().transform().position().x, to.x, 1e-3f);

  // The fly-away and its undo go over the table the same way.
  auto away = std::make_shared<BeeFlyAwayAnimation>(Platform::SceneObject::HandleOf(view), overlay->handle(), to);
  away->Start();
  round.driver->StepFrames(2);
  EXPECT_EQ(bee->gameObject().parent(), overlay);
  for (int i = 0; i < 60 && !away->Completed(); ++i) round.driver->StepFrames(1);
  EXPECT_EQ(bee->gameObject().parent(), &view->gameObject());
  // Both animations were made by this case, so it also ends them, while the round and the view
  // they point to are still alive.
  flight->Destroy();
  away->Destroy();
}

}  // namespace
}  // namespace Tillbrook::Game
