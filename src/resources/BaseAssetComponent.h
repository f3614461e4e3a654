#pragma once
// Scene components that bundles deliver as templates (dialogs, HUD parts, badges, mechanic views,
// flying items): each names the asset-type key its templates are listed under, and a key that
// features order instances by (its object's name unless a class says otherwise).
#include <string>

#include "core/BaseComponent.h"

namespace Corvanta::Core::ResourceManagement {

class BaseAssetComponent : public Corvanta::Core::Structure::BaseComponent {
 public:
  virtual std::string assetType() const = 0;
  virtual std::string assetKey() const { return HasOwner() ? gameObject().name() : std::string(); }
  std::string ClassName() const override { return "BaseAssetComponent"; }
};

// An asset component whose type key is set per template.
class CustomAssetItem : public BaseAssetComponent {
 public:
  explicit CustomAssetItem(std::string type = {}) : customAssetItem_(std::move(type)) {}
  std::string assetType() const override { return customAssetItem_; }
  void SetAssetType(std::string type) { customAssetItem_ = std::move(type); }
  std::string ClassName() const override { return "CustomAssetItem"; }

 private:
  std::string customAssetItem_;
};

}  // namespace Corvanta::Core::ResourceManagement
