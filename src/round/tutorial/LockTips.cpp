// The lock's rules.
#include "core/KeepUnit.h"
#include "game/mechanics/LockMechanic.h"
#include "platform/render/SpriteRenderer.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

// With the lock's area as the tip's target the hole opens over the whole area; without it, at the
// tip settings' card.
AnimationPtr LockTipsRules(Factory& f, const LearningActions& action) {
  // The factory's common mechanic tip takes over in three cases: the action carries no target
  // data, the target object is already gone, or the places cannot turn a world point into a screen
  // point.
  const auto* data = action.DataAs<ShowTipToTargetData>();
  const RoundTipPlaces& places = f.places();
  if (!data || !data->target.get() || !places.screenPointOfWorld) return f.MechanicRules(TF::TipOfLockMechanic, true, action);
  Platform::SceneObject* area = data->target.get();
  // The spot below is worked out after this function has returned, so it holds a handle and not
  // the raw area pointer; once the area is gone the handle gives null and the spot gives no point.
  Platform::Handle<Platform::SceneObject> handle = area->handle();
  // The tips' places live as long as the round's tutorial, which outlives its tips.
  const RoundTipPlaces* at = &places;
  auto overlayOf = [at](Platform::Vector3 world) -> std::optional<Platform::Vector3> {
    const auto screen = at->screenPointOfWorld(world);
    return screen ? OverlayPointOf(*screen, at->overlay.get()) : std::nullopt;
  };
  // Stays empty when the area has no sprite renderer, a corner cannot be projected or the overlay
  // is gone; the tip is still made, just without a size of its own.
  std::optional<Platform::Vector2> size;
  if (auto* frame = area->GetComponent<Platform::SpriteRenderer>()) {
    const Platform::Vector3 c = area->transform().position();
    const Platform::Vector2 half = frame->size() * 0.5f;
    const auto a = overlayOf({c.x - half.x, c.y - half.y, c.z}), b = overlayOf({c.x + half.x, c.y + half.y, c.z});
    Platform::SceneObject* overlay = places.overlay.get();
    if (a && b && overlay) {
      const Platform::Vector3 la = overlay->transform().InverseTransformPoint(*a),
                              lb = overlay->transform().InverseTransformPoint(*b);
      // Both corners are in the overlay's local space by now, and fabs keeps the size positive
      // whichever way its axes run. Corners at (100, 50) and (300, 170) give 200 + 30 by 120 + 30,
      // a hole of 230 by 150.
      size = Platform::Vector2{std::fabs(lb.x - la.x) + 30, std::fabs(lb.y - la.y) + 30};
    }
  }
  TipWithHint* tip = f.Tip(TF::TipOfLockMechanic);
  if (!tip) return f.Nothing(action);
  // Reads the area's position anew on every call, so a moved area gives a moved spot.
  auto spot = [handle, overlayOf]() -> std::optional<Platform::Vector3> {
    Platform::SceneObject* o = handle.get();
    return o ? overlayOf(o->transform().position()) : std::nullopt;
  };
  return std::make_shared<ShowTipOfMechanicAnimation>(Platform::SceneObject::HandleOf(tip), f.manager(), spot, places.touches,
                                                      size);
}

const TipSteps::Registration kLockTipsRules(MechanicActionTypes::SHOW_LOCK_MECHANIC_RULES, LockTipsRules);
const TipSteps::Registration kLockTipsHide(MechanicActionTypes::HIDE_LOCK_MECHANIC_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(LockTips)
