// The album event over the live-ops module and the economy's ledger: the packs' draws from their
// shuffle bags (rarity boxes, card boxes, the late swaps), duplicates within a pack, completion and
// the rewards of albums, the collection and the ending, packs granted, bought and opened, pack
// offers ending, and every payment written with its mark, so that a kill after any write pays once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../economy/EconomyTestSupport.h"
#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "economy/purchases/Transaction.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "events/albums/CollectionAnalytics.h"
#include "events/albums/CollectionCardsSelector.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/CollectionRewards.h"
#include "events/albums/PackOpening.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using EconomyTest::EconomyWorld;
using R = AlbumCardRarity;

// Plays the album event against a real profile, ledger and live-ops module, with a clock the tests
// move by hand. World wires these together and stores the whole encoded profile at each update, so
// that RestartFrom can begin the game again from a chosen write. A test adjusts the balance, calls
// Start, gives packs or cards, and opens them through PackOpening, which must be prepared and in
// view before it is opened and claimed. The pack draws are checked apart from World, as a table of
// saved boxes before and after one draw.
RewardData Reward(RewardTypes type, int32_t count, std::string key = {}) { return RewardData{type, count, std::move(key)}; }

// Two albums: album 0 of three cards (common, common, rare), album 1 of two (common, legendary).
// Pack 0 deals two drawn slots, pack 1 a rare slot and a drawn one, pack 2 a legendary slot.
std::shared_ptr<CollectionBalanceConfig> Balance() {
  auto b = std::make_shared<CollectionBalanceConfig>();
  // Every reward has its own amount, so a coin total in a test shows which rewards were paid: 500
  // and 300 for the albums, 1000 for the collection.
  b->AlbumBalanceDatas = {{{R::Common, R::Common, R::Rare}, {Reward(RewardTypes::coins, 500), Reward(RewardTypes::freeUndo, 2)}},
                          {{R::Common, R::Legendary}, {Reward(RewardTypes::coins, 300)}}};
  // The pack in this reward makes the collection's payment depend on the run: a pending pack while
  // it is on, pack 0's 40 coins after it.
  b->CollectionReward = {Reward(RewardTypes::coins, 1000), Reward(RewardTypes::AlbumPack, 1, "0")};
  // Indexed by rarity, from common at 0 to legendary at 4, with keys written as album_card.
  // Uncommon and epic stay empty because no album here has such a card. Each key must sit in the
  // box of the rarity its album gives it.
  b->CardsKeysBoxesByRarity = {{{"0_0", "0_1", "1_0"}}, {}, {{"0_2"}}, {}, {{"1_1"}}};
  b->MustIncludeCardRaritiesByPack = {{{R::Random, R::Random}}, {{R::Rare, R::Random}}, {{R::Legendary}}};
  // What a Random slot draws from. Pack 1 holds only a common here, so its second slot is known in
  // advance.
  b->RarityBoxesByPack = {{{R::Common, R::Common, R::Rare}}, {{R::Common}}, {{R::Legendary}}};
  b->PackShopPrices = {100, 300, 900};
  // The coins paid for a pack that cannot be opened, by pack index; they differ from the shop
  // prices so that a mix-up shows in the totals.
  b->PackGoldEquivalents = {40, 120, 400};
  // By rarity: a duplicate common pays 10 coins, a duplicate legendary 50.
  b->DupesRewardsList = {10, 20, 30, 40, 50};
  return b;
}

struct World {
  // Calendar days counted from the install day, before the run is moved. The run itself ends at +2
  // days, so kEnd plus an hour (+3 days and an hour) falls between the two runs.
  static constexpr int64_t kStart = 1 * kDay;
  static constexpr int64_t kEnd = 3 * kDay;
  // Album runs move to the install day: the first runs [install, +2 days], the second [+4, +6 days].
  static constexpr int64_t kSecondRun = 4 * kDay + kHour;
  // The economy's world holds the engine and a clock of its own, which the guard replaces.
  EconomyWorld economy{1000};
  // Declared after the economy so that it is constructed later and its time is the one in force:
  // an hour after install, inside the first run.
  ClockGuard clock{kInstallDay + kHour};
  // Shared and not const, so a test can edit it in place; changes are made before Start.
  std::shared_ptr<CollectionBalanceConfig> balance = Balance();
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  // One encoded profile for each update, oldest first; an entry is what a restart would find on
  // disk at that moment.
  std::vector<Json> writes;
  std::vector<std::string> sent;  // analytics event names, in order
  std::vector<Corvanta::Analytics::HACustomEvent> events;
  std::vector<std::string> marketOpened;

