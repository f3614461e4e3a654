/*
 * Looks a key up through the core localization call and passes it a built-in English table to fall
 * back on. The table is made at the first lookup and shared by all later ones.
 */
#include "round/hud/HudTexts.h"

#include <map>

#include "core/LocalizedText.h"

namespace Tillbrook::Game::HudTexts {

namespace {
// Being a static inside the function, the map is built on first use, so a lookup made during
// another file's start-up still finds it complete. A key listed twice would keep only one of its
// texts.
const std::map<std::string, std::string>& English() {
  // The keys are matched as written: the dialogs ask for "standard_text_claim" or
  // "level_end_coins" by literal, so a key renamed here must be renamed there too.
  static const std::map<std::string, std::string> texts{
      {"quit_level_dialog_title", "Leave the level?"},
      {"quit_level_dialog_text", "Leaving now counts as a lost level."},
      {"standard_quit", "Leave"},
      {"standard_text_continue", "Keep playing"},
      {"standard_text_claim", "Claim"},
      {"standard_text_next", "Next level"},
      {"safe_dialog_button_go_to_farm", "To the farm"},
      {"standard_text_collect", "Collect"},
      {"win_dialog_title", "Level complete!"},
      {"lose_dialog_title", "Leave the level?"},
      {"lose_dialog_text", "The coins you won in this level will be lost."},
      {"level_end_coins", "Coins"},
      {"level_end_stars", "Stars"},
      {"level_end_ad_bonus", "Watch an ad for a bonus"},
      {"reward_dialog_title", "A consolation prize"},
      {"streak_congrats_3", "Good!"},
      {"streak_congrats_4", "Great!"},
      {"streak_congrats_5", "Superb!"},
      {"streak_complete", "Streak complete!"},
      {"streak_complete_double", "Double streak!"},
      {"streak_complete_triple", "Triple streak!"},
      {"streak_length_wow_1", "Wow! 5 in a row!"},
      {"streak_length_wow_2", "Amazing! 10 in a row!"},
      {"streak_length_wow_3", "Unstoppable! 15 in a row!"},
      {"streak_length_common", "{0} in a row"},
      {"hud_level", "Level {0}"},
      {"hud_safe", "Won"},
      {"hud_undo", "Undo"},
      {"hud_wild", "Wild"},
      {"hud_add_cards", "+5 cards"},
      {"hud_add_cards_for_ad", "Cards for a video"},
      {"hud_end_round", "End round"},
      {"hud_free_uses", "free {0}"},
      {"menu_sound", "Sound"},
      {"settings_support", "Support"},
      {"settings_privacy", "Privacy"},
      {"menu_quit", "Exit"},
      {"settings_sound_on", "Sound: on"},
      {"settings_sound_off", "Sound: off"},
      {"hud_wild_card_first", "Play the wild card first"},
      {"hud_stars_tooltip", "Stars you won in this level. Complete streaks to win more."},
      {"hud_streak_tooltip", "Play cards of the marked values in a row to fill the streak and win its reward."}};
  return texts;
}
}  // namespace

// Takes no values for the placeholders: in a text such as "Level {0}" the caller has to put the
// number in.
std::string Localize(const std::string& key) { return Corvanta::Core::Utils::LocalizeOr(key, English()); }

}  // namespace Tillbrook::Game::HudTexts
