// The map screen's parts on a headless engine: the map view built from the player's records, the
// mover's focus and snap, the swipe report, the HUD's lock, the map's queue steps and the chain of
// maps on the device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "map/LevelMapConfig.h"
#include "map/MapCoinManager.h"
#include "map/MapHUD.h"
#include "map/MapMoveManager.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapActionManager.h"
#include "map/RadevoLevelMapLoader.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "round/animation/RoundAnimationFactories.h"
#include "round/animation/RoundAnimationManagers.h"
#include "ui/components/Badges.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace {

using namespace Tillbrook::Game;
using MapTest::CatalogMap;
using MapTest::MapWorld;
using Platform::SceneObject;

// A screen-sized canvas with a horizontal scroll view, as the map screen builds it.
struct MapStage {
  Platform::Engine engine;
  std::shared_ptr<SceneObject> root = SceneObject::Create("Stage");
  Platform::Canvas* canvas = FrameworkTemplates::MakeCanvas(*root, "UI", 0);
  std::shared_ptr<SceneObject> view = SceneObject::Create("View", root.get());
  Platform::ScrollRect* scroll = nullptr;
  RadevoLevelMap* map = nullptr;

  MapStage() {
    view->AddComponent<Platform::RectTransform>()->StretchToParent();
    scroll = view->AddComponent<Platform::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    Frame();
  }
  void Build(const MapWorld& world, int32_t mapId = 1) {
    map = RadevoLevelMap::Create(*view, "Map_1", mapId);
    scroll->SetContent(map->GetRectTransform());
    map->Init(world.Map(mapId), world.Profile(), nullptr, 1);
    Frame();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
  }
  float viewWidth() const { return scroll->ViewBounds().width; }
};

// The player has won levels 1..won (2 stars each) and completed the listed glades.
void Played(MapWorld& world, int32_t won, std::vector<int32_t> completedGlades) {
  auto profile = world.Profile();
  profile->SetCompleteLevelsAmount(won);
  profile->completedGlades = std::move(completedGlades);
  for (const auto& map : world.Maps())
    for (const auto& glade : map->Glades)
      for (const auto& step : glade->Steps)
        if (step->Id <= won)
          step->SetProgress(2);
        else if (step->Id == won + 1)
          step->SetProgress(0);
}

TEST(MapView, GladesLocksStepsAndTheNextLevelFollowThePlayersRecords) {
  MapWorld world({CatalogMap(1, {4, 5, 7})});
  Played(world, 5, {1});
  MapStage stage;
  stage.Build(world);
  RadevoLevelMap& map = *stage.map;
  const LevelMapLayout layout;
  ASSERT_EQ(map.Glades.size(), 3u);
  EXPECT_FLOAT_EQ(map.GetRectTransform()->sizeDelta().x, layout.margin * 2 + layout.gladeSpacing * 2);
  // Unlocked up to the glade after the last completed one; the rest locked.
  EXPECT_TRUE(world.Map(1)->GetGladeById(1)->IsUnlocked());
  EXPECT_TRUE(world.Map(1)->GetGladeById(2)->IsUnlocked());
  EXPECT_FALSE(world.Map(1)->GetGladeById(3)->IsUnlocked());
  EXPECT_EQ(map.GladeById(3)->ProgressText(), "Locked");
  // Every level has its step on its own glade; the marker stands on level 6.
  for (int32_t level = 1; level <= 16; ++level) {
    const int32_t glade = level <= 4 ? 1 : (level <= 9 ? 2 : 3);
    EXPECT_NE(map.GladeById(glade)->StepMarker(level), nullptr) << level;
  }
  EXPECT_EQ(map.GladeById(1)->StepMarker(5), nullptr);
  EXPECT_EQ(map.NextLevel(), 6);
  Glade* second = map.GladeById(2);
  EXPECT_EQ(map.NextLevelMarker()->anchoredPosition(), second->GetBounds() + second->StepMarker(6)->anchoredPosition());
  EXPECT_TRUE(second->isNextToComplete());
  EXPECT_EQ(map.GladeById(1)->StepStateOf(3), StepButtonState::Complete);
  EXPECT_EQ(second->StepStateOf(7), StepButtonState::Locked);
  // The first map has no previous map.
  EXPECT_FALSE(map.buttonPrevious.get()->gameObject().activeSelf());
  EXPECT_TRUE(map.buttonNext.get()->gameObject().activeSelf());
}

