// The connectivity check against the stand-in server: what counts as online, the probe's two
// limits and its half-downloaded rule, the events on flips only, and the connection score.
#include <gtest/gtest.h>
#include <httplib.h>

#include "ServerRig.h"
#include "platform/engine/Log.h"
#include "platform/net/TestServers.h"

namespace Tillbrook::Game {
namespace {
using Testing::ServerRig;
using Fault = GameServerStandIn::Fault;
using FaultKind = GameServerStandIn::FaultKind;

// Each case gets a rig of its own, so the state starts offline and the fault is in place before
// Init runs the first probe. The bound is 400: a 302 counts as online here, though a request
// answered with 302 fails. An offline result still leaves the server initialized.
TEST(Connectivity, AnAnswerBelow400IsOnlineAndAnErrorStatusIsOffline) {
  struct Case {
    const char* name;
    std::optional<Fault> fault;
    bool online;
  };
  for (const Case& c : std::vector<Case>{{"200", std::nullopt, true},
                                         {"302", Fault{FaultKind::Redirect}, true},
                                         {"404", Fault{FaultKind::Status, 404}, false},
                                         {"500", Fault{FaultKind::Status, 500}, false}}) {
    SCOPED_TRACE(c.name);
    ServerRig rig;
    if (c.fault) rig.standIn->InjectFault("", *c.fault);
    EXPECT_FALSE(rig.server->IsOnline()) << "offline until the first probe has finished";
    ASSERT_TRUE(rig.Run(rig.server->Init()));
    EXPECT_EQ(rig.server->IsOnline(), c.online);
    EXPECT_TRUE(rig.server->IsInitialized());
  }
}

TEST(Connectivity, NoServerListeningIsOfflineAndTheStartStillEnds) {
  ServerRig rig(false);
  ASSERT_TRUE(rig.Run(rig.server->Init()));
  EXPECT_FALSE(rig.server->IsOnline());
  EXPECT_TRUE(rig.server->IsInitialized());
}

// A probe past its first limit waits on only while more than half of the reply is in.
TEST(Connectivity, APartlyDownloadedReplyIsAwaitedToTheLastLimitOnlyPastHalf) {
  // The second number is the wait expected, in seconds of game clock: with 0.6 of the body in, the
  // probe holds on to 5 s; with 0.4 it gives up at 2 s. Both end offline.
  for (const auto& [fraction, limit] : std::vector<std::pair<float, float>>{{0.6f, 5.0f}, {0.4f, 2.0f}}) {
    SCOPED_TRACE(fraction);
    ServerRig rig;
    rig.standIn->InjectFault("", Fault{FaultKind::PartialBody, 200, "", 0, fraction});
    const double start = rig.engine.time().time;
    auto handle = rig.host->Start(rig.server->ForceCheckConnection());
    // This limit is in real milliseconds, while the wait is measured on the game clock. It has to
    // stay above the longest probe, 5 s, or the stepping would give up first.
    ASSERT_TRUE(rig.StepUntil([&] { return !handle.IsRunning(); }, 10000));
    const double waited = rig.engine.time().time - start;
    EXPECT_FALSE(rig.server->IsOnline());
    EXPECT_GE(waited, limit);
    EXPECT_LT(waited, limit + 0.5);
  }
}

TEST(Connectivity, OnlyFlipsRaiseEventsAndEveryFailedProbeLogs) {
  ServerRig rig;
  int gained = 0, lost = 0;
  rig.server->connectionChecker().ConnectionGotEvent.Add([&] { ++gained; });
  rig.server->connectionChecker().ConnectionLostEvent.Add([&] { ++lost; });
  // The first probe flips the state to online and the second finds it unchanged, so one gain is
  // raised. Of the two failing probes below, the first flips it back and the second only logs: one
  // loss event, two log lines, two state changes.
  ASSERT_TRUE(rig.Run(rig.server->ForceCheckConnection()));
  ASSERT_TRUE(rig.Run(rig.server->ForceCheckConnection()));
  EXPECT_EQ(gained, 1);
  rig.standIn->InjectFault("", Fault{FaultKind::Status, 500}, 2);
  Platform::LogCapture log;
  ASSERT_TRUE(rig.Run(rig.server->ForceCheckConnection()));
  ASSERT_TRUE(rig.Run(rig.server->ForceCheckConnection()));
  EXPECT_EQ(lost, 1);
  int lostLines = 0;
  for (const auto& line : log.Lines()) lostLines += line.message.rfind("Connection lost", 0) == 0;
  EXPECT_EQ(lostLines, 2);
  EXPECT_EQ(rig.server->connectionChecker().NumberOfStateChanges, 2);
}

// A failed probe says why the connection is lost: a refused certificate names what is wrong with
// it, an error status its number, an absent server the failed connection.
TEST(Connectivity, AFailedProbeLogsWhyTheConnectionIsLost) {
  // This server answers a GET with a good reply, so the probe can fail on the certificate alone.
  Platform::Testing::LocalServer tls(
      [](httplib::Server& s) {
        s.Get(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
      },
      true);
  struct Case {
    const char* name;
    std::string url;  // empty: the stand-in's
    std::optional<Fault> fault;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a certificate no one vouches for", tls.Url("/"), std::nullopt, "certificate"},
      {"an error status", "", Fault{FaultKind::Status, 404}, "HTTP 404"},
      {"nothing listening", "http://127.0.0.1:" + std::to_string(Platform::Testing::ClosedPort()) + "/", std::nullopt, "connect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServerRig rig;
    if (!c.url.empty()) {
      rig.settings.serverUrl = c.url;
      rig.server->Configure(rig.settings);
    }
    if (c.fault) rig.standIn->InjectFault("", *c.fault);
    Platform::LogCapture log;
    ASSERT_TRUE(rig.Run(rig.server->Init()));
    EXPECT_FALSE(rig.server->IsOnline());
    // Keeps the last matching line. With no such line it stays empty, the search finds nothing and
    // the case fails.
    std::string lost;
    for (const auto& line : log.Lines())
      if (line.message.rfind("Connection lost", 0) == 0) lost = line.message;
    EXPECT_NE(lost.find(c.reason), std::string::npos) << lost;
  }
}

TEST(Connectivity, TheIntervalProbeFollowsTheLastOneAndFindsTheServerGone) {
  ServerRig rig;
  rig.settings.checkInterval = 1;
  rig.server->Configure(rig.settings);
  ASSERT_TRUE(rig.Run(rig.server->Init()));
  ASSERT_TRUE(rig.server->IsOnline());
  std::vector<bool> status;
  // Subscribed once the server is online, so the single false expected below also shows that
  // neither the current state nor a repeated one is delivered.
  auto sub = rig.server->ConnectionStatus.Subscribe([&](bool online) { status.push_back(online); });
  rig.standIn->Stop();
  ASSERT_TRUE(rig.StepUntil([&] { return !rig.server->IsOnline(); }, 8000));
  EXPECT_EQ(status, std::vector<bool>{false});
}

TEST(Connectivity, TheFirstProbeChargesTheTimeSinceStartToOffline) {
  ServerRig rig;
  // The engine is stepped directly, not through the rig, so the server is not polled while 180 /
  // 60 = 3 seconds pass before Init.
  for (int i = 0; i < 180; ++i) rig.engine.Step(1.0f / 60.0f);  // three seconds of game clock
  ASSERT_TRUE(rig.Run(rig.server->Init()));
  const auto& c = rig.server->connectionChecker();
  EXPECT_GE(c.OfflineTimeSec, 3);
  EXPECT_EQ(c.OnlineTimeSec, 1);
}

TEST(Connectivity, TheScoreIsTheOnlineShareLessThreePerExtraFlip) {
  struct Case {
    int32_t online, offline, changes, score;
  };
  ServerRig rig(false);
  auto& c = rig.server->connectionChecker();
  EXPECT_EQ(rig.server->GetConnectionQuality(), 100) << "before the first probe";
  // The share is a whole percentage and the first flip is free: 50 of 100 s with 3 changes gives
  // 50 - 2 * 3 = 44, and 1 of 3 s gives 33. No time at all gives 0 instead of a division by zero.
  // The score is not held at zero: 10 - 4 * 3 = -2.
  for (const Case& k : std::vector<Case>{{100, 0, 1, 100}, {50, 50, 3, 44}, {0, 0, 0, 0}, {1, 2, 0, 33}, {10, 90, 5, -2}}) {
    c.OnlineTimeSec = k.online;
    c.OfflineTimeSec = k.offline;
    c.NumberOfStateChanges = k.changes;
    EXPECT_EQ(rig.server->GetConnectionQuality(), k.score) << k.online << "/" << k.offline << "/" << k.changes;
  }
}

}  // namespace
}  // namespace Tillbrook::Game
