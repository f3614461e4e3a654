/*
 * Builds the squirrel, a crate box and the conveyor from plain shapes and moves them by routines
 * that take one step per drawn frame. Each step hands the share of time gone to a pose function,
 * so a rest state is mostly that same pose taken at share 1. A box keeps two separate runs: one
 * for its lid and crate, one for its bar and count, each with its own flag behind IsRunning. The
 * conveyor owns no boxes; it moves those its handles point to. After a change clip it needs a new
 * rest state to bring the boxes back to their places.
 */
#include "events/squirrel/SquirrelMarketBoxViews.h"

#include "events/squirrel/SquirrelInLevelViews.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"
#include "platform/anim/Ease.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;

constexpr Color kSquirrelMarketBoxViewsBark{0.45f, 0.27f, 0.13f, 1};
constexpr Color kSquirrelMarketBoxViewsCrate{0.80f, 0.56f, 0.30f, 1};
constexpr Color kSquirrelMarketBoxViewsCrateDark{0.58f, 0.37f, 0.17f, 1};
constexpr Color kSquirrelMarketBoxViewsAcorn{0.93f, 0.62f, 0.18f, 1};
constexpr Color kSquirrelFur{0.78f, 0.40f, 0.16f, 1};
constexpr Color kSquirrelMarketBoxViewsRibbon{0.86f, 0.20f, 0.24f, 1};
constexpr float kSquirrelMarketBoxViewsFrame = 1.0f / 60.0f;

// The frames of a move over `seconds`: `t` is the share of the time gone, from just above 0 to 1.
//   for (Frames f(0.5f); f.Next();) { Pose(f.t); co_await Platform::NextFrame{}; }
struct Frames {
  // The time is rounded to whole frames of 1/60 s: 0.5 s gives 30 steps. At least one step is
  // kept, so even a zero time reaches t = 1 and Next never divides by zero. Steps count drawn
  // frames, not the clock, so a lower frame rate makes the move last longer.
  explicit Frames(float seconds) : n(std::max(1, static_cast<int>(std::lround(seconds / kSquirrelMarketBoxViewsFrame)))) {}
  bool Next() {
    if (i >= n) return false;
    ++i;
    t = static_cast<float>(i) / static_cast<float>(n);
    return true;
  }
  int n, i = 0;
  float t = 0;
};
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Only the input is clamped. A curve such as OutBack still overshoots 1 on its way, which gives
// the lid and the gift their spring.
float Ease(Platform::Ease e, float t) { return Platform::EvaluateEase(e, std::clamp(t, 0.0f, 1.0f)); }
Platform::RectTransform* SquirrelMarketBoxViewsRect(const Platform::Handle<SceneObject>& h) {
  SceneObject* o = h.get();
  return o ? o->GetComponent<Platform::RectTransform>() : nullptr;
}
// A missing object is passed over here and in the two helpers below, so the poses can hand on
// whatever a handle gives.
void MoveTo(SceneObject* o, Platform::Vector2 at) {
  if (auto* r = o ? o->GetComponent<Platform::RectTransform>() : nullptr) r->SetAnchoredPosition(at);
}
void ScaleTo(SceneObject* o, float k) {
  if (o) o->transform().SetLocalScale({k, k, 1});
}
void TurnTo(SceneObject* o, float degrees) {
  if (o) o->transform().SetLocalEulerAngles({0, 0, degrees});
}
// The colours each item kind is drawn in; the mixed box shows a bit of every kind.
std::vector<Color> ItemColors(const std::string& item) {
  if (item == SquirrelBox::MIXED)
    return {SquirrelItemColor("hazelnut"), SquirrelItemColor("mushroom"), SquirrelItemColor("pear"), SquirrelItemColor("")};
  return {SquirrelItemColor(item)};
}
}  // namespace

// ---- the squirrel ----

