// The map's entry pass and the glade's views on a headless engine: the queued step sequence of every
// branch of the pass (a table), the HUD unlocked at the end of each, the glade's middle point, the
// plate's middle-prize marker and its steps that never wait on a view that is not there, and the
// glade-complete granter that marks an empty reward list as given.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "core/ActionManager.h"
#include "game/table/GameSessionModel.h"
#include "map/AnimationDependencySolveManager.h"
#include "map/GladeAnimations.h"
#include "map/GladeCompleteDialog.h"
#include "map/GladeViews.h"
#include "map/MapHUD.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapActionManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "round/animation/RoundAnimationManagers.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using MapTest::CatalogMap;
using MapTest::MapWorld;
using Platform::SceneObject;
using Steps = std::vector<std::string>;

constexpr const char* UNLOCK_HUD = "TIME_INTERVAL_CALLBACK";

// What the pass asks of the harvest, written into the same log as the queued steps.
struct LoggedHarvest : IMapHarvest {
  Steps* log = nullptr;
  bool completed = false;
  void ShowHarvestProgress(bool idle, const std::string& context) override {
    log->push_back(std::string("harvest ") + (idle ? "idle " : "") + context);
  }
  bool WasGladeCompleted() const override { return completed; }
  std::shared_ptr<IBaseDialogMediator> GetGladeCompletedDialogMediator(const std::shared_ptr<UserGladeData>& record) override {
    auto granter = std::make_shared<RadevoGladeCompleteRewardManager>(
        record, std::vector<RewardData>{{RewardTypes::coins, 100, ""}}, RewardServices{});
    return std::make_shared<GladeCompleteDialogMediator>(nullptr, std::vector<RewardData>{}, 1, granter);
  }
  void TryCollectHarvest() override {}
};

const char* PointName(MapEntryPoint p) {
  switch (p) {
    case MapEntryPoint::GladeProgressQueued: return "lesson";
    case MapEntryPoint::MiddleNarrative: return "middle story";
    case MapEntryPoint::EndNarrative: return "end story";
    case MapEntryPoint::WheelProgress: return "wheel";
    case MapEntryPoint::PiggyDeposit: return "piggy";
    case MapEntryPoint::LiveOpsAfterRound: return "events after round";
    case MapEntryPoint::LiveOpsWithoutRound: return "events";
    case MapEntryPoint::EnterLevelMap: return "enter";
  }
  return "?";
}

// A map of three glades (10 stars each, a middle reward at 5 on the first) with its HUD and queue.
struct PassStage {
  Platform::Engine engine;
  MapWorld world{{CatalogMap(1, {4, 4, 4})}};
  std::shared_ptr<SceneObject> root = SceneObject::Create("Stage");
  Platform::Canvas* canvas = FrameworkTemplates::MakeCanvas(*root, "UI", 0);
  std::shared_ptr<SceneObject> view = SceneObject::Create("View", root.get());
  RadevoLevelMap* map = nullptr;
  RadevoLevelMapHUD* hud = nullptr;
  ActionManager queue;
  Steps log;
  LoggedHarvest harvest;
  std::unique_ptr<RadevoLevelMapActionManager> mapActions;

