// The social login and the cloud progress in the game as tillbrook starts it, against the
// stand-in game server over real HTTP and the social network's stand-in: two installs (two data
// folders) of one player share the progress through the login, neither loses the newer progress to
// the older, and a swap killed at any step leaves one whole progress.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "StandInServer.h"
#include "accounts/BackstageScreen.h"
#include "accounts/CloudProgress.h"
#include "accounts/PlayerAvatarView.h"
#include "accounts/SocialLoginDialogs.h"
#include "accounts/SyncUserProgressManager.h"
#include "app/AppManager.h"
#include "core/Preferences.h"
#include "core/SceneLockManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "game/table/GameSessionModel.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/CosmeticsMapFeature.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "map/harvest/HarvestMapFeature.h"
#include "map/status/PlayerStatusBadge.h"
#include "map/status/PlayerStatusDialog.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Button.h"
#include "resources/DataManager.h"
#include "server/standin/GameServerStandIn.h"
#include "services/localization/LMLocalizationManager.h"
#include "src/ChildRuns.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::StepInRealTimeUntil;
using TillbrookTest::TapDialogAction;
using TillbrookTest::WaitForDialog;

constexpr const char* kSocialId = "100001";  // the social stand-in's player

// The stand-in server, paying 300 coins for a first link.
struct StandIn : TillbrookTest::StandInServer {
  StandIn() { server.SetLinkReward(300); }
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

LMLocalizationManager* Language() {
  const auto modules = AppManager::GetInheritorsOf<LMLocalizationManager>();
  return modules.empty() ? nullptr : modules.front();
}

// A picture as the social network serves it: a PNG of 48 by 48, red on the left, blue on the right.
std::string ProfilePicture() {
  Platform::Picture picture;
  picture.width = picture.height = 48;
  picture.argb.resize(48 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) picture.argb[static_cast<size_t>(y * 48 + x)] = x < 24 ? 0xFFD0402Au : 0xFF2A70D0u;
  Platform::Testing::TempDir dir;
  const auto file = dir.path() / "picture.png";
  if (!picture.SavePng(file.string())) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using TillbrookTest::ButtonNamed;
using TillbrookTest::Plate;

int32_t AvatarChoice(AssembledGame& game) {
  const auto p = game.Profile();
  return p && p->CosmeticData ? p->CosmeticData->customAvatarId : -1;
}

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
    ASSERT_TRUE(a.player().StepUntil([&] { return !a.Profile()->SocialUserName().empty(); }, 60));
    EXPECT_EQ(a.Profile()->SocialUserName(), "Robin Ashdown");
    // The link reward, once: its dialog's claim books the coins.
    ASSERT_TRUE(WaitForDialog(a.player(), FBRewardDialog::kClassName));
    ASSERT_TRUE(TapDialogAction(a.player(), "COLLECT"));
    ASSERT_TRUE(a.player().StepUntil([&] { return a.Profile()->Coins() == coinsBefore + 300; }, 60 * 5));
    // A round played on (after a restart, which keeps the login): the map's return saves the
    // progress on the cloud.
    ASSERT_TRUE(a.Restart());
    ASSERT_TRUE(ToTheMap(a));
    EXPECT_TRUE(Accounts()->IsLoggedIn());
    ASSERT_TRUE(a.PressPlay());
    ASSERT_TRUE(ToTheMap(a));
    // Far on the map, as a player of weeks is, and playing in German.
    ASSERT_NE(Language(), nullptr);
    Language()->SetLocale(Locale::de);
    ASSERT_EQ(a.Profile()->Locale(), static_cast<int32_t>(Locale::de));
    a.Profile()->SetCompleteLevelsAmount(12);
    Accounts()->SaveProgressOnCloud();
    levelsA = Levels(a);
    coinsA = a.Profile()->Coins();
    ASSERT_EQ(levelsA, 12);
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
    ASSERT_EQ(Language()->CurrentLocale(), Locale::en);
    ASSERT_TRUE(TapDialogAction(b.player(), "APPLY"));
    // The swap, the modules started again and the map back, without a restart of the process: the
    // swap runs in the backstage scene, under the cover, and the map comes back set up anew.
    bool backstage = false;
    ASSERT_TRUE(b.player().StepUntil(
        [&] {
          ScreenManager* screens = AppManager::ScreenManager.get();
          if (screens && dynamic_cast<BackstageScreen*>(screens->ActiveScreen())) backstage = true;
          return Levels(b) == levelsA && !Accounts()->Swapping();
        },
        60 * 30));
    EXPECT_TRUE(backstage) << "the swap ran on the backstage screen";
    ASSERT_TRUE(b.player().StepUntil([&] { return MapReady(b); }, 60 * 30));
    EXPECT_EQ(*AppManager::ScreenManager->ActiveScene(), RadevoLevelMapScreen::kSceneName);
    EXPECT_TRUE(b.player().StepUntil([&] { return !Accounts()->needToReload; }, 60 * 5)) << "the map came back set up anew";
    EXPECT_EQ(b.Profile()->Coins(), coinsA);
    EXPECT_EQ(b.StoredProfile()["completeLevelsAmount"].get<int>(), levelsA);
    // The cloud progress's language is the game's now.
    EXPECT_EQ(Language()->CurrentLocale(), Locale::de);
    EXPECT_EQ(b.Profile()->Locale(), static_cast<int32_t>(Locale::de));
    // The swapped progress is the one kept: a restart starts from it, in its language.
    ASSERT_TRUE(b.Restart());
    EXPECT_EQ(Levels(b), levelsA);
    EXPECT_EQ(b.Profile()->Coins(), coinsA);
    EXPECT_EQ(Language()->CurrentLocale(), Locale::de);
    EXPECT_EQ(b.StoredProfile()["locale"].get<int>(), static_cast<int>(Locale::de));
  }
}

