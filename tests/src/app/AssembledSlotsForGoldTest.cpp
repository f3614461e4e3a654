// The coin slots in the game as `tillbrook` starts it: a player past the first round, the clock moved
// into a coin-slots run of the player's calendar; the map's badge shows the live jackpot, whose
// simulated spins move it; a tap on the badge opens the slots, a tap on the spin button pays the spin
// with a free spin, the reels roll and stop, and the reward is booked once (a collect in the reward
// shadow where it waits there); a spin picked to bring a collection card books the card; a restart
// over the same data folder keeps the spins, the cards and the free spins, and pays nothing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/buffs/BuffViews.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/MarketProductViews.h"
#include "economy/market/PiggyBankDialogs.h"
#include "economy/piggybank/PiggyBankManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "events/slotsforgold/SlotsForGoldDialog.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "events/slotsforgold/SlotsForGoldMap.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/MarketScroll.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/UiServices.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

std::shared_ptr<SlotsForGoldManager> Slots() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<SlotsForGoldManager>(modules.front()->ManagerOfType("SlotsForGold"))
                             : nullptr;
}

SlotsForGoldBadge* SlotsForGoldMapBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<SlotsForGoldBadgeContainer>(map->hud(), SlotsForGoldBadgeContainer::kSlotName);
  auto* badge = slot ? slot->slotsBadge() : nullptr;
  return badge && badge->gameObject().activeInHierarchy() ? badge : nullptr;
}

int32_t Helpers(const UserProfileData& p) {
  const auto& h = p.FreeHelpers;
  return h ? h->freeRound.value + h->freeUndo.value + h->freeWildCard.value + h->freeAdditionalCard.value : 0;
}

std::string TextOf(const Platform::Handle<Platform::TextLabel>& label) {
  const Platform::TextLabel* l = label.get();
  return l ? l->text() : std::string();
}

SlotsForGoldDialog* Top(AssembledGame& game) {
  auto* dialog = dynamic_cast<SlotsForGoldDialog*>(game.player().TopDialog());
  return dialog && !dialog->IsAppearing() ? dialog : nullptr;
}

// A new player past the first round, restarted an hour into a coin-slots run, on the map at rest.
testing::AssertionResult IntoACoinSlotsRun(AssembledGame& game, TillbrookTest::ClockGuard& clock) {
  if (auto past = game.StartPastTheFirstRound(5); !past) return past;
  game.Profile()->SetPlayedLevelsAmount(40);
  if (!TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::SlotsForGold, 24)) return testing::AssertionFailure() << "no run";
  if (!game.Restart(5)) return testing::AssertionFailure() << "no restart";
  if (!Slots() || !Slots()->IsCurrentMetaGameEventActive()) return testing::AssertionFailure() << "the coin slots are not on";
  if (!game.PlayUntilMap() || !game.AnswerStartDialogs()) return testing::AssertionFailure() << "not back on the map";
  return testing::AssertionSuccess();
}

// From the badge to the slots' dialog, appeared.
testing::AssertionResult OpenTheSlots(AssembledGame& game) {
  if (!game.player().StepUntil([&] { return SlotsForGoldMapBadge(game) != nullptr; }, 60 * 3))
    return testing::AssertionFailure() << "no badge";
  game.player().Step(20);
  game.player().TapButton(*SlotsForGoldMapBadge(game)->gameObject().GetComponent<Platform::Button>());
  if (!TillbrookTest::AnswerOthersUntilTop(game, SlotsForGoldDialog::kClassName, TillbrookTest::OthersAre::Closed) ||
      !game.player().StepUntil([&] { return Top(game) != nullptr; }, 60 * 3))
    return testing::AssertionFailure() << "no slots dialog";
  return testing::AssertionSuccess();
}

// A spotlight of the slots' first use shown over the dialog, closed by a touch; false when none
// comes.
bool CloseSpotlight(AssembledGame& game) {
  if (!game.player().StepUntil([&] { return !TillbrookTest::MapTips().empty(); }, 60)) return false;
  game.player().Step(30);
  if (!game.TouchTheShownTip()) return false;
  return game.player().StepUntil([&] { return TillbrookTest::MapTips().empty(); }, 60 * 3);
}

