#include "game/mechanics/MechanicAction.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/table/CardActionTypes.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kMechanicActionKinds[] = {
    {.type = MechanicActionTypes::LOCK_REMOVED, .undoWithPrevious = true},
    {
        .type = MechanicActionTypes::DROP_EXTRA_LOCK,
        .makesUndoAvailable = true,
        .stopsPlaying = {
            CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
            CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK,
            CardActionTypes::DROP_CARD_FROM_FIELD
        },
        .stopsPlayingOnUndo = {
            CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
            CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK
        }
    },
    {.type = MechanicActionTypes::SHOW_LOCK_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_LOCK_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_DOOR_APPEARING_ANIMATION},
    {.type = MechanicActionTypes::DOOR_ANIMATION, .neverUndone = true},
    {.type = MechanicActionTypes::FLYING_KEY, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_DOOR_AND_KEY_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_DOOR_AND_KEY_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BASKET_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BASKET_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::BEE_HIDDEN, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_FLY_AWAY_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_FLY_ON_CARD_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_READY_TO_FLY_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_IDLE_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_CARD_TOUCH_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::SHOW_BEE_MECHANIC_LAST_CARD, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BEE_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BEE_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::BOMB_CARD_OPEN_ON_FIELD},
    {.type = MechanicActionTypes::BOMB_CARD_DEFUSE_LAST_CHANCE},
    {.type = MechanicActionTypes::SHOW_BOMB_CARD, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BOMB_DEFUSE, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BOMB_DEFUSE_WILD, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BOMB_DEFUSE, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BOMB_USE_WILD, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BOMB_USE_WILD, .neverUndone = true},
    {
        .type = MechanicActionTypes::DROP_SECOND_MAGNET_CARD,
        .makesUndoAvailable = true,
        .finishesRound = true,
        .roundEndWaitsForIt = true
    },
    {.type = MechanicActionTypes::SHAKE_LOCKED_MAGNET_CARD_ON_FIELD, .neverUndone = true, .undoWithPrevious = true},
    {.type = MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE, .undoWithPrevious = true},
    {.type = MechanicActionTypes::SHOW_MAGNET_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_MAGNET_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::OPEN_KEYLOCK, .makesUndoAvailable = true},
    {.type = MechanicActionTypes::SHOW_LOCK_KEYLOCK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_KEY_KEYLOCK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_KEYLOCK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_MULTIRANK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_MULTIRANK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, .makesUndoAvailable = true},
    {.type = MechanicActionTypes::REMOVE_NET},
    {.type = MechanicActionTypes::ADD_NET_TO_FIELD_CARD, .undoWithPrevious = true},
    {.type = MechanicActionTypes::SHOW_NET_CARD, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_NET_CARD_REMOVING, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_NET_CARD_REMOVING, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_ONLYSUIT_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_ONLYSUIT_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::REMOVE_CURTAIN},
    {.type = MechanicActionTypes::SHOW_CURTAIN_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_CURTAIN_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_CURTAIN_RANDOM_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_CURTAIN_RANDOM_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_MOVING_PATTERN_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_MOVING_PATTERN_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::RUN_MECHANIC_ON_GAME_START},
    {.type = MechanicActionTypes::FIREWORKS_SHOW_BOX},
    {.type = MechanicActionTypes::FIREWORKS_LAUNCH_TO_CARD},
    {.type = MechanicActionTypes::LIVEOPS_FEATURE_OPENED, .neverUndone = true, .undoWithPrevious = true},
    {
        .type = MechanicActionTypes::LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT,
        .neverUndone = true,
        .undoWithPrevious = true
    },
    {.type = MechanicActionTypes::LIVEOPS_FEATURE_DROPPED},
    {.type = MechanicActionTypes::SHOW_REWARD_CARD_HIDING, .undoEdge = true},
    {.type = MechanicActionTypes::SHOW_REWARD_CARD_OPENING, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_WILD_CARD_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_WILD_CARD_MECHANIC_RULES, .neverUndone = true},
};
const ActionKindRegistrar kRegisterMechanicActionKinds(kMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MechanicActionKinds)
