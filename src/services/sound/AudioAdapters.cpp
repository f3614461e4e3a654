/*
 * Plays sounds and music through the audio output, using the names from SoundKeyName as
 * identifiers. LoadAudioFile registers a file and notes the outcome in AudioClips, which the play
 * methods check before they call the output. Effects are loaded in Init, so they stay silent until
 * it has run, while PlayMusic loads its own entry.
 */
#include "services/sound/AudioAdapters.h"

#include <filesystem>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kAudioAdaptersArea = "EngineAudioAdapter";
}

EngineAudioAdapter::EngineAudioAdapter(Platform::AudioOutput& output, const SoundConfig& config, PlaybackType playbackType,
                                       std::string soundsFolder)
    : AudioAdapter(playbackType), output_(output), soundConfig_(config), folder_(std::move(soundsFolder)) {}

void EngineAudioAdapter::Init() {
  // Clearing also forgets files noted as missing, so another Init looks for them again.
  AudioClips.clear();
  for (const auto& [key, info] : soundConfig_.Sounds())
    if (info.playbackType == playbackType_) LoadAudioFile(key, soundConfig_.Sounds(), false);
}

void EngineAudioAdapter::LoadAudioFile(SoundKey key, const SoundDataDictionary& storage, bool music) {
  // A key noted as missing counts as present here, which keeps its error from being logged at
  // every PlayMusic.
  if (AudioClips.count(key)) return;
  const auto entry = storage.find(key);
  if (entry == storage.end() || entry->second.file.empty()) return;
  const std::string path = (std::filesystem::path(folder_) / (entry->second.file + ".wav")).string();
  std::error_code ec;
  // The overload with an error code reports a failed file check as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    Platform::Log::Error(kAudioAdaptersArea, std::string("no sound file for ") + SoundKeyName(key) + ": " + path);
    AudioClips[key] = std::nullopt;
    return;
  }
  if (music)
    output_.RegisterMusic(SoundKeyName(key), path);
  else
    output_.RegisterSound(SoundKeyName(key), path);
  AudioClips[key] = path;
}

std::optional<std::string> EngineAudioAdapter::GetSound(SoundKey key) const {
  const auto it = AudioClips.find(key);
  return it == AudioClips.end() ? std::nullopt : it->second;
}

void EngineAudioAdapter::EnableFx(bool enable) { output_.SetSoundEnabled(enable); }

void EngineAudioAdapter::EnableMusic(bool enable) { output_.SetMusicEnabled(enable); }

void EngineAudioAdapter::PlaySound(SoundKey key) {
  if (GetSound(key)) output_.PlaySound(SoundKeyName(key));
}

void EngineAudioAdapter::PlayMusic(SoundKey key) {
  // Only the first call for a key does any loading; later ones return at the check of AudioClips.
  LoadAudioFile(key, soundConfig_.Music(), true);
  if (!GetSound(key)) return;
  output_.PlayMusic(SoundKeyName(key), true);
}

void EngineAudioAdapter::ChangeMusicVolume(float volume) { output_.SetMusicVolume(volume); }

void EngineAudioAdapter::Destroy() {
  output_.StopMusic();
  output_.StopAllSounds();
}

}  // namespace Tillbrook::Game
