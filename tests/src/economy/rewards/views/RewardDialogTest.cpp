// Reward dialogs: the rewards are granted exactly once, through the granter or the feature's
// callback, whatever closes the dialog (the collect pressed once or twice, the back key, a dialog
// that cannot be shown); the slots show what the list holds, laid out for one to eight rewards.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "economy/rewards/SimpleRewardManager.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "src/economy/rewards/views/RewardsTestSupport.h"

namespace {

using namespace RewardsTest;

// How a shown reward dialog is left.
enum class Leave { Apply, ApplyTwice, BackKey, ApplyThenBackKey };

// One row of the parameter table. The name becomes the test's suffix, so it must be unique and not
// empty. throughCallback chooses who pays out: the feature's callback, or the granter when false.
struct GrantPath {
  std::string name;
  Leave leave;
  bool throughCallback;
};

// The double forms make both calls without a frame between them, so the second one reaches a
// dialog that is already on its way out. That is where a second grant could slip in.
void LeaveDialog(RewardDialog* dialog, Leave leave) {
  switch (leave) {
    case Leave::Apply: dialog->InvokeAction("APPLY"); break;
    case Leave::ApplyTwice:
      dialog->InvokeAction("APPLY");
      dialog->InvokeAction("APPLY");
      break;
    case Leave::BackKey: dialog->RequestToClose(false); break;
    case Leave::ApplyThenBackKey:
      dialog->InvokeAction("APPLY");
      dialog->RequestToClose(false);
      break;
  }
}

class GrantPathTest : public ::testing::TestWithParam<GrantPath> {};

// Runs one way of leaving against one way of granting. Both branches put the same rewards in the
// same template and record whether the dialog was still current at the moment of the grant.
TEST_P(GrantPathTest, GrantsOnceAndBeforeTheDialogHasClosed) {
  const GrantPath& path = GetParam();
  RewardsWorld w;
  w.AddTemplate("RewardDialog");
  const std::vector<RewardData> rewards = {{RewardTypes::coins, 300, ""}, {RewardTypes::freeUndo, 2, ""}};
  int callbacks = 0;
  // Starts false and is set only inside the grant, so it also stays false when the grant never
  // happens or comes after the dialog has gone.
  bool openWhenGranted = false;
  std::shared_ptr<RewardDialogMediator<>> mediator;
  if (path.throughCallback) {
    // Here the mediator has the list only to show it. Paying out is the callback's job, and this
    // one merely counts, which is why the balance must stay at 1000 below.
    mediator = std::make_shared<RewardDialogMediator<>>(rewards, "RewardDialog", "GladeMiddleReward",
                                                        [&](RewardDialog* dialog, const std::optional<std::string>& from) {
                                                          ++callbacks;
                                                          // The dialog pointer is tested first: without that,
                                                          // a null dialog would equal a null current dialog
                                                          // and pass as open.
                                                          openWhenGranted = dialog && w.dialogs->GetCurrentDialog() == dialog;
                                                          EXPECT_EQ(from, std::optional<std::string>("GladeMiddleReward"));
                                                        });
  } else {
    // The granter's last argument is called on the grant. It gets no dialog, so the dialog manager
    // is asked instead.
    auto granter = std::make_shared<SimpleRewardManager>(w.economy.Services(), rewards, "GladeMiddleReward",
                                                         [&] { openWhenGranted = w.dialogs->GetCurrentDialog() != nullptr; });
    mediator = std::make_shared<RewardDialogMediator<>>(granter, "RewardDialog", std::nullopt);
  }
  mediator->ShowDialog();
  auto* dialog = dynamic_cast<RewardDialog*>(w.Shown());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(mediator->granted()) << "nothing is granted before the player collects";
  LeaveDialog(dialog, path.leave);
  EXPECT_TRUE(mediator->granted());
  EXPECT_TRUE(openWhenGranted) << "granted while the dialog still shows (before its disappear), so the flights start from it";
  ASSERT_TRUE(w.Closed());
  // Destroyed before the counting, so that a grant made by the teardown would be seen as well.
  mediator->Destroy();
  if (path.throughCallback) {
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(w.economy.profile->coins, 1000);
  } else {
    // 1000 + 300 = 1300; a second grant would give 1600 coins and 4 undos.
    EXPECT_EQ(w.economy.profile->coins, 1300);
    EXPECT_EQ(w.economy.FreeCount(RewardTypes::freeUndo), 2);
    ASSERT_EQ(w.economy.currencyActions.size(), 1u) << "one coin flight";
  }
}

// Four ways of leaving times two ways of granting make eight rows. A new Leave value needs a case
// in LeaveDialog and a row for each way of granting.
INSTANTIATE_TEST_SUITE_P(Paths, GrantPathTest,
                         ::testing::Values(GrantPath{"Granter_Apply", Leave::Apply, false},
                                           GrantPath{"Granter_ApplyTwice", Leave::ApplyTwice, false},
                                           GrantPath{"Granter_BackKey", Leave::BackKey, false},
                                           GrantPath{"Granter_ApplyThenBackKey", Leave::ApplyThenBackKey, false},
                                           GrantPath{"Callback_Apply", Leave::Apply, true},
                                           GrantPath{"Callback_ApplyTwice", Leave::ApplyTwice, true},
                                           GrantPath{"Callback_BackKey", Leave::BackKey, true},
                                           GrantPath{"Callback_ApplyThenBackKey", Leave::ApplyThenBackKey, true}),
                         [](const auto& info) { return info.param.name; });

TEST(RewardDialogTest, TheCoinFlightStartsAtTheCoinSlotAndItsLandingIsHeardByTheDialog) {
  RewardsWorld w;
  w.AddTemplate("RewardDialog");
  // The coins stand second on purpose: if they came first, a flight that always started from slot
  // 0 would pass too.
  auto granter = std::make_shared<SimpleRewardManager>(
      w.economy.Services(), std::vector<RewardData>{{RewardTypes::freeUndo, 1, ""}, {RewardTypes::coins, 250, ""}}, "DailyGift");
  auto mediator = std::make_shared<RewardDialogMediator<>>(granter, "RewardDialog", std::nullopt);
  mediator->ShowDialog();
  auto* dialog = dynamic_cast<RewardDialog*>(w.Shown());
  ASSERT_NE(dialog, nullptr);
  int landings = 0;
  // The counter belongs to the test and not to the dialog, so it can still be read after the
  // dialog has gone.
  dialog->OnItemCollision.Add([&] { ++landings; });
  dialog->InvokeAction("APPLY");
  ASSERT_EQ(w.economy.currencyActions.size(), 1u);
  const auto* flight = w.economy.currencyActions[0]->DataAs<CurrencyFlightData>();
  ASSERT_NE(flight, nullptr);
  const Platform::Vector3 coinSlot = dialog->rewardItems_[1]->gameObject().transform().position();
  EXPECT_EQ(flight->dropPosition, coinSlot) << "from the coins' own slot, the second";
  EXPECT_NE(flight->dropPosition, dialog->rewardItems_[0]->gameObject().transform().position());
  // The test calls the arrival itself, in place of a flight animation, which lets it choose the
  // moment of landing.
  flight->onArrived();
  EXPECT_EQ(landings, 1);
  // A flight that lands after the dialog has gone reaches nothing.
  ASSERT_TRUE(w.Closed());
  // Two more frames after the close before the late landing. The stored callback must cope with
  // its dialog being gone, so the count stays at 1.
  w.Step(2);
  flight->onArrived();
  EXPECT_EQ(landings, 1);
}

TEST(RewardDialogTest, ADialogThatCannotBeShownGrantsAtOnceAndSaysWhy) {
  RewardsWorld w;  // no "MissingDialog" template
  Platform::LogCapture log;
  auto granter = std::make_shared<SimpleRewardManager>(w.economy.Services(),
                                                       std::vector<RewardData>{{RewardTypes::coins, 400, ""}}, "LevelBonus");
  RewardDialogMediator<> mediator(granter, "MissingDialog", std::nullopt);
  bool completed = false;
  // The checks follow without a frame in between: with no dialog to wait for, both the completion
  // call and the grant must happen inside this call. Otherwise the player would lose the 400 coins
  // and the caller would wait for ever.
  mediator.ShowForcedDialog([&] { completed = true; });
  EXPECT_TRUE(completed) << "a caller waiting for the dialog goes on";
  EXPECT_EQ(w.economy.profile->coins, 1400);
  EXPECT_TRUE(log.Contains("MissingDialog")) << "the error names the template";
  // At least one error, not exactly one, so further error messages on the way do not break the
  // test.
  EXPECT_GE(log.Count(Platform::LogLevel::Error), 1u);
  // The rewards were granted without a dialog, and Destroy must remember that: a second grant
  // would make it 1800.
  mediator.Destroy();
  EXPECT_EQ(w.economy.profile->coins, 1400) << "and only once";
}

TEST(RewardDialogTest, OpenAndCloseAreReportedOnlyUnderAnAnalyticsName) {
  // The list holds plain literals; each is turned into a std::string, which is what lets
  // name.empty() work below. The world is made anew for each name, so the counts of sent events
  // start from zero.
  for (const std::string name : {"", "GladeReward"}) {
    RewardsWorld w;
    w.AddTemplate("SimpleRewardDialog");
    auto granter = std::make_shared<SimpleRewardManager>(w.economy.Services(),
                                                         std::vector<RewardData>{{RewardTypes::coins, 10, ""}}, "Harvest");
    // Only the analytics name is passed, no template, so the mediator has to ask the granter for
    // one. The test adds just "SimpleRewardDialog", and a dialog therefore appears only if the
    // granter names that.
    auto mediator = std::make_shared<RewardDialogMediator<>>(granter, name);  // the granter's own template
    mediator->ShowDialog();
    ASSERT_NE(w.Shown(), nullptr) << "the granter names its template";
    w.dialogs->GetCurrentDialog()->InvokeAction("APPLY");
    ASSERT_TRUE(w.Closed());
    // An empty name sends neither event, a real one sends exactly one of each. The grant does not
    // depend on it: 1010 coins both times.
    const size_t expected = name.empty() ? 0 : 1;
    EXPECT_EQ(w.economy.Sent("openDialog").size(), expected) << name;
    EXPECT_EQ(w.economy.Sent("closeDialog").size(), expected) << name;
    EXPECT_EQ(w.economy.profile->coins, 1010);
    mediator->Destroy();
  }
}

// ---- what the slots show ----

TEST(RewardDialogTest, SlotsShowTheRewardsWithACountAndTheRevealCountsThemAll) {
  RewardsWorld w;
  w.AddTemplate("RewardDialog");
  std::vector<RewardData> rewards = {
      {RewardTypes::coins, 1500, ""}, {RewardTypes::freeUndo, 0, ""}, {RewardTypes::freeWildCard, 3, ""}};
  // Neither a granter nor a callback: the null callback is allowed, and collecting then pays
  // nothing.
  auto mediator = std::make_shared<RewardDialogMediator<>>(rewards, "RewardDialog", std::nullopt, nullptr);
  // The headers have to be set before the dialog is shown. Only the main one is given; the
  // sub-header is left empty.
  mediator->SetCustomHeaders("Glade complete!", std::nullopt);
  mediator->ShowDialog();
  auto* dialog = dynamic_cast<RewardDialog*>(w.Shown());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->rewardItems_[0]->gameObject().activeSelf());
  EXPECT_FALSE(dialog->rewardItems_[1]->gameObject().activeSelf()) << "no count: hidden";
  EXPECT_TRUE(dialog->rewardItems_[2]->gameObject().activeSelf());
  // The fourth slot has no reward at all, while the second has one with a count of 0. Both are
  // hidden, for different reasons.
  EXPECT_FALSE(dialog->rewardItems_[3]->gameObject().activeSelf());
  // The clip follows the length of the list, 3, and not the two slots that can be seen.
  EXPECT_EQ(dialog->revealClip(), "ShowReward_3");
  // Coins are written as a grouped amount, other rewards as "x" and the count.
  EXPECT_EQ(dialog->rewardItems_[0]->text(), "1,500");
  EXPECT_EQ(dialog->rewardItems_[2]->text(), "x3");
  // Checked with ASSERT because the next line dereferences the sprite, which may be empty.
  ASSERT_TRUE(dialog->rewardItems_[0]->sprite());
  EXPECT_EQ(*dialog->rewardItems_[0]->sprite(), *RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::coins));
  // The custom header replaces both header pictures; the sub-header keeps its template state.
  EXPECT_TRUE(dialog->headerPart_->gameObject().activeSelf());
  EXPECT_EQ(dialog->headerPart_->text(), "Glade complete!");
  EXPECT_FALSE(dialog->headerImg_->activeSelf());
  EXPECT_FALSE(dialog->headerImgSub_->activeSelf());
  EXPECT_FALSE(dialog->headerPartSub_->gameObject().activeSelf());
  EXPECT_TRUE(dialog->collectButton->activeSelf());
  // A type no slot holds flies from the dialog itself; a hidden slot still counts.
  EXPECT_EQ(dialog->GetRewardPosition(RewardTypes::VIPPoints), dialog->gameObject().transform().position());
  // The undo's slot was hidden for its count of 0 but keeps its place in the lookup, so a flight
  // can still start from it.
  EXPECT_EQ(dialog->GetRewardPosition(RewardTypes::freeUndo), dialog->rewardItems_[1]->gameObject().transform().position());
  dialog->InvokeAction("APPLY");
  EXPECT_TRUE(w.Closed()) << "without a callback the collect only closes";
  mediator->Destroy();
}