  World() {
    economy.profile->installTime = kInstallDay;
    economy.profile->installTimeRounded = 0;
    calendar->map =
        Calendar({Entry("collection_1", LiveOpsEventType::Collection, kInstallDay + kStart, kInstallDay + kEnd),
                  Entry("collection_2", LiveOpsEventType::Collection, kInstallDay + 5 * kDay, kInstallDay + 7 * kDay)});
    // Before Make, so that updates raised while the module is set up and started are recorded too.
    Watch();
    Make();
  }
  UserProfileData& profile() { return *economy.profile; }
  CollectionUserData& record() { return *economy.profile->CollectionUserData; }
  void Watch() {
    // Encodes whatever profile is current when the update comes. The handler captures this World,
    // as do the services below, so a World must stay where it was constructed.
    economy.profile->OnUpdated.Add([this](DataItem&) { writes.push_back(StoredJson::Encode(*economy.profile)); });
  }
  void Make() {
    CollectionServices s;
    // Reads the member at call time, so the event sees the balance as the test left it.
    s.balance = [this] { return std::shared_ptr<const CollectionBalanceConfig>(balance); };
    // Coin rewards unscaled: the ledger alone, so that the tests read the configured coins.
    RewardServices rewards;
    rewards.WithLedger(economy.accountant).WithBoosters(economy.boosters).WithAlbumPacks(economy.albumPacks);
    s.rewards = rewards;
    s.openMarket = [this](const std::string& source) { marketOpened.push_back(source); };
    // Provided before the module gets its context, so that the event finds its services in the bag
    // once Init makes it.
    services->Provide(std::move(s));
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return economy.profile; },
                         .send =
                             [this](const Corvanta::Analytics::HACustomEvent& e) {
                               sent.push_back(e.name());
                               events.push_back(e);
                             },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
  }
  // Init makes the managers and Tick lets the calendar start the run. The result is null if no
  // Collection manager was made.
  std::shared_ptr<CollectionManager> Start() {
    liveOps->Init();
    liveOps->Tick();
    return std::dynamic_pointer_cast<CollectionManager>(liveOps->ManagerOfType("Collection"));
  }
  // The process ends: the profile is read back from the given write, and the game starts again.
  std::shared_ptr<CollectionManager> RestartFrom(const Json& stored) {
    // A fresh profile, so nothing kept only in memory survives. The decode comes before anything
    // can add to writes, which matters because stored may be an element of that vector, as with
    // writes.back(), and a later push could move it.
    auto again = std::make_shared<UserProfileData>();
    JsonReadReport report;
    StoredJson::Decode(stored, *again, report);
    again->InjectChildData();
    economy.profile = again;
    // The accountant outlives the restart and would otherwise go on paying into the old profile.
    economy.accountant->SetProfile(again);
    // The earlier handler is attached to the old profile, so the new one needs its own.
    Watch();
    // Ends the old module before a new one is made. A manager pointer held from before the restart
    // is stale; callers go on with the returned one.
    if (host) Platform::SceneObject::Destroy(host.get());
    Make();
    return Start();
  }
  // Opens the oldest pending pack as the presenters do: prepared, in view, tapped, collected.
  std::unique_ptr<PackOpening> OpenFirst(CollectionManager& albums) {
    // Null when no pack is pending; otherwise the pack that has waited longest.
    auto opening = PackOpening::FirstPending(albums);
    if (!opening) return nullptr;
    // The order is fixed: Prepare draws the cards, Open is refused until the pack is in view, and
    // Claim is refused until it is opened.
    opening->Prepare();
    opening->AppearFinished();
    EXPECT_TRUE(opening->ActionHandler("Open"));
    EXPECT_TRUE(opening->ActionHandler("Claim"));
    return opening;
  }
  // Writes into the record directly, past AddCard's rule that an owned card keeps its status. The
  // albums must exist already, so it is called after Start.
  void OwnAll(int32_t album, AlbumCardStatus status) {
    for (auto& s : record().Albums[static_cast<size_t>(album)].Cards) s = status;
  }
};

// ---- pack contents ----

struct DrawCase {
  const char* name;
  std::vector<R> slots;                             // pack 0's slots
  std::vector<R> rarityBox;                         // pack 0's saved rarity box (its refill is the balance's)
  std::vector<std::vector<std::string>> cardBoxes;  // the saved card boxes by rarity
  // By rarity: whether that card box has run empty and been filled again at least once. Counting
  // and the late swaps depend on it.
  std::vector<bool> refilled;
  // By rarity: the slots dealt since that box's first refill. The slot that empties the box is not
  // counted yet.
  std::vector<int32_t> given;
  std::vector<std::string> owned;
  std::vector<std::string> cards;  // what the pack deals
  std::vector<R> rarityBoxAfter;
  std::vector<std::vector<std::string>> cardBoxesAfter;
  std::vector<int32_t> givenAfter;
};

class PackDraw : public ::testing::TestWithParam<DrawCase> {};

