/*
 * Sorts the bytes of an entry into text, configuration or template. DecodeAsset tries the quick
 * tape reader first, except for template requests, and falls back to the general parser; both ways
 * end in the same kinds of asset. A configuration whose class is not registered yet becomes an
 * UnresolvedConfigAsset, which keeps its tape or its JSON object until Resolve can build the real
 * one.
 */
#include "resources/AssetDecoder.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "resources/ObjectTemplate.h"

namespace Corvanta::Core::ResourceManagement {
namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string NoTypeError(const std::string& name) { return "configuration " + name + " has no \"$type\""; }

std::shared_ptr<Asset> MakeConfigAsset(const std::string& name, Json json, std::string& error) {
  auto type = json.find("$type");
  // A "$type" that is missing, not a string or empty is an error; a well-formed but unknown class
  // name is not, and leads to the pending asset below.
  if (type == json.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
    error = NoTypeError(name);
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

// The same from the tape of the text, which builds no tree of it.
std::shared_ptr<Asset> MakeConfigAsset(const std::string& name, std::shared_ptr<const ConfigText> text, std::string& error) {
  const auto root = text->tape.Root();
  const auto type = root.Find("$type");
  if (!type || !type->is_string() || type->StringEquals("")) {
    error = NoTypeError(name);
    return nullptr;
  }
  std::string className = type->String();
  if (auto config = MakeConfig(className)) {
    config->name = name;
    config->LoadFromTape(root);
    return config;
  }
  auto pending = std::make_shared<UnresolvedConfigAsset>();
  pending->name = name;
  pending->className = std::move(className);
  // Shares ownership of bytes and tape together, because the tape is only readable while its bytes
  // live.
  pending->text = std::move(text);
  return pending;
}

std::shared_ptr<Asset> MakeText(const std::string& name, std::string bytes) {
  auto t = std::make_shared<TextAsset>();
  t->name = name;
  t->text = std::move(bytes);
  return t;
}

std::shared_ptr<Asset> MakeTemplate(const std::string& name, std::string_view contentType, Json json) {
  auto t = std::make_shared<ObjectTemplate>();
  t->name = name;
  t->assetType = std::string(contentType);
  // The file name serves as the builder's name unless "$template" holds a non-empty string.
  t->builder = name;
  if (auto b = json.find("$template"); b != json.end() && b->is_string() && !b->get_ref<const std::string&>().empty())
    t->builder = b->get<std::string>();
  t->SetData(std::move(json));
  return t;
}

}  // namespace

// The JSON object takes precedence over the tape, in the same order as in Resolve.
void UnresolvedConfigAsset::WriteJson(Json& object) const {
  if (json)
    object = *json;
  else if (text)
    object = text->tape.Root().ToJson();
  else
    object = Json::object();
}

void UnresolvedConfigAsset::ReadJson(const Json& object, Tillbrook::Game::JsonReadReport&) {
  json = std::make_shared<const Json>(object);
  // The old text no longer matches the object just read, so it is dropped.
  text.reset();
}

// Each successful call makes a new configuration; the pending asset keeps its source and can be
// resolved again.
std::shared_ptr<BaseConfigAsset> UnresolvedConfigAsset::Resolve() const {
  auto config = MakeConfig(className);
  if (!config) return nullptr;
  config->name = name;
  // Read from the kept text in place (a conditional of it and a temporary would copy it whole).
  if (json)
    config->LoadFromJson(*json);
  else if (text)
    config->LoadFromTape(text->tape.Root());
  else
    config->LoadFromJson(Json::object());
  return config;
}

std::string AssetNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  // Only the last extension is cut, so "a/b.tar.json" gives "b.tar". A name whose only dot comes
  // first, such as ".json", stays whole.
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

std::shared_ptr<Asset> DecodeAsset(std::string_view path, std::string bytes, AssetKind kind, std::string_view contentType,
                                   std::string& error) {
  const std::string name = AssetNameOf(path);
  if (kind == AssetKind::Text) {
    return MakeText(name, std::move(bytes));
  }
  const bool json = EndsWith(path, ".json");
  // Without a ".json" ending, an undecided request is never parsed.
  if (kind == AssetKind::Any && !json) return MakeText(name, std::move(bytes));
  if (kind != AssetKind::Template) {
    // A configuration is read from the tape of its text; a text the quick reader leaves (or one
    // that is not an object) takes the general parser's way below, which words its errors.
    auto text = std::make_shared<ConfigText>();
    // The bytes must be in their final place before the tape is read, since the tape points into
    // them.
    text->bytes = std::move(bytes);
    if (text->tape.Read(text->bytes) && text->tape.Root().is_object()) {
      const auto root = text->tape.Root();
      // For an undecided request "$type" wins over "$template". Its mere presence decides, so an
      // empty or non-string "$type" ends in an error and not in a text asset.
      if (kind == AssetKind::Config || root.Find("$type")) return MakeConfigAsset(name, std::move(text), error);
      if (root.Find("$template")) return MakeTemplate(name, contentType, root.ToJson());
      return MakeText(name, std::move(text->bytes));
    }
    // Takes the bytes back for the general parser; the tape must not be used after this.
    bytes = std::move(text->bytes);
  }
  auto parsed = Platform::ParseJson(bytes);
  if (!parsed || !parsed->is_object()) {
    // Broken JSON or a non-object is still usable as text when no kind was asked for; a request
    // for a configuration or template fails with the error.
    if (kind == AssetKind::Any) return MakeText(name, std::move(bytes));
    error = std::string(path) + " is not a JSON object" + (parsed ? std::string() : ": " + parsed.error);
    return nullptr;
  }
  switch (kind) {
    case AssetKind::Config: return MakeConfigAsset(name, std::move(*parsed), error);
    case AssetKind::Template: return MakeTemplate(name, contentType, std::move(*parsed));
    default: break;
  }
  // Only undecided requests get this far, and they follow the same order as on the tape.
  if (parsed->contains("$type")) return MakeConfigAsset(name, std::move(*parsed), error);
  if (parsed->contains("$template")) return MakeTemplate(name, contentType, std::move(*parsed));
  return MakeText(name, std::move(bytes));
}

}  // namespace Corvanta::Core::ResourceManagement