  PassStage() {
    view->AddComponent<Platform::RectTransform>()->StretchToParent();
    auto* scroll = view->AddComponent<Platform::ScrollRect>();
    scroll->horizontal = true;
    for (const auto& glade : world.Map(1)->Glades) glade->starsToComplete = 10;
    SemiRewards middle;
    middle.rewards = {{RewardTypes::coins, 50, ""}};
    middle.targetPoints = 5;
    world.Map(1)->GetGladeById(1)->middleProgressRewards = middle;
    world.Map(1)->GetGladeById(1)->isUnlocked = true;
    world.Profile()->SetCurrentGladeId(1);
    harvest.log = &log;
    // Handed on as added, so the log keeps the order of the queue and of the calls between.
    queue.Start(true);
    queue.AddListenerOfAdding(typeid(FXAction), [this](const BaseAction::ActionPtr& a) { log.push_back(a->type); });
    AnimationDependencySolveManager::ResetRunState();
  }
  void Build() {
    map = RadevoLevelMap::Create(*view, "Map_1", 1);
    view->GetComponent<Platform::ScrollRect>()->SetContent(map->GetRectTransform());
    map->Init(world.Map(1), world.Profile(), nullptr, 1);
    hud = RadevoLevelMapHUD::Create(*canvas);
    hud->InjectInto(world.Profile(), &queue, nullptr);
    mapActions = std::make_unique<RadevoLevelMapActionManager>(&queue, SceneObject::HandleOf(hud), SceneObject::HandleOf(map),
                                                               world.Profile());
    engine.Step(1.0f / 60);
  }
  std::shared_ptr<UserGladeData> Glade(int32_t id) const { return world.Map(1)->GetGladeById(id); }
  // The stars of a won round into the current glade, as the map's set-up puts them in.
  void Won(int32_t stars) {
    int32_t remains = 0;
    Glade(world.Profile()->CurrentGladeId())->AddStars(stars, remains);
  }
  Steps Pass(std::shared_ptr<GameSessionModel> session, bool locked = false) {
    log.clear();
    AnimationDependencySolveManager::Services s;
    s.profile = [this] { return world.Profile(); };
    s.session = [session] { return session; };
    s.actions = &queue;
    s.map = SceneObject::HandleOf(map);
    s.hud = SceneObject::HandleOf(hud);
    s.mapActions = mapActions.get();
    s.harvest = &harvest;
    s.notify = [this](MapEntryPoint p, const MapEntryPass&) { log.push_back(PointName(p)); };
    s.screenLocked = [locked] { return locked; };
    AnimationDependencySolveManager solver(std::move(s));
    solver.ShowAnimations();
    return log;
  }
};

std::shared_ptr<GameSessionModel> Round(GameResultTypes result, int32_t pendingStars) {
  auto session = std::make_shared<GameSessionModel>(GameType::Regular, nullptr, nullptr);
  session->ResultType = result;
  session->PendingStars = pendingStars;
  return session;
}

