#pragma once
// The battle pass's flows on the map: the starting flow (the badge's first hint; it completes with
// the progress flow, once the player opened the battle pass from the badge), the progress flow (the
// main dialog on the missions tab when tasks or stages moved, or at a tap of the badge) and the
// ending flow (every reached reward a stopped run holds). They take their places in the order of
// the events' popups through the event presenters' table.
//
// The battle pass's badge sits in the map HUD's slot (AdventureBoxDialog.h); a tap on it runs the
// progress flow. The starting flow is due only where the views draw the badge's hint (the manager
// asks them); a touch away ends it as well, so the map's popups go on behind it.
#include <functional>
#include <memory>
#include <string>

#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Event.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Tillbrook::Game {

class AdventureBoxManager;

class AdventureBoxProgressPresenter : public BaseEventProgressPresenter {
 public:
  AdventureBoxProgressPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge);
  ~AdventureBoxProgressPresenter() override;
  void Show() override;
  void Complete() override;
  void Destroy() override;
  void OnBadgeClick(const std::string& eventName) override;
  // A tap on the badge is being answered (until the flow completes).
  bool BadgeTapped() const { return badgeTapped_; }
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxProgressPresenter"; }

 private:
  void ClearIntroduceFlag() const;
  bool badgeTapped_ = false;
  std::weak_ptr<AdventureBoxManager> box_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AdventureBoxStartingPresenter : public BaseEventStartingPresenter {
 public:
  AdventureBoxStartingPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge,
                                std::shared_ptr<AdventureBoxProgressPresenter> progress);
  ~AdventureBoxStartingPresenter() override;
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxStartingPresenter"; }

 private:
  void CompleteOnce();
  bool completed_ = false;
  std::weak_ptr<AdventureBoxManager> box_;
  std::shared_ptr<AdventureBoxProgressPresenter> progress_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AdventureBoxEndingPresenter : public BaseEventEndingPresenter {
 public:
  AdventureBoxEndingPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge);
  ~AdventureBoxEndingPresenter() override;
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxEndingPresenter"; }

 private:
  std::weak_ptr<AdventureBoxManager> box_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A presenter of the battle pass for screens that keep their own presenters beside the order of
// event popups (the order does not make it): it never shows by itself; when the daily missions
// expire on a screen without a dialog it shows what changed once (the badge's hint while it is
// due, else the missions tab when the waiting tasks are worth it), and a badge tap opens the
// missions tab after the slots are repaired.
class AdventureBoxPresenter : public BaseEventPresenter {
 public:
  AdventureBoxPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge);
  ~AdventureBoxPresenter() override;
  bool NeedToAutoshow() override { return false; }
  void Show() override;
  void OnBadgeClick(const std::string& eventName) override;
  void Destroy() override;
  // The missions' daily expiry.
  void OnMissionIsExpired();
  // Whether something of the battle pass was shown (or was shown at an expiry already).
  bool TryToShowChanges();
  bool WasShownByExpiration() const { return wasShownByExpiration_; }
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxPresenter"; }

 private:
  std::weak_ptr<AdventureBoxManager> box_;
  Platform::Subscription expired_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool wasShownByExpiration_ = false;
};

// The end of a run as a start-of-screen presenter of its own: due while a stopped run holds reached
// rewards; it shows the dialog of every reached, unclaimed reward and completes when that dialog
// has gone (the claim in it completes the run's stop).
class AdventureBoxEndDialogPresenter : public IStartViewPresenter {
 public:
  explicit AdventureBoxEndDialogPresenter(const std::shared_ptr<AdventureBoxManager>& manager);
  ~AdventureBoxEndDialogPresenter() override;
  void RequestToShow(std::function<void()>) override {}
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { complete_ = std::move(callback); }
  void RemoveEventListeners() override { complete_ = nullptr; }
  void Show() override;
  void Complete() override;
  bool NeedsToShowView() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override {}
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxEndDialogPresenter"; }

 private:
  std::weak_ptr<AdventureBoxManager> box_;
  std::function<void(IStartViewPresenter*)> complete_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool wasShown_ = false;
};

}  // namespace Tillbrook::Game
