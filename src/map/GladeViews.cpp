/*
 * Draws the state of a glade over the map: a lock while it is closed, a progress plate while stars
 * come in, and a grey overlay whose colour returns with the progress. GladeStateContainer chooses
 * among them from the glade's record in UpdateView and passes the animated steps on to the lock or
 * the plate. The clips are made here in code, with an end event that reaches GladeClipWait as a
 * label and so calls the waiting step back. Where a clip cannot play, the callback runs at once,
 * so that the caller is not left waiting. Init has to give the container its record first.
 */
#include "map/GladeViews.h"

#include <algorithm>
#include <map>

#include "data/MapRecords.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "map/MapLooks.h"
#include "map/MapViewAnimations.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/KitLooks.h"
#include "ui/components/Tooltips.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;

const Color kPlate{0.99f, 0.95f, 0.82f, 1};
const Color kPlateBorder{0.55f, 0.36f, 0.16f, 1};
// Light enough for the counter's ink to read on the empty part of the bar as on its filled part.
const Color kBarBack{0.78f, 0.66f, 0.48f, 1};
const Color kBarFill{0.98f, 0.78f, 0.16f, 1};
// The alpha of 0.62 lets the glade show through the lock.
const Color kLock{0.18f, 0.20f, 0.18f, 0.62f};

// The state views lie over their glades: they are placed from the glade's centre, and their shapes
// take no touches, so that drags reach the map through them.
using MapLooks::Centred;
using MapLooks::Decor;
using MapLooks::Label;

// A clip plays only on an active object; an inactive one would never reach its end.
bool CanPlay(const Platform::ClipPlayer* player, const std::string& clip) {
  return player && player->HasClip(clip) && player->gameObject().activeInHierarchy();
}

// A tooltip of the kit over a glade view, closed until its view is tapped.
Tooltip* GladeTooltip(SceneObject& parent, Vector2 at, Vector2 size, const std::string& text) {
  Tooltip* tip = KitLooks::TextTooltip(&parent, size, text);
  if (auto* rect = tip->GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(at);
  tip->Init();
  return tip;
}

// A tap opens the tooltip, the next one closes it; the tooltip's own touch listeners close it too.
void ToggleTooltip(Tooltip* tip, const std::string& text) {
  if (!tip) return;
  // A tooltip still opening counts as open, so a quick second tap closes it and does not start it
  // again.
  if (tip->IsShowing() || tip->runningShowAnimation())
    tip->Hide();
  else
    tip->ShowTooltip(text);
}

// The glade views' texts by key; the English texts stand in while the game has no localizer.
std::string GladeText(const std::string& key) {
  // Built once, on the first call, and then only read.
  static const std::map<std::string, std::string> kEnglish = {
      {"glade_locked_tooltip", "This glade opens when the glade before it is complete."},
      {"map_glade_locked", "Locked"},
      {"glade_middle_reward_tooltip", "Half-way prize:"},
      {"reward_name_coins", "coins"},
      {"reward_name_freeLevels", "free rounds"},
  };
  const std::string text = RewardViewText(key);
  // A text equal to its key means that nothing localized it.
  if (!text.empty() && text != key) return text;
  const auto it = kEnglish.find(key);
  // An unknown key comes back unchanged; MiddleRewardsText relies on that to notice a reward
  // without a name.
  return it == kEnglish.end() ? key : it->second;
}

// "Half-way prize: 400 coins".
std::string MiddleRewardsText(const std::vector<RewardData>& rewards) {
  std::string text = GladeText("glade_middle_reward_tooltip");
  // Tracks the first reward actually written, not the first in the list, so a skipped zero count
  // leaves no stray comma.
  bool first = true;
  for (const RewardData& r : rewards) {
    if (r.Count <= 0) continue;
    text += first ? " " : ", ";
    const std::string name(RewardTypeName(r.RewardType));
    const std::string key = "reward_name_" + name;
    std::string shown = RewardNameText(r);
    // The name is sought in three places: the reward's own text, then the texts above, then the
    // bare type name. For 400 coins without a localizer the second gives "coins"; a type unknown
    // to both is shown by its type name.
    if (shown.empty() || shown == key) shown = GladeText(key);
    text += std::to_string(r.Count) + " " + (shown == key ? name : shown);
    first = false;
  }
  return text;
}

}  // namespace

