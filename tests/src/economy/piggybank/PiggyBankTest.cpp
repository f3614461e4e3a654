// The piggy bank's jar over rounds: it starts locked, unlocks by the glade, fills on wins up to its
// capacity, reports its deposits, is sold for its balance and starts again after the purchase.
#include <gtest/gtest.h>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/piggybank/PiggyBankManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/views/FXAction.h"

namespace {
using namespace Tillbrook::Game;

// Runs a real PiggyBankManager over a profile and a config held in memory. Tests change the
// profile directly and read the jar's state and the events sent.
struct Jar {
  // `ownEngine` false: a second jar in the same test (the next run of the game) uses the first's engine.
  explicit Jar(PiggyBankValues values, int32_t unlockGlade = 2, bool ownEngine = true)
      : engine(ownEngine ? std::make_unique<Platform::Engine>() : nullptr) {
    profile = std::make_shared<UserProfileData>();
    profile->InitDefaultValuesOnCreate();
    config = std::make_shared<PiggyBankConfig>();
    config->defaultPiggyBankValues = values;
    config->starterGladeCondition = unlockGlade;
    root = Platform::SceneObject::Create("App");
    analytics = root->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    piggy = root->AddComponent<PiggyBankManager>();
    // The sources read the members at each call instead of keeping a copy, so a test can swap
    // `profile` and run Init again to play the next start of the game.
    piggy->SetProfileSource([this] { return profile; });
    piggy->SetConfigSource([this] { return config; });
    piggy->SetAnalytics(analytics);
    piggy->StartRoutine(piggy->Init());
  }
  // The destructor's body runs before the members are released, so the manager is told to go while
  // the profile, the config and the engine it works with still exist.
  ~Jar() { Platform::SceneObject::Destroy(root.get()); }
  // One won round: the level is set up, then the victory effect is queued.
  void Win() {
    // The order matters: the model is brought up to date first, then the manager follows the
    // queue, and only then is the victory effect added for it to notice. Handling stops before the
    // local queue goes out of scope.
    piggy->CheckModel();
    ActionManager queue;
    queue.Start(true);
    piggy->StartHandlingGame(queue);
    queue.AddAction(std::make_shared<FXAction>(std::any(), FXAction::FINAL_WIN_ANIMATION, Priority::MAJOR));
    piggy->StopHandlingGame();
  }
  // Returns copies in the order of sending, so a result stays usable after later wins send more
  // events.
  std::vector<Corvanta::Analytics::HACustomEvent> Sent(const std::string& name) const {
    std::vector<Corvanta::Analytics::HACustomEvent> out;
    for (const auto& e : analytics->SentEvents())
      if (e.name() == name) out.push_back(e);
    return out;
  }
  // The event must contain the key, and its value must be stored as int64_t.
  static int64_t Int(const Corvanta::Analytics::HACustomEvent& e, const char* key) { return std::get<int64_t>(*e.Find(key)); }

