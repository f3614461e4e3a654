// The star wheel in the game as it ships: the rounds' stars fill the wheel, the wheel's record is
// stored with the profile and read back after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "ads/AdsManager.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/Currency.h"
#include "economy/purchases/MarketManager.h"
#include "game/table/GameSessionModel.h"
#include "map/ExchangeDialogs.h"
#include "map/WheelDialogs.h"
#include "map/progress/RouletteManager.h"
#include "platform/render/TextLabel.h"
#include "platform/services/AdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/OldMapSave.h"
#include "src/app/SentReports.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogButton.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

RouletteManager* Wheel() {
  const auto found = AppManager::GetInheritorsOf<RouletteManager>();
  return found.empty() ? nullptr : found.front();
}

TEST(AssembledWheel, TheRoundsStarsFillTheWheelAndAreReadBackAfterARestart) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_NE(Wheel(), nullptr) << "the wheel's module runs in the game";
  const auto record = game.Profile()->UserRouletteData;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->StarsToComplete(), 9) << "the first wheel's target comes from the shipped configuration";
  game.Profile()->SetCoins(1000000);

  int32_t won = 0;
  std::shared_ptr<GameSessionModel> session;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session)) << "round " << round;
    ASSERT_GT(session->Stars(), 0);
    won += session->Stars();
    EXPECT_EQ(game.Profile()->UserRouletteData->StarsProgress(), won);
  }
  EXPECT_EQ(game.StoredProfile()["UserRouletteData"]["starsProgress"].get<int>(), won);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->UserRouletteData->StarsProgress(), won) << "the wheel's stars survive a restart";
  EXPECT_EQ(game.Profile()->UserRouletteData->StarsToComplete(), 9);
}

// The wheel dialog on top of the map with that template, once it has appeared.
WheelOfFortuneDialog* WheelDialogOnTop(AssembledGame& game, const std::string& name) {
  auto* d = dynamic_cast<WheelOfFortuneDialog*>(game.player().TopDialog());
  return d && d->gameObject().name() == name && !d->IsAppearing() ? d : nullptr;
}

bool WheelTap(AssembledGame& game, Platform::SceneObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  auto* button = object->GetComponent<Platform::Button>();
  return button && game.player().TapButton(*button);
}

bool IsCoinPrize(RouletteRewardType t) {
  return t == RouletteRewardType::Jackpot || t == RouletteRewardType::CoinsSmall || t == RouletteRewardType::CoinsMedium ||
         t == RouletteRewardType::CoinsBig;
}

// Each sector shows its prize's picture beside its amount: every coin prize the same one, and a
// prize of another kind a picture of its own.
::testing::AssertionResult SectorsShowTheirPrizes(const WheelOfFortuneDialog& wheel) {
  const auto kinds = wheel.RewardSectorIndex();
  if (kinds.size() < static_cast<size_t>(WheelOfFortuneDialog::kSectors) ||
      wheel.sectorIcons.size() != static_cast<size_t>(WheelOfFortuneDialog::kSectors) ||
      wheel.sectorGlyphs.size() != wheel.sectorIcons.size())
    return ::testing::AssertionFailure() << "the wheel has " << wheel.sectorIcons.size() << " prize pictures for " << kinds.size()
                                         << " prizes";
  struct Picture {
    Platform::SpriteShape shape;
    Platform::Color color;
    std::string glyph;
    bool operator==(const Picture&) const = default;
  };
  std::vector<Picture> pictures;
  for (size_t i = 0; i < wheel.sectorIcons.size(); ++i) {
    const Platform::Image* icon = wheel.sectorIcons[i].get();
    const Platform::TextLabel* glyph = wheel.sectorGlyphs[i].get();
    if (!icon || !glyph || !icon->gameObject().activeInHierarchy() || icon->color().a < 0.9f || glyph->text().empty())
      return ::testing::AssertionFailure() << "sector " << i << " (" << RouletteRewardTypeName(kinds[i]) << ") shows no picture";
    pictures.push_back({icon->shape(), icon->color(), glyph->text()});
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const bool coins = IsCoinPrize(kinds[i]) && IsCoinPrize(kinds[j]);
      const bool oneCoin = IsCoinPrize(kinds[i]) != IsCoinPrize(kinds[j]);
      if ((coins && !(pictures[i] == pictures[j])) || (oneCoin && pictures[i] == pictures[j]))
        return ::testing::AssertionFailure()
               << "sectors " << i << " (" << RouletteRewardTypeName(kinds[i]) << ") and " << j << " ("
               << RouletteRewardTypeName(kinds[j]) << ") show " << (coins ? "different pictures" : "the same picture");
    }
  return ::testing::AssertionSuccess();
}