// ---- clips ----

void GladeClips::Add(Platform::ClipPlayer& player, const std::string& name, float seconds, float alphaFrom, float alphaTo,
                     float scaleFrom, float scaleTo, float scaleMiddle, bool reportsEnd) {
  // A negative length is raised to zero. The curves and the end event below use the length read
  // back from the clip, so they share one end.
  auto clip = Platform::ClipAsset::Create(name, std::max(0.0f, seconds), Platform::ClipWrap::Once);
  if (!clip) return;
  const float len = clip->length();
  // A curve is added only for a value that changes. A clip with alpha 1 to 1 leaves the alpha
  // alone, so it does not override what Show or Hide set.
  if (alphaFrom != alphaTo)
    clip->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear(0, alphaFrom, len, alphaTo));
  // A scaleMiddle of zero or more asks for a pulse. It is tested first because a pulse often
  // starts and ends at the same scale: UPDATE_PROGRESS goes from 1 to 1.08 at 0.25 s and back to 1
  // at 0.5 s.
  if (scaleMiddle >= 0) {
    const auto curve = Platform::AnimationCurve::Linear({{0, scaleFrom}, {len * 0.5f, scaleMiddle}, {len, scaleTo}});
    clip->AddCurve("", "Transform", "localScale.x", curve);
    clip->AddCurve("", "Transform", "localScale.y", curve);
  } else if (scaleFrom != scaleTo) {
    clip->AddCurve("", "Transform", "localScale.x", Platform::AnimationCurve::Linear(0, scaleFrom, len, scaleTo));
    clip->AddCurve("", "Transform", "localScale.y", Platform::AnimationCurve::Linear(0, scaleFrom, len, scaleTo));
  }
  // This event is what a waiting GladeClipWait hears. A clip added without it must not be played
  // with a callback, which would never be called.
  if (reportsEnd) {
    Platform::ClipEvent done;
    done.time = len;
    done.functionName = "OnEvent";
    done.intParameter = static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED);
    clip->AddEvent(done);
  }
  player.AddClip(clip);
}

void GladeClipWait::Listen(EventableAnimation& view, std::function<void()> onCompleted) {
  // One wait at a time: a new one drops the listener of the one before, whose callback is then not
  // called.
  Cancel();
  view_ = SceneObject::HandleOf(&view);
  auto done = std::make_shared<std::function<void()>>(std::move(onCompleted));
  id_ = view.onGotEvent().Add([this, done](IEventable*, LabelsOfAnimation label) {
    // The first label ends the wait; only the completion label calls back.
    Cancel();
    // The wait was cancelled before this call, so a callback may start the next wait at once
    // without having it removed.
    if (label == LabelsOfAnimation::ANIMATION_COMPLETED && *done) (*done)();
  });
}

void GladeClipWait::Cancel() {
  // An id of 0 means that nothing is being waited for, so cancelling twice does no harm.
  if (id_ == 0) return;
  if (EventableAnimation* view = view_.get()) view->onGotEvent().Remove(id_);
  id_ = 0;
  view_ = {};
}

// ---- progress plate ----

