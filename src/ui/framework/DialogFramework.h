#pragma once
// How the framework's plain objects (mediators, loaders, presenters) reach the modules of the
// application object: the dialogs module, the screen module and the analytics module.
#include <optional>
#include <string>

#include "services/AnalyticsEvent.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogsManager.h"

namespace Tillbrook::Game {

class ScreenManager;

struct DialogFramework {
  static DialogsManager* Dialogs();
  static ScreenManager* Screens();
  // Hands the event to the analytics module; dropped when there is none (nothing waits for it).
  static void SendAnalytics(const Corvanta::Analytics::HACustomEvent& event);
  // The scene whose screen was set up last; none before the first switch.
  static std::optional<std::string> ActiveSceneName();
};

}  // namespace Tillbrook::Game
