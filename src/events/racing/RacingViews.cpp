/*
 * Builds and animates what the player sees of a race: the tracks with their vehicles and podium
 * chests, the league change, the place counter and the two reward layers. The Build functions
 * create the scene objects and keep handles to them, Init sets a resting state at once, and the
 * routines animate on from there. A track's progress lives in its bar's fill: ShowProgress tweens
 * the fill, and Update reads it each frame to place the vehicle. Chest taps and collect buttons
 * reach the dialog as named actions, so the views pay nothing themselves.
 */
#include "events/racing/RacingViews.h"

#include <algorithm>
#include <cmath>

#include "accounts/PlayerAvatarView.h"
#include "core/StringUtils.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Random.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr float kPi = 3.14159265f;
constexpr Color kLane{0.86f, 0.74f, 0.55f, 1};
constexpr Color kLaneFill{0.45f, 0.74f, 0.32f, 1};
constexpr Color kSkin{0.88f, 0.76f, 0.52f, 1};

Color RacingViewsWithAlpha(Color c, float a) {
  c.a = a;
  return c;
}
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A square whose corner radius is half its size, which makes it a circle.
Platform::Image* Disc(SceneObject& parent, const std::string& name, float x, float y, float size, Color color) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, size, size);
  return FT::Shape(*o, color, size * 0.5f, false);
}

// The label starts empty and the caller sets its text. Shrinking to fit keeps long names and large
// numbers inside the given box.
Platform::TextLabel* RacingViewsText(SceneObject& parent, const std::string& name, float x, float y, float w, float h, float size,
                                     Color color, bool bold = false) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* l = FT::Label(*o, "", size, color, bold);
  l->SetShrinkToFit(true);
  return l;
}

// Sine of a normalized time: one full wave per loop.
float Wave(float t) { return std::sin(t * 2 * kPi); }

Platform::Routine Wait(float seconds) { co_await Platform::Seconds{seconds}; }
}  // namespace

// --- looks ---

namespace RacingLooks {
Platform::Color PlayerShell() { return {0.3f, 0.7f, 0.3f, 1}; }
Platform::Color RivalShell(size_t index) {
  static constexpr Color kShells[] = {
      {0.93f, 0.55f, 0.2f, 1}, {0.3f, 0.52f, 0.86f, 1}, {0.66f, 0.4f, 0.8f, 1}, {0.9f, 0.42f, 0.55f, 1}};
  // The index wraps around the four colours: rival 5 gets the second one, the same as rival 1.
  return kShells[index % std::size(kShells)];
}
// Writes reward i into slot i and hides the slots left over, so texts of an earlier showing do not
// stay. With three slots and two rewards the third slot goes and the result is 2. The result is
// the smaller of the two sizes, so a reward with Count 0 hides its slot but is still counted.
int FillRewardSlots(const std::vector<Platform::Handle<Platform::TextLabel>>& slots, const std::vector<RewardData>& rewards) {
  const size_t n = std::min(slots.size(), rewards.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    Platform::TextLabel* label = slots[i].get();
    if (!label) continue;
    const bool shown = i < n && rewards[i].Count > 0;
    // A slot is the label's frame: the frame goes with its text.
    SceneObject* slot = label->gameObject().parent() ? label->gameObject().parent() : &label->gameObject();
    slot->SetActive(shown);
    label->gameObject().SetActive(shown);
    if (shown) label->SetText(RewardsListText({rewards[i]}));
  }
  return static_cast<int>(n);
}
}  // namespace RacingLooks

// --- the vehicle ---

RacingVehiclePose RacingVehiclePoseAt(const std::string& clip, float t) {
  // The pose depends on nothing but the clip's name and the time, so Update can ask for it afresh
  // each frame. A name without a branch below keeps the default pose.
  RacingVehiclePose p;
  // Only the fraction counts: 1.25 gives the pose of 0.25.
  t = t - std::floor(t);
  if (clip == RacingVehicleView::RUN) {
    // A stretch forward and a pull of the shell each step.
    p.stretchX = 1 + 0.18f * std::max(0.f, Wave(t));
    // The body gets lower as it gets longer. At t 0.25 the wave is 1, so the body is 1.18 long and
    // 0.9 high; in the second half of the loop the wave is negative and both stay at 1.
    p.squashY = 1 - 0.1f * std::max(0.f, Wave(t));
    // Half the rate makes one hop per loop, 4 high at t 0.5 and back on the ground at both ends,
    // so the loop has no jump.
    p.bodyY = 4 * std::abs(Wave(t * 0.5f));
    p.tilt = -4 * Wave(t);
  } else if (clip == RacingVehicleView::HAPPY) {
    // The absolute value turns one wave into two hops per loop, each 22 high, at t 0.25 and 0.75.
    p.bodyY = 22 * std::abs(std::sin(t * 2 * kPi));
    p.squashY = 1 + 0.08f * Wave(t * 2);
    p.tilt = 6 * Wave(t);
  } else if (clip == RacingVehicleView::SAD) {
    // A sunken, flattened body that leans between 6 and 10 degrees and never stands upright.
    p.bodyY = -4;
    p.squashY = 0.88f;
    p.tilt = 8 + 2 * Wave(t);
    p.shellLift = -3;
  } else if (clip == RacingVehicleView::TAP) {
    // Two swings that die away: at t 0.125 the sine is 1 and the tilt 12 * 0.875 = 10.5 degrees.
    // The factor 1 - t brings the tilt to 0 and the height back to 1 towards the clip's end.
    p.tilt = 12 * std::sin(t * 4 * kPi) * (1 - t);
    p.squashY = 1 - 0.12f * (1 - t);
  } else if (clip == RacingVehicleView::FADE_IN) {
    // The vehicle rises from 0.6 of its height while it becomes visible; the fade-out below runs
    // the same values backwards.
    p.alpha = t;
    p.squashY = 0.6f + 0.4f * t;
  } else if (clip == RacingVehicleView::FADE_OUT) {
    p.alpha = 1 - t;
    p.squashY = 1 - 0.4f * t;
  } else if (clip == RacingVehicleView::IDLE) {
    // A slow breath: the height changes by 3 percent and the shell rides up and down with it.
    p.squashY = 1 + 0.03f * Wave(t);
    p.shellLift = 1.5f * Wave(t);
  }
  return p;
}

