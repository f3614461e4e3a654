// The player status in the game as it ships: started rounds earn XP that the map's status badge plays
// in, the status dialog replays XP that reaches a level with that level's chest, and a restart
// keeps the level, the rank and what is still pending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "accounts/SocialLoginDialogs.h"
#include "accounts/SyncUserProgressManager.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/status/PlayerStatusManager.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "map/status/PlayerStatusBadge.h"
#include "map/status/PlayerStatusDialog.h"
#include "map/status/PlayerStatusMapFeature.h"
#include "map/status/PlayerStatusXpGain.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "tutorial/Tips.h"
#include "ui/components/Tooltips.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

PlayerStatusManager* Status() {
  const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
  return modules.empty() ? nullptr : modules.front();
}

PlayerStatusBadge* PlayerStatusMapBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map ? map->gameObject().GetComponentInChildren<PlayerStatusBadge>() : nullptr;
}

PlayerStatusDialog* StatusDialog(AssembledGame& game) { return dynamic_cast<PlayerStatusDialog*>(game.player().TopDialog()); }
PlayerStatusInfoDialog* InfoDialog(AssembledGame& game) {
  return dynamic_cast<PlayerStatusInfoDialog*>(game.player().TopDialog());
}

int64_t StoredStatus(AssembledGame& game, const char* field) {
  const auto stored = game.StoredProfile();
  return stored.at("PlayerStatusUserData").at(field).get<int64_t>();
}

// The tip on show over the map or its dialogs, or none.
LightPointer* PlayerStatusShownTip() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (LightPointer* pointer = tip->lightPointer.get(); pointer && tip->gameObject().activeInHierarchy()) return pointer;
  return nullptr;
}

// The first round won through the developer panel; the map back, its start of screen answered.
bool WinTheFirstRound(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  if (!game.PlayUntilANewRoundWaits(nullptr)) return false;
  session = game.player().Round()->gameSessionModel();
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap();
}

// A round started from the map and won through the developer panel; the map back.
bool WinANextRound(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  if (!game.PlayUntilANewRoundWaits(session)) return false;
  session = game.player().Round()->gameSessionModel();
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap();
}

// A new player's game started, its first round won, the map's start dialogs answered and the map at rest.
bool OnTheMapAfterTheFirstRound(AssembledGame& game) {
  std::shared_ptr<GameSessionModel> session;
  if (!game.Start() || !WinTheFirstRound(game, session) || !game.AnswerStartDialogs()) return false;
  game.player().Step(60 * 2);
  return true;
}

