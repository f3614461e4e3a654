#pragma once
// Particle components of the effect views: a trigger that raises one event per report when its
// particles enter a trigger collider (flying points arriving), and a collider that switches on one
// frame after its object starts (so that particles born inside it do not count as arrivals).
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game::Libs {

class ParticleTrigger : public Platform::Component, public Platform::ParticleTriggerReceiver, public IDestroyable {
 public:
  std::string ClassName() const override { return "ParticleTrigger"; }
  Platform::Event<> OnTrigger;
  // Bursts the sub-emitter of that index at each particle that entered.
  bool SpawnOnHit = false;
  int SubsystemIndex = 0;
  // The particle system of the same object, looked up on first use.
  Platform::ParticleSystem* ParticleSystem();
  void OnParticleTrigger(Platform::ParticleSystem& system) override;
  // Drops every listener.
  void Destroy() override { OnTrigger.Clear(); }

 protected:
  void OnEnable() override { ParticleSystem(); }

 private:
  Platform::Handle<Platform::ParticleSystem> system_;
  std::vector<Platform::Particle> entered_;  // made once, reused for every report
};

}  // namespace Tillbrook::Game::Libs

namespace Tillbrook::Game {

class DelayedCollisionEnable : public Platform::Component {
 public:
  std::string ClassName() const override { return "DelayedCollisionEnable"; }

 protected:
  void Start() override;

 private:
  Platform::Routine EnableNextFrame();
};

}  // namespace Tillbrook::Game
