// The vegetables in the game as it ships, in the window: with the clock moved into a run of the
// packaged calendar, the map's slot shows the run's badge, which lets the drops onto the deck's
// cards; a won round's drops are in the stored profile as the win is decided, and a game stopped
// before the map keeps them, once. A tap on the badge opens the garden: its first opening gives the
// free drops, the pour button pours (the main vegetable grows a stage, whose reward is presented and
// collected by a tap, and the beds grow carrots), a tap on a ripe carrot harvests it; started again,
// the garden and what it paid are as they were.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/AppManager.h"
#include "core/SceneLockManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/BonusPopUps.h"
#include "events/vegetables/VegetablesGame.h"
#include "events/vegetables/VegetablesLevelEnd.h"
#include "events/vegetables/VegetablesManager.h"
#include "events/vegetables/VegetablesViews.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/UnusedCardsReward.h"
#include "round/hud/LevelEndDialogs.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "src/app/TournamentRuns.h"
#include "tutorial/Tips.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

std::shared_ptr<VegetablesManager> Vegetables() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<VegetablesManager>(modules.front()->ManagerOfType("Vegetables"))
                             : nullptr;
}

// A tap as a player makes it, apart on the wall clock from the one before (the tap guard drops one
// that follows too soon).
bool TapApart(GamePlayer& player, const std::string& action) {
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  return TillbrookTest::TapDialogAction(player, action);
}

VegetablesDialog* Garden(GamePlayer& player) { return dynamic_cast<VegetablesDialog*>(player.TopDialog()); }

// A player past the first round with forty played levels, the clock in a later run of the garden,
// the run ticked in and on, its first round won (`session` is that round's) and the map's start
// dialogs answered.
testing::AssertionResult IntoAGardenRun(AssembledGame& game, TillbrookTest::ClockGuard& clock,
                                        std::shared_ptr<GameSessionModel>& session) {
  if (auto past = game.StartPastTheFirstRound(5); !past) return past;
  game.Profile()->SetPlayedLevelsAmount(40);
  if (!TillbrookTest::ClockIntoALaterRun(clock, *game.Profile(), LiveOpsEventType::Vegetables))
    return testing::AssertionFailure() << "no later run of the garden in the calendar";
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  if (!Vegetables() || !Vegetables()->IsCurrentMetaGameEventActive())
    return testing::AssertionFailure() << "the garden's run is not on";
  if (!game.PlayAndWinTheNextRound(session)) return testing::AssertionFailure() << "the run's first round was not won";
  if (!game.AnswerStartDialogs()) return testing::AssertionFailure() << "the map's start dialogs did not end";
  return testing::AssertionSuccess();
}

