/*
 * Runs one visit to the map. Init picks the map record, builds or reuses the map's view and wires
 * the move, coin and animation managers around it; DelayStart then places the view, queues what
 * the visit has to play, arranges the start presenters and marks the screen initialized. The
 * action queue and the start presenters' queue come from UiServices and outlive the visit, so
 * TearDown takes this screen's presenters out again. The map view and the HUD stay for the next
 * visit, while the managers are built anew. Two static fields, firstLaunch_ and previousMapId_,
 * tell the next visit which map to open and where to place it.
 */
#include "map/RadevoLevelMapScreen.h"
#include "core/LocalizedText.h"

#include <algorithm>
#include <any>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/Currency.h"
#include "economy/views/CoinCounters.h"
#include "game/boosters/BetManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/AnimationDependencySolveManager.h"
#include "map/LevelMapConfig.h"
#include "map/LevelStartManager.h"
#include "map/MapAnimationFactory.h"
#include "map/MapCoinManager.h"
#include "map/MapHUD.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapActionManager.h"
#include "map/RadevoLevelMapLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "round/animation/RoundAnimationFactories.h"
#include "round/animation/RoundAnimationManagers.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UIHideManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kRadevoLevelMapScreenArea = "RadevoLevelMapScreen:";
}

// Stays true until the first DelayStart has finished. While it is true, InitModel opens the map of
// the player's progress and PrepareScene queues the zoom out.
bool RadevoLevelMapScreen::firstLaunch_ = true;
// The map left through an arrow button, or -1 when no such move is under way. It is static because
// it is written before the scene switch and read after it.
int32_t RadevoLevelMapScreen::previousMapId_ = -1;

void RadevoLevelMapScreen::ResetRunState() {
  firstLaunch_ = true;
  previousMapId_ = -1;
  AnimationDependencySolveManager::ResetRunState();
  LiveopsPresentersOrderManager::ResetRunState();
}

RadevoLevelMapScreen::RadevoLevelMapScreen() = default;
RadevoLevelMapScreen::RadevoLevelMapScreen(Services services) : services_(std::move(services)) {}
// TearDown may already have run from Destroy; the second pass finds the managers and presenters
// reset and skips them.
RadevoLevelMapScreen::~RadevoLevelMapScreen() { TearDown(); }

// A second call returns early, so the services of the first registration stay in use. The builder
// keeps its own copy of them and hands it to the screen of each scene it builds.
void RadevoLevelMapScreen::RegisterScene(Services services) {
  LevelMapsFactory::RegisterBuilder();
  auto& scenes = Platform::Engine::Current().Scenes();
  if (scenes.IsRegistered(kSceneName)) return;
  scenes.Register(kSceneName, [services](Platform::Scene&) {
    auto root = Platform::SceneObject::Create(kSceneName);
    auto* screen = root->AddComponent<RadevoLevelMapScreen>(services);
    // One canvas: the scroll view holding the strip comes first, so the HUD built later lies over it.
    auto ui = Platform::SceneObject::Create("UI", root.get());
    auto* canvas = FrameworkTemplates::MakeCanvas(*ui, "UI", 0);
    screen->uiRoot_ = Platform::SceneObject::HandleOf(canvas);
    screen->mapCanvas = screen->uiRoot_;
    // The background picture first, so everything else lies over it.
    auto pictures = Platform::SceneObject::Create("Background", ui.get());
    pictures->AddComponent<Platform::RectTransform>()->StretchToParent();
    screen->backgroundContainer = pictures->handle();
    auto view = Platform::SceneObject::Create("MapScrollView", ui.get());
    view->AddComponent<Platform::RectTransform>()->StretchToParent();
    // The plain colour shows where no picture is; with one, the view only takes the drags.
    auto* back = view->AddComponent<Platform::Image>();
    back->SetColor({0.30f, 0.52f, 0.26f, services.backgrounds ? 0.0f : 1.0f});
    auto* scroll = view->AddComponent<Platform::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    screen->mapScrollRect = Platform::SceneObject::HandleOf(scroll);
    // Loaded beside the round at start: nothing of the map may show or take touches until it is
    // the active screen.
    ui->SetActive(false);
  });
}

// The screen counts as not initialized from here until the end of DelayStart. The hold set in
// InjectDependencies reads that state, so a tap on Play in between waits.
Platform::Routine RadevoLevelMapScreen::Init() {
  ++initCount_;
  SetInitialized(false);
  completedNow_.reset();
  levelMapLoader_ = services_.makeLoader ? services_.makeLoader() : nullptr;
  // RegisterScene and Destroy both leave the UI root inactive, so each visit has to switch it on.
  if (auto* ui = uiRoot_.get()) ui->gameObject().SetActive(true);
  // Stars won since the last visit go into the glades first, before the map reads its records.
  if (services_.setUpProgress) completedNow_ = services_.setUpProgress();
  InitModel();
  // Only a glade opened by this set-up waits for its unlock to play; one left waiting by an earlier
  // visit shows open.
  if (!completedNow_ && mapData_)
    for (const auto& glade : mapData_->Glades)
      if (glade) glade->NeedShowUnlock = false;
  {
    auto base = BaseScreen::Init();
    co_await base;
  }
  {
    auto map = InitMap();
    co_await map;
  }
  // Comes after InitMap because the move manager, the action manager and the animation context
  // take the map's view from map_, which InitMap may have just replaced.
  InjectDependencies();
  RefreshTexts();
  if (auto* hud = guiLevelMapHUD_.get())
    if (auto* play = hud->playButton()) play->SetInteractable(true);
  co_await Platform::EndOfFrame{};
}

