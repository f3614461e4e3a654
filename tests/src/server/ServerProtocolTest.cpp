// The exchange with the game server, over real HTTP against the stand-in server: what the server
// sees of a request, the registration and its token, and what each kind of reply comes to.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerRig.h"
#include "core/GameConfig.h"
#include "platform/engine/Log.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {
namespace {
using Testing::ServerRig;
using Fault = GameServerStandIn::Fault;
using FaultKind = GameServerStandIn::FaultKind;

// A request of a kind that needs the token, answered {"success": true} by the stand-in.
class PresentRequest : public BaseSuccessRequest {
 public:
  RequestType Type() const override { return RequestType::takePresent; }
  void WriteBody(nlohmann::json& body) const override {
    body["clientTime"] = int64_t{1700000000000};
    body["presentId"] = "p-1";
    body["note"] = "crème brûlée";  // not ASCII: the signature is over the UTF-8 bytes
  }
};

// What a request came to, as its events told it. The defaults mean that no event has fired:
// `answered` tells a silent request from a failed one, and `code` stays -1 on a success, since
// only ErrorEvent sets it.
struct Outcome {
  bool answered = false;
  bool success = false;
  int64_t code = -1;
  std::string text;
};

// Hooks both events of a request up to an Outcome and hands the same request back, so the call can
// be nested in a send. The Outcome is captured by reference and must outlive the last event of the
// request. The concrete type is kept because the response type differs from one request class to
// another.
template <class R>
std::shared_ptr<R> Watch(std::shared_ptr<R> request, Outcome& out) {
  request->ErrorEvent.Add([&out](int64_t code, const std::string& text) {
    out.answered = true;
    out.code = code;
    out.text = text;
  });
  // The callback is stored inside the request, so it holds a raw pointer: a shared_ptr here would
  // make the request own itself and never be freed. ResponseEvent alone does not count as success;
  // the request is asked.
  request->ResponseEvent.Add([&out, raw = request.get()](const auto&) {
    out.answered = true;
    out.success = raw->Success();
  });
  return request;
}

TEST(ServerProtocol, ARequestReachesTheServerSignedCompressedAndWithTheTokenOfTheRegistration) {
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  // StartAndRegister also returns true when the registration failed, so success has to be asserted
  // separately before a token can be expected.
  ASSERT_TRUE(rig.server->IsRegistered());
  Outcome out;
  auto request = Watch(std::make_shared<PresentRequest>(), out);
  ASSERT_TRUE(rig.Run(rig.server->SendRoutine(request)));
  EXPECT_TRUE(out.success) << out.code << " " << out.text;

  const auto registrations = rig.standIn->ExchangesOf("register");
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].headers.count("Authorization"), 0u) << "no token before there is one";
  const auto body = nlohmann::json::parse(registrations[0].body);
  EXPECT_TRUE(body.contains("clientTime"));
  EXPECT_EQ(body["osFamily"], 3);
  EXPECT_EQ(body["utcOffset"], 0);

  const auto seen = rig.standIn->ExchangesOf("takePresent");
  ASSERT_EQ(seen.size(), 1u);
  const auto& e = seen[0];
  EXPECT_EQ(e.method, "POST");
  EXPECT_EQ(e.headers.at("Content-Type"), "application/json");
  EXPECT_EQ(e.headers.at("Content-Encoding"), "gzip");
  EXPECT_TRUE(e.gzipped);
  EXPECT_EQ(e.headers.at("ClientVersion"), Corvanta::Core::Build::GameConfig::buildConfig().version);
  EXPECT_TRUE(e.signatureValid);
  // Over the unpacked bytes: the same body unpacked carries the same signature.
  EXPECT_EQ(e.headers.at("Sign"), GetSignature(rig.key, e.body));
  EXPECT_EQ(e.headers.at("Sign"), PrepareBody(rig.key, e.body, false).sign);
  // An SHA-256 digest has 32 bytes; Base64 turns each started group of 3 into 4 characters, so 11
  // groups give 44.
  EXPECT_EQ(e.headers.at("Sign").size(), 44u);
  EXPECT_EQ(nlohmann::json::parse(e.body)["note"], "crème brûlée");
  EXPECT_EQ(e.headers.at("Authorization"), "Bearer " + Preferences::GetString("Token"));
  EXPECT_TRUE(rig.standIn->KnowsToken(Preferences::GetString("Token")));
}