// The player stands one star short of a full wheel with that number, wins a round, and the map
// opens the free wheel; the player spins it and collects.
void SpinTheFreeWheel(AssembledGame& game, int32_t wheelIndex) {
  auto record = game.Profile()->UserRouletteData;
  record->SetIndex(wheelIndex);
  Wheel()->AddStars(0);  // the target of that wheel
  record->SetStarsProgress(record->StarsToComplete() - 1);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(record->IsComplete());
  WheelOfFortuneDialog* wheel = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (wheel = WheelDialogOnTop(game, "WheelOfFortuneDialog")) != nullptr; }, 60 * 20))
      << "the map opens the free wheel";
  EXPECT_TRUE(SectorsShowTheirPrizes(*wheel));
  EXPECT_EQ(record->PendingReward(), RouletteRewardType::None);
  ASSERT_TRUE(WheelTap(game, &wheel->spinButton.get()->gameObject()));
  EXPECT_NE(record->PendingReward(), RouletteRewardType::None) << "the spin's prize is stored as it starts";
  EXPECT_FALSE(wheel->closeButton.get()->activeSelf()) << "no way out while the wheel turns";
  ASSERT_TRUE(game.player().StepUntil([&] { return wheel->IsPrizeShown(); }, 60 * 10));
  const size_t events = TillbrookTest::SentCount("wheelOfFortune");
  ASSERT_TRUE(WheelTap(game, wheel->collectButton.get()));
  EXPECT_EQ(TillbrookTest::SentCount("wheelOfFortune"), events + 1);
  EXPECT_EQ(record->Index(), wheelIndex + 1) << "collecting starts the next wheel";
  EXPECT_EQ(record->PendingReward(), RouletteRewardType::None);
}

TEST(AssembledWheel, AFullWheelSpinsOnTheMapGrantsItsPrizeOnceAndStartsTheNextWheel) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  game.Profile()->SetCoins(1000000);
  const int32_t coins = game.Profile()->Coins();
  const int32_t freeHelpers = game.Profile()->FreeHelpers->freeRound.value + game.Profile()->FreeHelpers->freeUndo.value +
                              game.Profile()->FreeHelpers->freeWildCard.value +
                              game.Profile()->FreeHelpers->freeAdditionalCard.value;
  SpinTheFreeWheel(game, 0);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().TopDialog() == nullptr; }, 60 * 10));
  // Something was granted: coins, a free helper or booster time.
  const int32_t helpersAfter = game.Profile()->FreeHelpers->freeRound.value + game.Profile()->FreeHelpers->freeUndo.value +
                               game.Profile()->FreeHelpers->freeWildCard.value +
                               game.Profile()->FreeHelpers->freeAdditionalCard.value;
  EXPECT_TRUE(game.Profile()->Coins() > coins - 50000 || helpersAfter > freeHelpers);
  EXPECT_EQ(game.Profile()->UserRouletteData->StarsToComplete(), 12) << "the second wheel's target";
  EXPECT_FALSE(Wheel()->NeedToShow() && game.Profile()->UserRouletteData->IsComplete());

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->UserRouletteData->Index(), 1);
  EXPECT_EQ(game.StoredProfile()["UserRouletteData"]["_index"].get<int>(), 1);
  // The map may tell its own story first; no wheel of any kind opens.
  game.player().Step(120);
  const BaseDialog* top = game.player().TopDialog();
  EXPECT_TRUE(top == nullptr || top->ClassName().find("WheelOfFortune") == std::string::npos)
      << "a collected wheel does not open again: " << top->ClassName();
}

