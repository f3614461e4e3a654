#pragma once
// The shirts dialog: every card back of the catalogue in a grid, the owned ones first, then a
// "coming soon" place. The back in use shows a checkmark, another owned back its select button, a
// back not owned its lock over a faded picture; a tap on a locked back (or on "coming soon") shows
// how to earn it. Selecting puts the back on at once; the next round's cards wear it.
//
//   auto mediator = std::make_shared<ShirtsDialogMediator>(shirts);
//   mediator->ShowForcedDialog();   // from the settings
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "game/cosmetics/CardShirtsConfig.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Button;
class CanvasGroup;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class CardShirtsManager;

enum class ShirtState { Locked = 0, Unlocked = 1, Selected = 2 };

struct ShirtsDialogData {
  bool IsFirstShow = false;
  std::vector<std::string> AvailableShirts;
  std::vector<std::string> AllShirts;
  std::string SelectedShirt;
  // The back the running battle pass offers; empty while none runs.
  std::string CurrentPurchaseAvailableShirt;
  // The catalogue's entry of an id (with its fallback).
  std::function<std::optional<CardShirtData>(const std::string& id)> shirtData;
};

class ShirtGridElement : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "ShirtGridElement"; }
  Platform::Handle<Platform::SceneObject> Lock, Checkmark, SelectButton, ShirtImage;
  Platform::Handle<Platform::TextLabel> ShirtNameText;
  Platform::Handle<Platform::CanvasGroup> ImageGroup;
  Platform::Handle<Platform::Button> ElementButton;

  void Init(const std::string& shirtId, const std::optional<CosmeticPicture>& shirtSprite, const std::string& shirtName,
            const std::string& shirtExplainText, ShirtState state);
  void UpdateView(ShirtState state);
  // The element's tap: its explanation, when it is locked or is "coming soon".
  void OnClick();
  const std::string& id() const { return id_; }
  ShirtState state() const { return state_; }
  const std::string& explainText() const { return explain_; }

  // Raised with the explanation to show.
  Platform::Event<const std::string&> OnShowTooltip;

 private:
  std::string id_;
  std::string explain_;
  ShirtState state_ = ShirtState::Locked;
  bool hasPicture_ = false;
};

class ShirtsDialog : public TypedBaseDialog<ShirtsDialogData> {
 public:
  static constexpr const char* kClassName = "ShirtsDialog";
  static constexpr const char* COMING_SOON = "comingSoon";
  static constexpr float kLockedAlpha = 0.6f;
  std::string ClassName() const override { return kClassName; }

  Platform::Handle<Platform::SceneObject> GridLayout;
  Platform::Handle<Platform::TextLabel> Tooltip;
  // Builds one element under the grid (the template's element).
  std::function<ShirtGridElement*(Platform::SceneObject& grid)> makeElement;

  // Reloads the current back and sets every element's state again.
  void UpdateView(const std::string& selected, const std::vector<std::string>& owned);
  const std::map<std::string, Platform::Handle<ShirtGridElement>>& gridElements() const { return gridElements_; }
  // The elements in their grid order.
  std::vector<ShirtGridElement*> OrderedElements() const;
  std::string TooltipText() const;

 protected:
  void OnSetData() override;

 private:
  void ShowTooltip(const std::string& text);
  void FitGrid();
  // The grid's place in the panel, as the template made it.
  Platform::Vector2 placeSize_{0, 0};
  std::map<std::string, Platform::Handle<ShirtGridElement>> gridElements_;
  std::vector<Platform::Subscription> tooltips_;
};

class ShirtsDialogMediator : public BaseDialogMediator<ShirtsDialog, ShirtsDialogData> {
 public:
  explicit ShirtsDialogMediator(CardShirtsManager& shirts);
  ShirtsDialogData GetData() override;
  // Any action but "CLOSE" is a card back's id: an owned one is put on; any other changes nothing.
  void ActionHandler(const std::string& action) override;

 private:
  Platform::Handle<CardShirtsManager> shirts_;
};

namespace ShirtsDialogTemplates {
void Register();
}  // namespace ShirtsDialogTemplates

}  // namespace Tillbrook::Game
