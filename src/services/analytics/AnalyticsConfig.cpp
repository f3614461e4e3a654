/*
 * Turns the analytics table into per-service event configs and applies a field map to an event's
 * parameters. The parser first collects service ids from the column names, then walks the rows: a
 * row with an event name opens configs, and rows below it add fields. HAEventHandler resolves each
 * field's spec and passes the value through ValidateValue, so a refused value is logged and
 * dropped while the other fields go on.
 */
#include "services/analytics/AnalyticsConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/CsvReader.h"
#include "platform/engine/Log.h"

namespace Corvanta::Analytics {
namespace {

using Corvanta::Core::Utils::CsvReader;
using Corvanta::Core::Utils::CsvRow;
using Corvanta::Core::Utils::CsvValue;

// A cell as text: a number in its shortest invariant form (007 reads 7, 1.50 reads 1.5); a missing
// cell is empty.
std::string CellText(const CsvRow& row, const std::string& column) {
  const auto it = row.find(column);
  if (it == row.end()) return {};
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  if (const auto* i = std::get_if<int32_t>(&it->second)) return std::to_string(*i);
  // to_chars ignores the locale and writes no terminating zero, so the length comes from r.ptr.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(it->second));
  return std::string(buffer, r.ptr);
}

// A text cell that is not empty; a number or a missing cell counts as empty.
std::string TextCell(const CsvRow& row, const std::string& column) {
  const auto it = row.find(column);
  if (it == row.end()) return {};
  const auto* s = std::get_if<std::string>(&it->second);
  return s ? *s : std::string();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

const char* TypeName(const AnalyticsValue& v) {
  if (std::holds_alternative<AnalyticsJson>(v)) return "Json";
  if (std::holds_alternative<std::vector<AnalyticsRecord>>(v)) return "List";
  if (std::holds_alternative<std::vector<SessionLocationInfo>>(v)) return "List";
  return "Value";
}

}  // namespace

// Overwrites in place, so a repeated field keeps its first position and takes the last spec.
void HalvernAnalyticsEventConfig::SetField(const std::string& field, const std::string& spec) {
  for (auto& [f, s] : fields)
    if (f == field) {
      s = spec;
      return;
    }
  fields.emplace_back(field, spec);
}

void HalvernAnalyticsCsvParser::Parse(std::string_view csv, HalvernAnalyticsConfig& config, bool append) {
  // Cleared before the table is read, so an empty table without `append` leaves an empty config.
  if (!append) config.map.clear();
  const std::vector<CsvRow> rows = CsvReader::Read(csv);
  if (rows.empty()) return;
  static const std::string kName = "_name";
  // The services are the table's "<id>_name" columns; a short row lacks its last cells, so every
  // row is looked at, not only the first.
  for (const CsvRow& row : rows)
    for (const auto& [key, value] : row) {
      // A column svc_name gives the id svc. The column eventName does not contain "_name", so it
      // is not taken for a service. try_emplace keeps what an earlier table stored.
      if (key.find(kName) == std::string::npos) continue;
      std::string id = key;
      for (size_t at; (at = id.find(kName)) != std::string::npos;) id.erase(at, kName.size());
      config.map.try_emplace(id);
    }
  // Both carry over from row to row: a blank eventType or eventName means the one above, which
  // lets an event spread its fields over several rows.
  std::string category, event;
  for (const CsvRow& row : rows) {
    if (std::string type = TextCell(row, "eventType"); !type.empty()) category = type;
    if (std::string name = TextCell(row, "eventName"); !name.empty()) {
      event = name;
      for (auto& [id, adapter] : config.map) {
        const std::string cell = CellText(row, id + "_name");
        if (cell.empty()) continue;
        HalvernAnalyticsEventConfig c;
        // A lone ">" takes over the event's own name. Other text is kept as written, since the
        // trimming serves only this comparison.
        c.name = Trim(cell) == ">" ? event : cell;
        c.category = category;
        // Replaces the whole entry, old fields included, so it has to come before this row's own
        // field is added below.
        adapter.eventConfigs[event] = std::move(c);
      }
    }
    if (event.empty()) continue;
    for (auto& [id, adapter] : config.map) {
      auto it = adapter.eventConfigs.find(event);
      if (it == adapter.eventConfigs.end()) continue;
      const std::string field = CellText(row, id + "_fields");
      if (field.empty()) continue;
      const std::string spec = CellText(row, id + "_values");
      // A blank value cell stores the field's own name as the spec, so the field level reads the
      // parameter level.
      it->second.SetField(field, spec.empty() ? field : spec);
    }
  }
}

bool HACategoryFilter::CheckIgnore(const std::string& category) const {
  return std::find(ignoreCategories_.begin(), ignoreCategories_.end(), category) != ignoreCategories_.end();
}

AnalyticsValue HAEventHandler::Literal(std::string_view text) {
  const std::string_view t = Trim(text);
  if (!t.empty()) {
    double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    // The whole text must be a finite number: 5 gives the real 5.0, while 12abc, nan and inf stay
    // text.
    if (r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(d)) return d;
    std::string lower(t);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") return true;
    if (lower == "false") return false;
  }
  // Text keeps its surrounding blanks; the trimmed view serves only the tests above.
  return std::string(text);
}

// Adds to `result` without clearing it. A field whose source is missing is left out, not set to
// null.
void HAEventHandler::FilterParams(const HAEventParameters& source, HAEventParameters& result) const {
  for (const auto& [field, spec] : fieldsMap) {
    if (spec.empty()) {
      if (const AnalyticsValue* v = source.Find(field)) AddValue(result, field, *v);
      continue;
    }
    if (spec.front() == '-') {
      // Only the first minus is removed, so "--5" gives -5 and "-5" gives 5.
      AddValue(result, field, Literal(std::string_view(spec).substr(1)));
      continue;
    }
    // A path through nested maps: the first key in the event's own map, each further one in the
    // map found so far.
    const size_t dot = spec.find('.');
    const std::string first = spec.substr(0, dot);
    const AnalyticsValue* v = source.Find(first);
    if (!v) continue;
    if (dot == std::string::npos) {
      AddValue(result, field, *v);
      continue;
    }
    const auto* json = std::get_if<AnalyticsJson>(v);
    if (!json || !json->value) continue;
    const nlohmann::ordered_json* at = json->value.get();
    bool resolved = true;
    // For user.stats.level, `first` is user; the loop starts at 5, reads stats up to the dot at
    // 10, goes on from 11 and reads level, where the lack of a further dot ends it.
    for (size_t start = dot + 1; resolved;) {
      const size_t next = spec.find('.', start);
      const std::string key = spec.substr(start, next == std::string::npos ? std::string::npos : next - start);
      // Tested before the lookup because [] on a const object must not be given a missing key.
      if (!at->is_object() || !at->contains(key)) {
        resolved = false;
        break;
      }
      at = &(*at)[key];
      if (next == std::string::npos) break;
      start = next + 1;
    }
    if (!resolved) continue;
    // Plain leaves are unwrapped, so allowObjects concerns only objects and arrays here. Integers
    // are tested before is_number, which is true for them too and would turn them into reals.
    if (at->is_string())
      AddValue(result, field, at->get<std::string>());
    else if (at->is_boolean())
      AddValue(result, field, at->get<bool>());
    else if (at->is_number_integer())
      AddValue(result, field, at->get<int64_t>());
    else if (at->is_number())
      AddValue(result, field, at->get<double>());
    else if (at->is_null())
      AddValue(result, field, nullptr);
    else
      AddValue(result, field, AnalyticsJson::Of(*at));
  }
}

bool HAEventHandler::ValidateValue(const std::string& field, const AnalyticsValue& value) const {
  // Lists of records and of session locations count as objects, just like JSON.
  const bool object = std::holds_alternative<AnalyticsJson>(value) ||
                      std::holds_alternative<std::vector<AnalyticsRecord>>(value) ||
                      std::holds_alternative<std::vector<SessionLocationInfo>>(value);
  if (object && !allowObjects) {
    Platform::Log::Warning("AN:", "[" + service + "] field <" + field + "> received restricted value type: " + TypeName(value));
    return false;
  }
  if (std::holds_alternative<std::nullptr_t>(value) && !allowNullValue) {
    Platform::Log::Warning("AN:", "[" + service + "] field <" + field + "> received restricted value type: Null");
    return false;
  }
  if (const auto* s = std::get_if<std::string>(&value); s && s->empty() && !allowEmptyStringValue) {
    Platform::Log::Warning("AN:", "[" + service + "] field <" + field + "> received restricted value type: empty string");
    return false;
  }
  return true;
}

void HAEventHandler::AddValue(HAEventParameters& target, const std::string& field, const AnalyticsValue& value) const {
  if (ValidateValue(field, value)) target.Set(field, value);
}

}  // namespace Corvanta::Analytics