// The server's replies are not signed: the device-link reward of an account is paid once on this
// side too. A link reply replayed for a later link of the same account (after a logout, and after
// a restart, which reads the mark back) shows no reward and pays nothing.
TEST(AssembledAccounts, AReplayedLinkReplyNeverPaysTheRewardTwice) {
  StandIn standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(ToTheMap(game));
  const int32_t before = game.Profile()->Coins();
  ASSERT_TRUE(LogIn(game));
  ASSERT_TRUE(WaitForDialog(game.player(), FBRewardDialog::kClassName));
  ASSERT_TRUE(TapDialogAction(game.player(), "COLLECT"));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.Profile()->Coins() == before + 300; }, 60 * 5));
  // The reply of the first link, as a hostile server answers every later link.
  const std::string replay = R"({"success": true, "reward": {"currencies": {"coins": 300, "VIPPoints": 0}}})";
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
    if (restarted) {
      ASSERT_TRUE(game.Restart());
      ASSERT_TRUE(ToTheMap(game));
    }
    Accounts()->FBLogoutForced();
    ASSERT_TRUE(WaitForDialog(game.player(), FBLogoutDialog::kClassName));
    ASSERT_TRUE(TapDialogAction(game.player(), "APPLY"));
    ASSERT_TRUE(game.player().StepUntil([&] { return !Accounts()->IsLoggedIn(); }, 60));
    const int32_t coins = game.Profile()->Coins();
    const size_t links = standIn.server.ExchangesOf("linkDeviceToSocialNetwork").size();
    standIn.server.InjectFault("linkDeviceToSocialNetwork",
                               GameServerStandIn::Fault{GameServerStandIn::FaultKind::Body, 200, replay});
    ASSERT_TRUE(LogIn(game));
    ASSERT_TRUE(StepInRealTimeUntil(
        game, [&] { return standIn.server.ExchangesOf("linkDeviceToSocialNetwork").size() == links + 1; }, 10000));
    // Long enough for the reply to come and any dialog of it to show.
    bool rewardShown = false;
    for (int i = 0; i < 60 * 5; ++i) {
      game.player().Step();
      BaseDialog* top = game.player().TopDialog();
      rewardShown = rewardShown || (top && top->ClassName() == FBRewardDialog::kClassName);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(rewardShown);
    EXPECT_EQ(game.Profile()->Coins(), coins);
    EXPECT_EQ(game.StoredProfile()["coins"].get<int32_t>(), coins);
    EXPECT_EQ(game.StoredProfile()["linkRewardedAccounts"], nlohmann::json::array({kSocialId}));
  }
}