Squirrel* Squirrel::Build(SceneObject& parent, float x, float y, float s) {
  auto root = FT::Ui(&parent, "Squirrel");
  FT::Place(*root, x, y, 200 * s, 220 * s);
  // Offsets and sizes are multiplied by `s` here, so the figure is scaled without touching its
  // transform. The corner radius is half the shorter side, which rounds the ends fully: the 80 by
  // 160 tail gets 40 at scale 1.
  auto part = [&](SceneObject* under, const char* name, float px, float py, float w, float h, Color c) {
    auto o = FT::Ui(under, name);
    FT::Place(*o, px * s, py * s, w * s, h * s);
    FT::Shape(*o, c, std::min(w, h) * s * 0.5f, false);
    return o;
  };
  part(root.get(), "Tail", -60, 30, 80, 160, {0.70f, 0.34f, 0.12f, 1});
  part(root.get(), "Body", 10, -30, 100, 120, kSquirrelFur);
  part(root.get(), "Belly", 22, -38, 56, 80, {0.96f, 0.84f, 0.64f, 1});
  auto head = part(root.get(), "Head", 20, 58, 84, 76, kSquirrelFur);
  // The ear and the eye hang under the head, so their offsets count from the head and not from the
  // figure's root.
  part(head.get(), "Ear", 20, 42, 22, 34, kSquirrelFur);
  part(head.get(), "Eye", 18, 6, 12, 12, {0.1f, 0.07f, 0.05f, 1});
  // Move looks this part up by the name "Paw"; under another name the greeting would turn nothing.
  part(root.get(), "Paw", 60, 0, 30, 44, kSquirrelFur);
  part(root.get(), "Acorn", 30, -10, 36, 40, kSquirrelMarketBoxViewsAcorn);
  return root->AddComponent<Squirrel>();
}

void Squirrel::ShowAnimation(const std::string& trigger) {
  triggers_.push_back(trigger);
  // The running move is stopped first, or two routines would set the same position and angle in
  // each frame.
  routine_.Stop();
  routine_ = StartRoutine(Move(trigger), "Squirrel." + trigger);
}

Platform::Routine Squirrel::Move(std::string trigger) {
  // Handles are kept across the waits in place of pointers, and each step asks them again, since
  // an object can be gone by the next frame.
  auto self = gameObject().handle();
  SceneObject* paw = gameObject().Find("Paw");
  auto pawHandle = paw ? paw->handle() : Platform::Handle<SceneObject>{};
  const Platform::Vector2 home =
      SquirrelMarketBoxViewsRect(self) ? SquirrelMarketBoxViewsRect(self)->anchoredPosition() : Platform::Vector2{};
  if (trigger == GREETING_TRIGGER) {
    // The paw waves twice.
    const auto step = [pawHandle](float t) { TurnTo(pawHandle.get(), 40.0f * std::sin(t * 6.2832f * 2)); };
    for (Frames f(0.9f); f.Next();) {
      step(f.t);
      co_await Platform::NextFrame{};
    }
  } else if (trigger == JOY_TRIGGER || trigger == JOY_VICTORY_TRIGGER) {
    // Hops: two for joy, three for a victory.
    const float hops = trigger == JOY_TRIGGER ? 2.0f : 3.0f;
    // The absolute sine keeps each swing above the ground. For two hops the height is 40 at t =
    // 0.25 and 0.75 and back to 0 at t = 0.5 and 1.
    const auto step = [self, home, hops](float t) {
      MoveTo(self.get(), {home.x, home.y + 40.0f * std::fabs(std::sin(t * 3.1416f * hops))});
    };
    // Each hop takes 0.3 s whatever their number: 0.6 s for joy, 0.9 s for a victory.
    for (Frames f(0.3f * hops); f.Next();) {
      step(f.t);
      co_await Platform::NextFrame{};
    }
  } else if (trigger == SAD_TRIGGER) {
    // Half a sine wave: the lean reaches -12 degrees at t = 0.5 and is back upright at the end.
    const auto step = [self](float t) { TurnTo(self.get(), -12.0f * std::sin(t * 3.1416f)); };
    for (Frames f(0.5f); f.Next();) {
      step(f.t);
      co_await Platform::NextFrame{};
    }
  }
  // Every trigger ends here, and one without a branch above, such as Idle, comes here at once. The
  // exact values also clear the tiny rest left by the rounded value of pi in the steps.
  MoveTo(self.get(), home);
  TurnTo(self.get(), 0);
  TurnTo(pawHandle.get(), 0);
}

