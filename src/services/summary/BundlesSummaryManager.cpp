/*
 * Keeps the player's summary: loads it from the preferences at start, requests a fresh one from
 * the server and stores the result again. Init loads the cache, merges remote cohorts and then
 * waits a limited time for RequestSummary; a connection gained later or arriving conversion data
 * can start another request. Each successful reply goes through HandleSummaryActions, which
 * replaces the summary but carries over cohorts the reply lacks. The flags for loaded and received
 * and the count of running requests decide which of these paths may act.
 */
#include "services/summary/BundlesSummaryManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <optional>

#include "core/Preferences.h"
#include "core/ServerConnectionModule.h"
#include "core/TimeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "server/BackendServer.h"
#include "services/SupportDesk.h"

namespace Corvanta::Core::Summary {
namespace {
using Tillbrook::Game::Preferences;
constexpr const char* kBundlesSummaryManagerArea = "Summary";
constexpr const char* kConversionDataKey = "CONVERSION_DATA";

// A present or support message is whole only when every language of its message map has one.
bool MessagesComplete(const nlohmann::json& element) {
  auto data = element.find("data");
  if (data == element.end() || !data->is_object()) return false;
  auto message = data->find("message");
  if (message == data->end() || !message->is_object() || message->empty()) return false;
  // Only the kind of each language's value is checked, not its fields; an empty map was already
  // refused above, since this loop would let it pass.
  for (const auto& [lang, value] : message->items())
    if (!value.is_object()) return false;
  return true;
}

// A cohort's group from a remote value: a whole number, spaces around it allowed, in the range the
// summary's own groups keep to.
std::optional<int32_t> ReadGroup(const std::string& text) {
  size_t from = 0, to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  // from_chars accepts a minus but no plus, so a plus is stepped over by hand: " +7 " is trimmed
  // to "+7" and read as 7.
  if (from < to && text[from] == '+') ++from;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, value);
  // The number has to fill the whole trimmed text: "7x" stops before the end and gives nothing, as
  // do blank text and a value too large for 32 bits.
  if (from == to || ec != std::errc() || end != text.data() + to) return std::nullopt;
  if (value < 0 || value > LMSummary::kMaxCohortGroup) return std::nullopt;
  return value;
}

// Unscaled time does not follow the game's time scale, so slowing or pausing play does not stretch
// the wait in Init.
double RealNow() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().unscaledTime : 0.0; }
}  // namespace

void SummaryRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = data_.clientTime;
  // An unknown source or campaign is sent as an explicit null, so both fields are present in every
  // body.
  body["mediaSource"] = data_.mediaSource ? nlohmann::json(*data_.mediaSource) : nlohmann::json(nullptr);
  body["campaignId"] = data_.campaignId ? nlohmann::json(*data_.campaignId) : nlohmann::json(nullptr);
  body["socialId"] = data_.socialId;
  body["sessionNumber"] = data_.sessionNumber;
}

bool SummaryResponse::FromText(const std::string& text, SummaryResponse& out) {
  auto tree = nlohmann::json::parse(text, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) return false;
  // The summary is read before the actions are moved out of the tree, because it reads the same
  // "actions" array for itself.
  out.summary = LMSummary::FromJsonValue(tree);
  if (auto actions = tree.find("actions"); actions != tree.end() && actions->is_array()) out.actions = std::move(*actions);
  return true;
}

bool SummaryRequest::Parse(const std::string& text, SummaryResponse& out) const {
  // A reply that is not a summary is a failed request: the cached summary stays.
  return SummaryResponse::FromText(text, out);
}

void BundlesSummaryManager::SetServerStarter(Tillbrook::Game::ServerConnectionModule* starter) {
  starter_ = Platform::SceneObject::HandleOf(starter);
}

std::vector<Corvanta::Core::Structure::IAppModule*> BundlesSummaryManager::dependencies() const { return {starter_.get()}; }

