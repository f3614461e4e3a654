/*
 * Routes each request for a sound or music to one of two adapters that share a single audio
 * output. The key is looked up in the configuration, and the playback type of its entry chooses
 * the adapter. Configuration, output and settings have to be set before Init, which builds the
 * adapters from them and then applies the player's switches. The current music key is shared
 * state: it suppresses repeated requests and is cleared whenever music is switched on or off.
 */
#include "services/sound/SoundManager.h"

#include <map>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"
#include "services/settings/PlayerSettings.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "SoundManager";
}

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::SetConfig(SoundConfig config, std::string soundsFolder) {
  soundConfig_ = std::move(config);
  soundsFolder_ = std::move(soundsFolder);
}

void SoundManager::SetOutput(std::unique_ptr<Platform::AudioOutput> output) { output_ = std::move(output); }

Platform::Routine SoundManager::Init() {
  if (settings_) settingsChanged_ = settings_->OnSettingsChanged.Subscribe([this] { ApplyPlayerSettings(); });
  if (output_) {
    // Both outputs of the configuration play through the one mixer of this platform, each with
    // its effects registered before the first frame of play.
    defaultAdapter_ = std::make_unique<EngineAudioAdapter>(*output_, soundConfig_, PlaybackType::Default, soundsFolder_);
    defaultAdapter_->Init();
    reactiveAdapter_ = std::make_unique<EngineAudioAdapter>(*output_, soundConfig_, PlaybackType::Reactive, soundsFolder_);
    reactiveAdapter_->Init();
  } else {
    Platform::Log::Error(kArea, "no audio output: nothing is heard");
  }
  // This comes after the adapters are built, because EnableMusic and EnableFx skip an adapter that
  // does not exist yet.
  ApplyPlayerSettings();
  SetIsInitialized(true);
  return {};
}

IAudioAdapter* SoundManager::AdapterOf(PlaybackType type) const {
  // The result is null when Init found no output, so callers test it before use.
  return type == PlaybackType::Reactive ? static_cast<IAudioAdapter*>(reactiveAdapter_.get()) : defaultAdapter_.get();
}

void SoundManager::NotFound(SoundKey key) {
  // insert reports true only for a key not yet in the set, so a missing key is logged once,
  // however often it is requested.
  if (reported_.insert(key).second)
    Platform::Log::Error(kArea, std::string(ClassName()) + " : sound not found : " + SoundKeyName(key));
}

void SoundManager::PlaySound(SoundKey key) {
  const auto it = soundConfig_.Sounds().find(key);
  if (it == soundConfig_.Sounds().end()) return NotFound(key);
  if (IAudioAdapter* adapter = AdapterOf(it->second.playbackType)) adapter->PlaySound(key);
}

void SoundManager::PlayMusic(SoundKey key) {
  const auto it = soundConfig_.Music().find(key);
  if (it == soundConfig_.Music().end()) return NotFound(key);
  if (key == currentMusicKey_) return;
  currentMusicKey_ = key;
  if (IAudioAdapter* adapter = AdapterOf(it->second.playbackType)) adapter->PlayMusic(key);
}

void SoundManager::ChangeMusicVolume(float newVolume) {
  if (defaultAdapter_) defaultAdapter_->ChangeMusicVolume(newVolume);
}

void SoundManager::PlayMusicForScene(const std::string& sceneName) {
  static const std::map<std::string, SoundKey> kSceneMusic{
      {"RadevoLevelMap", SoundKey::MainSoundtrack}, {"LevelMap", SoundKey::MainSoundtrack},
      {"RadevoGameScene", SoundKey::Ambient},       {"GameScene", SoundKey::Ambient},
      {"PvpGameScene", SoundKey::Ambient},          {"DicesScene", SoundKey::EventDicesAmbient},
      {"SlotsScene", SoundKey::EventSlotsAmbient}};
  // Scenes that share a key share the running music: going from "LevelMap" to "RadevoLevelMap"
  // asks for MainSoundtrack again, and PlayMusic ignores it.
  const auto it = kSceneMusic.find(sceneName);
  if (it != kSceneMusic.end()) PlayMusic(it->second);
}

void SoundManager::EnableMusic(bool enable) {
  if (defaultAdapter_) defaultAdapter_->EnableMusic(enable);
  if (reactiveAdapter_) reactiveAdapter_->EnableMusic(enable);
  // No music entry uses the first key's number: the next request starts afresh.
  currentMusicKey_ = static_cast<SoundKey>(0);
  if (output_ && !enable) output_->StopMusic();
  // The key has to be cleared before this call; otherwise PlayMusic would take the scene's music
  // for the one already playing and return.
  if (enable && activeScene_) PlayMusicForScene(activeScene_());
}

void SoundManager::EnableFx(bool enable) {
  if (defaultAdapter_) defaultAdapter_->EnableFx(enable);
  if (reactiveAdapter_) reactiveAdapter_->EnableFx(enable);
}

void SoundManager::ApplyPlayerSettings() {
  // Without settings both switches count as on.
  const bool music = settings_ ? settings_->MusicOn() : true;
  const bool fx = settings_ ? settings_->SoundFxOn() : true;
  EnableMusic(music);
  EnableFx(fx);
}

void SoundManager::Destroy() {
  if (defaultAdapter_) defaultAdapter_->Destroy();
  if (reactiveAdapter_) reactiveAdapter_->Destroy();
}

void SoundManager::OnDestroy() {
  // The subscription is given up before the adapters are destroyed, as its callback would call
  // into them.
  settingsChanged_ = {};
  Destroy();
}

}  // namespace Tillbrook::Game
