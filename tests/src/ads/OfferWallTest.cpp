// The offer wall over our stand-in service: a payment is granted once however often the service
// sends it, the grant and its mark are one write of the profile, the service's coins are checked
// before they count, and the player's segment and unlock follow the install and the restrictions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ads/OfferWallManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/OfferWall.h"
#include "services/analytics/AnalyticsEvent.h"

namespace {
using Tillbrook::Game::OfferWallManager;
using Tillbrook::Game::OfferWallSegment;

// Fixture for the offer wall tests: one module over one profile and a service that answers only
// while it is pumped. The module reaches everything through lambdas that capture this, so a Wall
// must stay where it was built, neither copied nor moved.
struct Wall {
  Wall() {
    profile = std::make_shared<Tillbrook::Game::UserProfileData>();
    profile->InitDefaultValuesOnCreate();
    profile->InjectChildData();
    // 100 levels is enough for the default restrictions, so the wall starts unlocked; the last
    // test lowers the count to lock it.
    profile->SetTotalPlayedLevelsAmount(100);
    root = Platform::SceneObject::Create("App");
    module = root->AddComponent<OfferWallManager>();
    OfferWallManager::Services s;
    s.service = &service;
    s.profile = [this] { return profile; };
    s.packAvailable = [] { return true; };
    // Read at every call rather than once, so a test can go offline midway by setting the member.
    s.online = [this] { return online; };
    s.isMapScene = [] { return true; };
    s.appId = "4242";
    s.securityToken = "token";
    s.grantCoins = [this](std::int32_t coins, const std::string&) {
      profile->SetCoins(profile->Coins() + coins);
      return true;
    };
    s.showReward = [this](std::int32_t coins, std::function<void()> closed) {
      shown.push_back(coins);
      closed();
    };
    s.send = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); };
    // The done callback is kept instead of called, so the introduction stays open until the test
    // ends it, with true for seen or false for not shown.
    s.introduceBadge = [this](std::function<void(bool)> done) {
      ++badgeAsks;
      badgeDone = std::move(done);
    };
    s.introduceMarket = [this](Platform::Handle<Platform::SceneObject>, bool, std::function<void(bool)> done) {
      ++marketAsks;
      marketDone = std::move(done);
    };
    // The services are handed over before Init, so the app id and the service are in place when
    // the module starts.
    module->Configure(std::move(s));
    module->Init();
  }
  // The scene object goes first, while the members its lambdas use are still alive. Left to the
  // reverse order of declaration, shown, events and the two callbacks would be destroyed before
  // root.
  ~Wall() { root.reset(); }
  // Gives the service its turns. A test that checks a state before the answer has to do so before
  // calling this.
  void Pump(int times = 4) {
    for (int i = 0; i < times; ++i) service.Pump();
  }
  const Tillbrook::Game::OfferWallData& data() const { return *profile->OfferWallData; }
  // The service is asked and answers.
  void Ask() {
    module->RequestVirtualCurrency();
    Pump();
  }

  // Declared first and so destroyed last: the engine outlives the scene object, as do the service
  // and the profile declared before root.
  Platform::Engine engine;
  Platform::OfferWall::LocalOfferWall service;
  std::shared_ptr<Tillbrook::Game::UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> root;
  OfferWallManager* module = nullptr;
  bool online = true;
  std::vector<std::int32_t> shown;
  std::vector<std::string> events;
  int badgeAsks = 0, marketAsks = 0;
  std::function<void(bool)> badgeDone, marketDone;
};

TEST(OfferWall, StartsTheServiceWithTheDeploymentsIdAndThePlayersIdAndAnswersLater) {
  Wall w;
  ASSERT_TRUE(w.module->IsActive());
  // The front entry shows that Init comes before any other call to the service.
  EXPECT_EQ(w.service.calls().front(), "Init 4242");
  EXPECT_EQ(w.service.userId(), w.profile->UserId());
  EXPECT_FALSE(w.module->IsOwLoaded()) << "the answer comes at a later frame";
  w.Pump();
  EXPECT_TRUE(w.module->IsOwLoaded());
}