TEST(RewardDialogTest, MoreRewardsThanSlotsShowWhatFitsAndGrantThemAll) {
  RewardsWorld w;
  // Four slots against a list of five, which forces the case where one reward cannot be shown.
  w.AddTemplate("RewardDialog", {{"slots", 4}});
  std::vector<RewardData> rewards;
  // The coins come last, so they are the reward left without a slot, and the balance shows at once
  // whether it was lost.
  const RewardTypes types[] = {RewardTypes::freeUndo, RewardTypes::freeWildCard, RewardTypes::freeExtraCards,
                               RewardTypes::freeLevels, RewardTypes::coins};
  for (RewardTypes t : types) rewards.push_back({t, 5, ""});
  auto granter = std::make_shared<SimpleRewardManager>(w.economy.Services(), rewards, "Market_pack");
  auto mediator = std::make_shared<RewardDialogMediator<>>(granter, "RewardDialog", std::nullopt);
  mediator->ShowDialog();
  auto* dialog = dynamic_cast<RewardDialog*>(w.Shown());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->SlotsShown(), 4);
  // With more rewards than slots the clip is limited to the slots: 4, not 5.
  EXPECT_EQ(dialog->revealClip(), "ShowReward_4");
  dialog->InvokeAction("APPLY");
  // 1000 + 5. The grant goes through the granter's whole list and not through the slots on screen.
  EXPECT_EQ(w.economy.profile->coins, 1005) << "the fifth reward, with no slot, is granted too";
  for (RewardTypes t : {RewardTypes::freeUndo, RewardTypes::freeWildCard, RewardTypes::freeExtraCards, RewardTypes::freeLevels})
    EXPECT_EQ(w.economy.FreeCount(t), 5) << RewardTypeName(t);
  mediator->Destroy();
}

