// The view-free parts of the board's screen: the dice turned to the turn's faces, the recorded
// throws and their memory, the shadows, the leaderboard strip's move, and where the walk's end waits.
#include <gtest/gtest.h>

#include <set>

#include "DicesBoardTestSupport.h"
#include "events/dice/DiceThrow.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

using namespace DicesTesting;

// A recorded end turn for each face on top (the turn about the vertical changes nothing on top).
const std::vector<std::pair<Platform::Vector3, int32_t>> kEndTurns = {
    {{0, 0, 0}, 1},   {{90, 30, 0}, 2},  {{0, 200, 90}, 3}, {{0, 0, -90}, 4},
    {{-90, 0, 0}, 5}, {{180, 45, 0}, 6}, {{450, 0, 0}, 2},  {{0, 300, -270}, 3},
};

// The turns include angles beyond one circle, which must end like their short form: 450 about x is
// 90 and shows face 2, -270 about z is 90 and shows face 3.
TEST(DiceThrow, EachEndTurnOfARecordingBringsItsFaceOnTop) {
  for (const auto& [degrees, face] : kEndTurns)
    EXPECT_EQ(GameDice::FaceOnTop(DiceTurn::Euler(degrees)), face) << degrees.x << " " << degrees.y << " " << degrees.z;
}

TEST(DiceThrow, TheInnerTurnRemapsTheRecordedFaceToTheWantedOneForEveryPair) {
  // Every recorded end (face on top) against every wanted face: the die ends with the wanted one up.
  for (const auto& [degrees, recorded] : kEndTurns)
    for (int32_t wanted = 1; wanted <= 6; ++wanted) {
      // A new die for each pair, so no inner turn is left over from the pair before.
      GameDice die;
      // The wanted face comes first and the recorded one second. Both are plain integers, so a
      // swapped call would compile and show a wrong face.
      die.SetResult(wanted, recorded);
      // The order of the product matters: the inner turn acts first, in the die's own frame, and
      // brings the wanted face to where the recorded one sat. The recorded turn then carries that
      // spot to the top, so the recorded motion itself stays untouched.
      EXPECT_EQ(GameDice::FaceOnTop(DiceTurn::Euler(degrees) * die.content()), wanted)
          << "recorded " << recorded << " wanted " << wanted;
    }
}

TEST(DiceThrow, TheBoardsRecordingsEndOnTheFacesTheyNameAndThePlayerLandsOnTheResults) {
  DiceThrowAnimationConfig config = DiceThrowAnimationConfig::Recorded();
  // More recordings than the skip count are needed, otherwise the memory of the last throws does
  // not apply and the same one may come twice running.
  ASSERT_GT(config.throws().size(), static_cast<size_t>(DiceThrowAnimationConfig::CLIPS_SKIP_COUNT));
  for (const DiceThrowAnimationData& t : config.throws()) {
    SCOPED_TRACE(t.clip.name);
    // Sampled at the clip's full length, the die's resting pose. A recording whose named side
    // differs from this pose would make the inner turn start from the wrong face.
    EXPECT_EQ(GameDice::FaceOnTop(DiceTurn::Euler(t.clip.Sample(0, t.clip.length).degrees)), t.Dice1ResultSide);
    EXPECT_EQ(GameDice::FaceOnTop(DiceTurn::Euler(t.clip.Sample(1, t.clip.length).degrees)), t.Dice2ResultSide);
    // Doubles and mixed pairs both appear; a mix-up of the two dice would go unnoticed with
    // doubles alone.
    for (auto [first, second] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {6, 6}, {2, 5}, {4, 3}}) {
      DiceThrowPlayer player;
      ASSERT_TRUE(player.PlayThrow(t, first, second));
      EXPECT_TRUE(player.IsPlaying());
      // Advances a second past the end: the player must stop there and hold the final pose, not
      // run beyond the recording.
      player.Advance(t.clip.length + 1);
      EXPECT_FALSE(player.IsPlaying());
      // The shown turn already includes the inner turn, so it gives the thrown result and not the
      // recorded side.
      EXPECT_EQ(GameDice::FaceOnTop(player.shown()[0].turn), first);
      EXPECT_EQ(GameDice::FaceOnTop(player.shown()[1].turn), second);
      EXPECT_NEAR(player.shown()[0].position.y, 0, 1e-5) << "at rest on the board";
    }
  }
}