// The signature both sides compute: the HMAC-SHA256 of the body under the secret key, in Base64.
TEST(ServerProtocol, TheSignatureIsTheHmacSha256OfTheBodyUnderTheKeyInBase64) {
  // The expected value is a literal and not another call of GetSignature, so a change that altered
  // the signature on both sides alike would still fail here.
  EXPECT_EQ(GetSignature("key", "The quick brown fox jumps over the lazy dog"), "97yD9DBThCSxMpjmqm+xQ+9NWaFJRhdZl0edvC0aPNg=");
}

TEST(ServerProtocol, ATokenTheServerNeverIssuedIsRefused) {
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  // Only the token is replaced. The user id and the signing key stay good, so the refusal can come
  // from the token alone, and it is 401 where a bad signature gives 403. The single exchange below
  // shows that the request is not sent again after the refusal.
  rig.server->SetAuthorization(rig.server->UserId(), "a-token-of-no-registration");
  Outcome out;
  auto request = Watch(std::make_shared<PresentRequest>(), out);
  ASSERT_TRUE(rig.Run(rig.server->SendRoutine(request)));
  EXPECT_FALSE(out.success);
  const auto seen = rig.standIn->ExchangesOf("takePresent");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].status, 401);
}

TEST(ServerProtocol, ARequestSignedWithAnotherKeyIsRefused) {
  ServerRig rig;
  rig.settings.backendSecretKey = "not-the-key";
  rig.server->Configure(rig.settings);
  // This returns true although the registration is refused: it waits for an end of either kind.
  // The checks below then tell which one it was, and that a single attempt was made.
  ASSERT_TRUE(rig.StartAndRegister());
  EXPECT_TRUE(rig.server->IsRegisteredFailed());
  EXPECT_EQ(rig.standIn->RegisteredCount(), 0);
  ASSERT_EQ(rig.standIn->ExchangesOf("register").size(), 1u);
  EXPECT_EQ(rig.standIn->ExchangesOf("register")[0].status, 403);
}

TEST(ServerProtocol, TheDeviceRegistersOnceAndARestartUsesTheStoredTokenEvenOffline) {
  ServerRig rig;
  int auths = 0;
  auto counting = rig.server->AuthEvent.Subscribe([&] { ++auths; });
  ASSERT_TRUE(rig.StartAndRegister());
  EXPECT_EQ(auths, 1);
  const std::string token = Preferences::GetString("Token");
  const std::string userId = Preferences::GetString("UserId");
  EXPECT_FALSE(token.empty());
  EXPECT_FALSE(userId.empty());
  EXPECT_GE(rig.prefs->saves(), 1) << "the token is flushed at once";

  // A restart while the server is down: the player is known at once, nothing registers.
  rig.standIn->Stop();
  // The new server shares only the preferences with the old one, so the player it knows must come
  // from what the first registration stored. AuthEvent therefore fires again for the restart, with
  // no exchange behind it.
  rig.MakeServer();
  int restartAuths = 0;
  auto again = rig.server->AuthEvent.Subscribe([&] { ++restartAuths; });
  ASSERT_TRUE(rig.Run(rig.server->Init()));
  EXPECT_EQ(restartAuths, 1);
  EXPECT_EQ(rig.server->UserId(), userId);
  EXPECT_FALSE(rig.server->IsOnline());
  EXPECT_TRUE(rig.server->IsInitialized());

  // Online again: the token goes with the requests and no second registration is made.
  rig.standIn->Start(rig.standIn->Port());
  rig.MakeServer();
  ASSERT_TRUE(rig.StartAndRegister());
  Outcome out;
  ASSERT_TRUE(rig.Run(rig.server->SendRoutine(Watch(std::make_shared<PresentRequest>(), out))));
  EXPECT_TRUE(out.success) << out.code << " " << out.text;
  EXPECT_EQ(rig.standIn->RegisteredCount(), 1);
  EXPECT_EQ(rig.standIn->ExchangesOf("register").size(), 1u);
  EXPECT_EQ(rig.standIn->ExchangesOf("takePresent").back().headers.at("Authorization"), "Bearer " + token);
}

