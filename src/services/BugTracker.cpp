/*
 * Turns log lines into error records. Prepare hooks a listener into the log; OnLogMessage passes
 * errors and exceptions to Report and keeps the other lines in the short queue logs_, which Report
 * copies into each record before handing it to the base handler's Log. LogCustomMessage enters at
 * Report directly. The message and the queued lines go through Redact. A report does not empty the
 * queue, so two errors in a row carry the same lines.
 */
#include "services/BugTracker.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/StackTrace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogListeners.h"

namespace Corvanta::Core::Logs {
namespace {

constexpr std::string_view kOwnArea = "SystemLog:";

// Keys whose value is a secret or personal.
// The scheme words come first, so that "Authorization: Bearer x" loses x and not only "Bearer".
constexpr std::string_view kSecretKeys[] = {"bearer",  "basic ",   "access_token", "token",  "authorization", "userid",
                                            "user_id", "socialid", "password",     "secret", "receipt"};

// The cast keeps isspace defined for bytes above 127, which a signed char holds as negative
// numbers.
bool IsValueChar(char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != '"' && c != '\'' && c != '&' && c != ','; }

// Works byte by byte and keeps the length, so a position found in the lowered text is valid in the
// original too.
std::string BugTrackerLower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::string BugTracker::Redact(std::string_view text) {
  std::string out(text);
  // A value after a secret key: `token=abc`, `"token": "abc"`, `Bearer abc`.
  for (std::string_view key : kSecretKeys) {
    for (size_t at = 0;;) {
      // Lowered anew each round, because a replacement shifts everything after it.
      const std::string lower = BugTrackerLower(out);
      at = lower.find(key, at);
      if (at == std::string::npos) break;
      size_t v = at + key.size();
      while (v < out.size() && (out[v] == '"' || out[v] == '\'' || out[v] == ':' || out[v] == '=' || out[v] == ' ')) ++v;
      size_t end = v;
      while (end < out.size() && IsValueChar(out[end])) ++end;
      if (end > v) {
        out.replace(v, end - v, "<redacted>");
        // Resumes behind the 10 characters of the mark: token=abc&x=1 loses only abc, and the
        // search goes on at the &.
        at = v + 10;
      } else {
        // v lies past the key even when no value follows, so the loop still advances.
        at = v;
      }
    }
  }
  // Mail addresses.
  for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + 1)) {
    size_t start = at, end = at + 1;
    while (start > 0 && IsValueChar(out[start - 1]) && out[start - 1] != '=' && out[start - 1] != ':') --start;
    while (end < out.size() && IsValueChar(out[end])) ++end;
    // Needs text on both sides of the @ and a dot before the end, so x@y stays as it is.
    if (start < at && end > at + 1 && out.find('.', at) < end) {
      out.replace(start, end - start, "<redacted>");
      // The last character of the mark; the loop's at + 1 then continues just behind it.
      at = start + 9;
    }
  }
  // An address keeps its path, not its query.
  for (size_t at = out.find("://"); at != std::string::npos; at = out.find("://", at + 3)) {
    size_t end = at + 3;
    while (end < out.size() && !std::isspace(static_cast<unsigned char>(out[end])) && out[end] != '"') ++end;
    const size_t query = out.find('?', at);
    if (query != std::string::npos && query < end) out.replace(query + 1, end - query - 1, "<redacted>");
  }
  return out;
}

void BugTracker::Prepare() {
  logs_.clear();
  // A second Prepare keeps the first registration; otherwise each line would arrive twice.
  if (listener_ == 0)
    listener_ = Platform::AddLogListener([this](Platform::LogLevel level, std::string_view area, std::string_view message) {
      OnLogMessage(level, area, message);
    });
  BaseLogHandler::Prepare();
}

void BugTracker::OnDestroy() {
  // The listener captured this, so it must not outlive the object.
  if (listener_) Platform::RemoveLogListener(listener_);
  listener_ = 0;
  BaseLogHandler::OnDestroy();
}

void BugTracker::OnLogMessage(Platform::LogLevel level, std::string_view area, std::string_view message) {
  // Its own lines would report themselves.
  if (area == kOwnArea) return;
  std::string text = area.empty() ? std::string(message) : std::string(area) + " " + std::string(message);
  if (level == Platform::LogLevel::Error || level == Platform::LogLevel::Exception) {
    Report(text, Corvanta::Core::Utils::CurrentStackTrace(3), level == Platform::LogLevel::Error ? "error" : "critical");
    return;
  }
  const char* type = level == Platform::LogLevel::Warning ? "Warning" : "Log";
  // Redacted on entry, as Report copies the queue unchanged.
  logs_.push_back("[" + std::string(type) + "] " + Redact(text));
  while (logs_.size() > logsLimit) logs_.pop_front();
}

void BugTracker::LogCustomMessage(const std::string& level, const std::string& message, const std::string& stackTrace) {
  Report(message, stackTrace, level);
}

void BugTracker::Report(const std::string& message, const std::string& stackTrace, const std::string& level) {
  // Lines logged while no frame runs (the end of the run) have no worker to serialize them.
  if (!Platform::Engine::HasCurrent()) return;
  nlohmann::ordered_json info;
  info["message"] = Redact(message);
  info["stackTrace"] = stackTrace;
  info["level"] = level;
  info["lastLogs"] = std::vector<std::string>(logs_.begin(), logs_.end());
  Log(info);
}

}  // namespace Corvanta::Core::Logs
