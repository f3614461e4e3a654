#pragma once
// The daily gift on the map: its badge on the HUD (today's piece, while a gift is due), the
// start-of-screen presenter that opens the puzzle dialog and then the day's reward dialog, and,
// once a run, the download of the puzzles' bundle for a player two days or more into a run.
#include <functional>
#include <memory>
#include <vector>

#include "data/EventRecords.h"
#include "map/MapScreenFeature.h"
#include "map/dailygift/PuzzleArt.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class BaseScreen;
class IBaseDialogMediator;
class ProgressiveDailyManager;
class ProgressiveDailyMediator;
class RadevoLevelMapHUD;

// Where the dialog's pictures and shown coin counts come from.
struct ProgressiveDailyLooks {
  // The puzzle of a week index (the default picture when the week's is not loaded).
  std::function<PuzzleView(int32_t puzzleIndex)> puzzleView;
  // What a day slot shows for a configured reward (see ProgressiveDailyDialogData).
  std::function<RewardData(const RewardData&)> shownReward;
};

class ProgressiveDailyBadgeContainer : public Platform::Component {
 public:
  static constexpr const char* kObjectName = "ProgressiveDailyBadge";
  // How long today's piece takes to fly from the badge to the middle of the screen, where the
  // gift's dialog opens with its puzzle.
  static constexpr float kFlightSeconds = 0.4f;
  // While shown and at rest the badge swells and shrinks back a little over a breath, then rests
  // still before the next one.
  static constexpr float kIdleSeconds = 1.2f;
  static constexpr float kIdleSwell = 0.04f;
  static constexpr float kIdleStepsPerSecond = 20.0f;
  static constexpr float kIdleRestSeconds = 2.4f;
  std::string ClassName() const override { return "ProgressiveDailyBadgeContainer"; }
  static ProgressiveDailyBadgeContainer* Build(Platform::SceneObject& hudRoot);
  // Shows today's piece while the gift is due (for the badge); hidden otherwise.
  void Init(const ProgressiveDailyManager& manager, const ProgressiveDailyLooks& looks);
  void Show();
  void Hide();
  bool IsShown() const;
  // Flies today's piece to the middle of the screen; `onComplete` runs once when it is there (at
  // once when the badge is not shown). The piece goes back to its place when the badge is hidden.
  void FlyToDialog(std::function<void()> onComplete);
  bool IsFlying() const { return flying_; }
  bool IsIdling() const { return idle_.IsRunning(); }

  Platform::Handle<Platform::SceneObject> content;
  Platform::Handle<Platform::Image> front;
  Platform::Handle<Platform::Button> button;
  // Whether a dialog covers the map (the map's own answer): the badge then takes no breath, so a
  // map under a dialog asks for no frames for it. None: never covered.
  std::function<bool()> coveredByDialog;

 private:
  Platform::Routine Fly(std::function<void()> onComplete);
  void PutPieceBack();
  void StartIdle();
  void StopIdle();
  bool Covered() const { return coveredByDialog && coveredByDialog(); }
  Platform::RoutineHandle flight_, idle_;
  Platform::Vector2 pieceHome_{};
  int siblingHome_ = 0;
  bool flying_ = false;
};

class ProgressiveDailyPresenter : public BasePresenterWithAutoshow {
 public:
  // Queued on the main action queue once the day's gift was shown (the notification ask follows it).
  static constexpr const char* DAILY_GIFT_PRESENTER_COMPLETED = "DAILY_GIFT_PRESENTER_COMPLETED";
  ProgressiveDailyPresenter(ProgressiveDailyManager& manager, Platform::Handle<ProgressiveDailyBadgeContainer> badge,
                            ProgressiveDailyLooks looks);
  ~ProgressiveDailyPresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Complete() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.ProgressiveDailyPresenter"; }
  // Its steps wait in the main queue behind the HUD's return; the badge's piece flies to the
  // dialog, then the gift's dialog and the day's reward dialog are queued (the presenter completes
  // once the reward dialog has gone).
  // The reward dialog of the day: a chest on the big day, else the simple reward dialog.
  static std::shared_ptr<IBaseDialogMediator> GetProgressiveDailyRewardMediator(ProgressiveDailyManager& manager);

  ProgressiveDailyMediator* giftMediator() const { return giftMediator_.get(); }
  // The player tapped the badge: the gift shows again as it does by itself, unless it is on its way.
  void OnBadgeClick();

 private:
  void QueueDialogs();

  Platform::Handle<ProgressiveDailyManager> manager_;
  Platform::Handle<ProgressiveDailyBadgeContainer> badge_;
  ProgressiveDailyLooks looks_;
  bool waitingAnimation_ = false;
  std::shared_ptr<ProgressiveDailyMediator> giftMediator_;
  std::shared_ptr<IBaseDialogMediator> rewardMediator_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The developer panel's look at a day of the gift: the run set to `day` gifts in a row with no whole
// weeks kept, and that day's puzzle dialog shown through the dialog queue (missed when `day` is 0).
// No reset and no stamp: the day's own gift is not touched. None without weeks or for a day below 0.
std::shared_ptr<ProgressiveDailyMediator> ShowTestProgressiveDailyDialog(ProgressiveDailyManager& manager,
                                                                         const ProgressiveDailyLooks& looks, int32_t day);

class ProgressiveDailyMapFeature : public MapScreenFeature {
 public:
  // `downloadPresenter`: the puzzles' download of this visit, or none. `coveredByDialog`: the map's
  // answer to whether a dialog covers it (the badge rests then); none: never.
  ProgressiveDailyMapFeature(RadevoLevelMapHUD* hud, ProgressiveDailyManager* manager, ProgressiveDailyLooks looks,
                             std::shared_ptr<IStartViewPresenter> downloadPresenter, std::function<bool()> coveredByDialog = {});
  ~ProgressiveDailyMapFeature() override;
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override;
  void Destroy() override;
  void OnLanguageChanged() override;
  ProgressiveDailyBadgeContainer* badge() const { return badge_.get(); }

 private:
  std::shared_ptr<ProgressiveDailyPresenter> presenter_;
  Platform::HandlerId click_ = 0;
  Platform::Handle<ProgressiveDailyManager> manager_;
  Platform::Handle<ProgressiveDailyBadgeContainer> badge_;
  ProgressiveDailyLooks looks_;
  std::shared_ptr<IStartViewPresenter> downloadPresenter_;
};

}  // namespace Tillbrook::Game
