/*
 * Flies a batch of particles such as coins or stars from a drop position to a target and tells the
 * game when they arrive. A view owns the particle system, the force field and the trigger
 * collider, while an animation drives the view: it aims it, waits out an optional delay, switches
 * its object on and listens to it. Two signals come back: particles entering the collider, and the
 * end of the view's run time. FlyingPointsViews builds views from a table of templates and reuses
 * them by name, because destroying a view only switches it off and hands it back. An animation
 * therefore drops its handle as soon as it has destroyed the view.
 */
#include "round/animation/FlyingPoints.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/BoxCollider2D.h"

namespace Tillbrook::Game {

// ---- the view --------------------------------------------------------------------------------------

void BaseFlyingPoints::SetParts(Platform::ParticleSystem* particles, Platform::ForceField* field,
                                Platform::BoxCollider2D* collider, Platform::SceneObject* startContainer) {
  particles_ = Platform::SceneObject::HandleOf(particles);
  field_ = Platform::SceneObject::HandleOf(field);
  collider_ = Platform::SceneObject::HandleOf(collider);
  startContainer_ = startContainer ? startContainer->handle() : Platform::Handle<Platform::SceneObject>();
}

void BaseFlyingPoints::SetTargetPosition(Platform::Vector3 world) {
  if (auto* f = field_.get()) f->SetTargetPosition(world);
}

// Without a live force field this gives a default vector, which a caller cannot tell from a real
// target there.
Platform::Vector3 BaseFlyingPoints::TargetPosition() const {
  const auto* f = field_.get();
  return f ? f->target() : Platform::Vector3();
}

// The size is ignored: whatever is passed, the call just switches the collider off and on again.
void BaseFlyingPoints::SetSizeDelta(Platform::Vector2 size) {
  (void)size;
  if (auto* c = collider_.get()) {
    c->SetEnabled(false);
    c->SetEnabled(true);
  }
}

void BaseFlyingPoints::Show() {
  if (auto* p = particles_.get()) p->SetEnabled(true);
}

void BaseFlyingPoints::Hide() {
  if (auto* p = particles_.get()) p->Stop(true);
}

// Switching the object on is what starts the run clock, so a reused view counts from zero again.
void BaseFlyingPoints::OnEnable() {
  EventableAnimation::OnEnable();
  elapsed_ = 0;
  running_ = true;
}

// The target is followed on every update, even after the run has ended, until followTarget is
// cleared. The completion label is sent once per enabling.
void BaseFlyingPoints::Update() {
  EventableAnimation::Update();
  if (followTarget) {
    SetSizeDelta({0, 0});
    SetTargetPosition(followTarget());
  }
  if (!running_) return;
  // With no current engine the time stands still, so the run never ends by itself.
  elapsed_ += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f;
  if (elapsed_ < runDuration) return;
  // Cleared before the event, because a handler may destroy the view and send it back to the pool
  // from inside the call.
  running_ = false;
  OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED);
}

// One report raises OnTrigger once, however many particles are in entered_, so listeners that
// count calls can end up below the number of items.
void BaseFlyingPoints::OnParticleTrigger(Platform::ParticleSystem& system) {
  system.GetTriggerParticles(Platform::TriggerEventType::Enter, entered_);
  OnTrigger.Invoke();
}

// The clock stays stopped until OnEnable, so the time spent waiting for a start delay is not
// counted.
void BaseFlyingPoints::OnTakenFromPool() {
  running_ = false;
  elapsed_ = 0;
}

// Ends the use of the view, not its life: particles, listeners and target following are cleared so
// that nothing leaks into the next use. Each call hands the view back once more, so an owner must
// call it once per use.
void BaseFlyingPoints::Destroy() {
  EventableAnimation::Destroy();
  OnTrigger.Clear();
  followTarget = nullptr;
  running_ = false;
  if (auto* p = particles_.get()) {
    p->Stop(true);
    p->Clear();
  }
  if (HasOwner() && gameObject().IsAlive()) gameObject().SetActive(false);
  // Calls a local copy, so the function stays valid even if the member is changed during the call.
  if (auto back = returnToPool) back(this);
}

