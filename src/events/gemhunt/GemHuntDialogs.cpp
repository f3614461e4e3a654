/*
 * Builds and drives the gem hunt's dialogs: the leaderboard with its stage track, and the small
 * text dialogs for welcome, rules and bags. The mediator copies the manager's state into a data
 * struct together with callbacks, and the view works through those callbacks alone. On its first
 * Show the leaderboard runs one locked sequence: participation reward, stage bars and their
 * chests, the move of the player's row, then the place's prize. Points are moved before the board
 * is refreshed, and the newly shown standing is recorded after that, so the order of the steps
 * matters. The builders at the end create the objects and hand their parts to the views.
 */
#include "events/gemhunt/GemHuntDialogs.h"

#include <algorithm>
#include <cmath>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/gemhunt/GemHuntConfig.h"
#include "events/gemhunt/GemHuntManager.h"
#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "liveops/kits/leaderboards/StarContestDialog.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr const char* kGemHuntDialogsArea = "GemHunt";
constexpr Platform::Color kGemHuntDialogsInk{0.12f, 0.16f, 0.36f, 1};
constexpr Platform::Color kGemHuntDialogsGem{0.25f, 0.55f, 0.95f, 1};
// The background of the stage bars, and the colour of a bag that is not the current one.
constexpr Platform::Color kTrack{0.8f, 0.84f, 0.92f, 1};
// Marks a stage whose cost is met, and also the current bag in the bags dialog.
constexpr Platform::Color kReached{0.98f, 0.76f, 0.18f, 1};
constexpr Platform::Color kAhead{0.72f, 0.74f, 0.8f, 1};
constexpr float kRowHeight = 80;

using FrameworkTemplates::SetText;
using FT::TextOf;
// Localizes the key first and then fills the template with args, so a translation is free to place
// the values where its sentence needs them.
std::string GemHuntDialogsLoc(const char* key, std::initializer_list<std::string> args = {}) {
  return CStringUtils::FormatTemplate(StringUtils::Localize(key), std::vector<std::string>(args));
}

// Despite its name this is an ordering for the sorts below: lower place first, and the name
// decides between equal places, so tied rows keep a fixed order between openings.
bool SameStanding(const TournamentPlayerData& a, const TournamentPlayerData& b) {
  if (a.place != b.place) return a.place < b.place;
  return a.name < b.name;
}

std::string RewardsLine(const std::vector<RewardData>& rewards) { return RewardsListText(rewards, ", "); }

// A 0-based row index, not a place: the list may leave players out, so the two can differ. -1
// means the player has no row.
int32_t UserRowOf(const std::vector<TournamentPlayerData>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].isUser) return static_cast<int32_t>(i);
  return -1;
}
}  // namespace

// --- the rules ---

std::vector<GemHuntStageStep> PlanGemHuntStageSteps(const std::vector<RewardPack>& stages, int32_t current, int32_t pending) {
  // Splits the pending gems at the stage costs. With costs 20, 50, 90, current 10 and pending 50,
  // the steps are stage 1 with 10 gems and stage 2 with 30, both complete, then stage 3 with the
  // last 10 filled to 10 / 40 = 0.25. The points of the steps add up to pending; zero or negative
  // pending gives no steps.
  std::vector<GemHuntStageStep> steps;
  if (stages.empty()) return steps;
  while (pending > 0) {
    if (current >= stages.back().Coast) {
      // Past the last stage: the rest goes onto the board with no bar to fill.
      steps.push_back({0, 1.0f, pending, false});
      break;
    }
    // The check above guarantees that a stage costing more than current exists, so the search ends
    // inside the list and each completed step takes at least one gem, which is what ends the outer
    // loop.
    size_t index = 0;
    while (index < stages.size() && stages[index].Coast <= current) ++index;
    const int32_t from = index == 0 ? 0 : stages[index - 1].Coast;
    const int32_t cost = stages[index].Coast;
    const int32_t span = std::max(1, cost - from);
    const float fill = std::clamp(static_cast<float>(current + pending - from) / static_cast<float>(span), 0.0f, 1.0f);
    // Reaching the cost exactly counts as completion, so only a total below it ends the plan with
    // a partly filled bar.
    if (current + pending < cost) {
      steps.push_back({stages[index].Id, fill, pending, false});
      break;
    }
    const int32_t taken = cost - current;
    steps.push_back({stages[index].Id, 1.0f, taken, true});
    current += taken;
    pending -= taken;
  }
  return steps;
}

