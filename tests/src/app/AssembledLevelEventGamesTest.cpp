// The fireworks and the chest in the game as it ships. With the clock moved into a fireworks run of
// the packaged calendar, the map introduces the run once with the fireworks' dialog (its badge's
// sign goes out when it is seen); two won levels give two fireworks, which the level-start dialog's
// badge shows; at the next level's start, once the first deck card has turned, they fly to two plain
// field cards over a dimmed table and clear them onto the open deck, and the level reports them;
// undo takes the player's own move back and leaves the fireworks' cards gone; a third win lights the
// third rocket, and the win dialog of the level after shows the three kept. A chest under way
// (new chests are switched off, so the stored profile holds one) hides a key on a plain card; the
// played key card wins it and the key flies to the round's key counter, the won level keeps it in
// the stored profile, and the game started
// again counts it: the pick-a-card dialog opens, the picked card shows the fixed reward and the
// reward is collected; started once more, the chest does not open again. While a chest is out the
// level starter passes over the door-and-key lesson it would otherwise play next.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/chest/ChestEventManager.h"
#include "events/chest/ChestEventViews.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/fireworks/FireworksMechanicsView.h"
#include "events/fireworks/FireworksViews.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/start/GameStarter.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "src/app/SentReports.h"
#include "src/app/TournamentRuns.h"
#include "ui/backgrounds/GameBackgrounds.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::TapDialogAction;
using TillbrookTest::WaitForDialog;

#ifdef TILLBROOK_DEV_TOOLS

LiveOpsManager* LiveOps() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<FireworksManager> Fireworks() {
  LiveOpsManager* l = LiveOps();
  return l ? std::dynamic_pointer_cast<FireworksManager>(l->ManagerOfType("Fireworks")) : nullptr;
}

std::shared_ptr<ChestEventManager> Chest() {
  LiveOpsManager* l = LiveOps();
  return l ? std::dynamic_pointer_cast<ChestEventManager>(l->ManagerOfType("ChestEvent")) : nullptr;
}

Platform::SceneObject* FindNamed(Platform::SceneObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (const auto& child : root.children())
    if (child)
      if (Platform::SceneObject* found = FindNamed(*child, name)) return found;
  return nullptr;
}

// The stored profile holds the knowledge as got.
bool StoredKnows(AssembledGame& game, Knowledge knowledge) {
  const nlohmann::json profile = game.StoredProfile();
  if (!profile.contains("learningProgressData")) return false;
  const nlohmann::json& got = profile.at("learningProgressData").at("haveGotKnowledge");
  return std::any_of(got.begin(), got.end(), [&](const nlohmann::json& k) {
    return k == static_cast<int32_t>(knowledge) || k == std::string(KnowledgeName(knowledge));
  });
}

FireworksEventBadgeContainer* FireworksSlot(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  return hud ? GUILevelMapHUD::BadgeSlot<FireworksEventBadgeContainer>(hud, FireworksEventBadgeContainer::kSlotName) : nullptr;
}

bool HasMechanic(RadevoGameScreen* round, Mechanics kind) {
  const auto session = round ? round->gameSessionModel() : nullptr;
  if (!session || !session->LevelModel) return false;
  for (const auto& m : session->LevelModel->mechanics)
    if (m && m->MechanicsType() == kind) return true;
  return false;
}

// Plays the round as a player who wants `card`: the card when it may be played, else any field
// card that may, else a draw; false when the card never could be played.
bool PlayCardWhenFree(AssembledGame& game, RadevoGameScreen* round, const CardPtr& card) {
  GamePlayer& player = game.player();
  const auto storage = round->cardStorage();
  for (int moves = 0; moves < 120; ++moves) {
    if (!storage->HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD)) return false;
    const auto free = round->unlockedCardManager()->GetAvailableNeighborCardsForHand();
    CardPtr tap;
    for (const auto& c : free)
      if (c && c->IsTouchEnabled() && c->IsActive() && (c == card || !tap)) tap = c;
    const bool theCard = tap == card;
    if (!tap && !storage->TryGetLastCard(TypesOfCardPlaces::DECK, tap)) return false;
    if (!player.TapCard(tap)) return false;
    if (!player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10)) return false;
    if (theCard) return true;
  }
  return false;
}