// The pass's sequence for each branch, from the map's first entry of a run to a round that completes
// the map's last glade. Every branch ends with the HUD's unlock step, so the HUD never stays locked.
TEST(MapEntryPass, QueuesEachBranchInItsDependencyOrderAndAlwaysEndsUnlockingTheHud) {
  const Steps flight = {"WAIT_FOR_UI", "FLYING_LEVEL_MAP_STARS", "SHOW_BUILDING_PROGRESS"};
  struct Case {
    const char* name;
    std::function<void(PassStage&)> arrange;  // before the map is built
    GameResultTypes result;                   // NONE: no round since the last visit
    int32_t pendingStars;
    bool secondPass;  // a pass already ran in this run
    bool locked;
    Steps expected;
  };
  auto join = [](std::initializer_list<Steps> parts) {
    Steps all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Case cases[] = {
      {"first entry, nothing earned",
       [](PassStage&) {},
       GameResultTypes::NONE,
       0,
       false,
       false,
       {"SHOW_UI", "harvest idle Timer", "wheel", "events", UNLOCK_HUD, "enter", UNLOCK_HUD}},
      {"a dialog keeps the screen locked: no SHOW_UI",
       [](PassStage&) {},
       GameResultTypes::NONE,
       0,
       false,
       true,
       {"harvest idle Timer", "wheel", "events", UNLOCK_HUD, "enter", UNLOCK_HUD}},
      {"a won round's stars fill the glade part way", [](PassStage& s) { s.Won(3); }, GameResultTypes::VICTORY, 3, false, false,
       join({{"SHOW_UI", "TIME_INTERVAL"},
             flight,
             {"lesson", "harvest idle Timer", UNLOCK_HUD, "piggy", "events after round", UNLOCK_HUD, "enter", UNLOCK_HUD}})},
      {"the stars cross the glade's middle: its reward and story",
       [](PassStage& s) {
         int32_t r = 0;
         s.Glade(1)->AddStars(3, r);
         s.Won(3);
       },
       GameResultTypes::VICTORY, 3, false, false,
       join({{"SHOW_UI", "TIME_INTERVAL"},
             flight,
             {"TIME_INTERVAL", "SHOW_GLADE_MIDDLE_REWARD_ANIMATION", "SHOW_DIALOG", "lesson", "middle story",
              "harvest idle Timer", UNLOCK_HUD, "piggy", "events after round", UNLOCK_HUD, "enter", UNLOCK_HUD}})},
      {"a won round completes the glade: its story, completion, dialog and the next glade unlocked",
       [](PassStage& s) {
         s.Glade(1)->middleProgressRewardsShown = true;
         int32_t r = 0;
         s.Glade(1)->AddStars(8, r);
         s.Won(2);
         s.Glade(1)->SetIsComplete(true);
         s.world.Profile()->CompleteGlade(1);
         s.world.Profile()->SetCurrentGladeId(2);
         s.Glade(2)->isUnlocked = true;
         s.harvest.completed = true;
       },
       GameResultTypes::VICTORY, 2, false, false,
       join({{"SHOW_UI", "TIME_INTERVAL"},
             flight,
             // The stars completed the glade before all its levels were played: after the unlock the
             // map comes back to the glade that holds the next level.
             {"lesson", "end story", "SHOW_GLADE_COMPLETE_ANIMATION", "SHOW_DIALOG", "TIME_INTERVAL", "FOCUS_ON_GLADE",
              "SHOW_GLADE_UNLOCK_ANIMATION", "FOCUS_ON_GLADE", "piggy", "events after round", UNLOCK_HUD, "enter", UNLOCK_HUD}})},
      {"the map's last glade completed: no unlock, the switch to the next map",
       [](PassStage& s) {
         for (int32_t id = 1; id <= 3; ++id) {
           auto g = s.Glade(id);
           g->middleProgressRewardsShown = true;
           g->isUnlocked = true;
           int32_t r = 0;
           g->AddStars(id == 3 ? 9 : 10, r);
           g->OnProgressWasShown();
           g->SetIsComplete(true);
           if (id < 3) g->isRewardApplied = true;
           s.world.Profile()->CompleteGlade(id);
         }
         s.world.Profile()->SetCurrentGladeId(3);
         int32_t r = 0;
         s.Glade(3)->starsProgress = 9;
         s.Glade(3)->AddStars(1, r);
         s.harvest.completed = true;
       },
       GameResultTypes::VICTORY, 1, false, false,
       join({{"SHOW_UI", "TIME_INTERVAL"},
             flight,
             {"lesson", "end story", "SHOW_GLADE_COMPLETE_ANIMATION", "SHOW_DIALOG", "TRY_SWITCH_MAP", "piggy",
              "events after round", UNLOCK_HUD, "enter", UNLOCK_HUD}})},
      {"a lost round with no stars: no pause, no flight, no piggy",
       [](PassStage&) {},
       GameResultTypes::DEFEAT,
       0,
       false,
       false,
       {"SHOW_UI", "harvest idle Timer", UNLOCK_HUD, "events after round", UNLOCK_HUD, "enter", UNLOCK_HUD}},
      {"first entry of a run after a completed, unrewarded glade: focus, one star, completion and its dialog once",
       [](PassStage& s) {
         s.Glade(1)->middleProgressRewardsShown = true;
         s.Glade(1)->starsProgress = 10;
         s.Glade(1)->SetIsComplete(true);
         s.world.Profile()->CompleteGlade(1);
         s.world.Profile()->SetCurrentGladeId(2);
         s.Glade(2)->isUnlocked = true;
       },
       GameResultTypes::NONE, 0, false, false,
       join({{"SHOW_UI", "FOCUS_ON_GLADE"},
             flight,
             {"SHOW_GLADE_COMPLETE_ANIMATION", "SHOW_DIALOG", "harvest idle Timer", "wheel", "events", UNLOCK_HUD, "enter",
              UNLOCK_HUD}})},
      {"a later entry with that glade: only its dialog, from the loop over the glades",
       [](PassStage& s) {
         s.Glade(1)->starsProgress = 10;
         s.Glade(1)->SetIsComplete(true);
         s.world.Profile()->CompleteGlade(1);
         s.world.Profile()->SetCurrentGladeId(2);
         s.Glade(2)->isUnlocked = true;
       },
       GameResultTypes::NONE,
       0,
       true,
       false,
       {"SHOW_UI", "harvest idle Timer", "wheel", "SHOW_DIALOG", "events", UNLOCK_HUD, "enter", UNLOCK_HUD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassStage stage;
    c.arrange(stage);
    stage.Build();
    if (c.secondPass) stage.Pass(nullptr);
    const auto session = c.result == GameResultTypes::NONE ? nullptr : Round(c.result, c.pendingStars);
    EXPECT_EQ(stage.Pass(session, c.locked), c.expected);
    EXPECT_TRUE(stage.hud->ButtonsLocked()) << "the HUD waits for its unlock step";
    ASSERT_FALSE(stage.log.empty());
    EXPECT_EQ(stage.log.back(), UNLOCK_HUD);
    if (session) {
      EXPECT_EQ(session->Decision, Decision::NONE);
    }
  }
}

// The victory chain counts won rounds that complete no glade; a round once shown is not shown again.
TEST(MapEntryPass, TheVictoryChainAndARoundShownOnce) {
  PassStage stage;
  stage.Won(1);
  stage.Build();
  int32_t chain = -1;
  auto pass = [&](std::shared_ptr<GameSessionModel> session) {
    AnimationDependencySolveManager::Services s;
    s.profile = [&] { return stage.world.Profile(); };
    s.session = [session] { return session; };
    s.actions = &stage.queue;
    s.map = SceneObject::HandleOf(stage.map);
    s.hud = SceneObject::HandleOf(stage.hud);
    s.mapActions = stage.mapActions.get();
    s.harvest = &stage.harvest;
    s.showByVictoryChain = [&](int32_t c) { chain = c; };
    AnimationDependencySolveManager solver(std::move(s));
    stage.log.clear();
    solver.ShowAnimations();
  };
  const auto won = Round(GameResultTypes::VICTORY, 1);
  pass(won);
  EXPECT_EQ(chain, 1);
  EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), std::string("FLYING_LEVEL_MAP_STARS")), 1);
  // The same round again (the map was switched): a visit without a round, the chain unchanged.
  chain = -1;
  pass(won);
  EXPECT_EQ(chain, -1);
  EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), std::string("TIME_INTERVAL")), 0) << "no pause for stars";
  pass(Round(GameResultTypes::VICTORY, 0));
  EXPECT_EQ(chain, 2);
  pass(Round(GameResultTypes::DEFEAT, 0));
  EXPECT_EQ(chain, 0) << "a lost round breaks the chain";
}

