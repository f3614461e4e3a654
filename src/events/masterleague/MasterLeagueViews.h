#pragma once
// The master league on the map. The badge sits in the HUD's master league slot while the league is
// to be shown: active during a run (the place the dialog last showed and the run's time left),
// inactive between runs (the time to the next; a tap shows why it waits). The league's dialog is the
// endless levels' dialog fed with the league's data. Three flows of the map's presenter order: the
// start hint at the badge, the dialog when a chest is due or the place moved far (a tap on the
// active badge opens it too), and the end: the dialog that pays the place to a run that reached the
// minimum stars, or, below it, the end noted without a dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "events/masterleague/MasterLeagueManager.h"
#include "liveops/kits/leaderboards/StarContestDialog.h"
#include "liveops/presenters/EventPresenters.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class Glade;
class GUILevelMapHUD;
class RadevoLevelMapScreen;

// The HUD's slot of the master league; the badge of a visit is built inside it.
class MasterLeagueBadgeContainer : public BaseBadgeContainer {
 public:
  static constexpr const char* kSlotName = "masterLeagueBadgeContainer";
  std::string ClassName() const override { return "MasterLeagueBadgeContainer"; }
};

class MasterLeagueBadge : public Platform::Component {
 public:
  Platform::Handle<Platform::SceneObject> _activeState, _disabledState, _inactiveTooltip;
  Platform::Handle<Platform::TextLabel> PlaceText, _timerText;

  static MasterLeagueBadge* Build(Platform::SceneObject& parent, std::shared_ptr<MasterLeagueManager> manager);
  std::string ClassName() const override { return "MasterLeagueBadge"; }

  void SetData(int32_t currentPlace, bool isActive);
  void UpdateTime(int64_t seconds);
  void OnClick();
  void ChangeToActive();
  void ChangeToInactive();
  // The slot shows or hides the badge, its data and its time, as the league stands now.
  void UpdateBadge();
  bool IsActive() const { return isActive_; }
  // The seconds the badge counts down: to the run's end while active, else to the next run.
  int64_t ShownSeconds() const;

 protected:
  void Update() override;

 private:
  std::shared_ptr<MasterLeagueManager> manager_;
  bool isActive_ = false;
  bool checkedAtZero_ = false;
};

// The league's dialog: the endless levels' dialog over the league's data. It plays what changed
// (each chest offered, opened and taken; pending stars confirmed; the row moved; the shown place
// kept) and, at the run's end, explains the final score with a tip, offers the place chest to a run
// with the minimum stars and closes.
class MasterLeagueDialogMediator : public BaseDialogMediator<EndlessLevelsDialog, EndlessLevelsDialogData> {
 public:
  explicit MasterLeagueDialogMediator(std::weak_ptr<MasterLeagueManager> manager) : manager_(std::move(manager)) {}
  void ActionHandler(const std::string& action) override;
  void OnClose() override;
  // The dialog's order without a view, every chest and the place paid at once: what it leaves behind.
  static void PlayOut(MasterLeagueManager& manager);

 protected:
  EndlessLevelsDialogData GetData() override;

 private:
  std::weak_ptr<MasterLeagueManager> manager_;
};

// The dialog's data from the league (both engines refreshed first).
EndlessLevelsDialogData MakeMasterLeagueDialogData(MasterLeagueManager& manager);

class MasterLeagueStartingPresenter : public BaseEventStartingPresenter {
 public:
  // `hint` queues the start hint at what `target` answers when the hint's turn comes (the badge, once
  // the map shows it) and runs `done` when the hint is over, with whether the player saw it.
  using Target = MasterLeagueServices::HintTarget;
  using Hint = decltype(MasterLeagueServices::startHint);
  MasterLeagueStartingPresenter(std::shared_ptr<MasterLeagueManager> manager, BaseBadgeContainer* slot, Hint hint);
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.MasterLeagueStartingPresenter"; }

 private:
  std::weak_ptr<MasterLeagueManager> league_;
  Hint hint_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class MasterLeagueProgressPresenter : public BaseEventProgressPresenter {
 public:
  MasterLeagueProgressPresenter(std::shared_ptr<MasterLeagueManager> manager, BaseBadgeContainer* slot);
  void OnBadgeClick(const std::string& eventName) override;
  void Show() override;
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.MasterLeagueProgressPresenter"; }

 private:
  std::weak_ptr<MasterLeagueManager> league_;
};

class MasterLeagueEndingPresenter : public BaseEventEndingPresenter {
 public:
  MasterLeagueEndingPresenter(std::shared_ptr<MasterLeagueManager> manager, BaseBadgeContainer* slot);
  void Show() override;
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.MasterLeagueEndingPresenter"; }

 private:
  std::weak_ptr<MasterLeagueManager> league_;
};

// One map visit's part of the master league: the badge in its slot.
// The league's badge of one visit, on the current glade (the glade the player plays now, else the
// next to complete), whose container the HUD names as the league's slot while the visit lasts.
class MasterLeagueMapFeature : public MapScreenFeature {
 public:
  MasterLeagueMapFeature(RadevoLevelMapScreen& screen, std::shared_ptr<MasterLeagueManager> manager, int32_t currentGladeId);
  void Destroy() override;
  MasterLeagueBadge* Badge() const { return badge_.get(); }
  static Glade* CurrentGlade(RadevoLevelMapScreen& screen, int32_t currentGladeId);

 private:
  Platform::Handle<MasterLeagueBadge> badge_;
  Platform::Handle<GUILevelMapHUD> hud_;
  Platform::Handle<BaseBadgeContainer> replaced_;
};

}  // namespace Tillbrook::Game
