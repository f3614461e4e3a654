#pragma once
// The factory of the bundles' sound configurations (asset type "Sound"): a bundle that brings one
// stays loaded, and the last configuration read is kept. The sound manager plays from the
// configuration packaged with the game; this one is there for a bundle that ships its own.
#include <optional>
#include <string>

#include "resources/BaseFactory.h"
#include "services/sound/SoundConfig.h"

namespace Tillbrook::Game {

class SoundFactory : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::TextAsset> {
 public:
  static constexpr const char* kAssetType = "Sound";
  std::string AssetType() const override { return kAssetType; }
  bool DontUnloadPackage() const override { return true; }
  // A text that is not a sound configuration is logged and leaves the last one in place.
  void AddAsset(
      const std::string& key,
      const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::TextAsset>& link) override;

  const std::optional<SoundConfig>& soundConfig() const { return soundConfig_; }

 private:
  std::optional<SoundConfig> soundConfig_;
};

}  // namespace Tillbrook::Game