// Stars put in with no round to show them (the run ended before the map came back) show at once.
TEST(MapEntryPass, StarsPutInWithoutARoundShowAtOnce) {
  PassStage stage;
  stage.Won(4);
  stage.Build();
  Glade* glade = stage.map->GladeById(1);
  EXPECT_EQ(glade->ProgressText(), "0 / 10 stars") << "the stars wait for their flight";
  const Steps steps = stage.Pass(nullptr);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("FLYING_LEVEL_MAP_STARS")), 0);
  EXPECT_EQ(glade->ProgressText(), "4 / 10 stars");
  EXPECT_EQ(stage.Glade(1)->ProgressDiffToShow, 0);
}

// The presenter completes as soon as the pass has queued, before anything has played.
TEST(MapEntryPass, ThePresenterCompletesRightAfterThePass) {
  struct Solver : IAnimationDependencySolver {
    int passes = 0;
    void ShowAnimations() override { ++passes; }
    void TryToHarvest() override {}
  };
  auto solver = std::make_shared<Solver>();
  AnimationSolvePresenter presenter(solver);
  IStartViewPresenter* completed = nullptr;
  presenter.WaitComplete([&](IStartViewPresenter* p) { completed = p; });
  EXPECT_TRUE(presenter.NeedsToShowView());
  presenter.Show();
  EXPECT_EQ(solver->passes, 1);
  EXPECT_EQ(completed, &presenter);
  EXPECT_FALSE(presenter.NeedsToShowView());
  EXPECT_TRUE(presenter.WasShown());
}

