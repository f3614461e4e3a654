// The map's step vocabulary and its own view animations: every row of the factory's table builds
// its step (a type no row or feature serves completes at once), the first start's zoom
// plays frame by frame under a touch lock, the map switch completes in its frame, and the grey-out
// of glade art follows its fill value on screen through the grey copy of the picture.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "core/ActionKind.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "economy/ShowMarket.h"
#include "economy/piggybank/PiggyBankFlight.h"
#include "map/LevelStartManager.h"
#include "map/MapAnimationFactory.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMap.h"
#include "map/progress/RouletteActions.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace {

using namespace Tillbrook::Game;
using namespace MapTest;
using Platform::SceneObject;

// Wraps the type and data in an effect action of MAJOR priority and returns whatever the factory
// builds for it. Data is left empty by default, so a step built through this helper has to survive
// creation without any.
AnimationPtr Make(MapAnimationFactory& f, const std::string& type, std::any data = {}) {
  return f.CreateAnimationByAction(std::make_shared<FXAction>(std::move(data), type, Priority::MAJOR));
}

// The callback is added before Start because such a step fires it from inside Start. No frame is
// stepped here, so true means the step waited for nothing, not even the next engine tick.
bool CompletesAtOnce(const AnimationPtr& a) {
  bool done = false;
  a->OnCompletedCallback.Add([&](BaseAnimation*) { done = true; });
  a->Start();
  return done;
}

TEST(MapAnimationFactoryTable, EveryRowBuildsItsStep) {
  Platform::Engine engine;
  auto host = SceneObject::Create("Host");
  // Only the routine host is real. The other arguments are empty, so a row must be able to build
  // its step without a screen or other map objects behind it.
  MapAnimationFactory factory(HostOf(host->AddComponent<RoutineManager>()), {}, nullptr, {});
  // The rows that build a step of their own (data-free actions: the step copes with no data).
  const std::map<std::string, std::string> built = {
      {MapActionTypes::FOCUS_ON_GLADE, "GladeFocusAnimation"},
      {MapActionTypes::SHOW_GLADE_PROGRESS_ANIMATION, "GladeProgressAnimation"},
      {MapActionTypes::SHOW_GLADE_COMPLETE_ANIMATION, "GladeCompleteAnimation"},
      {MapActionTypes::SHOW_GLADE_UNLOCK_ANIMATION, "GladeUnlockAnimation"},
      {MapActionTypes::SHOW_GLADE_MIDDLE_REWARD_ANIMATION, "GladeMiddleRewardAnimation"},
      {MapActionTypes::SHOW_BUILDING_PROGRESS, "MapEffectStep"},
      {MapActionTypes::ZOOM_OUT, "ZoomOutMapAnimation"},
      {MapActionTypes::TRY_SWITCH_MAP, "TrySwitchMapAnimation"},
      {MapActionTypes::FLYING_LEVEL_MAP_STARS, "FlyingLevelMapStars"},
      {FXAction::SHOW_DIALOG, "ShowDialogAnimation"},
      {MapActionTypes::SHOW_LEADERBOARD_DIALOG, "ShowDialogAnimation"},
      {MapActionTypes::SHOW_PURCHASE_SUCCESS, "ShowDialogAnimation"},
      {LevelStartManager::SHOW_LEVEL_START, "ShowQueuedDialogAnimation"},
      {FXAction::WAIT_FOR_UI, "WaitForUI"},
      {FXAction::SHOW_UI, "ShowUiAnimation"},
      {WaitForAResult::kTypePrefix, "WaitForAResult"},
      {FXAction::TIME_INTERVAL, "TimeIntervalAnimation"},
      {FXAction::TIME_INTERVAL_CALLBACK, "TimeIntervalCallbackAnimation"},
      {MapActionTypes::SHOW_SPOT_LIGHT_TO_GLADE_PROGRESS, "ShowSpotLightToGladeProgress"},
      {MapActionTypes::SHOW_SPOT_LIGHT_TO_HARVEST_BUTTON, "ShowSpotLightToHarvestButtonAnimation"},
  };
  // Served by the map's features (the star wheel) or by a registered feature (the market); without
  // them on this map, a step that completes at once.
  const std::vector<std::string> elsewhere = {RouletteActionTypes::SHOW_ROULETTE_BADGE_APPEAR,
                                              RouletteActionTypes::SHOW_ROULETTE_BADGE_PROGRESS,
                                              RouletteActionTypes::SHOW_ROULETTE_BADGE_COMPLETE,
                                              RouletteActionTypes::SHOW_RADEVO_ROULETTE_DIALOG,
                                              RouletteActionTypes::SHOW_RADEVO_PAID_ROULETTE_DIALOG,
                                              ShowMarket::SHOW_MARKET,
                                              PiggyBankFlight::FLYING_PIGGY_BANK_COINS,
                                              PiggyBankFlight::FLYING_REBOUND_PIGGY_BANK_COINS,
                                              MapActionTypes::SHOW_BONUS_BOOSTER_APPLYING};
  // Registered by features above the map when they are linked in: their steps play for real.
  const std::vector<std::string> registered = {ShowMarket::SHOW_MARKET, PiggyBankFlight::FLYING_PIGGY_BANK_COINS,
                                               PiggyBankFlight::FLYING_REBOUND_PIGGY_BANK_COINS};
  // Walks the factory's own table instead of the lists above, so a newly added row is tested at
  // once and fails until one of the lists names it.
  for (const auto& row : MapAnimationFactory::Rows()) {
    const std::string type(row.type);
    SCOPED_TRACE(type);
    EXPECT_NE(ActionKinds::Find(type), nullptr) << "every step type has its descriptor";
    // Compares addresses, not contents. If two rows shared a type, FindRow could return only one
    // of them and the check would fail for the other.
    EXPECT_EQ(MapAnimationFactory::FindRow(type), &row) << "each type has one row";
    const AnimationPtr a = Make(factory, type);
    ASSERT_NE(a, nullptr);
    if (auto it = built.find(type); it != built.end()) {
      EXPECT_EQ(a->ClassName(), it->second);
    } else {
      EXPECT_NE(std::find(elsewhere.begin(), elsewhere.end(), type), elsewhere.end()) << "a row with no expectation";
      // These steps are only built, not started: whether they finish at once depends on which
      // features are linked into the test program.
      if (std::find(registered.begin(), registered.end(), type) == registered.end()) {
        EXPECT_TRUE(CompletesAtOnce(a));
      }
    }
    a->Destroy();
  }
  // The loop proves that each row is in a list; the count proves the reverse, that no list names a
  // type without a row. The 20 entries of the first list and the 9 of the second call for 29 rows.
  EXPECT_EQ(MapAnimationFactory::Rows().size(), built.size() + elsewhere.size());
}

