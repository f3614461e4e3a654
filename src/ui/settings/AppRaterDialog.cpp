/*
 * Turns the action strings of the dialog's buttons into page changes, analytics events and calls
 * to the services the mediator was given. A mood goes out through `setLastEmotion`, and a later
 * SEND_FEEDBACK reads it back through `lastEmotion`, so the mediator itself holds no mood between
 * the two actions. The dialog only swaps pages and supplies the typed text; a missing dialog or
 * service skips its own step, while the events are still sent.
 */
#include "ui/settings/AppRaterDialog.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/ui/InputField.h"
#include "services/AnalyticsEvent.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogFramework.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "AppRater:";

// The names must stay in upper case: ParseAppRaterAction raises the input before comparing, so an
// entry with a small letter would never match.
constexpr std::pair<const char*, AppRaterActions> kActions[] = {
    {"NONE", AppRaterActions::NONE},
    {"SAD", AppRaterActions::SAD},
    {"UPSET", AppRaterActions::UPSET},
    {"FINE", AppRaterActions::FINE},
    {"GREAT", AppRaterActions::GREAT},
    {"SEND_FEEDBACK", AppRaterActions::SEND_FEEDBACK},
    {"GO_TO_STORE", AppRaterActions::GO_TO_STORE},
    {"CLOSE", AppRaterActions::CLOSE},
};

void Send(const Corvanta::Analytics::HACustomEvent& e) { DialogFramework::SendAnalytics(e); }
}  // namespace

// The whole string has to match after upper-casing: "go_to_store" becomes "GO_TO_STORE" and is
// found, while an empty or longer string gives nullopt, which ActionHandler ignores.
std::optional<AppRaterActions> ParseAppRaterAction(const std::string& action) {
  std::string upper = action;
  // The parameter is unsigned char because std::toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const auto& [name, value] : kActions)
    if (upper == name) return value;
  return std::nullopt;
}

const char* EmotionName(Emotion emotion) {
  switch (emotion) {
    case Emotion::SAD: return "SAD";
    case Emotion::UPSET: return "UPSET";
    case Emotion::FINE: return "FINE";
    case Emotion::GREAT: return "GREAT";
    case Emotion::NONE: break;
  }
  return "NONE";
}

// ---- the dialog ----

void AppRaterDialog::ShowPage(Platform::SceneObject* page, const char* clip) {
  // With no page the one before stays up and only the clip plays. When the same page is asked for
  // again it is not switched off first, and it stays the remembered page.
  if (page) {
    if (Platform::SceneObject* last = lastEmotionObject_.get(); last && last != page) last->SetActive(false);
    page->SetActive(true);
    lastEmotionObject_ = page->handle();
  }
  ClipOps::Play(animations_.get(), clip);
}

void AppRaterDialog::ShowFeedback(Emotion emotion) {
  const auto it = emotions_.find(emotion);
  ShowPage(it == emotions_.end() ? nullptr : it->second.get(), SHOW_FEEDBACK);
}

void AppRaterDialog::ShowRateGame() { ShowPage(rateGamePage_.get(), SHOW_RATE_GAME); }

std::string AppRaterDialog::GetFeedback() const {
  const Platform::InputField* field = inputField_.get();
  return field ? field->text() : std::string();
}

// ---- the mediator ----

AppRaterDialogMediator::AppRaterDialogMediator(std::function<void()> rated, bool autoOpen, std::string context,
                                               AppRaterDialogServices services)
    : rated_(std::move(rated)), context_(std::move(context)), services_(std::move(services)) {
  // SendOpenDialogEvent reports this flag as AutoShow, so it tells a dialog that opened by itself
  // from one that was asked for.
  SetAutoShow(autoOpen);
}

void AppRaterDialogMediator::SendOpenDialogEvent() {
  Send(OpenDialogEvent(DialogName(), AutoShow, DialogFramework::ActiveSceneName(), std::nullopt, context_));
}

void AppRaterDialogMediator::ActionHandler(const std::string& action) {
  const std::optional<AppRaterActions> parsed = ParseAppRaterAction(action);
  if (!parsed) return;
  AppRaterDialog* dialog = Dialog();
  // Shared by the five mood actions. The mood is stored before the page changes, and two events
  // follow: the mood picked, then the opening of the page under its own name, as if it were a
  // dialog. Capturing by reference is enough because the lambda is only called within this
  // function.
  auto picked = [&](Emotion emotion, const char* page) {
    if (services_.setLastEmotion) services_.setLastEmotion(emotion);
    if (dialog) {
      if (emotion == Emotion::GREAT)
        dialog->ShowRateGame();
      else
        dialog->ShowFeedback(emotion);
    }
    Send(Corvanta::Analytics::PickedEmotionEvent(std::string(EmotionName(emotion))));
    Send(OpenDialogEvent(page, true, DialogFramework::ActiveSceneName()));
  };
  switch (*parsed) {
    case AppRaterActions::NONE: picked(Emotion::NONE, "AppRaterDialogFeedback"); return;
    case AppRaterActions::SAD: picked(Emotion::SAD, "AppRaterDialogFeedback"); return;
    case AppRaterActions::UPSET: picked(Emotion::UPSET, "AppRaterDialogFeedback"); return;
    case AppRaterActions::FINE: picked(Emotion::FINE, "AppRaterDialogFeedback"); return;
    case AppRaterActions::GREAT: picked(Emotion::GREAT, "AppRaterDialogRateGame"); return;
    case AppRaterActions::SEND_FEEDBACK: {
      // The text is read before CloseDialog, while the dialog is still there to ask. Without a
      // `lastEmotion` service the event carries "NONE".
      Send(Corvanta::Analytics::FeedbackEvent(
          dialog ? dialog->GetFeedback() : std::string(),
          std::string(EmotionName(services_.lastEmotion ? services_.lastEmotion() : Emotion::NONE))));
      CloseDialog();
      return;
    }
    case AppRaterActions::GO_TO_STORE: {
      // Sent before the opening is tried, so the event counts presses of the button, not store
      // pages that opened.
      Send(Corvanta::Analytics::GoToStorePageEvent());
      const std::string url = services_.storeUrl ? services_.storeUrl() : std::string();
      // The order of the tests matters: `openUrl` is never called with an empty address, and a
      // missing service counts as a failure to open.
      const bool opened = !url.empty() && services_.openUrl && services_.openUrl(url);
      CloseDialog();
      // Only a player who reached the store page counts as having rated: one whose store page
      // could not open is asked again another day.
      if (!opened) {
        Platform::Log::Warning(kArea, "the store page could not be opened; the game is not marked as rated");
        return;
      }
      if (rated_) rated_();
      return;
    }
    case AppRaterActions::CLOSE: return;
  }
}

}  // namespace Tillbrook::Game