TEST(GladeView, TheMiddlePointAndTheMiddlePrizeMarker) {
  PassStage stage;
  auto record = stage.Glade(1);
  record->starsToComplete = 25;
  record->middleProgressRewards.targetPoints = 20;
  stage.Build();
  Glade* glade = stage.map->GladeById(1);
  EXPECT_EQ(glade->MiddleNarrativePointStarsAmount(), 12) << "half of 25";
  record->starsProgress = 14;
  EXPECT_TRUE(glade->IsReachMiddleAfterAddedStars(5)) << "9 -> 14 crosses 12";
  record->starsProgress = 18;
  EXPECT_FALSE(glade->IsReachMiddleAfterAddedStars(5)) << "13 -> 18 does not";
  record->starsProgress = 20;
  EXPECT_TRUE(glade->IsReachMiddleAfterAddedStars(1)) << "the middle reward is due";
  glade->SetMiddleNarrativeStarsAmount(19);
  EXPECT_EQ(glade->MiddleNarrativePointStarsAmount(), 19);
  // The marker goes at half the target, though the middle reward itself comes at 20.
  GladeProgressState* plate = glade->StateContainer()->progressState.get();
  ASSERT_NE(plate, nullptr);
  ASSERT_TRUE(plate->HasMiddleProgressReward());
  plate->SetProgress(12, 25);
  EXPECT_TRUE(plate->middlePrize_.get()->activeSelf());
  plate->SetProgress(13, 25);
  EXPECT_FALSE(plate->middlePrize_.get()->activeSelf());
  EXPECT_FLOAT_EQ(plate->BarFill(), 13.0f / 25);
  EXPECT_EQ(plate->CounterText(), "13 / 25");
}

// The glade steps complete through the plate's clips, and at once when there is nothing to play.
TEST(GladeView, StepsEndWithTheirClipsAndNeverWaitOnAViewThatIsNotThere) {
  PassStage stage;
  int32_t r = 0;
  stage.Glade(1)->AddStars(10, r);
  stage.Glade(1)->SetIsComplete(true);
  stage.Build();
  Glade* glade = stage.map->GladeById(1);
  GladeStateContainer* container = glade->StateContainer();
  EXPECT_FALSE(container->ShowsCompleted()) << "a glade filled by the last round keeps its plate until its completion plays";
  auto complete = std::make_shared<GladeCompleteAnimation>(GladeCompleteAnimation::Data{SceneObject::HandleOf(glade)});
  complete->Start();
  EXPECT_FALSE(complete->Completed()) << "waits for the plate's clip";
  for (int i = 0; i < 60 && !complete->Completed(); ++i) stage.engine.Step(1.0f / 60);
  EXPECT_TRUE(complete->Completed());
  EXPECT_TRUE(container->ShowsCompleted());
  EXPECT_FALSE(container->progressState.get()->gameObject().activeSelf());
  EXPECT_EQ(container->progressState.get()->LastClip(), GladeProgressState::COMPLETE);
  // The plate is gone now: its completion has nothing to play and ends at once.
  bool called = false;
  container->progressState.get()->ShowComplete([&] { called = true; });
  EXPECT_TRUE(called);
  // No glade (destroyed, or never given): every glade step ends at once.
  auto none = std::make_shared<GladeCompleteAnimation>(GladeCompleteAnimation::Data{});
  none->Start();
  EXPECT_TRUE(none->Completed());
  bool done = false;
  GladeUnlockAnimation::Data data;
  data.onDone = [&] { done = true; };
  auto unlockNone = std::make_shared<GladeUnlockAnimation>(data);
  unlockNone->Start();
  EXPECT_TRUE(unlockNone->Completed());
  EXPECT_TRUE(done) << "the record's callback runs before the step completes";
  auto progress = std::make_shared<GladeProgressAnimation>(GladeProgressAnimation::Data{});
  progress->Start();
  EXPECT_TRUE(progress->Completed());
}

// A locked glade opens through its unlock clip, then its plate appears with the record's stars.
TEST(GladeView, TheUnlockPlaysTheLockThenThePlateAppears) {
  PassStage stage;
  auto record = stage.Glade(2);
  record->NeedShowUnlock = true;
  record->isUnlocked = true;
  stage.world.Profile()->completedGlades = {1};
  stage.Build();
  Glade* glade = stage.map->GladeById(2);
  record->NeedShowUnlock = true;
  glade->UpdateGladeView();
  EXPECT_EQ(glade->ProgressText(), "Locked") << "shown locked until its unlock plays";
  GladeUnlockAnimation::Data data;
  data.Glade = SceneObject::HandleOf(glade);
  data.onDone = [record] { record->NeedShowUnlock = false; };
  auto step = std::make_shared<GladeUnlockAnimation>(data);
  step->Start();
  EXPECT_FALSE(step->Completed());
  for (int i = 0; i < 120 && !step->Completed(); ++i) stage.engine.Step(1.0f / 60);
  ASSERT_TRUE(step->Completed());
  EXPECT_FALSE(record->NeedShowUnlock);
  EXPECT_FALSE(glade->StateContainer()->lockState.get()->gameObject().activeSelf());
  EXPECT_TRUE(glade->StateContainer()->progressState.get()->gameObject().activeSelf());
  EXPECT_EQ(glade->ProgressText(), "0 / 10 stars");
}