// One set of clips shared by all vehicles and built on first use. The clips carry names and
// lengths but no bone data; RacingVehiclePoseAt supplies the movement. A new clip needs an entry
// here as well as a branch there, because ShowAnimation skips names it does not find here.
std::shared_ptr<const Platform::SkeletonData> RacingVehicleView::Skeleton() {
  static const std::shared_ptr<const Platform::SkeletonData> data = [] {
    std::vector<Platform::SkeletonAnimation> a = {{FADE_IN, 0.3f, {}}, {FADE_OUT, 0.3f, {}}, {HAPPY, 0.8f, {}}, {IDLE, 1.6f, {}},
                                                  {RUN, 0.5f, {}},     {SAD, 1.2f, {}},      {TAP, 0.5f, {}}};
    return std::shared_ptr<const Platform::SkeletonData>(Platform::SkeletonData::Create("Snail", std::move(a)));
  }();
  return data;
}

// Root holds the clip player, the score and the tap; below it Visual holds Body, and Body holds
// the drawn parts. Update moves, scales and tilts Body alone, so the root stays free for the track
// to place along the lane.
RacingVehicleView* RacingVehicleView::Build(SceneObject& parent, Color shell) {
  auto root = FT::Ui(&parent, "Vehicle");
  FT::Place(*root, 0, 0, 110, 80);
  auto* view = root->AddComponent<RacingVehicleView>();
  auto* skeleton = root->AddComponent<Platform::SkeletonPlayer>();
  skeleton->SetSkeletonData(Skeleton());
  skeleton->drawPlaceholder = false;
  // The player only keeps the clip's time. The picture is made of the images below.
  skeleton->timingOnly = true;
  view->_animation = SceneObject::HandleOf(skeleton);
  auto visual = FT::Ui(root.get(), "Visual");
  FT::Stretch(*visual);
  view->_visual = visual->handle();
  auto body = FT::Ui(visual.get(), "Body");
  FT::Stretch(*body);
  view->_body = body->handle();
  // Each part goes into _images, the list Update fades. A part left out would stay visible when
  // the vehicle fades.
  auto add = [view](Platform::Image* i) { view->_images.push_back(SceneObject::HandleOf(i)); };
  auto foot = FT::Ui(body.get(), "Foot");
  FT::Place(*foot, 4, -24, 100, 26);
  add(FT::Shape(*foot, kSkin, 13, false));
  add(Disc(*body, "Head", 46, -10, 30, kSkin));
  for (int i = 0; i < 2; ++i) {
    auto stalk = FT::Ui(body.get(), i == 0 ? "StalkBack" : "StalkFront");
    FT::Place(*stalk, 40.f + 10 * i, 10, 4, 22);
    add(FT::Shape(*stalk, Darker(kSkin, 0.85f), 2, false));
    add(Disc(*body, i == 0 ? "EyeBack" : "EyeFront", 40.f + 10 * i, 22, 10, {0.15f, 0.12f, 0.1f, 1}));
  }
  // The shell has a root of its own so that its lift can differ from the body's; ring and core are
  // its children and move with it.
  auto shellRoot = FT::Ui(body.get(), "Shell");
  FT::Place(*shellRoot, -10, 8, 66, 66);
  view->_shell = shellRoot->handle();
  add(FT::Shape(*shellRoot, shell, 33, false));
  add(Disc(*shellRoot, "Ring", 2, 0, 38, Darker(shell, 0.78f)));
  add(Disc(*shellRoot, "Core", 4, 0, 16, Darker(shell, 0.6f)));
  // The score hangs on the root and not on Body, so it neither tilts nor gets squashed with the
  // vehicle. It is not in _images either and has its own alpha.
  view->_scoreText = SceneObject::HandleOf(RacingViewsText(*root, "Score", 0, 56, 110, 36, 30, RacingLooks::kInk, true));
  auto* tap = root->AddComponent<Platform::Button>();
  // The callback holds a handle and not the pointer, so a tap that comes after the view is gone
  // does nothing.
  tap->onClick.Add([h = SceneObject::HandleOf(view)] {
    if (RacingVehicleView* v = h.get()) v->OnVehicleTap();
  });
  return view;
}

// Also false when a parent is hidden. The routines test this before they start a clip.
bool RacingVehicleView::IsShown() const { return gameObject().activeInHierarchy(); }

void RacingVehicleView::SetVisible(bool visible) { gameObject().SetActive(visible); }

const std::string& RacingVehicleView::shownScore() const {
  // The empty string is static because the function returns a reference, which must outlive the
  // call.
  static const std::string kNone;
  const Platform::TextLabel* l = _scoreText.get();
  return l ? l->text() : kNone;
}

std::string RacingVehicleView::CurrentClip() const {
  const Platform::SkeletonPlayer* s = _animation.get();
  const auto entry = s ? s->GetCurrent(0) : nullptr;
  return entry ? entry->animationName() : std::string();
}

// A score of 0 clears the label, so a racer who has not scored yet shows no number.
void RacingVehicleView::SetCurrentScore(int32_t score, bool instant) {
  Platform::TextLabel* l = _scoreText.get();
  if (!l) return;
  if (score == 0) {
    l->SetAlpha(0);
    l->SetText("");
    return;
  }
  l->SetText(StringUtils::ConvertToMoneyFormat(score));
  if (instant) {
    l->SetAlpha(1);
  } else if (l->color().a <= 0) {
    l->SetAlpha(0);
    Platform::Tweens::Fade(*l, 1, 0.3f);
  }
}

void RacingVehicleView::Init(int32_t score) {
  SetCurrentScore(score, true);
  // Undoes an earlier Fade(false), which leaves alpha_ at 0.
  alpha_ = 1;
  // Idle starts only on a visible vehicle, so SetVisible has to come before Init.
  if (IsShown())
    if (Platform::SkeletonPlayer* s = _animation.get()) s->SetAnimation(0, IDLE, true);
}

