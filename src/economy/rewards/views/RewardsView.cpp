/*
 * Draws a list of rewards on item views that are kept and reused between calls, and shows such a
 * list in a tooltip. SetRewards hides the items it has, then finds or makes one for each
 * type-and-key string and fills it. The two-row classes choose the container a new item is made in
 * and switch the second row on or off. The tooltip hands its list to a rewards view, and once it
 * is shown a routine shifts it sideways to fit the screen.
 */
#include "economy/rewards/views/RewardsView.h"

#include "core/StringUtils.h"
#include "economy/rewards/RewardPack.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

// ---- one row ----

void RewardsView::SetRewards(const std::vector<RewardData>& rewards) {
  for (auto& [key, h] : rewardsMap_)
    if (RewardViewItem* item = h.get()) item->gameObject().SetActive(false);
  const int n = int(rewards.size());
  for (int i = 0; i < n; ++i) {
    const RewardData& reward = rewards[size_t(i)];
    // An empty reward gets no item but still counts in i and n, so it takes a place in the split
    // of a sorted view.
    if (reward.RewardType == RewardTypes::none) continue;
    const std::string typeAndKey = GetTypeKeyString(reward);
    RewardViewItem* item = nullptr;
    // The map holds handles: when an item has been destroyed the handle gives null, and the item
    // is made again under the same key.
    if (auto it = rewardsMap_.find(typeAndKey); it != rewardsMap_.end()) item = it->second.get();
    // The container is asked for only when an item is made; a reused item keeps its parent.
    if (!item && rewardTemplate_)
      if (Platform::SceneObject* parent = GetParentForItem(i, n, reward))
        item = TryCreateAndAddRewardItem(reward, typeAndKey, *parent);
    if (item) SetRewardItemData(*item, reward);
  }
}

Platform::SceneObject* RewardsView::GetParentForItem(int, int, const RewardData&) {
  return mainContainer_ ? mainContainer_.get() : &gameObject();
}

RewardViewItem* RewardsView::TryCreateAndAddRewardItem(const RewardData& reward, const std::string& typeAndKey,
                                                       Platform::SceneObject& container) {
  RewardViewItem* item = rewardTemplate_(container);
  if (!item) return nullptr;
  // Runs once per item. On reuse SetRewardItemData renews the amount and the owned look, not this
  // picture.
  if (imageMapConfig_)
    if (auto sprite = imageMapConfig_->TryGetSprite(reward)) item->SetSprite(*sprite, true);
  item->gameObject().SetName(std::string(RewardTypeName(reward.RewardType)));
  rewardsMap_[typeAndKey] = Platform::SceneObject::HandleOf(item);
  return item;
}

void RewardsView::SetRewardItemData(RewardViewItem& rewardItem, const RewardData& reward) {
  rewardItem.gameObject().SetActive(true);
  rewardItem.SetData(reward);
  // Comes after the type picture and the amount are in place, so that a feature's own picture has
  // the last word.
  ApplyOwnedRewardLook(rewardItem, reward);
}

std::vector<RewardViewItem*> RewardsView::GetAllRewardItemViews() const {
  std::vector<RewardViewItem*> out;
  for (const auto& [key, h] : rewardsMap_)
    if (RewardViewItem* item = h.get()) out.push_back(item);
  return out;
}

// ---- two rows ----

void RewardsTwoRowViewCoins::SetRewards(const std::vector<RewardData>& rewards) {
  RewardsView::SetRewards(rewards);
  bool other = false;
  for (const RewardData& r : rewards) other = other || r.RewardType != RewardTypes::coins;
  if (Platform::SceneObject* row = secondRow_.get()) row->SetActive(other);
}

Platform::SceneObject* RewardsTwoRowViewCoins::GetParentForItem(int index, int amount, const RewardData& rewardData) {
  // With no second row set, the other rewards join the coins in the main container.
  if (rewardData.RewardType != RewardTypes::coins && secondRow_) return secondRow_.get();
  return RewardsView::GetParentForItem(index, amount, rewardData);
}

RewardsTwoRowViewSorted::RewardsTwoRowViewSorted() {
  rowsOrderMap_ = {{1, {true}},
                   {2, {true, true}},
                   {3, {true, true, true}},
                   {4, {true, true, false, false}},
                   {5, {true, true, true, false, false}}};
}

