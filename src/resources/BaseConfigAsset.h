#pragma once
// Configuration assets: records delivered in bundles and fetched by class (GameConfigsFactory).
//
// A configuration class gives its fields their defaults in its constructor, lists its stored fields
// once in Fields(v) (as the player's records do, data/DataItem.h) and may check its values:
//
//   class HintsConfig : public BaseConfigAsset {
//     TB_CONFIG_ASSET(HintsConfig)
//    public:
//     std::string AssetType() const override { return "GameConfigs"; }
//     float interval = 3.0f;
//     template <class V> void Fields(V& v) { TB_F(interval); }
//     void Check(ConfigCheck<HintsConfig>& c) { c.Range("interval", &HintsConfig::interval, 0.5f, 60.0f); }
//   };
//   // HintsConfig.cpp:  TB_CONFIG_ASSET_JSON(HintsConfig)   (includes "resources/ConfigAssetJson.h")
//
// Loading and overwriting never fail on a bad value: a member of the wrong kind keeps the default,
// a value that breaks a check is reported and set back to the class's default.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "data/DataItem.h"
#include "resources/Asset.h"

namespace Platform {
class JsonTapeValue;
}

namespace Corvanta::Core::ResourceManagement {

using Json = nlohmann::ordered_json;

template <class T>
class ConfigCheck;

class BaseConfigAsset : public Asset {
 public:
  // The asset-type key under which bundles list assets of this class.
  virtual std::string AssetType() const = 0;
  // Hooks for configuration classes; the factory calls neither.
  virtual void Prepare() {}
  virtual void ClearBeforeJsonOverwrite() {}

  virtual const char* ClassName() const = 0;
  virtual void WriteJson(Json& object) const = 0;
  virtual void ReadJson(const Json& object, Tillbrook::Game::JsonReadReport& report) = 0;
  // The same from the tape of the configuration's text (platform/codec/JsonReader.h), without
  // building the object first. A class that reads itself otherwise is given the object built from
  // the tape.
  virtual void ReadTape(const Platform::JsonTapeValue& object, Tillbrook::Game::JsonReadReport& report);
  // Checks the values; every bad one is logged and set back to its default. Answers how many were.
  virtual int Validate() = 0;

  // Reads a stored asset over the defaults, then validates. False when `object` is not an object.
  bool LoadFromJson(const Json& object);
  bool LoadFromTape(const Platform::JsonTapeValue& object);
  // The JSON overwrite of remote configuration: ClearBeforeJsonOverwrite, the members the text names
  // replace the values, then the checks. A text that is not a JSON object changes nothing (false).
  bool OverwriteFromJson(std::string_view text);
  bool OverwriteFromJsonObject(const Json& object);

  // The stored form, with "$type" first.
  std::string ToJsonText() const;
};

// A configuration asset whose key is a stored field instead of a constant.
class DummyConfigAsset : public BaseConfigAsset {
 public:
  static constexpr const char* kClassName = "DummyConfigAsset";
  const char* ClassName() const override { return kClassName; }
  std::string AssetType() const override { return assetType_; }
  void WriteJson(Json& object) const override;
  void ReadJson(const Json& object, Tillbrook::Game::JsonReadReport& report) override;
  int Validate() override { return 0; }

  std::string assetType_;
};

}  // namespace Corvanta::Core::ResourceManagement

#define TB_CONFIG_ASSET(Type)                                                                                                  \
 public:                                                                                                                       \
  static constexpr const char* kClassName = #Type;                                                                             \
  const char* ClassName() const override { return kClassName; }                                                                \
  void WriteJson(::Corvanta::Core::ResourceManagement::Json& object) const override;                                           \
  void ReadJson(const ::Corvanta::Core::ResourceManagement::Json& object, ::Tillbrook::Game::JsonReadReport& report) override; \
  void ReadTape(const ::Platform::JsonTapeValue& object, ::Tillbrook::Game::JsonReadReport& report) override;                  \
  int Validate() override;