  // Declared first and therefore destroyed last. It is null in a second jar, which has to be
  // declared after the one that owns the engine.
  std::unique_ptr<Platform::Engine> engine;
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<PiggyBankConfig> config;
  std::shared_ptr<Platform::SceneObject> root;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  PiggyBankManager* piggy = nullptr;
};

// `first` is the starting amount of a player's first jar; `starter` applies to the jars that
// follow a purchase.
PiggyBankValues Values(int32_t win, int32_t starter, int32_t first, int32_t max) {
  PiggyBankValues v;
  v.coinsForVictory = win;
  v.starterCoinAmount = starter;
  v.FirstTimeStarterCoinAmount = first;
  v.maxCoinAmount = max;
  return v;
}

TEST(PiggyBankTest, TheJarStartsLockedAndUnlocksWithTheGladeThatDepositsAlready) {
  Jar jar(Values(200, 300, 500, 1000));
  ASSERT_TRUE(jar.piggy->IsAvailable());
  jar.profile->currentGladeId = 1;
  jar.Win();
  EXPECT_EQ(jar.piggy->Balance(), 500) << "the first jar starts with its own amount; a locked jar takes nothing";
  EXPECT_FALSE(jar.piggy->model()->unlocked);
  EXPECT_FALSE(jar.piggy->IsAllowed());
  EXPECT_TRUE(jar.Sent("piggyBankAdd").empty());
  jar.profile->currentGladeId = 2;
  jar.Win();
  EXPECT_TRUE(jar.piggy->model()->unlocked);
  // The win that unlocks the jar also pays into it: 500 + 200 = 700.
  EXPECT_EQ(jar.piggy->Balance(), 700);
  // The accepted coins are the balance without the pending deposit: 700 - 200 = 500.
  EXPECT_EQ(jar.piggy->GetAcceptedCoins(), 500) << "the deposit shows when the map plays its flight";
  EXPECT_EQ(jar.piggy->model()->pendingDepositAnimation, DepositAnimation::DepositToAlmostFullBank);
  EXPECT_TRUE(jar.piggy->NeedToShowFtue());
  EXPECT_TRUE(jar.piggy->NeedToShowDialog()) << "the introduction is due";
  // The record holds the jar itself, and every change of it is announced to the storage.
  EXPECT_EQ(jar.profile->PiggyBank->model, jar.piggy->model());
  int writes = 0;
  // The listener is added just before the third win, so it counts the announcements of that win
  // alone.
  jar.profile->PiggyBank->OnUpdated.Add([&](DataItem&) { ++writes; });
  jar.Win();
  EXPECT_EQ(jar.profile->PiggyBank->model->currentCoinAmount, 900);
  EXPECT_EQ(writes, 1);
}

TEST(PiggyBankTest, WinsFillTheJarToItsCapacityAndAFullJarTakesNothingMore) {
  // With glade 0 as the condition, the fresh profile meets it at once and the first win already
  // deposits.
  Jar jar(Values(200, 0, 950, 1000), 0);
  jar.Win();
  // 950 + 200 stops at 1000: only 50 go in.
  EXPECT_EQ(jar.piggy->Balance(), 1000);
  auto add = jar.Sent("piggyBankAdd");
  ASSERT_EQ(add.size(), 1u);
  // The event reports the coins that really went in, not the 200 the win was worth.
  EXPECT_EQ(Jar::Int(add[0], "amount"), 50);
  EXPECT_EQ(Jar::Int(add[0], "current"), 1000);
  EXPECT_EQ(jar.Sent("piggyBankFull").size(), 1u);
  jar.Win();
  EXPECT_EQ(jar.piggy->Balance(), 1000);
  EXPECT_EQ(jar.Sent("piggyBankAdd").size(), 1u) << "a full jar reports nothing";
  EXPECT_EQ(jar.piggy->model()->pendingDepositAnimation, DepositAnimation::DepositToFullBank);
  // The second win adds nothing, so the 50 from the first win are still the whole flight.
  EXPECT_EQ(jar.piggy->model()->pendingCoinAmount, 50) << "the flight still to play";
  jar.piggy->OnDepositShown();
  EXPECT_EQ(jar.piggy->GetAcceptedCoins(), 1000);
}

TEST(PiggyBankTest, TwoWinsBeforeTheFlightAddUpAndTheJarIsOfferedOnlyWhenItsShownBalanceIsFull) {
  Jar jar(Values(100, 0, 800, 1000), 0);
  jar.piggy->CheckModel();
  jar.piggy->OnFtueShown();
  jar.Win();
  jar.Win();
  // 800 + 100 + 100 fills the jar to 1000, but the shown balance is still 800 until the flight of
  // 200 has played.
  EXPECT_EQ(jar.piggy->model()->pendingCoinAmount, 200);
  EXPECT_TRUE(jar.piggy->IsAllowed());
  EXPECT_FALSE(jar.piggy->IsAllowedInShortMarket()) << "full, but its last coins are still in flight";
  jar.piggy->OnDepositShown();
  EXPECT_TRUE(jar.piggy->IsAllowedInShortMarket());
}

TEST(PiggyBankTest, TheProductIsTheBalanceAndThePurchaseStartsANewIntroducedJar) {
  Jar jar(Values(200, 300, 900, 1000), 0);
  jar.piggy->CheckModel();
  jar.piggy->OnFtueShown();
  // 900 + 200 stops at the capacity, so the product is sold for 1000 coins.
  jar.Win();
  auto product = std::make_shared<Corvanta::Core::Payments::CustomProduct>();
  product->inGameId = "piggy_bank";
  ASSERT_TRUE(jar.piggy->TryUpdateProduct("piggy_bank", product));
  ASSERT_EQ(product->Rewards().size(), 1u);
  EXPECT_EQ(product->Rewards()[0].RewardType, RewardTypes::coins);
  EXPECT_EQ(product->Rewards()[0].Count, 1000);
  auto other = std::make_shared<Corvanta::Core::Payments::CustomProduct>();
  // A product with another id is refused, which leaves it to be filled by someone else.
  EXPECT_FALSE(jar.piggy->TryUpdateProduct("coin_pack_s", other));

  Corvanta::Core::Payments::Transaction bought("piggy_bank", "tb.piggy");
  jar.piggy->OnPaymentSuccessCallback(bought);
  auto broke = jar.Sent("piggyBankBreak");
  ASSERT_EQ(broke.size(), 1u);
  EXPECT_EQ(Jar::Int(broke[0], "amount"), 1000);
  EXPECT_EQ(jar.profile->PiggyBank->purchases, 1);
  // The count went up before the values were read: the regular starter amount.
  EXPECT_EQ(jar.piggy->Balance(), 300);
  EXPECT_TRUE(jar.piggy->model()->unlocked);
  // The new jar keeps the unlocked and introduced state, so the player does not go through either
  // a second time.
  EXPECT_TRUE(jar.piggy->model()->featureIsIntroduced);
  EXPECT_TRUE(jar.piggy->IsFeatureWidgetRestarted());
  EXPECT_EQ(jar.profile->PiggyBank->model->currentCoinAmount, 300) << "stored at once";
  // Another product's purchase leaves the jar.
  jar.piggy->OnPaymentSuccessCallback(Corvanta::Core::Payments::Transaction("coin_pack_s", "tb.coins"));
  EXPECT_EQ(jar.profile->PiggyBank->purchases, 1);
}

TEST(PiggyBankTest, TheFullJarsDialogShowsByItselfOncePerJar) {
  // The first amount equals the capacity, so the jar is full without a single win.
  Jar jar(Values(200, 0, 1000, 1000), 0);
  jar.piggy->CheckModel();
  EXPECT_TRUE(jar.piggy->NeedToShowDialog());
  jar.piggy->DialogWasShown();
  EXPECT_FALSE(jar.piggy->NeedToShowDialog());
  // The next run with the same jar still full: the player has seen it full, it is not offered again.
  Jar next(Values(200, 0, 1000, 1000), 0, false);
  // The constructor has already run Init over a profile of its own. Replacing that profile and
  // running Init again loads the jar the first run left behind.
  next.profile = jar.profile;
  next.piggy->StartRoutine(next.piggy->Init());
  next.piggy->CheckModel();
  EXPECT_FALSE(next.piggy->NeedToShowDialog());
}

TEST(PiggyBankTest, PendingCoinsOfTheLastRunAreDroppedAtTheStart) {
  Jar jar(Values(200, 0, 500, 1000), 0);
  jar.Win();
  ASSERT_EQ(jar.piggy->model()->pendingCoinAmount, 200);
  Jar next(Values(200, 0, 500, 1000), 0, false);
  next.profile = jar.profile;
  next.piggy->StartRoutine(next.piggy->Init());
  EXPECT_EQ(next.piggy->model()->pendingCoinAmount, 0);
  // The dropped flight does not cost the player coins: 500 + 200 = 700 are in the jar and now
  // count as shown, without OnDepositShown.
  EXPECT_EQ(next.piggy->GetAcceptedCoins(), 700);
}

}  // namespace
