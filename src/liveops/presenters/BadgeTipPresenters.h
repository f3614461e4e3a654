#pragma once
// The starting flow of a calendar event whose run begins with a tip at its badge on the map (the
// duels, the race). The tip is drawn over the map at rest: it waits until no dialog is up, leaving
// (an offer flying to its badge) or waiting, since its spotlight would cut into one. It then shows
// at the badge once the HUD is back and ends with a touch; a touch elsewhere, or a badge not on
// screen, ends the flow with the tip, and a tap on the badge ends it with the dialog that tap opened
// (the progress flow's completion).
#include <functional>
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class ActionManager;

// A tip at an event's badge: what it teaches, its template (none: the event names no tip, nothing
// shows) and the text key of its hint.
struct BadgeTip {
  Knowledge knowledge = Knowledge::NONE;
  std::string templateName;
  std::string textKey;
};

// Queues the tip at the slot's badge: a wait for the HUD, then the tip, ended by a touch. `learned`
// is called with the tip's knowledge as it is touched away; `ended` once its step is over, whether
// it showed or not (no badge on screen, no template).
void QueueBadgeTip(ActionManager& queue, BadgeTip tip, Platform::Handle<BaseBadgeContainer> slot,
                   std::function<void(Knowledge)> learned, std::function<void()> ended);

class BadgeTipStartingPresenter : public BaseEventStartingPresenter {
 public:
  BadgeTipStartingPresenter(std::shared_ptr<BaseCalendarEventManager> manager, BaseBadgeContainer* badgeContainer,
                            std::shared_ptr<BaseEventProgressPresenter> progress);
  ~BadgeTipStartingPresenter() override;
  void Show() override;
  void Complete() override;
  // A screen going away takes the wait for its dialogs with it.
  void Destroy() override;
  // The tip queued or on show is the flow's own show: the start of screen does not give up on it.
  bool ShowsBesideDialogs() const override { return tipShowing_; }
  // The tip was seen: the run's start is not shown again.
  virtual void TrackLearningProgress(Knowledge knowledge) = 0;
  bool IsWaitingForDialogs() const { return waitingForDialogs_; }

 protected:
  // The queue the tip's steps go on (none: the flow completes at once).
  virtual ActionManager* TipQueue() const = 0;
  virtual BadgeTip Tip() const = 0;

 private:
  void QueueTip();
  Platform::Subscription badgeClick_, noDialogs_;
  bool tipShowing_ = false, badgeTapped_ = false, completed_ = false, waitingForDialogs_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