std::vector<TournamentPlayerData> GemHuntShownRows(const std::vector<TournamentPlayerData>& players,
                                                   const TournamentPlayerData& user, int32_t lastShownPlace,
                                                   int32_t lastShownPoints) {
  // Picks the rows to show, in three steps: players with points, or a short list from the top when
  // too few have any; the player's own row if it is missing; then that row put back at its last
  // shown place.
  std::vector<TournamentPlayerData> shown;
  for (const auto& row : players)
    if (row.points > 0) shown.push_back(row);
  // Early in a run few rows have points. The full list then stands in, sorted before it is cut so
  // that the best places survive the cut.
  if (static_cast<int32_t>(shown.size()) < GemHuntLeaderboardDialog::MIN_BOTS_SHOWN) {
    shown = players;
    std::stable_sort(shown.begin(), shown.end(), SameStanding);
    if (static_cast<int32_t>(shown.size()) > GemHuntLeaderboardDialog::MIN_BOTS_SHOWN)
      shown.resize(GemHuntLeaderboardDialog::MIN_BOTS_SHOWN);
  }
  // The cut or the points filter may have dropped the player, and the move to the new place needs
  // a row to move. It is appended and then sorted into position.
  if (UserRowOf(shown) < 0) shown.push_back(user);
  std::stable_sort(shown.begin(), shown.end(), SameStanding);
  // The old standing first: the move to the new place is played afterwards.
  if (lastShownPlace > 0 && user.place != lastShownPlace) {
    // The row is taken out and put back with the old place and points. An old place of 4 goes to
    // index 3, or to the end when the list is shorter. The other rows keep their present places,
    // so until the move is played two rows may show the same place.
    const int32_t at = UserRowOf(shown);
    if (at >= 0) {
      TournamentPlayerData old = shown[static_cast<size_t>(at)];
      old.place = lastShownPlace;
      old.points = lastShownPoints;
      shown.erase(shown.begin() + at);
      const auto to = std::min<size_t>(static_cast<size_t>(lastShownPlace - 1), shown.size());
      shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(to), old);
    }
  }
  return shown;
}

// --- the granter ---

GemHuntPrizeGranter::GemHuntPrizeGranter(RewardServices services, std::vector<RewardData> rewards, std::string source,
                                         std::function<bool()> due, std::function<void()> mark,
                                         std::function<void(const std::function<void()>&)> inOneWrite)
    : BaseRewardManager(std::move(services)),
      rewards_(std::move(rewards)),
      source_(std::move(source)),
      due_(std::move(due)),
      mark_(std::move(mark)),
      inOneWrite_(std::move(inOneWrite)) {}

// Pays at most once per granter, and only while due_ still agrees; an empty due_ counts as due.
void GemHuntPrizeGranter::RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                                        const std::string& source) {
  if (paid_ || (due_ && !due_())) return;
  // Set before anything is paid, so a second call arriving during the payment finds it already
  // done.
  paid_ = true;
  // The mark and the reward go through one function so that inOneWrite_ can wrap both together. It
  // captures this call's parameters by reference, so inOneWrite_ has to run it before returning
  // and must not keep it for later.
  auto pay = [&] {
    if (mark_) mark_();
    BaseRewardManager::RewardHandler(rewards, container, source);
  };
  if (inOneWrite_)
    inOneWrite_(pay);
  else
    pay();
}

// --- the leaderboard dialog ---

const char* GemHuntDialogActionName(GemHuntDialogActions action) {
  // These names are the first word of the action texts put on the buttons; ActionHandler compares
  // against the same names, so both sides change together.
  switch (action) {
    case GemHuntDialogActions::OpenLeaguesDialog: return "OpenLeaguesDialog";
    case GemHuntDialogActions::OpenInfoDialog: return "OpenInfoDialog";
    case GemHuntDialogActions::ShowStageRewardHint: return "ShowStageRewardHint";
    case GemHuntDialogActions::ShowLbRewardHint: return "ShowLbRewardHint";
  }
  return "";
}

void GemHuntLeaderboardDialog::OnSetData() {
  // The dialog opens on what the player saw last: the old place and the points without the pending
  // ones. Sequence then plays the change from there, so showing the new values here would leave it
  // nothing to move.
  rows_ = GemHuntShownRows(data_.players, data_.userPlayer, data_.lastShownUserPlace, data_.lastShownUserPoints);
  SetRows(rows_);
  FillTrack(data_.currentPoints, false);
  WriteStanding(data_.lastShownUserPlace > 0 ? data_.lastShownUserPlace : data_.userPlayer.place, data_.currentPoints);
  if (data_.timeLeft) UpdateTimer(data_.timeLeft());
}

void GemHuntLeaderboardDialog::SetRows(const std::vector<TournamentPlayerData>& rows) {
  LeaderboardScrollView* list = _scrollView.get();
  if (!list) return;
  std::vector<LeaderboardItemData> items;
  const std::string you = data_.userName.empty() ? StringUtils::Localize("endless_levels_you") : data_.userName;
  for (const auto& row : rows) {
    // The chest is drawn only where the place has rewards; its type comes from the place alone.
    const auto rewards = data_.RewardsByLbPlace ? data_.RewardsByLbPlace(row.place) : std::vector<RewardData>{};
    items.push_back(MakeLeaderboardItem(row, you, {}, !rewards.empty(), GemHuntManager::GetChestTypeByPlace(row.place)));
  }
  list->SetRows(std::move(items));
  // Brings the player's own row into view, as it may lie far below the top.
  if (const int32_t at = UserRowOf(rows); at >= 0) list->ScrollToRow(at);
}

