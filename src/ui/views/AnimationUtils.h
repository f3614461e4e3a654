#pragma once
// Clip-playing tools for badges, dialogs and event views: clips of a clip player played one after
// another, or several clip players at once, with a call when they have ended; a plain wrapper of
// one clip player; and a view that moves its object to one of two configured places.
//
// A clip has ended when its player is found not playing, tested once a frame after it started: a
// looping clip never ends the wait, a missing clip plays nothing and ends the wait at the next test.
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/AnimationHost.h"

namespace Platform {
class ClipPlayer;
}

namespace Tillbrook::Game {

class AnimationUtils {
 public:
  struct AnimationsSet {
    Platform::Handle<Platform::ClipPlayer> animation;
    std::string clip;
  };

  // Plays the clips in order, each once the one before has ended, then calls back. Runs on the host.
  static Platform::RoutineHandle PlayAnimationWithCallback(const RoutineHostHandle& host, Platform::ClipPlayer* animation,
                                                           std::vector<std::string> clips, std::function<void()> callback);
  static Platform::RoutineHandle PlayAnimationWithCallback(const RoutineHostHandle& host, Platform::ClipPlayer* animation,
                                                           const std::string& clip, std::function<void()> callback);
  // Plays the clip when it first runs and ends with it (not started).
  static Platform::Routine PlayAnimationAndWaitUntilEnd(Platform::Handle<Platform::ClipPlayer> animation, std::string clip);
  static void StopRoutine(Platform::RoutineHandle& routine) { routine.Stop(); }
  // Plays every set's clip in the same step, then calls back once every player has stopped.
  static Platform::RoutineHandle PlayParallelAnimationWithCallback(const RoutineHostHandle& host, std::vector<AnimationsSet> sets,
                                                                   std::function<void()> callback);
  static Platform::Routine PlayParallelAnimationRoutine(std::vector<AnimationsSet> sets);

 private:
  static Platform::Routine Sequence(Platform::Handle<Platform::ClipPlayer> animation, std::vector<std::string> clips,
                                    std::function<void()> callback);
  static Platform::Routine WithCallback(Platform::Routine routine, std::function<void()> callback);
};

// One clip player with play, play-and-wait and show-the-last-frame operations.
class LMAnimationUtil {
 public:
  Platform::Handle<Platform::ClipPlayer> animation;
  bool IsPlaying() const;
  // Speed 1, then play.
  void Play(const std::string& clipName);
  Platform::Routine PlayRoutine(std::string clipName);
  void ShownClipEndInstant(const std::string& clipName) { Play(clipName); }
  // The clip's last frame at once, held there (speed 0).
  void ShowInstantAnimEnd(const std::string& animName);
};

// Moves its object's world x and y to the default safe place (Move) or back to the safe place
// (MoveBack), each axis by its own tween and easing curve over the same duration.
class MoveToAnimationWrapper : public Platform::Component {
 public:
  std::string ClassName() const override { return "MoveToAnimationWrapper"; }
  Platform::AnimationCurve curveX = Platform::AnimationCurve::Linear(0, 0, 1, 1);
  Platform::AnimationCurve curveY = Platform::AnimationCurve::Linear(0, 0, 1, 1);
  float duration = 0.3f;
  float safePositionX = 0, safePositionY = 0;
  float defaultSafePositionX = 0, defaultSafePositionY = 0;
  void Move();
  void MoveBack();

 private:
  void MoveTo(float x, float y);
};

}  // namespace Tillbrook::Game
