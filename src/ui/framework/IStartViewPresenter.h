#pragma once
// A start-of-screen presenter: something that may want the player's attention when a screen has
// come up (a reward left from a purchase, a missing download, the popup of an event). The screen's
// presenter queue (StartViewManager) shows them one at a time, in the order they were added.
#include <functional>
#include <string>

namespace Tillbrook::Game {

class IStartViewPresenter {
 public:
  virtual ~IStartViewPresenter() = default;

  // The queue hands its own Show here when the presenter is added; a presenter that becomes ready
  // later (its data arrived, a download finished) calls it to make the queue look again.
  virtual void RequestToShow(std::function<void()> callback) = 0;
  // The callback to call with the presenter itself once it has completed.
  virtual void WaitComplete(std::function<void(IStartViewPresenter*)> callback) = 0;
  // Forgets the completion callback.
  virtual void RemoveEventListeners() = 0;
  virtual void Show() = 0;
  virtual void Complete() = 0;
  // The presenter wants to show now.
  virtual bool NeedsToShowView() = 0;
  virtual bool WasShown() const = 0;
  virtual void Destroy() = 0;
  // Whether the presenter has something up for the player that is not a dialog (a lesson's
  // spotlight waiting for its tap): the queue's stall guard counts it as on screen.
  virtual bool ShowsBesideDialogs() const { return false; }

  // The class's full name, for the queue's log lines.
  virtual std::string ClassName() const = 0;
};

class IPresenterWithAutoshow : public IStartViewPresenter {
 public:
  // The owner allows the presenter to show by itself.
  virtual bool CanAutoshow() const = 0;
  virtual void SetCanAutoshow(bool value) = 0;
  // The presenter has something to show.
  virtual bool NeedToAutoshow() = 0;
};

}  // namespace Tillbrook::Game
