#pragma once
// Particles, simulated in world space on the frame clock and drawn as discs (or a texture). A system
// emits at a rate and in bursts (a burst: count particles at a time, repeated cycles times at an
// interval), or by Emit(n). Force fields pull particles towards their object (a flight to a
// counter); trigger colliders report particles entering them: the system's receivers are called once
// per report and fetch the particles that entered with GetTriggerParticles. Sub-emitters burst at a
// particle when asked (TriggerSubEmitter). Random spreads come from the system's own seeded
// generator, so runs repeat.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/render/RenderComponent.h"

namespace Platform {

class BoxCollider2D;
class ParticleSystem;

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float size = 0.2f;
  Color color{1, 1, 1, 1};
  uint32_t id = 0;
  uint32_t insideMask = 0;  // trigger colliders it is in (first 32)
};

struct ParticleBurst {
  float time = 0;
  int count = 1;
  int cycles = 1;
  float repeatInterval = 0.05f;
};

enum class TriggerAction { Ignore, Kill, Callback };
enum class TriggerEventType { Enter, Exit, Inside };

// Pulls particles towards its object. strength: how fast they turn towards it (per second);
// speed: how fast they fly there at least.
class ForceField : public Component {
 public:
  std::string ClassName() const override { return "ForceField"; }
  float strength = 6;
  float speed = 6;
  float range = 0;  // 0: everywhere
  // Where particles are pulled to (this object's world position).
  Vector3 target() const { return transform().position(); }
  void SetTargetPosition(Vector3 world) { transform().SetPosition(world); }
};

// A component of the system's object that is told about trigger entries.
class ParticleTriggerReceiver {
 public:
  virtual ~ParticleTriggerReceiver() = default;
  virtual void OnParticleTrigger(ParticleSystem& system) = 0;
};

class ParticleSystem : public Drawable {
 public:
  std::string ClassName() const override { return "ParticleSystem"; }
  void Draw(DrawContext& ctx) const override;

  // Main settings.
  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;  // plays whenever the object becomes active
  float startLifetime = 1;
  float startSpeed = 2;
  float startSize = 0.2f;
  Color startColor{1, 1, 1, 1};
  int maxParticles = 200;
  float gravity = 0;       // world units per second squared, downwards
  float spreadRadius = 0;  // particles start within this circle around the object
  bool useRealTime = false;
  // Emission.
  float rateOverTime = 0;
  void ClearBursts() { bursts_.clear(); }
  void SetBursts(std::vector<ParticleBurst> bursts) {
    bursts_ = std::move(bursts);
    MarkChanged();
  }
  void AddBurst(ParticleBurst b) { bursts_.push_back(b); }
  const std::vector<ParticleBurst>& bursts() const { return bursts_; }
  // Forces.
  void AddForceField(ForceField* field);
  void ClearForceFields() { fields_.clear(); }
  // Trigger module.
  void AddTriggerCollider(BoxCollider2D* collider);
  void ClearTriggerColliders() { triggers_.clear(); }
  TriggerAction enterAction = TriggerAction::Callback;
  // Fills out with the particles that entered since the last report (the list is reused, not grown).
  int GetTriggerParticles(TriggerEventType type, std::vector<Particle>& out);
  // Sub-emitters.
  void AddSubEmitter(ParticleSystem* system);
  // Bursts sub-emitter index at the particle's place (its first burst's count, else one particle).
  void TriggerSubEmitter(int index, const Particle& at);
  // Texture sheet: a picture for every particle instead of a disc.
  void SetSprite(int index, std::string textureKey);

  void Play();
  // Stops emitting; particles alive fly on (clear: they go too).
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  void EmitAt(Vector3 world, int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Emitting, or particles still in flight.
  bool AnyAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }
  void SetRandomSeed(uint32_t seed) {
    random_.InitState(seed);
    MarkChanged();
  }

  void Simulate(float dt, float realDt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Spawn(Vector3 at);
  std::vector<Particle> particles_;
  std::vector<ParticleBurst> bursts_;
  std::vector<int> burstDone_;
  std::vector<Handle<ForceField>> fields_;
  std::vector<Handle<BoxCollider2D>> triggers_;
  std::vector<Handle<ParticleSystem>> subEmitters_;
  std::vector<Particle> entered_;
  std::string sprite_;
  RandomGenerator random_{0x7a11u};
  float time_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  uint32_t nextId_ = 1;
};

// Stops and plays, or stops, a group of systems together.
class ParticlesSystemComposite : public Component {
 public:
  std::string ClassName() const override { return "ParticlesSystemComposite"; }
  void Add(ParticleSystem* s);
  void Play();
  void Stop();

 private:
  std::vector<Handle<ParticleSystem>> systems_;
};

}  // namespace Platform