// Each bar covers the points between its stage's cost and the one before. With costs 20 and 50, 30
// points fill the first bar and a third of the second. With animated set the bars are left alone,
// because Sequence is already running their animation, and only markers, labels and the gem count
// change.
void GemHuntLeaderboardDialog::FillTrack(int32_t points, bool animated) {
  int32_t from = 0;
  for (size_t i = 0; i < data_.stages.size(); ++i) {
    const int32_t cost = data_.stages[i].Coast;
    const float fill = std::clamp(static_cast<float>(points - from) / static_cast<float>(std::max(1, cost - from)), 0.0f, 1.0f);
    if (i < _stageProgressBars.size())
      if (ProgressBar* bar = _stageProgressBars[i].get(); bar && !animated) bar->SetNewValue(fill);
    if (i < _stageMarkers.size())
      if (Platform::Image* marker = _stageMarkers[i].get()) marker->SetColor(points >= cost ? kReached : kAhead);
    if (i < _stageLabels.size()) SetText(_stageLabels[i], std::to_string(cost));
    from = cost;
  }
  SetText(_gemsText, GemHuntDialogsLoc("gem_hunt_gems", {std::to_string(points)}));
}

void GemHuntLeaderboardDialog::WriteStanding(int32_t place, int32_t /*points*/) {
  // A place of 0 or less means no standing, and the label is emptied.
  SetText(_placeText, place > 0 ? GemHuntDialogsLoc("gem_hunt_place", {std::to_string(place)}) : std::string());
}

void GemHuntLeaderboardDialog::UpdateTimer(int64_t seconds) {
  // Called from Update as well, so it rewrites the label only when the second changes. Negative
  // time counts as 0, which shows the text for a finished run.
  seconds = std::max<int64_t>(seconds, 0);
  if (seconds == lastTimer_) return;
  lastTimer_ = seconds;
  SetText(_timerText, seconds > 0 ? GemHuntDialogsLoc("gem_hunt_time_left",
                                                      {StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(seconds))})
                                  : StringUtils::Localize("gem_hunt_over"));
}

void GemHuntLeaderboardDialog::Update() {
  // The time left, until it shows zero once.
  if (data_.timeLeft && lastTimer_ != 0) UpdateTimer(data_.timeLeft());
}

void GemHuntLeaderboardDialog::SetLocked(bool locked) {
  running_ = locked;
  // Closing is barred while the sequence runs, since it would otherwise be cut off between
  // payments.
  if (Platform::Button* close = _closeButton.get()) close->SetInteractable(!locked);
}

void GemHuntLeaderboardDialog::Show() {
  ReleaseButtons();
  CollectParts();
  TypedBaseDialog::Show();
  // Show may come again once a chest over the dialog has gone. The parts are collected afresh, but
  // a second sequence would play the same pending points again.
  if (started_) return;
  started_ = true;
  SetLocked(true);
  // The dialogs' module hides a dialog under a chest shown over it, and a hidden object's routines
  // stop: the sequence runs on the module, which stays, and ends with this dialog.
  Platform::Component* host = DialogFramework::Dialogs();
  if (!host) host = this;
  sequence_ = host->StartRoutine(Sequence(), "GemHuntLeaderboardDialog.Sequence");
}

void GemHuntLeaderboardDialog::OnDestroy() {
  // The sequence may be running on another component, so it does not end with this object by
  // itself; left running, it would touch a destroyed dialog.
  sequence_.Stop();
  TypedBaseDialog::OnDestroy();
}

// Polls ten times a second until the function answers true or kChestWaitSeconds have passed, so a
// chest that never answers cannot keep the dialog locked. An empty function ends the wait at once,
// which is how the pay callbacks say that nothing was shown. The function is taken by value
// because the coroutine must own it across its pauses.
Platform::Routine GemHuntLeaderboardDialog::WaitFor(std::function<bool()> ended) {
  float waited = 0;
  while (ended && !ended() && waited < kChestWaitSeconds) {
    co_await Platform::Seconds{0.1f};
    waited += 0.1f;
  }
  if (waited >= kChestWaitSeconds)
    Platform::Log::Warning(kGemHuntDialogsArea, "a chest over the leaderboard never answered; the dialog goes on");
}

