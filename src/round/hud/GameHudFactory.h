#pragma once
// The factory of the round HUD's templates (asset type "GameHUD"): the HUD itself ("RadevoUI"), the
// card holder ("CardHolder") and the pooled views of the streak meter ("PointOfStreak", the
// pop-ups, "FlyingStars"). A bundle may deliver a template's numbers; a name whose builder exists
// but which no bundle listed is built with the builder's own numbers, so that the HUD never
// depends on a bundle being present.
#include <string>

#include "resources/BaseFactory.h"
#include "resources/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class GameHudFactory : public Corvanta::Core::ResourceManagement::MapFactory<Corvanta::Core::ResourceManagement::ObjectTemplate> {
 public:
  static constexpr const char* kAssetType = "GameHUD";

  std::string AssetType() const override { return kAssetType; }
  bool DontDestroyPackage() const override { return true; }

  // The template of that name, or none.
  std::shared_ptr<Corvanta::Core::ResourceManagement::ObjectTemplate> GetHudElement(const std::string& name) const;
  // A new copy under `container`; none when neither a template nor a builder of that name exists.
  Platform::SceneObject* CreateHudElement(const std::string& name, Platform::SceneObject* container) const;

  // The application's factory (registered with the resource manager by the composition root).
  static GameHudFactory& Shared();
  // Registers the builders of the HUD's templates (again is harmless).
  static void RegisterTemplates();
};

}  // namespace Tillbrook::Game
