// The ads module's own rules: its start gates, the ads clock's resets at a new UTC day and a new
// session, and the settings chosen again after a payment (the first purchase drops every count).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>
#include <variant>

#include "ads/AdsManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdMediation.h"
#include "services/analytics/AnalyticsEvent.h"

namespace {
using Corvanta::Ads::AdsManager;
using Tillbrook::Game::AdsSettingsConfigContainer;
using Tillbrook::Game::AdsSettingsGroup;

// Groups differ only in thresholds and name, so a test can tell which one was chosen by the
// config's name. All of them limit the same placement, "Wheel", to two views a period.
AdsSettingsGroup AdsManagerGroup(int transactions, int days, const std::string& name) {
  AdsSettingsGroup g;
  g.TransactionsAmount = transactions;
  g.DaysAmount = days;
  g.Config.name = name;
  Tillbrook::Game::AdsPlacementSettings s;
  s.PlacementId = "Wheel";
  s.MaxViewPerPeriod = 2;
  s.PeriodOffset = 86400;
  g.Config.settings.push_back(s);
  return g;
}

// A real AdsManager on a scene object, with its services answered from this struct's fields. The
// lambdas capture `this` and read the fields at call time, so a test steers the module by changing
// a field. For the same reason a Module must stay where it was built: a copy's services would
// still read the first one.
struct Module {
  Module() {
    profile = std::make_shared<Tillbrook::Game::UserProfileData>();
    profile->InitDefaultValuesOnCreate();
    profile->InjectChildData();
    auto container = std::make_shared<AdsSettingsConfigContainer>();
    // A purchase count falls into the smallest threshold that covers it: none stays in nonPayers,
    // one or two go to payers (2), and five go to bigPayers (5).
    container->defaultConfigs = {AdsManagerGroup(0, 0, "nonPayers"), AdsManagerGroup(2, 30, "payers"),
                                 AdsManagerGroup(5, 30, "bigPayers")};
    sdk = std::make_shared<Platform::Ads::LocalAdMediation>(Platform::Ads::AdMediationScript{5, false, 0, {}, 0.01f});
    root = Platform::SceneObject::Create("App");
    ads = root->AddComponent<AdsManager>();
    AdsManager::Services s;
    s.sdk = sdk;
    s.profile = [this] { return profile; };
    s.sessionIndex = [this] { return session; };
    s.now = [this] { return nowMs; };
    s.dayOfMonth = [this] { return day; };
    // Only the event's name is kept, which is enough to see whether a group event was sent.
    s.send = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); };
    s.container = [container] { return container; };
    s.consentGiven = [this] { return consent; };
    s.packAvailable = [this] { return pack; };
    s.harvestDialogAvailable = [this] { return harvestDialog; };
    s.logOutsideEvent = [this](const std::string& name, const Platform::Services::ParamMap& params) {
      outside.push_back({name, params});
    };
    ads->Configure(std::move(s));
  }
  // Drops the scene object, and the component with it, while the fields its services read are
  // still alive. Left to member order, `events` and `outside` would be destroyed before `root`.
  ~Module() { root.reset(); }
  // Only writes the transaction into the profile. The tests then tell the module through
  // OnPaymentChanged or OnMarketUpdated, which is when the settings are chosen again.
  void Buy(std::int64_t atMs) {
    nlohmann::ordered_json t = {{"timestamp", atMs}};
    profile->PaymentHistory->completedTransactions.push_back(t);
  }

  // Declared first, so it exists before the scene object is created and is destroyed after every
  // other member.
  Platform::Engine engine;
  std::shared_ptr<Tillbrook::Game::UserProfileData> profile;
  std::shared_ptr<Platform::Ads::LocalAdMediation> sdk;
  std::shared_ptr<Platform::SceneObject> root;
  // Not owned: the component belongs to `root` and the pointer dangles once that is reset.
  AdsManager* ads = nullptr;
  std::int32_t session = 1;
  std::int64_t nowMs = 1'798'459'200'000;
  // Given to the module separately from nowMs, so a test can turn the day by changing this field
  // alone.
  std::int32_t day = 28;
  // The three gates are open by default. A test that wants one shut must clear it before Init.
  bool consent = true;
  bool pack = true;
  bool harvestDialog = true;
  std::vector<std::string> events;
  std::vector<std::pair<std::string, Platform::Services::ParamMap>> outside;
};

