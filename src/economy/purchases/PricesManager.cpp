/*
 * Builds the JSON bodies for the price-grid service, posts them and stores the grid the service
 * picks for the player. Init has to run first, since it fills config_ with the address, key and
 * controller id that the three public routines read. Activate asks for a grid, acknowledges the
 * service's action and only then writes grid and action id to the preferences; TrackPurchase reads
 * that action id back to tie a payment to it. The IncymoProtocol functions turn facts into JSON
 * without touching state, while SendRequest does the waiting and hands its results back through
 * shared pointers.
 */
#include "economy/purchases/PricesManager.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "economy/purchases/LogMask.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "resources/ConfigAssetJson.h"
#include "services/BaseAnalyticsManager.h"

namespace Corvanta::Core::Payments {

TB_CONFIG_ASSET_JSON(IncymoConfig)

namespace {
constexpr const char* kPricesManagerArea = "Incymo";
using Body = nlohmann::ordered_json;

// Integer division drops the milliseconds: 1700000000999 becomes 1700000000. The facts hold
// milliseconds, while the request bodies carry whole seconds.
int64_t Seconds(int64_t ms) { return ms / 1000; }

// Device data and attribution are personal: masked in the log.
std::string Masked(const std::string& body) { return LogMask::JsonBody(body, {}, {"device_data", "utm_src", "player_id"}); }
}  // namespace

namespace {
// A value of the deployment: the environment variable, else the member of the deployment file.
std::string Deployment(const char* env, const char* member) {
  // A variable that is set but empty counts as unset, so the deployment file is still asked.
  if (const char* value = std::getenv(env); value && *value) return value;
  if (const char* file = std::getenv("TILLBROOK_DEPLOYMENT_FILE"); file && *file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a missing, empty or malformed file parses to a discarded value.
    // That is no object, so the lookup ends in the empty string below instead of a throw.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_object())
      if (auto it = j.find(member); it != j.end() && it->is_string()) return it->get<std::string>();
  }
  // Empty stands for "not configured": Init then keeps the asset's address and controller id, and
  // Usable refuses to send when it is the key that is empty.
  return {};
}
}  // namespace

std::string ReadIncymoApiKeyFromDeployment() { return Deployment("TILLBROOK_INCYMO_API_KEY", "incymoApiKey"); }

std::string IncymoProtocol::OsVersion(const std::string& description) {
  // Matches the first run of two to four numbers joined by dots. A lone number has no dot and
  // gives an empty result ("Android 14" -> ""). The pattern is static so that it is compiled once,
  // not on each call.
  static const std::regex pattern(R"((?:(\d+)\.)?(?:(\d+)\.)?(?:(\d+)\.\d+))");
  std::smatch match;
  return std::regex_search(description, match, pattern) ? match.str(0) : std::string();
}

std::string IncymoProtocol::UtmSource(const std::string& conversionData) {
  if (conversionData.empty()) return {};
  const auto j = nlohmann::json::parse(conversionData, nullptr, false);
  if (!j.is_object()) return {};
  std::string out;
  // The output follows this key order, not the record's, and keys that are absent or not text are
  // skipped. {"campaign":"spring","media_source":"ads"} gives
  // "utm_media_source=ads&utm_campaign=spring"; the "&" is added only once something has been
  // written, so a skipped first key leaves no stray separator.
  for (const char* key : {"media_source", "campaign", "adgroup", "adset"}) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) continue;
    if (!out.empty()) out += "&";
    out += std::string("utm_") + key + "=" + it->get<std::string>();
  }
  return out;
}

