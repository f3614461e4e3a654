#pragma once
// What the show-dialog step of the action queue and the presenters hold a mediator by.
#include <functional>

namespace Tillbrook::Game {

class BaseDialog;

class IBaseDialogMediator {
 public:
  virtual ~IBaseDialogMediator() = default;
  virtual void SetAutoShow(bool autoShow) = 0;
  virtual void ShowDialog() = 0;
  virtual void ShowForcedDialog() = 0;
  // Forced, and onComplete runs when the dialog is closed with "CLOSE".
  virtual void ShowForcedDialog(std::function<void()> onComplete) = 0;
  // The view, or nullptr (not shown yet, or no template).
  virtual BaseDialog* GetDialog() const = 0;
  virtual void Destroy() = 0;
};

}  // namespace Tillbrook::Game