// ---- a box ----

SquirrelBox* SquirrelBox::Build(SceneObject& parent, const char* name, float x, float y, float w) {
  // SetFill and Pose work the height out again from `width` with the same 0.76, so the three must
  // change together. A box 340 wide is 258.4 high.
  const float h = w * 0.76f;
  auto root = FT::Ui(&parent, name);
  FT::Place(*root, x, y, w, h);
  auto* box = root->AddComponent<SquirrelBox>();
  box->width = w;
  // The gift that rises from a full box: a red parcel with a ribbon, behind the crate.
  auto gift = FT::Ui(root.get(), "GiftBox");
  // Made before the crate, so that the crate is drawn over it until it rises.
  FT::Place(*gift, 0, h * 0.25f, w * 0.45f, w * 0.4f);
  FT::Shape(*gift, kSquirrelMarketBoxViewsRibbon, 10, false)->SetOutline(4, {0.55f, 0.08f, 0.1f, 1});
  auto ribbon = FT::Ui(gift.get(), "Ribbon");
  FT::Place(*ribbon, 0, 0, w * 0.08f, w * 0.4f);
  FT::Shape(*ribbon, {1, 0.85f, 0.3f, 1}, 0, false);
  gift->SetActive(false);
  box->_giftBox = gift->handle();
  // The planks and the content hang under the crate and so shake and squash with it. The gift and
  // the lid hang under the root, so they can move on their own.
  auto crate = FT::Ui(root.get(), "Crate");
  FT::Place(*crate, 0, 0, w, h);
  FT::Shape(*crate, kSquirrelMarketBoxViewsCrate, w * 0.05f, false)
      ->SetOutline(std::max(3.0f, w * 0.018f), kSquirrelMarketBoxViewsCrateDark);
  for (int i = 0; i < 2; ++i) {
    auto plank = FT::Ui(crate.get(), ("Plank" + std::to_string(i)).c_str());
    FT::Place(*plank, 0, h * (-0.19f + 0.38f * static_cast<float>(i)), w * 0.97f, h * 0.04f);
    FT::Shape(*plank, kSquirrelMarketBoxViewsCrateDark, 4, false);
  }
  box->_crate = crate->handle();
  // What is inside once the lid is off: the box's item and its bar with the count.
  auto content = FT::Ui(crate.get(), "Content");
  FT::Stretch(*content);
  auto item = FT::Ui(content.get(), "Item");
  FT::Place(*item, 0, h * 0.2f, w * 0.6f, h * 0.3f);
  box->_container = item->handle();
  auto track = FT::Ui(content.get(), "Track");
  FT::Place(*track, 0, -h * 0.16f, w * 0.88f, h * 0.16f);
  FT::Shape(*track, {0.25f, 0.15f, 0.07f, 1}, h * 0.08f, false);
  auto fill = FT::Ui(track.get(), "Fill");
  // The bar starts with no width and hidden; SetFill gives it its size and place.
  FT::Place(*fill, 0, 0, 0, h * 0.16f);
  FT::Shape(*fill, kSquirrelMarketBoxViewsAcorn, h * 0.08f, false);
  fill->SetActive(false);
  box->_fill = fill->handle();
  auto count = FT::Ui(content.get(), "Points");
  FT::Place(*count, 0, -h * 0.36f, w * 0.94f, h * 0.2f);
  auto* label = FT::Label(*count, "", h * 0.15f, {1, 1, 1, 1}, true);
  label->SetRaycastTarget(false);
  box->_text = SceneObject::HandleOf(label);
  box->_content = content->handle();
  auto lid = FT::Ui(root.get(), "Lid");
  FT::Place(*lid, 0, h * 0.45f, w * 1.04f, h * 0.16f);
  FT::Shape(*lid, kSquirrelMarketBoxViewsCrateDark, 10, false)->SetOutline(3, kSquirrelMarketBoxViewsBark);
  box->_lid = lid->handle();
  // This comes last because the pose works through the handles set above. It hides the content and
  // makes "Closed" the first entry of Played().
  box->SetState(CLOSED);
  return box;
}

