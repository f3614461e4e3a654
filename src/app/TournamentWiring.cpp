#include "app/TournamentWiring.h"

#include <string>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/ServerWiring.h"
#include "events/tournament/DicesTournamentEvent.h"
#include "events/tournament/TournamentViews.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/status/PlayerStatusManager.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "services/SessionTracker.h"

namespace Tillbrook::Game {
namespace {
template <class T>
std::function<std::shared_ptr<const T>()> ConfigOf(GameResourceManager* game) {
  return [handle = Platform::SceneObject::HandleOf(game)]() -> std::shared_ptr<const T> {
    GameResourceManager* g = handle.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<T>() : nullptr;
  };
}

PlayerStatusManager* Status() {
  const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
  return modules.empty() ? nullptr : modules.front();
}

Corvanta::Core::Sessions::SessionTracker* Sessions() {
  const auto modules = AppManager::GetInheritorsOf<Corvanta::Core::Sessions::SessionTracker>();
  return modules.empty() ? nullptr : modules.front();
}
}  // namespace

void WireTournaments(const AppContext& c, std::function<int32_t(std::string_view)> cohorts) {
  TournamentServices s;
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  if (!cohorts) cohorts = SummaryCohorts();
  s.cohort = [cohorts = std::move(cohorts)](const std::string& name) { return cohorts(name); };
  s.bots = ConfigOf<BotsConfig>(c.game);
  s.ranks = ConfigOf<BotsRankConfig>(c.game);
  s.playerRank = [] {
    PlayerStatusManager* status = Status();
    return status ? status->CurrentRank() : 0;
  };
  s.lastRank = [] {
    PlayerStatusManager* status = Status();
    return status ? status->LastRankIndex() : 1;
  };
  s.userName = [] {
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    return cosmetics.empty() ? std::string() : cosmetics.front()->GetUserName();
  };
  s.sessionIndex = [] {
    auto* sessions = Sessions();
    return sessions ? sessions->Index() : 0;
  };
  s.msSinceLastSessionEnd = []() -> int64_t {
    auto* tracker = dynamic_cast<Corvanta::Core::Sessions::LMSessionTracker*>(Sessions());
    return tracker ? tracker->GetTimeOutFromLastSessionEnd() : 0;
  };
  TournamentServices::SetDefault(std::move(s));
  TournamentViewTemplates::Register();
  DicesTournamentConfigs::SetDefault({ConfigOf<DicesTournamentConfig>(c.game), ConfigOf<DicesLeaderboardConfig>(c.game)});
}

void UnwireTournaments() {
  TournamentServices::SetDefault({});
  DicesTournamentConfigs::SetDefault({});
}

}  // namespace Tillbrook::Game
