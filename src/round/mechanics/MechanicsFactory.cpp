/*
 * Turns a mechanic model into a view in the scene by way of a fixed table: the model's kind
 * selects a row, the row names a template and a parent, and the template found under that name
 * builds the object. WithShippedViews fills the name map from the built-in views and from those
 * registered by static objects. A missing step gives null instead of stopping the round.
 */
#include "round/mechanics/MechanicsFactory.h"

#include "platform/engine/Log.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "round/mechanics/BasketMechanicsView.h"
#include "round/mechanics/BeeMechanicsView.h"
#include "round/mechanics/DoorMechanicsView.h"
#include "round/mechanics/LockMechanicsView.h"
#include "round/mechanics/MovingPatternMechanicRules.h"
#include "round/mechanics/RewardCardMechanicRules.h"

namespace Tillbrook::Game {

namespace {

// With a parent at (3, 1, 0), WorldOrigin leaves the view at (0, 0, 0) in the world, LocalOrigin
// puts it at the parent's own spot, and AsMade keeps whatever place the template gave it.
enum class Placement { AsMade, WorldOrigin, LocalOrigin };

// The parent is a pointer to a member, so the table can be constant and is resolved against the
// MechanicsParents passed with each call.
struct ViewRow {
  Mechanics kind;
  const char* templateName;
  Platform::SceneObject* MechanicsParents::*parent;
  Placement placement;
};

// Each name must equal the key its template is added under. A kind with no row, such as
// MAGNET_CARD, gets no view and no warning.
constexpr ViewRow kViews[] = {
    {Mechanics::LOCK, "LockMechanicsView", &MechanicsParents::lockLayer, Placement::AsMade},
    {Mechanics::BASKET, "BasketMechanicsView", &MechanicsParents::lockLayer, Placement::WorldOrigin},
    {Mechanics::DOOR, "DoorMechanicsView", &MechanicsParents::rightPlaceholder, Placement::LocalOrigin},
    {Mechanics::BEE, "BeeMechanicsView", &MechanicsParents::lockLayer, Placement::LocalOrigin},
    {Mechanics::FIREWORKS, "FireworksMechanicsView", &MechanicsParents::centerPlaceholder, Placement::LocalOrigin},
    {Mechanics::MOVING_PATTERN, "MovingPatternMechanicsView", &MechanicsParents::centerPlaceholder, Placement::LocalOrigin},
    {Mechanics::REWARD_CARD, "RewardCardMechanicView", &MechanicsParents::centerPlaceholder, Placement::LocalOrigin},
    {Mechanics::VERTICAL_MOVING_PATTERN, "VerticalMovingPatternMechanicsView", &MechanicsParents::centerPlaceholder,
     Placement::LocalOrigin},
};

// A static inside a function is built on first use, so registrations from other source files work
// whatever order the static objects start in.
std::map<std::string, MechanicsFactory::Template>& EventViews() {
  static std::map<std::string, MechanicsFactory::Template> views;
  return views;
}

const ViewRow* RowOf(Mechanics kind) {
  for (const auto& row : kViews)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

std::shared_ptr<MechanicsFactory> MechanicsFactory::WithShippedViews() {
  auto factory = std::make_shared<MechanicsFactory>();
  factory->AddAsset(LockMechanicsView::kTemplateName, &LockMechanicsView::Create);
  factory->AddAsset(DoorMechanicsView::kTemplateName, &DoorMechanicsView::Create);
  factory->AddAsset(BasketMechanicsView::kTemplateName, &BasketMechanicsView::Create);
  factory->AddAsset(BeeMechanicsView::kTemplateName, &BeeMechanicsView::Create);
  factory->AddAsset(RewardCardMechanicView::kTemplateName, &RewardCardMechanicView::Create);
  factory->AddAsset(MovingPatternMechanicsView::kTemplateName, &MovingPatternMechanicsView::Create);
  factory->AddAsset(MovingPatternMechanicsView::kVerticalTemplateName, &MovingPatternMechanicsView::Create);
  // Copied last, so a registered view replaces a built-in one of the same name. A registration
  // made after this call does not reach this factory.
  for (const auto& [name, asset] : EventViews()) factory->AddAsset(name, asset);
  return factory;
}

MechanicsFactory::ViewRegistration::ViewRegistration(const char* templateName, Template asset) {
  EventViews()[templateName] = std::move(asset);
}

const char* MechanicsFactory::TemplateNameOf(Mechanics kind) {
  const ViewRow* row = RowOf(kind);
  return row ? row->templateName : nullptr;
}

std::shared_ptr<Platform::SceneObject> MechanicsFactory::CreateMechanic(const std::string& name,
                                                                        Platform::SceneObject* parent) const {
  const auto it = map_.find(name);
  // An empty template counts as missing, since calling an empty std::function would throw.
  if (it == map_.end() || !it->second) return nullptr;
  return it->second(parent);
}

BaseMechanicsView* MechanicsFactory::CreateMechanics(const std::shared_ptr<BaseMechanicsModel>& model,
                                                     const MechanicsParents& parents) {
  if (!model) return nullptr;
  const ViewRow* row = RowOf(model->MechanicsType());
  if (!row) return nullptr;
  auto object = CreateMechanic(row->templateName, parents.*(row->parent));
  if (!object) {
    Platform::Log::Warning("MechanicsFactory:",
                           std::string("no template \"") + row->templateName + "\" loaded; the mechanic plays without its view");
    return nullptr;
  }
  if (row->placement == Placement::WorldOrigin) object->transform().SetPosition(Platform::Vector3());
  if (row->placement == Placement::LocalOrigin) object->transform().SetLocalPosition(Platform::Vector3());
  auto* view = object->GetComponentInChildren<BaseMechanicsView>(true);
  if (!view) {
    // Without a view component the instance is of no use, and it would otherwise stay under the
    // parent.
    Platform::SceneObject::Destroy(object.get());
    return nullptr;
  }
  view->SetModel(model);
  return view;
}

}  // namespace Tillbrook::Game