GladeProgressState* GladeProgressState::Build(SceneObject& parent, Vector2 at, Vector2 size) {
  auto root = Centred(&parent, "ProgressState", at, size);
  auto* group = root->AddComponent<Platform::CanvasGroup>();
  auto* clips = root->AddComponent<Platform::ClipPlayer>();
  // These clips sit on the root and move the whole plate. COMPLETE ends transparent and at scale
  // 1.25, which is why Show has to restore both values.
  GladeClips::Add(*clips, APPEAR, 0.35f, 0, 1, 0.6f, 1);
  GladeClips::Add(*clips, UPDATE_PROGRESS, 0.5f, 1, 1, 1, 1, 1.08f);
  GladeClips::Add(*clips, COMPLETE, 0.6f, 1, 0, 1, 1.25f);
  auto* view = root->AddComponent<GladeProgressState>();
  view->SetAnimation(clips);
  view->canvasGroup_ = SceneObject::HandleOf(group);
  // The plate's own clips (a star arriving, the middle prize) scale the plate only.
  auto plate = Centred(root.get(), "Plate", {0, 0}, size);
  Decor(*plate, kPlate, Platform::SpriteShape::RoundedRectangle, size.y * 0.4f)->SetOutline(6, kPlateBorder);
  // A second player on the inner plate lets a star's pulse run beside the root's clips without
  // disturbing the wait on them.
  auto* plateClips = plate->AddComponent<Platform::ClipPlayer>();
  // Nothing waits for these: they report no end.
  GladeClips::Add(*plateClips, ADD_STAR, 0.2f, 1, 1, 1, 1, 1.12f, false);
  GladeClips::Add(*plateClips, MIDDLE_REWARD, 0.4f, 1, 1, 1, 1, 1.2f, false);
  view->plateAnimation_ = SceneObject::HandleOf(plateClips);
  auto icon = Centred(plate.get(), "CropIcon", {-size.x * 0.5f + size.y * 0.5f, 0}, {size.y * 0.7f, size.y * 0.7f});
  view->image_ = SceneObject::HandleOf(Decor(*icon, {0.9f, 0.3f, 0.2f, 1}, Platform::SpriteShape::Ellipse));
  // Positions count from the plate's centre. The bar leaves one plate height free on the left for
  // the icon and 0.7 of it on the right for the star: a plate of 300 by 60 has its bar from -90 to
  // 108, 198 wide and centred at 9.
  const float barLeft = size.y * 1.0f - size.x * 0.5f;
  const float barRight = size.x * 0.5f - size.y * 0.7f;
  // A very short plate still gets a bar 10 wide, never a negative width.
  const float barWidth = std::max(10.0f, barRight - barLeft);
  auto back = Centred(plate.get(), "Bar", {(barLeft + barRight) * 0.5f, 0}, {barWidth, size.y * 0.42f});
  Decor(*back, kBarBack, Platform::SpriteShape::RoundedRectangle, size.y * 0.2f);
  auto fill = Centred(back.get(), "Fill", {0, 0}, {barWidth, size.y * 0.42f});
  auto* fillImage = Decor(*fill, kBarFill, Platform::SpriteShape::RoundedRectangle, size.y * 0.2f);
  // The fill is as wide as the bar, and its fill amount alone shows the progress, so its rectangle
  // and round corners stay as they are.
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  fillImage->SetFillAmount(0);
  view->barFill_ = SceneObject::HandleOf(fill->GetComponent<Platform::RectTransform>());
  view->barWidth = barWidth;
  auto counter = Centred(plate.get(), "Counter", {(barLeft + barRight) * 0.5f, 0}, {barWidth, size.y * 0.6f});
  view->counter_ = SceneObject::HandleOf(Label(*counter, "", size.y * 0.36f, MapLooks::kInk));
  // The star the round's stars fly to, at the plate's right end.
  auto star = Centred(plate.get(), "Star", {size.x * 0.5f - size.y * 0.38f, 0}, {size.y * 0.6f, size.y * 0.6f});
  Decor(*star, kBarFill, Platform::SpriteShape::Diamond)->SetOutline(3, kPlateBorder);
  view->star_ = star->handle();
  auto prize = Centred(plate.get(), "MiddlePrize", {(barLeft + barRight) * 0.5f, size.y * 0.45f}, {size.y * 0.4f, size.y * 0.4f});
  Decor(*prize, {0.86f, 0.30f, 0.60f, 1}, Platform::SpriteShape::RoundedRectangle, 6)->SetOutline(3, kPlateBorder);
  // Hidden until SetProgressNow knows both the progress and whether there is a prize.
  prize->SetActive(false);
  view->middlePrize_ = prize->handle();
  // The prize takes taps (only the prize: the plate lets drags through to the map).
  auto* prizeButton = prize->AddComponent<Platform::Button>();
  prizeButton->SetTargetGraphic(prize->GetComponent<Platform::Image>());
  prize->GetComponent<Platform::Image>()->SetRaycastTarget(true);
  // The button keeps a handle, not a pointer, so a tap after the view has gone finds nothing to
  // call.
  Platform::Handle<GladeProgressState> self = SceneObject::HandleOf(view);
  prizeButton->onClick.Add([self] {
    if (GladeProgressState* v = self.get()) v->OnMiddleRewardClick();
  });
  // The tooltip hangs on the root, outside the plate, so the plate's pulses do not scale it. Its
  // text is empty here and is written on each opening tap.
  view->middleRewardsTooltip_ = SceneObject::HandleOf(GladeTooltip(*root, {0, size.y * 1.3f}, {size.x + 40, size.y * 1.1f}, ""));
  return view;
}