TEST(AssembledVegetables, DropsFromARealRoundArePouredGrowAStageAndACarrotThatIsHarvestedPaidOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(IntoAGardenRun(game, clock, session));
  // The player of the game running now (a restart makes a new one).
  auto player = [&]() -> GamePlayer& { return game.player(); };
  auto stored = [&] { return game.StoredProfile().at("VegetablesUserData"); };
  EXPECT_EQ(stored().at("wasStarted"), true);
  EXPECT_EQ(stored().at("introShowed"), true) << "the run's welcome was the garden, closed";
  auto* slot = GUILevelMapHUD::BadgeSlot<VegetablesBadgeContainer>(player().Map()->hud(), VegetablesBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->VegetablesBadge(), nullptr) << "the run's badge is on the map";
  EXPECT_EQ(stored().at("gameManagerAvailable"), true);
  EXPECT_TRUE(game.SaveWindow("window_vegetables_map.png"));

  // A round of the run: its deck's cards carry the drops.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player().Round();
  ASSERT_NE(round, nullptr);
  auto part = std::dynamic_pointer_cast<VegetablesGameManager>(Vegetables()->GameManager());
  ASSERT_NE(part, nullptr) << "the round made the vegetables' part";
  const auto& items = part->ItemsManager()->ItemsMap();
  ASSERT_FALSE(items.empty()) << "drops lie on the deck's cards";
  for (const auto& card : round->cardStorage()->GetCards(TypesOfCardPlaces::DECK))
    if (card && part->IsSameLiveopsCard(*card)) {
      EXPECT_EQ(part->GetNumberItemsFromCard(card->Model().get()), 20);
    }
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_vegetables_round.png"));

  // Won with the deck's cards unused (through the developer panel, which books the win at once);
  // the game is stopped before the map comes.
  const int32_t heldBefore = game.Profile()->VegetablesUserData->currentCollectedCurrency;
  const int32_t haul = part->CollectedItems();
  ASSERT_GT(haul, 0);
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(stored().at("currentCollectedCurrency"), heldBefore + haul) << "the drops are written with the win";
  game.Stop();

  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(Vegetables() && Vegetables()->IsCurrentMetaGameEventActive());
  EXPECT_EQ(stored().at("currentCollectedCurrency"), heldBefore + haul) << "paid once";

  // The badge's tap opens the garden; its first opening gives the free drops. (The harvest's
  // lesson, when it waits, is answered first: it holds the map's other taps.)
  if (Platform::Button* harvest = player().HarvestLessonButton()) {
    ASSERT_TRUE(player().TapButton(*harvest));
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  slot = GUILevelMapHUD::BadgeSlot<VegetablesBadgeContainer>(player().Map()->hud(), VegetablesBadgeContainer::kSlotName);
  ASSERT_TRUE(slot && slot->VegetablesBadge());
  auto* badgeButton = slot->VegetablesBadge()->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(badgeButton, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // The last dialog's shadow fades out before the map takes taps again.
  player().Step(60);
  ASSERT_TRUE(player().TapButton(*badgeButton));
  ASSERT_TRUE(player().StepUntil([&] { return Garden(player()) != nullptr; }, 60 * 10)) << "the garden opens";
  player().Step(90);
  const int32_t free = Vegetables()->Config()->freeInitialDropsAmount;
  EXPECT_EQ(stored().at("freeDropsClaimed"), true);
  EXPECT_EQ(stored().at("currentCollectedCurrency"), heldBefore + haul + free);
  EXPECT_EQ(Garden(player())->DropsText(), std::to_string(heldBefore + haul + free));
  EXPECT_TRUE(game.SaveWindow("window_vegetables_garden.png"));
  EXPECT_FALSE(Garden(player())->MainVegetable()->BodyShown()) << "nothing poured yet: the bed waits for its seed";
  // A pour before the hint is read (no tutorial pour): the vegetable it grew shows in its bed.
  ASSERT_TRUE(TapApart(player(), "APPLY"));
  player().Step(60);
  EXPECT_EQ(stored().at("pouredDrops"), Vegetables()->Config()->dropsPerPour);
  EXPECT_TRUE(Garden(player())->MainVegetable()->BodyShown()) << "the poured vegetable is drawn at its first stage";
  // The hint of the free drops is read; the tutorial's pour comes next.
  ASSERT_TRUE(TapApart(player(), "HINT"));
  player().Step(10);

  // Pours until the main vegetable reaches its first stage: its reward is presented and collected.
  const auto& firstStage = Vegetables()->Config()->TierStages(0).Item(1);
  const int32_t coinsBefore = game.Profile()->coins;
  int pours = 1;
  while (Vegetables()->GameplayController().CurrentStage() < 1 && pours < 40) {
    ASSERT_TRUE(TapApart(player(), "APPLY")) << "pour " << pours;
    player().Step(20);
    ++pours;
  }
  ASSERT_EQ(Vegetables()->GameplayController().CurrentStage(), 1);
  EXPECT_EQ(stored().at("pouredDrops"), pours * Vegetables()->Config()->dropsPerPour);
  EXPECT_EQ(stored().at("currentCollectedPoints"), pours * Vegetables()->Config()->dropsPerPour) << "a pour's contest points";
  ASSERT_TRUE(player().StepUntil([&] { return Garden(player()) && Garden(player())->StageRewardShown(); }, 60 * 5));
  EXPECT_TRUE(game.SaveWindow("window_vegetables_stage.png"));
  ASSERT_TRUE(TapApart(player(), "COLLECT_2"));
  player().Step(60);
  int32_t stageCoins = 0;
  for (const auto& r : firstStage.rewardDatas)
    if (r.RewardType == RewardTypes::coins) stageCoins += r.Count;
  EXPECT_GE(game.Profile()->coins - coinsBefore, stageCoins > 0 ? 1 : 0) << "the stage's reward is granted";
  EXPECT_EQ(stored().at("rewardClaimedStages").back(), 1);
  EXPECT_FALSE(Garden(player())->StageRewardShown());

  // A carrot: poured until a bed is ripe, then tapped.
  auto ripeBed = [&]() -> int32_t {
    const auto& beds = game.Profile()->VegetablesUserData->secondaryVegetablesState;
    for (size_t i = 0; i < beds.size(); ++i)
      if (beds[i].IsFullyGrown()) return static_cast<int32_t>(i);
    return -1;
  };
  for (int i = 0; i < 8 && ripeBed() < 0 && Vegetables()->GameplayController().HasDropsForPour(); ++i) {
    if (Garden(player())->StageRewardShown()) {
      ASSERT_TRUE(TapApart(player(), "COLLECT_2"));
    }
    ASSERT_TRUE(TapApart(player(), "APPLY"));
    player().Step(20);
  }
  player().Step(90);
  if (Garden(player())->StageRewardShown()) {
    ASSERT_TRUE(TapApart(player(), "COLLECT_2"));
    player().Step(60);
  }
  const int32_t bed = ripeBed();
  ASSERT_GE(bed, 0) << "a carrot ripened";
  const int32_t coinsBeforeHarvest = game.Profile()->coins;
  const auto* bedView = Garden(player())->Field()->Bed(bed);
  ASSERT_NE(bedView, nullptr);
  auto* bedButton = bedView->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(bedButton, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_TRUE(player().TapButton(*bedButton));
  player().Step(30);
  EXPECT_EQ(game.Profile()->VegetablesUserData->secondaryVegetablesState.at(static_cast<size_t>(bed)).growState, 0)
      << "the carrot is harvested";
  EXPECT_EQ(Garden(player())->Field()->Bed(bed)->Harvests(), 1) << "and its harvest shown";
  const int32_t coinsAfterHarvest = game.Profile()->coins;
  EXPECT_GE(coinsAfterHarvest, coinsBeforeHarvest);
  EXPECT_TRUE(game.SaveWindow("window_vegetables_harvest.png"));
  const nlohmann::json garden = stored();
  ASSERT_TRUE(TapApart(player(), "CLOSE"));
  player().Step(60);

  // Started again: the garden and what it paid are as they were.
  game.Stop();
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(stored().at("pouredDrops"), garden.at("pouredDrops"));
  EXPECT_EQ(stored().at("currentCollectedCurrency"), garden.at("currentCollectedCurrency"));
  EXPECT_EQ(stored().at("secondaryVegetablesState"), garden.at("secondaryVegetablesState"));
  EXPECT_EQ(stored().at("rewardClaimedStages"), garden.at("rewardClaimedStages"));
  EXPECT_FALSE(Vegetables()->HasPendingRewards());
}

// A won level of the run played to its finale with the deck's cards left: the first such win shows
// the game's hint at the cards plate, and the finale waits until it is touched away; each left card
// shows its drops under its coins as it is paid; the win dialog counts the drops held up by the
// level's. Started again, the drops are there once and the hint is not shown again.
TEST(AssembledVegetables, AWonLevelsLeftCardsShowTheirDropsAfterTheFirstWinsHintAndTheWinDialogCountsThem) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(IntoAGardenRun(game, clock, session));
  auto player = [&]() -> GamePlayer& { return game.player(); };
  ASSERT_TRUE(Vegetables() && Vegetables()->IsCurrentMetaGameEventActive());
  EXPECT_EQ(game.StoredProfile().at("VegetablesUserData").at("introShowed"), true) << "the badge's tip was seen";
  ASSERT_FALSE(Vegetables()->HasKnowledge(Knowledge::VEGETABLES_GAME_HINT));

  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player().Round();
  ASSERT_NE(round, nullptr);
  auto part = std::dynamic_pointer_cast<VegetablesGameManager>(Vegetables()->GameManager());
  ASSERT_NE(part, nullptr);
  const int32_t haul = part->DropsInDeck();
  ASSERT_GT(haul, 0) << "drops lie on the deck's cards";
  const int32_t heldBefore = game.Profile()->VegetablesUserData->currentCollectedCurrency;
  std::vector<RewardForUnusedCardModel> paid;
  bool finaleQueued = false;
  ActionManager* log = round->actionManager();
  const auto locks = AppManager::GetInheritorsOf<SceneLockManager>();
  ASSERT_EQ(locks.size(), 1u);
  SceneLockManager* lock = locks.front();
  bool lockedForFinale = false;
  const ListenerId queued = log->AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type != FXAction::FINAL_WIN_ANIMATION || finaleQueued) return;
    finaleQueued = true;
    lockedForFinale = lock->IsLockedTouch();
    if (const auto* rewards = a->DataAs<std::vector<RewardForUnusedCardModel>>()) paid = *rewards;
  });

  // The level is won with its deck unused: the hint first, the finale held behind it. The field's
  // last card locks every touch for the finale, as it does when it is played.
  lock->LockTouch();
  round->endGameManager()->FinishGame();
  EXPECT_EQ(game.StoredProfile().at("VegetablesUserData").at("currentCollectedCurrency"), heldBefore + haul)
      << "the drops are written with the win";
  EXPECT_TRUE(Vegetables()->HasKnowledge(Knowledge::VEGETABLES_GAME_HINT)) << "the hint is taught once, as it is queued";
  auto hintShown = [&] {
    for (TipWithHint* tip : round->gameObject().GetComponentsInChildren<TipWithHint>())
      if (tip->gameObject().activeInHierarchy() && tip->gameObject().name() == TipTemplates::kVegetablesGameHint) return true;
    return false;
  };
  ASSERT_TRUE(player().StepUntil(hintShown, 60 * 5)) << "the game's hint shows at the cards plate";
  player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_vegetables_game_hint.png"));
  EXPECT_FALSE(finaleQueued) << "the finale waits for the hint";
  EXPECT_FALSE(lock->IsLockedTouch()) << "the hint takes the player's touch";
  const int32_t deckBefore = static_cast<int32_t>(round->cardStorage()->CopyCards(TypesOfCardPlaces::DECK).size());
  // The touch on the lit deck is the hint's own: no card is drawn under it.
  std::optional<Platform::Vector2> deckAt;
  if (CardPtr top; round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, top)) deckAt = player().ScreenPointOf(*top);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  player().TapAt(deckAt.value_or(Platform::Vector2{20, 20}));
  ASSERT_TRUE(player().StepUntil([&] { return finaleQueued; }, 60 * 5)) << "the touched hint lets the finale go on";
  EXPECT_TRUE(lockedForFinale) << "the finale plays with the touches locked again";
  EXPECT_EQ(static_cast<int32_t>(round->cardStorage()->CopyCards(TypesOfCardPlaces::DECK).size()), deckBefore)
      << "no card is drawn under the hint";
  log->RemoveListenerOfAdding(typeid(FXAction), queued);

  // Each left card with drops carries them in its pop-up's payload, counted on from card to card.
  int32_t shownDrops = 0;
  for (const auto& card : paid)
    for (const auto& entry : card.payload.tournamentPoints) {
      EXPECT_EQ(entry.currencyType, CurrencyTypes::Drops);
      EXPECT_EQ(entry.currency.LastValue, shownDrops);
      shownDrops += entry.currency.GetDiff();
    }
  EXPECT_EQ(shownDrops, haul) << "every drop of the deck is shown over its card";
  // The pop-ups show them under the coins.
  std::string firstDrops;
  for (const auto& card : paid)
    if (!card.payload.tournamentPoints.empty() && firstDrops.empty())
      firstDrops = "+" + std::to_string(card.payload.tournamentPoints.front().currency.GetDiff());
  bool elementShown = false;
  auto winDialog = [&] { return dynamic_cast<RadevoGameWinDialog*>(player().TopDialog()); };
  ASSERT_TRUE(player().StepUntil(
      [&] {
        for (PopUpElement* e : round->gameObject().GetComponentsInChildren<PopUpElement>())
          if (!elementShown && e->gameObject().activeInHierarchy() && e->text.get() && e->text.get()->text() == firstDrops) {
            elementShown = true;
            game.SaveWindow("window_vegetables_finale.png");
          }
        return winDialog() != nullptr;
      },
      60 * 30))
      << "the win dialog comes";
  EXPECT_TRUE(elementShown) << "a left card's pop-up shows its drops";

  // The win dialog's drops counter: from the drops held before the level to those held now.
  const VegetablesLevelEndCounter* counter = nullptr;
  for (const auto& b : winDialog()->badges())
    if (auto* c = dynamic_cast<const VegetablesLevelEndCounter*>(b.get())) counter = c;
  ASSERT_NE(counter, nullptr) << "the win dialog counts the level's drops";
  EXPECT_EQ(counter->GainText().rfind("+" + std::to_string(haul), 0), 0u) << counter->GainText();
  ASSERT_TRUE(player().StepUntil([&] { return counter->ShownBalance() == heldBefore + haul; }, 60 * 5));
  player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_vegetables_win.png"));
  ASSERT_TRUE(TapApart(player(), "COLLECT"));
  ASSERT_TRUE(player().StepUntil([&] { return player().Round() != round; }, 60 * 10)) << "the round is left";
  EXPECT_EQ(game.Profile()->VegetablesUserData->currentCollectedCurrency, heldBefore + haul) << "paid once";

  game.Stop();
  ASSERT_TRUE(game.Start(5));
  EXPECT_EQ(game.StoredProfile().at("VegetablesUserData").at("currentCollectedCurrency"), heldBefore + haul);
  EXPECT_TRUE(Vegetables()->HasKnowledge(Knowledge::VEGETABLES_GAME_HINT)) << "the hint is not shown again";
}