void RadevoLevelMapScreen::OnLanguageChanged() {
  RefreshTexts();
  // The coins with the new language's separators.
  if (auto* hud = guiLevelMapHUD_.get())
    if (GUICoinsCounterManager* coins = hud->coinsCounter.get()) coins->RefreshCoins();
  if (RadevoLevelMap* map = map_.get()) map->RefreshTexts();
  for (const auto& feature : features_)
    if (feature) feature->OnLanguageChanged();
}

// Without a source the progress line is emptied, while the play label keeps its last text.
void RadevoLevelMapScreen::RefreshTexts() {
  auto* hud = guiLevelMapHUD_.get();
  if (!hud) return;
  hud->SetProgressLine(services_.progressText ? services_.progressText() : std::string());
  if (services_.nextLevelNumber)
    hud->SetPlayLabel(
        Corvanta::Core::Utils::LocalizeFormat("map_play_level", "Play level {0}", {std::to_string(services_.nextLevelNumber())}));
}

// Settles which map this visit shows and writes it to the profile before the record is read. The
// id is held within the known maps: with five maps, 7 becomes 5 and 0 becomes 1. With an empty map
// list only the lower bound applies.
void RadevoLevelMapScreen::InitModel() {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  const auto maps = services_.levelMaps ? services_.levelMaps() : std::vector<std::shared_ptr<UserLevelMapData>>{};
  if (profile) {
    // The first visit of a run opens the map of the player's progress; later ones the map shown last.
    int32_t requested = firstLaunch_ ? profile->CurrentProgressMapId() : profile->CurrentMapId();
    const int32_t count = static_cast<int32_t>(maps.size());
    if (requested < 1) requested = 1;
    if (count > 0 && requested > count) requested = count;
    // A map whose bundles are not on the device: the absent-map presenter fetches it.
    if (levelMapLoader_ && !levelMapLoader_->IsAvailableMap(requested)) {
      // The missing map is remembered even though InitMap may fall back to map 1 and overwrite the
      // profile's current map; the absent-map presenter reads this field to know what to fetch.
      droppedMapId_ = requested;
      int32_t firstMapLevels = 0;
      for (const auto& m : maps)
        if (m && m->Id == 1) firstMapLevels = m->GetTotalLevels();
      // The selected step is at least the level count of map 1: with 20 levels there, 12 completed
      // levels give 20 and 45 give 45.
      const int32_t selected = std::max(profile->CompleteLevelsAmount(), firstMapLevels);
      if (profile->SelectedStepId() != selected) profile->SetSelectedStepId(selected);
    }
    if (profile->CurrentMapId() != requested) profile->SetCurrentMapId(requested);
  }
  // Read after the current map id is settled, as InitMap does again when it falls back to map 1.
  mapData_ = services_.currentLevelMap ? services_.currentLevelMap() : nullptr;
  // Drops the link of the map shown before, so a screen that goes from map 2 to map 3 keeps
  // radevo_map_3 and not both. Links to other resources stay.
  resourceSourceLinks_.erase(std::remove_if(resourceSourceLinks_.begin(), resourceSourceLinks_.end(),
                                            [](const std::string& s) { return s.find("radevo_map_") != std::string::npos; }),
                             resourceSourceLinks_.end());
  if (mapData_) {
    const std::string link = RadevoLevelMapLoader::Format(RadevoLevelMapLoader::MAP, mapData_->Id);
    if (std::find(resourceSourceLinks_.begin(), resourceSourceLinks_.end(), link) == resourceSourceLinks_.end())
      resourceSourceLinks_.push_back(link);
  }
}

