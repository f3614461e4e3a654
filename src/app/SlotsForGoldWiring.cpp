/*
 * Fills one services struct with callbacks and puts it in the event bag. The callbacks look their
 * modules up at call time, so a missing one gives null, false or an empty subscription. The buff
 * state is made unbound, goes to the buffs first, and is tied to the slots' manager through the
 * made callback.
 */
#include "app/SlotsForGoldWiring.h"

#include <memory>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/ServiceBag.h"
#include "data/UserProfileData.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "events/slotsforgold/SlotsForGoldDialog.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "events/slotsforgold/SlotsForGoldMap.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {
namespace {
BuffsManager* SlotsForGoldWiringBuffs() {
  const auto modules = AppManager::GetInheritorsOf<BuffsManager>();
  return modules.empty() ? nullptr : modules.front();
}
}  // namespace

// Each call makes a new state, so one result must go to both WireBuffs and WireSlotsForGold; with
// two calls the buffs would follow a state that no manager is bound to.
std::shared_ptr<SlotsForGoldBuffEvent> SlotsForGoldBuffState() { return std::make_shared<SlotsForGoldBuffEvent>(); }

void WireSlotsForGold(const AppContext& c, ServiceBag& events, std::shared_ptr<SlotsForGoldBuffEvent> buffState) {
  SlotsForGoldTemplates::Register();
  RewardDialogTemplates::Register("FreeSpinRewardDialog");
  SlotsForGoldServices s;
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  // Null while either the module or its configs factory is missing, so a reader has to check at
  // each call.
  s.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const SlotsForGoldConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<SlotsForGoldConfig>() : nullptr;
  };
  s.viewConfig = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const SlotsForGoldViewConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<SlotsForGoldViewConfig>() : nullptr;
  };
  s.actions = [] { return AppManager::mainActionManager.get(); };
  s.isFreeSpinBuffActive = [] {
    BuffsManager* b = SlotsForGoldWiringBuffs();
    return b && b->IsBuffActive(BuffType::FreeSpins);
  };
  s.deactivateFreeSpinBuff = [] {
    if (BuffsManager* b = SlotsForGoldWiringBuffs()) b->DeactivateBuff(BuffType::FreeSpins);
  };
  // Narrows the market's transaction to its product id before calling heard. The subscription is
  // handed to the caller; without a market it is an empty one and heard is never called.
  s.latePayments = [market = Platform::SceneObject::HandleOf(c.market)](std::function<void(const std::string&)> heard) {
    MarketManager* mm = market.get();
    if (!mm) return Platform::Subscription{};
    return mm->OnLatePaymentSuccessCallback.Subscribe(
        [heard = std::move(heard)](const MarketManager::Transaction& t) { heard(t.productGameId); });
  };
  s.made = [buffState](const std::shared_ptr<SlotsForGoldManager>& manager) {
    if (buffState) buffState->Bind(manager);
  };
  // The struct is moved away here, so the callbacks have to be set above this line.
  events.Provide(std::move(s));
}

}  // namespace Tillbrook::Game