TEST(MapAnimationFactoryTable, TypesAreExactAndOtherActionsAndFeaturesAreHandled) {
  Platform::Engine engine;
  // An empty context is enough here, since the test looks at how a type is matched and not at what
  // a step does with the map.
  MapAnimationFactory factory(MapAnimationFactory::Context{});
  // Letter case and a missing underscore make another, unknown type: a step that completes at once.
  for (const char* type : {"zoom_out", "Zoom_Out", "WAIT_FOR_RESULT", "NO_SUCH_STEP"}) {
    const AnimationPtr a = Make(factory, type);
    EXPECT_EQ(a->ClassName(), "DummyAnimation") << type;
    EXPECT_TRUE(CompletesAtOnce(a)) << type;
  }
  // Not an effect action at all.
  const AnimationPtr other =
      factory.CreateAnimationByAction(std::make_shared<OverlayAction>(std::any(), MapActionTypes::ZOOM_OUT));
  // The action carries the type of a real row, yet gets the dummy step: the kind of action is
  // checked as well as its type. A null action on the next line ends the same way, so callers get
  // a step and not a null pointer.
  EXPECT_EQ(other->ClassName(), "DummyAnimation");
  EXPECT_EQ(factory.CreateAnimationByAction(nullptr)->ClassName(), "DummyAnimation");
  // A feature is asked before the table.
  std::vector<std::string> asked;
  // The creator answers for one type and returns null for others. Null means "not mine" and lets
  // the table decide, so a feature can replace a single row without blocking the rest.
  factory.AddFeatureCreator([&](const BaseAction::ActionPtr& a) -> AnimationPtr {
    asked.push_back(a->type);
    return a->type == MapActionTypes::ZOOM_OUT ? std::make_shared<BaseAnimation>() : nullptr;
  });
  // The plain BaseAnimation shows that the feature won over the table's own row for the zoom. The
  // map switch, which the feature declined, still comes from the table.
  EXPECT_EQ(Make(factory, MapActionTypes::ZOOM_OUT)->ClassName(), "BaseAnimation");
  EXPECT_EQ(Make(factory, MapActionTypes::TRY_SWITCH_MAP)->ClassName(), "TrySwitchMapAnimation");
  // The feature is asked once per action, in order, including the one it declined. Requests made
  // before it was added are not in the list.
  EXPECT_EQ(asked, (std::vector<std::string>{MapActionTypes::ZOOM_OUT, MapActionTypes::TRY_SWITCH_MAP}));
}

