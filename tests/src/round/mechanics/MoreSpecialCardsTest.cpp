// Magnets, keylocks, only-suit and wild cards in headless rounds of the regular round's screen: the
// starter levels played to a win with an undo of every step, and each rule's worked cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/LevelMechanicsJsonConverter.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardContainer.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelLoader.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/FieldAnimations.h"
#include "round/animation/NetCardAnimations.h"
#include "round/mechanics/CardSelection.h"
#include "round/mechanics/CurtainsMechanicRules.h"
#include "round/mechanics/KeylockCardMechanicRules.h"
#include "round/mechanics/MagnetCardMechanicRules.h"
#include "round/mechanics/MechanicsFactory.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/mechanics/MovingPatternMechanicRules.h"
#include "round/mechanics/RewardCardMechanicRules.h"
#include "src/round/endround/EndRoundTestSupport.h"
#include "src/round/mechanics/SpecialCardsTestSupport.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::EventLog;
using EndRoundTesting::Round;
using EndRoundTesting::World;

using SpecialCardsTesting::ReadMechanicLevel;

nlohmann::json& CardOf(nlohmann::json& level, int32_t id) {
  for (auto& c : level["cards"])
    if (c["id"] == id) return c;
  throw std::runtime_error("no card " + std::to_string(id));
}

CardPtr Card(Round& round, int32_t id) { return round.storage().GetCardByCardID(id); }
bool OnField(Round& round, int32_t id) { return round.storage().HasCardID(id, TypesOfCardPlaces::FIELD); }
int32_t OpenTop(Round& round) {
  CardPtr top;
  return round.storage().TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && top->Model() ? top->Model()->id : -1;
}

std::vector<std::string> TypesFrom(Round& round, size_t from) {
  std::vector<std::string> out;
  const auto all = round.driver->actionManager().GetAllActions<CardAction>();
  for (size_t i = from; i < all.size(); ++i) out.push_back(all[i]->type);
  return out;
}
size_t LogSize(Round& round) { return round.driver->actionManager().GetAllActions<CardAction>().size(); }
int Count(const std::vector<std::string>& types, const std::string& type) {
  return int(std::count(types.begin(), types.end(), type));
}

// What a player sees of the table: face-up values, what can be played or touched, the piles.
std::string RoundSnapshot(Round& round) {
  std::ostringstream out;
  TableState t = round.driver->Table();
  std::sort(t.field.begin(), t.field.end(), [](const TableCard& a, const TableCard& b) { return a.id < b.id; });
  for (const auto& c : t.field)
    out << c.id << (c.faceUp ? ":" + c.value : ":down") << (c.playable ? "+" : "") << (c.free ? "f" : "")
        << (c.faceUp && c.touchable ? "t" : "") << ' ';
  out << "| deck " << t.deck.size() << " open " << OpenTop(round) << " x" << t.openDeckCount;
  return out.str();
}

// A key that some free lock answers.
std::optional<int32_t> FreeKey(Round& round) {
  auto rules = std::dynamic_pointer_cast<KeylockCardMechanicRules>(
      round.screen()->mechanicsManager()->GetMechanicsModel(Mechanics::KEYLOCK_CARD));
  if (!rules) return std::nullopt;
  for (const auto& c : round.storage().CopyCards(TypesOfCardPlaces::FIELD)) {
    const auto& m = c->Model();
    if (m->cardType != CARD_TYPE::KEYLOCK_CARD || !m->features.keyOfKeylock || !m->Unlocked()) continue;
    if (!rules->GetOpenedLockCards(c).empty()) return m->id;
  }
  return std::nullopt;
}

// A free netted card that fits the open card: a tap cuts its net.
bool Cuttable(Round& round, int32_t id) {
  CardPtr card = Card(round, id);
  CardPtr top;
  if (!std::dynamic_pointer_cast<NetCard>(card) || !round.storage().TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top))
    return false;
  const auto& m = *card->Model();
  return m.features.IsLockedBy(Mechanics::NET_CARD) && m.features.lockedByFeatures.size() == 1 &&
         m.removedLocks.size() >= m.lockedBy.size() && GameRules::AreNeighbors(m, *top->Model());
}

// One move of a bot that knows the values: a key that opens a lock, else the playable or cuttable
// field card with the lowest id (the starter levels lay their runs out so), else a draw.
std::optional<TapResult> MoreSpecialCardsKnowingStep(Round& round) {
  if (auto key = FreeKey(round)) return round.Tap(*key);
  const TableState t = round.driver->Table();
  int32_t best = -1;
  for (const auto& c : t.field)
    if ((c.playable || Cuttable(round, c.id)) && (best < 0 || c.id < best)) best = c.id;
  if (best >= 0) return round.Tap(best);
  if (!t.deck.empty()) return round.Draw();
  return std::nullopt;
}

const std::vector<std::string> kMoreSpecialCardsLevels = {"magnet_1",   "keylock_1", "onlysuit_1", "wild_1",       "net_1",
                                                          "curtains_1", "moving_1",  "vertical_1", "special_mix2", "extralock_1"};

TEST(MoreSpecialCardLevels, EachStarterLevelIsWonWithAnUndoOfEveryStep) {
  Platform::Engine engine;
  for (const std::string& name : kMoreSpecialCardsLevels)
    SpecialCardsTesting::WinWithAnUndoOfEveryStep(name, RoundSnapshot, MoreSpecialCardsKnowingStep);
}

// ---- Magnets -------------------------------------------------------------------------------------

class Magnets : public SpecialCardsTesting::LevelRound {};

