#pragma once
// The daily gift's dialog: the week's puzzle with the pieces already in place, today's piece below
// it to be dragged into its place (a tap places it too; a drop away from the puzzle flies it back),
// and the week's seven day slots along a progress bar. Once the piece is in, the bar fills to
// today, today's slot plays its collect and the dialog closes; the gift's reward dialog comes
// after it and pays the day.
//
//   auto mediator = std::make_shared<ProgressiveDailyMediator>(granter, gift, puzzleView, shownReward);
//   mediator->ShowDialog();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "map/dailygift/PuzzleArt.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Image;
class RectTransform;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

struct ProgressiveDailyDialogData : ProgressiveDailyGift {
  PuzzleView puzzleView;
  // What a day slot shows for a configured reward: coins at the player's price level, an album
  // pack as its coin value while no album runs. The configured record is never changed.
  std::function<RewardData(const RewardData&)> shownReward;
  bool IsFirstShow = false;
};

// The puzzle: the whole picture (faint until the last day completes it) and one image per piece.
class Puzzle : public Platform::Component {
 public:
  std::string ClassName() const override { return "Puzzle"; }
  Platform::Handle<Platform::Image> puzzleWhole;
  std::vector<Platform::Handle<Platform::Image>> puzzlePieces;
  Platform::Handle<Platform::RectTransform> rectTransform;
  void SetSprites(const PuzzleSprite& whole, const std::vector<PuzzleSprite>& pieces);
  void PlaceStartingPuzzlePieces(const std::vector<int32_t>& setPieces);
  // The piece's place in the puzzle's parent (the panel).
  Platform::Vector2 TargetOf(int32_t piece) const;
  bool Contains(Platform::Vector2 inParent) const;
};

// Today's piece: follows the pointer while dragged and is drawn to its place when near it.
class MovingPuzzlePiece : public Platform::Component, public Platform::PointerHandler {
 public:
  static constexpr float MAGNET_AROUND_CORRECT_POS = 0.35f;  // of a piece's side
  static constexpr float FLYING_ANIM_TIME = 0.2f;
  static constexpr float DRAGGING_TIP_DELAY_TIME = 1.5f;

  std::string ClassName() const override { return "MovingPuzzlePiece"; }
  uint32_t pointerEvents() const override { return kDown | kUp | kDrag; }
  void OnPointerDown(Platform::PointerEventData& d) override;
  void OnPointerUp(Platform::PointerEventData& d) override;
  void OnDrag(Platform::PointerEventData& d) override;
  void OnEndDrag(Platform::PointerEventData& d) override;

  void Init(const PuzzleSprite& front, int32_t pieceIndex, Platform::Vector2 targetPos, float side);
  Platform::Routine PutInPlace();
  void PutBack();
  void Destroy();
  bool IsFlying() const { return flying_; }
  bool IsDragging() const { return isDragging_; }
  Platform::Vector2 anchoredPosition() const;
  Platform::Vector2 startingPos() const { return startingPos_; }

  // (the piece's position, the position where the drag began, the starting position), in the
  // puzzle's parent.
  Platform::Event<Platform::Vector2, Platform::Vector2, Platform::Vector2> OnEndPuzzleMove;
  Platform::Handle<Platform::Image> image;

 private:
  bool ToParent(Platform::Vector2 screen, Platform::Vector2& local) const;
  void SetPos(Platform::Vector2 p);
  Platform::Routine Fly(Platform::Vector2 to, float scale);
  Platform::Routine IdleHint();
  Platform::Vector2 startingPos_{}, dragBegan_{}, targetPos_{};
  float side_ = 180;
  bool isDragging_ = false;
  bool pressed_ = false;
  bool flying_ = false;
  bool enabledInput_ = true;
  Platform::RoutineHandle idle_, fly_;
};

class ProgressiveDailyRewardViewItem : public RewardViewItem {
 public:
  std::string ClassName() const override { return "ProgressiveDailyRewardViewItem"; }
  Platform::Handle<Platform::SceneObject> DoneImage, LightImage;
  Platform::Handle<Platform::TextLabel> DayTitle;
};

