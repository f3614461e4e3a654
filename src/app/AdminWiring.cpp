#include "app/AdminWiring.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>
#include <memory>

#include "admin/AdminTools.h"
#include "ads/ANRDetectorManager.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/DailyGiftWiring.h"
#include "app/TournamentWiring.h"
#include "core/ActionManager.h"
#include "core/BaseAppManager.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/SceneLockManager.h"
#include "data/ProfileSubRecords.h"
#include "economy/AccountantManager.h"
#include "events/endless/EndlessLevelsDialog.h"
#include "events/endless/EndlessLevelsManager.h"
#include "events/endless/EndlessLevelsMap.h"
#include "events/masterleague/MasterLeagueManager.h"
#include "events/missions/Missions.h"
#include "events/missions/MissionsConfig.h"
#include "events/missions/SimpleMissionManager.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/LevelsFactory.h"
#include "liveops/LiveOpsManager.h"
#include "map/GladeViews.h"
#include "map/LevelStartManager.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Display.h"
#include "resources/DataManager.h"
#include "round/autopilot/AutopilotSwitch.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "server/BackendConnection.h"
#include "server/BackendServer.h"
#include "services/StatsRenderer.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {

// The autopilot's waits and passes are drawn from a sequence of their own, the same in every run.
constexpr uint32_t kAutopilotSeed = 20140;

// Keeps the panel for as long as the application object lives.
class DeveloperPanelHost : public Platform::Component {
 public:
  std::unique_ptr<AdminTools> tools;
  std::string ClassName() const override { return "DeveloperPanelHost"; }

 protected:
  void OnDestroy() override { tools.reset(); }
};

RadevoLevelProgressManager* ProgressOf(DataManager* data) {
  return data ? dynamic_cast<RadevoLevelProgressManager*>(data->LevelProgressManager().get()) : nullptr;
}

std::shared_ptr<LevelModel> LoadLayout(DataManager* data, const std::string& file) {
  RadevoLevelProgressManager* progress = ProgressOf(data);
  if (file.empty() || !progress || !progress->levelsFactory() || !progress->levelsFactory()->HasLevel(file)) return nullptr;
  return progress->levelsFactory()->LoadLevel(file).level;
}

// The missions event of the live-ops module (none while it has none).
SimpleMissionManager* Missions() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  const auto managers = modules.front()->GetManagersOfType<SimpleMissionManager>(true);
  return managers.empty() ? nullptr : managers.front().get();
}

template <class T>
std::shared_ptr<T> ContestOfType(const char* type) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : std::dynamic_pointer_cast<T>(modules.front()->ManagerOfType(type));
}

// The star contests' dialog while it is the dialog on top.
EndlessLevelsDialog* OpenContestDialog() {
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  return dialogs ? dynamic_cast<EndlessLevelsDialog*>(dialogs->GetCurrentDialog()) : nullptr;
}

// Finishes the running league at a place: the run stopped as its calendar entry stops, and the
// player's stars set to those of the row at that place (the run's start stars when none holds it),
// so that the league's end shows that place.
bool FinishMasterLeagueAt(int32_t place, const std::shared_ptr<UserProfileData>& profile) {
  auto league = ContestOfType<MasterLeagueManager>("MasterLeague");
  MasterLeagueUserData* record = league ? league->Record() : nullptr;
  if (!record || !profile || !league->IsCurrentMetaGameEventActive()) return false;
  league->StopEvent();
  if (TournamentLeaderboardManager* tick = league->TickManager()) tick->Refresh(league->CurrentStarsAmount(), false);
  const auto board = league->GetLeaderboardData();
  std::vector<TournamentPlayerData> rows;
  for (const auto& row : board.players)
    if (row.points > 0 && !row.isUser) rows.push_back(row);
  rows.push_back(board.userPlayer);
  std::sort(rows.begin(), rows.end(), [](const TournamentPlayerData& a, const TournamentPlayerData& b) {
    return a.place != b.place ? a.place < b.place : a.name < b.name;
  });
  const auto at = std::find_if(rows.begin(), rows.end(), [place](const TournamentPlayerData& r) { return r.place == place; });
  profile->SetStars(record->starsAtStart + (at != rows.end() ? at->points : 0));
  profile->NotifyAboutUpdating();
  // The board takes the new stars too, or the player's row keeps the old ones and another place.
  league->GotPendingStars();
  if (TournamentLeaderboardManager* tick = league->TickManager()) tick->OnTournamentStop();
  return true;
}

}  // namespace

