// The server's presents in the game as tillbrook starts it, against the stand-in game server over
// real HTTP: a present placed on the server reaches the map as a postcard, pays once when it is
// collected, and is never paid again, neither after a restart nor after a kill between its credit
// and the server's confirmation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "StandInServer.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/postcards/PostcardDialogs.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/TempDir.h"
#include "server/standin/GameServerStandIn.h"
#include "src/ChildRuns.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::StepInRealTimeUntil;
using TillbrookTest::TapDialogAction;

constexpr const char* kPresent = "present-spring";

void PlaceSpringPresent(GameServerStandIn& server) {
  server.PlacePresent(kPresent, {{"currencies", {{"coins", 250}}}, {"entities", {{"freeUndo", 2}}}},
                      {{"en",
                        {{"title", "Spring is here"},
                         {"text", "A little something for the farm."},
                         {"regards", "The farm team"},
                         {"okButtonLabel", "Thank you"},
                         {"icon", 1}}},
                       {"de",
                        {{"title", "Der Frühling ist da"},
                         {"text", "Eine Kleinigkeit."},
                         {"regards", "Das Team"},
                         {"okButtonLabel", "Danke"},
                         {"icon", 1}}}});
}

int32_t FreeUndos(AssembledGame& game) {
  const auto profile = game.Profile();
  return profile && profile->FreeHelpers ? profile->FreeHelpers->freeUndo.value : -1;
}

// From wherever the game stands to the map at rest.
bool ToTheMap(AssembledGame& game) {
  if (!game.player().Map() && !game.PlayRoundToItsEnd()) return false;
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

// From wherever the game stands to the map coming up (a round on the screen is played out first).
bool UntilTheMap(AssembledGame& game) {
  if (!game.player().Map() && !game.PlayRoundToItsEnd()) return false;
  return game.PlayUntilMap();
}

// On the map: the other start-of-screen dialogs answered as a player going on does, until the
// present's postcard is on top (real time: the summary comes over HTTP); none when it did not come.
PostcardWithRewardDialog* WaitForPostcard(AssembledGame& game, int limitMs = 15000) {
  PostcardWithRewardDialog* postcard = nullptr;
  StepInRealTimeUntil(
      game,
      [&] {
        BaseDialog* d = game.player().TopDialog();
        if (!d) {
          // The harvest's lesson waits for the harvest button: the player gathers the harvest.
          if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
          return false;
        }
        if (!d->IsStarted() || d->IsAppearing()) return false;
        if ((postcard = dynamic_cast<PostcardWithRewardDialog*>(d))) return true;
        if (Platform::Button* b = GamePlayer::GoingOnButton(*d)) game.player().TapButton(*b);
        return false;
      },
      limitMs);
  return postcard;
}

// For a while on the map, the start-of-screen dialogs answered as a player going on does: whether
// a postcard of a present came among them.
// What the server was asked, for a failure's message.
std::string Asked(const GameServerStandIn& server) {
  std::string out;
  for (const auto& e : server.Exchanges()) out += e.path + "(" + std::to_string(e.status) + ") ";
  return out;
}

bool PostcardShows(AssembledGame& game, int ms = 3000) {
  bool seen = false;
  StepInRealTimeUntil(
      game,
      [&] {
        BaseDialog* d = game.player().TopDialog();
        if (!d) {
          if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
          return false;
        }
        if (!d->IsStarted() || d->IsAppearing()) return false;
        if (dynamic_cast<PostcardWithRewardDialog*>(d)) seen = true;
        if (Platform::Button* b = GamePlayer::GoingOnButton(*d)) game.player().TapButton(*b);
        return false;
      },
      ms);
  return seen;
}

TEST(AssembledPostcards, APresentOnTheServerShowsOnTheMapPaysOnceAndNeverAgainAfterARestart) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(ToTheMap(game));
  PlaceSpringPresent(standIn.server);
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(UntilTheMap(game));
  PostcardWithRewardDialog* postcard = WaitForPostcard(game);
  ASSERT_NE(postcard, nullptr) << Asked(standIn.server);
  const int32_t coins = game.Profile()->Coins();
  const int32_t undos = FreeUndos(game);
  // The English entry's texts and the rows of what the present holds.
  EXPECT_EQ(postcard->_title->text(), "Spring is here");
  EXPECT_EQ(postcard->_regards->text(), "The farm team");
  EXPECT_EQ(postcard->_buttonLabel->text(), "Thank you");
  ASSERT_TRUE(postcard->_rewards.at("coins"));
  EXPECT_TRUE(postcard->_rewards.at("coins")->gameObject().activeInHierarchy());
  EXPECT_TRUE(postcard->_rewards.at("freeUndo")->gameObject().activeInHierarchy());
  EXPECT_FALSE(postcard->_rewards.at("freeLevels")->gameObject().activeInHierarchy());

  ASSERT_TRUE(TapDialogAction(game.player(), "COLLECT"));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.Profile()->Coins() == coins + 250; }, 60 * 10));
  EXPECT_EQ(FreeUndos(game), undos + 2);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return standIn.server.Confirmations(kPresent) == 1; }));
  const auto stored = game.StoredProfile();
  EXPECT_EQ(stored["coins"].get<int32_t>(), coins + 250);
  EXPECT_NE(stored["acceptedAdminMessages"].dump().find(kPresent), std::string::npos);

  // The server dropped it from its list once confirmed; listed again (a server that did not keep
  // the confirmation), it is only confirmed again.
  standIn.server.PlacePresent(kPresent, {{"currencies", {{"coins", 250}}}}, {{"en", {{"title", "Spring is here"}}}});
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(UntilTheMap(game));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return standIn.server.Confirmations(kPresent) >= 2; }));
  EXPECT_FALSE(PostcardShows(game));
}