void GladeProgressState::OnMiddleRewardClick() {
  ToggleTooltip(middleRewardsTooltip_.get(), MiddleRewardsText(middleRewardsDatas_));
}

void GladeProgressState::Init(Color cropColor, const std::vector<RewardData>& middleRewardsDatas) {
  if (Platform::Image* image = image_.get()) image->SetColor(cropColor);
  middleRewardsDatas_ = middleRewardsDatas;
  // Only the flag changes here; the marker itself follows with the next SetProgressNow, which the
  // container's UpdateView brings about.
  hasMiddleProgressReward_ = !middleRewardsDatas.empty();
}

void GladeProgressState::SetCounter(int32_t value, int32_t total) {
  if (Platform::TextLabel* counter = counter_.get()) counter->SetText(std::to_string(value) + " / " + std::to_string(total));
}

void GladeProgressState::ApplyFill(float fill) {
  // The clamped value is kept, because the next animated move starts from it.
  fill_ = std::clamp(fill, 0.0f, 1.0f);
  if (Platform::RectTransform* rect = barFill_.get())
    if (auto* image = rect->GetComponent<Platform::Image>()) image->SetFillAmount(fill_);
}

void GladeProgressState::SetProgress(int32_t value, int32_t total) {
  // The bar already moving to this value keeps moving: it lands there by itself.
  if (bar_.IsRunning() && value == barValue_ && total == barTotal_) return;
  bar_.Stop();
  SetProgressNow(value, total);
}

void GladeProgressState::SetProgressNow(int32_t value, int32_t total) {
  // The casts avoid integer division, and a total of 0 counts as no progress. With 3 of 8 the
  // fraction is 0.375 and the prize marker shows; at 4 of 8 it is exactly 0.5 and the marker goes.
  const float fraction = total > 0 ? static_cast<float>(value) / static_cast<float>(total) : 0.0f;
  ApplyFill(fraction);
  SetCounter(value, total);
  // The marker promises the middle prize until the bar has passed half way.
  if (SceneObject* prize = middlePrize_.get()) prize->SetActive(hasMiddleProgressReward_ && fraction < 0.5f);
}

Platform::Routine GladeProgressState::MoveBar(float from, float to, int32_t value, int32_t total) {
  // The lower bound keeps the division by seconds below from dividing by zero.
  const float seconds = std::max(0.01f, barSeconds);
  float t = 0;
  while (t < seconds) {
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
    // The last frame usually runs past the end, so the share is capped at 1: after 0.55 s of a 0.5
    // s move the bar stands at its target, not beyond it.
    ApplyFill(from + (to - from) * std::min(1.0f, t / seconds));
  }
  // The target is forgotten once it is reached. SetProgressNow then sets the exact value and the
  // prize marker, which stays as it was while the bar moved.
  barValue_ = barTotal_ = -1;
  SetProgressNow(value, total);
}

bool GladeProgressState::Play(const std::string& clip, std::function<void()> callback) {
  // Recorded even if the clip turns out not to play.
  lastClip_ = clip;
  if (!CanPlay(animation(), clip)) {
    // A result of false means that the callback has already run; true means that it waits for the
    // clip's end.
    if (callback) callback();
    return false;
  }
  auto done = std::make_shared<std::function<void()>>(std::move(callback));
  // Listening starts before the clip does, so an end reported straight away is not missed.
  wait_.Listen(*this, [done] {
    if (*done) (*done)();
  });
  if (!PlayClip(clip)) {
    // The listener goes first, so the callback cannot be called a second time by a later label.
    wait_.Cancel();
    if (*done) (*done)();
    return false;
  }
  return true;
}