TEST(MapView, TheNextLevelOnAnotherMapLeavesNoMarkerAndAVisitWritesNoUnchangedRecord) {
  MapWorld world({CatalogMap(1, {2, 2})});
  Played(world, 4, {1, 2});
  MapStage stage;
  int writes = 0;
  const auto glade = world.Map(1)->GetGladeById(1);
  stage.Build(world);
  EXPECT_FALSE(stage.map->NextLevelMarker()->gameObject().activeSelf()) << "level 5 lies beyond this map";
  // Won levels whose step records hold no stars still show as won: the profile counts every win.
  for (const auto& map : world.Maps())
    for (const auto& g : map->Glades)
      for (const auto& step : g->Steps) step->Drop();
  stage.map->Init(world.Map(1), world.Profile(), nullptr, 1);
  for (int32_t level = 1; level <= 4; ++level)
    EXPECT_EQ(stage.map->GladeById(level <= 2 ? 1 : 2)->StepStateOf(level), StepButtonState::Complete) << level;
  // A second visit with nothing changed: no glade record is written again.
  const auto subscription = glade->OnUpdated.Add([&](DataItem&) { ++writes; });
  stage.map->Init(world.Map(1), world.Profile(), nullptr, 1);
  EXPECT_EQ(writes, 0);
  glade->OnUpdated.Remove(subscription);
}

TEST(MapMove, FocusBringsAGladeIntoViewWithinTheStripsEnds) {
  MapWorld world({CatalogMap(1, {3, 3, 3, 3, 3, 3})});
  MapStage stage;
  stage.Build(world);
  MapMoveManager mover(stage.map, stage.canvas, stage.scroll, nullptr, true, {}, {}, 1920.0f / 1080);
  const float width = stage.map->GetRectTransform()->rect().width;
  const float view = stage.viewWidth();
  const float limit = width - view;
  struct Case {
    float point;
    float expected;
  } cases[] = {{0, 0}, {view * 0.5f - 1, 0}, {view * 0.5f + 300, -300}, {width - view * 0.5f, -limit}, {width * 3, -limit}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(mover.FocusTargetX(c.point), c.expected) << c.point;

  // No glade: nothing moves and no callback runs.
  bool called = false;
  mover.FocusOnGlade(
      nullptr, [&] { called = true; }, false);
  EXPECT_FALSE(called);
  // At once: moved and called back now; the glades in view are known once the map shows.
  stage.map->Show();
  Glade* fourth = stage.map->GladeById(4);
  mover.FocusOnGlade(
      fourth, [&] { called = true; }, false);
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(stage.map->GetRectTransform()->anchoredPosition().x, mover.FocusTargetX(fourth->GetBounds().x));
  EXPECT_GT(stage.map->VisibleGladesCount(), 0u);
  // Animated: called back only once the tween has brought the map there.
  called = false;
  Glade* first = stage.map->GladeById(1);
  mover.FocusOnGlade(
      first, [&] { called = true; }, true);
  EXPECT_FALSE(called);
  EXPECT_TRUE(mover.IsFocusing());
  stage.Frame(60);
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(stage.map->GetRectTransform()->anchoredPosition().x, mover.FocusTargetX(first->GetBounds().x));
  // Snap to either end; freeze and free the drag.
  mover.AlignRight();
  EXPECT_FLOAT_EQ(stage.scroll->normalizedPosition().x, 1);
  mover.AlignLeft();
  EXPECT_FLOAT_EQ(stage.scroll->normalizedPosition().x, 0);
  mover.Stop();
  EXPECT_FALSE(mover.CanDrag());
  mover.Start();
  EXPECT_TRUE(mover.CanDrag());
  // A wide screen gets the corrector, which moves nothing; a tall one none.
  EXPECT_EQ(mover.positionCorrector(), nullptr);
  MapMoveManager wide(stage.map, stage.canvas, stage.scroll, nullptr, true, {}, {}, 0.5f);
  ASSERT_NE(wide.positionCorrector(), nullptr);
  const float before = stage.map->GetRectTransform()->anchoredPosition().x;
  wide.positionCorrector()->CorrectPosition();
  EXPECT_FLOAT_EQ(stage.map->GetRectTransform()->anchoredPosition().x, before);
  // The shift up to a glade's buildings is the same share of the screen for any button.
  EXPECT_FLOAT_EQ(mover.buildingRectDetector().GetScreenShiftUpToBuildings(nullptr, nullptr), 0.3f);
  EXPECT_FLOAT_EQ(mover.buildingRectDetector().GetScreenShiftUpToBuildings(stage.map->GetRectTransform(), nullptr), 0.3f);
}

TEST(MapMove, ASwipeIsReportedOnlyWhenTheViewMovedDuringTheTouch) {
  std::vector<double> sent;
  MapMoveAnalyticHandler handler(nullptr, [&](const Corvanta::Analytics::HACustomEvent& e) {
    ASSERT_EQ(e.name(), "swipeMap");
    sent.push_back(std::get<double>(*e.Find("distance")));
  });
  struct Case {
    std::vector<float> positions;
    bool reported;
    double distance;
  } cases[] = {{{}, false, 0},
               {{0.3f, 0.3f}, false, 0},
               {{0.2f, 0.5f, 0.2f}, false, 0},
               {{0.1f, 0.25f, 0.4f}, true, 0.3},
               {{0.8f, 0.5f}, true, -0.3}};
  for (const auto& c : cases) {
    sent.clear();
    for (float p : c.positions) handler.OnPosition(p);
    handler.OnTouchEnd();
    ASSERT_EQ(sent.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_NEAR(sent[0], c.distance, 1e-5);
    }
    EXPECT_EQ(handler.startX(), MapMoveAnalyticHandler::kUnset) << "reset after every touch";
  }
}

struct HudStage {
  Platform::Engine engine;
  std::shared_ptr<SceneObject> root = SceneObject::Create("UI");
  Platform::Canvas* canvas = FrameworkTemplates::MakeCanvas(*root, "UI", 0);
  ActionManager queue;
  RadevoLevelMapHUD* hud = RadevoLevelMapHUD::Create(*canvas);
  FXAnimationManager fx{nullptr, std::make_shared<FXAnimationFactory>(HostOf(hud))};
  HudStage() {
    fx.Init(queue);
    fx.Start();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      queue.Update();
      engine.Step(1.0f / 60);
    }
  }
};

