/*
 * Moves a card by combining stored channel ends with progress values that clip curves feed in. A
 * registered curve calls SetProgress, which stores the value and, while the animator is shown, has
 * Apply recompute the card from the tracks. Ends are therefore set before the clip plays. A static
 * map from card address to animator serves Of, and SetCard, OnDestroy and the destructor maintain
 * it.
 */
#include "round/animation/AuxiliaryCardAnimation.h"

#include "ui/views/AuxiliaryAnimation.h"

#include <mutex>
#include <unordered_map>

#include "platform/anim/ClipBindings.h"
#include "platform/anim/ClipPlayer.h"
#include "round/animation/ManagedCardAnimation.h"

namespace Tillbrook::Game {

namespace {

std::unordered_map<const BaseCard*, Platform::Handle<AuxiliaryCardAnimation>>& Registry() {
  static std::unordered_map<const BaseCard*, Platform::Handle<AuxiliaryCardAnimation>> map;
  return map;
}

// Indexed by Channel, so the order must match the enum: swapped names would make clip curves drive
// the wrong channel.
constexpr const char* kNames[AuxiliaryCardAnimation::kChannels] = {
    "positionX",      "positionY", "positionZ", "extraPositionX", "extraPositionY",
    "extraPositionZ", "rotation",  "scale",     "flip",           "extraRotation"};

// Not clamped: from 2 to 10 at progress 1.25 it gives 12, so a curve may overshoot its end.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// One axis of a track: between its ends, or around its value when both ends are the same.
float Value(const AuxiliaryCardAnimation::Track& t, int axis) {
  const float s = axis == 0 ? t.start.x : axis == 1 ? t.start.y : t.start.z;
  const float e = axis == 0 ? t.end.x : axis == 1 ? t.end.y : t.end.z;
  return AuxiliaryPoint(s, e, t.amplitude, t.progress);
}

}  // namespace

const char* AuxiliaryCardAnimation::ChannelName(Channel channel) {
  return channel >= 0 && channel < kChannels ? kNames[channel] : "";
}

void AuxiliaryCardAnimation::RegisterClipChannels() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int c = 0; c < kChannels; ++c) {
      const auto channel = static_cast<Channel>(c);
      // The lambda outlives this loop, so it captures its own channel by value.
      Platform::ClipBindings::RegisterFloat<AuxiliaryCardAnimation>(
          "AuxiliaryCardAnimation", kNames[c], [channel](AuxiliaryCardAnimation& a, float v) { a.SetProgress(channel, v); });
    }
  });
}

AuxiliaryCardAnimation::AuxiliaryCardAnimation() = default;

AuxiliaryCardAnimation::~AuxiliaryCardAnimation() {
  auto& map = Registry();
  if (registered_) {
    auto it = map.find(registered_);
    // An entry whose handle still leads to an animator stays, as another one may have registered
    // for the same card. The stored card pointer serves only as a key and is not dereferenced, so
    // the card may be gone by now.
    if (it != map.end() && !it->second.get()) map.erase(it);
  }
}

void AuxiliaryCardAnimation::OnDestroy() {
  if (registered_) Registry().erase(registered_);
  registered_ = nullptr;
  onEvent.Clear();
}

AuxiliaryCardAnimation* AuxiliaryCardAnimation::Of(const BaseCard& card) {
  auto& map = Registry();
  auto it = map.find(&card);
  if (it == map.end()) return nullptr;
  AuxiliaryCardAnimation* a = it->second.get();
  // A new card can be allocated at the address of a dead one. The weak reference then locks to
  // null and the stale entry is refused.
  if (!a || a->card().get() != &card) return nullptr;
  return a;
}

// Gives up the earlier registration first; a null card leaves the animator unregistered. Tracks
// are not touched.
void AuxiliaryCardAnimation::SetCard(const CardPtr& card) {
  auto& map = Registry();
  if (registered_) map.erase(registered_);
  card_ = card;
  registered_ = card.get();
  if (card) map[card.get()] = Platform::SceneObject::HandleOf(this);
}

Platform::ClipPlayer* AuxiliaryCardAnimation::clips() const {
  return HasOwner() ? gameObject().GetComponent<Platform::ClipPlayer>() : nullptr;
}

void AuxiliaryCardAnimation::Drop() {
  // Neither moves the card nor stops a running clip: the card stays where it was last put, and
  // later progress is only recorded until Show.
  for (auto& t : tracks_) t = Track{};
  shown_ = false;
}

void AuxiliaryCardAnimation::SetChannel(Channel channel, float start, float end) {
  SetChannel(channel, Platform::Vector3(start, 0, 0), Platform::Vector3(end, 0, 0));
}