// Plays a clip and waits for it, then returns to Idle unless it loops. A looping clip is waited
// for once and keeps running after the routine ends. A duration of -1 means the clip's own length.
// The name is taken by value because the routine outlives the caller's argument.
Platform::Routine RacingVehicleView::ShowAnimation(std::string clipName, bool loop, float duration) {
  Platform::SkeletonPlayer* s = _animation.get();
  // A hidden vehicle ends the routine at once, without any wait; callers that need the time to
  // pass must wait themselves, as ShowProgress does.
  if (!IsShown() || !s || !s->skeletonData()) co_return;
  const Platform::SkeletonAnimation* clip = s->skeletonData()->FindAnimation(clipName);
  if (!clip) co_return;
  const auto entry = s->SetAnimation(0, clipName, loop);
  float wait = clip->duration;
  if (entry && std::abs(duration + 1) > 0.01f && duration > 0) {
    // Fits the clip into the wanted time: RUN lasts 0.5 s, so a duration of 0.25 gives a time
    // scale of 2.
    entry->SetTimeScale(clip->duration / duration);
    wait = duration;
  }
  co_await Platform::Seconds{wait};
  // The component is looked up again because it can be gone after the wait.
  if (Platform::SkeletonPlayer* again = _animation.get()) {
    // Takes back the changed speed; otherwise a looping clip would keep it for its later rounds.
    if (const auto current = again->GetCurrent(0)) current->SetTimeScale(1);
    if (!loop) {
      // Idle vehicles do not move in step.
      const auto idle = again->SetAnimation(0, IDLE, true);
      if (idle) idle->SetTrackTime(0.1f * static_cast<float>(Platform::Random::Range(0, 20)));
    }
  }
}

Platform::Routine RacingVehicleView::Fade(bool fadeIn) {
  if (!IsShown()) co_return;
  if (fadeIn) {
    // The vehicle is held invisible for 0.3 s. Then alpha_ opens up and the clip's own alpha,
    // which starts at 0, takes over.
    alpha_ = 0;
    co_await Platform::Seconds{0.3f};
    alpha_ = 1;
    co_await ShowAnimation(FADE_IN, false, -1);
  } else {
    // The order matters: an alpha_ of 0 before the clip would hide the fade itself, and without it
    // afterwards the Idle clip that ShowAnimation starts would bring the vehicle back.
    co_await ShowAnimation(FADE_OUT, false, -1);
    alpha_ = 0;
  }
}

// The tap clip takes the same track 0 as the others, so it replaces whatever is playing and ends
// in Idle.
void RacingVehicleView::OnVehicleTap() { StartRoutine(ShowAnimation(TAP, false, -1), "Racing.VehicleTap"); }

