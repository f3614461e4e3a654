#include "server/standin/GameServerStandIn.h"

#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "platform/codec/Base64.h"
#include "platform/codec/Digest.h"
#include "platform/codec/Guid.h"
#include "platform/codec/Gzip.h"
#include "platform/services/FakeStore.h"
#include "server/BackendConnection.h"
#include "server/standin/AccountsStandIn.h"
#include "server/standin/MessagesStandIn.h"

namespace Tillbrook::Game {
namespace {

std::string Decimal(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::string ErrorBody(const std::string& error, const std::string& message) {
  return nlohmann::json{{"error", error}, {"message", message}, {"stack", ""}}.dump();
}

// Kinds that go without the player's token: the registration itself, the time question and the
// log records.
bool TokenFree(const std::string& path) {
  return path == "register" || path == "time" || path.rfind("an/", 0) == 0 || path.rfind("log/", 0) == 0;
}

}  // namespace

struct GameServerStandIn::Impl {
  Options options;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;
  // The players' profile pictures; empty: a small stand-in JPEG.
  std::string socialPicture;
  sqlite3* db = nullptr;
  std::vector<Exchange> exchanges;
  struct Planned {
    Fault fault;
    int calls;
    int after;
  };
  std::map<std::string, std::vector<Planned>> faults;
  std::map<std::string, int> callCounts;
  nlohmann::json summary =
      nlohmann::json{{"countryCode", ""}, {"abTests", nlohmann::json::object()}, {"actions", nlohmann::json::array()}};
  int64_t time = 0;
  PurchaseMode purchaseMode = PurchaseMode::Confirm;
  int purchaseStatus = 500;
  std::map<std::string, double> usd;
  std::vector<Purchase> purchases;
  std::vector<LogPackage> logPackages;
  AccountsStandIn accounts;
  MessagesStandIn messages;
  std::string requester;  // the server id of the request being answered (empty without a known token)

  ~Impl() {
    if (db) sqlite3_close(db);
  }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  bool Open() {
    const std::string path = options.database.empty() ? ":memory:" : options.database;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    return Exec("CREATE TABLE IF NOT EXISTS players(userId TEXT PRIMARY KEY, token TEXT UNIQUE NOT NULL, created INTEGER)") &&
           Exec("CREATE TABLE IF NOT EXISTS purchases(transactionId TEXT PRIMARY KEY)");
  }

  int CountOf(const char* sql, const std::string& arg = {}) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return 0;
    if (!arg.empty()) sqlite3_bind_text(st, 1, arg.c_str(), -1, SQLITE_TRANSIENT);
    int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
  }

  bool Insert(const char* sql, const std::vector<std::string>& args) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    for (size_t i = 0; i < args.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }

  int64_t NowMs() const {
    return time != 0 ? time
                     : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                           .count();
  }

  // The server id of the player whose token the header carries; empty when it carries none it knows.
  std::string PlayerOfToken(const std::string& auth) {
    if (auth.rfind("Bearer ", 0) != 0) return {};
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT userId FROM players WHERE token = ?", -1, &st, nullptr) != SQLITE_OK) return {};
    const std::string token = auth.substr(7);
    sqlite3_bind_text(st, 1, token.c_str(), -1, SQLITE_TRANSIENT);
    std::string id;
    if (sqlite3_step(st) == SQLITE_ROW) id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return id;
  }

  // The fault that this call of the path meets, if any (counts the call).
  std::optional<Fault> TakeFault(const std::string& path) {
    const int call = callCounts[path]++;
    auto it = faults.find(path);
    if (it == faults.end()) return std::nullopt;
    for (auto& p : it->second) {
      if (call < p.after) continue;
      if (p.calls == 0) continue;
      if (p.calls > 0) --p.calls;
      return p.fault;
    }
    return std::nullopt;
  }

