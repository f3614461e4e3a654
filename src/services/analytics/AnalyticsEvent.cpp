/*
 * Holds event parameters as an ordered list of key and value pairs and turns them into JSON, plain
 * text or copies for adapters. WriteJson is the central step: ToJson calls it for the pairs of a
 * map, and Stringify falls back on it for values that have no text form of their own. Set, Find
 * and Extract search the list from the front, so keys stay unique and keep the order in which they
 * were first stored. CopyParameters starts from a copy of the caller's map, which itself stays
 * unchanged.
 */
#include "services/analytics/AnalyticsEvent.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Corvanta::Analytics {
namespace {

using Json = nlohmann::ordered_json;

// Merges several lambdas into one visitor. The using line puts their call operators into one
// overload set, so std::visit picks by exact type and a bool does not end up in the integer
// branch.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

AnalyticsJson AnalyticsJson::Of(nlohmann::ordered_json value) {
  return AnalyticsJson{std::make_shared<const nlohmann::ordered_json>(std::move(value))};
}

AnalyticsJson AnalyticsJson::List(const std::vector<std::string>& texts) {
  Json list = Json::array();
  for (const auto& t : texts) list.push_back(t);
  return Of(std::move(list));
}

// Two handles to the same document, or two null ones, are equal without a look at the content. One
// null against a document differs; otherwise the documents are compared in depth.
bool AnalyticsJson::operator==(const AnalyticsJson& other) const {
  if (value == other.value) return true;
  if (!value || !other.value) return false;
  return *value == *other.value;
}

void WriteJson(const AnalyticsValue& value, nlohmann::ordered_json& out) {
  std::visit(Overloaded{
                 [&](const std::string& v) { out = v; },
                 [&](int64_t v) { out = v; },
                 [&](double v) { out = v; },
                 [&](bool v) { out = v; },
                 [&](const std::vector<AnalyticsRecord>& v) {
                   // Starting from an array makes an empty list come out as [] and not as null.
                   out = Json::array();
                   for (const auto& r : v) out.push_back(Json{{"name", r.name}, {"version", r.version}, {"link", r.link}});
                 },
                 [&](const std::vector<SessionLocationInfo>& v) {
                   out = Json::array();
                   for (const auto& l : v)
                     out.push_back(Json{{"name", l.name}, {"duration", l.duration}, {"activeTime", l.activeTime}});
                 },
                 [&](const HAEnumValue& v) { out = v.value; },
                 [&](const AnalyticsJson& v) { out = v.value ? *v.value : Json(); },
                 [&](std::nullptr_t) { out = nullptr; },
             },
             value);
}

void HAEventParameters::Set(const std::string& key, AnalyticsValue value) {
  for (auto& [k, v] : entries_)
    if (k == key) {
      v = std::move(value);
      return;
    }
  entries_.emplace_back(key, std::move(value));
}

// The pointer leads into the entry list, so it holds only until a Set that adds a key, an Extract
// or a Clear.
const AnalyticsValue* HAEventParameters::Find(const std::string& key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

// Erasing shifts the later entries down and keeps their order. A stored null and an absent key
// give the same answer; Contains tells them apart beforehand.
AnalyticsValue HAEventParameters::Extract(const std::string& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->first == key) {
      AnalyticsValue v = std::move(it->second);
      entries_.erase(it);
      return v;
    }
  return nullptr;
}

void HAEventParameters::Remove(const std::vector<std::string>& keys) {
  for (const auto& key : keys) Extract(key);
}

nlohmann::ordered_json HAEventParameters::ToJson() const {
  // An event without parameters is written as {} because the object is made before the loop.
  Json out = Json::object();
  for (const auto& [k, v] : entries_) WriteJson(v, out[k]);
  return out;
}

AnalyticsValue HAValueFilter::Filter(AnalyticsValue value) {
  if (auto* e = std::get_if<HAEnumValue>(&value)) return AnalyticsValue(e->name);
  return value;
}

// Texts come back without quotes and null as an empty text. 0.5 gives "0.50", true gives "true",
// and an enumeration value that has not been through Filter gives its number.
std::string HAValueFilter::Stringify(const AnalyticsValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) {
    // Culture-free: always a point.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", *d);
    return buffer;
  }
  if (std::holds_alternative<std::nullptr_t>(value)) return {};
  Json j;
  WriteJson(value, j);
  // With the replace handler, invalid UTF-8 is substituted; the default handler would throw.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

HAEventParameters HalvernAnalyticsEvent::CopyParameters(const HAEventParameters* writeIn, const CopyHandler& copyHandler) const {
  HAEventParameters target = writeIn ? *writeIn : HAEventParameters();
  if (copyHandler) {
    // The handler sees the target with the caller's entries already in it, and the loop below is
    // skipped entirely.
    copyHandler(map_, target);
    return target;
  }
  for (const auto& [k, v] : map_) {
    // A key the target holds already keeps the event's value, and the clash is told, not thrown.
    if (target.Contains(k)) Platform::Log::Warning("AN:", "CopyParameters: the key " + k + " was in the target already");
    target.Set(k, v);
  }
  return target;
}

void HalvernAnalyticsEvent::ForEachParameter(
    const std::function<void(const std::string&, const AnalyticsValue&)>& handler) const {
  for (const auto& [k, v] : map_) handler(k, v);
}

const std::vector<std::string>& HAEventName::ALL() {
  // Built on the first call and kept for the whole run, so the reference stays valid. A new name
  // constant must be added here too.
  static const std::vector<std::string> all = {Purchase,      Progress,         ResourceGot,      ResourceSpent, Error,
                                               TutorialStart, TutorialComplete, LevelStart,       LevelEnd,      EarnCurrency,
                                               SpendCurrency, LevelUp,          ImpressionSuccess};
  return all;
}

// The second number is the place here but the stage in the short form. Amounts 50, place 0, coins
// 0 and stage 2 without the flag give just amount, type and stage.
GetCurrencyEvent::GetCurrencyEvent(int32_t amount, int32_t place, const std::string& type, bool triedToLeaveGame, int32_t coins,
                                   int32_t stage)
    : HACustomEvent("getTournamentCurrency") {
  AddParams("amount", AnalyticsValue(static_cast<int64_t>(amount)));
  AddParams("type", AnalyticsValue(type));
  if (place > 0) AddParams("place", AnalyticsValue(static_cast<int64_t>(place)));
  if (stage > 0) AddParams("stage", AnalyticsValue(static_cast<int64_t>(stage)));
  if (coins > 0) AddParams("coins", AnalyticsValue(static_cast<int64_t>(coins)));
  if (triedToLeaveGame) AddParams("triedToLeaveGame", AnalyticsValue(true));
}

GetCurrencyEvent::GetCurrencyEvent(int32_t amount, int32_t stage, const std::string& type)
    : HACustomEvent("getTournamentCurrency") {
  AddParams("amount", AnalyticsValue(static_cast<int64_t>(amount)));
  AddParams("type", AnalyticsValue(type));
  if (stage >= 1) AddParams("stage", AnalyticsValue(static_cast<int64_t>(stage)));
}

}  // namespace Corvanta::Analytics
