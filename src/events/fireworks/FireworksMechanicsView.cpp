/*
 * Draws the fireworks box and the flights out of it, and ties both to the two action types that
 * ask for them. The registrations at the end turn an action into a step; the step calls the view,
 * and the view starts a per-frame routine that calls back when it is done. That callback completes
 * the step, so where a routine cannot run or there is nothing to draw, the code calls back
 * directly instead. The box must appear before a launch, because it fills the list that launches
 * index into. Scene objects are held through handles and looked up again at each use, since they
 * can vanish between frames.
 */
#include "events/fireworks/FireworksMechanicsView.h"

#include <algorithm>
#include <cmath>

#include "core/KeepUnit.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/MechanicsAnimationFactory.h"
#include "round/mechanics/MechanicShapes.h"
#include "round/mechanics/MechanicsFactory.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

namespace {
using Platform::Color;
using Platform::SceneObject;
using Platform::SpriteShape;
using Platform::Vector2;
using Platform::Vector3;

constexpr Color kFireworksMechanicsViewRocketLit{0.93f, 0.27f, 0.22f, 1};
constexpr Color kBoxColour{0.55f, 0.32f, 0.16f, 1};
constexpr Color kSpark{1.0f, 0.85f, 0.25f, 1};
constexpr Color kTip{0.98f, 0.92f, 0.8f, 1};
// The crate sits at this order, rocket bodies one above it, tips and flames two above and sparks
// four above, so a burst covers the rockets beside it.
constexpr int kFireworksMechanicsViewOrder = Layers::kTopOverlayOrder + 10;
// Together with the burst below, a launch keeps its step busy for about 0.45 + 0.25 = 0.7 seconds.
constexpr float kFlySeconds = 0.45f;
constexpr float kBurstSeconds = 0.25f;
constexpr float kBoxSeconds = 0.35f;
constexpr float kFireworksMechanicsViewPi = 3.14159265f;

// Without a current engine a fixed sixtieth of a second is used, so the timed loops still advance
// and end.
float FrameDelta() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60.0f; }

// Starts the routine on the card animations' host; an empty handle when it cannot run, and the
// caller then finishes at once (a callback that never comes would hold the level).
Platform::RoutineHandle Run(Platform::Routine routine) {
  return StartOnHost(CardAnimationConfigs::Routines(), std::move(routine));
}

}  // namespace

// ---- one firework ---------------------------------------------------------------------------------

const char* FireworksView::GetSegmentAnimation(float x, float y, float /*z*/) {
  // Bit 1 means below the middle and bit 0 means right of it, which fixes the order of the table
  // below. For example, (-1, -2) gives 2 + 0 = 2, FLY_LEFT_DOWN. Zero counts as top and right, so
  // (0, 0) gives 1, FLY_RIGHT_TOP.
  const int key = (y < 0 ? 2 : 0) + (x >= 0 ? 1 : 0);
  static constexpr const char* kClips[] = {FLY_LEFT_TOP, FLY_RIGHT_TOP, FLY_LEFT_DOWN, FLY_RIGHT_DOWN};
  return kClips[key];
}

void FireworksView::SetVisibility(bool visible) {
  if (SceneObject* content = _content.get()) content->SetActive(visible);
}

bool FireworksView::IsVisible() const {
  const SceneObject* content = _content.get();
  return content && content->activeSelf();
}

