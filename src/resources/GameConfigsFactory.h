#pragma once
// The configuration factory: keeps the one loaded configuration asset of each exact class. A later
// bundle's asset of a class replaces the earlier one, whatever its name. Readers share the object,
// so they see later JSON overwrites.
//
//   auto hints = gameConfigsFactory.GetConfig<HintsConfig>();   // nothing when no bundle had one
//
// A configuration whose class was not yet known when its bundle loaded waits as text and is made
// when its class is first asked for (GetConfig<T> makes T known).
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "resources/AssetDecoder.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"

namespace Tillbrook::Game {

class GameConfigsFactory
    : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::BaseConfigAsset> {
 public:
  using BaseConfigAsset = Corvanta::Core::ResourceManagement::BaseConfigAsset;

  std::string AssetType() const override { return "GameConfigs"; }
  bool ReloadPackage() const override { return reloadPackage_; }
  void AddAsset(const std::string& key, const Corvanta::Core::ResourceManagement::AssetLink<BaseConfigAsset>& assetLink) override;

  template <class T>
  std::shared_ptr<T> GetConfig() {
    if constexpr (Corvanta::Core::ResourceManagement::detail::NamedConfigClass<T>) {
      Corvanta::Core::ResourceManagement::RegisterConfigClass<T>();
      ResolvePending(T::kClassName);
    }
    return std::dynamic_pointer_cast<T>(GetConfig(std::type_index(typeid(T))));
  }
  // The configuration of exactly that class, or nothing.
  std::shared_ptr<BaseConfigAsset> GetConfig(std::type_index type) const;
  // By the class's name (remote configuration finds its targets so); resolves a waiting text when
  // the class is known.
  std::shared_ptr<BaseConfigAsset> GetConfigByName(const std::string& className);

  // Every stored configuration, for tools.
  std::vector<std::shared_ptr<BaseConfigAsset>> All() const;
  size_t Count() const { return configs_.size(); }
  // Names of classes whose texts wait for their class.
  std::vector<std::string> PendingClassNames() const;
  void Clear();

 private:
  void Store(const std::shared_ptr<BaseConfigAsset>& config);
  void ResolvePending(const std::string& className);

  std::unordered_map<std::type_index, std::shared_ptr<BaseConfigAsset>> configs_;
  std::vector<std::type_index> order_;
  std::unordered_map<std::string, std::shared_ptr<Corvanta::Core::ResourceManagement::UnresolvedConfigAsset>> pending_;
  bool reloadPackage_ = false;
};

}  // namespace Tillbrook::Game