// One to eight rewards: rows of up to four, centred, the upper row the fuller, no two slots overlapping.
TEST(RewardSlotLayoutTest, OneToEightRewardsSitInCentredRowsOfUpToFour) {
  const Platform::Vector2 slot{180, 200};
  // The expected slots per row, top row first, found at index n - 1: 5 rewards give {3, 2}, 7 give
  // {4, 3}.
  const std::vector<std::vector<int>> rows = {{1}, {2}, {3}, {4}, {3, 2}, {3, 3}, {4, 3}, {4, 4}};
  for (int n = 1; n <= 8; ++n) {
    const auto places = RewardSlotPositions(n, slot);
    ASSERT_EQ(int(places.size()), n);
    // Sorted from the highest y down, so the upper row comes first as in the table. The y is an
    // exact float key: slots of one row must share the very same value, or they would count as
    // separate rows.
    std::map<float, std::vector<float>, std::greater<float>> byRow;
    for (const auto& p : places) byRow[p.y].push_back(p.x);
    std::vector<int> counts;
    float sumY = 0;
    for (auto& [y, xs] : byRow) {
      counts.push_back(int(xs.size()));
      // A row is centred when its x values cancel out, whatever the spacing is.
      float sumX = 0;
      for (float x : xs) sumX += x;
      EXPECT_NEAR(sumX, 0, 1e-3) << n << " rewards: row centred";
      // Added once per row, not once per slot. With rows of 3 and 2 at +h and -h the rows sum to
      // 0, while the slots would sum to 3h - 2h = h.
      sumY += y;
    }
    EXPECT_EQ(counts, rows[size_t(n - 1)]) << n << " rewards";
    EXPECT_NEAR(sumY, 0, 1e-3) << n << " rewards: rows centred";
    // Compares each pair once. Two slots are apart when their centres differ by at least a full
    // width, 180, or a full height, 200; touching edges are allowed.
    for (size_t i = 0; i < places.size(); ++i)
      for (size_t j = i + 1; j < places.size(); ++j)
        EXPECT_TRUE(std::abs(places[i].x - places[j].x) >= slot.x || std::abs(places[i].y - places[j].y) >= slot.y)
            << n << " rewards: slots " << i << " and " << j << " overlap";
  }
  // Nothing to place gives an empty list, not a single slot in the middle.
  EXPECT_TRUE(RewardSlotPositions(0, slot).empty());
}