// Turns the clip's time into a pose each frame. Without a running clip the default pose applies,
// so the body does not freeze halfway through a movement.
void RacingVehicleView::Update() {
  const Platform::SkeletonPlayer* s = _animation.get();
  const auto entry = s ? s->GetCurrent(0) : nullptr;
  RacingVehiclePose pose;
  // A clip of length 0 would divide by zero below.
  if (entry && entry->duration() > 0) {
    const float t = entry->trackTime() / entry->duration();
    pose = RacingVehiclePoseAt(entry->animationName(), entry->loop() ? t : std::min(t, 1.f));
  }
  // After a fade-out the vehicle stays hidden; before a fade-in's clip it is not shown yet.
  const float alpha = std::min(alpha_, pose.alpha);
  if (SceneObject* body = _body.get()) {
    body->transform().SetLocalPosition({0, pose.bodyY, 0});
    body->transform().SetLocalScale({pose.stretchX, pose.squashY, 1});
    body->transform().SetLocalEulerAngles({0, 0, pose.tilt});
  }
  // The base of -10 and 8 repeats the shell's place from Build; the two must change together.
  if (SceneObject* shell = _shell.get())
    if (auto* r = shell->GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition({-10, 8 + pose.shellLift});
  // Writes the alpha only when it differs by more than 0.001, so a vehicle at rest leaves its
  // images untouched.
  for (const auto& h : _images)
    if (Platform::Image* i = h.get(); i && std::abs(i->alpha() - alpha) > 1e-3f) i->SetAlpha(alpha);
}

// --- the profile ---

void RacingProfileView::Init(const PlayerAvatarData& avatarData, int32_t, bool online, const AvatarContextSource& pictures) {
  online_ = online;
  if (PlayerAvatar* a = _avatar.get()) a->SetData(avatarData, pictures);
  if (Platform::Image* dot = _connectionStatusView.get())
    dot->SetColor(online ? Color{0.25f, 0.8f, 0.3f, 1} : Color{0.6f, 0.6f, 0.6f, 1});
  if (Platform::TextLabel* name = _nameText.get())
    name->SetText(avatarData.IsUser ? StringUtils::Localize("racing_you") : avatarData.UserName);
  // A rank of 0 or less leaves the plate blank.
  if (Platform::TextLabel* rank = _rankText.get()) rank->SetText(avatarData.Rank > 0 ? std::to_string(avatarData.Rank) : "");
}

// --- a podium chest ---

Platform::Routine RacingRewardView::ShowAnimation(std::string clip) {
  // An inactive chest skips the clip, so callers activate it before APPEAR or OPEN.
  if (!gameObject().activeInHierarchy()) co_return;
  lastClip_ = clip;
  // An opening chest takes no more taps; every other clip makes it tappable again.
  if (Platform::Button* b = _dialogButton.get()) b->SetInteractable(clip != OPEN);
  SceneObject& o = gameObject();
  SceneObject* lid = _lid.get();
  float seconds = 0;
  if (clip == APPEAR) {
    // The small size is set first because the tween starts from the current scale.
    o.transform().SetLocalScale({0.2f, 0.2f, 1});
    Platform::Tweens::Scale(o, 1.f, 0.3f).SetEase(Platform::Ease::OutBack);
    seconds = 0.3f;
  } else if (clip == DISAPPEAR) {
    Platform::Tweens::Scale(o, 0.f, 0.25f).SetEase(Platform::Ease::InBack);
    seconds = 0.25f;
  } else if (clip == PREPARE_AWARDING) {
    Platform::Sequence::Create()
        .Append(Platform::Tweens::LocalRotateAxis(o, 2, 9, 0.1f))
        .Append(Platform::Tweens::LocalRotateAxis(o, 2, -9, 0.15f))
        .Append(Platform::Tweens::LocalRotateAxis(o, 2, 0, 0.15f))
        .SetTarget(o.handle())
        .Play();
    // The three turns take 0.1 + 0.15 + 0.15 = 0.4 s; the wait is slightly longer so that the
    // chest stands straight before the next clip.
    seconds = 0.45f;
  } else if (clip == OPEN) {
    Platform::Tweens::Scale(o, 1.15f, 0.3f).SetEase(Platform::Ease::OutBack);
    if (lid) Platform::Tweens::LocalMoveY(*lid, lid->transform().localPosition().y + 18, 0.3f);
    // Longer than the 0.3 s tweens, so the open chest is seen for a moment before the caller goes
    // on.
    seconds = 0.5f;
  } else {
    // DEFAULT and unknown names set the resting state without a wait.
    o.transform().SetLocalScale({1, 1, 1});
    o.transform().SetLocalEulerAngles({0, 0, 0});
  }
  if (seconds > 0) co_await Platform::Seconds{seconds};
  // Only after the shrinking is done, or the chest would vanish at full size.
  if (clip == DISAPPEAR) o.SetActive(false);
}

// The same rest as the DEFAULT clip, but at once and without a routine. It brings back a chest
// that DISAPPEAR left at scale 0.
void RacingRewardView::ShowDefaultState() {
  lastClip_ = DEFAULT;
  gameObject().transform().SetLocalScale({1, 1, 1});
  gameObject().transform().SetLocalEulerAngles({0, 0, 0});
  if (Platform::Button* b = _dialogButton.get()) b->SetInteractable(true);
}

// --- a track ---

RacingTrackView* RacingTrackView::Build(SceneObject& parent, const std::string& name, float y, Color shell, bool player) {
  // Builds one racer's row with everything in its unstarted state: empty bar, hidden chests,
  // hidden mark. Init fills it in. The player's own row differs only in its warmer colour and
  // thicker outline.
  auto root = FT::Ui(&parent, name);
  FT::Place(*root, 0, y, 940, 150);
  auto* track = root->AddComponent<RacingTrackView>();
  FT::Shape(*root, player ? Color{1, 0.96f, 0.72f, 1} : Color{0.97f, 0.94f, 0.86f, 1}, 26, false)
      ->SetOutline(player ? 4.f : 2.f, player ? Color{0.85f, 0.62f, 0.12f, 1} : Color{0.78f, 0.68f, 0.5f, 1});
  // The racer: avatar, rank and online mark, name.
  auto profileRoot = FT::Ui(root.get(), "Profile");
  FT::Place(*profileRoot, -395, 10, 130, 130);
  auto* profile = profileRoot->AddComponent<RacingProfileView>();
  PlayerAvatar* avatar = PlayerAvatar::Build(*profileRoot, "Avatar", 84);
  if (auto* r = avatar->gameObject().GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition({0, 10});
  profile->_avatar = SceneObject::HandleOf(avatar);
  profile->_connectionStatusView = SceneObject::HandleOf(Disc(*profileRoot, "Online", 36, 44, 22, {0.6f, 0.6f, 0.6f, 1}));
  if (Platform::Image* dot = profile->_connectionStatusView.get()) dot->SetOutline(3, {1, 1, 1, 1});
  Disc(*profileRoot, "RankPlate", -36, -22, 34, {0.3f, 0.3f, 0.45f, 1});
  profile->_rankText = SceneObject::HandleOf(RacingViewsText(*profileRoot, "Rank", -36, -22, 32, 30, 20, {1, 1, 1, 1}, true));
  profile->_nameText = SceneObject::HandleOf(RacingViewsText(*profileRoot, "Name", 0, -54, 140, 30, 22, RacingLooks::kInk, true));
  track->_racingProfileView = SceneObject::HandleOf(profile);
  // The lane, its filling and the finish.
  auto lane = FT::Ui(root.get(), "Lane");
  FT::Place(*lane, -40, -22, kLaneWidth + 40, 40);
  FT::Shape(*lane, kLane, 20, false);
  auto fill = FT::Ui(lane.get(), "Fill");
  FT::Stretch(*fill);
  auto* fillImage = FT::Shape(*fill, RacingViewsWithAlpha(kLaneFill, 0.85f), 20, false);
  fillImage->SetFilled(true);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  // The fill amount, from 0 to 1, is the track's only record of how far the racer has come.
  fillImage->SetFillAmount(0);
  track->_progressBar = SceneObject::HandleOf(fillImage);
  // Two columns of four squares make the chequered finish near the lane's right end. The rows lie
  // at y -40, -28, -16 and -4, centred on the lane's -22; the parity of row + col alternates the
  // colours.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) {
      auto square = FT::Ui(root.get(), "Finish" + std::to_string(row) + std::to_string(col));
      FT::Place(*square, kLaneWidth * 0.5f - 40 + 22 + 12.f * col, -22 - 18 + 12.f * row, 12, 12);
      FT::Shape(*square, (row + col) % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color{1, 1, 1, 1}, 0, false);
    }
  // The podium chests of places 1 to 3 at the finish, and the mark of a claimed one.
  auto spot = FT::Ui(root.get(), "Chests");
  FT::Place(*spot, 395, -4, 96, 80);
  track->_chestSpot = spot->handle();
  static constexpr Color kChest[] = {{0.96f, 0.76f, 0.18f, 1}, {0.76f, 0.79f, 0.86f, 1}, {0.8f, 0.5f, 0.24f, 1}};
  // The three chests lie on the same spot and at most one is meant to be visible at a time. Place
  // 1 goes to index 0 of _rewardsView, hence the place - 1 in the methods below.
  for (int place = 1; place <= 3; ++place) {
    auto chest = FT::Ui(spot.get(), "Chest" + std::to_string(place));
    FT::Place(*chest, 0, 0, 84, 64);
    auto* box = FT::Shape(*chest, kChest[place - 1], 12);
    box->SetOutline(4, Darker(kChest[place - 1], 0.6f));
    auto lid = FT::Ui(chest.get(), "Lid");
    FT::Place(*lid, 0, 22, 92, 22);
    FT::Shape(*lid, Darker(kChest[place - 1], 0.8f), 8, false);
    RacingViewsText(*chest, "Place", 0, -6, 60, 40, 30, {1, 1, 1, 1}, true)->SetText(std::to_string(place));
    auto* view = chest->AddComponent<RacingRewardView>();
    view->_lid = lid->handle();
    auto* button = chest->AddComponent<Platform::Button>();
    button->SetTargetGraphic(box);
    // Place 2 reports "OpenRewardTooltip2".
    const std::string action = "OpenRewardTooltip" + std::to_string(place);
    button->SetAction(action);
    view->_dialogButton = SceneObject::HandleOf(button);
    // The dialog is searched for at the tap and not while building, so the track needs no dialog
    // around it at that time. Without one, or with the chest gone, the tap does nothing.
    button->onClick.Add([h = SceneObject::HandleOf(view), action] {
      RacingRewardView* v = h.get();
      if (BaseDialog* d = v ? v->gameObject().GetComponentInParent<BaseDialog>() : nullptr) d->InvokeAction(action);
    });
    chest->SetActive(false);
    track->_rewardsView.push_back(SceneObject::HandleOf(view));
  }
  auto mark = FT::Ui(spot.get(), "Opened");
  FT::Place(*mark, 0, 0, 64, 64);
  FT::Shape(*mark, {0.33f, 0.7f, 0.3f, 1}, 32, false)->SetOutline(4, {1, 1, 1, 1});
  RacingViewsText(*mark, "Tick", 0, 0, 56, 56, 40, {1, 1, 1, 1}, true)->SetText("\u2713");
  mark->SetActive(false);
  track->_openedMark = mark->handle();
  // The vehicle over the lane.
  RacingVehicleView* vehicle = RacingVehicleView::Build(*root, shell);
  track->_racingVehicle = SceneObject::HandleOf(vehicle);
  return track;
}

// Reads the image itself, so during a tween it gives the value on the way and not the target.
float RacingTrackView::Progress() const {
  const Platform::Image* bar = _progressBar.get();
  return bar ? bar->fillAmount() : 0;
}

// At fill 0.5 the sum gives x -40, the lane's centre. At 0 and at 1 the vehicle's centre stays 40
// inside the lane's ends.
void RacingTrackView::Update() {
  // The vehicle rides at the bar's end.
  if (RacingVehicleView* v = _racingVehicle.get())
    if (auto* r = v->gameObject().GetComponent<Platform::RectTransform>())
      r->SetAnchoredPosition({-40 - kLaneWidth * 0.5f + 20 + (kLaneWidth - 40) * Progress(), 14});
}

// Puts the whole row into a resting state without animation and can be called again for another
// racer, since everything an earlier call showed is reset first.
void RacingTrackView::Init(int32_t targetScore, int32_t currentScore, const PlayerAvatarData& avatarData, int32_t currentPlace,
                           bool online, bool victoryRewardClaimed, const AvatarContextSource& pictures) {
  if (RacingProfileView* p = _racingProfileView.get()) p->Init(avatarData, currentPlace, online, pictures);
  if (RacingVehicleView* v = _racingVehicle.get()) {
    // After the claim the vehicle is gone for good. Visibility comes before Init because Idle
    // starts only on a visible vehicle.
    v->SetVisible(!victoryRewardClaimed);
    v->Init(currentScore);
  }
  // 5 of 20 fills a quarter. A target of 0 leaves the bar empty instead of dividing by zero.
  if (Platform::Image* bar = _progressBar.get())
    bar->SetFillAmount(targetScore > 0 ? static_cast<float>(currentScore) / static_cast<float>(targetScore) : 0);
  for (const auto& h : _rewardsView)
    if (RacingRewardView* r = h.get()) r->gameObject().SetActive(false);
  if (SceneObject* mark = _openedMark.get()) mark->SetActive(false);
  // Cleared so that ShowTrackUpdating does not animate a chest of an earlier state when the racer
  // is off the podium.
  _lastActiveRewardView = {};
  if (currentPlace >= 1 && currentPlace <= static_cast<int32_t>(_rewardsView.size())) {
    RacingRewardView* chest = _rewardsView[static_cast<size_t>(currentPlace - 1)].get();
    _lastActiveRewardView = SceneObject::HandleOf(chest);
    // A claimed place shows the tick where the chest would stand.
    if (victoryRewardClaimed) {
      if (SceneObject* mark = _openedMark.get()) mark->SetActive(true);
    } else if (chest) {
      chest->gameObject().SetActive(true);
      chest->ShowDefaultState();
    }
  }
  // Places the vehicle right away, so it is not drawn at its old spot until the next frame.
  Update();
}

// Moves the bar and the vehicle's steps side by side: the bar's tween is not awaited, and the
// steps together last the same duration.
Platform::Routine RacingTrackView::ShowProgress(int32_t totalScore, int32_t targetScore, int32_t stepsCount, float duration,
                                                std::function<void()> onCompleted) {
  Platform::Image* bar = _progressBar.get();
  // Scores beyond the target stop at a full bar; a target of 0 or less counts as reached.
  const float to = targetScore > 0 ? std::min(1.f, static_cast<float>(totalScore) / static_cast<float>(targetScore)) : 1.f;
  if (bar) Platform::Tweens::FillAmount(*bar, to, duration).SetEase(Platform::Ease::InOutSine);
  // At least one step, so the routine takes its time even for a stepsCount of 0, and at most
  // MAX_RUN_REPEATS, so that a big gain does not become a blur.
  const int32_t steps = std::max(1, std::min(stepsCount, MAX_RUN_REPEATS));
  // Three steps in 1.5 s take 0.5 s each, which is RUN at its normal speed. A hidden vehicle waits
  // the same share, so onCompleted comes at the same time either way.
  for (int32_t i = 0; i < steps; ++i) {
    RacingVehicleView* v = _racingVehicle.get();
    if (v && v->IsShown())
      co_await v->ShowAnimation(RacingVehicleView::RUN, false, duration / static_cast<float>(steps));
    else
      co_await Wait(duration / static_cast<float>(steps));
  }
  // The number changes only when the ride is over and never shows more than the target.
  if (RacingVehicleView* v = _racingVehicle.get()) v->SetCurrentScore(std::min(totalScore, targetScore), false);
  if (onCompleted) onCompleted();
}

Platform::Routine RacingTrackView::ShowFinishAnimation(int32_t place) {
  // Places off the podium have no chest, so nothing plays and the routine ends at once.
  if (place < 1 || place > static_cast<int32_t>(_rewardsView.size())) co_return;
  RacingRewardView* chest = _rewardsView[static_cast<size_t>(place - 1)].get();
  if (!chest) co_return;
  // Needed before the clips, which skip an inactive chest.
  chest->gameObject().SetActive(true);
  _lastActiveRewardView = SceneObject::HandleOf(chest);
  if (RacingVehicleView* v = _racingVehicle.get(); v && v->IsShown()) {
    // Set on the player directly and not through ShowAnimation, so the vehicle keeps cheering
    // while the chest shakes and opens.
    if (Platform::SkeletonPlayer* s = v->_animation.get()) s->SetAnimation(0, RacingVehicleView::HAPPY, true);
  }
  co_await Platform::Seconds{0.2f};
  co_await chest->ShowAnimation(RacingRewardView::PREPARE_AWARDING);
  co_await chest->ShowAnimation(RacingRewardView::OPEN);
}

// Swaps the chest at the finish when the racer's place changes. From place 2 to 1 the second chest
// shrinks away and the first pops up; from 3 to 4 the third goes and none follows.
Platform::Routine RacingTrackView::ShowTrackUpdating(int32_t newPlace) {
  RacingRewardView* last = _lastActiveRewardView.get();
  if (newPlace < 1 || newPlace > static_cast<int32_t>(_rewardsView.size())) {
    if (last) co_await last->ShowAnimation(RacingRewardView::DISAPPEAR);
    _lastActiveRewardView = {};
    co_return;
  }
  RacingRewardView* next = _rewardsView[static_cast<size_t>(newPlace - 1)].get();
  // The same place keeps its chest without any animation. This also covers two missing views.
  if (next == last) co_return;
  // Awaited before the next one appears, because both stand on the same spot.
  if (last) co_await last->ShowAnimation(RacingRewardView::DISAPPEAR);
  if (!next) co_return;
  next->gameObject().SetActive(true);
  co_await next->ShowAnimation(RacingRewardView::APPEAR);
  _lastActiveRewardView = SceneObject::HandleOf(next);
}

Platform::Routine RacingTrackView::ShowLoseAnimation() {
  // The clip loops, so the routine returns after one round of 1.2 s and the vehicle stays sad
  // until another clip is set.
  if (RacingVehicleView* v = _racingVehicle.get()) co_await v->ShowAnimation(RacingVehicleView::SAD, true, -1);
}

Platform::Routine RacingTrackView::FadeVehicle(bool fadeIn) {
  if (RacingVehicleView* v = _racingVehicle.get()) co_await v->Fade(fadeIn);
}

void RacingTrackView::SetVehicleVisibility(bool visible) {
  if (RacingVehicleView* v = _racingVehicle.get()) v->SetVisible(visible);
}

// Falls back to the track's own position, so callers get a usable point even without a vehicle.
Platform::Vector3 RacingTrackView::GetSpawnPointsPosition() const {
  const RacingVehicleView* v = _racingVehicle.get();
  return v ? v->transform().position() : transform().position();
}

Platform::Vector3 RacingTrackView::RewardsTooltipAnchor() const {
  const SceneObject* spot = _chestSpot.get();
  return spot ? spot->transform().position() : transform().position();
}

// --- the stage ---

void RacingStageView::Init(int32_t n) {
  // The same number fills the target label and the rules text, so the two cannot disagree.
  if (Platform::TextLabel* t = _targetProgressText.get()) t->SetText(StringUtils::ConvertToMoneyFormat(n));
  if (Platform::TextLabel* t = _rulesText.get())
    t->SetText(Corvanta::Core::Utils::CStringUtils::FormatTemplate(StringUtils::Localize("racing_rules"), {std::to_string(n)}));
}

// --- leagues ---

namespace RacingLeagueSigns {
Color ColorOf(int32_t league) {
  static constexpr Color kSigns[] = {{0.55f, 0.75f, 0.35f, 1}, {0.35f, 0.7f, 0.55f, 1}, {0.95f, 0.85f, 0.4f, 1},
                                     {0.95f, 0.65f, 0.2f, 1},  {0.55f, 0.42f, 0.3f, 1}, {0.95f, 0.78f, 0.15f, 1},
                                     {0.75f, 0.35f, 0.85f, 1}};
  const auto n = static_cast<int32_t>(std::size(kSigns));
  // Leagues outside the seven colours take the nearest end: -1 gets the first, 9 the last.
  return kSigns[std::clamp(league, 0, n - 1)];
}

void Build(SceneObject& container, int32_t league, const std::string& text) {
  // Clears the container first, so a repeated call replaces the sign instead of stacking a second
  // one on it.
  container.DestroyChildren();
  auto sign = FT::Ui(&container, "LeagueSign" + std::to_string(league));
  FT::Stretch(*sign);
  const Color c = ColorOf(league);
  // A shield: a plate over a pointed foot, the league's number on it and its name below.
  auto plate = FT::Ui(sign.get(), "Plate");
  FT::Place(*plate, 0, 12, 120, 100);
  FT::Shape(*plate, c, 22, false)->SetOutline(6, Darker(c, 0.55f));
  auto foot = FT::Ui(sign.get(), "Foot");
  FT::Place(*foot, 0, -42, 64, 40);
  FT::Shape(*foot, Darker(c, 0.8f), 20, false);
  // One star for league 0, one more for each league up to five. League 2 has three stars at x -22,
  // 0 and 22; subtracting half the highest index keeps the row centred.
  for (int i = 0; i <= std::min(league, 4); ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(std::min(league, 4)) * 0.5f) * 22;
    Disc(*plate, "Star" + std::to_string(i), x, 30, 16, {1, 1, 1, 0.9f});
  }
  // Leagues count from 0 in the code and from 1 for the player.
  RacingViewsText(*plate, "Number", 0, -8, 100, 52, 44, {1, 1, 1, 1}, true)->SetText(std::to_string(league + 1));
  RacingViewsText(*sign, "Name", 0, -76, 200, 34, 24, RacingLooks::kInk, true)->SetText(text);
}
}  // namespace RacingLeagueSigns

