#pragma once
// Plays every effect and piece of music by key. The sound configuration names each key's file and
// output; music follows the screen (each scene has its music); the player's switches turn music
// and effects on and off as soon as they change.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/sound/AudioAdapters.h"
#include "services/sound/SoundConfig.h"

namespace Platform {
class AudioOutput;
}

namespace Tillbrook::Game {

class PlayerSettings;

class SoundManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  SoundManager();
  ~SoundManager() override;
  std::string ClassName() const override { return "SoundManager"; }

  // What it plays with, given before its start-up: the configuration, the folder of the files,
  // the output, the switches and the name of the scene on screen.
  void SetConfig(SoundConfig config, std::string soundsFolder);
  void SetOutput(std::unique_ptr<Platform::AudioOutput> output);
  void SetPlayerSettings(std::shared_ptr<PlayerSettings> settings) { settings_ = std::move(settings); }
  void SetActiveSceneSource(std::function<std::string()> activeScene) { activeScene_ = std::move(activeScene); }
  Platform::AudioOutput* output() const { return output_.get(); }
  const SoundConfig& config() const { return soundConfig_; }

  Platform::Routine Init() override;

  virtual void PlaySound(SoundKey key);
  // Looping; a request for the music already playing is ignored.
  virtual void PlayMusic(SoundKey key);
  void SwitchMusic(SoundKey key) { PlayMusic(key); }
  void ChangeMusicVolume(float newVolume);
  // The music of a scene by its name; a scene without music keeps what plays.
  void PlayMusicForScene(const std::string& sceneName);
  void EnableMusic(bool enable);
  void EnableFx(bool enable);
  void ApplyPlayerSettings();
  // Stops everything; the application calls it when it quits.
  void Destroy();

  SoundKey currentMusicKey() const { return currentMusicKey_; }

 protected:
  void OnDestroy() override;

 private:
  IAudioAdapter* AdapterOf(PlaybackType type) const;
  void NotFound(SoundKey key);

  SoundConfig soundConfig_;
  std::string soundsFolder_;
  std::unique_ptr<Platform::AudioOutput> output_;
  std::unique_ptr<EngineAudioAdapter> defaultAdapter_;
  std::unique_ptr<EngineAudioAdapter> reactiveAdapter_;
  std::shared_ptr<PlayerSettings> settings_;
  std::function<std::string()> activeScene_;
  Platform::Subscription settingsChanged_;
  SoundKey currentMusicKey_ = static_cast<SoundKey>(0);
  std::set<SoundKey> reported_;
};

// The silent variant.
class DummySoundManager : public SoundManager {
 public:
  std::string ClassName() const override { return "DummySoundManager"; }
  void PlaySound(SoundKey) override {}
  void PlayMusic(SoundKey) override {}
};

}  // namespace Tillbrook::Game