Platform::Routine GemHuntLeaderboardDialog::Sequence() {
  // The entry threshold reached: its reward comes first, in its chest over the dialog.
  if (data_.isParticipationRewardPending && data_.payParticipation) {
    // The introduction belongs to this reward: it follows only when the participation reward was
    // pending.
    step_ = Step::Participation;
    co_await Platform::Seconds{0.4f};
    co_await WaitFor(data_.payParticipation());
    if (data_.introduceLeaderboard) {
      step_ = Step::Introduction;
      co_await WaitFor(data_.introduceLeaderboard());
    }
  }
  step_ = Step::Stages;
  co_await Platform::Seconds{0.4f};
  // The pending gems fill the stage bars; each completed stage pays before the next fills.
  int32_t current = data_.currentPoints;
  // The plan is made once from the starting points, so raising current inside the loop does not
  // alter the remaining steps.
  for (const GemHuntStageStep& s : PlanGemHuntStageSteps(data_.stages, current, data_.pendingPoints)) {
    // Stage 0 marks gems beyond the last stage. Its index is set past the bars, so nothing is
    // animated but the points still move below.
    const size_t index = s.stage > 0 ? static_cast<size_t>(s.stage - 1) : _stageProgressBars.size();
    if (index < _stageProgressBars.size())
      if (ProgressBar* bar = _stageProgressBars[index].get()) {
        bar->SetDurationOfProgress(kFillSeconds);
        co_await bar->SetAnimatedProgressRoutine(s.fillTo);
      }
    // A completed stage hands its points over with payStage, so movePoints is not called for them
    // here. The marker is lit before the chest opens, and the wait keeps the next bar still until
    // the chest is finished.
    if (s.completes && data_.payStage) {
      current += s.points;
      FillTrack(current, true);
      co_await Platform::Seconds{0.3f};
      co_await WaitFor(data_.payStage(s));
      co_await Platform::Seconds{0.3f};
    } else {
      current += s.points;
      // Gems that complete no stage have no chest, so they are moved directly.
      if (data_.movePoints) data_.movePoints(s.points);
      FillTrack(current, true);
    }
  }
  // The view's copy follows the gems just played, so a second look at data_ finds nothing pending.
  data_.currentPoints = current;
  data_.pendingPoints = 0;

  // The player's row moves to its new place.
  step_ = Step::Moving;
  TournamentLeaderboardManager::Data board;
  // Refreshed only now, after the loop has moved the points, so the new place takes them into
  // account.
  if (data_.refreshBoard) board = data_.refreshBoard();
  const int32_t newPlace = board.userPlayer.place;
  const int32_t newPoints = board.userPlayer.points;
  LeaderboardScrollView* list = _scrollView.get();
  const int32_t from = UserRowOf(rows_);
  if (data_.refreshBoard) {
    // Zeros for the last shown standing skip the step back to the old place, giving the rows as
    // they stand now.
    std::vector<TournamentPlayerData> next = GemHuntShownRows(board.players, board.userPlayer, 0, 0);
    const int32_t to = UserRowOf(next);
    // The animation runs on the old rows from one index to the other, for example from row 6 to
    // row 3. Without a player row on either side, or with the same index, it is skipped and the
    // new rows simply replace the old ones.
    if (list && from >= 0 && to >= 0 && from != to) {
      co_await Platform::Seconds{kReplaceDelay};
      co_await list->ChangeItemPlace(from, to, kReplaceSeconds);
    }
    rows_ = std::move(next);
    // The animation only shifts a row; setting the list again brings in the new places, points and
    // chests.
    SetRows(rows_);
  }
  if (newPlace > 0) WriteStanding(newPlace, newPoints);
  // Recorded after the move has been played. A dialog destroyed earlier leaves the old standing in
  // the record, and the next opening starts from it again.
  if (data_.shownStanding && data_.refreshBoard) data_.shownStanding(newPlace, newPoints);

  // Last, once the run is over: the place's prize, then the dialog closes itself.
  if (data_.isLbRewardAvailable && data_.payPlace) {
    step_ = Step::Prize;
    co_await Platform::Seconds{0.4f};
    co_await WaitFor(data_.payPlace());
    step_ = Step::Ended;
    // Unlocked before the dialog asks to close, so the close button is no longer barred at that
    // point.
    SetLocked(false);
    RequestToClose(false);
    co_return;
  }
  step_ = Step::Ended;
  SetLocked(false);
}

void GemHuntLeaderboardDialog::ShowProgressRewardsHint(int32_t stage) {
  const auto rewards = data_.RewardsByProgressStage ? data_.RewardsByProgressStage(stage) : std::vector<RewardData>{};
  // With no rewards the hint already on show is left as it is.
  if (rewards.empty()) return;
  SetText(_hintText, GemHuntDialogsLoc("gem_hunt_stage_hint", {std::to_string(stage), RewardsLine(rewards)}));
}

void GemHuntLeaderboardDialog::ShowLbRewardsHint(int32_t place) {
  // A hint is given only for a place that has a row on show, even if the configuration holds
  // rewards for others.
  bool shown = false;
  for (const auto& row : rows_) shown = shown || row.place == place;
  const auto rewards = data_.RewardsByLbPlace ? data_.RewardsByLbPlace(place) : std::vector<RewardData>{};
  if (!shown || rewards.empty()) return;
  SetText(_hintText, GemHuntDialogsLoc("gem_hunt_place_hint", {std::to_string(place), RewardsLine(rewards)}));
}

int32_t GemHuntLeaderboardDialog::ShownPlayerRow() const { return UserRowOf(rows_); }

std::string GemHuntLeaderboardDialog::Shown() const {
  return TextOf(_titleText) + " | " + TextOf(_gemsText) + " | " + TextOf(_placeText) + " | " + TextOf(_timerText) + " | " +
         TextOf(_hintText);
}

// --- the mediator ---

