/*
 * Keeps a two-line marker of the ad operations in progress and, at start, turns names left in it
 * into flags that hold ads back for this run. Init runs Check, which reads the marker, sets the
 * flags, sends one segment event per flag and blanks the names. Later SetTrackingState and OnPause
 * go through Save, which reads the marker again, changes one name and lets SaveLine write it back
 * with a new time. Save and SaveLine take no lock themselves: the caller must hold mutex_, which
 * is not recursive.
 */
#include "ads/ANRDetectorManager.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "resources/ConfigAssetJson.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Corvanta::Ads {
namespace {
constexpr const char* kANRDetectorManagerArea = "ADS::";

std::optional<TrackingState> StateOf(const std::string& name) {
  for (TrackingState s :
       {TrackingState::UNTRACKED, TrackingState::INITIALISING_ADS, TrackingState::INTERSTITIAL, TrackingState::REWARDED})
    if (name == TrackingStateName(s)) return s;
  return std::nullopt;
}

// Splits on whitespace, so a blank first line gives an empty list and not one empty word.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

}  // namespace

TB_CONFIG_ASSET_JSON(ANRDConfig)

std::string ANRDetectorManager::FormatUtc(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

std::optional<std::int64_t> ANRDetectorManager::ParseUtc(const std::string& text) {
  std::tm tm{};
  char zone = 0;
  int consumed = 0;
  // %n stores how many characters were read and is not counted in the result, hence 7 for eight
  // targets. Comparing it with the text's length turns away anything after the Z.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec, &zone, &consumed) != 7 ||
      zone != 'Z' || static_cast<size_t>(consumed) != text.size())
    return std::nullopt;
  if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
    return std::nullopt;
  // tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11. timegm takes the
  // fields as UTC, where mktime would apply the device's time zone.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return static_cast<std::int64_t>(timegm(&tm));
}

std::filesystem::path ANRDetectorManager::MarkerPath() const {
  // DATA_PATH begins with a slash, so it is appended as text; the path operator / would take it as
  // absolute and drop dataDir. Without a dataDir the path is empty, and no marker is read or
  // written.
  return services_.dataDir.empty() ? std::filesystem::path() : std::filesystem::path(services_.dataDir.string() + DATA_PATH);
}

