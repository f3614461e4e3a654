/*
 * Keeps a process-wide table from class name to maker function and implements the shared load,
 * overwrite and save paths of configuration assets. Loading from a JSON object and from a tape
 * meet in one template: members are read over the values already present, read problems are
 * logged, then Validate runs. An overwrite goes the same way after a clearing hook. Saving
 * collects the fields through WriteJson and puts the class name in front.
 */
#include "resources/BaseConfigAsset.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/codec/Json.h"
#include "platform/codec/JsonReader.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Corvanta::Core::ResourceManagement {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<BaseConfigAsset> (*)()> makers;
};

// Built on the first call, so a registration made during static initialisation works whatever the
// order of the source files.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

void ReportRead(const BaseConfigAsset& config, const Tillbrook::Game::JsonReadReport& report) {
  if (report.Clean()) return;
  Platform::Log::Warning("Resources::", std::string(config.ClassName()) + " " + config.name +
                                            ": members of the wrong kind keep their defaults: " + report.problems);
}

}  // namespace

void RegisterConfigFactory(const char* className, std::shared_ptr<BaseConfigAsset> (*make)()) {
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // A second registration under the same name replaces the first.
  r.makers[className] = make;
}

std::shared_ptr<BaseConfigAsset> MakeConfig(const std::string& className) {
  auto& r = TheRegistry();
  std::shared_ptr<BaseConfigAsset> (*make)() = nullptr;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.makers.find(className);
    if (it != r.makers.end()) make = it->second;
  }
  // The maker runs after the lock is released: the mutex is not recursive, so a constructor that
  // came back to this registry would otherwise deadlock.
  return make ? make() : nullptr;
}

bool IsConfigClassKnown(const std::string& className) {
  auto& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.makers.count(className) != 0;
}

void BaseConfigAsset::ReadTape(const Platform::JsonTapeValue& object, Tillbrook::Game::JsonReadReport& report) {
  ReadJson(object.ToJson(), report);
}

namespace {

// Reads either form of a stored asset over the defaults, then validates.
template <class J>
bool LoadStored(BaseConfigAsset& config, const J& object) {
  // Checked before anything is read, so a refused value leaves the asset untouched. Members of the
  // wrong kind do not make the result false.
  if (!object.is_object()) return false;
  Tillbrook::Game::JsonReadReport report;
  if constexpr (std::is_same_v<J, Json>)
    config.ReadJson(object, report);
  else
    config.ReadTape(object, report);
  ReportRead(config, report);
  config.Validate();
  return true;
}

}  // namespace

bool BaseConfigAsset::LoadFromJson(const Json& object) { return LoadStored(*this, object); }

bool BaseConfigAsset::LoadFromTape(const Platform::JsonTapeValue& object) { return LoadStored(*this, object); }

bool BaseConfigAsset::OverwriteFromJson(std::string_view text) {
  auto json = Platform::ParseJson(text);
  if (!json || !json->is_object()) {
    Platform::Log::Warning("Resources::", std::string(ClassName()) + ": the overwrite is not a JSON object; nothing changed");
    return false;
  }
  return OverwriteFromJsonObject(*json);
}

bool BaseConfigAsset::OverwriteFromJsonObject(const Json& object) {
  if (!object.is_object()) return false;
  // Has to follow the object check, or a refused overwrite would already have cleared values.
  ClearBeforeJsonOverwrite();
  return LoadFromJson(object);
}

std::string BaseConfigAsset::ToJsonText() const {
  Json fields = Json::object();
  WriteJson(fields);
  Json out = Json::object();
  out["$type"] = ClassName();
  // Fields are gathered separately and copied in after "$type", because ordered_json keeps
  // insertion order.
  for (auto& [k, v] : fields.items()) out[k] = v;
  auto text = Platform::DumpJson(out);
  return text ? *text : std::string("{}");
}

void DummyConfigAsset::WriteJson(Json& object) const {
  if (!object.is_object()) object = Json::object();
  object["_assetType"] = assetType_;
}

void DummyConfigAsset::ReadJson(const Json& object, Tillbrook::Game::JsonReadReport& report) {
  // An absent member passes silently; one that is present but unreadable is noted.
  if (!Platform::ReadField(object, "_assetType", assetType_) && object.contains("_assetType"))
    report.Note("_assetType", "not a string");
}

}  // namespace Corvanta::Core::ResourceManagement
