#pragma once
// A stand-in game server of our own: a real HTTP server on 127.0.0.1 (an ephemeral port unless one
// is asked for) on a thread of its own, speaking the game's protocol. Tests start it in-process;
// developer builds run it as the program tillbrook_server.
//
// Every POST is checked as the real server checks it: the method, "Content-Type:
// application/json", "ClientVersion", "Content-Encoding: gzip" over a body that unpacks, a JSON
// object body with "clientTime" (the time question's body is exactly {}), the "Sign" header
// (Base64 HMAC-SHA256 of the unpacked body under the signing key; 403 otherwise) and, for every kind
// but register, time and the log records, "Authorization: Bearer" with a token it issued (401
// otherwise; switchable). Each request is recorded as it was seen.
//
// Addresses: main kinds at BaseUrl() + kind ("register", "summary", ...), the analytics kind under
// BaseUrl() + "an/", the log records under BaseUrl() + "log/". A GET of any address is the
// connectivity probe; a GET of "social/<id>/picture" is the social network's profile picture (a
// small JPEG, or the picture SetSocialPicture gives; for the id "big" one of 2 MB).
//
// State: registered players and confirmed purchases in SQLite, in a file or in memory; the social
// accounts (links, cloud saves, friends' progress), presents, messages and invites in memory. The summary is scripted. Faults are
// injected per path and per call.
//
// The analytics and log kinds take packages of records ({"packageId", "events", "compressed",
// "deviceId"}; compressed events are the Base64 of a gzip of the lines). A package is kept once by
// its device and its id, however often it comes; one whose events do not unpack is refused with 400.
//
// Hostile clients. What a request may make it hold is bounded (Limits): a body is refused with 413
// above its limit as sent and as unpacked (a gzip bomb is stopped at the limit, never unpacked
// whole), and a gzip body must end with its trailer (CRC-32 and size); an id out of its range (a
// package id that is no time, a text id longer than idBytes) is refused with 400; a request's head
// must come within its time and size limits (BoundedHttpServer.h). The record of a request that it
// refused keeps no body, and the records keep the last `exchanges` requests within
// `recordedBytes`; packages, players, social accounts and their cloud copies are kept up to their
// limits, and more are refused with 507 ({"success": false} for the social accounts).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tillbrook::Game {

class GameServerStandIn {
 public:
  // What a request may be and what the server keeps at most.
  struct Limits {
    std::size_t bodyBytes = 8u << 20;    // a request's body, as sent and as unpacked
    std::size_t eventsBytes = 8u << 20;  // a package's events, unpacked
    std::size_t idBytes = 256;           // a text id: socialId, presentId, deviceId, ...
    std::size_t exchanges = 2000;        // requests recorded; the oldest go first
    std::size_t recordedBytes = 32u << 20;
    std::size_t packages = 20000;
    std::size_t packageBytes = 64u << 20;  // the packages' lines
    std::size_t players = 100000;
    std::size_t accounts = 10000;  // social accounts
    std::size_t cloudSaveBytes = 64u << 20;
    std::size_t keptIds = 10000;    // confirmed present and message ids, friends under referral keys
    std::size_t purchases = 10000;  // purchase records; the oldest go first
    int headTimeoutMs = 5000;       // a request's head, from the connection
    int requestTimeoutMs = 60000;   // the whole request
  };
  struct Options {
    std::string signingKey;
    std::string receiptKey;  // the fake store's receipt key, for validatePurchase
    std::string database;    // a SQLite file; empty: memory
    bool checkTokens = true;
    Limits limits = {};
  };

  // One request as the server saw it.
  struct Exchange {
    std::string method;
    std::string path;  // without the leading "/": "summary", "an/analytics", "" for the probe
    std::map<std::string, std::string> headers;
    bool gzipped = false;  // sent as gzip and it unpacked
    std::string body;      // unpacked
    bool signatureValid = false;
    int status = 0;        // what it answered
    bool faulted = false;  // an injected fault answered it
  };

  enum class FaultKind {
    Status,         // `status` with an error body {"error","message","stack"}
    NoContent,      // 204 and no body
    Redirect,       // 302 to another path
    MalformedJson,  // 200 with text that is not JSON
    Body,           // 200 with `body` as it stands (a reply that fails validation)
    GzipBody,       // 200 with `body` gzip-packed and "Content-Encoding: gzip"
    GzipReply,      // the normal reply, gzip-packed with "Content-Encoding: gzip"
    Drop,           // announces a length, sends part of the reply and closes the connection
    NoAnswer,       // holds the request open, never answering (until Stop)
    Delay,          // answers normally after `delayMs`
    PartialBody,    // announces a length, sends `fraction` of it and stalls (for the probe)
  };
  struct Fault {
    Fault(FaultKind k = FaultKind::Status, int s = 500, std::string b = {}, int delay = 0, float part = 0.5f)
        : kind(k), status(s), body(std::move(b)), delayMs(delay), fraction(part) {}
    FaultKind kind;
    int status;
    std::string body;
    int delayMs;
    float fraction;
  };

