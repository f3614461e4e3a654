/*
 * Converts a summary between its JSON form and its struct, and checks addresses before they are
 * opened. FromJsonValue serves both server replies and the cached text that ToCacheJson writes, so
 * the field names on the two sides have to stay the same. Reading is lenient: a field of the wrong
 * kind keeps its default and does not spoil the rest. Only text that is not a JSON object makes
 * FromJson fail.
 */
#include "services/summary/LMSummary.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"

namespace Corvanta::Core::Summary {
namespace {
constexpr const char* kLMSummaryArea = "Summary";

void Dropped(const std::string& what) {
  Platform::Log::Warning(kLMSummaryArea, "the summary's " + what + " is not readable; it is left out");
}

void Text(const nlohmann::json& j, const char* name, std::string& out, const std::string& where) {
  auto it = j.find(name);
  // Missing and null are normal and leave the default without a warning; only a value of another
  // kind is logged.
  if (it == j.end() || it->is_null()) return;
  if (it->is_string()) {
    out = it->get<std::string>();
  } else {
    Dropped(where + name);
  }
}

SummaryActionData ReadData(const nlohmann::json& j) {
  SummaryActionData d;
  // Each JSON name is paired with a pointer to its member, so one loop fills all the text fields;
  // a new one needs a pair here and a line in ToCacheJson.
  for (auto [name, into] : {std::pair{"minVersion", &d.minVersion}, std::pair{"currentVersion", &d.currentVersion},
                            std::pair{"storeUrl", &d.storeUrl}, std::pair{"supportUrl", &d.supportUrl},
                            std::pair{"inviteUrl", &d.inviteUrl}, std::pair{"deleteAccountUrl", &d.deleteAccountUrl}})
    Text(j, name, *into, "action data's ");
  if (auto it = j.find("untilTimestamp"); it != j.end() && !it->is_null()) {
    // Whole numbers only: 5.0 is a floating-point value to the JSON library and is dropped.
    if (it->is_number_integer()) {
      d.untilTimestamp = it->get<int64_t>();
    } else {
      Dropped("untilTimestamp");
    }
  }
  return d;
}
}  // namespace

const SummaryAction* LMSummary::First(const std::string& name) const {
  // With several actions of one name the earliest wins. The pointer leads into the list and is
  // valid only until the actions change or the summary is replaced.
  for (const auto& a : actions)
    if (a.action == name) return &a;
  return nullptr;
}

bool LMSummary::FromJson(const std::string& text, LMSummary& out) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  // The output is left untouched on failure.
  if (j.is_discarded() || !j.is_object()) return false;
  out = FromJsonValue(j);
  return true;
}

LMSummary LMSummary::FromJsonValue(const nlohmann::json& j) {
  LMSummary s;
  if (!j.is_object()) return s;
  Text(j, "countryCode", s.countryCode, "");
  if (auto it = j.find("abTests"); it != j.end() && !it->is_null()) {
    if (!it->is_object()) {
      Dropped("abTests");
    } else {
      // Created even if each cohort below is dropped, so an empty map stays distinct from an
      // absent one.
      s.abTests.emplace();
      for (const auto& [name, value] : it->items()) {
        // The range is tested in 64 bits before narrowing to 32, so a large number cannot wrap
        // into a valid group: 4294967297 is refused instead of becoming 1.
        if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= kMaxCohortGroup) {
          (*s.abTests)[name] = value.get<int32_t>();
        } else {
          Dropped("cohort " + name);
        }
      }
    }
  }
  if (auto it = j.find("assetBundles"); it != j.end() && it->is_array()) s.assetBundles = *it;
  if (auto it = j.find("actions"); it != j.end() && it->is_array()) {
    for (const auto& a : *it) {
      if (!a.is_object() || !a.contains("action") || !a["action"].is_string()) continue;
      SummaryAction action;
      action.action = a["action"].get<std::string>();
      // Without a data object the action is still kept, only with no data.
      if (auto d = a.find("data"); d != a.end() && d->is_object()) action.data = ReadData(*d);
      s.actions.push_back(std::move(action));
    }
  }
  if (auto it = j.find("viralData"); it != j.end() && it->is_object()) {
    Text(*it, "referralKey", s.viralData.referralKey, "viralData's ");
    if (auto f = it->find("friendsAmount"); f != it->end() && !f->is_null()) {
      if (f->is_number_integer() && f->get<int64_t>() >= 0 && f->get<int64_t>() <= kMaxFriends) {
        s.viralData.friendsAmount = f->get<int32_t>();
      } else {
        Dropped("friendsAmount");
      }
    }
  }
  if (auto it = j.find("rewards"); it != j.end() && it->is_array()) s.rewards = *it;
  if (auto it = j.find("messages"); it != j.end() && it->is_array()) s.messages = *it;
  return s;
}

nlohmann::json LMSummary::ToCacheJson() const {
  nlohmann::json j = nlohmann::json::object();
  j["countryCode"] = countryCode;
  if (abTests) {
    j["abTests"] = nlohmann::json::object();
    for (const auto& [name, group] : *abTests) j["abTests"][name] = group;
  } else {
    // Null reads back as no cohort map at all, whereas an empty object reads back as an empty map.
    j["abTests"] = nullptr;
  }
  j["assetBundles"] = assetBundles;
  j["actions"] = nlohmann::json::array();
  for (const auto& a : actions) {
    nlohmann::json action{{"action", a.action}};
    if (a.data) {
      const auto& d = *a.data;
      action["data"] = {
          {"minVersion", d.minVersion},        {"currentVersion", d.currentVersion}, {"storeUrl", d.storeUrl},
          {"supportUrl", d.supportUrl},        {"inviteUrl", d.inviteUrl},           {"deleteAccountUrl", d.deleteAccountUrl},
          {"untilTimestamp", d.untilTimestamp}};
    } else {
      action["data"] = nullptr;
    }
    j["actions"].push_back(std::move(action));
  }
  j["viralData"] = {{"referralKey", viralData.referralKey}, {"friendsAmount", viralData.friendsAmount}};
  j["rewards"] = rewards;
  j["messages"] = messages;
  return j;
}

bool IsOpenableAddress(const std::string& url) {
  std::string lower;
  // Sixteen characters are enough, as the longest prefix below has twelve. Lowering them makes the
  // test ignore case.
  for (char c : url.substr(0, 16)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* prefix : {"https://", "market://", "itms-apps://"})
    if (lower.rfind(prefix, 0) == 0 && url.size() > std::char_traits<char>::length(prefix)) return true;
  return false;
}

}  // namespace Corvanta::Core::Summary
