#pragma once
// The action types that features not built yet log in a round (tutorials, the star meter,
// the level event games). The round's undo already knows how to treat them; each group moves to
// its feature's folder, descriptors included, when that feature is built. Descriptors are in
// PendingActionKinds.cpp.
namespace Tillbrook::Game {

namespace TutorialActionTypes {
inline constexpr const char* HIDE_RADEVO_BOOSTER = "HIDE_RADEVO_BOOSTER";
inline constexpr const char* HIDE_RADEVO_TIP = "HIDE_RADEVO_TIP";
inline constexpr const char* SHOW_RADEVO_AVAILABLE_WILD_CARD = "SHOW_RADEVO_AVAILABLE_WILD_CARD";
inline constexpr const char* SHOW_RADEVO_NEXT_CARD = "SHOW_RADEVO_NEXT_CARD";
inline constexpr const char* SHOW_RADEVO_EXTRA_CARDS_USING = "SHOW_RADEVO_EXTRA_CARDS_USING";
inline constexpr const char* SHOW_RADEVO_USE_BOOSTERS_MORE = "SHOW_RADEVO_USE_BOOSTERS_MORE";
inline constexpr const char* SHOW_RADEVO_USE_BOOSTERS = "SHOW_RADEVO_USE_BOOSTERS";
inline constexpr const char* GET_RADEVO_CARD_FROM_DECK = "GET_RADEVO_CARD_FROM_DECK";
inline constexpr const char* GET_RADEVO_CARD_FROM_DECK_MORE = "GET_RADEVO_CARD_FROM_DECK_MORE";
inline constexpr const char* SHOW_RADEVO_WILD_CARD_USING = "SHOW_RADEVO_WILD_CARD_USING";
inline constexpr const char* SHOW_RADEVO_UNDO_USING = "SHOW_RADEVO_UNDO_USING";
inline constexpr const char* SHOW_RADEVO_DOUBLE_STREAK = "SHOW_RADEVO_DOUBLE_STREAK";
inline constexpr const char* SHOW_AUTO_CLOSE_TIP = "SHOW_AUTO_CLOSE_TIP";
inline constexpr const char* TRY_TO_HIDE_RADEVO_HINT = "TRY_TO_HIDE_RADEVO_HINT";
}  // namespace TutorialActionTypes

namespace StarMeterActionTypes {
inline constexpr const char* FILL_STAR = "FILL_STAR";
inline constexpr const char* CLEAN_STAR = "CLEAN_STAR";
inline constexpr const char* ADD_STAR_INTO_STAR_METER = "ADD_STAR_INTO_STAR_METER";
inline constexpr const char* NEW_PURPOSE = "NEW_PURPOSE";
}  // namespace StarMeterActionTypes

namespace LevelGameActionTypes {
inline constexpr const char* SLOTS_TIMER_INTRODUCE = "SLOTS_TIMER_INTRODUCE";
inline constexpr const char* SLOTS_TIMER_SPOTLIGHT_BOOSTER = "SLOTS_TIMER_SPOTLIGHT_BOOSTER";
inline constexpr const char* GEM_HUNT_TIMER_INTRODUCE = "GEM_HUNT_TIMER_INTRODUCE";
inline constexpr const char* GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER = "GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER";
}  // namespace LevelGameActionTypes

}  // namespace Tillbrook::Game
