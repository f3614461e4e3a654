// The battle pass in the game as `tillbrook` starts it: a player with the requirements met, the
// clock in a run of the packaged calendar, finds the battle pass running with the packaged track
// and three missions. Won rounds complete missions; back on the map the progress flow claims them
// and the reached stage's reward opens in the battle pass's claim popup, collected by its button and
// stored with its mark. Restarted over the same data folder the stage is not offered again. The golden ticket,
// bought through the market's purchase path, unlocks the premium track, in the stored record with
// the market's mark, and allows the harvest buff; once the run's time is out the buff ends at once,
// the ending flow pays the premium rewards left, the run's stop completes, the badge plays its
// farewell clip and goes, and nothing is paid again after another restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "events/battlepass/AdventureBoxDialog.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "events/battlepass/AdventureBoxRewardDialog.h"
#include "events/battlepass/GoldenTicketMediator.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/RectTransform.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "src/app/SentReports.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

LiveOpsManager* BattlePassModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<AdventureBoxManager> BattlePass() {
  return BattlePassModule() ? std::dynamic_pointer_cast<AdventureBoxManager>(BattlePassModule()->ManagerOfType("AdventureBox"))
                            : nullptr;
}

BuffsManager* Buffs() {
  const auto modules = AppManager::GetInheritorsOf<BuffsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

MarketManager* BattlePassMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

// Answers the map as a player going on does, counting the battle pass's claims it collects: in the
// battle pass's own popup, or in the common reward dialog's template (other features' reward
// dialogs have templates of their own). The golden ticket's offer that follows a closed battle pass
// is refused: this story buys the ticket through the market.
// A battle pass reward dialog lays its cells in two rows: the first row holds all of up to four,
// then three of five, two of six, three of seven, four of eight and nine, five of ten to twelve;
// the second row, lower, is drawn at 0.7 from six rewards on. The cells appear one after another.
void CheckTheRows(AdventureBoxRewardDialog& dialog) {
  static constexpr int kFirstRow[] = {0, 1, 2, 3, 4, 3, 2, 3, 4, 4, 5, 5, 5};
  const int n = static_cast<int>(dialog.data().rewards.size());
  ASSERT_GT(n, 0);
  ASSERT_LE(n, 12);
  SCOPED_TRACE(std::to_string(n) + " rewards");
  float firstY = 0;
  int first = 0, second = 0;
  for (int k = 0; k < n; ++k) {
    RewardViewItem* cell = dialog.rewardItems_[static_cast<size_t>(k)].get();
    ASSERT_NE(cell, nullptr);
    const auto* rect = cell->gameObject().GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const float scale = cell->gameObject().transform().localScale().x;
    if (k == 0) firstY = rect->anchoredPosition().y;
    if (rect->anchoredPosition().y == firstY) {
      ++first;
      EXPECT_EQ(scale, 1.f);
    } else {
      ++second;
      EXPECT_LT(rect->anchoredPosition().y, firstY) << "the second row sits below the first";
      EXPECT_FLOAT_EQ(scale, n < 6 ? 1.f : 0.7f);
    }
  }
  EXPECT_EQ(first, kFirstRow[n]);
  EXPECT_EQ(second, n - kFirstRow[n]);
  EXPECT_LT(dialog.AppearedCount(), n) << "the cells do not all show at once";
}

AdventureBoxBadgeContainer* BattlePassBadgeSlot(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return GUILevelMapHUD::BadgeSlot<AdventureBoxBadgeContainer>(map ? map->hud() : nullptr, AdventureBoxBadgeContainer::kSlotName);
}

// The badge's farewell clip as the player saw it: playing, in the window.
struct Farewell {
  bool played = false;
  bool picture = false;
};

int CollectRewardDialogs(AssembledGame& game, Farewell* farewell = nullptr) {
  int shown = 0;
  BaseDialog* last = nullptr;
  bool popupCounted = false;
  game.AnswerUntil([&] {
    if (AdventureBoxBadgeContainer* slot = farewell && !farewell->played ? BattlePassBadgeSlot(game) : nullptr)
      if (AdventureBoxBadge* badge = slot->BattlePassBadge();
          badge && badge->ClipPlaying() && badge->LastClip() == AdventureBoxBadge::kDisappear) {
        farewell->played = true;
        game.player().Step(15);
        farewell->picture = game.SaveWindow("battlepass_farewell.png");
      }
    BaseDialog* top = game.player().TopDialog();
    if (auto* box = dynamic_cast<AdventureBoxDialog*>(top)) {
      if (box->RewardPopupShown() && !popupCounted) ++shown;
      popupCounted = box->RewardPopupShown();
      return false;
    }
    popupCounted = false;
    if (auto* offer = dynamic_cast<GoldenTicketDialog*>(top); offer && offer->IsStarted() && !offer->IsAppearing()) {
      TillbrookTest::TapDialogAction(game.player(), "CANCEL");
      return false;
    }
    auto* reward = dynamic_cast<AdventureBoxRewardDialog*>(top);
    if (reward && top != last && reward->IsStarted() && top->gameObject().name() == AdventureBoxRewardManager::kDialogName) {
      last = top;
      ++shown;
      CheckTheRows(*reward);
      // In the window, the picture of the cells once they have all appeared.
      game.player().StepUntil([&] { return reward->AppearedCount() == static_cast<int>(reward->data().rewards.size()); }, 60 * 5);
      game.SaveWindow("battlepass_reward_dialog_" + std::to_string(shown) + ".png");
    }
    return false;
  });
  return shown;
}

TEST(AssembledBattlePass, WonRoundsFillTheTrackAStageIsPaidOnceTheTicketOpensThePremiumAndTheEndPaysWhatIsLeft) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(3));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(BattlePass(), nullptr) << "the battle pass registers itself with the live-ops module";
  EXPECT_FALSE(BattlePass()->IsCurrentMetaGameEventActive()) << "not for a new player";

  // An older player in a run of the packaged calendar.
  game.Profile()->SetPlayedLevelsAmount(12);
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::AdventureBox, 48));
  ASSERT_TRUE(game.Restart(3));
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto box = BattlePass();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return box->IsCurrentMetaGameEventActive(); }, 60 * 5));
  auto profile = game.Profile();
  const std::string runId = profile->AdventureBoxUserData->model.currentEventId;
  EXPECT_EQ(runId.rfind("adventurebox_", 0), 0u) << runId;
  EXPECT_TRUE(box->IsConfigured()) << "the packaged track, missions and slots";
  EXPECT_EQ(box->RewardsController().GetLastStageId(), 59) << "three tiers of twenty stages";
  for (const auto& m : profile->AdventureBoxUserData->missionsData.missionDatas) EXPECT_FALSE(m.IsEmpty());
  EXPECT_EQ(game.StoredProfile()["AdventureBoxUserData"]["model"]["currentEventId"], runId);

  // Won rounds until a mission's points reach the first stage and its reward is collected.
  std::shared_ptr<GameSessionModel> session;
  int rewardDialogs = 0;
  for (int round = 0; round < 12 && profile->AdventureBoxUserData->battlePassData.claimedRewardsFree.empty(); ++round) {
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session)) << "round " << round;
    rewardDialogs += CollectRewardDialogs(game);
  }
  const AdventureBoxUserData& record = *profile->AdventureBoxUserData;
  ASSERT_FALSE(record.battlePassData.claimedRewardsFree.empty()) << "a stage was reached and collected";
  EXPECT_EQ(rewardDialogs, 1);
  EXPECT_GT(record.missionsData.points, 0);
  EXPECT_GT(record.missionsData.totalMissionsCompleted, 0);
  const int32_t stage = box->RewardsController().GetCurrentStage();
  EXPECT_EQ(record.battlePassData.claimedRewardsFree.size(), static_cast<size_t>(stage + 1)) << "every reached stage";
  const int64_t paid = TillbrookTest::Booked("AdventureBox");
  EXPECT_GT(paid, 0) << "the stages' coins";
  const auto stored = game.StoredProfile();
  EXPECT_EQ(stored["AdventureBoxUserData"]["battlePassData"]["claimedRewardsFree"].size(),
            record.battlePassData.claimedRewardsFree.size());
  EXPECT_EQ(stored["coins"].get<int32_t>(), profile->Coins()) << "the coins and the mark in one write";
  const int32_t points = record.missionsData.points;

  // The game again: the stage is not offered again.
  ASSERT_TRUE(game.Restart(3));
  EXPECT_EQ(CollectRewardDialogs(game), 0);
  EXPECT_EQ(TillbrookTest::Booked("AdventureBox"), 0);
  profile = game.Profile();
  box = BattlePass();
  ASSERT_TRUE(box->IsCurrentMetaGameEventActive());
  EXPECT_EQ(profile->AdventureBoxUserData->model.currentEventId, runId);
  EXPECT_EQ(profile->AdventureBoxUserData->missionsData.points, points);
  EXPECT_FALSE(box->RewardsController().IsAnyClaimableReward());

  // The golden ticket through the market: the premium of this run, stored with the purchase's mark.
  MarketManager* market = BattlePassMarket();
  ASSERT_NE(market, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return market->IsAvailable(); }, 60 * 10));
  ASSERT_NE(market->GetProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE), nullptr) << "a product of the catalogue";
  const size_t granted = profile->MarketData->GrantedTransactions.size();
  bool bought = false;
  ASSERT_TRUE(
      market->BuyProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE, [&](const MarketManager::Transaction&) { bought = true; }));
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game));
  ASSERT_TRUE(game.player().StepUntil([&] { return bought; }, 60 * 10));
  EXPECT_TRUE(box->HasPremium());
  const auto afterPurchase = game.StoredProfile();
  EXPECT_TRUE(afterPurchase["AdventureBoxUserData"]["battlePassData"]["hasPremium"].get<bool>());
  EXPECT_EQ(afterPurchase["MarketData"]["GrantedTransactions"].size(), granted + 1);
  EXPECT_TRUE(box->RewardsController().IsAnyClaimableReward()) << "the premium rewards of the reached stages";
  EXPECT_EQ(box->RewardsController().GetClaimableRewardsSet().rewardsPremium.size(), static_cast<size_t>(stage + 1));
  // The premium allows the harvest buff (a bundle that carries it starts it).
  ASSERT_NE(Buffs(), nullptr);
  EXPECT_TRUE(Buffs()->IsBuffAllowed(BuffType::BattlePassHarvest));
  BuffPowerConfig hour;
  hour.lengthInMinutes = 60;
  Buffs()->ActivateBuff(BuffType::BattlePassHarvest, hour);
  ASSERT_TRUE(Buffs()->IsBuffActive(BuffType::BattlePassHarvest));
  EXPECT_EQ(game.StoredProfile()["Buffs"]["_model"]["buffModels"].size(), 1u);

  // The run's time out: the ending flow pays what is left.
  const int64_t left = box->EndTimestamp() - TimeManager::Now();
  clock.clock->shiftSeconds += left / 1000 + 60;
  BattlePassModule()->Tick();
  EXPECT_FALSE(box->Model().isActive);
  // The buff ends with the run at once, its hour notwithstanding, and so does its stored record.
  EXPECT_FALSE(Buffs()->IsBuffAllowed(BuffType::BattlePassHarvest));
  EXPECT_FALSE(Buffs()->TryGetRemainTime(BuffType::BattlePassHarvest).has_value()) << "removed, not only disallowed";
  EXPECT_TRUE(game.StoredProfile()["Buffs"]["_model"]["buffModels"].empty());
  // The ending flow on the open map (its presenter shows when the run stops), else at the next visit;
  // once it is paid, no run follows: the badge waves its farewell and goes.
  Farewell farewell;
  int endings = CollectRewardDialogs(game, &farewell);
  if (endings == 0 && BattlePass()->HasPendingRewards()) {
    ASSERT_TRUE(game.RestartAndComeBackToTheMap());
    endings = CollectRewardDialogs(game, &farewell);
  }
  EXPECT_EQ(endings, 1) << "the ending flow's reward dialog";
  EXPECT_TRUE(farewell.played) << "the badge's farewell clip";
  EXPECT_TRUE(farewell.picture);
  AdventureBoxBadgeContainer* slot = BattlePassBadgeSlot(game);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->gameObject().activeSelf()) << "the badge has gone after its farewell";
  EXPECT_FALSE(slot->FarewellPending());
  profile = game.Profile();
  box = BattlePass();
  EXPECT_FALSE(box->HasPendingRewards());
  EXPECT_EQ(profile->AdventureBoxUserData->battlePassData.claimedRewardsPremium.size(), static_cast<size_t>(stage + 1));
  EXPECT_EQ(TillbrookTest::SentCount("battlePassEnds"), 1u) << "the stop completes with the claim";
  EXPECT_EQ(game.StoredProfile()["AdventureBoxUserData"]["battlePassData"]["claimedRewardsPremium"].size(),
            static_cast<size_t>(stage + 1));
  const int32_t coins = profile->Coins();

  // Nothing again.
  ASSERT_TRUE(game.Restart(3));
  EXPECT_EQ(CollectRewardDialogs(game), 0);
  EXPECT_EQ(game.Profile()->Coins(), coins);
  EXPECT_FALSE(BattlePass()->HasPendingRewards());
  EXPECT_FALSE(BattlePass()->Model().isActive) << "the run that has run does not start again";
}

