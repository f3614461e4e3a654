/*
 * Counts play time and reports it to analytics as numbered sessions. Init loads the two stored
 * records, reports the loaded session as finished, reuses its record for a new one and starts
 * three routines that run frame by frame. One adds elapsed time and replaces the session after a
 * long gap, one adds the time between touches, and one writes the records to the store. They share
 * session_, location_ and lifespan_, and the forceSave_ flag asks the third for an early write.
 * LMSessionTracker feeds in the screen changes and notes when a session ended.
 */
#include "services/SessionTracker.h"

#include <limits>

#include "core/Constants.h"
#include "core/Preferences.h"
#include "core/ServerConnectionModule.h"
#include "core/TimeManager.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "server/BackendServer.h"
#include "services/BaseAnalyticsManager.h"
#include "services/DeviceInfo.h"

namespace Corvanta::Core::Sessions {
namespace {

using Corvanta::Analytics::AnalyticsValue;
using Corvanta::Analytics::HACustomEvent;
using Tillbrook::Game::TimeManager;
using Json = nlohmann::json;

// Checks the JSON type before converting, because get() throws on a mismatch. A field that is
// absent or of another type leaves `into` as the caller set it: an index stored as the text "3"
// stays 0.
template <class T>
void Read(const Json& j, const char* key, T& into) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) into = it->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) into = it->get<std::string>();
  } else {
    if (it->is_number_integer()) into = it->get<T>();
  }
}

// A time or a span in ms that no clock gives: before 1970, or beyond 31,000 years (a damaged save;
// counting on from it would overflow). Refused: the field keeps its default, and the log names it.
constexpr int64_t kLongestStoredMs = 1'000'000'000'000'000;
// Starts from the field's present value, so an absent or mistyped field passes the range check
// unchanged and is not logged. Both limits are inclusive: 0 is taken, -1 is refused.
void ReadMs(const Json& j, const char* key, int64_t& into) {
  int64_t read = into;
  Read(j, key, read);
  if (read >= 0 && read <= kLongestStoredMs) {
    into = read;
    return;
  }
  ::Platform::Log::Error("Sessions", std::string("the stored ") + key + " " + std::to_string(read) +
                                         " is no clock's (a damaged save); it is refused");
}

int32_t Clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

void SessionInfo::AddLevel(const std::string& levelName) {
  // The lookup creates a missing entry at 0, so the first round of a type gives 1. At the 32-bit
  // maximum the count stays put, since going one further would overflow.
  int32_t& count = levels[levelName];
  if (count < std::numeric_limits<int32_t>::max()) ++count;
}

// Uses find rather than [], so asking about a type never played adds no zero entry to the save and
// the finish event.
int32_t SessionInfo::GetLevels(const std::string& levelName) const {
  const auto it = levels.find(levelName);
  return it == levels.end() ? 0 : it->second;
}

int32_t SessionInfo::GetTotalLevels() const {
  // Summed in 64 bits because the counts together can exceed 32: two counts of 2,000,000,000 make
  // 4,000,000,000, which is returned as 2,147,483,647.
  int64_t total = 0;
  for (const auto& [name, count] : levels) total += count;
  return Clamp32(total);
}

// The keys must match those SessionInfoFromJson reads; a key changed on one side only reads as
// missing, and the field falls back to its default.
Json ToJson(const SessionInfo& s) {
  // Made an object explicitly, so a session without locations is stored as {} and not as null.
  Json locations = Json::object();
  for (const auto& [name, l] : s.locations)
    locations[name] = Json{{"name", l.name}, {"duration", l.duration}, {"activeTime", l.activeTime}};
  return Json{{"start", s.start}, {"duration", s.duration}, {"activeTime", s.activeTime}, {"online", s.online},
              {"index", s.index}, {"device", s.device},     {"levels", s.levels},         {"locations", locations}};
}

Json ToJson(const LifeSpanStatus& l) { return Json{{"duration", l.duration}, {"activeTime", l.activeTime}}; }

// Reads field by field, so one damaged value costs only that value and not the whole record. Only
// a value that is no object gives nullopt, upon which Init begins a fresh record.
std::optional<SessionInfo> SessionInfoFromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  SessionInfo s;
  ReadMs(j, "start", s.start);
  ReadMs(j, "duration", s.duration);
  ReadMs(j, "activeTime", s.activeTime);
  Read(j, "online", s.online);
  Read(j, "index", s.index);
  // An index below 0 is a damaged record: the numbering starts again rather than running backwards.
  if (s.index < 0) s.index = 0;
  Read(j, "device", s.device);
  if (const auto it = j.find("levels"); it != j.end() && it->is_object())
    for (const auto& [name, count] : it->items())
      if (count.is_number_integer()) s.levels[name] = count.get<int32_t>();
  if (const auto it = j.find("locations"); it != j.end() && it->is_object())
    for (const auto& [name, l] : it->items()) {
      if (!l.is_object()) continue;
      // The map key serves as the name until a stored "name" replaces it, so an entry without that
      // field is still labelled.
      SessionLocationInfo info{name, 0, 0};
      Read(l, "name", info.name);
      ReadMs(l, "duration", info.duration);
      ReadMs(l, "activeTime", info.activeTime);
      s.locations[name] = info;
    }
  return s;
}

