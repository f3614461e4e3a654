// A duel in the game as `tillbrook` starts it, in its window: an older player in a run of the
// packaged calendar taps the map's duel badge, and in the duel dialog its Duel! button; after the
// search the duel screen opens with the player's table and the opponent's small one; the player's
// table is played by taps while the simulated opponent plays its own, its cards moving on the
// screen, until the duel ends; its result dialog shows both scores over the map, and the map takes
// the result over, once, also across a restart over the same data folder; a duel won while an event
// that pays for duels runs (dice board, slot tournament, vegetables, gem hunt) pays its currency too,
// shown in the result and booked once. The duel plays in its own
// arena, its cards carry no coins and its round pays none; each score change is marked on its
// side's score, the lead's more strongly. On the map the badge shows the place on the board (a
// changed place comes in with its animation) beside a shortened play button, and after a lost
// duel the cool-down's countdown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "economy/ShowMarket.h"
#include "events/dice/DicesLevelEndCounter.h"
#include "events/gemhunt/GemHuntManager.h"
#include "events/gemhunt/GemHuntViews.h"
#include "events/pvp/PvpCompetitionDialog.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpCompetitionPresenters.h"
#include "events/pvp/PvpCompetitionResultDialog.h"
#include "events/pvp/PvpDuelEnding.h"
#include "events/pvp/PvpLoadingCovers.h"
#include "events/pvp/round/FakeOpponentManager.h"
#include "events/pvp/round/OpponentTable.h"
#include "events/pvp/round/PvpCoinsManager.h"
#include "events/pvp/round/PvpEndGameManager.h"
#include "events/pvp/round/PvpGameScreen.h"
#include "events/pvp/round/PvpHudWidgets.h"
#include "events/pvp/round/PvpModeManager.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "events/pvp/round/PvpTimer.h"
#include "events/slots/SlotsBadge.h"
#include "events/vegetables/VegetablesLevelEnd.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "resources/GameResourceManager.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/table/CardView.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"
#include "ui/views/FXAction.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

LiveOpsManager* DuelModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<PvpCompetitionManager> DuelDuels() {
  return DuelModule() ? std::dynamic_pointer_cast<PvpCompetitionManager>(DuelModule()->ManagerOfType("PvpCompetition")) : nullptr;
}

PvpCompetitionBadge* DuelBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot = GUILevelMapHUD::BadgeSlot<PvpCompetitionBadgeContainer>(map ? map->hud() : nullptr,
                                                                       PvpCompetitionBadgeContainer::kSlotName);
  auto* badge = slot ? slot->Badge() : nullptr;
  return badge && badge->gameObject().activeInHierarchy() ? badge : nullptr;
}

// The map's play button's looks (none off the map).
PlayButtonViewController* DuelPlayButtonLooks(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* hud = map ? map->hud() : nullptr;
  if (!hud) return nullptr;
  const auto found = hud->gameObject().GetComponentsInChildren<PlayButtonViewController>(true);
  return found.empty() ? nullptr : found.front();
}

// The badge shows the board's place, settled.
bool BadgeShowsPlace(AssembledGame& game, int32_t place) {
  PvpCompetitionBadge* badge = DuelBadge(game);
  return badge && !badge->IsChangingPlace() && badge->PlaceText() == "#" + std::to_string(place);
}

PvpCompetitionDialog* DuelDialog(AssembledGame& game) {
  auto* d = dynamic_cast<PvpCompetitionDialog*>(game.player().TopDialog());
  return d && d->IsStarted() && !d->IsAppearing() ? d : nullptr;
}

PvpCompetitionResultDialog* ResultDialog(AssembledGame& game) {
  auto* d = dynamic_cast<PvpCompetitionResultDialog*>(game.player().TopDialog());
  return d && d->IsStarted() && !d->IsAppearing() ? d : nullptr;
}

PvpGameScreen* Duel(AssembledGame& game) { return dynamic_cast<PvpGameScreen*>(game.player().Round()); }