// The badges shown stand one under another in the column's order, whoever shows them: a slot's
// content or a badge built on the slot itself; one that goes closes its gap, and a full column goes
// on to the left.
TEST(MapHud, TheBadgesShownStackInTheColumnsOrderAndCloseTheGapsOfThoseThatGo) {
  HudStage stage;
  RadevoLevelMapHUD& hud = *stage.hud;
  hud.InjectInto(nullptr, &stage.queue, nullptr);
  const auto place = [&](const std::string& name) {
    return hud.GetBadgeContainer(name)->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition();
  };
  const auto content = [&](const std::string& name, bool shown) {
    hud.GetBadgeContainer(name)->content_.get()->SetActive(shown);
  };
  EXPECT_TRUE(hud.ShownBadgeSlots().empty()) << "every slot is empty at first";
  // The jar, the main sale and the invite event show (they once stood on each other), and the
  // league's badge built on its slot.
  content("piggyBadgeContainer", true);
  content("saleBadgeContainer", true);
  content("viralBadgeContainer", true);
  auto league = SceneObject::Create("LeagueBadge", &hud.GetBadgeContainer("masterLeagueBadgeContainer")->gameObject());
  stage.Frame();
  const float top = GUILevelMapHUD::kColumnTop, step = GUILevelMapHUD::kBadgeStep;
  struct Expected {
    const char* name;
    float y;
  };
  for (const Expected& e : {Expected{"masterLeagueBadgeContainer", top}, Expected{"viralBadgeContainer", top - step},
                            Expected{"piggyBadgeContainer", top - 2 * step}, Expected{"saleBadgeContainer", top - 3 * step}}) {
    EXPECT_FLOAT_EQ(place(e.name).y, e.y) << e.name;
    EXPECT_FLOAT_EQ(place(e.name).x, 0) << e.name;
  }
  // The invite event ends: the jar and the sale close up under the league's badge.
  content("viralBadgeContainer", false);
  stage.Frame();
  EXPECT_FLOAT_EQ(place("piggyBadgeContainer").y, top - step);
  EXPECT_FLOAT_EQ(place("saleBadgeContainer").y, top - 2 * step);
  // Every badge at once: no two share a place, and the tenth opens a second column to the left.
  for (const auto& name : GUILevelMapHUD::BadgeContainerNames()) content(name, true);
  stage.Frame();
  const auto shown = hud.ShownBadgeSlots();
  ASSERT_EQ(shown.size(), GUILevelMapHUD::BadgeContainerNames().size());
  // A full column stands closer and smaller: each badge as big as its step, and the column ends
  // above the daily gift's button.
  const float full = GUILevelMapHUD::ColumnStep(GUILevelMapHUD::kBadgesPerColumn);
  ASSERT_LT(full, step);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_FLOAT_EQ(shown[i]->gameObject().transform().localScale().x, full / step) << i;
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const auto a = shown[i]->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition();
      const auto b = shown[j]->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition();
      EXPECT_TRUE(std::abs(a.x - b.x) >= step || std::abs(a.y - b.y) >= full - 0.01f) << i << " and " << j;
    }
  }
  const auto last = shown[GUILevelMapHUD::kBadgesPerColumn - 1]->gameObject().GetComponent<Platform::RectTransform>();
  const float lastFoot = last->anchoredPosition().y - GUILevelMapHUD::kBadgeSide * 0.5f * full / step;
  EXPECT_GE(lastFoot, top - GUILevelMapHUD::kColumnRoom - 0.01f) << "the full column ends above the daily gift's button";
  EXPECT_EQ(GUILevelMapHUD::ColumnStep(3), step) << "a short column keeps the full step";
  const auto tenth =
      shown[GUILevelMapHUD::kBadgesPerColumn]->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition();
  EXPECT_FLOAT_EQ(tenth.x, -step);
  EXPECT_FLOAT_EQ(tenth.y, top);
  // A column at rest is not laid out again: a place set by hand stays.
  auto* rect = shown.front()->gameObject().GetComponent<Platform::RectTransform>();
  rect->SetAnchoredPosition({5, 5});
  stage.Frame(3);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 5);
}