LifeSpanStatus LifeSpanStatusFromJson(const Json& j) {
  LifeSpanStatus l;
  if (!j.is_object()) return l;
  ReadMs(j, "duration", l.duration);
  ReadMs(j, "activeTime", l.activeTime);
  return l;
}

// Without analytics the list is empty rather than holding a null pointer.
std::vector<Corvanta::Core::Structure::IAppModule*> SessionTracker::dependencies() const {
  if (analytics_) return {analytics_};
  return {};
}

Platform::Routine SessionTracker::Init() {
  if (starter_)
    if (Tillbrook::Game::BackendServer* server = starter_->backendServer())
      connection_ = server->ConnectionStatus.Subscribe([this](bool up) {
        // A lost connection does not undo that the session was online.
        if (up && session_) session_->online = true;
      });
  // A store without a load function behaves like an empty one: both records start fresh.
  const auto load = [this](const char* key) -> std::optional<Json> { return store_.load ? store_.load(key) : std::nullopt; };
  const auto lifespan = load(kLifeSpanKey);
  lifespan_ = lifespan ? LifeSpanStatusFromJson(*lifespan) : LifeSpanStatus{};
  const auto stored = load(kSessionKey);
  // Empty both when nothing is stored and when the stored value is no record. The branch below
  // then creates one, so from there on session_ is set, which StartSession and the counters rely
  // on without checking.
  session_ = stored ? SessionInfoFromJson(*stored) : std::nullopt;
  if (session_)
    OnSessionFinish();  // the last session of the previous launch
  else
    session_.emplace();
  StartSession();
  // A fresh record holds index 0 and StartSession has just raised it to 1. A record loaded with
  // index 7 is at 8 here and sends no install event.
  if (session_->index == 1) {
    HACustomEvent install("appInstall");
    install.AddParams("device", AnalyticsValue(Corvanta::Core::Device::DeviceModel()));
    // The desktop renderer cannot read how much graphics memory the device has.
    install.AddParams("graphicMemory", 0);
    install.AddParams("systemMemory", Corvanta::Core::Device::SystemMemoryMb());
    if (analytics_) analytics_->Send(install);
  }
  StartRoutine(DurationCounter(), "SessionTracker.Duration");
  StartRoutine(ActiveTimeCounter(), "SessionTracker.ActiveTime");
  StartRoutine(SavingRoutine(), "SessionTracker.Saving");
  SetIsInitialized(true);
  return {};
}

// Needs session_ to be set and reuses that record in place, which is how the index carries on from
// the session before. The finished session must be reported first, as its figures are overwritten
// here.
void SessionTracker::StartSession() {
  id_ = Platform::NewGuid();
  SessionInfo& s = *session_;
  s.start = TimeManager::Now();
  s.duration = 0;
  // The number only grows; at the top it stays rather than wrapping to a negative one.
  if (s.index < std::numeric_limits<int32_t>::max()) ++s.index;
  Tillbrook::Game::BackendServer* server = starter_ ? starter_->backendServer() : nullptr;
  // Only the state at the start; the subscription made in Init turns it to true if the connection
  // comes up later.
  s.online = server && server->IsOnline();
  s.device = Corvanta::Core::Device::OsDescription();
  s.locations.clear();
  s.levels.clear();
  // The name is kept, because the player is still on the same screen when a session starts after a
  // pause.
  location_.duration = 0;
  location_.activeTime = 0;
  // Has SavingRoutine write the new record on its next pass. If the game closed before any save,
  // the next launch would load the old record, report that session a second time and give out the
  // same number again.
  forceSave_ = true;
  HACustomEvent start("sessionStart");
  start.AddParams(
      "userId",
      AnalyticsValue(Tillbrook::Game::Preferences::GetString(Corvanta::Core::Utils::Constants::PreferenceKeys::UserId)));
  if (analytics_) analytics_->Send(start);
}

// Only reads the record, so an override can still use its figures after calling this one.
void SessionTracker::OnSessionFinish() {
  if (!session_) return;
  const SessionInfo& s = *session_;
  HACustomEvent finish("sessionFinish");
  finish.AddParams("duration", AnalyticsValue(s.duration));
  finish.AddParams("index", s.index);
  finish.AddParams("online", AnalyticsValue(s.online));
  finish.AddParams("device", AnalyticsValue(s.device));
  finish.AddParams("levels", s.GetTotalLevels());
  std::vector<SessionLocationInfo> locations;
  for (const auto& [name, l] : s.locations) locations.push_back(l);
  finish.AddParams("locations", AnalyticsValue(std::move(locations)));
  // Besides the total, each game type goes out as a parameter of its own, named after the type.
  for (const auto& [name, count] : s.levels) finish.AddParams(name, count);
  if (analytics_) analytics_->Send(finish);
}

