#pragma once
// The dice board's dialog over the map: the ring of 24 cells with the pointer and the reward
// cells, the ticket balance, the run's points, the bet and its price, the last dice, and the
// throw, bet and close buttons. Its mediator runs the board's turn (DicesFieldManager) while the
// dialog is open; the turn's steps go through the main action queue as on the board's screen.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "events/dice/DicesBoard.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

struct DicesBoardDialogData {
  bool IsFirstShow = false;
};

// What the dialog shows.
struct DicesBoardState {
  int32_t cell = 1;
  int32_t tickets = 0;
  int32_t points = 0;
  int32_t bet = 1;
  int32_t price = 0;
  int32_t firstDie = 0, secondDie = 0;
  bool canThrow = false;
  bool locked = false;
  std::array<bool, 24> rewardCells{};
};

class DicesBoardDialog : public TypedBaseDialog<DicesBoardDialogData> {
 public:
  static constexpr const char* kClassName = "DicesBoardDialog";
  std::string ClassName() const override { return kClassName; }
  void ShowState(const DicesBoardState& state);
  const DicesBoardState& Shown() const { return shown_; }

  std::array<Platform::Handle<Platform::Image>, 24> _cells;
  Platform::Handle<Platform::TextLabel> _ticketsText, _pointsText, _betText, _diceText;
  Platform::Handle<Platform::SceneObject> _throwButton, _getMore;

 private:
  DicesBoardState shown_;
};

class DicesBoardDialogMediator : public BaseDialogMediator<DicesBoardDialog, DicesBoardDialogData> {
 public:
  static constexpr const char* kThrowAction = "THROW";
  static constexpr const char* kBetAction = "BET";

  DicesBoardDialogMediator(DicesBoardServices services, std::shared_ptr<const DicesConfig> config);
  ~DicesBoardDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void ActionHandler(const std::string& action) override;
  DicesFieldManager* Field() const { return field_.get(); }

 protected:
  DicesBoardDialogData GetData() override { return {}; }
  void OnClose() override;

 private:
  void Start();
  void Refresh();

  DicesBoardServices services_;
  std::shared_ptr<const DicesConfig> config_;
  std::unique_ptr<DicesFieldManager> field_;
  // The introduction's splash of the run's first opening.
  std::shared_ptr<IBaseDialogMediator> intro_;
  bool canThrow_ = false;
};

namespace DicesBoardTemplates {
// Registers the board dialog's template builder (again is harmless).
void Register();
}  // namespace DicesBoardTemplates

}  // namespace Tillbrook::Game