TEST(MapHud, LateBadgesTakeTheLockAndTheUnlockWaitsBehindTheQueue) {
  HudStage stage;
  RadevoLevelMapHUD& hud = *stage.hud;
  hud.InjectInto(nullptr, &stage.queue, nullptr);
  ASSERT_EQ(hud.widgets().size(), GUILevelMapHUD::BadgeContainerNames().size());
  EXPECT_EQ(hud.GetBadgeContainer("nothing"), nullptr);
  hud.LockButtons();
  EXPECT_TRUE(hud.ButtonsLocked());
  auto late = SceneObject::Create("Late", &hud.gameObject());
  auto* container = late->AddComponent<BaseBadgeContainer>();
  hud.AddWidget(container);
  hud.AddWidget(container);
  EXPECT_EQ(hud.widgets().size(), GUILevelMapHUD::BadgeContainerNames().size() + 1) << "listed once";
  EXPECT_TRUE(container->Locked()) << "comes in locked";
  // Queued behind a blocking wait of half a second: the unlock runs only after it.
  stage.queue.AddAction(std::make_shared<FXAction>(0.5f, FXAction::TIME_INTERVAL, Priority::MAJOR));
  hud.ShowLockUnlockAnimation([&] { hud.UnlockButtons(); });
  stage.Frame(12);
  EXPECT_TRUE(hud.ButtonsLocked());
  stage.Frame(40);
  EXPECT_FALSE(hud.ButtonsLocked());
  EXPECT_FALSE(container->Locked());
}

TEST(MapCoins, EachLedgerNoticeBecomesOneCounterChangeInNoticeOrder) {
  Platform::Engine engine;
  auto root = SceneObject::Create("App");
  auto* ledger = root->AddComponent<AccountantManager>();
  ActionManager queue;
  std::vector<Currency> queued;
  queue.AddListenerOfAdding(typeid(CurrencyAction), [&](const BaseAction::ActionPtr& a) {
    const auto* c = dynamic_cast<const CurrencyAction*>(a.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS);
    EXPECT_EQ(c->priority, Priority::MINOR);
    queued.push_back(c->GetCurrency());
  });
  {
    MapCoinManager coins(&queue, ledger);
    const std::vector<Currency> notices{{100, 350}, {350, 310}, {310, 311}};
    for (const auto& n : notices) ledger->UpdateCoinsView(&n);
    for (int i = 0; i < 3; ++i) queue.Update();
    EXPECT_EQ(queued, notices);
  }
  // Gone with the screen: no more changes queued.
  const Currency late{311, 400};
  ledger->UpdateCoinsView(&late);
  queue.Update();
  EXPECT_EQ(queued.size(), 3u);
}