void BundlesSummaryManager::OnDestroy() {
  // The callbacks behind these three subscriptions capture this object, so they are dropped when
  // it is destroyed.
  connection_.Reset();
  remoteUpdated_.Reset();
  conversion_.Reset();
}

void BundlesSummaryManager::SetRemoteConfiguration(RemoteConfiguration remote) {
  remote_ = std::move(remote);
  // The old subscription goes first, so a configuration without an update event leaves none
  // behind.
  remoteUpdated_.Reset();
  if (remote_.updated) remoteUpdated_ = remote_.updated->Subscribe([this] { MergeRemoteCohorts(); });
}

void BundlesSummaryManager::SetConversionDataEvent(Platform::Event<const std::string&>* received) {
  conversion_.Reset();
  if (!received) return;
  conversion_ = received->Subscribe([this](const std::string&) {
    // An event that comes before the cache is loaded, or after a fresh summary, is ignored and
    // leaves the subscription in place. The first one in between ends it, so conversion data
    // causes at most one extra request per subscription.
    if (!loaded_ || summaryReceived_) return;
    // Asked again at once, even while an earlier request runs: the one that ends last is kept.
    conversion_.Reset();
    StartRoutine(RequestSummary(), "SummaryRequest");
  });
}

void BundlesSummaryManager::MergeRemoteCohorts() {
  // Before the start the summary is not yet loaded: the start merges.
  if (!loaded_) return;
  if (!summary_.abTests) summary_.abTests.emplace();
  if (remote_.keys && remote_.value)
    for (const std::string& key : remote_.keys(AB_TEST_NAME_PREFIX)) {
      // The prefix is tested again because the keys come from a callback that may return others. A
      // cohort already present stays: with group 2 in the summary and 5 in the remote
      // configuration, it remains 2.
      if (key.rfind(AB_TEST_NAME_PREFIX, 0) != 0 || summary_.abTests->count(key)) continue;
      if (const auto group = ReadGroup(remote_.value(key))) summary_.abTests->emplace(key, *group);
    }
  SaveCachedSummary();
}

nlohmann::json BundlesSummaryManager::TakeUserProgress() {
  nlohmann::json taken = std::move(summary_.userProgress);
  // Set to null explicitly, so a second call returns null rather than the same copy again.
  summary_.userProgress = nullptr;
  return taken;
}

void BundlesSummaryManager::MergeAbTests(const std::map<std::string, int32_t>& tests) {
  if (!summary_.abTests) summary_.abTests.emplace();
  // Assignment overwrites, unlike the emplace in MergeRemoteCohorts: here the incoming group wins.
  for (const auto& [name, group] : tests) (*summary_.abTests)[name] = group;
  SaveCachedSummary();
}

int32_t BundlesSummaryManager::GetCohort(const std::string& name) const {
  if (!summary_.abTests) return 0;
  auto it = summary_.abTests->find(name);
  return it == summary_.abTests->end() ? 0 : it->second;
}

void BundlesSummaryManager::LoadCache() {
  const std::string text = Preferences::GetString(SUMMARY_CACHE_PREFS_KEY, "");
  summary_ = LMSummary{};
  // Unreadable text falls back to a default summary, so a damaged cache never stops the start.
  if (text.empty() || !LMSummary::FromJson(text, summary_)) summary_ = LMSummary{};
  // From here on the cohort map exists, even if empty.
  if (!summary_.abTests) summary_.abTests.emplace();
  // A cached bundle list is never used: only a fresh summary brings bundles.
  summary_.assetBundles = nlohmann::json::array();
  summary_.userProgress = nullptr;
}

void BundlesSummaryManager::LogCohorts(const char* title) const {
  std::string line = title;
  if (summary_.abTests)
    for (const auto& [name, group] : *summary_.abTests) line += "\n" + name + " is " + std::to_string(group);
  Platform::Log::Info(kBundlesSummaryManagerArea, line);
}