TEST(AssembledPlayerStatus, StartedRoundsFillTheBadgeTheDialogPaysTheLevelsChestAndARestartKeepsIt) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinTheFirstRound(game, session));
  EXPECT_EQ(StoredStatus(game, "PendingXp") + StoredStatus(game, "Xp"), 0)
      << "the new player's very first round, started during start-up, earns nothing";
  ASSERT_TRUE(WinANextRound(game, session));
  EXPECT_EQ(StoredStatus(game, "PendingXp") + StoredStatus(game, "Xp"), 10) << "a round started at bet 1 is worth 10 XP";
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60 * 2);
  PlayerStatusBadge* badge = PlayerStatusMapBadge(game);
  ASSERT_NE(badge, nullptr) << "the map's HUD shows the status badge";
  EXPECT_EQ(badge->LevelText(), "0");
  EXPECT_EQ(badge->ProgressText(), "10 / 20") << "the badge played the round's XP in";
  // The player's picture beside the level: the chosen avatar and the name of the cosmetics, no
  // social picture without a login.
  ASSERT_NE(badge->avatar(), nullptr);
  const PlayerAvatarData& avatar = badge->avatar()->data();
  CosmeticManager* chosen = AppManager::GetInheritorsOf<CosmeticManager>().front();
  EXPECT_TRUE(avatar.IsUser);
  EXPECT_EQ(avatar.UserName, chosen->GetUserName());
  EXPECT_EQ(avatar.AvatarLink, chosen->GetUserAvatarLink());
  EXPECT_EQ(avatar.PhotoRectSize, PlayerStatusBadge::kPictureSize);
  EXPECT_TRUE(avatar.SocialId.empty());
  EXPECT_TRUE(badge->avatar()->gameObject().activeInHierarchy());
  EXPECT_EQ(StoredStatus(game, "Xp"), 10) << "what the badge showed is the player's XP";
  EXPECT_EQ(StoredStatus(game, "PendingXp"), 0);

  // The next round's start reaches level 1: back on the map the dialog replays it and opens the level's chest.
  ASSERT_TRUE(WinANextRound(game, session));
  const int32_t coinsBefore = game.Profile()->coins;
  ASSERT_TRUE(game.AnswerUntil([&] {
    PlayerStatusDialog* dialog = StatusDialog(game);
    return dialog && dialog->IsChestShown();
  })) << "the status dialog comes by itself and reaches the level's chest";
  PlayerStatusDialog* dialog = StatusDialog(game);
  EXPECT_EQ(dialog->HeaderText().rfind("Sprout", 0), 0u) << dialog->HeaderText();
  EXPECT_EQ(StoredStatus(game, "Xp"), 10) << "nothing moves before the chest is collected";
  EXPECT_FALSE(TillbrookTest::TapDialogAction(game.player(), "CLOSE")) << "no closing while the replay plays";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::CollectBoxReward)));
  EXPECT_EQ(StoredStatus(game, "Xp"), 20) << "the chest and its level's XP are stored together";
  EXPECT_EQ(StoredStatus(game, "PendingXp"), 0);
  EXPECT_GT(game.StoredProfile().at("coins").get<int64_t>(), coinsBefore) << "the chest's coins";
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog->IsPlaying(); }, 60 * 10));
  EXPECT_EQ(dialog->ShownLevel(), 1);
  // The player's card shows the name; its tap opens the profile editor over the dialog, and the
  // name changed there is on the card once the editor is closed.
  CosmeticManager* cosmetics = AppManager::GetInheritorsOf<CosmeticManager>().front();
  EXPECT_EQ(dialog->UserName(), cosmetics->GetUserName());
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::EditProfile)));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), CustomizationDialog::kClassName, 60 * 3), nullptr);
  cosmetics->SetCustomName("Marigold");
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(CustomizationDialogActions::Quit)));
  ASSERT_TRUE(game.player().StepUntil([&] { return StatusDialog(game) == dialog; }, 60 * 3));
  EXPECT_EQ(dialog->UserName(), "Marigold");

  // At rank 0 the big badge explains nothing; the information button opens the ranks' explanation
  // over the dialog, every rank shown alike, and closing it leaves the status dialog.
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::BigRankClicked)));
  game.player().Step(30);
  EXPECT_EQ(StatusDialog(game), dialog) << "no explanation at rank 0";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::OpenInfoDialog)));
  PlayerStatusInfoDialog* info = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (info = InfoDialog(game)) != nullptr && !info->IsAppearing(); }, 60 * 3));
  for (const auto& group : info->ranksCanvasGroups_) EXPECT_FLOAT_EQ(group.get()->alpha(), 1.0f);
  ASSERT_EQ(info->achievedIcons_.size(), 6u) << "the starting rank has its row, first";
  EXPECT_TRUE(info->achievedIcons_[0].get()->activeSelf()) << "a new player holds the starting rank";
  for (size_t j = 1; j < info->achievedIcons_.size(); ++j) EXPECT_FALSE(info->achievedIcons_[j].get()->activeSelf());
  auto* sprout = info->ranksCanvasGroups_[0].get()->gameObject().GetComponentInChildren<Platform::TextLabel>();
  ASSERT_NE(sprout, nullptr);
  EXPECT_EQ(sprout->text(), "Sprout");
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return StatusDialog(game) == dialog; }, 60 * 3));
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(30);
  ASSERT_NE(PlayerStatusMapBadge(game), nullptr);
  EXPECT_EQ(PlayerStatusMapBadge(game)->LevelText(), "1");
  EXPECT_EQ(PlayerStatusMapBadge(game)->ProgressText(), "0 / 25");

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(Status(), nullptr);
  EXPECT_EQ(Status()->CurrentXp(), 20);
  EXPECT_EQ(Status()->CurrentLevel(), 1);
  EXPECT_EQ(Status()->CurrentRank(), 0);
  EXPECT_EQ(game.Profile()->GetGameStatus().at("playerStatusLevel").get<int32_t>(), 1) << "the game status carries the level";
  game.player().Step(30);
  ASSERT_NE(PlayerStatusMapBadge(game), nullptr);
  EXPECT_EQ(PlayerStatusMapBadge(game)->LevelText(), "1") << "a restart keeps the level";
}

