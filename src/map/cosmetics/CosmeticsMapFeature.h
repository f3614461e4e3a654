#pragma once
// The player's plate on the map: the avatar picture and the shown name under the status badge. Its
// tap opens the customization dialog; the dialog's own presenter opens it by itself once. The plate
// follows every change of the name and the avatar.
#include <memory>
#include <string>
#include <vector>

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
  void SetData(const std::string& name, const std::optional<CosmeticPicture>& avatar);
  std::string NameText() const;
  Platform::Event<> OnClick;

 private:
  Platform::Handle<Platform::TextLabel> name_;
  Platform::Handle<Platform::SceneObject> avatar_;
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
