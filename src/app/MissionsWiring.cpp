/*
 * Connects the missions event to the game in two directions. WireMissions puts into the service
 * bag the callables through which the event reads configuration, profile, clock and dialogs. The
 * two functions after it return callables for the round's end, which report results to the running
 * mission managers and then ask whether a mission is full. Modules are looked up at each call, so
 * nothing found here is held between rounds.
 */
#include "app/MissionsWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "core/ServiceBag.h"
#include "core/TimeManager.h"
#include "events/missions/MissionDialogs.h"
#include "events/missions/SimpleMissionManager.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartManager.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "ui/framework/DialogFactory.h"
#include "ui/framework/DialogsManager.h"

namespace Tillbrook::Game {

void WireMissions(const AppContext& c, ServiceBag& events) {
  MissionServices s;
  // Null while the game resources or their factory are missing; the view configuration follows the
  // same rule.
  s.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const MissionsConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<MissionsConfig>() : nullptr;
  };
  s.viewConfig = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const MissionsViewConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<MissionsViewConfig>() : nullptr;
  };
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.utcTimeSpanSeconds = [] {
    const auto clocks = AppManager::GetInheritorsOf<TimeManager>();
    // With no clock module the correction is 0 seconds; with several, the first one found counts.
    return clocks.empty() ? 0 : clocks.front()->UtcTimeSpanSeconds();
  };
  // A staged mission runs only while its dialog's bundle is loaded.
  s.dialogAvailable = [](const std::string& name) {
    DialogsManager* dialogs = AppManager::dialogsManager.get();
    return dialogs && dialogs->factory && dialogs->factory->IsAvailableDialog(name);
  };
  // Looked up when asked: the level start is made after the missions are wired.
  s.showLevelStart = [root = c.root ? c.root->handle() : Platform::Handle<Platform::SceneObject>()](const std::string& from) {
    // A context without a root gives an empty handle, and the request then does nothing. The same
    // holds when the level does not start by a dialog.
    Platform::SceneObject* r = root.get();
    LevelStartManager* levelStart = r ? r->GetComponent<LevelStartManager>() : nullptr;
    if (levelStart && levelStart->IsLevelStartByDialog()) levelStart->ShowLevelStartDialog(from, false);
  };
  s.askRater = AskTheAppRater;
  // The bag takes the struct by move, so every field has to be set before this line.
  events.Provide(std::move(s));
  MissionDialogTemplates::Register();
}

// A report is dropped when no live-ops module exists or the name maps to no event type. Otherwise
// its value goes unchanged to each mission manager found: a report with value 3 arrives as the
// mapped type with 3.
std::function<void(std::string_view, int32_t)> MissionReportsOfTheGame() {
  return [](std::string_view mission, int32_t value) {
    const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
    if (modules.empty()) return;
    const MissionEventType type = MissionEventTypeFromName(mission);
    if (type == MissionEventType::None) return;
    for (const auto& m : modules.front()->GetManagersOfType<SimpleMissionManager>(true)) m->OnGameEvent({type, value});
  };
}

// The star count is not read: the answer comes from the missions themselves, so the round's
// results have to be reported first.
std::function<bool(int32_t)> MissionFullAfterTheRound() {
  return [](int32_t) {
    const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
    if (modules.empty()) return false;
    // One full mission is enough to answer true. A manager without an active mission is passed
    // over.
    for (const auto& m : modules.front()->GetManagersOfType<SimpleMissionManager>(true))
      if (const IBaseMission* mission = m->ActiveMission(); mission && mission->IsFullAfterFilling()) return true;
    return false;
  };
}

}  // namespace Tillbrook::Game