void SquirrelBox::Init(const std::string& itemType, bool active) {
  Clear();
  itemType_ = itemType;
  SceneObject* container = _container.get();
  if (!container) return;
  // The item: a little heap of its kind, a bit of each kind in the mixed box.
  const auto colors = ItemColors(itemType);
  const float d = width * 0.13f;
  // A single kind is drawn as three pieces of one colour, the mixed box as one piece for each of
  // its four colours.
  const int n = static_cast<int>(colors.size()) == 1 ? 3 : static_cast<int>(colors.size());
  auto pyramid = FT::Ui(container, "Pyramid");
  FT::Stretch(*pyramid);
  for (int i = 0; i < n; ++i) {
    auto piece = FT::Ui(pyramid.get(), ("Piece" + std::to_string(i)).c_str());
    // The row is centred on the container: with three pieces the factors are -1, 0 and 1. The 0.95
    // makes neighbours overlap a little, and every second piece sits a quarter of its size higher.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * d * 0.95f;
    FT::Place(*piece, x, (i % 2) ? d * 0.25f : 0.0f, d, d);
    FT::Shape(*piece, colors[static_cast<size_t>(i) % colors.size()], d * 0.5f, false)
        ->SetOutline(2, kSquirrelMarketBoxViewsBark);
  }
  pyramid->SetActive(true);
  (void)active;
}

void SquirrelBox::Clear() {
  if (SceneObject* container = _container.get()) {
    // The children are gathered before the first is destroyed, so the walk does not depend on how
    // destroying changes the child list.
    std::vector<SceneObject*> items;
    for (size_t i = 0; i < container->childCount(); ++i) items.push_back(container->GetChild(i));
    for (SceneObject* o : items)
      if (o) SceneObject::Destroy(o);
  }
  itemType_.clear();
}

void SquirrelBox::SetFill(float share) {
  // Stored before the bar is looked up, so Shown() and the start of the next animation hold the
  // right share even with no bar.
  shown_ = std::clamp(share, 0.0f, 1.0f);
  SceneObject* f = _fill.get();
  if (!f) return;
  // These are the track's own sizes from Build; a change there must be made here too.
  const float full = width * 0.88f, h = width * 0.76f * 0.16f;
  const float w = shown_ * full;
  // Shapes are placed by their centre, so the bar is shifted to keep its left end fixed. At width
  // 340 the full length is 299.2; a share of 0.5 gives 149.6 at x = -74.8, whose left end is at
  // -149.6, the track's own.
  FT::Place(*f, (w - full) * 0.5f, 0, w, h);
  f->SetActive(w > 0.5f);
}

void SquirrelBox::SetProgress(int32_t newValue) {
  // A running count would overwrite the bar and the text in its next frame. A stopped routine
  // never reaches its last line, so the flag is cleared here by hand.
  tween_.Stop();
  counting_ = false;
  SetFill(1);
  SetText(Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(newValue));
}

void SquirrelBox::SetProgress(float progress, int32_t current, int32_t total) {
  tween_.Stop();
  counting_ = false;
  SetFill(progress);
  SetText(std::to_string(current) + "/" + std::to_string(total));
}

