#pragma once
// The developer panel in the running game (developer builds only): its actions reach the player's
// records, the ledger, the screens and the backups through the modules made at start-up.
#ifdef TILLBROOK_DEV_TOOLS
namespace Platform {
class Display;
class Prefs;
class SceneObject;
}  // namespace Platform

namespace Tillbrook::Game {

struct AppContext;
class AdminTools;
class ScreenManager;

// The panel under the application object, live when the build record switches it on; it draws over
// the display's window when there is one.
void WireDeveloperPanel(const AppContext& context, ScreenManager& screens, Platform::Prefs* prefs, Platform::Display* display);
// The panel wired under the application object `root`, or none.
AdminTools* FindDeveloperPanel(Platform::SceneObject& root);

}  // namespace Tillbrook::Game
#endif