TEST(AssembledPlayerStatus, XpForTwoLevelsIsReplayedLevelByLevelWithOneChestEachAndARankChange) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMapAfterTheFirstRound(game));
  PlayerStatusManager* status = Status();
  ASSERT_NE(status, nullptr);
  // XP the events would report, enough for levels 1 to 5 (level 5 opens the second rank), and some.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(status->AddPendingXp("adventureBoxMedium"));
  const int32_t pending = status->PendingXp();
  ASSERT_EQ(pending, 180);
  PlayerStatusBadge* badge = PlayerStatusMapBadge(game);
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(game.AnswerUntil([&] { return StatusDialog(game) != nullptr; }, {}, 60 * 5)) << "a tap on the badge opens it";
  PlayerStatusDialog* dialog = StatusDialog(game);
  int chests = 0;
  std::vector<int64_t> xpAfterEachChest;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        // The intro's tips, touched away as they come.
        if (game.TouchTheShownTip()) return false;
        if (dialog->IsChestShown() &&
            TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::CollectBoxReward))) {
          ++chests;
          xpAfterEachChest.push_back(StoredStatus(game, "Xp"));
        }
        return !dialog->IsPlaying();
      },
      60 * 60));
  // Levels cost 20, 45, 75, 110, 150 XP in total: 180 XP pass five levels.
  EXPECT_EQ(chests, 5) << "one chest per level crossed";
  EXPECT_EQ(xpAfterEachChest, (std::vector<int64_t>{20, 45, 75, 110, 150}));
  EXPECT_EQ(status->CurrentXp(), 180) << "the rest after the last level moved when its gauge played";
  EXPECT_EQ(status->PendingXp(), 0);
  EXPECT_EQ(status->CurrentLevel(), 5);
  EXPECT_EQ(status->CurrentRank(), 1);
  EXPECT_EQ(dialog->HeaderText(), "Seedling") << "the new rank's first level has no numeral";
  EXPECT_EQ(dialog->ShownBadgeRank(), 1) << "the badges changed to the new rank";
  ASSERT_FALSE(dialog->cards().empty());
  EXPECT_EQ(dialog->cards().front().Index, 5) << "the strip shows the new rank's levels";
  EXPECT_TRUE(dialog->cards().front().IsAchieved);
  EXPECT_TRUE(dialog->cards()[1].IsProgress);

  // From the first rank on the big badge opens the ranks' explanation, the player's row marked.
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::BigRankClicked)));
  PlayerStatusInfoDialog* info = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (info = InfoDialog(game)) != nullptr && !info->IsAppearing(); }, 60 * 3));
  ASSERT_EQ(info->achievedIcons_.size(), 6u) << "a row for each rank, the starting one first";
  EXPECT_FALSE(info->achievedIcons_[0].get()->activeSelf());
  EXPECT_TRUE(info->achievedIcons_[1].get()->activeSelf());
  EXPECT_FALSE(info->achievedIcons_[2].get()->activeSelf());
  EXPECT_FLOAT_EQ(info->ranksCanvasGroups_[1].get()->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(info->ranksCanvasGroups_[2].get()->alpha(), PlayerStatusInfoDialog::kNotReachedAlpha);
  // A tap on a row tells where its rank starts.
  ASSERT_EQ(info->_tooltips.size(), 6u);
  auto* thirdRow = info->ranksCanvasGroups_[2].get()->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(thirdRow, nullptr);
  game.player().Step(10);
  ASSERT_TRUE(game.player().TapButton(*thirdRow));
  ASSERT_TRUE(game.player().StepUntil([&] { return info->_tooltips[2].get()->IsShowing(); }, 60));
  EXPECT_EQ(info->_tooltips[2].get()->text_.get()->text(), "Gardener: from level 10");
  EXPECT_FALSE(info->_tooltips[1].get()->gameObject().activeSelf());
  game.player().Step(30);
  ASSERT_NE(TillbrookTest::SaveFrame(game.engine(), "player_status_ranks_info.png"), nullptr);
}

