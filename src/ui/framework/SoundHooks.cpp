/*
 * Sends sound keys to DialogSounds on behalf of scene objects. The two particle components look up
 * their particle system in Awake and keep a handle, which is asked again at each use because the
 * system may be gone by then. The animation component holds no state and just turns clip events
 * into sound calls.
 */
#include "ui/framework/SoundHooks.h"

#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

void ParticleSoundOnStart::Awake() {
  particles_ = Platform::SceneObject::HandleOf(gameObject().GetComponent<Platform::ParticleSystem>());
}

void ParticleSoundOnStart::Start() {
  routine_.Stop();
  routine_ = StartRoutine(Play(), "ParticleSoundOnStart");
}

Platform::Routine ParticleSoundOnStart::Play() {
  // The platform's particles start at once: no start delay to wait.
  if (repeatMode == RepeatMode::NONE) {
    DialogSounds::Play(soundKey);
    co_return;
  }
  for (;;) {
    // With a duration of 2 s the key sounds at 0, 2 and 4 s, until one of these checks finds the
    // system stopped or gone.
    Platform::ParticleSystem* system = particles_.get();
    if (!system || !system->isPlaying()) co_return;
    DialogSounds::Play(soundKey);
    // A duration of nothing would repeat in the same frame for ever.
    co_await Platform::Seconds{system->duration > 0.01f ? system->duration : 0.01f};
  }
}

void ParticleSoundOnDeath::Awake() {
  particles_ = Platform::SceneObject::HandleOf(gameObject().GetComponent<Platform::ParticleSystem>());
}

void ParticleSoundOnDeath::Update() {
  const Platform::ParticleSystem* system = particles_.get();
  const int count = system ? system->particleCount() : 0;
  // Compares totals between frames: 10 to 7 sounds once, 7 to 9 is silent.
  if (count < lastCount_) DialogSounds::Play(soundKey);
  lastCount_ = count;
}

void AnimationSoundEventHandler::PlaySound(SoundKey key) { DialogSounds::Play(key); }

void AnimationSoundEventHandler::PlayMusic(SoundKey key) { DialogSounds::PlayMusic(key); }

bool AnimationSoundEventHandler::OnClipEvent(const Platform::ClipEvent& e) {
  if (e.functionName != "PlaySound" && e.functionName != "PlayMusic") return false;
  // The text wins over the number; an unknown name gives None, and the number is not tried.
  const SoundKey key = e.stringParameter.empty() ? static_cast<SoundKey>(e.intParameter)
                                                 : SoundKeyFromName(e.stringParameter).value_or(SoundKey::None);
  if (e.functionName == "PlaySound")
    PlaySound(key);
  else
    PlayMusic(key);
  return true;
}

}  // namespace Tillbrook::Game