// Body is an ordered JSON type, so members are written in the order they are assigned here; moving
// an assignment changes the text sent.
Body IncymoProtocol::GetPlayerData(const IncymoPlayerFacts& f) {
  char resolution[64];
  // The buffer has room for any values: three 32-bit numbers take at most 11 characters each, the
  // fixed text 6 and the terminator 1, which makes 40 of 64.
  std::snprintf(resolution, sizeof resolution, "%dx%d @ %dHz", f.screenWidth, f.screenHeight, f.refreshRate);
  Body device;
  device["device_name"] = f.deviceModel;
  device["platform"] = f.platform;
  device["os_version"] = OsVersion(f.osDescription);
  device["device_type"] = "mobile";
  device["graphics_device_name"] = f.graphicsDeviceName;
  device["screen_resolution"] = resolution;
  Body player;
  player["player_id"] = f.userId;
  player["country"] = f.country.empty() ? "Unknown" : f.country;
  player["device_data"] = device;
  player["utm_src"] = UtmSource(f.conversionData);
  player["first_active"] = Seconds(f.installTimeMs);
  return player;
}

Body IncymoProtocol::GridRequest(const IncymoConfig& c, const IncymoPlayerFacts& f) {
  Body b;
  b["game_name"] = c.gameName;
  b["controller_id"] = c.controllerId;
  b["player"] = GetPlayerData(f);
  return b;
}

namespace {
// The common envelope of the event requests: one event inside a list. Body::array states the list
// outright, because a bare brace list can also be read as an object by the JSON library, depending
// on its contents. GridRequest does not use this envelope and names the game under a different
// member.
Body Report(const IncymoConfig& c, Body event) {
  Body b;
  b["game"] = c.gameName;
  b["events"] = Body::array({std::move(event)});
  return b;
}
}  // namespace

Body IncymoProtocol::ActionReceivedRequest(const IncymoConfig& c, const IncymoPlayerFacts& f, const std::string& actionId) {
  Body e;
  e["type"] = "ACTION_RECEIVED";
  e["player_id"] = f.userId;
  e["data"] = Body{{"action_id", actionId}};
  e["timestamp"] = Seconds(f.nowMs);
  return Report(c, std::move(e));
}

Body IncymoProtocol::TrackActivityRequest(const IncymoConfig& c, const IncymoPlayerFacts& f) {
  Body e;
  e["type"] = "PLAYER_ACTIVE";
  e["player_id"] = f.userId;
  e["timestamp"] = Seconds(f.nowMs);
  e["data"] = Body{{"event_id", Seconds(f.nowMs)}};
  return Report(c, std::move(e));
}

Body IncymoProtocol::TrackPaymentRequest(const IncymoConfig& c, const IncymoPlayerFacts& f, const Transaction& t) {
  Body e;
  e["type"] = "PAYMENT";
  e["player_id"] = f.userId;
  e["timestamp"] = Seconds(f.nowMs);
  Body data;
  data["id"] = t.transactionId;
  data["price_usd"] = t.usdPrice();
  e["data"] = data;
  return Report(c, std::move(e));
}

// Repeats the transaction id and dollar price that TrackPaymentRequest sends and adds the action
// id, so the same payment is also reported as the answer to the action that gave the player the
// grid.
Body IncymoProtocol::TrackPurchaseRequest(const IncymoConfig& c, const IncymoPlayerFacts& f, const std::string& actionId,
                                          const Transaction& t) {
  Body e;
  e["type"] = "ACTION_RESPONSE";
  e["player_id"] = f.userId;
  e["timestamp"] = Seconds(f.nowMs);
  Body data;
  data["action_id"] = actionId;
  data["id"] = t.transactionId;
  data["response"] = "REWARD";
  data["value"] = t.usdPrice();
  e["data"] = data;
  return Report(c, std::move(e));
}

IncymoSaveGridEvent::IncymoSaveGridEvent(const std::string& grid, const std::string& action) : HACustomEvent("incymoSaveGrid") {
  AddParams("grid", grid);
  AddParams("action", action);
}

PricesManager::PricesManager() : http_(std::make_unique<Platform::HttpClient>()) {}
// Defined here because the header only forward-declares HttpClient, and the unique_ptr needs the
// complete type to delete it.
PricesManager::~PricesManager() = default;