// Runs one draw on a record built from the case and compares the dealt cards, then saves and
// compares the three things a draw may change: rarity box, card boxes and counts.
TEST_P(PackDraw, DealsFromTheSavedBagsAndKeepsWhatItDealtOnlyWhenSaved) {
  const DrawCase& c = GetParam();
  CollectionBalanceConfig balance = *Balance();
  // One album with a card of every rarity: 0_0 to 0_2 are common, then 0_3 uncommon, 0_4 rare, 0_5
  // epic and 0_6 legendary.
  balance.AlbumBalanceDatas = {{{R::Common, R::Common, R::Common, R::Uncommon, R::Rare, R::Epic, R::Legendary}, {}}};
  balance.CardsKeysBoxesByRarity = {{{"0_0", "0_1", "0_2"}}, {{"0_3"}}, {{"0_4"}}, {{"0_5"}}, {{"0_6"}}};
  balance.MustIncludeCardRaritiesByPack = {{c.slots}};
  // What an emptied rarity box is filled with, whatever the case's saved box held.
  balance.RarityBoxesByPack = {{{R::Common, R::Rare, R::Common}}};
  CollectionUserData record;
  record.RarityBoxes = {{c.rarityBox}};
  for (const auto& box : c.cardBoxes) record.CardBoxes.push_back({box});
  record.CardBoxesIsRefilled = c.refilled;
  record.GivenRarityCount = c.given;
  // A copy taken before the draw; comparing with it shows that the draw worked on boxes of its
  // own.
  const std::vector<CardBox> before = record.CardBoxes;
  // Answers ownership from the case alone. Only the swap to a card not yet owned makes a
  // difference of it in these cases.
  CollectionCardsSelector selector(balance, [&](const std::string& key) {
    return std::find(c.owned.begin(), c.owned.end(), key) != c.owned.end() ? AlbumCardStatus::Applied : AlbumCardStatus::None;
  });
  EXPECT_EQ(selector.GetCardsForPack(record, 0), c.cards);
  EXPECT_EQ(record.CardBoxes, before) << "a draw alone changes nothing saved";
  // The step that writes the drawn-down boxes and counts back; without it the next draw would
  // begin from the same boxes.
  selector.SaveChangedBoxes(record);
  EXPECT_EQ(record.RarityBoxes[0].Rarities, c.rarityBoxAfter);
  std::vector<std::vector<std::string>> boxes;
  for (const auto& box : record.CardBoxes) boxes.push_back(box.Cards);
  EXPECT_EQ(boxes, c.cardBoxesAfter);
  EXPECT_EQ(record.GivenRarityCount, c.givenAfter);
}

const std::vector<std::vector<std::string>> kFull = {{"0_0", "0_1", "0_2"}, {"0_3"}, {"0_4"}, {"0_5"}, {"0_6"}};
const std::vector<bool> kNoneRefilled(5, false);
// Parentheses on purpose: five zeros, one for each rarity. Braces would make a list of the two
// numbers 5 and 0.
const std::vector<int32_t> kNoneGiven(5, 0);