// magnet_1: the magnet jack of spades (2) lies on the ten of hearts (1); the free magnet 4 covers
// the magnet 3; the queen of hearts is open.
TEST_F(Magnets, APlayedMagnetPullsTheFreeMagnetsAndThoseTheyUncoverAndOneUndoTakesThePullBack) {
  Round& round = Start(ReadMechanicLevel("magnet_1"));
  ASSERT_TRUE(round.started);
  const std::string before = RoundSnapshot(round);
  const size_t from = LogSize(round);
  auto* lock = round.driver->sceneLock();

  round.screen()->TouchCard(Card(round, 2));
  round.driver->StepFrames(12);  // 0.6 s: still waiting for the first pull
  EXPECT_TRUE(lock->IsLockedTouch()) << "touches are held while the pull runs";
  EXPECT_TRUE(OnField(round, 4));
  ASSERT_TRUE(round.driver->Settle());
  EXPECT_FALSE(lock->IsLockedTouch());
  EXPECT_FALSE(OnField(round, 4));
  EXPECT_FALSE(OnField(round, 3)) << "the magnet the pull uncovered joined it";
  EXPECT_EQ(OpenTop(round), 3);
  EXPECT_TRUE(OnField(round, 1)) << "the ten under the played magnet stays";

  const auto types = TypesFrom(round, from);
  EXPECT_EQ(Count(types, MechanicActionTypes::DROP_SECOND_MAGNET_CARD), 2);
  ASSERT_GE(types.size(), 2u);
  EXPECT_EQ(types[types.size() - 2], CardActionTypes::REMOVE_CARD_FROM_FLYING_QUEUE);
  EXPECT_EQ(types.back(), MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE);
  const auto all = round.driver->actionManager().GetAllActions<CardAction>();
  const auto& drop = all[from];
  ASSERT_EQ(drop->type, CardActionTypes::DROP_CARD_FROM_FIELD);
  ASSERT_TRUE(drop->featureActionInfo);
  EXPECT_EQ(drop->featureActionInfo->MechanicsType, Mechanics::MAGNET_CARD);
  EXPECT_TRUE(std::any_cast<bool>(drop->featureActionInfo->specialData)) << "the player's drop carries the undo price";

  round.Undo();
  round.driver->StepFrames(5);
  ASSERT_TRUE(round.driver->Settle());
  EXPECT_EQ(RoundSnapshot(round), before) << "one undo brought every magnet back";
}

TEST_F(Magnets, AMagnetWithNothingToPullIsAPlainDrop) {
  nlohmann::json level = ReadMechanicLevel("magnet_1");
  CardOf(level, 4).erase("cardType");  // the other magnets become plain cards
  CardOf(level, 3).erase("cardType");
  Round& round = Start(level);
  ASSERT_TRUE(round.started);
  const size_t from = LogSize(round);
  ASSERT_TRUE(round.Tap(2).delivered());
  const auto types = TypesFrom(round, from);
  EXPECT_EQ(Count(types, MechanicActionTypes::DROP_SECOND_MAGNET_CARD), 0);
  EXPECT_EQ(Count(types, CardActionTypes::REMOVE_CARD_FROM_FLYING_QUEUE), 0);
  EXPECT_EQ(Count(types, MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE), 1);
  EXPECT_FALSE(round.driver->actionManager().GetAllActions<CardAction>()[from]->featureActionInfo);
  EXPECT_FALSE(round.driver->sceneLock()->IsLockedTouch());
}

TEST_F(Magnets, ACoveredOrMechanicHeldMagnetIsNotPulled) {
  Round& round = Start(ReadMechanicLevel("magnet_1"));
  ASSERT_TRUE(round.started);
  // Magnet 4 held by another mechanic: neither it nor the covered magnet 3 under it moves.
  Card(round, 4)->Model()->features.Lock(Mechanics::BEE);
  ASSERT_TRUE(round.Tap(2).delivered());
  EXPECT_TRUE(OnField(round, 4));
  EXPECT_TRUE(OnField(round, 3));
  EXPECT_EQ(OpenTop(round), 2);
}

TEST_F(Magnets, TheCompletedEventComesWithTheDropThatLeavesNoMagnet) {
  EventLog events;
  Round& round = Start(ReadMechanicLevel("magnet_1"));
  ASSERT_TRUE(round.started);
  auto named = [&](const char* event) {
    int n = 0;
    for (const auto* e : events.Named(event))
      if (EndRoundTesting::Param<std::string>(*e, "name") == MagnetCardMechanicRules::kAnalyticsName) ++n;
    return n;
  };
  EXPECT_EQ(named("mechanicActivated"), 1);
  EXPECT_EQ(named("mechanicCompleted"), 0);
  ASSERT_TRUE(round.Tap(2).delivered());
  EXPECT_EQ(named("mechanicCompleted"), 1) << "the last pulled magnet left the field empty of magnets";
}

// ---- Keylocks ------------------------------------------------------------------------------------

class Keylocks : public SpecialCardsTesting::LevelRound {};

// keylock_1: the key (2) covers the ten of clubs (1), the lock (4) the nine of diamonds (3).
TEST_F(Keylocks, AKeyOpensTheNearestFreeLockBothLeaveAndAnUndoPutsThemBackOverTheirCards) {
  nlohmann::json level = ReadMechanicLevel("keylock_1");
  // A second, farther lock (the jack of spades' column), and a second key for it (the level check
  // wants as many keys as locks).
  CardOf(level, 6)["cardType"] = 9;
  CardOf(level, 6).erase("cardValue");
  CardOf(level, 8)["cardType"] = 9;
  CardOf(level, 8).erase("cardValue");
  CardOf(level, 8)["features"] = {{"keyOfKeylock", true}};
  Round& round = Start(level);
  ASSERT_TRUE(round.started);
  const std::string before = RoundSnapshot(round);
  const size_t from = LogSize(round);
  ASSERT_TRUE(round.Tap(2).delivered());
  EXPECT_FALSE(OnField(round, 2));
  EXPECT_FALSE(OnField(round, 4)) << "the nearer lock opened";
  EXPECT_TRUE(OnField(round, 6)) << "the farther lock stays";
  EXPECT_TRUE(round.storage().HasCardID(2, TypesOfCardPlaces::CLOUD));
  EXPECT_TRUE(round.storage().HasCardID(4, TypesOfCardPlaces::CLOUD));
  EXPECT_TRUE(Card(round, 1)->Unlocked());
  EXPECT_TRUE(Card(round, 3)->Unlocked()) << "the card only the lock covered opened too";
  EXPECT_TRUE(Card(round, 3)->IsOpen());
  EXPECT_EQ(Count(TypesFrom(round, from), MechanicActionTypes::OPEN_KEYLOCK), 1);

  round.Undo();
  EXPECT_EQ(RoundSnapshot(round), before);
  EXPECT_FALSE(Card(round, 3)->Unlocked()) << "the lock covers its card again";
}

