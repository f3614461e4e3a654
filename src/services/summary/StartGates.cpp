/*
 * Holds a start back when the server's summary bans the player or asks for a newer version. Each
 * manager hands the decision to a static function that reads the summary and changes nothing, so
 * the verdict can be had without starting the module. Init acts on that verdict: an open gate
 * marks the module initialized and returns, a shut one sets holding_ and waits on the module's own
 * initialized flag. Version texts are compared through AppVersion, and a text without a readable
 * version keeps the update gate open.
 */
#include "services/summary/StartGates.h"

#include <charconv>

#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "platform/engine/Log.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Corvanta::Core::Summary {

std::optional<AppVersion> AppVersion::Find(const std::string& text) {
  const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (size_t start = 0; start < text.size(); ++start) {
    // A number is tried from its first digit, so a failed "123" is not tried again as "23". In
    // "v1.24.3-beta" the search starts at the 1 and gives the parts 1, 24 and 3.
    if (!digit(start) || (start > 0 && digit(start - 1))) continue;
    // The longest run of digit groups joined by dots from here.
    std::vector<std::pair<size_t, size_t>> groups;
    size_t i = start;
    for (;;) {
      const size_t from = i;
      while (digit(i)) ++i;
      groups.emplace_back(from, i);
      if (i < text.size() && text[i] == '.' && digit(i + 1)) {
        ++i;
        continue;
      }
      break;
    }
    // A lone number is passed over and the search goes on: "build 7 of 1.2" yields 1.2.
    if (groups.size() < 2) continue;
    // Five or more groups end the whole search; a later, shorter version in the same text is not
    // looked for.
    if (groups.size() > 4) return std::nullopt;
    AppVersion v;
    for (auto [from, to] : groups) {
      int32_t part = 0;
      auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, part);
      // A part too large for int32_t, such as 3000000000, makes the text unreadable instead of
      // being cut down.
      if (ec != std::errc() || end != text.data() + to) return std::nullopt;
      v.parts.push_back(part);
    }
    return v;
  }
  return std::nullopt;
}

bool operator<(const AppVersion& a, const AppVersion& b) {
  for (size_t i = 0; i < 4; ++i) {
    // Parts compare as numbers, so 1.9 is below 1.10. Since parts are never negative, -1 can stand
    // for a missing one.
    const int64_t x = i < a.parts.size() ? a.parts[i] : -1;
    const int64_t y = i < b.parts.size() ? b.parts[i] : -1;
    if (x != y) return x < y;
  }
  return false;
}

void BanManager::SetSummaryManager(BundlesSummaryManager* summary) { summary_ = Platform::SceneObject::HandleOf(summary); }

std::vector<Corvanta::Core::Structure::IAppModule*> BanManager::dependencies() const { return {summary_.get()}; }

bool BanManager::IsBanned(const BundlesSummaryManager* summary, int64_t nowMs) {
  if (!summary) return false;
  const SummaryAction* ban = summary->Summary().Ban();
  if (!ban || !ban->data) return false;
  const int64_t until = ban->data->untilTimestamp;
  // A negative time bans without end and 0 means no ban. Otherwise the ban lifts at the exact
  // millisecond: with 5000, a clock of 4999 is banned and 5000 is not.
  return until < 0 || (until != 0 && nowMs < until);
}

Platform::Routine BanManager::Init() {
  if (!IsBanned(summary_.get(), Tillbrook::Game::TimeManager::Now())) {
    SetIsInitialized(true);
    co_return;
  }
  // The player is shown nothing: the start simply never finishes. A start that ended unready would
  // be a failed start-up, which the game reports.
  Platform::Log::Warning("Summary", "this installation is banned: the start goes no further");
  holding_ = true;
  auto never = [this] { return IsInitialized(); };
  co_await Platform::Until{never};
}

void ForceUpdateManager::SetSummaryManager(BundlesSummaryManager* summary) {
  summary_ = Platform::SceneObject::HandleOf(summary);
}

std::vector<Corvanta::Core::Structure::IAppModule*> ForceUpdateManager::dependencies() const {
  std::vector<Corvanta::Core::Structure::IAppModule*> out{summary_.get()};
  out.insert(out.end(), extra_.begin(), extra_.end());
  return out;
}

std::optional<std::string> ForceUpdateManager::UpdateRequired(const BundlesSummaryManager* summary,
                                                              const std::string& appVersion) {
  if (!summary) return std::nullopt;
  const SummaryAction* versions = summary->Summary().ClientVersion();
  if (!versions || !versions->data) return std::nullopt;
  const auto installed = AppVersion::Find(appVersion);
  const auto minimum = AppVersion::Find(versions->data->minVersion);
  // Equal versions pass, since only a strictly lower installed version needs the update.
  if (!installed || !minimum || !(*installed < *minimum)) return std::nullopt;
  return versions->data->storeUrl;
}

Platform::Routine ForceUpdateManager::Init() {
  const auto storeUrl = UpdateRequired(summary_.get(), Corvanta::Core::Build::GameConfig::buildConfig().version);
  if (!storeUrl) {
    SetIsInitialized(true);
    co_return;
  }
  Platform::Log::Warning("Summary", "this version is below the lowest the server accepts: the update dialog holds the start");
  // The dialog's buttons open the address only when it is one the game may open.
  if (shower_) shower_(IsOpenableAddress(*storeUrl) ? *storeUrl : std::string());
  holding_ = true;
  auto never = [this] { return IsInitialized(); };
  co_await Platform::Until{never};
}

}  // namespace Corvanta::Core::Summary
