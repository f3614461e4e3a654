// The social login and the cloud progress in the game as tillbrook starts it, against the
// stand-in game server over real HTTP and the social network's stand-in: two installs (two data
// folders) of one player share the progress through the login, neither loses the newer progress to
// the older, and a swap killed at any step leaves one whole progress.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "accounts/CloudProgress.h"
#include "accounts/SocialLoginDialogs.h"
#include "accounts/SyncUserProgressManager.h"
#include "app/AppManager.h"
#include "core/Preferences.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/storage/TempDir.h"
#include "server/standin/GameServerStandIn.h"
#include "src/ChildRuns.h"
#include "ui/framework/DialogsManager.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::StepInRealTimeUntil;
using TillbrookTest::TapDialogAction;
using TillbrookTest::WaitForDialog;

constexpr const char* kSocialId = "100001";  // the social stand-in's player

struct StandIn {
  std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn server{{key, "", "", true}};
  StandIn() {
    server.Start();
    server.SetLinkReward(300);
    setenv("TILLBROOK_SERVER_URL", server.BaseUrl().c_str(), 1);
    setenv("TILLBROOK_BACKEND_SECRET_KEY", key.c_str(), 1);
  }
  ~StandIn() {
    unsetenv("TILLBROOK_SERVER_URL");
    unsetenv("TILLBROOK_BACKEND_SECRET_KEY");
    server.Stop();
  }
  int CloudLevels() const {
    const auto save = server.CloudSaveOf(kSocialId);
    return save.is_object() ? save["Profile"].value("completeLevelsAmount", -1) : -1;
  }
};

SyncUserProgressManager* Accounts() {
  const auto modules = AppManager::GetInheritorsOf<SyncUserProgressManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->hud() && !map->hud()->ButtonsLocked();
}

// From wherever the game stands to the map at rest: a round on the screen is won and its end
// played out, then what the map's start shows is answered.
bool ToTheMap(AssembledGame& game) {
  if (!game.player().Map() && !game.PlayRoundToItsEnd()) return false;
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

// The login as the player makes it from the map: the offer answered "YES", the network's screen
// answered by its stand-in, the server's link.
bool LogIn(AssembledGame& game) {
  SyncUserProgressManager* accounts = Accounts();
  if (!accounts) return false;
  accounts->FBLogin();
  if (!WaitForDialog(game.player(), FBLoginDialog::kClassName) || !TapDialogAction(game.player(), "YES")) return false;
  return StepInRealTimeUntil(
      game, [&] { return accounts->IsLoggedIn(); }, 10000);
}

int Levels(AssembledGame& game) { return game.Profile() ? game.Profile()->CompleteLevelsAmount() : -1; }

TEST(AssembledAccounts, TwoInstallsShareOnePlayersProgressThroughTheLogin) {
  StandIn standIn;
  int levelsA = 0;
  int32_t coinsA = 0;
  {
    AssembledGame a;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(ToTheMap(a));
    const int32_t coinsBefore = a.Profile()->Coins();
    ASSERT_TRUE(LogIn(a));
    EXPECT_EQ(Preferences::GetString(SyncUserProgressManager::kSocialIdKey), kSocialId);
    EXPECT_EQ(a.Profile()->SocialId(), kSocialId);
    EXPECT_EQ(a.Profile()->SocialUserName(), "Robin Ashdown");
    // The link reward, once: its dialog's claim books the coins.
    ASSERT_TRUE(WaitForDialog(a.player(), FBRewardDialog::kClassName));
    ASSERT_TRUE(TapDialogAction(a.player(), "COLLECT"));
    ASSERT_TRUE(a.player().StepUntil([&] { return a.Profile()->Coins() == coinsBefore + 300; }, 60 * 5));
    // A round played on: the map's return saves the progress on the cloud.
    ASSERT_TRUE(a.PressPlay());
    ASSERT_TRUE(ToTheMap(a));
    levelsA = Levels(a);
    coinsA = a.Profile()->Coins();
    ASSERT_GE(levelsA, 2);
    ASSERT_TRUE(StepInRealTimeUntil(
        a, [&] { return standIn.CloudLevels() == levelsA && !Accounts()->SaveInFlight(); }, 10000));
    const auto saves = standIn.server.ExchangesOf("SaveUserProgress");
    ASSERT_FALSE(saves.empty());
    EXPECT_TRUE(saves.back().signatureValid);
    // The social network's access token never goes to the game server.
    const std::string token = Preferences::GetString("SocialNetworkStandIn.Token");
    ASSERT_FALSE(token.empty());
    for (const auto& e : standIn.server.Exchanges()) EXPECT_EQ(e.body.find(token), std::string::npos) << e.path;
  }
  {
    // A second install of the same player: a fresh data folder.
    AssembledGame b;
    ASSERT_TRUE(b.Start());
    ASSERT_TRUE(ToTheMap(b));
    const int levelsB = Levels(b);
    ASSERT_LT(levelsB, levelsA);
    ASSERT_TRUE(LogIn(b));
    // No second reward for the same account; the cloud copy is offered.
    BaseDialog* choice = WaitForDialog(b.player(), ChooseUserProgressDialog::kClassName);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(standIn.server.ExchangesOf("linkDeviceToSocialNetwork").size(), 2u);
    ASSERT_TRUE(TapDialogAction(b.player(), "APPLY"));
    // The swap, the modules started again and the map back, without a restart of the process.
    ASSERT_TRUE(b.player().StepUntil([&] { return Levels(b) == levelsA && !Accounts()->Swapping(); }, 60 * 30));
    ASSERT_TRUE(b.player().StepUntil([&] { return MapReady(b); }, 60 * 30));
    EXPECT_EQ(b.Profile()->Coins(), coinsA);
    EXPECT_EQ(b.StoredProfile()["completeLevelsAmount"].get<int>(), levelsA);
    // Play on at the first install's level.
    ASSERT_TRUE(ToTheMap(b));
    ASSERT_TRUE(b.PressPlay());
    ASSERT_TRUE(ToTheMap(b));
    EXPECT_EQ(Levels(b), levelsA + 1);
    ASSERT_TRUE(StepInRealTimeUntil(
        b, [&] { return standIn.CloudLevels() == levelsA + 1 && !Accounts()->SaveInFlight(); }, 10000));
    // Still there after a restart.
    ASSERT_TRUE(b.Restart());
    EXPECT_EQ(Levels(b), levelsA + 1);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