// The run's time runs out while the garden is open: its buttons lock, the player is told the season
// is over, and the answer closes the dialog; the screen never stays without input.
TEST(AssembledVegetables, ARunThatEndsWhileTheGardenIsOpenLetsThePlayerOut) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(IntoAGardenRun(game, clock, session));
  auto player = [&]() -> GamePlayer& { return game.player(); };
  const auto event = Vegetables();
  ASSERT_TRUE(event && event->IsCurrentMetaGameEventActive());
  auto* slot = GUILevelMapHUD::BadgeSlot<VegetablesBadgeContainer>(player().Map()->hud(), VegetablesBadgeContainer::kSlotName);
  ASSERT_TRUE(slot && slot->VegetablesBadge());
  player().Step(60);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_TRUE(player().TapButton(*slot->VegetablesBadge()->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(player().StepUntil([&] { return Garden(player()) != nullptr; }, 60 * 10));
  player().Step(30);
  EXPECT_FALSE(Garden(player())->EndOfRunShown());

  // A second before the run's end, then past it.
  clock.clock->shiftSeconds += event->GetCurrentMetaGameEventTimer() + 1;
  ASSERT_TRUE(player().StepUntil([&] { return Garden(player()) && Garden(player())->EndOfRunShown(); }, 60 * 5))
      << "the end of the season is told";
  EXPECT_TRUE(Garden(player())->IsTimeOver());
  EXPECT_TRUE(Garden(player())->ButtonsLocked()) << "no pour after the run";
  EXPECT_FALSE(TillbrookTest::TapDialogAction(player(), "APPLY"));
  ASSERT_TRUE(TapApart(player(), "YES"));
  ASSERT_TRUE(player().StepUntil([&] { return Garden(player()) == nullptr; }, 60 * 5)) << "the answer closes the garden";
  EXPECT_EQ(game.StoredProfile().at("VegetablesUserData").at("isCompleted"), true);
}

#endif

}  // namespace