GemHuntDialogMediator::GemHuntDialogMediator(std::weak_ptr<GemHuntManager> manager, bool autoShow, bool byReward)
    : manager_(std::move(manager)), byReward_(byReward) {
  AutoShow = autoShow;
}

// Gathers a snapshot of the run and the callbacks through which the view acts on the manager. The
// callbacks hold the manager weakly and look it up on each call, so an open dialog does not keep
// it alive. Without a manager or a record the data stays at its defaults.
GemHuntLeaderboardDialogData GemHuntDialogMediator::GetData() {
  GemHuntLeaderboardDialogData d;
  const auto m = manager_.lock();
  GemHuntUserData* record = m ? m->Record() : nullptr;
  if (!m || !record) return d;
  const auto config = m->GemConfig();
  if (config) d.stages = config->ProgressStages;
  const TournamentLeaderboardManager::Data board = m->GetLeaderboardData();
  d.players = board.players;
  d.userPlayer = board.userPlayer;
  d.lastShownUserPlace = record->lastShownLBPlace;
  d.lastShownUserPoints = record->lastShownLBPoints;
  d.currentPoints = record->currentCollectedPoints;
  // A negative pending count is treated as none.
  d.pendingPoints = std::max(0, record->pendingCollectedPoints);
  d.isLbRewardAvailable = m->IsPendingLbReward();
  std::weak_ptr<GemHuntManager> weak = manager_;
  d.timeLeft = [weak]() -> int64_t {
    const auto g = weak.lock();
    // A manager that has gone reads as no time left, which makes the view show the run as over and
    // stop asking.
    return g ? g->GetCurrentMetaGameEventTimer() : 0;
  };
  d.RewardsByProgressStage = [config](int32_t stage) {
    return config ? config->GetStageRewards(stage) : std::vector<RewardData>{};
  };
  d.RewardsByLbPlace = [config](int32_t place) {
    // Both conditions must hold: the place has a chest type above 0, and the configuration
    // supplies its rewards.
    return config && GemHuntManager::GetChestTypeByPlace(place) > 0 ? config->GetRewardsByPlace(place)
                                                                    : std::vector<RewardData>{};
  };
  d.movePoints = [weak](int32_t points) {
    if (const auto g = weak.lock()) g->ApplyPendingPoints(points);
  };
  d.refreshBoard = [weak]() {
    const auto g = weak.lock();
    return g ? g->RefreshBoard() : TournamentLeaderboardManager::Data{};
  };
  // Stores the standing that the next GetData hands out as the last shown one, then notifies the
  // record of the change.
  d.shownStanding = [weak](int32_t place, int32_t points) {
    const auto g = weak.lock();
    GemHuntUserData* r = g ? g->Record() : nullptr;
    if (!r) return;
    r->lastShownLBPlace = place;
    r->lastShownLBPoints = points;
    r->Notify();
  };
  // A missing granter gives an empty function, which WaitFor takes as finished, so the sequence
  // goes on without a chest. Like the other callbacks that open a dialog, it captures this, so it
  // may run only while the mediator lives.
  d.payStage = [this, weak](const GemHuntStageStep& step) -> std::function<bool()> {
    const auto g = weak.lock();
    auto granter = g ? g->MakeStageGranter(step.stage, step.points) : nullptr;
    return granter ? ShowChest(granter, step.stage, granter->AnalyticsRewardFrom()) : nullptr;
  };
  d.payPlace = [this, weak]() -> std::function<bool()> {
    const auto g = weak.lock();
    auto granter = g ? g->MakePlacePrizeGranter() : nullptr;
    // g is used here without a test because a granter can exist only if the manager was found.
    return granter ? ShowChest(granter, g->PlacePrizeChest(), granter->AnalyticsRewardFrom()) : nullptr;
  };
  d.isParticipationRewardPending = m->IsPendingParticipationReward();
  d.payParticipation = [this, weak]() -> std::function<bool()> {
    const auto g = weak.lock();
    auto granter = g ? g->MakeParticipationGranter() : nullptr;
    return granter ? ShowChest(granter, GemHuntManager::kParticipationChest, granter->AnalyticsRewardFrom()) : nullptr;
  };
  // The board it introduces is this one, already open: its button only closes it.
  d.introduceLeaderboard = [this, weak]() -> std::function<bool()> {
    return ShowOver(std::make_shared<TournamentIntroducingLeaderboardDialogMediator>(weak, true, nullptr));
  };
  d.userName = StringUtils::Localize("endless_levels_you");
  return d;
}

std::function<bool()> GemHuntDialogMediator::ShowChest(std::shared_ptr<GemHuntPrizeGranter> granter, int32_t chestType,
                                                       const std::string& source) {
  // The granter is shared with the chest's mediator, so it outlives this call and can pay when the
  // chest asks it to.
  return ShowOver(std::make_shared<ChestRewardDialogMediator>(granter, std::string(ChestRewardDialog::kClassName), source,
                                                              chestType, false, std::nullopt, std::nullopt));
}