TEST(AssembledLevelEventGames, FireworksWonByAStreakClearTheirCardsAtTheLevelsStartAndUndoLeavesThemGone) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  GamePlayer& player = game.player();
  EXPECT_FALSE(Fireworks() && Fireworks()->IsCurrentMetaGameEventActive()) << "a new player meets no fireworks";
  // A seasoned player in a run of the packaged calendar.
  game.Profile()->SetPlayedLevelsAmount(250);
  ASSERT_TRUE(TillbrookTest::ClockIntoALaterRun(clock, *game.Profile(), LiveOpsEventType::Fireworks));
  LiveOps()->Tick();
  ASSERT_TRUE(Fireworks() && Fireworks()->IsCurrentMetaGameEventActive());
  // Two won levels, each counted on the map: two fireworks. Back on the map after the first, the run
  // is introduced by the fireworks' dialog, shown by itself.
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  auto mainDialog = [&] { return dynamic_cast<FireworksMainDialog*>(player.TopDialog()); };
  ASSERT_TRUE(game.AnswerUntil([&] { return mainDialog() && !mainDialog()->IsAppearing(); },
                               [](const BaseDialog& d) { return d.ClassName() == FireworksMainDialog::kClassName; }))
      << "the run's introduction never came";
  EXPECT_EQ(mainDialog()->ProgressText(), "1/3");
  EXPECT_EQ(mainDialog()->LitSteps(), 1) << "the won level lit one rocket";
  EXPECT_FALSE(mainDialog()->TimerText().empty()) << "the run's time left is shown";
  ASSERT_NE(FireworksSlot(game), nullptr);
  ASSERT_NE(FireworksSlot(game)->FireworksBadgeView(), nullptr);
  EXPECT_TRUE(FireworksSlot(game)->FireworksBadgeView()->SignShown()) << "the badge calls for the unseen introduction";
  EXPECT_FALSE(StoredKnows(game, Knowledge::FIREWORKS_INTRODUCED));
  EXPECT_TRUE(game.SaveWindow("fireworks_intro.png"));
  ASSERT_TRUE(TapDialogAction(player, "CLOSE"));
  player.Step(60);
  EXPECT_EQ(mainDialog(), nullptr);
  EXPECT_FALSE(FireworksSlot(game)->FireworksBadgeView()->SignShown());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_TRUE(StoredKnows(game, Knowledge::FIREWORKS_INTRODUCED)) << "the introduction, seen, is kept";
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  bool introAgain = false;
  ASSERT_TRUE(game.AnswerStartDialogsUntil([&] {
    introAgain = introAgain || mainDialog() != nullptr;
    return false;
  }) || !introAgain);
  EXPECT_FALSE(introAgain) << "the introduction comes once a run";
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto stored = [&] { return game.StoredProfile().at("FireworksUserData"); };
  ASSERT_EQ(stored().at("currentWinStreak"), 2);
  EXPECT_EQ(stored().at("gameManagerAvailable"), true) << "the run's badge on the map let the fireworks into levels";

  // The next level's start dialog shows the fireworks held.
  BaseDialog* levelStart = nullptr;
  // A tap right after a dialog's is dropped by the tap guard: the player taps again.
  for (int attempt = 0; attempt < 3 && !levelStart; ++attempt) {
    ASSERT_TRUE(game.AnswerStartDialogs());
    ASSERT_TRUE(player.StepUntil([&] { return player.MapWaitsForPlayer(); }, 60 * 20));
    ASSERT_TRUE(player.TapButton(*player.Map()->playButton()));
    levelStart = WaitForDialog(player, LevelStartDialog::kClassName, 60 * 2);
  }
  ASSERT_NE(levelStart, nullptr);
  Platform::SceneObject* startBadge =
      FindNamed(levelStart->gameObject(), std::string("Button_") + FireworksManager::kBadgeLevelStartName);
  ASSERT_NE(startBadge, nullptr) << "the level-start dialog has the fireworks' badge";
  auto* startBadgeText = startBadge->GetComponentInChildren<Platform::TextLabel>();
  ASSERT_NE(startBadgeText, nullptr);
  EXPECT_NE(startBadgeText->text().find("2/3"), std::string::npos) << startBadgeText->text();
  const size_t reportsBefore = TillbrookTest::SentCount("fireworksLevelStart");
  ASSERT_TRUE(TapDialogAction(player, "StartGame"));
  // The fireworks fly once the first deck card has turned, over a dimmed table, and the table waits
  // for the player only when they are done.
  std::shared_ptr<FireworksMechanicModel> model;
  auto flying = [&] {
    RadevoGameScreen* r = player.Round();
    const auto p = Fireworks() ? std::dynamic_pointer_cast<FireworksGameManager>(Fireworks()->GameManager()) : nullptr;
    model = p ? p->Model() : nullptr;
    return r && model && model->HoldsBackgroundFade();
  };
  ASSERT_TRUE(player.StepUntil(flying, 60 * 30)) << "the table never dimmed under the fireworks";
  ASSERT_NE(player.Round()->backgroundManager(), nullptr);
  EXPECT_GE(player.Round()->backgroundManager()->fadeCallerCount(), 1u);
  // The round's fireworks view holds the box, come up with the two fireworks held.
  auto* view = dynamic_cast<FireworksMechanicsView*>(player.Round()->mechanicsManager()->GetView(Mechanics::FIREWORKS));
  ASSERT_NE(view, nullptr) << "the round made the fireworks' view with its other mechanic views";
  player.Step(20);
  ASSERT_NE(view->Box(), nullptr) << "the box came up at the first launch";
  EXPECT_EQ(view->BoxClip(), FireworksMechanicsView::BOX_APPEAR);
  EXPECT_EQ(view->FireworksAmount(), 2);
  ASSERT_EQ(view->Fireworks().size(), 3u);
  EXPECT_FALSE(view->Fireworks()[2].get()->IsVisible()) << "the box shows only the fireworks held";
  EXPECT_TRUE(game.SaveWindow("fireworks_flying.png"));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<FireworksGameManager>(Fireworks()->GameManager());
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->Model(), model) << "the level has the fireworks mechanic";
  EXPECT_TRUE(model->IsFinished());
  EXPECT_FALSE(model->HoldsBackgroundFade()) << "the table is lit again once they are done";
  EXPECT_EQ(round->backgroundManager()->fadeCallerCount(), 0u);
  EXPECT_EQ(TillbrookTest::SentCount("fireworksLevelStart"), reportsBefore + 1) << "the box's coming up is reported once";
  EXPECT_EQ(model->currentFirework, 2);
  EXPECT_EQ(model->FireworksLeft(), 0);
  // Each firework flew on its card's quadrant and burst there; the third never left the box.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(view->Fireworks()[i].get()->LastClip(), FireworksView::EXPLODE) << i;
  EXPECT_EQ(view->Fireworks()[2].get()->LastClip(), "");
  const auto storage = round->cardStorage();
  // The first deck card and the two plain cards the fireworks cleared lie on the open deck.
  const CardList openDeck = storage->GetCards(TypesOfCardPlaces::OPEN_DECK);
  ASSERT_EQ(openDeck.size(), 3u);
  const CardPtr cleared = openDeck.back();
  EXPECT_EQ(cleared->Model()->cardType, CARD_TYPE::REGULAR_CARD);
  EXPECT_EQ(stored().at("currentWinStreak"), 2) << "using the fireworks does not spend them";

  // Undo takes back the player's own draw, never the fireworks' cards.
  // An undo before the player's first move takes nothing back.
  round->undoButton()->OnClick();
  player.Step(30);
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 3u);
  CardPtr deckTop;
  ASSERT_TRUE(storage->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop));
  ASSERT_TRUE(player.TapCard(deckTop));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  ASSERT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 4u);
  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 3u);
  EXPECT_TRUE(storage->HasCardID(cleared->Model()->id, TypesOfCardPlaces::OPEN_DECK)) << "the cleared card stays cleared";
  player.Step(120);  // past the button's guard against double taps
  round->undoButton()->OnClick();
  player.Step(30);
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 3u) << "a second undo does not reach the fireworks";
  EXPECT_TRUE(storage->HasCardID(cleared->Model()->id, TypesOfCardPlaces::OPEN_DECK));

  // Won through the panel, the level lights the third rocket; the next level, played to a win with
  // all three, shows them in the win dialog's badge, kept at three.
  round->endGameManager()->TestEndGame(true, false);
  RadevoGameWinDialog* win = nullptr;
  for (int i = 0; i < 60 * 600 && !win; ++i) {
    win = dynamic_cast<RadevoGameWinDialog*>(player.TopDialog());
    if (!win) player.PlayStep();
  }
  ASSERT_NE(win, nullptr) << "on top: " << (player.TopDialog() ? player.TopDialog()->ClassName() : "nothing");
  player.Step(240);
  FireworksLevelEndBadge* endBadge = nullptr;
  for (const auto& b : win->badges())
    if (auto* f = dynamic_cast<FireworksLevelEndBadge*>(b.get())) endBadge = f;
  ASSERT_NE(endBadge, nullptr) << "the win dialog holds the fireworks' badge";
  EXPECT_EQ(endBadge->Data().prevMultiplier, 3);
  EXPECT_EQ(endBadge->Data().newMultiplier, 3) << "three is the most";
  EXPECT_EQ(endBadge->ShownCount(), 3);
  EXPECT_EQ(endBadge->PlayedClips(), (std::vector<std::string>{"STATE_3", "Appear", "STATE_3"}));
  EXPECT_TRUE(game.SaveWindow("fireworks_win_badge.png"));
  EXPECT_EQ(stored().at("currentWinStreak"), 3);
}

