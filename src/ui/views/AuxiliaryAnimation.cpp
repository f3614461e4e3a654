/*
 * Turns the progress that clips write into holders into a target's rotation, scale and position.
 * Show registers an animation with its manager and applies it at once; after that the manager's
 * late update calls DoUpdate until Hide, Destroy or the object's end. An update reads the holders
 * that are active at that moment, so switching a holder on or off decides which parts of the
 * transform are written.
 */
#include "ui/views/AuxiliaryAnimation.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/anim/ClipBindings.h"

namespace Tillbrook::Game {

// From 10 to 30 with progress 0.25 of 1 the point is 15. With both ends at 100, amplitude 20 and
// progress 0.5 it is 110. Progress is not clamped, so 1.5 carries the point beyond its end.
float AuxiliaryPoint(float startedPoint, float endedPoint, float amplitude, float progress, float totalProgress) {
  float span = endedPoint - startedPoint;
  if (span == 0) span = amplitude;
  float offset = span * progress / totalProgress;
  // A total of 0 divides to infinity or NaN, which must not reach the transform.
  if (!std::isfinite(offset)) offset = 0;
  return startedPoint + offset;
}

namespace {

bool HolderWrites(const Platform::Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

template <class H>
bool Active(const H& handle) {
  const auto* h = handle.get();
  return h && h->Writes();
}

// Switches off the holder's whole object, so whatever else sits on that object goes off with it.
template <class H>
void Deactivate(const H& handle) {
  if (auto* h = handle.get()) h->gameObject().SetActive(false);
}

}  // namespace

float AuxiliaryAnimationFloatValues::Point() const {
  return AuxiliaryPoint(StartedPoint, EndedPoint, AMPLITUDE, Progress, TOTAL_PROGRESS);
}
bool AuxiliaryAnimationFloatValues::Writes() const { return HolderWrites(*this); }

// The choice between span and amplitude is made per axis. From (0, 5, 0) to (10, 5, 0) with
// amplitude 2 and progress 0.5 on all axes, the point is (5, 6, 1).
Platform::Vector3 AuxiliaryAnimationVectorValues::Point() const {
  return {AuxiliaryPoint(StartedPoint.x, EndedPoint.x, AMPLITUDE, Progress.x, TOTAL_PROGRESS),
          AuxiliaryPoint(StartedPoint.y, EndedPoint.y, AMPLITUDE, Progress.y, TOTAL_PROGRESS),
          AuxiliaryPoint(StartedPoint.z, EndedPoint.z, AMPLITUDE, Progress.z, TOTAL_PROGRESS)};
}
bool AuxiliaryAnimationVectorValues::Writes() const { return HolderWrites(*this); }

namespace {
Platform::Handle<AuxiliaryAnimationManager>& ApplicationManager() {
  static Platform::Handle<AuxiliaryAnimationManager> manager;
  return manager;
}
}  // namespace

// Set the manager before Show: Show, Hide and OnDestroy look it up afresh, so a change in between
// would send the removal to a different manager.
void AuxiliaryAnimation::SetManager(AuxiliaryAnimationManager* manager) { manager_ = Platform::SceneObject::HandleOf(manager); }

void AuxiliaryAnimation::UseApplicationManager(Platform::Handle<AuxiliaryAnimationManager> manager) {
  ApplicationManager() = std::move(manager);
}

// The application's manager also steps in when the animation's own one has been destroyed.
AuxiliaryAnimationManager* AuxiliaryAnimation::Manager() const {
  if (AuxiliaryAnimationManager* own = manager_.get()) return own;
  return ApplicationManager().get();
}

void AuxiliaryAnimation::Drop() {
  // Lets an object that was marked destroyed be applied by the manager again.
  isDestroyed_ = false;
  // With equal ends, amplitude 1 adds the progress to the angle as it is, so 90 adds 90. Scale
  // amplitude 0 holds the scale at its start value whatever the progress.
  if (auto* r = rotation.get()) r->AMPLITUDE = 1.0f;
  if (auto* s = scale.get()) s->AMPLITUDE = 0.0f;
  Deactivate(position);
  Deactivate(rotation);
  Deactivate(scale);
  Deactivate(positionX);
  Deactivate(positionY);
  Deactivate(positionZ);
  Deactivate(extraPositionX);
  Deactivate(extraPositionY);
  Deactivate(extraPositionZ);
  Deactivate(localRotationY);
  Deactivate(extraRotation);
}

void AuxiliaryAnimation::Show() {
  EventableAnimation::Show();
  if (auto* m = Manager()) m->Add(this);
  // Puts the target in place now, without waiting for the manager's next late update.
  DoUpdate();
}

void AuxiliaryAnimation::Hide() {
  EventableAnimation::Hide();
  if (auto* m = Manager()) m->Remove(this);
}

void AuxiliaryAnimation::Destroy() {
  EventableAnimation::Destroy();
  isDestroyed_ = true;
}

void AuxiliaryAnimation::OnDestroy() {
  if (auto* m = Manager()) m->Remove(this);
  EventableAnimation::OnDestroy();
}

void AuxiliaryAnimation::DoUpdate() {
  UpdateParams();
  UpdatePosition();
}

void AuxiliaryAnimation::UpdateParams() {
  Platform::SceneObject* t = target.get();
  if (!t) return;
  if (Active(rotation)) t->transform().SetRotation(Platform::Quaternion::Euler(rotation->Point()));
  // Written after the main rotation, so when both holders are active this one replaces it; the two
  // are not combined.
  if (Active(extraRotation)) t->transform().SetRotation(Platform::Quaternion::Euler(extraRotation->Point()));
  if (Active(scale)) t->transform().SetLocalScale(scale->Point());
}

void AuxiliaryAnimation::UpdatePosition() {
  Platform::SceneObject* t = target.get();
  if (!t) return;
  // Starts from the current position, so an axis without an active holder keeps its value.
  Platform::Vector3 p = t->transform().position();
  if (Active(position)) {
    // The z of this point is not used; z comes from the single-axis holders. With the target at z
    // 1, a point of (3, 4, 9) and positionX at 7, the result is (7, 4, 1).
    const Platform::Vector3 point = position->Point();
    p.x = point.x;
    p.y = point.y;
  }
  // On each axis the plain holder wins over the extra one, and either overrides the vector holder.
  if (Active(positionX))
    p.x = positionX->Point();
  else if (Active(extraPositionX))
    p.x = extraPositionX->Point();
  if (Active(positionY))
    p.y = positionY->Point();
  else if (Active(extraPositionY))
    p.y = extraPositionY->Point();
  if (Active(positionZ))
    p.z = positionZ->Point();
  else if (Active(extraPositionZ))
    p.z = extraPositionZ->Point();
  t->transform().SetPosition(p);
}

void AuxiliaryAnimationManager::RegisterClipProperties() {
  static std::once_flag once;
  std::call_once(once, [] {
    Platform::ClipBindings::RegisterFloat<AuxiliaryAnimationFloatValues>(
        "AuxiliaryAnimationFloatValues", "Progress", [](AuxiliaryAnimationFloatValues& h, float v) { h.Progress = v; });
    // The vector property has a reader as well, so a clip that drives one component can keep the
    // other two.
    Platform::ClipBindings::RegisterVector3<AuxiliaryAnimationVectorValues>(
        "AuxiliaryAnimationVectorValues", "Progress", [](const AuxiliaryAnimationVectorValues& h) { return h.Progress; },
        [](AuxiliaryAnimationVectorValues& h, Platform::Vector3 v) { h.Progress = v; });
  });
}

Platform::Routine AuxiliaryAnimationManager::Init() {
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

// Null and repeated items are ignored, so showing an animation twice does not apply it twice a
// frame.
void AuxiliaryAnimationManager::Add(AuxiliaryAnimation* item) {
  if (item && !IsRegistered(item)) items_.push_back(Platform::SceneObject::HandleOf(item));
}

void AuxiliaryAnimationManager::Remove(AuxiliaryAnimation* item) {
  // Handles whose object is gone are swept out in the same pass.
  items_.erase(std::remove_if(items_.begin(), items_.end(), [item](const auto& h) { return h.get() == item || !h.get(); }),
               items_.end());
}

bool AuxiliaryAnimationManager::IsRegistered(const AuxiliaryAnimation* item) const {
  return std::any_of(items_.begin(), items_.end(), [item](const auto& h) { return h.get() == item; });
}

void AuxiliaryAnimationManager::ApplyAll() {
  // Iterates over a copy, because an update may show or hide animations and so change the list.
  // One added during the pass waits for the next.
  const auto items = items_;
  for (const auto& h : items)
    if (AuxiliaryAnimation* a = h.get(); a && !a->IsDestroyed()) a->DoUpdate();
}

}  // namespace Tillbrook::Game