// The duel coins booked in this launch.
int64_t DuelCoinsBooked() {
  int64_t sum = 0;
  for (const auto& [amount, from] : TillbrookTest::CoinBookingsSent())
    if (from.rfind("PvPVictory", 0) == 0) sum += amount;
  return sum;
}

// The opponent's field cards and where each shows on the screen.
std::map<int32_t, Platform::Vector2> OpponentCardsOnScreen(const PvpGameScreen& duel) {
  std::map<int32_t, Platform::Vector2> out;
  const auto& mode = duel.pvpManager();
  if (!mode || !mode->OpponentCardStorage()) return out;
  for (TypesOfCardPlaces place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::OPEN_DECK})
    for (const auto& card : mode->OpponentCardStorage()->GetCards(place))
      if (auto point = duel.OpponentScreenPointOf(*card)) out[card->Model()->id] = *point;
  return out;
}

// The clock moved into the packaged calendar's first time, a week or more after the install (a new
// player's first week has a calendar of its own), at which a duel run and a run of `alongside` both
// are on with `hoursLeft` of both left; false when the calendar has no such time.
bool ClockIntoADuelRunBeside(TillbrookTest::ClockGuard& clock, const UserProfileData& profile, LiveOpsEventType alongside,
                             int64_t hoursLeft) {
  using Corvanta::Core::Utils::TimeTools;
  const auto calendar = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<EventsCalendarConfig>();
  if (!calendar) return false;
  const int64_t now = TimeManager::Now();
  const int64_t shift = TimeTools::NormalizeShift(profile.InstallTimeRounded());
  const int64_t from = TimeTools::UtcDayStart(profile.InstallTime()) + 7 * TimeTools::kMsPerDay;
  std::optional<int64_t> target;
  for (const auto& [id, duel] : calendar->map) {
    if (duel.Type != LiveOpsEventType::PvpCompetition || duel.StartTimestamp <= from) continue;
    for (const auto& [otherId, other] : calendar->map) {
      if (other.Type != alongside) continue;
      const int64_t at = std::max(duel.StartTimestamp, other.StartTimestamp) + 3 * TimeTools::kMsPerHour;
      if (std::min(duel.EndTimestamp, other.EndTimestamp) - at < hoursLeft * TimeTools::kMsPerHour) continue;
      if (!target || at < *target) target = at;
    }
  }
  if (!target) return false;
  clock.clock->shiftSeconds += (*target + shift - now) / 1000 + 1;
  return true;
}