// The repeats hit two different states: at the first, t-1 is the id of the waiting reward; at the
// second, it is the last claimed id and nothing waits. Both must be recognised.
TEST(OfferWall, APaymentSentTwiceIsGrantedOnce) {
  Wall w;
  const std::int32_t coins = w.profile->Coins();
  w.service.AddPayment(800, "t-1");
  w.Ask();
  EXPECT_EQ(w.data().StoredReward, 800);
  EXPECT_EQ(w.data().StoredTransactionId, "t-1");
  EXPECT_TRUE(w.module->IsRewardPending());
  // The service sends the same payment again before the player claims it: it stays 800.
  w.service.RepeatLastAnswer();
  w.Ask();
  EXPECT_EQ(w.data().StoredReward, 800);
  ASSERT_TRUE(w.module->ClaimReward());
  EXPECT_EQ(w.profile->Coins(), coins + 800);
  EXPECT_FALSE(w.module->ClaimReward()) << "nothing waits";
  // And again after the claim: nothing is added and nothing waits.
  w.service.RepeatLastAnswer();
  w.Ask();
  EXPECT_FALSE(w.module->IsRewardPending());
  EXPECT_EQ(w.data().StoredReward, 0);
  EXPECT_EQ(w.data().LastTransactionId, "t-1");
  EXPECT_FALSE(w.module->ClaimReward());
  EXPECT_EQ(w.profile->Coins(), coins + 800);
}

// A service that sends an older payment again, after later ones were claimed: it was paid, so it is
// not paid again; the record of claimed ids stays bounded.
TEST(OfferWall, AnOlderPaymentSentAgainAfterLaterClaimsIsNotPaidAgain) {
  Wall w;
  const std::int32_t coins = w.profile->Coins();
  for (const char* id : {"t-1", "t-2", "t-3"}) {
    w.service.AddPayment(100, id);
    w.Ask();
    ASSERT_TRUE(w.module->ClaimReward()) << id;
  }
  EXPECT_EQ(w.profile->Coins(), coins + 300);
  // Knowing the last claimed id alone would stop t-3 but let t-1 and t-2 be paid again, so all
  // three are replayed.
  for (const char* replayed : {"t-1", "t-2", "t-3"}) {
    w.service.AddPayment(100, replayed);
    w.Ask();
    EXPECT_FALSE(w.module->IsRewardPending()) << replayed;
    EXPECT_FALSE(w.module->ClaimReward()) << replayed;
  }
  EXPECT_EQ(w.profile->Coins(), coins + 300);

  // Claims twice as many payments as the record keeps, which forces it to drop old ids. With a
  // bound of 10, this would run from t-4 to t-23.
  for (int i = 4; i < 4 + 2 * static_cast<int>(Tillbrook::Game::OfferWallData::kClaimedIdsKept); ++i) {
    w.service.AddPayment(1, "t-" + std::to_string(i));
    w.Ask();
    ASSERT_TRUE(w.module->ClaimReward()) << i;
  }
  EXPECT_LE(w.data().ClaimedTransactionIds.size(), Tillbrook::Game::OfferWallData::kClaimedIdsKept);
  // The id claimed just before the newest one: with a bound of 10, t-22 after t-23. It is not the
  // last claimed id, so only the bounded record can recognise it.
  w.service.AddPayment(1, "t-" + std::to_string(3 + 2 * Tillbrook::Game::OfferWallData::kClaimedIdsKept - 1));
  w.Ask();
  EXPECT_FALSE(w.module->IsRewardPending()) << "a recent id is still known";
}

TEST(OfferWall, ANewPaymentWhileOneWaitsAddsToItUnderTheNewerId) {
  Wall w;
  w.service.AddPayment(300, "t-1");
  w.Ask();
  w.service.AddPayment(200, "t-2");
  w.Ask();
  EXPECT_EQ(w.data().StoredReward, 500);
  EXPECT_EQ(w.data().StoredTransactionId, "t-2");
}

// Every write of the profile holds the coins and the mark together: a process killed at any moment
// of the claim restarts with both or with neither, so the reward is never paid twice nor lost.
TEST(OfferWall, TheGrantAndItsMarkAreOneWrite) {
  Wall w;
  w.service.AddPayment(800, "t-1");
  w.Ask();
  // Read after the payment is stored and before the claim, since storing a reward leaves the coins
  // alone.
  const std::int32_t coins = w.profile->Coins();
  struct Written {
    std::int32_t coins;
    std::string last;
    std::int32_t stored;
  };
  std::vector<Written> writes;
  // Subscribed only after Ask, so the update that stored the payment is not counted. The values
  // are copied during the notification, which shows what each update held rather than the state at
  // the end.
  auto sub = w.profile->OnUpdated.Subscribe([&](Tillbrook::Game::DataItem&) {
    writes.push_back({w.profile->Coins(), w.data().LastTransactionId, w.data().StoredReward});
  });
  ASSERT_TRUE(w.module->ClaimReward());
  // The grant calls SetCoins on the same profile the mark is kept in. A second notification would
  // mean a state in between, with one of them changed and the other not.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].coins, coins + 800);
  EXPECT_EQ(writes[0].last, "t-1");
  EXPECT_EQ(writes[0].stored, 0);
}

