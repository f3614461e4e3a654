/*
 * Puts together the postcards' feature for one map visit from small callbacks over the
 * application's modules. Most callbacks look their module up when they are called, so a missing
 * module gives null or does nothing. The summary is instead held by a handle taken here.
 */
#include "app/PostcardsWiring.h"

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/postcards/PostcardDialogs.h"
#include "map/postcards/PostcardsMapFeature.h"
#include "platform/services/SystemShell.h"
#include "resources/DataManager.h"
#include "server/BackendServerStarter.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {
namespace {

template <class T>
T* First() {
  // The front module wins when several match. With no match the result is null, which the
  // callbacks below test before use.
  const auto modules = AppManager::GetInheritorsOf<T>();
  return modules.empty() ? nullptr : modules.front();
}

}  // namespace

std::shared_ptr<MapScreenFeature> MakePostcardsMapFeature(RadevoLevelMapScreen&, const std::shared_ptr<bool>& firstVisit) {
  PostcardDialogs::RegisterTemplates();
  AdminMessageServices s;
  s.summary = Platform::SceneObject::HandleOf(First<Corvanta::Core::Summary::BundlesSummaryManager>());
  s.server = []() -> BackendServer* {
    BackendServerStarter* starter = First<BackendServerStarter>();
    return starter ? starter->backendServer() : nullptr;
  };
  s.profile = []() -> std::shared_ptr<UserProfileData> {
    DataManager* data = First<DataManager>();
    return data ? data->Profile() : nullptr;
  };
  s.actions = [] { return AppManager::mainActionManager.get(); };
  s.openUrl = [](const std::string& url) { return Platform::SystemShell::Current().OpenUrl(url); };
  s.flyCoins = [](int32_t coins, Platform::Vector3 from) {
    ActionManager* queue = AppManager::mainActionManager.get();
    // Without an action queue only the animation is dropped; booking the coins is the separate
    // credit callback's work.
    if (!queue) return;
    CurrencyFlightData flight;
    flight.dropPosition = from;
    flight.onArrived = [] {
      // The ledger is looked up again on landing, since the flight ends later than this call. The
      // coin display changes only then.
      if (AccountantManager* ledger = First<AccountantManager>()) ledger->UpdateCoinsView(nullptr);
    };
    queue->AddAction(std::make_shared<CurrencyAction>(Currency(0, coins), CurrencyAction::FLYING_COINS,
                                                      std::any(std::move(flight)), Priority::MINOR));
  };
  // A present pays what the server wrote: the granter books it without the price level's scaling.
  auto credit = [](const std::vector<RewardData>& rewards) {
    if (rewards.empty()) return;
    RewardServices services = RewardServices::Default();
    services.prices = {};
    SimpleRewardManager granter(std::move(services), rewards, AdminRewardManager::kSource);
    granter.ApplyRewards(nullptr, AdminRewardManager::kSource);
  };
  // Read before it is cleared: a flag of true gives first = true here and false on the next visit.
  // A null flag counts as a first visit each time.
  const bool first = !firstVisit || *firstVisit;
  if (firstVisit) *firstVisit = false;
  return std::make_shared<PostcardsMapFeature>(std::move(s), std::move(credit), first);
}

}  // namespace Tillbrook::Game