void FireworksView::PlayFly(float x, float y, float z, std::function<void()> callback) {
  clip_ = GetSegmentAnimation(x, y, z);
  if (SceneObject* flame = _flame.get()) flame->SetActive(true);
  SceneObject* self = fireworkTransform.get();
  routine_.Stop();
  // The routine gets its own copy of the callback, so the fallback below still has one to call.
  // Fly waits for a frame before it can finish; if it could finish at once, the callback would run
  // here a second time.
  if (self) routine_ = Run(Fly(self->transform().position(), Vector3(x, y, z), callback));
  if (!routine_.IsRunning()) {
    if (self) self->transform().SetPosition(Vector3(x, y, z));
    if (callback) callback();
  }
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references would dangle after the first wait.
Platform::Routine FireworksView::Fly(Vector3 from, Vector3 to, std::function<void()> callback) {
  const Vector3 d(to.x - from.x, to.y - from.y, 0);
  // With x passed first, the angle is measured from straight up towards the right, matching a
  // rocket drawn pointing up. An offset of (3, 3) gives 45 and (3, 0) gives 90; the sign is
  // flipped below because positive z turns anticlockwise.
  const float angle = std::atan2(d.x, d.y) * 180.0f / kFireworksMechanicsViewPi;
  if (SceneObject* r = fireworkTransform.get()) r->transform().SetLocalEulerAngles(Vector3(0, 0, -angle));
  float t = 0;
  while (t < kFlySeconds) {
    co_await Platform::NextFrame{};
    t += FrameDelta();
    // Capped at 1 so that a long last frame ends on the card and not past it. Flying from (0, -2)
    // to (2, 2), k = 0.5 gives x = 1 and y = -2 + 2 + 0.8 = 0.8; at k = 1 the lift is back to
    // practically zero.
    const float k = std::min(1.0f, t / kFlySeconds);
    // A rising arc: the firework climbs above the straight line and comes down on the card.
    const float lift = 0.8f * std::sin(k * kFireworksMechanicsViewPi);
    if (SceneObject* r = fireworkTransform.get())
      r->transform().SetPosition(Vector3(from.x + d.x * k, from.y + d.y * k + lift, to.z));
  }
  // Keep this last: the landing callback goes on to PlayExplode, which stops and replaces routine_
  // while this routine is still in its final statement.
  if (callback) callback();
}

void FireworksView::PlayExplode(std::function<void()> callback) {
  clip_ = EXPLODE;
  routine_.Stop();
  if (SceneObject* flame = _flame.get()) flame->SetActive(false);
  // The flight left the whole firework tilted, and the burst is its child, so the tilt is cleared
  // before the sparks show.
  if (SceneObject* r = fireworkTransform.get()) r->transform().SetLocalEulerAngles(Vector3());
  // This hides only the rocket's content. The burst is a sibling of that content, so it can be
  // shown while the rocket is gone.
  SetVisibility(false);
  if (SceneObject* burst = _burst.get()) burst->SetActive(true);
  routine_ = Run(Burst(callback));
  if (!routine_.IsRunning()) {
    if (SceneObject* burst = _burst.get()) burst->SetActive(false);
    if (callback) callback();
  }
}

Platform::Routine FireworksView::Burst(std::function<void()> callback) {
  float t = 0;
  while (t < kBurstSeconds) {
    co_await Platform::NextFrame{};
    t += FrameDelta();
    // The ring of sparks grows from scale 1 to 6; halfway, at 0.125 seconds, it is 1 + 5 * 0.5 =
    // 3.5.
    const float s = 1.0f + 5.0f * std::min(1.0f, t / kBurstSeconds);
    if (SceneObject* burst = _burst.get()) burst->transform().SetLocalScale(Vector3(s, s, 1));
  }
  if (SceneObject* burst = _burst.get()) burst->SetActive(false);
  if (callback) callback();
}

// ---- the box --------------------------------------------------------------------------------------

std::shared_ptr<SceneObject> FireworksMechanicsView::Create(SceneObject* parent) {
  auto object = SceneObject::Create(kTemplateName, parent);
  object->AddComponent<FireworksMechanicsView>();
  return object;
}

// Null when there is no model or it is of another type. The context belongs to the model, so
// callers use the pointer at once and do not store it.
const MechanicsRoundContext* FireworksMechanicsView::Context() const {
  const auto* model = dynamic_cast<const FireworksMechanicModel*>(model_.get());
  return model ? &model->RoundContext() : nullptr;
}

void FireworksMechanicsView::ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) {
  // There is nothing to prepare at this point, but the caller still has to hear that it is done.
  if (onCompleted) onCompleted();
}

void FireworksMechanicsView::ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) {
  // The count is copied here, so this has to run before AppearBox; with the initial 0 the box
  // would come up with its fireworks hidden.
  if (const auto* model = dynamic_cast<const FireworksMechanicModel*>(model_.get())) _fireworksAmount = model->fireworksAmount;
  if (onCompleted) onCompleted();
}

// Under the field's lowest card, in the middle.
Vector3 FireworksMechanicsView::BoxPlace() const {
  float lowest = 0;
  bool any = false;
  if (const auto* context = Context(); context && context->cardStorage)
    for (const auto& card : context->cardStorage->GetCards(TypesOfCardPlaces::FIELD))
      if (card) {
        // The first card sets the value instead of being compared with the initial 0. With cards
        // at 1.2 and 0.4 the lowest is 0.4 and the box goes to -0.7; with no cards it goes to
        // -2.5.
        lowest = any ? std::min(lowest, card->WorldPosition().y) : card->WorldPosition().y;
        any = true;
      }
  return Vector3(0, any ? lowest - 1.1f : -2.5f, 0);
}

