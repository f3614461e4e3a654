#pragma once
// The player's plate on the map: the avatar picture (the catalogue's, or the social network's
// through the avatar view) and the shown name under the status badge. Its
// tap opens the customization dialog; the dialog's own presenter opens it by itself once. The plate
// follows every change of the name and the avatar.
#include <memory>
#include <string>
#include <vector>

#include "accounts/PlayerAvatarView.h"
#include "map/MapScreenFeature.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class RadevoLevelMapHUD;

class PlayerPlate : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kObjectName = "PlayerPlate";
  static PlayerPlate* Build(Platform::SceneObject& hudRoot);
  std::string ClassName() const override { return "PlayerPlate"; }
  // The catalogue picture, or with a record the avatar view of the social network's picture (its
  // portrait until the picture comes, and for good when it never does).
  void SetData(const std::string& name, const std::optional<CosmeticPicture>& avatar,
               const std::optional<PlayerAvatarData>& social = std::nullopt);
  std::string NameText() const;
  // The social picture's view while the plate shows one.
  PlayerAvatar* socialAvatar() const;
  Platform::Event<> OnClick;

 private:
  Platform::Handle<Platform::TextLabel> name_;
  Platform::Handle<Platform::SceneObject> avatar_;
  Platform::Handle<PlayerAvatar> social_;
  Platform::Subscription click_;
};

class CosmeticsMapFeature : public MapScreenFeature {
 public:
  CosmeticsMapFeature(RadevoLevelMapHUD& hud, CustomizationServices services);
  ~CosmeticsMapFeature() override;
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override;
  void Destroy() override;
  PlayerPlate* plate() const { return plate_.get(); }
  void UpdatePlate();
  // The plate's tap: the dialog, unless it is open already.
  void OpenDialog();

 private:
  CustomizationServices services_;
  Platform::Handle<PlayerPlate> plate_;
  std::shared_ptr<CustomizationDialogMediator> tapMediator_;
  Platform::Subscription changed_;
  Platform::Subscription tapped_;
};

}  // namespace Tillbrook::Game