  // The purchase confirmation's behaviour.
  enum class PurchaseMode { Confirm, Refuse, HttpError, InvalidReply };
  struct Purchase {
    std::string productId, transactionId, store, price, currency;
    bool signatureValid = false;
    bool receiptValid = false;
  };

  explicit GameServerStandIn(Options options);
  virtual ~GameServerStandIn();
  GameServerStandIn(const GameServerStandIn&) = delete;
  GameServerStandIn& operator=(const GameServerStandIn&) = delete;

  // Listens on 127.0.0.1; 0 picks a free port. The port in use, or 0 when it could not listen.
  // After Stop, Start(Port()) brings the same address back.
  int Start(int port = 0);
  void Stop();
  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string AnalyticsUrl() const { return BaseUrl() + "an/"; }
  std::string SystemLogUrl() const { return BaseUrl() + "log/"; }

  // The next `calls` requests of `path` ("" for the probe) after the first `after` ones meet the
  // fault; calls < 0: every one.
  void InjectFault(const std::string& path, Fault fault, int calls = 1, int after = 0);
  void ClearFaults();

  // The summary it answers (the reply's members as the game reads them).
  void SetSummary(nlohmann::json summary);
  // Its clock for the time question, Unix milliseconds; 0: the system clock.
  void SetTime(int64_t unixMilliseconds);
  void SetCheckTokens(bool check);

  // One package of records as the server kept it.
  struct LogPackage {
    std::string path;  // "an/analytics", "log/error", ...
    int64_t packageId = 0;
    std::string deviceId;
    std::vector<std::string> lines;
    int received = 0;  // how often it came
  };
  // The packages of a path in the order they first came.
  std::vector<LogPackage> Packages(const std::string& path) const;
  // The records of a path, each package's once, in that order.
  std::vector<std::string> Records(const std::string& path) const;

  std::vector<Exchange> Exchanges() const;
  std::vector<Exchange> ExchangesOf(const std::string& path) const;
  // The bytes it keeps of what clients sent: the records' heads and bodies, the packages' lines and
  // the cloud copies.
  std::size_t KeptBytes() const;
  int RegisteredCount() const;
  bool KnowsToken(const std::string& token) const;

  void SetPurchaseMode(PurchaseMode mode, int httpStatus = 500);
  // The USD amounts it answers with, per store product id (1 USD and 0.7 proceeds otherwise).
  void SetUsdPrice(const std::string& productId, double price);
  std::vector<Purchase> Purchases() const;
  // Transaction ids confirmed, each once.
  int ConfirmedCount() const;
  bool WasConfirmed(const std::string& transactionId) const;

  // The social accounts (see AccountsStandIn.h): the one-time coins of a device link, the cohorts
  // the link reply carries, the cloud copy kept for a social id (null when none), and how many
  // saves were refused as older than one already kept.
  void SetLinkReward(int32_t coins);
  // What every player's profile picture is (a picture's bytes; empty: the small stand-in JPEG).
  void SetSocialPicture(std::string bytes);
  void SetLinkAbTests(nlohmann::json abTests);
  nlohmann::json CloudSaveOf(const std::string& socialId) const;
  int StaleSaves() const;

  // The server's word to players and the invites (see MessagesStandIn.h): a present or a support
  // message listed in every summary until the player confirms it, the confirmations of an id, the
  // referral key of the player a token belongs to, the friends registered under a key, and
  // friendRegister refused for the next `calls` requests.
  void PlacePresent(const std::string& presentId, nlohmann::json content, nlohmann::json message);
  void PlaceMessage(const std::string& messageId, nlohmann::json message);
  int Confirmations(const std::string& id) const;
  std::string ReferralKeyOfToken(const std::string& token);
  int FriendsOf(const std::string& referralKey) const;
  void RefuseFriendRegister(int calls);
  void AddFriend(const std::string& referralKey, const std::string& friendId);
  // Whether the summary hands every registered player a referral key, so that the invite event runs
  // (on by default).
  void SetInviteEvent(bool on);

  // A fresh signing key for tests and local runs (never a real one).
  static std::string NewTestKey();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace Tillbrook::Game
