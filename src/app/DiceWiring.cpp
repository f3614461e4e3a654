/*
 * Supplies the dice event with what it needs from the game, in two bundles: hooks placed in the
 * event bag, which make the level's game manager, tell the throw price and open the board, and
 * services for the board's scene. Both are built from the same small lookup functions for the
 * profile, the configuration and the dice record. The board's own services are made by a function
 * that runs when the scene asks for them, while one session object is shared by every set it
 * makes. The tournaments' configurations must be in the bag before WireDice runs, because it reads
 * them from there.
 */
#include "app/DiceWiring.h"

#include <memory>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/TournamentWiring.h"
#include "core/ActionManager.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/sales/SaleManagers.h"
#include "events/dice/DicesGameManager.h"
#include "events/dice/DicesLevelEndCounter.h"
#include "events/dice/DicesManager.h"
#include "events/dice/DicesScreen.h"
#include "liveops/EventBrowser.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "tutorial/TutorialEvents.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

// Null without a live-ops module, or when its "Dices" manager is missing or of another class. An
// event that is found need not be active.
std::shared_ptr<DicesManager> Dices() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : std::dynamic_pointer_cast<DicesManager>(modules.front()->ManagerOfType("Dices"));
}

}  // namespace

void WireDice(const AppContext& c, ServiceBag& events) {
  DicesLevelEndCounterTemplates::Register(DicesManager::kLevelEndCounter);
  const auto data = Platform::SceneObject::HandleOf(c.data);
  auto profile = [data]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  auto config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const DicesConfig> {
    GameResourceManager* g = game.get();
    auto loaded = g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<DicesConfig>() : nullptr;
    // Falls back to a configuration with default values, so this function never returns null and
    // throwPrice below can use the result without a check.
    return loaded ? loaded : std::make_shared<const DicesConfig>();
  };
  auto record = [profile]() -> DicesUserData* {
    const auto p = profile();
    // The raw pointer belongs to the profile, and the shared pointer taken here ends with this
    // call. Callers should ask for the record again each time and not keep it.
    return p ? p->DicesUserData.get() : nullptr;
  };
  // What lasts for the process: the board's visits and the first refusal's offer.
  auto session = std::make_shared<DicesBoardSession>();

  DicesBoardHooks hooks;
  // The view function is taken from the bag once, at this point, but called anew for each game
  // manager. The manager gets the configuration as it is when the manager is made.
  hooks.gameManager = [record, config, view = events.Or<DicesTournamentConfigs>().view]() -> std::shared_ptr<LiveOpsGameManager> {
    const auto v = view ? view() : nullptr;
    return std::make_shared<DicesGameManager>(record, config(),
                                              v ? v->ResourceConfig.StreakTournamentCurrencyIcon : std::string());
  };
  hooks.throwPrice = [config] { return config()->RollDicePrice; };
  // What the board's turn reaches while its screen is open.
  auto board = [profile, record, session]() -> DicesBoardServices {
    // The event is fixed when the set of services is made, and held weakly: an open board does not
    // keep a finished event alive, and its calls then do nothing or return 0.
    const std::weak_ptr<DicesManager> weak = Dices();
    DicesBoardServices s;
    s.record = record;
    s.eventId = [record] {
      const DicesUserData* r = record();
      return r ? r->model.currentEventId : std::string();
    };
    s.holdWrites = [profile] {
      if (const auto p = profile()) p->HoldNotify();
    };
    s.releaseWrites = [profile] {
      if (const auto p = profile()) p->ReleaseNotify();
    };
    s.changeCurrency = [weak](int32_t v) {
      if (const auto e = weak.lock()) e->ChangeCurrency(v);
    };
    s.addPoints = [weak](int32_t points) {
      const auto e = weak.lock();
      // Zero or negative points stop here, so they neither reach the event nor set off the check
      // for the participation reward.
      if (!e || points < 1) return;
      e->AddPoints(points);
      // The run's first points on the board bring its participation rewards.
      e->TryApplyParticipationReward();
    };
    s.userPlace = [weak] {
      const auto e = weak.lock();
      // 0 stands for no place, which is also the answer once the event is gone.
      return e ? e->PlayerPlace() : 0;
    };
    s.refreshOnlyPlayer = [weak] {
      if (const auto e = weak.lock()) e->RefreshOnlyPlayer();
    };
    s.isLearned = [profile](Knowledge k) {
      const auto p = profile();
      return p && p->learningProgressData && p->learningProgressData->Has(k);
    };
    s.learn = [profile](Knowledge k) {
      const auto p = profile();
      if (!p || !p->learningProgressData) return;
      // Records the knowledge without looking whether it is there already and sends no analytics;
      // tipLearned below does both.
      p->learningProgressData->KnowledgeWasGot(k);
      p->Notify();
    };
    s.tipLearned = [weak, profile](Knowledge k) {
      const auto p = profile();
      // Stopping at knowledge the player already has keeps the analytics event to the first time a
      // tip is learned. The profile is updated even when the event is gone; only the sending needs
      // it.
      if (!p || !p->learningProgressData || p->learningProgressData->Has(k)) return;
      p->learningProgressData->KnowledgeWasGot(k);
      p->Notify();
      if (const auto e = weak.lock()) e->SendAnalytics(LearningEvent(k, p->completeLevelsAmount));
    };
    s.send = [weak](const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                    const std::vector<std::pair<std::string, int64_t>>& numbers) {
      if (const auto e = weak.lock()) e->SendBoardEvent(name, texts, numbers);
    };
    s.lookedAt = [weak] {
      const auto e = weak.lock();
      // Two things can be missing here, the event and its browser conditions, and either one makes
      // the call do nothing.
      if (IEventBrowserConditions* browse = e ? e->BrowserConditions() : nullptr) browse->Browse();
    };
    s.lookedAway = [weak] {
      const auto e = weak.lock();
      if (IEventBrowserConditions* browse = e ? e->BrowserConditions() : nullptr) browse->TryStopProcessing();
    };
    s.actions = [] { return AppManager::mainActionManager.get(); };
    s.notEnoughTickets = [](bool firstTime) {
      Platform::Log::Info("DicesBoard:",
                          firstTime ? "not enough tickets for the throw (first time)" : "not enough tickets for the throw");
      // Repeated refusals are only logged; the sales hear of the first one alone.
      if (!firstTime) return;
      // The first refusal of a session is a moment the sales may answer with an offer.
      const auto sales = AppManager::GetInheritorsOf<CommonSaleManager>();
      if (!sales.empty() && sales.front() && sales.front()->IsInitialized())
        sales.front()->Trigger({EntryPoints::NotEnoughCoinsForTournamentBet});
    };
    s.rewards = RewardServices::Default();
    // A raw pointer: the session is owned by the capture of this function, which the screen's
    // services hold, so it outlasts each single set of board services.
    s.session = session.get();
    return s;
  };
  hooks.openBoard = [record] {
    const auto event = Dices();
    ScreenManager* screens = UiServices::screenManager.get();
    // False tells the caller that no board was opened: there is no event, no dice record (as
    // without a profile), no active run or no screen manager.
    if (!event || !record() || !event->IsCurrentMetaGameEventActive() || !screens) return false;
    // From the leaderboard over the board itself: the board is there already.
    if (dynamic_cast<DicesScreen*>(screens->ActiveScreen())) return true;
    Platform::Log::Info("Dices:", "the board's screen opens");
    // Loaded additively, so the scene below stays loaded while the board is open.
    screens->SwitchActiveScene(Constants::Scenes::DicesScene, false, Platform::LoadSceneMode::Additive,
                               ScreenManager::SceneCoverType::TUTOR);
    return true;
  };
  events.Provide(std::move(hooks));
  DicesScreenServices screen;
  screen.dices = [] { return Dices(); };
  screen.config = config;
  screen.board = std::move(board);
  screen.common = TournamentBoardServicesOfGame();
  // A level for more tickets: the level start's dialog from the board, whose play starts the level
  // through the game starter the map gave it.
  screen.startALevel = [](std::function<void()> onDisappear) {
    const auto modules = AppManager::GetInheritorsOf<LevelStartManager>();
    LevelStartManager* levelStart = modules.empty() ? nullptr : modules.front();
    // Without a game starter the dialog could not start a level, so the call is refused.
    // onDisappear is passed on only when the dialog is shown; after false it is not called from
    // here.
    if (!levelStart || !levelStart->startGameManager()) return false;
    levelStart->ShowLevelStartDialog(std::move(onDisappear), std::string("Dices"), false);
    return true;
  };
  DicesScreen::RegisterScene(std::move(screen));
}

}  // namespace Tillbrook::Game