TEST(AssembledLevelEventGames, AKeyWonInALevelOpensTheChestOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  GamePlayer& player = game.player();
  ASSERT_NE(Chest(), nullptr);
  EXPECT_FALSE(Chest()->IsAvailable()) << "new chests are switched off";
  EXPECT_FALSE(Chest()->IsStarted());
  // A chest under way, as a harvest would have brought it.
  ChestEventModel running;
  running.WasShown = true;
  running.StartTime = TimeManager::Now();
  running.EndTime = running.StartTime + 3'600'000;
  game.Profile()->ChestEvent->SaveModel(running);

  // The next level hides the key on a plain card; playing that card wins it.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<ChestEventGameItemsManager>(Chest()->GameManager());
  ASSERT_NE(part, nullptr);
  const CardPtr keyCard = part->TargetCard();
  ASSERT_NE(keyCard, nullptr) << "the key lies on a card";
  EXPECT_EQ(keyCard->Model()->cardType, CARD_TYPE::REGULAR_CARD);
  ASSERT_NE(part->KeyCounter(), nullptr) << "the round shows a key counter while the chest is out";
  EXPECT_EQ(part->KeyCounter()->ShownKeys(), 0);
  EXPECT_TRUE(game.SaveWindow("chest_key_counter.png"));
  ASSERT_TRUE(PlayCardWhenFree(game, round, keyCard)) << "the key card never came to be played";
  ASSERT_TRUE(player.StepUntil([&] { return part->KeyCounter() && part->KeyCounter()->ShownKeys() == 1; }, 60 * 5))
      << "the key never landed on the counter";
  EXPECT_EQ(part->CollectedItems(), 1);
  EXPECT_EQ(part->TargetCard(), nullptr);
  auto stored = [&] { return game.StoredProfile().at("ChestEvent").at("_model"); };
  EXPECT_EQ(stored().at("PendingCollectedKeys"), 0) << "a key of a level not yet won is not the player's";
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(stored().at("PendingCollectedKeys"), 1) << "the won key is written with the win";
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(stored().at("CollectedKeys"), 0) << "a map after a round does not count keys";
  game.Stop();
  // A new process holds no round of the last one (this one keeps its round holder across starts).
  GameStarter::Sessions().Reset();

  // Started again: the map counts the key and the chest opens.
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  auto chestDialog = [&] { return dynamic_cast<ChestEventRewardDialog*>(game.player().TopDialog()); };
  ASSERT_TRUE(game.AnswerUntil([&] { return chestDialog() != nullptr; },
                               [](const BaseDialog& d) { return d.ClassName() == ChestEventRewardDialog::kClassName; }))
      << "the chest's dialog never opened: " << game.StoredProfile().at("ChestEvent").dump();
  EXPECT_EQ(stored().at("CollectedKeys"), 1);
  ASSERT_TRUE(stored().contains("PendingReward") && !stored().at("PendingReward").is_null());
  const ChestRewardData fixed = *Chest()->Model().PendingReward;
  ChestEventRewardDialog* dialog = chestDialog();
  game.player().Step(60);  // the dialog comes up
  auto* card = dialog->_cards[1].get() ? dialog->_cards[1]->GetComponent<Platform::Button>() : nullptr;
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(game.player().TapButton(*card));
  game.player().Step(2);
  EXPECT_EQ(dialog->SelectedCard(), 1);
  EXPECT_EQ(dialog->CardTexts()[1], ChestEventRewardDialog::RewardText(fixed)) << "the picked card shows the fixed reward";
  EXPECT_EQ(stored().at("LastSelectedCardIndex"), 1) << "the pick is kept for a restart";
  ASSERT_TRUE(dialog->IsCollectShown());
  const int32_t coinsBefore = game.StoredProfile().at("coins").get<int32_t>();
  auto* collect = dialog->_buttonCollect.get() ? dialog->_buttonCollect->GetComponent<Platform::Button>() : nullptr;
  ASSERT_NE(collect, nullptr);
  ASSERT_TRUE(game.player().TapButton(*collect));
  game.player().Step(30);
  EXPECT_GT(game.StoredProfile().at("coins").get<int32_t>(), coinsBefore) << "the chest's coins are booked";
  EXPECT_EQ(game.StoredProfile().at("ChestEvent").at("_collectedChests"), 1);
  EXPECT_EQ(stored().at("WasShown"), false) << "the chest is spent";

  // Started once more: no chest opens again.
  game.Stop();
  GameStarter::Sessions().Reset();
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  bool reopened = false;
  game.AnswerUntil([&] {
    reopened = reopened || chestDialog() != nullptr;
    return reopened;
  });
  EXPECT_FALSE(reopened);
  EXPECT_EQ(game.StoredProfile().at("ChestEvent").at("_collectedChests"), 1);
}

