/*
 * Works out where both dice are, how they are turned and what shadow they cast during a recorded
 * throw, and projects board points onto the screen. The config picks a throw, PlayThrow gives each
 * die its content turn, and Advance then samples the clip, joins its turn with the content turn
 * and refreshes the shadows. Turns are matrices whose right-hand factor applies first, so the
 * order of each product matters.
 */
#include "events/dice/DiceThrow.h"

#include <algorithm>
#include <cmath>

#include "core/KeepUnit.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

using Platform::Vector2;
using Platform::Vector3;

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Turns about one axis, in degrees.
DiceTurn AboutX(float d) {
  const float c = std::cos(d * kDegrees), s = std::sin(d * kDegrees);
  DiceTurn t;
  t.m = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
  return t;
}
DiceTurn AboutY(float d) {
  const float c = std::cos(d * kDegrees), s = std::sin(d * kDegrees);
  DiceTurn t;
  t.m = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
  return t;
}
DiceTurn AboutZ(float d) {
  const float c = std::cos(d * kDegrees), s = std::sin(d * kDegrees);
  DiceTurn t;
  t.m = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
  return t;
}

}  // namespace

// --- the camera ---

void DicesIsometricCamera::SetScreen(float height, Vector2 centre) {
  // A height of 860 gives 860 / 8.6 = 100 pixels per unit; zero or less falls back to 1.
  pixelsPerUnit_ = height > 0 ? height / (2 * kOrthographicSize) : 1;
  centre_ = centre;
}

Vector3 DicesIsometricCamera::View(Vector3 world) const {
  // The inverse of the camera's turn (yaw, then pitch) applied to the point.
  const DiceTurn inverse = (AboutY(kYaw) * AboutX(kPitch)).Inverse();
  return inverse.Apply(world);
}

Vector2 DicesIsometricCamera::ToScreen(Vector3 world) const {
  const Vector3 v = View(world);
  return {centre_.x + v.x * pixelsPerUnit_, centre_.y + v.y * pixelsPerUnit_};
}

float DicesIsometricCamera::Depth(Vector3 world) const { return View(world).z; }

// The camera looks along its own +z, so its -z turned into the world points back at it: about
// (-0.58, 0.57, -0.58). On an unturned die the faces that show are therefore 1, 2 and 4.
Vector3 DicesIsometricCamera::TowardsCamera() const { return (AboutY(kYaw) * AboutX(kPitch)).Apply({0, 0, -1}); }

// --- turns ---

DiceTurn DiceTurn::Euler(Vector3 d) { return AboutY(d.y) * AboutX(d.x) * AboutZ(d.z); }