// Emits n single items one interval apart, squeezing the interval when they would overrun
// totalDuration. With a repeatInterval of 0.1 and a totalDuration of 1, 20 items would need 2 s,
// so the interval becomes 0.05. The test for n > 0 also guards the division.
void FlyingStars::SetItemsAmount(int16_t itemsAmount) {
  auto* p = GetParticleSystem();
  const int16_t n = Clamp(itemsAmount);
  if (!p) return;
  float interval = config.repeatInterval;
  if (n > 0 && interval * float(n) > config.totalDuration) interval = config.totalDuration / float(n);
  p->SetBursts({Platform::ParticleBurst{0, 1, n, interval}});
  // The run time is only ever raised here, so that the last item emitted still has its full
  // lifetime before the completion label.
  runDuration = std::max(runDuration, float(n) * interval + p->startLifetime);
}

int16_t AmountedFlyingObjects::Clamp(int16_t n) const { return std::clamp<int16_t>(n, 0, kMaxItems); }

// ---- the particle stand-in of the templates ------------------------------------------------------

namespace {

struct TemplateRow {
  const char* name;
  int16_t items;   // a burst of this many items, 0.05 s apart
  float lifetime;  // seconds an item flies at most
  Platform::Color color;
};

// The names are the lookup keys for CreateView and also choose the view class in Build, so a
// renamed row must be changed there too.
constexpr TemplateRow kTemplates[] = {
    {"GameScreenFlyingCoins", 8, 1.6f, {1.0f, 0.84f, 0.2f, 1}},   {"CardFlyingCoins", 5, 1.6f, {1.0f, 0.84f, 0.2f, 1}},
    {"RadevoStreakFlyingCoins", 8, 1.6f, {1.0f, 0.84f, 0.2f, 1}}, {"FlyingCoins", 8, 1.6f, {1.0f, 0.84f, 0.2f, 1}},
    {"BombFlyingCoins", 8, 1.6f, {1.0f, 0.84f, 0.2f, 1}},         {"FlyingStars", 3, 2.0f, {1.0f, 0.95f, 0.5f, 1}},
    {"LevelMapFlyingStars", 3, 2.0f, {1.0f, 0.95f, 0.5f, 1}},
};

// Hands the trigger reports of a particle system on a child object to the view.
class TriggerRelay : public Platform::Component, public Platform::ParticleTriggerReceiver {
 public:
  std::string ClassName() const override { return "TriggerRelay"; }
  void OnParticleTrigger(Platform::ParticleSystem& system) override {
    // The handle is checked on each report, so reports that come after the view has gone are
    // dropped.
    if (auto* v = view.get()) v->OnParticleTrigger(system);
  }
  Platform::Handle<BaseFlyingPoints> view;
};

const TemplateRow* RowOf(const std::string& name) {
  for (const auto& r : kTemplates)
    if (name == r.name) return &r;
  return nullptr;
}

// Returns a borrowed pointer; the object itself is owned through `root`, which the caller must
// keep. The root is switched off before the parts are added, so the particles, set to play on
// awake, wait until an animation activates it.
BaseFlyingPoints* Build(const TemplateRow& row, Platform::SceneObject* parent, std::shared_ptr<Platform::SceneObject>& root) {
  root = Platform::SceneObject::Create(row.name, parent);
  root->SetActive(false);
  // Copied to a std::string so that the comparisons below compare text and not pointers. Names
  // without a branch of their own become FlyingCoins.
  const std::string name = row.name;
  BaseFlyingPoints* view = nullptr;
  if (name == "FlyingStars")
    view = root->AddComponent<FlyingStars>();
  else if (name == "LevelMapFlyingStars")
    view = root->AddComponent<AmountedFlyingObjects>();
  else if (name == "CardFlyingCoins")
    view = root->AddComponent<CardFlyingCoins>();
  else
    view = root->AddComponent<FlyingCoins>();
  auto start = Platform::SceneObject::Create("CoinsStartContainer", root.get());
  auto* particles = start->AddComponent<Platform::ParticleSystem>();
  particles->playOnAwake = true;
  particles->duration = 0.05f * float(row.items) + 0.1f;
  particles->startLifetime = row.lifetime;
  particles->startSpeed = 3;
  particles->startSize = 0.25f;
  particles->startColor = row.color;
  particles->spreadRadius = 0.2f;
  particles->SetBursts({Platform::ParticleBurst{0, 1, row.items, 0.05f}});
  auto target = Platform::SceneObject::Create("Target", root.get());
  auto* field = target->AddComponent<Platform::ForceField>();
  field->strength = 5;
  field->speed = 9;
  auto* collider = target->AddComponent<Platform::BoxCollider2D>();
  collider->SetIsTrigger(true);
  collider->SetSize({0.6f, 0.6f});
  particles->AddForceField(field);
  particles->AddTriggerCollider(collider);
  // The trigger reports reach the components of the particle system's object.
  start->AddComponent<TriggerRelay>()->view = Platform::SceneObject::HandleOf(view);
  view->SetParts(particles, field, collider, start.get());
  // Emission time plus the flight of the last item: for 8 coins 0.05 * 8 + 0.1 + 1.6 = 2.1 s.
  view->runDuration = particles->duration + row.lifetime;
  return view;
}

}  // namespace

