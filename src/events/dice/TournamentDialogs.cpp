/*
 * Holds the behaviour of a tournament's smaller dialogs: the welcome, the leaderboard's
 * introduction and the rules. Their mediators ask the event manager for dialog names and timers,
 * and write back to it what the player has seen once a dialog is really up. The manager can be
 * gone at any of these calls, so each use of it is checked first. The rules text is built here
 * too, from the manager's points and prize settings.
 */
#include "events/dice/TournamentDialogs.h"

#include "core/StringUtils.h"
#include "events/dice/TournamentViewModels.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "platform/render/TextLabel.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {
namespace {
using Corvanta::Core::Utils::CStringUtils;
using Tillbrook::Utils::StringUtils;

// A label the template did not make leaves its handle empty, and the text is then dropped.
void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}
}  // namespace

// --- the welcome and the introduction ---

void TournamentWelcomeDialog::Show() {
  TypedBaseDialog<TournamentWelcomeDialogData>::Show();
  DialogSounds::Play(SoundKey::EventGemHuntStart);
}

void TournamentWelcomeDialog::OnSetData() { SetText(_timerText, TournamentWelcomeTimerText(data_.availableInSeconds)); }

std::string TournamentWelcomeDialog::TimerText() const {
  const Platform::TextLabel* l = _timerText.get();
  return l ? l->text() : std::string();
}

// Whatever button was pressed, the welcome has one answer, so the action's name is not read.
void TournamentWelcomeDialogMediator::ActionHandler(const std::string&) { CloseDialog(); }

std::string TournamentWelcomeDialogMediator::GetName() const {
  const auto m = Manager();
  return m ? m->TournamentWelcomeDialog() : std::string();
}

TournamentWelcomeDialogData TournamentWelcomeDialogMediator::GetData() {
  TournamentWelcomeDialogData d;
  if (const auto m = Manager()) d.availableInSeconds = m->GetCurrentMetaGameEventTimer();
  return d;
}

const char* TournamentWelcomeDialogMediator::LearningStep() const { return TournamentAnalytics::WELCOME_DIALOG; }

// The learning step is reported just for a tutorial event, while the general open event goes out
// in either case, even when the manager is gone.
void TournamentWelcomeDialogMediator::SendOpenDialogEvent() {
  const auto m = Manager();
  if (m && m->IsCurrentEventTutorial()) m->SendAnalytics(TournamentAnalytics::Learning(LearningStep(), m->TypeName()));
  DialogFramework::SendAnalytics(OpenDialogEvent(AnalyticsDialogName(), AutoShow, DialogFramework::ActiveSceneName()));
}

void TournamentWelcomeDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  // The run's welcome is seen: the starting flow is over for this run.
  if (GetDialog())
    if (const auto m = Manager()) m->SetLastSeenTimestamp();
}

void TournamentIntroducingLeaderboardDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  // Marked after the base call and just when a dialog came of it, so an introduction that failed
  // to show stays due.
  if (GetDialog())
    if (const auto m = Manager()) m->MarkLeaderboardIntroduced();
}

void TournamentIntroducingLeaderboardDialogMediator::ActionHandler(const std::string&) {
  CloseDialog();
  // The board it introduces comes next, queued behind it.
  shownBoard_ = leaderboard_ ? leaderboard_() : nullptr;
  // The mediator is kept in a member because a local one would be released on return, while its
  // dialog may still be queued. With no supplier, or a supplier that returns null, the
  // introduction simply closes.
  if (shownBoard_) shownBoard_->ShowDialog();
}

std::string TournamentIntroducingLeaderboardDialogMediator::GetName() const {
  const auto m = Manager();
  return m ? m->TournamentIntroducingLeaderboardDialog() : std::string();
}

const char* TournamentIntroducingLeaderboardDialogMediator::LearningStep() const {
  return TournamentAnalytics::INTRODUCE_LEADERBOARD;
}

// --- the information ---

void TournamentInfoDialog::OnSetData() { SetText(_rulesText, data_.rules); }

// The unnamed parameters, the first string and the second bool, are accepted but have no effect
// here.
TournamentInfoDialogMediator::TournamentInfoDialogMediator(std::string, std::string dialogName, bool autoShow,
                                                           std::function<void()> callback, bool, std::string rules)
    : dialogName_(std::move(dialogName)), callback_(std::move(callback)), rules_(std::move(rules)) {
  AutoShow = autoShow;
}

// Any action closes the dialog, and the callback runs after the close and for "YES" alone.
void TournamentInfoDialogMediator::ActionHandler(const std::string& action) {
  CloseDialog();
  if (action == "YES" && callback_) callback_();
}

std::string TournamentRulesText(TournamentEventManager& tournament) {
  const int32_t perWin = tournament.PointsForWin();
  std::string text = CStringUtils::FormatTemplate(StringUtils::Localize("tournament_info_points"), {std::to_string(perWin)});
  const auto config = tournament.Config();
  // Without a config the loop never starts and the text is the points line alone.
  for (int32_t place = 1; place <= 3 && config; ++place) {
    int32_t coins = 0;
    // A place can hold several coin rewards, which are added up: 500 and 100 read as 600. Other
    // reward types are left out, and a place without coins gets no line, so the list may go from
    // place 1 straight to place 3.
    for (const auto& r : config->GetRewardsByPlace(place))
      if (r.RewardType == RewardTypes::coins) coins += r.Count;
    if (coins <= 0) continue;
    text += "\n" + CStringUtils::FormatTemplate(StringUtils::Localize("tournament_info_place"),
                                                {std::to_string(place), FormatTournamentPoints(coins)});
  }
  return text;
}

}  // namespace Tillbrook::Game
