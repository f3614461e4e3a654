#pragma once
// Sound effects by key and music by track. Keys and tracks name files (registered one by one, or a
// folder whose file names, without extension, are the keys). The sound and music switches turn
// each off and on; music that was asked for while off starts when music is switched on again.
// A key without a file, or a file that does not load, is reported once and plays nothing.
//
// NullAudioOutput keeps a record of what would have been heard (headless runs and tests);
// SdlAudioOutput plays through SDL_mixer. Create() opens SDL_mixer unless headless and falls back
// to the null output with a message when there is no audio device.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  static std::unique_ptr<AudioOutput> Create(bool headless, std::string* fallbackReason = nullptr);

  void RegisterSound(const std::string& key, const std::string& path);
  void RegisterMusic(const std::string& track, const std::string& path);
  // Every audio file of a folder (wav, ogg, mp3, flac) under its name without extension; the count.
  int RegisterFolder(const std::string& folder, bool asMusic = false);
  bool HasSound(const std::string& key) const { return sounds_.count(key) != 0; }

  // False when nothing plays (switched off, unknown key, file missing).
  bool PlaySound(const std::string& key);
  bool PlayMusic(const std::string& track, bool loop = true);
  void StopMusic();
  void StopAllSounds();
  const std::string& currentMusic() const { return music_; }
  bool musicPlaying() const { return musicOn_ && !music_.empty() && MusicActive(); }

  bool soundEnabled() const { return soundOn_; }
  void SetSoundEnabled(bool on);
  bool musicEnabled() const { return musicOn_; }
  void SetMusicEnabled(bool on);
  float soundVolume() const { return soundVolume_; }
  void SetSoundVolume(float v);
  float musicVolume() const { return musicVolume_; }
  void SetMusicVolume(float v);

  virtual const char* name() const = 0;

 protected:
  virtual bool PlaySoundFile(const std::string& key, const std::string& path) = 0;
  virtual bool PlayMusicFile(const std::string& track, const std::string& path, bool loop) = 0;
  virtual void HaltMusic() = 0;
  virtual void HaltSounds() = 0;
  virtual bool MusicActive() const = 0;
  virtual void ApplyVolumes() = 0;
  bool ReportMissing(const std::string& what, const std::string& detail = {});

  std::map<std::string, std::string> sounds_, tracks_;
  std::string music_;
  bool musicLoop_ = true;
  bool soundOn_ = true, musicOn_ = true;
  float soundVolume_ = 1, musicVolume_ = 1;
  std::set<std::string> reported_;
};

class NullAudioOutput : public AudioOutput {
 public:
  const char* name() const override { return "null"; }
  // What was played, in order.
  const std::vector<std::string>& playedSounds() const { return played_; }
  const std::vector<std::string>& startedMusic() const { return startedMusic_; }
  void ClearRecord() {
    played_.clear();
    startedMusic_.clear();
  }

 protected:
  bool PlaySoundFile(const std::string& key, const std::string& path) override;
  bool PlayMusicFile(const std::string& track, const std::string& path, bool loop) override;
  void HaltMusic() override { active_ = false; }
  void HaltSounds() override {}
  bool MusicActive() const override { return active_; }
  void ApplyVolumes() override {}

 private:
  std::vector<std::string> played_, startedMusic_;
  std::set<std::string> checked_;
  bool active_ = false;
};

struct MixerState;

class SdlAudioOutput : public AudioOutput {
 public:
  static std::unique_ptr<SdlAudioOutput> Open(std::string* error = nullptr);
  ~SdlAudioOutput() override;
  const char* name() const override { return "sdl_mixer"; }

 protected:
  bool PlaySoundFile(const std::string& key, const std::string& path) override;
  bool PlayMusicFile(const std::string& track, const std::string& path, bool loop) override;
  void HaltMusic() override;
  void HaltSounds() override;
  bool MusicActive() const override;
  void ApplyVolumes() override;

 private:
  SdlAudioOutput() = default;
  std::unique_ptr<MixerState> state_;
};

}  // namespace Platform
