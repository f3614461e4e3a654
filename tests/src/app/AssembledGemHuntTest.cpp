// The gem hunt in the game as it ships: with the clock moved into a run of the packaged calendar, the
// map's slot shows the run's badge, which lets its gems onto the cards; the next round has gems on
// its cards, a tap that plays a gem card collects its gems, an undo gives them back, and the won
// round's haul is in the stored profile as the win is decided, so a game killed before the map
// keeps it; started again, the haul is still there for the leaderboard and the win streak has
// risen. A run whose skin counts moves opens with the gem hunt's own first level, its gem chest
// throwing the gems onto the cards and the counter's tip (once); the moves count the face-up gem
// cards down and an undo gives the move back. Late in a run the level start's badge offers the
// double gems, which lead to the market; bought during a level they double its gems and its haul.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/AppManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/market/MarketDialog.h"
#include "economy/purchases/MarketManager.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/fireworks/FireworksMechanicModel.h"
#include "events/gemhunt/GemHuntLevelDialogs.h"
#include "events/gemhunt/GemHuntManager.h"
#include "events/gemhunt/GemHuntViews.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/AdminModuleLiveopsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/GemHuntRuns.h"
#include "src/app/RoundDialogs.h"
#include "src/app/TournamentRuns.h"
#include "tutorial/Tips.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::GemHunt;

#ifdef TILLBROOK_DEV_TOOLS

// The game started, and into a gem hunt run whose badge is on the map.
void IntoARunWithItsBadge(AssembledGame& game, TillbrookTest::ClockGuard& clock, std::shared_ptr<GameSessionModel>& session) {
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  TillbrookTest::IntoAGemHuntRun(game, clock, session);
}

TEST(AssembledGemHunt, GemsOnTheCardsAreCollectedByTapsAndTheWonHaulSurvivesAKillBeforeTheMap) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  IntoARunWithItsBadge(game, clock, session);
  if (HasFatalFailure()) return;
  GamePlayer& player = game.player();
  auto stored = [&] { return game.StoredProfile().at("GemHuntUserData"); };
  EXPECT_EQ(stored().at("wasStarted"), true);
  auto* slot = GUILevelMapHUD::BadgeSlot<GemHuntBadgeContainer>(player.Map()->hud(), GemHuntBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  EXPECT_NE(dynamic_cast<GemHuntTournamentBadge*>(slot->Badge()), nullptr) << "the run's badge is on the map";
  EXPECT_EQ(stored().at("gameManagerAvailable"), true);
  const int32_t streak = game.Profile()->GemHuntUserData->currentMultiplier;

  // The next round carries gems.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
  ASSERT_NE(part, nullptr) << "the round made the gem hunt's part";
  ASSERT_FALSE(part->ItemsManager()->ItemsMap().empty()) << "gems lie on the field's cards";
  EXPECT_EQ(static_cast<int32_t>(part->ItemsManager()->ItemsMap().size()),
            GemHunt()->GetProxyMultipliers().GetNumberCardsPerLevel(streak));

  const CardPtr card = TillbrookTest::DrawUntilAGemCardMayBePlayed(player, *round, *part);
  ASSERT_TRUE(card) << "no gem card came to be played";
  const int32_t gems = part->GetNumberItemsFromCard(card->Model().get());
  ASSERT_GT(gems, 0);
  EXPECT_TRUE(card->extraFeature().IconShown()) << "the card shows its gem";
  EXPECT_EQ(card->extraFeature().ItemAmount(), gems) << "and how many it holds";

  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(part->CollectedItems(), gems);
  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(part->CollectedItems(), 0) << "the undo gives the gems back";
  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  ASSERT_EQ(part->CollectedItems(), gems);

  // The round won (through the developer panel, which books the win at once); the game is killed
  // before the map comes.
  const int32_t pendingBefore = game.Profile()->GemHuntUserData->pendingCollectedPoints;
  const int32_t pointsBefore = game.Profile()->GemHuntUserData->currentCollectedPoints;
  const int32_t haul = part->CollectedItems();
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(stored().at("pendingCollectedPoints"), pendingBefore + haul) << "the haul is written with the win";
  EXPECT_EQ(stored().at("currentMultiplier"), std::min(streak + 1, GemHunt()->GemConfig()->MaxMultiplier));
  game.Stop();

  // Started again over the same data: the haul is kept; the streak has held.
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(GemHunt() && GemHunt()->IsCurrentMetaGameEventActive());
  // The gems wait for the leaderboard dialog (which plays them onto the board), none lost.
  EXPECT_EQ(stored().at("currentCollectedPoints").get<int>() + stored().at("pendingCollectedPoints").get<int>(),
            pointsBefore + pendingBefore + haul);
  EXPECT_EQ(stored().at("currentMultiplier"), std::min(streak + 1, GemHunt()->GemConfig()->MaxMultiplier))
      << "a round that was won is no unfinished round";
}

