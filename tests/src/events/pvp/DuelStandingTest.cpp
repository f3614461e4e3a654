// The two sides' standing in a duel and its guard: who leads as both tables drop cards and the
// player undoes, which score clip marks each change, the pop-up of a two-card lead, and the connection guard's limit for a lost
// connection and for a pause of the application, on a clock the test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "events/pvp/round/PvPAction.h"
#include "events/pvp/round/PvpConnectionChecker.h"
#include "events/pvp/round/PvpHudWidgets.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

// ---- the scores and the lead ----

class Views : public IPvpScoreViews {
 public:
  std::vector<bool> leaders;  // every switch of the leader's glow (true: the player)
  // No score can be -1, so a view that was never told a score cannot pass for one that shows 0.
  int32_t player = -1, opponent = -1;
  void ShowScore(bool isPlayer, int32_t score) override { (isPlayer ? player : opponent) = score; }
  void ShowLeader(bool playerAhead) override { leaders.push_back(playerAhead); }
};

// The override bodies stay empty because the tests raise the inherited undo event themselves.
class Undo : public IUndoManager {
 public:
  void DetectUndoCardActions() override {}
  void Destroy() override {}
};

// Both tables with the score manager between them. The manager hears of a change only through the
// action log and the undo event, so each helper changes the table first and then announces it.
struct Standing {
  // The cards on each side's field at the start. The helpers take the last card without checking,
  // so a test must not drop more than 8 for one side.
  static constexpr int32_t kCards = 8;
  ActionManager log;
  std::shared_ptr<CardStorage> player = Storage(), opponent = Storage();
  std::shared_ptr<Undo> undo = std::make_shared<Undo>();
  // Used as a stack: an undo takes back the newest drop and announces the very action that was
  // logged for it.
  std::vector<std::pair<CardPtr, BaseAction::ActionPtr>> dropped;  // the player's, newest last
  Views views;
  PvPScoreAnimator animator;
  std::vector<std::string> clips;  // "P:" or "O:" and the clip, in order
  // Declared last and so destroyed first, while the views, the animator and the log it points to
  // still exist.
  PvpScoreManager scores;

