#pragma once
// The action class that carries one tutorial tip on an action queue, in the round and on the map:
// its type names the tip, its data holds the tip's settings (or a card, or nothing) and its
// knowledge is what the tip teaches. Its animation queue plays it through a learning factory.
#include <any>
#include <string>

#include "core/BaseAction.h"
#include "data/Knowledge.h"

namespace Tillbrook::Game {

namespace LearningActionTypes {
// A tip named by the settings' template, at the settings' target.
inline constexpr const char* SHOW_HINT = "SHOW_HINT";
// The level-start dialog's bet lesson: a tip at the bet widget.
inline constexpr const char* LEVEL_START_BET_FTUE = "LEVEL_START_BET_FTUE";
// The level-start dialog's new booster: a tip at its button, closed by the button (in use) or by
// a touch (a booster without count).
inline constexpr const char* NEW_BOOSTER_AVAILABLE = "NEW_BOOSTER_AVAILABLE";
inline constexpr const char* NEW_BOOSTER_AVAILABLE_SOFT = "NEW_BOOSTER_AVAILABLE_SOFT";
// The spotlight on an event's badge on the map (the player status's badge among them).
inline constexpr const char* SHOW_TOURNAMENT_BADGE_HINT = "SHOW_TOURNAMENT_BADGE_HINT";
// The player status dialog's intro: a tip at its level strip, then one at the player's card.
inline constexpr const char* PLAYER_STATUS_RANK_PROGRESS = "PLAYER_STATUS_RANK_PROGRESS";
inline constexpr const char* SHOW_EDIT_PROFILE = "SHOW_EDIT_PROFILE";
// The offer wall's introductions: a tip at its map badge, and one at its market tile.
inline constexpr const char* OFFERWALL_INTRODUCE_BADGE = "OFFERWALL_INTRODUCE_BADGE";
inline constexpr const char* OFFERWALL_INTRODUCE_MARKET = "OFFERWALL_INTRODUCE_MARKET";
// The master league's start hint: a tip at its badge, closed by a touch.
inline constexpr const char* SHOW_MASTER_LEAGUE_BADGE_HINT = "SHOW_MASTER_LEAGUE_BADGE_HINT";
// The battle pass's first-time hint at its map badge.
inline constexpr const char* SHOW_ADVENTURE_BOX_BADGE_HINT = "SHOW_ADVENTURE_BOX_BADGE_HINT";
// The master league's final score: a tip at the player's place in the dialog, at every run's end.
inline constexpr const char* MASTER_LEAGUE_FINAL_SCORE_INTRODUCING = "MASTER_LEAGUE_FINAL_SCORE_INTRODUCING";
// The endless levels' introduction at their badge once unlocked, and the new glades' tip at the
// progress bar of the glade the map shows.
inline constexpr const char* SHOW_ENDLESS_LEVELS_FTUE = "SHOW_ENDLESS_LEVELS_FTUE";
inline constexpr const char* SHOW_ENDLESS_LEVELS_NEW_GLADES_HINT = "SHOW_ENDLESS_LEVELS_NEW_GLADES_HINT";
// The invite event's dialog: a tip at its main prize, then one at its invite button (each named as
// the knowledge it teaches).
inline constexpr const char* VIRAL_REWARD_INTRODUCING = "VIRAL_REWARD_INTRODUCING";
inline constexpr const char* VIRAL_INVITE_BUTTON_INTRODUCING = "VIRAL_INVITE_BUTTON_INTRODUCING";
// The squirrel market's tips in its dialog: the market itself, the endless box, the run's final score.
inline constexpr const char* SQUIRREL_MARKET_FEATURE_INTRODUCING = "SQUIRREL_MARKET_FEATURE_INTRODUCING";
inline constexpr const char* SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING = "SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING";
inline constexpr const char* SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING = "SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING";
// The racing event: the hint that its badge goes after a run's end, the loss spotlight over the
// podium in its dialog, and its dialog's tips (the racer, the podium, the gift), each named as the
// knowledge it teaches.
inline constexpr const char* SHOW_RACING_BADGE_HIDE_HINT = "SHOW_RACING_BADGE_HIDE_HINT";
inline constexpr const char* RACE_LOSE_SPOTLIGHT = "RACE_LOSE_SPOTLIGHT";
inline constexpr const char* RACING_RACER = "RACING_RACER";
inline constexpr const char* RACING_REWARDS = "RACING_REWARDS";
inline constexpr const char* RACING_GUARANTEE_REWARDS = "RACING_GUARANTEE_REWARDS";
// The album screens' tips: the album page's first card and its prize, and the collection's prize
// (each named as the knowledge it teaches).
inline constexpr const char* COLLECTION_ALBUM = "COLLECTION_ALBUM";
inline constexpr const char* COLLECTION_ALBUM_REWARD = "COLLECTION_ALBUM_REWARD";
inline constexpr const char* COLLECTION_COLLECTION = "COLLECTION_COLLECTION";
// The coin slots' dialog: spotlights on its spin button, on its bet button once bets open, and on
// its collection's cards after the first card.
inline constexpr const char* SHOW_SPOT_LIGHT_TO_SPIN = "SHOW_SPOT_LIGHT_TO_SPIN";
inline constexpr const char* SHOW_SPOT_LIGHT_TO_BET = "SHOW_SPOT_LIGHT_TO_BET";
inline constexpr const char* SHOW_SPOT_LIGHT_TO_GEM = "SHOW_SPOT_LIGHT_TO_GEM";
// The board-game screens' first-time tips: the dice board's throw, bet, points counter and
// leaderboard, and the slot machine's spin, bet, points counter and leaderboard. The throw's, the
// spin's and the bets' stay until their button is pressed; the others end with a touch.
inline constexpr const char* SHOW_THROW_HINT = "SHOW_THROW_HINT";
inline constexpr const char* SHOW_BET_HINT = "SHOW_BET_HINT";
inline constexpr const char* SHOW_POINTS_COUNTER_HINT = "SHOW_POINTS_COUNTER_HINT";
inline constexpr const char* SHOW_LEADERBOARD_HINT = "SHOW_LEADERBOARD_HINT";
inline constexpr const char* SHOW_SPIN_HINT = "SHOW_SPIN_HINT";
inline constexpr const char* SHOW_SLOT_BET_HINT = "SHOW_SLOT_BET_HINT";
inline constexpr const char* SHOW_SLOT_POINTS_COUNTER_HINT = "SHOW_SLOT_POINTS_COUNTER_HINT";
inline constexpr const char* SHOW_SLOT_LEADERBOARD_HINT = "SHOW_SLOT_LEADERBOARD_HINT";
}  // namespace LearningActionTypes

class LearningActions : public BaseAction {
 public:
  LearningActions(std::any data, Knowledge knowledge, std::string type, Priority priority)
      : BaseAction(std::move(type), priority, std::move(data)), knowledge(knowledge) {}
  Knowledge knowledge = Knowledge::NONE;
};

}  // namespace Tillbrook::Game
