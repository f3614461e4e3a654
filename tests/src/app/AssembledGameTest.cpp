// Stories of the game as it ships, told through its input: a player taps cards where the camera
// shows them and presses the buttons the screens show, and the stored profile is read back.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/AppManager.h"
#include "app/AppStateTracker.h"
#include "app/AutoPlay.h"
#include "app/StartGame.h"
#include "core/SceneLockManager.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/codec/Guid.h"
#include "platform/ui/Button.h"
#include "resources/BaseAssetComponent.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/table/CardView.h"
#include "services/BaseAnalyticsManager.h"
#include "services/Consent.h"
#include "services/LoadingTracker.h"
#include "services/NotificationManager.h"
#include "services/SessionTracker.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/Preloader.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/views/AuxiliaryAnimation.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The seed under which the bot clears the first level of a new player.
constexpr uint32_t kGameWinningSeed = 1;

int GameStoredInt(const nlohmann::json& profile, const char* key) {
  return profile.is_object() && profile.contains(key) ? profile[key].get<int>() : -1;
}

TEST(AssembledGame, ANewPlayerWinsTheFirstLevelByTapsAndTheNextStartContinuesAtLevelTwo) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kGameWinningSeed));
  EXPECT_EQ(game.player().ActiveScene(), "RadevoGameScene") << "a new player goes straight into a round";
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->globalLevelId, 1);
  size_t firstGift = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    for (const auto& [key, value] : e.map())
      if (e.name() == "getBooster" && key == "from" && std::get_if<std::string>(&value) &&
          *std::get_if<std::string>(&value) == "FirstGift")
        ++firstGift;
  EXPECT_EQ(firstGift, 3u) << "undos, extra cards and wild cards, booked by the ledger";
  EXPECT_EQ(game.Profile()->FreeHelpers->freeUndo.value, 3);

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(session->IsVictory()) << "the bot clears the field of level 1 under this seed";
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
  EXPECT_EQ(game.Profile()->Stars(), session->PendingStars) << "the map took the round's stars into its glades";
  EXPECT_EQ(game.Profile()->PendingStars(), 0);
  EXPECT_EQ(GameStoredInt(game.StoredProfile(), "completeLevelsAmount"), 1) << "the win is stored";

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.player().ActiveScene(), "RadevoLevelMap") << "a returning player starts on the map";
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->playButton(), nullptr);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay()) << "through the level-start dialog";
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_EQ(game.player().Round()->gameSessionModel()->globalLevelId, 2) << "the next start continues at level 2";
}

template <class T>
T* OnlyModule() {
  const auto modules = AppManager::GetInheritorsOf<T>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

// Each launch is a new play session: its number is kept across launches, the system-log records
// carry it, and the played-level session count rises once per session in which a level starts.
TEST(AssembledGame, EachLaunchIsANewSessionAndCountsOnceWhenALevelIsPlayed) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kGameWinningSeed));
  auto* notifications = OnlyModule<Corvanta::Notifications::NotificationManager>();
  ASSERT_NE(notifications, nullptr);
  EXPECT_TRUE(notifications->PendingNotificationsIds().contains("DailyBonus"));
  auto* session = OnlyModule<Corvanta::Core::Sessions::SessionTracker>();
  ASSERT_NE(session, nullptr);
  const int32_t first = session->Index();
  EXPECT_GT(first, 0);
  EXPECT_EQ(game.Profile()->LevelPlayedSessionCount(), 1) << "the first game started in this session";
  EXPECT_EQ(game.Profile()->LastLevelPlayedSessionIndex(), first);
  ASSERT_TRUE(game.PlayRoundToItsEnd());

  ASSERT_TRUE(game.Restart());
  session = OnlyModule<Corvanta::Core::Sessions::SessionTracker>();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->Index(), first + 1) << "the next launch is the next session";
  auto* state = OnlyModule<AppStateTracker>();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->State().sessionIndex, first + 1);
  EXPECT_EQ(state->State().sessionId, session->Id());
  EXPECT_TRUE(Platform::IsGuidText(session->Id())) << "each session has an id of its own";
  EXPECT_EQ(game.Profile()->LevelPlayedSessionCount(), 1) << "no level started yet in this session";

  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->playButton(), nullptr);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay()) << "through the level-start dialog";
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_EQ(game.Profile()->LevelPlayedSessionCount(), 2);
  EXPECT_EQ(game.Profile()->LastLevelPlayedSessionIndex(), first + 1);
}

