/*
 * Connects the cascade offer to the running game. WireCascadeOffer provides the services through
 * the event bag, registers the dialog's template and subscribes to the market's successful
 * payments. Those payments are passed to the cascade managers found in the live-ops module at that
 * moment, so the subscription can be made before the managers exist. On a map visit,
 * MakeMapCascadeOfferPresenters finds the running chain and binds it to a badge slot of the map's
 * HUD.
 */
#include "app/CascadeOfferWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/MarketWiring.h"
#include "core/ServiceBag.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/Transaction.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "events/cascade/CascadeOffer.h"
#include "events/cascade/CascadeOfferDialog.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Tillbrook::Game {

void WireCascadeOffer(const AppContext& c, ServiceBag& events) {
  CascadeServices s;
  s.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const CascadeOfferConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<CascadeOfferConfig>() : nullptr;
  };
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  // A free step's rewards are really applied here, under the source name "CascadeOfferFree".
  s.grant = [](const std::vector<RewardData>& rewards, const IRewardDropContainer* from) {
    SimpleRewardManager granter(RewardServices::Default(), rewards, "CascadeOfferFree");
    granter.ApplyRewards(from, std::string("CascadeOfferFree"));
  };
  // The granter gets an empty reward list and ApplyRewards is not called: this shows coins flying
  // and applies no reward itself.
  s.flyCoins = [](int32_t coins, Platform::Vector3 from) {
    SimpleRewardManager flights(RewardServices::Default(), {}, "CascadeOfferPaid");
    flights.ShowFlyingCoins(coins, "CascadeOfferPaid", from, {});
  };
  s.product = [market = Platform::SceneObject::HandleOf(c.market)](
                  const std::string& id) -> std::shared_ptr<Corvanta::Core::Payments::CustomProduct> {
    MarketManager* m = market.get();
    return m ? m->GetProduct(id) : nullptr;
  };
  // The flag sits behind a shared pointer, so copies of these services see the same value. Each
  // wiring starts with a new one set to false.
  s.autoShownThisRun = std::make_shared<bool>(false);
  events.Provide(std::move(s));
  CascadeOfferDialog::RegisterTemplate();
  // Every purchase is offered to the chain inside the purchase's one write: the head step's
  // product moves it on, any other leaves it.
  if (c.market)
    c.market->OnPaymentSuccessCallback.Add([](const Corvanta::Core::Payments::Transaction& t) {
      // Looked up per payment; without a live-ops module the payment is simply not passed on.
      const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
      if (modules.empty()) return;
      for (const auto& m : modules.front()->GetManagersOfType<CascadeOfferManager>(true)) m->OnPurchase(t.productGameId);
    });
}

std::vector<std::shared_ptr<IStartViewPresenter>> MakeMapCascadeOfferPresenters(RadevoLevelMapScreen& map) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return {};
  auto cascade = std::dynamic_pointer_cast<CascadeOfferManager>(modules.front()->ManagerOfType("CascadeOffer"));
  // Checked before the slot is requested, so a visit without an active chain binds no badge. The
  // cast also gives null when the manager is missing or of another type.
  if (!cascade || !cascade->IsCurrentMetaGameEventActive()) return {};
  auto* slot = GUILevelMapHUD::BadgeSlot<CascadeOfferBadgeContainer>(map.hud(), CascadeOfferBadgeContainer::kSlotName);
  return MakeCascadeOfferPresenters(cascade, slot, AppManager::timeManager.get());
}

}  // namespace Tillbrook::Game