TEST_F(Keylocks, ALockTapOrAKeyWithoutAFreeLockOnlyShakes) {
  Platform::Engine engine;
  struct Case {
    const char* what;
    bool coverTheLock;
    int32_t tapped;
  };
  for (const Case& c : {Case{"a tap on the lock", false, 4}, Case{"a key whose lock is covered", true, 2}}) {
    SCOPED_TRACE(c.what);
    World world(100000);
    nlohmann::json level = ReadMechanicLevel("keylock_1");
    if (c.coverTheLock) {
      // The lock moves under the nine of diamonds: 3 becomes the lock, 4 the nine.
      CardOf(level, 3)["cardType"] = 9;
      CardOf(level, 3).erase("cardValue");
      CardOf(level, 4).erase("cardType");
      CardOf(level, 4)["cardValue"] = {{"suit", 3}, {"rank", 9}};
    }
    Round round(world, level);
    ASSERT_TRUE(round.started);
    const std::string before = RoundSnapshot(round);
    const size_t from = LogSize(round);
    ASSERT_TRUE(round.Tap(c.tapped).delivered());
    const auto types = TypesFrom(round, from);
    EXPECT_EQ(Count(types, CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD), 1);
    EXPECT_EQ(Count(types, MechanicActionTypes::OPEN_KEYLOCK), 0);
    EXPECT_EQ(RoundSnapshot(round), before);
  }
}

TEST_F(Keylocks, TheCompletedEventComesOnceWithTheLastPair) {
  EventLog events;
  Round& round = Start(ReadMechanicLevel("keylock_1"));
  ASSERT_TRUE(round.started);
  ASSERT_TRUE(round.Tap(2).delivered());
  ASSERT_TRUE(round.Tap(6).delivered());
  int completed = 0;
  for (const auto* e : events.Named("mechanicCompleted"))
    if (EndRoundTesting::Param<std::string>(*e, "name") == KeylockCardMechanicRules::kAnalyticsName) ++completed;
  EXPECT_EQ(completed, 1);
}

// ---- Only-suit and wild cards --------------------------------------------------------------------

class TrackedCards : public SpecialCardsTesting::LevelRound {};

// onlysuit_1: the only-suit heart (2) lies free on the ten of spades, the only-suit spade (3) under
// the nine of hearts (4). wild_1: the wild card 2 lies free, the wild card 3 under the jack of clubs.
TEST_F(TrackedCards, TheyReportWhenFreedPlayedAndGivenBackByUndo) {
  Platform::Engine engine;
  struct Case {
    const char* level;
    const char* name;
    int32_t freeCard, coverOfTheOther;
  };
  for (const Case& c : {Case{"onlysuit_1", "onlysuit_card", 2, 4}, Case{"wild_1", "wild_card", 2, 4}}) {
    SCOPED_TRACE(c.level);
    World world(100000);
    EventLog events;
    Round round(world, ReadMechanicLevel(c.level));
    ASSERT_TRUE(round.started);
    auto of = [&](const char* event) {
      std::vector<const Corvanta::Analytics::HACustomEvent*> out;
      for (const auto* e : events.Named(event))
        if (EndRoundTesting::Param<std::string>(*e, "name") == c.name) out.push_back(e);
      return out;
    };
    ASSERT_EQ(of("mechanicActivated").size(), 1u) << "only the uncovered card is free at the start";
    ASSERT_TRUE(round.Tap(c.freeCard).delivered());
    ASSERT_EQ(of("mechanicCompleted").size(), 1u);
    EXPECT_EQ(EndRoundTesting::Param<int64_t>(*of("mechanicCompleted")[0], "index"), 0);
    round.Undo();
    ASSERT_EQ(of("mechanicActivated").size(), 2u);
    EXPECT_TRUE(EndRoundTesting::Param<bool>(*of("mechanicActivated")[1], "repeated"));
    // Played again, then the card that covers the other one: the freed one reports.
    ASSERT_TRUE(round.Tap(c.freeCard).delivered());
    ASSERT_TRUE(round.Tap(1).delivered());
    ASSERT_TRUE(round.Tap(c.coverOfTheOther).delivered());
    EXPECT_EQ(of("mechanicActivated").size(), 3u);
  }
}

TEST_F(TrackedCards, AnOnlySuitCardKeepsNoRank) {
  Round& round = Start(ReadMechanicLevel("onlysuit_1"));
  ASSERT_TRUE(round.started);
  CardPtr card = Card(round, 2);
  card->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::SEVEN));
  EXPECT_EQ(card->Model()->cardValue->rank, CARD_RANK::NONE);
  EXPECT_EQ(card->Model()->cardValue->suit, CARD_SUIT::CLUBS);
}

// ---- Nets ----------------------------------------------------------------------------------------

// net_1: the netted jack of spades (2) lies free on the ten of hearts; the queen of hearts (102) is
// open with the queen of diamonds (101) on the deck's top; the netted eight of diamonds (3) lies
// under the nine of clubs (4).
bool Netted(Round& round, int32_t id) { return Card(round, id)->Model()->features.IsLockedBy(Mechanics::NET_CARD); }

class Nets : public SpecialCardsTesting::LevelRound {};

TEST_F(Nets, AFittingTapCutsTheNetWithTheOpenCardAndAnUndoNetsTheCardAgain) {
  Round& round = Start(ReadMechanicLevel("net_1"));
  ASSERT_TRUE(round.started);
  auto net = std::dynamic_pointer_cast<NetCard>(Card(round, 2));
  ASSERT_TRUE(net);
  EXPECT_TRUE(Netted(round, 2));
  EXPECT_TRUE(net->NetShown()) << "a net card free at the start shows its net once the deal is done";
  EXPECT_TRUE(Netted(round, 3)) << "the covered net card is netted by its value";
  EXPECT_FALSE(std::dynamic_pointer_cast<NetCard>(Card(round, 3))->NetShown());
  const std::string before = RoundSnapshot(round);
  const size_t from = LogSize(round);

  ASSERT_TRUE(round.Tap(2).delivered());
  const auto types = TypesFrom(round, from);
  EXPECT_EQ(Count(types, MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD), 1);
  EXPECT_EQ(Count(types, CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK), 1)
      << "the emptied open deck took the deck's top";
  EXPECT_FALSE(Netted(round, 2));
  EXPECT_FALSE(net->NetShown());
  EXPECT_TRUE(OnField(round, 2)) << "the cut card stays on the field, free";
  EXPECT_TRUE(round.storage().HasCardID(102, TypesOfCardPlaces::CLOUD)) << "the open card was spent";
  EXPECT_EQ(OpenTop(round), 101);

  round.Undo();
  EXPECT_EQ(RoundSnapshot(round), before);
  EXPECT_TRUE(Netted(round, 2));
  EXPECT_TRUE(net->NetShown());
  EXPECT_EQ(OpenTop(round), 102);
  EXPECT_TRUE(round.storage().HasCardID(101, TypesOfCardPlaces::DECK));
}

