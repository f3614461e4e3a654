#include "resources/AssetDecoder.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "resources/ObjectTemplate.h"

namespace Corvanta::Core::ResourceManagement {
namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::shared_ptr<Asset> MakeConfigAsset(const std::string& name, Json json, std::string& error) {
  auto type = json.find("$type");
  if (type == json.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
    error = "configuration " + name + " has no \"$type\"";
    return nullptr;
  }
  const std::string className = type->get<std::string>();
  if (auto config = MakeConfig(className)) {
    config->name = name;
    config->LoadFromJson(json);
    return config;
  }
  auto pending = std::make_shared<UnresolvedConfigAsset>();
  pending->name = name;
  pending->className = className;
  pending->json = std::make_shared<const Json>(std::move(json));
  return pending;
}

std::shared_ptr<Asset> MakeTemplate(const std::string& name, std::string_view contentType, Json json) {
  auto t = std::make_shared<ObjectTemplate>();
  t->name = name;
  t->assetType = std::string(contentType);
  t->builder = name;
  if (auto b = json.find("$template"); b != json.end() && b->is_string() && !b->get_ref<const std::string&>().empty())
    t->builder = b->get<std::string>();
  t->SetData(std::move(json));
  return t;
}

}  // namespace

void UnresolvedConfigAsset::WriteJson(Json& object) const { object = json ? *json : Json::object(); }

void UnresolvedConfigAsset::ReadJson(const Json& object, Tillbrook::Game::JsonReadReport&) {
  json = std::make_shared<const Json>(object);
}

std::shared_ptr<BaseConfigAsset> UnresolvedConfigAsset::Resolve() const {
  auto config = MakeConfig(className);
  if (!config) return nullptr;
  config->name = name;
  // Read from the kept text in place (a conditional of it and a temporary would copy it whole).
  if (json)
    config->LoadFromJson(*json);
  else
    config->LoadFromJson(Json::object());
  return config;
}

std::string AssetNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

std::shared_ptr<Asset> DecodeAsset(std::string_view path, std::string bytes, AssetKind kind, std::string_view contentType,
                                   std::string& error) {
  const std::string name = AssetNameOf(path);
  if (kind == AssetKind::Text) {
    auto t = std::make_shared<TextAsset>();
    t->name = name;
    t->text = std::move(bytes);
    return t;
  }
  const bool json = EndsWith(path, ".json");
  if (kind == AssetKind::Any && !json) {
    auto t = std::make_shared<TextAsset>();
    t->name = name;
    t->text = std::move(bytes);
    return t;
  }
  auto parsed = Platform::ParseJson(bytes);
  if (!parsed || !parsed->is_object()) {
    if (kind == AssetKind::Any) {
      auto t = std::make_shared<TextAsset>();
      t->name = name;
      t->text = std::move(bytes);
      return t;
    }
    error = std::string(path) + " is not a JSON object" + (parsed ? std::string() : ": " + parsed.error);
    return nullptr;
  }
  switch (kind) {
    case AssetKind::Config: return MakeConfigAsset(name, std::move(*parsed), error);
    case AssetKind::Template: return MakeTemplate(name, contentType, std::move(*parsed));
    default: break;
  }
  if (parsed->contains("$type")) return MakeConfigAsset(name, std::move(*parsed), error);
  if (parsed->contains("$template")) return MakeTemplate(name, contentType, std::move(*parsed));
  auto t = std::make_shared<TextAsset>();
  t->name = name;
  t->text = std::move(bytes);
  return t;
}

}  // namespace Corvanta::Core::ResourceManagement