  // Waits in small steps so that Stop is never held up.
  void Sleep(int ms) {
    for (int waited = 0; waited < ms && !stopping; waited += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // Answers with a fault; false when the fault leaves the normal reply to be made (Delay, GzipReply).
  bool Apply(const Fault& f, httplib::Response& res) {
    switch (f.kind) {
      case FaultKind::Status:
        res.status = f.status;
        res.set_content(ErrorBody("injected", "scripted failure " + std::to_string(f.status)), "application/json");
        return true;
      case FaultKind::NoContent: res.status = 204; return true;
      case FaultKind::Redirect:
        res.status = 302;
        res.set_header("Location", "/moved");
        res.set_content(ErrorBody("moved", "elsewhere"), "application/json");
        return true;
      case FaultKind::MalformedJson:
        res.status = 200;
        res.set_content("{\"abTests\": {\"deficit\": 2", "application/json");
        return true;
      case FaultKind::Body:
        res.status = 200;
        res.set_content(f.body, "application/json");
        return true;
      case FaultKind::NoAnswer:
        Sleep(120000);
        res.status = 503;
        return true;
      case FaultKind::Delay: Sleep(f.delayMs); return false;
      case FaultKind::GzipReply: return false;
      case FaultKind::Drop:
      case FaultKind::PartialBody: {
        constexpr size_t kLength = 4000;
        const auto sent = static_cast<size_t>(kLength * f.fraction);
        const bool drop = f.kind == FaultKind::Drop;
        res.status = 200;
        res.set_content_provider(kLength, "application/json", [this, sent, drop](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset < sent) {
            const std::string part(sent - offset, ' ');
            sink.write(part.data(), part.size());
            return true;
          }
          if (drop) return false;  // closes the connection mid-reply
          Sleep(120000);
          return false;
        });
        return true;
      }
    }
    return false;
  }

  void Record(Exchange e) {
    std::lock_guard lock(mutex);
    exchanges.push_back(std::move(e));
  }

  void HandleGet(const httplib::Request& req, httplib::Response& res) {
    Exchange e;
    e.method = "GET";
    e.path = req.path.size() > 1 ? req.path.substr(1) : "";
    std::optional<Fault> fault;
    {
      std::lock_guard lock(mutex);
      fault = TakeFault(e.path);
    }
    if (!fault || !Apply(*fault, res)) {
      res.status = 200;
      if (e.path.rfind("social/", 0) == 0 && e.path.find("/picture") != std::string::npos) {
        // The social network's profile pictures: a small JPEG, or for the player "big" one larger
        // than any picture should be.
        const bool big = e.path.rfind("social/big/", 0) == 0;
        std::string picture;
        {
          std::lock_guard lock(mutex);
          picture = socialPicture;
        }
        if (big || picture.empty()) {
          picture = "\xFF\xD8\xFF\xE0";
          picture.append(big ? 2u << 20 : 600u, 'p');
        }
        res.set_content(picture, picture.rfind("\x89PNG", 0) == 0 ? "image/png" : "image/jpeg");
      } else {
        res.set_content("{}", "application/json");
      }
    }
    e.status = res.status;
    Record(std::move(e));
  }

  void HandlePost(const httplib::Request& req, httplib::Response& res) {
    Exchange e;
    e.method = req.method;
    e.path = req.path.substr(1);
    for (const auto& [k, v] : req.headers) e.headers[k] = v;
    Answer(req, e, res);
    e.status = res.status;
    Record(std::move(e));
  }

  void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(ErrorBody(status == 401   ? "unauthorized"
                              : status == 403 ? "forbidden"
                                              : "bad request",
                              why),
                    "application/json");
  }