// The rarity box follows the slots as well. In the case of four commons it starts with one common:
// slot one empties it and it refills to common, rare, common; slots two and three take the
// commons; slot four finds none and leaves the rare. The card box meanwhile gives 0_0, 0_1, 0_2,
// refills, and gives 0_0 again, which is the one slot counted.
INSTANTIATE_TEST_SUITE_P(Albums, PackDraw,
                         ::testing::Values(
                             // The rare slot uses up the box's rare; the drawn slots take the two commons; the box refills.
                             DrawCase{"AFixedSlotUsesUpItsRarityAndTheDrawnSlotsTakeTheRest",
                                      {R::Rare, R::Random, R::Random},
                                      {R::Common, R::Rare, R::Common},
                                      kFull,
                                      kNoneRefilled,
                                      kNoneGiven,
                                      {},
                                      {"0_4", "0_0", "0_1"},
                                      {R::Common, R::Rare, R::Common},
                                      {{"0_2"}, {"0_3"}, {"0_4"}, {"0_5"}, {"0_6"}},
                                      kNoneGiven},
                             DrawCase{"AFixedSlotOfARarityTheBoxLacksLeavesTheBox",
                                      {R::Uncommon},
                                      {R::Common, R::Rare},
                                      kFull,
                                      kNoneRefilled,
                                      kNoneGiven,
                                      {},
                                      {"0_3"},
                                      {R::Common, R::Rare},
                                      kFull,
                                      kNoneGiven},
                             // Four commons from a box of three: the box refills and deals its first again, and from
                             // that refill on the common slots are counted; a key repeats within the pack.
                             DrawCase{"ACardBoxRunsEmptyRefillsInOrderAndCountsTheSlotsFromThen",
                                      {R::Common, R::Common, R::Common, R::Common},
                                      {R::Common},
                                      kFull,
                                      kNoneRefilled,
                                      kNoneGiven,
                                      {},
                                      {"0_0", "0_1", "0_2", "0_0"},
                                      {R::Rare},
                                      {{"0_1", "0_2"}, {"0_3"}, {"0_4"}, {"0_5"}, {"0_6"}},
                                      {1, 0, 0, 0, 0}},
                             // Every third legendary slot after the legendary box refilled becomes a common the player
                             // does not own; the owned commons met on the way leave the box.
                             DrawCase{"ALateLegendarySlotDealsACommonNotOwnedYet",
                                      {R::Legendary},
                                      {R::Common},
                                      kFull,
                                      {false, false, false, false, true},
                                      {0, 0, 0, 0, 2},
                                      {"0_0", "0_1"},
                                      {"0_2"},
                                      {R::Common},
                                      {{"0_0", "0_1", "0_2"}, {"0_3"}, {"0_4"}, {"0_5"}, {"0_6"}},
                                      {0, 0, 0, 0, 3}},
                             DrawCase{"NoSwapOnceTheCommonAndUncommonBoxesRefilled",
                                      {R::Legendary},
                                      {R::Common},
                                      kFull,
                                      {true, true, false, false, true},
                                      {0, 0, 0, 0, 2},
                                      {},
                                      {"0_6"},
                                      {R::Common},
                                      kFull,
                                      {0, 0, 0, 0, 3}},
                             // A count of 15 suits both the third (to common) and the fifth (to uncommon): the first wins.
                             DrawCase{"TheFirstSwapRuleThatAppliesWins",
                                      {R::Legendary},
                                      {R::Common},
                                      kFull,
                                      {false, false, false, false, true},
                                      {0, 0, 0, 0, 14},
                                      {},
                                      {"0_0"},
                                      {R::Common},
                                      {{"0_1", "0_2"}, {"0_3"}, {"0_4"}, {"0_5"}, {"0_6"}},
                                      {0, 0, 0, 0, 15}},
                             DrawCase{"AFifthLateLegendaryDealsAnUncommonWhenTheCommonsRefilled",
                                      {R::Legendary},
                                      {R::Common},
                                      {{"0_0"}, {"0_3"}, {"0_4"}, {"0_5"}, {"0_6"}},
                                      {true, false, false, false, true},
                                      {0, 0, 0, 0, 4},
                                      {},
                                      {"0_3"},
                                      {R::Common},
                                      {{"0_0"}, {"0_3"}, {"0_4"}, {"0_5"}, {"0_6"}},
                                      {0, 0, 0, 0, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the record, completion and packs ----

TEST(Albums, CardKeysNameTheAlbumAndTheCard) {
  // Both numbers count from zero, and either may have more than one digit, so the key is split at
  // the underscore and not by position.
  EXPECT_EQ(ParseCardKey("0_7"), std::make_pair(0, 7));
  EXPECT_EQ(ParseCardKey("12_0"), std::make_pair(12, 0));
  EXPECT_FALSE(ParseCardKey("12"));
  EXPECT_FALSE(ParseCardKey("a_1"));
  EXPECT_EQ(CardKey(2, 14), "2_14");
  // Analytics names join the two numbers with nothing between: album 1 and card 12 give 112.
  EXPECT_EQ(CollectionAnalytics::CardName(1, 12), "112");
}

TEST(Albums, ARunStartsWithEveryCardUnownedAndCompletionFollowsTheStatuses) {
  World w;
  const auto albums = w.Start();
  ASSERT_NE(albums, nullptr);
  ASSERT_TRUE(albums->IsCurrentMetaGameEventActive());
  ASSERT_EQ(w.record().Albums.size(), 2u);
  EXPECT_EQ(w.record().Albums[0].Cards, std::vector<AlbumCardStatus>(3, AlbumCardStatus::None));
  // The answer when no album waits for its reward; callers must check for it before using it as an
  // index.
  EXPECT_EQ(albums->GetFirstPendingAlbum(), -1);
  albums->AddCard("0_0");
  // Set to Read before the card is added again, so the check can tell a kept status from one put
  // back to Pending.
  albums->SetCardStatus("0_1", AlbumCardStatus::Read);
  albums->AddCard("0_1");
  EXPECT_EQ(albums->GetCardStatus("0_1"), AlbumCardStatus::Read) << "an owned card keeps its status";
  EXPECT_FALSE(albums->IsAlbumCollectedOrPendingCollected(0)) << "one card unowned";
  albums->SetCardStatus("0_2", AlbumCardStatus::Applied);
  EXPECT_TRUE(albums->IsAlbumPendingCollected(0)) << "complete with a pending card: its reward waits";
  albums->SetCardStatus("0_0", AlbumCardStatus::Applied);
  EXPECT_TRUE(albums->IsAlbumCollectedOrPendingCollected(0));
  EXPECT_FALSE(albums->IsAlbumPendingCollected(0)) << "complete and seen: nothing waits";
  EXPECT_FALSE(albums->IsPlayerPlayedEnough()) << "one album complete";
  // Album 0 is complete and seen, album 1 complete and still pending, so the first album waiting
  // is 1 while the collection as a whole is already owed.
  w.OwnAll(1, AlbumCardStatus::Pending);
  EXPECT_TRUE(albums->IsPlayerPlayedEnough());
  EXPECT_EQ(albums->GetFirstPendingAlbum(), 1);
  EXPECT_TRUE(albums->IsCollectionRewardPending());
  EXPECT_EQ(albums->GetOpenedAlbums(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(albums->GetCardStatus(5, 0), AlbumCardStatus::None) << "an album the record lacks";
}

// The same kind of reward is granted twice, once inside the run and once after it, and the time of
// the grant decides whether it becomes packs or coins.
TEST(Albums, GrantedPacksJoinThePendingPacksWhileTheRunIsOnAndPayTheirCoinsOutsideIt) {
  World w;
  const auto albums = w.Start();
  int added = 0;
  albums->OnPackAdded.Add([&] { ++added; });
  SimpleRewardManager granter(albums->GrantServices(), {Reward(RewardTypes::AlbumPack, 3, "1")}, "Market_pack");
  granter.ApplyRewards();
  EXPECT_EQ(albums->PendingPacks(), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(added, 1) << "one showing for the reward's packs";
  // Analytics counts packs, unlike the notice above, which is raised once for the whole reward.
  EXPECT_EQ(std::count(w.sent.begin(), w.sent.end(), "getAlbumPack"), 3);
  EXPECT_EQ(w.profile().coins, 1000);
  // After the run's end the packs stay pending and new ones are paid as coins.
  w.clock.Set(kInstallDay + World::kEnd + kHour);
  // The clock alone changes nothing the event has noticed; the tick lets the module end the run.
  w.liveOps->Tick();
  ASSERT_FALSE(albums->IsCurrentMetaGameEventActive());
  SimpleRewardManager later(albums->GrantServices(), {Reward(RewardTypes::AlbumPack, 2, "2")}, "DailyGift");
  later.ApplyRewards();
  // Two packs of index 2 at 400 coins each bring 1000 to 1800.
  EXPECT_EQ(w.profile().coins, 1000 + 2 * 400);
  EXPECT_EQ(albums->PendingPacks().size(), 3u);
}

TEST(Albums, PackOffersEndAfterTheConfiguredPurchasesOfThePeriodOrOnceEveryAlbumIsComplete) {
  World w;
  const auto albums = w.Start();
  EXPECT_TRUE(albums->IsOffersWithPacksActive());
  const int64_t now = kInstallDay + kHour;
  // Counting payments of the last 30 days, the running total is 1, 2, 2 and 3: the third falls
  // outside and the last reaches the limit.
  const int64_t ages[] = {30 * kDay, kDay, 31 * kDay, 0};  // the one of 31 days is out of the period
  for (int64_t age : ages) {
    Corvanta::Core::Payments::Transaction t("coins_s", "com.tillbrook.coins_s");
    // Relative to the same hour after install that World's clock shows, so an age of 30 days lands
    // exactly on the edge of the period.
    t.timestamp = static_cast<double>(now - age);
    w.profile().PaymentHistory->CompleteTransaction(t.ToJson(), 0);
    const bool reached = albums->HasReachedTransactionLimit(3, 30 * kDay);
    EXPECT_EQ(reached, age == 0) << "three within the period, the one of exactly 30 days counted";
  }
  EXPECT_FALSE(albums->IsOffersWithPacksActive());
  // A second world with no payments at all, so that only the complete albums can end its offers.
  World other;
  const auto fresh = other.Start();
  other.OwnAll(0, AlbumCardStatus::Applied);
  other.OwnAll(1, AlbumCardStatus::Applied);
  EXPECT_FALSE(fresh->IsOffersWithPacksActive()) << "every album complete";
}

TEST(Albums, ABalanceWithARewardNoGranterPaysIsRefusedAndTheEventStaysClosed) {
  World w;
  // Added before Start, so the event meets the reward when it first checks its balance.
  w.balance->CollectionReward.push_back(Reward(RewardTypes::Cosmetic, 1, "frame_gold"));
  const auto albums = w.Start();
  ASSERT_NE(albums, nullptr);
  // The manager still exists but has no balance, and without one it is never active, even though
  // the calendar's run is on.
  EXPECT_EQ(albums->Balance(), nullptr);
  EXPECT_FALSE(albums->IsCurrentMetaGameEventActive());
  World shirts;
  shirts.balance->CollectionReward.push_back(Reward(RewardTypes::cardShirt, 1, "Meadow"));
  EXPECT_NE(shirts.Start()->Balance(), nullptr) << "a card back is granted by the granters";
}

TEST(Albums, APackIsReportedWithItsSourceAndTheShopsPriceAndEachCardWithWhatItsAlbumStillLacks) {
  World w;
  const auto albums = w.Start();
  albums->AddPack(1, "wheelOfFortune");
  // Bought with 900 of the 1000 coins at hand. The pack given before it was not paid for and is
  // reported with a price of 0.
  PackShop(*albums).TryBuyPack(2);
  std::vector<std::pair<std::string, int64_t>> packs;
  for (const auto& e : w.events)
    if (e.name() == "getAlbumPack")
      packs.emplace_back(std::get<std::string>(*e.Find("from")), std::get<int64_t>(*e.Find("price")));
  EXPECT_EQ(packs, (std::vector<std::pair<std::string, int64_t>>{{"wheelOfFortune", 0}, {"packShop", 900}}));
  // Pack 1 deals 0_2 (rare) and 0_0 (common): album 0 lacks three, then two once 0_2 is added,
  // then one.
  w.events.clear();
  // The pack from the wheel, not the bought one: it joined the queue first.
  auto opening = PackOpening::FirstPending(*albums);
  opening->Prepare();
  opening->AppearFinished();
  ASSERT_TRUE(opening->Open());
  std::vector<std::pair<std::string, int64_t>> cards;
  for (const auto& e : w.events)
    if (e.name() == "getAlbumCard")
      cards.emplace_back(std::get<std::string>(*e.Find("cardName")), std::get<int64_t>(*e.Find("cardsToCompleteAlbum")));
  // The count is taken after the card is added. Album 0 lacks three cards, so 0_2 reports 2 and
  // 0_0 reports 1.
  EXPECT_EQ(cards, (std::vector<std::pair<std::string, int64_t>>{{"02", 2}, {"00", 1}}));
}

// ---- opening ----

TEST(Albums, OpenIsTakenOnceAndOnlyAfterThePackCameIntoView) {
  World w;
  const auto albums = w.Start();
  albums->AddPack(0, "test");
  albums->AddPack(0, "test");
  auto opening = PackOpening::FirstPending(*albums);
  // Prepared but not yet in view, the state in which a quick tap must not open the pack.
  opening->Prepare();
  const std::vector<Json> before = {StoredJson::Encode(w.profile())};
  EXPECT_FALSE(opening->ActionHandler("Open")) << "during the appear";
  EXPECT_EQ(albums->PendingPacks().size(), 2u);
  EXPECT_FALSE(opening->ActionHandler("Claim")) << "not opened yet";
  opening->AppearFinished();
  EXPECT_FALSE(opening->ActionHandler("Shake"));
  EXPECT_TRUE(opening->ActionHandler("Open"));
  EXPECT_FALSE(opening->ActionHandler("Open")) << "a second tap removes no second pack";
  EXPECT_EQ(albums->PendingPacks().size(), 1u);
  EXPECT_TRUE(opening->ActionHandler("Claim"));
  EXPECT_FALSE(opening->ActionHandler("Claim"));
  EXPECT_EQ(std::count(w.sent.begin(), w.sent.end(), "openAlbumPack"), 1);
  // One for each of pack 0's two slots; the refused taps reported nothing.
  EXPECT_EQ(std::count(w.sent.begin(), w.sent.end(), "getAlbumCard"), 2);
}

TEST(Albums, ARepeatWithinAPackIsADuplicateAndPaysItsCoins) {
  World w;
  // Pack 0 deals four commons from a box of three: the fourth repeats the first.
  w.balance->MustIncludeCardRaritiesByPack[0] = {{R::Common, R::Common, R::Common, R::Common}};
  const auto albums = w.Start();
  albums->AddPack(0, "test");
  const auto opening = w.OpenFirst(*albums);
  // The common box holds 0_0, 0_1 and 1_0, then refills and gives 0_0 again. That card became the
  // player's only through this same pack, so duplicates must be judged slot by slot and not
  // against the record before the opening.
  EXPECT_EQ(opening->Dupes(), (std::vector<bool>{false, false, false, true}));
  // Lined up with the slots: zero for a new card, and the rarity's amount for a duplicate, here 10
  // for a common.
  EXPECT_EQ(opening->DupeCoins(), (std::vector<int32_t>{0, 0, 0, 10}));
  EXPECT_EQ(albums->LastShownDupes, opening->Dupes());
  EXPECT_EQ(w.profile().coins, 1010);
  EXPECT_EQ(albums->GetCardStatus("0_0"), AlbumCardStatus::Pending);
  EXPECT_EQ(albums->GetCardStatus("1_0"), AlbumCardStatus::Pending);
}

TEST(Albums, APackPreparedAndNeverOpenedChangesNothingSaved) {
  World w;
  const auto albums = w.Start();
  albums->AddPack(1, "test");
  const Json before = StoredJson::Encode(w.profile());
  auto opening = PackOpening::FirstPending(*albums);
  opening->Prepare();
  // Goes away without Open, as when the screen is closed. The draw made by Prepare lived only in
  // the opening, so the pack stays pending and the saved boxes are untouched.
  opening.reset();
  EXPECT_EQ(StoredJson::Encode(w.profile()), before);
}

TEST(Albums, ThePackShopChargesTheLabelsPriceAndOpensTheBoughtPackNotTheOldest) {
  World w;
  const auto albums = w.Start();
  // An older pack in the queue, which makes opening the bought one differ from opening the first
  // pending.
  albums->AddPack(0, "wheelOfFortune");
  PackShop shop(*albums);
  const PackShop::Data data = shop.GetData();
  EXPECT_EQ(data.Prices, (std::vector<int32_t>{100, 300, 900}));
  // The number of slots in each pack, fixed and drawn alike.
  EXPECT_EQ(data.CardsAmounts, (std::vector<int32_t>{2, 2, 1}));
  // Exactly the price of pack 2, to check the edge where the coins just suffice.
  w.profile().coins = 900;
  ASSERT_TRUE(shop.ActionHandler("Buy_2"));
  EXPECT_EQ(w.profile().coins, 0) << "coins equal to the price are enough, and the label's price is charged";
  EXPECT_EQ(albums->PendingPacks(), (std::vector<int32_t>{0, 2}));
  // Hands over the opening of the pack just bought, which sits last in the queue at this point.
  auto opening = shop.TakeBought();
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(opening->packIndex(), 2);
  EXPECT_TRUE(opening->isFakeBadge());
  opening->Prepare();
  opening->AppearFinished();
  ASSERT_TRUE(opening->Open());
  EXPECT_EQ(albums->PendingPacks(), (std::vector<int32_t>{0})) << "the older pack stays pending";
  EXPECT_EQ(albums->GetCardStatus("1_1"), AlbumCardStatus::Pending) << "the legendary pack's card";
  // Pack 1 costs 300 and the coins are at 0: the purchase is refused, no pack is added, and the
  // market is opened with the shop's dialog as the source.
  EXPECT_FALSE(shop.ActionHandler("Buy_1")) << "no coins left";
  EXPECT_EQ(w.marketOpened, (std::vector<std::string>{"PackDialog"}));
  EXPECT_EQ(albums->PendingPacks().size(), 1u);
  EXPECT_TRUE(shop.ActionHandler("OpenInfo"));
  EXPECT_TRUE(shop.ActionHandler("OpenInfo"));
  EXPECT_FALSE(shop.isInfoOpen()) << "twice returns to the normal side";
}

TEST(Albums, ThePackShopsRarityInfoShowsTheLeastCountOfEachRarity) {
  // Two rare slots and an epic one give at least 2 and 1 at indexes 2 and 3. The Random slot
  // promises nothing and is not counted.
  const auto info = PackShop::RarityInfoOf({{R::Rare, R::Rare, R::Random, R::Epic}}, 1);
  EXPECT_FALSE(info.notGuaranteed);
  EXPECT_EQ(info.minimumByRarity, (std::vector<int32_t>{0, 0, 2, 1, 0}));
  // With only drawn slots there is no least count to show.
  EXPECT_TRUE(PackShop::RarityInfoOf({{R::Random, R::Random}}, 1).notGuaranteed);
  EXPECT_TRUE(PackShop::RarityInfoOf({{R::Rare}}, 0).notGuaranteed) << "the first pack never shows rarities";
}

// ---- rewards ----

TEST(Albums, TheEndingGathersWhatIsOwedWithItsCoinsSummedLast) {
  World w;
  // A third album, so that the ending has both paid and unpaid albums to tell apart.
  w.balance->AlbumBalanceDatas.push_back({{R::Common}, {Reward(RewardTypes::coins, 300)}});
  w.balance->AlbumBalanceDatas[0].Reward = {Reward(RewardTypes::coins, 500), Reward(RewardTypes::boosterTornadoAmount, 1)};
  w.balance->CollectionReward = {Reward(RewardTypes::coins, 1000), Reward(RewardTypes::cardShirt, 1, "Meadow")};
  // The new album's card needs a place in the common box as well, to keep the balance consistent.
  w.balance->CardsKeysBoxesByRarity[0].Cards.push_back("2_0");
  const auto albums = w.Start();
  // The run is still on here: the accumulated list is for the ending only, while GetRewards shows
  // the configured reward at once.
  EXPECT_TRUE(albums->CollectionRewards().AccumulatedRewards().empty()) << "outside the ending";
  EXPECT_EQ(albums->CollectionRewards().GetRewards(), w.balance->CollectionReward);
  // Pending cards mark an album whose reward is still owed; album 1 below is Applied, so its 300
  // coins count as already paid.
  w.OwnAll(0, AlbumCardStatus::Pending);
  w.OwnAll(1, AlbumCardStatus::Applied);
  w.OwnAll(2, AlbumCardStatus::Pending);
  w.clock.Set(kInstallDay + World::kEnd + kHour);
  w.liveOps->Tick();
  ASSERT_TRUE(albums->NeedToShowEndingFlow());
  // Coins are merged into one entry at the end: 500 for album 0, 300 for album 2 and 1000 for the
  // collection make 1800. The other rewards keep their order, the albums' before the collection's.
  EXPECT_EQ(albums->CollectionRewards().AccumulatedRewards(),
            (std::vector<RewardData>{Reward(RewardTypes::boosterTornadoAmount, 1), Reward(RewardTypes::cardShirt, 1, "Meadow"),
                                     Reward(RewardTypes::coins, 1800)}));
  EXPECT_EQ(albums->DupesRewards().GetRewards().size(), 1u);
  // Selects the amount by rarity index: 3 is epic, the fourth entry of the duplicates list, hence
  // 40.
  albums->DupesRewards().SetCardRarity(3);
  EXPECT_EQ(albums->DupesRewards().GetRewards().front().Count, 40);
}

TEST(Albums, AnAlbumsRewardIsPaidOnceWithItsCardsShownAndTheCollectionsOnceWithItsMarks) {
  World w;
  const auto albums = w.Start();
  w.OwnAll(0, AlbumCardStatus::Pending);
  ASSERT_TRUE(albums->CollectAlbumReward(0, nullptr));
  EXPECT_EQ(w.profile().coins, 1500);
  // The change from Pending to Applied is also the mark that the reward was paid, which is why the
  // second call finds nothing to collect.
  EXPECT_EQ(w.record().Albums[0].Cards, std::vector<AlbumCardStatus>(3, AlbumCardStatus::Applied));
  EXPECT_FALSE(albums->CollectAlbumReward(0, nullptr)) << "paid already";
  EXPECT_FALSE(albums->CollectCollectionReward(nullptr)) << "album 1 is not complete";
  // Completed as already seen, so its own 300 coins are not part of the 2500 below: 1500 plus the
  // collection's 1000.
  w.OwnAll(1, AlbumCardStatus::Applied);
  ASSERT_TRUE(albums->CollectCollectionReward(nullptr));
  EXPECT_EQ(w.profile().coins, 2500);
  // The run is on, so the pack in the reward joins the queue and is not turned into coins.
  EXPECT_EQ(albums->PendingPacks(), (std::vector<int32_t>{0})) << "the collection's pack";
  EXPECT_FALSE(albums->CollectCollectionReward(nullptr));
  EXPECT_EQ(w.profile().coins, 2500);
}

// A kill after any write: the game restarted from that write has paid each reward, each pack's
// duplicates and each bought pack as often as it has marked it, and finishing from there pays once.
TEST(Albums, AKillAfterAnyWriteOfOpeningBuyingAndCollectingPaysOnce) {
  World w;
  w.balance->MustIncludeCardRaritiesByPack[0] = {{R::Common, R::Common, R::Common, R::Common}};
  auto albums = w.Start();
  albums->AddPack(0, "test");
  // Set after the pack is added, so it is not in a write yet; it reaches the next one because each
  // write holds the whole profile.
  w.OwnAll(1, AlbumCardStatus::Applied);
  // Starts the list at the opening, so that every restart below begins with the pack already
  // granted or opened.
  w.writes.clear();
  w.OpenFirst(*albums);             // 0_0, 0_1, then 1_0 (owned) and 0_0 again: two duplicates, 20 coins; album 0 waits for 0_2
  PackShop(*albums).TryBuyPack(1);  // 300 coins; pack 1 deals the rare 0_2 and a common duplicate
  auto bought = PackOpening::FirstPending(*albums);
  bought->Prepare();
  bought->AppearFinished();
  bought->Open();
  albums->CollectAlbumReward(0, nullptr);  // 500 coins and 2 free undos
  // A copy, because the restarts below go on adding to w.writes while the loop walks this list.
  const std::vector<Json> writes = w.writes;
  const int32_t finalCoins = w.profile().coins;
  // 1000 at the start, two duplicate commons at 10, the pack for 300, one more duplicate common at
  // 10, and album 0's 500. Checked first, since the loop measures every restart against it.
  ASSERT_EQ(finalCoins, 1000 + 20 - 300 + 10 + 500);
  ASSERT_FALSE(writes.empty());
  for (size_t i = 0; i < writes.size(); ++i) {
    albums = w.RestartFrom(writes[i]);
    // Go on from what was stored: open what waits, collect what waits.
    while (!albums->PendingPacks().empty()) w.OpenFirst(*albums);
    // Only album 0 can be waiting, as album 1 was set as already seen. When its reward was paid
    // before the write, or 0_2 is still lacking, nothing is pending and the step is skipped.
    if (albums->HasAnyPendingAlbum()) albums->CollectAlbumReward(albums->GetFirstPendingAlbum(), nullptr);
    // Only the bought pack deals 0_2: without the purchase stored the player still holds its coins,
    // and album 0 stays incomplete.
    const bool boughtStored = albums->GetCardStatus("0_2") != AlbumCardStatus::None;
    // The purchase is the player's act and is not repeated after a restart, so an earlier write
    // ends at 1020: the first coins and pack 0's two duplicates.
    const int32_t expected = boughtStored ? finalCoins : 1000 + 20;
    EXPECT_EQ(w.profile().coins, expected) << "restarted from write " << i;
    // The free undos belong to album 0's reward, so they show that its parts are paid together and
    // once, apart from the coin total.
    EXPECT_EQ(w.profile().FreeHelpers->freeUndo.value, boughtStored ? 2 : 0) << "restarted from write " << i;
  }
}

// Two packs and one card are left from the first run. The new run must not carry them over: the
// packs turn into coins and the card goes.
TEST(Albums, ANewRunPaysTheUnopenedPacksAsCoinsAndStartsTheRecordOver) {
  World w;
  auto albums = w.Start();
  albums->AddPack(1, "Market_pack");
  albums->AddPack(2, "Market_pack");
  albums->AddCard("0_0");
  // An hour into the second run. The clock jumps over the end of the first, so no tick falls
  // between the two.
  w.clock.Set(kInstallDay + World::kSecondRun);
  w.liveOps->Tick();
  w.liveOps->Tick();
  ASSERT_TRUE(albums->IsCurrentMetaGameEventActive());
  // The record now names the second run, which shows that it was started over and not merely left
  // active.
  ASSERT_EQ(w.record().model.currentEventId, "collection_2");
  EXPECT_TRUE(albums->PendingPacks().empty());
  // Pack 1 pays 120 and pack 2 pays 400, the coin equivalents and not the shop prices, for 1520 in
  // all.
  EXPECT_EQ(w.profile().coins, 1000 + 120 + 400) << "the packs' coin values, not lost";
  EXPECT_EQ(albums->GetCardStatus("0_0"), AlbumCardStatus::None);
}

// Differs from the test above in what is owed: complete albums with unpaid rewards hold back the
// new run until the ending is collected.
TEST(Albums, ARunWhoseEndingWasNotSeenIsNotWipedByTheNextAndItsEndingPaysOnce) {
  World w;
  auto albums = w.Start();
  w.OwnAll(0, AlbumCardStatus::Pending);
  w.OwnAll(1, AlbumCardStatus::Pending);
  w.clock.Set(kInstallDay + World::kSecondRun);
  w.liveOps->Tick();
  w.liveOps->Tick();
  // The clock is already inside the second run, yet the first run's statuses remain, since they
  // are the only account of what is owed.
  EXPECT_EQ(albums->GetCardStatus("0_0"), AlbumCardStatus::Pending) << "the record is kept for its ending";
  ASSERT_TRUE(albums->NeedToShowEndingFlow());
  const int32_t coins = w.profile().coins;
  ASSERT_TRUE(albums->CollectEnding(nullptr));
  // 500 and 300 for the albums and 1000 for the collection, plus 40 for its pack 0, which can no
  // longer be opened as a pack.
  EXPECT_EQ(w.profile().coins, coins + 500 + 300 + 1000 + 40) << "the collection's pack paid as its coins after the run";
  EXPECT_EQ(w.profile().FreeHelpers->freeUndo.value, 2);
  EXPECT_TRUE(w.record().EndShown);
  EXPECT_FALSE(albums->CollectEnding(nullptr));
  // Reported with the one ending that paid; the refused second call adds no event.
  EXPECT_EQ(std::count(w.sent.begin(), w.sent.end(), "collectionFinish"), 1);
  // Restarted after the ending: nothing is paid again, and the next run starts.
  albums = w.RestartFrom(w.writes.back());
  // EndShown was stored with the payment, so a restart from the last write finds the ending done.
  EXPECT_FALSE(albums->CollectEnding(nullptr));
  // With the ending out of the way, the run that was held back can take over the record and clear
  // the old cards.
  w.liveOps->Tick();
  EXPECT_EQ(w.record().model.currentEventId, "collection_2");
  EXPECT_EQ(albums->GetCardStatus("0_0"), AlbumCardStatus::None);
}

}  // namespace
}  // namespace Tillbrook::Game