// The music's volume as the dialogs set it (the game's own setter goes on being called).
struct MusicVolume {
  float last = 1;
  std::function<void(float)> original = UiServices::musicVolume;
  MusicVolume() {
    UiServices::musicVolume = [this](float v) {
      last = v;
      if (original) original(v);
    };
  }
  ~MusicVolume() { UiServices::musicVolume = original; }
};

// Taps the spin button and waits for the reels to stop and the reward to be shown or booked; a
// reward waiting in the shadow is collected by its button.
testing::AssertionResult SpinByTap(AssembledGame& game, bool windowed, const std::string& picture) {
  SlotsForGoldDialog* dialog = Top(game);
  if (!dialog) return testing::AssertionFailure() << "no dialog";
  Platform::Button* spin = TillbrookTest::DialogActionButton(*dialog, SlotsForGoldDialogMediator::kSpin);
  if (!spin) return testing::AssertionFailure() << "no spin button";
  game.player().TapButton(*spin);
  game.player().Step(20);
  if (!dialog->reels.get() || !dialog->reels.get()->Rolling()) return testing::AssertionFailure() << "the reels do not roll";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow(picture + "_rolling.png"));
  }
  if (!game.player().StepUntil([&] { return Top(game) && !Top(game)->reels.get()->Rolling(); }, 60 * 6))
    return testing::AssertionFailure() << "the reels do not stop";
  // The pay table's glow, then the shadow or the grant.
  game.player().Step(90);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow(picture + "_stopped.png"));
  }
  if (Top(game) && Top(game)->RewardShadowShown()) {
    Platform::Button* collect = TillbrookTest::DialogActionButton(*Top(game), SlotsForGoldDialogMediator::kCollect);
    if (!collect) return testing::AssertionFailure() << "no collect button";
    game.player().TapButton(*collect);
    game.player().Step(120);
  }
  return testing::AssertionSuccess();
}

void SpinsBookOnceAndSurviveARestart(bool windowed) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(windowed);
  ASSERT_TRUE(IntoACoinSlotsRun(game, clock));
  auto profile = game.Profile();
  SlotsForGoldUserData* record = profile->SlotsForGoldUserData.get();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->freeSpins, SlotsForGoldManager::kFreeSpinsAtStart) << "a run starts with five free spins";
  EXPECT_GE(record->currentJackpotSpin, Slots()->Config()->minJackpotSpin);

  // The badge shows the jackpot; the simulated spins move it.
  ASSERT_TRUE(game.player().StepUntil([&] { return SlotsForGoldMapBadge(game) != nullptr; }, 60 * 3));
  const std::string before = TextOf(SlotsForGoldMapBadge(game)->JackpotAmountText);
  // Three seconds of the clock: the crowd's spins.
  clock.clock->shiftSeconds += 3;
  game.player().Step(60 * 3);
  EXPECT_NE(TextOf(SlotsForGoldMapBadge(game)->JackpotAmountText), before) << "the jackpot ticks";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("slotsforgold_badge.png"));
  }

  MusicVolume music;
  ASSERT_TRUE(OpenTheSlots(game));
  EXPECT_FLOAT_EQ(music.last, SlotsForGoldDialog::kMusicVolume) << "the music quietens under the slots";
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::SLOTS_FOR_GOLD_OPEN));
  // The first opening spotlights the spin button; a touch closes it and it is learned.
  ASSERT_TRUE(game.player().StepUntil([&] { return !TillbrookTest::MapTips().empty(); }, 60));
  game.player().Step(30);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("slotsforgold_spin_spotlight.png"));
  }
  ASSERT_TRUE(CloseSpotlight(game)) << "the spin's spotlight";
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::SLOTS_FOR_GOLD_SPIN));
  game.player().Step(30);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("slotsforgold_dialog.png"));
  }

  // A spin on a free spin: no coins taken, the reward booked once.
  const int32_t coins = profile->Coins();
  const int32_t helpers = Helpers(*profile);
  ASSERT_TRUE(SpinByTap(game, windowed, "slotsforgold_spin"));
  record = game.Profile()->SlotsForGoldUserData.get();
  EXPECT_EQ(record->totalSpins, 1);
  EXPECT_FALSE(record->notCollectedReward) << "the reward is granted, nothing waits";
  const int32_t wonCoins = profile->Coins() - coins;
  const int32_t wonHelpers = Helpers(*profile) - helpers;
  const int32_t wonSpins = record->freeSpins - (SlotsForGoldManager::kFreeSpinsAtStart - 1);
  EXPECT_GE(wonCoins, 0) << "a free spin costs no coins";
  EXPECT_LE((wonCoins > 0) + (wonHelpers > 0) + (wonSpins > 0) + (record->currentCollectedCurrency > 0), 1)
      << "one reward at most";

  int32_t cards = record->currentCollectedCurrency;
  int32_t spins = 1;