TEST(ServerProtocol, AfterAFailedRegistrationAWaitingRequestGoesWithoutAToken) {
  ServerRig rig;
  rig.standIn->InjectFault("register", Fault{FaultKind::Status, 500});
  // Only Init is run, not StartAndRegister, so the send below does not first wait for the
  // registration's end. By the time the request is through, the registration has failed; the
  // request went out without the Authorization header and got 401 instead of waiting for good.
  ASSERT_TRUE(rig.Run(rig.server->Init()));
  Outcome out;
  auto request = Watch(std::make_shared<PresentRequest>(), out);
  ASSERT_TRUE(rig.Run(rig.server->SendRoutine(request)));
  EXPECT_TRUE(rig.server->IsRegisteredFailed());
  EXPECT_FALSE(rig.server->IsRegistered());
  EXPECT_EQ(out.code, 401);
  EXPECT_EQ(rig.standIn->ExchangesOf("takePresent").at(0).headers.count("Authorization"), 0u);
  EXPECT_TRUE(Preferences::GetString("Token").empty());
}

// A first start learns the server's time without waiting for its registration.
TEST(ServerProtocol, TheTimeQuestionDoesNotWaitForTheRegistration) {
  ServerRig rig;
  rig.standIn->SetTime(1'800'000'000'000);
  // Both have to be set before Init, which starts the registration. The reply to it is held back
  // for 1500 ms, and the check after Init confirms that it is still out.
  rig.standIn->InjectFault("register", Fault{FaultKind::Delay, 200, "", 1500});
  ASSERT_TRUE(rig.Run(rig.server->Init()));
  ASSERT_TRUE(rig.server->registering());
  auto request = std::make_shared<TimeRequest>();
  int64_t timestamp = 0;
  request->ResponseEvent.Add([&](const TimeResponse& r) { timestamp = r.timestamp; });
  // The limit of 1000 ms is below the registration's delay of 1500 ms, so a time request that
  // waited for the registration would run out of time here. Keep it the smaller of the two.
  ASSERT_TRUE(rig.Run(rig.server->SendRoutine(request), 1000));
  EXPECT_EQ(timestamp, 1'800'000'000'000);
  EXPECT_FALSE(rig.server->IsRegistered()) << "answered while the registration was still out";
  EXPECT_EQ(rig.standIn->ExchangesOf("time").at(0).body, "{}");
}