TEST(MapActions, StarsFlyIntoTheGladeAndItsBarMovesOnceAndTheMiddleRewardIsQueuedOnce) {
  MapWorld world({CatalogMap(1, {4, 5})});
  Played(world, 2, {});
  const auto record = world.Map(1)->GetGladeById(1);
  record->starsToComplete = 10;
  int32_t remains = 0;
  record->AddStars(3, remains);
  MapStage stage;
  stage.Build(world);
  ActionManager queue;
  std::vector<std::string> types;
  queue.AddListenerOfAdding(typeid(FXAction), [&](const BaseAction::ActionPtr& a) { types.push_back(a->type); });
  RadevoLevelMapActionManager actions(&queue, {}, Platform::SceneObject::HandleOf(stage.map), world.Profile());
  FXAnimationManager fx{nullptr, std::make_shared<MapAnimationFactory>(HostOf(stage.map), Platform::Handle<UIHideManager>{},
                                                                       nullptr, Platform::SceneObject::HandleOf(stage.map))};
  fx.Init(queue);
  fx.Start();
  Glade* glade = stage.map->GladeById(1);
  ASSERT_GT(record->ProgressDiffToShow, 0);
  actions.ShowGladeProgressAnimation(glade, false, 3, nullptr);
  for (int i = 0; i < 120; ++i) {
    queue.Update();
    stage.Frame();
  }
  EXPECT_EQ(types, (std::vector<std::string>{FXAction::WAIT_FOR_UI, MapActionTypes::FLYING_LEVEL_MAP_STARS,
                                             MapActionTypes::SHOW_BUILDING_PROGRESS}));
  EXPECT_TRUE(actions.progressShown());
  EXPECT_EQ(record->ProgressDiffToShow, 0) << "the shown progress is cleared";
  EXPECT_NE(glade->ProgressText().find(std::to_string(record->StarsProgress()) + " / "), std::string::npos);
  // A glade record that is not complete unlocks nothing.
  types.clear();
  actions.ShowGladeUnlockAnimation(record);
  EXPECT_TRUE(types.empty());
}

TEST(MapChain, AMapIsOnTheDeviceOnlyWithAllThreeBundlesAndADownloadFetchesWhatIsMissing) {
  std::vector<std::string> present;
  RadevoLevelMapLoader::Sources sources;
  sources.isAvailableResourcePack = [&](const std::string& n) {
    return std::find(present.begin(), present.end(), n) != present.end();
  };
  sources.mapRecordsCount = [] { return 5; };
  RadevoLevelMapLoader loader(nullptr, sources);
  present = {"radevo_map_4", "radevo_config_4"};
  EXPECT_FALSE(loader.IsAvailableMap(4));
  present.push_back("radevo_crops_4");
  EXPECT_TRUE(loader.IsAvailableMap(4));
  // Map 3 on a device that lacks only the crops bundle of map 1 also fetches it.
  present = {"radevo_config_1", "radevo_config_2", "radevo_crops_2", "radevo_config_3", "radevo_crops_3"};
  EXPECT_EQ(loader.BundlesToLoad(3), (std::vector<std::string>{"radevo_map_3", "radevo_crops_1"}));
  // Without a summary the catalog counts the maps; with one, its map bundles do.
  EXPECT_EQ(loader.GetAmountLevelMaps(), 5);
  sources.summaryBundleNames = [] {
    return std::vector<std::string>{"Radevo_Map_1", "radevo_map_2", "radevo_config_1", "radevo_ma", "main"};
  };
  EXPECT_EQ(RadevoLevelMapLoader(nullptr, sources).GetAmountLevelMaps(), 2);
}

