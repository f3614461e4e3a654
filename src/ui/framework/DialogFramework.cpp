/*
 * Reads the UiServices slots anew on each call, so Dialogs and Screens can return null and callers
 * have to check.
 */
#include "ui/framework/DialogFramework.h"

#include "services/BaseAnalyticsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

DialogsManager* DialogFramework::Dialogs() { return UiServices::dialogsManager.get(); }

ScreenManager* DialogFramework::Screens() { return UiServices::screenManager.get(); }

void DialogFramework::SendAnalytics(const Corvanta::Analytics::HACustomEvent& event) {
  if (auto* analytics = UiServices::analyticsManager.get()) analytics->Send(event);
}

std::optional<std::string> DialogFramework::ActiveSceneName() {
  auto* screens = Screens();
  // No screen module gives the same answer as no switch yet.
  if (!screens) return std::nullopt;
  return screens->ActiveScene();
}

}  // namespace Tillbrook::Game