std::vector<std::string> StoredShirts(AssembledGame& game) {
  const auto stored = game.StoredProfile();
  // A player who never earned a back keeps no model of the backs.
  if (!stored.contains("CardShirtsUserData") || !stored.at("CardShirtsUserData").contains("_model")) return {};
  return stored.at("CardShirtsUserData").at("_model").at("unlockedShirts").get<std::vector<std::string>>();
}

// Plays the dialog's replay to its end as a player does: the tips touched away, each chest collected.
// Answers the chests; notes whether a rank reward layer came on the way, and saves the window once
// as the new rank's badge flies to the small one.
int CollectChestsUntilTheReplayEnds(AssembledGame& game, PlayerStatusDialog& dialog, bool& rankLayerSeen, bool& badgeFlew) {
  int chests = 0;
  game.player().StepUntil(
      [&] {
        if (game.TouchTheShownTip()) return false;
        rankLayerSeen = rankLayerSeen || dialog.IsRankRewardShown();
        if (Platform::ClipPlayer* change = dialog.changeRankAnimation_.get();
            !badgeFlew && change && change->IsPlaying(PlayerStatusDialog::CHANGE_SMALL)) {
          badgeFlew = true;
          game.SaveWindow("status_rank_badge_change.png");
        }
        if (dialog.IsChestShown() &&
            TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::CollectBoxReward)))
          ++chests;
        return !dialog.IsPlaying();
      },
      60 * 90);
  return chests;
}