void SquirrelBox::ShowProgressAnimation(float progress, int32_t current, int32_t total) {
  tween_.Stop();
  counting_ = false;
  // The start is read back from what is on show: "12/50" starts at 12, a text without a slash at
  // 0. The bar starts from its shown share in the same way, so a count cut short goes on from
  // where it stood.
  const std::string text = Text();
  int32_t from = 0;
  if (const auto slash = text.find('/'); slash != std::string::npos) from = std::atoi(text.substr(0, slash).c_str());
  counting_ = true;
  tween_ = StartRoutine(Count(shown_, progress, from, current, total, 0.6f), "SquirrelBox.Progress");
}

Platform::Routine SquirrelBox::Count(float from, float to, int32_t fromCount, int32_t toCount, int32_t total, float seconds) {
  const auto step = [this, from, to, fromCount, toCount, total](float t) {
    // Bar and count share one eased value and so arrive together. From 10 to 20 of 50, OutQuad
    // gives 0.75 at half time, and 17.5 is rounded to "18/50".
    const float e = Ease(Platform::Ease::OutQuad, t);
    SetFill(Lerp(from, to, e));
    const auto n = static_cast<int32_t>(std::lround(Lerp(static_cast<float>(fromCount), static_cast<float>(toCount), e)));
    SetText(std::to_string(n) + "/" + std::to_string(total));
  };
  for (Frames f(seconds); f.Next();) {
    step(f.t);
    co_await Platform::NextFrame{};
  }
  counting_ = false;
}

Platform::Routine SquirrelBox::ShowEndlessProgressAnimation(int32_t lastValue, int32_t newValue) {
  SetFill(1);
  counting_ = true;
  // Stops the box's own count, which writes the same label. This routine goes back to the caller
  // and is not held in `tween_`, so later stops of `tween_` do not reach it.
  tween_.Stop();
  const auto step = [this, lastValue, newValue](float t) {
    const auto n = static_cast<int32_t>(std::lround(Lerp(static_cast<float>(lastValue), static_cast<float>(newValue), t)));
    SetText(Tillbrook::Utils::StringUtils::KiloFormat(n));
  };
  for (Frames f(1.0f); f.Next();) {
    step(f.t);
    co_await Platform::NextFrame{};
  }
  counting_ = false;
}

void SquirrelBox::HideRewardBox() {
  if (SceneObject* gift = _giftBox.get()) gift->SetActive(false);
}

void SquirrelBox::SetText(const std::string& text) { FT::SetText(_text, text); }
std::string SquirrelBox::Text() const { return FT::TextOf(_text); }

