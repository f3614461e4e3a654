/*
 * Makes effect views from templates and reuses them through one pool per template name. The config
 * decides which names are accepted and how many instances are warmed up, so templates are added
 * first, then InitPool fills the pools, and CreateAnimation hands views out. A view's Destroy puts
 * it back in its pool for the next request.
 */
#include "ui/views/PoolableAnimations.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;

TB_CONFIG_ASSET_JSON(PoolableObjectsConfig)

void PoolableAnimation::SetPool(std::shared_ptr<Pool> pool) {
  // The pool must be known before OnSetPool runs, since the default hook puts the view into it.
  PoolableView<PoolableAnimation>::SetPool(std::move(pool));
  OnSetPool();
}

void PoolableAnimation::Destroy() {
  // Label listeners and a pending delayed clip are dropped before the view is pooled, so its next
  // user does not inherit them.
  EventableAnimation::Destroy();
  RemoveToPool();
}

void PoolableAnimation::WarmUp(const RoutineHostHandle& host) {
  Show();
  OnWarmUpShown();
  if (!StartOnHost(host, WarmUpEnd()).IsRunning()) {
    // No host to wait on: back at once.
    OnWarmUpEnded();
    RemoveToPool();
    Hide();
  }
}

Platform::Routine PoolableAnimation::WarmUpEnd() {
  // The view can be destroyed during the awaited frame, so after it the routine goes through this
  // handle and not through its own members.
  const Platform::Handle<PoolableAnimation> self = Platform::SceneObject::HandleOf(this);
  co_await Platform::NextFrame{};
  PoolableAnimation* view = self.get();
  if (!view) co_return;
  view->OnWarmUpEnded();
  view->RemoveToPool();
  view->Hide();
}

PoolableAnimationsFactory::PoolableAnimationsFactory(std::string configPath, std::string assetType,
                                                     std::function<std::shared_ptr<Config>()> loadConfig)
    : configPath_(std::move(configPath)), assetType_(std::move(assetType)), loadConfig_(std::move(loadConfig)) {}

void PoolableAnimationsFactory::LoadConfig() {
  if (configAsked_) return;
  // Set before loading, so a failed load is not tried again: the allowed list stays empty and
  // later templates are ignored.
  configAsked_ = true;
  config_ = loadConfig_ ? loadConfig_() : nullptr;
  allowed_.clear();
  if (config_)
    allowed_ = config_->PoolRange.Keys();
  else
    Platform::Log::Warning("Resources::", "no pool configuration at " + configPath_ + "; no pooled view of " + assetType_);
}

bool PoolableAnimationsFactory::IsAllowed(const std::string& name) const {
  return std::find(allowed_.begin(), allowed_.end(), name) != allowed_.end();
}

void PoolableAnimationsFactory::AddAsset(const std::string& key, const Link& assetLink) {
  LoadConfig();
  if (IsAllowed(key)) BaseViewFactory<PoolableAnimation>::AddAsset(key, assetLink);
}

void PoolableAnimationsFactory::AddBuiltTemplate(const std::string& name) {
  // Without a registered builder nothing is added. With one, the template still passes through
  // AddAsset and its check against the config.
  if (!RM::ObjectTemplates::Has(assetType_, name)) return;
  auto tpl = std::make_shared<RM::ObjectTemplate>();
  tpl->name = name;
  tpl->assetType = assetType_;
  tpl->builder = name;
  AddAsset(name, Link(std::make_shared<RM::EmbedAssetLink>(std::move(tpl))));
}

void PoolableAnimationsFactory::SetPoolContainer(Platform::SceneObject* container) {
  // Pools filled earlier are not carried over to the new map, so the container belongs before
  // InitPool.
  poolMap.Clear();
  poolMap =
      RM::PoolsMap<std::string, PoolableAnimation>(container ? container->handle() : Platform::Handle<Platform::SceneObject>());
}

int32_t PoolableAnimationsFactory::GetPoolSize(const std::string& key) const {
  if (!config_) return kDefaultPoolSize;
  const int32_t* size = config_->PoolRange.Find(key);
  return size && *size > 0 ? *size : kDefaultPoolSize;
}

void PoolableAnimationsFactory::InitPool(const RoutineHostHandle& host) {
  // Compares the number of pools, not of instances. The second test keeps an empty allowed list,
  // where 0 >= 0 holds, from counting as filled.
  if (poolMap.Count() >= allowed_.size() && !allowed_.empty()) return;
  for (const std::string& name : Names())
    for (int32_t i = 0; i < GetPoolSize(name); ++i)
      if (PoolableAnimation* view = CreateAnimation(name, nullptr)) view->WarmUp(host);
}

PoolableAnimation* PoolableAnimationsFactory::CreateAnimation(const std::string& name, Platform::SceneObject* parent,
                                                              bool setZeroPosition) {
  // An idle instance is tried first, then the template. A name without a template gets the dummy
  // view, so callers need no separate path for unknown names.
  const auto& pool = poolMap[name];
  if (PoolableAnimation* pooled = pool->TryGet(parent, setZeroPosition)) return pooled;
  if (!map.Find(name)) return CreateDummyView(parent);
  // A new instance goes to its pool as it learns of it; it is handed out from there.
  CreateViewToPool(name, parent);
  // Finds the new view only because SetPool led to OnSetPool, which pooled it. An override that
  // does not pool the view makes this request end in the dummy view.
  if (PoolableAnimation* made = pool->TryGet(parent, setZeroPosition)) return made;
  return CreateDummyView(parent);
}

}  // namespace Tillbrook::Game