// Leaves map_ pointing at a view that matches mapData_, or empty when there is no record. A view
// with the right id is reused. Otherwise the sources are tried in turn: the map's own template,
// the template of map 1, and the built-in layout.
Platform::Routine RadevoLevelMapScreen::InitMap() {
  Platform::ScrollRect* scroll = mapScrollRect.get();
  if (!scroll) co_return;
  RadevoLevelMap* map = map_.get();
  // Another map than the one built: build it anew (glade views follow their records each visit).
  if (map && (!mapData_ || map->Id != mapData_->Id)) {
    // The subscriptions are removed before the view is destroyed, and 0 stands for none. Clearing
    // map_ as well sends the code below down the path that builds a view.
    if (nextMap_) map->ButtonNextClicked.Remove(nextMap_);
    if (previousMap_) map->ButtonPreviousClicked.Remove(previousMap_);
    nextMap_ = previousMap_ = 0;
    map->Destroy();
    Platform::SceneObject::Destroy(&map->gameObject());
    map_ = {};
    map = nullptr;
  }
  if (!map && !mapData_) {
    Platform::Log::Error(kRadevoLevelMapScreenArea, "no map record to show; the map stays empty");
    co_return;
  }
  // Shared with the factory's callback, which fills it while this routine is suspended. A handle
  // still empty after the wait means that the template gave no view.
  auto created = std::make_shared<Platform::Handle<RadevoLevelMap>>();
  // Returns an empty routine when there is no factory or the record has no data, so callers test
  // Valid() before waiting on it.
  auto create = [&](const std::shared_ptr<UserLevelMapData>& record) -> Platform::Routine {
    if (!services_.mapsFactory || !record || !record->Data) return {};
    return services_.mapsFactory->CreateLevelMap(record->Data->TemplateName, scroll->gameObject().handle(),
                                                 [created](RadevoLevelMap* m) { *created = Platform::SceneObject::HandleOf(m); });
  };
  if (!map) {
    if (auto routine = create(mapData_); routine.Valid()) co_await routine;
    if (!created->get() && mapData_->Id != 1) {
      // The map's template is not loaded: the first map stands in.
      Platform::Log::Warning(kRadevoLevelMapScreenArea,
                             "the template of map " + std::to_string(mapData_->Id) + " is not loaded; map 1 opens");
      // The fallback is written to the profile so that the record read next is that of map 1. The
      // map first asked for is still known through droppedMapId_ when its bundles were missing.
      if (const auto profile = services_.profile ? services_.profile() : nullptr) profile->SetCurrentMapId(1);
      mapData_ = services_.currentLevelMap ? services_.currentLevelMap() : nullptr;
      if (!mapData_) co_return;
      if (auto routine = create(mapData_); routine.Valid()) co_await routine;
    }
    map = created->get();
    if (!map && mapData_) {
      // Not even the first map's template: the map is drawn from the built-in layout, never left out.
      Platform::Log::Error(kRadevoLevelMapScreenArea,
                           "no map template of map " + std::to_string(mapData_->Id) + "; the built-in layout draws it");
      map = RadevoLevelMap::Create(scroll->gameObject(), mapData_->Data ? mapData_->Data->TemplateName : "", mapData_->Id);
    }
    if (!map) co_return;
    // The next visit compares this id with its record to decide on reuse; a view left with a
    // different id would be destroyed and built again every time.
    if (map->Id != mapData_->Id) map->Id = mapData_->Id;
    map_ = Platform::SceneObject::HandleOf(map);
    scroll->SetContent(map->GetRectTransform());
    map->GetRectTransform()->SetAnchoredPosition({0, 0});
    // The returned ids are kept so that the handlers can be taken off before this view is
    // replaced.
    nextMap_ = map->ButtonNextClicked.Add([this] { OnSelectNextMap(); });
    previousMap_ = map->ButtonPreviousClicked.Add([this] { OnSelectPreviousMap(); });
  }
  // Runs for a reused view as well as a new one. mapData_ is not null here, because a missing
  // record has already dropped the view and ended the routine. Without a loader the map is told
  // that one map exists.
  map->Init(mapData_, services_.profile ? services_.profile() : nullptr, Camera(),
            levelMapLoader_ ? levelMapLoader_->GetAmountLevelMaps() : 1);
}

