// The invite event in the game as tillbrook starts it, against the stand-in game server over real
// HTTP: the server's referral key makes the event run, the invite shares the player's own link
// through the share sheet, and a friend registered under the key opens the chest of the first
// stage on the next map opening.
#include <gtest/gtest.h>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "StandInServer.h"
#include "app/AppManager.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "events/viral/ViralDialogs.h"
#include "events/viral/ViralEvent.h"
#include "liveops/LiveOpsManager.h"
#include "platform/services/ShareSheet.h"
#include "server/standin/GameServerStandIn.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::StepInRealTimeUntil;

std::shared_ptr<ViralManager> Viral() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  const auto events = modules.front()->GetManagersOfType<ViralManager>(false);
  return events.empty() ? nullptr : events.front();
}

bool ToTheMap(AssembledGame& game) {
  if (!game.player().Map() && !game.PlayRoundToItsEnd()) return false;
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

TEST(AssembledInvite, TheServersKeyRunsTheEventWhoseInviteSharesThePlayersLinkAndAFriendOpensAChest) {
  TillbrookTest::StandInServer standIn;
  standIn.server.SetSummary({{"actions",
                              {{{"action", "ClientVersions"},
                                {"data", {{"minVersion", "0.0.1"}, {"inviteUrl", "https://tillbrook.example/i/{0}"}}}}}}});
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(ToTheMap(game));
  auto viral = Viral();
  ASSERT_NE(viral, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return viral->IsCurrentMetaGameEventActive(); }));
  const std::string key = game.Profile()->ViralData->ReferralKey;
  EXPECT_EQ(standIn.server.ReferralKeyOfToken(Preferences::GetString("Token")), key);
  EXPECT_EQ(game.StoredProfile()["ViralData"]["ReferralKey"], key);

  viral->Inviter()->Share();
  auto share = std::dynamic_pointer_cast<Platform::Share::ShareSheetStandIn>(ViralServices::Default().share);
  ASSERT_NE(share, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return !share->shared().empty(); }, 60));
  EXPECT_NE(share->shared().front().find("https://tillbrook.example/i/" + key), std::string::npos) << share->shared().front();
  EXPECT_EQ(game.StoredProfile()["ViralData"]["InvitationAmount"], 1);

  // A friend registers under the key on another device; the next start asks the count, and the
  // map shows the event's dialog, whose chest pays the first stage.
  EXPECT_FALSE(viral->NeedToShowDialog());
  standIn.server.AddFriend(key, "a-friend");
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  viral = Viral();
  ASSERT_NE(viral, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return viral->Inviter()->GetPendingFiendsAmount() == 1; }));
  BaseDialog* dialog = nullptr;
  StepInRealTimeUntil(
      game,
      [&] {
        BaseDialog* d = game.player().TopDialog();
        if (!d) {
          if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
          return false;
        }
        if (!d->IsStarted() || d->IsAppearing()) return false;
        if (d->ClassName() == ViralDialog::kClassName) return (dialog = d) != nullptr;
        if (Platform::Button* b = GamePlayer::GoingOnButton(*d)) game.player().TapButton(*b);
        return false;
      },
      15000);
  ASSERT_NE(dialog, nullptr);
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "OpenRewardDialog"));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.Profile()->ViralData->FriendsAmount == 1; }, 60 * 5));
  EXPECT_GT(game.Profile()->Coins(), coins);
  EXPECT_EQ(game.StoredProfile()["ViralData"]["FriendsAmount"], 1);
  EXPECT_FALSE(viral->NeedToShowDialog());
}

}  // namespace
}  // namespace Tillbrook::Game
