/*
 * Draws the garden's drops from plain shapes and labels for three places: a card left in the deck,
 * the win dialog's counter and a duel's result row. The builders fix the layout and leave the
 * labels empty; handles kept on the view component let later calls fill the text in. The builders
 * are registered under template names, so both registering functions must run before a template is
 * asked for; VegetablesManager calls one when its parts are set up and the other when it creates a
 * round's game manager.
 */
#include "events/vegetables/VegetablesLevelEnd.h"

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "economy/rewards/views/BonusPopUps.h"
#include "events/vegetables/VegetablesGame.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/GameResourceManager.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Color kWater{0.3f, 0.62f, 0.96f, 1};
constexpr Color kDrop{0.85f, 0.95f, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

// A drop drawn as a round body under a pointed top.
void MakeDrop(SceneObject& parent, float x, float y, float size) {
  auto drop = FT::Ui(&parent, "Drop");
  // The side is 0.8 of the size and the rounding half of that, which makes the body a circle: size
  // 40 gives a side of 32 and a rounding of 16.
  FT::Place(*drop, x, y, size * 0.8f, size * 0.8f);
  FT::Shape(*drop, kDrop, size * 0.4f, false);
  // The tip is a child of the body, so its offset counts from the body and the two move together.
  auto tip = FT::Ui(drop.get(), "Tip");
  FT::Place(*tip, 0, size * 0.42f, size * 0.5f, size * 0.45f);
  tip->AddComponent<Platform::Image>()->SetShape(Platform::SpriteShape::TriangleUp);
  if (auto* image = tip->GetComponent<Platform::Image>()) {
    image->SetColor(kDrop);
    image->SetRaycastTarget(false);
  }
}

// The drops a left card pays, under its coins: a drop and "+n" on a water-blue plate.
std::shared_ptr<SceneObject> BuildPopUpElement(const Corvanta::Core::ResourceManagement::ObjectTemplate&, SceneObject* parent) {
  auto root = FT::Ui(parent, VegetablesTemplates::kPopupOnCard);
  FT::Place(*root, 0, 0, 200, 70);
  FT::Shape(*root, kWater, 35, false)->SetOutline(3, kWhite);
  MakeDrop(*root, -62, -2, 42);
  auto text = FT::Ui(root.get(), "Text");
  FT::Place(*text, 22, 0, 130, 60);
  auto* element = root->AddComponent<PopUpElement>();
  auto* label = FT::Label(*text, "", 40, kWhite, true);
  label->SetRaycastTarget(false);
  element->text = SceneObject::HandleOf(label);
  // The element is handed over inactive and with an empty label; whoever shows it sets the text
  // and activates it.
  root->SetActive(false);
  return root;
}
}  // namespace

std::shared_ptr<SceneObject> VegetablesLevelEndCounter::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, kTemplate);
  FT::Place(*root, 0, 0, 190, 150);
  FT::Shape(*root, kWater, 24, false)->SetOutline(4, kWhite);
  auto* view = root->AddComponent<VegetablesLevelEndCounter>();
  MakeDrop(*root, -60, 24, 48);
  auto balance = FT::Ui(root.get(), "Balance");
  FT::Place(*balance, 24, 22, 130, 60);
  view->_balanceText = SceneObject::HandleOf(FT::Label(*balance, "", 34, kWhite, true));
  auto gain = FT::Ui(root.get(), "Gain");
  FT::Place(*gain, 0, -38, 180, 44);
  view->_gainText = SceneObject::HandleOf(FT::Label(*gain, "", 28, kWhite));
  return root;
}

void VegetablesLevelEndCounter::ShowBalance(int32_t value) {
  FT::SetText(_balanceText, StringUtils::ConvertToMoneyFormat(value));
}

void VegetablesLevelEndCounter::ShowGain(int32_t gain) {
  // The plus sign is fixed, so the text suits gains above zero; the manager adds no counter for a
  // level that brought less than one drop.
  FT::SetText(_gainText, "+" + StringUtils::ConvertToMoneyFormat(gain) + " " + StringUtils::Localize("vegetables_level_drops"));
}

std::string VegetablesLevelEndCounter::GainText() const { return FT::TextOf(_gainText); }

namespace VegetablesLevelEndTemplates {
void Register() {
  // The manager puts this same template name into the win dialog's badge data, which is how the
  // dialog's badge leads to this builder.
  LevelEndBadgeTemplates::Register(VegetablesLevelEndCounter::kTemplate, VegetablesLevelEndCounter::Build);
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register(PopUpElement::kAssetType, VegetablesTemplates::kPopupOnCard,
                                                                BuildPopUpElement);
}

void RegisterPvpValueItem() {
  namespace RM = Corvanta::Core::ResourceManagement;
  RM::ObjectTemplates::Register(Bundles::AssetType::MainHUD, kPvpValueItem, [](const RM::ObjectTemplate&, SceneObject* parent) {
    auto root = FT::Ui(parent, kPvpValueItem);
    FT::Place(*root, 0, 0, 56, 56);
    FT::Shape(*root, kWater, 28, false)->SetOutline(3, kWhite);
    MakeDrop(*root, 0, -4, 40);
    return root;
  });
}
}  // namespace VegetablesLevelEndTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(VegetablesLevelEnd)