#ifdef TILLBROOK_DEV_TOOLS
  // A spin that brings a collection card (the developer's pick) books the card once.
  Slots()->RewardManager()->AdminSelectedReward = SlotsForGoldRewardManager::CollectionCardReward();
  ASSERT_TRUE(SpinByTap(game, windowed, "slotsforgold_card"));
  Slots()->RewardManager()->AdminSelectedReward.reset();
  record = game.Profile()->SlotsForGoldUserData.get();
  EXPECT_EQ(record->currentCollectedCurrency, cards + 1);
  cards += 1;
  spins = 2;
  EXPECT_EQ(record->totalSpins, spins);
  EXPECT_FALSE(record->notCollectedReward);
  // The first card spotlights the collection's cards.
  EXPECT_TRUE(CloseSpotlight(game)) << "the collection's spotlight";
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::SLOTS_FOR_GOLD_GEM));
#endif
  const nlohmann::json stored = game.StoredProfile()["SlotsForGoldUserData"];
  EXPECT_EQ(stored["totalSpins"].get<int>(), spins);
  EXPECT_EQ(stored["currentCollectedCurrency"].get<int>(), cards);
  // Closed, the slots give the music back.
  ASSERT_NE(Top(game), nullptr);
  Top(game)->RequestToClose(false);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().TopDialog() == nullptr || !Top(game); }, 60 * 3));
  game.player().Step(60);
  EXPECT_FLOAT_EQ(music.last, 1.0f);

  // Closed and started again: what was booked stays, nothing is paid again.
  const int32_t coinsAfter = game.Profile()->Coins();
  const int32_t freeSpins = record->freeSpins;
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(Slots() && Slots()->IsCurrentMetaGameEventActive());
  record = game.Profile()->SlotsForGoldUserData.get();
  EXPECT_EQ(record->totalSpins, spins);
  EXPECT_EQ(record->currentCollectedCurrency, cards);
  EXPECT_EQ(record->freeSpins, freeSpins);
  EXPECT_EQ(game.Profile()->Coins(), coinsAfter);
}