// ---- the dialogs that make a view per reward ----

TEST(RewardDialogBaseTest, CoinsAndTheGoldenTicketArePrimaryAndTheEventCurrencyTakesTheEventsPicture) {
  RewardsWorld w;
  w.AddTemplate("UniversalRewardDialog");
  // GetData returns a copy of the data member, so the fields have to be filled before ShowDialog
  // is called.
  struct Mediator : UniversalRewardDialogMediator {
    UniversalRewardDialogData data;
    UniversalRewardDialogData GetData() override { return data; }
  } mediator;
  // Primary and secondary rewards alternate at the start, so the views cannot be sorted right by
  // their position in the list alone.
  mediator.data.rewardData = {{RewardTypes::coins, 100, ""},
                              {RewardTypes::boosterTornadoAmount, 1, ""},
                              {RewardTypes::goldenTicket, 1, ""},
                              {RewardTypes::tournamentCurrency, 30, ""}};
  mediator.data.activeTournament = LiveOpsEventType{3};
  mediator.data.headerLocalization = "standard_text_standard_reward";
  mediator.ShowDialog();
  // Taken straight from the dialog manager instead of through Shown(), so that the event's picture
  // can be put into the map before Shown() is called and the views are read.
  auto* dialog = dynamic_cast<UniversalRewardDialog*>(w.dialogs->GetCurrentDialog());
  ASSERT_NE(dialog, nullptr);
  const RewardSprite eventPicture{Platform::SpriteShape::Diamond, {1, 0, 0, 1}, "3"};
  dialog->currencyImageMap_[LiveOpsEventType{3}] = eventPicture;
  w.Shown();
  ASSERT_EQ(dialog->Rewards().size(), 4u);
  // Views are read by their index in the reward list: 0 and 2, the coins and the ticket, sit in
  // the primary container, and 1, the booster, in the secondary.
  auto parentOf = [](const Platform::Handle<RewardViewItem>& h) { return h->gameObject().parent(); };
  EXPECT_EQ(parentOf(dialog->Rewards()[0]), dialog->primaryContainer_.get());
  EXPECT_EQ(parentOf(dialog->Rewards()[1]), dialog->secondaryContainer_.get());
  EXPECT_EQ(parentOf(dialog->Rewards()[2]), dialog->primaryContainer_.get());
  EXPECT_TRUE(dialog->primaryContainer_->activeSelf()) << "switched on for its first view";
  // Event type 3 has its picture in the dialog's own map, and that one is used for the currency's
  // view.
  EXPECT_EQ(*dialog->Rewards()[3]->sprite(), eventPicture);
  EXPECT_EQ(dialog->headerLocSync->text(), "Reward");
  // A reward without a view gives the zero vector here, unlike RewardDialog, which answers with
  // the dialog's own position.
  EXPECT_EQ(dialog->GetViewPosition(RewardTypes::NoAds), Platform::Vector3{});
  mediator.Destroy();
}

}  // namespace