bool RewardsTwoRowViewSorted::InMainRow(int index, int amount) const {
  if (const auto it = rowsOrderMap_.find(amount); it != rowsOrderMap_.end())
    return index < int(it->second.size()) ? bool(it->second[size_t(index)]) : false;
  // Sizes the table lacks: 7 rewards give (7 + 1) / 2 = 4, so indexes 0 to 3 go to the main row
  // and 4 to 6 to the second.
  return index < (amount + 1) / 2;
}

void RewardsTwoRowViewSorted::SetRewards(const std::vector<RewardData>& rewards) {
  if (Platform::SceneObject* row = secondRow_.get()) row->SetActive(rewards.size() > 3);
  RewardsView::SetRewards(rewards);
}

Platform::SceneObject* RewardsTwoRowViewSorted::GetParentForItem(int index, int amount, const RewardData& rewardData) {
  // Without a second row everything lands in the main container, whatever the table says.
  if (!InMainRow(index, amount) && secondRow_) return secondRow_.get();
  return RewardsView::GetParentForItem(index, amount, rewardData);
}

// ---- tooltip ----

void RewardsTooltip::ShowRewards(const std::vector<RewardData>& rewards, Platform::Vector3 position) {
  // The list is filled first, so the bounds routine started by Show measures the new items.
  SetRewards(rewards);
  Show(position);
}

void RewardsTooltip::SetRewards(const std::vector<RewardData>& rewards) {
  if (RewardsView* view = rewardsView_.get()) view->SetRewards(rewards);
}

void RewardsTooltip::Show(Platform::Vector3 position) {
  TooltipDialog::Show(position);
  if (!strictlyInBounds_) return;
  // A routine left from an earlier Show would move the tooltip from its new position as well.
  bounds_.Stop();
  bounds_ = StartRoutine(StrictBounds(), "RewardsTooltip.Bounds");
}

void RewardsTooltip::Show() {
  TooltipDialog::Show();
  UpdateLayouts();
}

void RewardsTooltip::UpdateLayouts() {
  for (const auto& h : layoutGroups_)
    if (Platform::LayoutGroup* g = h.get()) g->Layout();
}

void RewardsTooltip::Destroy() {
  bounds_.Stop();
  TooltipDialog::Destroy();
}

// With a screen of 1000 and a container of 200, x = -450 puts the left edge at -550, beyond -500,
// and gives 100 - 500 = -400; x = 450 gives 400; x = 300 stays.
float RewardsTooltip::KeepInside(float x, float containerWidth, float screenWidth) {
  if (x - containerWidth / 2 < -screenWidth / 2) return containerWidth / 2 - screenWidth / 2;
  if (x + containerWidth / 2 > screenWidth / 2) return screenWidth / 2 - containerWidth / 2;
  return x;
}

Platform::Routine RewardsTooltip::StrictBounds() {
  // Waits a frame after Show before measuring, then lays the container out itself so that its
  // width is current.
  co_await Platform::NextFrame{};
  auto* rect = gameObject().GetComponent<Platform::RectTransform>();
  Platform::SceneObject* container = container_.get();
  auto* group = container ? container->GetComponent<Platform::LayoutGroup>() : nullptr;
  if (!rect || !group) co_return;
  group->Layout();
  // The outermost rectangle around the tooltip is the screen it is kept in.
  float screen = Platform::Engine::HasCurrent() ? float(Platform::Engine::Current().screenWidth()) : 0;
  // Each rectangle found on the way up replaces the one before, so the topmost wins; the engine's
  // width counts only when no parent has one.
  for (Platform::SceneObject* p = gameObject().parent(); p; p = p->parent())
    if (auto* r = p->GetComponent<Platform::RectTransform>()) screen = r->rect().width;
  const auto* box = container->GetComponent<Platform::RectTransform>();
  // A container without a rectangle counts as zero wide, and then just the anchor point is kept
  // inside.
  const float width = box ? box->rect().width : 0;
  const Platform::Vector2 at = rect->anchoredPosition();
  rect->SetAnchoredPosition({KeepInside(at.x, width, screen), at.y});
}

}  // namespace Tillbrook::Game
