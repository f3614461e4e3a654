#pragma once
// The round's dialogs as the end of the round asks for them: the plain quit question, the lose
// dialog, the win dialog and the consolation prize dialog. Each decision comes from the player's
// button; where the dialog cannot be shown (no dialog module, or its template is missing) the
// choice a player going on makes is taken, so that the round never waits for a dialog that is not
// there, and the log says so.
#include <memory>
#include <vector>

#include "economy/rewards/views/RewardDialog.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/hud/LevelEndDialogs.h"

namespace Tillbrook::Game {

class RadevoGameScreen;

// The consolation prize: granted when the dialog has appeared (its coins fly to the counter), the
// dialog then waits for the player's Collect, which only closes it; the game goes on from there.
class CompensationRewardDialog : public RewardDialog {
 public:
  static constexpr const char* kClassName = "CompensationRewardDialog";
  bool canBeClosedByShadowTap() const override { return false; }
  bool SupportDialogShadow() const override { return false; }
  std::string ClassName() const override { return kClassName; }
};

class CompensationRewardDialogMediator : public RewardDialogMediator<CompensationRewardDialog> {
 public:
  // The round's prize, granted through its granter with the dialog as the place the coins fly from.
  CompensationRewardDialogMediator(std::shared_ptr<RadevoGameRewardManager> rewardManager, std::string rewardDialogName,
                                   std::string rewardFrom);
  // Any reward list, granted by the callback.
  CompensationRewardDialogMediator(std::vector<RewardData> rewards, std::string rewardDialogName, std::string rewardFrom,
                                   OnApply onApply)
      : RewardDialogMediator(std::move(rewards), std::move(rewardDialogName), std::move(rewardFrom), std::move(onApply)) {}
  ~CompensationRewardDialogMediator() override { Unlisten(); }

  void ShowDialog() override;
  // The prize is granted once, when the dialog has appeared; the collect button ("APPLY") only
  // closes it then.
  void ActionHandler(const std::string& action) override;
  void Destroy() override;

 private:
  void OnAppeared();
  void Unlisten();
  Platform::HandlerId appeared_ = 0;
};

class RoundEndDialogs : public IRoundEndDialogs {
 public:
  RoundEndDialogs(Platform::Handle<GUICurrencyStorageManager> safe, Platform::Handle<GUIStarStorageManager> stars,
                  Platform::Handle<RadevoGameScreen> screen);
  ~RoundEndDialogs() override;

  // What the level-end dialogs need beyond the round (the player's coins and levels, the bet,
  // the ad placement); the composition root sets it.
  void SetServices(LevelEndServices services) { base_ = std::move(services); }
  // The ad the win dialog offers for a share more of the round's coins (none: no ad is offered).
  AdditionalRewardForAdMediator* bonusAd() const { return base_.ad.get(); }

  // The template of the quit question: leaving is its red button, staying its green one.
  static constexpr const char* kQuitQuestion = "QuitLevelQuestionDialog";

  void ShowQuitQuestion(const std::string& titleKey, const std::string& textKey, const std::string& yesLabel,
                        const std::string& noLabel, std::function<void()> onYes, std::function<void()> onNo) override;
  void ShowLoseDialog(LoseDialogRequest request) override;
  std::shared_ptr<IBaseDialogMediator> CreateGameWinDialog(WinDialogRequest request) override;
  std::shared_ptr<IBaseDialogMediator> CreateCompensationDialog(std::shared_ptr<RadevoGameRewardManager> rewardManager) override;
  void Destroy();

  // The mediators made so far, newest last (tools and tests answer through them).
  const std::vector<std::shared_ptr<IBaseDialogMediator>>& mediators() const { return mediators_; }

  // Whether a dialog of that template can be shown now.
  static bool CanShow(const std::string& templateName);

 private:
  LevelEndServices ServicesFor(std::shared_ptr<GameSessionModel> session, std::shared_ptr<LeaveGameScreenHandler> handler,
                               int32_t coins, int32_t stars) const;
  Platform::Handle<GUICurrencyStorageManager> safe_;
  Platform::Handle<GUIStarStorageManager> stars_;
  Platform::Handle<RadevoGameScreen> screen_;
  LevelEndServices base_;
  std::vector<std::shared_ptr<IBaseDialogMediator>> mediators_;
};

namespace RoundDialogTemplates {
// The builders of the round's dialogs (win, lose, consolation).
void Register();
}  // namespace RoundDialogTemplates

}  // namespace Tillbrook::Game
