/*
 * Builds a sheep from ellipses and moves it between two animations with a chain of timed routines:
 * a delay leads to the active animation, its length is waited out, and idle then starts the next
 * delay. The skeleton player only keeps time; the body is moved by Update, which reads the
 * player's track. OnEnable starts the chain and OnDisable ends it. With the default delays and
 * durations the hops begin about 2, 7.8 and 13.6 seconds after enabling, as long as no tap or view
 * check interferes.
 */
#include "map/harvest/AnimalDecoration.h"

#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Tillbrook::Game {
namespace {

using Platform::SceneObject;
// Height of the hop's peak, reached halfway through the active animation.
constexpr float kHop = 26;
// The hop is an ambient motion of a resting screen: thirty steps a second show it smooth and
// cost half the frames of the full rate.
constexpr double kHopStep = 1.0 / 30;

// One copy shared by all the animals, made on the first call. The lengths given here are what
// OnEnable reads into durations_.
std::shared_ptr<const Platform::SkeletonData> SheepSkeleton() {
  static const auto data = Platform::SkeletonData::Create("Sheep", {{"Idle", 1.2f, {}}, {"Active", 0.8f, {}}});
  return data;
}

// Parts take no raycasts, so that a tap on the wool or the head is left to the root's clear image.
Platform::Image* Part(SceneObject& parent, const char* name, Platform::Vector2 at, Platform::Vector2 size,
                      Platform::Color color) {
  auto object = Platform::UiBuild::Ui(&parent, name, {0.5f, 0.5f}, at, size);
  auto* image = object->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::Ellipse);
  image->SetColor(color);
  image->SetOutline(2, {0.3f, 0.3f, 0.3f, 1});
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

IdleToActiveAnim* IdleToActiveAnim::Create(SceneObject& parent, Platform::Vector2 place,
                                           std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) {
  auto root = SceneObject::Create("Animal", &parent);
  // Kept inactive while it is put together, so that OnEnable does not run before the skeleton
  // data, the callback and body_ are set.
  root->SetActive(false);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0.5f, 0}, {0.5f, 0});
  rect->SetSizeDelta({110, 90});
  rect->SetAnchoredPosition(place);
  // The tap area: the whole animal.
  auto* hit = root->AddComponent<Platform::Image>();
  // Zero alpha: it shows nothing and serves only to catch the tap.
  hit->SetColor({1, 1, 1, 0});
  auto* button = root->AddComponent<Platform::Button>();
  auto* skeleton = root->AddComponent<Platform::SkeletonPlayer>();
  skeleton->drawPlaceholder = false;
  // Its animations only time the hop, which this component draws and asks frames for itself.
  skeleton->timingOnly = true;
  skeleton->SetSkeletonData(SheepSkeleton());
  auto body = SceneObject::Create("Body", root.get());
  auto* bodyRect = body->AddComponent<Platform::RectTransform>();
  bodyRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  bodyRect->SetSizeDelta({110, 90});
  Part(*body, "Wool", {0, 0}, {90, 60}, {0.97f, 0.97f, 0.95f, 1});
  Part(*body, "Head", {48, 12}, {34, 30}, {0.2f, 0.2f, 0.22f, 1});
  Part(*body, "LegBack", {-25, -32}, {12, 18}, {0.2f, 0.2f, 0.22f, 1});
  Part(*body, "LegFront", {25, -32}, {12, 18}, {0.2f, 0.2f, 0.22f, 1});
  auto* self = root->AddComponent<IdleToActiveAnim>();
  self->sendAnalytics = std::move(send);
  self->body_ = body->handle();
  // The handle gives null once the component is gone, so a late click does nothing.
  button->onClick.Add([h = SceneObject::HandleOf(self)] {
    if (IdleToActiveAnim* a = h.get()) a->OnClick();
  });
  root->SetActive(true);
  return self;
}

void IdleToActiveAnim::OnEnable() {
  auto* skeleton = GetComponent<Platform::SkeletonPlayer>();
  if (!skeleton || !skeleton->skeletonData()) return;
  skeleton_ = SceneObject::HandleOf(skeleton);
  // Without a ClickObject of its own the click clip is looked for on the animal itself.
  SceneObject* click = ClickObject.get() ? ClickObject.get() : &gameObject();
  clickAnimation_ = SceneObject::HandleOf(click->GetComponent<Platform::ClipPlayer>());
  durations_.clear();
  for (const auto& a : skeleton->skeletonData()->animations()) durations_[a.name] = a.duration;
  // The zero check keeps a second source from being added while one is still registered.
  if (Platform::Engine::HasCurrent() && wake_ == 0)
    wake_ = Platform::Engine::Current().AddWakeSource([this] { return Hopping() ? kHopStep : Platform::Engine::kNever; },
                                                      "a hopping animal");
  StartOwn(StartDelayRoutine(StartDelay));
}