// Other cards can reach the cloud after a cut (a bonus card's cards sent back by an undo, a
// firework's removal): the cut's undo brings back the card it spent, not the cloud's last card.
TEST_F(Nets, TheUndoOfACutBringsBackTheSpentCardWhateverLiesLastInTheCloud) {
  Round& round = Start(ReadMechanicLevel("net_1"));
  ASSERT_TRUE(round.started);
  ASSERT_TRUE(round.Tap(2).delivered());
  CardPtr other = Card(round, 100);
  round.storage().PopCard(other, TypesOfCardPlaces::CLOUD);
  round.Undo();
  EXPECT_EQ(OpenTop(round), 102);
  EXPECT_TRUE(round.storage().HasCardID(100, TypesOfCardPlaces::CLOUD));
}

TEST_F(Nets, ANetHeldByAnotherMechanicTooIsNotCutAndAnUncoveredNetCardGetsItsNetWithTheDrop) {
  Round& round = Start(ReadMechanicLevel("net_1"));
  ASSERT_TRUE(round.started);
  Card(round, 2)->Model()->features.Lock(Mechanics::BEE);
  const size_t from = LogSize(round);
  round.Tap(2);
  EXPECT_EQ(Count(TypesFrom(round, from), MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD), 0);
  EXPECT_TRUE(Netted(round, 2));
  Card(round, 2)->Model()->features.Unlock(Mechanics::BEE);
  // Cut 2, play it, the ten of hearts, then the nine of clubs uncovers the netted eight.
  for (int32_t id : {2, 2, 1, 4}) ASSERT_TRUE(round.Tap(id).delivered()) << id;
  EXPECT_TRUE(std::dynamic_pointer_cast<NetCard>(Card(round, 3))->NetShown());
  EXPECT_TRUE(Netted(round, 3));
  round.Undo();
  EXPECT_FALSE(std::dynamic_pointer_cast<NetCard>(Card(round, 3))->NetShown()) << "the net goes with the drop that showed it";
}

// ---- Extra locks ---------------------------------------------------------------------------------

class ExtraLocks : public SpecialCardsTesting::LevelRound {};

// extralock_1: the eight of diamonds (3) lies under the nine of clubs (4) and in its own net; the
// queen of spades (5) lies in its own net alone; the queen of hearts (105) is the one open card.
TEST_F(ExtraLocks, TheOpenCardThrownAtANetThatHoldsItsCardAloneTearsItAndAnUndoNetsTheCardAgain) {
  Round& round = Start(ReadMechanicLevel("extralock_1"));
  ASSERT_TRUE(round.started);
  const CardPtr alone = Card(round, 5);
  const CardPtr covered = Card(round, 3);
  EXPECT_TRUE(alone->NetShown() && covered->NetShown()) << "every extra lock shows its net after the level start";
  EXPECT_TRUE(alone->IsTouchEnabled()) << "a card its own net alone holds takes taps";
  EXPECT_FALSE(alone->IsOpen());
  const std::string before = RoundSnapshot(round);

  size_t from = LogSize(round);
  ASSERT_TRUE(round.Tap(3).delivered());
  EXPECT_EQ(Count(TypesFrom(round, from), MechanicActionTypes::DROP_EXTRA_LOCK), 0) << "a net under a card is not torn";
  EXPECT_EQ(Count(TypesFrom(round, from), CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD), 1);

  from = LogSize(round);
  ASSERT_TRUE(round.Tap(5).delivered());
  const auto types = TypesFrom(round, from);
  ASSERT_EQ(Count(types, MechanicActionTypes::DROP_EXTRA_LOCK), 1);
  EXPECT_EQ(Count(types, CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK), 1)
      << "the emptied open deck took the deck's top";
  EXPECT_TRUE(round.storage().HasCardID(105, TypesOfCardPlaces::CLOUD)) << "the thrown card is spent";
  EXPECT_EQ(OpenTop(round), 104);
  EXPECT_TRUE(OnField(round, 5));
  EXPECT_TRUE(alone->Unlocked());
  EXPECT_TRUE(alone->IsOpen()) << "the freed card turns face up";
  EXPECT_FALSE(alone->NetShown());
  const auto all = round.driver->actionManager().GetAllActions<CardAction>();
  const auto throwAt =
      std::find_if(all.begin(), all.end(), [](const auto& a) { return a->type == MechanicActionTypes::DROP_EXTRA_LOCK; });
  ASSERT_NE(throwAt, all.end());
  EXPECT_EQ((*throwAt)->GetFirstCard(), alone);
  const auto* inHand = (*throwAt)->template DataAs<CardList>();
  ASSERT_TRUE(inHand && !inHand->empty());
  EXPECT_EQ(inHand->front()->Model()->id, 105) << "the action names the thrown card first";

  round.Undo();
  EXPECT_EQ(RoundSnapshot(round), before);
  EXPECT_EQ(OpenTop(round), 105);
  EXPECT_TRUE(round.storage().HasCardID(104, TypesOfCardPlaces::DECK));
  EXPECT_TRUE(alone->LockedByItself());
  EXPECT_TRUE(alone->NetShown()) << "the net closes over the card again";
  EXPECT_FALSE(alone->IsOpen());
}