// What the wheel's prizes pay into: the coins and the free helpers.
int64_t WheelWealth(AssembledGame& game, RouletteRewardType type) {
  const auto profile = game.Profile();
  const auto& h = *profile->FreeHelpers;
  switch (type) {
    case RouletteRewardType::FreeRoundsSmall:
    case RouletteRewardType::FreeRoundsMedium: return h.freeRound.value;
    case RouletteRewardType::AddCardsMedium: return h.freeAdditionalCard.value;
    case RouletteRewardType::WildCardMedium: return h.freeWildCard.value;
    case RouletteRewardType::UndoMedium: return h.freeUndo.value;
    default: return profile->Coins();
  }
}

// The ad for the free wheel's doubled prize plays on its own (headless: seconds of real time, with
// nothing over the dialog); the player spins and collects before it ends. The ad's reward comes
// after the prize was paid and the dialog is gone, and pays its bonus then: the prize once more.
TEST(AssembledWheel, AnAdWhoseRewardComesAfterThePrizeWasCollectedStillPaysItsBonus) {
  AssembledGame game;
  std::filesystem::create_directories(game.dataDir());
  std::ofstream(Tillbrook::Game::OutsideServicesSteeringFile(game.dataDir())) << R"({"ads": {"latencyMs": 20, "adSeconds": 2}})";
  ASSERT_TRUE(game.StartPastTheFirstRound());
  const auto ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>();
  ASSERT_TRUE(!ads.empty() && ads.front()->IsActive());
  auto* sdk = dynamic_cast<Platform::Ads::LocalAdMediation*>(ads.front()->sdk());
  ASSERT_NE(sdk, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return sdk->IsRewardedVideoAvailable(); }));
  // A player past the ad's level threshold, one star short of a full wheel.
  game.Profile()->SetTotalPlayedLevelsAmount(10);
  auto record = game.Profile()->UserRouletteData;
  Wheel()->AddStars(0);
  record->SetStarsProgress(record->StarsToComplete() - 1);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  WheelOfFortuneDialog* wheel = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (wheel = WheelDialogOnTop(game, "WheelOfFortuneDialog")) != nullptr; }, 60 * 20));
  const RouletteRewardType prize = wheel->CurrentRewardType();
  ASSERT_TRUE(WheelTap(game, wheel->adsButton.get())) << "the ad is offered for " << RouletteRewardTypeName(prize);
  const auto views = [&] { return game.Profile()->GetRewardedAdData("Wheel")->showCountTotal; };
  const int64_t viewsBefore = views();
  ASSERT_TRUE(WheelTap(game, &wheel->spinButton.get()->gameObject()));
  ASSERT_TRUE(game.player().StepUntil([&] { return wheel->IsPrizeShown(); }, 60 * 10));
  const int64_t before = WheelWealth(game, prize);
  const auto dialog = Platform::SceneObject::HandleOf(wheel);
  ASSERT_TRUE(WheelTap(game, wheel->collectButton.get()));
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog.get() || dialog.get()->IsClosed(); }, 60 * 10));
  ASSERT_EQ(views(), viewsBefore) << "the ad is still playing";
  const int64_t paid = WheelWealth(game, prize) - before;
  ASSERT_GT(paid, 0);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game, [&] { return views() == viewsBefore + 1; }, 20000))
      << "the ad's reward";
  game.player().Step(10);
  EXPECT_EQ(WheelWealth(game, prize) - before, 2 * paid) << "the ad doubles the prize, also after it was collected";
  EXPECT_EQ(game.StoredProfile()["coins"].get<int64_t>(), game.Profile()->Coins()) << "and it is stored";
  // A second reward of the same ad books nothing more.
  game.player().Step(60);
  EXPECT_EQ(WheelWealth(game, prize) - before, 2 * paid);
}