void GladeProgressState::ShowProgressAnimated(int32_t value, int32_t total, std::function<void()> callback) {
  const float to = total > 0 ? static_cast<float>(value) / static_cast<float>(total) : 0.0f;
  // An earlier move is stopped where it is, and the new one goes on from that fill.
  bar_.Stop();
  if (gameObject().activeInHierarchy()) {
    // The target is noted before the routine starts, so that SetProgress can recognise it from the
    // first frame on.
    barValue_ = value;
    barTotal_ = total;
    bar_ = StartRoutine(MoveBar(fill_, to, value, total));
  } else {
    // A plate that is not active gets its final value without any movement.
    SetProgress(value, total);
  }
  // The number jumps to the new value at once while the bar is still moving. The callback belongs
  // to the UPDATE_PROGRESS clip, so it does not wait for the bar when barSeconds is longer than
  // that clip.
  SetCounter(value, total);
  Play(UPDATE_PROGRESS, std::move(callback));
}

void GladeProgressState::ShowComplete(std::function<void()> callback) {
  // A plate that is not on screen has nothing to play.
  if (!gameObject().activeInHierarchy()) {
    if (callback) callback();
    return;
  }
  Play(COMPLETE, std::move(callback));
}

void GladeProgressState::Appear(std::function<void()> callback) { Play(APPEAR, std::move(callback)); }

void GladeProgressState::Show() {
  // Undoes what the clips leave behind: COMPLETE ends at alpha 0 and a larger scale, and an APPEAR
  // cut short can stop anywhere between.
  if (Platform::CanvasGroup* group = canvasGroup_.get()) group->SetAlpha(1);
  gameObject().transform().SetLocalScale({1, 1, 1});
}

void GladeProgressState::Hide() {
  // The plate turns transparent but its object stays active; switching the object off is left to
  // the container.
  if (Platform::CanvasGroup* group = canvasGroup_.get()) group->SetAlpha(0);
}

void GladeProgressState::PlayStarsAnimation() {
  lastClip_ = ADD_STAR;
  ClipOps::Play(plateAnimation_.get(), ADD_STAR);
}

void GladeProgressState::ShowMiddleReward() {
  lastClip_ = MIDDLE_REWARD;
  ClipOps::Play(plateAnimation_.get(), MIDDLE_REWARD);
}

void GladeProgressState::ResetState() {
  // The waiting callback is dropped without being called, so a step that still needs its end must
  // not be pending here.
  wait_.Cancel();
  Show();
}

Platform::RectTransform* GladeProgressState::GetBounds() const { return GetComponent<Platform::RectTransform>(); }

std::string GladeProgressState::CounterText() const {
  const Platform::TextLabel* counter = counter_.get();
  return counter ? counter->text() : std::string();
}

void GladeProgressState::Destroy() {
  // The listener and the bar's routine are stopped before the base is taken down, so neither acts
  // on a view that is going away.
  wait_.Cancel();
  bar_.Stop();
  EventableAnimation::Destroy();
}

void GladeProgressState::OnDestroy() { Destroy(); }

// ---- lock ----