std::function<bool()> GemHuntDialogMediator::ShowOver(std::shared_ptr<IBaseDialogMediator> dialog) {
  // The flag is shared between the completion callback and the returned function, since both are
  // used after this method has returned.
  auto ended = std::make_shared<bool>(false);
  dialog->ShowForcedDialog([ended] { *ended = true; });
  chests_.push_back(dialog);
  std::weak_ptr<IBaseDialogMediator> weak = dialog;
  // Ended when it completed, or when its view is closed or gone without completing.
  return [ended, weak] {
    if (*ended) return true;
    const auto c = weak.lock();
    BaseDialog* view = c ? c->GetDialog() : nullptr;
    return !view || view->IsClosed();
  };
}

void GemHuntDialogMediator::ActionHandler(const std::string& action) {
  const auto m = manager_.lock();
  // Handled before the view is looked up, as the rules need only the manager.
  if (action == GemHuntDialogActionName(GemHuntDialogActions::OpenInfoDialog)) {
    if (!m) return;
    info_ = GemHuntInfoDialog(m, false);
    if (info_) info_->ShowForcedDialog();
    return;
  }
  GemHuntLeaderboardDialog* dialog = Dialog();
  if (!dialog) return;
  // The remaining actions read as a name and a number: "ShowStageRewardHint 2" splits into the
  // name and the argument 2. Without a space the whole text is the name and the argument stays 0.
  const auto space = action.find(' ');
  const std::string name = action.substr(0, space);
  int32_t argument = 0;
  if (space != std::string::npos) {
    try {
      argument = std::stoi(action.substr(space + 1));
    } catch (...) {
      // A text with no number, or one too large for an int, is ignored rather than shown as a hint
      // for stage or place 0.
      return;
    }
  }
  if (name == GemHuntDialogActionName(GemHuntDialogActions::ShowStageRewardHint))
    dialog->ShowProgressRewardsHint(argument);
  else if (name == GemHuntDialogActionName(GemHuntDialogActions::ShowLbRewardHint))
    dialog->ShowLbRewardsHint(argument);
}

void GemHuntDialogMediator::OnClose() {
  if (const auto m = manager_.lock()) m->SetLastSeenTimestamp();
}

// --- the small dialogs ---

void GemHuntTextDialog::OnSetData() {
  SetText(_titleText, data_.title);
  SetText(_text, data_.text);
  lit_ = 0;
  // The template fixes how many plates exist and the data how many are used. With 5 plates, 3 sums
  // and currentBag 2, the second plate is lit and the last two are hidden. currentBag counts from
  // 1, so 0 lights none.
  for (size_t i = 0; i < _bags.size(); ++i) {
    const bool used = i < data_.bags.size();
    if (Platform::Image* bag = _bags[i].get()) {
      bag->gameObject().SetActive(used);
      const bool lit = used && static_cast<int32_t>(i) + 1 == data_.currentBag;
      bag->SetColor(lit ? kReached : kTrack);
      if (lit) lit_ = static_cast<int32_t>(i) + 1;
    }
    if (i < _bagTexts.size()) SetText(_bagTexts[i], used ? std::to_string(data_.bags[i]) : std::string());
  }
}

std::string GemHuntTextDialog::Shown() const {
  std::string bags;
  for (const auto& t : _bagTexts)
    if (!TextOf(t).empty()) bags += (bags.empty() ? "" : " ") + TextOf(t);
  return TextOf(_titleText) + " | " + TextOf(_text) + (bags.empty() ? "" : " | " + bags);
}

std::shared_ptr<IBaseDialogMediator> GemHuntWelcomeDialog(const std::shared_ptr<GemHuntManager>& manager, bool autoShow) {
  if (!manager) return nullptr;
  GemHuntTextDialogData d;
  d.title = StringUtils::Localize("gem_hunt_title");
  const auto config = manager->GemConfig();
  d.text = GemHuntDialogsLoc("gem_hunt_welcome", {std::to_string(config ? config->PointsNeedToStart : 0)});
  std::weak_ptr<GemHuntManager> weak = manager;
  // The callback holds the manager weakly, so a welcome dialog that outlives the run does nothing
  // instead of reaching a manager that has gone.
  return std::make_shared<GemHuntTextDialogMediator>("GemHuntWelcomeDialog", std::move(d), autoShow, [weak] {
    if (const auto m = weak.lock()) m->MarkIntroShown();
  });
}

std::shared_ptr<IBaseDialogMediator> GemHuntInfoDialog(const std::shared_ptr<GemHuntManager>& manager, bool autoShow) {
  if (!manager) return nullptr;
  GemHuntTextDialogData d;
  d.title = StringUtils::Localize("gem_hunt_title");
  const auto config = manager->GemConfig();
  const int32_t threshold = config ? config->PointsNeedToStart : 0;
  // The rules quote only the first place's rewards, along with the entry threshold. Without a
  // configuration the threshold reads 0 and the reward list is empty.
  const auto first = config ? config->GetRewardsByPlace(1) : std::vector<RewardData>{};
  d.text = GemHuntDialogsLoc("gem_hunt_rules", {std::to_string(threshold), RewardsLine(first)});
  return std::make_shared<GemHuntTextDialogMediator>("GemHuntInfoDialog", std::move(d), autoShow);
}

