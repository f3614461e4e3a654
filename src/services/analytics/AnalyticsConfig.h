#pragma once
// The analytics table: for each service, which events it receives, under which name, in which
// category and with which fields. Read from the packaged comma-separated tables ("AnalyticsCSV");
// a later table replaces an earlier one's entry for the same service and event.
//
// A field's source spec: empty takes the parameter of the field's own name; "-X" is a literal (a
// real, else a boolean, else text); "a.b" is a path through nested maps of the parameters.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"

namespace Corvanta::Analytics {

struct HalvernAnalyticsEventConfig {
  std::string name;      // the service's own name for the event
  std::string category;  // the table's "eventType"
  // Field the service receives -> source spec, in table order.
  std::vector<std::pair<std::string, std::string>> fields;
  void SetField(const std::string& field, const std::string& spec);
};

struct HalvernAnalyticsAdapterConfig {
  // The event name features send -> its config.
  std::map<std::string, HalvernAnalyticsEventConfig> eventConfigs;
};

struct HalvernAnalyticsConfig {
  // Service id -> its share of the table.
  std::map<std::string, HalvernAnalyticsAdapterConfig> map;
};

class HalvernAnalyticsCsvParser {
 public:
  // Parses the table into `config` (emptied first unless `append`). A row shorter than the header
  // reads its missing cells as empty.
  static void Parse(std::string_view csv, HalvernAnalyticsConfig& config, bool append);
};

class HACategoryFilter {
 public:
  explicit HACategoryFilter(std::vector<std::string> ignoreCategories) : ignoreCategories_(std::move(ignoreCategories)) {}
  bool CheckIgnore(const std::string& category) const;

 private:
  std::vector<std::string> ignoreCategories_;
};

// One adapter's handling of one event: the service's name, its field map and its send method.
class HAEventHandler {
 public:
  using Call = std::function<void(const std::string& category, const std::string& name, const HAEventParameters& parameters)>;

  std::string name;
  std::vector<std::pair<std::string, std::string>> fieldsMap;
  Call call;
  bool allowObjects = false;
  std::string service;  // the adapter's name in log lines
  std::string category;
  bool allowNullValue = false;
  bool allowEmptyStringValue = false;

  // Fills `result` from the event's parameters through the field map.
  void FilterParams(const HAEventParameters& source, HAEventParameters& result) const;
  // The literal of a "-X" spec without its minus sign.
  static AnalyticsValue Literal(std::string_view text);

 private:
  void AddValue(HAEventParameters& target, const std::string& field, const AnalyticsValue& value) const;
  bool ValidateValue(const std::string& field, const AnalyticsValue& value) const;
};

}  // namespace Corvanta::Analytics