FlyingPointsViews::~FlyingPointsViews() {
  for (auto& e : pool_)
    if (auto* v = e.view.get()) v->returnToPool = nullptr;
}

bool FlyingPointsViews::Knows(const std::string& name) { return RowOf(name) != nullptr; }

// Prefers a pooled view of the same name and builds one only when there is none. Null means the
// name has no template. A pooled view keeps its old parent when `parent` is null.
BaseFlyingPoints* FlyingPointsViews::CreateView(const std::string& name, Platform::SceneObject* parent) {
  for (auto it = pool_.begin(); it != pool_.end(); ++it) {
    if (it->name != name) continue;
    BaseFlyingPoints* view = it->view.get();
    pool_.erase(it);
    // The entry of a dead view is already erased, which makes `it` invalid, so the loop has to end
    // here and a new view is built.
    if (!view) break;
    if (parent) view->gameObject().SetParent(parent, false);
    view->OnTakenFromPool();
    return view;
  }
  const TemplateRow* row = RowOf(name);
  if (!row) return nullptr;
  std::shared_ptr<Platform::SceneObject> root;
  BaseFlyingPoints* view = Build(*row, parent, root);
  made_.push_back(root);
  // Set once when the view is built; Destroy leaves it in place, so it serves every later reuse as
  // well.
  view->returnToPool = [this, name](BaseFlyingPoints* v) { pool_.push_back({name, Platform::SceneObject::HandleOf(v)}); };
  return view;
}

// ---- the animations ----------------------------------------------------------------------------

Platform::Vector3 BaseFlyingPointsAnimation::Data::WorldDropPosition() const {
  if (auto* t = worldDropPositionTransform.get()) return t->transform().position();
  return worldDropPosition;
}

// The provider wins over the transform, and the transform over the fixed position.
Platform::Vector3 BaseFlyingPointsAnimation::Data::WorldTargetPosition() const {
  if (worldTargetPositionProvider) return worldTargetPositionProvider();
  if (auto* t = worldTargetPositionTransform.get()) return t->transform().position();
  return worldTargetPosition;
}

BaseFlyingPointsAnimation::BaseFlyingPointsAnimation(Data data, Platform::Handle<BaseFlyingPoints> view, RoutineHostHandle host,
                                                     bool dynamicTarget)
    : data_(std::move(data)), view_(std::move(view)), host_(std::move(host)), dynamicTarget_(dynamicTarget) {}

BaseFlyingPointsAnimation::~BaseFlyingPointsAnimation() {
  delayRoutine_.Stop();
  StopListening();
}

void BaseFlyingPointsAnimation::Aim() {
  if (auto* v = view_.get()) {
    v->SetSizeDelta({0, 0});
    v->SetTargetPosition(data_.WorldTargetPosition());
  }
}

// Without a view there is nothing to wait for, so the animation completes at once and a queue
// behind it is not held up.
void BaseFlyingPointsAnimation::OnInitialStart() {
  BaseFlyingPoints* v = view_.get();
  if (!v) {
    OnCompleted();
    return;
  }
  Aim();
  if (dynamicTarget_) {
    // The lambda points into this animation's own data, so StopListening must clear followTarget
    // before the animation goes.
    Data* d = &data_;
    v->followTarget = [d] { return d->WorldTargetPosition(); };
  }
  // Switched off first so that the activation in StartView is a real change and restarts the
  // view's clock.
  v->gameObject().SetActive(false);
  if (data_.delay > 0) {
    delayRoutine_ = StartOnHost(host_, Delay());
    // If the host could not run the routine, control falls through and the view starts without the
    // delay.
    if (delayRoutine_.IsRunning()) return;
  }
  StartView();
}

