#pragma once
// Sounds that scene objects play by themselves: a particle effect when it starts (once, or again
// at every run of its duration while it plays) and when its particles die, and an animation clip
// through its events "PlaySound" and "PlayMusic" (the key by name in the event's text, else by
// number).
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "services/sound/SoundKey.h"

namespace Tillbrook::Game {

class ParticleSoundOnStart : public Platform::Component {
 public:
  enum class RepeatMode { NONE = 0, ON_DURATION = 1 };
  std::string ClassName() const override { return "ParticleSoundOnStart"; }

  SoundKey soundKey = SoundKey::None;
  RepeatMode repeatMode = RepeatMode::NONE;

  void Awake() override;
  void Start() override;

 private:
  Platform::Routine Play();
  Platform::Handle<Platform::ParticleSystem> particles_;
  Platform::RoutineHandle routine_;
};

// One sound in a frame in which particles died, however many.
class ParticleSoundOnDeath : public Platform::Component {
 public:
  std::string ClassName() const override { return "ParticleSoundOnDeath"; }
  SoundKey soundKey = SoundKey::None;

  void Awake() override;
  void Update() override;

 private:
  Platform::Handle<Platform::ParticleSystem> particles_;
  int lastCount_ = 0;
};

class AnimationSoundEventHandler : public Platform::Component, public Platform::ClipEventReceiver {
 public:
  std::string ClassName() const override { return "AnimationSoundEventHandler"; }
  void PlaySound(SoundKey key);
  void PlayMusic(SoundKey key);
  bool OnClipEvent(const Platform::ClipEvent& e) override;
};

}  // namespace Tillbrook::Game