TEST(DiceThrow, ARecordingWithoutItsFirstFacePlaysNothing) {
  // Copied by value, because the config it is taken from is a temporary that is gone after this
  // statement.
  DiceThrowAnimationData broken = DiceThrowAnimationConfig::Recorded().throws().front();
  // Faces run from 1 to 6, so 0 names none and there is nothing to remap from. The throw must be
  // refused before playing starts.
  broken.Dice1ResultSide = 0;
  DiceThrowPlayer player;
  EXPECT_FALSE(player.PlayThrow(broken, 3, 4));
  EXPECT_FALSE(player.IsPlaying());
}

TEST(DiceThrow, NoneOfTheLastFourThrowsRepeatsWithMoreThanFourRecordedAndTheyRepeatFreelyWithFewer) {
  Platform::RandomGenerator random(7);
  DiceThrowAnimationConfig five;
  // Only the names are used here, so the clips carry no motion.
  for (int i = 0; i < 5; ++i) five.AddAnimation(DiceClip{"c" + std::to_string(i), 1, {}}, 1, 1);
  std::vector<std::string> played;
  for (int i = 0; i < 40; ++i) {
    const DiceThrowAnimationData* t = five.GetRandomAnimation(random);
    ASSERT_NE(t, nullptr);
    played.push_back(t->clip.name);
    EXPECT_LE(five.skipped().size(), static_cast<size_t>(DiceThrowAnimationConfig::CLIPS_SKIP_COUNT));
  }
  // Slides over every run of five throws in a row; a set of five names means that none repeated
  // within it.
  for (size_t i = 0; i + 5 <= played.size(); ++i) {
    const std::set<std::string> window(played.begin() + static_cast<std::ptrdiff_t>(i),
                                       played.begin() + static_cast<std::ptrdiff_t>(i + 5));
    EXPECT_EQ(window.size(), 5u) << "throws " << i << " to " << i + 4;
  }
  // After five throws the last four are set aside, which leaves only the first one to draw. From
  // then on the order is a fixed cycle.
  EXPECT_EQ(played[5], played[0]) << "with five recorded the sixth throw is the first again";

  // Setting four aside out of four would leave nothing to draw, so with this few the memory stays
  // empty.
  DiceThrowAnimationConfig four;
  for (int i = 0; i < 4; ++i) four.AddAnimation(DiceClip{"c" + std::to_string(i), 1, {}}, 1, 1);
  std::set<std::string> seen;
  bool repeated = false;
  std::string last;
  for (int i = 0; i < 60; ++i) {
    const std::string name = four.GetRandomAnimation(random)->clip.name;
    // The last name starts empty, so the first throw cannot count as a repeat. With even draws,
    // sixty throws without one have a chance of about (3/4)^59, far below one in a million.
    repeated = repeated || name == last;
    last = name;
    EXPECT_TRUE(four.skipped().empty());
  }
  EXPECT_TRUE(repeated) << "four or fewer repeat freely";
  // With nothing recorded the answer is null, which a caller must check before reading the clip.
  EXPECT_EQ(DiceThrowAnimationConfig{}.GetRandomAnimation(random), nullptr);
}