std::int64_t ANRDetectorManager::NowSeconds() const {
  if (services_.nowSeconds) return services_.nowSeconds();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> ANRDetectorManager::ReadLines() const {
  std::vector<std::string> lines;
  const auto path = MarkerPath();
  if (path.empty()) return lines;
  auto text = Platform::ReadFile(path);
  if (!text) return lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ANRDetectorManager::SendSegment(const char* name) {
  if (!services_.send) return;
  Analytics::HACustomEvent e("adsSegment");
  e.AddParams("name", name);
  e.AddParams("from", "ANR");
  services_.send(e);
}

Platform::Routine ANRDetectorManager::Init() {
  std::shared_ptr<const ANRDConfig> config = services_.config ? services_.config() : nullptr;
  if (!config) config = std::make_shared<ANRDConfig>();
  if (!config->ANRD_DISABLED) {
    // A new OVERRIDE_ID discards the marker unread, and once only: the id is stored, so the next
    // start with the same id goes to Check.
    if (config->IS_OVERRIDE_SAVED_ANR_DATA && Tillbrook::Game::Preferences::GetInt(OVERRIDE_ANR_ID, -1) != config->OVERRIDE_ID) {
      ClearTrackingState();
      Tillbrook::Game::Preferences::SetInt(OVERRIDE_ANR_ID, config->OVERRIDE_ID);
    } else {
      Check(*config);
    }
  }
  SetIsInitialized(true);
  return {};
}

void ANRDetectorManager::ResetForRestart() {
  BaseAppModule::ResetForRestart();
  adsInitialisationDisabled_ = false;
  interstitialDisabled_ = false;
}

void ANRDetectorManager::Check(const ANRDConfig& config) {
  savedData_ = ReadLines();
  // A missing file is the normal case; a file that exists but holds no line goes on to the corrupt
  // case.
  if (savedData_.empty() && !std::filesystem::exists(MarkerPath())) {
    Platform::Log::Info(kANRDetectorManagerArea, "everything is ok. No saved anr data");
    return;
  }
  if (savedData_.size() < 2) {
    Platform::Log::Warning(kANRDetectorManagerArea, "anr saved file is corrupt!");
    return;
  }
  const std::string& line1 = savedData_[0];
  const std::string& line2 = savedData_[1];
  std::optional<std::vector<TrackingState>> list;
  if (auto written = ParseUtc(line2)) {
    const std::int64_t elapsed = NowSeconds() - *written;
    // With a limit of 60, a marker 60 seconds old is still too fresh and one of 61 counts. A fresh
    // marker leaves the list unset, as an unreadable time does, and the file stays as it is.
    if (config.DISABLING_ADS_TIME < 0 || elapsed > config.DISABLING_ADS_TIME) {
      list.emplace();
      for (const std::string& w : Words(line1)) {
        auto s = StateOf(w);
        if (!s) {
          // One unknown word drops the whole list, so no flag is set from a line understood only
          // in part.
          list.reset();
          break;
        }
        list->push_back(*s);
      }
    }
  }
  if (!list) {
    Platform::Log::Info(kANRDetectorManagerArea, "wrong parse: " + line1 + " " + line2);
    return;
  }
  if (list->empty()) {
    Platform::Log::Info(kANRDetectorManagerArea, "everything is ok. All tracking states are empty");
    return;
  }
  auto has = [&](TrackingState s) { return std::find(list->begin(), list->end(), s) != list->end(); };
  if (has(TrackingState::INITIALISING_ADS)) {
    adsInitialisationDisabled_ = true;
    SendSegment("INITIALISING_ADS");
    Platform::Log::Info(kANRDetectorManagerArea, " anr INITIALISING_ADS parse result: " + line1 + " " + line2);
  }
  if (has(TrackingState::INTERSTITIAL)) {
    interstitialDisabled_ = true;
    SendSegment("INTERSTITIAL");
    Platform::Log::Info(kANRDetectorManagerArea, " anr INTERSTITIAL parse result: " + line1 + " " + line2);
  }
  // Acted on: the names leave the marker, so the next run tries again.
  std::lock_guard lock(mutex_);
  SaveLine("");
}

void ANRDetectorManager::SaveLine(const std::string& line1) {
  const auto path = MarkerPath();
  if (path.empty()) return;
  // The time is renewed when a name is taken out too, so the age seen by Check runs from the last
  // write. An empty line1 still gives two lines, which Check needs to tell a finished run from a
  // corrupt file.
  const std::string text = line1 + "\n" + FormatUtc(NowSeconds()) + "\n";
  if (!Platform::WriteFileAtomic(path, text))
    Platform::Log::Warning(kANRDetectorManagerArea, "the hang marker could not be written");
}

void ANRDetectorManager::Save(TrackingState state, bool add) {
  auto lines = ReadLines();
  std::vector<std::string> words = lines.empty() ? std::vector<std::string>{} : Words(lines[0]);
  const std::string name = TrackingStateName(state);
  auto it = std::find(words.begin(), words.end(), name);
  // A name already present is not added twice, and removing an absent one renews only the time.
  if (add && it == words.end()) words.push_back(name);
  if (!add && it != words.end()) words.erase(it);
  SaveLine(Join(words));
}

void ANRDetectorManager::SetTrackingState(TrackingState state, bool isStart) {
  if (state == TrackingState::UNTRACKED || state == TrackingState::REWARDED) return;
  std::lock_guard lock(mutex_);
  lastAdded_ = isStart ? state : TrackingState::UNTRACKED;
  Save(state, isStart);
}

void ANRDetectorManager::OnPause(bool paused) {
  std::lock_guard lock(mutex_);
  if (paused && lastAdded_ != TrackingState::UNTRACKED) {
    addBack_ = lastAdded_;
    Save(lastAdded_, false);
  } else if (!paused && addBack_ != TrackingState::UNTRACKED) {
    Save(addBack_, true);
    // Forgotten once put back, so a second resume with no pause between writes nothing.
    addBack_ = TrackingState::UNTRACKED;
  }
}

void ANRDetectorManager::ClearTrackingState() {
  std::lock_guard lock(mutex_);
  // With the error code a failed removal does not throw.
  std::error_code ec;
  if (!MarkerPath().empty()) std::filesystem::remove(MarkerPath(), ec);
}

}  // namespace Corvanta::Ads
