/*
 * Holds the English wording of the dialogs' texts and looks a text up by its key. Localize hands
 * the key and the English table to the shared localizer, and gives back the key itself when the
 * result is empty. The dialog builders call it for first captions, so a key must be spelled the
 * same there and in the table.
 */
#include "ui/settings/SettingsTexts.h"

#include <map>

#include "core/LocalizedText.h"

namespace Tillbrook::Game::SettingsTexts {
namespace {
// The table is a local static: it is built on the first call, then shared by reference. A text
// asked for while other static objects are still being set up therefore finds it ready, and later
// calls copy nothing.
const std::map<std::string, std::string>& English() {
  static const std::map<std::string, std::string> texts{
      {"settings_title", "Settings"},
      {"settings_user_id", "Player id: {0}"},
      {"settings_facebook_connected", "Connected"},
      {"settings_facebook_disconnected", "Not connected"},
      {"settings_user_id_copied", "Copied!"},
      {"settings_user_id_none", "Player id: none yet"},
      {"settings_rate_unavailable", "Not in this version"},
      {"settings_page_unavailable", "No page in this version"},
      {"settings_copy_id_unavailable", "No player id yet"},
      {"settings_browser_failed", "No browser to open it"},
      {"settings_sound_on", "Sound: on"},
      {"settings_sound_off", "Sound: off"},
      {"settings_card_backs", "Card backs"},
      {"settings_language", "Language"},
      {"settings_login", "Log in"},
      {"settings_logout", "Log out"},
      {"settings_rate", "Rate the game"},
      {"notification_dialog_header_daily_gift", "Never miss your daily gift!"},
      {"notification_dialog_header_harvest", "Know when your harvest is ready!"},
      {"notification_dialog_text", "Allow notifications and we will tell you when something waits for you on the farm."},
      {"notification_dialog_ok", "Allow"},
      {"notification_dialog_no", "Not now"},
      {"rater_title", "How do you like the game?"},
      {"rater_mood_sad", "Sad"},
      {"rater_mood_upset", "Not good"},
      {"rater_mood_fine", "Fine"},
      {"rater_mood_great", "Great!"},
      {"rater_feedback_title", "What should we make better?"},
      {"rater_send", "Send"},
      {"rater_rate_title", "Thank you! Rate us in the store?"},
      {"rater_go_to_store", "Rate the game"},
      {"settings_support", "Support"},
      {"settings_terms", "Terms of use"},
      {"settings_privacy", "Privacy policy"},
      {"settings_delete_account", "Delete account"},
      {"settings_copy_id", "Copy id"},
      {"settings_delete_account_question_title", "Delete your account?"},
      {"settings_delete_account_question_text",
       "Your farm, coins and purchases are deleted for good. The next page tells you how."},
      {"settings_delete_account_question_yes", "Go on"},
      {"standard_text_cancel", "Cancel"},
      {"standard_text_close", "Close"},
      {"card_back_classic", "Classic"},
      {"quit_game_dialog_title", "Leave the game?"},
      {"quit_game_dialog_text", "Your progress is saved. Come back soon!"},
      {"quit_game_dialog_ok", "Quit"},
      {"standard_text_continue", "Keep playing"},
      {"tracking_dialog_title", "Ads that suit you"},
      {"tracking_dialog_text",
       "Next, your device asks whether Tillbrook may use its advertising id. With it, the ads you watch for rewards fit "
       "you better. You can change this at any time in the device's settings."},
      {"tracking_dialog_continue", "Continue"},
      {"gdpr_dialog_title", "IMPORTANT NOTICE"},
      {"gdpr_dialog_text",
       "Thanks for playing Tillbrook!\n\nBefore you start please read our\nPrivacy Policy and Terms of Use.\nBy tapping "
       "Continue, you agree with our \n Privacy Policy and Terms of Use"},
      {"gdpr_dialog_apply", "Continue"},
      {"gdpr_dialog_policy", "Privacy Policy"}};
  return texts;
}
}  // namespace

// A key without any text shows as itself, so that a missing text is seen rather than a blank button.
std::string Localize(const std::string& key) {
  // Only the key and the table go in, so placeholders are not filled here: "settings_user_id" can
  // come back as "Player id: {0}", and the caller has to put the id in.
  std::string text = Corvanta::Core::Utils::LocalizeOr(key, English());
  // The test is on the text and not on the key's presence, so an entry whose text is empty also
  // shows as its key. For example, an unknown "rater_titel" that yields nothing appears on screen
  // as "rater_titel", which points straight to the misspelling.
  return text.empty() ? key : text;
}

}  // namespace Tillbrook::Game::SettingsTexts
