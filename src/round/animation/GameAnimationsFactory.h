#pragma once
// Two small factories: the application's dialog-only animation factory, and the asset factory of
// the game screen's effect objects (the flying key, the flying harvest icon, the net).
#include <array>
#include <memory>
#include <string>

#include "resources/BaseFactory.h"
#include "resources/ObjectTemplate.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

// "SHOW_DIALOG" effects get the dialog step; other effects a warning and nothing; any other
// action nothing.
class AppManagerAnimationFactory : public IAnimationFactory {
 public:
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override {}
};

class GameAnimationsFactory
    : public Corvanta::Core::ResourceManagement::MapFactory<Corvanta::Core::ResourceManagement::ObjectTemplate> {
 public:
  static constexpr const char* FlyingKey = "FlyingKey";
  static constexpr const char* FlyingHarvestIcon = "FlyingHarvestIcon";
  static constexpr const char* Net = "Net";
  static constexpr std::array<const char*, 3> assets = {FlyingKey, FlyingHarvestIcon, Net};

  std::string AssetType() const override { return "GameHUD"; }
  bool DontDestroyPackage() const override { return true; }
  // Keeps the link only for one of the three names.
  void AddAsset(
      const std::string& key,
      const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::ObjectTemplate>& link) override;
  // A copy of the named template under the container; none for a name it does not hold.
  std::shared_ptr<Platform::SceneObject> CreateView(const std::string& name, Platform::SceneObject* container) const;
};

}  // namespace Tillbrook::Game
