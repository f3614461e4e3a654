#pragma once
// The base of animated views that report what their clips reached: dialog views and their parts, HUD
// parts that hide, loading panels. A clip's timed events call OnEvent with a label; the view raises
// OnComplete for ANIMATION_COMPLETED and OnPrepareComplete for PREPARING_COMPLETED, then onGotEvent
// with itself and the label, which completion gates (WaitForEventOfAnimation) listen to.
//
// The clip player is the one set with SetAnimation, or else the clip player of the view's own object,
// looked up once a frame until one is there. A view without a clip player answers "no clip" to every
// request, so callers that wait for a clip complete at once instead of waiting on art that is not
// there.
#include <functional>
#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Event.h"
#include "resources/BaseAssetComponent.h"

namespace Tillbrook::Game {

enum class LabelsOfAnimation { PREPARING_COMPLETED = 0, ANIMATION_COMPLETED = 1 };

class IEventable {
 public:
  virtual ~IEventable() = default;
  virtual Platform::Event<IEventable*, LabelsOfAnimation>& onGotEvent() = 0;
};

class IDestroyable {
 public:
  virtual ~IDestroyable() = default;
  virtual void Destroy() = 0;
};

class EventableAnimation : public Corvanta::Core::ResourceManagement::BaseAssetComponent,
                           public IEventable,
                           public IDestroyable,
                           public Platform::ClipEventReceiver {
 public:
  EventableAnimation();
  ~EventableAnimation() override;

  Platform::Event<> OnPrepareComplete;
  Platform::Event<> OnComplete;
  Platform::Event<IEventable*, LabelsOfAnimation>& onGotEvent() override { return onGotEvent_; }

  // Called by the clip's timed events (and by code that completes a step itself).
  virtual void OnEvent(LabelsOfAnimation label);
  // A clip event "OnEvent" with the label as its int parameter reaches OnEvent.
  bool OnClipEvent(const Platform::ClipEvent& e) override;
  virtual void Show() {}
  virtual void Hide() {}
  // Drops the view's label listeners and a pending delayed clip play.
  void Destroy() override;

  // The clip player: set by the template, else the one on the view's own object.
  Platform::ClipPlayer* animation() const;
  void SetAnimation(Platform::ClipPlayer* player);

  // Clip requests through the player; every one is a no-op answer without a player.
  bool HasClip(const std::string& name) const;
  bool PlayClip(const std::string& name);
  void StopClips();
  bool IsPlaying() const;
  // Plays a clip after a delay of game time; a later request or Destroy cancels it.
  void PlayClipDelayed(const std::string& name, float delaySeconds);
  void CancelDelayedPlay();
  // Calls `then` once the clip player has stopped playing `clip` (checked once a frame); a later
  // request replaces it, Destroy drops it. Without a clip player it is called at once.
  void WhenClipEnds(const std::string& clip, std::function<void()> then);

  // No asset type of its own: the views that bundles deliver name theirs.
  std::string assetType() const override { return {}; }
  std::string ClassName() const override { return "EventableAnimation"; }

 protected:
  void Update() override;

 private:
  Platform::Event<IEventable*, LabelsOfAnimation> onGotEvent_;
  Platform::Handle<Platform::ClipPlayer> animation_;
  bool hasAnimation_ = false;
  std::string delayedClip_;
  double delayedAt_ = -1;
  std::string waitedClip_;
  std::function<void()> whenClipEnds_;
  bool waitedClipStarted_ = false;
};

}  // namespace Tillbrook::Game
