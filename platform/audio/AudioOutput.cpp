#include "platform/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/SharedLibrary.h"

namespace Platform {

// ---- AudioOutput ----

std::unique_ptr<AudioOutput> AudioOutput::Create(bool headless, std::string* reason) {
  // Always returns a usable output. The reason is written only when the silent one is chosen.
  if (!headless) {
    std::string error;
    if (auto sdl = SdlAudioOutput::Open(&error)) return sdl;
    Log::Warning("Audio:", "no audio (" + error + "); sounds are silent");
    if (reason) *reason = error;
  } else if (reason) {
    *reason = "headless by request";
  }
  return std::make_unique<NullAudioOutput>();
}

// Registering a key again replaces its path.
void AudioOutput::RegisterSound(const std::string& key, const std::string& path) { sounds_[key] = path; }
void AudioOutput::RegisterMusic(const std::string& track, const std::string& path) { tracks_[track] = path; }

// Looks at the folder itself, not its subfolders. Files that differ only in extension share a key:
// click.wav and click.ogg both count, but the one visited later wins.
int AudioOutput::RegisterFolder(const std::string& folder, bool asMusic) {
  std::error_code ec;
  int n = 0;
  // A folder that cannot be opened sets ec and yields no entries, so the result is 0 and the error
  // is logged below.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string ext = entry.path().extension().string();
    // Only the extension is lowered: Click.WAV is accepted under the key Click.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".wav" && ext != ".ogg" && ext != ".mp3" && ext != ".flac") continue;
    const std::string key = entry.path().stem().string();
    if (asMusic)
      RegisterMusic(key, entry.path().string());
    else
      RegisterSound(key, entry.path().string());
    ++n;
  }
  if (ec) ReportMissing("audio folder " + folder, ec.message());
  return n;
}

// True only the first time a thing is reported. The detail is not part of the check, so the same
// thing with another detail stays quiet.
bool AudioOutput::ReportMissing(const std::string& what, const std::string& detail) {
  if (!reported_.insert(what).second) return false;
  Log::Error("Audio:", what + " not found" + (detail.empty() ? "" : " (" + detail + ")") + "; it plays nothing");
  return true;
}

// The switch comes first, so an unknown key is not reported while sound is off.
bool AudioOutput::PlaySound(const std::string& key) {
  if (!soundOn_) return false;
  auto it = sounds_.find(key);
  if (it == sounds_.end()) {
    ReportMissing("sound \"" + key + "\"");
    return false;
  }
  return PlaySoundFile(key, it->second);
}

bool AudioOutput::PlayMusic(const std::string& track, bool loop) {
  // Asking for the track that is already playing lets it run on without a restart; the loop
  // argument is then ignored.
  if (music_ == track && musicOn_ && MusicActive()) return true;
  // Stored before the switch is tested, because SetMusicEnabled starts the track from these two
  // fields.
  music_ = track;
  musicLoop_ = loop;
  if (!musicOn_) return false;  // starts when music is switched on
  auto it = tracks_.find(track);
  if (it == tracks_.end()) {
    ReportMissing("music \"" + track + "\"");
    return false;
  }
  return PlayMusicFile(track, it->second, loop);
}

void AudioOutput::StopMusic() {
  // Forgetting the track keeps it from coming back when music is next switched on;
  // SetMusicEnabled(false) halts but keeps it.
  music_.clear();
  HaltMusic();
}

void AudioOutput::StopAllSounds() { HaltSounds(); }

void AudioOutput::SetSoundEnabled(bool on) {
  soundOn_ = on;
  if (!on) HaltSounds();
}

void AudioOutput::SetMusicEnabled(bool on) {
  // Without this, switching on twice would start the track over.
  if (musicOn_ == on) return;
  musicOn_ = on;
  if (!on) {
    HaltMusic();
    return;
  }
  if (!music_.empty()) {
    // The copy is needed because PlayMusic takes a reference, and music_ is emptied first so that
    // its same-track shortcut cannot apply.
    const std::string track = music_;
    music_.clear();
    PlayMusic(track, musicLoop_);
  }
}

void AudioOutput::SetSoundVolume(float v) {
  // Held to 0..1: 1.5 becomes 1 and -0.2 becomes 0.
  soundVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  ApplyVolumes();
}

void AudioOutput::SetMusicVolume(float v) {
  musicVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  ApplyVolumes();
}

// ---- NullAudioOutput ----

bool NullAudioOutput::PlaySoundFile(const std::string& key, const std::string& path) {
  // Headless runs still report missing files, as a device would.
  if (checked_.insert(path).second) {
    // checked_ limits the disk lookup to one per path.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) ReportMissing("sound file " + path);
  }
  played_.push_back(key);
  return true;
}

bool NullAudioOutput::PlayMusicFile(const std::string& track, const std::string&, bool) {
  startedMusic_.push_back(track);
  // Stays set until HaltMusic, as no time passes here: even a track that does not loop never ends
  // by itself.
  active_ = true;
  return true;
}

// ---- SdlAudioOutput ----