GladeLockState* GladeLockState::Build(SceneObject& parent, Vector2 size, float figureTop, float figureBottom) {
  auto root = Centred(&parent, "LockState", {0, 0}, size);
  auto* group = root->AddComponent<Platform::CanvasGroup>();
  // The lock takes taps for its tooltip; its tooltip takes no touches.
  auto* back = Decor(*root, kLock, Platform::SpriteShape::RoundedRectangle, 90);
  auto* button = root->AddComponent<Platform::Button>();
  button->SetTargetGraphic(back);
  auto* clips = root->AddComponent<Platform::ClipPlayer>();
  // Ends at alpha 0, so an opened lock is already invisible when the container switches it off.
  GladeClips::Add(*clips, UNLOCK, 0.6f, 1, 0, 1, 1.08f);
  auto* view = root->AddComponent<GladeLockState>();
  view->SetAnimation(clips);
  view->canvasGroup_ = SceneObject::HandleOf(group);
  view->button_ = SceneObject::HandleOf(button);
  // The padlock over its caption stands on the ground below the steps, the steps' numbers readable
  // through the veil. Where the rows leave less ground the padlock is drawn smaller; the caption
  // keeps its size while there is room for it.
  const float room = std::max(figureTop - figureBottom, 1.0f);
  // The caption shrinks only when the room is lower than the text itself. At half of
  // kLockTextHeight the scale is 0.5, the text takes all the room, and the padlock height below is
  // clamped to 0.
  const float textScale = std::min(1.0f, room / kLockTextHeight);
  const float textHeight = kLockTextHeight * textScale;
  const float padlockHeight = std::clamp(room - textHeight - kLockTextGap, 0.0f, kPadlockSize.y);
  // Padlock, gap and caption are centred as one block between figureTop and figureBottom: its top
  // lies half the block's height above their middle.
  const float padlockTop = (figureTop + figureBottom) * 0.5f + (padlockHeight + kLockTextGap + textHeight) * 0.5f;
  auto padlock = Centred(root.get(), "Padlock", {0, padlockTop - padlockHeight * 0.5f},
                         {kPadlockSize.x * padlockHeight / kPadlockSize.y, padlockHeight});
  // With no height left the padlock is switched off and the caption stands alone.
  padlock->SetActive(padlockHeight > 0);
  Decor(*padlock, {0.86f, 0.72f, 0.30f, 1}, Platform::SpriteShape::RoundedRectangle, 24)->SetOutline(6, kPlateBorder);
  auto text = Centred(root.get(), "Text", {0, padlockTop - padlockHeight - kLockTextGap - textHeight * 0.5f},
                      {size.x - 80, kLockTextHeight});
  // The box and the font keep their full size and the transform shrinks them together, so the
  // caption looks the same at every scale.
  text->transform().SetLocalScale({textScale, textScale, 1});
  view->label_ = SceneObject::HandleOf(Label(*text, GladeText("map_glade_locked"), 46, {1, 1, 1, 1}));
  view->tooltip_ = SceneObject::HandleOf(GladeTooltip(*root, {0, 260}, {size.x - 60, 130}, GladeText("glade_locked_tooltip")));
  Platform::Handle<GladeLockState> handle = SceneObject::HandleOf(view);
  button->onClick.Add([handle] {
    if (GladeLockState* v = handle.get()) v->OnClick();
  });
  return view;
}

void GladeLockState::Init(bool) {
  // The list is rebuilt on each call, since SetLocked calls Init at every update of a locked glade
  // and the players would otherwise pile up.
  Animations.clear();
  for (Platform::ClipPlayer* player : gameObject().GetComponentsInChildren<Platform::ClipPlayer>(true))
    if (player) Animations.push_back(SceneObject::HandleOf(player));
}

void GladeLockState::Show() {
  shown_ = true;
  if (Platform::CanvasGroup* group = canvasGroup_.get()) group->SetAlpha(1);
  // UNLOCK leaves the lock at alpha 0 and scale 1.08; both go back to normal before it is shown
  // again.
  gameObject().transform().SetLocalScale({1, 1, 1});
  if (Platform::Button* button = button_.get()) button->gameObject().SetActive(true);
}

void GladeLockState::Hide() {
  shown_ = false;
  // Only the alpha changes here. The object, and with it the button, is switched off by the
  // container.
  if (Platform::CanvasGroup* group = canvasGroup_.get()) group->SetAlpha(0);
}

void GladeLockState::OnClick() {
  // An empty text: the tooltip keeps its own.
  ToggleTooltip(tooltip_.get(), "");
}

void GladeLockState::ShowUnlockAnimation(std::function<void()> callback) {
  // A tap must not open the tooltip while the lock is fading.
  if (Platform::Button* button = button_.get()) button->SetInteractable(false);
  callback_ = std::move(callback);
  Platform::ClipPlayer* own = animation();
  auto finish = [this] {
    // The callback is taken out of the member before it runs, so it may start another unlock
    // without its new callback being wiped.
    auto done = std::move(callback_);
    callback_ = nullptr;
    if (done) done();
  };
  // A lock without the clip, or off screen, counts as unlocked at once.
  if (!CanPlay(own, UNLOCK)) {
    finish();
    return;
  }
  wait_.Listen(*this, finish);
  // Other players under the lock run their own UNLOCK alongside. The lock's own player is left out
  // here because PlayClip starts it below, and the wait listens to this view.
  for (const auto& h : Animations)
    if (Platform::ClipPlayer* player = h.get(); player && player != own && player->HasClip(UNLOCK)) ClipOps::Play(player, UNLOCK);
  if (!PlayClip(UNLOCK)) {
    wait_.Cancel();
    finish();
  }
}