// The linked player's own picture: the network's, downloaded through the avatar queue into the
// cache, on the map's plate and in the profile dialog's social slot, chosen and left by taps; a
// picture that does not come leaves the portrait with the name's letter.
TEST(AssembledAccounts, TheLinkedPlayersPictureShowsOnThePlateAndInTheProfileDialog) {
  StandIn standIn;
  const std::string png = ProfilePicture();
  ASSERT_FALSE(png.empty());
  standIn.server.SetSocialPicture(png);
  Platform::Testing::TempDir dir;
  AssembledGame game(dir.path() / "data");
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << "no window: " << game.windowProblem();
  ASSERT_TRUE(ToTheMap(game));
  PlayerPlate* plate = Plate(game);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->socialAvatar(), nullptr) << "a catalogue picture before the login";

  // The login from the map's badge (a returning player's veil over the play button is put away
  // first, as a player would).
  game.player().Step(60);
  if (Platform::Button* veil = ButtonNamed(game.player().Map()->hud()->gameObject(), "LeftTop")) {
    game.player().TapButton(*veil);
    game.player().Step(60);
  }
  game.SaveWindow("window_social_before_login.png");
  Platform::Button* badge = ButtonNamed(game.player().Map()->hud()->gameObject(), "FBBadge");
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(game.player().TapButton(*badge));
  ASSERT_TRUE(WaitForDialog(game.player(), FBLoginDialog::kClassName));
  ASSERT_TRUE(TapDialogAction(game.player(), "YES"));
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return Accounts()->IsLoggedIn(); }, 10000));
  ASSERT_TRUE(WaitForDialog(game.player(), FBRewardDialog::kClassName));
  ASSERT_TRUE(TapDialogAction(game.player(), "COLLECT"));
  // The login chose the social picture; the plate shows it once downloaded.
  EXPECT_EQ(AvatarChoice(game), SyncUserProgressManager::kSocialAvatarId);
  ASSERT_TRUE(StepInRealTimeUntil(
      game,
      [&] {
        PlayerAvatar* a = plate->socialAvatar();
        return a && a->HasPicture();
      },
      10000));
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_social_plate.png"));
  EXPECT_EQ(plate->socialAvatar()->data().PhotoRectSize, 84);
  // Downloaded once into the cache, under a name of our own.
  size_t cached = 0;
  for (const auto& f : std::filesystem::directory_iterator(game.dataDir() / "Avatars")) cached += f.path().extension() == ".jpg";
  EXPECT_EQ(cached, 1u);

  // The plate opens the profile dialog: the social slot shows the picture, selected, and no login.
  ASSERT_NE(ButtonNamed(plate->gameObject(), PlayerPlate::kObjectName), nullptr);
  ASSERT_TRUE(game.player().TapButton(*ButtonNamed(plate->gameObject(), PlayerPlate::kObjectName)));
  auto* dialog = dynamic_cast<CustomizationDialog*>(WaitForDialog(game.player(), CustomizationDialog::kClassName));
  ASSERT_NE(dialog, nullptr);
  PlayerAvatar* social = dialog->_fbPicture.get();
  ASSERT_NE(social, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return social->HasPicture(); }, 10000));
  EXPECT_EQ(social->data().PhotoRectSize, CustomizationDialog::kSocialPictureSize);
  EXPECT_FALSE(dialog->_fbLoginButton->activeSelf());
  ASSERT_NE(dialog->SelectedSlot(), nullptr);
  EXPECT_EQ(dialog->SelectedSlot()->AvatarId, SyncUserProgressManager::kSocialAvatarId);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_social_customization.png"));
  // A catalogue picture, then the social one again: the plate follows each.
  int32_t other = -1;
  for (AvatarSlot* slot : dialog->Slots())
    if (slot->AvatarId != SyncUserProgressManager::kSocialAvatarId) {
      other = slot->AvatarId;
      break;
    }
  ASSERT_GE(other, 0);
  ASSERT_TRUE(TapDialogAction(game.player(), "ChooseAvatar_" + std::to_string(other)));
  game.player().Step(5);
  EXPECT_EQ(AvatarChoice(game), other);
  EXPECT_EQ(plate->socialAvatar(), nullptr);
  ASSERT_TRUE(TapDialogAction(game.player(), "ChooseSocialAvatar"));
  game.player().Step(5);
  EXPECT_EQ(AvatarChoice(game), SyncUserProgressManager::kSocialAvatarId);
  ASSERT_NE(plate->socialAvatar(), nullptr);
  ASSERT_TRUE(TapDialogAction(game.player(), "Quit"));
  game.player().Step(30);

  // The status badge's dialog shows the same picture beside the player's name, in its own size.
  auto* statusBadge = game.player().Map()->gameObject().GetComponentInChildren<PlayerStatusBadge>();
  ASSERT_NE(statusBadge, nullptr);
  ASSERT_TRUE(game.player().TapButton(*statusBadge->gameObject().GetComponent<Platform::Button>()));
  PlayerStatusDialog* status = nullptr;
  ASSERT_TRUE(StepInRealTimeUntil(
      game,
      [&] {
        status = dynamic_cast<PlayerStatusDialog*>(game.player().TopDialog());
        return status && status->socialAvatar() && status->socialAvatar()->HasPicture();
      },
      10000));
  EXPECT_EQ(status->socialAvatar()->data().PhotoRectSize, PlayerStatusDialog::kSocialPictureSize);
  EXPECT_FALSE(status->IsConnectShown());
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_social_status.png"));

  // Started again over the same data folder, the network refusing the picture: the login and the
  // choice are kept, and the plate shows the portrait with the name's first letter.
  standIn.server.InjectFault("social/" + std::string(kSocialId) + "/picture", GameServerStandIn::Fault(), -1);
  ASSERT_TRUE(game.Restart()) << game.windowProblem();
  ASSERT_TRUE(ToTheMap(game));
  EXPECT_TRUE(Accounts()->IsLoggedIn());
  EXPECT_EQ(AvatarChoice(game), SyncUserProgressManager::kSocialAvatarId);
  plate = Plate(game);
  ASSERT_NE(plate, nullptr);
  PlayerAvatar* fallback = plate->socialAvatar();
  ASSERT_NE(fallback, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return !fallback->IsWaiting(); }, 10000));
  EXPECT_FALSE(fallback->HasPicture());
  EXPECT_EQ(fallback->_initial->text(), "R");
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_social_plate_fallback.png"));

  // Logged out, the profile dialog offers the login; a login from it shows the social slot at once.
  Accounts()->FBLogoutForced();
  ASSERT_TRUE(WaitForDialog(game.player(), FBLogoutDialog::kClassName));
  ASSERT_TRUE(TapDialogAction(game.player(), "APPLY"));
  ASSERT_TRUE(game.player().StepUntil([&] { return !Accounts()->IsLoggedIn(); }, 60));
  game.player().Step(30);
  ASSERT_TRUE(game.player().TapButton(*ButtonNamed(Plate(game)->gameObject(), PlayerPlate::kObjectName)));
  dialog = dynamic_cast<CustomizationDialog*>(WaitForDialog(game.player(), CustomizationDialog::kClassName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->_fbLoginButton->activeSelf());
  EXPECT_FALSE(dialog->_fbAvatar->activeSelf());
  ASSERT_TRUE(TapDialogAction(game.player(), "Login"));
  ASSERT_TRUE(WaitForDialog(game.player(), FBLoginDialog::kClassName));
  ASSERT_TRUE(TapDialogAction(game.player(), "YES"));
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return Accounts()->IsLoggedIn(); }, 10000));
  ASSERT_TRUE(WaitForDialog(game.player(), CustomizationDialog::kClassName));
  EXPECT_FALSE(dialog->_fbLoginButton->activeSelf());
  EXPECT_TRUE(dialog->_fbAvatar->activeSelf());
  ASSERT_NE(dialog->_fbPicture.get(), nullptr);
  EXPECT_EQ(dialog->_fbPicture->data().SocialId, kSocialId);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_social_customization_after_login.png"));
}

