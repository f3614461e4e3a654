/*
 * Builds the enum, its count and the table behind KnowledgeName from one macro list, so a value
 * added there reaches all three at once. A value's position is its number: a removal or an
 * insertion renumbers everything below it, while a rename keeps the number and changes only the
 * text KnowledgeName gives. The static_asserts at the end stop the build when a group's start or
 * the count moves. They do not see two values swapped inside a group, such as USE_UNDO (6) and
 * STREAK_INFO (7), so that order has to be kept by hand.
 */
#pragma once
// Everything the game teaches the player once. The numbers are what the profile stores, so the
// order below is part of the save format: values count from 0 with no gap and are only ever
// appended.
#include <cstdint>
#include <string_view>

// X(name) for every value, in its fixed order.
#define TB_KNOWLEDGE_VALUES(X)                     \
  X(NONE)                                          \
  X(WELCOME_DIALOG)                                \
  X(DROP_CARDS)                                    \
  X(MAIN_RULE)                                     \
  X(GET_CARD)                                      \
  X(USE_WILD_CARD)                                 \
  X(USE_UNDO)                                      \
  X(STREAK_INFO)                                   \
  X(DOUBLE_STREAK_REWARD)                          \
  X(HARVEST)                                       \
  X(CHOOSE_LEVEL)                                  \
  X(UNLIMITED_TIP_OF_USING_AVAILABLE_WILD_CARD)    \
  X(DROP_EXTRA_LOCK)                               \
  X(OPEN_VIP_LEVELS)                               \
  X(SHOW_ALL_VIP_ROUTES)                           \
  X(ADD_CARDS)                                     \
  X(MULTIRANK_CARD_MECHANIC)                       \
  X(MAGNET_CARD_MECHANIC)                          \
  X(LOCK_MECHANIC)                                 \
  X(BASKET_MECHANIC)                               \
  X(DOOR_MECHANIC)                                 \
  X(MISSION_HELLO_DIALOG)                          \
  X(MISSION_TRACK_PROGRESS)                        \
  X(BEE_MECHANIC_START)                            \
  X(BEE_MECHANIC_LAST_CARD)                        \
  X(SLOTS_INTRODUCING_DIALOG)                      \
  X(SLOTS_SPOTLIGHT_ON_WIDGET)                     \
  X(SLOTS_SPOTLIGHT_ON_SPIN_BUTTON)                \
  X(SLOTS_TUTORIAL_REWARD)                         \
  X(SLOTS_SPOTLIGHT_ON_CURRENCY_COUNTER)           \
  X(SLOTS_SPOTLIGHT_ON_BET_BUTTON)                 \
  X(SLOTS_SPOTLIGHT_ON_LEADERBOARD)                \
  X(DICES_INTRODUCING_DIALOG)                      \
  X(DICES_SPOTLIGHT_ON_WIDGET)                     \
  X(DICES_SPOTLIGHT_ON_THROW_BUTTON)               \
  X(DICES_TUTORIAL_REWARD)                         \
  X(DICES_SPOTLIGHT_ON_CURRENCY_COUNTER)           \
  X(DICES_SPOTLIGHT_ON_BET_BUTTON)                 \
  X(DICES_SPOTLIGHT_ON_LEADERBOARD)                \
  X(RADEVO_DROP_FIRST_CARD)                        \
  X(RADEVO_SAFE)                                   \
  X(RADEVO_STREAK)                                 \
  X(RADEVO_STREAK_STAR)                            \
  X(RADEVO_GET_CARD_FROM_DECK)                     \
  X(RADEVO_DOUBLE_STREAK)                          \
  X(RADEVO_WILD_CARD_USING)                        \
  X(RADEVO_AVAILABLE_WILD_CARD)                    \
  X(RADEVO_UNDO)                                   \
  X(RADEVO_EXTRA_CARDS)                            \
  X(RADEVO_BET)                                    \
  X(RADEVO_USE_BOOSTERS)                           \
  X(RADEVO_PLAY_BUTTON)                            \
  X(RADEVO_USE_BOOSTERS_MORE)                      \
  X(RADEVO_NEXT_CARD)                              \
  X(RADEVO_GET_CARD_FROM_DECK_MORE)                \
  X(GLADE_PROGRESS)                                \
  X(SLOTS_SPOTLIGHT_ON_REWARD_SCALE)               \
  X(DICES_SPOTLIGHT_ON_REWARD_SCALE)               \
  X(NET_CARD)                                      \
  X(NET_REMOVING)                                  \
  X(KEYLOCK_KEY_CARD_MECHANIC)                     \
  X(KEYLOCK_LOCK_CARD_MECHANIC)                    \
  X(ONLYSUIT_CARD_MECHANIC)                        \
  X(BOMB_CARD)                                     \
  X(BOMB_DEFUSE)                                   \
  X(BOMB_DEFUSE_WILD)                              \
  X(BOMB_USE_WILD)                                 \
  X(ADVENTURE_BOX_INTRODUCED)                      \
  X(ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET)             \
  X(ADVENTURE_BOX_DIALOG_SHOWH)                    \
  X(ADVENTURE_BOX_SPOTLIGHT_ON_CLAIM)              \
  X(ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB)        \
  X(ADVENTURE_BOX_SPOTLIGHT_ON_MISSION)            \
  X(ADVENTURE_BOX_FTUE_PASSED)                     \
  X(SLOTS_FOR_GOLD_OPEN)                           \
  X(SLOTS_FOR_GOLD_SPIN)                           \
  X(SLOTS_FOR_GOLD_BET)                            \
  X(SLOTS_FOR_GOLD_GEM)                            \
  X(DECOR_OPEN)                                    \
  X(DECOR_FIRST_TASK)                              \
  X(DECOR_SECOND_TASK)                             \
  X(DECOR_EARN_POINTS)                             \
  X(VEGETABLES_SPOTLIGHT_ON_WIDGET)                \
  X(VEGETABLES_SPOTLIGHT_ON_POUR)                  \
  X(VEGETABLES_SPOTLIGHT_ON_PROGRESS)              \
  X(VEGETABLES_SPOTLIGHT_ON_POUR_2)                \
  X(VEGETABLES_SPOTLIGHT_ON_CARROT)                \
  X(VEGETABLES_GAME_HINT)                          \
  X(VEGETABLES_FREE_DROPS_AWARDED)                 \
  X(VEGETABLES_FINAL_SCORE_INTRODUCING)            \
  X(FIREWORKS_INTRODUCED)                          \
  X(GEM_HUNT_TIMER_INTRODUCE)                      \
  X(GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER)              \
  X(SLOTS_TIMER_INTRODUCE)                         \
  X(SLOTS_TIMER_SPOTLIGHT_BOOSTER)                 \
  X(RACING_BADGE)                                  \
  X(RACING_RACER)                                  \
  X(RACING_REWARDS)                                \
  X(RACING_GUARANTEE_REWARDS)                      \
  X(OFFERWALL_INTRODUCED_MARKET)                   \
  X(OFFERWALL_INTRODUCED_BADGE)                    \
  X(SQUIRREL_MARKET_BADGE)                         \
  X(SQUIRREL_MARKET_FEATURE_INTRODUCING)           \
  X(SQUIRREL_MARKET_CATERPILLAR_INTRODUCING)       \
  X(SQUIRREL_MARKET_LEADERBOARD_INTRODUCING)       \
  X(SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING)       \
  X(SQUIRREL_MARKET_STREAK_METER)                  \
  X(SQUIRREL_MARKET_PROGRESS_BAR)                  \
  X(SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING)       \
  X(SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING)       \
  X(ENDLESS_LEVELS_BADGE)                          \
  X(MASTER_LEAGUE_BADGE)                           \
  X(MASTER_LEAGUE_FINAL_SCORE_INTRODUCING)         \
  X(VIRAL_BADGE)                                   \
  X(VIRAL_REWARD_INTRODUCING)                      \
  X(VIRAL_INVITE_BUTTON_INTRODUCING)               \
  X(LEVEL_START_PLAY_BUTTON_FTUE)                  \
  X(LEVEL_START_BET_FTUE)                          \
  X(NEW_BOOSTER_AVAILABLE)                         \
  X(WILD_CARD_MECHANIC)                            \
  X(MOVING_PATTERN_MECHANIC)                       \
  X(CURTAIN_MECHANIC)                              \
  X(CURTAIN_RANDOM_MECHANIC)                       \
  X(PLAYER_STATUS_BADGE)                           \
  X(PLAYER_STATUS_RANK_PROGRESS)                   \
  X(CASCADE_OFFER_BADGE)                           \
  X(NARRATIVE_WELCOME)                             \
  X(PVP_1_COMPETITION_BADGE)                       \
  X(PVP_2_COMPETITION_START_TUTORIAL_LEVEL)        \
  X(PVP_3_COMPETITION_PLAYER_SCORE)                \
  X(PVP_4_COMPETITION_OPPONENT_START_PLAYING)      \
  X(PVP_5_COMPETITION_OPPONENT_SCREEN_INTRODUCING) \
  X(PVP_6_COMPETITION_OPPONENT_REACH_PLAYER)       \
  X(PVP_7_COMPETITION_START_REAL_LEVEL)            \
  X(COLLECTION_BADGE)                              \
  X(COLLECTION_FTUE_END)                           \
  X(COLLECTION_FTUE_PACK)                          \
  X(COLLECTION_FTUE_PACK_DIALOG)                   \
  X(COLLECTION_SPOTLIGHT_ON_WIDGET)                \
  X(COLLECTION_ALBUM)                              \
  X(COLLECTION_ALBUM_REWARD)                       \
  X(COLLECTION_COLLECTION)                         \
  X(COLLECTION_INFO_DIALOG)                        \
  X(COLLECTION_ENDING)                             \
  X(CUSTOMIZATION_EDIT_PROFILE)