void GladeLockState::OnDestroy() {
  // finish holds a bare pointer to this lock, so the listener must be gone before the lock is. A
  // callback still waiting is dropped without being called.
  wait_.Cancel();
  callback_ = nullptr;
  EventableAnimation::Destroy();
}

// ---- container ----

void GladeStateContainer::Init(std::shared_ptr<UserGladeData> gladeData, bool isFirstLockedGlade, bool isLastUnlocked,
                               Color cropColor) {
  gladeData_ = std::move(gladeData);
  isFirstLockedGlade_ = isFirstLockedGlade;
  isLastUnlocked_ = isLastUnlocked;
  // The plate learns its rewards before UpdateView, which needs them to decide on the prize
  // marker.
  if (GladeProgressState* plate = progressState.get())
    plate->Init(cropColor, gladeData_ ? gladeData_->MiddleProgressRewards().rewards : std::vector<RewardData>{});
  // A new look of the glade: its grey-out is applied again on the next frame, whatever it showed.
  if (DesaturateOverlayController* grey = desaturate_.get()) grey->Clear();
  UpdateView();
}

bool GladeStateContainer::IsLocked() const {
  // An unlocked glade still looks locked while NeedShowUnlock is set, so that the unlock animation
  // has a lock to open. A complete glade is never locked.
  return gladeData_ && (!gladeData_->IsUnlocked() || gladeData_->NeedShowUnlock) && !gladeData_->IsComplete();
}

void GladeStateContainer::RefreshTexts() {
  GladeLockState* lock = lockState.get();
  // Build writes these two texts once; calling this writes them again in the current localization.
  // The plate's prize text needs no refresh, as it is composed at each opening tap.
  if (!lock) return;
  if (Platform::TextLabel* label = lock->label_.get()) label->SetText(GladeText("map_glade_locked"));
  if (Tooltip* tip = lock->tooltip_.get()) tip->SetText(GladeText("glade_locked_tooltip"));
}

void GladeStateContainer::UpdateView() {
  // Without a record there is nothing to go by, so the present look stays.
  if (!gladeData_) return;
  // Being complete is not enough: until the completion has been shown the plate stays, or
  // ShowComplete would have nothing on screen to play.
  if (gladeData_->IsComplete() && completionShown_) {
    SetCompleted();
    return;
  }
  SetLocked(IsLocked(), isFirstLockedGlade_);
  // Stars that have not flown in yet are not shown.
  const int32_t shown = std::max(0, gladeData_->StarsProgress() - std::max(0, gladeData_->ProgressStarsToShow));
  SetProgress(shown, gladeData_->StarsToComplete());
}

void GladeStateContainer::SetCompleted() {
  showsCompleted_ = true;
  if (GladeLockState* lock = lockState.get()) {
    lock->Hide();
    lock->gameObject().SetActive(false);
  }
  if (GladeProgressState* plate = progressState.get()) {
    // Hidden and switched off: either alone would do for the eye, but the inactive object also
    // takes no taps and plays no clips.
    plate->Hide();
    plate->gameObject().SetActive(false);
  }
  // A complete glade is in full colour.
  ApplyOverlay(false);
}

void GladeStateContainer::SetLocked(bool locked, bool isFirstLockedGlade) {
  showsCompleted_ = false;
  GladeLockState* lock = lockState.get();
  GladeProgressState* plate = progressState.get();
  // Exactly one of lock and plate is active, chosen before either is shown.
  if (lock) lock->gameObject().SetActive(locked);
  if (plate) plate->gameObject().SetActive(!locked);
  if (locked) {
    ApplyOverlay(true);
    if (lock) {
      lock->Show();
      lock->Init(isFirstLockedGlade);
    }
    if (plate) plate->Hide();
  } else {
    // Of the unlocked glades only the last one keeps the overlay, which its progress then colours
    // in; the earlier ones are in full colour.
    ApplyOverlay(isLastUnlocked_);
    if (lock) lock->Hide();
    if (plate) plate->Show();
  }
}

void GladeStateContainer::SetProgress(int32_t value, int32_t total) {
  // The plate and the ground take the same two numbers, so the bar and the colour agree.
  if (GladeProgressState* plate = progressState.get()) plate->SetProgress(value, total);
  FillOverlay(value, total);
}

