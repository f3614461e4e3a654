/*
 * Builds the win dialog's ticket badge and the ticket mark of duel results from plain shapes and
 * labels. Build puts the view on the badge's root and gives it handles to two empty labels, which
 * ShowBalance and ShowGain fill later. The Register functions just hand over builders, so nothing
 * is drawn until one is called.
 */
#include "events/dice/DicesLevelEndCounter.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/GameResourceManager.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kDicesLevelEndCounterInk{0.29f, 0.18f, 0.07f, 1};

// Replaces the first {0} of the localized text, 3 being the length of that mark. A text without
// the mark comes back unchanged, without the value.
std::string Format(const std::string& key, const std::string& value) {
  std::string text = StringUtils::Localize(key);
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}
}  // namespace

std::shared_ptr<SceneObject> DicesLevelEndCounter::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "DicesLevelEndCounter");
  FT::Place(*root, 0, 0, 190, 150);
  FT::Shape(*root, {0.98f, 0.78f, 0.3f, 1}, 24, false);
  auto* view = root->AddComponent<DicesLevelEndCounter>();
  auto balance = FT::Ui(root.get(), "Balance");
  FT::Place(*balance, 0, 22, 180, 60);
  view->_balanceText = SceneObject::HandleOf(FT::Label(*balance, "", 24, kDicesLevelEndCounterInk, true));
  auto gain = FT::Ui(root.get(), "Gain");
  FT::Place(*gain, 0, -36, 180, 44);
  view->_gainText = SceneObject::HandleOf(FT::Label(*gain, "", 26, kDicesLevelEndCounterInk));
  return root;
}

void DicesLevelEndCounter::ShowBalance(int32_t value) {
  // The handle is tested at each call, so without a label nothing happens.
  if (Platform::TextLabel* t = _balanceText.get()) t->SetText(Format("dices_board_tickets", std::to_string(value)));
}

void DicesLevelEndCounter::ShowGain(int32_t gain) {
  if (Platform::TextLabel* t = _gainText.get()) t->SetText("+" + std::to_string(gain));
}

namespace DicesTemplates {
void RegisterPvpValueItem(const std::string& name) {
  namespace RM = Corvanta::Core::ResourceManagement;
  // The builder captures nothing, so it stays valid after this call and takes the object's name
  // from the template it is given.
  RM::ObjectTemplates::Register(Bundles::AssetType::MainHUD, name, [](const RM::ObjectTemplate& t, SceneObject* parent) {
    // A ticket: an amber stub tilted a little, its inner edge drawn in cream.
    auto root = FT::Ui(parent, t.name.empty() ? std::string(kPvpValueItem) : t.name);
    FT::Place(*root, 0, 0, 64, 44);
    root->transform().SetLocalEulerAngles({0, 0, -12});
    FT::Shape(*root, {0.96f, 0.56f, 0.16f, 1}, 8, false)->SetOutline(3, kDicesLevelEndCounterInk);
    auto inner = FT::Ui(root.get(), "Inner");
    FT::Place(*inner, 0, 0, 44, 26);
    FT::Shape(*inner, {0.99f, 0.87f, 0.6f, 1}, 4, false);
    // The notches stand at half the ticket's width of 64, one on each side. As children of root
    // they tilt with it, so their places are given as if the ticket lay straight.
    for (const float x : {-32.0f, 32.0f}) {
      auto notch = FT::Ui(root.get(), x < 0 ? "NotchLeft" : "NotchRight");
      FT::Place(*notch, x, 0, 14, 14);
      FT::Shape(*notch, {1, 0.98f, 0.9f, 1}, 7, false);
    }
    return root;
  });
}
}  // namespace DicesTemplates

namespace DicesLevelEndCounterTemplates {
void Register(const std::string& name) { LevelEndBadgeTemplates::Register(name, DicesLevelEndCounter::Build); }
}  // namespace DicesLevelEndCounterTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesLevelEndCounter)