void RacingLeaguesLayer::InitLeagueSign(int32_t leagueIndex, SceneObject& container) {
  // Keeps the index between 0 and leaguesAmount - 2: with an amount of 8, a league of 9 shows sign
  // 6. The outer max wins when the amount is below 2, so the index never becomes negative.
  const int32_t index = std::max(0, std::min(leagueIndex, leaguesAmount - 2));
  const std::string text = StringUtils::Localize(LEAGUE_NAME_KEY + std::to_string(index));
  if (Platform::TextLabel* t = _textOnSign.get()) t->SetText(text);
  RacingLeagueSigns::Build(container, index, text);
}

void RacingLeaguesLayer::Init(int32_t before, int32_t after) {
  if (SceneObject* b = beforeContainer.get()) InitLeagueSign(before, *b);
  if (SceneObject* a = afterContainer.get()) InitLeagueSign(after, *a);
  const std::string beforeName = StringUtils::Localize(LEAGUE_NAME_KEY + std::to_string(before));
  if (Platform::TextLabel* t = beforeText.get()) t->SetText(beforeName);
  if (Platform::TextLabel* t = afterText.get()) t->SetText(StringUtils::Localize(LEAGUE_NAME_KEY + std::to_string(after)));
  // Building the second sign has just written the new league's name into this shared label. The
  // change starts with the old name, so it is set back here; ShowEndAnimation brings the new one.
  if (Platform::TextLabel* t = _textOnSign.get()) t->SetText(beforeName);
}

