/*
 * Connects the garden decor event to the running game by handing out functions that look things up
 * again at each call. WireDecor puts one set of services into the event bag, gives another to the
 * decor scene and registers the builder of the level-end badge. The two factory functions before
 * it supply the level-end dialogs and the map with their decor parts, and return null when no
 * decor manager is found. Each of these paths reaches the manager through RunningDecor, so a
 * manager that is replaced later is picked up without wiring again.
 */
#include "app/DecorWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ServiceBag.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/decor/DecorLevelEndBadge.h"
#include "events/decor/DecorManager.h"
#include "events/decor/DecorMap.h"
#include "events/decor/DecorScreen.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/status/PlayerStatusManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "round/hud/LevelEndDialogs.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

// Null in two cases: there is no live-ops module, or its manager under "Decor" is missing or of
// another class. A manager found here may still have no active run, so a caller that needs one has
// to check for it.
std::shared_ptr<DecorManager> RunningDecor() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  return std::dynamic_pointer_cast<DecorManager>(modules.front()->ManagerOfType("Decor"));
}

// The garden's badge in the level-end dialogs: the wins counted before and after the round. The
// round's check of the wins happens here, as the dialog builds its badges.
class DecorLevelEndBadgeProviderImpl : public IHasLevelEndBadge {
 public:
  // The provider shares ownership of the manager, so decor_ stays valid for as long as a dialog
  // holds the provider. It must not be null, since AddBadgeToWinDialog uses it unchecked.
  explicit DecorLevelEndBadgeProviderImpl(std::shared_ptr<DecorManager> decor) : decor_(std::move(decor)) {}
  int32_t BadgePriority() const override { return 1; }
  std::string ProviderName() const override { return "Decor"; }
  void AddBadgeToWinDialog(const GameSessionModel&, RadevoLevelEndDialogData& data) override {
    const auto step = decor_->CountRoundForLevelEnd(/*wonRoundNotBookedYet=*/true);
    // The count above has already run by now, so it takes place even when it yields no step and
    // the dialog gets no badge.
    if (!step) return;
    EventBadgeInDialogData record;
    // This has to be the name WireDecor registers the badge builder under; the dialog data carries
    // only the name, not the builder.
    record.templateName = DecorManager::LEVEL_END_BADGE_NAME;
    record.prevMultiplier = step->prevMultiplier;
    record.newMultiplier = step->newMultiplier;
    // The left of the dialog: the star wheel's badge holds the right.
    record.badgeContainerType = BadgeContainerType::Left;
    record.provider = ProviderName();
    data.LevelEndBadgeDatas.push_back(std::move(record));
  }
  // The garden's info dialog is not built: a tap on the badge opens nothing.
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override { return nullptr; }

 private:
  std::shared_ptr<DecorManager> decor_;
};

}  // namespace

std::shared_ptr<IHasLevelEndBadge> DecorLevelEndBadgeProvider() {
  auto decor = RunningDecor();
  if (!decor || !decor->IsCurrentMetaGameEventActive()) return nullptr;
  return std::make_shared<DecorLevelEndBadgeProviderImpl>(std::move(decor));
}

std::shared_ptr<MapScreenFeature> MakeDecorMapFeature(RadevoLevelMapScreen& screen) {
  auto decor = RunningDecor();
  RadevoLevelMapHUD* hud = screen.hud();
  // DecorMapFeature takes the HUD by reference, so a screen without one must be turned away here.
  // The action manager is passed as a function and is therefore read when it is needed, not now.
  if (!decor || !hud) return nullptr;
  return std::make_shared<DecorMapFeature>(std::move(decor), *hud, [] { return UiServices::mainActionManager.get(); });
}

void WireDecor(const AppContext& c, RadevoEconomicManager& economics, ServiceBag& events) {
  DecorServices s;
  // The functions below outlive this call, so they capture handles and test what get() returns;
  // once the object is gone they answer null instead of using a stale pointer.
  const auto game = Platform::SceneObject::HandleOf(c.game);
  s.config = [game]() -> std::shared_ptr<const DecorConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<DecorConfig>() : nullptr;
  };
  s.links = [game]() -> std::shared_ptr<const DecorationLinksConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<DecorationLinksConfig>() : nullptr;
  };
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.lastRoundResult = [economy = Platform::SceneObject::HandleOf(&economics)]() -> std::optional<GameResultTypes> {
    RadevoEconomicManager* e = economy.get();
    // An empty optional says that no round has been started yet or the economy is gone, which a
    // caller can tell apart from a real result.
    if (!e || !e->lastStartedGame) return std::nullopt;
    return e->lastStartedGame->ResultType;
  };
  events.Provide(std::move(s));
  // The garden's own scene, reached from the map's badge and the run's welcome.
  DecorScreenServices screen;
  // These services are built afresh because s was moved into the bag above and can no longer be
  // copied from.
  screen.decor = [] { return RunningDecor(); };
  screen.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  screen.ledger = [ledger = Platform::SceneObject::HandleOf(c.ledger)] { return ledger.get(); };
  screen.experience = [](const std::string& key) {
    const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
    if (!modules.empty()) modules.front()->AddPendingXp(key);
  };
  DecorScreen::RegisterScene(std::move(screen));
  LevelEndBadgeTemplates::Register(DecorManager::LEVEL_END_BADGE_NAME, [](Platform::SceneObject* parent) {
    return DecorLevelEndBadge::Build(parent, "Decor", [] {
      const auto decor = RunningDecor();
      // The manager is looked up each time the timer is read, and without one the badge gets 0.
      return decor ? decor->GetCurrentMetaGameEventTimer() : 0;
    });
  });
}

}  // namespace Tillbrook::Game