// An older player opening the game again inside a duel run, the first-time duel behind him, taps
// the map's duel badge and the duel dialog's Duel!: the duel screen once it is set up (none on a
// failure, reported). `coinsBefore`: the coins before the tap on Duel!. `alongside`: an event whose
// run is on beside the duel's (None: the duel's run alone counts).
PvpGameScreen* OpenADuelFromTheMap(AssembledGame& game, TillbrookTest::ClockGuard& clock, int32_t& coinsBefore,
                                   LiveOpsEventType alongside = LiveOpsEventType::None) {
  game.SetWindowed(true);
  if (auto past = game.StartPastTheFirstRound(5); !past) return ADD_FAILURE() << past.message(), nullptr;
  game.Profile()->SetPlayedLevelsAmount(40);
  if (alongside == LiveOpsEventType::None ? !TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::PvpCompetition, 48)
                                          : !ClockIntoADuelRunBeside(clock, *game.Profile(), alongside, 6))
    return ADD_FAILURE() << "a duel run", nullptr;
  if (!game.Restart(5) || !game.AnswerStartDialogs()) return ADD_FAILURE() << "no window: " << game.windowProblem(), nullptr;
  auto profile = game.Profile();
  auto duels = DuelDuels();
  if (!duels || !game.player().StepUntil([&] { return duels->IsCurrentMetaGameEventActive(); }, 60 * 5))
    return ADD_FAILURE() << "the duel run is active", nullptr;
  if (alongside != LiveOpsEventType::None) {
    const auto other = DuelModule()->GetManagerByType(alongside);
    if (!other || !game.player().StepUntil([&] { return other->IsCurrentMetaGameEventActive(); }, 60 * 5))
      return ADD_FAILURE() << "the run beside the duel's is active", nullptr;
  }
  profile->learningProgressData->KnowledgeWasGot(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL);
  DuelModule()->OnMapOpened();
  EXPECT_EQ(profile->PvpCompetition->PlayedLevelsCount, 0);

  // The badge on the map opens the duel dialog; its Duel! button searches and starts the duel.
  if (!game.player().StepUntil([&] { return !game.player().TopDialog() && DuelBadge(game) != nullptr; }, 60 * 5))
    return ADD_FAILURE() << "the duel badge on the map", nullptr;
  game.player().Step(60);
  EXPECT_TRUE(game.SaveWindow("window_duel_map.png"));
  // The badge: the player's place on the board, the play button short beside it.
  EXPECT_GT(profile->PvpCompetition->leaderboardPlace, 0);
  EXPECT_TRUE(BadgeShowsPlace(game, profile->PvpCompetition->leaderboardPlace)) << DuelBadge(game)->PlaceText();
  EXPECT_FALSE(DuelBadge(game)->TimerState->IsRunning()) << "no cool-down before a lost duel";
  PlayButtonViewController* play = DuelPlayButtonLooks(game);
  if (!play) return ADD_FAILURE() << "the map's play button", nullptr;
  EXPECT_TRUE(play->IsShort());
  EXPECT_FLOAT_EQ(play->rect_->sizeDelta().x, play->shortWidth_);
  EXPECT_LT(play->shortWidth_, play->fullWidth_);
  auto* button = DuelBadge(game)->gameObject().GetComponent<Platform::Button>();
  if (!button || !game.player().TapButton(*button)) return ADD_FAILURE() << "the badge's tap", nullptr;
  PvpCompetitionDialog* dialog = nullptr;
  if (!game.player().StepUntil([&] { return (dialog = DuelDialog(game)) != nullptr; }, 60 * 10) ||
      !game.player().StepUntil([&] { return !dialog->IsAnimationRunning(); }, 60 * 10))
    return ADD_FAILURE() << "the badge opens the duel dialog", nullptr;
  coinsBefore = profile->Coins();
  Platform::Button* duelButton = TillbrookTest::DialogActionButton(*dialog, "LookForOpponent");
  if (!duelButton || !game.player().TapButton(*duelButton)) return ADD_FAILURE() << "the dialog's Duel!", nullptr;
  game.player().Step(20);
  EXPECT_TRUE(dialog->IsSearching()) << "the dialog searches for an opponent, not a notice that duels are to come";
  if (!game.player().StepUntil([&] { return Duel(game) && Duel(game)->Initialized(); }, 60 * 20))
    return ADD_FAILURE() << "the dialog's Duel! opens the duel screen", nullptr;
  return Duel(game);
}