// The glade's ground is greyed by its grey-out: throughout while locked, coloured up to the glade's
// progress while it fills (following the bar), and in full colour once complete.
TEST(GladeView, TheGroundIsGreyWhileLockedColouredUpToItsProgressAndFullOnceComplete) {
  PassStage stage;
  stage.Glade(1)->starsProgress = 4;
  stage.Build();
  auto ground = [&](int32_t id) -> Platform::Image* {
    DesaturateOverlayController* grey = stage.map->GladeById(id)->StateContainer()->desaturate_.get();
    return grey ? grey->background_.get() : nullptr;
  };
  auto greyOut = [&](int32_t id) { return stage.map->GladeById(id)->StateContainer()->desaturate_.get(); };
  ASSERT_NE(ground(1), nullptr);
  ASSERT_NE(ground(2), nullptr);
  stage.engine.Step(1.0f / 60);
  EXPECT_TRUE(greyOut(2)->inited());
  EXPECT_FLOAT_EQ(ground(2)->greyFill(), 0.0f) << "a locked glade is grey throughout";
  EXPECT_TRUE(greyOut(1)->inited());
  EXPECT_NEAR(ground(1)->greyFill(), 0.4f, 1e-5f) << "4 of 10 stars: the ground coloured to 40%";
  // The bar moves on: the colour follows.
  stage.map->GladeById(1)->SetProgressAnimated(7, 10, false);
  stage.engine.Step(1.0f / 60);
  EXPECT_NEAR(ground(1)->greyFill(), 0.7f, 1e-5f);
  // Complete: the grey-out is undone.
  stage.Glade(1)->starsProgress = 10;
  stage.Glade(1)->SetIsComplete(true);
  stage.map->GladeById(1)->UpdateGladeView();
  stage.engine.Step(1.0f / 60);
  EXPECT_FALSE(greyOut(1)->inited());
  EXPECT_FALSE(ground(1)->hasGreyFill());
  EXPECT_TRUE(greyOut(2)->inited()) << "the next glade stays grey until it opens";
}

// The glade's final rewards are granted once and mark the record; an empty list grants nothing and
// still marks it, or the dialog would come on every visit.
TEST(GladeCompleteRewards, AnEmptyListIsMarkedGivenAndAFullOneOnceGranted) {
  MapWorld world({CatalogMap(1, {2})});
  const auto record = world.Map(1)->GetGladeById(1);
  {
    auto granter = std::make_shared<RadevoGladeCompleteRewardManager>(record, std::vector<RewardData>{}, RewardServices{});
    GladeCompleteDialogMediator mediator(nullptr, {}, 1, granter);
    EXPECT_EQ(granter->RewardDialogName(), "RadevoGladeCompleteDialog");
    EXPECT_EQ(granter->AnalyticsRewardFrom(), "GladeComplete");
    mediator.ActionHandler("APPLY");
    EXPECT_TRUE(record->IsRewardApplied());
    EXPECT_TRUE(mediator.granted());
  }
  record->SetIsRewardApplied(false);
  {
    // A reward of no count is no reward.
    auto granter = std::make_shared<RadevoGladeCompleteRewardManager>(
        record, std::vector<RewardData>{{RewardTypes::coins, 0, ""}}, RewardServices{});
    granter->Grant(nullptr);
    EXPECT_TRUE(record->IsRewardApplied());
  }
  // The rewards the mediator lists are the granter's, else the catalog's.
  auto granter = std::make_shared<RadevoGladeCompleteRewardManager>(
      record, std::vector<RewardData>{{RewardTypes::coins, 10, ""}, {RewardTypes::freeUndo, 1, ""}}, RewardServices{});
  GladeCompleteDialogMediator listed(nullptr, {{RewardTypes::coins, 99, ""}}, 1, granter);
  EXPECT_EQ(listed.rewards().size(), 2u);
  GladeCompleteDialogMediator catalog(nullptr, {{RewardTypes::coins, 99, ""}}, 1, nullptr);
  EXPECT_EQ(catalog.rewards().size(), 1u);
}

}  // namespace
