#pragma once
// Turns the bytes of a bundle entry into an asset of the kind a request asks for.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/codec/JsonReader.h"
#include "resources/Asset.h"
#include "resources/BaseConfigAsset.h"

namespace Corvanta::Core::ResourceManagement {

// The text of a configuration with its tape, read once when the bundle loaded. Not copied: a copy's
// tape would point into the first one's bytes.
struct ConfigText {
  ConfigText() = default;
  ConfigText(const ConfigText&) = delete;
  ConfigText& operator=(const ConfigText&) = delete;
  std::string bytes;
  Platform::JsonTape tape;  // points into bytes
};

// A configuration whose class was not known when it was loaded: its text waits until the class is
// registered (GameConfigsFactory resolves it when the class is first asked for).
class UnresolvedConfigAsset final : public BaseConfigAsset {
 public:
  static constexpr const char* kClassName = "UnresolvedConfigAsset";
  const char* ClassName() const override { return kClassName; }
  std::string AssetType() const override { return {}; }
  void WriteJson(Json& object) const override;
  void ReadJson(const Json& object, Tillbrook::Game::JsonReadReport& report) override;
  int Validate() override { return 0; }

  std::string className;  // the "$type" of the text
  // The text read onto its tape; or, for a text the quick reader leaves to the general parser (and
  // for one given as an object), its object.
  std::shared_ptr<const ConfigText> text;
  std::shared_ptr<const Json> json;

  // A configuration of the named class made from the text, or nothing while the class is unknown.
  std::shared_ptr<BaseConfigAsset> Resolve() const;
};

// The file name of an entry path without folders and extension: "GameConfigs/Hints.json" -> "Hints".
std::string AssetNameOf(std::string_view path);

// Nothing (and `error` set) when the bytes cannot be read as the kind asked for.
std::shared_ptr<Asset> DecodeAsset(std::string_view path, std::string bytes, AssetKind kind, std::string_view contentType,
                                   std::string& error);

}  // namespace Corvanta::Core::ResourceManagement