// Members are initialised in the order they are declared, and that order matters: the engine comes
// first, and the canvas, lock and view are all built on root. On destruction the order is
// reversed, so the scene objects go before the engine.
struct ZoomStage {
  Platform::Engine engine;
  std::shared_ptr<SceneObject> root = SceneObject::Create("Stage");
  Platform::Canvas* canvas = FrameworkTemplates::MakeCanvas(*root, "UI", 0);
  SceneLockManager* lock = SceneObject::Create("Lock", root.get())->AddComponent<SceneLockManager>();
  RadevoLevelMap* map = nullptr;
  std::shared_ptr<SceneObject> view = SceneObject::Create("View", root.get());
  // The map is created last, on a view that already has its rect and scroll view. The zoom scales
  // this view object and not the map strip inside it, which the first zoom test checks by address.
  ZoomStage() {
    view->AddComponent<Platform::RectTransform>()->StretchToParent();
    view->AddComponent<Platform::ScrollRect>();
    map = RadevoLevelMap::Create(*view, "Map_1", 1);
  }
  // Runs n fixed ticks of a 60th of a second, so 60 calls make one second and the results do not
  // depend on the speed of the machine.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
  }
  // The scroll view is what zooms: the middle of the screen stays where it is.
  float Scale() const { return MapZoomClip::ZoomedObject(*map).transform().localScale().x; }
};

TEST(ZoomOutMap, TheMapZoomsFromTheFirstStartScaleToItsSizeUnderATouchLockThenCompletes) {
  ZoomStage s;
  FirstStartAnimationConfig config;
  // With a linear curve from 2 down to 1 over one second, the scale after t seconds is 2 - t,
  // which makes the expected values below easy to work out.
  config.mapScale_ = 2.0f;
  config.zoomDuration_ = 1.0f;
  config.zoomEasingCurve_ = Platform::Ease::Linear;
  MapZoomClip::Attach(*s.map, config);
  MapZoomClip::Attach(*s.map, config);  // once per map
  // The step is given the same config as the clip, and a handle to the map instead of a pointer.
  auto zoom = std::make_shared<ZoomOutMapAnimation>(SceneObject::HandleOf(s.map), s.lock, config);
  bool done = false;
  zoom->OnCompletedCallback.Add([&](BaseAnimation*) { done = true; });
  zoom->Start();
  EXPECT_TRUE(s.lock->IsLockedTouch());
  std::vector<float> scales;
  // The limit of 80 frames leaves about 20 spare over the 60 the clip needs. A step that never
  // completes then fails the assertion below instead of hanging the test.
  for (int frame = 0; frame < 80 && !done; ++frame) {
    s.Frame();
    scales.push_back(s.Scale());
  }
  ASSERT_TRUE(done) << "the clip's end completes the step";
  // This also guards the index on the next line: without at least 30 samples, scales[29] would
  // read past the end.
  ASSERT_GT(scales.size(), 50u) << "about a second of frames";
  // Index 29 is the 30th frame, half a second in: 2 - 0.5 = 1.5. One frame changes the scale by
  // about 0.017, so the tolerance allows the clip to start or end some three frames off.
  EXPECT_NEAR(scales[29], 1.5f, 0.05f) << "half way";
  for (size_t i = 1; i < scales.size(); ++i) EXPECT_LE(scales[i], scales[i - 1] + 1e-5f) << "the map only zooms out";
  EXPECT_FALSE(s.lock->IsLockedTouch()) << "touch is given back";
  // One more frame after completion shows that the final size holds and is not overwritten by a
  // late clip update.
  s.Frame();
  EXPECT_NEAR(s.Scale(), 1.0f, 1e-4f);
  EXPECT_EQ(&MapZoomClip::ZoomedObject(*s.map), s.view.get());
  EXPECT_FLOAT_EQ(s.map->gameObject().transform().localScale().x, 1.0f) << "the strip keeps its size";
}

TEST(ZoomOutMap, AMapWithoutTheClipAndAZoomCutShortLeaveTouchUnlocked) {
  ZoomStage s;
  // The stage does not attach a clip by itself, so this step has no end to wait for. If it took
  // the lock and then waited, the map would stay untouchable.
  auto bare = std::make_shared<ZoomOutMapAnimation>(SceneObject::HandleOf(s.map), s.lock, FirstStartAnimationConfig{});
  EXPECT_TRUE(CompletesAtOnce(bare)) << "no clip: nothing to wait for";
  EXPECT_FALSE(s.lock->IsLockedTouch());
  MapZoomClip::Attach(*s.map, FirstStartAnimationConfig{});
  auto cut = std::make_shared<ZoomOutMapAnimation>(SceneObject::HandleOf(s.map), s.lock, FirstStartAnimationConfig{});
  cut->Start();
  // Five frames are a twelfth of a second. The lock check that follows confirms that the zoom is
  // still running when it is cut.
  s.Frame(5);
  EXPECT_TRUE(s.lock->IsLockedTouch());
  // Destroying the step skips its normal end, so the lock has to be released on this path too;
  // otherwise touch would stay blocked after the step is gone.
  cut->Destroy();
  EXPECT_FALSE(s.lock->IsLockedTouch());
}