// A start changes the profile in many small steps; each frame of it writes the profile once at
// most, and what is stored once the start is complete is the whole profile, for a new player and a
// returning one.
TEST(AssembledGame, EachFrameOfTheStartWritesTheProfileOnceAtMostAndTheStartEndsWithItStoredWhole) {
  AssembledGame game;
  for (const char* player : {"a new player", "a returning player"}) {
    SCOPED_TRACE(player);
    ASSERT_TRUE(game.Launch());
    std::shared_ptr<UserProfileData> listened;
    Platform::HandlerId listener = 0;
    int writes = 0, framesWriting = 0, mostInAFrame = 0;
    for (int frame = 0; !game.session()->IsStartUpComplete(); ++frame) {
      ASSERT_LT(frame, 60 * 60) << game.session()->StartUpWaitingFor();
      if (auto profile = game.Profile(); profile != listened) {
        if (listened) listened->OnUpdated.Remove(listener);
        listened = std::move(profile);
        listener = listened ? listened->OnUpdated.Add([&writes](DataItem&) { ++writes; }) : 0;
      }
      writes = 0;
      game.player().Step();
      framesWriting += writes > 0;
      mostInAFrame = std::max(mostInAFrame, writes);
    }
    if (listened) listened->OnUpdated.Remove(listener);
    EXPECT_GT(framesWriting, 0);
    EXPECT_LE(mostInAFrame, 1);
    std::string whole;
    StoredJson::WriteFieldsText(*game.Profile(), whole);
    EXPECT_EQ(game.StoredProfile(), nlohmann::json::parse(whole));
    game.Stop();
  }
}

// The loading bar weighs the modules by the shares packaged with the main bundle; without them every
// module weighs 0 and the bar only jumps to full at the end.
// The auxiliary motions' manager is a module of the start chain: ready with the game, and a motion
// shown in the running game without a manager of its own is moved by it late in each frame, after
// the frame's clips, until it is hidden.
TEST(AssembledGame, AuxiliaryMotionsAreAppliedByTheApplicationsModuleLateInTheFrame) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  const auto modules = AppManager::GetInheritorsOf<Tillbrook::Game::AuxiliaryAnimationManager>();
  ASSERT_EQ(modules.size(), 1u);
  Tillbrook::Game::AuxiliaryAnimationManager* manager = modules[0];
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(AppManager::auxiliaryAnimationManager.get(), manager);

  auto root = Platform::SceneObject::Create("Motion");
  auto target = Platform::SceneObject::Create("Target");
  auto* motion = root->AddComponent<Tillbrook::Game::AuxiliaryAnimation>();
  motion->target = target->handle();
  auto* y =
      Platform::SceneObject::Create("positionY", root.get())->AddComponent<Tillbrook::Game::AuxiliaryAnimationFloatValues>();
  motion->positionY = Platform::SceneObject::HandleOf(y);
  y->StartedPoint = 0;
  y->EndedPoint = 100;
  // A clip drives the progress; the motion follows it in the same frame.
  auto* clips = root->AddComponent<Platform::ClipPlayer>();
  auto rise = Platform::ClipAsset::Create("Rise", 1, Platform::ClipWrap::Once);
  ASSERT_TRUE(
      rise->AddCurve("positionY", "AuxiliaryAnimationFloatValues", "Progress", Platform::AnimationCurve::Linear(0, 0, 1, 1)));
  clips->AddClip(rise);
  motion->Show();
  EXPECT_TRUE(manager->IsRegistered(motion));
  clips->Play("Rise");
  game.player().Step(30);
  EXPECT_NEAR(target->transform().position().y, y->Progress * 100, 1e-3) << "moved in the frame its clip set the progress";
  EXPECT_GT(target->transform().position().y, 40);
  motion->Hide();
  EXPECT_FALSE(manager->IsRegistered(motion));
  const float kept = target->transform().position().y;
  game.player().Step(10);
  EXPECT_FLOAT_EQ(target->transform().position().y, kept) << "a hidden motion stays";
}

TEST(AssembledGame, TheLoadingBarWeighsTheModulesByThePackagedShares) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  auto* tracker = OnlyModule<Corvanta::Core::Trackers::LoadingTracker>();
  ASSERT_NE(tracker, nullptr);
  EXPECT_TRUE(tracker->modulesLoadingConfig.Map().contains("DataManager")) << "the main bundle's shares were read";
  EXPECT_TRUE(tracker->LoadingComplete());
}