TEST(AdsModule, WithoutConsentTheServiceStaysOffUntilThePlayerAgrees) {
  Module m;
  m.consent = false;
  m.ads->Init();
  EXPECT_TRUE(m.ads->IsInitialized()) << "the start never holds start-up";
  EXPECT_FALSE(m.ads->IsActive());
  EXPECT_TRUE(m.sdk->calls().empty()) << "no call to the service before the player agreed";
  // The answer is changed before the call, so anything the module asks during OnConsentGiven
  // already sees the agreement.
  m.consent = true;
  m.ads->OnConsentGiven();
  EXPECT_TRUE(m.ads->IsActive());
  EXPECT_EQ(m.sdk->metaData().at("is_child_directed"), "false");
}

// The service starts only with the ads' pack, the dialog of the doubled harvest and the player's
// agreement; without any of them the module is ready all the same and no call reaches the service.
TEST(AdsModule, TheServiceStartsOnlyWithItsPackTheHarvestsDialogAndTheConsent) {
  struct Case {
    bool pack, dialog, consent, active;
  };
  // One case has all gates open, and each of the others shuts exactly one, so a gate that stopped
  // being checked shows up in its own case.
  for (const Case c : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                       Case{true, true, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "pack " << c.pack << ", dialog " << c.dialog << ", consent " << c.consent);
    Module m;
    m.pack = c.pack;
    m.harvestDialog = c.dialog;
    m.consent = c.consent;
    m.ads->Init();
    EXPECT_TRUE(m.ads->IsInitialized());
    EXPECT_EQ(m.ads->IsActive(), c.active);
    EXPECT_EQ(m.sdk->started(), c.active);
  }
}