// Level 8 of the status gives a card back: the won round that reaches it brings the rank reward layer
// instead of a chest, titled by the rank, its collect grants the back (owned and put on) and the
// level's coins with the level's XP, once, and a restart keeps the back without showing it again.
TEST(AssembledPlayerStatus, ARoundThatReachesACardBacksLevelShowsTheRankRewardOnceAndARestartKeepsTheBack) {
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game, session));
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60 * 2);
  PlayerStatusManager* status = Status();
  ASSERT_NE(status, nullptr);
  // XP the events would report, 290 in all: levels 1 to 7 (245) and 45 of the 55 to level 8.
  for (const char* key : {"adventureBoxUltra", "adventureBoxUltra", "adventureBoxUltra", "adventureBoxUltra", "adventureBoxUltra",
                          "adventureBoxHard", "adventureBoxEasy"})
    ASSERT_TRUE(status->AddPendingXp(key));
  ASSERT_EQ(status->PendingXp(), 290);
  ASSERT_TRUE(game.player().TapButton(*PlayerStatusMapBadge(game)->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(game.AnswerUntil([&] { return StatusDialog(game) != nullptr; }, {}, 60 * 5));
  PlayerStatusDialog* dialog = StatusDialog(game);
  bool rankLayerSeen = false, badgeFlew = false;
  EXPECT_EQ(CollectChestsUntilTheReplayEnds(game, *dialog, rankLayerSeen, badgeFlew), 7) << "levels 1 to 7 open chests";
  EXPECT_TRUE(badgeFlew) << "level 5 opened a rank: its badge flew from the big badge to the small one";
  EXPECT_FALSE(rankLayerSeen) << "no level before 8 holds a cosmetic";
  EXPECT_EQ(status->CurrentLevel(), 7);
  EXPECT_EQ(dialog->ShownBadgeRank(), 1) << "the badges took the rank that level 5 opened";
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  const std::vector<std::string> shirtsBefore = StoredShirts(game);
  ASSERT_EQ(std::count(shirtsBefore.begin(), shirtsBefore.end(), "meadow"), 0);

  // The next round starts at bet 1 (10 XP): back on the map the dialog comes by itself with the layer.
  ASSERT_TRUE(WinANextRound(game, session));
  PlayerStatusSimpleRewardLayer* layer = nullptr;
  ASSERT_TRUE(game.AnswerUntil([&] {
    PlayerStatusDialog* d = StatusDialog(game);
    layer = d ? d->rankRewardLayer() : nullptr;
    return layer && d->IsRankRewardShown() && layer->collectButton_.get()->gameObject().activeInHierarchy();
  })) << "the level's rewards stand on the rank reward layer, its collect shown once they are revealed";
  dialog = StatusDialog(game);
  EXPECT_FALSE(dialog->IsChestShown()) << "no chest for the level";
  EXPECT_EQ(layer->RankName(), "Seedling reward") << "titled by the rank of level 8";
  EXPECT_TRUE(layer->_regularRewardText.get()->activeSelf());
  EXPECT_FALSE(layer->_lastLevelText.get()->activeSelf());
  std::vector<RewardTypes> shown;
  for (const auto& h : layer->rewardItems_)
    if (RewardViewItem* item = h.get(); item && item->gameObject().activeSelf()) shown.push_back(item->rewardType);
  EXPECT_EQ(shown, (std::vector<RewardTypes>{RewardTypes::coins, RewardTypes::cardShirt})) << "the coins and the card back";
  EXPECT_EQ(StoredStatus(game, "Xp"), 290) << "nothing moves before the collect";
  EXPECT_EQ(StoredShirts(game), shirtsBefore);
  EXPECT_FALSE(TillbrookTest::TapDialogAction(game.player(), "CLOSE")) << "no closing while the layer waits";
  game.SaveWindow("status_rank_reward.png");
  const int64_t coinsBefore = game.StoredProfile().at("coins").get<int64_t>();

  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::CollectRankReward)));
  EXPECT_FALSE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::CollectRankReward)))
      << "a second tap finds no collect";
  EXPECT_EQ(StoredStatus(game, "Xp"), 300) << "the level's XP is stored with its rewards";
  EXPECT_EQ(StoredStatus(game, "PendingXp"), 0);
  const auto stored = game.StoredProfile();
  const auto shirts = StoredShirts(game);
  EXPECT_EQ(std::count(shirts.begin(), shirts.end(), "meadow"), 1) << "the card back is owned";
  EXPECT_EQ(stored.at("CardShirtsUserData").at("_model").at("currentShirtId"), "meadow") << "and put on";
  const int64_t coinsAfter = stored.at("coins").get<int64_t>();
  EXPECT_GT(coinsAfter, coinsBefore) << "the level's coins";
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog->IsPlaying(); }, 60 * 10));
  EXPECT_FALSE(dialog->IsRankRewardShown());
  EXPECT_EQ(dialog->HeaderText(), "Seedling III") << "level 8 is the rank's fourth level";
  EXPECT_EQ(dialog->ShownBadgeRank(), 1) << "no rank change at level 8";
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), coinsAfter) << "granted once";
  game.SaveWindow("status_rank_reward_collected.png");
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.AnswerStartDialogs());

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60);
  EXPECT_EQ(StatusDialog(game), nullptr) << "nothing is left to replay";
  ASSERT_NE(Status(), nullptr);
  EXPECT_EQ(Status()->CurrentLevel(), 8);
  const auto kept = StoredShirts(game);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "meadow"), 1) << "a restart keeps the back, once";
  EXPECT_EQ(StoredStatus(game, "Xp"), 300);
  EXPECT_EQ(StoredStatus(game, "PendingXp"), 0);
}

