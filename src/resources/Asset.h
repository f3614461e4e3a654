#pragma once
// What an asset source hands out. A bundle entry becomes one of these kinds when it is loaded:
//   TextAsset        any file as text (level files, tables)
//   BaseConfigAsset  a configuration record: a JSON object whose "$type" names its class
//   ObjectTemplate   the numbers of a scene-object template: a JSON object read by a named builder
// A request says which kind the caller wants (from the C++ type it asks for); "any" decides by the
// content: a JSON object with "$type" is a configuration, one with "$template" a template, the rest
// text.
#include <memory>
#include <string>
#include <type_traits>

namespace Corvanta::Core::ResourceManagement {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // the asset's file name without its extension
};

class TextAsset final : public Asset {
 public:
  std::string text;
};

class BaseConfigAsset;
class ObjectTemplate;

enum class AssetKind { Any, Text, Config, Template };

// What a typed map asks of its links: the kind to decode, a filter on the object, and a hook that
// makes the asked class known before decoding (configuration classes register themselves).
struct AssetRequest {
  AssetKind kind = AssetKind::Any;
  bool (*accepts)(const Asset&) = nullptr;
  void (*prepare)() = nullptr;
};

// Makes a configuration class known by its class name, so that "$type" texts naming it decode to it.
// Registering a name again replaces the maker. Typed factories and GetConfig<T> register T themselves.
void RegisterConfigFactory(const char* className, std::shared_ptr<BaseConfigAsset> (*make)());
// A new configuration of the named class with its defaults, or nothing for an unknown name.
std::shared_ptr<BaseConfigAsset> MakeConfig(const std::string& className);
bool IsConfigClassKnown(const std::string& className);

template <class T>
void RegisterConfigClass() {
  RegisterConfigFactory(
      T::kClassName, +[]() -> std::shared_ptr<BaseConfigAsset> { return std::make_shared<T>(); });
}

namespace detail {
template <class T>
bool Accepts(const Asset& a) {
  return dynamic_cast<const T*>(&a) != nullptr;
}
template <class T>
concept NamedConfigClass = requires {
  T::kClassName;
}
&&!std::is_abstract_v<T>;
}  // namespace detail

template <class T>
AssetRequest RequestFor() {
  AssetRequest r;
  if constexpr (std::is_same_v<T, TextAsset>) {
    r.kind = AssetKind::Text;
  } else if constexpr (std::is_base_of_v<ObjectTemplate, T>) {
    r.kind = AssetKind::Template;
  } else if constexpr (std::is_base_of_v<BaseConfigAsset, T>) {
    r.kind = AssetKind::Config;
    if constexpr (detail::NamedConfigClass<T>) r.prepare = &RegisterConfigClass<T>;
  } else {
    r.kind = AssetKind::Any;
  }
  r.accepts = &detail::Accepts<T>;
  return r;
}

}  // namespace Corvanta::Core::ResourceManagement