// The clips' poses at the share `t` of their time: the lid lifts off and leans at the crate's left
// (open), the crate squashes as points land (collision), the full crate shakes, throws its lid up
// and its gift rises (complete).
void SquirrelBox::Pose(const std::string& clip, float t) {
  const float w = width, h = width * 0.76f;
  SceneObject* lid = _lid.get();
  SceneObject* crate = _crate.get();
  SceneObject* content = _content.get();
  SceneObject* gift = _giftBox.get();
  const Platform::Vector2 shut{0, h * 0.45f}, leaning{-w * 0.5f, h * 0.2f};
  // The playing and the rest names share one pose. Their rest is simply its end: the lid leaning
  // at the left at 70 degrees, the content shown at full size.
  const bool open = clip == OPEN || clip == OPENNED || clip == LAST_BOX_OPEN || clip == LAST_BOX_OPENNED;
  if (clip == CLOSED) {
    if (lid) lid->SetActive(true);
    MoveTo(lid, shut);
    TurnTo(lid, 0);
    if (content) content->SetActive(false);
    if (gift) gift->SetActive(false);
    ScaleTo(crate, 1);
  } else if (open) {
    const float e = Ease(Platform::Ease::OutBack, t);
    if (lid) lid->SetActive(true);
    // Up first, then over to the side.
    const float up = std::sin(std::min(1.0f, t) * 3.1416f) * h * 0.35f;
    // The extra lift is half a sine wave, so it is gone at t = 1 and the lid comes to rest at
    // `leaning`.
    MoveTo(lid, {Lerp(shut.x, leaning.x, e), Lerp(shut.y, leaning.y, e) + up});
    TurnTo(lid, Lerp(0, 70, e));
    if (content) content->SetActive(true);
    if (auto* c = content) ScaleTo(c, Lerp(0.6f, 1.0f, Ease(Platform::Ease::OutBack, t)));
    if (gift) gift->SetActive(false);
  } else if (clip == COLLISION) {
    // At half time the crate is 1.08 wide and 0.92 high, and it is back in shape at the end.
    const float k = std::sin(t * 3.1416f) * 0.08f;
    if (crate) crate->transform().SetLocalScale({1 + k, 1 - k, 1});
  } else if (clip == COMPLETE) {
    // A shake, then the lid flies off and the gift rises over the crate.
    const float shake = t < 0.4f ? std::sin(t / 0.4f * 6.2832f * 3) * 6.0f : 0.0f;
    // Three swings of 6 degrees fill the first 0.4 of the clip; after that the angle is 0 and the
    // crate stands straight.
    TurnTo(crate, shake);
    if (t >= 0.4f) {
      // Stretches the remaining 0.6 of the clip to a full 0 to 1: t = 0.7 gives k = 0.5.
      const float k = (t - 0.4f) / 0.6f;
      // The lid starts from the place and the 70 degrees where the open pose left it, so a box
      // that is already open goes on without a jump.
      MoveTo(lid, {Lerp(leaning.x, -w * 0.9f, k), Lerp(leaning.y, h * 1.1f, k)});
      TurnTo(lid, Lerp(70, 160, k));
      // The lid vanishes at the end of its flight. Its object stays, and the closed and open poses
      // switch it on again.
      if (lid) lid->SetActive(k < 0.95f);
      if (gift) {
        gift->SetActive(true);
        MoveTo(gift, {0, Lerp(h * 0.1f, h * 0.78f, Ease(Platform::Ease::OutBack, k))});
        ScaleTo(gift, Lerp(0.4f, 1.0f, Ease(Platform::Ease::OutBack, k)));
      }
    }
  }
  // The endless box's frame glows gold.
  if (auto* image = crate ? crate->GetComponent<Platform::Image>() : nullptr)
    if (clip == LAST_BOX_OPEN || clip == LAST_BOX_OPENNED) image->SetOutline(std::max(3.0f, w * 0.024f), {1, 0.82f, 0.2f, 1});
}

void SquirrelBox::SetState(const std::string& clip) {
  clip_.Stop();
  // The stopped routine can no longer clear the flag itself, and IsRunning would stay true.
  playing_ = false;
  played_.push_back(clip);
  Pose(clip, 1);
}

void SquirrelBox::Play(const char* clip) {
  // Keeping the run in `clip_` lets a later Play, SetState or OnDestroy end it. A routine the
  // caller runs from PlayRoutineAnimation is not held there.
  clip_.Stop();
  clip_ = StartRoutine(PlayRoutineAnimation(clip), std::string("SquirrelBox.") + clip);
}

Platform::Routine SquirrelBox::PlayRoutineAnimation(const char* name) {
  // The name is copied because the routine lives on after the call, when the caller's text may be
  // gone.
  const std::string clip = name;
  playing_ = true;
  played_.push_back(clip);
  // That is 12 frames for a collision, 60 for the full box and 30 for each other clip.
  const float seconds = clip == COLLISION ? 0.2f : clip == COMPLETE ? 1.0f : 0.5f;
  const auto step = [this, clip](float t) { Pose(clip, t); };
  for (Frames f(seconds); f.Next();) {
    step(f.t);
    co_await Platform::NextFrame{};
  }
  // The sine at the rounded pi is not quite 0, so the crate's scale is set back exactly.
  if (clip == COLLISION)
    if (SceneObject* crate = _crate.get()) crate->transform().SetLocalScale({1, 1, 1});
  playing_ = false;
}

