/*
 * Turns the first finger's touch-down into a scene object and tells the listeners. Update reads
 * the touch, and Pick gets the target from TargetAt and raises the two touch events. TargetAt
 * chooses by the mode between the nearest hit and the topmost drawing order. The InputTools
 * functions keep no state: they convert the screen point through the given camera, or take it as
 * world coordinates when there is none.
 */
#include "ui/framework/PickController.h"

#include "core/GameConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponent.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace Tillbrook::Game::input {

namespace {

Platform::Vector2 WorldOf(const Platform::Camera* camera, Platform::Vector3 screenPoint) {
  if (!camera) return Platform::Vector2(screenPoint.x, screenPoint.y);
  const Platform::Vector3 w = camera->ScreenToWorldPoint(Platform::Vector3(screenPoint.x, screenPoint.y, 0));
  return Platform::Vector2(w.x, w.y);
}

// The first component with the sorting-group role decides the order. An object without one keeps
// hasSortingGroup false, so PickTopmost cannot choose it, though its tag can still cancel the
// pick.
TouchHit HitOf(Platform::SceneObject& object) {
  TouchHit hit;
  hit.object = &object;
  for (auto* render : object.GetComponents<Platform::RenderComponent>()) {
    if (render->roles() & Platform::RenderComponent::kSortingGroup) {
      hit.hasSortingGroup = true;
      hit.sortingOrder = render->sortingGroup().order;
      break;
    }
  }
  return hit;
}

}  // namespace

std::vector<TouchHit> InputTools::GetTouchTargets(const Platform::Camera* camera, Platform::Vector3 screenPoint) {
  std::vector<TouchHit> hits;
  const float far = camera ? camera->farClipPlane() : 1000.0f;
  for (Platform::BoxCollider2D* collider : Platform::Physics2D::OverlapPointAll(WorldOf(camera, screenPoint))) {
    if (!collider || !collider->HasOwner()) continue;
    Platform::SceneObject& object = collider->gameObject();
    if (camera) {
      // The ray runs from the camera as far as its far plane.
      const float depth = object.transform().position().z - camera->transform().position().z;
      if (depth > far) continue;
    }
    hits.push_back(HitOf(object));
  }
  return hits;
}

Platform::SceneObject* InputTools::GetTouchTarget(const Platform::Camera* camera, Platform::Vector3 screenPoint) {
  Platform::SceneObject* nearest = nullptr;
  float best = 0;
  for (Platform::BoxCollider2D* collider : Platform::Physics2D::OverlapPointAll(WorldOf(camera, screenPoint))) {
    if (!collider || !collider->HasOwner()) continue;
    Platform::SceneObject& object = collider->gameObject();
    const float depth =
        camera ? object.transform().position().z - camera->transform().position().z : object.transform().position().z;
    // The strict comparison keeps the first of equal depths in query order. With the camera at z
    // -10, objects at z 5 and 3 have depths 15 and 13, so the second wins.
    if (!nearest || depth < best) {
      nearest = &object;
      best = depth;
    }
  }
  return nearest;
}

Platform::SceneObject* InputTools::GetTouchTargetOrthographic(const Platform::Camera* camera, Platform::Vector3 screenPoint) {
  // The ray has length 0, so it tests just the point and its direction has no effect.
  auto hit = Platform::Physics2D::Raycast(WorldOf(camera, screenPoint), Platform::Vector2(0, 1), 0.0f);
  return hit && hit.collider->HasOwner() ? &hit.collider->gameObject() : nullptr;
}

Platform::SceneObject* InputTools::PickTopmost(const std::vector<TouchHit>& hits) {
  Platform::SceneObject* chosen = nullptr;
  // Starting at 0 rules out groups with order 0 or below: orders 3, 7, 7 give the second object,
  // orders 0 and -2 give none.
  int32_t best = 0;
  for (const TouchHit& hit : hits) {
    if (!hit.object) continue;
    // Cancels even when a candidate is already chosen, and needs no sorting group, so the place of
    // the locker in the list does not matter.
    if (hit.object->CompareTag(PickController::LOCKER_LAYER)) return nullptr;
    if (hit.hasSortingGroup && hit.sortingOrder > best) {
      chosen = hit.object;
      best = hit.sortingOrder;
    }
  }
  return chosen;
}

void PickController::SetCamera(Platform::Camera* camera) {
  camera_ = camera ? Platform::SceneObject::HandleOf(camera) : Platform::Handle<Platform::Camera>();
  // Remembers that a camera was set. If its handle later yields null, ActiveCamera answers null
  // instead of falling back to the main camera.
  hasCamera_ = camera != nullptr;
}

const Platform::Camera* PickController::ActiveCamera() const {
  if (hasCamera_) return camera_.get();
  return Platform::Camera::main();
}

Platform::Routine PickController::Init() {
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

void PickController::Update() {
  // Returns before any touch is read, so while the panel is up the lifting of a finger goes
  // unreported too.
  if (Corvanta::Core::Build::GameConfig::buildConfig().adminPanel && developerPanelShown_ && developerPanelShown_()) return;
  auto& input = Platform::Input::Current();
  if (input.touchCount() == 0) return;
  const Platform::Touch& touch = input.GetTouch(0);
  if (touch.phase == Platform::TouchPhase::Began) {
    Pick(Platform::Vector3(touch.position.x, touch.position.y, 0));
  } else if (touch.phase == Platform::TouchPhase::Ended) {
    StartRoutine(RaiseTouchEndNextFrame());
  }
}

bool InputTools::UnderLocker(Platform::Vector3 screenPoint) {
  const auto hits = Platform::EventSystem::Current().RaycastUi(Platform::Vector2(screenPoint.x, screenPoint.y));
  // Just the front UI hit counts: a locker lying under another UI object does not block the touch
  // here.
  return !hits.empty() && hits.front().object && hits.front().object->CompareTag(PickController::LOCKER_LAYER);
}

Platform::SceneObject* PickController::TargetAt(Platform::Vector3 screenPoint) const {
  const Platform::Camera* camera = ActiveCamera();
  // Single mode leaves before the locker checks, so lockers cancel picks in Multiple mode only.
  if (currentMode_ != RaycastMode::Multiple) return InputTools::GetTouchTarget(camera, screenPoint);
  // A shade laid over the table (a tip's dimmed area) keeps the touch from the cards under it.
  if (InputTools::UnderLocker(screenPoint)) return nullptr;
  return InputTools::PickTopmost(InputTools::GetTouchTargets(camera, screenPoint));
}

void PickController::Pick(Platform::Vector3 screenPoint) {
  const Platform::Camera* camera = ActiveCamera();
  Platform::SceneObject* target = TargetAt(screenPoint);
  // Listeners are told even when the target is null, which is how they learn of a touch on empty
  // space.
  if (!onTouch.Empty()) onTouch.Invoke(target, screenPoint);
  if (!onTouchOrthographic.Empty())
    onTouchOrthographic.Invoke(InputTools::GetTouchTargetOrthographic(camera, screenPoint), screenPoint);
}

Platform::Routine PickController::RaiseTouchEndNextFrame() {
  co_await Platform::NextFrame{};
  if (!onTouchEnd.Empty()) onTouchEnd.Invoke();
}

}  // namespace Tillbrook::Game::input