// Builds what lives for one visit. The order matters: the move manager must exist before the
// animation context, which keeps a plain pointer to it, and the features come last because they
// are given this screen and may use whatever was set up before them.
void RadevoLevelMapScreen::InjectDependencies() {
  ActionManager* actionManager = UiServices::mainActionManager.get();
  // What the round left on the main queue is not the map's: the map's queues start from nothing.
  if (actionManager) {
    // The queue is started again in DelayStart, after PrepareScene has queued the visit's first
    // actions.
    actionManager->Stop();
    actionManager->Drop();
  }
  const auto animationsConfig = services_.animationsConfig ? services_.animationsConfig() : nullptr;
  // Without a configuration the focus settings already in the field stay in use.
  if (animationsConfig) gladeFocusConfig_ = animationsConfig->GladeFocusConfig();
  if (RadevoLevelMap* map = map_.get())
    MapZoomClip::Attach(*map, animationsConfig ? animationsConfig->FirstStartAnimationConfig() : FirstStartAnimationConfig{});
  if (services_.backgrounds && backgroundContainer.get()) {
    // A new visit's picture: no dimming is carried over from the last one.
    backgroundManager_ = std::make_shared<BackgroundManager>(services_.backgrounds);
    // Only the proportion is used below, as width over height: 1080 by 1920 gives 0.5625, and a
    // height of 0 gives 1.
    const Platform::Vector2 screenSize = Platform::Engine::HasCurrent()
                                             ? Platform::Vector2{float(Platform::Engine::Current().screenWidth()),
                                                                 float(Platform::Engine::Current().screenHeight())}
                                             : Platform::Vector2{1080, 1920};
    backgroundManager_->Init(backgroundContainer.get(), GetBackgroundId(), screenSize.y > 0 ? screenSize.x / screenSize.y : 1,
                             nullptr);
  }
  Platform::Canvas* ui = uiRoot_.get();
  // Created on the first visit and found again through its handle later, since TearDown leaves the
  // HUD alone.
  if (!guiLevelMapHUD_.get() && ui) {
    guiLevelMapHUD_ = Platform::SceneObject::HandleOf(RadevoLevelMapHUD::Create(*ui));
  }
  RadevoLevelMapHUD* hud = guiLevelMapHUD_.get();
  // The level start takes this map's game starter and binds its play buttons. A tap on Play waits
  // for the visit's start of screen (the set-up and the start-of-screen presenters).
  if (LevelStartManager* levelStart = services_.levelStart ? services_.levelStart() : nullptr) {
    levelStart->Inject(levelStart->CreateStartGameManager());
    levelStart->InitPlayButton(hud);
    const Platform::Handle<RadevoLevelMapScreen> self = Platform::SceneObject::HandleOf(this);
    // A tap is held while the screen is not initialized or a start presenter is showing. The
    // screen is reached through a handle, so once it is gone the condition is false and nothing is
    // held on its account.
    levelStart->HoldWhile([self] {
      const RadevoLevelMapScreen* screen = self.get();
      const StartViewManager* presenters = UiServices::mainStartViewManager.get();
      return screen && (!screen->Initialized() || (presenters && presenters->IsShowing()));
    });
    // The hold has two conditions and either may end last, so there are two releases: this one
    // when the presenters' queue goes idle, and one at the end of DelayStart. The level start is
    // asked for again when the signal comes, not kept as a pointer.
    if (StartViewManager* presenters = UiServices::mainStartViewManager.get())
      startQueueIdle_ = presenters->QueueIdle.Subscribe([levelStart = services_.levelStart] {
        if (LevelStartManager* m = levelStart ? levelStart() : nullptr) m->ReleaseHeld();
      });
  }
  if (hud) hud->Show();
  coinsManager_ = std::make_unique<MapCoinManager>(actionManager, services_.ledger ? services_.ledger() : nullptr);
  const Platform::Canvas* canvas = mapCanvas.get();
  const auto* canvasRect = canvas ? canvas->GetComponent<Platform::RectTransform>() : nullptr;
  const Platform::Vector2 size = canvasRect ? canvasRect->size() : Platform::Vector2{1080, 1920};
  auto send = [](const Corvanta::Analytics::HACustomEvent& e) {
    if (auto* analytics = UiServices::analyticsManager.get()) analytics->Send(e);
  };
  // This ratio is height over width, the inverse of the background's: 1920 by 1080 gives about
  // 1.78. A width of 0 gives 1.
  mapMoveManager_ = std::make_unique<MapMoveManager>(map_.get(), mapCanvas.get(), mapScrollRect.get(),
                                                     services_.pickController ? services_.pickController() : nullptr, true,
                                                     gladeFocusConfig_, send, size.x > 0 ? size.y / size.x : 1);
  mapActionManager_ = std::make_unique<RadevoLevelMapActionManager>(actionManager, guiLevelMapHUD_, map_,
                                                                    services_.profile ? services_.profile() : nullptr);
  if (hud) {
    hud->InjectInto(services_.profile ? services_.profile() : nullptr, actionManager,
                    services_.ledger ? services_.ledger() : nullptr);
    coinsAnimationManager_ =
        std::make_unique<CoinsAnimationManager>(nullptr, std::make_shared<MapCoinAnimationFactory>(hud->coinsCounter));
    MapAnimationFactory::Context context;
    context.host = HostOf(this);
    context.uiHideManager = hud->uiHideManager_;
    // A plain pointer, so the factory must be gone before the move manager is; TearDown resets
    // them in that order.
    context.mover = mapMoveManager_.get();
    context.map = map_;
    context.hud = guiLevelMapHUD_;
    context.screen = Platform::SceneObject::HandleOf(this);
    context.config = animationsConfig;
    context.sceneLock = services_.sceneLock ? services_.sceneLock() : nullptr;
    context.background = backgroundManager_;
    mapAnimationFactory_ = std::make_shared<MapAnimationFactory>(std::move(context));
    mapAnimationManager_ = std::make_unique<FXAnimationManager>(nullptr, mapAnimationFactory_);
    // The features' steps first, in the features' order; then the map's own.
    mapAnimationFactory_->AddFeatureCreator([this](const BaseAction::ActionPtr& action) -> AnimationPtr {
      for (const auto& feature : features_)
        if (AnimationPtr step = feature ? feature->CreateAnimation(action) : nullptr) return step;
      return nullptr;
    });
  }
  if (levelMapLoader_) {
    // The readers below ask for the profile at the moment of the call, so the presenter decides on
    // the values of that moment and not on those of this set-up. Without a profile they answer map
    // 1 and glade 0.
    RadevoLoadAbsentMapPresenter::Context context;
    auto profile = services_.profile;
    context.currentProgressMapId = [profile] {
      const auto p = profile ? profile() : nullptr;
      return p ? p->CurrentProgressMapId() : 1;
    };
    context.currentMapId = [profile] {
      const auto p = profile ? profile() : nullptr;
      return p ? p->CurrentMapId() : 1;
    };
    context.currentGladeId = [profile] {
      const auto p = profile ? profile() : nullptr;
      return p ? p->CurrentGladeId() : 0;
    };
    // Takes the largest id and does not rely on the order of the glades. The presenter compares
    // the player's glade with it to decide on preloading the next map.
    context.topGladeIdOfCurrentMap = [this] {
      int32_t top = 0;
      if (mapData_)
        for (const auto& g : mapData_->Glades)
          if (g) top = std::max(top, g->Id);
      return top;
    };
    context.droppedMapId = [this] { return droppedMapId_; };
    context.setDroppedMapId = [this](int32_t id) { droppedMapId_ = id; };
    // Moves the selected step to at least the level count of the current map: 18 completed levels
    // on a map of 20 give 20.
    context.onDownloaded = [this, profile] {
      const auto p = profile ? profile() : nullptr;
      if (!p) return;
      int32_t levels = 0;
      if (const auto current = services_.currentLevelMap ? services_.currentLevelMap() : nullptr)
        levels = current->GetTotalLevels();
      const int32_t selected = std::max(p->CompleteLevelsAmount(), levels);
      if (p->SelectedStepId() != selected) p->SetSelectedStepId(selected);
    };
    // No confirmation and no change of the progress map: the presenter asks for a switch only to a
    // map the player should already be on.
    context.switchToMap = [this](int32_t id) { TrySwitchMap(id, false, false); };
    context.startRoutine = [this](Platform::Routine r) {
      return StartRoutine(std::move(r), "RadevoLoadAbsentMapPresenter.Load");
    };
    // Only made here. It joins the presenters' queue in PrepareStartAnimation.
    loadAbsentMapPresenter_ = std::make_shared<RadevoLoadAbsentMapPresenter>(levelMapLoader_, std::move(context));
  }
  if (actionManager) {
    if (coinsAnimationManager_) coinsAnimationManager_->Init(*actionManager);
    if (mapAnimationManager_) mapAnimationManager_->Init(*actionManager);
  }
  // Features of an earlier set-up must leave the presenters' queue before new ones are made, or
  // their presenters would stay in it beside the new ones.
  DropFeatures();
  if (hud && services_.makeFeatures) features_ = services_.makeFeatures(*this);
}