DiceTurn DiceTurn::operator*(const DiceTurn& o) const {
  DiceTurn r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

DiceTurn DiceTurn::Inverse() const {
  DiceTurn r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

Vector3 DiceTurn::Apply(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// --- a die ---

Vector3 GameDice::FaceNormal(int32_t face) {
  switch (face) {
    case 1: return {0, 1, 0};
    case 6: return {0, -1, 0};
    case 2: return {0, 0, -1};
    case 5: return {0, 0, 1};
    case 3: return {1, 0, 0};
    case 4: return {-1, 0, 0};
    default: return {0, 1, 0};
  }
}

Vector3 GameDice::SideAngles(int32_t face) {
  switch (face) {
    case 6: return {180, 0, 0};
    case 2: return {90, 0, 0};
    case 5: return {-90, 0, 0};
    case 3: return {0, 0, 90};
    case 4: return {0, 0, -90};
    default: return {0, 0, 0};
  }
}

int32_t GameDice::FaceOnTop(const DiceTurn& turn) {
  int32_t best = 1;
  // Lower than an upward component can be (-1), so face 1 is taken first; on a tie the lower
  // number stays.
  float bestUp = -2;
  for (int32_t face = 1; face <= 6; ++face) {
    const float up = turn.Apply(FaceNormal(face)).y;
    if (up > bestUp) {
      bestUp = up;
      best = face;
    }
  }
  return best;
}

// Example: the recording ends with 2 on top and 5 is wanted. The right factor lifts face 5 to the
// top, the left one carries the top to where face 2 points at rest, and the clip then brings that
// spot up. With equal faces the two cancel out.
void GameDice::SetResult(int32_t value, int32_t toSide) {
  // Undo the turn that brings the recording's face on top, then make the one that brings ours:
  // whatever the clip does to face toSide it now does to face value.
  content_ = DiceTurn::Euler(SideAngles(toSide)).Inverse() * DiceTurn::Euler(SideAngles(value));
}

// --- the recorded throws ---

DiceKey DiceClip::Sample(int32_t die, float time) const {
  const auto& keys = dice[static_cast<size_t>(std::clamp(die, 0, 1))];
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time > keys[i].time) continue;
    const DiceKey& a = keys[i - 1];
    const DiceKey& b = keys[i];
    const float span = b.time - a.time;
    // Two keys at the same time would divide by zero, so the later one is taken. For the first die
    // at 0.14, between the keys at 0 and 0.28, t is 0.5 and the height 0.85.
    const float t = span > 0 ? (time - a.time) / span : 1;
    // Angles are blended as plain degrees, not as matrices, which keeps full turns: a way to 450
    // shows the whole turn and a quarter, not just the quarter.
    return {time, Vector3::Lerp(a.position, b.position, t), Vector3::Lerp(a.degrees, b.degrees, t)};
  }
  return keys.back();
}

namespace {

// A die thrown from `from` to rest at `to`, tumbling into the turn `end`: two bounces, each lower,
// the turn slowing as it lands.
std::vector<DiceKey> Tumble(Vector3 from, Vector3 to, Vector3 end, float delay) {
  const float heights[] = {1.7f, 0.0f, 0.55f, 0.0f, 0.16f, 0.0f};
  const float times[] = {0.0f, 0.28f, 0.46f, 0.62f, 0.72f, 0.84f};
  const float turned[] = {0.0f, 0.5f, 0.74f, 0.9f, 0.97f, 1.0f};
  const float moved[] = {0.0f, 0.55f, 0.78f, 0.92f, 0.98f, 1.0f};
  std::vector<DiceKey> keys;
  for (int i = 0; i < 6; ++i) {
    Vector3 p = Vector3::Lerp(from, to, moved[i]);
    // The height comes from the table alone; the y of `from` and `to` has no effect.
    p.y = heights[i];
    // The last factors are 1, so the die ends exactly at `to` with the full end turn, which the
    // recorded side depends on. Until the delay is over Sample holds the first key.
    keys.push_back({times[i] + delay, p, end * turned[i]});
  }
  return keys;
}

// The sides must match what end1 and end2 leave on top, because SetResult builds on them; a
// mismatch would land the dice on other numbers. Full turns drop out: about x, 450 and -270 both
// count as 90 and bring 2 up.
struct Recording {
  const char* name;
  Vector3 from1, to1, end1;
  Vector3 from2, to2, end2;
  int32_t side1, side2;
};

// The faces on top follow from the end turns (x and z by quarter turns; the turn about the vertical
// changes nothing on top): x 90 brings 2 up, x -90 brings 5, z 90 brings 3, z -90 brings 4, x 180
// brings 6, none leaves 1.
constexpr Recording kRecordings[] = {
    {"ThrowLeft", {-1.9f, 0, 1.2f}, {-0.35f, 0, 0.1f}, {450, 200, 0}, {-1.7f, 0, 1.8f}, {0.35f, 0, 0.3f}, {0, 160, 450}, 2, 3},
    {"ThrowRight", {1.2f, 0, -1.9f}, {0.1f, 0, -0.35f}, {540, 95, 0}, {1.8f, 0, -1.7f}, {0.3f, 0, 0.35f}, {-450, 70, 0}, 6, 5},
    {"ThrowNear",
     {-1.6f, 0, -1.6f},
     {-0.3f, 0, -0.2f},
     {0, 250, -450},
     {-2.0f, 0, -1.2f},
     {0.25f, 0, -0.35f},
     {360, 120, 0},
     4,
     1},
    {"ThrowFar", {1.6f, 0, 1.6f}, {0.3f, 0, 0.2f}, {720, 30, 0}, {1.2f, 0, 2.0f}, {-0.25f, 0, 0.35f}, {0, 300, -270}, 1, 3},
    {"ThrowSpin", {-2.0f, 0, 0.2f}, {-0.4f, 0, -0.15f}, {-270, 410, 0}, {-2.1f, 0, 0.9f}, {0.3f, 0, 0.15f}, {180, 220, 0}, 2, 6},
    {"ThrowHigh", {0.3f, 0, -2.1f}, {0.2f, 0, -0.4f}, {0, 140, 630}, {0.9f, 0, -2.0f}, {-0.3f, 0, 0.25f}, {90, 60, 0}, 4, 2},
};

}  // namespace

DiceThrowAnimationConfig DiceThrowAnimationConfig::Recorded() {
  DiceThrowAnimationConfig config;
  for (const Recording& r : kRecordings) {
    DiceClip clip;
    clip.name = r.name;
    clip.dice[0] = Tumble(r.from1, r.to1, r.end1, 0);
    clip.dice[1] = Tumble(r.from2, r.to2, r.end2, 0.06f);
    clip.length = std::max(clip.dice[0].back().time, clip.dice[1].back().time);
    config.AddAnimation(std::move(clip), r.side1, r.side2);
  }
  return config;
}

// The pointers lead into the config's own list, so adding a throw may leave them dangling. The
// same holds for what GetRandomAnimation returns.
std::vector<const DiceClip*> DiceThrowAnimationConfig::GetClips() const {
  std::vector<const DiceClip*> clips;
  for (const auto& t : _throwAnimationDatas)
    if (!t.clip.name.empty()) clips.push_back(&t.clip);
  return clips;
}

void DiceThrowAnimationConfig::AddAnimation(DiceClip clip, int32_t side1, int32_t side2) {
  _throwAnimationDatas.push_back({std::move(clip), side1, side2});
}

const DiceThrowAnimationData* DiceThrowAnimationConfig::GetRandomAnimation(Platform::RandomGenerator& random) {
  std::vector<const DiceThrowAnimationData*> candidates;
  for (const auto& t : _throwAnimationDatas)
    if (std::find(_diceClipsToSkip.begin(), _diceClipsToSkip.end(), t.clip.name) == _diceClipsToSkip.end())
      candidates.push_back(&t);
  if (candidates.empty()) return nullptr;
  const DiceThrowAnimationData* chosen =
      candidates[static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())))];
  // With four throws or fewer nothing is remembered, since the memory could then rule out all of
  // them. With the six of Recorded at least two are left to choose from.
  if (static_cast<int32_t>(_throwAnimationDatas.size()) <= CLIPS_SKIP_COUNT) return chosen;
  _diceClipsToSkip.push_back(chosen->clip.name);
  while (static_cast<int32_t>(_diceClipsToSkip.size()) > CLIPS_SKIP_COUNT) _diceClipsToSkip.pop_front();
  return chosen;
}