#ifdef TILLBROOK_DEV_TOOLS
// A paid spin of bet five that lands on the jackpot (the developer's guarantee): the slots give way
// to the jackpot's dialog, its collect books the jackpot's coins once, and the slots open again
// with the player among the winners.
TEST(AssembledSlotsForGold, AJackpotShowsItsDialogPaysOnceAndTheSlotsComeBackWithTheWinner) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(IntoACoinSlotsRun(game, clock));
  game.Profile()->SetCoins(20'000);
  SlotsForGoldUserData* record = game.Profile()->SlotsForGoldUserData.get();
  record->freeSpins = 0;
  record->betIndex = 3;  // bet 5
  record->Notify();
  ASSERT_TRUE(OpenTheSlots(game));
  CloseSpotlight(game);
  ASSERT_TRUE(Slots()->GetJackpotManager());
  Slots()->GetJackpotManager()->IsGuaranteeJackpot = true;
  const int32_t prize = Slots()->GetJackpotManager()->JackpotAmount() + 5 * Slots()->Config()->JackpotBuffPerSpin;
  Platform::Button* spin = TillbrookTest::DialogActionButton(*Top(game), SlotsForGoldDialogMediator::kSpin);
  ASSERT_NE(spin, nullptr);
  game.player().TapButton(*spin);
  Slots()->GetJackpotManager()->IsGuaranteeJackpot = false;
  EXPECT_EQ(game.Profile()->Coins(), 20'000 - 5000) << "five units paid in coins";
  ASSERT_TRUE(record->notCollectedReward);
  EXPECT_EQ(record->notCollectedReward->Count, prize) << "the jackpot's coins wait as the spin's reward";
  auto jackpotDialog = [&] {
    auto* d = dynamic_cast<SlotsForGoldRewardDialog*>(game.player().TopDialog());
    return d && !d->IsAppearing() ? d : nullptr;
  };
  ASSERT_TRUE(game.player().StepUntil([&] { return jackpotDialog() != nullptr; }, 60 * 10)) << "the jackpot's dialog";
  Platform::Button* collect = TillbrookTest::DialogActionButton(*jackpotDialog(), "COLLECT");
  ASSERT_NE(collect, nullptr);
  game.player().TapButton(*collect);
  ASSERT_TRUE(game.player().StepUntil([&] { return Top(game) != nullptr; }, 60 * 10)) << "the slots open again";
  EXPECT_TRUE(Top(game)->NewWinnerPlaying()) << "the new winner's line flashes";
  EXPECT_NE(TextOf(Top(game)->_lastWinnerText).find("Me"), std::string::npos) << TextOf(Top(game)->_lastWinnerText);
  EXPECT_EQ(game.Profile()->Coins(), 15'000 + prize);
  EXPECT_FALSE(record->notCollectedReward);
  ASSERT_FALSE(record->jackPotWinners.empty());
  EXPECT_EQ(record->jackPotWinners.back().nickname, "Me");
  EXPECT_EQ(record->jackPotWinners.back().amount, prize);
  game.player().Step(60);
  ASSERT_TRUE(game.Restart(5));
  EXPECT_EQ(game.Profile()->Coins(), 15'000 + prize) << "paid once";
}
#endif

TEST(AssembledSlotsForGold, AFreeSpinByTapIsBookedOnceAndARestartKeepsIt) { SpinsBookOnceAndSurviveARestart(false); }

TEST(AssembledSlotsForGold, InTheWindowTheReelsRollAndStop) { SpinsBookOnceAndSurviveARestart(true); }

}  // namespace

// The free-spin refill bought in the market the slots open when a spin cannot be paid: the fun pack
// carries the refill's mark; bought there, the pack is granted and the refill's reward dialog follows
// at once (the payment heard), its collect adds the refill's spins once and the slots open again.
// A second refill bought the same way but closed before its dialog's collect (the process killed)
// is granted once after the restart, before the slots the badge opens, and a further restart pays
// nothing again.
TEST(AssembledSlotsForGold, AFreeSpinRefillBoughtFromTheSlotsIsGrantedOnceEvenWhenTheGameDiesBeforeItsCollect) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(IntoACoinSlotsRun(game, clock));
  const int32_t refill = Slots()->Config()->freeSpinsForPurchase;
  auto freeSpinsDialog = [&]() -> RewardDialog* {
    auto* d = dynamic_cast<RewardDialog*>(game.player().TopDialog());
    return d && !d->IsAppearing() && d->collectButton.get() && d->collectButton.get()->activeInHierarchy() ? d : nullptr;
  };
  auto buffs = [] {
    const auto modules = AppManager::GetInheritorsOf<BuffsManager>();
    return modules.size() == 1 ? modules[0] : nullptr;
  };
  // A spin nothing pays for opens the market; the refill's pack is bought there.
  auto buyFromTheSlots = [&](bool firstOpening) -> testing::AssertionResult {
    game.Profile()->SetCoins(0);
    SlotsForGoldUserData* record = game.Profile()->SlotsForGoldUserData.get();
    record->freeSpins = 0;
    record->Notify();
    if (auto r = OpenTheSlots(game); !r) return r;
    if (firstOpening && !CloseSpotlight(game)) return testing::AssertionFailure() << "no spin spotlight";
    game.player().TapButton(*TillbrookTest::DialogActionButton(*Top(game), SlotsForGoldDialogMediator::kSpin));
    MarketDialog* market = nullptr;
    if (!TillbrookTest::StepInRealTimeUntil(game, [&] {
          market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
          return market && !market->IsAppearing();
        }))
      return testing::AssertionFailure() << "no market";
    if (!TillbrookTest::DragIntoTheWindow(game, *market, "fun_pack")) return testing::AssertionFailure() << "no fun pack";
    BuffMarkView* mark = market->Card("fun_pack")->buffMark.get();
    if (!mark || !mark->gameObject().activeInHierarchy() || !mark->FreeSpinBuffView.get())
      return testing::AssertionFailure() << "the pack carries no mark";
    const auto& views = mark->views();
    if (std::none_of(views.begin(), views.end(), [&](const auto& v) { return v.get() == mark->FreeSpinBuffView.get(); }))
      return testing::AssertionFailure() << "no free-spin mark on the pack";
    game.player().TapButton(*market->Card("fun_pack")->buyButton.get()->gameObject().GetComponent<Platform::Button>());
    if (!TillbrookTest::AnswerTestStoreSheet(game, true)) return testing::AssertionFailure() << "no store sheet";
    if (!TillbrookTest::StepInRealTimeUntil(game, [&] { return buffs() && buffs()->IsBuffActive(BuffType::FreeSpins); }))
      return testing::AssertionFailure() << "the purchase started no refill";
    return testing::AssertionSuccess();
  };
  // The dialogs the purchase brings are answered (the pack's own collected) up to the refill's.
  auto untilTheRefillsDialog = [&] {
    return TillbrookTest::StepInRealTimeUntil(
        game,
        [&] {
          if (freeSpinsDialog()) return true;
          BaseDialog* top = game.player().TopDialog();
          if (top && !top->IsAppearing() && !dynamic_cast<MarketDialog*>(top))
            if (Platform::Button* going = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*going);
          return false;
        },
        20000);
  };

  ASSERT_TRUE(buyFromTheSlots(true));
  ASSERT_TRUE(untilTheRefillsDialog()) << "the refill's dialog follows the payment";
  EXPECT_EQ(game.Profile()->SlotsForGoldUserData->freeSpins, 0) << "nothing before the collect";
  game.player().TapButton(*freeSpinsDialog()->collectButton.get()->GetComponent<Platform::Button>());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game,
      [&] {
        BaseDialog* top = game.player().TopDialog();
        if (dynamic_cast<MarketDialog*>(top) && !top->IsAppearing())
          game.player().TapButton(*TillbrookTest::DialogActionButton(*top, MarketDialogMediator::kCancel));
        return Top(game) != nullptr;
      },
      20000))
      << "the slots open again";
  EXPECT_EQ(game.Profile()->SlotsForGoldUserData->freeSpins, refill) << "the refill, once";
  EXPECT_FALSE(buffs()->IsBuffActive(BuffType::FreeSpins));
  EXPECT_EQ(Top(game)->data().FreeSpins, refill);

  // The second: bought, then the game dies before the refill's collect.
  Top(game)->RequestToClose(false);
  ASSERT_TRUE(game.player().StepUntil([&] { return !Top(game); }, 60 * 3));
  ASSERT_TRUE(buyFromTheSlots(false));
  game.player().Step(5);
  ASSERT_EQ(game.Profile()->SlotsForGoldUserData->freeSpins, 0);
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(Slots() && Slots()->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(buffs()->IsBuffActive(BuffType::FreeSpins)) << "the bought refill waits";
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  // The badge's tap: the waiting refill's dialog comes before the slots.
  ASSERT_TRUE(game.player().StepUntil([&] { return SlotsForGoldMapBadge(game) != nullptr; }, 60 * 3));
  game.player().Step(20);
  game.player().TapButton(*SlotsForGoldMapBadge(game)->gameObject().GetComponent<Platform::Button>());
  ASSERT_TRUE(untilTheRefillsDialog()) << "the slots' flow shows the waiting refill; free spins "
                                       << game.Profile()->SlotsForGoldUserData->freeSpins << ", top "
                                       << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : "none");
  game.player().TapButton(*freeSpinsDialog()->collectButton.get()->GetComponent<Platform::Button>());
  ASSERT_TRUE(game.player().StepUntil([&] { return Top(game) != nullptr; }, 60 * 5)) << "the slots after the refill";
  EXPECT_FALSE(buffs()->IsBuffActive(BuffType::FreeSpins));
  EXPECT_EQ(game.Profile()->SlotsForGoldUserData->freeSpins, refill) << "granted once after the restart";
  EXPECT_EQ(Top(game)->data().FreeSpins, refill);
  ASSERT_TRUE(game.Restart(5));
  EXPECT_EQ(game.Profile()->SlotsForGoldUserData->freeSpins, refill) << "nothing paid again";
  EXPECT_FALSE(buffs()->IsBuffActive(BuffType::FreeSpins));
}