  void Answer(const httplib::Request& req, Exchange& e, httplib::Response& res) {
    // The HTTP library unpacks a gzip body itself and refuses one that does not unpack; a body
    // that is still packed is unpacked here.
    std::string body = req.body;
    const bool saysGzip = req.get_header_value("Content-Encoding") == "gzip";
    if (saysGzip && body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f &&
        static_cast<unsigned char>(body[1]) == 0x8b) {
      auto unpacked = Platform::GzipDecompress(Platform::AsBytes(body));
      if (!unpacked) return Refuse(res, 400, "the body does not unpack");
      body = Platform::ToString(*unpacked);
    }
    e.gzipped = saysGzip;
    e.body = body;
    e.signatureValid = !options.signingKey.empty() && req.get_header_value("Sign") == GetSignature(options.signingKey, body);
    if (req.get_header_value("Content-Type") != "application/json")
      return Refuse(res, 415, "Content-Type is not application/json");
    if (!req.has_header("ClientVersion")) return Refuse(res, 400, "no ClientVersion");
    if (!saysGzip) return Refuse(res, 400, "the body is not gzip");
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return Refuse(res, 400, "the body is not a JSON object");
    if (e.path == "time" ? !json.empty() : (!TokenFree(e.path) && !json.contains("clientTime")))
      return Refuse(res, 400, "the body's members are not those of its kind");
    std::unique_lock lock(mutex);
    // Purchases are recorded with their signature's verdict, refused or not.
    if (e.path == "validatePurchase") RecordPurchase(json, e.signatureValid);
    if (!e.signatureValid) return Refuse(res, 403, "bad signature");

    if (options.checkTokens && !TokenFree(e.path)) {
      const std::string auth = req.get_header_value("Authorization");
      const std::string token = auth.rfind("Bearer ", 0) == 0 ? auth.substr(7) : std::string();
      if (token.empty() || CountOf("SELECT COUNT(*) FROM players WHERE token = ?", token) == 0)
        return Refuse(res, 401, "no valid token");
    }
    requester = PlayerOfToken(req.get_header_value("Authorization"));
    const std::optional<Fault> fault = TakeFault(e.path);
    if (fault) {
      lock.unlock();
      if (Apply(*fault, res)) return;
      lock.lock();
    }
    Reply(e.path, json, res);
    if (fault && fault->kind == FaultKind::GzipReply) {
      auto packed = Platform::GzipCompress(Platform::AsBytes(res.body));
      if (packed) {
        res.set_content(Platform::ToString(*packed), "application/json");
        res.set_header("Content-Encoding", "gzip");
      }
    }
  }

  // The normal reply of each kind (the lock is held).
  void Reply(const std::string& path, const nlohmann::json& body, httplib::Response& res) {
    res.status = 200;
    nlohmann::json reply = nlohmann::json::object();
    if (path == "register") {
      const std::string userId = Platform::NewGuid();
      const std::string token = Platform::NewGuid() + Platform::NewGuid();
      const auto now =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      if (!Insert("INSERT INTO players(userId, token, created) VALUES(?, ?, ?)", {userId, token, std::to_string(now)}))
        return Refuse(res, 500, "the player could not be kept");
      reply = {{"userId", userId}, {"token", token}};
    } else if (path == "time") {
      const int64_t now =
          time != 0 ? time
                    : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                          .count();
      reply = {{"timestamp", now}};
    } else if (path == "summary") {
      reply = summary;
      if (body.contains("socialId") && body["socialId"].is_string())
        accounts.AddCloudSave(reply, body["socialId"].get<std::string>(), requester);
      messages.AddToSummary(reply, requester);
    } else if (AccountsStandIn::Handles(path)) {
      reply = accounts.Reply(path, body, requester, NowMs());
    } else if (MessagesStandIn::Handles(path)) {
      reply = messages.Reply(path, body, requester);
    } else if (path == "validatePurchase") {
      return ValidatePurchase(body, res);
    } else if (path.rfind("an/", 0) == 0 || path.rfind("log/", 0) == 0) {
      if (!KeepPackage(path, body)) return Refuse(res, 400, "the package's events do not unpack");
      reply = nlohmann::json::object();
    } else {
      return Refuse(res, 404, "no such request kind here");
    }
    res.set_content(reply.dump(), "application/json");
  }

