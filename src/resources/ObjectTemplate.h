#pragma once
// Object templates: the game ships no art, so a scene-object template is a builder (code that
// assembles the object tree from shapes and text) plus its numbers (sizes, colours, clip lengths,
// offsets), which come from a JSON asset in a bundle. Builders are registered by asset type and
// name; the asset names its builder with "$template" (its own name when absent).
//
//   ObjectTemplates::Register("Dialog", "InfoDialog", [](const ObjectTemplate& t, SceneObject* parent) {
//     auto root = SceneObject::Create(t.name, parent);
//     auto* view = root->AddComponent<InfoDialog>();
//     view->width = t.Float("width", 640, 100, 2000);
//     return root;
//   });
//
// Number reads never fail: a missing member gives the default, a member of the wrong kind or out of
// the given range gives the default with a warning naming the template and the member.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "resources/Asset.h"

namespace Platform {
class SceneObject;
}

namespace Corvanta::Core::ResourceManagement {

using Json = nlohmann::ordered_json;

class ObjectTemplate : public Asset {
 public:
  using Builder = std::function<std::shared_ptr<Platform::SceneObject>(const ObjectTemplate&, Platform::SceneObject*)>;

  std::string assetType;  // the key the template was listed under
  std::string builder;    // the builder's name

  // A new instance under the parent (a root of the active scene without one); nothing when no
  // builder of (assetType, builder) is registered or the builder fails.
  std::shared_ptr<Platform::SceneObject> Instantiate(Platform::SceneObject* parent) const;
  bool HasBuilder() const;

  const Json& Data() const;
  void SetData(Json data);
  bool Has(std::string_view key) const;

  float Float(std::string_view key, float fallback) const;
  float Float(std::string_view key, float fallback, float min, float max) const;
  std::int32_t Int(std::string_view key, std::int32_t fallback) const;
  std::int32_t Int(std::string_view key, std::int32_t fallback, std::int32_t min, std::int32_t max) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key, std::string_view fallback) const;
  // [x, y] or [x, y, z]; {x, y, z} members also read.
  Platform::Vector3 Vector(std::string_view key, Platform::Vector3 fallback) const;
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] from 0 to 1.
  Platform::Color ColorValue(std::string_view key, Platform::Color fallback) const;

 private:
  void Warn(std::string_view key, std::string_view why) const;
  std::shared_ptr<const Json> data_;
};

class ObjectTemplates {
 public:
  static void Register(std::string assetType, std::string name, ObjectTemplate::Builder builder);
  static bool Has(std::string_view assetType, std::string_view name);
  static void Unregister(std::string_view assetType, std::string_view name);
  // Tests start from an empty registry.
  static void Clear();
  static const ObjectTemplate::Builder* Find(std::string_view assetType, std::string_view name);
};

}  // namespace Corvanta::Core::ResourceManagement