// The wake source captures this, so it has to go when the component stops. Zeroing the id lets the
// next OnEnable add a new one.
void IdleToActiveAnim::OnDisable() {
  routine_.Stop();
  if (wake_ != 0 && Platform::Engine::HasCurrent()) Platform::Engine::Current().RemoveWakeSource(wake_);
  wake_ = 0;
}

// Asked by both the wake source and Update, so frames are requested for just as long as the body
// moves. The duration check also guards the division in Update.
bool IdleToActiveAnim::Hopping() const {
  const Platform::SkeletonPlayer* skeleton = skeleton_.get();
  const auto entry = skeleton ? skeleton->GetCurrent(0) : nullptr;
  return entry && entry->animation().name == currentActive && entry->duration() > 0 && !entry->IsComplete();
}

// Stopping the earlier routine first keeps a single chain running; two would start hops over each
// other.
void IdleToActiveAnim::StartOwn(Platform::Routine routine) {
  routine_.Stop();
  routine_ = Component::StartRoutine(std::move(routine), "IdleToActiveAnim");
}

Platform::Routine IdleToActiveAnim::StartDelayRoutine(float delay) {
  tapActs_ = true;
  co_await Platform::Seconds{delay};
  // PlayActiveAnimation and StartOwn both stop routine_. Clearing the handle first keeps them from
  // stopping the very routine that is calling them.
  routine_ = Platform::RoutineHandle{};  // this routine ends here
  // Out of view the wait starts over with ContinueDelay, and taps may still act meanwhile.
  if (inView && !inView()) {
    StartOwn(StartDelayRoutine(ContinueDelay));
    co_return;
  }
  PlayActiveAnimation();
}

Platform::Routine IdleToActiveAnim::ContinueDelayRoutine(float delay) {
  // Taps are refused for the length of the hop, until idle starts the next delay routine.
  tapActs_ = false;
  co_await Platform::Seconds{delay};
  routine_ = Platform::RoutineHandle{};
  PlayIdleAnimation();
}

void IdleToActiveAnim::PlayActiveAnimation() {
  // A tap comes in the middle of a delay; that delay must end here, or it would start another hop
  // of its own.
  routine_.Stop();
  Platform::SkeletonPlayer* skeleton = skeleton_.get();
  if (!skeleton) return;
  skeleton->SetAnimation(0, currentActive, false);
  const auto it = durations_.find(currentActive);
  // The wait is the animation's own length, 0.8 seconds for "Active". A name that durations_ lacks
  // schedules no return to idle.
  if (gameObject().activeInHierarchy() && it != durations_.end()) StartOwn(ContinueDelayRoutine(it->second));
}

void IdleToActiveAnim::PlayIdleAnimation() {
  routine_.Stop();
  Platform::SkeletonPlayer* skeleton = skeleton_.get();
  if (!skeleton) return;
  skeleton->SetAnimation(0, kIdle, true);
  const auto it = durations_.find(kIdle);
  // The idle length is not used: idle loops, and ContinueDelay decides when it ends.
  if (gameObject().activeInHierarchy() && it != durations_.end()) StartOwn(StartDelayRoutine(ContinueDelay));
}

// Each tap is reported and plays the click clip if there is one, even during a hop; only the hop
// itself depends on tapActs_.
void IdleToActiveAnim::OnClick() {
  if (sendAnalytics) sendAnalytics(Corvanta::Analytics::HACustomEvent("tapAnimal"));
  if (Platform::ClipPlayer* clip = clickAnimation_.get(); clip && clip->HasClip(kClickClip)) clip->Play(kClickClip);
  if (tapActs_) PlayActiveAnimation();
}

std::string IdleToActiveAnim::Current() const {
  const Platform::SkeletonPlayer* skeleton = skeleton_.get();
  const auto entry = skeleton ? skeleton->GetCurrent(0) : nullptr;
  return entry ? entry->animation().name : std::string();
}

void IdleToActiveAnim::Update() {
  // The placeholder's active animation: a hop over its length.
  SceneObject* body = body_.get();
  const Platform::SkeletonPlayer* skeleton = skeleton_.get();
  if (!body || !skeleton) return;
  auto* rect = body->GetComponent<Platform::RectTransform>();
  const auto entry = skeleton->GetCurrent(0);
  float y = 0;
  // Half a sine wave: 0.2 seconds into a 0.8 second hop gives sin(pi/4), about 18 units up, and
  // 0.4 seconds gives the full 26. The cap at 1 keeps the body from sinking below its place.
  // Hopping() has already made sure that entry is there. When not hopping, y stays 0 and the body
  // rests.
  if (Hopping()) y = kHop * std::sin(3.14159265f * std::min(1.0f, entry->trackTime() / entry->duration()));
  if (rect) rect->SetAnchoredPosition({0, y});
}

}  // namespace Tillbrook::Game
