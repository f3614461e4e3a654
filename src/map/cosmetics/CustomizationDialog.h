#pragma once
// The customization dialog: the player picks an avatar picture (a default one, or the social
// network's once logged in) and types the name others see. A name holding a word of the filter is
// refused (the field clears and shows the refusal); three characters can never be typed; a blank
// name is ignored. The avatar and the name are saved at once. It opens by itself once for a player
// who has reached the status ranks without logging in, and from the player plate on the map.
//
//   auto mediator = std::make_shared<CustomizationDialogMediator>(services);
//   mediator->ShowForcedDialog();
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/PlayerAvatarView.h"
#include "core/BaseComponent.h"
#include "game/cosmetics/CosmeticPicture.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/CustomButtonAction.h"

namespace Platform {
class InputField;
}

namespace Tillbrook::Game {

class CosmeticManager;
class SwearsConfig;

enum class CustomizationDialogActions { None = 0, Quit = 1, Login = 2, Edit = 3, ChooseSocialAvatar = 4, ChooseAvatar = 5 };
const char* EnumName(CustomizationDialogActions action);

class CustomizationButtonAction : public EnumableCustomButtonAction<CustomizationDialogActions> {
 public:
  std::string ClassName() const override { return "CustomizationButtonAction"; }
};

struct CustomizationDialogData {
  bool IsFirstShow = false;
  int32_t CurrentAvatar = 0;
  std::string CurrentName;
  std::string SocialId;
  // The default avatars in slot order, and the picture of the social network's.
  std::vector<std::pair<int32_t, CosmeticPicture>> Avatars;
};

class AvatarSlot : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "AvatarSlot"; }
  int32_t AvatarId = 0;
  Platform::Handle<Platform::SceneObject> _selectedView;
  void OnSelected(bool isSelected);
  bool IsSelected() const;
};

class NameChanger : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "NameChanger"; }
  Platform::Handle<Platform::SceneObject> _editFrame, _wrongFrame;
  Platform::Handle<Platform::InputField> _nameInputField;

  // Wires the field's events (the template calls it once the parts are in place).
  void Bind();
  void SetName(const std::string& name);
  void SetFocus();
  // The field's end of editing: a name that is not blank is raised.
  void OnNameChanged(const std::string& name);
  void OnSelect();
  void OnDeselect();
  // The refusal: the wrong-input frame over a cleared field.
  void OnWrongInput();
  bool IsWrongShown() const;

  Platform::Event<const std::string&> OnNameEdited;

 private:
  std::vector<Platform::Subscription> fieldEvents_;
};

class CustomizationDialog : public TypedBaseDialog<CustomizationDialogData> {
 public:
  static constexpr const char* kClassName = "CustomizationDialog";
  // The place the current avatar's slot is brought to when it stands further back.
  static constexpr int kCurrentSlotPlace = 2;
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }

  // The social picture's size asked of the network.
  static constexpr int32_t kSocialPictureSize = 180;
  Platform::Handle<Platform::SceneObject> _fbLoginButton, _fbAvatar, _slotsRow;
  // The social network's picture in the social slot (its portrait until the picture comes).
  Platform::Handle<PlayerAvatar> _fbPicture;
  Platform::Handle<NameChanger> nameChanger;
  // Builds one avatar slot in the row (the template's slot).
  std::function<AvatarSlot*(Platform::SceneObject& row, int32_t avatarId, const CosmeticPicture& picture)> makeSlot;

  void SelectAvatar(int32_t avatarId);
  std::vector<AvatarSlot*> Slots() const;
  AvatarSlot* SelectedSlot() const { return _lastSelectedAvatarSlot.get(); }

 protected:
  void OnSetData() override;

 private:
  void InitSocialNetworkAvatar();
  void SortAvatarSlots();
  Platform::Handle<AvatarSlot> _lastSelectedAvatarSlot;
};

// What the dialog reaches of the rest of the game; the composition root fills it.
struct CustomizationServices {
  Platform::Handle<CosmeticManager> cosmetics;
  std::function<std::shared_ptr<SwearsConfig>()> swears;
  std::function<std::string()> socialId;  // empty while not logged in
  std::function<void()> login;
  // The knowledge that the player has used the dialog: asked, and recorded (with a save).
  std::function<bool()> editProfileLearned;
  std::function<void()> learnEditProfile;
  std::function<bool()> rankProgressLearned;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
};

class CustomizationDialogMediator : public BaseDialogMediator<CustomizationDialog, CustomizationDialogData> {
 public:
  explicit CustomizationDialogMediator(CustomizationServices services);
  ~CustomizationDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  CustomizationDialogData GetData() override;
  void ActionHandler(const std::string& action) override;
  void OnNameEdited(const std::string& name);
  void Destroy() override;

  // "ChooseAvatar_<n>": the number of a slot the dialog offers, else none (the action is refused).
  static std::optional<int32_t> ParseAvatarAction(const std::string& action, const std::vector<int32_t>& offered);

 protected:
  void OnClose() override;

 private:
  void Subscribe();
  std::vector<int32_t> OfferedAvatars() const;
  CustomizationServices services_;
  std::shared_ptr<SwearsConfig> _swearsConfig;
  int32_t _beginningAvatarId = 0;
  std::string _beginningName;
  Platform::Subscription nameEdited_;
  // A login or logout while the dialog is open shows or hides the social picture at once.
  Platform::Subscription cosmeticsChanged_;
  std::string shownSocialId_;
};

// Opens the dialog by itself, once, for a player who reached the status ranks, has not logged in
// and has not used the dialog yet.
class CustomizationPresenter : public BasePresenterWithAutoshow {
 public:
  explicit CustomizationPresenter(CustomizationServices services);
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()> callback) override { callback_ = std::move(callback); }
  void Show() override;
  void Destroy() override {}
  std::string ClassName() const override { return "Tillbrook.Game.CustomizationPresenter"; }

 private:
  CustomizationServices services_;
  std::function<void()> callback_;
};

namespace CustomizationDialogTemplates {
void Register();
}  // namespace CustomizationDialogTemplates

}  // namespace Tillbrook::Game