TEST(AssembledDuel, ADuelStartedFromTheMapsBadgePlaysBothTablesInTheWindowAndTheResultIsBookedOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  int32_t coinsBefore = 0;
  ASSERT_NE(OpenADuelFromTheMap(game, clock, coinsBefore), nullptr);
  auto profile = game.Profile();
  const PvpCompetitionData& record = *profile->PvpCompetition;
  PvpGameScreen* duel = Duel(game);
  const std::shared_ptr<GameSessionModel> session = duel->gameSessionModel();
  EXPECT_EQ(duel->gameSessionModel()->GameType, GameType::PvP);
  EXPECT_TRUE(record.PendingGameResult) << "the duel is marked before it is played";
  EXPECT_EQ(record.PlayedLevelsCount, 1);
  ASSERT_NE(duel->pvpManager(), nullptr);
  EXPECT_LT(TillbrookTest::Booked("PvpLevelStart"), 0) << "the duel's level is charged";
  EXPECT_EQ(profile->Coins(), coinsBefore + TillbrookTest::Booked("PvpLevelStart"));
  // The duel's arena behind the table, whatever the level's own background.
  ASSERT_NE(dynamic_cast<PvpBackgroundManager*>(duel->backgroundManager()), nullptr);
  ASSERT_NE(duel->backgroundManager()->background(), nullptr);
  EXPECT_EQ(duel->backgroundManager()->background()->gameObject().name(), "Background_pvp");
  // No coins on the duel's cards.
  ASSERT_NE(duel->cardCoins(), nullptr);
  EXPECT_EQ(duel->cardCoins()->CardsWithCoinsCount(), 0);
  for (const auto& card : duel->cardStorage()->GetCards(TypesOfCardPlaces::FIELD))
    EXPECT_EQ(card->Model()->coins, 0) << "card " << card->Model()->id;
  // Its market is the duel screen's own (no flash offer started in a duel); only made, not shown.
  ASSERT_NE(duel->fxAnimationManager(), nullptr);
  const auto market = duel->fxAnimationManager()->animationFactory()->CreateAnimationByAction(
      std::make_shared<FXAction>(std::any(ShowMarket::Data{}), ShowMarket::SHOW_MARKET, Priority::MAJOR));
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(std::string(market->ClassName()), "ShowPvpOfferAndMarket");
  // The opening: both tables dealt, the countdown over the player's field.
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        const auto& field = duel->pvpManager()->OpponentCardStorage()->GetCards(TypesOfCardPlaces::FIELD);
        return !field.empty() && std::all_of(field.begin(), field.end(), [](const CardPtr& c) { return c->IsActive(); });
      },
      60 * 20))
      << "the opponent's field is dealt";
  game.player().Step(20);
  EXPECT_TRUE(game.SaveWindow("window_duel_opening.png"));

  // Both tables play: the player's by taps, the opponent's on its own, until the duel's end.
  ASSERT_TRUE(game.player().StepUntil([&] { return duel->pvpManager()->BotActivated(); }, 60 * 20))
      << "the opponent starts after the countdown";
  const auto start = OpponentCardsOnScreen(*duel);
  ASSERT_FALSE(start.empty()) << "the opponent's cards are on the screen";
  bool moved = false, shot = false, alertShown = false;
  int playerMoves = 0;
  for (int frame = 0; frame < 60 * 60 * 4 && Duel(game) == duel && !duel->pvpManager()->Stopped(); ++frame) {
    if (game.player().RoundWaitsForPlayer() && frame % 20 == 0) {
      game.player().PlayStep();
      ++playerMoves;
    }
    game.player().Step();
    alertShown = alertShown || duel->ShownEndGameAlert();
    if (!moved)
      for (const auto& [id, point] : OpponentCardsOnScreen(*duel))
        if (start.count(id) && (start.at(id).x != point.x || start.at(id).y != point.y)) moved = true;
    if (!shot && moved && duel->scoreManager() && duel->scoreManager()->OpponentCurrentScore() >= 3 && playerMoves >= 3) {
      game.player().Step(10);
      EXPECT_TRUE(game.SaveWindow("window_duel_both_tables.png"));
      // The small table keeps to the screen's upper right, beside the players' plates.
      const float width = float(Platform::Engine::Current().screenWidth()),
                  height = float(Platform::Engine::Current().screenHeight());
      for (const auto& [id, point] : OpponentCardsOnScreen(*duel)) {
        EXPECT_GT(point.x, width * 0.5f) << "card " << id;
        EXPECT_LT(point.x, width) << "card " << id;
        EXPECT_GT(point.y, height * 0.55f) << "card " << id;
        EXPECT_LT(point.y, height * 0.85f) << "card " << id;
      }
      shot = true;
    }
  }
  ASSERT_EQ(Duel(game), duel);
  ASSERT_TRUE(duel->pvpManager()->Stopped()) << "the duel ends";
  EXPECT_TRUE(moved) << "the opponent's cards move on the screen";
  EXPECT_GT(playerMoves, 3);
  const int32_t playerScore = duel->scoreManager()->PlayerCurrentScore();
  const int32_t opponentScore = duel->scoreManager()->OpponentCurrentScore();
  EXPECT_GT(opponentScore, 0) << "the opponent played";
  // Both scores were marked as they changed.
  ASSERT_NE(duel->scoreAnimator(), nullptr);
  EXPECT_FALSE(duel->scoreAnimator()->LastClip(true).empty());
  EXPECT_FALSE(duel->scoreAnimator()->LastClip(false).empty());
  // The end timer's alert came only if its countdown got short.
  EXPECT_EQ(alertShown, duel->timer()->Blinked());
  // The round paid nothing from its cards or its streak.
  EXPECT_EQ(duel->coinsManager()->CollectedCoins(), 0);
  EXPECT_EQ(profile->Coins(), coinsBefore + TillbrookTest::Booked("PvpLevelStart"));
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("window_duel_end.png"));
  EXPECT_FALSE(duel->ShownEndGameAlert()) << "the finale takes the alert away";

  // The result dialog, won or lost, over the duel's result cover, which holds the map back: both
  // scores counted up, then its button flies the rewards and the dialog goes.
  PvpCompetitionResultDialog* result = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (result = ResultDialog(game)) != nullptr; }, 60 * 20))
      << "the duel's end shows its result dialog";
  EXPECT_FALSE(game.player().Map()) << "the map waits behind the cover";
  ASSERT_NE(CurrentDuelResultCover(), nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return result->step() == PvpCompetitionResultDialog::Step::Shown; }, 60 * 10));
  EXPECT_EQ(result->ShownPlayerScore(), playerScore);
  EXPECT_EQ(result->ShownOpponentScore(), opponentScore);
  EXPECT_EQ(result->HeaderText(),
            Tillbrook::Utils::StringUtils::Localize(session->IsVictory() ? "pvp_victory_header" : "pvp_defeat_header"));
  game.player().Step(10);
  EXPECT_TRUE(game.SaveWindow("window_duel_result.png"));
  Platform::Button* go = TillbrookTest::DialogActionButton(*result, session->IsVictory() ? "Collect" : "Continue");
  ASSERT_NE(go, nullptr);
  ASSERT_TRUE(game.player().TapButton(*go));
  ASSERT_TRUE(
      game.player().StepUntil([&] { return !dynamic_cast<PvpCompetitionResultDialog*>(game.player().TopDialog()); }, 60 * 10))
      << "the dialog goes once its rewards have flown";

  // Back on the map the result is taken over.
  ASSERT_TRUE(game.PlayUntilMap()) << "the duel's end leads to the map";
  ASSERT_TRUE(game.player().StepUntil([&] { return !record.PendingGameResult; }, 60 * 10));
  const bool won = record.Points == 1;
  EXPECT_EQ(won, session->IsVictory()) << "the map takes over the result the dialog showed";
  EXPECT_EQ(record.CompletedLevelsCount, won ? 1 : 0) << playerScore << ":" << opponentScore;
  EXPECT_EQ(record.PlayedLevelsCount, 1);
  const int32_t coinsAfter = profile->Coins();
  const int64_t booked = DuelCoinsBooked();
  if (won)
    EXPECT_GT(booked, 0) << "the win's coins";
  else
    EXPECT_EQ(booked, 0);
  // The badge on the map shows the place the result brought, beside the short play button.
  EXPECT_TRUE(game.player().StepUntil([&] { return BadgeShowsPlace(game, record.leaderboardPlace); }, 60 * 5))
      << "place " << record.leaderboardPlace;
  ASSERT_NE(DuelPlayButtonLooks(game), nullptr);
  EXPECT_TRUE(DuelPlayButtonLooks(game)->IsShort());
  const auto stored = game.StoredProfile()["PvpCompetition"];
  EXPECT_FALSE(stored["PendingGameResult"].get<bool>());
  EXPECT_EQ(stored["Points"].get<int>(), record.Points);
  EXPECT_EQ(stored["PlayedLevelsCount"].get<int>(), 1);

  // The game again over the same data folder: nothing is taken over twice.
  ASSERT_TRUE(game.Restart(5)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(game.AnswerStartDialogs());
  DuelModule()->OnMapOpened();
  const PvpCompetitionData& again = *game.Profile()->PvpCompetition;
  EXPECT_EQ(again.Points, won ? 1 : 0);
  EXPECT_EQ(again.PlayedLevelsCount, 1);
  EXPECT_EQ(again.CompletedLevelsCount, won ? 1 : 0);
  EXPECT_FALSE(again.PendingGameResult);
  EXPECT_EQ(DuelCoinsBooked(), 0) << "the win is not paid again";
  int64_t others = 0;
  for (const auto& [amount, from] : TillbrookTest::CoinBookingsSent())
    if (from.rfind("Pvp", 0) != 0 && from.rfind("PvP", 0) != 0) others += amount;
  EXPECT_EQ(game.Profile()->Coins(), coinsAfter + others) << "only what other features booked in this launch";
}