void BundlesSummaryManager::SaveCachedSummary() {
  // The cache text comes from ToCacheJson, which leaves the cloud copy out; LoadCache reads it
  // back at the next start.
  Preferences::SetString(SUMMARY_CACHE_PREFS_KEY, summary_.ToCacheJson().dump());
  using Corvanta::Support::DeskHelper;
  if (const SummaryAction* versions = summary_.ClientVersion(); versions && versions->data) {
    // Only addresses the game may open are kept for the support desk.
    if (IsOpenableAddress(versions->data->supportUrl))
      Preferences::SetString(DeskHelper::SUPPORT_URL_KEY, versions->data->supportUrl);
    if (IsOpenableAddress(versions->data->deleteAccountUrl))
      Preferences::SetString(DeskHelper::DELETE_DATA_KEY, versions->data->deleteAccountUrl);
  }
  // A player in Russian, or one paying by card, is served by the maker's own support page, for
  // support and for deleting the account alike, whatever the summary names.
  if (makersSupportPage_ && makersSupportPage_() && IsOpenableAddress(DeskHelper::RuSupportUrl())) {
    // Written after the summary's own addresses, so these replace them under the same two keys.
    Preferences::SetString(DeskHelper::SUPPORT_URL_KEY, DeskHelper::RuSupportUrl());
    Preferences::SetString(DeskHelper::DELETE_DATA_KEY, DeskHelper::RuSupportUrl());
  }
  Preferences::Save();
  LogCohorts("AB:: AB-Tests (cache) data:");
}

