/*
 * Builds the splash that introduces the dice board: two dice drawn from plain shapes inside the
 * shared intro frame, with no picture of their own. The template builder passes the frame two
 * callbacks, one that draws into its panel and one that adds the dialog component to its root.
 * Register ties that builder to the dialog's class name, so it has to run before the dialog is
 * built from its template.
 */
#include "events/dice/IntroducingDicesDialog.h"

#include <array>

#include "core/KeepUnit.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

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
  // The face must be 1 or more, since 0 would give index -1. Above 6 it wraps, so 7 shows a single
  // pip.
  const auto& pips = kFaces[(face - 1) % 6];
  // An outer pip ends at 0.28 + 0.085 = 0.365 of the side from the middle, well inside the plate's
  // edge at 0.5.
  const float step = side * 0.28f, pip = side * 0.17f;
  for (int i = 0; i < 9; ++i) {
    if (!pips[i]) continue;
    auto dot = FT::Ui(die.get(), "Pip" + std::to_string(i));
    // Turns the cell into steps from the die's middle, with y growing upwards: cell 0 gives (-1,
    // 1), the top left, and cell 5 gives (1, 0), the middle right.
    FT::Place(*dot, static_cast<float>(i % 3 - 1) * step, static_cast<float>(1 - i / 3) * step, pip, pip);
    FT::Shape(*dot, kPip, pip * 0.5f, false);
  }
}

std::shared_ptr<SceneObject> IntroducingDicesDialogBuildIntro(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float side = t.Float("dieSide", 150, 20, 600);
  const float y = t.Float("diceY", 60, -1000, 1000);
  return BuildIntroSplashFrame(
      t, parent, "dices_intro_title", "dices_intro_text",
      [&](SceneObject& panel) {
        // The centres stand 1.4 sides apart, which leaves a gap of 0.4 of a side: 60 for a die of
        // 150, with one die 18 higher and the other 18 lower than diceY.
        DrawDie(panel, "FirstDie", -side * 0.7f, y + side * 0.12f, side, 5);
        DrawDie(panel, "SecondDie", side * 0.7f, y - side * 0.12f, side, 3);
      },
      [](SceneObject& root) { root.AddComponent<IntroducingDicesDialog>(); });
}

}  // namespace

namespace IntroducingDicesDialogTemplates {
void Register() { RM::ObjectTemplates::Register("Dialog", IntroducingDicesDialog::kClassName, IntroducingDicesDialogBuildIntro); }
}  // namespace IntroducingDicesDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(IntroducingDicesDialog)
