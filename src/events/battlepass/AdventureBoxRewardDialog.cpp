/*
 * Lays out a claim's rewards in the template's cells, reveals them from a routine, and ties the
 * dialog to the granter that pays. ShowGiftsAnimation places and fills the cells while they are
 * transparent; AppearItems then only uncovers them, in the same index order. The cells do not
 * decide what is paid: rewards beyond them are logged, and the claim goes through the granter's
 * own pending list.
 */
#include "events/battlepass/AdventureBoxRewardDialog.h"

#include <algorithm>
#include <vector>

#include "core/LocalizedText.h"
#include "events/battlepass/AdventureBoxRewards.h"
#include "events/battlepass/AdventureBoxViewRules.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

namespace {

// Local positions of `count` cells in one row centred on x = 0 at height `y`.
void PlaceRow(std::vector<Platform::Vector2>& out, int count, float width, float y) {
  // Three cells of width 100 land at -100, 0 and 100, two at -50 and 50; a count of zero adds
  // nothing.
  for (int i = 0; i < count; ++i) out.push_back({(static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * width, y});
}

}  // namespace

void AdventureBoxRewardDialog::ShowGiftsAnimation() {
  const int n = static_cast<int>(data_.rewards.size());
  const int shown = std::min(n, static_cast<int>(rewardItems_.size()));
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get()) item->gameObject().SetActive(false);
  if (n > shown)
    Platform::Log::Warning("AdventureBox", ClassName() + " holds " + std::to_string(shown) + " rewards; " +
                                               std::to_string(n - shown) + " more are paid without a cell");
  int primary = 0;
  // The row of a cell depends on the full reward count n, not on how many fit. The placing loop
  // asks the same question with the same n, so its indexes p and s stay inside the rows built
  // here.
  for (int k = 0; k < shown; ++k) primary += IsRewardPrimal(n, k) ? 1 : 0;
  const int secondary = shown - primary;
  const float scale = SecondaryRowScale(n);
  const float gap = 24.f;
  // The first row above the middle, the second (when any) below it, each centred.
  const float firstY = secondary > 0 ? (slotSize.y + gap) * 0.5f : 0.f;
  // The distance between the row centres is half of each row's height plus the gap. With slots 100
  // high and a scale of 0.5, firstY is 62 and secondY is -(75 + 24) + 62 = -37, so the centres are
  // 99 apart: 50 + 25 + 24.
  const float secondY = -(slotSize.y * (1.f + scale) * 0.5f + gap) + firstY;
  std::vector<Platform::Vector2> firstRow, secondRow;
  PlaceRow(firstRow, primary, slotSize.x + gap, firstY);
  PlaceRow(secondRow, secondary, (slotSize.x + gap) * scale, secondY);
  int p = 0, s = 0;
  for (int k = 0; k < shown; ++k) {
    RewardViewItem* item = rewardItems_[static_cast<size_t>(k)].get();
    if (!item) continue;
    const RewardData& reward = data_.rewards[static_cast<size_t>(k)];
    const bool first = IsRewardPrimal(n, k);
    // A card back or a golden ticket is shown even with a count of zero; other rewards need a
    // positive count to get a visible cell.
    item->gameObject().SetActive(reward.Count > 0 || reward.RewardType == RewardTypes::cardShirt ||
                                 reward.RewardType == RewardTypes::goldenTicket);
    item->gameObject().transform().SetLocalScale(first ? Platform::Vector3{1, 1, 1} : Platform::Vector3{scale, scale, 1});
    if (auto* rect = item->gameObject().GetComponent<Platform::RectTransform>())
      rect->SetAnchoredPosition(first ? firstRow[static_cast<size_t>(p++)] : secondRow[static_cast<size_t>(s++)]);
    item->SetData(reward);
    // The golden ticket is one of a kind: no amount; a card back is a new look, not a count.
    if (reward.RewardType == RewardTypes::goldenTicket) item->SetText("");
    if (reward.RewardType == RewardTypes::cardShirt)
      item->SetText(Corvanta::Core::Utils::LocalizeFormat("standard_text_new", "New!"));
    std::optional<RewardSprite> sprite = chestConfig_ ? chestConfig_->GetRewardSprite(reward) : std::nullopt;
    if (sprite)
      item->SetSprite(*sprite, reward.RewardType == RewardTypes::AlbumPack);
    else
      item->ClearSprite();
    item->SetAlpha(0);
  }
  appeared_ = 0;
  StartRoutine(AppearItems(shown), "AdventureBoxRewardDialog.AppearItems");
}

// The wait comes before each cell, so at the default delay the first appears after 0.15 s and the
// fourth after 0.6 s. A cell is looked up again after its wait, and a missing one still counts as
// appeared.
Platform::Routine AdventureBoxRewardDialog::AppearItems(int count) {
  for (int i = 0; i < count; ++i) {
    co_await Platform::Seconds{delayBetweenRewardAppears};
    if (RewardViewItem* item = rewardItems_[static_cast<size_t>(i)].get()) {
      item->SetAlpha(1);
      item->Appear(i + 1);
    }
    appeared_ = i + 1;
  }
}

// The reward list is read while the mediator is built, so the granter must already hold its claim.
// The captured pointer keeps the granter alive until the claim can run; a null granter gives an
// empty dialog that pays nothing.
AdventureBoxRewardDialogMediator::AdventureBoxRewardDialogMediator(std::shared_ptr<AdventureBoxRewardManager> granter,
                                                                   std::string rewardFrom)
    : RewardDialogMediator(granter ? granter->GetRewards() : std::vector<RewardData>{}, AdventureBoxRewardDialog::kClassName,
                           std::optional<std::string>(std::move(rewardFrom)),
                           [granter](AdventureBoxRewardDialog* dialog, const std::optional<std::string>& from) {
                             if (granter) granter->Claim(dialog, from);
                           }) {}

namespace AdventureBoxRewardDialogTemplates {
void Register() {
  RewardDialogTemplates::Register(AdventureBoxRewardDialog::kClassName, [](Platform::SceneObject& root) -> RewardDialog* {
    return root.AddComponent<AdventureBoxRewardDialog>();
  });
}
}  // namespace AdventureBoxRewardDialogTemplates

}  // namespace Tillbrook::Game
