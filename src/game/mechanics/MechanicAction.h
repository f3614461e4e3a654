#pragma once
// The action class of mechanic visuals, and the mechanic action type strings.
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
inline constexpr const char* REMOVE_CURTAIN = "REMOVE_CURTAIN";
inline constexpr const char* RUN_MECHANIC_ON_GAME_START = "RUN_MECHANIC_ON_GAME_START";
inline constexpr const char* SHOW_DOOR_APPEARING_ANIMATION = "SHOW_DOOR_APPEARING_ANIMATION";
inline constexpr const char* DOOR_ANIMATION = "DOOR_ANIMATION";
inline constexpr const char* BEE_HIDDEN = "BEE_HIDDEN";
inline constexpr const char* BEE_FLY_AWAY_ANIMATION = "BEE_FLY_AWAY_ANIMATION";
inline constexpr const char* BEE_FLY_ON_CARD_ANIMATION = "BEE_FLY_ON_CARD_ANIMATION";
inline constexpr const char* BEE_READY_TO_FLY_ANIMATION = "BEE_READY_TO_FLY_ANIMATION";
inline constexpr const char* BEE_IDLE_ANIMATION = "BEE_IDLE_ANIMATION";
inline constexpr const char* BEE_CARD_TOUCH_ANIMATION = "BEE_CARD_TOUCH_ANIMATION";
inline constexpr const char* REMOVE_NET_FROM_FIELD_CARD = "REMOVE_NET_FROM_FIELD_CARD";
inline constexpr const char* REMOVE_NET = "REMOVE_NET";
inline constexpr const char* ADD_NET_TO_FIELD_CARD = "ADD_NET_TO_FIELD_CARD";
inline constexpr const char* BOMB_CARD_OPEN_ON_FIELD = "BOMB_CARD_OPEN_ON_FIELD";
inline constexpr const char* BOMB_CARD_DEFUSE_LAST_CHANCE = "BOMB_CARD_DEFUSE_LAST_CHANCE";
inline constexpr const char* DROP_SECOND_MAGNET_CARD = "DROP_SECOND_MAGNET_CARD";
inline constexpr const char* SHAKE_LOCKED_MAGNET_CARD_ON_FIELD = "SHAKE_LOCKED_MAGNET_CARD_ON_FIELD";
inline constexpr const char* OPEN_KEYLOCK = "OPEN_KEYLOCK";
inline constexpr const char* FIREWORKS_SHOW_BOX = "FIREWORKS_SHOW_BOX";
inline constexpr const char* FIREWORKS_LAUNCH_TO_CARD = "FIREWORKS_LAUNCH_TO_CARD";
inline constexpr const char* LIVEOPS_FEATURE_OPENED = "LIVEOPS_FEATURE_OPENED";
inline constexpr const char* LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT = "LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT";
inline constexpr const char* LIVEOPS_FEATURE_DROPPED = "LIVEOPS_FEATURE_DROPPED";
inline constexpr const char* LOCK_REMOVED = "LOCK_REMOVED";
// Posted by the reward-card model.
inline constexpr const char* SHOW_REWARD_CARD_HIDING = "SHOW_REWARD_CARD_HIDING";
}  // namespace MechanicActionTypes

}  // namespace Tillbrook::Game