// The first feature with a harvest is taken; a null result leaves the entry pass without one.
MapScreenFeature* RadevoLevelMapScreen::harvest() const {
  for (const auto& feature : features_)
    if (feature && feature->Harvest()) return feature.get();
  return nullptr;
}

// Undoes what the features and the entry pass added. Presenters leave the queue while their
// features still exist, because the placed ones are found by asking the feature. The solver's
// presenter is destroyed before the solver it was built on.
void RadevoLevelMapScreen::DropFeatures() {
  if (auto* presenters = UiServices::mainStartViewManager.get())
    for (const auto& p : featurePresenters_)
      if (p) presenters->RemoveViewPresenter(p.get());
  featurePresenters_.clear();
  if (auto* presenters = UiServices::mainStartViewManager.get())
    for (const auto& feature : features_)
      if (feature)
        for (const auto& p : feature->PlacedPresenters())
          if (p) presenters->RemoveViewPresenter(p.get());
  if (solverPresenter_) {
    if (auto* presenters = UiServices::mainStartViewManager.get()) presenters->RemoveViewPresenter(solverPresenter_.get());
    solverPresenter_->Destroy();
  }
  solverPresenter_.reset();
  if (solver_) solver_->Destroy();
  solver_.reset();
  for (const auto& feature : features_)
    if (feature) feature->Destroy();
  features_.clear();
}

// Gathers what the entry pass may use and runs it at once. It takes mapActionManager_ as a plain
// pointer, so the solver has to be dropped before that manager, as TearDown does through
// DropFeatures.
void RadevoLevelMapScreen::RunEntryPass() {
  AnimationDependencySolveManager::Services s;
  s.profile = services_.profile;
  s.session = services_.session;
  s.actions = UiServices::mainActionManager.get();
  s.map = map_;
  s.hud = guiLevelMapHUD_;
  s.mapActions = mapActionManager_.get();
  if (MapScreenFeature* h = harvest()) s.harvest = h->Harvest();
  // True when setUpProgress reported a glade completed in this visit's Init. It is read through
  // the field when asked, not copied here.
  s.gladeCompletedNow = [this] { return completedNow_ != nullptr; };
  s.notify = [this](MapEntryPoint point, const MapEntryPass& pass) {
    // A copy: a feature may end the visit from its step (a map switch).
    const auto features = features_;
    for (const auto& feature : features)
      if (feature) feature->OnEntryPass(point, pass);
  };
  s.screenLocked = services_.screenLocked;
  s.saveProgressOnCloud = services_.saveProgressOnCloud;
  s.showByVictoryChain = services_.showByVictoryChain;
  solver_ = std::make_shared<AnimationDependencySolveManager>(std::move(s));
  solverPresenter_ = std::make_shared<AnimationSolvePresenter>(solver_);
  // The pass comes first of the visit's start-of-screen presenters, before any other has queued:
  // it completes as soon as it has queued, so it is shown here rather than waiting in the list
  // behind a presenter of an earlier screen.
  solverPresenter_->Show();
}

// Spreads the start over several frames in a fixed order: the scene is placed and its actions
// queued, the queue starts, the map shows, and then the presenters show. It relies on the managers
// that Init has built.
Platform::Routine RadevoLevelMapScreen::DelayStart() {
  co_await Platform::EndOfFrame{};
  PrepareScene();
  if (ActionManager* actions = UiServices::mainActionManager.get()) actions->Start(false);
  co_await Platform::EndOfFrame{};
  if (RadevoLevelMap* map = map_.get()) map->Show();
  co_await Platform::EndOfFrame{};
  PrepareStartAnimation();
  if (auto* presenters = UiServices::mainStartViewManager.get()) presenters->Show();
  // Cleared only now, because PrepareScene still needs it to queue the zoom out. The next visit
  // then opens the map shown last.
  firstLaunch_ = false;
  // Must come before ReleaseHeld: the hold's condition reads Initialized, so a tap released
  // earlier would still meet a screen that is not ready.
  SetInitialized(true);
  if (LevelStartManager* levelStart = services_.levelStart ? services_.levelStart() : nullptr) levelStart->ReleaseHeld();
}

void RadevoLevelMapScreen::PrepareScene() {
  if (mapMoveManager_) {
    const auto profile = services_.profile ? services_.profile() : nullptr;
    // After an arrow from map 3 to map 2 the value is 3 and the current map is 2, so the view
    // opens at its right end, next to the map just left. From 2 to 3 it opens at the left end.
    // With -1 a glade is brought into view instead.
    if (previousMapId_ < 0) {
      mapMoveManager_->FocusOnGlade(GetGladeToFocus(), nullptr, false);
    } else {
      // Back from a later map: its right end; on to a later one: its left end.
      if (profile && profile->CurrentMapId() < previousMapId_)
        mapMoveManager_->AlignRight();
      else
        mapMoveManager_->AlignLeft();
      // Used up here, so a later visit that was not made through an arrow focuses on a glade
      // again.
      previousMapId_ = -1;
    }
  }
  // Both managers were bound to the action queue by Init in InjectDependencies, which has to come
  // before Start.
  if (coinsAnimationManager_) coinsAnimationManager_->Start();
  if (mapAnimationManager_) mapAnimationManager_->Start();
  // The first map of a run zooms out of the glade before anything else plays; then the entry pass:
  // everything earned since the last visit, queued in order, and the HUD unlocked behind it all.
  if (firstLaunch_)
    if (ActionManager* actions = UiServices::mainActionManager.get())
      actions->AddAction(std::make_shared<FXAction>(std::any(), MapActionTypes::ZOOM_OUT, Priority::MAJOR));
  RunEntryPass();
}