// First half of the league change. The layer then stays open until ShowEndAnimation is called;
// resetting both flags lets that call through once for this showing.
void RacingLeaguesLayer::ShowAnimation() {
  isEndPressed_ = false;
  playing_ = true;
  gameObject().SetActive(true);
  routine_.Stop();
  routine_ = StartRoutine(Change(), "Racing.ChangeLeague");
}

Platform::Routine RacingLeaguesLayer::Change() {
  // The old sign in the middle, the new one waiting small and clear beside it.
  if (SceneObject* b = beforeContainer.get()) {
    b->transform().SetLocalScale({1, 1, 1});
    b->SetActive(true);
  }
  if (SceneObject* a = afterContainer.get()) {
    a->transform().SetLocalScale({0.4f, 0.4f, 1});
    a->SetActive(false);
  }
  co_await Platform::Seconds{0.6f};
}

void RacingLeaguesLayer::ShowEndAnimation() {
  // Ignores a call before the layer plays and any second call while the ending runs, which would
  // otherwise start the ending over.
  if (!playing_ || isEndPressed_) return;
  isEndPressed_ = true;
  if (Platform::TextLabel* t = _textOnSign.get())
    if (Platform::TextLabel* a = afterText.get()) t->SetText(a->text());
  // The opening may still be in its wait; one routine at a time owns the signs.
  routine_.Stop();
  routine_ = StartRoutine(End(), "Racing.EndLeagueChange");
}

