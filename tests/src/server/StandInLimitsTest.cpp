// The stand-in game server against hostile clients, with real requests over loopback: bodies past
// their limits (gzip bombs among them), damaged gzip, ids out of range, floods of requests and
// packages, and heads that come slowly or never end. What it keeps stays within its limits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/net/HttpClient.h"
#include "server/BackendConnection.h"
#include "server/standin/GameServerStandIn.h"

namespace Tillbrook::Game {
namespace {

struct Answer {
  long status = 0;
  std::string body;
};

// One POST of these bytes, as they stand, with these headers.
Answer Post(const GameServerStandIn& server, const std::string& path, std::string bytes, Platform::HttpHeaders headers) {
  Platform::HttpClient http;
  Platform::HttpRequest request;
  request.method = Platform::HttpMethod::Post;
  request.url = server.BaseUrl() + path;
  request.body = std::move(bytes);
  request.headers = std::move(headers);
  request.timeout = std::chrono::seconds(30);
  Answer answer;
  bool done = false;
  http.Send(std::move(request), [&](const Platform::HttpResponse& r) {
    answer.status = r.status;
    answer.body = r.body;
    done = true;
  });
  while (!done) {
    http.Wait(std::chrono::milliseconds(10));
    http.Poll();
  }
  return answer;
}

// The headers of a request as the game sends it, signed over `text`.
Platform::HttpHeaders Headers(const std::string& key, const std::string& text) {
  return {{"Content-Type", "application/json"},
          {"ClientVersion", "1.0"},
          {"Content-Encoding", "gzip"},
          {"Sign", GetSignature(key, text)}};
}

std::string Packed(const std::string& text) { return Platform::ToString(*Platform::GzipCompress(Platform::AsBytes(text))); }

// A package of records as the game's log cache sends it: the lines packed and in Base64.
nlohmann::json Package(const nlohmann::json& packageId, const std::string& device, const std::string& lines) {
  return {{"clientTime", 1700000000000},
          {"packageId", packageId},
          {"deviceId", device},
          {"compressed", true},
          {"events", Platform::Base64Encode(Platform::AsBytes(Packed(lines)))}};
}

GameServerStandIn::Options OptionsWith(const std::string& key, GameServerStandIn::Limits limits = {}) {
  return GameServerStandIn::Options{key, "", "", false, limits};
}

TEST(StandInLimits, WhatItMustNotHoldIsRefusedAndNotKept) {
  struct Case {
    const char* name;
    std::string path;
    std::string text;  // the body that is signed
    std::string sent;  // the bytes that go (empty: the text, packed)
    int status;
  };
  const std::string key = GameServerStandIn::NewTestKey();
  const std::string bomb = R"({"clientTime": 1, "padding": ")" + std::string(64u << 20, ' ') + "\"}";
  const std::string small = nlohmann::json{{"clientTime", 1}, {"socialId", "1"}}.dump();
  std::string cut = Packed(small);
  cut.resize(cut.size() - 8);  // no trailer
  std::string badCrc = Packed(small);
  badCrc[badCrc.size() - 8] ^= 0x01;
  std::string noise(9u << 20, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::vector<Case> cases = {
      {"a gzip bomb to the summary", "summary", bomb, "", 413},
      {"a body past the limit as it is sent", "summary", small, noise, 413},
      {"a gzip body cut before its trailer", "summary", small, cut, 400},
      {"a gzip body whose CRC-32 does not match", "summary", small, badCrc, 400},
      {"a package whose events unpack past their limit", "an/analytics", Package(1700000000000, "d-1", bomb).dump(), "", 413},
      {"a package id below 1", "an/analytics", Package(-1, "d-1", "{}").dump(), "", 400},
      {"a package id past the year 9999", "an/analytics", Package(int64_t{100'000'000'000'000'000}, "d-1", "{}").dump(), "", 400},
      {"a package id past every 64-bit number", "an/analytics", Package(uint64_t{18446744073709551615u}, "d-1", "{}").dump(), "",
       400},
      {"a fractional package id", "an/analytics", Package(1.5e12, "d-1", "{}").dump(), "", 400},
      {"a social id of 100 KiB", "linkDeviceToSocialNetwork",
       nlohmann::json{{"clientTime", 1}, {"socialId", std::string(100u << 10, '7')}}.dump(), "", 400},
      {"a device id of 100 KiB", "an/analytics", Package(1700000000000, std::string(100u << 10, 'd'), "{}").dump(), "", 400},
      {"a save's sequence below 0", "SaveUserProgress",
       nlohmann::json{{"clientTime", 1}, {"socialId", "1"}, {"sequence", -5}, {"saveData", {{"Profile", {{"Id", 1}}}}}}.dump(),
       "", 400},
  };
  GameServerStandIn server(OptionsWith(key));
  ASSERT_NE(server.Start(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = Post(server, c.path, c.sent.empty() ? Packed(c.text) : c.sent, Headers(key, c.text));
    EXPECT_EQ(answer.status, c.status) << answer.body;
    const auto seen = server.ExchangesOf(c.path);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().status, c.status);
    EXPECT_TRUE(seen.back().body.empty()) << "a refused body is not kept";
    EXPECT_TRUE(server.Packages(c.path).empty());
    EXPECT_TRUE(server.CloudSaveOf(std::string(100u << 10, '7')).is_null());
    EXPECT_LT(server.KeptBytes(), 64u << 10);
  }
  // The same server still answers a request it can hold.
  const std::string fine = Package(1700000000000, "d-1", "{\"name\":\"levelEnd\"}").dump();
  EXPECT_EQ(Post(server, "an/analytics", Packed(fine), Headers(key, fine)).status, 200);
  EXPECT_EQ(server.Records("an/analytics"), std::vector<std::string>{"{\"name\":\"levelEnd\"}"});
}

// Two devices may name their packages by the same millisecond: each device's is kept, each once.
TEST(StandInLimits, APackageIsKeptOncePerDeviceAndId) {
  const std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn server(OptionsWith(key));
  ASSERT_NE(server.Start(), 0);
  for (const auto& [device, line] : std::vector<std::pair<std::string, std::string>>{
           {"device-a", "{\"from\":\"a\"}"}, {"device-b", "{\"from\":\"b\"}"}, {"device-a", "{\"from\":\"a\"}"}}) {
    const std::string text = Package(1700000000000, device, line).dump();
    ASSERT_EQ(Post(server, "an/analytics", Packed(text), Headers(key, text)).status, 200);
  }
  const auto packages = server.Packages("an/analytics");
  ASSERT_EQ(packages.size(), 2u);
  EXPECT_EQ(packages[0].deviceId, "device-a");
  EXPECT_EQ(packages[0].received, 2);
  EXPECT_EQ(packages[1].deviceId, "device-b");
  EXPECT_EQ(packages[1].received, 1);
  EXPECT_EQ(server.Records("an/analytics"), (std::vector<std::string>{"{\"from\":\"a\"}", "{\"from\":\"b\"}"}));
}

// A flood of requests, packages, players and cloud copies: each store stays within its limit, the
// records keep the latest requests, and what does not fit is refused.
TEST(StandInLimits, WhatItKeepsStaysWithinItsLimitsUnderAFlood) {
  GameServerStandIn::Limits limits;
  limits.exchanges = 20;
  limits.recordedBytes = 16u << 10;
  limits.packages = 5;
  limits.players = 3;
  limits.accounts = 4;
  limits.cloudSaveBytes = 4u << 10;
  const std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn server(OptionsWith(key, limits));
  ASSERT_NE(server.Start(), 0);
  struct Flood {
    const char* name;
    std::string path;
    std::function<nlohmann::json(int)> body;
    int accepted;  // how many are taken before the store is full
    std::function<bool(const Answer&)> refused;
  };
  const auto full = [](const Answer& a) { return a.status == 507; };
  const auto declined = [](const Answer& a) {
    const auto j = nlohmann::json::parse(a.body, nullptr, false);
    return a.status == 200 && j.is_object() && j.value("success", true) == false;
  };
  const std::vector<Flood> floods = {
      {"packages", "an/analytics", [](int i) { return Package(1700000000000 + i, "d-1", std::string(100, 'x')); }, 5, full},
      {"registrations", "register",
       [](int) {
         return nlohmann::json{{"clientTime", 1}};
       },
       3, full},
      {"social accounts", "linkDeviceToSocialNetwork",
       [](int i) {
         return nlohmann::json{{"clientTime", 1}, {"socialId", "acct-" + std::to_string(i)}};
       },
       4, declined},
      // The first copy takes more than half of the room: no other account's fits beside it.
      {"cloud copies", "SaveUserProgress",
       [](int i) {
         return nlohmann::json{{"clientTime", 1},
                               {"socialId", "acct-" + std::to_string(i == 0 ? 0 : 1 + i % 3)},
                               {"sequence", i},
                               {"saveData", {{"Profile", {{"Id", i}, {"note", std::string(2500, 'n')}}}}}};
       },
       1, declined},
  };
  for (const auto& f : floods) {
    SCOPED_TRACE(f.name);
    for (int i = 0; i < 12; ++i) {
      const std::string text = f.body(i).dump();
      const Answer answer = Post(server, f.path, Packed(text), Headers(key, text));
      if (i < f.accepted) {
        EXPECT_EQ(answer.status, 200) << i << " " << answer.body;
      } else {
        EXPECT_TRUE(f.refused(answer)) << i << " " << answer.status << " " << answer.body;
      }
    }
  }
  EXPECT_EQ(server.Packages("an/analytics").size(), 5u);
  EXPECT_EQ(server.RegisteredCount(), 3);
  const auto records = server.Exchanges();
  EXPECT_LE(records.size(), 20u);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().path, "SaveUserProgress") << "the latest are kept";
  EXPECT_LE(server.KeptBytes(), (16u << 10) + (4u << 10) + 5 * 100 + 64);
}

// A bare connection to the server: the head is written as the case says, and what comes back read.
class Connection {
 public:
  explicit Connection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connected() const { return connected_; }
  // False once the server has closed its end (or the send failed).
  bool Send(const std::string& bytes) {
    if (ClosedByServer()) return false;
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything the server sends until it closes (or `waitMs` pass without a byte).
  std::string Receive(int waitMs) {
    std::string got;
    char buffer[4096];
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, waitMs) > 0) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }

 private:
  bool ClosedByServer() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char byte;
    return ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
  }

  int fd_ = -1;
  bool connected_ = false;
};

// A head that comes a byte at a time, or that never ends, holds one of the server's few workers:
// the server drops it at its head's time or size limit, without an answer, and goes on serving.
TEST(StandInLimits, AHeadThatComesSlowlyOrNeverEndsIsDroppedWithoutAnAnswer) {
  GameServerStandIn::Limits limits;
  limits.headTimeoutMs = 300;
  const std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn server(OptionsWith(key, limits));
  ASSERT_NE(server.Start(), 0);
  const std::string start = "POST /time HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  const std::string end = "Content-Type: application/json\r\nClientVersion: 1\r\nContent-Length: 2\r\n\r\n{}";
  struct Case {
    const char* name;
    int pieces;         // pieces of the head sent one after another
    std::string piece;  // each of them
    int pauseMs;        // between them
  };
  const std::vector<Case> cases = {
      // Three seconds of a byte every 50 ms: ten times the head's limit.
      {"a byte at a time", 60, "a", 50},
      // A megabyte of header lines, at once.
      {"a head of a megabyte", 1 << 15, "X-Filler: aaaaaaaaaaaaaaaaaaaa\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connection connection(server.Port());
    ASSERT_TRUE(connection.connected());
    bool open = connection.Send(start + (c.pauseMs > 0 ? "X-Slow: " : ""));
    for (int i = 0; i < c.pieces && open; ++i) {
      open = connection.Send(c.piece);
      if (c.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
    }
    if (open) open = connection.Send((c.pauseMs > 0 ? "\r\n" : "") + end);
    const std::string answer = connection.Receive(open ? 6000 : 1000);
    EXPECT_EQ(answer.rfind("HTTP/1.1", 0), std::string::npos) << "answered: " << answer.substr(0, 40);
  }
  // Meanwhile the server serves the others.
  const std::string text = "{}";
  EXPECT_EQ(Post(server, "time", Packed(text), Headers(key, text)).status, 200);
}

}  // namespace
}  // namespace Tillbrook::Game