// XP earned while the map is on show plays into the badge by itself, once a visit: a later gain that
// reaches the next level waits for a tap on the badge, which opens the dialog.
TEST(AssembledPlayerStatus, XpEarnedOnTheMapPlaysIntoTheBadgeOnceAVisit) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMapAfterTheFirstRound(game));
  PlayerStatusManager* status = Status();
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(status->CurrentXp() + status->PendingXp(), 0);
  PlayerStatusBadge* badge = PlayerStatusMapBadge(game);
  ASSERT_NE(badge, nullptr);

  ASSERT_TRUE(status->AddPendingXp("useUndo"));
  ASSERT_TRUE(game.player().StepUntil([&] { return StoredStatus(game, "Xp") == 2; }, 60 * 5)) << "the badge played it in";
  EXPECT_EQ(StoredStatus(game, "PendingXp"), 0);
  EXPECT_EQ(badge->ProgressText(), "2 / 20");
  EXPECT_EQ(StatusDialog(game), nullptr);

  ASSERT_TRUE(status->AddPendingXp("adventureBoxMedium"));
  game.player().Step(60 * 3);
  EXPECT_EQ(StatusDialog(game), nullptr) << "the presenter showed once this visit";
  EXPECT_EQ(StoredStatus(game, "PendingXp"), 20);
  ASSERT_TRUE(game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(game.AnswerUntil([&] { return StatusDialog(game) != nullptr; }, {}, 60 * 5));
}

bool PlayerStatusLearned(AssembledGame& game, Knowledge knowledge) {
  const auto stored = game.StoredProfile();
  for (const auto& k : stored["learningProgressData"]["haveGotKnowledge"])
    if (k.get<int>() == static_cast<int>(knowledge)) return true;
  return false;
}

// The tip on show once it has appeared, by its template; none while another or none shows.
TipWithHint* TipShown(AssembledGame& game, const char* name) {
  TipWithHint* found = nullptr;
  game.player().StepUntil(
      [&] {
        for (TipWithHint* tip : TillbrookTest::MapTips())
          if (tip->gameObject().activeInHierarchy() && tip->gameObject().name() == name && !tip->IsPlaying()) found = tip;
        return found != nullptr;
      },
      60 * 5);
  return found;
}

