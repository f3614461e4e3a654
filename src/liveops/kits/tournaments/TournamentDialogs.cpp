/*
 * Builds the tournament dialogs from object templates and supplies their texts. Register ties each
 * dialog's class name to a builder, which makes the frame and leaves a label handle on the view;
 * OnSetData later writes into that label. The welcome and introduction mediators fetch the event
 * manager anew on each use and fall back to defaults or do nothing when there is none. The
 * information dialog takes its rules as a finished string, of the kind TournamentRulesText
 * composes.
 */
#include "liveops/kits/tournaments/TournamentDialogs.h"

#include <algorithm>
#include <cstdio>

#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

// Dark brown, used for the time left.
constexpr Platform::Color kTournamentDialogsInk{0.29f, 0.18f, 0.07f, 1};

using FrameworkTemplates::SetText;

// The welcome and the introduction: a title, a text and the run's time left over the button.
std::shared_ptr<SceneObject> BuildWelcome(const RM::ObjectTemplate& t, SceneObject* parent, bool introduction) {
  auto f = FT::BuildFrame(t, parent);
  // Both kinds are handled through the welcome's type, so the code below fills the same
  // `_timerText` for either.
  TournamentWelcomeDialog* view = introduction ? f.root->AddComponent<TournamentIntroducingLeaderboardDialog>()
                                               : f.root->AddComponent<TournamentWelcomeDialog>();
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", "tournament_dialog_title")));
  if (f.text) f.text->SetText(StringUtils::Localize(t.String("textKey", "")));
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 900, 200, 2400);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  // A cup over the text, drawn as on the badge.
  auto cup = FT::Ui(f.panel.get(), "Cup");
  // Offsets are taken from half the panel's height, so the cup and its foot follow a template that
  // changes it: at the default 900 they sit at y 220 and 150.
  FT::Place(*cup, 0, h * 0.5f - 230, 150, 90);
  FT::Shape(*cup, {0.93f, 0.62f, 0.12f, 1}, 30, false);
  auto foot = FT::Ui(f.panel.get(), "Foot");
  FT::Place(*foot, 0, h * 0.5f - 300, 70, 24);
  FT::Shape(*foot, {0.93f, 0.62f, 0.12f, 1}, 8, false);
  auto timer = FT::Ui(f.panel.get(), "Timer");
  // Placed from the lower edge by the button's height, so a taller button pushes the timer up:
  // with the defaults, -450 + 110 + 90 = -250.
  FT::Place(*timer, 0, -h * 0.5f + bh + 90, w - 120, 56);
  // The label starts empty and gets its text in OnSetData; the view keeps only a handle to it.
  view->_timerText =
      SceneObject::HandleOf(FT::Label(*timer, "", t.Float("lineFontSize", 40, 8, 120), kTournamentDialogsInk, true));
  for (size_t i = 0; i < f.buttons.size(); ++i)
    if (f.buttonLabels[i]) f.buttonLabels[i]->SetText(StringUtils::Localize(t.String("buttonKey", "tournament_dialog_close")));
  return f.root;
}

std::shared_ptr<SceneObject> BuildInfo(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<TournamentInfoDialog>();
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", "tournament_info_title")));
  // The rules are not known while the frame is built, so the label is kept for OnSetData to fill.
  view->_rulesText = SceneObject::HandleOf(f.text);
  for (size_t i = 0; i < f.buttons.size(); ++i)
    if (f.buttonLabels[i]) f.buttonLabels[i]->SetText(StringUtils::Localize("tournament_dialog_close"));
  return f.root;
}
}  // namespace

std::string TournamentWelcomeTimerText(int64_t remainingSeconds) {
  // A run that is already over shows as zero days and hours rather than as negative numbers.
  const int64_t s = std::max<int64_t>(remainingSeconds, 0);
  char hours[8];
  // The remainder after whole days gives 0 to 23, which always fits the buffer. For 100000 seconds
  // the day count is 1 and the rest is 13600 seconds, so the hours read "03". Minutes are cut off,
  // not rounded: 3599 seconds give 0 days and "00".
  std::snprintf(hours, sizeof hours, "%02lld", static_cast<long long>((s % 86400) / 3600));
  // The days and hours in the language shown ("1d 05h", "1 T 05 Std.").
  return Corvanta::Core::Utils::LocalizeFormat("time_d_h", "{0}d {1}h", {std::to_string(s / 86400), hours});
}

namespace TournamentDialogTemplates {
// Must run before a dialog of these classes is built from its template. The welcome and the
// introduction share one builder and differ only in the flag passed.
void Register() {
  RM::ObjectTemplates::Register("Dialog", TournamentWelcomeDialog::kClassName,
                                [](const RM::ObjectTemplate& t, SceneObject* parent) { return BuildWelcome(t, parent, false); });
  RM::ObjectTemplates::Register("Dialog", TournamentIntroducingLeaderboardDialog::kClassName,
                                [](const RM::ObjectTemplate& t, SceneObject* parent) { return BuildWelcome(t, parent, true); });
  RM::ObjectTemplates::Register("Dialog", TournamentInfoDialog::kClassName, BuildInfo);
}
}  // namespace TournamentDialogTemplates