void PricesManager::Init() {
  // The asset is copied, so the deployment values set below change config_ and not the shared
  // asset. Without an asset the defaults of IncymoConfig stay.
  if (auto config = services_.config ? services_.config() : nullptr) config_ = *config;
  if (!config_.apiKey.empty())
    Platform::Log::Warning(kPricesManagerArea, "#: Incymo a packaged API key is ignored; the key comes from the deployment");
  // Assigned even when the deployment gives nothing; otherwise a packaged key would remain in
  // config_ and Usable would let requests through with it.
  config_.apiKey = ReadIncymoApiKeyFromDeployment();
  // The deployment may also name the service's address and controller (the asset's values otherwise).
  if (std::string url = Deployment("TILLBROOK_INCYMO_URL", "incymoUrl"); !url.empty()) config_.URL = url;
  if (std::string id = Deployment("TILLBROOK_INCYMO_CONTROLLER_ID", "incymoControllerId"); !id.empty()) config_.controllerId = id;
}

// Each public routine asks this before it builds or sends anything. An empty controller id does
// not stop a request; only the address and the key are checked.
bool PricesManager::Usable() const {
  if (config_.URL.empty() || config_.apiKey.empty()) {
    Platform::Log::Info(kPricesManagerArea, "#: Incymo the service has no address or key in this deployment; nothing is sent");
    return false;
  }
  return true;
}

// Without a preference reader the answer is empty, which Activate takes as "no grid yet" and
// TrackPurchase as "no action to answer".
std::string PricesManager::Read(const std::string& key) const {
  return services_.readPreference ? services_.readPreference(key) : std::string();
}

// The texts are taken by value because the routine is suspended across frames and must own what it
// reads after resuming. The two shared pointers carry the result back, as a routine returns no
// value to the caller.
Platform::Routine PricesManager::SendRequest(std::string address, std::string body, std::shared_ptr<std::string> answer,
                                             std::shared_ptr<bool> ok) {
  Platform::HttpRequest request;
  request.method = Platform::HttpMethod::Post;
  request.url = address;
  request.body = body;
  request.headers = {{"Content-Type", "application/json"}, {"API-KEY", config_.apiKey}};
  request.connectTimeout = std::chrono::milliseconds(5000);
  request.timeout = std::chrono::milliseconds(10000);
  auto done = std::make_shared<bool>(false);
  auto response = std::make_shared<Platform::HttpResponse>();
  // The callback holds its own references to both objects, so an answer that arrives after the
  // routine is gone still writes to live memory.
  http_->Send(std::move(request), [done, response](const Platform::HttpResponse& r) {
    *response = r;
    *done = true;
  });
  // Gives up a frame before each poll, so the game keeps running during the request. Only the
  // callback ends this loop, so the client has to call it for failures and timeouts too.
  while (!*done) {
    co_await Platform::NextFrame{};
    http_->Poll();
  }
  const bool success = response->IsSuccess();
  // A transport error is named first; when there is none, the status explains the failure, as in
  // "HTTP 503".
  std::string result = success ? "Success"
                               : (response->error != Platform::HttpError::None ? Platform::HttpErrorName(response->error)
                                                                               : "HTTP " + std::to_string(response->status));
  const std::string line =
      "#: Incymo SendRequest " + address + "\nRESULT: " + result + "\nREQUEST: " + Masked(body) + "\nRESPONSE: " + response->body;
  if (success)
    Platform::Log::Info(kPricesManagerArea, line);
  else
    Platform::Log::Warning(kPricesManagerArea, line);
  *ok = success;
  // On failure the answer keeps its earlier text. Activate passes the same pointer to both of its
  // requests, so callers have to look at ok before reading it.
  if (success) *answer = response->body;
}