// The intros. A player who reaches the first level gets the spotlight on the badge before the
// dialog, which then replays the level as ever (the first level opens no rank). A tap on the badge
// asks for the dialog's intro: the tip at the level strip, then the tip at the player's card, with
// only the card to tap. Each is learned by its touch, stored, and not shown again after a restart.
TEST(AssembledPlayerStatus, TheIntrosPointAtTheBadgeThenTheLevelsThenTheCardAndAreLearnedOnce) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(OnTheMapAfterTheFirstRound(game));
  PlayerStatusManager* status = Status();
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->AddPendingXp("adventureBoxMedium"));

  ASSERT_NE(TipShown(game, TipTemplates::kPlayerStatusBadgeHint), nullptr) << "the badge's spotlight comes first";
  EXPECT_EQ(StatusDialog(game), nullptr) << "the dialog waits for the spotlight";
  game.SaveWindow("status_intro_badge.png");
  EXPECT_FALSE(PlayerStatusLearned(game, Knowledge::PLAYER_STATUS_BADGE));
  ASSERT_TRUE(game.TouchTheShownTip());
  ASSERT_TRUE(game.player().StepUntil([&] { return StatusDialog(game) && StatusDialog(game)->IsChestShown(); }, 60 * 10))
      << "then the dialog replays the level";
  EXPECT_TRUE(PlayerStatusLearned(game, Knowledge::PLAYER_STATUS_BADGE));
  EXPECT_EQ(PlayerStatusShownTip(), nullptr) << "reaching a level that opens no rank brings no intro";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::CollectBoxReward)));
  ASSERT_TRUE(game.player().StepUntil([&] { return !StatusDialog(game)->IsPlaying(); }, 60 * 10));
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return StatusDialog(game) == nullptr; }, 60 * 5));

  // The backdrop fades out after the dialog; a tap lands once it has gone.
  game.player().Step(30);
  ASSERT_TRUE(game.player().TapButton(*PlayerStatusMapBadge(game)->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(game.player().StepUntil([&] { return StatusDialog(game) != nullptr; }, 60 * 5));
  PlayerStatusDialog* dialog = StatusDialog(game);
  ASSERT_NE(TipShown(game, TipTemplates::kPlayerStatusRankProgressHint), nullptr) << "after a tap the levels' tip";
  EXPECT_FALSE(status->TappedOnBadge) << "the intro has taken the tap";
  game.SaveWindow("status_intro_levels.png");
  EXPECT_FALSE(TillbrookTest::TapDialogAction(game.player(), "CLOSE")) << "nothing to tap but the tip";
  ASSERT_TRUE(game.TouchTheShownTip());
  ASSERT_NE(TipShown(game, TipTemplates::kEditProfileHint), nullptr) << "then the card's tip";
  EXPECT_TRUE(PlayerStatusLearned(game, Knowledge::PLAYER_STATUS_RANK_PROGRESS));
  game.SaveWindow("status_intro_card.png");
  EXPECT_FALSE(TillbrookTest::TapDialogAction(game.player(), "CLOSE")) << "only the card is to tap while its tip shows";
  ASSERT_TRUE(game.TouchTheShownTip());
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog->IsPlaying(); }, 60 * 5));
  EXPECT_TRUE(PlayerStatusLearned(game, Knowledge::CUSTOMIZATION_EDIT_PROFILE));
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE")) << "the dialog's buttons are back after the tips";
  ASSERT_TRUE(game.AnswerStartDialogs());

  // Learned across a restart: a tap on the badge opens the dialog with no spotlight and no tip.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60);
  ASSERT_NE(PlayerStatusMapBadge(game), nullptr);
  ASSERT_TRUE(game.player().TapButton(*PlayerStatusMapBadge(game)->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(game.player().StepUntil([&] { return StatusDialog(game) != nullptr && !StatusDialog(game)->IsPlaying(); }, 60 * 5));
  game.player().Step(60);
  EXPECT_EQ(PlayerStatusShownTip(), nullptr);

  // A player not logged in to the social network is offered its login from the dialog, which
  // makes way for the login's own question.
  EXPECT_TRUE(StatusDialog(game)->IsConnectShown());
  // An account linked while the dialog is open renames the card at once.
  AppManager::GetInheritorsOf<CosmeticManager>().front()->SetCustomName("Robin");
  AppManager::GetInheritorsOf<SyncUserProgressManager>().front()->OnSocialNetworkHasLinked.Invoke();
  EXPECT_EQ(StatusDialog(game)->UserName(), "Robin");
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), EnumName(PlayerStatusDialogActions::ConnectToFacebook)));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), FBLoginDialog::kClassName, 60 * 3), nullptr);
  EXPECT_EQ(StatusDialog(game), nullptr);
  game.SaveWindow("status_connect.png");
}

// The XP pop-ups on show under an overlay, with their texts.
std::vector<PlayerStatusXpGainFx*> ShownXpGains(Platform::SceneObject* overlay) {
  std::vector<PlayerStatusXpGainFx*> shown;
  if (!overlay) return shown;
  for (auto* fx : overlay->GetComponentsInChildren<PlayerStatusXpGainFx>())
    if (fx->gameObject().activeInHierarchy()) shown.push_back(fx);
  return shown;
}