TEST(DiceThrow, AShadowShrinksAndFadesAsItsDieRises) {
  const DicesShadowContainer shadows;
  struct Case {
    float height, scale, alpha;
  };
  // Scale and alpha change linearly from height 0 to 3 and are held beyond both ends. At 1.5, half
  // way, the scale is (1.3 + 1) / 2 = 1.15 and the alpha (1 + 0.4) / 2 = 0.7; height 6 looks like
  // 3, and -1 like 0.
  for (const Case& c : std::vector<Case>{{0, 1.3f, 1}, {3, 1, 0.4f}, {6, 1, 0.4f}, {1.5f, 1.15f, 0.7f}, {-1, 1.3f, 1}}) {
    const DiceShadowLook look = shadows.GetScaleByHeight(c.height, 0);
    EXPECT_NEAR(look.scale, c.scale, 1e-5) << c.height;
    EXPECT_NEAR(look.alpha, c.alpha, 1e-5) << c.height;
  }
}

TEST(DiceThrow, TheCameraShowsTheBoardAsADiamond) {
  DicesIsometricCamera camera;
  camera.SetScreen(2 * DicesIsometricCamera::kOrthographicSize, {0, 0});
  // The four points are the corners of a flat square around the origin. Its sides come out level
  // and its near and far corners in one column only if the camera looks along the diagonal on
  // which x and z grow together.
  const Platform::Vector2 left = camera.ToScreen({-1, 0, 1}), right = camera.ToScreen({1, 0, -1});
  const Platform::Vector2 near = camera.ToScreen({-1, 0, -1}), far = camera.ToScreen({1, 0, 1});
  EXPECT_NEAR(left.y, right.y, 1e-4) << "the side corners level";
  EXPECT_NEAR(near.x, far.x, 1e-4) << "the near and far corners one above the other";
  EXPECT_LT(near.y, far.y);
  EXPECT_LT(camera.Depth({-1, 0, -1}), camera.Depth({1, 0, 1})) << "the near corner is nearer";
  EXPECT_GT(camera.ToScreen({0, 1, 0}).y, camera.ToScreen({0, 0, 0}).y) << "up is up";
}

LeaderboardItemData DicesScreenModelRow(int32_t place, int32_t points, const std::string& name, bool player = false) {
  LeaderboardItemData r;
  r.Place = place;
  r.Points = points;
  r.Name = name;
  r.IsPlayer = player;
  return r;
}