// The player makes no move: the simulated opponent clears its field first, and the duel is lost;
// the result dialog says so, its Continue goes to the map, which books the defeat: no point, no
// duel coins, the cool-down running; the stored record says the same after a restart.
TEST(AssembledDuel, AnOpponentThatClearsItsFieldFirstWinsAndTheDefeatIsShownAndBookedOnce) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  int32_t coinsBefore = 0;
  PvpGameScreen* duel = OpenADuelFromTheMap(game, clock, coinsBefore);
  ASSERT_NE(duel, nullptr);
  const std::shared_ptr<GameSessionModel> session = duel->gameSessionModel();
  const PvpCompetitionData& record = *game.Profile()->PvpCompetition;
  ASSERT_TRUE(game.player().StepUntil([&] { return duel->pvpManager() && duel->pvpManager()->BotActivated(); }, 60 * 30));
  ASSERT_TRUE(game.player().StepUntil([&] { return Duel(game) != duel || duel->pvpManager()->Stopped(); }, 60 * 60 * 5))
      << "the opponent plays its field to its end";
  ASSERT_EQ(Duel(game), duel);
  EXPECT_EQ(duel->pvpManager()->OpponentFieldCards(), 0) << "the opponent cleared its field";
  const int32_t opponentScore = duel->scoreManager()->OpponentCurrentScore();

  PvpCompetitionResultDialog* result = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (result = ResultDialog(game)) != nullptr; }, 60 * 20))
      << "a lost duel shows its result dialog too";
  EXPECT_FALSE(session->IsVictory());
  EXPECT_EQ(result->HeaderText(), Tillbrook::Utils::StringUtils::Localize("pvp_defeat_header"));
  ASSERT_TRUE(game.player().StepUntil([&] { return result->step() == PvpCompetitionResultDialog::Step::Shown; }, 60 * 10));
  EXPECT_EQ(result->ShownPlayerScore(), 0);
  EXPECT_EQ(result->ShownOpponentScore(), opponentScore);
  Platform::Button* go = TillbrookTest::DialogActionButton(*result, "Continue");
  ASSERT_NE(go, nullptr);
  ASSERT_TRUE(game.player().TapButton(*go));
  ASSERT_TRUE(
      game.player().StepUntil([&] { return !dynamic_cast<PvpCompetitionResultDialog*>(game.player().TopDialog()); }, 60 * 10));
  ASSERT_TRUE(game.player().StepUntil([&] { return !record.PendingGameResult; }, 60 * 10));
  EXPECT_EQ(record.Points, 0);
  EXPECT_EQ(record.CompletedLevelsCount, 0);
  EXPECT_EQ(DuelCoinsBooked(), 0) << "a defeat pays no duel coins";
  EXPECT_TRUE(DuelDuels()->IsPvpOnTimer()) << "the cool-down after a loss";
  // The badge counts the cool-down down in place of the run's time.
  ASSERT_TRUE(game.player().StepUntil([&] { return DuelBadge(game) && DuelBadge(game)->TimerState->IsRunning(); }, 60 * 5))
      << "the badge's cool-down";
  EXPECT_TRUE(DuelBadge(game)->gameObject().Find("Content")->Find("CoolDown")->activeSelf());
  EXPECT_FALSE(DuelBadge(game)->gameObject().Find("Content")->Find("Time")->activeSelf());

  ASSERT_TRUE(game.Restart(5)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(game.AnswerStartDialogs());
  DuelModule()->OnMapOpened();
  const PvpCompetitionData& again = *game.Profile()->PvpCompetition;
  EXPECT_EQ(again.Points, 0);
  EXPECT_EQ(again.PlayedLevelsCount, 1);
  EXPECT_FALSE(again.PendingGameResult);
  EXPECT_TRUE(DuelDuels()->IsPvpOnTimer()) << "the cool-down is stored";
}