// The creator lasts for this visit, as TearDown drops the factory. Without a factory, which is
// made only when there is a HUD, the creator is dropped.
void RadevoLevelMapScreen::AddAnimationCreator(std::function<AnimationPtr(const BaseAction::ActionPtr&)> creator) {
  if (mapAnimationFactory_) mapAnimationFactory_->AddFeatureCreator(std::move(creator));
}

// Pictures count from 0 and maps from 1, so map 3 has picture 2. Without a record the first
// picture is used.
int32_t RadevoLevelMapScreen::GetBackgroundId() const { return mapData_ ? std::max(0, mapData_->Id - 1) : 0; }

// The choice goes from most to least specific: a glade with progress still to be shown, the glade
// of the next level, the profile's current glade, and the glade with the highest id. It is null
// only without a map or without glades that have records.
Glade* RadevoLevelMapScreen::GetGladeToFocus() const {
  const RadevoLevelMap* map = map_.get();
  if (!map) return nullptr;
  std::vector<Glade*> glades;
  for (const auto& handle : map->Glades)
    if (Glade* g = handle.get(); g && g->record()) glades.push_back(g);
  // Sorted so that with several glades waiting to show progress the lowest id comes first, and
  // back() is the highest. Glades without a record were left out above because the comparison
  // reads it.
  std::sort(glades.begin(), glades.end(), [](const Glade* a, const Glade* b) { return a->record()->Id < b->record()->Id; });
  for (Glade* g : glades)
    if (g->record()->ProgressDiffToShow > 0) return g;
  // The glade of the level the play button starts: a glade completed by its stars before all its
  // levels were played is still where the next level lies.
  if (Glade* g = map->GladeOfLevel(map->NextLevel())) return g;
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (profile)
    for (Glade* g : glades)
      if (g->record()->Id == profile->CurrentGladeId()) return g;
  return glades.empty() ? nullptr : glades.back();
}

void RadevoLevelMapScreen::PrepareStartAnimation() {
  StartViewManager* presenters = UiServices::mainStartViewManager.get();
  if (!presenters) return;
  // The same presenter can still be in the queue when this runs again, so it is added only when it
  // is not there.
  if (loadAbsentMapPresenter_ && !presenters->Contains(loadAbsentMapPresenter_.get()))
    presenters->AddViewPresenter(loadAbsentMapPresenter_);
  // The list is filled once a visit and emptied by DropFeatures; while it has entries, the
  // features' presenters are already in the queue.
  if (featurePresenters_.empty())
    for (const auto& feature : features_) {
      if (!feature) continue;
      for (const auto& p : feature->Presenters())
        if (p) {
          featurePresenters_.push_back(p);
          presenters->AddViewPresenter(p);
        }
    }
  // A timed booster granted since the dialog was last shown opens it by itself.
  if (LevelStartManager* levelStart = services_.levelStart ? services_.levelStart() : nullptr) {
    // The presenter is made anew each time, so the old one leaves the queue first and two of them
    // cannot both open the dialog.
    if (levelStartPresenter_) presenters->RemoveViewPresenter(levelStartPresenter_.get());
    levelStartPresenter_ = levelStart->CreateDialogPresenter();
    presenters->AddViewPresenter(levelStartPresenter_);
  }
  ArrangePresenters(*presenters);
  if (ActionManager* actions = UiServices::mainActionManager.get())
    actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
}

