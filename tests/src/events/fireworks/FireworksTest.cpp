// The fireworks: the third firework's order of mechanic kinds is a strict weak order in which every
// kind keeps its own place (the kinds missing from the table after all listed ones, by value), the
// count follows the win streak one firework a check, and the badge and the flights pick their
// clips by count and by quadrant.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/fireworks/FireworksViews.h"
#include "events/fireworks/MechanicsPrioritizer.h"

namespace Tillbrook::Game {
namespace {

using M = Mechanics;

TEST(MechanicsPrioritizer, OrdersKindsByTheTableAndTheUnlistedAfterThemByValue) {
  struct Case {
    M x, y;
    int sign;  // of Compare(x, y)
  };
  const Case cases[] = {
      {M::BOMB_CARD, M::MULTIRANK_CARD, -1},
      {M::MULTIRANK_CARD, M::BEE, -1},
      {M::BEE, M::NET_CARD, -1},
      {M::NET_CARD, M::KEYLOCK_CARD, -1},
      {M::KEYLOCK_CARD, M::BASKET, -1},
      {M::BASKET, M::LOCK, -1},
      {M::LOCK, M::DOOR, -1},
      {M::DOOR, M::MAGNET_CARD, -1},
      {M::MAGNET_CARD, M::ONLYSUIT_CARD, -1},
      {M::ONLYSUIT_CARD, M::CURTAINS, -1},
      {M::CURTAINS, M::CURTAINS_RANDOM, -1},
      {M::CURTAINS_RANDOM, M::MOVING_PATTERN, -1},
      {M::MOVING_PATTERN, M::WILD_CARD, -1},
      {M::WILD_CARD, M::REWARD_CARD, -1},
      {M::REWARD_CARD, M::FIREWORKS, -1},
      {M::LOCK, M::LOCK, 0},
      // Unlisted kinds after every listed one, the fireworks included, and among themselves by value.
      {M::FIREWORKS, M::BONUS_CARD, -1},
      {M::BONUS_CARD, M::BOMB_CARD, 1},
      {M::GEMHUNT_TIMER, M::LOCK, 1},
      {M::BONUS_CARD, M::GEMHUNT_TIMER, -1},
      {M::GEMHUNT_TIMER, M::VERTICAL_MOVING_PATTERN, -1},
      {M::VERTICAL_MOVING_PATTERN, M::BONUS_CARD, 1},
      {M::NONE, M::BONUS_CARD, -1},
      {M::GEMHUNT_TIMER, M::GEMHUNT_TIMER, 0},
  };
  const MechanicsPrioritizer p;
  for (const Case& c : cases) {
    const int32_t got = p.Compare(c.x, c.y);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << static_cast<int>(c.x) << " vs " << static_cast<int>(c.y);
    // Antisymmetric: the reverse question has the reverse answer.
    const int32_t back = p.Compare(c.y, c.x);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << static_cast<int>(c.y) << " vs " << static_cast<int>(c.x);
  }
}

TEST(MechanicsPrioritizer, AnOrderedSetOfEveryKindKeepsEachKindInItsPlace) {
  // Unlisted kinds inserted among listed ones must fold none of them away: each special card of
  // a level stays reachable by the third firework.
  std::set<M, MechanicsPrioritizer> kinds;
  for (int32_t v = 18; v >= -1; --v) kinds.insert(static_cast<M>(v));
  const std::vector<M> expected = {M::BOMB_CARD,      M::MULTIRANK_CARD, M::BEE,           M::NET_CARD,
                                   M::KEYLOCK_CARD,   M::BASKET,         M::LOCK,          M::DOOR,
                                   M::MAGNET_CARD,    M::ONLYSUIT_CARD,  M::CURTAINS,      M::CURTAINS_RANDOM,
                                   M::MOVING_PATTERN, M::WILD_CARD,      M::REWARD_CARD,   M::FIREWORKS,
                                   M::NONE,           M::BONUS_CARD,     M::GEMHUNT_TIMER, M::VERTICAL_MOVING_PATTERN};
  EXPECT_EQ(std::vector<M>(kinds.begin(), kinds.end()), expected);
}

TEST(FireworksTargets, TheFirstTwoAimAtPlainCardsAndTheThirdAtASpecialCard) {
  EXPECT_EQ(FireworksMechanicModel::TargetOf(0), FireworksTarget::Regular);
  EXPECT_EQ(FireworksMechanicModel::TargetOf(1), FireworksTarget::Regular);
  EXPECT_EQ(FireworksMechanicModel::TargetOf(2), FireworksTarget::Mechanic);
  EXPECT_STREQ(FireworksMechanicModel::LearningActionOf(M::BASKET), "HIDE_BASKET_RULES");
  EXPECT_EQ(FireworksMechanicModel::KnowledgeOf(M::BOMB_CARD), Knowledge::BOMB_CARD);
  EXPECT_EQ(FireworksMechanicModel::LearningActionOf(M::WILD_CARD), nullptr);
}

TEST(FireworksViews, TheBadgePlaysItsStepByTheCountsAndAFlightByTheCardsQuadrant) {
  using C = FireworksBadgeAnimationController;
  struct Row {
    int32_t from, to;
    std::string clip;
  };
  for (const Row& r : {Row{0, 1, C::UPGRADE_0_1}, Row{1, 2, C::UPGRADE_1_2}, Row{2, 3, C::UPGRADE_2_3}, Row{3, 0, C::RESET_CLIP},
                       Row{2, 1, C::RESET_CLIP}, Row{3, 3, "STATE_3"}, Row{0, 0, "STATE_0"}})
    EXPECT_EQ(C::GetClipByProgress(r.from, r.to), r.clip) << r.from << " -> " << r.to;
  EXPECT_STREQ(FireworksView::GetSegmentAnimation(0.5f, -1), FireworksView::FLY_RIGHT_DOWN);
  EXPECT_STREQ(FireworksView::GetSegmentAnimation(-0.5f, 0), FireworksView::FLY_LEFT_TOP);
  EXPECT_STREQ(FireworksView::GetSegmentAnimation(0, 2), FireworksView::FLY_RIGHT_TOP);
  EXPECT_STREQ(FireworksView::GetSegmentAnimation(-3, -2), FireworksView::FLY_LEFT_DOWN);
}

// The count's rules over a profile of its own.
struct Streak {
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  ActionManager queue;
  bool played = true;
  std::shared_ptr<FireworksManager> manager;
  size_t seen = 0;