// The old sign shrinks away completely before the new one grows to 1.2 of its size. The 0.8 s wait
// leaves the new sign standing for about 0.45 s after its tween; the whole ending takes 1.1 s.
Platform::Routine RacingLeaguesLayer::End() {
  SceneObject* b = beforeContainer.get();
  SceneObject* a = afterContainer.get();
  if (b) Platform::Tweens::Scale(*b, 0.f, 0.3f).SetEase(Platform::Ease::InBack);
  co_await Platform::Seconds{0.3f};
  if (b) b->SetActive(false);
  if (a) {
    a->SetActive(true);
    Platform::Tweens::Scale(*a, 1.2f, 0.35f).SetEase(Platform::Ease::OutBack);
  }
  co_await Platform::Seconds{0.8f};
  playing_ = false;
  gameObject().SetActive(false);
}

void RacingLeaguesLayer::HideAfterContainer() {
  if (SceneObject* a = afterContainer.get()) a->SetActive(false);
}

// --- the place counter ---

void RacingPlaceView::SetPlace(int32_t place) {
  // Remembered so that ShowPlaceChanging can tell a real change from a repeated value.
  lastPlace_ = place;
  // A place of 0 or less means none yet and shows a dash.
  if (Platform::TextLabel* t = _placeText.get()) t->SetText(place > 0 ? std::to_string(place) : "-");
}

Platform::Routine RacingPlaceView::ShowPlaceChanging(int32_t place) {
  if (place == lastPlace_) co_return;
  SceneObject& o = gameObject();
  // The number is swapped at scale 0, where the change cannot be seen, and then the counter pops
  // back. The whole turn takes 0.45 s.
  Platform::Tweens::Scale(o, 0.f, 0.2f);
  co_await Platform::Seconds{0.2f};
  SetPlace(place);
  Platform::Tweens::Scale(o, 1.f, 0.25f).SetEase(Platform::Ease::OutBack);
  co_await Platform::Seconds{0.25f};
}

// --- the reward layers ---

namespace {
// Finds where a reward of the given type is shown, relying on FillRewardSlots putting reward i
// into slot i. Without such a reward or its label the layer's own position serves.
Platform::Vector3 SlotPosition(const std::vector<Platform::Handle<Platform::TextLabel>>& slots,
                               const std::vector<RewardData>& rewards, RewardTypes type, const SceneObject& layer) {
  for (size_t i = 0; i < slots.size() && i < rewards.size(); ++i)
    if (rewards[i].RewardType == type)
      if (const Platform::TextLabel* l = slots[i].get()) return l->transform().position();
  return layer.transform().position();
}
}  // namespace

// Starts the gift from the beginning. Control then alternates with the player: Appear ends with
// the open button, its tap leads through ShowOpenChestAnimation to Gifts, and Gifts ends with the
// collect button. Each button shows only once its step's movement is done.
void RacingProgressRewardLayer::Show(const std::vector<RewardData>& rewards) {
  IsPlaying = true;
  rewards_ = rewards;
  if (Platform::Button* b = _tapToOpenButton.get()) b->gameObject().SetActive(false);
  if (Platform::Button* b = _collectButton.get()) b->gameObject().SetActive(false);
  for (const auto& h : _rewardItems)
    if (Platform::TextLabel* l = h.get()) l->gameObject().SetActive(false);
  shownSlots_ = 0;
  if (Platform::SkeletonPlayer* chest = _chestAnimation.get()) chest->SetToSetupPose();
  // Both are stopped, since a routine left from an earlier showing would turn on its button in the
  // middle of this one.
  routine_.Stop();
  giftRoutine_.Stop();
  gameObject().SetActive(true);
  routine_ = StartRoutine(Appear(), "Racing.GiftAppear");
}