Platform::Routine BaseFlyingPointsAnimation::Delay() {
  co_await Platform::Seconds{data_.delay};
  StartView();
}

void BaseFlyingPointsAnimation::StartView() {
  if (IsDestroyed()) return;
  if (data_.startCallback) data_.startCallback();
  // Looked up only after the start callback, which may itself have destroyed the view.
  BaseFlyingPoints* v = view_.get();
  if (!v) {
    OnCompleted();
    return;
  }
  if (auto* start = v->coinsStartContainer()) start->transform().SetPosition(data_.WorldDropPosition());
  v->gameObject().SetActive(true);
  v->SetSizeDelta({0, 0});
  // The view can outlive this animation, so its handlers hold a weak reference; locking it also
  // keeps the animation alive while a handler runs.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  labelHandler_ = v->onGotEvent().Add([weak, this](IEventable*, LabelsOfAnimation label) {
    auto self = weak.lock();
    if (!self || IsDestroyed() || label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
    // Arrivals still missing are settled before completion, so their callbacks come first.
    TimeAnimationIsOver();
    OnCompleted();
  });
  triggerHandler_ = v->OnTrigger.Add([weak, this] {
    auto self = weak.lock();
    if (self && !IsDestroyed()) OnParticleTrigger();
  });
  v->Show();
  DialogSounds::Play(v->spawnSoundKey);
}

// Unsubscribes on the first report, so this version passes on a single arrival.
void BaseFlyingPointsAnimation::OnParticleTrigger() {
  if (auto* v = view_.get()) v->OnTrigger.Remove(triggerHandler_);
  triggerHandler_ = 0;
  OnTargetDestination(false);
}

void BaseFlyingPointsAnimation::PlayDestinationSound() {
  if (auto* v = view_.get()) DialogSounds::Play(v->targetSoundKey);
}

// Can be called repeatedly: the ids return to 0, which stands for no subscription. The teardown
// paths and the destructor all rely on that.
void BaseFlyingPointsAnimation::StopListening() {
  if (auto* v = view_.get()) {
    if (labelHandler_) v->onGotEvent().Remove(labelHandler_);
    if (triggerHandler_) v->OnTrigger.Remove(triggerHandler_);
    v->followTarget = nullptr;
  }
  labelHandler_ = triggerHandler_ = 0;
}

void BaseFlyingPointsAnimation::DestroyParticles() {
  StopListening();
  if (auto* v = view_.get()) v->Destroy();
  // Dropping the handle keeps a later teardown from destroying the view again, when it may already
  // serve another animation.
  view_ = {};
}

void BaseFlyingPointsAnimation::DoDestroy() {
  delayRoutine_.Stop();
  if (destroyParticlesWithAnimation_) DestroyParticles();
  StopListening();
  if (auto* v = view_.get()) v->Destroy();
  view_ = {};
  BaseAnimation::DoDestroy();
}

void SingleArrivalFlyingAnimation::OnTargetDestination(bool) {
  if (arrived_) return;
  // Set before the callbacks run, so a report raised from inside them is ignored too.
  arrived_ = true;
  Arrived();
}

void SingleArrivalFlyingAnimation::Arrived() {
  if (data_.collisionCallback) data_.collisionCallback();
  PlayDestinationSound();
}

void FlyingCoinsAnimation::Arrived() {
  // The coin display is updated before the collision callback and the sound.
  if (updateCoinsView_) updateCoinsView_();
  SingleArrivalFlyingAnimation::Arrived();
}

FlyingStarsAnimation::FlyingStarsAnimation(Data data, int32_t stars, Platform::Handle<BaseFlyingPoints> view,
                                           RoutineHostHandle host, bool autoDestroy)
    : BaseFlyingPointsAnimation(std::move(data), std::move(view), std::move(host), false),
      stars_(stars),
      autoDestroy_(autoDestroy) {
  if (autoDestroy_)
    OnCompletedCallback.Add([](BaseAnimation* self) {
      // A queue that runs it may have destroyed it already inside the same completion: harmless.
      if (self) self->Destroy();
    });
}