struct PresentState {
  int32_t coinsBefore = 0;
  int32_t coinsAfter = 0;
};

// In a child: the game over `data` shows the present, the player collects it, the server's
// confirmation fails, and the process is killed.
[[noreturn]] void CollectAndDie(const std::filesystem::path& data, int fd) {
  AssembledGame game(data);
  if (!game.Start() || !UntilTheMap(game)) _exit(3);
  if (!WaitForPostcard(game)) _exit(4);
  const int32_t before = game.Profile()->Coins();
  if (!TapDialogAction(game.player(), "COLLECT")) _exit(5);
  if (!game.player().StepUntil([&] { return game.Profile()->Coins() == before + 250; }, 60 * 10)) _exit(6);
  // The confirmation's answer (a refusal) has come, or a second has passed.
  StepInRealTimeUntil(
      game, [] { return false; }, 1000);
  ChildRuns::Report(fd, PresentState{before, game.Profile()->Coins()});
  ChildRuns::Die();
}

TEST(AssembledPostcards, APresentKilledBetweenItsCreditAndItsConfirmationIsPaidOnce) {
  TillbrookTest::StandInServer standIn;
  Platform::Testing::TempDir dir;
  const auto data = dir.path() / "data";
  {
    AssembledGame game(data);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(ToTheMap(game));
  }
  PlaceSpringPresent(standIn.server);
  // The server fails the confirmation: it keeps listing the present.
  standIn.server.InjectFault("takePresent", GameServerStandIn::Fault(GameServerStandIn::FaultKind::Status, 500), 1);
  std::vector<PresentState> states;
  int status = 0;
  ASSERT_TRUE(ChildRuns::RunChild<PresentState>([&](int fd) { CollectAndDie(data, fd); }, states, status));
  ASSERT_EQ(states.size(), 1u) << status;
  ASSERT_TRUE(ChildRuns::KilledBySigkill(status)) << status;
  EXPECT_EQ(states[0].coinsAfter, states[0].coinsBefore + 250);
  EXPECT_EQ(standIn.server.Confirmations(kPresent), 0);

  AssembledGame game(data);
  ASSERT_TRUE(game.Start());
  const int32_t kept = game.Profile()->Coins();
  EXPECT_EQ(kept, states[0].coinsAfter);
  ASSERT_TRUE(UntilTheMap(game));
  // Still listed by the server: confirmed again, never shown or paid again.
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return standIn.server.Confirmations(kPresent) == 1; }));
  EXPECT_FALSE(PostcardShows(game));
  EXPECT_NE(game.StoredProfile()["acceptedAdminMessages"].dump().find(kPresent), std::string::npos);
}

}  // namespace
}  // namespace Tillbrook::Game
