#pragma once
// The two choices the settings open over themselves: the language of the texts and the card back.
// Each is a forced dialog with one button per option; a tap on an option stores it and closes.
//
// Card backs: what the settings show and open of the player's card backs. This base knows the
// classic back alone (kept in the preferences); the game gives the settings the card-back module's
// backs and its shirts dialog in its place.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/CustomButtonAction.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class LMLocalizationManager;

class CardBacks {
 public:
  static constexpr const char* kCurrentKey = "CurrentCardBack";
  static constexpr const char* kClassic = "classic";

  struct Back {
    std::string id;
    std::string name;
    Platform::Color color;
  };
  virtual ~CardBacks() = default;
  // The backs the player owns, the classic one first.
  virtual std::vector<Back> Unlocked() const;
  virtual std::string Current() const;
  virtual std::optional<Back> Find(const std::string& id) const;
  // False (nothing stored) for a back the player does not own.
  virtual bool Select(const std::string& id);
  // The dialog that picks a back over the settings; none: the settings' list of the owned backs.
  virtual std::shared_ptr<IBaseDialogMediator> MakeDialog() { return nullptr; }
};

// A button that reports the name of a language ("en", "de", ...).
class LocaleButtonAction : public DialogButtonAction {
 public:
  using DialogButtonAction::DialogButtonAction;
  std::string ClassName() const override { return "LocaleButtonAction"; }
};

struct ChoiceDialogData {
  bool IsFirstShow = false;
  std::string title;
  std::string current;
  // The options in order: the action each button reports and its text.
  std::vector<std::pair<std::string, std::string>> options;
};

// The template carries one button per slot ("Option0", ...); the dialog labels and switches them.
class ChoiceDialog : public TypedBaseDialog<ChoiceDialogData> {
 public:
  using Data = ChoiceDialogData;
  static constexpr const char* kClassName = "ChoiceDialog";
  Platform::Handle<Platform::TextLabel> title;
  std::vector<Platform::Handle<Platform::SceneObject>> optionButtons;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class LocalizationDialog : public ChoiceDialog {
 public:
  static constexpr const char* kClassName = "LocalizationDialog";
  std::string ClassName() const override { return kClassName; }
};

class CardBacksDialog : public ChoiceDialog {
 public:
  static constexpr const char* kClassName = "CardBacksDialog";
  std::string ClassName() const override { return kClassName; }
};

class LocalizationDialogMediator : public BaseDialogMediator<LocalizationDialog, ChoiceDialogData> {
 public:
  explicit LocalizationDialogMediator(Platform::Handle<LMLocalizationManager> localization)
      : localization_(std::move(localization)) {}
  ChoiceDialogData GetData() override;
  // A language's name switches to it at once (also the current one) and closes the dialog.
  void ActionHandler(const std::string& action) override;

 private:
  Platform::Handle<LMLocalizationManager> localization_;
};

class CardBacksDialogMediator : public BaseDialogMediator<CardBacksDialog, ChoiceDialogData> {
 public:
  explicit CardBacksDialogMediator(std::shared_ptr<CardBacks> backs) : backs_(std::move(backs)) {}
  ChoiceDialogData GetData() override;
  void ActionHandler(const std::string& action) override;

 private:
  std::shared_ptr<CardBacks> backs_;
};

// The name of a language in that language.
std::string LocaleDisplayName(const std::string& locale);

}  // namespace Tillbrook::Game
