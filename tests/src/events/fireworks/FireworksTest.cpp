// The fireworks: the third firework's order of mechanic kinds is a strict weak order in which every
// kind keeps its own place (the kinds missing from the table after all listed ones, by value), the
// count follows the win streak one firework a check, and the badge and the flights pick their
// clips by count and by quadrant; the win dialog's badge plays the count before, its appearing and
// the step into the new count; the first launch waits for the tips other events' parts name, dims
// the table until the launches are over, and the box's coming up reports the level's fireworks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/BaseAction.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/fireworks/FireworksMechanicsView.h"
#include "events/fireworks/FireworksViews.h"
#include "events/fireworks/MechanicsPrioritizer.h"
#include "game/mechanics/MechanicAction.h"
#include "round/mechanics/MechanicsRoundContext.h"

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

TEST(FireworksViews, TheWinDialogsBadgeShowsTheCountBeforeItsAppearingAndTheStepIntoTheNewCount) {
  struct Row {
    int32_t before, after;
    bool win;
    std::vector<std::string> clips;
    int32_t newCount;
  };
  for (const Row& r :
       {Row{0, 1, true, {"STATE_0", "Appear", "Upgrade_0_1"}, 1}, Row{2, 3, true, {"STATE_2", "Appear", "Upgrade_2_3"}, 3},
        // A win at the most keeps three: the state of three again.
        Row{3, 3, true, {"STATE_3", "Appear", "STATE_3"}, 3},
        // A loss puts them out, whatever the badge was told.
        Row{2, 2, false, {"STATE_2", "Appear", "Reset"}, 0}}) {
    EventBadgeInDialogData data;
    data.prevMultiplier = r.before;
    data.newMultiplier = r.after;
    EXPECT_EQ(FireworksBadgeAnimationController::LevelEndClips(data, r.win), r.clips) << r.before << (r.win ? " won" : " lost");
    EXPECT_EQ(data.newMultiplier, r.newCount);
  }
}

// A fireworks model bound to a round without a table: it can launch nothing, so each start of the
// launches ends them at once.
struct BareRound {
  ActionManager queue;
  Platform::Event<const std::string&> steps;
  std::vector<std::pair<bool, const void*>> fades;
  std::vector<std::pair<std::string, int64_t>> sent;
  std::shared_ptr<FireworksMechanicModel> model;

  explicit BareRound(std::vector<std::string> lockActions, bool withSteps = true) {
    FireworksRoundWorld world;
    world.savedCount = [] { return 2; };
    world.lockActions = std::move(lockActions);
    world.learningStepCompleted = withSteps ? &steps : nullptr;
    world.fadeBackground = [this](bool fadeOut, const void* holder) { fades.emplace_back(fadeOut, holder); };
    world.send = [this](const Corvanta::Analytics::HACustomEvent& e) {
      const auto* amount = e.Find("amount");
      sent.emplace_back(e.name(), amount && std::holds_alternative<int64_t>(*amount) ? std::get<int64_t>(*amount) : -1);
    };
    model = std::make_shared<FireworksMechanicModel>(nullptr, std::move(world));
    MechanicsRoundContext context;
    context.actionManager = &queue;
    model->Init(context);
  }
  // The box actions queued so far.
  std::vector<std::shared_ptr<BaseAction>> Boxes() {
    queue.Update();
    std::vector<std::shared_ptr<BaseAction>> out;
    for (int64_t i = 0; i < queue.GetActionsCount(); ++i)
      if (auto a = queue.GetActionAt(i); a && a->type == MechanicActionTypes::FIREWORKS_SHOW_BOX) out.push_back(a);
    return out;
  }
};