// An offer picked in the market the slots open when a spin cannot be paid: the market hands over to
// the offer's own dialog (the piggy bank's, whose card is one of the market's offers), the slots do
// not come back over it, and once the player has closed it the slots open again, once.
TEST(AssembledSlotsForGold, AnOfferPickedInTheMarketTheSlotsOpenedLeadsBackToTheSlotsOnceItsDialogHasGone) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(IntoACoinSlotsRun(game, clock));
  const auto piggies = AppManager::GetInheritorsOf<PiggyBankManager>();
  ASSERT_EQ(piggies.size(), 1u);
  PiggyBankManager* piggy = piggies[0];
  ASSERT_TRUE(game.player().StepUntil([&] { return piggy->model() != nullptr; }, 60 * 20));
  piggy->model()->unlocked = true;
  piggy->model()->featureIsIntroduced = true;
  piggy->model()->featureWidgetIsRestarted = false;
  // A full jar: offered in the short market too.
  piggy->model()->currentCoinAmount = piggy->GetCurrentValues().maxCoinAmount;
  piggy->model()->pendingCoinAmount = 0;
  int slotsShown = 0;
  const auto sub = AppManager::dialogsManager->DialogShownEvent.Subscribe([&](BaseDialog* d) {
    if (d && d->ClassName() == SlotsForGoldDialog::kClassName) ++slotsShown;
  });

  // A spin nothing pays for opens the market.
  game.Profile()->SetCoins(0);
  SlotsForGoldUserData* record = game.Profile()->SlotsForGoldUserData.get();
  record->freeSpins = 0;
  record->Notify();
  ASSERT_TRUE(OpenTheSlots(game));
  ASSERT_TRUE(CloseSpotlight(game)) << "the spin's spotlight";
  game.player().TapButton(*TillbrookTest::DialogActionButton(*Top(game), SlotsForGoldDialogMediator::kSpin));
  MarketDialog* market = nullptr;
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] {
    market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
    return market && !market->IsAppearing();
  })) << "no market";
  ASSERT_TRUE(TillbrookTest::DragIntoTheWindow(game, *market, PiggyBankDialogMediator::kProductId)) << "no piggy bank card";
  slotsShown = 0;
  game.player().Step(30);  // past the market's guard against taps as it opens
  game.player().TapButton(*market->Card(PiggyBankDialogMediator::kProductId)->buyButton.get()->button());

  // The offer's dialog in place of the market; the slots wait under nothing.
  BaseDialog* offer = nullptr;
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game,
                                                 [&] {
                                                   offer = game.player().TopDialog();
                                                   return offer && offer->ClassName() == PiggyBankDialog::kClassName &&
                                                          !offer->IsAppearing();
                                                 }))
      << "the offer's dialog; on top " << (offer ? offer->ClassName() : std::string("nothing"));
  game.player().Step(60);
  EXPECT_EQ(slotsShown, 0) << "the slots do not come back over the offer";
  EXPECT_EQ(game.player().TopDialog(), offer);

  // Closed by the player: the slots open again, once.
  game.player().TapButton(*TillbrookTest::DialogActionButton(*offer, "CloseMainDialog"));
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game, [&] { return Top(game) != nullptr; }, 20000))
      << "back to the slots";
  game.player().Step(60);
  EXPECT_EQ(slotsShown, 1);
  EXPECT_NE(Top(game), nullptr) << "the slots stay";
}