void FireworksMechanicsView::BuildBox() {
  // A repeated build replaces the earlier box, and the handles to its fireworks are dropped with
  // it.
  if (SceneObject* old = box_.get()) SceneObject::Destroy(old);
  _fireworks.clear();
  const auto* context = Context();
  SceneObject* parent = context && context->layers ? context->layers->topOverlay.get() : nullptr;
  auto box = SceneObject::Create(kBox, parent ? parent : &gameObject());
  box->transform().SetPosition(BoxPlace());
  box_ = box->handle();
  MechanicShapes::AddShape(*box, "Crate", SpriteShape::RoundedRectangle, Vector2(1.5f, 0.55f), kBoxColour,
                           kFireworksMechanicsViewOrder);
  // The full number is built whatever the player holds, and AppearBox hides the surplus. A
  // position in the list therefore equals the firework's number in the launch data. The local x
  // places are -0.4, 0 and 0.4.
  for (int i = 0; i < FireworksMechanicModel::kMaxFireworks; ++i) {
    auto firework = SceneObject::Create("Firework" + std::to_string(i), box.get());
    firework->transform().SetLocalPosition(Vector3(-0.4f + 0.4f * static_cast<float>(i), 0.35f, 0));
    auto* view = firework->AddComponent<FireworksView>();
    // The component moves the object it sits on, so the content and the burst travel together and
    // the burst opens at the landing point.
    view->fireworkTransform = firework->handle();
    auto content = SceneObject::Create("Content", firework.get());
    auto* body = MechanicShapes::AddShape(*content, "Body", SpriteShape::RoundedRectangle, Vector2(0.18f, 0.55f),
                                          kFireworksMechanicsViewRocketLit, kFireworksMechanicsViewOrder + 1);
    MechanicShapes::AddShape(body->gameObject(), "Tip", SpriteShape::TriangleUp, Vector2(0.22f, 0.2f), kTip,
                             kFireworksMechanicsViewOrder + 2, Vector3(0, 0.36f, 0));
    // Lit only while it flies.
    auto* flame = MechanicShapes::AddShape(*content, "Flame", SpriteShape::TriangleDown, Vector2(0.16f, 0.22f), kSpark,
                                           kFireworksMechanicsViewOrder + 2, Vector3(0, -0.34f, 0));
    flame->gameObject().SetActive(false);
    view->_flame = flame->gameObject().handle();
    view->_content = content->handle();
    auto burst = SceneObject::Create("Burst", firework.get());
    for (int k = 0; k < 8; ++k) {
      // Eight sparks stand 45 degrees apart on a circle of radius 0.1; k = 2 lies at 90 degrees,
      // straight above the centre.
      const float a = static_cast<float>(k) * kFireworksMechanicsViewPi / 4.0f;
      MechanicShapes::AddShape(*burst, "Spark", SpriteShape::Diamond, Vector2(0.16f, 0.16f), kSpark,
                               kFireworksMechanicsViewOrder + 4, Vector3(0.1f * std::cos(a), 0.1f * std::sin(a), 0));
    }
    burst->SetActive(false);
    view->_burst = burst->handle();
    _fireworks.push_back(Platform::SceneObject::HandleOf(view));
  }
}

void FireworksMechanicsView::AppearBox(std::function<void()> onCompleted) {
  BuildBox();
  for (size_t i = 0; i < _fireworks.size(); ++i)
    if (FireworksView* firework = _fireworks[i].get()) firework->SetVisibility(static_cast<int32_t>(i) < _fireworksAmount);
  boxClip_ = BOX_APPEAR;
  routine_.Stop();
  // Shrunk before the routine's first frame so the box is not seen at full size first. The value
  // has to match the scale that Appear starts from.
  if (SceneObject* box = box_.get()) box->transform().SetLocalScale(Vector3(0.2f, 0.2f, 1));
  routine_ = Run(Appear(onCompleted));
  if (!routine_.IsRunning()) {
    if (SceneObject* box = box_.get()) box->transform().SetLocalScale(Vector3(1, 1, 1));
    if (onCompleted) onCompleted();
  }
}

Platform::Routine FireworksMechanicsView::Appear(std::function<void()> onCompleted) {
  float t = 0;
  while (t < kBoxSeconds) {
    co_await Platform::NextFrame{};
    t += FrameDelta();
    if (SceneObject* box = box_.get()) {
      // Grows from 0.2 to exactly 1; half the time gives 0.2 + 0.8 * 0.5 = 0.6.
      const float s = 0.2f + 0.8f * std::min(1.0f, t / kBoxSeconds);
      box->transform().SetLocalScale(Vector3(s, s, 1));
    }
  }
  if (onCompleted) onCompleted();
}