// The throw's exit: the thrown card glances 20 degrees off its line and leaves through the nearer
// border, 1.2 beyond the viewport's corner.
TEST_F(ExtraLocks, TheThrownCardLeavesThroughTheNearerBorder) {
  const Platform::Vector3 corner(3, 5, 0);
  struct Case {
    const char* name;
    Platform::Vector3 netted, from;
    bool top;  // leaves through the top border, else a side's
  };
  for (const Case& c :
       {Case{"from straight below", {0, 0, 0}, {0, -4, 0}, true}, Case{"from below on the right", {0, 0, 0}, {1, -6, 0}, true},
        Case{"from the right, level", {0, 0, 0}, {2, 0, 0}, false}, Case{"from the left, level", {0, 0, 0}, {-2, 0, 0}, false}}) {
    const Platform::Vector3 end = DropLockerCardByCard::EndPoint(c.netted, c.from, corner);
    if (c.top)
      EXPECT_FLOAT_EQ(end.y, 5 + DropLockerCardByCard::kBorderMargin) << c.name;
    else
      EXPECT_FLOAT_EQ(std::fabs(end.x), 3 + DropLockerCardByCard::kBorderMargin) << c.name;
    EXPECT_LT(end.y, 5 + DropLockerCardByCard::kBorderMargin + 1e-3f) << c.name << ": never beyond the top border";
  }
  // Arriving level from the right (180 degrees), it turns down and leaves on the left, never at the top.
  const Platform::Vector3 end = DropLockerCardByCard::EndPoint({0, 0, 0}, {2, 0, 0}, corner);
  EXPECT_LT(end.x, 0.0f);
  EXPECT_LT(end.y, 0.0f);
}

// ---- Curtains ------------------------------------------------------------------------------------

class Curtains : public SpecialCardsTesting::LevelRound {};

TEST_F(Curtains, ACurtainSwitchesAfterItsTurnsAndCountsBackExactly) {
  struct Case {
    int32_t maxOpen, maxClosed;
    bool openAtStart;
    std::string states;  // after counted turns 1.. ('o' open, 'c' closed)
  };
  for (const Case& c : {Case{2, 1, true, "ooccoo"}, Case{0, 0, true, "cococo"}, Case{1, 2, false, "ccoocc"}}) {
    SCOPED_TRACE(c.states);
    CurtainModel curtain;
    curtain.MaxTurnsActiveState = c.maxOpen;
    curtain.MaxTurnsDeactiveState = c.maxClosed;
    curtain.IsActive = c.openAtStart;
    std::vector<std::tuple<bool, int32_t, int32_t>> before;
    std::string seen;
    for (size_t turn = 0; turn < c.states.size(); ++turn) {
      before.emplace_back(curtain.IsActive, curtain.OpenCounter, curtain.CloseCounter);
      curtain.DoCount();
      seen += curtain.IsActive ? 'o' : 'c';
    }
    EXPECT_EQ(seen, c.states);
    for (size_t turn = c.states.size(); turn-- > 0;) {
      curtain.DoUncount();
      EXPECT_EQ(std::make_tuple(curtain.IsActive, curtain.OpenCounter, curtain.CloseCounter), before[turn])
          << "turn " << turn + 1;
    }
  }
}

// curtains_1: a closed curtain (one turn closed, five open) hangs over the king of diamonds (4).
TEST_F(Curtains, AClosedCurtainHoldsItsCardUntilItsTurnsHavePassedAndAnUndoClosesItAgain) {
  Round& round = Start(ReadMechanicLevel("curtains_1"));
  ASSERT_TRUE(round.started);
  auto curtains = std::dynamic_pointer_cast<CurtainsMechanicRules>(
      round.screen()->mechanicsManager()->GetMechanicsModel(Mechanics::CURTAINS));
  ASSERT_TRUE(curtains);
  auto held = [&] { return Card(round, 4)->Model()->features.IsLockedBy(Mechanics::CURTAINS); };
  EXPECT_TRUE(held());
  ASSERT_TRUE(round.Tap(2).delivered());  // turn 1: still closed
  EXPECT_TRUE(held());
  const std::string before = RoundSnapshot(round);
  ASSERT_TRUE(round.Tap(1).delivered());  // turn 2: opens
  EXPECT_FALSE(held());
  round.Undo();
  EXPECT_TRUE(held());
  EXPECT_EQ(RoundSnapshot(round), before);
}

// Booster and event removals count no turn, and their undo counts none back; a forced opening
// (a wild card open, no free open card) is closed again by the undo of its step.
TEST_F(Curtains, UndoMirrorsTheStepsThatCountedAndClosesAForcedOpeningAgain) {
  Round& round = Start(ReadMechanicLevel("curtains_1"));
  ASSERT_TRUE(round.started);
  auto curtains = std::dynamic_pointer_cast<CurtainsMechanicRules>(
      round.screen()->mechanicsManager()->GetMechanicsModel(Mechanics::CURTAINS));
  ASSERT_TRUE(curtains);
  const CurtainModel& curtain = *curtains->Models[0];
  auto state = [&] { return std::make_tuple(curtain.IsActive, curtain.OpenCounter, curtain.CloseCounter); };
  const auto start = state();

  auto firework =
      std::make_shared<CardAction>(Card(round, 6), std::any(CardActionData{DropCardReason::Firework, TypesOfCardPlaces::CLOUD}),
                                   CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  curtains->ProcessAction(firework);
  EXPECT_EQ(state(), start);
  curtains->CheckUndoTrigger(firework);
  EXPECT_EQ(state(), start) << "nothing counted, nothing counted back";

  // The open card becomes a wild card and every free open card is held: the curtain opens by force.
  CardPtr top;
  ASSERT_TRUE(round.storage().TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top));
  top->Model()->cardType = CARD_TYPE::WILD_CARD;
  for (int32_t id : {2, 6}) Card(round, id)->Model()->features.Lock(Mechanics::BEE);
  auto wild = std::make_shared<CardAction>(top, CardActionTypes::GET_WILD_CARD, Priority::MINOR);
  curtains->ProcessAction(wild);
  EXPECT_TRUE(curtain.IsActive);
  EXPECT_FALSE(Card(round, 4)->Model()->features.IsLockedBy(Mechanics::CURTAINS));
  curtains->CheckUndoTrigger(wild);
  EXPECT_EQ(state(), start);
  EXPECT_TRUE(Card(round, 4)->Model()->features.IsLockedBy(Mechanics::CURTAINS));
}

// ---- The reward card -----------------------------------------------------------------------------