// The round's gem cards in the table's order.
std::vector<CardPtr> GemCards(RadevoGameScreen& round, const GemHuntGameManager& part) {
  std::vector<CardPtr> out;
  for (const auto& c : round.cardStorage()->GetCards(TypesOfCardPlaces::FIELD))
    if (c && part.IsSameLiveopsCard(*c)) out.push_back(c);
  return out;
}

// A tap as a player makes it, apart on the wall clock from the one before (the tap guard drops one
// that follows too soon).
bool GemHuntTapApart(GamePlayer& player, Platform::Button& button) {
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  return player.TapButton(button);
}

// Plays on from the map until the gem chest of the next round is over its table.
TournamentGemChestDialog* UntilTheGemChest(GamePlayer& player, int maxFrames = 60 * 60) {
  for (int i = 0; i < maxFrames; ++i) {
    if (auto* chest = dynamic_cast<TournamentGemChestDialog*>(player.TopDialog())) return chest;
    if (player.RoundWaitsForPlayer() || player.PlayStep() == GamePlayer::Move::Wait) player.Step();
  }
  return nullptr;
}

TEST(AssembledGemHunt, ARunThatCountsMovesOpensWithItsOwnLevelItsGemChestAndTheCountersTip) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  IntoARunWithItsBadge(game, clock, session);
  if (HasFatalFailure()) return;
  // The run's skin names the move variant, as a run's skin from the server does; read back at the
  // next start.
  game.Profile()->GemHuntUserData->model.skinId = "TurnBased";
  game.Profile()->GemHuntUserData->Notify();
  game.Stop();
  ASSERT_TRUE(game.Start(5));
  GamePlayer& player = game.player();
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(GemHunt() && GemHunt()->IsCurrentMetaGameEventActive());
  ASSERT_EQ(GemHunt()->CurrentGameplayType(), GemHuntGameplayType::TurnBased);
  ASSERT_FALSE(game.Profile()->GetLearningProgressData()->Has(Knowledge::GEM_HUNT_TIMER_INTRODUCE));
  const int32_t playedBefore = game.Profile()->LastPlayedLevelIndex();

  // The chest of the streak's bag comes over the table and throws one gem to each gem card.
  TournamentGemChestDialog* chest = UntilTheGemChest(player);
  ASSERT_NE(chest, nullptr) << "the level opens with the gem chest";
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  auto part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
  ASSERT_NE(part, nullptr);
  auto* items = dynamic_cast<GemHuntTurnBasedGameItemsManager*>(part->Items());
  ASSERT_NE(items, nullptr) << "the move variant's items manager";
  const std::vector<CardPtr> gemCards = GemCards(*round, *part);
  ASSERT_FALSE(gemCards.empty());
  const int32_t streak = GemHunt()->GetCurrentMultiplier();
  EXPECT_EQ(chest->ChestName(), "points_container_" + std::to_string(streak));
  EXPECT_EQ(chest->data().gemCount,
            GemHunt()->GetProxyMultipliers().GetSum(streak) * std::max(1, round->gameSessionModel()->bet));
  auto chestHandle = Platform::SceneObject::HandleOf(chest);
  ASSERT_TRUE(player.StepUntil([&] { return !chestHandle.get() || chestHandle.get()->IsClosed(); }, 60 * 10))
      << "the chest closes by itself";
  EXPECT_EQ(static_cast<size_t>(chestHandle.get() ? chestHandle.get()->FlownGems() : -1), gemCards.size())
      << "one gem to each gem card";

  // The level is the gem hunt's own first level, at the place of the player's next one.
  session = round->gameSessionModel();
  EXPECT_TRUE(session->HasLiveOpsEventFTUE);
  EXPECT_EQ(session->LevelFileName.value_or(""), "gemhunt_tutorial");
  // The first gem card face up shows its moves, and the tip tells them (recorded, saved).
  ASSERT_TRUE(player.StepUntil(
      [&] { return game.Profile()->GetLearningProgressData()->Has(Knowledge::GEM_HUNT_TIMER_INTRODUCE); }, 60 * 10))
      << "the counter's tip";
  const nlohmann::json taught = game.StoredProfile().at("learningProgressData").at("haveGotKnowledge");
  EXPECT_TRUE(std::any_of(taught.begin(), taught.end(),
                          [](const nlohmann::json& k) {
                            return k == static_cast<int>(Knowledge::GEM_HUNT_TIMER_INTRODUCE) || k == "GEM_HUNT_TIMER_INTRODUCE";
                          }))
      << "the tip is recorded in the stored profile as it is posted: " << taught.dump();
  EXPECT_FALSE(GemHunt()->NeedToReplaceLevel()) << "the first level is played once";
  auto tipShows = [&] {
    const auto tips = TillbrookTest::RoundTips(player);
    return std::find(tips.begin(), tips.end(), TipTemplates::kGemHuntTurnCounterHint) != tips.end();
  };
  ASSERT_TRUE(player.StepUntil(tipShows, 60 * 5))
      << "the tip at the first gem card: " << ::testing::PrintToString(TillbrookTest::RoundTips(player));
  player.Step(60);
  // A touch closes it.
  for (int attempt = 0; attempt < 4 && tipShows(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    player.TapAt({270, 480});
    player.StepUntil([&] { return !tipShows(); }, 60 * 2);
  }
  ASSERT_FALSE(tipShows()) << "a touch closes the tip";
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 20));
  std::vector<CardPtr> open;
  for (const auto& c : gemCards)
    if (c->IsOpen() && c->Model()->Unlocked()) open.push_back(c);
  ASSERT_FALSE(open.empty()) << "the first level lays gem cards face up";
  for (const auto& c : open) EXPECT_EQ(c->extraFeature().ItemCounter(), items->MaxCounter()) << "shown with all its moves";

  // A draw from the deck is a move: every face-up gem card loses one; its undo gives it back.
  const size_t deck = round->cardStorage()->GetCards(TypesOfCardPlaces::DECK).size();
  for (int attempt = 0; attempt < 6 && round->cardStorage()->GetCards(TypesOfCardPlaces::DECK).size() == deck; ++attempt) {
    // Another event of the run's world that counts down its items (the slot tournament's) may show
    // its own counter tip now: the player takes it away first.
    if (!TillbrookTest::RoundTips(player).empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      player.TapAt({270, 480});
      player.StepUntil([&] { return TillbrookTest::RoundTips(player).empty(); }, 60 * 2);
      ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
      continue;
    }
    CardPtr deckTop;
    ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    player.TapCard(deckTop);
    ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  }
  ASSERT_LT(round->cardStorage()->GetCards(TypesOfCardPlaces::DECK).size(), deck) << "a card drawn";
  for (const auto& c : open) EXPECT_EQ(items->CounterOf(c->Model().get()), items->MaxCounter() - 1);
  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  for (const auto& c : open) EXPECT_EQ(items->CounterOf(c->Model().get()), items->MaxCounter()) << "the undo gives it back";

  // Won: the next level is the player's own again.
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(game.StoredProfile().at("GemHuntUserData").at("lastCardsWithItemsOnLevelStart"), static_cast<int>(gemCards.size()));
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(game.Profile()->LastPlayedLevelIndex(), playedBefore) << "the event's level does not move the player on";
  EXPECT_FALSE(GemHunt()->NeedToReplaceLevel());
}