void FireworksMechanicsView::LaunchFireworkToCard(const FireworksLaunchActionModel& model, std::function<void()> onCompleted) {
  // A negative number is raised to 0 before the unsigned conversion and so means the first
  // firework. A number past the end finds none, and the launch then completes at once without a
  // flight.
  const auto index = static_cast<size_t>(std::max(0, model.fireworksCount));
  FireworksView* firework = index < _fireworks.size() ? _fireworks[index].get() : nullptr;
  if (!firework || !model.card || !model.card->Model()) {
    if (onCompleted) onCompleted();
    return;
  }
  DialogSounds::Play(SoundKey::Streak);
  // The target is read once, at launch; a card that moves afterwards does not bend the flight.
  const Vector3 to = model.card->Model()->GetDefaultPosition();
  // Its own place in the box stays behind: the firework leaves from there.
  firework->SetVisibility(true);
  // The arrival callback holds a handle and not the raw pointer, because the firework may be
  // destroyed in flight. In that case the burst is skipped but completion is still passed on.
  const auto handle = Platform::SceneObject::HandleOf(firework);
  firework->PlayFly(to.x, to.y, to.z, [handle, onCompleted] {
    DialogSounds::Play(SoundKey::WinFireworks);
    if (FireworksView* f = handle.get())
      f->PlayExplode(onCompleted);
    else if (onCompleted)
      onCompleted();
  });
}

void FireworksMechanicsView::Destroy() {
  routine_.Stop();
  // The fireworks' own routines are stopped before the box, their parent, is destroyed, so none
  // goes on to call back afterwards.
  for (const auto& f : _fireworks)
    if (FireworksView* firework = f.get()) firework->OnDestroy();
  _fireworks.clear();
  if (SceneObject* box = box_.get()) SceneObject::Destroy(box);
  // With the handle emptied, a later OnDestroy finds no box to destroy.
  box_ = {};
  BaseMechanicsView::Destroy();
}

void FireworksMechanicsView::OnDestroy() {
  // The box hangs under the top overlay, which outlives the level's views.
  routine_.Stop();
  if (SceneObject* box = box_.get()) SceneObject::Destroy(box);
}

// ---- the two steps --------------------------------------------------------------------------------

namespace {
// The view may call back after the queue has let go of the step: only a live step completes.
std::function<void()> CompleteLater(BaseAnimation& step) {
  // This relies on the step being owned by a shared pointer, as the registrations below create it;
  // otherwise the weak pointer would be empty and the step would not complete. Holding it weakly
  // also keeps a waiting view from prolonging the step's life.
  std::weak_ptr<BaseAnimation> weak = step.weak_from_this();
  return [weak] {
    if (auto self = weak.lock(); self && !self->IsDestroyed()) self->OnCompleted();
  };
}
}  // namespace

void FireworksShowBoxAnimation::OnInitialStart() {
  // The level's fireworks are reported once, whether or not the box is drawn.
  if (auto shown = std::move(data_.onShown)) shown();
  FireworksMechanicsView* view = view_.get();
  if (!view || view->IsViewDestroyed()) {
    OnCompleted();
    return;
  }
  view->AppearBox(CompleteLater(*this));
}

void FireworksLaunchToCardAnimation::OnInitialStart() {
  FireworksMechanicsView* view = view_.get();
  if (!view || view->IsViewDestroyed()) {
    OnCompleted();
    return;
  }
  view->LaunchFireworkToCard(model_, CompleteLater(*this));
}

namespace {
// These namespace-scope objects register themselves during static initialization, so they take
// effect only if this unit is linked into the program.
const MechanicsFactory::ViewRegistration kView(FireworksMechanicsView::kTemplateName, &FireworksMechanicsView::Create);

Platform::Handle<FireworksMechanicsView> AsFireworksView(BaseMechanicsView* view) {
  // A view of another kind casts to null.
  return Platform::SceneObject::HandleOf(dynamic_cast<FireworksMechanicsView*>(view));
}

const MechanicsAnimationFactory::ViewStepRegistration kBoxStep(MechanicActionTypes::FIREWORKS_SHOW_BOX, Mechanics::FIREWORKS,
                                                               [](BaseMechanicsView* view, const BaseAction::ActionPtr& action) {
                                                                 const auto* data = action->DataAs<FireworksShowBoxData>();
                                                                 return std::make_shared<FireworksShowBoxAnimation>(
                                                                     AsFireworksView(view),
                                                                     data ? *data : FireworksShowBoxData{});
                                                               });

const MechanicsAnimationFactory::ViewStepRegistration kLaunchStep(
    MechanicActionTypes::FIREWORKS_LAUNCH_TO_CARD, Mechanics::FIREWORKS,
    [](BaseMechanicsView* view, const BaseAction::ActionPtr& action) -> AnimationPtr {
      const auto* data = action->DataAs<FireworksLaunchActionModel>();
      // Unlike the box, a launch means nothing without its card, so no step is made. The lambda
      // spells out its return type because the two returns have different types.
      if (!data) return nullptr;
      return std::make_shared<FireworksLaunchToCardAnimation>(AsFireworksView(view), *data);
    });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(FireworksMechanicsView)
