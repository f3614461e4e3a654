#include "app/BattlePassWiring.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ServiceBag.h"
#include "core/TimeManager.h"
#include "economy/buffs/BuffBehaviours.h"
#include "economy/purchases/MarketManager.h"
#include "events/battlepass/AdventureBoxDialog.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "game/status/PlayerStatusManager.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kBattlePassWiringArea = "BattlePassWiring";

template <class T>
std::function<std::shared_ptr<T>()> BattlePassWiringConfigOf(GameResourceManager* game) {
  return [handle = Platform::SceneObject::HandleOf(game)]() -> std::shared_ptr<T> {
    GameResourceManager* g = handle.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<std::remove_const_t<T>>() : nullptr;
  };
}

std::shared_ptr<AdventureBoxManager> BattlePass() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  return std::dynamic_pointer_cast<AdventureBoxManager>(modules.front()->ManagerOfType("AdventureBox"));
}

// The battle pass as the buffs read it; it tells them of each start and stop of a run once the
// battle pass is made.
class BattlePassBuffEvent final : public BuffEventState {
 public:
  bool IsRunning() const override {
    const auto box = BattlePass();
    return box && box->IsCurrentMetaGameEventActive();
  }
  bool HasPremium() const override {
    const auto box = BattlePass();
    return box && box->HasPremium();
  }
  void Attach(AdventureBoxManager& box) {
    subscriptions_.clear();
    subscriptions_.push_back(box.OnStartedNewMetaGameEvent.Subscribe([this](const std::string&) { StartedOrStopped.Invoke(); }));
    subscriptions_.push_back(box.OnEventWasStopped.Subscribe([this](const std::string&) { StartedOrStopped.Invoke(); }));
    subscriptions_.push_back(box.PremiumBoughtEvent.Subscribe([this] { StartedOrStopped.Invoke(); }));
  }

 private:
  std::vector<Platform::Subscription> subscriptions_;
};

#ifdef TILLBROOK_DEV_TOOLS
bool& DeveloperWay() {
  static bool on = false;
  return on;
}

// The developer's way in: the developer run when none is on, then the golden ticket bought through
// the market once its store is ready.
void EnterDeveloperRun(AdventureBoxManager& box, Platform::Handle<MarketManager> market) {
  if (!box.Model().isActive) box.StartDeveloperRun();
  auto waiting = std::make_shared<Platform::Subscription>();
  *waiting = TimeManager::SecondPassedEvent().Subscribe([waiting, market] {
    const auto running = BattlePass();
    MarketManager* m = market.get();
    if (!running || !m) {
      *waiting = Platform::Subscription();
      return;
    }
    if (!m->IsAvailable()) return;
    *waiting = Platform::Subscription();
    if (running->IsCurrentMetaGameEventActive() && !running->HasPremium() &&
        !m->BuyProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE))
      Platform::Log::Warning(kBattlePassWiringArea,
                             "the golden ticket is not in the catalogue; the developer's run has no premium");
  });
}
#endif

}  // namespace

std::shared_ptr<BuffEventState> BattlePassBuffState() { return std::make_shared<BattlePassBuffEvent>(); }

void WireBattlePass(const AppContext& c, ServiceBag& events, std::shared_ptr<BuffEventState> buffState) {
  AdventureBoxServices s;
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.stages = BattlePassWiringConfigOf<const StagesConfig>(c.game);
  s.missions = BattlePassWiringConfigOf<AdventureBox::MissionsConfig>(c.game);
  s.difficulty = BattlePassWiringConfigOf<const AdventureBox::DifficultyConfig>(c.game);
  s.addPendingXp = [](const std::string& key, int32_t multiplier) {
    const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
    if (!modules.empty()) modules.front()->AddPendingXp(key, multiplier);
  };
  s.market = [market = Platform::SceneObject::HandleOf(c.market)]() { return market.get(); };
  // The main dialog's mediator of the last opening: the manager closes and refreshes it.
  auto shown = std::make_shared<std::weak_ptr<AdventureBoxDialogMediator>>();
  s.views.mainDialog = [shown](TabType tab) -> std::shared_ptr<IBaseDialogMediator> {
    auto mediator = std::make_shared<AdventureBoxDialogMediator>(BattlePass(), tab);
    *shown = mediator;
    return mediator;
  };
  s.views.isMainDialogActive = [shown] {
    const auto m = shown->lock();
    return m && m->IsOpen();
  };
  s.views.closeMainDialog = [shown] {
    if (const auto m = shown->lock(); m && m->IsOpen()) m->CloseDialog();
  };
  s.views.updateMainDialog = [shown] {
    if (const auto m = shown->lock()) m->UpdateData();
  };
  s.views.infoDialog = [] { return std::make_shared<AdventureBoxInfoDialogMediator>(); };
  s.views.nextTierDialog = [] { return std::make_shared<GoToNextTierDialogMediator>(); };
  // The map's battle pass badge plays the first-time hint (a tip at the badge, none while the badge
  // is not on screen). It is the battle pass's starting flow, so on its visit it takes the map's one
  // place for a new event: another event's introduction due then comes at the next visit.
  s.views.badgeHintShown = [] { return true; };
  auto state = std::dynamic_pointer_cast<BattlePassBuffEvent>(std::move(buffState));
  s.ready = [state, market = Platform::SceneObject::HandleOf(c.market)](AdventureBoxManager& box) {
    if (state) state->Attach(box);
#ifdef TILLBROOK_DEV_TOOLS
    if (DeveloperWay()) EnterDeveloperRun(box, market);
#else
    (void)market;
#endif
  };
  events.Provide(std::move(s));
}

#ifdef TILLBROOK_DEV_TOOLS
void SetDeveloperBattlePass(bool on) { DeveloperWay() = on; }
#endif

}  // namespace Tillbrook::Game