namespace Tillbrook::Game {

// Turns each name into an enumerator with its comma; the comma left after the last one is legal in
// an enum.
#define TB_KNOWLEDGE_ENUM(name) name,
// No value is given a number here, so the first is 0 and each next one is one higher: NONE 0,
// WELCOME_DIALOG 1, DROP_CARDS 2. With std::int32_t fixed as the underlying type, any 32-bit
// number can be cast to the enum, listed or not, which is why KnowledgeName checks the range
// before it indexes.
enum class Knowledge : std::int32_t { TB_KNOWLEDGE_VALUES(TB_KNOWLEDGE_ENUM) };
#undef TB_KNOWLEDGE_ENUM

// Ignores the name and leaves +1, so expanding the list writes one +1 per value.
#define TB_KNOWLEDGE_COUNT(name) +1
// Expands to 0 +1 +1 and so on, a constant sum of 145. As the numbering has no gaps, this is also
// the first number not in use, so KnowledgeName accepts an index only below it: 144 has a name,
// 145 has none.
inline constexpr std::int32_t kKnowledgeCount = 0 TB_KNOWLEDGE_VALUES(TB_KNOWLEDGE_COUNT);
#undef TB_KNOWLEDGE_COUNT
// Appending one value makes the sum 146 and stops the build here until this number is raised by
// hand; the group checks below stay as they are.
static_assert(kKnowledgeCount == 145);
// The first value of each group keeps its stored number.
static_assert(static_cast<std::int32_t>(Knowledge::NONE) == 0);
// Sixteen values, NONE to ADD_CARDS, hold 0 to 15. One more slipped in after GET_CARD (4) would
// push this one to 17, and a stored 16 would then mean ADD_CARDS.
static_assert(static_cast<std::int32_t>(Knowledge::MULTIRANK_CARD_MECHANIC) == 16);
static_assert(static_cast<std::int32_t>(Knowledge::MISSION_HELLO_DIALOG) == 21);
// Two MISSION and two BEE values take 21 to 24, so this group starts at 21 + 4 = 25.
static_assert(static_cast<std::int32_t>(Knowledge::SLOTS_INTRODUCING_DIALOG) == 25);
static_assert(static_cast<std::int32_t>(Knowledge::DICES_INTRODUCING_DIALOG) == 32);
// The DICES run, 32 to 38, mirrors the SLOTS run, 25 to 31, seven apart: the tutorial rewards are
// 28 and 35. Their reward-scale values stand elsewhere, at 56 and 57, since related names need not
// be neighbours.
static_assert(static_cast<std::int32_t>(Knowledge::RADEVO_DROP_FIRST_CARD) == 39);
// Sixteen RADEVO values, 39 to 54, come before this one.
static_assert(static_cast<std::int32_t>(Knowledge::GLADE_PROGRESS) == 55);
static_assert(static_cast<std::int32_t>(Knowledge::NET_CARD) == 58);
// The nine values from NET_CARD to BOMB_USE_WILD take 58 to 66.
static_assert(static_cast<std::int32_t>(Knowledge::ADVENTURE_BOX_INTRODUCED) == 67);
static_assert(static_cast<std::int32_t>(Knowledge::SLOTS_FOR_GOLD_OPEN) == 74);
static_assert(static_cast<std::int32_t>(Knowledge::DECOR_OPEN) == 78);
static_assert(static_cast<std::int32_t>(Knowledge::VEGETABLES_SPOTLIGHT_ON_WIDGET) == 82);
// VEGETABLES_SPOTLIGHT_ON_POUR (83) and VEGETABLES_SPOTLIGHT_ON_POUR_2 (85) are separate values
// with VEGETABLES_SPOTLIGHT_ON_PROGRESS (84) between them; a suffix in a name has no say in the
// number.
static_assert(static_cast<std::int32_t>(Knowledge::FIREWORKS_INTRODUCED) == 90);
// Two GEM_HUNT_TIMER and two SLOTS_TIMER values, 91 to 94, follow FIREWORKS_INTRODUCED before this
// one; a group here may span several name prefixes.
static_assert(static_cast<std::int32_t>(Knowledge::RACING_BADGE) == 95);
static_assert(static_cast<std::int32_t>(Knowledge::SQUIRREL_MARKET_BADGE) == 101);
static_assert(static_cast<std::int32_t>(Knowledge::ENDLESS_LEVELS_BADGE) == 110);
// One ENDLESS_LEVELS, two MASTER_LEAGUE and three VIRAL values fill 110 to 115.
static_assert(static_cast<std::int32_t>(Knowledge::LEVEL_START_PLAY_BUTTON_FTUE) == 116);
static_assert(static_cast<std::int32_t>(Knowledge::WILD_CARD_MECHANIC) == 119);
static_assert(static_cast<std::int32_t>(Knowledge::PLAYER_STATUS_BADGE) == 123);
static_assert(static_cast<std::int32_t>(Knowledge::PVP_1_COMPETITION_BADGE) == 127);
// The digit in a PVP name is not its stored number: PVP_1 is 127 and PVP_7 is 133, the digit plus
// 126.
static_assert(static_cast<std::int32_t>(Knowledge::COLLECTION_BADGE) == 134);
// The last value, one below the count. Its line in the list ends without a backslash, so appending
// a name also means giving that line one; otherwise the macro ends there and the new name is left
// outside it.
static_assert(static_cast<std::int32_t>(Knowledge::CUSTOMIZATION_EDIT_PROFILE) == 144);

// The value's name as analytics and logs spell it (RADEVO_SAFE); empty for a number outside the list.
std::string_view KnowledgeName(Knowledge knowledge);

}  // namespace Tillbrook::Game
