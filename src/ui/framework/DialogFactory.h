#pragma once
// The factory of dialog templates: every loaded bundle hands it the templates it lists under the
// asset type "Dialog". A template's name is, by convention, the class name of its dialog view.
#include <string>

#include "resources/BaseFactory.h"
#include "resources/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class BaseDialog;

class DialogFactory : public Corvanta::Core::ResourceManagement::MapFactory<Corvanta::Core::ResourceManagement::ObjectTemplate> {
 public:
  static constexpr const char* kAssetType = "Dialog";

  std::string AssetType() const override { return kAssetType; }
  // The bundle that delivered dialog templates is not unloaded.
  bool DontUnloadPackage() const override { return true; }

  // A new view from the template of that name under `parent`; nothing when the name is empty, no
  // template of that name is known, its builder is missing, or the root it builds carries no dialog
  // view (the half-made object is destroyed then).
  BaseDialog* CreateDialog(const std::string& name, Platform::SceneObject* parent) const;
  bool IsAvailableDialog(const std::string& name) const { return !name.empty() && Contains(name); }
};

}  // namespace Tillbrook::Game