// Late in a run the level start's badge offers the double gems; "YES" opens the level start's
// market. Bought there during the next level, they double the gems on its table and its haul.
TEST(AssembledGemHunt, LateInARunTheBadgeOffersTheDoubleGemsWhichDoubleALevelInProgress) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  IntoARunWithItsBadge(game, clock, session);
  if (HasFatalFailure()) return;
  GamePlayer& player = game.player();
  BuffsManager* buffs = AppManager::GetInheritorsOf<BuffsManager>().front();
  EXPECT_FALSE(buffs->IsBuffAllowed(BuffType::DoubleGems)) << "not in the run's first days";
  // Into the run's last day, when the double gems are on offer.
  clock.clock->shiftSeconds += 74 * 3600;
  // The game's trusted clock follows a shift of the hours as the developer panel tells it.
  TimeManager::TimeSkippedEvent().Invoke();
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(GemHunt()->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(buffs->IsBuffAllowed(BuffType::DoubleGems));
  ASSERT_FALSE(buffs->IsBuffActive(BuffType::DoubleGems));

  LevelStartDialog* start = nullptr;
  for (int attempt = 0; attempt < 3 && !start; ++attempt) {
    ASSERT_TRUE(game.AnswerStartDialogs());
    ASSERT_TRUE(player.StepUntil([&] { return player.MapWaitsForPlayer(); }, 60 * 20));
    ASSERT_TRUE(player.TapButton(*player.Map()->playButton()));
    start = dynamic_cast<LevelStartDialog*>(TillbrookTest::WaitForDialog(player, LevelStartDialog::kClassName, 60 * 2));
  }
  ASSERT_NE(start, nullptr);
  player.Step(30);
  DialogButton* badge = nullptr;
  for (const auto& b : start->eventBadgeButtons())
    if (b && b->buttonAction() && b->buttonAction()->GetAction() == GemHuntManager::kBadgeLevelStartName) badge = b.get();
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(player.TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  auto offer = [&] {
    BaseDialog* top = player.TopDialog();
    return top && top->gameObject().name().find(GemHuntManager::DoubleGemsDialogLink()) != std::string::npos &&
           top->IsStarted() && !top->IsAppearing();
  };
  ASSERT_TRUE(player.StepUntil(offer, 60 * 3)) << "the badge offers the double gems";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "YES"));
  ASSERT_TRUE(player.StepUntil([&] { return dynamic_cast<MarketDialog*>(player.TopDialog()) != nullptr; }, 60 * 5))
      << "the offer leads to the market";
  // Left again without a purchase, back to the level start.
  ASSERT_TRUE(player.StepUntil(
      [&] {
        BaseDialog* top = player.TopDialog();
        if (!top || top == start) return true;
        Platform::Button* leave = TillbrookTest::DialogActionButton(*top, "CLOSE");
        if (!leave) leave = TillbrookTest::DialogActionButton(*top, MarketDialogMediator::kCancel);
        if (leave && top->IsStarted() && !top->IsAppearing()) GemHuntTapApart(player, *leave);
        player.Step(20);
        return false;
      },
      60 * 20));

  // The next level with its gems; the double gems bought during it.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  auto part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
  ASSERT_NE(part, nullptr);
  std::vector<int32_t> before;
  for (const auto& [model, gems] : part->ItemsManager()->ItemsMap()) before.push_back(gems);
  ASSERT_FALSE(before.empty());
  MarketManager* market = AppManager::GetInheritorsOf<MarketManager>().front();
  ASSERT_TRUE(market->BuyProduct("winner_pack"));
  ASSERT_TRUE(player.StepUntil(
      [&] {
        if (Platform::Button* buy = player.ShownTestStoreBuyButton()) player.TapButton(*buy);
        return buffs->IsBuffActive(BuffType::DoubleGems);
      },
      60 * 20))
      << "the purchase starts the double gems";
  std::vector<int32_t> after;
  for (const auto& [model, gems] : part->ItemsManager()->ItemsMap()) after.push_back(gems);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i] * 2) << "every gem on the table doubles";
  EXPECT_TRUE(part->Items()->IsBuffApplied());
}