TEST(MapChain, AbsentMapsAreFetchedAndTheNextMapIsPreloadedOnceNearTheEnd) {
  std::vector<std::string> present{"radevo_map_1", "radevo_config_1", "radevo_crops_1"};
  RadevoLevelMapLoader::Sources sources;
  sources.isAvailableResourcePack = [&](const std::string& n) {
    return std::find(present.begin(), present.end(), n) != present.end();
  };
  sources.mapRecordsCount = [] { return 3; };
  auto loader = std::make_shared<RadevoLevelMapLoader>(nullptr, sources);
  int32_t progressMap = 1, glade = 17, dropped = 0;
  RadevoLoadAbsentMapPresenter::Context context;
  context.currentProgressMapId = [&] { return progressMap; };
  context.currentMapId = [&] { return 1; };
  context.currentGladeId = [&] { return glade; };
  context.topGladeIdOfCurrentMap = [] { return 20; };
  context.droppedMapId = [&] { return dropped; };
  RadevoLoadAbsentMapPresenter::ResetRunState();
  RadevoLoadAbsentMapPresenter presenter(loader, context);
  // Glade 17 of 20: nothing to preload, and the run's one chance is used up.
  EXPECT_FALSE(presenter.NeedsToShowView());
  glade = 18;
  EXPECT_FALSE(presenter.NeedsToShowView()) << "preloaded at most once a run";
  RadevoLoadAbsentMapPresenter::ResetRunState();
  EXPECT_TRUE(presenter.NeedsToShowView());
  EXPECT_EQ(presenter.mapIdToLoad(), 2);
  EXPECT_FALSE(presenter.switchMapOnLoad());
  // The map the player stands on is missing: fetched on every visit, and switched to.
  progressMap = 3;
  EXPECT_TRUE(presenter.NeedsToShowView());
  EXPECT_EQ(presenter.mapIdToLoad(), 3);
  EXPECT_TRUE(presenter.switchMapOnLoad());
  progressMap = 1;
  dropped = 2;
  EXPECT_TRUE(presenter.NeedsToShowView());
  EXPECT_EQ(presenter.mapIdToLoad(), 2);
  // Nothing to download it with: the presenter completes at once, never holding the screen.
  bool completed = false;
  presenter.WaitComplete([&](IStartViewPresenter*) { completed = true; });
  presenter.Show();
  EXPECT_TRUE(completed);
}

TEST(MapConfig, FallbacksOfAMapWithoutGladesOrStepsAndTheButtonThreshold) {
  LevelMapConfig config;
  config.InitValues(4, 30, 200, 7, false);
  EXPECT_EQ(config.DefaultFirstGladeId(), 30);
  EXPECT_EQ(config.DefaultFirstLevelId(), 200);
  EXPECT_EQ(config.DefaultFirstRouletteId(), 7);
  EXPECT_EQ(config.GetMaxLevelId(), 0);
  config.levelMapData = CatalogMap(4, {0, 3}, 30, 200);
  EXPECT_EQ(config.DefaultFirstGladeId(), 30);
  EXPECT_EQ(config.DefaultFirstLevelId(), 200) << "the first glade has no steps: the fallback";
  EXPECT_EQ(config.GetMaxLevelId(), 202);

  Platform::Engine engine;
  auto object = SceneObject::Create("Button");
  auto* button = object->AddComponent<Platform::Button>();
  auto* visibility = object->AddComponent<LevelMapButtonVisibility>();
  visibility->Button = SceneObject::HandleOf(button);
  visibility->Threshold = 10;
  struct Case {
    NavigationSide side;
    float x;
    bool interactable;
  } cases[] = {{NavigationSide::Right, 5, true}, {NavigationSide::Right, 15, false}, {NavigationSide::Left, 15, true},
               {NavigationSide::Left, 5, false}, {NavigationSide::Top, 15, true},    {NavigationSide::Bottom, 5, false},
               {NavigationSide::None, 15, true}};
  for (const auto& c : cases) {
    visibility->Side = c.side;
    visibility->Apply(c.x);
    EXPECT_EQ(button->interactable(), c.interactable) << static_cast<int>(c.side) << " " << c.x;
    visibility->Apply(10);  // exactly on the threshold: unchanged
    EXPECT_EQ(button->interactable(), c.interactable);
  }
}

TEST(MapTemplates, AnUnknownTemplateEndsWithoutCallingBack) {
  Platform::Engine engine;
  LevelMapsFactory::RegisterBuilder();
  LevelMapsFactory factory;
  auto parent = SceneObject::Create("Parent");
  parent->AddComponent<Platform::RectTransform>();
  bool called = false;
  auto routine = factory.CreateLevelMap("Map_9", parent->handle(), [&](RadevoLevelMap*) { called = true; });
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  EXPECT_FALSE(called);
  EXPECT_FALSE(factory.HasContent("Map_9"));
}

}  // namespace
