#pragma once
// The base of every mechanic model of a round: its level-file id, its kind, the action types it
// reacts to, the mechanic-item numbering shared by all models of a round, and the three calls the
// round's mechanics manager drives every model with (bind to the round, react to a logged action,
// revert an undone one). A kind's own rules override those three; the base reacts to nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/mechanics/Mechanics.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class BaseAction;
struct MechanicsRoundContext;

class BaseMechanicsModel {
 public:
  BaseMechanicsModel() = default;
  virtual ~BaseMechanicsModel() = default;
  BaseMechanicsModel(const BaseMechanicsModel&) = delete;
  BaseMechanicsModel& operator=(const BaseMechanicsModel&) = delete;

  int32_t Id = 0;
  Platform::Event<> OnRemove;
  // (state, kind, item id): true opened, false locked or closed.
  Platform::Event<bool, Mechanics, int32_t> OnStateChange;

  virtual Mechanics MechanicsType() const = 0;
  virtual bool ExecuteOnGameStart() const { return false; }
  virtual const std::vector<std::string>& ActionTypesTriggers() const = 0;
  // Every kind a level file can carry answers false.
  virtual bool IsActive() const { return false; }
  // A model that answers false gets neither a view nor a binding to the round.
  virtual bool IsValid() const { return true; }
  virtual void Destroy();

  // Binds the model to its round (only valid models are bound). Models never animate: what they
  // show goes through actions the animation queues play.
  virtual void Init(const MechanicsRoundContext& context) { (void)context; }
  // Every card and mechanic action the round logs, valid model or not: an unbound model must do
  // nothing here.
  virtual void ProcessAction(const std::shared_ptr<BaseAction>& action) { (void)action; }
  // Every action undo takes back, last first, after its card places have been restored.
  virtual void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) { (void)action; }

  bool CheckActionType(std::string_view type) const;
  void ChangeState(bool state, int32_t unlockedItemId);
  void Remove();
  // The action carries a mechanic mark of this model's kind.
  bool ActionHasSameFeatureInfo(const BaseAction& action) const;

  // Gives the item the next round-wide number (the first item of a round gets 1).
  void LinkMechanicItem(int32_t itemId);
  // The number linked to the item, or 0 when it was never linked.
  int32_t GetMechanicItemId(int32_t localId) const;

 private:
  std::unordered_map<int32_t, int32_t> mechanicItemIds_;
};

using MechanicsList = std::vector<std::shared_ptr<BaseMechanicsModel>>;

}  // namespace Tillbrook::Game
