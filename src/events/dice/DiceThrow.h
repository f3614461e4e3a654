#pragma once
// The dice throw of the board, drawn in 2D: the board's isometric camera (a projection of the
// board's world onto the screen), the two dice as cubes whose faces are turned so that the recorded
// throw ends on the numbers the turn chose, the recorded throws themselves (keyframed in code: the
// dice tumble and come to rest), the short memory that keeps the last four throws from repeating,
// and the shadows that grow and darken as a die comes down.
//
// A throw is not simulated: the turn decides the total first, a recorded throw is picked, and each
// die's inner model is turned once before the throw plays, so that where the recording ended with
// one face on top the die now ends with the face wanted.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

// The board's camera: orthographic, turned 45 degrees about the vertical and tilted 35 degrees down,
// so that the square board shows as a diamond. World x and z lie on the board, y is up.
class DicesIsometricCamera {
 public:
  static constexpr float kOrthographicSize = 4.3f;  // half the screen's height, in world units
  static constexpr float kPitch = 35.0f, kYaw = 45.0f;

  // A screen of `height` units (its width follows), its centre at `centre` (screen units, y up).
  void SetScreen(float height, Platform::Vector2 centre);
  // Where a world point shows (screen units, y up), and how far it is from the camera.
  Platform::Vector2 ToScreen(Platform::Vector3 world) const;
  float Depth(Platform::Vector3 world) const;
  // The direction towards the camera (for the faces that show).
  Platform::Vector3 TowardsCamera() const;
  float PixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  Platform::Vector3 View(Platform::Vector3 world) const;
  float pixelsPerUnit_ = 100;
  Platform::Vector2 centre_{0, 0};
};

// A turn of a die by quarter turns, as a 3x3 matrix (columns are where the model's x, y, z go).
struct DiceTurn {
  std::array<std::array<float, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  static DiceTurn Euler(Platform::Vector3 degrees);  // about z, then x, then y
  DiceTurn operator*(const DiceTurn& o) const;
  DiceTurn Inverse() const;  // a rotation's inverse is its transpose
  Platform::Vector3 Apply(Platform::Vector3 v) const;
};

// One die. At rest face 1 is on top, 6 below, 2 faces the front (-z), 5 the back, 3 the right (+x)
// and 4 the left: opposite faces add up to seven.
class GameDice {
 public:
  // The outward direction of a face at rest, and the turn that brings that face on top.
  static Platform::Vector3 FaceNormal(int32_t face);
  static Platform::Vector3 SideAngles(int32_t face);
  // The face that points up under a turn.
  static int32_t FaceOnTop(const DiceTurn& turn);

  // Turns the inner model so that a throw recorded to end with `toSide` on top ends with `value`.
  void SetResult(int32_t value, int32_t toSide);
  const DiceTurn& content() const { return content_; }

 private:
  DiceTurn content_;
};

// A recorded throw: the keys of both dice (time, position, turn in degrees) and the faces on top
// where the recording ends.
struct DiceKey {
  float time = 0;
  Platform::Vector3 position;
  Platform::Vector3 degrees;
};
struct DiceClip {
  std::string name;
  float length = 0;
  std::array<std::vector<DiceKey>, 2> dice;
  // A die's place and turn at a time of the clip (held at both ends).
  DiceKey Sample(int32_t die, float time) const;
};
struct DiceThrowAnimationData {
  DiceClip clip;
  int32_t Dice1ResultSide = 0;
  int32_t Dice2ResultSide = 0;
};

class DiceThrowAnimationConfig {
 public:
  static constexpr int32_t CLIPS_SKIP_COUNT = 4;
  float rollAnimationWaitTime = 1.0f;

  // The board's own recorded throws.
  static DiceThrowAnimationConfig Recorded();

  std::vector<const DiceClip*> GetClips() const;
  // A recorded throw not among the last four played; none when there is none. With more than four
  // recorded, the one drawn joins the memory (the oldest leaves past four).
  const DiceThrowAnimationData* GetRandomAnimation(Platform::RandomGenerator& random);
  void AddAnimation(DiceClip clip, int32_t side1, int32_t side2);
  const std::deque<std::string>& skipped() const { return _diceClipsToSkip; }
  const std::vector<DiceThrowAnimationData>& throws() const { return _throwAnimationDatas; }

 private:
  std::vector<DiceThrowAnimationData> _throwAnimationDatas;
  std::deque<std::string> _diceClipsToSkip;
};

// A shadow's size and opacity under a die: full and largest when the die rests on the board, small
// and faint three units up.
struct DiceShadowLook {
  float scale = 1, alpha = 1;
};
class DicesShadowContainer {
 public:
  float _shadowScaleMin = 1.0f, _shadowScaleMax = 1.3f;
  float _shadowShiftX = 0.08f, _shadowShiftZ = 0.08f;
  DiceShadowLook GetScaleByHeight(float diceY, float shadowY) const;
};

// What the dice show at a moment: each die's place, its turn (the clip's and the inner model's) and
// its shadow.
struct DiceShown {
  Platform::Vector3 position;
  DiceTurn turn;
  Platform::Vector3 shadow;
  DiceShadowLook shadowLook;
  bool shadowShown = false;
};

// Plays a recorded throw with both dice turned to their results, and keeps their shadows under them.
class DiceThrowPlayer {
 public:
  // False (nothing plays, the dice stay) when the recording's first face is unknown.
  bool PlayThrow(const DiceThrowAnimationData& recorded, int32_t result1, int32_t result2);
  void Advance(float seconds);
  bool IsPlaying() const { return clip_ && time_ < clip_->length; }
  float time() const { return time_; }
  const std::array<DiceShown, 2>& shown() const { return shown_; }
  const std::array<GameDice, 2>& dice() const { return _gameDices; }
  // The dice at rest before the first throw.
  void ShowAtRest(Platform::Vector3 first, Platform::Vector3 second);
  DicesShadowContainer& shadows() { return _shadowsContainer; }

 private:
  void UpdateShadows();
  std::optional<DiceClip> clip_;
  float time_ = 0;
  std::array<GameDice, 2> _gameDices;
  std::array<DiceShown, 2> shown_;
  DicesShadowContainer _shadowsContainer;
};

}  // namespace Tillbrook::Game