// SDL_mixer is opened when a device is, not linked: headless runs and tests never play a sound, and
// the mixer with its decoders (FluidSynth, GLib, libinstpatch, Opus, ...) costs some 2 MB of resident
// memory in each of them. Only the calls below are used, each with its type from SDL_mixer's header.
struct MixerLibrary {
  std::string error;  // why the mixer cannot be used; empty when it can
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&::Mix_VolumeChunk) VolumeChunk = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;

  // Opened on the first call (main thread) and kept: a library that failed is not tried again.
  static const MixerLibrary& Get() {
    static const MixerLibrary lib = Load("libSDL2_mixer-2.0.so.0");
    return lib;
  }

 private:
  static MixerLibrary Load(const char* file) {
    MixerLibrary lib;
    SharedLibrary so(file);
    so.Bind(lib.OpenAudio, "Mix_OpenAudio");
    so.Bind(lib.CloseAudio, "Mix_CloseAudio");
    so.Bind(lib.AllocateChannels, "Mix_AllocateChannels");
    so.Bind(lib.LoadWAV, "Mix_LoadWAV");
    so.Bind(lib.LoadMUS, "Mix_LoadMUS");
    so.Bind(lib.FreeChunk, "Mix_FreeChunk");
    so.Bind(lib.FreeMusic, "Mix_FreeMusic");
    so.Bind(lib.PlayChannel, "Mix_PlayChannel");
    so.Bind(lib.PlayMusic, "Mix_PlayMusic");
    so.Bind(lib.HaltChannel, "Mix_HaltChannel");
    so.Bind(lib.HaltMusic, "Mix_HaltMusic");
    so.Bind(lib.PlayingMusic, "Mix_PlayingMusic");
    so.Bind(lib.VolumeChunk, "Mix_VolumeChunk");
    so.Bind(lib.VolumeMusic, "Mix_VolumeMusic");
    // Open tests this error before it uses any of the pointers above.
    lib.error = so.error();
    return lib;
  }
};

// Built only after the device has opened, so the destructor can close it unconditionally.
struct MixerState {
  const MixerLibrary& mix;
  // Keyed by file path. A null entry marks a file that failed to load, so it is not tried again.
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  Mix_Music* music = nullptr;
  explicit MixerState(const MixerLibrary& lib) : mix(lib) {}
  ~MixerState() {
    // Playback stops before its data is freed, and the data goes before the device closes. Channel
    // -1 means all of them.
    mix.HaltChannel(-1);
    mix.HaltMusic();
    if (music) mix.FreeMusic(music);
    for (auto& [k, c] : chunks)
      if (c) mix.FreeChunk(c);
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string* error) {
  const MixerLibrary& mix = MixerLibrary::Get();
  if (!mix.error.empty()) {
    if (error) *error = "mixer: " + mix.error;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("audio: ") + SDL_GetError();
    return nullptr;
  }
  // 44100 Hz, stereo, in buffers of 1024 sample frames, about 23 ms each.
  if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Mix_GetError is a macro for SDL_GetError, so it works without linking the mixer.
    if (error) *error = std::string("mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Up to 16 sounds at once; a 17th finds no free channel.
  mix.AllocateChannels(16);
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  out->state_ = std::make_unique<MixerState>(mix);
  return out;
}

// Defined here because MixerState is only declared in the header, and unique_ptr needs the full
// type to delete it.
SdlAudioOutput::~SdlAudioOutput() = default;

bool SdlAudioOutput::PlaySoundFile(const std::string& key, const std::string& path) {
  auto it = state_->chunks.find(path);
  if (it == state_->chunks.end()) {
    Mix_Chunk* c = state_->mix.LoadWAV(path.c_str());
    if (!c) ReportMissing("sound file " + path, Mix_GetError());
    it = state_->chunks.emplace(path, c).first;
  }
  if (!it->second) return false;
  // SDL_mixer's full volume is 128, so 0.5 gives 64.
  state_->mix.VolumeChunk(it->second, static_cast<int>(soundVolume_ * MIX_MAX_VOLUME));
  // All channels busy: the sound is dropped rather than cutting another.
  return state_->mix.PlayChannel(-1, it->second, 0) >= 0;
}

bool SdlAudioOutput::PlayMusicFile(const std::string& track, const std::string& path, bool loop) {
  // The old track is stopped and freed before the new one loads, so a failed load leaves silence.
  state_->mix.HaltMusic();
  if (state_->music) {
    state_->mix.FreeMusic(state_->music);
    state_->music = nullptr;
  }
  state_->music = state_->mix.LoadMUS(path.c_str());
  if (!state_->music) {
    ReportMissing("music file " + path, Mix_GetError());
    return false;
  }
  state_->mix.VolumeMusic(static_cast<int>(musicVolume_ * MIX_MAX_VOLUME));
  // For music, -1 repeats forever and 1 plays once, whereas PlayChannel's last argument counts
  // extra repeats, so its 0 plays once.
  return state_->mix.PlayMusic(state_->music, loop ? -1 : 1) == 0;
}

void SdlAudioOutput::HaltMusic() { state_->mix.HaltMusic(); }
void SdlAudioOutput::HaltSounds() { state_->mix.HaltChannel(-1); }
bool SdlAudioOutput::MusicActive() const { return state_->mix.PlayingMusic() != 0; }

void SdlAudioOutput::ApplyVolumes() {
  state_->mix.VolumeMusic(static_cast<int>(musicVolume_ * MIX_MAX_VOLUME));
  // Covers the chunks already loaded; later ones get their volume in PlaySoundFile.
  for (auto& [k, c] : state_->chunks)
    if (c) state_->mix.VolumeChunk(c, static_cast<int>(soundVolume_ * MIX_MAX_VOLUME));
}

}  // namespace Platform
