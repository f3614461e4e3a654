// The battle pass's presenters that the order of event popups does not make: the presenter that
// shows what the daily expiry changed (once), and the end of a run as a start-of-screen presenter
// of its own.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "BattlePassTestSupport.h"
#include "events/battlepass/AdventureBoxActionTypes.h"
#include "events/battlepass/AdventureBoxPresenters.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

using namespace BattlePassTesting;
// In milliseconds, as MoveTo and EndTimestamp are; it puts the clock clearly past the end of the
// run.
constexpr int64_t kAdventureBoxPresentersMinute = 60'000;

// The main queue's steps as the battle pass queues them.
struct Steps {
  // Records the steps at the moment they are added, whether or not they ever run. The listeners
  // capture this, so the object must not be copied or moved and must outlive whatever the queue
  // still adds. The tests create it after Start, so the start's own steps are left out.
  explicit Steps(ActionManager& queue) {
    queue.AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& a) { added.push_back(a); });
    queue.AddListenerOfAdding<LearningActions>([this](const BaseAction::ActionPtr& a) { added.push_back(a); });
  }
  int Count(const std::string& type) const {
    int n = 0;
    for (const auto& a : added) n += a->Type() == type ? 1 : 0;
    return n;
  }
  // Searches from the back, so the newest dialog is found; null means that none was queued. The
  // pointer leads into the data of an action that added holds, so it stays good as long as this
  // object lives.
  const ShowDialogAnimation::Data* LastDialog() const {
    for (auto it = added.rbegin(); it != added.rend(); ++it)
      if ((*it)->Type() == FXAction::SHOW_DIALOG) return std::any_cast<ShowDialogAnimation::Data>(&(*it)->data);
    return nullptr;
  }
  // In the order of adding, which the tests of a sequence of steps rely on.
  std::vector<BaseAction::ActionPtr> added;
};