TEST(AssembledWheel, ThePaidSpinIsBoughtThroughTheStoreAfterTheFreeOne) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  game.Profile()->SetCoins(1000000);
  auto markets = AppManager::GetInheritorsOf<MarketManager>();
  ASSERT_EQ(markets.size(), 1u);
  MarketManager* market = markets.front();
  // The paid spin is offered once the store can sell it; the build as it ships sells through its
  // test handler.
  ASSERT_TRUE(game.player().StepUntil([&] { return market->CanSell(RouletteConfig::ProductId); }, 120));
  game.Profile()->UserRouletteData->SetIndex(2);
  EXPECT_TRUE(Wheel()->IsPaidRouletteAvailable());
  game.Profile()->UserRouletteData->SetIndex(0);
  SpinTheFreeWheel(game, 2);  // the third wheel offers the paid spin
  WheelOfFortuneDialog* paid = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (paid = WheelDialogOnTop(game, "PaidWheelOfFortuneDialog")) != nullptr; }, 60 * 20))
      << "the paid wheel follows the free one";
  const auto record = game.Profile()->UserRouletteData;
  ASSERT_TRUE(WheelTap(game, &paid->spinButton.get()->gameObject()));
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  // The test store confirms after a second of real time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (!paid->IsPrizeShown() && std::chrono::steady_clock::now() < end) {
    game.player().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(paid->IsPrizeShown()) << "the bought spin turns the wheel";
  EXPECT_NE(record->PendingPaidReward(), RouletteRewardType::None);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  ASSERT_TRUE(WheelTap(game, paid->collectButton.get()));
  EXPECT_EQ(record->Index(), 4) << "both prizes collected";
  EXPECT_EQ(record->PendingPaidReward(), RouletteRewardType::None);
  EXPECT_EQ(TillbrookTest::SentCount("paidWheelOfFortune"), 1u);
}

TEST(AssembledWheel, APaidSpinConfirmedAfterItsDialogClosedIsShownAtTheNextVisitAfterARestart) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  auto markets = AppManager::GetInheritorsOf<MarketManager>();
  ASSERT_EQ(markets.size(), 1u);
  // The store confirms a paid spin while no wheel dialog is open (a late confirmation).
  MarketManager::Transaction late("paid_wheel_of_fortune", "com.tillbrook.paid_wheel_of_fortune");
  markets.front()->PrePaymentSuccessCallback.Invoke(late);
  const RouletteRewardType prize = game.Profile()->UserRouletteData->PendingPaidReward();
  ASSERT_NE(prize, RouletteRewardType::None) << "the market's success path records the spin";
  markets.front()->PrePaymentSuccessCallback.Invoke(late);
  EXPECT_EQ(game.Profile()->UserRouletteData->PendingPaidReward(), prize) << "one purchase, one spin";

  // A returning player of this map (stars won): the next start opens the map.
  game.Profile()->SetStars(6);
  game.Profile()->SetCompleteLevelsAmount(3);
  game.Profile()->SetLastPlayedLevelIndex(3);
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->UserRouletteData->PendingPaidReward(), prize);
  EXPECT_EQ(game.player().ActiveScene(), "RadevoLevelMap");
  WheelOfFortuneDialog* paid = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (paid = WheelDialogOnTop(game, "PaidWheelOfFortunePrizeDialog")) != nullptr; },
                                      60 * 20))
      << "the pending paid prize opens on the map; on top: "
      << (game.player().TopDialog() ? game.player().TopDialog()->gameObject().name() : std::string("none"));
  EXPECT_TRUE(paid->IsPrizeShown());
  EXPECT_EQ(paid->CurrentRewardType(), prize);
  const int32_t index = game.Profile()->UserRouletteData->Index();
  ASSERT_TRUE(WheelTap(game, paid->collectButton.get()));
  EXPECT_EQ(game.Profile()->UserRouletteData->Index(), index + 1);
  EXPECT_EQ(game.Profile()->UserRouletteData->PendingPaidReward(), RouletteRewardType::None);
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->UserRouletteData->PendingPaidReward(), RouletteRewardType::None) << "granted once";
}

