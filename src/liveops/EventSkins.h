#pragma once
// Event skins: a run's calendar entry names a skin ("summer"), the run's model keeps it (skinId),
// the event's bundles gain the skin's bundle, and a skin configuration says which view templates and
// texts the skin replaces. The reskin module of each event puts the skin's templates into the
// containers of its screens and dialogs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataTypes.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class LiveopsEventManager;

using PropertiesMap = SerializableDictionary<std::string, std::string>;

// One skin of one event type ("SkinConfigs").
class SkinConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(SkinConfig)
 public:
  std::string AssetType() const override { return "SkinConfigs"; }
  LiveOpsEventType EventType = LiveOpsEventType::None;
  std::string SkinName;
  std::string SkinNameCamelCase;
  PropertiesMap Properties;  // slot key -> template name

  template <class V>
  void Fields(V& v) {
    TB_F(EventType);
    TB_F(SkinName);
    TB_F(SkinNameCamelCase);
    TB_F(Properties);
  }
  // The key itself when the properties hold it, else key + "_" + SkinName.
  std::string GetReskinnedLocKey(const std::string& key) const;
  // The key itself when the properties hold it, else key + SkinNameCamelCase.
  std::string GetReskinnedTemplateName(const std::string& key) const;
};

// Collects the skin configurations of every loaded bundle, by event type in load order.
class SkinConfigsFactory
    : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::BaseConfigAsset> {
 public:
  std::string AssetType() const override { return "SkinConfigs"; }
  bool ReloadPackage() const override { return true; }
  void AddAsset(
      const std::string& key,
      const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>& link) override;
  void Add(std::shared_ptr<SkinConfig> config);
  // None for an empty skin name or a type without skins; the first of the type named `skinName`,
  // else the type's first.
  std::shared_ptr<const SkinConfig> GetConfig(LiveOpsEventType type, const std::string& skinName) const;

 private:
  std::map<LiveOpsEventType, std::vector<std::shared_ptr<SkinConfig>>> configs_;
};

// Scene containers by slot key, in the screen's order.
using SkinContainerMap = std::vector<std::pair<std::string, Platform::SceneObject*>>;
struct SkinContainersPack {
  std::vector<Platform::SceneObject*> containers;
};
using SkinContainerMultipleMap = std::vector<std::pair<std::string, SkinContainersPack>>;

// Makes an instance of a named template under a parent (the event item factory).
using SkinTemplateMaker = std::function<std::shared_ptr<Platform::SceneObject>(const std::string&, Platform::SceneObject*)>;

class ReskinModuleLiveopsEvent {
 public:
  explicit ReskinModuleLiveopsEvent(LiveopsEventManager& event) : event_(event) {}
  virtual ~ReskinModuleLiveopsEvent() = default;

  // The run's skin templates under the slots' containers; the objects made.
  virtual std::vector<std::shared_ptr<Platform::SceneObject>> ApplySkin(const SkinContainerMap& containers);
  virtual void ApplySkin(const SkinContainerMultipleMap& containers);
  // The template the current skin names for `name`, made under `parent`; none without a skin.
  virtual std::shared_ptr<Platform::SceneObject> ApplySkinElement(const std::string& name, Platform::SceneObject* parent);

 private:
  std::shared_ptr<const SkinConfig> CurrentConfig() const;
  std::shared_ptr<Platform::SceneObject> GetItemFromFactory(const std::string& name, Platform::SceneObject* parent) const;

  LiveopsEventManager& event_;
};

}  // namespace Tillbrook::Game