// An empty paid means that the answer is refused, which differs from paying zero coins.
struct HostileCase {
  const char* name;
  double delta;
  std::optional<std::int32_t> paid;
};

class HostileCoinsTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileCoinsTest, TheServicesCoinsAreRoundedAndKeptInASanePositiveRange) {
  const HostileCase c = GetParam();
  // First the check alone, which returns the amount or nothing.
  EXPECT_EQ(OfferWallManager::SaneDeltaOfCoins(c.delta), c.paid);
  // And through the module: a refused answer stores nothing, not even its id.
  Wall w;
  w.service.AddPayment(c.delta, "t-hostile");
  w.Ask();
  EXPECT_EQ(w.data().StoredReward, c.paid.value_or(0));
  EXPECT_EQ(w.data().StoredTransactionId, c.paid ? "t-hostile" : "");
  EXPECT_EQ(w.module->IsRewardPending(), c.paid.has_value());
}

// Rounding comes before the test for a positive amount: 0.4 becomes 0 and is refused, 0.5 becomes
// 1 and is paid. Finite amounts above the top are cut down to it, while infinities are refused.
// 3e9 does not fit an int32, and converting such a double is undefined in C++, so the limit must
// apply before the conversion.
INSTANTIATE_TEST_SUITE_P(Values, HostileCoinsTest,
                         ::testing::Values(HostileCase{"NaN", std::nan(""), std::nullopt},
                                           HostileCase{"PlusInfinity", std::numeric_limits<double>::infinity(), std::nullopt},
                                           HostileCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), std::nullopt},
                                           HostileCase{"Negative", -500, std::nullopt}, HostileCase{"Zero", 0, std::nullopt},
                                           HostileCase{"BelowHalfACoin", 0.4, std::nullopt}, HostileCase{"HalfACoin", 0.5, 1},
                                           HostileCase{"Fraction", 799.6, 800}, HostileCase{"Plain", 1200, 1200},
                                           HostileCase{"AtTheTop", OfferWallManager::kMaxCoinsPerAnswer,
                                                       OfferWallManager::kMaxCoinsPerAnswer},
                                           HostileCase{"AboveTheTop", 1e12, OfferWallManager::kMaxCoinsPerAnswer},
                                           HostileCase{"AboveInt32", 3e9, OfferWallManager::kMaxCoinsPerAnswer}),
                         [](const ::testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

TEST(OfferWall, RewardsWaitingAddUpWithoutOverflow) {
  Wall w;
  w.profile->OfferWallData->StoredTransactionId = "t-0";
  // 2147483637 waiting plus 800 would be 790 past the largest int32; the sum stops at 2147483647
  // instead of wrapping to a negative reward.
  w.profile->OfferWallData->StoredReward = std::numeric_limits<std::int32_t>::max() - 10;
  w.service.AddPayment(800, "t-1");
  w.Ask();
  EXPECT_EQ(w.data().StoredReward, std::numeric_limits<std::int32_t>::max());
}

TEST(OfferWall, OfflineNothingIsAskedAndNoWallIsLoaded) {
  Wall w;
  // Loads a wall while still online, so there is one to use up after the connection is gone.
  w.Pump();
  w.online = false;
  w.module->ShowOfferWall(Tillbrook::Game::OfferWallSource::Map);  // the loaded wall is shown and the next one asked
  w.Pump();
  EXPECT_FALSE(w.module->IsOwLoaded());
  const size_t calls = w.service.calls().size();
  w.module->RequestOfferWall();
  w.module->RequestVirtualCurrency();
  // An unchanged count of calls shows that the module checks the connection before it turns to the
  // service, for both kinds of request.
  EXPECT_EQ(w.service.calls().size(), calls);
}

TEST(OfferWall, AShowPaysItsOfferOnceItIsClosedAndSendsTheWatchEvent) {
  Wall w;
  w.Pump();
  ASSERT_TRUE(w.module->IsOwLoaded());
  w.module->ShowOfferWall(Tillbrook::Game::OfferWallSource::Map);
  // Checked before any pump: the event goes out with the show itself and does not wait for the
  // wall to close or pay.
  EXPECT_EQ(w.events.back(), "adsWatchEvent");
  w.Pump(10);
  EXPECT_EQ(w.data().StoredReward, 800) << "the stand-in's offer";
  // Exactly one dialog. The reward still waits in the profile after the dialog has closed, as
  // showing it is not claiming it.
  EXPECT_EQ(w.shown, (std::vector<std::int32_t>{800})) << "the reward dialog";
  EXPECT_TRUE(w.module->IsOwLoaded()) << "the next wall was asked at once";
}

// The badge's and the market tile's introductions are learned only once the player has seen them: a
// hint that could not be shown is asked again at the next map visit (or market), none is asked
// while one shows, and a learned one is never asked again.
TEST(OfferWall, EachIntroductionIsLearnedOnlyOnceSeen) {
  Wall w;
  w.Pump();
  ASSERT_TRUE(w.module->CanOpenNow());
  // Counts how often the caller is told to go on. That must happen once per ShowFtueBadge call,
  // whether the hint was seen, not shown or not asked at all, or the caller would wait forever.
  int over = 0;
  ASSERT_TRUE(w.module->NeedsBadgeIntroduction());
  w.module->ShowFtueBadge([&] { ++over; });
  EXPECT_FALSE(w.module->NeedsBadgeIntroduction()) << "one at a time";
  w.badgeDone(false);
  EXPECT_EQ(over, 1);
  EXPECT_FALSE(w.module->IsBadgeFtuePassed());
  ASSERT_TRUE(w.module->NeedsBadgeIntroduction()) << "not shown: asked again";
  w.module->ShowFtueBadge([&] { ++over; });
  ASSERT_EQ(w.badgeAsks, 2);
  w.badgeDone(true);
  EXPECT_EQ(over, 2);
  EXPECT_TRUE(w.module->IsBadgeFtuePassed());
  EXPECT_FALSE(w.module->NeedsBadgeIntroduction());
  w.module->ShowFtueBadge([&] { ++over; });
  EXPECT_EQ(w.badgeAsks, 2);
  EXPECT_EQ(over, 3) << "not asked, the caller goes on";

  w.online = false;
  w.module->ShowFtueMarket({}, false);
  EXPECT_EQ(w.marketAsks, 0) << "not while the wall cannot be opened";
  w.online = true;
  w.module->ShowFtueMarket({}, true);
  // The first request is still open, as marketDone has not been called, so this second one must
  // not ask again.
  w.module->ShowFtueMarket({}, true);
  ASSERT_EQ(w.marketAsks, 1);
  w.marketDone(true);
  EXPECT_TRUE(w.module->IsMarketFtuePassed());
  w.module->ShowFtueMarket({}, false);
  EXPECT_EQ(w.marketAsks, 1);
}

// companies and sources are the segment's lists; campaign and source are the texts of the install
// held against them.
struct SegmentCase {
  std::vector<std::string> companies, sources;
  std::string campaign, source;
  bool suitable;
};

class SegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTest, MatchesByTextsInsideTheCampaignAndTheSource) {
  const SegmentCase c = GetParam();
  OfferWallSegment s;
  s.suitableAdCompanies = c.companies;
  s.suitableMediaSources = c.sources;
  EXPECT_EQ(s.IsSegmentSuitable(c.campaign, c.source), c.suitable);
}

// Both sides have to match: "adnet" contains "net", but "autumn" does not contain "spring", so the
// second case fails. Empty lists suit only an install whose campaign and source are both empty; a
// text on either side is enough to rule it out.
INSTANTIATE_TEST_SUITE_P(Segments, SegmentTest,
                         ::testing::Values(SegmentCase{{"spring"}, {"net"}, "big_spring_sale", "adnet", true},
                                           SegmentCase{{"spring"}, {"net"}, "autumn", "adnet", false},
                                           SegmentCase{{}, {}, "", "", true}, SegmentCase{{}, {}, "any", "", false},
                                           SegmentCase{{}, {}, "", "any", false}));

TEST(OfferWall, TheWallUnlocksByTheSegmentsRestrictions) {
  Wall w;
  EXPECT_TRUE(w.module->IsOwUnlocked()) << "100 levels, the default restrictions";
  // The same module answers differently once the level count drops, so the unlock is worked out
  // from the profile at each call and not remembered.
  w.profile->SetTotalPlayedLevelsAmount(50);
  EXPECT_FALSE(w.module->IsOwUnlocked());
}

}  // namespace
