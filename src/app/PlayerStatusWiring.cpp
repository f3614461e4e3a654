#include "app/PlayerStatusWiring.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/rewards/BaseRewardManager.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/status/PlayerStatusManager.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/status/PlayerStatusDialog.h"
#include "map/status/PlayerStatusMapFeature.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "services/Consent.h"

namespace Tillbrook::Game {

void WirePlayerStatus(const AppContext& w) {
  if (!w.root) return;
  PlayerStatusDialogTemplates::Register();
  auto* status = w.root->AddComponent<PlayerStatusManager>();
  status->SetProfileSource([h = Platform::SceneObject::HandleOf(w.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = h.get();
    return d ? d->Profile() : nullptr;
  });
  status->SetConfigSource([game = Platform::SceneObject::HandleOf(w.game)]() -> std::shared_ptr<PlayerStatusConfig> {
    GameResourceManager* g = game.get();
    auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
    return factory ? factory->GetConfig<PlayerStatusConfig>() : nullptr;
  });
  status->SetAnalytics(w.analytics);
  // The player's id reaches analytics only with the player's consent.
  status->SetCharacterSource([data = Platform::SceneObject::HandleOf(w.data)]() -> std::string {
    const auto consents = AppManager::GetInheritorsOf<Corvanta::Privacy::GDPRManager>();
    DataManager* d = data.get();
    return !consents.empty() && d && d->Profile() ? consents.front()->SharedUserId(d->Profile()->UserId()) : std::string();
  });
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  for (Corvanta::Core::Structure::IAppModule* m : std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game})
    if (m) deps.push_back(m);
  status->SetDependencies(std::move(deps));
  // Every round start, and every helper used while the player holds stars, earns status XP.
  GameSessionServices& session = GameSessionModel::Services();
  session.addPendingExperience = [h = Platform::SceneObject::HandleOf(status)](std::string_view source, float multiplier) {
    if (PlayerStatusManager* s = h.get()) s->AddPendingXp(std::string(source), static_cast<int32_t>(std::lround(multiplier)));
  };
  session.profileStars = [h = Platform::SceneObject::HandleOf(w.data)]() -> int32_t {
    DataManager* d = h.get();
    return d && d->Profile() ? d->Profile()->Stars() : 0;
  };
  // The profile's game status carries the status level once the tables are there.
  UserProfileData::StatusSources().playerStatusLevel = [h = Platform::SceneObject::HandleOf(status)]() -> std::optional<int32_t> {
    const PlayerStatusManager* s = h.get();
    if (!s || !s->IsConfigLoaded()) return std::nullopt;
    return s->CurrentLevel();
  };
}

std::shared_ptr<MapScreenFeature> MakePlayerStatusMapFeature(RadevoLevelMapScreen& screen) {
  RadevoLevelMapHUD* hud = screen.hud();
  if (!hud) return nullptr;
  const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
  // The badge shows the rank's icon of the cosmetic catalogue.
  auto rankIcon = [](int32_t rank) -> std::optional<RewardSprite> {
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    const auto picture = cosmetics.empty() ? std::nullopt : cosmetics.front()->GetRankIconByIndex(rank);
    if (!picture) return std::nullopt;
    return RewardSprite{picture->ShapeValue(), picture->ColorValue(), picture->Glyph};
  };
  return std::make_shared<PlayerStatusMapFeature>(*hud, modules.empty() ? nullptr : modules.front(), RewardServices::Default(),
                                                  rankIcon);
}

}  // namespace Tillbrook::Game
