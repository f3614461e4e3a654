// The price-grid client against its stand-in on 127.0.0.1: the grid is stored only once the service
// has the acknowledgement, reports go out as the service reads them, and the key and the player's
// device data never reach the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "economy/purchases/PricesManager.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "server/CardPaymentStandIn.h"
#include "services/BaseAnalyticsManager.h"

namespace PurchaseTest {
namespace {
using namespace Corvanta::Core::Payments;
using Tillbrook::Game::PriceGridStandIn;

// Runs the price-grid client's routines to their end against a local service and checks what was
// sent and what was stored. The client reaches its surroundings through callbacks into this
// fixture, so a test steers it by changing the facts, the configuration or the preference map
// between runs. The preference map stands for the player's saved data: an empty map means no grid
// was taken. The API key has to be in the environment before Init, and the service has to be
// running before its address goes into the configuration.
class PriceGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TILLBROOK_INCYMO_API_KEY", key.c_str(), 1);
    ASSERT_GT(service.Start(), 0);
    analytics = root->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    config->URL = service.BaseUrl();
    config->controllerId = "0c6a3f8e-5b1d-4f7a-9c2e-8d4b6a1f3e70";
    PricesManager::Services s;
    s.config = [this] { return config; };
    s.player = [this] { return facts; };
    // The count check keeps a mere read from inserting an empty entry through operator[], which
    // would make the tests' prefs.empty() checks fail.
    s.readPreference = [this](const std::string& k) { return prefs.count(k) ? prefs[k] : std::string(); };
    s.writePreference = [this](const std::string& k, const std::string& v) { prefs[k] = v; };
    // Only these two grids exist in the catalogue; any other name the service offers has to be
    // turned down.
    s.isGrid = [](const std::string& grid) { return grid == "default" || grid == "rich"; };
    s.analytics = analytics;
    prices.SetServices(s);
    prices.Init();
    // The facts are filled in after Init, which works because the callback hands them over when it
    // is called.
    facts.userId = "player-7";
    facts.deviceModel = "Pixel 7";
    facts.osDescription = "Android OS 13.0.1 / API-33";
    facts.graphicsDeviceName = "Mali-G710";
    facts.screenWidth = 1080;
    facts.screenHeight = 2400;
    facts.installTimeMs = 1700000000123;
    facts.nowMs = 1700000500999;
    facts.conversionData = R"({"media_source":"ads_net","campaign":"Spring","adset":7})";
  }
  void TearDown() override { unsetenv("TILLBROOK_INCYMO_API_KEY"); }

  void Run(Platform::Routine routine) {
    auto handle = host.Start(std::move(routine));
    // The limit is five seconds of real time, while each pass moves the engine by a sixtieth of a
    // second and sleeps for about a millisecond, so waits in game time pass faster than real ones.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!!handle.IsRunning() && std::chrono::steady_clock::now() < end) {
      engine.Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A routine still running at the limit fails the test, but the assertion returns only from
    // Run; the test body goes on.
    ASSERT_TRUE(!handle.IsRunning());
  }
  size_t GridRequests() const {
    size_t n = 0;
    // The comparison adds 1 for a grid request and 0 for every other path.
    for (const auto& r : service.Requests()) n += r.path == "/actions/best";
    return n;
  }
  std::vector<std::string> SavedGridEvents() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->SentEvents())
      if (e.name() == "incymoSaveGrid") out.push_back(e.name());
    return out;
  }

  // Members are initialised in the order they are declared, so the key must stand above the
  // service that is built from it. It is random for each run.
  std::string key = Platform::NewGuid() + Platform::NewGuid();
  PriceGridStandIn service{key};
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("Root");
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  Platform::RoutineHost host;
  std::shared_ptr<IncymoConfig> config = std::make_shared<IncymoConfig>();
  IncymoPlayerFacts facts;
  std::map<std::string, std::string> prefs;
  PricesManager prices;
};

