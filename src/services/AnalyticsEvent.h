#pragma once
// Analytics events: a name and an ordered map of parameters. A later value under the same key
// replaces the earlier one in its place.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Corvanta::Analytics {

// A record of the bundle lists that some events carry.
struct AnalyticsRecord {
  std::string name;
  std::string version;
  std::string link;
  bool operator==(const AnalyticsRecord&) const = default;
};

// The time spent on one screen of a play session (the session events carry a list of them).
struct SessionLocationInfo {
  std::string name;
  int64_t duration = 0;    // ms
  int64_t activeTime = 0;  // ms
  bool operator==(const SessionLocationInfo&) const = default;
};

using AnalyticsValue =
    std::variant<std::string, int64_t, double, bool, std::vector<AnalyticsRecord>, std::vector<SessionLocationInfo>>;

class HalvernAnalyticsEvent {
 public:
  explicit HalvernAnalyticsEvent(std::string name) : name_(std::move(name)) {}
  virtual ~HalvernAnalyticsEvent() = default;

  const std::string& name() const { return name_; }

  void AddParams(const std::string& key, AnalyticsValue value);
  // Conveniences that keep integers integers and texts texts.
  void AddParams(const std::string& key, const char* value) { AddParams(key, AnalyticsValue(std::string(value))); }
  void AddParams(const std::string& key, int32_t value) { AddParams(key, AnalyticsValue(static_cast<int64_t>(value))); }

  const std::vector<std::pair<std::string, AnalyticsValue>>& map() const { return map_; }
  const AnalyticsValue* Find(const std::string& key) const;

 private:
  std::string name_;
  std::vector<std::pair<std::string, AnalyticsValue>> map_;
};

class HACustomEvent : public HalvernAnalyticsEvent {
 public:
  explicit HACustomEvent(std::string name) : HalvernAnalyticsEvent(std::move(name)) {}
};

}  // namespace Corvanta::Analytics