  // The lock is held.
  bool KeepPackage(const std::string& path, const nlohmann::json& body) {
    const auto id = body.find("packageId");
    const auto events = body.find("events");
    if (id == body.end() || !id->is_number_integer() || events == body.end() || !events->is_string()) return false;
    std::string text = events->get<std::string>();
    if (body.value("compressed", false)) {
      auto packed = Platform::Base64Decode(text);
      if (!packed) return false;
      auto unpacked = Platform::GzipDecompress(Platform::ByteSpan(*packed));
      if (!unpacked) return false;
      text = Platform::ToString(*unpacked);
    }
    const int64_t packageId = id->get<int64_t>();
    for (auto& p : logPackages)
      if (p.path == path && p.packageId == packageId) {
        ++p.received;
        return true;
      }
    LogPackage p;
    p.path = path;
    p.packageId = packageId;
    p.deviceId = body.value("deviceId", std::string());
    for (size_t start = 0;;) {
      const size_t end = text.find('\n', start);
      p.lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    p.received = 1;
    logPackages.push_back(std::move(p));
    return true;
  }

  void RecordPurchase(const nlohmann::json& json, bool signatureValid) {
    const auto text = [&](const char* name) {
      auto it = json.find(name);
      return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    Purchase p;
    p.productId = text("productId");
    p.transactionId = text("transactionId");
    p.store = text("store");
    p.price = text("price");
    p.currency = text("currency");
    p.signatureValid = signatureValid;
    p.receiptValid =
        Platform::Purchasing::FakeStore::VerifyReceipt(options.receiptKey, text("receipt"), p.productId, p.transactionId);
    purchases.push_back(p);
  }

  void ValidatePurchase(const nlohmann::json&, httplib::Response& res) {
    const Purchase p = purchases.back();
    if (purchaseMode == PurchaseMode::HttpError) {
      res.status = purchaseStatus;
      res.set_content(ErrorBody("server", "stand-in error"), "application/json");
      return;
    }
    const bool confirm = purchaseMode != PurchaseMode::Refuse && p.receiptValid;
    if (confirm) Insert("INSERT OR IGNORE INTO purchases(transactionId) VALUES(?)", {p.transactionId});
    const double price = usd.count(p.productId) ? usd[p.productId] : 1.0;
    nlohmann::json reply{{"localPrice", p.price.empty() ? "0" : p.price},
                         {"localProceed", Decimal(price * 0.7)},
                         {"usdPrice", Decimal(price)},
                         {"usdProceed", Decimal(price * 0.7)},
                         {"isConfirmed", confirm}};
    if (purchaseMode == PurchaseMode::InvalidReply) reply.erase("usdPrice");
    res.status = 200;
    res.set_content(reply.dump(), "application/json");
  }
};

GameServerStandIn::GameServerStandIn(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->Open();
}

GameServerStandIn::~GameServerStandIn() { Stop(); }

int GameServerStandIn::Start(int port) {
  Stop();
  impl_->stopping = false;
  auto server = std::make_unique<httplib::Server>();
  // One request per connection: a stop never waits on an idle kept-alive connection.
  server->set_keep_alive_max_count(1);
  Impl* impl = impl_.get();
  server->Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->HandleGet(req, res); });
  server->Post(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->HandlePost(req, res); });
  const auto onlyPost = [](const httplib::Request&, httplib::Response& res) {
    res.status = 405;
    res.set_content(ErrorBody("method", "only POST"), "application/json");
  };
  server->Put(".*", onlyPost);
  server->Delete(".*", onlyPost);
  const int bound = port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return 0;
  impl_->server = std::move(server);
  impl_->thread = std::thread([s = impl_->server.get()] { s->listen_after_bind(); });
  // A stop before the loop runs would be lost and leave the thread listening for ever.
  while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  port_ = bound;
  return bound;
}

void GameServerStandIn::Stop() {
  if (!impl_->server) return;
  impl_->stopping = true;  // wakes held and stalled replies
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
}

void GameServerStandIn::InjectFault(const std::string& path, Fault fault, int calls, int after) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[path].push_back({std::move(fault), calls, impl_->callCounts[path] + after});
}

void GameServerStandIn::ClearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}

void GameServerStandIn::SetSummary(nlohmann::json summary) {
  std::lock_guard lock(impl_->mutex);
  impl_->summary = std::move(summary);
}

void GameServerStandIn::SetTime(int64_t unixMilliseconds) {
  std::lock_guard lock(impl_->mutex);
  impl_->time = unixMilliseconds;
}

void GameServerStandIn::SetCheckTokens(bool check) {
  std::lock_guard lock(impl_->mutex);
  impl_->options.checkTokens = check;
}

