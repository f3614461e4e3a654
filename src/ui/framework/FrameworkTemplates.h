#pragma once
// The looks of the framework's own views, drawn from shapes and text: the builders of the dialog
// templates ("Dialog": InfoDialog, QuestionDialog, AlertDownloadDialog, DownloadErrorDialog,
// LevelMapLoaderDialog) and of the loading covers ("PermanentHUD": MainLoadingScreen,
// NarrativeLoadingScreen), whose numbers come from the bundles; and the pieces of the first scene that
// exist before any bundle is loaded (the dialogs canvas with its backdrop, the screen module's canvas,
// the loading screen's views).
#include <memory>
#include <string>

namespace Platform {
class Canvas;
class SceneObject;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogsManager;
class Preloader;
class ScreenManager;

namespace FrameworkTemplates {

// Registers the template builders (again is harmless).
void Register();

// A root canvas drawn over the screen with the given sorting layer and order.
Platform::Canvas* MakeCanvas(Platform::SceneObject& object, const std::string& sortingLayer, int order);
// The dialogs canvas, its backdrop and the node of waiting dialogs, wired into the module.
void BuildDialogsLayer(DialogsManager& dialogs);
// The screen module's canvas, which carries the covers.
void BuildScreensLayer(ScreenManager& screens);
// A loading screen view under the parent, inactive; the new-player view says hello.
Preloader* BuildPreloader(Platform::SceneObject& parent, bool forNewPlayers);

// A clip asset that fades a canvas group (and scales the object) in or out, ending with the label
// ANIMATION_COMPLETED.
void AddFadeClips(Platform::SceneObject& object, float appearSeconds, float disappearSeconds);

}  // namespace FrameworkTemplates
}  // namespace Tillbrook::Game