TEST(DicesStrip, ThePlayersPlateMovesFromItsOldSlotToItsNewOnePastThePlatesBetween) {
  // He was shown seventh with 40 points; now he is third.
  std::vector<LeaderboardItemData> rows;
  const char* names[] = {"Ada", "Bea", "Cai", "Dan", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jon", "Kim"};
  // Places skip 3, which is left for the player: Ada and Bea are 1 and 2, Cai to Kim 4 to 12. He
  // is added last and with fewer points than anyone, so his slot can only come from sorting by
  // place.
  for (int i = 0; i < 11; ++i) rows.push_back(DicesScreenModelRow(i < 2 ? i + 1 : i + 2, 500 - 10 * i, names[i]));
  rows.push_back(DicesScreenModelRow(3, 300, "me", true));
  const auto shown = StripMove::RowsToShow(rows);
  ASSERT_EQ(shown.size(), 12u);
  // Places count from 1, slots from 0. At place 7 the six rivals placed 1, 2, 4, 5, 6 and 7 stand
  // before him, Fay sharing the place but ahead by name, so his old slot is 6. Moving to slot 2 he
  // passes Cai, Dan, Eve and Fay.
  const StripMove move = StripMove::Plan(shown, 7, 40);
  EXPECT_EQ(move.newIndex, 2);
  EXPECT_EQ(move.oldIndex, 6);
  EXPECT_TRUE(move.Moves());
  EXPECT_EQ(move.Passed(), 4);
  // At the start every plate stands where it stood: the player in slot 6, the four he passes one
  // slot higher than they end; at the end each is in its new slot.
  EXPECT_FLOAT_EQ(move.SlotOf(2, 0), 6);
  for (int32_t i = 3; i <= 6; ++i) EXPECT_FLOAT_EQ(move.SlotOf(i, 0), static_cast<float>(i - 1)) << i;
  for (int32_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(move.SlotOf(i, 1), static_cast<float>(i)) << i;
  for (int32_t i : {0, 1, 7, 11}) EXPECT_FLOAT_EQ(move.SlotOf(i, 0.5f), static_cast<float>(i)) << "not passed: " << i;
  // Half way the player has passed the plates behind his middle slot and not those ahead.
  EXPECT_FLOAT_EQ(move.SlotOf(2, 0.5f), 4);
  // At half time he is at 6 + (2 - 6) / 2 = 4. Fay started in slot 5, now behind him, and has
  // dropped to 6; Cai started in slot 2, still ahead, and has not moved yet.
  EXPECT_FLOAT_EQ(move.SlotOf(6, 0.5f), 6) << "passed";
  EXPECT_FLOAT_EQ(move.SlotOf(3, 0.5f), 2) << "still ahead";
  // A fall moves the other way (shown first with Ada, after her by name); an unchanged place, or a
  // first showing, does not move.
  const StripMove fall = StripMove::Plan(shown, 1, 900);
  EXPECT_EQ(fall.oldIndex, 1);
  EXPECT_EQ(fall.newIndex, 2);
  // Bea, at index 1, is the one plate that passes him: she starts in slot 2 and rises to 1 as he
  // drops from 1 to 2.
  EXPECT_FLOAT_EQ(fall.SlotOf(1, 0), 2);
  EXPECT_FLOAT_EQ(fall.SlotOf(1, 1), 1);
  EXPECT_FALSE(StripMove::Plan(shown, 3, 300).Moves());
  // An old place of 0 means he was never shown, so there is no slot to start from.
  EXPECT_FALSE(StripMove::Plan(shown, 0, 0).Moves());
}

TEST(DicesStrip, WithFewScoringCompetitorsTheTenBestPlacedShow) {
  std::vector<LeaderboardItemData> rows;
  // Fourteen rivals take places 2 to 15, and only the first three have points.
  for (int i = 0; i < 14; ++i) rows.push_back(DicesScreenModelRow(i + 2, i < 3 ? 50 : 0, "bot" + std::to_string(100 + i)));
  rows.push_back(DicesScreenModelRow(1, 60, "me", true));
  const auto shown = StripMove::RowsToShow(rows);
  // The player and ten rivals: places 2 to 11 follow his first, and 12 to 15 are left out.
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_TRUE(shown.front().IsPlayer);
  EXPECT_EQ(shown.back().Place, 11);
}

TEST(DicesTurn, OnTheBoardsScreenTheWalksEndWaitsBehindItsLastStep) {
  Board b;
  b.config = Fixed(5);
  // A throw is paid in tickets, so he needs a balance before it can succeed.
  b.Record().currentCollectedCurrency = 100;
  DicesFieldViewHooks hooks;
  hooks.fieldQueue = true;
  std::vector<std::string> field;
  // The listener reports only actions added after it, so it must be in place before the throw
  // queues the walk.
  b.queue.AddListenerOfAdding<DicesFieldAction>([&](const ActionManager::ActionPtr& a) { field.push_back(a->Type()); });
  // Built by hand so that it gets the hooks with the field's own queue switched on.
  b.field = std::make_unique<DicesFieldManager>(b.Services(), b.config, hooks);
  b.field->Show();
  ASSERT_TRUE(b.field->DiceThrow());
  // Counted before anything plays: the throw queues the whole walk at once, and the end is held
  // back by its position in the queue.
  ASSERT_EQ(field.size(), 11u);
  EXPECT_EQ(field.back(), FXAction::TIME_INTERVAL_CALLBACK) << "on the field's own queue, after the steps";
  b.Play();
  EXPECT_FALSE(b.field->ButtonsLocked()) << "the turn completes";
}

}  // namespace
}  // namespace Tillbrook::Game
