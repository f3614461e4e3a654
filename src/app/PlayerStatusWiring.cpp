#include "app/PlayerStatusWiring.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/SyncUserProgressManager.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/CosmeticsWiring.h"
#include "core/Constants.h"
#include "data/UserProfileData.h"
#include "economy/rewards/BaseRewardManager.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/status/PlayerStatusManager.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "map/status/PlayerStatusBadge.h"
#include "map/status/PlayerStatusDialog.h"
#include "map/status/PlayerStatusMapFeature.h"
#include "map/status/PlayerStatusXpGain.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/RoundHudView.h"
#include "round/hud/GameHudFactory.h"
#include "services/Consent.h"
#include "ui/framework/ScreenManager.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"
#include "ui/views/PoolableAnimations.h"

namespace Tillbrook::Game {

namespace {

PlayerStatusManager* StatusModule() {
  const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
  return modules.empty() ? nullptr : modules.front();
}

// The map's answer to a queued progress check: the module hears that the gain was seen on the map,
// and the step completes at once.
class PlayerStatusProgressCheck : public BaseAnimation {
 public:
  std::string_view ClassName() const override { return "PlayerStatusProgressCheck"; }
  void OnInitialStart() override {
    if (PlayerStatusManager* status = StatusModule()) status->OnXpGainCheck();
    OnCompleted();
  }
};

// The XP pop-up of the screen on show: the round HUD's pool in a round, the map's main HUD pool
// otherwise. A screen with neither shows nothing (the XP is pending all the same).
AnimationPtr MakeXpGainAnimation(const BaseAction::ActionPtr& action) {
  const auto* model = action ? action->DataAs<XpAnimationModel>() : nullptr;
  const XpAnimationModel data = model ? *model : XpAnimationModel{};
  ScreenManager* screens = AppManager::ScreenManager.get();
  const std::string scene = screens ? screens->ActiveScene().value_or(std::string()) : std::string();
  BaseScreen* screen = screens ? screens->ActiveScreen() : nullptr;
  if (Constants::Scenes::IsGameScene(scene)) {
    auto* round = dynamic_cast<RadevoGameScreen*>(screen);
    IRoundHudView* hud = round ? round->hud().get() : nullptr;
    return std::make_shared<AddXpAnimation>(data, hud ? hud->PoolableAnimations() : nullptr,
                                            PoolableAnimationsFactory::GameXpGain, hud ? hud->Overlay() : nullptr);
  }
  auto* map = dynamic_cast<RadevoLevelMapScreen*>(screen);
  if (map)
    for (const auto& feature : map->features())
      if (auto* status = dynamic_cast<PlayerStatusMapFeature*>(feature.get()))
        return std::make_shared<AddXpAnimation>(data, status->xpGainPool(), PoolableAnimationsFactory::MainXpGain,
                                                status->overlay());
  return std::make_shared<AddXpAnimation>(data, nullptr, PoolableAnimationsFactory::MainXpGain, nullptr);
}

}  // namespace

PlayerStatusManager* WirePlayerStatus(const AppContext& w) {
  if (!w.root) return nullptr;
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
  status->SetActionQueue([] { return AppManager::mainActionManager.get(); });
  // The "+N" pop-up of earned XP, from the round HUD's pool and from the map's.
  PlayerStatusXpGainTemplates::Register(GameHudFactory::kAssetType, PoolableAnimationsFactory::GameXpGain);
  PlayerStatusXpGainTemplates::Register(PlayerStatusMapFeature::kMainHudAssetType, PoolableAnimationsFactory::MainXpGain);
  FXAnimationCreators::Register(FXAction::XP_GAIN, MakeXpGainAnimation);
  FXAnimationCreators::Register(
      IPlayerStatusEffects::SHOW_PLAYER_STATUS_PROGRESS,
      [](const BaseAction::ActionPtr&) -> AnimationPtr { return std::make_shared<PlayerStatusProgressCheck>(); });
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
  return status;
}

// The module is handed over: while the first scene is built the application's module list is not
// filled yet, and a look-up there found nothing, which left the map's progress check unqueued.
void WirePlayerStatusScreens(PlayerStatusManager* status, ScreenManager& screens) {
  if (!status) return;
  // The status's effects show on the active screen, the round or the map.
  status->SetEffects([h = Platform::SceneObject::HandleOf(&screens)]() -> IPlayerStatusEffects* {
    ScreenManager* s = h.get();
    return s ? dynamic_cast<IPlayerStatusEffects*>(s->ActiveScreen()) : nullptr;
  });
  // A progress check still waiting is dropped with the screen it was queued on.
  screens.OnScreenChanged.Add([h = Platform::SceneObject::HandleOf(status)] {
    if (PlayerStatusManager* s = h.get()) s->OnSceneChanged();
  });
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
  // The player's card on the dialog: the cosmetic name, and the customization dialog to edit it.
  PlayerStatusProfileCard card;
  card.rankIcon = rankIcon;
  card.userName = [] {
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    return cosmetics.empty() ? std::string() : cosmetics.front()->GetUserName();
  };
  card.makeEditor = []() -> std::shared_ptr<IBaseDialogMediator> {
    return std::make_shared<CustomizationDialogMediator>(MakeCustomizationServices());
  };
  card.socialLoggedIn = [] {
    const auto accounts = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    return !accounts.empty() && accounts.front()->IsLoggedIn();
  };
  card.socialAvatar = []() -> std::optional<PlayerAvatarData> {
    const auto accounts = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    if (accounts.empty() || !accounts.front()->IsLoggedIn() || cosmetics.empty()) return std::nullopt;
    const auto record = cosmetics.front()->Data();
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    const auto profile = data.empty() ? nullptr : data.front()->Profile();
    if (!record || record->customAvatarId != CosmeticManager::kSocialAvatarId || !profile) return std::nullopt;
    PlayerAvatarData d;
    d.IsUser = true;
    d.SocialId = profile->SocialId();
    d.PhotoRectSize = PlayerStatusDialog::kSocialPictureSize;
    d.UserName = cosmetics.front()->GetUserName();
    // The player's flag and rank at the picture's foot.
    d.CountryCode = profile->CountryCode();
    if (const auto statuses = AppManager::GetInheritorsOf<PlayerStatusManager>();
        !statuses.empty() && statuses.front()->IsInitialized())
      d.Rank = statuses.front()->CurrentRank();
    return d;
  };
  card.badgeAvatar = []() -> PlayerAvatarData {
    PlayerAvatarData d;
    d.IsUser = true;
    d.PhotoRectSize = PlayerStatusBadge::kPictureSize;
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    if (!cosmetics.empty()) {
      d.AvatarLink = cosmetics.front()->GetUserAvatarLink();
      d.UserName = cosmetics.front()->GetUserName();
    }
    const auto accounts = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    const auto profile = data.empty() ? nullptr : data.front()->Profile();
    if (!accounts.empty() && accounts.front()->IsLoggedIn() && profile) d.SocialId = profile->SocialId();
    if (const PlayerStatusManager* status = StatusModule()) d.Rank = status->CurrentRank();
    return d;
  };
  card.connectSocial = [] {
    const auto accounts = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    if (!accounts.empty()) accounts.front()->FBLogin();
  };
  card.onSocialLinked = [](std::function<void()> linked) -> std::function<void()> {
    const auto accounts = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    if (accounts.empty()) return nullptr;
    const Platform::HandlerId id = accounts.front()->OnSocialNetworkHasLinked.Add(std::move(linked));
    return [h = Platform::SceneObject::HandleOf(accounts.front()), id] {
      if (SyncUserProgressManager* m = h.get()) m->OnSocialNetworkHasLinked.Remove(id);
    };
  };
  return std::make_shared<PlayerStatusMapFeature>(*hud, modules.empty() ? nullptr : modules.front(), RewardServices::Default(),
                                                  rankIcon, std::move(card));
}

}  // namespace Tillbrook::Game
