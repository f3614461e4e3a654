#pragma once
// The map's start-of-screen presenters of the accounts: the offer of a waiting cloud copy (the
// choice dialog), and the one-time offer of the login to a player who has come far enough.
#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Tillbrook::Game {

class SyncUserProgressManager;

class SyncProgressPresenter : public IStartViewPresenter {
 public:
  explicit SyncProgressPresenter(SyncUserProgressManager* accounts);
  void RequestToShow(std::function<void()> callback) override { requestToShow_ = std::move(callback); }
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override {}
  // A waiting cloud copy: the choice, with this presenter's completion as its continuation.
  bool NeedsToShowView() override;
  void Show() override;
  void Complete() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override { callToComplete_ = nullptr; }
  std::string ClassName() const override { return "SyncProgressPresenter"; }

 private:
  Platform::Handle<SyncUserProgressManager> accounts_;
  std::function<void(IStartViewPresenter*)> callToComplete_;
  std::function<void()> requestToShow_;
  bool wasShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LoginFBPresenter : public IStartViewPresenter {
 public:
  struct Facts {
    std::function<int32_t()> currentGladeId;
    std::function<bool()> wasSuggested;
    std::function<void()> markSuggested;
    std::function<bool()> knowsTheBet;  // the lesson of the bet was learned
  };
  LoginFBPresenter(SyncUserProgressManager* accounts, Facts facts);
  void RequestToShow(std::function<void()>) override {}
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override {}
  // Not logged in, on glade 3 or later, never offered before, the bet learned, not shown on this
  // visit.
  bool NeedsToShowView() override;
  void Show() override;
  void Complete() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override { callToComplete_ = nullptr; }
  std::string ClassName() const override { return "LoginFBPresenter"; }

 private:
  Platform::Handle<SyncUserProgressManager> accounts_;
  Facts facts_;
  std::function<void(IStartViewPresenter*)> callToComplete_;
  bool wasShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
