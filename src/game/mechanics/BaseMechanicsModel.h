#pragma once
// The base of every mechanic model of a round: its level-file id, its kind, the action types it
// reacts to, and the mechanic-item numbering shared by all models of a round. The rules of each
// kind (binding to the round, reacting to actions and to undo) are added by the mechanics layer
// that drives the models; this base holds what the level file and the reader need.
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