TEST(AssembledAccounts, SavesOfOneFrameGoAsOneAndAnOlderSnapshotNeverLandsLast) {
  StandIn standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(ToTheMap(game));
  ASSERT_TRUE(LogIn(game));
  SyncUserProgressManager* accounts = Accounts();
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return !accounts->SaveInFlight(); }, 10000));
  const size_t before = standIn.server.ExchangesOf("SaveUserProgress").size();
  // Two saves in one frame, the coins changed between them: one request, the latest snapshot.
  accounts->SaveProgressOnCloud();
  game.Profile()->SetCoins(4321);
  accounts->SaveProgressOnCloud();
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return !accounts->SaveInFlight(); }, 10000));
  auto saves = standIn.server.ExchangesOf("SaveUserProgress");
  ASSERT_EQ(saves.size(), before + 1);
  EXPECT_EQ(nlohmann::json::parse(saves.back().body)["saveData"]["Profile"]["coins"], 4321);
  EXPECT_EQ(standIn.server.CloudSaveOf(kSocialId)["Profile"]["coins"], 4321);

  // A slow save in flight: a later one waits for it and then goes with the newer snapshot, so the
  // server keeps the newer progress.
  standIn.server.InjectFault("SaveUserProgress", GameServerStandIn::Fault(GameServerStandIn::FaultKind::Delay, 200, {}, 800));
  accounts->SaveProgressOnCloud();
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return standIn.server.Exchanges().size() > 0 && accounts->SaveInFlight(); }, 2000));
  game.player().Step(3);
  game.Profile()->SetCoins(5555);
  accounts->SaveProgressOnCloud();
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return !accounts->SaveInFlight(); }, 10000));
  saves = standIn.server.ExchangesOf("SaveUserProgress");
  ASSERT_EQ(saves.size(), before + 3);
  const auto sequenceOf = [](const GameServerStandIn::Exchange& e) {
    return nlohmann::json::parse(e.body)["sequence"].get<int64_t>();
  };
  EXPECT_LT(sequenceOf(saves[saves.size() - 2]), sequenceOf(saves.back()));
  EXPECT_EQ(standIn.server.CloudSaveOf(kSocialId)["Profile"]["coins"], 5555);
  EXPECT_EQ(standIn.server.StaleSaves(), 0);

  // The logout unlinks: no save goes while unlinked.
  accounts->FBLogoutForced();
  ASSERT_TRUE(WaitForDialog(game.player(), FBLogoutDialog::kClassName));
  ASSERT_TRUE(TapDialogAction(game.player(), "APPLY"));
  ASSERT_TRUE(game.player().StepUntil([&] { return !accounts->IsLoggedIn(); }, 60));
  EXPECT_EQ(game.Profile()->SocialId(), "");
  EXPECT_FALSE(Preferences::HasKey(SyncUserProgressManager::kSocialIdKey));
  accounts->SaveProgressOnCloud();
  game.player().Step(10);
  EXPECT_EQ(standIn.server.ExchangesOf("SaveUserProgress").size(), before + 3);
}