TEST(ServerProtocol, TheAddressesComeFromTheDeploymentAndTheCommandLine) {
  const std::string file = testing::TempDir() + "/deployment.json";
  std::ofstream(file)
      << R"({"serverUrl": "http://127.0.0.1:1/", "systemLogUrl": "http://127.0.0.1:1/log/", "backendSecretKey": "k"})";
  // The environment belongs to the whole process, so both variables are removed again at the end.
  // The checks between are EXPECT and not ASSERT, which lets a failed one still reach that
  // cleanup.
  setenv("TILLBROOK_DEPLOYMENT_FILE", file.c_str(), 1);
  // The folder is set again after each change of the environment and before the config is read. It
  // does not exist, so the addresses can come only from the file or the variables.
  Corvanta::Core::Build::GameConfig::SetResourcesFolder("/nonexistent-folder");
  EXPECT_EQ(Corvanta::Core::Build::GameConfig::buildConfig().serverUrl, "http://127.0.0.1:1/");
  EXPECT_EQ(Corvanta::Core::Build::GameConfig::buildConfig().systemLogUrl, "http://127.0.0.1:1/log/");
  EXPECT_EQ(Corvanta::Core::Build::GameConfig::buildConfig().backendSecretKey, "k");
  // Both sources now name a server, port 1 in the file and port 2 here, and the variable wins.
  setenv("TILLBROOK_SERVER_URL", "http://127.0.0.1:2/", 1);
  Corvanta::Core::Build::GameConfig::SetResourcesFolder("/nonexistent-folder");
  EXPECT_EQ(Corvanta::Core::Build::GameConfig::buildConfig().serverUrl, "http://127.0.0.1:2/");
  unsetenv("TILLBROOK_SERVER_URL");
  unsetenv("TILLBROOK_DEPLOYMENT_FILE");
  Corvanta::Core::Build::GameConfig::SetResourcesFolder("/nonexistent-folder");
  EXPECT_EQ(Corvanta::Core::Build::GameConfig::buildConfig().serverUrl, "") << "no deployment: no server, offline";
  Corvanta::Core::Build::GameConfig::SetResourcesFolder("");
}

TEST(ServerProtocol, BeforeTheFirstCheckARequestFailsAtOnceAsOffline) {
  ServerRig rig;
  Outcome out;
  rig.server->Send(Watch(std::make_shared<PresentRequest>(), out));
  EXPECT_TRUE(out.answered);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.text, "Device is offline");
  EXPECT_TRUE(rig.standIn->ExchangesOf("takePresent").empty());
}

TEST(ServerProtocol, AKindWithoutAnAddressFailsWithCodeTwoBeforeAnythingIsSent) {
  class ConsentRequest : public BaseSuccessRequest {
   public:
    RequestType Type() const override { return RequestType::gdprAccept; }
    void WriteBody(nlohmann::json&) const override {}
  };
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  // The probe and the registration have already left exchanges behind, so the count is compared
  // with its value before the send and not with zero.
  const size_t before = rig.standIn->Exchanges().size();
  Outcome out;
  ASSERT_TRUE(rig.Run(rig.server->SendRoutine(Watch(std::make_shared<ConsentRequest>(), out))));
  EXPECT_EQ(out.code, 2);
  EXPECT_EQ(out.text, "Request method unknown");
  EXPECT_EQ(rig.standIn->Exchanges().size(), before);
}