TEST(AssembledLevelEventGames, AChestUnderWayPassesOverTheDoorAndKeyLesson) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(5, &session));
  GamePlayer& player = game.player();
  ASSERT_NE(Fireworks(), nullptr);
  const int32_t door = Fireworks()->services().learningLevelOf(Mechanics::DOOR);
  ASSERT_GT(door, 1) << "the packaged levels teach the door";
  // A player who knows the door (else every later door level gives way to its lesson): without a
  // chest the door's level is the next one.
  game.Profile()->GetLearningProgressData()->KnowledgeWasGot(Knowledge::DOOR_MECHANIC);
  game.Profile()->SetLastPlayedLevelIndex(door - 1);
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  session = player.Round()->gameSessionModel();
  ASSERT_TRUE(HasMechanic(player.Round(), Mechanics::DOOR)) << "level " << session->localLevelId;
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  // With a chest under way the starter goes past it.
  ChestEventModel running;
  running.WasShown = true;
  running.StartTime = TimeManager::Now();
  running.EndTime = running.StartTime + 3'600'000;
  game.Profile()->ChestEvent->SaveModel(running);
  game.Profile()->SetLastPlayedLevelIndex(door - 1);
  ASSERT_EQ(Chest()->GetMechanicExceptions(), std::vector<Mechanics>{Mechanics::DOOR});
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  EXPECT_FALSE(HasMechanic(player.Round(), Mechanics::DOOR));
  EXPECT_NE(player.Round()->gameSessionModel()->localLevelId, door);
}

#endif

}  // namespace