void AuxiliaryCardAnimation::SetChannel(Channel channel, Platform::Vector3 start, Platform::Vector3 end) {
  if (channel < 0 || channel >= kChannels) return;
  Track& t = tracks_[channel];
  t.active = true;
  t.start = start;
  t.end = end;
  // Progress restarts but the amplitude is kept, so SetAmplitude may come before or after this.
  // The card itself does not move until the next Apply.
  t.progress = 0;
}

void AuxiliaryCardAnimation::SetChannelEnd(Channel channel, float end) {
  if (channel < 0 || channel >= kChannels) return;
  // Keeps start and progress, so a running channel can be redirected: a flip from 0 to 180 at
  // progress 0.5 stands at 90, and with the end set to 90 the next Apply gives 45.
  tracks_[channel].end.x = end;
}

void AuxiliaryCardAnimation::SetAmplitude(Channel channel, float amplitude) {
  if (channel < 0 || channel >= kChannels) return;
  tracks_[channel].amplitude = amplitude;
}

void AuxiliaryCardAnimation::SetProgress(Channel channel, float progress) {
  if (channel < 0 || channel >= kChannels) return;
  tracks_[channel].progress = progress;
  if (shown_) Apply();
}

void AuxiliaryCardAnimation::Show() {
  shown_ = true;
  Apply();
}

void AuxiliaryCardAnimation::Hide() { shown_ = false; }

Platform::ClipState* AuxiliaryCardAnimation::State(const std::string& clip) const {
  Platform::ClipPlayer* player = clips();
  return player ? player->State(clip) : nullptr;
}

bool AuxiliaryCardAnimation::Play(const std::string& clip, float speed, float time) {
  Platform::ClipPlayer* player = clips();
  Platform::ClipState* state = player ? player->State(clip) : nullptr;
  if (!state) return false;
  state->SetSpeed(speed);
  state->SetTime(time);
  return player->Play(clip);
}

void AuxiliaryCardAnimation::StopClips() {
  if (Platform::ClipPlayer* player = clips()) player->Stop();
}

bool AuxiliaryCardAnimation::OnClipEvent(const Platform::ClipEvent& e) {
  if (e.functionName != "OnEvent") return false;
  // Other numbers have no label here; the event still counts as handled, so true is returned
  // without a raise.
  if (e.intParameter != 0 && e.intParameter != 1) return true;
  // A handler may take the card's animation away: keep the object for the raise.
  auto keep = shared_from_this();
  onEvent.Invoke(static_cast<LabelsOfAnimation>(e.intParameter));
  return true;
}

void AuxiliaryCardAnimation::Apply() {
  CardPtr c = card_.lock();
  if (!CardMoves::Alive(c)) return;
  // Starting from the current position lets an axis without a running channel keep its value.
  const Platform::Vector3 now = c->WorldPosition();
  float p[3] = {now.x, now.y, now.z};
  bool moved = false;
  for (int axis = 0; axis < 3; ++axis) {
    const Track& base = tracks_[positionX + axis];
    const Track& extra = tracks_[extraPositionX + axis];
    if (extra.active && extra.progress > 0) {
      p[axis] = Value(extra, 0);
      moved = true;
    } else if (base.active) {
      p[axis] = Value(base, 0);
      moved = true;
    }
  }
  // Written once for all axes, and only if a position channel ran, so an animator that merely
  // turns or scales leaves the position alone.
  if (moved) CardMoves::SetWorldPosition(c, Platform::Vector3(p[0], p[1], p[2]));
  // With rotation x going 0 to 30 and extraRotation x 30 to 0, the card stands at 30 when the
  // first is done, then at 15 when the extra progress is 0.5.
  if (const Track& r = tracks_[extraRotation]; r.active && r.progress > 0) {
    c->SetRotationX(Lerp(r.start.x, r.end.x, r.progress));
    // z goes through Value and can swing around equal ends, while x is plainly interpolated and
    // holds still when its ends are equal.
    c->SetRotationZ(Value(r, 2));
  } else if (const Track& r = tracks_[rotation]; r.active) {
    c->SetRotationX(Lerp(r.start.x, r.end.x, r.progress));
    c->SetRotationZ(Value(r, 2));
  }
  if (const Track& s = tracks_[scale]; s.active) c->SetScale(Value(s, 0));
  if (const Track& f = tracks_[flip]; f.active) c->SetFlipRotation(Lerp(f.start.x, f.end.x, f.progress));
}

}  // namespace Tillbrook::Game