// Each impression's revenue goes to the outside analytics service's own log as "ad_impression",
// on the main thread, once.
TEST(AdsModule, AnImpressionsRevenueReachesTheOutsideAnalyticsLog) {
  Module m;
  m.ads->Init();
  ASSERT_TRUE(m.ads->IsActive());
  // TryGetPlacementHandler hands the handler back through a reference, so the lambda turns it into
  // a value to cast. dynamic_cast gives null both for a missing handler and for one of another
  // type, and the assertion below catches both.
  auto* handler = dynamic_cast<Corvanta::Ads::IronSourceRewardedHandler*>([&]() -> Corvanta::Ads::IAdPlacementHandler* {
    Corvanta::Ads::IAdPlacementHandler* h = nullptr;
    m.ads->TryGetPlacementHandler("Wheel", h);
    return h;
  }());
  ASSERT_NE(handler, nullptr);
  // One deadline shared by both waits. The service answers in real time from its own thread, so
  // the test must wait, yet may not hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!m.sdk->IsRewardedVideoAvailable() && std::chrono::steady_clock::now() < until) {
    // Loading needs the queue to be pumped here too: the handler's steps run only when this thread
    // dispatches them.
    m.ads->DispatchOne();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(handler->TryToWatchAd("Wheel"));
  EXPECT_TRUE(m.ads->AdOnShow());
  while (m.outside.empty() && std::chrono::steady_clock::now() < until) {
    if (!m.ads->DispatchOne()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Runs whatever else is already queued, so that a second report of the same impression would be
  // in the list before its size is checked.
  while (m.ads->DispatchOne()) {}
  ASSERT_EQ(m.outside.size(), 1u);
  const auto& [name, params] = m.outside.front();
  EXPECT_EQ(name, "ad_impression");
  EXPECT_EQ(std::get<std::string>(params.at("ad_platform")), "ironSource");
  EXPECT_EQ(std::get<std::string>(params.at("currency")), "USD");
  EXPECT_FALSE(std::get<std::string>(params.at("ad_source")).empty());
  EXPECT_FALSE(std::get<std::string>(params.at("ad_unit_name")).empty());
  EXPECT_FALSE(std::get<std::string>(params.at("ad_format")).empty());
  // std::get throws if the variant holds another type, so this also requires the revenue to be
  // sent as a double, not as text.
  EXPECT_GT(std::get<double>(params.at("value")), 0.0);
  // The six keys read above are the whole set; an extra parameter fails here.
  EXPECT_EQ(params.size(), 6u);
}

// A change of the market's catalogue chooses the settings again, and a new group drops only the
// period (never the counts a first purchase drops).
TEST(AdsModule, TheMarketsUpdateChoosesTheSettingsAgain) {
  Module m;
  m.ads->Init();
  ASSERT_EQ(m.ads->Config()->name, "nonPayers");
  auto record = m.profile->GetRewardedAdData("Wheel");
  // Values other than zero, so that a reset can be told from a field never touched.
  record->lastPeriod = 5;
  record->showCountPerPeriod = 2;
  // Purchases the catalogue's refresh brought back.
  m.Buy(m.nowMs);
  // Two purchases, still within the payers' threshold of 2.
  m.Buy(m.nowMs);
  m.ads->OnMarketUpdated();
  EXPECT_EQ(m.ads->Config()->name, "payers");
  EXPECT_EQ(record->lastPeriod, 0);
  // The payer went from no purchases to two, yet the counts stay: this path isn't treated as a
  // first purchase, unlike OnPaymentChanged.
  EXPECT_EQ(record->showCountPerPeriod, 2);
}

TEST(AdsModule, TheClockResetsTheDaysCountsAtANewDayAndTheSessionsAtANewSession) {
  Module m;
  m.ads->Init();
  auto record = m.profile->GetRewardedAdData("Wheel");
  record->showCountPerPeriod = 1;
  record->showCountInSession = 1;
  int dayChanges = 0;
  auto sub = m.ads->OnDayChanged.Subscribe([&] { ++dayChanges; });
  // The first step also notes the day without counting it as a change: the period's count stays at
  // 1 and no day change is announced.
  m.ads->UpdateAdsTimeStep();
  EXPECT_EQ(record->showCountInSession, 0) << "the first step notes a session";
  EXPECT_EQ(record->showCountPerPeriod, 1);
  // Raised again, so the next step in the same session would show a wrong reset.
  record->showCountInSession = 1;
  m.ads->UpdateAdsTimeStep();
  EXPECT_EQ(record->showCountInSession, 1);
  m.day = 29;
  m.ads->UpdateAdsTimeStep();
  EXPECT_EQ(record->showCountPerPeriod, 0);
  EXPECT_EQ(dayChanges, 1);
  m.session = 2;
  m.ads->UpdateAdsTimeStep();
  EXPECT_EQ(record->showCountInSession, 0);
}

TEST(AdsModule, TheFirstPurchaseDropsEveryCountALaterOneOnlyThePeriod) {
  Module m;
  m.ads->Init();
  ASSERT_EQ(m.ads->Config()->name, "nonPayers");
  auto record = m.profile->GetRewardedAdData("Wheel");
  record->lastPeriod = 5;
  record->showCountPerPeriod = 2;
  record->showCountInSession = 2;
  m.Buy(m.nowMs);
  // Clears what Init sent, so a "payersGroup" found below can only come from this payment.
  m.events.clear();
  m.ads->OnPaymentChanged();
  EXPECT_EQ(m.ads->Config()->name, "payers");
  EXPECT_EQ(record->lastPeriod, 0);
  EXPECT_EQ(record->showCountPerPeriod, 0);
  EXPECT_EQ(record->showCountInSession, 0);
  EXPECT_NE(std::find(m.events.begin(), m.events.end(), "payersGroup"), m.events.end());

  // A purchase that keeps the group: nothing dropped, no group event.
  record->lastPeriod = 5;
  record->showCountPerPeriod = 2;
  // The second purchase still fits the threshold of 2, so the group stays.
  m.Buy(m.nowMs);
  m.events.clear();
  m.ads->OnPaymentChanged();
  EXPECT_EQ(record->lastPeriod, 5);
  EXPECT_EQ(std::find(m.events.begin(), m.events.end(), "payersGroup"), m.events.end());

  // A later change of group drops only the period.
  for (int i = 0; i < 3; ++i) m.Buy(m.nowMs);
  // 2 + 3 = 5 purchases pass the payers' threshold and reach bigPayers. The payer had bought
  // before, so the period's count of 2 survives.
  m.ads->OnPaymentChanged();
  EXPECT_EQ(m.ads->Config()->name, "bigPayers");
  EXPECT_EQ(record->lastPeriod, 0);
  EXPECT_EQ(record->showCountPerPeriod, 2);
}

}  // namespace

namespace {

TEST(AdsModule, TheServiceIsToldOfTheBackgroundAndTheReturn) {
  Module m;
  m.ads->Init();
  m.engine.SetFocus(false);
  m.engine.Step(1.0f / 60);
  m.engine.SetFocus(true);
  m.engine.Step(1.0f / 60);
  // One copy is kept, so both searches below walk the same list.
  const auto calls = m.sdk->calls();
  const auto paused = std::find(calls.begin(), calls.end(), "OnApplicationPause true");
  ASSERT_NE(paused, calls.end());
  // The search starts at the pause, not at the beginning, so the return must come after it.
  EXPECT_NE(std::find(paused, calls.end(), "OnApplicationPause false"), calls.end());
}

}  // namespace