TEST_F(PriceGridTest, TheGridIsStoredOnlyAfterTheServiceHasTheAcknowledgement) {
  Platform::LogCapture log;
  service.SetGrid("rich", "act-42");
  // The service hands out the grid but refuses its acknowledgement, which leaves the client
  // between the two steps.
  service.FailEvents("ACTION_RECEIVED", true);
  Run(prices.Activate());
  EXPECT_TRUE(prefs.empty()) << "not acknowledged: nothing stored";
  EXPECT_TRUE(SavedGridEvents().empty());

  service.FailEvents("ACTION_RECEIVED", false);
  Run(prices.Activate());  // a later start asks again
  // One request from the start that failed and one from this start.
  EXPECT_EQ(GridRequests(), 2u);
  EXPECT_EQ(prefs[PricesManager::GRID_ID], "rich");
  EXPECT_EQ(prefs[PricesManager::ACTION_ID], "act-42");
  EXPECT_EQ(SavedGridEvents().size(), 1u);
  // Two starts leave a single entry: the refused acknowledgement does not count as received.
  EXPECT_EQ(service.EventTypes(), std::vector<std::string>{"ACTION_RECEIVED"});

  Run(prices.Activate());  // the player has a grid: never asked again
  EXPECT_EQ(GridRequests(), 2u);

  for (const auto& r : service.Requests()) EXPECT_TRUE(r.keyValid);
  const auto grid = nlohmann::json::parse(service.Requests()[0].body);
  EXPECT_EQ(grid["game_name"], "LINDENMOOR");
  EXPECT_EQ(grid["player"]["country"], "Unknown");
  // Only the media source and the campaign are carried over from the conversion data; "adset" is
  // left out.
  EXPECT_EQ(grid["player"]["utm_src"], "utm_media_source=ads_net&utm_campaign=Spring");
  // The service takes seconds: 1700000000123 ms becomes 1700000000.
  EXPECT_EQ(grid["player"]["first_active"], 1700000000);
  // The version is cut out of "Android OS 13.0.1 / API-33".
  EXPECT_EQ(grid["player"]["device_data"]["os_version"], "13.0.1");
  EXPECT_EQ(grid["player"]["device_data"]["screen_resolution"], "1080x2400 @ 60Hz");
  // The key, the device and the attribution stay out of the log.
  for (const auto& line : log.Lines()) {
    // This check does not print the line as the two below do, since a failing line would carry the
    // key into the test output.
    EXPECT_EQ(line.message.find(key), std::string::npos);
    EXPECT_EQ(line.message.find("Pixel 7"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("ads_net"), std::string::npos) << line.message;
  }
}

TEST_F(PriceGridTest, AGridOutsideTheCatalogueOrWithoutAnActionIsNotTaken) {
  // In turn: a grid the catalogue lacks, an action without a grid, and a grid without an action.
  // The preferences are not cleared between them, so one stored value would fail the later rounds
  // as well.
  for (auto [grid, action] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
           {"unknown_grid", "a1"}, {std::nullopt, "a2"}, {"rich", std::nullopt}}) {
    service.SetGrid(grid, action);
    Run(prices.Activate());
    EXPECT_TRUE(prefs.empty());
  }
  EXPECT_TRUE(service.EventTypes().empty()) << "no acknowledgement of a grid not taken";
}

TEST_F(PriceGridTest, PaymentsAreReportedWithTheActionOnlyWhenThePlayerHasOne) {
  Transaction t("coin_pack_s", "tb.coins.s");
  t.transactionId = "yk-1";
  t.setUsdPrice(1.99);
  Run(prices.TrackPurchase(t));
  EXPECT_EQ(service.EventTypes(), std::vector<std::string>{"PAYMENT"});
  // Writing the preference directly makes the player one who already has an action, with no grid
  // request in the list.
  prefs[PricesManager::ACTION_ID] = "act-9";
  Run(prices.TrackPurchase(t));
  Run(prices.TrackActivity());
  EXPECT_EQ(service.EventTypes(), (std::vector<std::string>{"PAYMENT", "PAYMENT", "ACTION_RESPONSE", "PLAYER_ACTIVE"}));
  // Every event went out as a request of its own: 0 and 1 are the two payments and 2 is the action
  // response.
  const auto response = nlohmann::json::parse(service.Requests()[2].body)["events"][0];
  EXPECT_EQ(response["data"]["action_id"], "act-9");
  EXPECT_EQ(response["data"]["response"], "REWARD");
  EXPECT_DOUBLE_EQ(response["data"]["value"].get<double>(), 1.99);
  // The milliseconds are cut, not rounded: 1700000500999 gives 1700000500, not 1700000501.
  EXPECT_EQ(response["timestamp"], 1700000500);
}

TEST_F(PriceGridTest, WithoutTheDeploymentsKeyNothingIsSentAndAPackagedKeyIsIgnored) {
  unsetenv("TILLBROOK_INCYMO_API_KEY");
  // This is the very key the service accepts, so a client that used it would get through and leave
  // requests behind.
  config->apiKey = key;  // packaged by mistake
  // Init runs again because the one in SetUp still found the key in the environment.
  prices.Init();
  EXPECT_TRUE(prices.config().apiKey.empty());
  Run(prices.Activate());
  Run(prices.TrackActivity());
  EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
}  // namespace PurchaseTest
