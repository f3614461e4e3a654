#pragma once
// The action class of mechanic visuals, and the action types several mechanics share. Each
// kind's descriptor (undo, end of the round, animation stop rules) is in MechanicAction.cpp.
#include <any>
#include <string>

#include "core/BaseAction.h"

namespace Tillbrook::Game {

class MechanicAction : public BaseAction {
 public:
  MechanicAction(std::any payload, std::string type, Priority priority)
      : BaseAction(std::move(type), priority, std::move(payload)) {}
};

namespace MechanicActionTypes {
// Shared by several mechanics and the live-ops features on cards, and those of mechanics not built
// yet; a mechanic's own types are in its file pair (LockMechanic.h, ...).
inline constexpr const char* RUN_MECHANIC_ON_GAME_START = "RUN_MECHANIC_ON_GAME_START";
inline constexpr const char* FIREWORKS_SHOW_BOX = "FIREWORKS_SHOW_BOX";
inline constexpr const char* FIREWORKS_LAUNCH_TO_CARD = "FIREWORKS_LAUNCH_TO_CARD";
inline constexpr const char* LIVEOPS_FEATURE_OPENED = "LIVEOPS_FEATURE_OPENED";
inline constexpr const char* LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT = "LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT";
inline constexpr const char* LIVEOPS_FEATURE_DROPPED = "LIVEOPS_FEATURE_DROPPED";
inline constexpr const char* SHOW_REWARD_CARD_HIDING = "SHOW_REWARD_CARD_HIDING";
inline constexpr const char* SHOW_REWARD_CARD_OPENING = "SHOW_REWARD_CARD_OPENING";
inline constexpr const char* SHOW_WILD_CARD_MECHANIC_RULES = "SHOW_WILD_CARD_MECHANIC_RULES";
inline constexpr const char* HIDE_WILD_CARD_MECHANIC_RULES = "HIDE_WILD_CARD_MECHANIC_RULES";
}  // namespace MechanicActionTypes

}  // namespace Tillbrook::Game
