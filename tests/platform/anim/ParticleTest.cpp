/*
 * Runs particle systems at fixed time steps and checks bursts, trigger reports, sub-emitters,
 * seeding and group control. Most trigger tests share one scene: an inactive emitter at the origin
 * and a counter at x = 5 that carries a force field and a trigger box. A test changes the settings
 * first, then activates the emitter, which starts play, and steps the engine. Particles that enter
 * the box are reported to a receiver on the emitter's object, which counts reports and particles
 * separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BoxCollider2D.h"

namespace Platform {
namespace {

class Arrivals : public Component, public ParticleTriggerReceiver {
 public:
  void OnParticleTrigger(ParticleSystem& s) override {
    ++reports;
    entered += s.GetTriggerParticles(TriggerEventType::Enter, list);
    // Triggers the first sub-emitter once per entered particle, so a single report of three
    // particles gives three bursts.
    if (spawnOnHit)
      for (const auto& p : list) s.TriggerSubEmitter(0, p);
  }
  int reports = 0;
  int entered = 0;
  bool spawnOnHit = false;
  std::vector<Particle> list;
};

struct Flight {
  Engine engine;
  std::shared_ptr<SceneObject> emitter = SceneObject::Create("coins");
  std::shared_ptr<SceneObject> counter = SceneObject::Create("counter");
  ParticleSystem* system;
  ForceField* field;
  BoxCollider2D* box;
  Arrivals* arrivals;
  Flight() {
    // Activation starts play, so the object stays inactive until the bursts, field and collider
    // are set up.
    emitter->SetActive(false);
    system = emitter->AddComponent<ParticleSystem>();
    system->startSpeed = 1;
    system->startLifetime = 10;
    system->duration = 0.5f;
    // Three particles at time 0 in a single cycle; with one cycle the interval has no effect.
    system->SetBursts({{0, 3, 1, 0.05f}});
    arrivals = emitter->AddComponent<Arrivals>();
    counter->transform().SetPosition({5, 0, 0});
    field = counter->AddComponent<ForceField>();
    box = counter->AddComponent<BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    system->AddForceField(field);
    system->AddTriggerCollider(box);
  }
  void Fly(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
  }
};

TEST(ParticleSystem, BurstsEmitTheirCountAtTheirTimes) {
  Engine engine;
  auto o = SceneObject::Create("p");
  o->SetActive(false);
  auto* s = o->AddComponent<ParticleSystem>();
  s->startLifetime = 5;
  s->duration = 1;
  s->SetBursts({{0, 1, 4, 0.25f}});  // one particle, four times, 0.25 s apart
  o->SetActive(true);                // plays on activation
  engine.Step(0.1f);
  EXPECT_EQ(s->particleCount(), 1);
  // The steps add up to 1 s, past the bursts at 0, 0.25, 0.5 and 0.75 s. The 5 s lifetime keeps
  // all four particles alive after emission has ended.
  for (int i = 0; i < 9; ++i) engine.Step(0.1f);
  EXPECT_EQ(s->particleCount(), 4);
  EXPECT_FALSE(s->isEmitting());
  EXPECT_TRUE(s->AnyAlive());
}

TEST(ParticleSystem, ForceFieldBringsParticlesIntoTheTriggerAndEachReportCountsOnce) {
  Flight f;
  f.emitter->SetActive(true);
  // 240 frames are 4 s. At start speed 1 a particle would cover only 4 units in that time, short
  // of the box at 5, so arrival depends on the field.
  f.Fly(240);
  EXPECT_EQ(f.arrivals->entered, 3) << "every particle reached the counter";
  // The three may enter in the same frame or in different ones, so the number of reports can vary
  // while the number entered can't.
  EXPECT_GE(f.arrivals->reports, 1);
  EXPECT_LE(f.arrivals->reports, 3);
}

TEST(ParticleSystem, ThreeParticlesInOneReportRaiseItOnceAndBurstThreeTimes) {
  Flight f;
  auto sparkObj = SceneObject::Create("spark");
  auto* spark = sparkObj->AddComponent<ParticleSystem>();
  // The spark's object is active from the start, so its own play is turned off; the particles
  // counted below then come only from the sub-emitter triggers.
  spark->playOnAwake = false;
  spark->Stop();
  spark->SetBursts({{0, 2, 1, 0}});
  spark->startLifetime = 5;
  f.system->AddSubEmitter(spark);
  f.arrivals->spawnOnHit = true;
  // With no speed and no pull the particles stay where they are born, so all three enter in the
  // same frame.
  f.system->startSpeed = 0;
  f.field->speed = 0;
  f.field->strength = 0;
  f.emitter->transform().SetPosition({5, 0, 0});  // born inside the box
  f.emitter->SetActive(true);
  f.Fly(1);
  EXPECT_EQ(f.arrivals->reports, 1);
  EXPECT_EQ(f.arrivals->entered, 3);
  // Three triggers of a two-particle burst give 6.
  EXPECT_EQ(spark->particleCount(), 6);
}

TEST(ParticleSystem, KillActionRemovesEnteredParticles) {
  Flight f;
  f.system->enterAction = TriggerAction::Kill;
  f.emitter->SetActive(true);
  f.Fly(240);
  // The lifetime is 10 s and only 4 s pass, so the particles are gone through the kill and not
  // through age.
  EXPECT_EQ(f.system->particleCount(), 0);
  EXPECT_EQ(f.arrivals->reports, 0) << "killing does not call back";
}

TEST(ParticleSystem, SameSeedSameFlight) {
  std::vector<Vector3> first;
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    auto o = SceneObject::Create("p");
    o->SetActive(false);
    auto* s = o->AddComponent<ParticleSystem>();
    // The seed has to be set before activation, because the burst at time 0 draws on it. A new
    // engine in each run starts the clock afresh.
    s->SetRandomSeed(42);
    s->SetBursts({{0, 5, 1, 0}});
    o->SetActive(true);
    engine.Step(0.1f);
    std::vector<Vector3> now;
    for (const auto& p : s->particles()) now.push_back(p.position);
    if (run == 0)
      first = now;
    else
      EXPECT_EQ(now, first);
  }
}

TEST(ParticlesSystemComposite, RestartsEverySystem) {
  Engine engine;
  auto o = SceneObject::Create("group");
  auto* a = o->AddComponent<ParticleSystem>();
  auto* b = o->AddComponent<ParticleSystem>();
  auto* g = o->AddComponent<ParticlesSystemComposite>();
  g->Add(a);
  g->Add(b);
  // Stopping the group first makes the effect of Play visible, since both systems sit on an active
  // object.
  g->Stop();
  EXPECT_FALSE(a->isPlaying());
  g->Play();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(b->isEmitting());
}

}  // namespace
}  // namespace Platform