  Streak() {
    profile->FireworksUserData = std::make_shared<FireworksUserData>();
    FireworksServices s;
    s.roundPlayedThisSession = [this] { return played; };
    manager = std::make_shared<FireworksManager>(
        std::move(s), [this] { return profile; }, [this] { return &queue; });
    manager->InitParts();
  }
  // The badge updates queued since the last look.
  std::vector<std::pair<int32_t, int32_t>> Widget() {
    std::vector<std::pair<int32_t, int32_t>> out;
    queue.Update();
    for (; seen < static_cast<size_t>(queue.GetActionsCount()); ++seen) {
      const auto a = queue.GetActionAt(static_cast<int64_t>(seen));
      if (a && a->type == FireworksActionTypes::FIREWORKS_UPDATE_WIDGET)
        if (const auto* d = a->DataAs<FireworksUpdateWidgetData>()) out.emplace_back(d->previousAmount, d->currentAmount);
    }
    return out;
  }
  void Win() { profile->SetWinInRowAmount(profile->WinInRowAmount() + 1); }
  void Lose() { profile->SetWinInRowAmount(0); }
  int32_t Count() const { return profile->FireworksUserData->currentWinStreak; }
};

TEST(FireworksCount, EachWonLevelAddsOneUpToThreeAndALossTakesThemAll) {
  Streak s;
  struct Step {
    bool win;
    int32_t count;
  };
  std::vector<std::pair<int32_t, int32_t>> widget;
  for (const Step& step : {Step{true, 1}, Step{true, 2}, Step{true, 3}, Step{true, 3}, Step{false, 0}, Step{true, 1}}) {
    step.win ? s.Win() : s.Lose();
    s.manager->UpdateFireworksState();
    EXPECT_EQ(s.Count(), step.count);
    for (const auto& w : s.Widget()) widget.push_back(w);
  }
  // A win at three still shows the badge's step from 3 to 3.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {3, 0}, {0, 1}};
  EXPECT_EQ(widget, expected);
  s.Lose();
  s.manager->UpdateFireworksState();
  s.Widget();
  // A check that finds no change with none held queues nothing.
  s.manager->UpdateFireworksState();
  EXPECT_TRUE(s.Widget().empty());
}

TEST(FireworksCount, TwoWinsBetweenChecksAddOneAndALevelLeftUnfinishedTakesThemAll) {
  Streak s;
  s.Win();
  s.Win();
  s.manager->UpdateFireworksState();
  EXPECT_EQ(s.Count(), 1) << "one check adds at most one firework";
  // The game closed in a level: no round played this session, the started level still set.
  s.played = false;
  s.profile->SetLastStartedLevel(7);
  s.manager->UpdateFireworksState();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.profile->FireworksUserData->currentWinStreak, 0);
}

}  // namespace
}  // namespace Tillbrook::Game