// Puts the visit's presenters in the queue and fixes their order. Those chosen by the order come
// first and may show by themselves; the rest follow with showing by themselves turned off. With A,
// B and C made and A and C chosen, the arrangement is A, C, B.
void RadevoLevelMapScreen::ArrangePresenters(StartViewManager& queue) {
  // An order from an earlier call would leave its presenters in the queue next to the new ones.
  DropPresentersOrder();
  LiveopsPresentersOrderManager::Facts facts;
  const auto profile = services_.profile;
  facts.levelsPlayed = [profile] {
    const auto p = profile ? profile() : nullptr;
    return p ? p->LevelsPlayedInCurrentDayInterval : 0;
  };
  // No value when the player has no last played day; counted from 0 it would look like an
  // extremely long absence. Otherwise the difference in ticks is turned into milliseconds.
  facts.sinceLastPlayedMs = [profile]() -> std::optional<int64_t> {
    const auto p = profile ? profile() : nullptr;
    if (!p || p->LastPlayedDay() == 0) return std::nullopt;
    using Corvanta::Core::Utils::DateTime;
    return (TimeManager::NowInTicks() - p->LastPlayedDay()) / DateTime::kTicksPerMillisecond;
  };
  // The HUD's buttons are locked by the entry pass and unlocked behind it; the popups' own lock
  // would hold the play button that the play-button hint waits for, so the markers only mark.
  EventPresentersContext context;
  context.hud = guiLevelMapHUD_ ? &guiLevelMapHUD_->gameObject() : nullptr;
  context.timeManager = services_.timeManager ? services_.timeManager() : nullptr;
  presentersOrder_ = std::make_unique<LiveopsPresentersOrderManager>(std::move(facts),
                                                                     services_.liveOps ? services_.liveOps() : nullptr, context);
  // The offers of this visit: the order picks among them; the rest stay for their badges' taps and
  // for the situations reported while the map is open.
  if (services_.makeOffers) {
    Services::Offers offers = services_.makeOffers(*this);
    // These join the queue directly, outside the order's choice, while the offers below are handed
    // to the order to pick from.
    for (auto& p : offers.queued)
      if (p && !queue.Contains(p.get())) queue.AddViewPresenter(std::move(p));
    for (auto& p : offers.offers) presentersOrder_->AddOffer(std::move(p));
  }
  std::vector<std::shared_ptr<IStartViewPresenter>> placed;
  for (const auto& feature : features_) {
    if (!feature) continue;
    for (auto& p : feature->PlacedPresenters()) {
      if (!p) continue;
      // A presenter that finds no place is logged and left out of the list below, so this method
      // adds nothing for it to the arrangement.
      if (presentersOrder_->Place(p))
        placed.push_back(std::move(p));
      else
        Platform::Log::Error(kRadevoLevelMapScreenArea,
                             p->ClassName() + " has no free place in the map's order; it does not show by itself");
    }
  }
  // The built features' presenters keep the places they were queued in, ahead of the order: the
  // order lists the events' flows and its markers among them. (Placing the built ones by their
  // class, PlaceOf, moves the daily gift, the wheel and the boosters' prize into the flows' order.)
  const auto all = presentersOrder_->GetAllPresenters();
  for (const auto& p : all)
    if (!queue.Contains(p.get())) queue.AddViewPresenter(p);
  const auto ordered = presentersOrder_->GetPresentersInOrder();
  std::vector<IStartViewPresenter*> arrangement;
  for (const auto& p : ordered) {
    // Set on every visit, because the loop further down may have turned it off for a presenter
    // that was left out before.
    if (auto* autoshow = dynamic_cast<IPresenterWithAutoshow*>(p.get())) autoshow->SetCanAutoshow(true);
    arrangement.push_back(p.get());
  }
  // The events' presenters and the offers the flow leaves out stay for their badges' taps; they do
  // not show on their own turn unless they allow it themselves later (an event's ending when its
  // event stops).
  std::vector<std::shared_ptr<IStartViewPresenter>> leftOut = presentersOrder_->MadePresenters();
  leftOut.insert(leftOut.end(), presentersOrder_->Offers().begin(), presentersOrder_->Offers().end());
  leftOut.insert(leftOut.end(), placed.begin(), placed.end());
  for (const auto& p : leftOut) {
    // The arrangement grows while this loop runs, so the check skips the chosen presenters and
    // also one that appears in more than one of the joined lists.
    if (std::find(arrangement.begin(), arrangement.end(), p.get()) != arrangement.end()) continue;
    if (auto* autoshow = dynamic_cast<IPresenterWithAutoshow*>(p.get())) autoshow->SetCanAutoshow(false);
    arrangement.push_back(p.get());
  }
  queue.Arrange(arrangement);
}

// The presenters leave the queue before they are destroyed, so that the queue is not left with a
// destroyed one.
void RadevoLevelMapScreen::DropPresentersOrder() {
  if (!presentersOrder_) return;
  if (auto* queue = UiServices::mainStartViewManager.get())
    for (const auto& p : presentersOrder_->MadePresenters()) queue->RemoveViewPresenter(p.get());
  presentersOrder_->DestroyAllPresenters();
  presentersOrder_.reset();
}

// Switches by loading the same scene again: the id goes into the profile first, and the InitModel
// of the next visit reads it from there. A map that is not on the device is downloaded first, and
// the callback calls this method again with the loaded id. Without a loader nothing is switched.
void RadevoLevelMapScreen::TrySwitchMap(int32_t id, bool showConfirmDialog, bool switchMapByProgress) {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  // Read before the profile changes, since the event at the end reports the map that was left.
  const int32_t from = profile ? profile->CurrentMapId() : 0;
  if (levelMapLoader_ && levelMapLoader_->IsAvailableMap(id)) {
    if (profile) {
      profile->SetCurrentMapId(id);
      if (switchMapByProgress) profile->SetCurrentProgressMapId(id);
    }
    if (ScreenManager* screens = UiServices::screenManager.get())
      screens->SwitchActiveScene(kSceneName, false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::NONE);
  } else if (levelMapLoader_) {
    std::weak_ptr<RadevoLevelMapLoader> loader = levelMapLoader_;
    // The download can outlast the screen, so the callback goes through a handle and does nothing
    // once the screen is gone.
    Platform::Handle<RadevoLevelMapScreen> self = Platform::SceneObject::HandleOf(this);
    StartRoutine(levelMapLoader_->Load(
                     id,
                     [self](bool success, int32_t loaded, bool byProgress) {
                       if (auto* s = self.get(); s && success) s->TrySwitchMap(loaded, true, byProgress);
                     },
                     showConfirmDialog, true, true, false, true),
                 "RadevoLevelMapScreen.TrySwitchMap");
  }
  // Sent on each call, whether the map was opened at once or its download has only been started.
  Corvanta::Analytics::HACustomEvent event("mapSwitch");
  event.AddParams("from", from);
  event.AddParams("to", id);
  if (auto* analytics = UiServices::analyticsManager.get()) analytics->Send(event);
}

void RadevoLevelMapScreen::OnSelectNextMap() {
  if (!mapData_) return;
  const int32_t id = mapData_->Id + 1;
  const auto profile = services_.profile ? services_.profile() : nullptr;
  // Must be set before TrySwitchMap changes the current map. It is set only when the map can open
  // at once; after a download the value stays as it was, normally -1, and the view focuses on a
  // glade.
  if (levelMapLoader_ && levelMapLoader_->IsAvailableMap(id) && profile) previousMapId_ = profile->CurrentMapId();
  TrySwitchMap(id, true, false);
}