TEST(AssembledWheel, AnOldMapSaveMigratesOnceAndItsResultsShowOnceOnTheMap) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  {
    // The old map's save, with 7 VIP points.
    auto p = game.Profile();
    TillbrookTest::WriteOldMapSave(*p);
    p->SetVIPPoints(7);
    p->SetCoins(100);
  }
  ASSERT_TRUE(game.Restart());
  auto p = game.Profile();
  EXPECT_TRUE(p->MovedToRadevo());
  EXPECT_EQ(p->Stars(), 45);
  EXPECT_EQ(p->CurrentGladeId(), 3) << "levels 10 to 16 are the third glade";
  EXPECT_EQ(p->Coins(), 100 + 7 * 500) << "the VIP points booked once, at the conversion";
  EXPECT_EQ(p->UserRouletteData->Index(), 1);
  const nlohmann::json stored = game.StoredProfile();
  EXPECT_TRUE(stored["RadevoConvertResultsData"]["ConvertComplete"].get<bool>());
  EXPECT_TRUE(stored["movedToRadevo"].get<bool>());

  // The map shows the chest, then the exchange; going on through them marks the results shown.
  BaseDialog* exchange = TillbrookTest::GoOnUntilTheDialog(game.player(), "ExchangeProgressDialog", 60 * 30);
  ASSERT_NE(exchange, nullptr);
  EXPECT_TRUE(p->RadevoConvertResultsData->rewardsApplied) << "the chest was opened first";
  EXPECT_TRUE(p->RadevoConvertResultsData->gladeStarsAdded);
  EXPECT_TRUE(p->RadevoConvertResultsData->rouletteStarsAdded);
  EXPECT_EQ(p->UserRouletteData->StarsProgress(), 12) << "19 wheel stars fill the second wheel, of 12";
  // Two lines: the VIP points for their coins, the levels for their stars; no status line.
  auto* lines = dynamic_cast<ExchangeProgressDialog*>(exchange);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->activeSlots().size(), 2u);
  EXPECT_EQ(lines->alignClip(), "TwoLines");
  EXPECT_FALSE(lines->GetVipStatusCoin()->gameObject().activeSelf());
  EXPECT_EQ(lines->GetVipPointsCoin()->countTo(), 7 * 500);
  EXPECT_EQ(lines->GetStars()->countTo(), p->RadevoConvertResultsData->stars);
  // A tap while the lines are being laid out does nothing.
  Platform::Button* tap = lines->tapToContinueButton_.get()->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(tap, nullptr);
  ASSERT_FALSE(lines->completed());
  lines->OnClick();
  game.player().Step();
  EXPECT_TRUE(p->RadevoConvertResultsData->ConvertComplete);
  EXPECT_EQ(game.player().TopDialog(), exchange);
  // The tap to continue takes once they are; the coins fly from the points' line at once, the stars
  // 0.65 s later, when the results are marked shown, and the dialog closes.
  ASSERT_TRUE(game.player().StepUntil([&] { return GamePlayer::GoingOnButton(*exchange) != nullptr; }, 120));
  EXPECT_TRUE(lines->completed());
  std::vector<Platform::Vector3> drops;
  ActionManager* queue = AppManager::mainActionManager.get();
  const auto listener = queue->AddListenerOfAdding<CurrencyAction>([&](const BaseAction::ActionPtr& a) {
    if (const auto* flight = a->DataAs<CurrencyFlightData>(); flight && a->type == CurrencyAction::FLYING_COINS)
      drops.push_back(flight->dropPosition);
  });
  const Platform::Vector3 pointsLine = lines->GetVipPointsCoin()->GetSpawnPosition();
  ASSERT_TRUE(game.player().TapButton(*GamePlayer::GoingOnButton(*exchange)));
  queue->RemoveListenerOfAdding(typeid(CurrencyAction), listener);
  ASSERT_EQ(drops.size(), 1u) << "one flight, of the points' coins";
  EXPECT_FLOAT_EQ(drops[0].x, pointsLine.x);
  EXPECT_FLOAT_EQ(drops[0].y, pointsLine.y);
  game.player().Step(30);  // 0.5 s
  EXPECT_TRUE(p->RadevoConvertResultsData->ConvertComplete) << "the stars wait for the coins";
  game.player().Step(12);  // 0.7 s
  EXPECT_FALSE(p->RadevoConvertResultsData->ConvertComplete) << "the stars go 0.65 s after the coins";
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().TopDialog() != exchange; }, 60));
  const int32_t coins = p->Coins();

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coins) << "nothing converted or booked twice";
  EXPECT_EQ(game.Profile()->Stars(), 45);
  EXPECT_FALSE(game.Profile()->RadevoConvertResultsData->ConvertComplete);
}

#endif

}  // namespace
