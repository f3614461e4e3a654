// The developer panel's event pages in the game as it ships in a developer build: each event is
// started from the live-ops page, then one button of its page is tapped over the running event
// (the race jumps to stage 3, the battle pass gains points, the gem hunt's last shown values, the
// tournament page's points on the dice run and a place no row holds, the dice board's tickets and
// next throw, a referral key, the garden's currency, every album card read, the player put just
// short of the next status; the fireworks and squirrel market pages in stories of their own). The game goes on through a
// won round, which counts on from what the pages set, and a restart shows what each page did.
#ifdef TILLBROOK_DEV_TOOLS
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "admin/AdminTools.h"
#include "app/AppManager.h"
#include "data/AdventureBoxData.h"
#include "data/CollectionUserData.h"
#include "data/ProfileSubRecords.h"
#include "data/RacingRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesAdminModule.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "game/status/PlayerStatusAdminModule.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/LiveopsEventManager.h"
#include "platform/ui/Input.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

void EventPagesPressToggleKey(AssembledGame& game) {
  Platform::Input::Current().KeyDown(AdminPanel::kToggleKey);
  game.player().Step();
}

std::shared_ptr<LiveopsEventManager> EventOfType(LiveOpsEventType type) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : modules.front()->GetManagerByType(type);
}

// The panel on the named page (opened by its key when it is closed), drawn once; its index.
size_t EventPagesOpenOnPage(AssembledGame& game, const std::string& page) {
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  if (!tools->panel().IsShown()) EventPagesPressToggleKey(game);
  const auto& pages = tools->panel().pages();
  size_t at = pages.size();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == page) tools->panel().SelectPage(at = i);
  game.player().Step(5);
  return at;
}

// The event page of that name.
size_t EventPage(const std::string& name) {
  const auto& pages = TillbrookTest::DeveloperPanel()->eventPages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == name) return i;
  return pages.size();
}

// Typed into the page's field of that label.
bool Type(const std::string& page, const std::string& field, const std::string& text) {
  const size_t at = EventPage(page);
  const auto& pages = TillbrookTest::DeveloperPanel()->eventPages();
  if (at >= pages.size()) return false;
  for (const auto& c : pages[at].controls)
    if (c.kind == AdminEventPage::Control::Kind::Field && c.label == field && c.text) {
      *c.text = text;
      return true;
    }
  return false;
}

// A tap on the shown page's button; what the page says it did.
std::string EventPagesTap(AssembledGame& game, const std::string& page, const std::string& button) {
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  game.player().Step(2);
  const auto where = tools->WhereIs(button);
  if (!where) return "no button " + button;
  game.player().TapAt(*where);
  game.player().Step(5);
  return tools->eventPageMessage(EventPage(page));
}

// The live-ops page's developer run of an event type.
bool StartEvent(AssembledGame& game, const std::string& type) {
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  EventPagesOpenOnPage(game, AdminTools::kLiveOpsPage);
  LiveOpsAdminManager& liveOps = tools->clockShift();
  const auto& events = liveOps.events();
  const auto it = std::find_if(events.begin(), events.end(), [&](const AdminLiveopsEvent& e) { return e.type == type; });
  if (it == events.end()) return false;
  liveOps.SelectEvent(static_cast<size_t>(it - events.begin()));
  return liveOps.StartSelectedEvent();
}

bool OnTheMap(AssembledGame& game) {
  if (!game.Start()) return false;
  GamePlayer& player = game.player();
  if (!player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60)) return false;
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  return game.AnswerStartDialogs();
}

constexpr const char* kDone = ": done";

bool Done(const std::string& message) { return message.size() >= 6 && message.compare(message.size() - 6, 6, kDone) == 0; }

