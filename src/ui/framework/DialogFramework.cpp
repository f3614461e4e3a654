#include "ui/framework/DialogFramework.h"

#include "app/AppManager.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {

DialogsManager* DialogFramework::Dialogs() { return AppManager::dialogsManager.get(); }

ScreenManager* DialogFramework::Screens() { return AppManager::ScreenManager.get(); }

void DialogFramework::SendAnalytics(const Corvanta::Analytics::HACustomEvent& event) {
  if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(event);
}

std::optional<std::string> DialogFramework::ActiveSceneName() {
  auto* screens = Screens();
  if (!screens) return std::nullopt;
  return screens->ActiveScene();
}

}  // namespace Tillbrook::Game
