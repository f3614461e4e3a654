// The battle pass reward dialog, headless over the reward views' world: its cells sit in the
// battle pass's two rows for each size of claim, appear one after another, and the golden ticket
// and a card back read as what they are, not as counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalizedText.h"
#include "events/battlepass/AdventureBoxRewardDialog.h"
#include "platform/ui/RectTransform.h"
#include "src/economy/rewards/views/RewardsTestSupport.h"

namespace {

using namespace RewardsTest;

// Test world that registers the dialog's templates on top of the rewards world and opens the
// dialog through a real mediator, with the battle pass slot layout as its "slots" value.
struct BattlePassRewardWorld : RewardsWorld {
  BattlePassRewardWorld() {
    AdventureBoxRewardDialogTemplates::Register();
    AddTemplate(AdventureBoxRewardDialog::kClassName, {{"slots", AdventureBoxRewardDialog::kBattlePassSlots}});
  }
  AdventureBoxRewardDialog* Open(std::vector<RewardData> rewards) {
    // The mediator is kept in a member because the tests still send it actions after Open returns.
    // Its callback captures this and only counts payouts, so the world must outlive it.
    mediator = std::make_shared<RewardDialogMediator<AdventureBoxRewardDialog, RewardDialogData>>(
        std::move(rewards), AdventureBoxRewardDialog::kClassName, std::nullopt,
        [this](AdventureBoxRewardDialog*, const std::optional<std::string>&) { ++paid; });
    mediator->ShowDialog();
    // Null when the dialog on show is of another type, so callers assert on the result before
    // using it.
    return dynamic_cast<AdventureBoxRewardDialog*>(Shown());
  }
  std::shared_ptr<RewardDialogMediator<AdventureBoxRewardDialog, RewardDialogData>> mediator;
  int paid = 0;
};

// Builds n coin rewards with distinct amounts: n = 3 gives 100, 101 and 102.
std::vector<RewardData> BattlePassRewardDialogCoins(int n) {
  std::vector<RewardData> r;
  for (int i = 0; i < n; ++i) r.push_back({RewardTypes::coins, 100 + i, ""});
  return r;
}

// Expected layout for one claim size. Cells from index firstRow on belong to the second row and
// have secondScale: 7 rewards with firstRow 3 means three cells at full size above four at 0.7.
// When firstRow equals rewards there is no second row and secondScale is not read.
struct RowsCase {
  int rewards, firstRow;
  float secondScale;
};

TEST(BattlePassRewardDialog, TheCellsSitInTheBattlePassRowsAndAppearOneAfterAnother) {
  for (const RowsCase c : {RowsCase{1, 1, 1.f}, RowsCase{4, 4, 1.f}, RowsCase{5, 3, 1.f}, RowsCase{6, 2, 0.7f},
                           RowsCase{7, 3, 0.7f}, RowsCase{9, 4, 0.7f}, RowsCase{12, 5, 0.7f}}) {
    SCOPED_TRACE(std::to_string(c.rewards) + " rewards");
    // A fresh world for each case starts the paid count at zero again.
    BattlePassRewardWorld w;
    AdventureBoxRewardDialog* dialog = w.Open(BattlePassRewardDialogCoins(c.rewards));
    ASSERT_NE(dialog, nullptr);
    // The dialog's own appearing outlasts a cell or two; the rest are still to come.
    if (c.rewards > 2) {
      EXPECT_LT(dialog->AppearedCount(), c.rewards) << "not all at once";
    }
    float firstY = 0, secondY = 0;
    int first = 0, second = 0;
    for (int k = 0; k < c.rewards; ++k) {
      RewardViewItem* cell = dialog->rewardItems_[static_cast<size_t>(k)].get();
      ASSERT_NE(cell, nullptr);
      EXPECT_TRUE(cell->gameObject().activeSelf());
      const float y = cell->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition().y;
      const float scale = cell->gameObject().transform().localScale().x;
      // The first cell of each row sets the height that the rest of that row must match exactly.
      if (k < c.firstRow) {
        if (k == 0) firstY = y;
        EXPECT_EQ(y, firstY);
        EXPECT_EQ(scale, 1.f);
        ++first;
      } else {
        if (k == c.firstRow) secondY = y;
        EXPECT_EQ(y, secondY);
        EXPECT_LT(y, firstY) << "the second row below the first";
        EXPECT_FLOAT_EQ(scale, c.secondScale);
        ++second;
      }
    }
    EXPECT_EQ(first + second, c.rewards);
    // The limit of 600 steps turns a cell that never appears into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 600 && dialog->AppearedCount() < c.rewards; ++i) w.Step();
    EXPECT_EQ(dialog->AppearedCount(), c.rewards) << "each cell appears in its turn";
    w.mediator->ActionHandler("APPLY");
    // The repeated APPLY must not run the payout callback again.
    w.mediator->ActionHandler("APPLY");
    EXPECT_EQ(w.paid, 1) << "paid once";
  }
}

TEST(BattlePassRewardDialog, TheGoldenTicketShowsNoAmountAndACardBackReadsAsNew) {
  BattlePassRewardWorld w;
  AdventureBoxRewardDialog* dialog =
      w.Open({{RewardTypes::goldenTicket, 1, ""}, {RewardTypes::cardShirt, 1, "shirt"}, {RewardTypes::coins, 250, ""}});
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->rewardItems_[0].get()->text(), "");
  EXPECT_EQ(dialog->rewardItems_[1].get()->text(), Corvanta::Core::Utils::LocalizeFormat("standard_text_new", "New!"));
  EXPECT_NE(dialog->rewardItems_[2].get()->text(), "");
}

}  // namespace