#ifdef TILLBROOK_DEV_TOOLS
// A linked player's progress reaches the cloud after each thing that changes it: a harvest
// collected, a reward granted, a purchase, and a round won as the map plays its after-round steps;
// each save carries the coins as they then stand.
TEST(AssembledAccounts, TheCloudCopyFollowsTheHarvestTheRewardsAPurchaseAndARoundWon) {
  StandIn standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(ToTheMap(game));
  ASSERT_TRUE(LogIn(game));
  SyncUserProgressManager* accounts = Accounts();
  auto settled = [&] {
    return StepInRealTimeUntil(
        game, [&] { return !accounts->SaveInFlight(); }, 10000);
  };
  ASSERT_TRUE(settled());
  auto saves = [&] { return standIn.server.ExchangesOf("SaveUserProgress").size(); };
  auto savedCoins = [&] { return standIn.server.CloudSaveOf(kSocialId)["Profile"].value("coins", -1); };

  struct Caller {
    const char* name;
    std::function<bool()> act;
  };
  MarketManager* market = AppManager::GetInheritorsOf<MarketManager>().front();
  const Caller callers[] = {
      {"the harvest",
       [&] {
         auto* map = game.player().Map();
         auto* harvest = map ? dynamic_cast<HarvestMapFeature*>(map->harvest()) : nullptr;
         if (!harvest || !harvest->IsHarvestReady()) return false;
         harvest->TryCollectHarvest();
         return true;
       }},
      {"a reward granter",
       [&] {
         RewardData coins;
         coins.RewardType = RewardTypes::coins;
         coins.Count = 250;
         SimpleRewardManager granter(RewardServices::Default(), {coins}, "Test");
         granter.ApplyRewards(nullptr, std::string("Test"));
         return true;
       }},
      {"a purchase",
       [&] {
         if (!game.player().StepUntil([&] { return market->IsAvailable(); }, 120)) return false;
         market->SetSuccessInAdmin(true);
         bool granted = false;
         if (!market->BuyProduct("coin_pack_s", [&](const MarketManager::Transaction&) { granted = true; })) return false;
         if (!TillbrookTest::AnswerTestStoreSheet(game)) return false;
         return StepInRealTimeUntil(
             game, [&] { return granted; }, 8000);
       }},
      {"a round won",
       [&] {
         std::shared_ptr<GameSessionModel> session;
         return game.PlayAndWinTheNextRound(session);
       }},
  };
  for (const Caller& c : callers) {
    SCOPED_TRACE(c.name);
    const size_t before = saves();
    ASSERT_TRUE(c.act());
    ASSERT_TRUE(StepInRealTimeUntil(
        game, [&] { return saves() > before && !accounts->SaveInFlight(); }, 10000))
        << "no cloud save followed";
    ASSERT_TRUE(settled());
    EXPECT_EQ(savedCoins(), game.Profile()->Coins()) << "the coins as they stand";
  }
}
#endif

