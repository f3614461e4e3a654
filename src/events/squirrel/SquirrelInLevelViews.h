#pragma once
// The squirrel market's views in a level, drawn in code: the streak game's progress bar between the
// streak meter and the table, the steps of each phase (lit as streak purposes count) with the
// phase's reward at its end, and before them the basket with the squirrel's points of the level.
// The squirrel turns sad when a nearly complete streak breaks and cheers a won level that collected
// points.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/ProgressBarPhases.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class SpriteRenderer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// The colour each item kind of the market is drawn in (its acorn colour for any other kind).
Platform::Color SquirrelItemColor(const std::string& item);

// ---- the phased bar's parts ----

// Where the n-th item lands in a basket, by item kind.
struct BasketItemProperties {
  std::string ItemName;
  // The z angle in degrees of item number n at position n - 1.
  std::vector<float> Rotations;
  // The local position of item number n at position n - 1, in hundredths of the basket's units.
  std::vector<Platform::Vector2> ItemPositions;
};

// The basket the phases' rewards fly into: each item lands at its number's place and angle and is
// drawn in its number's order; the basket bumps as one lands and shakes as one is taken back.
class BasketContainer : public Platform::Component {
 public:
  static constexpr const char* PROGRESS = "Progress";
  static constexpr const char* UNDO = "Undo";
  std::string ClassName() const override { return "BasketContainer"; }
  // Entry n - 1 of the orders for 1 <= n <= their count, otherwise the last one (0 without any).
  int32_t GetItemSortingOrderIndexByNumber(int32_t n) const;
  // The kind's own properties (the first entry's when the kind has none); entry n - 1 for
  // 1 <= n <= their count, otherwise the last one.
  Platform::Vector2 GetItemPositionByNumber(const std::string& itemType, int32_t n) const;
  float GetItemRotationByNumber(const std::string& itemType, int32_t n) const;
  // The local position over 100 plus the basket's world position.
  Platform::Vector3 GetItemWorldPositionByNumber(const std::string& itemType, int32_t n) const;
  // The item of that kind at number `itemIndex`'s place, angle and order; the basket bumps.
  void AddItemToBasket(const std::string& itemName, int32_t itemIndex);
  void ShowAnimation(const char* clip);
  void DeleteLastFruit();
  int32_t ItemsCount() const;
  const std::vector<std::string>& Played() const { return played_; }

  std::vector<int32_t> _itemOrders;
  std::vector<BasketItemProperties> _itemProperties;
  int _baseOrder = 0;

 private:
  const BasketItemProperties* PropertiesOf(const std::string& itemType) const;
  std::vector<std::string> played_;
  Platform::RoutineHandle bump_;
};

// A phase's step: filled as the streak counts, emptied by an undo.
class ProgressPhaseCostItemView : public Platform::Component {
 public:
  static constexpr const char* HIT_REACTION = "HitReaction";
  static constexpr const char* UNDO = "Undo";
  std::string ClassName() const override { return "ProgressPhaseCostItemView"; }
  void ShowProgress();
  void UndoProgress();
  bool IsFilled() const { return _isVisible; }

 private:
  Platform::Routine Pop(float to);
  bool _isVisible = false;
  Platform::RoutineHandle routine_;
};

// The picture of a phase's reward, and each copy of it that flies into the basket.
class PhaseRewardView : public Platform::Component {
 public:
  std::string ClassName() const override { return "PhaseRewardView"; }
  // Turns to the angle and moves to the basket's local place in 0.85 seconds (quintic ease-in).
  Platform::Routine ShowAnimation(Platform::Vector2 targetPosition, float targetRotation, int32_t targetSortingOrderIndex);
  // After `delay` the copy shrinks away, then `callback`.
  Platform::Routine ShowUndo(float delay, std::function<void()> callback);
};

// The reward at a phase's end: its amount (the count times the level's multiplier, halves to the
// even neighbour) and the copies of its picture thrown into the basket.
class ProgressPhaseRewardItemView : public Platform::Component {
 public:
  std::string ClassName() const override { return "ProgressPhaseRewardItemView"; }
  void Init(const PhaseData& phaseData, const std::string& itemName, BasketContainer* basketContainer, float currentMultiplier);
  std::string AmountText() const;
  void HideCounter();
  // One copy flies into the basket as its next item; the phase's own picture hides with the last.
  Platform::Routine ShowAnimation(int32_t currentPhase, int32_t maxPhases, std::function<void()> callback, bool hideOriginal);
  // The picture back, the copies taken out of the basket one after another.
  void UndoReward();
  size_t CopiesCount() const { return _copies.size(); }