// The level start puts the reward card first in the round's list, as it does for a pending prize.
EndRoundTesting::RoundOptions WithRewardCard(int32_t relativeCardId, int* found,
                                             RewardTypes prize = RewardTypes::boosterTornadoTime,
                                             RewardCardMechanicView::RewardViewItemMap icons = {}) {
  EndRoundTesting::RoundOptions options;
  options.beforeStart = [relativeCardId, found, prize](GameSessionModel& session) {
    auto card = RewardCardMechanicModel::Create();
    card->RelativeCardId = relativeCardId;
    card->RewardType = static_cast<int32_t>(prize);
    card->RewardCount = 10;
    card->OnRewardIsFoundCallback = [found] { ++*found; };
    session.LevelModel->mechanics.insert(session.LevelModel->mechanics.begin(), card);
  };
  auto views = std::make_shared<MechanicsFactory>();
  views->AddAsset(RewardCardMechanicView::kTemplateName,
                  [icons](Platform::SceneObject* parent) { return RewardCardMechanicView::CreateWith(parent, icons); });
  options.mechanicsFactory = views;
  return options;
}

std::shared_ptr<RewardCardMechanicRules> RewardRules(Round& round) {
  return std::dynamic_pointer_cast<RewardCardMechanicRules>(
      round.screen()->mechanicsManager()->GetMechanicsModel(Mechanics::REWARD_CARD));
}

// onlysuit_1: the ten of spades (1) lies under the only-suit heart (2), which the nine of hearts (4)
// follows.
TEST(RewardCard, ThePrizeIsFoundOnceWhenItsCardLeavesAndAnUndoDoesNotTakeItBack) {
  Platform::Engine engine;
  World world(100000);
  int found = 0;
  Round round(world, ReadMechanicLevel("onlysuit_1"), WithRewardCard(1, &found));
  ASSERT_TRUE(round.started);
  auto rules = RewardRules(round);
  ASSERT_TRUE(rules);
  ASSERT_TRUE(rules->RelativeCard());
  EXPECT_EQ(rules->RelativeCard()->Model()->id, 1);
  ASSERT_TRUE(rules->GetRewardCard());
  EXPECT_TRUE(rules->GetRewardCard()->IsActive()) << "the reward card lies under its card after the level start";
  int hidings = 0;
  for (const auto& a : round.driver->actionManager().GetAllActions<MechanicAction>())
    if (a->type == MechanicActionTypes::SHOW_REWARD_CARD_HIDING) ++hidings;
  EXPECT_EQ(hidings, 1);

  ASSERT_TRUE(round.Tap(2).delivered());
  ASSERT_TRUE(round.Tap(4).delivered());
  EXPECT_EQ(found, 0);
  const size_t from = LogSize(round);
  ASSERT_TRUE(round.Tap(1).delivered());
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Count(TypesFrom(round, from), MechanicActionTypes::SHOW_REWARD_CARD_OPENING), 1);
  round.Undo();
  EXPECT_TRUE(OnField(round, 1));
  EXPECT_TRUE(rules->Found()) << "undo never takes the prize back";
  ASSERT_TRUE(round.Tap(1).delivered());
  EXPECT_EQ(found, 1) << "found once";
}

// The view holds an icon template for the tornado's time only.
TEST(RewardCard, APrizeWithAnIconTemplateRidesOnTheRewardCardAndTheOpeningCarriesIt) {
  struct Case {
    RewardTypes prize;
    bool hasIcon;
  };
  for (const Case& c : {Case{RewardTypes::boosterTornadoTime, true}, Case{RewardTypes::boosterWildCardsTime, false}}) {
    SCOPED_TRACE(static_cast<int>(c.prize));
    Platform::Engine engine;
    World world(100000);
    int found = 0;
    RewardCardMechanicView::RewardViewItemMap icons;
    RewardTypes made = RewardTypes::none;
    icons[RewardTypes::boosterTornadoTime] = [&made](Platform::SceneObject& parent, const RewardData& reward) {
      made = reward.RewardType;
      return Platform::SceneObject::Create("Icon", &parent).get();
    };
    Round round(world, ReadMechanicLevel("onlysuit_1"), WithRewardCard(1, &found, c.prize, icons));
    ASSERT_TRUE(round.started);
    auto rules = RewardRules(round);
    ASSERT_TRUE(rules && rules->GetRewardCard());
    const Platform::Handle<Platform::SceneObject> icon = rules->CurrentRewardAsset();
    EXPECT_EQ(icon.get() != nullptr, c.hasIcon);
    EXPECT_EQ(made, c.hasIcon ? c.prize : RewardTypes::none);
    auto card = std::dynamic_pointer_cast<RewardCard>(rules->GetRewardCard());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ExtraView().get(), icon.get()) << "the icon rides on the reward card";

    ASSERT_TRUE(round.Tap(2).delivered());
    ASSERT_TRUE(round.Tap(4).delivered());
    ASSERT_TRUE(round.Tap(1).delivered());
    std::shared_ptr<CardAction> opening;
    for (const auto& a : round.driver->actionManager().GetAllActions<CardAction>())
      if (a->type == MechanicActionTypes::SHOW_REWARD_CARD_OPENING) opening = a;
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->GetFirstCard(), rules->GetRewardCard());
    const auto* carried = opening->DataAs<Platform::Handle<Platform::SceneObject>>();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->get(), icon.get());
  }
}

TEST(RewardCard, AChosenCardIsOneOfTheFiveMostCoveredOnes) {
  Platform::Engine engine;
  World world(100000);
  int found = 0;
  Round round(world, ReadMechanicLevel("onlysuit_1"), WithRewardCard(0, &found));
  ASSERT_TRUE(round.started);
  auto rules = RewardRules(round);
  ASSERT_TRUE(rules && rules->RelativeCard());
  CardList sorted = round.storage().CopyCards(TypesOfCardPlaces::FIELD);
  ASSERT_EQ(sorted.size(), 6u);
  std::stable_sort(sorted.begin(), sorted.end(), SorterLowerLayer{});
  std::vector<int> picked(sorted.size());
  for (int i = 0; i < 200; ++i) {
    const CardPtr card = rules->FindSuitableRelativeCard();
    ++picked[size_t(std::find(sorted.begin(), sorted.end(), card) - sorted.begin())];
  }
  for (size_t i = 0; i < 5; ++i) EXPECT_GT(picked[i], 0) << i;
  EXPECT_EQ(picked[5], 0) << "never past the fifth";
}