// The week's seven day slots over the progress bar.
class ProgressiveDailyProgressTracker : public Platform::Component {
 public:
  static constexpr int kSlots = 7;
  std::string ClassName() const override { return "ProgressiveDailyProgressTracker"; }
  std::vector<Platform::Handle<Platform::SceneObject>> rewardContainers;  // seven, the big day last
  Platform::Handle<Platform::Image> progressFill;

  void Init(int32_t curDay, int32_t curDayOfWeek, const std::vector<RewardData>& rewardDatas,
            const std::vector<RewardData>& bigDayRewards, const std::function<RewardData(const RewardData&)>& shownReward);
  // The bar's fill for a slot (0 at the first, 1 at the big day).
  static float FillOf(int32_t slot) { return static_cast<float>(slot) / (kSlots - 1); }
  void SetFill(float fill);
  Platform::Routine FillProgress(int32_t dayOfWeek);
  Platform::Routine ShowCollectRewardAnimation(int32_t index);
  ProgressiveDailyRewardViewItem* Slot(int32_t i) const;
  float fill() const;

 private:
  std::vector<Platform::Handle<ProgressiveDailyRewardViewItem>> slots_;
};

class ProgressiveDailyDialog : public TypedBaseDialog<ProgressiveDailyDialogData> {
 public:
  static constexpr const char* kClassName = "ProgressiveDailyDialog";
  static constexpr float PAUSE_BEFORE_PROGRESS_ANIMATION = 0.3f;
  static constexpr float PAUSE_BEFORE_BIG_PROGRESS_ANIMATION = 0.6f;

  Platform::Handle<Puzzle> puzzle;
  Platform::Handle<MovingPuzzlePiece> newPiece;
  Platform::Handle<ProgressiveDailyProgressTracker> progressTracker;
  Platform::Handle<Platform::SceneObject> description, missedDescription, bigTooltip;
  Platform::Handle<Platform::TextLabel> bigTooltipTitle;

  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void ShowGiftTooltip();
  void OnCollect();
  Platform::Routine PlaceTodayPieces();
  bool IsPlacing() const { return placing_; }
  bool IsTooltipShown() const { return isTooltipShown_; }
  void Destroy() override;

  std::vector<std::function<void()>> OnEndCollecting;

 private:
  bool isTooltipShown_ = false;
  bool tooltipDisabled_ = false;
  bool placing_ = false;
  Platform::RoutineHandle routine_;
};

class ProgressiveDailyMediator : public BaseDialogMediator<ProgressiveDailyDialog, ProgressiveDailyDialogData> {
 public:
  static constexpr float MAX_MOVE_DELTA_TO_CLICK = 0.2f;  // of a piece's side

  ProgressiveDailyMediator(std::shared_ptr<ProgressiveDailyRewardManager> rewardManager, ProgressiveDailyGift gift,
                           PuzzleView puzzleView, std::function<RewardData(const RewardData&)> shownReward);
  void ShowDialog() override;
  void ActionHandler(const std::string& action) override;
  void Destroy() override;
  void OnMovedPuzzlePiece(Platform::Vector2 anchoredPos, Platform::Vector2 pos, Platform::Vector2 startingPos);
  void GiveReward();
  const ProgressiveDailyDialogData& data() const { return data_; }

 protected:
  std::string GetName() const override { return ProgressiveDailyDialog::kClassName; }
  ProgressiveDailyDialogData GetData() override { return data_; }

 private:
  std::shared_ptr<ProgressiveDailyRewardManager> rewardManager_;
  ProgressiveDailyDialogData data_;
  int64_t timeBeforePiecePlaced_ = 0;
  int64_t dialogShownTimeStamp_ = 0;
  bool given_ = false;
  Platform::HandlerId moved_ = 0;
};

namespace ProgressiveDailyDialogTemplates {
void Register();
}  // namespace ProgressiveDailyDialogTemplates

}  // namespace Tillbrook::Game
