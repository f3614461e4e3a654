#include "server/standin/GameServerStandIn.h"

#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "platform/codec/Base64.h"
#include "platform/codec/Digest.h"
#include "platform/codec/Guid.h"
#include "platform/codec/Gzip.h"
#include "platform/services/FakeStore.h"
#include "server/BackendConnection.h"
#include "server/standin/AccountsStandIn.h"
#include "server/standin/BoundedHttpServer.h"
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

bool IsPackagePath(const std::string& path) { return path.rfind("an/", 0) == 0 || path.rfind("log/", 0) == 0; }

// A package's id is the Unix millisecond time of its file: from 1 to the end of the year 9999.
constexpr int64_t kMaxPackageId = 253'402'300'799'999;
// The friends' progress is asked for at most this many ids at once.
constexpr size_t kMaxSocialIds = 10000;

// A whole number of the JSON within [low, high]; an unsigned one above every int64 is out of range.
bool IntegerIn(const nlohmann::json& v, int64_t low, int64_t high) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) && static_cast<int64_t>(u) >= low &&
           static_cast<int64_t>(u) <= high;
  }
  if (!v.is_number_integer()) return false;
  const int64_t x = v.get<int64_t>();
  return x >= low && x <= high;
}

// Why the body's ids are out of their ranges, or empty.
std::string IdRefusal(const std::string& path, const nlohmann::json& body, size_t idBytes) {
  for (const char* name : {"socialId", "presentId", "messageId", "referralId", "transactionId", "productId", "deviceId"}) {
    const auto it = body.find(name);
    if (it != body.end() && it->is_string() && it->get_ref<const std::string&>().size() > idBytes)
      return std::string(name) + " is longer than " + std::to_string(idBytes) + " bytes";
  }
  if (IsPackagePath(path)) {
    const auto id = body.find("packageId");
    if (id == body.end() || !IntegerIn(*id, 1, kMaxPackageId)) return "packageId is not a time of a package";
  }
  if (const auto sequence = body.find("sequence"); sequence != body.end() && path == "SaveUserProgress") {
    if (!IntegerIn(*sequence, 0, std::numeric_limits<int64_t>::max())) return "sequence is not a count";
  }
  if (const auto ids = body.find("socialIds"); ids != body.end() && ids->is_array()) {
    if (ids->size() > kMaxSocialIds) return "more than " + std::to_string(kMaxSocialIds) + " socialIds";
    for (const auto& id : *ids)
      if (id.is_string() && id.get_ref<const std::string&>().size() > idBytes)
        return "a socialId is longer than " + std::to_string(idBytes) + " bytes";
  }
  return {};
}

// The bytes a record keeps.
size_t RecordSize(const GameServerStandIn::Exchange& e) {
  size_t n = e.method.size() + e.path.size() + e.body.size();
  for (const auto& [name, value] : e.headers) n += name.size() + value.size();
  return n;
}