// A running event that pays its own currency for duels, as a won duel meets it: the record that
// holds the currency (the stored keys whose sum is what the player holds), the mark of its row and
// what a duel pays by its stars with the packaged duel configuration.
struct DuelPayingEvent {
  const char* name;
  LiveOpsEventType type;
  const char* record;
  std::vector<const char*> held;
  const char* mark;
  int32_t byStars[5];
};

int32_t Held(const nlohmann::json& profile, const DuelPayingEvent& e) {
  int32_t sum = 0;
  for (const char* key : e.held) sum += profile[e.record][key].get<int32_t>();
  return sum;
}

class AssembledDuelPayingEvent : public ::testing::TestWithParam<DuelPayingEvent> {};

// A duel won while an event's run is on pays the event's currency too: the result dialog shows its
// row beside the coins and the stars, marked with the event's currency, with what the duel's stars
// are worth; the currency flies to its counter, which counts up from what the player held; the
// holding has risen by it once in the stored profile as soon as the duel is decided (a game killed
// from then on keeps it), and a restart over the same data folder pays nothing again. (The opponent
// is held still so that the player's taps win the duel.)
TEST_P(AssembledDuelPayingEvent, ADuelWonWhileItsRunIsOnShowsAndPaysItsCurrencyOnceAcrossARestart) {
  const DuelPayingEvent& e = GetParam();
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  int32_t coinsBefore = 0;
  PvpGameScreen* duel = OpenADuelFromTheMap(game, clock, coinsBefore, e.type);
  ASSERT_NE(duel, nullptr);
  const auto* met = DuelModule()->GetManagerByType(e.type)->EventDataItem<BaseEventWithGameManagerDataItem>();
  ASSERT_NE(met, nullptr);
  ASSERT_TRUE(met->gameManagerAvailable) << "the event's badge has been on the map in this run";
  if (e.type == LiveOpsEventType::GemHunt) {
    const auto gems = std::dynamic_pointer_cast<GemHuntManager>(DuelModule()->GetManagerByType(e.type));
    ASSERT_EQ(gems->GetProxyMultipliers().GetSum(gems->Record()->currentMultiplier), 5) << "the first level's bag";
  }
  const int32_t heldBefore = Held(game.StoredProfile(), e);
  const std::shared_ptr<GameSessionModel> session = duel->gameSessionModel();

  ASSERT_TRUE(game.player().StepUntil([&] { return duel->pvpManager()->BotActivated(); }, 60 * 20));
  duel->pvpManager()->Opponent()->Pause();
  // The player plays until his field is clear or, with nothing left to play, he asks to end the duel.
  const PvpDuelEnding* ending = duel->pvpEndGameManager()->Ending();
  ASSERT_NE(ending, nullptr);
  for (int frame = 0; frame < 60 * 60 * 4 && Duel(game) == duel && !duel->pvpManager()->Stopped(); ++frame) {
    if (ending->LastFinish() == PvpFinishGameType::None && game.player().RoundWaitsForPlayer() && frame % 20 == 0)
      game.player().PlayStep();
    game.player().Step();
  }
  ASSERT_TRUE(duel->pvpManager()->Stopped()) << "the duel ends";
  ASSERT_TRUE(game.player().StepUntil([&] { return ending->IsCompleted(); }, 60 * 30)) << "the opponent accepts the end";
  ASSERT_TRUE(session->IsVictory()) << "the player cleared cards while the opponent stood still";
  const int32_t stars = session->Stars();
  ASSERT_GE(stars, 1);
  ASSERT_LE(stars, 5);
  const int32_t paid = e.byStars[stars - 1];
  EXPECT_EQ(Held(game.StoredProfile(), e), heldBefore + paid) << "stored when the duel is decided";

  PvpCompetitionResultDialog* result = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (result = ResultDialog(game)) != nullptr; }, 60 * 20));
  ASSERT_TRUE(game.player().StepUntil([&] { return result->step() == PvpCompetitionResultDialog::Step::Shown; }, 60 * 10));
  PvpResultValueRow* row = result->Row(false, e.type);
  ASSERT_NE(row, nullptr) << "the event's row";
  EXPECT_EQ(row->Value(), paid);
  EXPECT_NE(row->gameObject().Find(e.mark), nullptr) << "marked with the event's currency";
  ASSERT_NE(result->Row(false, LiveOpsEventType::None), nullptr) << "the coins' row";
  ASSERT_NE(result->Row(true, LiveOpsEventType::None), nullptr) << "the stars' row";
  game.player().Step(10);
  EXPECT_TRUE(game.SaveWindow(std::string("window_duel_result_") + e.name + ".png"));
  Platform::Button* collect = TillbrookTest::DialogActionButton(*result, "Collect");
  ASSERT_NE(collect, nullptr);
  ASSERT_TRUE(game.player().TapButton(*collect));
  const int32_t rowFrom = [&] {
    for (const PvpResultRow& r : ending->ResultRows())
      if (r.eventType == e.type) return r.startValue;
    return -1;
  }();
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        const auto& counters = result->HeaderCounters();
        const auto counter = counters.find(e.type);
        return counter != counters.end() && counter->second.get() && counter->second->Shown() == rowFrom + paid;
      },
      60 * 5))
      << "the currency lands on its counter, counted up by what the duel paid";
  ASSERT_TRUE(
      game.player().StepUntil([&] { return !dynamic_cast<PvpCompetitionResultDialog*>(game.player().TopDialog()); }, 60 * 10));
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(Held(game.StoredProfile(), e), heldBefore + paid) << "the dialog's flight pays nothing more";

  ASSERT_TRUE(game.Restart(5)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(game.AnswerStartDialogs());
  DuelModule()->OnMapOpened();
  game.player().Step(60);
  EXPECT_EQ(Held(game.StoredProfile(), e), heldBefore + paid) << "not paid again";
}