  Platform::Handle<Platform::SceneObject> _phaseRewardView;
  Platform::Handle<Platform::TextLabel> _amount;

 protected:
  void OnDestroy() override;

 private:
  std::vector<Platform::Handle<Platform::SceneObject>> _copies;
  std::vector<Platform::RoutineHandle> routines_;
  Platform::Handle<BasketContainer> _basketContainer;
  float _currentMultiplier = 1;
  std::string _itemName;
};

// One phase of the bar: its steps and its reward.
class ProgressPhaseView : public Platform::Component {
 public:
  std::string ClassName() const override { return "ProgressPhaseView"; }
  // The phase's steps (one per point of its cost) from x = `fromX` on, its reward after them.
  static ProgressPhaseView* Build(Platform::SceneObject& parent, const PhaseData& phaseData, float fromX, float step, int order);
  void Init(const PhaseData& phaseData, BasketContainer* basketContainer, const std::string& itemName, float currentMultiplier);
  // The reward's counter goes; `rewardAmount` copies fly into the basket 0.3 seconds apart.
  Platform::Routine ShowRewardAnimation(int32_t rewardAmount, int32_t currentPhase, int32_t maxPhases);
  void UndoReward();
  // Step n (from 1); the first one for any number outside the steps.
  ProgressPhaseCostItemView* GetCostItemByNumber(int32_t n) const;
  size_t CostItemsCount() const { return _costItems.size(); }
  ProgressPhaseRewardItemView* RewardItem() const { return _rewardItem.get(); }
  void StartPayout(int32_t rewardAmount, int32_t currentPhase, int32_t maxPhases);

  std::vector<Platform::Handle<ProgressPhaseCostItemView>> _costItems;
  Platform::Handle<ProgressPhaseRewardItemView> _rewardItem;

 protected:
  void OnDestroy() override;

 private:
  Platform::Routine Payout(int32_t rewardAmount, int32_t currentPhase, int32_t maxPhases);
  std::vector<Platform::RoutineHandle> routines_;
  Platform::Handle<BasketContainer> _basketContainer;
};

class SquirrelGameProgressView : public Platform::Component {
 public:
  static constexpr const char* kName = "SquirrelGameProgressView";
  // The bar for the level's phases under the round's views (none without a parent or phases); the
  // pro bar of the top levels is drawn in gold; `itemName` is the kind its rewards show.
  static SquirrelGameProgressView* Create(Platform::SceneObject* viewsParent, const std::vector<PhaseData>& phases,
                                          float multiplier, bool pro = false, const std::string& itemName = {});
  // `points` steps are lit; the basket shows `collected`. A step that completes a phase throws the
  // phase's reward into the basket; a step taken back that had completed one takes it back out.
  void ShowPoints(int32_t points, int32_t collected);
  ProgressPhaseView* Phase(size_t i) const { return i < _phases.size() ? _phases[i].get() : nullptr; }
  BasketContainer* Basket() const { return _basketContainer.get(); }
  bool IsPro() const { return pro_; }
  void OnInterruptedStreakProgress();
  void KeepAtTheLeftEdge();
  void LateUpdate() override;
  void OnVictoryAnimation();
  int32_t LitSteps() const { return lit_; }
  const std::string& Mood() const { return mood_; }
  std::string BasketText() const;

  std::vector<Platform::Handle<Platform::SpriteRenderer>> _steps;
  std::vector<Platform::Handle<Platform::SpriteRenderer>> _rewards;
  std::vector<int32_t> _phaseTotals;
  std::vector<PhaseData> _data;
  std::vector<Platform::Handle<ProgressPhaseView>> _phases;
  Platform::Handle<BasketContainer> _basketContainer;
  Platform::Handle<Platform::TextLabel> _basket;
  Platform::Handle<Platform::SpriteRenderer> _face;

 private:
  int32_t lit_ = 0;
  bool pro_ = false;
  std::string mood_ = "Idle";
};

// The light behind the wild-card button while a caterpillar waits on a card the wild card could
// save: a warm ring round the button that breathes; it comes and goes with the turn game's state.
class SquirrelWcLight : public Platform::Component {
 public:
  static constexpr const char* kName = "SquirrelWcLight";
  // The light round the button (none without a button); it starts dark.
  static SquirrelWcLight* Create(Platform::SceneObject* button);
  // Nothing when the light already is in that state.
  void ChangeState(bool isVisible);
  bool IsVisible() const { return _isVisible; }
  // How many times the light came on.
  int32_t Appearances() const { return appearances_; }
  void Update() override;

 private:
  bool _isVisible = false;
  int32_t appearances_ = 0;
  float phase_ = 0;
};

}  // namespace Tillbrook::Game