// A player past his first round, played by the bot, with twelve played levels, started again in a
// run of the packaged calendar with two days or more left; the start's dialogs are the caller's.
testing::AssertionResult StartedAgainInARun(AssembledGame& game, TillbrookTest::ClockGuard& clock) {
  if (!game.Start(3)) return testing::AssertionFailure() << "the game did not start";
  if (!game.PlayRoundToItsEnd() || !game.PlayUntilMap() || !game.AnswerStartDialogs())
    return testing::AssertionFailure() << "the first round did not end on the map at rest";
  game.Profile()->SetPlayedLevelsAmount(12);
  if (!TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::AdventureBox, 48))
    return testing::AssertionFailure() << "no run in the calendar";
  if (!game.Restart(3)) return testing::AssertionFailure() << "the game did not start again";
  return testing::AssertionSuccess();
}

// The golden ticket bought through its offer (the offer's look is the battle pass views' part, so
// its buttons are pressed as its view reports them): two quick taps on "YES" buy it once, the
// purchase-successful dialog comes up, the offer is over once that dialog is collected, and the
// premium outlasts a restart with one mark of the purchase.
TEST(AssembledBattlePass, TheTicketsOfferBuysOnceForTwoQuickTapsAndItsPremiumOutlastsARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(StartedAgainInARun(game, clock));
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto box = BattlePass();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return box->IsCurrentMetaGameEventActive(); }, 60 * 5));
  MarketManager* market = BattlePassMarket();
  ASSERT_NE(market, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return market->IsAvailable(); }, 60 * 10));
  auto profile = game.Profile();
  const size_t granted = profile->MarketData->GrantedTransactions.size();
  ASSERT_FALSE(box->HasPremium());

  auto offer = std::make_shared<GoldenTicketMediator>(*box, false);
  int closed = 0;
  offer->AddListenerOnClose([&] { ++closed; });
  offer->HandleAction("YES");
  offer->HandleAction("YES");
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game)) << "the test store asks once";
  ASSERT_TRUE(game.player().StepUntil([&] { return box->HasPremium(); }, 60 * 10)) << "bought";
  EXPECT_TRUE(offer->IsPurchaseSuccess());
  EXPECT_EQ(offer->TapType(), GoldenTicketMediator::kBuyButton);
  BaseDialog* success = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        BaseDialog* top = game.player().TopDialog();
        success = top && dynamic_cast<PurchaseSuccessfulAnimatableDialog*>(top) ? top : nullptr;
        return success != nullptr;
      },
      60 * 10))
      << "the purchase's dialog";
  EXPECT_EQ(closed, 0) << "the offer lasts while its purchase's dialog is up";
  Platform::Button* collect = TillbrookTest::DialogActionButton(*success, "COLLECT");
  ASSERT_NE(collect, nullptr);
  game.player().TapButton(*collect);
  ASSERT_TRUE(game.player().StepUntil([&] { return closed > 0; }, 60 * 10)) << "the offer is over";
  game.player().StepUntil([] { return false; }, 60 * 3);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(profile->MarketData->GrantedTransactions.size(), granted + 1) << "two taps, one purchase";
  EXPECT_EQ(TillbrookTest::SentCount("bpCloseDialogTest"), 1u);
  EXPECT_TRUE(game.StoredProfile()["AdventureBoxUserData"]["battlePassData"]["hasPremium"].get<bool>());

  ASSERT_TRUE(game.Restart(3));
  EXPECT_TRUE(BattlePass()->HasPremium()) << "the run's premium outlasts a restart";
  EXPECT_EQ(game.Profile()->MarketData->GrantedTransactions.size(), granted + 1) << "and is granted once";
}