// Each kind of reply, and the code the request fails with (or success).
TEST(ServerProtocol, EveryKindOfReplyComesToItsResult) {
  struct Case {
    const char* name;
    Fault fault;
    bool success;
    int64_t code;
  };
  // The codes fall into groups. An HTTP status other than 200 is passed on as it is, so 204 and
  // 302 fail too. Code 1 is a reply that cannot be read as JSON, code 2 one that was read but does
  // not say success, whether the member is false or missing. Code 0 is a reply that did not arrive
  // whole or in time. The -1 of a success is the Outcome's untouched default. The first case is a
  // delay of 0 ms, which leaves an ordinary reply.
  const std::vector<Case> cases = {
      {"plain 200", Fault{FaultKind::Delay, 0, "", 0}, true, -1},
      {"gzip reply", Fault{FaultKind::GzipReply}, true, -1},
      {"204 without body", Fault{FaultKind::NoContent}, false, 204},
      {"302 redirect", Fault{FaultKind::Redirect}, false, 302},
      {"400 with error body", Fault{FaultKind::Status, 400}, false, 400},
      {"503 with error body", Fault{FaultKind::Status, 503}, false, 503},
      {"malformed JSON", Fault{FaultKind::MalformedJson}, false, 1},
      {"success false", Fault{FaultKind::Body, 200, R"({"success":false})"}, false, 2},
      {"success missing", Fault{FaultKind::Body, 200, R"({"done":true})"}, false, 2},
      {"dropped mid-reply", Fault{FaultKind::Drop, 200, "", 0, 0.3f}, false, 0},
      {"no answer in the time limit", Fault{FaultKind::NoAnswer}, false, 0},
  };
  ServerRig rig;
  // A short limit makes the case without an answer end soon: 700 ms fits well within the 3 seconds
  // allowed per case and the 5 seconds given to Run.
  rig.settings.requestTimeoutMs = 700;
  rig.server->Configure(rig.settings);
  ASSERT_TRUE(rig.StartAndRegister());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rig.standIn->InjectFault("takePresent", c.fault);
    Outcome out;
    auto request = Watch(std::make_shared<PresentRequest>(), out);
    // Made anew for each case, so the failure line looked for below cannot be one left by an
    // earlier case.
    Platform::LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(rig.Run(rig.server->SendRoutine(request), 5000));
    // The routine's end alone does not prove that an event fired, and with no event the fields
    // below would be compared at their defaults.
    ASSERT_TRUE(out.answered);
    EXPECT_EQ(out.success, c.success);
    EXPECT_EQ(request->Success(), c.success);
    if (!c.success) {
      EXPECT_EQ(out.code, c.code) << out.text;
      EXPECT_EQ(request->ResponseCode(), c.code);
      EXPECT_TRUE(log.Contains("Failed Response :: responseCode = " + std::to_string(c.code)));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    request->Destroy();
  }
}

TEST(ServerProtocol, LogsQuoteNeitherTheTokenNorAWholeReply) {
  ServerRig rig;
  // The capture starts before the registration, so the lines logged around the reply that brings
  // the token are searched as well.
  Platform::LogCapture log;
  ASSERT_TRUE(rig.StartAndRegister());
  // The object is never closed, so reading it fails with code 1 and produces an error text. The
  // marker stands behind 5000 blanks: a text cut to under 400 characters cannot contain it, while
  // a log of the whole reply would.
  const std::string longReply = "{\"success\": " + std::string(5000, ' ') + "\"secret-cloud-save\"";
  rig.standIn->InjectFault("takePresent", Fault{FaultKind::Body, 200, longReply});
  Outcome out;
  ASSERT_TRUE(rig.Run(rig.server->SendRoutine(Watch(std::make_shared<PresentRequest>(), out))));
  EXPECT_EQ(out.code, 1);
  EXPECT_LT(out.text.size(), 400u);
  const std::string token = Preferences::GetString("Token");
  // An empty token would be found in every line, and the loop would fail for the wrong reason.
  ASSERT_FALSE(token.empty());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find(token), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("secret-cloud-save"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(rig.key), std::string::npos) << line.message;
  }
}

