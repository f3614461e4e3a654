/*
 * Parses each sound configuration when its asset is added and replaces the kept one only on
 * success.
 */
#include "resources/SoundFactory.h"

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

void SoundFactory::AddAsset(
    const std::string& key,
    const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::TextAsset>& link) {
  const auto text = link.Get();
  // A link that gives no text is skipped without a message here.
  if (!text) return;
  std::string error;
  if (auto config = SoundConfig::FromJson(text->text, &error))
    soundConfig_ = std::move(*config);
  else
    Platform::Log::Error("SoundFactory", "the sound configuration " + key + " cannot be read: " + error);
}

}  // namespace Tillbrook::Game
