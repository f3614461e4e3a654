/*
 * Completes a set of services for the level start from the running application. Resolved works on
 * a copy: what was already wired is kept and only the empty slots are filled, the module handles
 * through Fill and the function slots with lambdas. A module that can't be found leaves its handle
 * empty, so the caller still has to check it. The scene and analytics lambdas look their module up
 * at each call, not when they are made.
 */
#include "game/start/GameStartServices.h"

#include "app/AppManager.h"
#include "economy/AccountantManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/boosters/BetManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "platform/engine/Engine.h"
#include "resources/DataManager.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {
namespace {

template <class T>
void Fill(Platform::Handle<T>& handle) {
  if (handle) return;
  const auto found = AppManager::GetInheritorsOf<T>();
  // With several modules of the type, the first one found is taken.
  if (!found.empty()) handle = Platform::SceneObject::HandleOf(found.front());
}

}  // namespace

GameStartServices GameStartServices::Resolved() const {
  GameStartServices s = *this;
  Fill(s.accountant);
  Fill(s.economicManager);
  Fill(s.betManager);
  Fill(s.boostersManager);
  Fill(s.coinPrices);
  if (!s.profile) {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    if (!data.empty()) {
      auto handle = Platform::SceneObject::HandleOf(data.front());
      // The lambda keeps the handle, not the raw pointer, and asks it at each call, so an empty
      // handle gives a null profile.
      s.profile = [handle]() -> std::shared_ptr<UserProfileData> {
        DataManager* d = handle.get();
        return d ? d->Profile() : nullptr;
      };
    }
  }
  if (!s.actionManager) s.actionManager = AppManager::mainActionManager.get();
  if (!s.sendAnalytics)
    s.sendAnalytics = [](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
    };
  if (!s.canSwitchScene)
    s.canSwitchScene = [](const std::string& scene, std::string& error) {
      if (!AppManager::ScreenManager.get()) {
        error = "no screen module";
        return false;
      }
      // The default switchScene tests for the screen module only, so an unregistered scene is
      // reported here and not there.
      if (!Platform::Engine::Current().Scenes().IsRegistered(scene)) {
        error = "the scene " + scene + " is not registered";
        return false;
      }
      return true;
    };
  if (!s.switchScene)
    s.switchScene = [](const std::string& scene, std::string& error) {
      ScreenManager* screens = AppManager::ScreenManager.get();
      if (!screens) {
        error = "no screen module";
        return false;
      }
      screens->SwitchActiveScene(scene, false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
      return true;
    };
  return s;
}

}  // namespace Tillbrook::Game