// The start-up ends only once the player has agreed, and then the player's id reaches outside
// analytics (the prompt holding the start-up is tested with the device services).
TEST(AssembledGame, TheFastFirstWinCarriesThePlayersIdOnceThePlayerAgreed) {
  const bool agreed = true;
  AssembledGame game;
  ASSERT_TRUE(game.Start(kGameWinningSeed));
  auto* consent = OnlyModule<Corvanta::Privacy::GDPRManager>();
  ASSERT_NE(consent, nullptr);
  EXPECT_TRUE(consent->HasAgreed());
  game.Profile()->SetUserId("player-42");
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  int fast = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents()) {
    if (e.name() != "fastFirstLevelComplete") continue;
    ++fast;
    bool hasId = false;
    for (const auto& [key, value] : e.map())
      if (key == "userId") hasId = std::get_if<std::string>(&value) && *std::get_if<std::string>(&value) == "player-42";
    EXPECT_EQ(hasId, agreed);
  }
  EXPECT_EQ(fast, 1) << "the first level is won within a minute";
}

TEST(AssembledGame, ALossKeepsTheLevelAndDropsThePendingCoins) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  const int32_t coinsBefore = game.Profile()->Coins();
  const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
  ASSERT_FALSE(ledgers.empty());
  // Cards are played until some coins are pending, then the player leaves the round.
  for (int i = 0; i < 4000 && ledgers.front()->PendingCoins() == 0; ++i) game.player().PlayStep();
  ASSERT_GT(ledgers.front()->PendingCoins(), 0) << "played cards earn coins the round holds back";
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  const int32_t pending = ledgers.front()->PendingCoins();
  // The player gives up through the HUD's menu and leaves from the lose dialog.
  ASSERT_TRUE(TillbrookTest::GiveUpThroughTheHud(game.player()));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), "RadevoGameLoseDialog"), nullptr);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "OK"));
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_TRUE(session->WasFinished());
  EXPECT_FALSE(session->IsVictory());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 0) << "the level is not completed";
  // Leaving from the lose dialog grants the consolation prize; the round's own coins are gone.
  EXPECT_GE(game.Profile()->Coins(), coinsBefore);
  EXPECT_NE(game.Profile()->Coins(), coinsBefore + pending) << "the pending coins are dropped";
  EXPECT_EQ(ledgers.front()->PendingCoins(), 0);
  EXPECT_EQ(GameStoredInt(game.StoredProfile(), "completeLevelsAmount"), 0);
}

TEST(AssembledGame, ALockedSceneRefusesADialogButton) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  // The round's deal-in holds touches until its cards have landed.
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  auto mediator = std::make_shared<InfoDialogMediator>("info_dialog_no_internet_header", "standard_text_check_internet");
  mediator->ShowDialog();
  ASSERT_TRUE(player.StepUntil([&] { return player.TopDialog() != nullptr; }, 60 * 5));
  BaseDialog* dialog = player.TopDialog();
  player.Step(60);  // the dialog has appeared
  const auto ok = Platform::SceneObject::HandleOf(GamePlayer::GoingOnButton(*dialog));
  ASSERT_TRUE(ok);

  SceneLockManager* lock = AppManager::sceneLockManager.get();
  ASSERT_NE(lock, nullptr);
  lock->LockTouch(&game);
  player.TapButton(*ok.get());
  player.Step(60);
  ASSERT_TRUE(ok) << "a locked scene refuses the dialog's button";
  EXPECT_EQ(player.TopDialog(), dialog);

  lock->UnlockTouch(&game);
  player.TapButton(*ok.get());
  EXPECT_TRUE(player.StepUntil([&] { return player.TopDialog() == nullptr; }, 60 * 5)) << "unlocked, the button closes it";
}

// What the game builds from templates is listed by asset type: the loading screens under
// "Preloader", card objects under "Cards", a dialog under "Dialog" with its template's name as its key, and its animated parts
// with no type of their own.
TEST(AssembledGame, TheLoadingScreensCardsAndDialogsAreAssetComponentsOfTheirTypes) {
  using Corvanta::Core::ResourceManagement::BaseAssetComponent;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  // The two loading screens, built as the start-up builds them.
  auto holder = Platform::SceneObject::Create("PreloadManager");
  for (bool tutor : {false, true}) {
    const BaseAssetComponent* preloader = FrameworkTemplates::BuildPreloader(*holder, tutor);
    ASSERT_NE(preloader, nullptr);
    EXPECT_EQ(preloader->assetType(), "Preloader");
  }

  // The cards of the round a new player starts in, under the cards' type.
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  CardPtr card;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, card));
  Platform::SceneObject* cardObject = round->cardViewLayer()->ObjectOf(*card);
  ASSERT_NE(cardObject, nullptr);
  const BaseAssetComponent* cardAsset = cardObject->GetComponent<CardObject>();
  ASSERT_NE(cardAsset, nullptr);
  EXPECT_EQ(cardAsset->assetType(), "Cards");

  auto mediator = std::make_shared<InfoDialogMediator>("info_dialog_no_internet_header", "standard_text_check_internet");
  mediator->ShowDialog();
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().TopDialog() != nullptr; }, 60 * 5));
  BaseDialog* dialog = game.player().TopDialog();
  const BaseAssetComponent* asset = dialog;
  EXPECT_EQ(asset->assetType(), "Dialog");
  EXPECT_EQ(asset->assetKey(), dialog->gameObject().name());
  for (const BaseAssetComponent* part : dialog->gameObject().GetComponentsInChildren<BaseAssetComponent>(true))
    if (part != asset && !dynamic_cast<const BaseDialog*>(part)) {
      EXPECT_EQ(part->assetType(), "") << part->ClassName() << " of " << part->assetKey();
    }
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(AssembledGame, TheDeveloperPanelsForcedWinAdvancesTheLevelAsAWinDoes) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  RadevoGameScreen* round = game.player().Round();
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  round->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_TRUE(session->IsVictory());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
  EXPECT_EQ(GameStoredInt(game.StoredProfile(), "completeLevelsAmount"), 1);
  ASSERT_NE(game.player().Map(), nullptr);
}