Platform::Routine PricesManager::Activate() {
  if (!Read(ACTION_ID).empty()) co_return;  // the player has a grid already
  if (!Usable()) co_return;
  // The facts are read once and serve both requests, so the acknowledgement carries the time at
  // which Activate began, not the time of the answer.
  const IncymoPlayerFacts facts = services_.player ? services_.player() : IncymoPlayerFacts{};
  std::string body = IncymoProtocol::GridRequest(config_, facts).dump();
  const std::string test = services_.remoteValue ? services_.remoteValue(kTestGridRequest) : std::string();
  // A remote value other than "" or "0" replaces the whole grid request, player data included.
  // Text that is not a JSON object is sent as the literal null.
  if (!test.empty() && test != "0") {
    const auto j = Body::parse(test, nullptr, false);
    body = j.is_object() ? j.dump() : "null";
  }
  auto answer = std::make_shared<std::string>();
  auto ok = std::make_shared<bool>(false);
  const std::string gridAddress = config_.URL + config_.GridPath;
  co_await SendRequest(gridAddress, body, answer, ok);
  if (!*ok) co_return;
  const auto reply = nlohmann::json::parse(*answer, nullptr, false);
  std::string grid, action;
  if (reply.is_object()) {
    auto name = reply.find(GRID_ID);
    // A grid is taken only when the catalogue confirms its name; with no isGrid service, none is
    // accepted.
    if (name != reply.end() && name->is_string() && services_.isGrid && services_.isGrid(name->get<std::string>())) {
      auto id = reply.find(ACTION_ID);
      if (id != reply.end() && id->is_string()) {
        grid = name->get<std::string>();
        action = id->get<std::string>();
      }
    } else {
      Platform::Log::Info(kPricesManagerArea, "#: Incymo the answer names no grid of the catalogue");
    }
  }
  // Grid and action are set together, so this one test covers a malformed reply, an unknown grid
  // and a missing id. An empty id stops here too, since once stored it would read as "no grid".
  if (action.empty()) {
    Platform::Log::Info(kPricesManagerArea, "#: Incymo no action id was taken");
    co_return;
  }
  *ok = false;
  const std::string eventsAddress = config_.URL + config_.EventsPath;
  const std::string received = IncymoProtocol::ActionReceivedRequest(config_, facts, action).dump();
  co_await SendRequest(eventsAddress, received, answer, ok);
  if (!*ok) co_return;  // not acknowledged: nothing is stored, a later start asks again
  if (services_.writePreference) {
    // The grid is written before the action id because Activate takes a stored action id as the
    // sign that a grid exists. A stop between the two writes therefore leads to a new request at
    // the next start.
    services_.writePreference(GRID_ID, grid);
    services_.writePreference(ACTION_ID, action);
  }
  if (services_.analytics) services_.analytics->Send(IncymoSaveGridEvent(grid, action));
}

Platform::Routine PricesManager::TrackActivity() {
  if (!Usable()) co_return;
  const IncymoPlayerFacts facts = services_.player ? services_.player() : IncymoPlayerFacts{};
  auto answer = std::make_shared<std::string>();
  auto ok = std::make_shared<bool>(false);
  const std::string address = config_.URL + config_.EventsPath;
  const std::string body = IncymoProtocol::TrackActivityRequest(config_, facts).dump();
  // The outcome is not examined: a failed activity report is logged by SendRequest and not
  // repeated.
  co_await SendRequest(address, body, answer, ok);
}

Platform::Routine PricesManager::TrackPurchase(Transaction transaction) {
  if (!Usable()) co_return;
  const IncymoPlayerFacts facts = services_.player ? services_.player() : IncymoPlayerFacts{};
  auto answer = std::make_shared<std::string>();
  auto ok = std::make_shared<bool>(false);
  const std::string address = config_.URL + config_.EventsPath;
  const std::string payment = IncymoProtocol::TrackPaymentRequest(config_, facts, transaction).dump();
  // The payment is reported for players without a grid as well. Its result is not checked, so the
  // action response below is sent even when this report failed.
  co_await SendRequest(address, payment, answer, ok);
  // Read after the wait, so an action id that Activate stored in the meantime is still used.
  const std::string action = Read(ACTION_ID);
  if (action.empty()) co_return;
  const std::string response = IncymoProtocol::TrackPurchaseRequest(config_, facts, action, transaction).dump();
  co_await SendRequest(address, response, answer, ok);
}

}  // namespace Corvanta::Core::Payments