void SquirrelBox::OnDestroy() {
  // Both routines work on this box through `this`, so they must end before it goes.
  clip_.Stop();
  tween_.Stop();
  playing_ = counting_ = false;
}

// ---- the conveyor ----

// The rest states: box 0 in front; the next box behind it, as itself, as the secret last box (a
// question mark on it) or gone past the last. Played, the next box rolls in from the belt's right.
void SquirrelConveyor::Rest(const std::string& clip, float t) {
  SquirrelBox* f = front.get();
  SquirrelBox* n = next.get();
  if (f) {
    // The front box takes its place at once whatever `t` is; only the next box slides in.
    MoveTo(&f->gameObject(), frontAt);
    ScaleTo(&f->gameObject(), 1);
    f->gameObject().SetActive(true);
  }
  const bool hasNext = clip != LAST_BOX_DEFAULT_STATE;
  if (n) {
    n->gameObject().SetActive(hasNext);
    const float e = Ease(Platform::Ease::OutCubic, t);
    // The next box starts 420 to the right of its place. SetState passes t = 1 and so puts it
    // there directly.
    MoveTo(&n->gameObject(), {Lerp(nextAt.x + 420, nextAt.x, e), nextAt.y});
    ScaleTo(&n->gameObject(), nextScale);
  }
  if (SceneObject* mark = secretMark.get()) mark->SetActive(hasNext && clip == NEXT_SECRET_BOX_DEFAULT_STATE);
}

void SquirrelConveyor::SetState(const std::string& clip) {
  state_ = clip;
  played_.push_back(clip);
  Rest(clip, 1);
}

Platform::Routine SquirrelConveyor::PlayRoutineAnimation(const char* name) {
  const std::string clip = name;
  played_.push_back(clip);
  const bool change = clip == CHANGE_BOXES || clip == CHANGE_BOXES_TO_SECRET_BOX || clip == CHANGE_BOXES_TO_LAST;
  if (!change) {
    // Only rest names are kept as the state; a change clip leaves State() at the rest before it.
    state_ = clip;
    const auto step = [this, clip](float t) { Rest(clip, t); };
    for (Frames f(0.4f); f.Next();) {
      step(f.t);
      co_await Platform::NextFrame{};
    }
    co_return;
  }
  // Box 0 rolls off to the left; the next one (none for the endless box) rolls to the front; the
  // rollers turn.
  const bool toLast = clip == CHANGE_BOXES_TO_LAST;
  const auto step = [this, toLast](float t) {
    const float e = Ease(Platform::Ease::InOutCubic, t);
    if (SquirrelBox* f = front.get()) MoveTo(&f->gameObject(), {Lerp(frontAt.x, leaveX, e), frontAt.y});
    // On the way to the endless box only box 0 moves, and the next one is left where it is.
    if (SquirrelBox* n = next.get(); n && !toLast) {
      MoveTo(&n->gameObject(), {Lerp(nextAt.x, frontAt.x, e), Lerp(nextAt.y, frontAt.y, e)});
      ScaleTo(&n->gameObject(), Lerp(nextScale, 1.0f, e));
    }
    // Two whole turns: the rollers end as they began, so the next change can start from 0 again
    // without a visible jump.
    for (const auto& r : rollers) TurnTo(r.get(), -720.0f * e);
  };
  for (Frames f(0.9f); f.Next();) {
    step(f.t);
    co_await Platform::NextFrame{};
  }
  // Box 0 is left out at `leaveX`, with the next one standing in front at full size. The following
  // rest state puts both back to their own places, so the boxes' contents have to be moved on by
  // then.
  if (SceneObject* mark = secretMark.get()) mark->SetActive(false);
}

}  // namespace Tillbrook::Game
