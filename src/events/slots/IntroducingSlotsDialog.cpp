/*
 * Draws the slot splash's picture, a cabinet with three windows, and makes its builder available
 * by name. Registration runs during static initialisation, so a lookup of kClassName made after
 * start-up can find BuildIntro. BuildIntro reads the layout numbers from the template and hands
 * the shared splash frame two callbacks: one draws the machine into the panel, the other puts the
 * dialog component on the root.
 */
#include "events/slots/IntroducingSlotsDialog.h"

#include "core/KeepUnit.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

constexpr Platform::Color kIntroducingSlotsDialogCabinet{0.55f, 0.31f, 0.62f, 1};
constexpr Platform::Color kWindow{1, 0.98f, 0.93f, 1};
constexpr Platform::Color kIntroducingSlotsDialogInk{0.29f, 0.18f, 0.07f, 1};

// The machine: a plum cabinet with three reel windows, each showing a lucky seven.
void DrawMachine(SceneObject& panel, float y, float side) {
  auto cabinet = FT::Ui(&panel, "Cabinet");
  FT::Place(*cabinet, 0, y, side * 3.5f, side * 1.5f);
  FT::Shape(*cabinet, kIntroducingSlotsDialogCabinet, side * 0.2f, false)->SetOutline(side * 0.04f, kIntroducingSlotsDialogInk);
  const Platform::Color sevens[] = {{0.86f, 0.16f, 0.14f, 1}, {0.93f, 0.62f, 0.12f, 1}, {0.86f, 0.16f, 0.14f, 1}};
  for (int i = 0; i < 3; ++i) {
    auto window = FT::Ui(cabinet.get(), "Reel" + std::to_string(i));
    // Window centres sit 1.1 sides apart around the cabinet's middle. With a side of 130 they are
    // at -143, 0 and 143, which leaves 13 between windows and 19.5 from the outer ones to the
    // cabinet's edge.
    FT::Place(*window, static_cast<float>(i - 1) * side * 1.1f, 0, side, side * 1.2f);
    FT::Shape(*window, kWindow, side * 0.12f, false)->SetOutline(side * 0.03f, kIntroducingSlotsDialogInk);
    auto symbol = FT::Ui(window.get(), "Symbol");
    FT::Stretch(*symbol);
    FT::Label(*symbol, "7", side * 0.8f, sevens[i], true)->SetRaycastTarget(false);
  }
}

std::shared_ptr<SceneObject> BuildIntro(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float side = t.Float("reelSide", 130, 20, 600);
  const float y = t.Float("machineY", 60, -1000, 1000);
  // The drawing callback holds y and side by reference, so the frame has to call it before this
  // function returns.
  return BuildIntroSplashFrame(
      t, parent, "slots_intro_title", "slots_intro_text", [&](SceneObject& panel) { DrawMachine(panel, y, side); },
      [](SceneObject& root) { root.AddComponent<IntroducingSlotsDialog>(); });
}

}  // namespace

namespace IntroducingSlotsDialogTemplates {
void Register() { RM::ObjectTemplates::Register("Dialog", IntroducingSlotsDialog::kClassName, BuildIntro); }
}  // namespace IntroducingSlotsDialogTemplates

namespace {
// The splash's template (from the interface bundle) names this builder: known from the start.
[[maybe_unused]] const bool kRegistered = [] {
  IntroducingSlotsDialogTemplates::Register();
  return true;
}();
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(IntroducingSlotsDialog)
