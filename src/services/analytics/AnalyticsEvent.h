#pragma once
// Analytics events: a name and an ordered map of parameters. A later value under the same key
// replaces the earlier one in its place.
//
// A value is a text, an integer, a real, a flag, a value of an enumeration (its number and its
// name: the server's record writes the number, the indexer stores the name), a JSON value (a list
// or a map that a feature builds; it is embedded as it stands, never as text), a list of records,
// or null.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

// A value of an enumeration: its number and its name.
struct HAEnumValue {
  int32_t value = 0;
  std::string name;
  bool operator==(const HAEnumValue&) const = default;
};

// A JSON value (a list or a map), shared and never changed once made.
struct AnalyticsJson {
  std::shared_ptr<const nlohmann::ordered_json> value;
  static AnalyticsJson Of(nlohmann::ordered_json value);
  // A list of texts.
  static AnalyticsJson List(const std::vector<std::string>& texts);
  bool operator==(const AnalyticsJson& other) const;
};

using AnalyticsValue = std::variant<std::string, int64_t, double, bool, std::vector<AnalyticsRecord>,
                                    std::vector<SessionLocationInfo>, HAEnumValue, AnalyticsJson, std::nullptr_t>;

// The value as JSON, as the server's record writes it (an enumeration value as its number).
void WriteJson(const AnalyticsValue& value, nlohmann::ordered_json& out);

// The parameters of an event, and the filtered map that adapters receive.
class HAEventParameters {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  HAEventParameters() = default;

  // Stores the value under the key, replacing an earlier one in its place.
  void Set(const std::string& key, AnalyticsValue value);
  const AnalyticsValue* Find(const std::string& key) const;
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  // Removes the key and answers its value; null when absent.
  AnalyticsValue Extract(const std::string& key);
  // Removes the key and answers the value when it is a T, else T's default (the key goes either way).
  template <class T>
  T Extract(const std::string& key) {
    AnalyticsValue v = Extract(key);
    if (auto* t = std::get_if<T>(&v)) return std::move(*t);
    return T{};
  }
  void Remove(const std::vector<std::string>& keys);
  void Clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& front() const { return entries_.front(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const HAEventParameters&) const = default;

  // The map as one JSON object.
  nlohmann::ordered_json ToJson() const;

 private:
  std::vector<Entry> entries_;
};

// The shared value filter of the indexer: an enumeration value becomes its name; the rest passes.
class HAValueFilter {
 public:
  static AnalyticsValue Filter(AnalyticsValue value);
  // Text for services that take only text: integers in decimals, reals as "0.00", the rest as JSON.
  static std::string Stringify(const AnalyticsValue& value);
};

class HalvernAnalyticsEvent {
 public:
  virtual ~HalvernAnalyticsEvent() = default;

  virtual const std::string& name() const = 0;

  // Stores the value as it stands.
  void AddParams(const std::string& key, AnalyticsValue value) { map_.Set(key, std::move(value)); }
  // Conveniences that keep integers integers and texts texts.
  void AddParams(const std::string& key, const char* value) { AddParams(key, AnalyticsValue(std::string(value))); }
  void AddParams(const std::string& key, int32_t value) { AddParams(key, AnalyticsValue(static_cast<int64_t>(value))); }
  // The indexer's store: through the value filter (an enumeration value becomes its name).
  void Set(const std::string& key, AnalyticsValue value) { map_.Set(key, HAValueFilter::Filter(std::move(value))); }

  const HAEventParameters& map() const { return map_; }
  const AnalyticsValue* Find(const std::string& key) const { return map_.Find(key); }

  // Copies the parameters into `writeIn` (a new map when null) and answers it. With a handler, the
  // handler does all the copying (an adapter's field filter); without one every pair is added.
  using CopyHandler = std::function<void(const HAEventParameters& source, HAEventParameters& target)>;
  HAEventParameters CopyParameters(const HAEventParameters* writeIn = nullptr, const CopyHandler& copyHandler = {}) const;
  void ForEachParameter(const std::function<void(const std::string&, const AnalyticsValue&)>& handler) const;

