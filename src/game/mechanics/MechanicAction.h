#pragma once
// The action class of mechanic visuals, and the mechanic action type strings. Each kind's
// descriptor (undo, end of the round, animation stop rules) is in MechanicAction.cpp.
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
// Lock
inline constexpr const char* LOCK_REMOVED = "LOCK_REMOVED";
inline constexpr const char* DROP_EXTRA_LOCK = "DROP_EXTRA_LOCK";
inline constexpr const char* SHOW_LOCK_MECHANIC_RULES = "SHOW_LOCK_MECHANIC_RULES";
inline constexpr const char* HIDE_LOCK_MECHANIC_RULES = "HIDE_LOCK_MECHANIC_RULES";
// Door
inline constexpr const char* SHOW_DOOR_APPEARING_ANIMATION = "SHOW_DOOR_APPEARING_ANIMATION";
inline constexpr const char* DOOR_ANIMATION = "DOOR_ANIMATION";
inline constexpr const char* FLYING_KEY = "FLYING_KEY";
inline constexpr const char* SHOW_DOOR_AND_KEY_MECHANIC_RULES = "SHOW_DOOR_AND_KEY_MECHANIC_RULES";
inline constexpr const char* HIDE_DOOR_AND_KEY_MECHANIC_RULES = "HIDE_DOOR_AND_KEY_MECHANIC_RULES";
// Basket
inline constexpr const char* SHOW_BASKET_RULES = "SHOW_BASKET_RULES";
inline constexpr const char* HIDE_BASKET_RULES = "HIDE_BASKET_RULES";
// Bee
inline constexpr const char* BEE_HIDDEN = "BEE_HIDDEN";
inline constexpr const char* BEE_FLY_AWAY_ANIMATION = "BEE_FLY_AWAY_ANIMATION";
inline constexpr const char* BEE_FLY_ON_CARD_ANIMATION = "BEE_FLY_ON_CARD_ANIMATION";
inline constexpr const char* BEE_READY_TO_FLY_ANIMATION = "BEE_READY_TO_FLY_ANIMATION";
inline constexpr const char* BEE_IDLE_ANIMATION = "BEE_IDLE_ANIMATION";
inline constexpr const char* BEE_CARD_TOUCH_ANIMATION = "BEE_CARD_TOUCH_ANIMATION";
inline constexpr const char* SHOW_BEE_MECHANIC_LAST_CARD = "SHOW_BEE_MECHANIC_LAST_CARD";
inline constexpr const char* SHOW_BEE_MECHANIC_RULES = "SHOW_BEE_MECHANIC_RULES";
inline constexpr const char* HIDE_BEE_MECHANIC_RULES = "HIDE_BEE_MECHANIC_RULES";
// BombCard
inline constexpr const char* BOMB_CARD_OPEN_ON_FIELD = "BOMB_CARD_OPEN_ON_FIELD";
inline constexpr const char* BOMB_CARD_DEFUSE_LAST_CHANCE = "BOMB_CARD_DEFUSE_LAST_CHANCE";
inline constexpr const char* SHOW_BOMB_CARD = "SHOW_BOMB_CARD";
inline constexpr const char* SHOW_BOMB_DEFUSE = "SHOW_BOMB_DEFUSE";
inline constexpr const char* SHOW_BOMB_DEFUSE_WILD = "SHOW_BOMB_DEFUSE_WILD";
inline constexpr const char* HIDE_BOMB_DEFUSE = "HIDE_BOMB_DEFUSE";
inline constexpr const char* SHOW_BOMB_USE_WILD = "SHOW_BOMB_USE_WILD";
inline constexpr const char* HIDE_BOMB_USE_WILD = "HIDE_BOMB_USE_WILD";
// MagnetCard
inline constexpr const char* DROP_SECOND_MAGNET_CARD = "DROP_SECOND_MAGNET_CARD";
inline constexpr const char* SHAKE_LOCKED_MAGNET_CARD_ON_FIELD = "SHAKE_LOCKED_MAGNET_CARD_ON_FIELD";
inline constexpr const char* MAGNET_CARDS_DROP_COMPLETE = "MAGNET_CARDS_DROP_COMPLETE";
inline constexpr const char* SHOW_MAGNET_CARD_RULES = "SHOW_MAGNET_CARD_RULES";
inline constexpr const char* HIDE_MAGNET_CARD_RULES = "HIDE_MAGNET_CARD_RULES";
// KeylockCard
inline constexpr const char* OPEN_KEYLOCK = "OPEN_KEYLOCK";
inline constexpr const char* SHOW_LOCK_KEYLOCK_CARD_RULES = "SHOW_LOCK_KEYLOCK_CARD_RULES";
inline constexpr const char* SHOW_KEY_KEYLOCK_CARD_RULES = "SHOW_KEY_KEYLOCK_CARD_RULES";
inline constexpr const char* HIDE_KEYLOCK_CARD_RULES = "HIDE_KEYLOCK_CARD_RULES";
// MultirankCard
inline constexpr const char* SHOW_MULTIRANK_CARD_RULES = "SHOW_MULTIRANK_CARD_RULES";
inline constexpr const char* HIDE_MULTIRANK_CARD_RULES = "HIDE_MULTIRANK_CARD_RULES";
// NetCard
inline constexpr const char* REMOVE_NET_FROM_FIELD_CARD = "REMOVE_NET_FROM_FIELD_CARD";
inline constexpr const char* REMOVE_NET = "REMOVE_NET";
inline constexpr const char* ADD_NET_TO_FIELD_CARD = "ADD_NET_TO_FIELD_CARD";
inline constexpr const char* SHOW_NET_CARD = "SHOW_NET_CARD";
inline constexpr const char* SHOW_NET_CARD_REMOVING = "SHOW_NET_CARD_REMOVING";
inline constexpr const char* HIDE_NET_CARD_REMOVING = "HIDE_NET_CARD_REMOVING";
// OnlysuitCard
inline constexpr const char* SHOW_ONLYSUIT_CARD_RULES = "SHOW_ONLYSUIT_CARD_RULES";
inline constexpr const char* HIDE_ONLYSUIT_CARD_RULES = "HIDE_ONLYSUIT_CARD_RULES";
// Curtains
inline constexpr const char* REMOVE_CURTAIN = "REMOVE_CURTAIN";
inline constexpr const char* SHOW_CURTAIN_MECHANIC_RULES = "SHOW_CURTAIN_MECHANIC_RULES";
inline constexpr const char* HIDE_CURTAIN_MECHANIC_RULES = "HIDE_CURTAIN_MECHANIC_RULES";
// CurtainsRandom
inline constexpr const char* SHOW_CURTAIN_RANDOM_MECHANIC_RULES = "SHOW_CURTAIN_RANDOM_MECHANIC_RULES";
inline constexpr const char* HIDE_CURTAIN_RANDOM_MECHANIC_RULES = "HIDE_CURTAIN_RANDOM_MECHANIC_RULES";
// MovingPattern
inline constexpr const char* SHOW_MOVING_PATTERN_MECHANIC_RULES = "SHOW_MOVING_PATTERN_MECHANIC_RULES";
inline constexpr const char* HIDE_MOVING_PATTERN_MECHANIC_RULES = "HIDE_MOVING_PATTERN_MECHANIC_RULES";
// Shared by several mechanics, and mechanics not built yet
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