// How many times the battle pass's main dialog came up while the map's start was answered as a
// player going on does.
int MainDialogsAtTheStart(AssembledGame& game) {
  int shown = 0;
  BaseDialog* last = nullptr;
  game.AnswerUntil(
      [&] {
        BaseDialog* top = game.player().TopDialog();
        if (dynamic_cast<AdventureBoxDialog*>(top) && top != last && !top->IsClosed()) {
          last = top;
          ++shown;
        }
        return false;
      },
      {}, 60 * 20);
  return shown;
}

// A tap on the battle pass's badge, once the map is free of dialogs.
bool TapTheBadge(AssembledGame& game) {
  GamePlayer& player = game.player();
  player.StepUntil([&] { return !player.TopDialog(); }, 60 * 10);
  player.Step(30);
  AdventureBoxBadgeContainer* slot = BattlePassBadgeSlot(game);
  AdventureBoxBadge* badge = slot ? slot->BattlePassBadge() : nullptr;
  auto* button = badge ? badge->gameObject().GetComponent<Platform::Button>() : nullptr;
  return button && player.TapButton(*button);
}

// The first map of a session brings one event forward. The battle pass takes that place once for
// what it is now: a start finding it as the player last saw it (over a restart) leaves it on its
// badge, its badge still opens it, and a battle pass that moved on since is shown again.
TEST(AssembledBattlePass, AStartDoesNotBringTheBattlePassForwardAgainWhenItStandsAsThePlayerSawIt) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(StartedAgainInARun(game, clock));
  auto box = BattlePass();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return box->IsCurrentMetaGameEventActive(); }, 60 * 5));
  // Seen once, on the first start in the run or from its badge.
  if (MainDialogsAtTheStart(game) == 0) {
    ASSERT_TRUE(TapTheBadge(game));
    ASSERT_EQ(MainDialogsAtTheStart(game), 1) << "the badge opens it";
  }
  const std::string seen = game.StoredProfile()["AdventureBoxUserData"]["seenNotice"].get<std::string>();
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(seen, BattlePass()->NoticeState());

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(game.Restart(3));
    ASSERT_TRUE(game.player().StepUntil([&] { return BattlePass()->IsCurrentMetaGameEventActive(); }, 60 * 5));
    EXPECT_EQ(MainDialogsAtTheStart(game), 0) << "the battle pass as the player saw it stays on its badge";
  }
  // Its badge still shows it.
  ASSERT_TRUE(TapTheBadge(game));
  EXPECT_EQ(MainDialogsAtTheStart(game), 1) << "the badge's tap shows it";

  // A mission moved on since: the next start shows it.
  AdventureBoxUserData& record = *game.Profile()->AdventureBoxUserData;
  MissionData* moving = nullptr;
  for (MissionData& m : record.missionsData.missionDatas)
    if (!m.IsEmpty() && m.currentProgress + 1 < m.targetProgress) moving = &m;
  ASSERT_NE(moving, nullptr) << "a mission with a step left before its end";
  ++moving->currentProgress;
  game.Profile()->NotifyAboutUpdating();
  ASSERT_TRUE(game.Restart(3));
  ASSERT_TRUE(game.player().StepUntil([&] { return BattlePass()->IsCurrentMetaGameEventActive(); }, 60 * 5));
  EXPECT_EQ(MainDialogsAtTheStart(game), 1) << "a battle pass moved on since it was seen is shown at the start";
}

#endif

}  // namespace