// A registration whose token or user id no request could carry would fail every later request for
// good: it is not stored, and one stored by an older build is dropped at start. Either way the
// device registers again and its requests go through.
TEST(ServerProtocol, ARegistrationNoRequestCanCarryIsNotKeptAndTheDeviceRegistersAgain) {
  struct Case {
    const char* name;
    std::string token;
    std::string userId;
  };
  // Each case spoils one of the two values and leaves the other good, so the refusal has one
  // cause. The strings with a NUL are built with a length, because a plain literal would end at
  // it; the one for the user id is written in two pieces so that the 1 is not read as part of the
  // octal escape. The limits themselves are allowed, so the cases use the limit plus one.
  const std::vector<Case> cases = {
      {"a NUL in the token", std::string("tok\0en-1", 9), "u-1"},
      {"a token of 1 MiB", std::string(1u << 20, 't'), "u-1"},
      {"a token just past its limit", std::string(kMaxTokenLength + 1, 't'), "u-1"},
      {"a tab in the token", "tok\ten-1", "u-1"},
      {"a space in the token", "tok en-1", "u-1"},
      {"a control character in the token", "tok\x01en-1", "u-1"},
      {"a letter beyond ASCII in the token", "t\xC3\xB8ken-1", "u-1"},
      {"a line break in the user id", "token-1", "u\r\n1"},
      {"a NUL in the user id", "token-1",
       std::string("u\0"
                   "1",
                   3)},
      {"a user id past its limit", "token-1", std::string(kMaxUserIdLength + 1, 'u')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServerRig rig;
    // dump writes a NUL and other control characters as escapes, so the reply is valid JSON and it
    // is the values that get refused, not the reading.
    const std::string reply = nlohmann::json{{"userId", c.userId}, {"token", c.token}}.dump();
    rig.standIn->InjectFault("register", Fault{FaultKind::Body, 200, reply});
    Platform::LogCapture log;
    // True here means only that the registration ended; the next checks expect it to have failed.
    // HasKey is asked, not the value, so that not even an empty entry is left in the store.
    ASSERT_TRUE(rig.StartAndRegister());
    EXPECT_TRUE(rig.server->IsRegisteredFailed());
    EXPECT_FALSE(rig.server->IsRegistered());
    EXPECT_FALSE(Preferences::HasKey("Token"));
    EXPECT_FALSE(Preferences::HasKey("UserId"));
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.message.find(c.token.substr(0, 12)), std::string::npos) << "no log quotes it";

    // The same values as an older build stored them: dropped at the start, and registered anew.
    Preferences::SetString("Token", c.token);
    Preferences::SetString("UserId", c.userId);
    rig.MakeServer();
    ASSERT_TRUE(rig.StartAndRegister());
    ASSERT_TRUE(rig.server->IsRegistered());
    const std::string token = Preferences::GetString("Token");
    EXPECT_NE(token, c.token);
    EXPECT_TRUE(rig.standIn->KnowsToken(token));
    EXPECT_TRUE(log.Contains("The stored registration cannot be used"));
    Outcome out;
    ASSERT_TRUE(rig.Run(rig.server->SendRoutine(Watch(std::make_shared<PresentRequest>(), out))));
    EXPECT_TRUE(out.success) << out.code << " " << out.text;
    const auto sent = rig.standIn->ExchangesOf("takePresent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].headers.at("Authorization"), "Bearer " + token);
  }
}

// The reply of a kind is bounded by what its content needs: a present's answer is a few members, a
// summary may carry a cloud copy. Past the bound it fails, on the wire or unpacked, before it is read.
TEST(ServerProtocol, EachKindsReplyIsBoundedOnTheWireAndUnpacked) {
  using Corvanta::Core::Summary::SummaryRequest;
  struct Case {
    const char* name;
    bool summary;  // the summary's kind, else a present's
    size_t bytes;  // the reply's size, unpacked
    bool gzip;
    bool success;
    int64_t code;
  };
  // For a present the bound lies between 8 and 64 KiB, for a summary between 3 and 6 MiB. The code
  // tells where it was passed: 0 when the reply is too large on the wire, 1 when it is small on
  // the wire and grows too large while being unpacked. A packed reply within the bound succeeds
  // like a plain one.
  const std::vector<Case> cases = {
      {"a present's answer of 8 KiB", false, 8u << 10, false, true, -1},
      {"a present's answer of 64 KiB", false, 64u << 10, false, false, 0},
      {"a present's answer packed small that unpacks to 64 KiB", false, 64u << 10, true, false, 1},
      {"a summary of 3 MiB", true, 3u << 20, false, true, -1},
      {"a summary of 3 MiB packed", true, 3u << 20, true, true, -1},
      {"a summary of 6 MiB", true, 6u << 20, false, false, 0},
      {"a summary packed small that unpacks to 16 MiB", true, 16u << 20, true, false, 1},
  };
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A reply of the kind's own members, padded with a member the request does not read.
    nlohmann::json reply =
        c.summary ? nlohmann::json{{"countryCode", "DE"}, {"abTests", {{"deficit", 2}}}} : nlohmann::json{{"success", true}};
    // The empty member goes in first so that its name and quotes are part of the size measured
    // next. A present's reply then has 29 bytes, so for 8192 the padding is 8163 letters and the
    // whole text comes to exactly 8192. The min keeps the unsigned subtraction from wrapping when
    // the reply is already longer than asked for.
    reply["padding"] = "";
    reply["padding"] = std::string(c.bytes - std::min(c.bytes, reply.dump().size()), 'p');
    const std::string path = c.summary ? "summary" : "takePresent";
    rig.standIn->InjectFault(path, Fault{c.gzip ? FaultKind::GzipBody : FaultKind::Body, 200, reply.dump()});
    Outcome out;
    // The two kinds share only this base. Watch is called on the concrete type in each branch,
    // because it needs that type's own ResponseEvent.
    std::shared_ptr<IServerRequest> request;
    if (c.summary) {
      request = Watch(std::make_shared<SummaryRequest>(Corvanta::Core::Summary::SummaryRequestData{}), out);
    } else {
      request = Watch(std::make_shared<PresentRequest>(), out);
    }
    ASSERT_TRUE(rig.Run(rig.server->SendRoutine(request), 20000));
    ASSERT_TRUE(out.answered);
    EXPECT_EQ(out.success, c.success) << out.code << " " << TruncatedForLog(out.text);
    if (!c.success) {
      EXPECT_EQ(out.code, c.code) << TruncatedForLog(out.text);
    }
    request->Destroy();
  }
}