TEST(AssembledPlayerStatus, EarnedXpPopsUpOverTheRoundsHudAndOverTheMapsWhereThePlayerTappedClearOfTheSides) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinTheFirstRound(game, session));
  // A helper used in a round earns XP (as the helpers report it): its "+3" rises over the round's HUD.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ASSERT_NE(round->hud(), nullptr);
  PlayerStatusManager* status = Status();
  ASSERT_NE(status, nullptr);
  Platform::SceneObject* roundOverlay = round->hud()->Overlay();
  ASSERT_TRUE(status->AddPendingXp("useExtraCards"));
  EXPECT_FALSE(status->IsCheckQueued()) << "no progress check in a round";
  std::vector<PlayerStatusXpGainFx*> inRound;
  game.player().StepUntil([&] { return !(inRound = ShownXpGains(roundOverlay)).empty(); }, 60 * 2);
  ASSERT_EQ(inRound.size(), 1u) << "the gain shows one pop-up";
  EXPECT_EQ(inRound.front()->text(), "+3");
  EXPECT_EQ(inRound.front()->assetType(), "GameHUD") << "from the round HUD's pool";
  ASSERT_TRUE(game.player().StepUntil([&] { return ShownXpGains(roundOverlay).empty(); }, 60 * 3))
      << "the pop-up plays by itself and goes back to its pool";
  session = round->gameSessionModel();
  round->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60 * 2);

  // On the map a gain pops up where the player last tapped, never at the screen's very edge.
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  const int width = game.engine().screenWidth();
  const float margin = std::floor(static_cast<float>(width) * PlayerStatusManager::SAFE_WIDTH_PERCENT);
  game.player().TapAt({2, 700});
  EXPECT_FLOAT_EQ(status->LastTouchPosition().x, margin) << "a tap at the left edge is kept clear of it";
  EXPECT_FLOAT_EQ(status->LastTouchPosition().y, 700);
  PlayerStatusMapFeature* feature = nullptr;
  for (const auto& f : map->features())
    if (auto* s = dynamic_cast<PlayerStatusMapFeature*>(f.get())) feature = s;
  ASSERT_NE(feature, nullptr);
  ASSERT_TRUE(status->AddPendingXp("adventureBoxMedium"));
  std::vector<PlayerStatusXpGainFx*> onMap;
  game.player().StepUntil([&] { return !(onMap = ShownXpGains(feature->overlay())).empty(); }, 60);
  ASSERT_EQ(onMap.size(), 1u);
  EXPECT_EQ(onMap.front()->text(), "+20");
  EXPECT_EQ(onMap.front()->assetType(), PlayerStatusMapFeature::kMainHudAssetType) << "from the main HUD's pool";
  // It rises at the tapped height, its plate whole on the screen at the left side.
  auto* overlayRect = feature->overlay()->GetComponent<Platform::RectTransform>();
  Platform::Vector2 expected;
  ASSERT_TRUE(Platform::RectTransformUtility::ScreenPointToLocalPoint(*overlayRect, {margin, 700}, expected));
  const Platform::RectTransform* popRect = onMap.front()->GetRectTransform();
  EXPECT_NEAR(popRect->anchoredPosition().y, expected.y, 0.5f);
  EXPECT_NEAR(popRect->anchoredPosition().x - popRect->rect().width / 2, overlayRect->rect().x, 0.5f);
  // A tap in the middle places its centre there.
  game.player().TapAt({540, 900});
  ASSERT_TRUE(status->AddPendingXp("adventureBoxMedium"));
  game.player().StepUntil([&] { return ShownXpGains(feature->overlay()).size() == 2; }, 60);
  ASSERT_EQ(ShownXpGains(feature->overlay()).size(), 2u) << "a second gain takes a second pop-up of the pool";
  ASSERT_TRUE(Platform::RectTransformUtility::ScreenPointToLocalPoint(*overlayRect, {540, 900}, expected));
  const Platform::RectTransform* second = ShownXpGains(feature->overlay()).back()->GetRectTransform();
  EXPECT_NEAR(second->anchoredPosition().x, expected.x, 0.5f);
  EXPECT_NEAR(second->anchoredPosition().y, expected.y, 0.5f);
  EXPECT_GE(StoredStatus(game, "PendingXp"), 40) << "the pop-ups move no XP";
}

#endif

}  // namespace