// --- the welcome and the introduction ---

void TournamentWelcomeDialog::Show() {
  TypedBaseDialog<TournamentWelcomeDialogData>::Show();
  DialogSounds::Play(SoundKey::EventGemHuntStart);
}

// The time is a snapshot: the seconds in `data_` become text at the moment the data is set.
void TournamentWelcomeDialog::OnSetData() { SetText(_timerText, TournamentWelcomeTimerText(data_.availableInSeconds)); }

std::string TournamentWelcomeDialog::TimerText() const {
  const Platform::TextLabel* l = _timerText.get();
  // Reads the label itself rather than `data_`, so it answers what is on screen, or an empty
  // string once the label has gone.
  return l ? l->text() : std::string();
}

// Any action closes the dialog, whichever button sent it.
void TournamentWelcomeDialogMediator::ActionHandler(const std::string&) { CloseDialog(); }

std::string TournamentWelcomeDialogMediator::GetName() const {
  const auto m = Manager();
  // An empty name stands for having no manager to ask.
  return m ? m->TournamentWelcomeDialog() : std::string();
}

TournamentWelcomeDialogData TournamentWelcomeDialogMediator::GetData() {
  TournamentWelcomeDialogData d;
  if (const auto m = Manager()) d.availableInSeconds = m->GetCurrentMetaGameEventTimer();
  return d;
}

const char* TournamentWelcomeDialogMediator::LearningStep() const { return TournamentAnalytics::WELCOME_DIALOG; }

void TournamentWelcomeDialogMediator::SendOpenDialogEvent() {
  const auto m = Manager();
  // The learning step goes out only while the manager reports a tutorial event; the general open
  // event below is sent either way, even with no manager.
  if (m && m->IsCurrentEventTutorial()) m->SendAnalytics(TournamentAnalytics::Learning(LearningStep(), m->TypeName()));
  DialogFramework::SendAnalytics(OpenDialogEvent(AnalyticsDialogName(), AutoShow, DialogFramework::ActiveSceneName()));
}

void TournamentWelcomeDialogMediator::OnShown() {
  // The run's welcome is seen once it is on screen: the starting flow is over for this run.
  if (const auto m = Manager()) m->SetLastSeenTimestamp();
}

void TournamentIntroducingLeaderboardDialogMediator::OnShown() {
  // Marked as the dialog is shown and not as it is closed, so a player who leaves without tapping
  // the button has still been introduced.
  if (const auto m = Manager()) m->MarkLeaderboardIntroduced();
}

void TournamentIntroducingLeaderboardDialogMediator::ActionHandler(const std::string&) {
  CloseDialog();
  // The board it introduces comes next, queued behind it.
  shownBoard_ = leaderboard_ ? leaderboard_() : nullptr;
  // `leaderboard_` may be unset or may give nothing; `shownBoard_` is then null and the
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

TournamentInfoDialogMediator::TournamentInfoDialogMediator(std::string, std::string dialogName, bool autoShow,
                                                           std::function<void()> callback, bool, std::string rules)
    : dialogName_(std::move(dialogName)), callback_(std::move(callback)), rules_(std::move(rules)) {
  AutoShow = autoShow;
}

void TournamentInfoDialogMediator::ActionHandler(const std::string& action) {
  // Closed before the callback runs, so a callback that opens another dialog does so after this
  // one was told to close. Actions other than "YES" only close it.
  CloseDialog();
  if (action == "YES" && callback_) callback_();
}

// Composes the points for a win, then one line for each of the first three places that pays coins.
std::string TournamentRulesText(TournamentEventManager& tournament) {
  const int32_t perWin = tournament.PointsForWin();
  std::string text = CStringUtils::FormatTemplate(StringUtils::Localize("tournament_info_points"), {std::to_string(perWin)});
  const auto config = tournament.Config();
  // Without a config the loop never starts and the text is the points line alone.
  for (int32_t place = 1; place <= 3 && config; ++place) {
    int32_t coins = 0;
    // A place may hold several coin rewards, which are added up: 500 and 250 read as 750. Other
    // reward types are ignored.
    for (const auto& r : config->GetRewardsByPlace(place))
      if (r.RewardType == RewardTypes::coins) coins += r.Count;
    // A place without coins gets no line, and the rest keep their numbers: if second place pays
    // none, the list reads 1, 3.
    if (coins <= 0) continue;
    text += "\n" + CStringUtils::FormatTemplate(StringUtils::Localize("tournament_info_place"),
                                                {std::to_string(place), FormatLeaderboardPoints(coins)});
  }
  return text;
}

}  // namespace Tillbrook::Game
