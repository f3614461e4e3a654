#pragma once
// A list of rewards drawn as one item per distinct reward (by its type-and-key string), in one row
// or two, and the tooltip that shows such a list next to what the player tapped.
//
//   view->SetRewards(rewards);                    // items made from the template as needed, reused
//   tooltip->ShowRewards(rewards, tapPosition);   // the list, then the tooltip at the position
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Routine.h"
#include "ui/components/Tooltips.h"

namespace Platform {
class LayoutGroup;
}

namespace Tillbrook::Game {

class RewardsView : public Platform::Component {
 public:
  using ItemMaker = std::function<RewardViewItem*(Platform::SceneObject& parent)>;
  std::string ClassName() const override { return "RewardsView"; }

  std::map<std::string, Platform::Handle<RewardViewItem>> rewardsMap_;
  ItemMaker rewardTemplate_;
  std::shared_ptr<const RewardImageMapConfig> imageMapConfig_ = RewardImageMapConfig::Placeholder();
  Platform::Handle<Platform::SceneObject> mainContainer_;

  // Switches every item off, then shows each reward on the item of its type-and-key string (made
  // when missing and a template exists). Two rewards of one type and key share an item.
  virtual void SetRewards(const std::vector<RewardData>& rewards);
  virtual Platform::SceneObject* GetParentForItem(int index, int amount, const RewardData& rewardData);
  RewardViewItem* TryCreateAndAddRewardItem(const RewardData& reward, const std::string& typeAndKey,
                                            Platform::SceneObject& container);
  void SetRewardItemData(RewardViewItem& rewardItem, const RewardData& reward);
  std::vector<RewardViewItem*> GetAllRewardItemViews() const;
};

class RewardsTwoRowView : public RewardsView {
 public:
  Platform::Handle<Platform::SceneObject> secondRow_;
};

// Coins in the main row, every other reward in the second row (on when there is one).
class RewardsTwoRowViewCoins : public RewardsTwoRowView {
 public:
  std::string ClassName() const override { return "RewardsTwoRowViewCoins"; }
  void SetRewards(const std::vector<RewardData>& rewards) override;
  Platform::SceneObject* GetParentForItem(int index, int amount, const RewardData& rewardData) override;
};

// Up to three rewards in one row; four and five split as the row table says. More than five: the
// first half (rounded up) in the main row, the rest in the second.
class RewardsTwoRowViewSorted : public RewardsTwoRowView {
 public:
  std::string ClassName() const override { return "RewardsTwoRowViewSorted"; }
  RewardsTwoRowViewSorted();
  std::map<int, std::vector<bool>> rowsOrderMap_;
  void SetRewards(const std::vector<RewardData>& rewards) override;
  Platform::SceneObject* GetParentForItem(int index, int amount, const RewardData& rewardData) override;
  bool InMainRow(int index, int amount) const;
};

// The tooltip of a reward list; kept inside the screen horizontally when asked.
class RewardsTooltip : public TooltipDialog {
 public:
  std::string ClassName() const override { return "RewardsTooltip"; }
  bool strictlyInBounds_ = true;
  std::vector<Platform::Handle<Platform::LayoutGroup>> layoutGroups_;
  Platform::Handle<RewardsView> rewardsView_;

  void ShowRewards(const std::vector<RewardData>& rewards, Platform::Vector3 position);
  virtual void SetRewards(const std::vector<RewardData>& rewards);
  void Show(Platform::Vector3 position) override;
  void Show() override;
  void UpdateLayouts();
  void Destroy() override;
  // x of a container `containerWidth` wide kept inside a screen `screenWidth` wide (centred
  // coordinates): left or right edges aligned when it would stick out.
  static float KeepInside(float x, float containerWidth, float screenWidth);

 private:
  Platform::Routine StrictBounds();
  Platform::RoutineHandle bounds_;
};

}  // namespace Tillbrook::Game