// The developer tool's backup holds the player's progress; a session whose store could not be
// opened runs in memory on a fresh profile, and its backup would replace the good one: none is
// written, and the files keep the progress that the next start still finds.
TEST(AssembledGame, TheBackupHoldsTheProgressAndASessionNotKeptWritesNone) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  std::ostringstream said;
  ASSERT_EQ(RunSaveBackup(said), 0) << said.str();
  const std::filesystem::path file = game.dataDir() / "UserDataBackup" / "UserProfile.json";
  auto read = [&file] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string written = read();
  const nlohmann::json backup = nlohmann::json::parse(written, nullptr, false);
  ASSERT_TRUE(backup.is_object() && backup["content"].is_array() && backup["content"].size() == 1u) << written;
  EXPECT_EQ(GameStoredInt(backup["content"][0], "completeLevelsAmount"), 1);

  game.Stop();
  game.SetStoreInMemory(true);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 0) << "the session runs on a fresh profile";
  said.str("");
  EXPECT_EQ(RunSaveBackup(said), 1) << said.str();
  EXPECT_NE(said.str().find("refused"), std::string::npos) << said.str();
  EXPECT_EQ(read(), written) << "the backup keeps the progress that was";

  game.Stop();
  game.SetStoreInMemory(false);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
}
#endif

// The process dies by SIGKILL; what the preferences committed is all a restart finds.
class AssembledGameKilled : public ::testing::TestWithParam<const char*> {};

TEST_P(AssembledGameKilled, ARestartLoadsTheProfileAndTheRoundIsBookedOnceOrNotAtAll) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string moment = GetParam();
  AssembledGame game;
  ASSERT_TRUE(game.Start(kGameWinningSeed));
  game.Stop();
  const nlohmann::json before = game.StoredProfile();
  ASSERT_TRUE(before.is_object());
  EXPECT_EXIT(
      {
        game.Start(kGameWinningSeed);
        RadevoGameScreen* round = game.player().Round();
        const auto session = round ? round->gameSessionModel() : nullptr;
        int moves = 0;
        for (int i = 0; i < 60 * 600 && session; ++i) {
          if (moment == "mid-round" && moves >= 6) break;
          if (moment == "at-the-win" && session->WasFinished()) break;
          if (game.player().PlayStep() == GamePlayer::Move::Card) ++moves;
        }
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");

  ASSERT_TRUE(game.Start(kGameWinningSeed));
  ASSERT_NE(game.Profile(), nullptr) << "the profile loads";
  const int32_t completed = game.Profile()->CompleteLevelsAmount();
  EXPECT_TRUE(completed == 0 || completed == 1) << "booked once or not at all, not " << completed;
  EXPECT_GE(game.Profile()->PlayedLevelsAmount(), GameStoredInt(before, "playedLevelsAmount")) << "nothing committed is lost";
  if (completed == 0) {
    EXPECT_EQ(game.player().ActiveScene(), "RadevoGameScene") << "an unbooked first level is played again";
  } else {
    EXPECT_EQ(game.player().ActiveScene(), "RadevoLevelMap");
  }
  const nlohmann::json after = game.StoredProfile();
  EXPECT_EQ(GameStoredInt(after, "completeLevelsAmount"), completed);
}

INSTANTIATE_TEST_SUITE_P(Moments, AssembledGameKilled, ::testing::Values("mid-round", "at-the-win"),
                         [](const auto& info) { return std::string(info.param) == "mid-round" ? "MidRound" : "AtTheWin"; });

}  // namespace