void RadevoLevelMapScreen::OnSelectPreviousMap() {
  // Map 1 has no map before it.
  if (!mapData_ || mapData_->Id <= 1) return;
  const int32_t id = mapData_->Id - 1;
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (levelMapLoader_ && levelMapLoader_->IsAvailableMap(id) && profile) previousMapId_ = profile->CurrentMapId();
  TrySwitchMap(id, true, false);
}

// The bet travels as an int32_t inside std::any, which a reader can take out only as exactly that
// type.
void RadevoLevelMapScreen::ShowBetHint(int32_t bet) {
  if (ActionManager* queue = UiServices::mainActionManager.get())
    queue->AddAction(std::make_shared<OverlayAction>(std::any(bet), BetManager::BETS_HINT_POPUP, Priority::MINOR));
}

void RadevoLevelMapScreen::ShowXpGain(const XpAnimationModel& gain) {
  if (ActionManager* queue = UiServices::mainActionManager.get())
    queue->AddAction(std::make_shared<OverlayAction>(std::any(gain), FXAction::XP_GAIN, Priority::MINOR));
}

// The wait is queued ahead of the progress step so that the step comes up after it. Returns false
// when there is no queue and nothing was added.
bool RadevoLevelMapScreen::QueueProgressCheck() {
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!queue) return false;
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  queue->AddAction(std::make_shared<FXAction>(std::any(), SHOW_PLAYER_STATUS_PROGRESS, Priority::MAJOR));
  return true;
}

void RadevoLevelMapScreen::ShowUI(const std::string& dialogName, bool show) {
  if (auto* hud = guiLevelMapHUD_.get()) hud->ShowUI(dialogName, show);
}

void RadevoLevelMapScreen::ForceHideUI(const std::string& dialogName) {
  if (auto* hud = guiLevelMapHUD_.get()) hud->ForceHideUI(dialogName);
}

// The flag is set even without a move manager. With one, a lock stops the map's movement and an
// unlock starts it again.
void RadevoLevelMapScreen::LockUI(bool isLock) {
  uiLocked_ = isLock;
  if (mapMoveManager_) {
    if (isLock)
      mapMoveManager_->Stop();
    else
      mapMoveManager_->Start();
  }
  // The counter's button (the market's way in) comes with the market; the counter has none yet.
}

Platform::Button* RadevoLevelMapScreen::playButton() const {
  const auto* hud = guiLevelMapHUD_.get();
  return hud ? hud->playButton() : nullptr;
}

std::string RadevoLevelMapScreen::ProgressText() const {
  const auto* hud = guiLevelMapHUD_.get();
  return hud ? hud->ProgressLine() : std::string();
}

// Returns false when there is no level start; otherwise the answer is that of OpenFromMap.
bool RadevoLevelMapScreen::PlayNextLevel() {
  LevelStartManager* levelStart = services_.levelStart ? services_.levelStart() : nullptr;
  if (!levelStart) {
    Platform::Log::Warning(kRadevoLevelMapScreenArea, "no level start; the next level cannot be opened");
    return false;
  }
  return levelStart->OpenFromMap();
}

// Takes the visit apart, users before what they use. Presenters leave the shared queue before they
// are destroyed, the solver goes before the action manager it points to, and the animation manager
// and factory go before the move manager. It can run twice, from Destroy and from the destructor.
void RadevoLevelMapScreen::TearDown() {
  // Dropped before any presenter is removed, so that a queue going idle during the teardown does
  // not release a held tap through this screen. The empty condition that follows replaces the one
  // that reads this screen's state.
  startQueueIdle_ = {};
  if (LevelStartManager* levelStart = services_.levelStart ? services_.levelStart() : nullptr) levelStart->HoldWhile({});
  if (loadAbsentMapPresenter_) {
    if (auto* presenters = UiServices::mainStartViewManager.get()) presenters->RemoveViewPresenter(loadAbsentMapPresenter_.get());
    loadAbsentMapPresenter_->Destroy();
  }
  loadAbsentMapPresenter_.reset();
  if (levelStartPresenter_) {
    if (auto* presenters = UiServices::mainStartViewManager.get()) presenters->RemoveViewPresenter(levelStartPresenter_.get());
    levelStartPresenter_->Destroy();
  }
  levelStartPresenter_.reset();
  DropPresentersOrder();
  DropFeatures();
  if (mapActionManager_) mapActionManager_->Destroy();
  mapActionManager_.reset();
  if (coinsAnimationManager_) coinsAnimationManager_->Destroy();
  coinsAnimationManager_.reset();
  if (mapAnimationManager_) mapAnimationManager_->Destroy();
  mapAnimationManager_.reset();
  mapAnimationFactory_.reset();
  if (backgroundManager_) backgroundManager_->Destroy();
  backgroundManager_.reset();
  if (mapMoveManager_) mapMoveManager_->Destroy();
  mapMoveManager_.reset();
  if (coinsManager_) coinsManager_->Destroy();
  coinsManager_.reset();
}

// The objects behind uiRoot_ and map_ are not destroyed here: the root is only switched off, and
// the next Init switches it on and reuses the map view if the id still matches.
void RadevoLevelMapScreen::Destroy() {
  BaseScreen::Destroy();
  TearDown();
  if (auto* hud = guiLevelMapHUD_.get()) hud->Destroy();
  if (auto* ui = uiRoot_.get()) ui->gameObject().SetActive(false);
}

}  // namespace Tillbrook::Game