Platform::Routine RacingProgressRewardLayer::Appear() {
  SceneObject* chest = _dynamicChest.get();
  SceneObject* spawn = _spawnPoint.get();
  if (Platform::SkeletonPlayer* s = _chestAnimation.get()) s->SetAnimation(0, "Idle", true);
  if (chest) {
    // The chest starts at the spawn point in world space and flies to local (0, 80), growing from
    // 0.3 to full size on the way.
    if (spawn) chest->transform().SetPosition(spawn->transform().position());
    chest->transform().SetLocalScale({0.3f, 0.3f, 1});
    Platform::Tweens::Scale(*chest, 1.f, 0.9f).SetEase(Platform::Ease::InOutCubic);
    Platform::Tweens::LocalMove(*chest, {0, 80, 0}, 0.9f).SetEase(Platform::Ease::InOutCubic);
  }
  co_await Platform::Seconds{0.9f};
  if (Platform::Button* b = _tapToOpenButton.get()) b->gameObject().SetActive(true);
}

void RacingProgressRewardLayer::ShowOpenChestAnimation() {
  if (!IsPlaying) return;
  // Hidden at once, so a second tap cannot restart the opening.
  if (Platform::Button* b = _tapToOpenButton.get()) b->gameObject().SetActive(false);
  if (Platform::SkeletonPlayer* s = _chestAnimation.get()) s->SetAnimation(0, "Finish", false);
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "Racing.Gifts");
}

Platform::Routine RacingProgressRewardLayer::Gifts() {
  if (_rewardItems.empty() || rewards_.empty()) co_return;
  shownSlots_ = RacingLooks::FillRewardSlots(_rewardItems, rewards_);
  // Lifts the chest from 80 to 170 to make room for the row of rewards.
  if (SceneObject* chest = _dynamicChest.get()) Platform::Tweens::LocalMove(*chest, {0, 170, 0}, 0.4f);
  if (SceneObject* row = _rewardsRow.get()) {
    row->transform().SetLocalScale({0.2f, 0.2f, 1});
    Platform::Tweens::Scale(*row, 1.f, 0.4f).SetEase(Platform::Ease::OutBack);
  }
  // Slightly longer than the 0.4 s tweens, so the collect button appears when the row stands
  // still.
  co_await Platform::Seconds{0.5f};
  if (Platform::Button* b = _collectButton.get()) b->gameObject().SetActive(true);
}

// Clearing IsPlaying blocks both another opening and another collect until the next Show.
void RacingProgressRewardLayer::Collected() {
  IsPlaying = false;
  if (Platform::Button* b = _collectButton.get()) b->gameObject().SetActive(false);
}

void RacingProgressRewardLayer::OnCollectReward() {
  if (!IsPlaying) return;
  // Must come before the action: with IsPlaying already false, a further tap ends at the check
  // above and the dialog gets the action once per showing.
  Collected();
  if (BaseDialog* d = _dialog.get()) d->InvokeAction("CollectProgressReward");
}

Platform::Routine RacingProgressRewardLayer::Hide() {
  if (Platform::Button* b = _collectButton.get()) b->gameObject().SetActive(false);
  Platform::Tweens::Scale(gameObject(), 0.f, 0.25f);
  co_await Platform::Seconds{0.25f};
  // Show does not set the layer's scale, so without this reset the next gift would open at size 0.
  gameObject().transform().SetLocalScale({1, 1, 1});
  gameObject().SetActive(false);
}

// Stops the routines before the layer goes, so neither resumes on it. The reward list and the
// slots are left as they are.
void RacingProgressRewardLayer::Destroy() {
  routine_.Stop();
  giftRoutine_.Stop();
}

Platform::Vector3 RacingProgressRewardLayer::CoinsRewardPosition() const {
  return SlotPosition(_rewardItems, rewards_, RewardTypes::coins, gameObject());
}

Platform::Vector3 RacingProgressRewardLayer::TournamentCurrencyRewardPosition() const {
  return SlotPosition(_rewardItems, rewards_, RewardTypes::tournamentCurrency, gameObject());
}

// Has no chest to tap: the rewards appear directly, followed by the collect button.
void RacingVictoryRewardLayer::Show(const std::vector<RewardData>& rewards, int32_t place) {
  IsPlaying = true;
  rewards_ = rewards;
  if (Platform::Button* b = _collectButton.get()) b->gameObject().SetActive(false);
  if (Platform::TextLabel* t = _titleText.get())
    t->SetText(Corvanta::Core::Utils::CStringUtils::FormatTemplate(StringUtils::Localize("racing_podium_title"),
                                                                   {std::to_string(place)}));
  routine_.Stop();
  gameObject().SetActive(true);
  routine_ = StartRoutine(Gifts(), "Racing.Podium");
}

Platform::Routine RacingVictoryRewardLayer::Gifts() {
  // The slots are filled before the layer grows, so it never shows the texts of an earlier podium.
  shownSlots_ = RacingLooks::FillRewardSlots(_rewardItems, rewards_);
  gameObject().transform().SetLocalScale({0.3f, 0.3f, 1});
  Platform::Tweens::Scale(gameObject(), 1.f, 0.35f).SetEase(Platform::Ease::OutBack);
  co_await Platform::Seconds{0.5f};
  if (Platform::Button* b = _collectButton.get()) b->gameObject().SetActive(true);
}

void RacingVictoryRewardLayer::Collected() {
  IsPlaying = false;
  if (Platform::Button* b = _collectButton.get()) b->gameObject().SetActive(false);
}

void RacingVictoryRewardLayer::OnCollectReward() {
  if (!IsPlaying) return;
  // As with the gift, the layer is closed to taps before the dialog hears of the claim.
  Collected();
  if (BaseDialog* d = _dialog.get()) d->InvokeAction("CollectVictoryReward");
}

Platform::Routine RacingVictoryRewardLayer::Hide() {
  Platform::Tweens::Scale(gameObject(), 0.f, 0.25f);
  co_await Platform::Seconds{0.25f};
  gameObject().transform().SetLocalScale({1, 1, 1});
  gameObject().SetActive(false);
}

void RacingVictoryRewardLayer::Destroy() { routine_.Stop(); }

Platform::Vector3 RacingVictoryRewardLayer::CoinsRewardPosition() const {
  return SlotPosition(_rewardItems, rewards_, RewardTypes::coins, gameObject());
}

}  // namespace Tillbrook::Game
