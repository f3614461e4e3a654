#pragma once
// The dice board's introduction: a splash over the board the first time the player opens it (a pair
// of dice, the board's name and one line on how it is played). It plays the event's opening sound,
// cannot be closed by the player (no button, no backdrop tap) and closes itself as soon as it has
// appeared; the board is the player's once it has gone.
#include <string>

#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Tillbrook::Game {

struct IntroducingDicesDialogData {
  bool IsFirstShow = false;
};

class IntroducingDicesDialog : public TypedBaseDialog<IntroducingDicesDialogData> {
 public:
  static constexpr const char* kClassName = "IntroducingDicesDialog";
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
};

class IntroducingDicesDialogMediator : public BaseDialogMediator<IntroducingDicesDialog, IntroducingDicesDialogData> {
 public:
  ~IntroducingDicesDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void Destroy() override;

 protected:
  // The splash has no action of its own: it closes itself.
  void ActionHandler(const std::string&) override {}
  IntroducingDicesDialogData GetData() override { return {}; }

 private:
  // Closes the dialog once its appear animation has ended.
  void CloseWhenAppeared();
  void StopListening();
  Platform::HandlerId appeared_ = 0;
};

namespace IntroducingDicesDialogTemplates {
// Registers the splash's template builder (again is harmless).
void Register();
}  // namespace IntroducingDicesDialogTemplates

}  // namespace Tillbrook::Game