void SessionTracker::SetCurrentLocation(const std::string& name) { location_ = SessionLocationInfo{name, 0, 0}; }

void SessionTracker::Save() {
  if (!session_ || !store_.save) return;
  store_.save(kSessionKey, ToJson(*session_));
  store_.save(kLifeSpanKey, ToJson(lifespan_));
  if (store_.flush) store_.flush();
}

Platform::Routine SessionTracker::DurationCounter() {
  // Read once when the routine starts, so a later change of sessionDeadTime has no effect on it.
  // The default of 5 minutes gives 300,000 ms; a gap of exactly that still counts as play, 300,001
  // ends the session.
  const int64_t deadTime = static_cast<int64_t>(sessionDeadTime) * 60'000;
  int64_t last = TimeManager::Now();
  co_await Platform::AnyFrame{};
  for (;;) {
    const int64_t now = TimeManager::Now();
    const int64_t gap = now - last;
    if (gap > deadTime) {
      // The pause belongs to neither session.
      OnSessionFinish();
      StartSession();
      forceSave_ = true;
    } else if (gap > 0) {
      // A clock set back gives a negative gap: it counts nothing rather than taking time away.
      session_->duration += gap;
      location_.duration += gap;
      // location_ is the working copy; storing it in the session after each addition is what
      // brings it into the save and the finish event.
      KeepLocation();
      lifespan_.duration += gap;
    }
    // Moved in every case, also after a gap that counted nothing, so that counting goes on from
    // the clock's new reading.
    last = now;
    co_await Platform::AnyFrame{};
  }
}

// Measures from one touched frame to the next. With the default 30 seconds, touches at 0, 10 and
// 50 s add 10,000 ms for the first gap and nothing for the second, which is 40 s long; counting
// then goes on from 50 s.
Platform::Routine SessionTracker::ActiveTimeCounter() {
  while (!Touched()) co_await Platform::AnyFrame{};
  const int64_t deadTime = static_cast<int64_t>(activeTimeCooldown) * 1000;
  int64_t last = TimeManager::Now();
  for (;;) {
    // Waits at least one frame before looking for a touch; otherwise a held finger would keep the
    // loop running without ever giving the frame back.
    do {
      co_await Platform::AnyFrame{};
    } while (!Touched());
    const int64_t now = TimeManager::Now();
    const int64_t gap = now - last;
    if (gap >= 0 && gap < deadTime) {
      session_->activeTime += gap;
      location_.activeTime += gap;
      KeepLocation();
      lifespan_.activeTime += gap;
    }
    last = now;
  }
}

Platform::Routine SessionTracker::SavingRoutine() {
  const double interval = sessionPing;
  double elapsed = 0;
  for (;;) {
    // Unscaled time keeps the saves regular when game time is slowed or stopped. Without a current
    // engine nothing adds up, and only forceSave_ leads to a save.
    if (Platform::Engine::HasCurrent()) elapsed += Platform::Engine::Current().time().unscaledDeltaTime;
    if (forceSave_ || elapsed > interval) {
      Save();
      elapsed = 0;
      forceSave_ = false;
    }
    co_await Platform::AnyFrame{};
  }
}

Platform::Routine LMSessionTracker::Init() {
  if (screenChanged_)
    screenHandler_ =
        screenChanged_->Subscribe([this] { SetCurrentLocation(LocationOf(activeScene_ ? activeScene_() : std::string())); });
  return SessionTracker::Init();
}

// The handler captures `this`, so the subscription must end before the tracker goes away.
void LMSessionTracker::OnDestroy() { screenHandler_.Reset(); }

std::string LMSessionTracker::LocationOf(const std::string& scene) {
  namespace Scenes = Tillbrook::Game::Constants::Scenes;
  for (const char* tracked :
       {Scenes::GameScene, Scenes::RadevoGameScene, Scenes::PvpGameScene, Scenes::LevelMapScene, Scenes::RadevoLevelMapScene})
    if (scene == tracked) return scene;
  return kOtherLocation;
}

int64_t LMSessionTracker::GetTimeOutFromLastSessionEnd() const { return TimeManager::Now() - lastSessionEndTime_; }

void LMSessionTracker::OnSessionFinish() {
  SessionTracker::OnSessionFinish();
  // Taken here because StartSession overwrites both values next. The pause that ended the session
  // is not in its duration: after 600,000 ms of play the end lies 600,000 ms after the start,
  // however late the player returns. Init also comes through here with the previous launch's
  // record.
  if (session_) lastSessionEndTime_ = session_->start + session_->duration;
}

}  // namespace Corvanta::Core::Sessions
