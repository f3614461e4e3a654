#pragma once
// The teaching dialogs every tournament shows on the map (the dice board's, the gem hunt's):
//  - the welcome dialog, once at the start of each run (the event's starting flow: due until the
//    player has seen it in this run), with the run's time left;
//  - the introduction of the leaderboard, once per run, on the first visit of the map after the
//    player's first points are on the board (the event's progress flow); its button opens the
//    leaderboard;
//  - the information dialog, opened from the leaderboard over it: how points are won and what the
//    top places pay.
// During the event's introduction run the welcome and the introduction report their steps as
// "tournamentLearning".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class TournamentEventManager;

// The welcome dialog's timer: whole days as they are, hours with two digits ("1d 05h").
std::string TournamentWelcomeTimerText(int64_t remainingSeconds);

// The welcome's, the introduction's and the rules' looks, under their class names.
namespace TournamentDialogTemplates {
void Register();
}

struct TournamentWelcomeDialogData {
  bool IsFirstShow = false;
  int64_t availableInSeconds = 0;
};

class TournamentWelcomeDialog : public TypedBaseDialog<TournamentWelcomeDialogData> {
 public:
  static constexpr const char* kClassName = "TournamentWelcomeDialog";
  Platform::Handle<Platform::TextLabel> _timerText;
  void Show() override;
  std::string TimerText() const;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class TournamentIntroducingLeaderboardDialog : public TournamentWelcomeDialog {
 public:
  static constexpr const char* kClassName = "TournamentIntroducingLeaderboardDialog";
  std::string ClassName() const override { return kClassName; }
};

class TournamentWelcomeDialogMediator : public BaseDialogMediator<TournamentWelcomeDialog, TournamentWelcomeDialogData> {
 public:
  TournamentWelcomeDialogMediator(std::weak_ptr<TournamentEventManager> manager, bool autoShow) : manager_(std::move(manager)) {
    AutoShow = autoShow;
  }
  void ActionHandler(const std::string& action) override;

 protected:
  // The run's welcome is seen once it is on screen (saved).
  void OnShown() override;
  std::string GetName() const override;
  TournamentWelcomeDialogData GetData() override;
  // "tournamentLearning" during the introduction run, then "openDialog".
  void SendOpenDialogEvent() override;
  virtual const char* LearningStep() const;
  virtual const char* AnalyticsDialogName() const { return "TournamentWelcome"; }
  std::shared_ptr<TournamentEventManager> Manager() const { return manager_.lock(); }

 private:
  std::weak_ptr<TournamentEventManager> manager_;
};

// Its button opens the leaderboard (queued after it): the board it introduces.
class TournamentIntroducingLeaderboardDialogMediator : public TournamentWelcomeDialogMediator {
 public:
  TournamentIntroducingLeaderboardDialogMediator(std::weak_ptr<TournamentEventManager> manager, bool autoShow,
                                                 std::function<std::shared_ptr<IBaseDialogMediator>()> leaderboard)
      : TournamentWelcomeDialogMediator(std::move(manager), autoShow), leaderboard_(std::move(leaderboard)) {}
  void ActionHandler(const std::string& action) override;

 protected:
  // Marks the introduction shown for the run once it is on screen (saved).
  void OnShown() override;
  std::string GetName() const override;
  const char* LearningStep() const override;
  const char* AnalyticsDialogName() const override { return "TournamentIntroducingLeaderboard"; }

 private:
  std::function<std::shared_ptr<IBaseDialogMediator>()> leaderboard_;
  std::shared_ptr<IBaseDialogMediator> shownBoard_;
};

struct TournamentInfoDialogData {
  bool IsFirstShow = false;
  std::string DialogName;
  // What the rules say: the points a win brings and what the top places pay, in words.
  std::string rules;
};

class TournamentInfoDialog : public TypedBaseDialog<TournamentInfoDialogData> {
 public:
  static constexpr const char* kClassName = "TournamentInfoDialog";
  Platform::Handle<Platform::TextLabel> _rulesText;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class TournamentInfoDialogMediator : public BaseDialogMediator<TournamentInfoDialog, TournamentInfoDialogData> {
 public:
  // The tournament type and the shadow flag are the callers' words; the dialog does not need them.
  TournamentInfoDialogMediator(std::string tournamentType, std::string dialogName, bool autoShow, std::function<void()> callback,
                               bool needsShadow, std::string rules = {});
  // Closes the dialog; "YES" then runs the callback.
  void ActionHandler(const std::string& action) override;

 protected:
  std::string GetName() const override { return dialogName_; }
  TournamentInfoDialogData GetData() override { return {false, dialogName_, rules_}; }
  std::string DialogName() const override { return dialogName_; }

 private:
  std::string dialogName_;
  std::function<void()> callback_;
  std::string rules_;
};

// The rules of a tournament in the player's language.
std::string TournamentRulesText(TournamentEventManager& tournament);

}  // namespace Tillbrook::Game