  Standing() {
    auto level = std::make_shared<LevelModel>();
    for (int32_t i = 0; i < kCards; ++i) level->cards.push_back(std::make_shared<CardModel>(i + 1));
    log.Start(true);
    // The views and the animator are connected before Prepare, which hands over the tables and the
    // log.
    scores.views = &views;
    animator.play = [this](bool isPlayer, const std::vector<std::string>& stop, const std::string& clip) {
      // A clip first stops its own kind, and the lead's clip the count's as well.
      const std::vector<std::string> stops =
          clip == PvPScoreAnimator::COUNT ? std::vector<std::string>{"Count"} : std::vector<std::string>{"Count", "AheadCount"};
      EXPECT_EQ(stop, stops);
      clips.push_back(std::string(isPlayer ? "P:" : "O:") + clip);
    };
    scores._scoreAnimator = &animator;
    scores.Prepare(player, opponent, std::make_shared<GameSessionModel>(GameType::PvP, level, nullptr), undo, &log);
  }
  static std::shared_ptr<CardStorage> Storage() {
    auto storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
    storage->RegisterCardPlace(TypesOfCardPlaces::FIELD);
    // In spite of its name PopCard puts a card onto the given place, here and in the undo below,
    // and the place is registered before any card goes there.
    for (int32_t i = 0; i < kCards; ++i)
      storage->PopCard(storage->CreateCard(std::make_shared<CardModel>(i + 1), nullptr), TypesOfCardPlaces::FIELD);
    return storage;
  }
  void PlayerDrops() {
    const CardPtr card = player->GetCards(TypesOfCardPlaces::FIELD).back();
    player->RemoveCard(card);
    auto action = std::make_shared<CardAction>(card, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
    dropped.emplace_back(card, action);
    log.AddAction(action);
  }
  // Mirrors the drop: the card is back on the field before the undo is announced. There has to be
  // a drop to take back, as an empty list is not checked.
  void PlayerUndoes() {
    auto [card, action] = dropped.back();
    dropped.pop_back();
    player->PopCard(card, TypesOfCardPlaces::FIELD);
    undo->OnUndoAction.Invoke(action);
  }
  void OpponentDrops() {
    const CardPtr card = opponent->GetCards(TypesOfCardPlaces::FIELD).back();
    opponent->RemoveCard(card);
    // The opponent's drop carries no card, only its type, so its score cannot come from the
    // action's data.
    log.AddAction(std::make_shared<PvPAction>(std::any(), PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD, Priority::MINOR));
  }
  int PopUps(int32_t caseId) const {
    int n = 0;
    for (const auto& a : log.GetAllActions<FXAction>())
      if (a->type == PvpPopUpTypes::PVP_POP_UP && std::any_cast<PvpPopUpData>(a->data).CaseId == caseId) ++n;
    return n;
  }
};

enum class Move { Player, Opponent, Undo };

struct LeadCase {
  const char* name;
  std::vector<Move> moves;
  // Holds switches and not states: a change that leaves the leader as it was adds nothing here.
  std::vector<bool> leaders;       // the leader's glow switches, in order
  int32_t player, opponent;        // the scores after them
  std::vector<std::string> clips;  // the score animator's clips, in order
};

class DuelLead : public ::testing::TestWithParam<LeadCase> {};

// A level score never moves the glow, whichever side reached it. It moves when a side goes ahead
// of the other, through its own drop or through the player's undo.
TEST_P(DuelLead, SwitchesOnlyWhenASideGoesAheadOrAnUndoPutsThePlayerBehind) {
  const LeadCase& c = GetParam();
  Standing s;
  for (Move m : c.moves) {
    if (m == Move::Player) s.PlayerDrops();
    if (m == Move::Opponent) s.OpponentDrops();
    if (m == Move::Undo) s.PlayerUndoes();
  }
  EXPECT_EQ(s.views.leaders, c.leaders);
  EXPECT_EQ(s.scores.PlayerCurrentScore(), c.player);
  EXPECT_EQ(s.scores.OpponentCurrentScore(), c.opponent);
  EXPECT_EQ(s.views.player, c.player) << "the HUD shows the player's score";
  EXPECT_EQ(s.clips, c.clips) << "a side's lead plays the lead's clip, every other change the count's";
}

using M = Move;
// The last case shows all the rules: 1:0 lights the player, 1:1 changes nothing, 1:2 lights the
// opponent, 2:2 changes nothing, 3:2 lights the player again. The first undo gives 2:2 with a
// plain count for the player, the second 1:2, where the opponent gets the lead's clip although it
// was the player who moved.
INSTANTIATE_TEST_SUITE_P(
    Moves, DuelLead,
    ::testing::Values(LeadCase{"PlayerFirst", {M::Player}, {true}, 1, 0, {"P:AheadCount"}},
                      LeadCase{"OpponentDrawsLevelNoSwitch", {M::Player, M::Opponent}, {true}, 1, 1, {"P:AheadCount", "O:Count"}},
                      LeadCase{"OpponentOvertakes",
                               {M::Player, M::Opponent, M::Opponent},
                               {true, false},
                               1,
                               2,
                               {"P:AheadCount", "O:Count", "O:AheadCount"}},
                      LeadCase{"PlayerOvertakesBack",
                               {M::Player, M::Opponent, M::Opponent, M::Player, M::Player},
                               {true, false, true},
                               3,
                               2,
                               {"P:AheadCount", "O:Count", "O:AheadCount", "P:Count", "P:AheadCount"}},
                      LeadCase{"UndoToALevelScoreKeepsTheLead",
                               {M::Player, M::Player, M::Opponent, M::Undo},
                               {true},
                               1,
                               1,
                               {"P:AheadCount", "P:Count", "O:Count", "P:Count"}},
                      LeadCase{"UndoBehindSwitchesBack",
                               {M::Player, M::Opponent, M::Undo},
                               {true, false},
                               0,
                               1,
                               {"P:AheadCount", "O:Count", "O:AheadCount"}},
                      LeadCase{
                          "UndoTwiceBehind",
                          {M::Player, M::Opponent, M::Opponent, M::Player, M::Player, M::Undo, M::Undo},
                          {true, false, true, false},
                          1,
                          2,
                          {"P:AheadCount", "O:Count", "O:AheadCount", "P:Count", "P:AheadCount", "P:Count", "O:AheadCount"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DuelLead, AheadPopUpComesAtExactlyTwoCardsNotAtThree) {
  Standing s;
  s.PlayerDrops();
  // Case 4 is the player's lead of two and case 5 the opponent's; a lead of one brings neither.
  EXPECT_EQ(s.PopUps(4), 0);
  s.PlayerDrops();
  EXPECT_EQ(s.PopUps(4), 1) << "two ahead";
  s.PlayerDrops();
  EXPECT_EQ(s.PopUps(4), 1) << "three ahead: no second pop-up";
  // From 3:0 the opponent goes to 3:5, passing the level score and a lead of one, and only the
  // fifth drop makes it two.
  for (int i = 0; i < 5; ++i) s.OpponentDrops();
  EXPECT_EQ(s.PopUps(5), 1) << "the opponent's two-card lead, once";
}

TEST(DuelLead, TheStatusPopUpNeverCountsANegativeNumberOfCards) {
  // The argument is the player's lead, negative when behind. The sign goes into Ahead, and the
  // text must speak of 3 cards, not of -3.
  const PvpPopUpData behind = PvpScoreManager::StatusPopup(-3);
  EXPECT_FALSE(behind.Ahead);
  EXPECT_EQ(behind.CaseId, 3);
  EXPECT_EQ(behind.Text.find('-'), std::string::npos) << behind.Text;
  EXPECT_TRUE(PvpScoreManager::StatusPopup(0).Ahead);
  // A level score counts as ahead, with a case of its own, so the player is not told of a lead of
  // 0 cards as if behind.
  EXPECT_EQ(PvpScoreManager::StatusPopup(0).CaseId, 1);
  EXPECT_EQ(PvpScoreManager::StatusPopup(2).CaseId, 2);
}

// ---- the connection guard ----

class Finisher : public IPvpFinisher {
 public:
  // Kept so that a test can show the guard did not finish the duel by itself.
  std::vector<PvpFinishGameType> finishes;
  void TryFinishGame(PvpFinishGameType type) override { finishes.push_back(type); }
};

struct Guard {
  // In seconds, the unit of the test's clock as well.
  static constexpr int32_t kLimit = 30;
  ActionManager log;
  std::shared_ptr<Finisher> finisher = std::make_shared<Finisher>();
  Platform::Event<bool> status;
  bool online = true;
  // Only differences are measured, so the starting value has no meaning of its own.
  int64_t now = 1'000'000;
  int stops = 0;
  // Declared last, so it goes first and never outlives the log, the status event or the counters
  // that its callbacks use.
  PvpConnectionChecker checker;

  Guard() {
    log.Start(true);
    PvpConnection connection;
    connection.isOnline = [this] { return online; };
    connection.status = &status;
    checker.Init(
        finisher, [this] { ++stops; }, kLimit, &log, connection, [this] { return now; });
    // Watching begins here and not with Init; the last test turns it off again.
    checker.Activate();
  }
  // The dialogs queued to show, of one mediator class.
  template <class Mediator>
  int Queued() const {
    int n = 0;
    // Reads the whole log, so the count includes dialogs queued earlier and not just the one
    // showing now.
    for (const auto& a : log.GetAllActions<FXAction>())
      if (a->type == FXAction::SHOW_DIALOG)
        if (std::dynamic_pointer_cast<Mediator>(std::any_cast<ShowDialogAnimation::Data>(a->data).mediator)) ++n;
    return n;
  }
};

class DuelPause : public ::testing::TestWithParam<int64_t> {};

TEST_P(DuelPause, OfTheLimitOrLongerEndsTheDuelAndAShorterOneIsForgiven) {
  const int64_t away = GetParam();
  Guard g;
  g.checker.OnApplicationPause(true);
  g.now += away;
  g.checker.OnApplicationPause(false);
  // The limit itself already ends the duel: 29 seconds away are forgiven, 30 are not.
  const bool expired = away >= Guard::kLimit;
  EXPECT_EQ(g.checker.IsPauseExpired(), expired) << away << " s away";
  EXPECT_EQ(g.stops, expired ? 1 : 0);
  EXPECT_EQ(g.Queued<PvpPauseExpiredDialogMediator>(), expired ? 1 : 0);
  // Once expired the guard stops watching: a second pause brings nothing more.
  g.checker.OnApplicationPause(true);
  // Long enough to expire by itself. After a forgiven first pause the one dialog comes from this
  // second pause; after an expired one it is still the first dialog, so the count is 1 for every
  // parameter.
  g.now += 2 * Guard::kLimit;
  g.checker.OnApplicationPause(false);
  EXPECT_EQ(g.Queued<PvpPauseExpiredDialogMediator>(), 1);
}

// Both sides of the limit (29, 30, 31), a pause of no length and one of an hour.
INSTANTIATE_TEST_SUITE_P(Seconds, DuelPause, ::testing::Values(0, Guard::kLimit - 1, Guard::kLimit, Guard::kLimit + 1, 3600));

TEST(DuelConnection, ALostConnectionShowsOneDialogAndStopsTheDuelAtTheLimitNotBefore) {
  Guard g;
  // The flag and the event are set to agree, as the guard is given both ways of learning about the
  // connection.
  g.online = false;
  g.status.Invoke(false);
  EXPECT_TRUE(g.checker.IsShowing());
  g.status.Invoke(false);
  EXPECT_EQ(g.Queued<PvpReconnectionDialogMediator>(), 1) << "one dialog while it shows";
  g.now += Guard::kLimit - 1;
  // The clock alone does nothing; the guard compares the time only when a second is announced.
  TimeManager::SecondPassedEvent().Invoke();
  EXPECT_EQ(g.stops, 0) << "a second before the limit";
  // A pause while the dialog shows is the dialog's to count.
  g.checker.OnApplicationPause(true);
  // Brings the time since the loss to exactly 30. The return from the pause neither expires it nor
  // stops the duel; that is left to the next announced second.
  g.now += 1;
  g.checker.OnApplicationPause(false);
  EXPECT_FALSE(g.checker.IsPauseExpired());
  TimeManager::SecondPassedEvent().Invoke();
  EXPECT_EQ(g.stops, 1) << "at the limit";
  TimeManager::SecondPassedEvent().Invoke();
  // The stop callback must run once only, though the seconds go on being announced while the
  // dialog is open.
  EXPECT_EQ(g.stops, 1) << "once: the guard no longer counts seconds";
  EXPECT_TRUE(g.finisher->finishes.empty()) << "the dialog's OK ends it, as a disconnection";
}

TEST(DuelConnection, NothingIsGuardedBeforeTheDuelBeginsOrAfterItsGuardGoes) {
  Guard g;
  // The constructor has already activated the guard, so this returns it to the state in which it
  // watches nothing.
  g.checker.Deactivate();
  g.online = false;
  g.status.Invoke(false);
  // Called directly as well, so the guard must refuse by its own state and not merely because it
  // no longer listens to the event.
  g.checker.OnConnectionStatus(false);
  g.checker.OnApplicationPause(true);
  g.now += 10 * Guard::kLimit;
  g.checker.OnApplicationPause(false);
  EXPECT_FALSE(g.checker.IsShowing());
  EXPECT_FALSE(g.checker.IsPauseExpired());
  EXPECT_EQ(g.stops, 0);
}

}  // namespace
}  // namespace Tillbrook::Game
