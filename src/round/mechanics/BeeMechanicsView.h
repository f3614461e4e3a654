#pragma once
// The bee on the round's table: a skeletal figure with its idle, ready, fade, tap and eight flight
// animations ("move_N" ... "move_NW", chosen by the flight's direction), carried by a timed flight
// from card to card. It enters from and leaves to the view's start point. The view follows the
// bee's mechanic actions through the animations the mechanics factory builds; it never changes the
// model, except that after the cards are placed it asks the bee to choose its first card.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/SkeletonPlayer.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/mechanics/BaseMechanicsView.h"

namespace Tillbrook::Game {

class BeeMechanicRules;

class BeeView : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kFlightSeconds = 0.8f;

  std::string ClassName() const override { return "BeeView"; }

  void Build();
  void SetModel(std::shared_ptr<BeeMechanicRules> model) { model_ = std::move(model); }

  // The flight clip for the direction from `from` to `to`: within 5 degrees of an axis the
  // straight clip, otherwise the nearest of the eight compass clips (halves rounded to even).
  static std::string GetClipByFlyDirection(Platform::Vector3 from, Platform::Vector3 to);
  // The clip for a signed angle in degrees from straight up (positive to the left).
  static std::string ClipForAngle(float degrees);

  void PlayFlyOnCardAnimation(Platform::Vector3 target, std::function<void()> onCompleted);
  void PlayFlyAwayAnimation(Platform::Vector3 target, std::function<void()> onCompleted) {
    PlayFlyOnCardAnimation(target, std::move(onCompleted));
  }
  void PlayReadyToFlyAnimation();
  // The tap plays only while the bee idles; false (and no callback kept) otherwise.
  bool PlayTouchAnimation(std::function<void()> onComplete);
  float PlayFadeOutAnimation();
  void PlayFadeInAnimation(std::function<void()> onCompleted);
  void Hide();
  // The idle cycle: the clip (or "idle" / "idle_ready" by the bee's state), an accent every
  // ContinueDelay seconds.
  void PlayIdleAnimation(const std::string& clip);
  void StopAllAnimations();
  void DestroyView();

  const std::string& CurrentAnimation() const { return currentAnimation_; }
  std::string TrackAnimation() const;
  float ContinueDelay = 10.0f;

 protected:
  void OnDestroy() override { DestroyView(); }

 private:
  void StartSkeletalAnimation(const std::string& clip, bool loop, bool listen);
  void OnAnimationComplete(Platform::TrackEntry* entry);
  Platform::Routine Idle();
  float Duration(const std::string& clip) const;

  std::shared_ptr<BeeMechanicRules> model_;
  Platform::SkeletonPlayer* skeleton_ = nullptr;
  std::function<void()> pending_;
  std::string currentAnimation_;
  Platform::RoutineHandle idle_;
  Platform::Tween flight_;
  Platform::HandlerId completeHandler_ = 0;
  bool listening_ = false;
};

class BeeMechanicsView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "BeeMechanicsView";
  // Where the bee comes from: above the right of the table.
  static constexpr float kStartX = 5.5f;
  static constexpr float kStartY = 4.5f;

  std::string ClassName() const override { return "BeeMechanicsView"; }
  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);

  void SetModel(std::shared_ptr<BaseMechanicsModel> model) override;
  // The bee chooses its first card once the cards lie on the table.
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) override;
  void ShowLoseAnimation() override;
  void Hide() override;
  void HideOnWin() override;
  void Destroy() override;

  BeeView* beeView() const { return bee_; }
  Platform::Vector3 StartPointPosition() const;
  // The bee under another scene object (the round's top overlay while it flies, so that it passes
  // over every card, the flying ones too), keeping where it is; none takes it home to this view.
  void SetBeeParent(Platform::SceneObject* parent);
  void SetBeePosition(Platform::Vector3 position);
  const std::shared_ptr<BeeMechanicRules>& rules() const { return rules_; }

 private:
  void EnsureBee();

  BeeView* bee_ = nullptr;
  Platform::Handle<Platform::SceneObject> startPoint_;
  std::shared_ptr<BeeMechanicRules> rules_;
};

}  // namespace Tillbrook::Game