TEST(AssembledEventPages, EachPageActsOnItsRunningEventTheGameGoesOnAndARestartShowsIt) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  GamePlayer& player = game.player();
  for (const char* type : {"Racing", "AdventureBox", "GemHunt", "Dices", "Decor", "Collection"}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(StartEvent(game, type));
    ASSERT_TRUE(game.AnswerStartDialogs()) << TillbrookTest::DeveloperPanel()->modules().dialogName();
  }
  for (auto type : {LiveOpsEventType::Racing, LiveOpsEventType::AdventureBox, LiveOpsEventType::GemHunt, LiveOpsEventType::Dices,
                    LiveOpsEventType::Decor, LiveOpsEventType::Collection}) {
    auto event = EventOfType(type);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->IsCurrentMetaGameEventActive()) << static_cast<int>(type);
  }
  auto profile = game.Profile();
  AdminTools* tools = TillbrookTest::DeveloperPanel();

  // The race: stage 3 started afresh.
  EventPagesOpenOnPage(game, "Race");
  ASSERT_TRUE(Type("Race", "Stage", "3"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Race", "Apply stage"))) << tools->eventPageMessage(EventPage("Race"));
  ASSERT_NE(profile->RacingUserData, nullptr);
  EXPECT_EQ(profile->RacingUserData->CurrentStage, 3);
  EXPECT_EQ(profile->RacingUserData->LastClaimedVictoryRewardId, 2);

  // The battle pass: 50 to 119 points.
  EventPagesOpenOnPage(game, "Battle pass");
  ASSERT_NE(profile->AdventureBoxUserData, nullptr);
  const int32_t points = profile->AdventureBoxUserData->missionsData.points;
  EXPECT_TRUE(Done(EventPagesTap(game, "Battle pass", "Add points")));
  const int32_t passPoints = profile->AdventureBoxUserData->missionsData.points;
  EXPECT_GE(passPoints - points, 50);
  EXPECT_LE(passPoints - points, 119);

  // The gem hunt: the last shown leaderboard values.
  EventPagesOpenOnPage(game, "Gem hunt");
  ASSERT_TRUE(Type("Gem hunt", "Shown points", "40"));
  ASSERT_TRUE(Type("Gem hunt", "place##shown", "7"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Gem hunt", "Apply last shown")));

  // The tournament page over the dice run: its points set, then a place no row holds stops nothing.
  const size_t tournament = EventPage("Tournament");
  EventPagesOpenOnPage(game, "Tournament");
  int32_t* selected = nullptr;
  std::vector<std::string> types;
  for (const auto& c : tools->eventPages()[tournament].controls)
    if (c.kind == AdminEventPage::Control::Kind::Choice) selected = c.selected, types = c.options();
  ASSERT_NE(selected, nullptr);
  const auto dice = std::find(types.begin(), types.end(), "Dices");
  ASSERT_NE(dice, types.end());
  *selected = static_cast<int32_t>(dice - types.begin());
  ASSERT_TRUE(Type("Tournament", "Points", "77"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Tournament", "Set points")));
  ASSERT_TRUE(Type("Tournament", "Place", "999"));
  EXPECT_FALSE(Done(EventPagesTap(game, "Tournament", "Finish at place")));
  EXPECT_TRUE(EventOfType(LiveOpsEventType::Dices)->IsCurrentMetaGameEventActive()) << "the run goes on";
  EXPECT_TRUE(tools->panel().IsShown()) << "the panel stays open";

  // The dice board: tickets, and the next throw kept within the dice.
  EventPagesOpenOnPage(game, "Dice");
  ASSERT_TRUE(Type("Dice", "Tickets", "50"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Dice", "Set tickets")));
  ASSERT_TRUE(Type("Dice", "Next throw (2-12)", "15"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Dice", "Apply throw")));
  EXPECT_EQ(AdminPanelDices::TestRollResult, 12);
  AdminPanelDices::TestRollResult = 0;

  // The invites: a referral key typed in.
  EventPagesOpenOnPage(game, "Invites");
  ASSERT_TRUE(Type("Invites", "Referral key", "Ab3dEf"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Invites", "Set referral key")));
  ASSERT_NE(profile->ViralData, nullptr);
  EXPECT_EQ(profile->ViralData->ReferralKey, "Ab3dEf");

  // The garden: its currency.
  EventPagesOpenOnPage(game, "Decor");
  ASSERT_TRUE(Type("Decor", "Currency", "345"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Decor", "Set currency")));
  ASSERT_NE(profile->DecorUserData, nullptr);
  EXPECT_EQ(profile->DecorUserData->currentCollectedCurrency, 345);

  // The albums: every card read, every album's finish shown.
  EventPagesOpenOnPage(game, "Albums");
  EXPECT_TRUE(Done(EventPagesTap(game, "Albums", "All cards read")));
  ASSERT_NE(profile->CollectionUserData, nullptr);
  ASSERT_FALSE(profile->CollectionUserData->Albums.empty());
  const size_t albumCards = profile->CollectionUserData->Albums.front().Cards.size();

  // The player's status: just short of the next one.
  EventPagesOpenOnPage(game, "XP");
  EXPECT_TRUE(Done(EventPagesTap(game, "XP", "Ready for the next status")));
  ASSERT_NE(profile->PlayerStatusUserData, nullptr);
  EXPECT_EQ(profile->PlayerStatusUserData->Xp, PlayerStatusAdminContainer::kReadyXp);
  EXPECT_EQ(profile->PlayerStatusUserData->PendingXp, PlayerStatusAdminContainer::kReadyPendingXp);
  EventPagesPressToggleKey(game);
  ASSERT_FALSE(tools->panel().IsShown());

  // The game goes on: the map's news answered, a round starts and waits for the player.
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  tools->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  const int32_t dicePoints = profile->DicesUserData->currentCollectedPoints;
  EXPECT_GT(dicePoints, 77) << "the won round's points on top of the page's";

  ASSERT_TRUE(game.Restart());
  const auto stored = game.StoredProfile();
  EXPECT_EQ(stored["RacingUserData"]["CurrentStage"], 3);
  EXPECT_EQ(stored["RacingUserData"]["LastClaimedVictoryRewardId"], 2);
  EXPECT_EQ(stored["AdventureBoxUserData"]["missionsData"]["points"], passPoints);
  EXPECT_EQ(stored["GemHuntUserData"]["lastShownLBPoints"], 40);
  EXPECT_EQ(stored["GemHuntUserData"]["lastShownLBPlace"], 7);
  EXPECT_EQ(stored["DicesUserData"]["currentCollectedPoints"], dicePoints);
  EXPECT_EQ(stored["DicesUserData"]["currentCollectedCurrency"], 50);
  // The round brought XP of its own on top.
  const int32_t xp = stored["PlayerStatusUserData"]["Xp"], pendingXp = stored["PlayerStatusUserData"]["PendingXp"];
  EXPECT_GE(xp, PlayerStatusAdminContainer::kReadyXp);
  EXPECT_GT(xp + pendingXp, PlayerStatusAdminContainer::kReadyXp + PlayerStatusAdminContainer::kReadyPendingXp);
  EXPECT_EQ(stored["ViralData"]["ReferralKey"], "Ab3dEf");
  EXPECT_EQ(stored["DecorUserData"]["currentCollectedCurrency"], 345);
  const auto& albums = stored["CollectionUserData"]["Albums"];
  ASSERT_FALSE(albums.empty());
  EXPECT_EQ(albums[0]["Cards"].size(), albumCards);
  for (const auto& album : albums) {
    EXPECT_TRUE(album["IsFinishedShown"].get<bool>());
    for (const auto& card : album["Cards"]) EXPECT_EQ(card, static_cast<int>(AlbumCardStatus::Read));
  }
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_TRUE(EventOfType(LiveOpsEventType::Dices)->IsCurrentMetaGameEventActive());
}

// The fireworks alone (their introduction is answered on the map by itself): one firework from the
// page, the wins in a row following it, and the won round counting on from there.
TEST(AssembledEventPages, TheFireworksPageAddsOneAndTheWonRoundCountsOnFromIt) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  ASSERT_TRUE(StartEvent(game, "Fireworks"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(EventOfType(LiveOpsEventType::Fireworks)->IsCurrentMetaGameEventActive());
  auto profile = game.Profile();
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  EventPagesOpenOnPage(game, "Fireworks");
  EXPECT_TRUE(Done(EventPagesTap(game, "Fireworks", "Add firework")));
  ASSERT_NE(profile->FireworksUserData, nullptr);
  EXPECT_EQ(profile->FireworksUserData->currentWinStreak, 1);
  EXPECT_EQ(profile->WinInRowAmount(), 1);
  EventPagesPressToggleKey(game);

  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 60));
  tools->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(profile->WinInRowAmount(), 2) << "the won round counts on from the page's wins in a row";

  // The won round adds its firework to the page's one: on the map's next look, or at the next start
  // when the game closes first.
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.StoredProfile()["FireworksUserData"]["currentWinStreak"], 2);
  EXPECT_EQ(game.Profile()->WinInRowAmount(), 2);
}

// The vegetables alone (their run starts after enough played levels): drops and contest points
// added, the main vegetable poured to just below its next stage; each is saved at once, so a game
// closed right after keeps it, and the garden pours on from there.
TEST(AssembledEventPages, TheVegetablesPageAddsDropsAndPoursAlmostFullSavedAtOnce) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  game.Profile()->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(StartEvent(game, "Vegetables"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto vegetables = EventOfType(LiveOpsEventType::Vegetables);
  ASSERT_TRUE(vegetables && vegetables->IsCurrentMetaGameEventActive());
  auto profile = game.Profile();
  ASSERT_NE(profile->VegetablesUserData, nullptr);
  const int32_t drops = profile->VegetablesUserData->currentCollectedCurrency;
  const int32_t points = profile->VegetablesUserData->currentCollectedLBPoints;
  AdminTools* tools = TillbrookTest::DeveloperPanel();

  EventPagesOpenOnPage(game, "Vegetables");
  EXPECT_NE(tools->eventPages()[EventPage("Vegetables")].status().find("Poured drops: 0"), std::string::npos);
  ASSERT_TRUE(Type("Vegetables", "Drops", "120"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Vegetables", "Add drops")));
  EXPECT_EQ(game.StoredProfile()["VegetablesUserData"]["currentCollectedCurrency"], drops + 120) << "saved at once";
  ASSERT_TRUE(Type("Vegetables", "Contest points", "7"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Vegetables", "Add points")));
  EXPECT_EQ(game.StoredProfile()["VegetablesUserData"]["currentCollectedLBPoints"], points + 7) << "saved at once";
  ASSERT_TRUE(Type("Vegetables", "Drops", "many"));
  EXPECT_FALSE(Done(EventPagesTap(game, "Vegetables", "Add drops"))) << "a text that is no number adds nothing";
  EXPECT_TRUE(Done(EventPagesTap(game, "Vegetables", "Pour to almost the next stage")));
  const int32_t poured = game.StoredProfile()["VegetablesUserData"]["pouredDrops"];
  EXPECT_GT(poured, 0);
  EXPECT_NE(tools->eventPages()[EventPage("Vegetables")].status().find("Poured drops: " + std::to_string(poured)),
            std::string::npos);
  EventPagesPressToggleKey(game);

  ASSERT_TRUE(game.Restart());
  const auto stored = game.StoredProfile()["VegetablesUserData"];
  EXPECT_EQ(stored["currentCollectedCurrency"], drops + 120);
  EXPECT_EQ(stored["currentCollectedLBPoints"], points + 7);
  EXPECT_EQ(stored["pouredDrops"], poured);
}

// The squirrel market alone: the page puts the run in its second box with points on the way, the
// market then opens on the map to move them in, and a restart shows the box the page set.
TEST(AssembledEventPages, TheSquirrelPageSetsTheBoxAndItsPointsAndTheMarketMovesThemIn) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  ASSERT_TRUE(StartEvent(game, "SquirrelMarket"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto market = std::dynamic_pointer_cast<SquirrelMarketManager>(EventOfType(LiveOpsEventType::SquirrelMarket));
  ASSERT_NE(market, nullptr);
  ASSERT_TRUE(market->IsCurrentMetaGameEventActive());
  auto profile = game.Profile();
  AdminTools* tools = TillbrookTest::DeveloperPanel();
  EventPagesOpenOnPage(game, "Squirrel market");
  ASSERT_TRUE(Type("Squirrel market", "Box", "2"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Squirrel market", "Apply box"))) << tools->eventPageMessage(EventPage("Squirrel market"));
  ASSERT_TRUE(Type("Squirrel market", "Box points", "3"));
  ASSERT_TRUE(Type("Squirrel market", "pending##squirrel", "4"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Squirrel market", "Apply box points")));
  EXPECT_EQ(game.StoredProfile()["SquirrelMarketData"]["CurrentBox"], 2) << "saved at once";
  EXPECT_EQ(game.StoredProfile()["SquirrelMarketData"]["PendingBoxProgress"], 4);
  EXPECT_TRUE(Done(EventPagesTap(game, "Squirrel market", "Test timer on/off")));
  EXPECT_TRUE(market->AdminIsEmulateTimeIsOver);
  EXPECT_TRUE(Done(EventPagesTap(game, "Squirrel market", "Test timer on/off")));
  EXPECT_FALSE(market->AdminIsEmulateTimeIsOver);
  EventPagesPressToggleKey(game);
  ASSERT_FALSE(tools->panel().IsShown());

  // The game goes on: the market's introduction opens it, and its opening moves the points in.
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(profile->SquirrelMarketData->CurrentBox, 2);
  EXPECT_EQ(profile->SquirrelMarketData->CurrentBoxProgress, 7) << "the page's pending points went into the box";
  EXPECT_EQ(profile->SquirrelMarketData->PendingBoxProgress, 0);
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.StoredProfile()["SquirrelMarketData"]["CurrentBox"], 2);
  EXPECT_EQ(game.StoredProfile()["SquirrelMarketData"]["CurrentBoxProgress"], 7);
}

// The coin slots' page over a running run: the free spins held set (kept within the most a player
// may hold), a row of the pay table picked for every spin, and a payout simulation that leaves the
// player's record as it was; a spin then pays the picked reward, and a restart keeps the free spins.
TEST(AssembledEventPages, TheCoinSlotsPageSetsTheFreeSpinsPicksTheRewardAndSimulatesOnACopy) {
  AssembledGame game;
  ASSERT_TRUE(OnTheMap(game));
  ASSERT_TRUE(StartEvent(game, "SlotsForGold"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto slots = std::dynamic_pointer_cast<SlotsForGoldManager>(EventOfType(LiveOpsEventType::SlotsForGold));
  ASSERT_NE(slots, nullptr);
  ASSERT_TRUE(slots->IsCurrentMetaGameEventActive());
  auto profile = game.Profile();
  ASSERT_NE(profile->SlotsForGoldUserData, nullptr);
  AdminTools* tools = TillbrookTest::DeveloperPanel();

  EventPagesOpenOnPage(game, "Coin slots");
  ASSERT_TRUE(Type("Coin slots", "Free spins", "12"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Coin slots", "Set free spins"))) << tools->eventPageMessage(EventPage("Coin slots"));
  EXPECT_EQ(profile->SlotsForGoldUserData->freeSpins, 12);
  ASSERT_TRUE(Type("Coin slots", "Free spins", "500"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Coin slots", "Set free spins")));
  const int32_t most = slots->Config()->maxFreespins;
  EXPECT_EQ(profile->SlotsForGoldUserData->freeSpins, most) << "kept to the most a player may hold";
  ASSERT_TRUE(Type("Coin slots", "Free spins", "12"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Coin slots", "Set free spins")));

  // The pay table's row of the second coin reward, picked for every spin.
  const auto& rows = slots->Config()->weightedRewards;
  int32_t pick = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Reward.RewardType == RewardTypes::coins && rows[i].Reward.Count > 0) pick = static_cast<int32_t>(i);
  ASSERT_GE(pick, 0);
  for (const auto& c : tools->eventPages()[EventPage("Coin slots")].controls)
    if (c.kind == AdminEventPage::Control::Kind::Choice) *c.selected = pick;
  EXPECT_TRUE(Done(EventPagesTap(game, "Coin slots", "Every spin pays it")));
  ASSERT_TRUE(slots->RewardManager()->AdminSelectedReward.has_value());
  EXPECT_EQ(slots->RewardManager()->AdminSelectedReward->Count, rows[static_cast<size_t>(pick)].Reward.Count);

  // The simulation: the player's losing runs stay as they were, nothing is booked.
  profile->SlotsForGoldUserData->spinsWithoutWin = 3;
  const int32_t coins = profile->Coins();
  ASSERT_TRUE(Type("Coin slots", "Spins", "300"));
  ASSERT_TRUE(Type("Coin slots", "Bet", "2"));
  EXPECT_TRUE(Done(EventPagesTap(game, "Coin slots", "Simulate spins")));
  const std::string status = tools->eventPages()[EventPage("Coin slots")].status();
  EXPECT_NE(status.find("For 300 spins won 300 times"), std::string::npos) << status;
  EXPECT_EQ(profile->SlotsForGoldUserData->spinsWithoutWin, 3);
  EXPECT_EQ(profile->SlotsForGoldUserData->freeSpins, 12);
  EXPECT_EQ(profile->Coins(), coins);
  EventPagesPressToggleKey(game);

  // The game goes on: a spin pays the picked reward.
  const SpinResult spin = slots->Spin();
  ASSERT_TRUE(spin.started);
  EXPECT_EQ(spin.reward.Count, rows[static_cast<size_t>(pick)].Reward.Count);
  EXPECT_EQ(profile->SlotsForGoldUserData->freeSpins, 12 - spin.payment.withdrawFreespins);
  slots->RewardManager()->AdminSelectedReward.reset();
  slots->GrantPending(nullptr, nullptr);
  game.player().Step(60);
  const int32_t held = profile->SlotsForGoldUserData->freeSpins;

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.StoredProfile()["SlotsForGoldUserData"]["freeSpins"], held);
  // The picked reward skips the draw, so the losing run stays as the simulation left it.
  EXPECT_EQ(game.StoredProfile()["SlotsForGoldUserData"]["spinsWithoutWin"], 3);
}

}  // namespace
#endif