// Each case builds its own world, so neither points nor queued steps carry over. The first stage
// is reached at 10 points, which makes slot 0's reward of 5 fall short and its reward of 10
// enough.
TEST(BattlePassPresenters, TheChangesShowWhenTheWaitingTasksAreWorthItAndOnlyWhileARunIsOn) {
  struct Case {
    const char* name;
    int slot0Points;        // slot 0's mission pays this
    std::vector<int> done;  // the slots whose missions are completed
    bool introduce;         // a new mission waits to be introduced
    bool shows;
  };
  const std::vector<Case> cases{
      {"nothing waits", 5, {}, false, false},
      {"one task short of the next stage", 5, {0}, false, false},
      {"one task that reaches the next stage", 10, {0}, false, true},
      {"two tasks wait", 5, {0, 1}, false, true},
      {"a new task to introduce", 5, {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // Set before Start, because a mission record carries its reward from the moment it is drawn.
    w.slots->_rewardConfigs.Set(0, Points(c.slot0Points));
    auto box = w.Start();
    Steps steps(w.queue);
    AdventureBoxPresenter presenter(box, nullptr);
    // Freshly drawn tasks wait to be introduced, so the flag is set by hand after the start.
    // Otherwise the cases with no introduction would have one.
    box->Missions().Model().IsAvailableMissionsToIntroduce = c.introduce;
    for (int slot : c.done) w.Complete(slot);
    // Read after the completions and before the presenter acts. A completion pays no points, so
    // any rise seen later comes from a claim.
    const int32_t points = w.Missions().points;
    EXPECT_EQ(presenter.TryToShowChanges(), c.shows);
    // (A claim starts the next tasks, which wait to be introduced in turn.)
    if (c.done.empty()) {
      EXPECT_FALSE(box->Missions().Model().IsAvailableMissionsToIntroduce) << "the introduction is read once";
    }
    EXPECT_EQ(steps.Count(FXAction::TIME_INTERVAL), c.shows ? 1 : 0) << "a pause before the battle pass opens";
    // Without the main dialog the progress flow claims the waiting tasks.
    EXPECT_EQ(w.Missions().points > points, c.shows && !c.done.empty());
    EXPECT_FALSE(presenter.NeedToAutoshow()) << "never by itself";
  }
  {
    SCOPED_TRACE("no run is on");
    World w;
    auto box = w.Start();
    Steps steps(w.queue);
    AdventureBoxPresenter presenter(box, nullptr);
    // Two waiting tasks are enough to show the changes during a run, as the case above proves, so
    // the refusal below can only come from the run's end.
    w.Complete(0);
    w.Complete(1);
    w.MoveTo(box->EndTimestamp() + kAdventureBoxPresentersMinute);
    // The end of the run is noticed by the live-ops tick, unlike the daily expiry, which the tests
    // drive through OnTimeUpdate.
    w.liveOps->Tick();
    ASSERT_FALSE(box->IsCurrentMetaGameEventActive());
    EXPECT_FALSE(presenter.TryToShowChanges());
    EXPECT_TRUE(steps.added.empty());
  }
}

// The presenter reacts to the expiry by itself: the test does not call TryToShowChanges before the
// first pause is counted.
TEST(BattlePassPresenters, TheDailyExpiryShowsTheNewMissionsOnceAndTheDestroyedPresenterHearsNoMore) {
  World w;
  auto box = w.Start();
  Steps steps(w.queue);
  // Held by a pointer so that it can be destroyed while the battle pass and the queue live on.
  auto presenter = std::make_unique<AdventureBoxPresenter>(box, nullptr);
  // The tasks of the start are taken as introduced, so what is shown later comes from the expiry
  // alone.
  box->Missions().Model().IsAvailableMissionsToIntroduce = false;
  ASSERT_FALSE(presenter->WasShownByExpiration());

  // The day's missions end: three new ones, to be introduced.
  w.MoveTo((w.Missions().expireTime + 1) * 1000);
  box->OnTimeUpdate();
  EXPECT_TRUE(presenter->WasShownByExpiration());
  EXPECT_EQ(steps.Count(FXAction::TIME_INTERVAL), 1) << "the new missions are shown";
  // The call answers true because the changes have been shown, but it adds no second pause to the
  // queue.
  EXPECT_TRUE(presenter->TryToShowChanges()) << "shown already";
  EXPECT_EQ(steps.Count(FXAction::TIME_INTERVAL), 1) << "and not again";

  // The next day's expiry over a destroyed presenter shows nothing.
  box->Missions().Model().IsAvailableMissionsToIntroduce = true;
  // Destroy has work of its own beyond freeing the object: it clears the waiting introduction that
  // was set just above.
  presenter->Destroy();
  EXPECT_FALSE(box->Missions().Model().IsAvailableMissionsToIntroduce) << "left for no one: cleared with the presenter";
  // The object is really gone before the next expiry, so a subscription it had left behind would
  // now call into freed memory.
  presenter.reset();
  w.MoveTo((w.Missions().expireTime + 1) * 1000);
  box->OnTimeUpdate();
  EXPECT_EQ(steps.Count(FXAction::TIME_INTERVAL), 1);
}

// The presenter has three separate states: due, shown and complete. Being shown comes at once with
// Show, while completion waits for the dialog's callback.
TEST(BattlePassPresenters, TheEndOfARunIsDueWhileItsRewardsWaitAndCompletesWhenTheirDialogHasGone) {
  World w;
  auto box = w.Start();
  Steps steps(w.queue);
  AdventureBoxEndDialogPresenter presenter(box);
  IStartViewPresenter* completed = nullptr;
  int completions = 0;
  // Registered before Show, so a completion raised too early would be counted and fail the check
  // for 0 below.
  presenter.WaitComplete([&](IStartViewPresenter* p) {
    completed = p;
    ++completions;
  });
  // Slot 2 pays 30 points a claim, so two rounds give 60 and end the loop, with several stages
  // reached and their rewards not taken.
  while (w.Missions().points < 40) {
    w.Complete(2);
    ASSERT_TRUE(box->Missions().TryClaimRewards());
  }
  // Rewards are waiting already, so it is the running battle pass alone that keeps the presenter
  // from being due.
  EXPECT_FALSE(presenter.NeedsToShowView()) << "the run is on";
  w.MoveTo(box->EndTimestamp() + kAdventureBoxPresentersMinute);
  w.liveOps->Tick();
  ASSERT_TRUE(box->HasPendingRewards());
  EXPECT_TRUE(presenter.NeedsToShowView());
  EXPECT_FALSE(presenter.WasShown());

  presenter.Show();
  EXPECT_TRUE(presenter.WasShown());
  const ShowDialogAnimation::Data* dialog = steps.LastDialog();
  ASSERT_NE(dialog, nullptr) << "the dialog of what is left is queued";
  ASSERT_NE(dialog->mediator, nullptr);
  EXPECT_EQ(completions, 0) << "it waits for the dialog";
  // The player takes the rewards; the dialog goes.
  box->RewardManager().Init(AdventureBoxRewardType::AllUnclaimed);
  // Init has to come first, since it chooses which rewards this claim pays: here everything left
  // unclaimed.
  box->RewardManager().Claim();
  ASSERT_TRUE(dialog->onDisappearCallback);
  // Called by hand in place of the dialog's real disappearance; this is what reports the
  // completion to the waiting caller.
  dialog->onDisappearCallback();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completed, &presenter);
  EXPECT_FALSE(presenter.NeedsToShowView()) << "nothing left";
  EXPECT_EQ(w.Sent("battlePassEnds"), 1);
}

// The badge compares each task's progress with the value it last marked as seen. A look marks the
// present value even when it shows nothing.
TEST(BattlePassPresenters, TheBadgeShowsTheTasksProgressSinceItsLastLookButNotAtTheFirstLook) {
  World w;
  std::vector<std::vector<MissionProgressData>> shown;
  // Each call is stored whole, so an empty list means that the widget was not asked to animate at
  // all.
  w.views.animateWidget = [&](const std::vector<MissionProgressData>& records) { shown.push_back(records); };
  w.slots = Slots({{G::CollectCard}, {G::CollectCardOfSuit}, {G::CollectStar}});
  auto box = w.Start();
  const int32_t slot = 0;
  // Kind and filter are taken from the record itself, so the event is sure to fit the task in the
  // slot.
  w.Post(static_cast<G>(w.Missions().missionDatas[slot].gameEventType), w.Missions().missionDatas[slot].filter);
  ASSERT_EQ(w.Missions().missionDatas[slot].currentProgress, 1);
  box->RefreshWidgetView();
  EXPECT_TRUE(shown.empty()) << "the first look after the start shows no movement";
  // Without the mark made by the first look, this one would show the move from 0 to 1.
  box->RefreshWidgetView();
  EXPECT_TRUE(shown.empty()) << "the progress was marked as seen";
  w.Post(static_cast<G>(w.Missions().missionDatas[slot].gameEventType), w.Missions().missionDatas[slot].filter);
  box->RefreshWidgetView();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(shown[0].size(), 1u) << "only the task that moved";
  // The record spans only the part not yet seen: from 1, marked at the first look, to 2.
  EXPECT_EQ(shown[0][0].lastProgress, 1);
  EXPECT_EQ(shown[0][0].missionData.currentProgress, 2);
  EXPECT_EQ(shown[0][0].missionData.slot, slot);
}

// Both kinds of player get the same three steps in the same order; only the text template of the
// tip differs.
TEST(BattlePassPresenters, TheBadgesHintWaitsForTheMapThenTellsANewPlayerFromAReturningOne) {
  for (const bool returning : {false, true}) {
    SCOPED_TRACE(returning ? "met the battle pass in an earlier run" : "a new player");
    World w;
    auto box = w.Start();
    // Tracked before the welcome is queued. It is a different piece of knowledge from the one the
    // tip itself teaches, so a returning player still gets the tip.
    if (returning) box->TrackLearningProgress(Knowledge::ADVENTURE_BOX_INTRODUCED);
    Steps steps(w.queue);
    box->ShowWelcomeDialog(nullptr);
    ASSERT_EQ(steps.added.size(), 3u);
    EXPECT_EQ(steps.added[0]->Type(), FXAction::WAIT_FOR_UI);
    EXPECT_EQ(steps.added[1]->Type(), FXAction::TIME_INTERVAL);
    // std::any_cast needs the exact type stored, so a pause queued as a double would throw here
    // instead of being converted.
    EXPECT_FLOAT_EQ(std::any_cast<float>(steps.added[1]->data), 0.2f);
    ASSERT_EQ(steps.added[2]->Type(), LearningActionTypes::SHOW_ADVENTURE_BOX_BADGE_HINT);
    for (const auto& a : steps.added) EXPECT_EQ(a->priority, Priority::MAJOR);
    // Taken by reference out of the action's data, which steps.added keeps alive for the rest of
    // the pass.
    const auto& hint = std::any_cast<const ShowTipToTargetData&>(steps.added[2]->data);
    EXPECT_EQ(hint.tipByKnowledge, Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET);
    EXPECT_STREQ(box->BadgeHintTemplate(),
                 returning ? TipTemplates::kAdventureBoxBadgeNewSeasonHint : TipTemplates::kAdventureBoxBadgeHint);
    ASSERT_TRUE(hint.GetHintData);
    EXPECT_EQ(hint.GetHintData(steps.added[2]->Type()).hintTemplateName, "") << "no badge on the map: no tip";
    // A tip that found no badge to point at is not used up: it stays due until the player closes
    // it.
    EXPECT_TRUE(box->NeedToShowBadgeHint());
    ASSERT_TRUE(hint.callback);
    hint.callback(hint.tipByKnowledge);  // the player closes the tip
    EXPECT_FALSE(box->NeedToShowBadgeHint());
    EXPECT_TRUE(box->IsIntroducingWasPassed());
  }
}

}  // namespace
}  // namespace Tillbrook::Game