// The packaged duel configuration pays 50 %, 75 %, 100 %, 130 % and 160 % of a currency's capacity
// for one to five stars (halves to even): 30 tickets, 40 of the slot currency, 60 drops, and the
// gem hunt's bag of the player's level (5 gems at the first).
INSTANTIATE_TEST_SUITE_P(Events, AssembledDuelPayingEvent,
                         ::testing::Values(DuelPayingEvent{"Dices",
                                                           LiveOpsEventType::Dices,
                                                           "DicesUserData",
                                                           {"currentCollectedCurrency"},
                                                           DicesTemplates::kPvpValueItem,
                                                           {15, 22, 30, 39, 48}},
                                           DuelPayingEvent{"Slots",
                                                           LiveOpsEventType::Slots,
                                                           "SlotsUserData",
                                                           {"currentCollectedCurrency"},
                                                           SlotsTemplates::kPvpValueItem,
                                                           {20, 30, 40, 52, 64}},
                                           DuelPayingEvent{"Vegetables",
                                                           LiveOpsEventType::Vegetables,
                                                           "VegetablesUserData",
                                                           {"currentCollectedCurrency"},
                                                           VegetablesLevelEndTemplates::kPvpValueItem,
                                                           {30, 45, 60, 78, 96}},
                                           DuelPayingEvent{"GemHunt",
                                                           LiveOpsEventType::GemHunt,
                                                           "GemHuntUserData",
                                                           {"currentCollectedPoints", "pendingCollectedPoints"},
                                                           GemHuntTemplates::kPvpValueItem,
                                                           {2, 4, 5, 6, 8}}),
                         [](const ::testing::TestParamInfo<DuelPayingEvent>& info) { return std::string(info.param.name); });

#endif

}  // namespace