TEST(AssembledAccounts, ABadCloudCopyIsNeverOffered) {
  StandIn standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(ToTheMap(game));
  SyncUserProgressManager* accounts = Accounts();
  const nlohmann::json noProfile = {{"UserId", "u"}, {"RegularLevels", nlohmann::json::array()}};
  EXPECT_FALSE(accounts->OfferSnapshot(noProfile, "a test"));
  EXPECT_FALSE(accounts->HasDifferentUserProgress());
  const nlohmann::json otherPlayer = {{"UserId", "u"}, {"Profile", {{"Id", 1}, {"userId", "someone else"}}}};
  EXPECT_FALSE(accounts->OfferSnapshot(otherPlayer, "a test"));
  EXPECT_FALSE(accounts->HasDifferentUserProgress());
}

#ifdef TILLBROOK_DEV_TOOLS
// What a won round books: coins, levels, stars, XP and the missions' count.
struct Booked {
  int32_t coins = 0, levels = 0, stars = 0, xp = 0, missionTasks = 0, missionValue = 0;
  static Booked Of(const UserProfileData& p) {
    Booked b;
    b.coins = p.Coins();
    b.levels = p.CompleteLevelsAmount();
    b.stars = p.Stars() + p.PendingStars();
    if (p.PlayerStatusUserData) b.xp = p.PlayerStatusUserData->Xp + p.PlayerStatusUserData->PendingXp;
    if (p.Missions) {
      b.missionTasks = p.Missions->numberCompletedTask;
      b.missionValue = p.Missions->taskValue;
    }
    return b;
  }
  Booked operator-(const Booked& o) const {
    return {coins - o.coins,
            levels - o.levels,
            stars - o.stars,
            xp - o.xp,
            missionTasks - o.missionTasks,
            missionValue - o.missionValue};
  }
};

// A round won from the map, with or without a swap to a cloud copy of the same progress first.
Booked WinARound(bool swapFirst) {
  AssembledGame game;
  if (!game.Start() || !ToTheMap(game)) return {};
  if (swapFirst) {
    SyncUserProgressManager* accounts = Accounts();
    auto progress = CloudProgress::GetCurrentProgress(*AppManager::GetInheritorsOf<DataManager>().front());
    if (!accounts || !progress) return {};
    // Offline, the install has no server id: the copy names one, as a server's copy does.
    progress->UserId = "u-cloud";
    progress->Profile->SetUserId("u-cloud");
    if (!accounts->OfferSnapshot(CloudProgress::ToJson(*progress), "a test")) return {};
    accounts->StartRoutine(accounts->SwapUserData(nullptr));
    if (!game.player().StepUntil([&] { return !accounts->Swapping() && MapReady(game); }, 60 * 30) || !game.AnswerStartDialogs())
      return {};
  }
  const Booked before = Booked::Of(*game.Profile());
  std::shared_ptr<GameSessionModel> session;
  if (!game.PlayAndWinTheNextRound(session) || !game.AnswerStartDialogs()) return {};
  return Booked::Of(*game.Profile()) - before;
}

