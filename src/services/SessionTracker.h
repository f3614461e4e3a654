#pragma once
// Play sessions: the player's time in the game cut into numbered sessions. A session starts with
// every launch (the previous launch's session is reported as finished first) and after a pause
// longer than the dead time (the game's frames stop in the background, so a longer stay there is
// the first long gap after the return). The tracker counts each session's duration, its active
// (touching) time and the time on each screen, the rounds started by game type, and the lifetime
// totals; it saves them every few seconds and reports the sessions' start and finish, and the very
// first start, to analytics.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/AnalyticsEvent.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}
namespace Tillbrook::Game {
class ServerConnectionModule;
}

namespace Corvanta::Core::Sessions {

using SessionLocationInfo = Corvanta::Analytics::SessionLocationInfo;

// The saved record of the current session.
struct SessionInfo {
  int64_t start = 0;                      // Unix ms
  int64_t duration = 0;                   // ms counted so far
  int64_t activeTime = 0;                 // ms; grows over all sessions, a new session does not reset it
  bool online = false;                    // connected at the start or at any moment since
  int32_t index = 0;                      // 1 for the first session since install; 0 in a fresh record
  std::string device;                     // the operating system's description
  std::map<std::string, int32_t> levels;  // rounds started, by game type name
  std::map<std::string, SessionLocationInfo> locations;

  // One more round of that game type ("Regular", "PvP", "Hard").
  void AddLevel(const std::string& levelName);
  int32_t GetLevels(const std::string& levelName) const;
  int32_t GetTotalLevels() const;
};

// The totals over every session since install.
struct LifeSpanStatus {
  int64_t duration = 0;
  int64_t activeTime = 0;
};

nlohmann::json ToJson(const SessionInfo& session);
nlohmann::json ToJson(const LifeSpanStatus& lifespan);
// nullopt when the stored value is not a session record; a missing field keeps its default.
std::optional<SessionInfo> SessionInfoFromJson(const nlohmann::json& stored);
LifeSpanStatus LifeSpanStatusFromJson(const nlohmann::json& stored);

class SessionTracker : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* kSessionKey = "sessionTracker";
  static constexpr const char* kLifeSpanKey = "lifspanTracker";
  static constexpr const char* kLoadingLocation = "Loading";

  int32_t sessionDeadTime = 5;      // minutes: a longer pause ends the session
  int32_t activeTimeCooldown = 30;  // seconds: a shorter gap between touches is active time
  int32_t sessionPing = 5;          // seconds between saves

  // The keyed saves the two records live in; each save is written at once (flush).
  struct Store {
    std::function<std::optional<nlohmann::json>(const std::string& key)> load;
    std::function<void(const std::string& key, const nlohmann::json& value)> save;
    std::function<void()> flush;
  };
  void SetStore(Store store) { store_ = std::move(store); }
  void SetServerStarter(Tillbrook::Game::ServerConnectionModule* starter) { starter_ = starter; }
  void SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics) { analytics_ = analytics; }
  // Whether the screen is touched in this frame (a finger or the primary mouse button).
  void SetTouchSource(std::function<bool()> touched) { touched_ = std::move(touched); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;
  std::string ClassName() const override { return "SessionTracker"; }

  // A new GUID text at every session start; empty before the first.
  const std::string& Id() const { return id_; }
  // 0 without a session record.
  int32_t Index() const { return session_ ? session_->index : 0; }
  int64_t StartTimestamp() const { return session_ ? session_->start : 0; }
  const LifeSpanStatus& Lifespan() const { return lifespan_; }
  // The current record; nullptr for a tracker that keeps none.
  SessionInfo* session() { return session_ ? &*session_ : nullptr; }
  const SessionInfo* session() const { return session_ ? &*session_ : nullptr; }

  // The current screen; its counters start again at 0.
  void SetCurrentLocation(const std::string& name);
  const SessionLocationInfo& CurrentLocation() const { return location_; }

 protected:
  // Reports the end of the current session.
  virtual void OnSessionFinish();
  std::optional<SessionInfo> session_;

 private:
  void StartSession();
  void Save();
  bool Touched() const { return touched_ && touched_(); }
  void KeepLocation() { session_->locations[location_.name] = location_; }
  Platform::Routine DurationCounter();
  Platform::Routine ActiveTimeCounter();
  Platform::Routine SavingRoutine();

  Store store_;
  Tillbrook::Game::ServerConnectionModule* starter_ = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analytics_ = nullptr;
  std::function<bool()> touched_;
  Platform::Subscription connection_;
  LifeSpanStatus lifespan_;
  std::string id_;
  bool forceSave_ = false;
  SessionLocationInfo location_{kLoadingLocation, 0, 0};
};

// The game's tracker: the screens are its locations, and it remembers when the last session ended.
class LMSessionTracker : public SessionTracker {
 public:
  static constexpr const char* kOtherLocation = "Other";

  // The screen module's screen-changed event and the name of the active scene.
  void SetScreens(Platform::Event<>* screenChanged, std::function<std::string()> activeScene) {
    screenChanged_ = screenChanged;
    activeScene_ = std::move(activeScene);
  }
  Platform::Routine Init() override;
  void OnDestroy() override;
  std::string ClassName() const override { return "LMSessionTracker"; }

  // The location a scene counts under: the game and map scenes by name, anything else "Other".
  static std::string LocationOf(const std::string& sceneName);
  // Ms since the last session of this run of the application ended (since 1970 when none has).
  int64_t GetTimeOutFromLastSessionEnd() const;

 protected:
  void OnSessionFinish() override;

 private:
  Platform::Event<>* screenChanged_ = nullptr;
  std::function<std::string()> activeScene_;
  Platform::Subscription screenHandler_;
  int64_t lastSessionEndTime_ = 0;
};

// Tracks nothing and keeps no record.
class DummyLmSessionTracker : public LMSessionTracker {
 public:
  Platform::Routine Init() override {
    SetIsInitialized(true);
    return {};
  }
  std::string ClassName() const override { return "DummyLmSessionTracker"; }
};

}  // namespace Corvanta::Core::Sessions