// --- shadows ---

DiceShadowLook DicesShadowContainer::GetScaleByHeight(float diceY, float shadowY) const {
  // At height 1.5 t is 0.5, which gives scale 1.3 - 0.3 * 0.5 = 1.15 and alpha 0.7 with the
  // default sizes.
  const float t = std::clamp((diceY - shadowY) / 3.0f, 0.0f, 1.0f);
  return {_shadowScaleMax + (_shadowScaleMin - _shadowScaleMax) * t, 1.0f + (0.4f - 1.0f) * t};
}

// --- the player ---

bool DiceThrowPlayer::PlayThrow(const DiceThrowAnimationData& recorded, int32_t result1, int32_t result2) {
  for (auto& s : shown_) s.shadowShown = false;
  if (recorded.Dice1ResultSide < 1) {
    Platform::Log::Error("Dices:", "incorrect dice 1 side value = " + std::to_string(recorded.Dice1ResultSide) +
                                       ". need to record and save it first");
    return false;
  }
  // Both content turns have to be set before Advance(0), which already shows the first frame with
  // them.
  _gameDices[0].SetResult(result1, recorded.Dice1ResultSide);
  _gameDices[1].SetResult(result2, recorded.Dice2ResultSide);
  clip_ = recorded.clip;
  time_ = 0;
  Advance(0);
  return true;
}

void DiceThrowPlayer::Advance(float seconds) {
  if (!clip_) return;
  // Negative seconds count as zero and the time stops at the clip's length, so further calls keep
  // showing the final pose.
  time_ = std::min(clip_->length, time_ + std::max(0.0f, seconds));
  for (int32_t i = 0; i < 2; ++i) {
    const DiceKey key = clip_->Sample(i, time_);
    shown_[i].position = key.position;
    // The content turn applies first, inside the die, then the clip's; swapped, the wanted face
    // would in general not end on top.
    shown_[i].turn = DiceTurn::Euler(key.degrees) * _gameDices[i].content();
  }
  UpdateShadows();
}

// Only the places change; the turns stay. Once a clip is set, the next Advance overwrites these
// places.
void DiceThrowPlayer::ShowAtRest(Vector3 first, Vector3 second) {
  shown_[0].position = first;
  shown_[1].position = second;
  UpdateShadows();
}

void DiceThrowPlayer::UpdateShadows() {
  for (auto& s : shown_) {
    s.shadow = {s.position.x + _shadowsContainer._shadowShiftX, 0, s.position.z + _shadowsContainer._shadowShiftZ};
    s.shadowLook = _shadowsContainer.GetScaleByHeight(s.position.y, 0);
    s.shadowShown = true;
  }
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DiceThrow)
