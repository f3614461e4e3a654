/*
 * Collects skin configurations by event type and puts the templates of a run's skin under the
 * containers of its screens. A lookup goes from the run's skinId through the live-ops module's
 * factory to a SkinConfig, whose Properties turn a slot key into a template name for the module's
 * template maker. The configuration is looked up anew on each call, so nothing here has to be
 * refreshed when the run's skin changes. Without a skin, nothing is made.
 */
#include "liveops/EventSkins.h"

#include "liveops/LiveOpsManager.h"
#include "liveops/LiveopsEventManager.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(SkinConfig)

std::string SkinConfig::GetReskinnedLocKey(const std::string& key) const {
  // With SkinName "summer", a key "title" missing from the properties becomes "title_summer".
  return Properties.ContainsKey(key) ? key : key + "_" + SkinName;
}

std::string SkinConfig::GetReskinnedTemplateName(const std::string& key) const {
  return Properties.ContainsKey(key) ? key : key + SkinNameCamelCase;
}

void SkinConfigsFactory::AddAsset(
    const std::string&,
    const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>& link) {
  // An asset that is not a SkinConfig casts to null, which Add drops.
  Add(std::dynamic_pointer_cast<SkinConfig>(link.Get()));
}

void SkinConfigsFactory::Add(std::shared_ptr<SkinConfig> config) {
  if (!config) return;
  configs_[config->EventType].push_back(std::move(config));
}

std::shared_ptr<const SkinConfig> SkinConfigsFactory::GetConfig(LiveOpsEventType type, const std::string& skinName) const {
  if (skinName.empty()) return nullptr;
  const auto it = configs_.find(type);
  if (it == configs_.end() || it->second.empty()) return nullptr;
  // With "summer" loaded before "winter", asking for "spring" yields "summer". Of two skins with
  // the same name, the one loaded first wins.
  for (const auto& c : it->second)
    if (c->SkinName == skinName) return c;
  return it->second.front();
}

std::shared_ptr<const SkinConfig> ReskinModuleLiveopsEvent::CurrentConfig() const {
  const std::string& skin = event_.Model().skinId;
  LiveOpsManager* module = event_.liveOps();
  if (skin.empty() || !module) return nullptr;
  return module->SkinConfigs().GetConfig(event_.EventType(), skin);
}

std::shared_ptr<Platform::SceneObject> ReskinModuleLiveopsEvent::GetItemFromFactory(const std::string& name,
                                                                                    Platform::SceneObject* parent) const {
  LiveOpsManager* module = event_.liveOps();
  // SkinTemplates() is tested before it is called, since calling an empty std::function throws.
  if (!module || !module->SkinTemplates()) {
    Platform::Log::Warning("LiveOps", "no template maker for the skin template " + name);
    return nullptr;
  }
  return module->SkinTemplates()(name, parent);
}

std::vector<std::shared_ptr<Platform::SceneObject>> ReskinModuleLiveopsEvent::ApplySkin(const SkinContainerMap& containers) {
  std::vector<std::shared_ptr<Platform::SceneObject>> made;
  const auto config = CurrentConfig();
  if (!config) return made;
  for (const auto& [key, container] : containers) {
    const std::string* name = config->Properties.Find(key);
    // A slot the skin doesn't name, or names with an empty template, is skipped and adds nothing
    // to the result, so the result can be shorter than `containers` and its indexes don't match
    // the slots.
    if (!name || name->empty() || !container) continue;
    if (auto object = GetItemFromFactory(*name, container)) made.push_back(std::move(object));
  }
  return made;
}

void ReskinModuleLiveopsEvent::ApplySkin(const SkinContainerMultipleMap& containers) {
  const auto config = CurrentConfig();
  if (!config) return;
  for (const auto& [key, pack] : containers) {
    const std::string* name = config->Properties.Find(key);
    if (!name || name->empty()) continue;
    // Every container of the pack gets its own instance of the one template the key names.
    for (Platform::SceneObject* container : pack.containers)
      if (container) GetItemFromFactory(*name, container);
  }
}

std::shared_ptr<Platform::SceneObject> ReskinModuleLiveopsEvent::ApplySkinElement(const std::string& name,
                                                                                  Platform::SceneObject* parent) {
  const auto config = CurrentConfig();
  // `name` is a slot key looked up in Properties, not the template's own name.
  const std::string* templateName = config ? config->Properties.Find(name) : nullptr;
  if (!templateName || templateName->empty()) return nullptr;
  return GetItemFromFactory(*templateName, parent);
}

}  // namespace Tillbrook::Game
