#pragma once
// A tappable animal on a glade: it idles, and every few seconds plays its active animation (a hop),
// then idles again. A tap plays the active animation at once when it may (not while it already
// plays), and is reported ("tapAnimal"). Its timing follows the durations of its skeleton's
// animations; drawn from placeholder shapes (a sheep).
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

namespace Platform {
class SkeletonPlayer;
class ClipPlayer;
}  // namespace Platform

namespace Tillbrook::Game {

class IdleToActiveAnim : public Platform::Component {
 public:
  static constexpr const char* kIdle = "Idle";
  static constexpr const char* kClickClip = "AnimalClick";

  std::string ClassName() const override { return "IdleToActiveAnim"; }
  // An animal under `parent` (a glade) at its anchored place; taps are reported through `send`.
  static IdleToActiveAnim* Create(Platform::SceneObject& parent, Platform::Vector2 place,
                                  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);

  float StartDelay = 2;
  float ContinueDelay = 5;
  std::string currentActive = "Active";
  Platform::Handle<Platform::SceneObject> ClickObject;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics;
  // Whether the animal is within the view (none: always). Out of view its hop waits for another
  // idle round: nobody would see it, and each hop steps a resting map thirty times a second.
  std::function<bool()> inView;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnClick();
  void SetCurrentActive(const std::string& animationName) { currentActive = animationName; }
  void PlayActiveAnimation();
  void PlayIdleAnimation();
  // The animation on track 0 now ("" when none), and whether a tap may play the active one.
  std::string Current() const;
  bool TapActs() const { return tapActs_; }

 private:
  // The hop plays: the body moves every frame.
  bool Hopping() const;
  Platform::Routine StartDelayRoutine(float delay);
  Platform::Routine ContinueDelayRoutine(float delay);
  void StartOwn(Platform::Routine routine);

  Platform::Handle<Platform::SkeletonPlayer> skeleton_;
  Platform::Handle<Platform::ClipPlayer> clickAnimation_;
  Platform::Handle<Platform::SceneObject> body_;
  std::map<std::string, float> durations_;
  bool tapActs_ = false;
  Platform::RoutineHandle routine_;
  Platform::HandlerId wake_ = 0;
};

}  // namespace Tillbrook::Game
