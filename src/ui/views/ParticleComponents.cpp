/*
 * Turns the engine's particle trigger reports into a single event for listeners, and enables a box
 * collider one frame after its object starts.
 */
#include "ui/views/ParticleComponents.h"

#include "platform/ui/BoxCollider2D.h"

namespace Tillbrook::Game::Libs {

Platform::ParticleSystem* ParticleTrigger::ParticleSystem() {
  if (!system_.get()) system_ = Platform::SceneObject::HandleOf(gameObject().GetComponent<Platform::ParticleSystem>());
  return system_.get();
}

void ParticleTrigger::OnParticleTrigger(Platform::ParticleSystem& system) {
  // Without listeners the report is dropped whole, so the sub-emitter bursts of SpawnOnHit do not
  // happen either.
  if (system.enterAction != Platform::TriggerAction::Callback || OnTrigger.Empty()) return;
  // Fills entered_ with the particles of this report, which the burst loop then reads.
  if (system.GetTriggerParticles(Platform::TriggerEventType::Enter, entered_) <= 0 || entered_.empty()) return;
  if (SpawnOnHit)
    for (const auto& particle : entered_) system.TriggerSubEmitter(SubsystemIndex, particle);
  // One report, one event, however many particles entered.
  OnTrigger.Invoke();
}

}  // namespace Tillbrook::Game::Libs

namespace Tillbrook::Game {

void DelayedCollisionEnable::Start() { StartRoutine(EnableNextFrame(), "DelayedCollisionEnable"); }

Platform::Routine DelayedCollisionEnable::EnableNextFrame() {
  co_await Platform::NextFrame{};
  // This only switches the collider on, so the delay has an effect only if the collider starts
  // disabled.
  if (auto* collider = gameObject().GetComponent<Platform::BoxCollider2D>()) collider->SetEnabled(true);
}

}  // namespace Tillbrook::Game