bool UnpackedPastLimit(const std::string& error) { return error.rfind(Platform::kGzipLimitExceeded, 0) == 0; }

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
  std::deque<Exchange> exchanges;
  size_t recordedBytes = 0;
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
  std::deque<Purchase> purchases;
  std::vector<LogPackage> logPackages;
  // A package's place in logPackages by its path, device and id.
  std::map<std::tuple<std::string, std::string, int64_t>, size_t> packageIndex;
  size_t packageBytes = 0;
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
    // Only the paths a fault was planned for are counted: a client's made-up paths leave nothing.
    auto it = faults.find(path);
    if (it == faults.end()) return std::nullopt;
    const int call = callCounts[path]++;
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
      case FaultKind::GzipBody: {
        auto packed = Platform::GzipCompress(Platform::AsBytes(f.body));
        res.status = packed ? 200 : 500;
        if (packed) res.set_header("Content-Encoding", "gzip");
        res.set_content(packed ? Platform::ToString(*packed) : std::string(), "application/json");
        return true;
      }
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

  // Keeps the record within the bounds: the oldest go first. A refused request's body is not kept.
  void Record(Exchange e) {
    if (e.status >= 400 && !e.faulted) e.body.clear();
    const Limits& limits = options.limits;
    if (RecordSize(e) > limits.recordedBytes) e.body.clear();
    const size_t size = RecordSize(e);
    std::lock_guard lock(mutex);
    while (!exchanges.empty() && (exchanges.size() >= limits.exchanges || recordedBytes + size > limits.recordedBytes)) {
      recordedBytes -= RecordSize(exchanges.front());
      exchanges.pop_front();
    }
    if (limits.exchanges == 0 || size > limits.recordedBytes) return;
    recordedBytes += size;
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

  void HandlePost(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    Exchange e;
    e.method = req.method;
    e.path = req.path.substr(1);
    for (const auto& [k, v] : req.headers) e.headers[k] = v;
    // The library's server holds the client's encoding aside (BoundedHttpServer.h): recorded as sent.
    if (const std::string encoding = BoundedHttpServer::ContentEncoding(req); !encoding.empty()) {
      e.headers.erase("X-Stand-In-Content-Encoding");
      e.headers["Content-Encoding"] = encoding;
    }
    std::string body;
    if (ReadBody(req, reader, body, res)) Answer(req, std::move(body), e, res);
    e.status = res.status;
    Record(std::move(e));
  }

  // The body as sent, read through the content reader no further than the limit; false with the
  // refusal made.
  bool ReadBody(const httplib::Request& req, const httplib::ContentReader& reader, std::string& raw, httplib::Response& res) {
    const size_t limit = options.limits.bodyBytes;
    const std::string tooLarge = "the body is larger than " + std::to_string(limit) + " bytes";
    if (req.has_header("Content-Length") && req.get_header_value<uint64_t>("Content-Length") > limit) {
      Refuse(res, 413, tooLarge);
      return false;
    }
    bool over = false;
    const bool read = reader([&](const char* data, size_t n) {
      if (n > limit - raw.size()) {
        over = true;
        return false;
      }
      raw.append(data, n);
      return true;
    });
    if (over) {
      raw.clear();
      Refuse(res, 413, tooLarge);
      return false;
    }
    if (!read) {
      raw.clear();
      Refuse(res, 400, "the body could not be read");
      return false;
    }
    return true;
  }

  void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(ErrorBody(status == 401   ? "unauthorized"
                              : status == 403 ? "forbidden"
                              : status == 413 ? "too large"
                              : status == 507 ? "full"
                                              : "bad request",
                              why),
                    "application/json");
  }

  void Answer(const httplib::Request& req, std::string body, Exchange& e, httplib::Response& res) {
    // Unpacked here, never past the limit, and whole: a stream without its trailer, or whose
    // CRC-32 or size does not match, is refused.
    const bool saysGzip = BoundedHttpServer::ContentEncoding(req) == "gzip";
    if (saysGzip) {
      auto unpacked = Platform::GzipDecompress(Platform::AsBytes(body), options.limits.bodyBytes);
      if (!unpacked)
        return Refuse(res, UnpackedPastLimit(unpacked.error) ? 413 : 400, "the body does not unpack: " + unpacked.error);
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
    if (const std::string why = IdRefusal(e.path, json, options.limits.idBytes); !why.empty()) return Refuse(res, 400, why);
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
    e.faulted = fault.has_value();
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
      if (static_cast<size_t>(CountOf("SELECT COUNT(*) FROM players")) >= options.limits.players)
        return Refuse(res, 507, "no room for more players");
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
    } else if (IsPackagePath(path)) {
      std::string why;
      if (const int refused = KeepPackage(path, body, why); refused != 0) return Refuse(res, refused, why);
      reply = nlohmann::json::object();
    } else {
      return Refuse(res, 404, "no such request kind here");
    }
    res.set_content(reply.dump(), "application/json");
  }

  // Keeps a package once by its path, device and id (the lock is held). 0 when it is kept (now or
  // before), else the refusal's status with `why`.
  int KeepPackage(const std::string& path, const nlohmann::json& body, std::string& why) {
    const auto id = body.find("packageId");
    const auto events = body.find("events");
    const auto device = body.find("deviceId");
    if (id == body.end() || !id->is_number_integer() || events == body.end() || !events->is_string() ||
        (device != body.end() && !device->is_null() && !device->is_string())) {
      why = "the package's members are not those of a package";
      return 400;
    }
    const int64_t packageId = id->get<int64_t>();
    const std::string deviceId = device != body.end() && device->is_string() ? device->get<std::string>() : std::string();
    const auto key = std::make_tuple(path, deviceId, packageId);
    if (const auto known = packageIndex.find(key); known != packageIndex.end()) {
      ++logPackages[known->second].received;
      return 0;
    }
    std::string text = events->get<std::string>();
    if (body.value("compressed", false)) {
      auto packed = Platform::Base64Decode(text);
      if (!packed) {
        why = "the package's events are not Base64";
        return 400;
      }
      auto unpacked = Platform::GzipDecompress(Platform::ByteSpan(*packed), options.limits.eventsBytes);
      if (!unpacked) {
        why = "the package's events do not unpack: " + unpacked.error;
        return UnpackedPastLimit(unpacked.error) ? 413 : 400;
      }
      text = Platform::ToString(*unpacked);
    }
    if (logPackages.size() >= options.limits.packages || packageBytes + text.size() > options.limits.packageBytes) {
      why = "no room for more packages";
      return 507;
    }
    LogPackage p;
    p.path = path;
    p.packageId = packageId;
    p.deviceId = deviceId;
    packageBytes += text.size();
    for (size_t start = 0;;) {
      const size_t end = text.find('\n', start);
      p.lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    p.received = 1;
    packageIndex.emplace(key, logPackages.size());
    logPackages.push_back(std::move(p));
    return 0;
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
    if (options.limits.purchases == 0) return;
    while (purchases.size() >= options.limits.purchases) purchases.pop_front();
    purchases.push_back(p);
  }

  void ValidatePurchase(const nlohmann::json&, httplib::Response& res) {
    if (purchases.empty()) return Refuse(res, 507, "no purchase records are kept");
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
  impl_->accounts.SetLimits(impl_->options.limits.accounts, impl_->options.limits.cloudSaveBytes);
  impl_->messages.SetLimit(impl_->options.limits.keptIds);
  impl_->Open();
}

GameServerStandIn::~GameServerStandIn() { Stop(); }

int GameServerStandIn::Start(int port) {
  Stop();
  impl_->stopping = false;
  const Limits& limits = impl_->options.limits;
  // One request per connection: a stop never waits on an idle kept-alive connection.
  auto server = std::make_unique<BoundedHttpServer>(BoundedHttpServer::Limits{
      std::chrono::milliseconds(limits.headTimeoutMs), std::chrono::milliseconds(limits.requestTimeoutMs)});
  Impl* impl = impl_.get();
  server->Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->HandleGet(req, res); });
  server->Post(".*", [impl](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    impl->HandlePost(req, res, reader);
  });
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
  return {impl_->exchanges.begin(), impl_->exchanges.end()};
}

size_t GameServerStandIn::KeptBytes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recordedBytes + impl_->packageBytes + impl_->accounts.CloudBytes();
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
  return {impl_->purchases.begin(), impl_->purchases.end()};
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
