#pragma once
// The outputs the sound manager plays through. The engine adapter plays the entries of its playback
// type through the platform's audio output: effects registered when it starts (a missing file is
// logged once and never plays), music registered when first played.
#include <map>
#include <optional>
#include <string>

#include "services/sound/SoundConfig.h"

namespace Platform {
class AudioOutput;
}

namespace Tillbrook::Game {

class IAudioAdapter {
 public:
  virtual ~IAudioAdapter() = default;
  virtual void Init() = 0;
  virtual void EnableFx(bool enable) = 0;
  virtual void EnableMusic(bool enable) = 0;
  virtual void PlaySound(SoundKey key) = 0;
  virtual void PlayMusic(SoundKey key) = 0;
  virtual void ChangeMusicVolume(float volume) = 0;
  virtual void Destroy() = 0;
};

class AudioAdapter : public IAudioAdapter {
 public:
  explicit AudioAdapter(PlaybackType playbackType) : playbackType_(playbackType) {}
  PlaybackType playbackType() const { return playbackType_; }

 protected:
  PlaybackType playbackType_;
};

class EngineAudioAdapter : public AudioAdapter {
 public:
  // `soundsFolder` holds the files, "<file>.wav".
  EngineAudioAdapter(Platform::AudioOutput& output, const SoundConfig& config, PlaybackType playbackType,
                     std::string soundsFolder);

  void Init() override;
  void EnableFx(bool enable) override;
  void EnableMusic(bool enable) override;
  void PlaySound(SoundKey key) override;
  void PlayMusic(SoundKey key) override;
  void ChangeMusicVolume(float volume) override;
  void Destroy() override;

  // The file of a key's clip; nothing when it has none (no entry, or its file is missing).
  std::optional<std::string> GetSound(SoundKey key) const;

 private:
  // Registers the file of `key`'s entry in `storage`; a key whose file is missing maps to nothing.
  void LoadAudioFile(SoundKey key, const SoundDataDictionary& storage, bool music);

  Platform::AudioOutput& output_;
  const SoundConfig& soundConfig_;
  std::string folder_;
  std::map<SoundKey, std::optional<std::string>> AudioClips;
};

}  // namespace Tillbrook::Game