Platform::Routine BundlesSummaryManager::Init() {
  LoadCache();
  // Has to be set before the merge, which returns at once while the summary is not loaded.
  loaded_ = true;
  MergeRemoteCohorts();
  // A saved index of 4 makes this session number 5; without an index the number stays 1.
  if (sessionIndex_)
    if (auto index = sessionIndex_()) sessionId_ = *index + 1;
  Tillbrook::Game::ServerConnectionModule* starter = starter_.get();
  Tillbrook::Game::BackendServer* server = starter ? starter->backendServer() : nullptr;
  if (server && server->IsOnline()) {
    const double start = RealNow();
    const auto wallStart = std::chrono::steady_clock::now();
    StartRoutine(RequestSummary(), "SummaryRequest");
    // The limit is the frames' clock's; frames stepped faster than real time (headless runs)
    // still give the reply a quarter of a second of real time.
    auto settled = [this, start, wallStart] {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      // The wait ends as soon as no request is running, or when both clocks have passed their
      // limits. With the default of 10 seconds that means 10 seconds of frame time and at least
      // 0.25 of real time; with a limit of 0.1 the real-time share shrinks to 0.1 as well.
      return requesting_ == 0 || (RealNow() >= start + startWaitSeconds_ && wall >= std::min(0.25, double(startWaitSeconds_)));
    };
    co_await Platform::Until{settled};
    // Only the waiting stops here; the request routine goes on and handles its reply when it
    // comes.
    if (requesting_ > 0) Platform::Log::Warning("Summary", "no summary within the start's time limit; the cached one is used");
  } else if (server) {
    // Offline at start: the cached summary is used, and a fresh one is asked for once the
    // connection comes, while none has been received.
    connection_ = server->ConnectionStatus.Subscribe([this](bool online) {
      // While offline, or while another request runs, the subscription is kept, so a later change
      // of connection can still start the request.
      if (!online || summaryReceived_ || requesting_ > 0) return;
      connection_.Reset();
      StartRoutine(RequestSummary(), "SummaryRequest");
    });
  }
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

Platform::Routine BundlesSummaryManager::RequestSummary() {
  Tillbrook::Game::ServerConnectionModule* starter = starter_.get();
  Tillbrook::Game::BackendServer* server = starter ? starter->backendServer() : nullptr;
  if (!server) co_return;
  // Raised only once a server is known and lowered at the end on success and failure alike. Init
  // waits for this count to reach zero, so a new early exit after this line has to lower it too.
  ++requesting_;
  SummaryRequestData data;
  data.clientTime = Tillbrook::Game::TimeManager::Now();
  // Read anew for each request, so one started by arriving conversion data can carry what has been
  // stored since. Text that is not a JSON object leaves both fields unset.
  const auto conversion = nlohmann::json::parse(Preferences::GetString(kConversionDataKey, ""), nullptr, false);
  if (conversion.is_object()) {
    if (auto it = conversion.find("media_source"); it != conversion.end() && it->is_string())
      data.mediaSource = it->get<std::string>();
    if (auto it = conversion.find("campaign"); it != conversion.end() && it->is_string())
      data.campaignId = it->get<std::string>();
  }
  data.socialId = Preferences::GetString("SocialId", "");
  data.sessionNumber = sessionId_;
  auto request = std::make_shared<SummaryRequest>(std::move(data));
  co_await server->SendRoutine(request);
  if (request->Success()) {
    // Set before the event is invoked, so listeners already see the summary as received.
    summaryReceived_ = true;
    HandleSummaryActions(request->TakeResponse());
    SummaryReceivedEvent.Invoke();
    // Saving after the event means that changes listeners make to the summary reach the cache too.
    SaveCachedSummary();
  }
  request->Destroy();
  --requesting_;
}

void BundlesSummaryManager::SetViralFriendsAmount(int32_t friends) {
  // The count is held to the range FromJsonValue accepts, so the cached value is not dropped when
  // it is read back.
  summary_.viralData.friendsAmount = std::clamp<int32_t>(friends, 0, LMSummary::kMaxFriends);
  SaveCachedSummary();
}

void BundlesSummaryManager::HandleSummaryActions(const std::string& text) {
  SummaryResponse reply;
  // Text that is not a summary changes nothing; the current one stays.
  if (SummaryResponse::FromText(text, reply)) HandleSummaryActions(std::move(reply));
}

void BundlesSummaryManager::HandleSummaryActions(SummaryResponse reply) {
  // A copy, because the next line replaces the whole summary, cohorts included.
  const auto previous = summary_.abTests;
  summary_ = std::move(reply.summary);
  // The country code names a flag image: only two letters are taken.
  if (summary_.countryCode.size() == 2 && std::isalpha(static_cast<unsigned char>(summary_.countryCode[0])) &&
      std::isalpha(static_cast<unsigned char>(summary_.countryCode[1])))
    Preferences::SetString("CountryCode", summary_.countryCode);
  if (!summary_.abTests) summary_.abTests.emplace();
  // emplace leaves existing names alone. With a=1 and b=2 before and a=3 in the reply, the result
  // is a=3 and b=2.
  if (previous)
    for (const auto& [name, group] : *previous) summary_.abTests->emplace(name, group);

  if (!reply.actions.is_array()) return;
  for (auto& element : reply.actions) {
    if (!element.is_object()) continue;
    auto name = element.find("action");
    if (name == element.end() || !name->is_string()) continue;
    const std::string action = name->get<std::string>();
    if (action == CloudSave) {
      auto data = element.find("data");
      if (data == element.end() || !data->is_object() || !data->contains("saveData")) {
        Platform::Log::Error("Summary", "Wrong data format " + Tillbrook::Game::TruncatedForLog(element.dump()));
        continue;
      }
      // The value is moved out of the reply; if several actions carry a copy, the last one stays.
      summary_.userProgress = std::move((*data)["saveData"]);
    } else if (action == Present || action == SupportMessage) {
      // A refused message is skipped alone; the remaining actions are still handled. Accepted ones
      // are appended to the rewards or messages already read from the reply's own lists.
      if (!MessagesComplete(element)) {
        Platform::Log::Error("Summary", "Wrong message format " + Tillbrook::Game::TruncatedForLog(element.dump()));
        continue;
      }
      (action == Present ? summary_.rewards : summary_.messages).push_back(std::move(element));
    }
  }
}

}  // namespace Corvanta::Core::Summary