void WireDeveloperPanel(const AppContext& context, ScreenManager& screens, Platform::Prefs* prefs, Platform::Display* display) {
  DataManager* data = context.data;
  AccountantManager* ledger = context.ledger;
  auto screensHandle = Platform::SceneObject::HandleOf(&screens);
  const std::string mapScene = Constants::Scenes::GetActualLevelMapSceneName();

  AdminToolsOptions o;
  o.live = Corvanta::Core::Build::GameConfig::buildConfig().adminPanel;
  AdminGameServices& s = o.services;
  s.profile = [data] { return data->Profile(); };
  s.progress = [data] { return ProgressOf(data); };
  s.maps = [data] { return data->GetAllMapData(); };
  s.levelStep = [data](int32_t level) -> std::shared_ptr<UserLevelStepData> {
    return data->Levels() ? data->Levels()->Get(level, true) : nullptr;
  };
  s.changeCoins = [ledger](int32_t amount) {
    if (ledger) ledger->ChangeAmountCoins(amount, "", true);
  };
  s.isOnMap = [screensHandle, mapScene] {
    ScreenManager* sm = screensHandle.get();
    return sm && sm->ActiveScene() == mapScene;
  };
  s.showMap = [screensHandle, mapScene] {
    if (ScreenManager* sm = screensHandle.get())
      sm->SwitchActiveScene(mapScene, false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
  };
  s.isOnGameScene = [screensHandle] {
    ScreenManager* sm = screensHandle.get();
    return sm && sm->ActiveScene() && Constants::Scenes::IsGameScene(*sm->ActiveScene());
  };
  s.forceCompleteRound = [screensHandle](bool instant, bool isGoNext) {
    ScreenManager* sm = screensHandle.get();
    auto* round = sm ? dynamic_cast<RadevoGameScreen*>(sm->ActiveScreen()) : nullptr;
    if (round && round->endGameManager()) round->endGameManager()->TestEndGame(instant, isGoNext);
  };
  s.saveBackup = [data] { return data->SaveBackup(); };
  s.restoreFromBackup = [data](std::function<void()> done) { data->RestoreFromBackup(std::move(done)); };
  s.clearUserData = [prefs] { return prefs && prefs->DeleteAll().ok(); };
  s.quit = [] { Platform::Engine::Current().Quit(); };
  s.isOnline = [] {
    BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection();
    return server && server->IsOnline();
  };
  s.canFakeConnection = [] {
    return dynamic_cast<HttpBackendServer*>(Corvanta::Core::Structure::BaseAppManager::connection()) != nullptr;
  };
  s.setFakeConnection = [](bool isFake) {
    if (BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection()) server->SetDebugConnection(isFake);
  };
  s.setFakeOnlineStatus = [](bool isOnline) {
    if (BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection()) server->SetDebugOnlineStatus(isOnline);
  };
  {
    using Corvanta::Ads::TrackingState;
    auto mark = [](TrackingState state) {
      return [state](bool isStart) {
        const auto guards = AppManager::GetInheritorsOf<Corvanta::Ads::ANRDetectorManager>();
        if (!guards.empty()) guards.front()->SetTrackingState(state, isStart);
      };
    };
    s.markAdsInitialising = mark(TrackingState::INITIALISING_ADS);
    s.markInterstitial = mark(TrackingState::INTERSTITIAL);
  }
  s.missionTask = [](GameEvent& task) {
    SimpleMissionManager* missions = Missions();
    const IBaseMission* mission = missions ? missions->ActiveMission() : nullptr;
    const MissionTaskData* current = mission ? mission->CurrentTaskData() : nullptr;
    if (!current) return false;
    task = GameEvent{current->MissionEventType, current->TargetValue};
    return true;
  };
  s.postMissionResult = [](const GameEvent& result) {
    if (SimpleMissionManager* missions = Missions()) missions->OnGameEvent(result);
  };
  s.missionKindName = [](MissionEventType kind) { return std::string(MissionEventTypeName(kind)); };
  s.showDailyGiftDay = ShowTestDailyGiftDialog;
  s.dailyGiftSuppressed = DailyGiftSuppressed;
  s.suppressDailyGift = SuppressDailyGift;
  s.missionRecord = []() -> std::shared_ptr<UserSimpleMissionData> {
    SimpleMissionManager* missions = Missions();
    return missions ? missions->Record() : nullptr;
  };
  s.missionStageCount = []() -> int32_t {
    SimpleMissionManager* missions = Missions();
    const auto* staged = missions ? dynamic_cast<const EventMission*>(missions->ActiveMission()) : nullptr;
    return staged ? staged->StageCount() : 0;
  };

  s.contestStarsWon = [](int32_t stars) {
    AddEndlessPendingStars(stars);
    AddMasterLeaguePendingStars(stars);
  };
  s.finishMasterLeagueAt = [data](int32_t place) { return FinishMasterLeagueAt(place, data->Profile()); };
  s.endlessShownPlace = []() -> std::optional<int32_t> {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    const EndlessLevelsUserData* record = endless ? endless->Record() : nullptr;
    return record ? std::optional<int32_t>(record->lastShownLBPlace) : std::nullopt;
  };
  s.setEndlessShownPlace = [](int32_t place) {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    EndlessLevelsUserData* record = endless ? endless->Record() : nullptr;
    if (!record) return false;
    record->lastShownLBPlace = place;
    record->Notify();
    return true;
  };
  s.endEndlessRound = [] {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    EndlessLevelsUserData* record = endless ? endless->Record() : nullptr;
    if (!record) return false;
    record->endTimestamp = 0;
    record->Notify();
    return true;
  };
  s.showEndlessFtue = [] {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    auto* badge = endless ? dynamic_cast<EndlessLevelsBadge*>(endless->Badge()) : nullptr;
    const auto hint = endless ? endless->services().hint : EndlessLevelsHints::Hint{};
    if (!badge || !hint) return false;
    hint(
        EndlessLevelsHints::Kind::Ftue,
        [h = Platform::SceneObject::HandleOf(badge)]() -> Platform::Handle<Platform::SceneObject> {
          EndlessLevelsBadge* b = h.get();
          return b ? b->gameObject().handle() : Platform::Handle<Platform::SceneObject>{};
        },
        [](bool) {});
    return true;
  };
  s.showEndlessNewGladesHint = [screensHandle] {
    ScreenManager* sm = screensHandle.get();
    auto* map = sm ? dynamic_cast<RadevoLevelMapScreen*>(sm->ActiveScreen()) : nullptr;
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    const auto hint = endless ? endless->services().hint : EndlessLevelsHints::Hint{};
    if (!map || !hint) return false;
    if (ActionManager* queue = AppManager::mainActionManager.get())
      queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
    hint(
        EndlessLevelsHints::Kind::NewGlades,
        [h = Platform::SceneObject::HandleOf(map)]() -> Platform::Handle<Platform::SceneObject> {
          RadevoLevelMapScreen* m = h.get();
          Glade* glade = m ? m->GetGladeToFocus() : nullptr;
          GladeStateContainer* state = glade ? glade->StateContainer() : nullptr;
          GladeProgressState* bar = state ? state->progressState.get() : nullptr;
          return bar ? bar->gameObject().handle() : Platform::Handle<Platform::SceneObject>{};
        },
        [](bool) {});
    return true;
  };
  s.changeTwoRandomPlaces = [] {
    EndlessLevelsDialog* dialog = OpenContestDialog();
    if (!dialog) return false;
    dialog->AdminChangeTwoRandomPlaces();
    return true;
  };
  s.chainChangingTwoRandomPlaces = [](bool start) {
    EndlessLevelsDialog* dialog = OpenContestDialog();
    if (!dialog) return false;
    dialog->AdminChainChangingTwoRandomPlaces(start);
    return true;
  };

  o.layouts.regular = [data](int32_t id) -> std::shared_ptr<LevelModel> {
    RadevoLevelProgressManager* progress = ProgressOf(data);
    if (!progress || !progress->levelContentManager()) return nullptr;
    return LoadLayout(data, progress->levelContentManager()->GetRegularLevel(id).value_or(std::string()));
  };
  o.layouts.pvp = [data](int32_t id) -> std::shared_ptr<LevelModel> {
    RadevoLevelProgressManager* progress = ProgressOf(data);
    if (!progress || !progress->levelContentManager() || !progress->levelContentManager()->HasPack(LevelContentTypes::Pvp))
      return nullptr;
    return LoadLayout(data, progress->levelContentManager()->GetNotCycledPvpLevel(id));
  };
  o.layouts.isException = [data](GameType type, int32_t id) {
    RadevoLevelProgressManager* progress = ProgressOf(data);
    return progress && progress->levelExceptionsConfig() && progress->levelExceptionsConfig()->CheckException(type, id);
  };
  if (auto* levelStart = context.root->GetComponent<LevelStartManager>()) {
    auto handle = Platform::SceneObject::HandleOf(levelStart);
    o.levelStart.style = [handle] {
      LevelStartManager* m = handle.get();
      return m ? static_cast<int32_t>(m->GetLevelStartStyle()) : 0;
    };
    o.levelStart.setStyle = [handle](int32_t style) {
      if (LevelStartManager* m = handle.get()) m->SetLevelStartStyle(static_cast<LevelStartStyle>(style));
    };
    o.levelStart.resetFtue = [handle] {
      if (LevelStartManager* m = handle.get()) m->ResetFtue();
    };
    o.levelStart.setForcedMechanics = [handle](Mechanics a, Mechanics b) {
      if (LevelStartManager* m = handle.get()) m->SetForcedMechanics(a, b);
    };
  }
  // The level test's players are dealt by the game's own balance configurations and stand on the
  // player's glade; both are only read.
  o.botTest.balance = [data] {
    LevelsTestRunSources sources;
    const auto economics = AppManager::GetInheritorsOf<RadevoEconomicManager>();
    if (!economics.empty()) {
      sources.glades = economics.front()->gladesConfig();
      sources.ribbon = economics.front()->ribbonStrategyConfig();
      sources.hard = economics.front()->hardLevelsConfig();
    }
    if (const auto profile = data->Profile()) sources.gladeId = profile->CurrentGladeId();
    return sources;
  };
  o.botTest.nextLevel = [data] {
    const auto profile = data->Profile();
    return profile ? profile->CompleteLevelsAmount() + 1 : 1;
  };
  if (display && display->windowed()) o.window = dynamic_cast<Platform::SdlRenderer*>(&display->renderer());

  // The autopilot, switched from the panel's level-start page.
  auto* autopilot = context.root->AddComponent<AutopilotSwitch>();
  auto autopilotHandle = Platform::SceneObject::HandleOf(autopilot);
  s.setAutopilot = [autopilotHandle](bool on) {
    if (AutopilotSwitch* a = autopilotHandle.get()) on ? a->TurnOn() : a->TurnOff();
  };
  s.autopilotOn = [autopilotHandle] {
    AutopilotSwitch* a = autopilotHandle.get();
    return a && a->IsOn();
  };
  s.autopilotState = [autopilotHandle] {
    AutopilotSwitch* a = autopilotHandle.get();
    return a ? a->Describe() : std::string("off");
  };

  // The stats overlay, drawn by the panel's immediate-mode pass; its sections as the developer left them.
  auto* stats = context.root->AddComponent<Corvanta::Core::Stats::StatsRenderer>();
  context.root->AddComponent<Corvanta::Core::Stats::StatsRenderingPrefs>()->Bind(stats);

  auto* host = context.root->AddComponent<DeveloperPanelHost>();
  host->tools = std::make_unique<AdminTools>(Platform::Engine::Current(), *context.root, std::move(o));

  // Its fingers are a player's: the window's own mouse events (or the touch input headless), held
  // back while the panel or the scene lock takes the touches.
  AutopilotInput input;
  input.press = [display](bool down, Platform::Vector2 screen) { Platform::PressPointer(display, down, screen); };
  auto hostHandle = Platform::SceneObject::HandleOf(host);
  input.touchesHeld = [hostHandle] {
    DeveloperPanelHost* h = hostHandle.get();
    if (h && h->tools && h->tools->panel().CapturesInput()) return true;
    SceneLockManager* lock = AppManager::sceneLockManager.get();
    return lock && lock->IsLockedTouch();
  };
  autopilot->Bind(
      std::move(input),
      [screensHandle]() -> RadevoGameScreen* {
        ScreenManager* sm = screensHandle.get();
        return sm ? dynamic_cast<RadevoGameScreen*>(sm->ActiveScreen()) : nullptr;
      },
      kAutopilotSeed);
}

AdminTools* FindDeveloperPanel(Platform::SceneObject& root) {
  auto* host = root.GetComponent<DeveloperPanelHost>();
  return host ? host->tools.get() : nullptr;
}

}  // namespace Tillbrook::Game
#endif
