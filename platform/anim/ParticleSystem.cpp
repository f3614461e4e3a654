/*
 * Emits particles by rate, by burst or on request, and moves them on the frame clock. Simulate
 * does a frame in a fixed order: emission, then ageing, forces and movement, then trigger tests,
 * and last the report to receivers. All emission ends in Spawn, which enforces maxParticles. Force
 * fields, trigger boxes and sub-emitters are held by handle, so any of them may be destroyed while
 * still registered.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/BoxCollider2D.h"

namespace Platform {
namespace {

constexpr float kParticleSystemPi = 3.14159265358979f;

bool InQuad(const Vector2 q[4], Vector2 p) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return sign != 0;
}

}  // namespace

void ParticleSystem::OnEnable() {
  AnimationSystem::Get(Engine::Current()).particles.Add(this);
  if (playOnAwake) {
    // Play returns early for a system that is still emitting; clearing the flag forces a fresh
    // start.
    playing_ = false;
    Play();
  }
}

void ParticleSystem::OnDisable() {
  if (!Engine::HasCurrent()) return;
  if (auto* a = AnimationSystem::Find(Engine::Current())) a->particles.Remove(this);
}

void ParticleSystem::AddForceField(ForceField* f) {
  if (f) fields_.push_back(SceneObject::HandleOf(f));
}

void ParticleSystem::AddTriggerCollider(BoxCollider2D* c) {
  if (!c) return;
  // Each collider's slot is a bit in the 32-bit insideMask of a particle.
  if (triggers_.size() >= 32) {
    Log::Warning("Anim:", "a particle system takes 32 trigger colliders at most");
    return;
  }
  triggers_.push_back(SceneObject::HandleOf(c));
}

void ParticleSystem::AddSubEmitter(ParticleSystem* s) {
  if (s) subEmitters_.push_back(SceneObject::HandleOf(s));
}

void ParticleSystem::SetSprite(int index, std::string key) {
  MarkChanged();
  if (index == 0) sprite_ = std::move(key);
}

// Enter has particles only during the receivers' callback, because Simulate clears the list right
// after it. Inside lists those that were in at least one box at the last step.
int ParticleSystem::GetTriggerParticles(TriggerEventType type, std::vector<Particle>& out) {
  out.clear();
  if (type == TriggerEventType::Enter) {
    out.insert(out.end(), entered_.begin(), entered_.end());
  } else if (type == TriggerEventType::Inside) {
    for (const auto& p : particles_)
      if (p.insideMask) out.push_back(p);
  }
  return static_cast<int>(out.size());
}

void ParticleSystem::TriggerSubEmitter(int index, const Particle& at) {
  if (index < 0 || static_cast<size_t>(index) >= subEmitters_.size()) return;
  ParticleSystem* s = subEmitters_[static_cast<size_t>(index)].get();
  if (!s) return;
  // The other system need not be playing; its particles are spawned directly, and at least one is
  // requested.
  const int n = s->bursts_.empty() ? 1 : std::max(1, s->bursts_.front().count);
  s->EmitAt(at.position, n);
}

// Restarts the clock and the bursts but keeps particles already in flight.
void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  burstDone_.assign(bursts_.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Spawn(Vector3 at) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  const float a = random_.Range(0.0f, 2 * kParticleSystemPi);
  // The square root spreads particles evenly over the disc: a quarter of the draws fall within
  // half the radius, which holds a quarter of the area. The order of the random draws decides what
  // a given seed produces.
  const float r = spreadRadius * std::sqrt(random_.Value());
  p.position = at + Vector3{std::cos(a) * r, std::sin(a) * r, 0};
  const float dir = random_.Range(0.0f, 2 * kParticleSystemPi);
  p.velocity = Vector3{std::cos(dir), std::sin(dir), 0} * startSpeed;
  p.startLifetime = p.remainingLifetime = startLifetime;
  p.size = startSize;
  p.color = startColor;
  p.id = nextId_++;
  particles_.push_back(p);
}

void ParticleSystem::EmitAt(Vector3 world, int count) {
  for (int i = 0; i < count; ++i) Spawn(world);
}

void ParticleSystem::Emit(int count) {
  if (!HasOwner()) return;
  EmitAt(transform().position(), count);
}

void ParticleSystem::Simulate(float dt, float realDt) {
  const float d = useRealTime ? realDt : dt;
  if (d <= 0) return;
  // Asked before the step, so the frame in which the last particle dies still counts as a change.
  if (AnyAlive()) MarkChanged();
  if (playing_ && emitting_) {
    time_ += d;
    if (burstDone_.size() != bursts_.size()) burstDone_.resize(bursts_.size(), 0);
    for (size_t i = 0; i < bursts_.size(); ++i) {
      const ParticleBurst& b = bursts_[i];
      const int cycles = std::max(1, b.cycles);
      // Catches up after a long frame: a burst at 0 with 3 cycles and interval 0.05 is due at 0,
      // 0.05 and 0.1, and a first frame of 0.12 emits all three.
      while (burstDone_[i] < cycles) {
        const float at = b.time + static_cast<float>(burstDone_[i]) * std::max(0.0f, b.repeatInterval);
        if (at > time_) break;
        EmitAt(transform().position(), b.count);
        ++burstDone_[i];
      }
    }
    // Carries the fraction over: at rate 20 and 0.016 s a frame adds 0.32, so the fourth frame
    // reaches 1.28, emits one and keeps 0.28.
    rateCarry_ += rateOverTime * d;
    if (rateCarry_ >= 1) {
      const int n = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    if (time_ >= duration) {
      if (looping && duration > 0) {
        // Keeps the overshoot, 1.05 becoming 0.05 for a duration of 1, so that loops do not drift.
        time_ = std::fmod(time_, duration);
        burstDone_.assign(bursts_.size(), 0);
      } else {
        emitting_ = false;
      }
    }
  }

  // Trigger boxes, once per frame.
  Vector2 quads[32][4];
  // A destroyed or disabled box keeps its slot but counts as outside, which clears its bit; once
  // enabled again, it reports particles in it as entering anew.
  bool live[32] = {};
  const size_t nTriggers = std::min<size_t>(triggers_.size(), 32);
  for (size_t k = 0; k < nTriggers; ++k) {
    BoxCollider2D* c = triggers_[k].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Vector3 w[4];
    c->GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) quads[k][i] = {w[i].x, w[i].y};
    live[k] = true;
  }
  std::vector<Handle<ForceField>> fields;
  for (const auto& f : fields_)
    if (f && f->isActiveAndEnabled()) fields.push_back(f);

  // Survivors are moved down over the dead in place, which keeps their order. Particles spawned
  // above are aged and moved in this same frame.
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.remainingLifetime -= d;
    if (p.remainingLifetime <= 0) continue;
    p.velocity.y -= gravity * d;
    for (const auto& f : fields) {
      const ForceField* ff = f.get();
      const Vector3 to = ff->target() - p.position;
      const float dist = to.Length();
      // Also avoids dividing by a distance near zero below.
      if (dist < 1e-5f || (ff->range > 0 && dist > ff->range)) continue;
      const float speed = std::max(ff->speed, p.velocity.Length());
      const Vector3 desired = to * (speed / dist);
      // Turns the velocity by a share of the difference: strength 6 and 0.02 s give 0.12, capped
      // at 1 so that a long frame does not overshoot the wanted velocity.
      p.velocity = p.velocity + (desired - p.velocity) * std::min(1.0f, ff->strength * d);
      // Do not fly past the point in one step.
      if (p.velocity.Length() * d > dist) p.velocity = to * (1.0f / d);
    }
    p.position = p.position + p.velocity * d;
    bool killed = false;
    for (size_t k = 0; k < nTriggers; ++k) {
      const uint32_t bit = 1u << k;
      const bool inside = live[k] && InQuad(quads[k], {p.position.x, p.position.y});
      // Only the change from outside to inside counts as entering. The list takes a copy, so a
      // particle entering two boxes in one frame appears twice, and a killed one is still listed.
      if (inside && !(p.insideMask & bit)) {
        p.insideMask |= bit;
        if (enterAction != TriggerAction::Ignore) entered_.push_back(p);
        if (enterAction == TriggerAction::Kill) killed = true;
      } else if (!inside) {
        p.insideMask &= ~bit;
      }
    }
    if (killed) continue;
    particles_[w++] = p;
  }
  particles_.resize(w);
  // After emission ends, the system counts as playing until its last particle is gone.
  if (!emitting_ && particles_.empty()) playing_ = false;

  if (!entered_.empty()) {
    if (enterAction == TriggerAction::Callback) {
      // Receivers run after the particle loop, so they may emit into this system. One of them may
      // also destroy it; the handle shows that before any member is touched again.
      auto self = SceneObject::HandleOf(this);
      const auto comps = gameObject().components();
      for (const auto& c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<ParticleTriggerReceiver*>(c.get())) r->OnParticleTrigger(*this);
        if (!self) return;
      }
    }
    entered_.clear();
  }
}

void ParticleSystem::Draw(DrawContext& ctx) const {
  for (const auto& p : particles_) {
    ctx.SetWorldSpace(true, p.position.z);
    const Rect r{p.position.x - p.size * 0.5f, p.position.y - p.size * 0.5f, p.size, p.size};
    if (!sprite_.empty())
      ctx.DrawTexture(r, sprite_, {0, 0, 1, 1}, p.color);
    else
      ctx.FillEllipse(r, p.color);
  }
  // World space is set for each particle with its own depth and has to be switched off again for
  // whatever is drawn next.
  ctx.SetWorldSpace(false);
}

void ParticlesSystemComposite::Add(ParticleSystem* s) {
  if (s) systems_.push_back(SceneObject::HandleOf(s));
}

void ParticlesSystemComposite::Play() {
  for (auto& h : systems_)
    if (ParticleSystem* s = h.get()) {
      // Play alone would do nothing for a system that is still emitting. Stop without clear leaves
      // the particles in flight.
      s->Stop();
      s->Play();
    }
}

void ParticlesSystemComposite::Stop() {
  for (auto& h : systems_)
    if (ParticleSystem* s = h.get()) s->Stop();
}

}  // namespace Platform
