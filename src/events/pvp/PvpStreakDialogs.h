#pragma once
// The streak chest and the streak's keeping. A streak of duel wins fills the streak chest; the duel
// dialog then opens PointsStreakRewardLayer over itself: the chest moves to the middle and opens on
// a tap, its cards fly in face down, the player opens as many as the chest allows (the last of
// them always the empty card: the rewards go out in the list's order whichever card is tapped), the
// cards not taken turn over as lost, and the collect button pays what was opened. Picks are saved
// as they are made, so a chest left half open shows its open cards again at the next visit.
//
// A lost duel that breaks a streak leaves a decision in the duel record; the streak saver dialog
// (PointsStreakPvpCompetitionSaverDialog) offers to keep the streak for the level price
// ("pvpChestSave") or to let it go. Closing it leaves the decision for the next visit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/PvpCompetitionData.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "events/pvp/PvpLeaderboard.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Button;
class CanvasGroup;
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogButton;
class DialogsRewardCard;
class ProgressBar;
class PvpCompetitionManager;
struct PvpCompetitionDialogData;

class PointsStreakRewardLayer : public Platform::Component, public IRewardDropContainer, public IPvpChestCardPositions {
 public:
  // "MoveToCenter", "HideLights", "Appear", "Disappear".
  Platform::Handle<Platform::ClipPlayer> _animation;
  std::vector<Platform::Handle<DialogsRewardCard>> _cards;
  Platform::Handle<Platform::CanvasGroup> _mainCanvasGroup;
  Platform::Handle<DialogButton> _buttonCollect;
  Platform::Handle<Platform::Button> _tapToOpenButton;
  std::vector<Platform::Handle<Platform::ClipPlayer>> _mainParts;
  // The chest on the duel dialog, and the copy of it the layer opens ("open").
  Platform::Handle<Platform::SceneObject> _rewardCapsule;
  Platform::Handle<Platform::TextLabel> _title;

  Platform::Routine ShowStreakRewardLayer(PvpCompetitionDialogData data);
  Platform::Routine Show(std::vector<RewardData> rewards, IdRewardMap alreadySelectedRewards, int32_t maxPickableCards,
                         Platform::Handle<Platform::SceneObject> capsule);
  void OnTapToOpenClicked() { _isOpenTapped = true; }
  void OnCardClick(int32_t cardId, const RewardData& reward);
  void ShowAndLockOtherCards(std::vector<RewardData> unavailableRewards);
  void ShowCollectButton();
  Platform::Routine CloseStreakRewardLayer();
  Platform::Vector3 GetSpawnPositionByCardId(int32_t cardIndex) const;
  int32_t CardCount() const { return static_cast<int32_t>(_cards.size()); }
  void Destroy();

  // The cards' world positions for the chest's coin flights.
  std::optional<Platform::Vector3> ChestCardPosition(int32_t cardId) const override;
  Platform::Vector3 CoinsRewardPosition() const override;

  // Where the sequence stands, for the tests: waiting for the tap, cards to choose, all picked.
  enum class Step { Hidden, Moving, WaitingForTap, Opening, Choosing, Picked, Closing };
  Step step() const { return step_; }
  std::string ClassName() const override { return "PointsStreakRewardLayer"; }

 protected:
  void OnDestroy() override { Destroy(); }

 private:
  Platform::Routine OpenCard(Platform::Handle<DialogsRewardCard> card, RewardData reward);
  Platform::Routine LockOtherCards(std::vector<RewardData> unavailableRewards);
  std::vector<RewardData> _rewards;
  IdRewardMap _alreadySelectedRewards;
  int32_t _maxPickableCards = 0;
  bool _isOpenTapped = false;
  Step step_ = Step::Hidden;
  Platform::RoutineHandle _routine, _lock;
  Platform::Handle<Platform::SceneObject> capsuleCopy_;
};

struct PointsStreakPvpCompetitionSaverDialogData {
  bool IsFirstShow = false;
  int32_t SavingPrice = 0;
  int32_t TotalPoints = 0;
  int32_t CurrentPoints = 0;
};

class PointsStreakPvpCompetitionSaverDialog : public TypedBaseDialog<PointsStreakPvpCompetitionSaverDialogData> {
 public:
  using Data = PointsStreakPvpCompetitionSaverDialogData;
  static constexpr const char* kClassName = "PointsStreakPvpCompetitionSaverDialog";
  Platform::Handle<ProgressBar> _progressBar;
  Platform::Handle<Platform::TextLabel> _priceTextField;
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  std::string PriceText() const;
  std::string ClassName() const override { return kClassName; }
};

// Keeps the streak for the level price or lets it go; both answers are saved with the decision
// made, and a keeping the player cannot pay opens the coin shop and leaves everything as it was.
class PointsStreakPvpCompetitionSaverDialogMediator
    : public BaseDialogMediator<PointsStreakPvpCompetitionSaverDialog, PointsStreakPvpCompetitionSaverDialogData> {
 public:
  explicit PointsStreakPvpCompetitionSaverDialogMediator(std::weak_ptr<PvpCompetitionManager> manager, bool autoShow = true);
  void ActionHandler(const std::string& action) override;
  PointsStreakPvpCompetitionSaverDialogData GetData() override;

 private:
  std::weak_ptr<PvpCompetitionManager> manager_;
};

}  // namespace Tillbrook::Game