TEST(FireworksMechanic, TheFirstLaunchWaitsForTheTipsOtherPartsNameAndDimsTheTableUntilTheLaunchesEnd) {
  BareRound round({"SHOW_SQUIRREL_TIP", "HIDE_SQUIRREL_TIP"});
  EXPECT_EQ(round.model->PendingLearningActions(), (std::vector<std::string>{"SHOW_SQUIRREL_TIP", "HIDE_SQUIRREL_TIP"}));
  round.steps.Invoke("HIDE_BASKET_RULES");
  round.steps.Invoke("SHOW_SQUIRREL_TIP");
  EXPECT_TRUE(round.Boxes().empty()) << "a tip still on screen holds the launch";
  EXPECT_TRUE(round.fades.empty());
  EXPECT_FALSE(round.model->IsFinished());
  round.steps.Invoke("HIDE_SQUIRREL_TIP");
  const auto boxes = round.Boxes();
  ASSERT_EQ(boxes.size(), 1u) << "the last tip's end starts the launches";
  // No card to take: the launches are over at once and the table is lit again.
  EXPECT_TRUE(round.model->IsFinished());
  const std::vector<std::pair<bool, const void*>> fades = {{true, round.model.get()}, {false, round.model.get()}};
  EXPECT_EQ(round.fades, fades);
  EXPECT_FALSE(round.model->HoldsBackgroundFade());
  // The box, come into view, reports the fireworks held, once.
  const auto* box = boxes.front()->DataAs<FireworksShowBoxData>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->fireworksAmount, 2);
  ASSERT_TRUE(box->onShown);
  EXPECT_TRUE(round.sent.empty() || round.sent.back().first != "fireworksLevelStart");
  box->onShown();
  ASSERT_FALSE(round.sent.empty());
  EXPECT_EQ(round.sent.back(), (std::pair<std::string, int64_t>{"fireworksLevelStart", 2}));
  // A step heard after the launches changes nothing.
  round.steps.Invoke("HIDE_SQUIRREL_TIP");
  EXPECT_EQ(round.Boxes().size(), 1u);
}

TEST(FireworksMechanic, ARoundThatShowsNoTipsWaitsForNone) {
  // Nothing would ever complete the tips: the launch must not wait for them (the table would stay
  // blocked for the whole level).
  BareRound round({"SHOW_SQUIRREL_TIP"}, false);
  EXPECT_TRUE(round.model->PendingLearningActions().empty());
}

TEST(FireworksMechanic, TheBoxOfAModelGoneTellsNobody) {
  std::function<void()> onShown;
  std::vector<std::pair<std::string, int64_t>> sent;
  {
    BareRound round({"TIP"});
    round.steps.Invoke("TIP");
    const auto boxes = round.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    onShown = boxes.front()->DataAs<FireworksShowBoxData>()->onShown;
    round.model.reset();
    sent = round.sent;
    ASSERT_TRUE(onShown);
    onShown();
    EXPECT_EQ(round.sent.size(), sent.size()) << "the round's model is gone: its box reports nothing";
  }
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
  // The game closed and started again over the stored profile: a new manager and no round yet.
  void Restart() {
    JsonReadReport report;
    auto stored = std::make_shared<UserProfileData>();
    ASSERT_TRUE(StoredJson::Decode(StoredJson::Encode(*profile), *stored, report));
    profile = stored;
    played = false;
    FireworksServices services;
    services.roundPlayedThisSession = [this] { return played; };
    manager = std::make_shared<FireworksManager>(
        std::move(services), [this] { return profile; }, [this] { return &queue; });
    manager->InitParts();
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

// A round that ends after the map's last check of a process that then closes (the player leaves
// from the win dialog) is counted by the first check of the next process; a process that only
// starts and checks again changes nothing.
TEST(FireworksCount, ARoundWhoseProcessClosedBeforeTheMapsCheckCountsAtTheNextStart) {
  struct Case {
    const char* story;
    bool win;
    int32_t count;
  };
  for (const Case& c : {Case{"a win, then closed", true, 2}, Case{"a loss, then closed", false, 0}}) {
    SCOPED_TRACE(c.story);
    Streak s;
    s.Win();
    s.manager->UpdateFireworksState();
    ASSERT_EQ(s.Count(), 1);
    c.win ? s.Win() : s.Lose();
    s.Restart();
    s.manager->UpdateFireworksState();
    EXPECT_EQ(s.Count(), c.count);
    s.Restart();
    s.manager->UpdateFireworksState();
    EXPECT_EQ(s.Count(), c.count) << "a start without a round counted again";
  }
  // A record written before the count kept what it followed: nothing is guessed from it.
  Streak old;
  old.Win();
  old.profile->FireworksUserData->countedWinsInRow = -1;
  old.Restart();
  old.manager->UpdateFireworksState();
  EXPECT_EQ(old.Count(), 0);
}

}  // namespace
}  // namespace Tillbrook::Game