// ---- Moving patterns -----------------------------------------------------------------------------

// moving_1 (near edge -5.6, far edge 5.6): column A at x -4.9 touches the near edge (the jack of
// spades 2 over the ten of hearts 1), column B at -3.3, columns C (6.4: 6 over 5) and D (8.0: 8
// over 7) start outside.
std::shared_ptr<MovingPatternMechanicRules> Pattern(Round& round) {
  return std::dynamic_pointer_cast<MovingPatternMechanicRules>(
      round.screen()->mechanicsManager()->GetMechanicsModel(Mechanics::MOVING_PATTERN));
}
bool HeldOutside(Round& round, int32_t id) { return Card(round, id)->Model()->features.IsLockedBy(Mechanics::MOVING_PATTERN); }

class MovingPatterns : public SpecialCardsTesting::LevelRound {};

TEST_F(MovingPatterns, TheFieldSlidesWhenTheNearEdgeClearsAndBringsInTheCardsThatComeInside) {
  Round& round = Start(ReadMechanicLevel("moving_1"));
  ASSERT_TRUE(round.started);
  auto pattern = Pattern(round);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->OutsideCards(), (std::vector<int32_t>{6, 5, 8, 7}));
  for (int32_t id : {5, 6, 7, 8}) EXPECT_TRUE(HeldOutside(round, id)) << id;
  EXPECT_TRUE(pattern->borderShown);

  size_t from = LogSize(round);
  ASSERT_TRUE(round.Tap(2).delivered());
  EXPECT_EQ(Count(TypesFrom(round, from), CardActionTypes::MOVE_FIELD), 0) << "the ten of hearts still crosses the near edge";

  const std::string before = RoundSnapshot(round);
  from = LogSize(round);
  ASSERT_TRUE(round.Tap(1).delivered());
  const auto all = round.driver->actionManager().GetAllActions<CardAction>();
  std::shared_ptr<CardAction> slide;
  for (size_t i = from; i < all.size(); ++i)
    if (all[i]->type == CardActionTypes::MOVE_FIELD) slide = all[i];
  ASSERT_TRUE(slide);
  // Column B's left edge (-3.3 - 0.8) comes to the near edge: a slide of 1.5 layout units, in the
  // table's units as the field is scaled.
  const float scale = round.screen()->layers()->field->scale;
  EXPECT_NEAR(pattern->FieldAt(), -1.5f * scale, 1e-4);
  EXPECT_NEAR(round.screen()->layers()->field->origin.x, -1.5f * scale, 1e-4);
  EXPECT_FALSE(HeldOutside(round, 6));
  EXPECT_FALSE(HeldOutside(round, 5));
  EXPECT_TRUE(Card(round, 6)->IsOpen()) << "the free card that came in opened";
  EXPECT_FALSE(Card(round, 5)->IsOpen()) << "the covered one stays face down";
  EXPECT_TRUE(HeldOutside(round, 8)) << "column D is still beyond the far edge";
  EXPECT_TRUE(pattern->borderShown);

  round.Undo();
  EXPECT_EQ(RoundSnapshot(round), before);
  EXPECT_TRUE(HeldOutside(round, 6));
  EXPECT_NEAR(pattern->FieldAt(), 0.0f, 1e-4);
  EXPECT_NEAR(round.screen()->layers()->field->origin.x, 0.0f, 1e-4);
}

// While a slide still plays the field is on its way: the near-edge test and the next slide are
// worked out from where the field will be.
TEST_F(MovingPatterns, TheNearEdgeIsJudgedWhereTheLastSlideLeavesTheField) {
  Round& round = Start(ReadMechanicLevel("moving_1"));
  ASSERT_TRUE(round.started);
  auto pattern = Pattern(round);
  ASSERT_TRUE(round.Tap(2).delivered());
  ASSERT_TRUE(round.Tap(1).delivered());
  const auto settled = pattern->GetIntersections();
  ASSERT_FALSE(settled.empty()) << "column B touches the near edge";
  // Halfway back along the slide, as a tween would have it.
  auto& layers = *round.screen()->layers();
  const float halfway = pattern->FieldAt() * 0.5f;
  layers.field->origin.x = halfway;
  for (const auto& layer : layers.GetCardsLayers()) layer->origin.x = halfway;
  const auto moving = pattern->GetIntersections();
  ASSERT_EQ(moving.size(), settled.size());
  for (size_t i = 0; i < moving.size(); ++i) EXPECT_EQ(moving[i].owner, settled[i].owner);
  EXPECT_FALSE(pattern->IsCardMovedToOpen(Card(round, 8), 0)) << "column D stays outside wherever the tween is";
}

TEST_F(MovingPatterns, TheSlideThatBringsInTheLastCardsHidesTheBorderAndItsUndoShowsItAgain) {
  EventLog events;
  Round& round = Start(ReadMechanicLevel("moving_1"));
  ASSERT_TRUE(round.started);
  auto pattern = Pattern(round);
  // The run of the level up to the slide that brings column D in.
  for (int32_t id : {2, 1, 6, 5}) ASSERT_TRUE(round.Tap(id).delivered()) << id;
  ASSERT_TRUE(round.Draw().delivered());
  ASSERT_TRUE(round.Tap(4).delivered());
  ASSERT_TRUE(round.Draw().delivered());
  EXPECT_TRUE(pattern->borderShown);
  ASSERT_TRUE(round.Tap(3).delivered());
  EXPECT_FALSE(HeldOutside(round, 8));
  EXPECT_FALSE(pattern->borderShown);
  // The last card stops 0.01 inside the far edge.
  EXPECT_NEAR(Card(round, 8)->WorldPosition().x, pattern->FarEdgeWorld() - 0.01f, 1e-3);
  auto completed = [&] {
    int n = 0;
    for (const auto* e : events.Named("mechanicCompleted"))
      if (EndRoundTesting::Param<std::string>(*e, "name") == "moving_pattern") ++n;
    return n;
  };
  EXPECT_EQ(completed(), 1);
  round.Undo();
  EXPECT_TRUE(HeldOutside(round, 8));
  EXPECT_TRUE(pattern->borderShown);
}