void FlyingStarsAnimation::OnInitialStart() {
  // Must come before the base start, which may activate the particles at once. The clamp keeps the
  // narrowing in range: 40000 stars would otherwise wrap to -25536.
  if (auto* v = view_.get()) v->SetItemsAmount(static_cast<int16_t>(std::clamp(stars_, 0, 32767)));
  BaseFlyingPointsAnimation::OnInitialStart();
}

void FlyingStarsAnimation::OnTargetDestination(bool) {
  ++counter_;
  // Reports beyond the number of stars are ignored, so the sound and the callback run at most
  // stars_ times.
  if (counter_ > stars_) return;
  PlayDestinationSound();
  if (data_.collisionCallback) data_.collisionCallback();
}

// Makes up for stars that never reported: with 3 stars and 1 report it runs two more arrivals, so
// the collision callback has run 3 times in all.
void FlyingStarsAnimation::TimeAnimationIsOver() {
  while (counter_ < stars_) OnTargetDestination(false);
}

LevelMapFlyingpointsAnimation::LevelMapFlyingpointsAnimation(Data data, Platform::Handle<BaseFlyingPoints> view,
                                                             RoutineHostHandle host, std::function<void()> lockTouch,
                                                             std::function<void()> unlockTouch,
                                                             std::function<void()> onCompleteCallback)
    : BaseFlyingPointsAnimation(static_cast<BaseFlyingPointsAnimation::Data>(data), std::move(view), std::move(host), false),
      points_(data.points),
      lockTouch_(std::move(lockTouch)),
      unlockTouch_(std::move(unlockTouch)),
      onCompleteCallback_(std::move(onCompleteCallback)) {}

void LevelMapFlyingpointsAnimation::OnInitialStart() {
  destroyParticlesWithAnimation_ = false;
  if (auto* v = view_.get()) v->SetItemsAmount(static_cast<int16_t>(std::clamp(points_, 0, 32767)));
  if (lockTouch_) {
    lockTouch_();
    // Remembered so that Unlock releases only a lock that was really taken.
    locked_ = true;
  }
  BaseFlyingPointsAnimation::OnInitialStart();
}

// Counts one point per call. A real arrival plays the sound and the collision callback, a
// timed-out one only the timeout callback, and the call that reaches points_ completes the
// animation.
void LevelMapFlyingpointsAnimation::OnTargetDestination(bool timeout) {
  ++counter_;
  if (counter_ > points_) return;
  if (!timeout) {
    PlayDestinationSound();
    if (data_.collisionCallback) data_.collisionCallback();
  } else if (data_.timeoutCallback) {
    data_.timeoutCallback();
  }
  if (counter_ != points_) return;
  // Started before OnCompleted, because completion may destroy the animation and its teardown has
  // to find this routine in order to stop it.
  later_ = StartOnHost(host_, DestroyParticlesLater());
  // Read before OnCompleted changes the state, so the completion callback does not run for an
  // animation that was already complete.
  const bool first = !Completed();
  OnCompleted();
  if (first && onCompleteCallback_) onCompleteCallback_();
}

// With 5 points and 3 arrivals this makes two timed-out calls, and the second one completes the
// animation.
void LevelMapFlyingpointsAnimation::TimeAnimationIsOver() {
  while (counter_ < points_) OnTargetDestination(true);
}

Platform::Routine LevelMapFlyingpointsAnimation::DestroyParticlesLater() {
  co_await Platform::Seconds{2.0f};
  DestroyParticles();
}

// Releases the lock at most once, though both Stop and DoDestroy come here; the flag is cleared
// first, so a callback that leads back here does nothing.
void LevelMapFlyingpointsAnimation::Unlock() {
  if (!locked_) return;
  locked_ = false;
  if (unlockTouch_) unlockTouch_();
}

void LevelMapFlyingpointsAnimation::Stop() {
  BaseFlyingPointsAnimation::Stop();
  Unlock();
}

// The waiting routine uses this object, so it must not outlive it, even when DoDestroy was never
// run.
LevelMapFlyingpointsAnimation::~LevelMapFlyingpointsAnimation() { later_.Stop(); }

void LevelMapFlyingpointsAnimation::DoDestroy() {
  later_.Stop();
  Unlock();
  BaseFlyingPointsAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
