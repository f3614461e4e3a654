// The loading cover's choice of panels and its minimum time, and its show and hide.
#include <gtest/gtest.h>

#include <optional>

#include "FrameworkTestSupport.h"
#include "ui/framework/LoadingScreenCover.h"

namespace FrameworkTest {
namespace {

using Cover = LoadingScreenCover;
using BT = Cover::HINT_BACKSTAGE_TYPE;
using GH = Cover::GAME_HINT;

// A new World for each test means new preferences, so the stored hint position does not carry over
// from one test to the next.
class LoadingCoverTest : public ::testing::Test {
 protected:
  World w;
};

TEST_F(LoadingCoverTest, BackstageHintAndMinimumTimeFollowTheScenes) {
  struct Case {
    std::optional<std::string> from;
    std::string to;
    int bet, played;
    BT back;
    GH hint;  // NONE also for "no hint"
    float minTime;
  };
  // The order of the rows matters, because picking a hint moves a stored position. The first row
  // takes STARS and the second STREAK_4, although both go to the same scene. The last two rows
  // both give STARS, so those destinations do not follow the round's order.
  const Case cases[] = {
      {"RadevoLevelMap", "RadevoGameScene", 2, 0, BT::CURTAINS_X2, GH::STARS, 2},
      {"RadevoLevelMap", "RadevoGameScene", 7, 0, BT::NONE, GH::STREAK_4, 2},
      {"RadevoGameScene", "RadevoLevelMap", 1, 1, BT::NARRATIVE, GH::NONE, 0},
      {"RadevoGameScene", "RadevoLevelMap", 1, 2, BT::BUSHES, GH::NONE, 0},
      {"DicesScene", "RadevoLevelMap", 1, 0, BT::CURTAINS, GH::NONE, 0},
      {"PvpGameScene", "RadevoLevelMap", 1, 0, BT::PVP_RESULT, GH::NONE, 2},
      {"RadevoLevelMap", "PvpGameScene", 1, 0, BT::PVP_START, GH::NONE, 2},
      {"RadevoLevelMap", "DecorScene", 1, 0, BT::BUSHES, GH::STARS, 0},
      {"RadevoLevelMap", "Elsewhere", 1, 0, BT::NONE, GH::STARS, 0},
  };
  for (const Case& c : cases) {
    Cover::PlayerFacts facts;
    // The facts are functions, not values. They capture the row by reference, which holds because
    // they are used within the same pass of the loop.
    facts.bet = [&c] { return c.bet; };
    facts.playedLevels = [&c] { return c.played; };
    EXPECT_EQ(Cover::GetBackstageByScene(c.from, c.to, facts), c.back) << c.from.value_or("-") << " -> " << c.to;
    EXPECT_EQ(Cover::GetRandomHint(c.from, c.to), c.hint) << c.from.value_or("-") << " -> " << c.to;
    EXPECT_EQ(Cover::GetMinTimeForCover(c.from, c.to), c.minTime) << c.from.value_or("-") << " -> " << c.to;
  }
}

TEST_F(LoadingCoverTest, TheRoundsHintsComeInOrderFirstAndAtRandomAfter) {
  std::vector<GH> shown;
  // Four calls use up the four ordered hints and leave the stored position at 4, one past the last
  // index.
  for (int i = 0; i < 4; ++i) shown.push_back(Cover::GetRandomHint(std::string("RadevoLevelMap"), "RadevoGameScene"));
  EXPECT_EQ(shown, (std::vector<GH>{GH::STARS, GH::STREAK_4, GH::STREAK_5, GH::STREAK_6}));
  EXPECT_EQ(Preferences::GetInt(Cover::SCREEN_COVER_GAME_HINT_INDEX), 4);
  // From here the pick is random, so the test checks membership over 20 draws and not a fixed
  // sequence.
  for (int i = 0; i < 20; ++i) {
    const GH h = Cover::GetRandomHint(std::string("RadevoLevelMap"), "RadevoGameScene");
    EXPECT_TRUE(h == GH::STARS || h == GH::STREAK_4 || h == GH::STREAK_5 || h == GH::STREAK_6);
  }
  EXPECT_EQ(Preferences::GetInt(Cover::SCREEN_COVER_GAME_HINT_INDEX), 4) << "stays at the end of the order";
  // A negative position must neither be used as an index nor be corrected: the call still returns,
  // and -3 stays stored.
  Preferences::SetInt(Cover::SCREEN_COVER_GAME_HINT_INDEX, -3);
  Cover::GetRandomHint(std::string("RadevoLevelMap"), "RadevoGameScene");
  EXPECT_EQ(Preferences::GetInt(Cover::SCREEN_COVER_GAME_HINT_INDEX), -3) << "an odd position is left as it is";
}

// A cover with a single backstage panel, the bushes, and no hint panels, so that the fallbacks for
// missing panels can be seen.
class CoverShowTest : public LoadingCoverTest {
 protected:
  void SetUp() override {
    auto root = Platform::SceneObject::Create("Cover");
    cover = root->AddComponent<Cover>();
    auto bushes = Platform::SceneObject::Create("Bushes", root.get());
    back = bushes->AddComponent<LoadingScreenCoverComponent>();
    back->CanvasScalerMatch = 0.25f;
    // Starts inactive, so that an active panel later proves that the cover switched it on.
    bushes->SetActive(false);
    cover->backs_[BT::BUSHES] = Platform::SceneObject::HandleOf(back);
  }
  Cover* cover = nullptr;
  LoadingScreenCoverComponent* back = nullptr;
};

TEST_F(CoverShowTest, TheFirstSwitchOfARunShowsNoPanel) {
  bool called = false;
  // With no scene to come from, the callback runs inside StartRoutine; no frame is stepped before
  // the checks.
  cover->StartRoutine(cover->Show(std::nullopt, "RadevoLevelMap", nullptr, [&] { called = true; }));
  EXPECT_TRUE(called);
  EXPECT_FALSE(cover->showing());
  EXPECT_FALSE(back->gameObject().activeSelf());
}

// Without the mend the lookup of the missing hint panel throws in the show routine: the cover never
// calls back and the switch hangs.
TEST_F(CoverShowTest, AMissingHintPanelShowsTheCoverWithoutItAndAWarning) {
  Platform::LogCapture capture;
  bool up = false;
  // This switch asks for a curtain backstage and, with fresh preferences, for the STARS hint.
  // Neither has a panel here: the backstage is replaced by the bushes, while the hint is dropped
  // with a warning.
  cover->StartRoutine(cover->Show(std::string("RadevoLevelMap"), "RadevoGameScene", nullptr, [&] { up = true; }));
  w.Step(3);
  EXPECT_TRUE(up);
  EXPECT_TRUE(cover->showing());
  EXPECT_EQ(cover->currentHint(), nullptr);
  EXPECT_TRUE(back->gameObject().activeSelf()) << "bushes stand in for the missing curtains";
  EXPECT_TRUE(capture.Contains("no panel for the hint STARS"));
  bool down = false;
  cover->StartRoutine(cover->Hide([&] { down = true; }));
  w.Step(3);
  EXPECT_TRUE(down);
  EXPECT_FALSE(cover->showing());
  EXPECT_FALSE(back->gameObject().activeSelf());
}

TEST_F(CoverShowTest, AShowWhileShownCallsBackAtOnceAndChangesNothing) {
  // Passing no callback is allowed. The steps let this first show finish, so the second one meets
  // a cover that is already up.
  cover->StartRoutine(cover->Show(std::string("RadevoLevelMap"), "DecorScene", nullptr, nullptr));
  w.Step(3);
  bool called = false;
  cover->StartRoutine(cover->Show(std::string("RadevoLevelMap"), "DecorScene", nullptr, [&] { called = true; }));
  // Checked without stepping a frame: a caller that asks again must not be left waiting for a
  // second appear.
  EXPECT_TRUE(called);
  EXPECT_EQ(cover->currentBackstage(), back);
}

}  // namespace
}  // namespace FrameworkTest
