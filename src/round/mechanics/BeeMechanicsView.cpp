/*
 * Shows the bee and plays its animations. BeeView builds the figure from simple shapes, plays
 * named clips on a skeleton player and moves the object with a tween; one callback at a time waits
 * in pending_ until the clip or the flight ends. BeeMechanicsView owns the start point and the
 * bee, hands both the rules and their start position over in SetModel, and asks the rules for the
 * first target once the cards are placed. SetModel therefore has to come before the entrance.
 */
#include "round/mechanics/BeeMechanicsView.h"

#include <cmath>
#include <utility>

#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "round/mechanics/BeeMechanicRules.h"
#include "round/mechanics/MechanicShapes.h"

namespace Tillbrook::Game {

namespace {

using Platform::Color;
using Platform::SpriteRenderer;
using Platform::SpriteShape;
using Platform::Vector2;
using Platform::Vector3;

constexpr int kBeeMechanicsViewOrder = 950;  // above the cards, the locks and the flying items
constexpr float kPi = 3.14159265358979f;

// The bee's animations, timed as its art plays them.
std::shared_ptr<Platform::SkeletonData> BeeSkeleton() {
  // Built on the first call and shared afterwards. The move clips last kFlightSeconds, the same
  // time as the tween in PlayFlyOnCardAnimation, so wings and movement end together.
  static const std::shared_ptr<Platform::SkeletonData> data = [] {
    std::vector<Platform::SkeletonAnimation> a = {{"idle", 1.0f, {}},    {"idle_accent", 1.2f, {}}, {"idle_ready", 0.6f, {}},
                                                  {"fade_in", 0.4f, {}}, {"fade_out", 0.4f, {}},    {"tap", 0.5f, {}}};
    for (const char* d : {"N", "NE", "E", "SE", "S", "SW", "W", "NW"})
      a.push_back({std::string("move_") + d, BeeView::kFlightSeconds, {}});
    return Platform::SkeletonData::Create("Bee", std::move(a));
  }();
  return data;
}

// Nearest multiple of `step`, halves to the even multiple.
float RoundToMultiple(float degrees, float step) {
  // Rounding down first keeps the fraction between 0 and 1 for negative angles too. With step 10,
  // 45 gives 4.5 and goes to 40, 55 gives 5.5 and goes to 60, and -45 goes to -40.
  const float q = degrees / step;
  float r = std::floor(q);
  const float frac = q - r;
  if (frac > 0.5f || (frac == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
  return r * step;
}

}  // namespace

// ---- BeeView -------------------------------------------------------------------------------------

void BeeView::Build() {
  // Makes repeated calls harmless, so the play methods can call Build without knowing whether the
  // bee exists yet.
  if (skeleton_) return;
  skeleton_ = gameObject().AddComponent<Platform::SkeletonPlayer>();
  skeleton_->SetSkeletonData(BeeSkeleton());
  skeleton_->drawPlaceholder = false;
  // Completions are passed on only while listening_ is set. A flight clears it, because there the
  // end of the tween counts and not the end of the clip.
  completeHandler_ = skeleton_->complete.Add([this](Platform::TrackEntry& entry) {
    if (listening_) OnAnimationComplete(&entry);
  });
  const Color yellow{0.98f, 0.8f, 0.15f, 1}, dark{0.15f, 0.1f, 0.05f, 1}, wing{0.85f, 0.95f, 1.0f, 0.8f};
  MechanicShapes::AddShape(gameObject(), "WingLeft", SpriteShape::Ellipse, Vector2(0.3f, 0.22f), wing, kBeeMechanicsViewOrder,
                           Vector3(-0.1f, 0.2f, 0));
  MechanicShapes::AddShape(gameObject(), "WingRight", SpriteShape::Ellipse, Vector2(0.3f, 0.22f), wing, kBeeMechanicsViewOrder,
                           Vector3(0.12f, 0.22f, 0));
  auto* body = MechanicShapes::AddShape(gameObject(), "Body", SpriteShape::Ellipse, Vector2(0.5f, 0.36f), yellow,
                                        kBeeMechanicsViewOrder + 1, Vector3());
  body->SetOutline(0.03f, dark);
  for (float x : {-0.06f, 0.08f})
    MechanicShapes::AddShape(gameObject(), "Stripe", SpriteShape::Rectangle, Vector2(0.06f, 0.32f), dark,
                             kBeeMechanicsViewOrder + 2, Vector3(x, 0, 0));
  MechanicShapes::AddShape(gameObject(), "Eye", SpriteShape::Ellipse, Vector2(0.07f, 0.07f), dark, kBeeMechanicsViewOrder + 2,
                           Vector3(0.18f, 0.05f, 0));
}

std::string BeeView::ClipForAngle(float angle) {
  // Comparing floats with == works here, since small multiples of 10 and 45 are exact. An angle of
  // 4 rounds to 0 and gives move_N at once; 30 matches no straight direction, then rounds to 45
  // and gives move_NW.
  const float right = RoundToMultiple(angle, 10);
  const char* clip = nullptr;
  if (right == 0 || right == 360 || right == -360)
    clip = "move_N";
  else if (right == 90 || right == -270)
    clip = "move_W";
  else if (right == 180 || right == -180)
    clip = "move_S";
  else if (right == -90 || right == 270)
    clip = "move_E";
  if (clip) {
    Platform::Log::Debug("BeeView:", "angleRounded = " + std::to_string(right) + " =>  clip = " + clip);
    return clip;
  }
  const float compass = RoundToMultiple(angle, 45);
  if (compass == 0 || compass == 360)
    clip = "move_N";
  else if (compass == 45)
    clip = "move_NW";
  else if (compass == 90)
    clip = "move_W";
  else if (compass == 135)
    clip = "move_SW";
  else if (compass == 180 || compass == -180)
    clip = "move_S";
  else if (compass == 225 || compass == -135)
    clip = "move_SE";
  else if (compass == 270 || compass == -90)
    clip = "move_E";
  else if (compass == -45 || compass == 315)
    clip = "move_NE";
  if (clip) {
    Platform::Log::Debug("BeeView:", "angleRounded = " + std::to_string(compass) + " =>  clip = " + clip);
    return clip;
  }
  return "move_N";
}

std::string BeeView::GetClipByFlyDirection(Vector3 from, Vector3 to) {
  // Depth is ignored. A flight straight to the right has dx = 1 and dy = 0, which gives -90 and
  // move_E; up and to the left gives 45 and move_NW.
  const float dx = to.x - from.x, dy = to.y - from.y;
  // Signed from the flight to straight up, about the axis into the screen: left is positive.
  const float angle = std::atan2(-dx, dy) * 180.0f / kPi;
  return ClipForAngle(angle);
}

float BeeView::Duration(const std::string& clip) const {
  const auto* a = BeeSkeleton()->FindAnimation(clip);
  return a ? a->duration : 0.0f;
}

// Tells what track 0 really plays. currentAnimation_ can differ from it, because the idle clips
// are set without updating that field.
std::string BeeView::TrackAnimation() const {
  if (!skeleton_) return {};
  auto entry = skeleton_->GetCurrent(0);
  return entry ? entry->animationName() : std::string();
}

void BeeView::StartSkeletalAnimation(const std::string& clip, bool loop, bool listen) {
  Build();
  idle_.Stop();
  // Restarting the clip that is already current would swallow its completion, so the waiting
  // callback runs now. It is moved out first, because it may itself start a clip and store a new
  // callback.
  if (clip == currentAnimation_ && pending_) {
    auto done = std::move(pending_);
    pending_ = nullptr;
    done();
  }
  currentAnimation_ = clip;
  listening_ = listen;
  skeleton_->SetAnimation(0, clip, loop);
}

void BeeView::OnAnimationComplete(Platform::TrackEntry* entry) {
  // A completion of a clip that has since been replaced is ignored. The flight passes no entry and
  // so skips this test.
  if (entry && (!entry->IsComplete() || entry->animationName() != currentAnimation_)) return;
  // Cleared at the first completion, so a looping clip such as idle_ready reports once per start
  // and not on every turn.
  listening_ = false;
  if (!pending_) return;
  auto done = std::move(pending_);
  pending_ = nullptr;
  done();
}

void BeeView::PlayFlyOnCardAnimation(Vector3 target, std::function<void()> onCompleted) {
  Build();
  gameObject().SetActive(true);
  const Vector3 from = gameObject().transform().position();
  const std::string clip = GetClipByFlyDirection(from, target);
  StartSkeletalAnimation(clip, false, false);
  // Stored after the clip has started, because StartSkeletalAnimation would run it at once if the
  // same clip were already current.
  pending_ = std::move(onCompleted);
  if (flight_) flight_.Kill();
  // The bee keeps its own depth, so a flight does not change its distance from the camera to that
  // of the card.
  const Vector3 to(target.x, target.y, from.z);
  flight_ = Platform::Tweens::Move(gameObject(), to, kFlightSeconds).SetTarget(gameObject().handle()).OnComplete([this] {
    // The move ends as a skeletal completion without an entry: the pending callback runs.
    OnAnimationComplete(nullptr);
  });
}

void BeeView::PlayReadyToFlyAnimation() { StartSkeletalAnimation("idle_ready", true, true); }

bool BeeView::PlayTouchAnimation(std::function<void()> onComplete) {
  const std::string now = TrackAnimation();
  // A tap is answered only from an idle clip. During a flight, a fade or another tap it returns
  // false, and the callback is neither kept nor run.
  if (now != "idle" && now != "idle_accent" && now != "idle_ready") return false;
  StartSkeletalAnimation("tap", false, true);
  pending_ = std::move(onComplete);
  return true;
}

float BeeView::PlayFadeOutAnimation() {
  StartSkeletalAnimation("fade_out", false, true);
  // The length of the clip is returned so that the caller can time what follows.
  return Duration("fade_out");
}

void BeeView::PlayFadeInAnimation(std::function<void()> onCompleted) {
  gameObject().SetActive(true);
  pending_ = std::move(onCompleted);
  StartSkeletalAnimation("fade_in", false, true);
}

void BeeView::Hide() { StartSkeletalAnimation("fade_out", false, true); }

void BeeView::PlayIdleAnimation(const std::string& clip) {
  Build();
  idle_.Stop();
  std::string chosen = clip;
  // Without a given clip the rules' state chooses, so a bee out of patience goes back to its
  // restless idle after an accent.
  if (chosen.empty()) chosen = model_ && model_->BeeState() == BeeStatesKey::ReadyToFly ? "idle_ready" : "idle";
  skeleton_->SetAnimation(0, chosen, true);
  if (gameObject().activeInHierarchy()) idle_ = StartRoutine(Idle(), "BeeIdle");
}

Platform::Routine BeeView::Idle() {
  co_await Platform::Seconds{ContinueDelay};
  skeleton_->SetAnimation(0, "idle_accent", false);
  co_await Platform::Seconds{Duration("idle_accent")};
  // Starts a new idle routine in place of this one, so the accent returns after each pause until
  // something stops idle_.
  PlayIdleAnimation("");
}

void BeeView::StopAllAnimations() {
  // The skeleton's clip plays on and a waiting callback is kept; DestroyView is the one that drops
  // it.
  idle_.Stop();
  if (flight_) flight_.Kill();
}

void BeeView::DestroyView() {
  idle_.Stop();
  if (flight_) flight_.Kill();
  // The waiting callback is dropped without being run, and the completion handler goes too because
  // it captures this view.
  pending_ = nullptr;
  if (skeleton_ && completeHandler_) skeleton_->complete.Remove(completeHandler_);
  completeHandler_ = 0;
  model_.reset();
}

// ---- BeeMechanicsView ----------------------------------------------------------------------------

std::shared_ptr<Platform::SceneObject> BeeMechanicsView::Create(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create(kTemplateName, parent);
  object->AddComponent<BeeMechanicsView>();
  return object;
}

void BeeMechanicsView::EnsureBee() {
  if (bee_) return;
  auto start = Platform::SceneObject::Create("StartPoint", &gameObject());
  start->transform().SetLocalPosition(Vector3(kStartX, kStartY, -1.0f));
  startPoint_ = start->handle();
  auto bee = Platform::SceneObject::Create("Bee", &gameObject());
  bee->transform().SetPosition(start->transform().position());
  bee_ = bee->AddComponent<BeeView>();
  bee_->Build();
  // Hidden until its first flight.
  bee->SetActive(false);
}

// No parent means back under this view.
void BeeMechanicsView::SetBeeParent(Platform::SceneObject* parent) {
  if (!bee_) return;
  Platform::SceneObject* to = parent ? parent : &gameObject();
  if (bee_->gameObject().parent() != to) bee_->gameObject().SetParent(to, true);
}

void BeeMechanicsView::SetBeePosition(Vector3 position) {
  if (bee_) bee_->gameObject().transform().SetPosition(position);
}

Vector3 BeeMechanicsView::StartPointPosition() const {
  if (auto* p = startPoint_.get()) return p->transform().position();
  return Vector3(kStartX, kStartY, -1.0f);
}

void BeeMechanicsView::SetModel(std::shared_ptr<BaseMechanicsModel> model) {
  BaseMechanicsView::SetModel(model);
  EnsureBee();
  rules_ = std::dynamic_pointer_cast<BeeMechanicRules>(model);
  // A model of another type leaves the bee without rules, and the entrance and the lose animation
  // then skip their calls to them.
  if (!rules_) return;
  // Must be set before the first flight, which starts from this position because no card holds the
  // bee yet.
  rules_->SetBeeDefaultPosition(StartPointPosition());
  bee_->SetModel(rules_);
}

void BeeMechanicsView::ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) {
  Show();
  // No move belongs to this first flight, so the rules keep no undo record for it. The callback
  // below runs at once, without waiting for the bee to land.
  if (rules_) rules_->TryChangeTargetCard(nullptr);
  if (onCompleted) onCompleted();
}

void BeeMechanicsView::ShowLoseAnimation() {
  if (rules_) rules_->ShowLoseAnimation();
}

void BeeMechanicsView::Hide() {
  // A bee that has not flown yet is inactive and needs no fade.
  if (bee_ && bee_->gameObject().activeSelf()) bee_->Hide();
}

void BeeMechanicsView::HideOnWin() { Hide(); }

void BeeMechanicsView::Destroy() {
  // A bee that flies over the table when the round ends goes with its view.
  SetBeeParent(nullptr);
  if (bee_) bee_->DestroyView();
  rules_.reset();
  BaseMechanicsView::Destroy();
}

}  // namespace Tillbrook::Game
