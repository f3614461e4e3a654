#pragma once
// Makes the view of a mechanic model. `IMechanicsFactory` is what the round's mechanics manager
// asks; `MechanicsFactory` holds the view templates by name (the "Mechanics" package) and puts each
// kind's view under its parent. Kinds without a view, and kinds whose template is not loaded,
// answer none: the round then plays without that view.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/mechanics/BaseMechanicsModel.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class BaseMechanicsView;

// Where the views of the round go: the layer over the cards, and the screen's two placeholders.
struct MechanicsParents {
  Platform::SceneObject* lockLayer = nullptr;
  Platform::SceneObject* rightPlaceholder = nullptr;
  Platform::SceneObject* centerPlaceholder = nullptr;
};

class IMechanicsFactory {
 public:
  virtual ~IMechanicsFactory() = default;
  // The model's view, with the model set, or none.
  virtual BaseMechanicsView* CreateMechanics(const std::shared_ptr<BaseMechanicsModel>& model,
                                             const MechanicsParents& parents) = 0;
};

class MechanicsFactory : public IMechanicsFactory {
 public:
  static constexpr const char* kAssetType = "Mechanics";
  static constexpr bool kDontDestroyPackage = true;

  // A template makes a new instance of itself under the parent.
  using Template = std::function<std::shared_ptr<Platform::SceneObject>(Platform::SceneObject* parent)>;
  void AddAsset(const std::string& key, Template asset) { map_[key] = std::move(asset); }

  // A new instance of the template under the parent; none when no template has that name.
  std::shared_ptr<Platform::SceneObject> CreateMechanic(const std::string& name, Platform::SceneObject* parent) const;
  BaseMechanicsView* CreateMechanics(const std::shared_ptr<BaseMechanicsModel>& model, const MechanicsParents& parents) override;

  // A factory holding the view of every mechanic kind that has one in this build.
  static std::shared_ptr<MechanicsFactory> WithShippedViews();

  // The view template of a mechanic that an event brings into the round (the round's own kinds are
  // listed in WithShippedViews): registered once, by a static object of the event's folder.
  struct ViewRegistration {
    ViewRegistration(const char* templateName, Template asset);
  };

  // The template name of a kind's view; none for the kinds without a view.
  static const char* TemplateNameOf(Mechanics kind);

 private:
  std::map<std::string, Template> map_;
};

}  // namespace Tillbrook::Game