TEST(TrySwitchMap, TheStepCompletesInTheFrameItStarts) {
  Platform::Engine engine;
  // The screen handle is empty, so the step must also finish when there is no map screen to
  // switch.
  auto step =
      std::make_shared<TrySwitchMapAnimation>(Platform::Handle<RadevoLevelMapScreen>{}, TrySwitchMapAnimation::Data{2, true});
  EXPECT_TRUE(CompletesAtOnce(step));
}

TEST(MapAnimationsConfig, ReadsItsValuesAndReplacesOnesThatCannotPlay) {
  MapAnimationsConfig config;
  // The curve is stored as a number, and 0 reads back as Linear below. Keys left out, such as the
  // focus curve's neighbours, are not needed for the load to succeed.
  ASSERT_TRUE(config.OverwriteFromJson(
      R"({"_firstStartAnimationConfig": {"_mapScale": 1.5, "_zoomEasingCurve": 0, "_zoomDuration": 2, "_fadeInDuration": 0.5},
          "_gladeFocusConfig": {"_curve": 0, "_duration": 0.25}})"));
  EXPECT_FLOAT_EQ(config.FirstStartAnimationConfig().MapScale(), 1.5f);
  EXPECT_EQ(config.FirstStartAnimationConfig().ZoomEasingCurve(), Platform::Ease::Linear);
  EXPECT_FLOAT_EQ(config.FirstStartAnimationConfig().ZoomDuration(), 2.0f);
  EXPECT_FLOAT_EQ(config.GladeFocusConfig().Duration(), 0.25f);
  config.OverwriteFromJson(R"({"_firstStartAnimationConfig": {"_mapScale": 0}, "_gladeFocusConfig": {"_duration": -1}})");
  // The whole section returns to its defaults, not just the bad value: the duration of 2 from the
  // first load is gone too, although the second JSON names only the scale.
  EXPECT_EQ(config.FirstStartAnimationConfig(), FirstStartAnimationConfig{}) << "a scale of 0 would hide the map";
  EXPECT_EQ(config.GladeFocusConfig(), BaseTweenConfig{});
}

// ---- the grey-out ----

constexpr int kW = 200, kH = 100;

// The canvas keeps a constant pixel size on a 200 x 100 screen, so one canvas unit is one pixel
// and the x given to Picture can be compared directly with PixelAt.
struct GreyStage {
  Platform::Engine engine;
  std::shared_ptr<SceneObject> canvasObject = SceneObject::Create("canvas");
  std::string red;
  GreyStage() {
    engine.SetScreenSize(kW, kH);
    canvasObject->AddComponent<Platform::Canvas>()->SetScaleMode(Platform::CanvasScaleMode::ConstantPixelSize);
    red = Platform::RenderTextures::AddPixels(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u));
  }
  // The body runs before the members are destroyed, so the shared texture is released while the
  // engine still exists.
  ~GreyStage() { Platform::RenderTextures::Release(red); }
  // A red picture of 100 x 100 with its left edge at x (canvas units from the left of the screen).
  Platform::Image* Picture(SceneObject& parent, float x) {
    auto o = SceneObject::Create("picture", &parent);
    auto* rect = o->AddComponent<Platform::RectTransform>();
    // Anchor and pivot both sit at the middle of the left edge, so the anchored x is the picture's
    // left side. Pictures at 0 and 100 cover 0 to 100 and 100 to 200, and each fills the screen's
    // height.
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta({100, 100});
    rect->SetAnchoredPosition({x, 0});
    auto* image = o->AddComponent<Platform::Image>();
    image->SetTexture(red);
    return image;
  }
  void Frame() { engine.Step(1.0f / 60); }
};

// The three channels must nearly match, and the lower limit on red rejects black, so an empty
// background does not count as grey. Red turned grey has about 0.299 and passes.
bool IsGrey(Platform::Color c) { return std::abs(c.r - c.g) < 0.02f && std::abs(c.g - c.b) < 0.02f && c.r > 0.2f; }
bool IsRed(Platform::Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }

TEST(GreyOut, ThePicturesColourInFromTheLeftUpToTheFillAndGreyBeyondIt) {
  GreyStage s;
  auto art = SceneObject::Create("art", s.canvasObject.get());
  art->AddComponent<Platform::RectTransform>()->StretchToParent();
  Platform::Image* main = s.Picture(*art, 0);
  Platform::Image* extra = s.Picture(*art, 100);
  auto* grey = art->AddComponent<DesaturateOverlayController>();
  // The pictures are assigned before Init, which sets up their grey state.
  grey->background_ = SceneObject::HandleOf(main);
  grey->AdditionalBackgrounds = {SceneObject::HandleOf(extra)};
  grey->Init();
  grey->Init();  // once
  auto r = Platform::OffscreenRenderer::Create(kW, kH);
  ASSERT_NE(r, nullptr);
  s.Frame();
  r->RenderFrame(s.engine);
  EXPECT_TRUE(IsGrey(r->PixelAt(20, 50))) << "locked art starts grey throughout";
  EXPECT_TRUE(IsGrey(r->PixelAt(180, 50)));
  EXPECT_NEAR(r->PixelAt(20, 50).r, 0.299f, 0.02f) << "the grey of red's brightness";

  // Three quarters of the whole artwork: the first picture in colour, the second half way.
  grey->SetFillValue(0.75f);
  s.Frame();
  r->RenderFrame(s.engine);
  for (int x : {10, 90, 110, 145}) EXPECT_TRUE(IsRed(r->PixelAt(x, 50))) << x;
  for (int x : {155, 190}) EXPECT_TRUE(IsGrey(r->PixelAt(x, 50))) << x;
  EXPECT_NEAR(extra->greyFill(), 0.5f, 1e-5f);

  // The same fill on the next frames changes nothing; a cleared one is applied again.
  const int applied = grey->applyCount();
  s.Frame();
  s.Frame();
  EXPECT_EQ(grey->applyCount(), applied);
  grey->Clear();
  s.Frame();
  EXPECT_EQ(grey->applyCount(), applied + 1);

  // Undone: the art shows in colour; a second undo does nothing more.
  grey->Dispose();
  grey->Dispose();
  s.Frame();
  r->RenderFrame(s.engine);
  for (int x : {20, 180}) EXPECT_TRUE(IsRed(r->PixelAt(x, 50))) << x;
  EXPECT_FALSE(grey->inited());
  EXPECT_FALSE(main->hasGreyFill());
}

TEST(GreyOut, StaticAndPositionAwareContainersFollowTheirRules) {
  GreyStage s;
  auto art = SceneObject::Create("art", s.canvasObject.get());
  art->AddComponent<Platform::RectTransform>()->StretchToParent();
  Platform::Image* main = s.Picture(*art, 0);
  auto statics = SceneObject::Create("statics", art.get());
  statics->AddComponent<Platform::RectTransform>()->StretchToParent();
  Platform::Image* tree = s.Picture(*statics, 100);
  auto placed = SceneObject::Create("placed", art.get());
  placed->AddComponent<Platform::RectTransform>()->StretchToParent();
  Platform::Image* building = s.Picture(*placed, 50);
  auto* grey = art->AddComponent<DesaturateOverlayController>();
  grey->background_ = SceneObject::HandleOf(main);
  grey->desaturateContainer_ = statics->handle();
  grey->SetDesaturatedTransContainer(placed->handle());
  grey->Init();
  // No additional backgrounds are set, so the fill is measured against the main picture alone and
  // its colour edge lies at x = 80.
  grey->SetFillValue(0.8f);  // 80 of the main picture's 100
  s.Frame();
  EXPECT_TRUE(tree->desaturated()) << "static art is grey whatever the fill";
  // The building from x = 50: (0.8 x 100 - 50) / 100 of it coloured.
  EXPECT_NEAR(building->greyFill(), 0.3f, 1e-5f);
  auto r = Platform::OffscreenRenderer::Create(kW, kH);
  r->RenderFrame(s.engine);
  // The building spans 50 to 150 and 0.3 of it is coloured, up to 50 + 30 = 80. That is the main
  // picture's own edge, so the samples at 70 and 90 show one unbroken line across both.
  EXPECT_TRUE(IsRed(r->PixelAt(70, 50)));
  EXPECT_TRUE(IsGrey(r->PixelAt(90, 50)));
  // Dispose undoes both kinds of grey at once, the full one of the static art and the partial one
  // of the building, with no frame in between.
  grey->Dispose();
  EXPECT_FALSE(tree->desaturated());
  EXPECT_FALSE(building->hasGreyFill());
}

}  // namespace