// A seasoned player in a gem hunt run that counts seconds meets the fireworks too (started from the
// developer panel: the packaged calendar puts no fireworks run beside a gem hunt run). Two won levels
// bring two fireworks; at the next level's start they fly, and while they fly the gem cards keep all
// their seconds and no tip of the counters comes; once they are down the seconds count and the
// last-chance tip may come.
TEST(AssembledGemHunt, WhileTheLevelsFireworksFlyTheGemsClockStandsAndTheCountersTipsWait) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  TillbrookTest::IntoAGemHuntRun(game, clock, session, 250);
  if (HasFatalFailure()) return;
  // The run counts seconds; the counter's introduction was taught (its own first level plays
  // without fireworks), the last chance not yet.
  game.Profile()->GemHuntUserData->model.skinId = "TimerBased";
  game.Profile()->GemHuntUserData->Notify();
  game.Profile()->GetLearningProgressData()->KnowledgeWasGot(Knowledge::GEM_HUNT_TIMER_INTRODUCE);
  game.Profile()->Notify();
  game.Stop();
  ASSERT_TRUE(game.Start(5));
  GamePlayer& player = game.player();
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_EQ(GemHunt()->CurrentGameplayType(), GemHuntGameplayType::TimerBased);
  LiveOpsManager* liveOps = AppManager::GetInheritorsOf<LiveOpsManager>().front();
  auto fireworks = std::dynamic_pointer_cast<FireworksManager>(liveOps->ManagerOfType("Fireworks"));
  ASSERT_NE(fireworks, nullptr);
  AdminModuleLiveopsEvent(*fireworks, {}).AdminStartEvent();
  liveOps->Tick();
  ASSERT_TRUE(fireworks->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(GemHunt()->IsCurrentMetaGameEventActive()) << "both runs at once";
  for (int win = 0; win < 2; ++win) {
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  ASSERT_EQ(game.StoredProfile().at("FireworksUserData").at("currentWinStreak"), 2);

  // The next level, frame by frame as a player waits: while its fireworks fly, every gem card keeps
  // its seconds and no tip is on the table.
  int flyingFrames = 0;
  std::shared_ptr<FireworksMechanicModel> model;
  std::shared_ptr<GemHuntGameManager> part;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    RadevoGameScreen* round = player.Round();
    if (round && round->gameSessionModel() != session) {
      if (auto fw = std::dynamic_pointer_cast<FireworksGameManager>(fireworks->GameManager())) model = fw->Model();
      part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
    }
    if (model && part && model->currentFirework > 0 && model->IsFinished()) break;
    if (model && part && !model->IsFinished() && model->FireworksLeft() > 0 && part->Items()) {
      ++flyingFrames;
      for (const auto& [card, gems] : part->Items()->ItemsMap())
        ASSERT_EQ(part->Items()->CounterOf(card), dynamic_cast<GemHuntTurnBasedGameItemsManager*>(part->Items())->MaxCounter())
            << "the clock stands while the fireworks fly (frame " << flyingFrames << ")";
      ASSERT_TRUE(TillbrookTest::RoundTips(player).empty()) << "no tip while the fireworks fly";
    }
    if (player.RoundWaitsForPlayer() || player.PlayStep() == GamePlayer::Move::Wait) player.Step();
  }
  ASSERT_NE(model, nullptr) << "the level has the fireworks";
  ASSERT_NE(part, nullptr) << "and the gem hunt";
  ASSERT_TRUE(model->IsFinished());
  EXPECT_EQ(model->currentFirework, 2) << "both flew";
  EXPECT_GT(flyingFrames, 60) << "the flight lasts past a second of the game's clock";
  ASSERT_FALSE(part->Items()->ItemsMap().empty()) << "gems on the cards";

  // Down: the seconds count on the cards the player sees.
  auto* items = dynamic_cast<GemHuntTurnBasedGameItemsManager*>(part->Items());
  ASSERT_NE(items, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  ASSERT_TRUE(player.StepUntil(
      [&] {
        for (const auto& [card, gems] : items->ItemsMap())
          if (items->CounterOf(card) < items->MaxCounter()) return true;
        return false;
      },
      60 * 5))
      << "a face-up gem card counts its seconds once the fireworks are down";
}

// In the window: the map's badge tells the run, and the next round shows its gems on its cards.
TEST(AssembledGemHunt, InTheWindowTheBadgeAndTheGemsOnTheCardsAreDrawn) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  IntoARunWithItsBadge(game, clock, session);
  if (HasFatalFailure()) return;
  game.player().Step(60);
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_map.png"));
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  game.player().Step(60);
  const auto part = std::dynamic_pointer_cast<GemHuntGameManager>(GemHunt()->GameManager());
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->ItemsManager()->ItemsMap().empty());
  EXPECT_TRUE(game.SaveWindow("window_gem_hunt_round.png"));
}

#endif

}  // namespace