 protected:
  HAEventParameters map_;
};

class HACustomEvent : public HalvernAnalyticsEvent {
 public:
  explicit HACustomEvent(std::string name) : name_(std::move(name)) {}
  const std::string& name() const override { return name_; }

 private:
  std::string name_;
};

// The standard event names.
struct HAEventName {
  static constexpr const char* Purchase = "purchase";
  static constexpr const char* Progress = "progress";
  static constexpr const char* ResourceGot = "resourceGot";
  static constexpr const char* ResourceSpent = "resourceSpent";
  static constexpr const char* Error = "error";
  static constexpr const char* TutorialStart = "tutorialStart";
  static constexpr const char* TutorialComplete = "tutorialCompletion";
  static constexpr const char* LevelStart = "levelStart";
  static constexpr const char* LevelEnd = "levelEnd";
  static constexpr const char* EarnCurrency = "earnCurrency";
  static constexpr const char* SpendCurrency = "spendCurrency";
  static constexpr const char* LevelUp = "levelUp";
  static constexpr const char* ImpressionSuccess = "impressionSuccess";
  static const std::vector<std::string>& ALL();
};

// The frame rate reported with every scene change and once a period.
class SystemLogEvent : public HACustomEvent {
 public:
  explicit SystemLogEvent(float fps) : HACustomEvent("systemLog") { AddParams("fps", AnalyticsValue(static_cast<double>(fps))); }
};

// A stage of a live-ops event completed. The short form names the stage and the event's type; the
// long form adds the place, the goal ("target") and the levels won ("levelAmount").
class StageCompleteEvent : public HACustomEvent {
 public:
  StageCompleteEvent(int32_t stage, const std::string& type) : HACustomEvent("stageComplete") {
    AddParams("stage", stage);
    AddParams("type", AnalyticsValue(type));
  }
  StageCompleteEvent(int32_t stage, const std::string& type, int32_t place, int32_t target, int32_t levelAmount)
      : StageCompleteEvent(stage, type) {
    AddParams("place", place);
    AddParams("target", target);
    AddParams("levelAmount", levelAmount);
  }
};

// The invite button of the invite event was tapped.
class TapInviteButtonEvent : public HACustomEvent {
 public:
  TapInviteButtonEvent() : HACustomEvent("inviteButton") {}
};

// The app rater's emotion the player picked, by its name ("NONE", "SAD", "UPSET", "FINE", "GREAT").
class PickedEmotionEvent : public HACustomEvent {
 public:
  explicit PickedEmotionEvent(const std::string& emotion) : HACustomEvent("pickedEmotion") {
    AddParams("emotion", AnalyticsValue(emotion));
  }
};

// The feedback the player wrote in the app rater, with the emotion picked before it.
class FeedbackEvent : public HACustomEvent {
 public:
  FeedbackEvent(const std::string& message, const std::string& emotion) : HACustomEvent("feedback") {
    AddParams("message", AnalyticsValue(message));
    AddParams("emotion", AnalyticsValue(emotion));
  }
};

// The app rater sends the player to the store page.
class GoToStorePageEvent : public HACustomEvent {
 public:
  GoToStorePageEvent() : HACustomEvent("goToStorePage") {}
};

// A gain (positive amount) or a spending (negative) of an event's currency. The full form sends
// "place", "stage" and "coins" only above 0 and "triedToLeaveGame" only when set; the short form
// (amount, stage, type) sends "stage" only from 1.
class GetCurrencyEvent : public HACustomEvent {
 public:
  GetCurrencyEvent(int32_t amount, int32_t place, const std::string& type, bool triedToLeaveGame, int32_t coins, int32_t stage);
  GetCurrencyEvent(int32_t amount, int32_t stage, const std::string& type);
};

}  // namespace Corvanta::Analytics