void GladeStateContainer::FillOverlay(int32_t value, int32_t total) {
  DesaturateOverlayController* grey = desaturate_.get();
  // A locked glade stays wholly grey whatever its progress, and an overlay that is not set up has
  // nothing to fill.
  if (!grey || !grey->inited() || IsLocked()) return;
  grey->SetFillValue(total > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f);
}

void GladeStateContainer::SetProgressAnimated(int32_t value, int32_t total, bool, std::function<void()> callback) {
  // The progress and unlock animations share this one member. Starting either while the other
  // waits replaces the waiting callback, so they have to run one after the other.
  callback_ = std::move(callback);
  // The ground colours in as far as the bar goes.
  FillOverlay(value, total);
  GladeProgressState* plate = progressState.get();
  auto done = [this] {
    auto cb = std::move(callback_);
    // Cleared before the call, so that the callback can start the next animation on this
    // container.
    callback_ = nullptr;
    if (cb) cb();
  };
  if (!plate) {
    done();
    return;
  }
  plate->ShowProgressAnimated(value, total, done);
}

void GladeStateContainer::ShowComplete(std::function<void()> callback) {
  GladeProgressState* plate = progressState.get();
  if (!plate) {
    if (callback) callback();
    return;
  }
  plate->ShowComplete(std::move(callback));
}

void GladeStateContainer::ShowMiddleReward() {
  if (GladeProgressState* plate = progressState.get()) plate->ShowMiddleReward();
}

void GladeStateContainer::ShowUnlockAnimation(std::function<void()> callback) {
  callback_ = std::move(callback);
  // The unlock has two stages, the lock fading and the plate appearing. Each stage looks the
  // container up again by handle, because it may have gone during the clip; the callback then goes
  // with it, uncalled.
  Platform::Handle<GladeStateContainer> self = SceneObject::HandleOf(this);
  auto afterUnlock = [self] {
    GladeStateContainer* c = self.get();
    if (!c) return;
    if (GladeLockState* lock = c->lockState.get()) {
      lock->Hide();
      lock->gameObject().SetActive(false);
    }
    auto finish = [self] {
      GladeStateContainer* c2 = self.get();
      if (!c2) return;
      auto cb = std::move(c2->callback_);
      c2->callback_ = nullptr;
      if (cb) cb();
    };
    GladeProgressState* plate = c->progressState.get();
    // Without a plate or a record there is no second stage, and the unlock ends here.
    if (!plate || !c->gladeData_) {
      finish();
      return;
    }
    // The plate was inactive under the lock, and Play refuses a clip on an inactive object, so it
    // is switched on first. Show makes it visible before APPEAR fades it in, so it stays visible
    // if that clip cannot play.
    plate->gameObject().SetActive(true);
    plate->SetProgress(c->gladeData_->StarsProgress(), c->gladeData_->StarsToComplete());
    plate->Show();
    plate->Appear(finish);
  };
  GladeLockState* lock = lockState.get();
  // A missing or inactive lock skips the first stage and goes straight to the plate.
  if (!lock || !lock->gameObject().activeInHierarchy()) {
    afterUnlock();
    return;
  }
  lock->ShowUnlockAnimation(afterUnlock);
}

void GladeStateContainer::PlayStarsAnimation() {
  if (GladeProgressState* plate = progressState.get()) plate->PlayStarsAnimation();
}

Platform::RectTransform* GladeStateContainer::GetBounds() const {
  const GladeProgressState* plate = progressState.get();
  // Null without a plate, so the caller must check it.
  return plate ? plate->GetBounds() : nullptr;
}

Platform::SceneObject* GladeStateContainer::GetStarsTarget() const {
  const GladeProgressState* plate = progressState.get();
  return plate ? plate->star_.get() : nullptr;
}

void GladeStateContainer::ApplyOverlay(bool on) {
  DesaturateOverlayController* grey = desaturate_.get();
  if (!grey) return;
  if (!on) {
    // Without an overlay the ground has its own colours. Switching it on again goes through Init,
    // which FillOverlay checks for.
    grey->Dispose();
    return;
  }
  // Locked: grey throughout; filling: the progress that follows sets how far the colour reaches.
  grey->Init();
  if (IsLocked() || !gladeData_) grey->SetFillValue(0);
}

}  // namespace Tillbrook::Game