std::shared_ptr<IBaseDialogMediator> GemHuntBagsInfoDialog(int32_t currentMultiplier, const TournamentMultipliers& multipliers) {
  GemHuntTextDialogData d;
  d.title = StringUtils::Localize("gem_hunt_bags_title");
  d.text = StringUtils::Localize("gem_hunt_bags_text");
  // Multiplier levels count from 1 while the vector counts from 0, hence the + 1. Each bag shows
  // the sum of its level's gems.
  for (size_t i = 0; i < multipliers.multipliers.size(); ++i) d.bags.push_back(multipliers.GetSum(static_cast<int32_t>(i) + 1));
  // A multiplier outside the table becomes 0: with 5 levels, 7 lights no bag, just as 0 does.
  d.currentBag = currentMultiplier >= 1 && currentMultiplier <= static_cast<int32_t>(d.bags.size()) ? currentMultiplier : 0;
  return std::make_shared<GemHuntTextDialogMediator>("GemHuntBagsInfoDialog", std::move(d), false);
}

// --- the looks ---

namespace {

Platform::TextLabel* GemHuntDialogsText(SceneObject& parent, const char* name, float x, float y, float w, float h, float size,
                                        bool bold) {
  return StarContestText(parent, name, x, y, w, h, size, bold, kGemHuntDialogsInk);
}

// A gem: a turned square with a light rim.
Platform::Image* Gem(SceneObject& parent, const char* name, float x, float y, float size, Platform::Color color) {
  auto gem = FT::Ui(&parent, name);
  FT::Place(*gem, x, y, size, size);
  // Turned by 45 degrees, the square reaches about 1.41 times its side across: a gem of 34 takes
  // up some 48 units, which matters when placing text beside it.
  gem->transform().SetLocalEulerAngles({0, 0, 45});
  auto* image = FT::Shape(*gem, color, size * 0.12f, false);
  image->SetOutline(3, {0.08f, 0.2f, 0.5f, 1});
  return image;
}

// A button on the panel that reports `action`.
Platform::Button* ActionButton(SceneObject& panel, const std::string& action, const std::string& text, float x, float y, float w,
                               float h) {
  // Starts as null so that the test below holds even if no label is handed back.
  Platform::TextLabel* label = nullptr;
  DialogButton* b = FT::MakeButton(panel, action, x, y, w, h, {0.3f, 0.5f, 0.9f, 1}, 30, &label);
  if (label) label->SetText(text);
  return b ? b->button() : nullptr;
}

std::shared_ptr<SceneObject> BuildLeaderboard(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<GemHuntLeaderboardDialog>();
  view->_titleText = SceneObject::HandleOf(f.title);
  if (f.title) f.title->SetText(StringUtils::Localize("gem_hunt_title"));
  if (f.text) f.text->SetText("");
  const float w = t.Float("width", 900, 200, 2000) - 100;
  const float h = t.Float("height", 1400, 200, 2400);
  const float size = t.Float("lineFontSize", 38, 8, 120);
  SceneObject& panel = *f.panel;
  float y = h * 0.5f - 170;
  view->_gemsText = SceneObject::HandleOf(GemHuntDialogsText(panel, "Gems", -w * 0.25f, y, w * 0.5f, size * 1.5f, size, true));
  view->_placeText = SceneObject::HandleOf(GemHuntDialogsText(panel, "Place", w * 0.25f, y, w * 0.5f, size * 1.5f, size, true));
  Gem(panel, "GemIcon", -w * 0.5f + 40, y, 34, kGemHuntDialogsGem);
  // The stage track: one bar per stage side by side, each ending in its marker (a chest-coloured
  // plate with the stage's cost under it); a tap on a marker tells its rewards.
  y -= size * 2.4f;
  const int32_t stages = std::clamp(t.Int("stages", GemHuntConfig::kMaxStages, 1, 8), 1, 8);
  // With w = 800 and 5 stages a slot is 160 wide. The first bar is 104 wide around -344 and ends
  // at -292; its marker, 50 wide around -268, starts there and ends at -243, before the next bar
  // begins at -236. Changing one of the offsets means checking the others.
  const float slot = w / static_cast<float>(stages);
  for (int32_t i = 0; i < stages; ++i) {
    const float x = -w * 0.5f + slot * (static_cast<float>(i) + 0.5f);
    ProgressBar* progress =
        FT::FillBar(panel, "StageBar" + std::to_string(i + 1), x - 24, y, slot - 56, 26, kTrack, kGemHuntDialogsGem, 10);
    progress->DisableText();
    view->_stageProgressBars.push_back(SceneObject::HandleOf(progress));
    auto marker = FT::Ui(&panel, ("StageMarker" + std::to_string(i + 1)).c_str());
    FT::Place(*marker, x + slot * 0.5f - 28, y, 50, 50);
    auto* plate = FT::Shape(*marker, kAhead, 10);
    plate->SetOutline(4, {0.45f, 0.25f, 0.08f, 1});
    auto* button = marker->AddComponent<Platform::Button>();
    button->SetTargetGraphic(plate);
    // The number counts from 1 like a stage's Id, because ActionHandler passes it on as the stage
    // to look up.
    const std::string action =
        std::string(GemHuntDialogActionName(GemHuntDialogActions::ShowStageRewardHint)) + " " + std::to_string(i + 1);
    button->SetAction(action);
    marker->AddComponent<DialogButtonAction>(action);
    marker->AddComponent<DialogButton>();
    view->_stageMarkers.push_back(SceneObject::HandleOf(plate));
    view->_stageLabels.push_back(
        SceneObject::HandleOf(GemHuntDialogsText(panel, "StageCost", x + slot * 0.5f - 28, y - 48, slot, 30, 24, false)));
  }
  y -= 90;
  auto* hint = GemHuntDialogsText(panel, "Hint", 0, y, w, size * 1.3f, size * 0.7f, false);
  hint->SetWrap(true);
  view->_hintText = SceneObject::HandleOf(hint);
  // The list of the contest, then the time left and the rules' button.
  const float bottom = -h * 0.5f + 150 + size * 1.6f;
  // The list takes what is left between the hint and the bottom row. With h = 1400 and size = 38
  // the hint sits at 348.8 and bottom is -489.2, giving a height of 800. The lower bound of 200
  // keeps a list on a short panel.
  const float listHeight = std::max(200.0f, (y - size) - bottom);
  const float listY = y - size - listHeight * 0.5f;
  auto listRoot = FT::Ui(&panel, "List");
  FT::Place(*listRoot, 0, listY, w, listHeight);
  view->_scrollView = SceneObject::HandleOf(LeaderboardScrollView::Create(listRoot.get(), {w, listHeight}, kRowHeight));
  const float lowY = listY - listHeight * 0.5f - size;
  view->_timerText =
      SceneObject::HandleOf(GemHuntDialogsText(panel, "Timer", -w * 0.18f, lowY, w * 0.64f, size * 1.5f, size * 0.8f, false));
  ActionButton(panel, GemHuntDialogActionName(GemHuntDialogActions::OpenInfoDialog), "?", w * 0.5f - 50, lowY, 80, 70);
  // The view needs the frame's close button for SetLocked; without this handle the dialog could be
  // closed during its sequence.
  for (const auto& [action, button] : f.buttons)
    if (action == "CLOSE" && button) view->_closeButton = SceneObject::HandleOf(button->button());
  return f.root;
}

// One builder serves the welcome, the rules and the bags; the template's bag count is what sets
// them apart.
std::shared_ptr<SceneObject> BuildText(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<GemHuntTextDialog>();
  view->_titleText = SceneObject::HandleOf(f.title);
  view->_text = SceneObject::HandleOf(f.text);
  const int32_t bags = t.Int("bags", 0, 0, 8);
  const float w = t.Float("width", 900, 200, 2000) - 100;
  if (f.text) {
    f.text->SetWrap(true);
    // With bags below it, the text is moved up and given a fixed area so that the two do not
    // overlap.
    if (bags > 0) FT::Place(f.text->gameObject(), 0, 130, w, 200);
  }
  const float y = t.Float("bagsY", -60, -1200, 1200);
  // Without bags the slot is 0 and the loop does not run, which also avoids dividing by zero. For
  // w = 800 and 5 bags it is 160, so the plates are 136 wide with 24 between them.
  const float slot = bags > 0 ? w / static_cast<float>(bags) : 0;
  for (int32_t i = 0; i < bags; ++i) {
    const float x = -w * 0.5f + slot * (static_cast<float>(i) + 0.5f);
    // A bag: a rounded plate with a gem on it and its gems under it.
    auto bag = FT::Ui(f.panel.get(), ("Bag" + std::to_string(i + 1)).c_str());
    FT::Place(*bag, x, y, slot - 24, 120);
    auto* plate = FT::Shape(*bag, kTrack, 24, false);
    plate->SetOutline(4, kGemHuntDialogsInk);
    Gem(*bag, "Gem", 0, 14, 40, kGemHuntDialogsGem);
    // Plates and texts are added in pairs, so one index in OnSetData addresses both.
    view->_bags.push_back(SceneObject::HandleOf(plate));
    view->_bagTexts.push_back(SceneObject::HandleOf(GemHuntDialogsText(*bag, "Gems", 0, -36, slot - 30, 36, 30, true)));
  }
  return f.root;
}

}  // namespace

namespace GemHuntDialogTemplates {
// Ties the dialog names to their builders. The three text names have to match those given to
// GemHuntTextDialogMediator above, or a dialog would find no template; call this before one is
// shown.
void Register() {
  RM::ObjectTemplates::Register("Dialog", GemHuntLeaderboardDialog::kClassName, BuildLeaderboard);
  for (const char* name : {"GemHuntWelcomeDialog", "GemHuntInfoDialog", "GemHuntBagsInfoDialog"})
    RM::ObjectTemplates::Register("Dialog", name, BuildText);
}
}  // namespace GemHuntDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(GemHuntDialogs)
