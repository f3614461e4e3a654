#include "events/dice/IntroducingDicesDialog.h"

#include <array>
#include <utility>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kDie{1, 0.98f, 0.93f, 1};
constexpr Platform::Color kPip{0.29f, 0.18f, 0.07f, 1};

// One die showing `face` (1 to 6): a rounded plate with its pips on a 3 x 3 grid.
void DrawDie(SceneObject& parent, const std::string& name, float x, float y, float side, int face) {
  auto die = FT::Ui(&parent, name);
  FT::Place(*die, x, y, side, side);
  FT::Shape(*die, kDie, side * 0.18f, false)->SetOutline(side * 0.04f, kPip);
  // Grid cells 0..8, row by row from the top left.
  static constexpr std::array<std::array<bool, 9>, 6> kFaces{{
      {false, false, false, false, true, false, false, false, false},
      {true, false, false, false, false, false, false, false, true},
      {true, false, false, false, true, false, false, false, true},
      {true, false, true, false, false, false, true, false, true},
      {true, false, true, false, true, false, true, false, true},
      {true, false, true, true, false, true, true, false, true},
  }};
  const auto& pips = kFaces[(face - 1) % 6];
  const float step = side * 0.28f, pip = side * 0.17f;
  for (int i = 0; i < 9; ++i) {
    if (!pips[i]) continue;
    auto dot = FT::Ui(die.get(), "Pip" + std::to_string(i));
    FT::Place(*dot, static_cast<float>(i % 3 - 1) * step, static_cast<float>(1 - i / 3) * step, pip, pip);
    FT::Shape(*dot, kPip, pip * 0.5f, false);
  }
}

std::shared_ptr<SceneObject> BuildIntro(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", "dices_intro_title")));
  const float h = t.Float("height", 760, 200, 2000);
  if (f.text) {
    f.text->SetText(StringUtils::Localize(t.String("textKey", "dices_intro_text")));
    // Under the dice, where the frame's buttons would be.
    FT::Place(f.text->gameObject(), 0, -h * 0.5f + 150, t.Float("width", 820, 200, 2000) - 100, 200);
  }
  const float side = t.Float("dieSide", 150, 20, 600);
  const float y = t.Float("diceY", 60, -1000, 1000);
  DrawDie(*f.panel, "FirstDie", -side * 0.7f, y + side * 0.12f, side, 5);
  DrawDie(*f.panel, "SecondDie", side * 0.7f, y - side * 0.12f, side, 3);
  f.root->AddComponent<IntroducingDicesDialog>();
  return f.root;
}

}  // namespace

void IntroducingDicesDialog::Show() {
  TypedBaseDialog<IntroducingDicesDialogData>::Show();
  DialogSounds::Play(SoundKey::EventDicesStart);
}

IntroducingDicesDialogMediator::~IntroducingDicesDialogMediator() { StopListening(); }

void IntroducingDicesDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  CloseWhenAppeared();
}

void IntroducingDicesDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  CloseWhenAppeared();
}

void IntroducingDicesDialogMediator::Destroy() {
  StopListening();
  BaseDialogMediator::Destroy();
}

void IntroducingDicesDialogMediator::CloseWhenAppeared() {
  IntroducingDicesDialog* d = Dialog();
  if (!d) return;
  StopListening();
  appeared_ = d->onAppearAnimationCompleted.Add([this](BaseDialog*) {
    StopListening();
    CloseDialog();
  });
}

void IntroducingDicesDialogMediator::StopListening() {
  if (IntroducingDicesDialog* d = Dialog(); d && appeared_) d->onAppearAnimationCompleted.Remove(appeared_);
  appeared_ = 0;
}

namespace IntroducingDicesDialogTemplates {
void Register() { RM::ObjectTemplates::Register("Dialog", IntroducingDicesDialog::kClassName, BuildIntro); }
}  // namespace IntroducingDicesDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(IntroducingDicesDialog)
