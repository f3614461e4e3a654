#pragma once
// The looks of the framework's own views, drawn from shapes and text: the builders of the dialog
// templates ("Dialog": InfoDialog, QuestionDialog, AlertDownloadDialog, DownloadErrorDialog,
// LevelMapLoaderDialog) and of the loading covers ("PermanentHUD": MainLoadingScreen,
// NarrativeLoadingScreen), whose numbers come from the bundles; and the pieces of the first scene that
// exist before any bundle is loaded (the dialogs canvas with its backdrop, the screen module's canvas,
// the loading screen's views).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiBuild.h"

namespace Platform {
template <class T>
class Handle;
class Canvas;
class Image;
class SceneObject;
class TextLabel;
}  // namespace Platform
namespace Corvanta::Core::ResourceManagement {
class ObjectTemplate;
}

namespace Tillbrook::Game {

class DialogButton;
class DialogsManager;
class ProgressBar;
class Preloader;
class ScreenManager;

namespace FrameworkTemplates {

// Registers the template builders (again is harmless).
void Register();

// The common loading cover of a template (its backstage and hint panels).
std::shared_ptr<Platform::SceneObject> BuildLoadingCover(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                                         Platform::SceneObject* parent);
// A root canvas drawn over the screen with the given sorting layer and order.
Platform::Canvas* MakeCanvas(Platform::SceneObject& object, const std::string& sortingLayer, int order);
// The dialogs canvas, its backdrop and the node of waiting dialogs, wired into the module.
void BuildDialogsLayer(DialogsManager& dialogs);
// The screen module's canvas, which carries the covers.
void BuildScreensLayer(ScreenManager& screens);
// A loading screen view under the parent, inactive; the new-player view says hello.
Preloader* BuildPreloader(Platform::SceneObject& parent, bool forNewPlayers);

// The pieces the framework's dialogs are drawn with, for the features' own dialog templates.
// A child with a UI rectangle; stretched over its parent with margins; centred at (x, y) from the
// parent's centre with a size; a label; a plain or rounded plate.
using Platform::UiBuild::Ui;
void Stretch(Platform::SceneObject& o, float l = 0, float b = 0, float r = 0, float t = 0);
using Platform::UiBuild::Place;
Platform::TextLabel* Label(Platform::SceneObject& o, const std::string& text, float size, Platform::Color color,
                           bool bold = false);
Platform::Image* Shape(Platform::SceneObject& o, Platform::Color color, float cornerRadius = 0, bool raycast = true);
// The text of a view's label, where the label still exists (an empty text where it is gone).
void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text);
std::string TextOf(const Platform::Handle<Platform::TextLabel>& label);
// A bar centred at (x, y) on `parent`: a rounded track whose fill, of the track's shape, grows from
// the left as its progress bar is told (empty at first); the track takes taps where it is `tappable`.
ProgressBar* FillBar(Platform::SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                     Platform::Color track, Platform::Color fill, float cornerRadius, bool tappable = true);
// A dialog button reporting `action`, its label showing the action.
DialogButton* MakeButton(Platform::SceneObject& parent, const std::string& action, float x, float y, float w, float h,
                         Platform::Color color, float fontSize, Platform::TextLabel** labelOut = nullptr);
// The common frame of a dialog (a panel that fades in as the dialog's part, a title, a text and the
// template's row of buttons), from the template's numbers.
struct DialogFrame {
  std::shared_ptr<Platform::SceneObject> root;
  std::shared_ptr<Platform::SceneObject> panel;
  Platform::TextLabel* title = nullptr;
  Platform::TextLabel* text = nullptr;
  std::vector<std::pair<std::string, DialogButton*>> buttons;
  std::vector<Platform::TextLabel*> buttonLabels;
  float bottomSpace = 0;
};
DialogFrame BuildFrame(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, Platform::SceneObject* parent);
// A button in the top corner of a panel `width` wide, `cornerWidth` in from its side: the title
// keeps clear of it on both sides, so it stays centred (and draws smaller where it must).
void KeepTitleClearOfCorner(DialogFrame& f, float width, float cornerWidth);

// A clip asset that fades a canvas group (and scales the object) in or out, ending with the label
// ANIMATION_COMPLETED.
void AddFadeClips(Platform::SceneObject& object, float appearSeconds, float disappearSeconds);

}  // namespace FrameworkTemplates
}  // namespace Tillbrook::Game