// vertical_1 (near edge -5.6, far edge 5.6, end-of-game edge 3 above the near one): rows of two at
// y -4.6 (touching the near edge), -1.5, and outside at 6.5 and 9.0.
TEST_F(MovingPatterns, AVerticalFieldSlidesDownAndStopsAtTheEndOfGameEdge) {
  Round& round = Start(ReadMechanicLevel("vertical_1"));
  ASSERT_TRUE(round.started);
  auto pattern = std::dynamic_pointer_cast<VerticalMovingPatternMechanicRules>(
      round.screen()->mechanicsManager()->GetMechanicsModel(Mechanics::VERTICAL_MOVING_PATTERN));
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->OutsideCards(), (std::vector<int32_t>{5, 6, 7, 8}));
  const float scale = round.screen()->layers()->field->scale;
  ASSERT_TRUE(round.Tap(1).delivered());
  EXPECT_NEAR(pattern->FieldAt(), 0, 1e-4) << "the ten of hearts still crosses the near edge";
  ASSERT_TRUE(round.Tap(2).delivered());
  // The second row's bottom (-1.5 - 1.1) comes to the near edge: down by 3.
  EXPECT_NEAR(pattern->FieldAt(), -3.0f * scale, 1e-4);
  EXPECT_NEAR(round.screen()->layers()->field->origin.y, -3.0f * scale, 1e-4);
  EXPECT_FALSE(Card(round, 5)->Model()->features.IsLockedBy(Mechanics::VERTICAL_MOVING_PATTERN));
  EXPECT_TRUE(Card(round, 7)->Model()->features.IsLockedBy(Mechanics::VERTICAL_MOVING_PATTERN));
  ASSERT_TRUE(round.Tap(3).delivered());
  ASSERT_TRUE(round.Tap(4).delivered());
  // The last row's bottom stops 0.01 below the end-of-game edge.
  const float bottom = Card(round, 7)->WorldPosition().y - 1.1f * scale;
  EXPECT_NEAR(bottom, (-5.6f + 3.0f) * scale - 0.01f, 1e-3);
  EXPECT_FALSE(Card(round, 7)->Model()->features.IsLockedBy(Mechanics::VERTICAL_MOVING_PATTERN));
  EXPECT_FALSE(pattern->borderShown);
}

// A picture behind the table as a screen shows one: a component called "Background" on a rectangle
// taller than the one it hangs in.
class TableBackground : public Platform::Component {
 public:
  std::string ClassName() const override { return "Background"; }
};

TEST_F(MovingPatterns, AVerticalSlideScrollsTheRoundsBackgroundAlongAndItsUndoScrollsItBack) {
  Round& round = Start(ReadMechanicLevel("vertical_1"));
  ASSERT_TRUE(round.started);
  auto holder = Platform::SceneObject::Create("Background", &round.screen()->gameObject());
  holder->AddComponent<Platform::RectTransform>()->SetSizeDelta({1080, 1600});
  auto picture = Platform::SceneObject::Create("Landscape", holder.get());
  auto* rect = picture->AddComponent<Platform::RectTransform>();
  rect->SetSizeDelta({1080, 2400});
  picture->AddComponent<TableBackground>();
  ActionManager& log = *round.screen()->actionManager();
  auto lastSlide = [&]() -> const MovingPatternAnimationData* {
    const auto slides = log.GetAllActions<CardAction>();
    for (auto it = slides.rbegin(); it != slides.rend(); ++it)
      if ((*it)->type == CardActionTypes::MOVE_FIELD) return (*it)->DataAs<MovingPatternAnimationData>();
    return nullptr;
  };
  ASSERT_TRUE(round.Tap(1).delivered());
  ASSERT_TRUE(round.Tap(2).delivered());
  const MovingPatternAnimationData* slide = lastSlide();
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->Background.get(), rect) << "the slide carries the round's background";
  ASSERT_GT(slide->FieldSize, 0);
  const float first = MoveFieldAnimation::BackgroundY(2400, 1600, slide->MoveTo, slide->FieldSize);
  EXPECT_LT(first, 0);
  EXPECT_NEAR(rect->anchoredPosition().y, first, 1e-3) << "the picture went up by its share of the slide";
  ASSERT_TRUE(round.Tap(3).delivered());
  ASSERT_TRUE(round.Tap(4).delivered());
  slide = lastSlide();
  const float last = MoveFieldAnimation::BackgroundY(2400, 1600, slide->MoveTo, slide->FieldSize);
  EXPECT_LT(last, first);
  EXPECT_NEAR(rect->anchoredPosition().y, last, 1e-3);
  round.Undo();
  EXPECT_NEAR(rect->anchoredPosition().y, first, 1e-3) << "the undo scrolls it back with the field";
}

// Every kind a level file can name reads into a model, and in a round build each gets its class.
TEST(MechanicKinds, EveryReadableKindReadsAndTheRoundRunsItsRules) {
  const std::pair<int, Mechanics> kinds[] = {{0, Mechanics::LOCK},
                                             {3, Mechanics::MULTIRANK_CARD},
                                             {4, Mechanics::MAGNET_CARD},
                                             {7, Mechanics::BOMB_CARD},
                                             {8, Mechanics::KEYLOCK_CARD},
                                             {9, Mechanics::ONLYSUIT_CARD},
                                             {10, Mechanics::NET_CARD},
                                             {14, Mechanics::CURTAINS},
                                             {15, Mechanics::MOVING_PATTERN},
                                             {16, Mechanics::CURTAINS_RANDOM},
                                             {18, Mechanics::VERTICAL_MOVING_PATTERN}};
  for (const auto& [value, kind] : kinds) {
    SCOPED_TRACE(value);
    const auto model = LevelMechanicsJsonConverter::ReadJson(nlohmann::json{{"MechanicsType", value}, {"Id", 1}});
    ASSERT_TRUE(model);
    EXPECT_EQ(model->MechanicsType(), kind);
    EXPECT_TRUE(MechanicClasses::Has(kind));
    ASSERT_TRUE(Mechanic::RulesOf(kind));
    EXPECT_EQ(typeid(*model), typeid(*Mechanic::RulesOf(kind)())) << "the level's model is the rules' class";
  }
  for (Mechanics added : {Mechanics::WILD_CARD, Mechanics::REWARD_CARD}) EXPECT_TRUE(Mechanic::RulesOf(added));
}

}  // namespace
}  // namespace Tillbrook::Game