std::vector<GameServerStandIn::LogPackage> GameServerStandIn::Packages(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<LogPackage> out;
  for (const auto& p : impl_->logPackages)
    if (p.path == path) out.push_back(p);
  return out;
}

std::vector<std::string> GameServerStandIn::Records(const std::string& path) const {
  std::vector<std::string> out;
  for (const auto& p : Packages(path)) out.insert(out.end(), p.lines.begin(), p.lines.end());
  return out;
}

std::vector<GameServerStandIn::Exchange> GameServerStandIn::Exchanges() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->exchanges;
}

std::vector<GameServerStandIn::Exchange> GameServerStandIn::ExchangesOf(const std::string& path) const {
  std::vector<Exchange> out;
  for (auto& e : Exchanges())
    if (e.path == path) out.push_back(e);
  return out;
}

int GameServerStandIn::RegisteredCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->CountOf("SELECT COUNT(*) FROM players");
}

bool GameServerStandIn::KnowsToken(const std::string& token) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->CountOf("SELECT COUNT(*) FROM players WHERE token = ?", token) > 0;
}

void GameServerStandIn::SetPurchaseMode(PurchaseMode mode, int httpStatus) {
  std::lock_guard lock(impl_->mutex);
  impl_->purchaseMode = mode;
  impl_->purchaseStatus = httpStatus;
}

void GameServerStandIn::SetUsdPrice(const std::string& productId, double price) {
  std::lock_guard lock(impl_->mutex);
  impl_->usd[productId] = price;
}

std::vector<GameServerStandIn::Purchase> GameServerStandIn::Purchases() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->purchases;
}

int GameServerStandIn::ConfirmedCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->CountOf("SELECT COUNT(*) FROM purchases");
}

bool GameServerStandIn::WasConfirmed(const std::string& transactionId) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->CountOf("SELECT COUNT(*) FROM purchases WHERE transactionId = ?", transactionId) > 0;
}

void GameServerStandIn::SetSocialPicture(std::string bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->socialPicture = std::move(bytes);
}

void GameServerStandIn::SetLinkReward(int32_t coins) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts.SetLinkReward(coins);
}

void GameServerStandIn::SetLinkAbTests(nlohmann::json abTests) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts.SetLinkAbTests(std::move(abTests));
}

nlohmann::json GameServerStandIn::CloudSaveOf(const std::string& socialId) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accounts.CloudSave(socialId);
}

int GameServerStandIn::StaleSaves() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accounts.StaleSaves();
}

void GameServerStandIn::PlacePresent(const std::string& presentId, nlohmann::json content, nlohmann::json message) {
  std::lock_guard lock(impl_->mutex);
  impl_->messages.PlacePresent(presentId, std::move(content), std::move(message));
}

void GameServerStandIn::PlaceMessage(const std::string& messageId, nlohmann::json message) {
  std::lock_guard lock(impl_->mutex);
  impl_->messages.PlaceMessage(messageId, std::move(message));
}

int GameServerStandIn::Confirmations(const std::string& id) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->messages.Confirmations(id);
}

std::string GameServerStandIn::ReferralKeyOfToken(const std::string& token) {
  std::lock_guard lock(impl_->mutex);
  return impl_->messages.ReferralKeyOf(impl_->PlayerOfToken("Bearer " + token));
}

int GameServerStandIn::FriendsOf(const std::string& referralKey) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->messages.FriendsOf(referralKey);
}

void GameServerStandIn::RefuseFriendRegister(int calls) {
  std::lock_guard lock(impl_->mutex);
  impl_->messages.RefuseFriendRegister(calls);
}

void GameServerStandIn::AddFriend(const std::string& referralKey, const std::string& friendId) {
  std::lock_guard lock(impl_->mutex);
  impl_->messages.AddFriend(referralKey, friendId);
}

void GameServerStandIn::SetInviteEvent(bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->messages.SetInviteEvent(on);
}

std::string GameServerStandIn::NewTestKey() { return "test-" + Platform::NewGuid(); }

}  // namespace Tillbrook::Game