// A request that holds its reading until the test lets it go: where and how often it is read.
class HeldPresentRequest : public BaseSuccessRequest {
 public:
  RequestType Type() const override { return RequestType::takePresent; }
  void WriteBody(nlohmann::json& body) const override {
    body["clientTime"] = int64_t{1700000000000};
    body["presentId"] = "p-2";
  }
  // Must stay declared before `gate`: members are initialized in the order of their declaration,
  // and `gate` takes its future from this promise.
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  // What the reading saw: written by the reading, read once it has answered.
  mutable std::atomic<int> readings{0};
  mutable std::atomic<bool> released{false};
  mutable std::thread::id reader;

 protected:
  bool Parse(const std::string& text, SuccessResponse& out) const override {
    // Set before the counter goes up. The counter is atomic, so a thread that has seen it above 0
    // also sees this write, though the id itself is a plain member.
    reader = std::this_thread::get_id();
    ++readings;
    // The wait has a bound only so that a reading on the frames' own thread ends at all.
    released = gate.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    return BaseSuccessRequest::Parse(text, out);
  }
};

// The reply is read once, on a worker task: the frames go on while it is read, and the request has
// its answer on the frame's thread afterwards.
TEST(ServerProtocol, AReplyIsReadOnceOffTheFramesThreadWhileTheFramesGoOn) {
  ServerRig rig;
  ASSERT_TRUE(rig.StartAndRegister());
  auto request = std::make_shared<HeldPresentRequest>();
  std::thread::id answeredOn;
  request->ResponseEvent.Add([&](const SuccessResponse&) { answeredOn = std::this_thread::get_id(); });
  // Started on the host and not through Run, which would step until the sending ends. This thread
  // has to be free to release the reading, or it would wait out its 10 seconds.
  auto sending = rig.host->Start(rig.server->SendRoutine(request));
  ASSERT_TRUE(rig.StepUntil([&] { return request->readings > 0; }, 10000));
  // The frames go on while the reading is held.
  const uint64_t frame = rig.engine.time().frameCount;
  // The reading has begun and is blocked on the gate, so these 30 frames can only pass if it holds
  // up another thread. The sending must still be running afterwards.
  for (int i = 0; i < 30; ++i) rig.Step();
  EXPECT_EQ(rig.engine.time().frameCount, frame + 30);
  EXPECT_TRUE(sending.IsRunning()) << "no answer before the reading ends";
  request->release.set_value();
  ASSERT_TRUE(rig.StepUntil([&] { return !sending.IsRunning(); }, 10000));
  // This is false when the gate's wait ran out after 10 seconds, as it would if the reading
  // blocked the very thread that releases it.
  EXPECT_TRUE(request->released) << "the reading waited for the frames, not the frames for it";
  EXPECT_NE(request->reader, std::this_thread::get_id());
  EXPECT_EQ(request->readings, 1);
  EXPECT_TRUE(request->Success());
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST(ServerProtocol, ReplyCodesGiveTheirTextKeys) {
  struct Case {
    int64_t code;
    const char* backend;
    const char* handling;
  };
  // The two tables cover different codes. The backend's has texts for 400 to 417 and 500 to 505,
  // tried at both ends and one past each; the handling's has one for the codes 1 and 2, which are
  // no HTTP statuses. A code outside a table's own gets the general key, so a 400 has a specific
  // text in the first and the general one in the second.
  for (const Case& c : std::vector<Case>{{0, "error_code_other", "error_code_other"},
                                         {1, "error_code_other", "error_code_wrong_operation"},
                                         {2, "error_code_other", "error_code_wrong_operation"},
                                         {204, "error_code_other", "error_code_other"},
                                         {400, "error_code_wrong_operation", "error_code_other"},
                                         {417, "error_code_wrong_operation", "error_code_other"},
                                         {418, "error_code_other", "error_code_other"},
                                         {500, "error_code_backend_side", "error_code_other"},
                                         {505, "error_code_backend_side", "error_code_other"},
                                         {506, "error_code_other", "error_code_other"}}) {
    // STREQ compares the characters; EXPECT_EQ on two `const char*` would compare the pointers.
    EXPECT_STREQ(BackendResponseTypes::GetKeyByCode(c.code), c.backend) << c.code;
    EXPECT_STREQ(ResponseHandleErrorTypes::GetKeyByCode(c.code), c.handling) << c.code;
  }
}

TEST(ServerProtocol, TheAddressTableJoinsEachHostsBaseWithThePath) {
  BackendConnection connection;
  BackendProtocol protocol;
  protocol.Requests[RequestType::summary] = {"s", BackendProtocol::Host::main};
  protocol.Requests[RequestType::analytics] = {"a", BackendProtocol::Host::analytics};
  protocol.Requests[RequestType::error] = {"e", BackendProtocol::Host::systemLog};
  // 7 is outside the enum's named hosts, which tries the fallback to the main address.
  protocol.Requests[RequestType::time] = {"t", static_cast<BackendProtocol::Host>(7)};
  connection.Init({"https://m/", "https://a/", "https://l/", "k", "https://m/"}, protocol);
  EXPECT_EQ(connection.GetUrl(RequestType::summary), "https://m/s");
  EXPECT_EQ(connection.GetUrl(RequestType::analytics), "https://a/a");
  EXPECT_EQ(connection.GetUrl(RequestType::error), "https://l/e");
  EXPECT_EQ(connection.GetUrl(RequestType::time), "https://m/t") << "an unknown host is the main one";
  // This kind was given no entry in the table, and the lookup answers with an empty address
  // instead of failing.
  EXPECT_EQ(connection.GetUrl(RequestType::register_), "");
  // A host without an address has no kinds.
  connection.Init({"https://m/", "", "", "k", "https://m/"}, protocol);
  // Init builds the addresses anew: those that the first call gave for these two kinds are gone,
  // though the protocol still lists both.
  EXPECT_EQ(connection.GetUrl(RequestType::analytics), "");
  EXPECT_EQ(connection.GetUrl(RequestType::error), "");
  EXPECT_EQ(connection.GetUrl(RequestType::summary), "https://m/s");
}

}  // namespace
}  // namespace Tillbrook::Game