// The modules that hold records start again after a swap, and each then hears the game once: a
// round won after the swap books what the same round books without one. The swap starts a new
// session, so the round is the session's first: its mission reward, which the round's results
// earn only once the map has arranged its presenters, is shown and paid on that same visit.
TEST(AssembledAccounts, ARoundWonAfterASwapBooksWhatItBooksWithoutOne) {
  const Booked plain = WinARound(false);
  ASSERT_EQ(plain.levels, 1) << "the round was not won";
  const Booked swapped = WinARound(true);
  EXPECT_EQ(swapped.levels, plain.levels);
  EXPECT_EQ(swapped.coins, plain.coins);
  EXPECT_EQ(swapped.stars, plain.stars);
  EXPECT_EQ(swapped.xp, plain.xp);
  EXPECT_EQ(swapped.missionTasks, plain.missionTasks);
  EXPECT_EQ(swapped.missionValue, plain.missionValue);
}
#endif

struct SwapState {
  int32_t levels = 0;
  int32_t coins = 0;
};

// In a child: the game over `data`, a cloud copy of more levels and coins taken, the process
// killed right after the swap's step.
[[noreturn]] void SwapAndDie(const std::filesystem::path& data, int step, int fd) {
  AssembledGame game(data);
  if (!game.Start() || !ToTheMap(game)) _exit(3);
  SyncUserProgressManager* accounts = Accounts();
  if (!accounts) _exit(4);
  ChildRuns::Report(fd, SwapState{game.Profile()->CompleteLevelsAmount(), game.Profile()->Coins()});
  auto progress = CloudProgress::GetCurrentProgress(*AppManager::GetInheritorsOf<DataManager>().front());
  if (!progress) _exit(5);
  progress->Profile->completeLevelsAmount += 5;
  progress->Profile->coins += 777;
  // Offline, the install has no server id: the copy names one, as a server's copy does.
  progress->UserId = "u-cloud";
  progress->Profile->SetUserId("u-cloud");
  nlohmann::json wire = CloudProgress::ToJson(*progress);
  if (!accounts->OfferSnapshot(wire, "a test")) _exit(6);
  accounts->StartRoutine(accounts->SwapUserData([step](int s) {
    if (s == step) ChildRuns::Die();
  }));
  game.player().StepUntil([&] { return false; }, 60 * 30);
  _exit(7);
}

class AssembledSwapKilled : public ::testing::TestWithParam<int> {};

TEST_P(AssembledSwapKilled, LeavesTheOldProgressOrTheNewOneWhole) {
  const int step = GetParam();
  Platform::Testing::TempDir dir;
  const auto data = dir.path() / "data";
  std::vector<SwapState> before;
  int status = 0;
  ASSERT_TRUE(ChildRuns::RunChild<SwapState>([&](int fd) { SwapAndDie(data, step, fd); }, before, status));
  ASSERT_EQ(before.size(), 1u) << status;
  ASSERT_TRUE(ChildRuns::KilledBySigkill(status)) << status;
  AssembledGame game(data);
  ASSERT_TRUE(game.Start());
  const int32_t levels = game.Profile()->CompleteLevelsAmount();
  const int32_t coins = game.Profile()->Coins();
  if (step == 0) {
    EXPECT_EQ(levels, before[0].levels);
    EXPECT_EQ(coins, before[0].coins);
  } else {
    EXPECT_EQ(levels, before[0].levels + 5);
    EXPECT_EQ(coins, before[0].coins + 777);
  }
  // Whole: the stored profile is the one the game reads, and the game goes on from it.
  EXPECT_EQ(game.StoredProfile()["completeLevelsAmount"].get<int>(), levels);
}

INSTANTIATE_TEST_SUITE_P(Steps, AssembledSwapKilled, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace Tillbrook::Game
