#pragma once
// The consent prompt: its packaged texts per language and the privacy page, and the device's alert
// it asks with (drawn in the window where there is one; answered as told without one).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/AnalyticsEvent.h"

namespace Platform {
class SceneObject;
}
namespace Corvanta::Privacy {
class GDPRManager;
}

namespace Tillbrook::Game {

// How a run without a window answers the prompt: "agree" at once, "policy" (the policy page once,
// then agree), "hold" (never: the start-up waits). Nothing for any other text.
bool IsConsentAnswer(const std::string& answer);

// `answer` empty: the alert is drawn in the window when `windowed`, else it agrees at once.
Corvanta::Privacy::GDPRManager* AddConsentModule(Platform::SceneObject& root, const std::filesystem::path& assetsDir,
                                                 bool windowed, const std::string& answer,
                                                 std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);

class MapScreenFeature;
// The tracking prompt's presenter of one visit of the map. It never asks to show in this build, so
// the map's queue passes over it; shown, its "continue" lets the attribution service ask the device.
std::shared_ptr<MapScreenFeature> MakeTrackingPromptMapFeature();

}  // namespace Tillbrook::Game
