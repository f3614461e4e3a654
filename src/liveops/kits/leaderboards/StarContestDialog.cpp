/*
 * Builds the star contest dialog's scene tree and plays its showing as coroutines. OnSetData
 * paints the state last shown; Show then starts ShowingRoutine, which plays the pending stars into
 * the bar, stops at each filled chest, takes the newest order of players and moves the player's
 * row, and goes on to EndRoutine when the tournament must end. Routines and button handlers meet
 * in step_, chestOpened_ and chestTaken_: a routine sets the step and polls once a frame, and
 * HandleStarContestAction pays and lets it go on. EndRoutine may load the next round and run
 * ShowingRoutine again.
 */
#include "liveops/kits/leaderboards/StarContestDialog.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr const char* kStarContestDialogArea = "StarContest";
constexpr Platform::Color kInk{0.18f, 0.2f, 0.36f, 1};
constexpr Platform::Color kGo{0.36f, 0.69f, 0.26f, 1};
constexpr float kListRowHeight = 80;
constexpr float kTooltipSeconds = 2.0f;
constexpr float kFadeSeconds = 0.35f;

using FT::SetText;
using FT::TextOf;
// A handle that no longer resolves is passed over, so the routines may call this without testing
// each part first.
void SetActive(const Platform::Handle<SceneObject>& o, bool active) {
  if (SceneObject* s = o.get()) s->SetActive(active);
}
void SetActive(const Platform::Handle<Platform::Button>& b, bool active) {
  if (Platform::Button* button = b.get()) button->gameObject().SetActive(active);
}

Platform::TextLabel* Text(SceneObject& parent, const char* name, float x, float y, float w, float h, float size, bool bold) {
  return StarContestText(parent, name, x, y, w, h, size, bold, kInk);
}

Platform::Button* ButtonOf(DialogButton* b) { return b ? b->button() : nullptr; }

// Gives a row index counted from 0, not the row's place, and -1 when no row is the user's; test
// for -1 before indexing with it.
int32_t UserRow(const std::vector<TournamentPlayerData>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].isUser) return static_cast<int32_t>(i);
  return -1;
}

// A chest layer over the dialog: a title, the chest, its rewards (shown once opened), the opening
// and the taking buttons.
SceneObject& ChestLayer(SceneObject& panel, const char* name, float w, const char* open, const char* collect,
                        Platform::Handle<Platform::TextLabel>& title, Platform::Handle<Platform::TextLabel>& rewards,
                        Platform::Handle<Platform::Button>& openButton, Platform::Handle<Platform::Button>& collectButton) {
  auto layer = FT::Ui(&panel, name);
  FT::Place(*layer, 0, 0, w, 640);
  FT::Shape(*layer, {1, 0.93f, 0.7f, 0.98f}, 36)->SetOutline(6, {0.75f, 0.5f, 0.12f, 1});
  title = SceneObject::HandleOf(Text(*layer, "Title", 0, 230, w - 80, 80, 46, true));
  auto chest = FT::Ui(layer.get(), "Chest");
  FT::Place(*chest, 0, 90, 200, 140);
  FT::Shape(*chest, {0.7f, 0.42f, 0.18f, 1}, 20, false)->SetOutline(6, {0.45f, 0.25f, 0.08f, 1});
  auto* text = Text(*layer, "Rewards", 0, -60, w - 120, 130, 38, false);
  text->SetWrap(true);
  rewards = SceneObject::HandleOf(text);
  Platform::TextLabel* label = nullptr;
  // The opening and the taking button share one spot, so just one of them may be active at a time.
  // The routines set that before they show the layer, and the Show...Reward methods swap the two.
  openButton = SceneObject::HandleOf(ButtonOf(FT::MakeButton(*layer, open, 0, -220, 340, 110, kGo, 40, &label)));
  if (label) label->SetText(StringUtils::Localize("star_contest_open"));
  collectButton = SceneObject::HandleOf(ButtonOf(FT::MakeButton(*layer, collect, 0, -220, 340, 110, kGo, 40, &label)));
  if (label) label->SetText(StringUtils::Localize("standard_text_collect"));
  layer->SetActive(false);
  // The local shared_ptr ends with this return, so the reference is good only while the tree under
  // panel keeps the layer alive.
  return *layer;
}

std::shared_ptr<SceneObject> BuildDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<EndlessLevelsDialog>();
  view->_titleText = SceneObject::HandleOf(f.title);
  if (f.text) f.text->SetText("");
  const float w = t.Float("width", 900, 200, 2000) - 120;
  const float h = t.Float("height", 1100, 200, 2400);
  const float size = t.Float("lineFontSize", 36, 8, 120);
  SceneObject& panel = *f.panel;
  // y is a running cursor that the parts below lower as they are placed, so the order of these
  // statements is the layout. With h = 1100 and size = 36 the stars sit at 390, the place at 328.8
  // and the bar at 264.
  float y = h * 0.5f - 160;
  view->_starsText = SceneObject::HandleOf(Text(panel, "Stars", 0, y, w, size * 1.6f, size, true));
  view->_placeText = SceneObject::HandleOf(Text(panel, "Place", 0, y -= size * 1.7f, w, size * 1.6f, size, true));
  // The progress chest's bar: a tap on it says what it fills, a tap on the chest what it holds.
  y -= size * 1.8f;
  const float barWidth = w - 200;
  ProgressBar* progress = FT::FillBar(panel, "ProgressBar", -60, y, barWidth, 40, {0.8f, 0.82f, 0.88f, 1}, kGo, 14);
  SceneObject* bar = &progress->gameObject();
  progress->text_ = SceneObject::HandleOf(Text(*bar, "Count", 0, 0, barWidth, 40, 26, true));
  progress->SetDurationOfProgress(EndlessLevelsDialog::UPDATE_ANIMATION_DURATION * 0.6f);
  view->_progressBar = SceneObject::HandleOf(progress);
  auto* barButton = bar->AddComponent<Platform::Button>();
  // HandleStarContestAction turns NO into the bar's tooltip and OK into its chest's, so a name
  // changed here must change there as well.
  barButton->SetAction("NO");
  bar->AddComponent<DialogButtonAction>("NO");
  bar->AddComponent<DialogButton>();
  view->_lockableButtons.push_back(SceneObject::HandleOf(barButton));
  auto box = FT::Ui(&panel, "ProgressRewardBox");
  FT::Place(*box, barWidth * 0.5f + 20, y, 90, 70);
  auto* boxImage = FT::Shape(*box, {0.7f, 0.42f, 0.18f, 1}, 14);
  boxImage->SetOutline(4, {0.45f, 0.25f, 0.08f, 1});
  auto* boxButton = box->AddComponent<Platform::Button>();
  boxButton->SetTargetGraphic(boxImage);
  boxButton->SetAction("OK");
  box->AddComponent<DialogButtonAction>("OK");
  box->AddComponent<DialogButton>();
  view->_lockableButtons.push_back(SceneObject::HandleOf(boxButton));
  view->_progressRewardBox = box->handle();
  view->_progressText = SceneObject::HandleOf(Text(panel, "Progress", 0, y -= size * 1.4f, w, size * 1.4f, size * 0.8f, false));
  // The top three, then the list of every row.
  auto top = FT::Ui(&panel, "TopPlaces");
  FT::Place(*top, 0, y -= size * 2.4f, w, size * 3.6f);
  view->_topGroup = SceneObject::HandleOf(top->AddComponent<Platform::CanvasGroup>());
  view->_topText = SceneObject::HandleOf(Text(*top, "Top", 0, 0, w, size * 3.6f, size * 0.85f, false));
  const float listHeight = std::max(160.0f, (y - size * 2.2f) - (-h * 0.5f + 260));
  const float listY = y - size * 2.2f - listHeight * 0.5f;
  auto listRoot = FT::Ui(&panel, "List");
  FT::Place(*listRoot, 0, listY, w, listHeight);
  view->_listGroup = SceneObject::HandleOf(listRoot->AddComponent<Platform::CanvasGroup>());
  view->_scrollView = SceneObject::HandleOf(LeaderboardScrollView::Create(listRoot.get(), {w, listHeight}, kListRowHeight));
  // This text shares the list's box: OnSetData shows it while the list is transparent, and
  // ShowingRoutine hides it before the list fades in.
  auto* start = Text(panel, "StartText", 0, listY, w - 40, listHeight, size, false);
  start->SetWrap(true);
  view->_startText = SceneObject::HandleOf(start);
  view->_timerText =
      SceneObject::HandleOf(Text(panel, "Timer", 0, listY - listHeight * 0.5f - size, w, size * 1.6f, size, false));
  for (size_t i = 0; i < f.buttons.size(); ++i) {
    // The frame's buttons join the bar and its chest in the lockable list. The chest layers'
    // buttons stay out of it, because the player has to press them while the routines hold the
    // others locked.
    if (Platform::Button* b = ButtonOf(f.buttons[i].second)) view->_lockableButtons.push_back(SceneObject::HandleOf(b));
    // Labels are matched to buttons by index; the size test covers a label list shorter than the
    // button list.
    if (f.buttons[i].first == "CONTINUE" && i < f.buttonLabels.size())
      view->_playButtonText = SceneObject::HandleOf(f.buttonLabels[i]);
  }
  // The tooltips of the bar and of its chest.
  auto tip = FT::Ui(&panel, "ProgressTooltip");
  // The bar lies 3.5 sizes below the stars and the progress text 4.9, so 5.2 hangs the tooltip
  // just under the bar. If the steps of y above change, this offset and the reward tooltip's must
  // follow.
  FT::Place(*tip, -60, h * 0.5f - 160 - size * 5.2f, barWidth, 90);
  FT::Shape(*tip, {1, 1, 0.94f, 1}, 16, false)->SetOutline(3, kInk);
  Text(*tip, "Text", 0, 0, barWidth - 20, 80, 26, false)->SetText(StringUtils::Localize("star_contest_bar_tip"));
  tip->SetActive(false);
  view->_progressTooltip = tip->handle();
  auto rewardTip = FT::Ui(&panel, "ProgressRewardTooltip");
  FT::Place(*rewardTip, barWidth * 0.5f - 140, h * 0.5f - 160 - size * 5.2f, 320, 110);
  FT::Shape(*rewardTip, {1, 1, 0.94f, 1}, 16, false)->SetOutline(3, kInk);
  auto* rewardTipText = Text(*rewardTip, "Text", 0, 0, 300, 100, 26, false);
  rewardTipText->SetWrap(true);
  view->_progressRewardTooltipText = SceneObject::HandleOf(rewardTipText);
  rewardTip->SetActive(false);
  view->_progressRewardTooltip = rewardTip->handle();
  // The chest layers, over everything else.
  Platform::Handle<Platform::TextLabel> progressTitle;
  // This layer's title is written once below, so a local handle is enough. The place layer's title
  // goes into the view, since EndRoutine writes the place into it.
  SceneObject& progressLayer = ChestLayer(panel, "ProgressRewardLayer", w, "YES", "COLLECT", progressTitle,
                                          view->_progressLayerText, view->_progressOpen, view->_progressCollect);
  SetText(progressTitle, StringUtils::Localize("star_contest_chest_title"));
  view->_progressRewardLayer = progressLayer.handle();
  // The second layer has its own pair of action names, which is how HandleStarContestAction knows
  // which chest is being opened or taken.
  SceneObject& placeLayer = ChestLayer(panel, "ParticipationRewardLayer", w, "APPLY", "COLLECT_2", view->_participationLayerTitle,
                                       view->_participationLayerText, view->_participationOpen, view->_participationCollect);
  view->_participationRewardLayer = placeLayer.handle();
  return f.root;
}
}  // namespace

// --- what the dialog shows ---

int32_t EndlessLevelsDialog::MaxProgress() const { return data_.GetMaxProgress ? data_.GetMaxProgress() : data_.MAXProgress; }
// The callback wins over the value stored in data_, as in MaxProgress: paying a chest moves the
// chain while the dialog is open, and ProgressRoutine reads both again afterwards.
bool EndlessLevelsDialog::AllRewardsGot() const {
  return data_.GetIsAllRewardsGot ? data_.GetIsAllRewardsGot() : data_.IsAllRewardsGot;
}
std::vector<RewardData> EndlessLevelsDialog::CurrentProgressReward() const {
  if (data_.ProgressReward) return data_.ProgressReward();
  // Callers take an empty list to mean that the whole chain is paid. Without the callback, one
  // default reward stands for "a chest is still ahead", so the bar goes on filling.
  return AllRewardsGot() ? std::vector<RewardData>{} : std::vector<RewardData>{RewardData{}};
}

void EndlessLevelsDialog::SetBar(int32_t value, int32_t total, bool animated) {
  // A total below 1 counts as full, which also avoids dividing by 0. 7 of 10 gives 0.7; 12 of 10
  // is capped at 1.0, while the text still says 12 and 10.
  const float fraction = total < 1 ? 1.0f : std::min(static_cast<float>(value) / static_cast<float>(total), 1.0f);
  // An animated change is played by the caller's routine; only the words change here.
  if (ProgressBar* bar = _progressBar.get(); bar && !animated) bar->SetNewValue(fraction, value, total);
  SetText(_progressText, CStringUtils::FormatTemplate(StringUtils::Localize("endless_levels_chest"),
                                                      {std::to_string(value), std::to_string(total)}));
}

void EndlessLevelsDialog::FillTop(const std::vector<TournamentPlayerData>& rows) {
  std::string top;
  for (size_t i = 0; i < rows.size() && i < kTopRows; ++i) {
    if (!top.empty()) top += "\n";
    // The place the list gives the row: tied scores share one.
    top += std::to_string(rows[i].place > 0 ? rows[i].place : static_cast<int32_t>(i) + 1) + ". " +
           (rows[i].isUser                                ? StringUtils::Localize("endless_levels_you")
            : rows[i].points > 0 || !rows[i].name.empty() ? rows[i].name
                                                          : StringUtils::Localize("star_contest_free_place")) +
           "  " + std::to_string(rows[i].points);
  }
  SetText(_topText, top);
}

// Builds one list item for each row of PlayerDatas, in the same order, so an index into one is an
// index into the other. A negative playerRow keeps the board's order and does not scroll.
void EndlessLevelsDialog::BuildList(int32_t playerRow) {
  LeaderboardScrollView* list = _scrollView.get();
  if (!list) return;
  std::vector<LeaderboardItemData> items;
  const std::string you = StringUtils::Localize("endless_levels_you");
  for (const TournamentPlayerData& row : data_.PlayerDatas) {
    const int32_t place = row.place;
    // The rewards themselves are not shown in the row; it is only told whether its place wins
    // something.
    const auto rewards = data_.RewardByPlace ? data_.RewardByPlace(place) : std::vector<RewardData>{};
    items.push_back(MakeLeaderboardItem(row, you, {}, !rewards.empty(), data_.BoxByPlace ? data_.BoxByPlace(place) : 0));
  }
  // The list opens with the player where the dialog showed it last time; the place routine moves it.
  const int32_t at = UserRow(data_.PlayerDatas);
  if (at >= 0 && playerRow >= 0 && playerRow != at) {
    // The item is copied before the erase, which would destroy it and shift the rows after it.
    LeaderboardItemData player = items[static_cast<size_t>(at)];
    items.erase(items.begin() + at);
    // The erase left the list one shorter, so the row is capped at the new end: in a list of 4, a
    // playerRow of 5 becomes 3 and the player goes last.
    const auto to = std::min<size_t>(static_cast<size_t>(playerRow), items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(to), player);
  }
  list->SetRows(std::move(items));
  if (playerRow >= 0) list->ScrollToRow(playerRow);
}

// Asks the list widget and not data_, because the two differ while the player's row is still held
// at its old place. PlaceRoutine starts its move from the row found here.
int32_t EndlessLevelsDialog::ShownPlayerRow() const {
  const LeaderboardScrollView* list = _scrollView.get();
  if (!list) return -1;
  const auto& rows = list->Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].IsPlayer) return static_cast<int32_t>(i);
  return -1;
}

void EndlessLevelsDialog::WriteLabels() {
  const auto& d = data_;
  SetText(_titleText, StringUtils::Localize(d.TitleKey));
  SetText(_starsText, CStringUtils::FormatTemplate(StringUtils::Localize(d.StarsKey), {std::to_string(d.AllStars)}));
  // The player has a place to show once the list is open or the first stars are in; until then, or
  // with a place of 0, the text names the stars needed to enter. ShowingRoutine writes the labels
  // again when either may have changed.
  const bool listed = d.IsScrollViewActive || d.IsGotFirstStars;
  SetText(_placeText,
          listed && d.CurrentPlace > 0
              ? CStringUtils::FormatTemplate(StringUtils::Localize("endless_levels_place"), {std::to_string(d.CurrentPlace)})
              : CStringUtils::FormatTemplate(StringUtils::Localize("endless_levels_enter"), {std::to_string(d.MinStarsToEnter)}));
}

void EndlessLevelsDialog::OnSetData() {
  const auto& d = data_;
  WriteLabels();
  SetText(_playButtonText, StringUtils::Localize(d.IsLevelStartByDialog ? PLAY_LOC_KEY : CONTINUE_LOC_KEY));
  const auto reward = CurrentProgressReward();
  SetActive(_progressRewardBox, !reward.empty());
  SetText(_progressRewardTooltipText, RewardsListText(reward, ", "));
  // The label is tested first because gameObject() cannot be reached through a handle that
  // resolves to nothing; an empty handle then makes SetActive do nothing. The same form is used
  // for the chest layers' texts.
  SetActive(_startText.get() ? _startText->gameObject().handle() : Platform::Handle<SceneObject>{}, !d.IsScrollViewActive);
  SetText(_startText,
          CStringUtils::FormatTemplate(StringUtils::Localize("endless_levels_enter"), {std::to_string(d.MinStarsToEnter)}));
  // The list is hidden by its alpha and stays active, so ShowingRoutine can fade it in when the
  // first stars arrive.
  if (Platform::CanvasGroup* g = _listGroup.get()) g->SetAlpha(d.IsScrollViewActive ? 1.0f : 0.0f);
  // The bar as last shown: full when the chain is paid, else the confirmed stars with the new ones
  // that fit into the current chest (the rest is played in later).
  const int32_t goal = MaxProgress();
  // With a goal of 10 and 4 confirmed stars, 3 pending ones are shown at once as 7. With 8 pending
  // the bar starts at 4, leaving the fill to 10 and the chest to ProgressRoutine.
  if (reward.empty())
    SetBar(goal, goal, false);
  else if (d.CurProgress + d.PendingProgress < goal)
    SetBar(d.CurProgress + d.PendingProgress, goal, false);
  else
    SetBar(d.CurProgress, goal, false);
  // This is the row index from 0, with -1 for a player not on the board, so the tests against 3
  // below mean outside the first three rows.
  nowPlace_ = UserRow(d.PlayerDatas);
  // The top as the dialog showed it last time, unless it cannot have changed.
  const bool sameTop = d.PreviousLbPlace == nowPlace_ || (d.PreviousLbPlace >= 3 && nowPlace_ >= 3);
  if (sameTop && (d.IsScrollViewActive || d.IsGotFirstStars)) {
    FillTop(d.PlayerDatas);
    if (d.OnUpdatedTopPlaces) d.OnUpdatedTopPlaces(d.PlayerDatas);
  } else {
    // The old top is painted so that TopPlacesRoutine has a change to fade to; when none was
    // stored, the current rows stand in.
    FillTop(d.LastShownTopPlaces.empty() ? d.PlayerDatas : d.LastShownTopPlaces);
  }
  SetText(_timerText,
          d.NeedToEndTournament
              ? StringUtils::Localize(d.OverKey)
              : CStringUtils::FormatTemplate(
                    StringUtils::Localize(d.TimeLeftKey),
                    {Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(d.CurTimer, 0)))}));
}

// Reads the labels and not data_, so it tells what is on the screen even while a routine is half
// done.
std::string EndlessLevelsDialog::Shown() const {
  return TextOf(_starsText) + "\n" + TextOf(_placeText) + "\n" + TextOf(_progressText) + "\n" + TextOf(_topText) + "\n" +
         TextOf(_timerText);
}

// --- the controls ---

void EndlessLevelsDialog::ShowProgressTooltip() {
  SetActive(_progressTooltip, true);
  // Both tooltips share one countdown, so showing either hides the other and starts the time
  // again.
  SetActive(_progressRewardTooltip, false);
  tooltipSeconds_ = kTooltipSeconds;
}

void EndlessLevelsDialog::ShowProgressRewardTooltip() {
  // The chain may have moved on since OnSetData wrote this text, so it is written again at each
  // tap.
  SetText(_progressRewardTooltipText, RewardsListText(CurrentProgressReward(), ", "));
  SetActive(_progressRewardTooltip, true);
  SetActive(_progressTooltip, false);
  tooltipSeconds_ = kTooltipSeconds;
}

void EndlessLevelsDialog::ShowProgressReward() {
  // Works once for each chest: a tap outside the chest step, or a second one after opening,
  // changes nothing.
  if (step_ != Step::ProgressChest || chestOpened_) return;
  chestOpened_ = true;
  SetActive(_progressOpen, false);
  SetActive(_progressCollect, true);
  SetActive(_progressLayerText.get() ? _progressLayerText->gameObject().handle() : Platform::Handle<SceneObject>{}, true);
}

// Does not pay; HandleStarContestAction does that just before calling it. Setting chestTaken_ is
// what ends the wait in ProgressRoutine, and a chest that was not opened first cannot be taken.
void EndlessLevelsDialog::CollectProgressReward() {
  if (step_ != Step::ProgressChest || !chestOpened_) return;
  SetActive(_progressRewardLayer, false);
  chestTaken_ = true;
}

void EndlessLevelsDialog::ShowParticipationReward() {
  if (step_ != Step::PlaceChest || chestOpened_) return;
  chestOpened_ = true;
  SetActive(_participationOpen, false);
  SetActive(_participationCollect, true);
  SetActive(_participationLayerText.get() ? _participationLayerText->gameObject().handle() : Platform::Handle<SceneObject>{},
            true);
}

// The counterpart for the place chest: chestTaken_ releases EndRoutine here, and the payment
// follows in HandleStarContestAction.
void EndlessLevelsDialog::CollectParticipationReward() {
  if (step_ != Step::PlaceChest || !chestOpened_) return;
  SetActive(_participationRewardLayer, false);
  chestTaken_ = true;
}

// The argument is the interactable state, not a lock: false locks the buttons and true frees them.
void EndlessLevelsDialog::SetLockButtons(bool interactable) {
  for (const auto& b : _lockableButtons)
    if (Platform::Button* button = b.get()) button->SetInteractable(interactable);
}

// --- the showing ---

void EndlessLevelsDialog::Show() {
  // The chest layers' and the bar's buttons are built after the frame's: every one reports.
  ReleaseButtons();
  CollectParts();
  TypedBaseDialog::Show();
  // Uses nowPlace_, so the data must be set before the dialog is shown. If the player was at row 7
  // last time and is at row 2 now, the list opens with the player at 7, and PlaceRoutine has a
  // move to play.
  BuildList(data_.PreviousLbPlace != nowPlace_ && data_.PreviousLbPlace >= 0 ? data_.PreviousLbPlace : nowPlace_);
  showing_ = StartRoutine(ShowingRoutine(), "EndlessLevelsDialog.Showing");
}

void EndlessLevelsDialog::Update() {
  if (tooltipSeconds_ > 0) {
    // Each call counts as 1/60 of a second, so the 2 seconds of a tooltip last about 120 updates.
    tooltipSeconds_ -= 1.0f / 60;
    if (tooltipSeconds_ <= 0) {
      SetActive(_progressTooltip, false);
      SetActive(_progressRewardTooltip, false);
    }
  }
  if (!data_.GetTimer || step_ == Step::Ended) return;
  const int64_t secs = data_.GetTimer();
  // Once the text for a finished contest stands in the label, the countdown must not write over
  // it.
  if (!eventEnded_ && !data_.NeedToEndTournament)
    SetText(_timerText, CStringUtils::FormatTemplate(
                            StringUtils::Localize(data_.TimeLeftKey),
                            {Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(secs, 0)))}));
  // The end waits for the opening animations.
  if (secs < 1 && !eventEnded_ && IsAnimationsEnded) showing_ = StartRoutine(EndRoutine(), "EndlessLevelsDialog.End");
}

void EndlessLevelsDialog::OnDestroy() {
  // The routines use this object's members after each wait, so they are stopped before the base
  // class takes the dialog down.
  showing_.Stop();
  adminMove_.Stop();
  TypedBaseDialog::OnDestroy();
}

Platform::Routine EndlessLevelsDialog::Fade(Platform::Handle<Platform::CanvasGroup> group, float to, float seconds) {
  Platform::CanvasGroup* g = group.get();
  if (!g) co_return;
  const float from = g->alpha();
  for (float t = 0; t < seconds; t += 1.0f / 60) {
    // The group is looked up again after each frame, as it may be gone by then. Alpha runs
    // linearly from its present value; 0.35 seconds take about 21 steps.
    if (Platform::CanvasGroup* now = group.get()) now->SetAlpha(from + (to - from) * (t / seconds));
    co_await Platform::NextFrame{};
  }
  // The loop ends a step short of the target, so the exact value is set here; with 0 seconds this
  // is the whole fade and nothing is divided by 0.
  if (Platform::CanvasGroup* now = group.get()) now->SetAlpha(to);
}

Platform::Routine EndlessLevelsDialog::ShowingRoutine() {
  step_ = Step::Opening;
  SetLockButtons(false);
  IsAnimationsEnded = false;
  // Dragging is off while the routines scroll the list themselves; it comes back at the end of the
  // showing.
  if (LeaderboardScrollView* list = _scrollView.get())
    if (Platform::ScrollRect* s = list->scroll()) s->vertical = false;
  co_await Platform::Seconds{1.0f};
  // The first stars of a round bring the list in.
  if (data_.IsGotFirstStars) {
    SetActive(_startText.get() ? _startText->gameObject().handle() : Platform::Handle<SceneObject>{}, false);
    co_await Fade(_listGroup, 1.0f, kFadeSeconds * 2);
    // Set before the labels are written and the rows are moved, so this same pass treats the list
    // as open.
    data_.IsScrollViewActive = true;
    WriteLabels();
  }
  // Each pass fills at most one chest, so many new stars can open several in a row.
  while (!CurrentProgressReward().empty() && data_.PendingProgress >= 1) {
    const int32_t pendingBefore = data_.PendingProgress;
    co_await ProgressRoutine();
    // A pass that did not lower the pending stars would repeat forever, so the loop gives up
    // instead.
    if (data_.PendingProgress >= pendingBefore) break;
  }
  if (data_.OnGotPendingStars) data_.OnGotPendingStars();
  data_.PendingProgress = 0;
  if (data_.GetOrderedPlayers) {
    auto rows = data_.GetOrderedPlayers();
    // An empty answer keeps the rows already at hand.
    if (!rows.empty()) data_.PlayerDatas = std::move(rows);
  }
  nowPlace_ = UserRow(data_.PlayerDatas);
  // CurrentPlace is the place the row carries and nowPlace_ its index. When the first two rows tie
  // at place 1, a player in the second has index 1 and place 1.
  if (nowPlace_ >= 0) data_.CurrentPlace = data_.PlayerDatas[static_cast<size_t>(nowPlace_)].place;
  WriteLabels();
  if (data_.IsScrollViewActive) {
    step_ = Step::Moving;
    // The same row means at most a count-up of the score; a different row plays the whole move.
    // With neither changed, nothing is played.
    if (data_.PreviousLbPlace == nowPlace_) {
      if (data_.PreviousLbPoints != data_.AllStars) co_await PointsRoutine();
    } else {
      co_await PlaceRoutine();
    }
  }
  if (data_.NeedToEndTournament) {
    co_await EndRoutine();
    // EndRoutine closes the dialog or starts the next round itself, and a new round's showing has
    // then already set the final state, so the lines below must not run again.
    co_return;
  }
  if (LeaderboardScrollView* list = _scrollView.get())
    if (Platform::ScrollRect* s = list->scroll()) s->vertical = true;
  IsAnimationsEnded = true;
  step_ = Step::Ended;
  SetLockButtons(true);
  // The callback gets the index from 0 and the same counted from 1, or -1 and 0 for a player not
  // on the board. After a move PlaceRoutine has already reported the place, so it must bear being
  // called twice.
  if (data_.OnShownPlace) data_.OnShownPlace(nowPlace_, nowPlace_ + 1);
}

Platform::Routine EndlessLevelsDialog::ProgressRoutine() {
  if (AllRewardsGot()) {
    // No chest is left for these stars; clearing them ends the loop in ShowingRoutine.
    data_.PendingProgress = 0;
    co_return;
  }
  const int32_t sum = data_.CurProgress + data_.PendingProgress;
  const int32_t goal = MaxProgress();
  if (goal < 1) {
    data_.PendingProgress = 0;
    co_return;
  }
  const int32_t shown = std::min(sum, goal);
  // This changes the words only; the bar itself moves in the routine awaited next.
  SetBar(shown, goal, true);
  if (ProgressBar* bar = _progressBar.get())
    co_await bar->SetAnimatedTitledProgressRoutine(static_cast<float>(shown) / static_cast<float>(goal), shown, goal);
  if (sum < goal) {
    data_.CurProgress = sum;
    data_.PendingProgress = 0;
    co_return;
  }
  // The surplus stays pending for the next chest: 4 confirmed and 18 pending with a goal of 10
  // leave 18 + 4 - 10 = 12. It has to be worked out before CurProgress is cleared.
  data_.PendingProgress += data_.CurProgress - goal;
  data_.CurProgress = 0;
  // The chest the stars filled: the player opens it ("YES") and takes it ("COLLECT"), which pays it
  // and moves the chain on.
  SetText(_progressLayerText, RewardsListText(CurrentProgressReward()));
  SetActive(_progressLayerText.get() ? _progressLayerText->gameObject().handle() : Platform::Handle<SceneObject>{}, false);
  SetActive(_progressOpen, true);
  SetActive(_progressCollect, false);
  // Flags left from an earlier chest would end the wait below at once, and the handlers refuse
  // taps until the step is set, so both come before the layer is shown.
  chestOpened_ = chestTaken_ = false;
  step_ = Step::ProgressChest;
  SetActive(_progressRewardLayer, true);
  while (!chestTaken_) co_await Platform::NextFrame{};
  step_ = Step::Opening;
  co_await Platform::Seconds{PAUSE_BETWEEN_ANIMATIONS};
  // The chest is paid by now and the chain has moved, so the goal and the reward are read afresh.
  // When no reward is left, the bar is filled for good at the end.
  const int32_t next = MaxProgress();
  SetBar(0, next, true);
  if (ProgressBar* bar = _progressBar.get()) co_await bar->SetAnimatedTitledProgressRoutine(0.0f, 0, next);
  const auto reward = CurrentProgressReward();
  SetText(_progressRewardTooltipText, RewardsListText(reward, ", "));
  SetActive(_progressRewardBox, !reward.empty());
  if (reward.empty()) SetBar(next, next, false);
}

Platform::Routine EndlessLevelsDialog::PointsRoutine() {
  LeaderboardScrollView* list = _scrollView.get();
  if (!list || nowPlace_ < 0) co_return;
  list->ScrollToRow(nowPlace_);
  auto rows = list->Rows();
  const int32_t from = data_.PreviousLbPoints, to = data_.AllStars;
  for (float t = 0; t < UPDATE_ANIMATION_DURATION; t += 1.0f / 60) {
    // Goes linearly from the old score to the new and cuts off the fraction: from 100 to 130, the
    // halfway frame shows 115. The loop stops short of the end, and BuildList then writes the real
    // points.
    const auto points =
        static_cast<int32_t>(static_cast<float>(from) + static_cast<float>(to - from) * (t / UPDATE_ANIMATION_DURATION));
    if (LeaderboardScrollItemView* row = list->ViewOf(nowPlace_)) row->SetScoreText(FormatLeaderboardPoints(points));
    co_await Platform::NextFrame{};
  }
  BuildList(nowPlace_);
  // The top text holds points too, so it is refreshed when the player is in it, even though no
  // place changed.
  if (nowPlace_ < kTopRows) co_await TopPlacesRoutine();
}

Platform::Routine EndlessLevelsDialog::MoveRow(int32_t from, int32_t to, float seconds) {
  if (LeaderboardScrollView* list = _scrollView.get()) co_await list->ChangeItemPlace(from, to, seconds);
}

void EndlessLevelsDialog::AdminChangeTwoRandomPlaces() {
  LeaderboardScrollView* list = _scrollView.get();
  if (!list || list->Rows().empty()) return;
  const auto count = static_cast<int32_t>(list->Rows().size());
  const int32_t from = Platform::Random::Range(0, count);
  // The clamp keeps the target on the list: from row 1 a step of -4 gives 0, and from row 8 of 10
  // a step of 3 gives 9.
  const int32_t to = std::clamp(from + Platform::Random::Range(-4, 4), 0, count - 1);
  ++adminMoves_;
  list->ScrollToRow(from);
  // Single moves and the chain share adminMove_, so starting one stops the other and two admin
  // moves do not run on the list together.
  adminMove_.Stop();
  adminMove_ = StartRoutine(MoveRow(from, to, UPDATE_ANIMATION_DURATION), "EndlessLevelsDialog.AdminMove");
}

void EndlessLevelsDialog::AdminChainChangingTwoRandomPlaces(bool start) {
  adminMove_.Stop();
  if (start) adminMove_ = StartRoutine(AdminChain(), "EndlessLevelsDialog.AdminChain");
}

Platform::Routine EndlessLevelsDialog::AdminChain() {
  for (;;) {
    co_await Platform::Seconds{PAUSE_BETWEEN_ANIMATIONS};
    // The list is looked up again after each pause, and the chain ends when it is gone or empty;
    // otherwise it runs until adminMove_ is stopped.
    LeaderboardScrollView* list = _scrollView.get();
    if (!list || list->Rows().empty()) co_return;
    const auto count = static_cast<int32_t>(list->Rows().size());
    const int32_t from = Platform::Random::Range(0, count);
    const int32_t to = std::clamp(from + Platform::Random::Range(-4, 4), 0, count - 1);
    ++adminMoves_;
    list->ScrollToRow(from, SCROLL_ANIMATION_DURATION);
    // Waits as long as the scroll takes, so the row starts to move once it has been reached.
    co_await Platform::Seconds{SCROLL_ANIMATION_DURATION};
    co_await MoveRow(from, to, UPDATE_ANIMATION_DURATION);
  }
}

Platform::Routine EndlessLevelsDialog::PlaceRoutine() {
  LeaderboardScrollView* list = _scrollView.get();
  const int32_t to = nowPlace_;
  if (list && to >= 0) {
    // The player's row climbs (or falls) to its new place one row at a time, the list following it.
    int32_t at = ShownPlayerRow();
    // A player not yet in the shown list has no old row, so the move starts and ends at the new
    // one, and BuildList brings the row in.
    if (at < 0) at = to;
    list->ScrollToRow(at);
    co_await Platform::Seconds{PAUSE_BETWEEN_ANIMATIONS};
    co_await MoveRow(at, to, UPDATE_ANIMATION_DURATION);
    // Until here the list held its earlier rows in a moved order; this replaces them with the
    // present players and points.
    BuildList(to);
    co_await Platform::Seconds{PAUSE_BETWEEN_ANIMATIONS};
  }
  // A move that stays beyond index kTopRows on both sides leaves the top text alone; a previous
  // place of -1 counts as near the top and refreshes it.
  if (data_.PreviousLbPlace < kTopRows + 1 || to <= kTopRows) co_await TopPlacesRoutine();
  co_await Platform::Seconds{UPDATE_ANIMATION_DURATION};
  if (data_.OnShownPlace) data_.OnShownPlace(nowPlace_, nowPlace_ + 1);
}

Platform::Routine EndlessLevelsDialog::TopPlacesRoutine() {
  co_await Fade(_topGroup, 0.0f, kFadeSeconds);
  // The text is swapped while the group is transparent, so the change is not seen as a jump.
  FillTop(data_.PlayerDatas);
  co_await Fade(_topGroup, 1.0f, kFadeSeconds);
  // A board shorter than kTopRows limits the count, which keeps the end iterator inside the rows.
  const auto count = std::min<size_t>(data_.PlayerDatas.size(), kTopRows);
  if (data_.OnUpdatedTopPlaces)
    data_.OnUpdatedTopPlaces(std::vector<TournamentPlayerData>(data_.PlayerDatas.begin(), data_.PlayerDatas.begin() + count));
}

Platform::Routine EndlessLevelsDialog::EndRoutine() {
  SetLockButtons(false);
  IsAnimationsEnded = false;
  // Stops Update from writing the time left over the text set next.
  eventEnded_ = true;
  SetText(_timerText, StringUtils::Localize(data_.OverKey));
  Platform::Log::Info(kStarContestDialogArea, "the contest's end: place " + std::to_string(data_.CurrentPlace) + ", " +
                                                  std::to_string(data_.AllStars) + " stars");
  if (data_.IsShowMaskotHintOnEnd && data_.ShowFinalScoreHint) {
    // Cleared before the call, because the hint may report back at once and the wait below would
    // then never end.
    hintSeen_ = false;
    Platform::Handle<SceneObject> anchor = _placeText.get() ? _placeText->gameObject().handle() : Platform::Handle<SceneObject>{};
    // The callback holds a handle and not this, since it may run after the dialog is gone.
    data_.ShowFinalScoreHint(anchor, data_.CurrentPlace, [self = SceneObject::HandleOf(this)] {
      if (EndlessLevelsDialog* d = self.get()) d->hintSeen_ = true;
    });
    while (!hintSeen_) co_await Platform::NextFrame{};
  }
  // A player below the entry stars gets no place chest and goes straight on to the closing or the
  // next round.
  if (data_.AllStars >= data_.MinStarsToEnter) {
    // The place chest: the winner's chest for the top three, else the big or the small one.
    const int32_t place = data_.CurrentPlace;
    const std::string look = place <= 3                               ? "star_contest_place_chest_top"
                             : place < data_.YellowBoxLastRewardPlace ? "star_contest_place_chest_big"
                                                                      : "star_contest_place_chest";
    SetText(_participationLayerTitle, CStringUtils::FormatTemplate(StringUtils::Localize(look), {std::to_string(place)}));
    const auto rewards = data_.PlaceReward ? data_.PlaceReward() : std::vector<RewardData>{};
    // A place without a prize still shows the layer and waits for both taps, so the place payment
    // is called for it as well.
    SetText(_participationLayerText, rewards.empty() ? StringUtils::Localize("star_contest_no_prize") : RewardsListText(rewards));
    SetActive(_participationLayerText.get() ? _participationLayerText->gameObject().handle() : Platform::Handle<SceneObject>{},
              false);
    SetActive(_participationOpen, true);
    SetActive(_participationCollect, false);
    chestOpened_ = chestTaken_ = false;
    IsAnimationsEnded = true;
    step_ = Step::PlaceChest;
    SetActive(_participationRewardLayer, true);
    while (!chestTaken_) co_await Platform::NextFrame{};
  }
  // With new glades the dialog closes before its owner is told, and neither OnEventEnded nor a
  // restart follows.
  if (data_.NewGladesAvailable) {
    step_ = Step::Ended;
    RequestToClose(true);
    if (data_.OnCloseByNewGlades) data_.OnCloseByNewGlades();
    co_return;
  }
  IsAnimationsEnded = false;
  if (data_.OnEventEnded) data_.OnEventEnded();
  // A restart needs both the flag and the source of the new data; without either the dialog
  // closes.
  if (!data_.IsRestartOnEnd || !data_.GetRestartData) {
    step_ = Step::Ended;
    RequestToClose(true);
    co_return;
  }
  // The next round in the open dialog: its data, the list and the top built again, and the showing
  // from the start.
  step_ = Step::Opening;
  SetData(data_.GetRestartData());
  BuildList(nowPlace_);
  // Cleared after the new data is in, so that Update counts down the new round's time and not the
  // old one's.
  eventEnded_ = false;
  co_await Fade(_listGroup, data_.IsScrollViewActive ? 1.0f : 0.0f, kFadeSeconds);
  co_await ShowingRoutine();
}

Platform::TextLabel* StarContestText(SceneObject& parent, const char* name, float x, float y, float w, float h, float size,
                                     bool bold, Platform::Color ink) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* label = FT::Label(*o, "", size, ink, bold);
  // Texts lie over things that take taps, such as the count on the progress bar, and must let the
  // taps through.
  label->SetRaycastTarget(false);
  // The leagues' badges and dialogs keep their texts to their boxes in every language (a Russian
  // time left is half as long again as the English).
  label->SetShrinkToFit(true);
  return label;
}

// Returns true for each action that belongs to the contest, even when it is ignored at this step,
// and false for the rest, which the caller has to handle. Either payment may be empty.
bool HandleStarContestAction(EndlessLevelsDialog& dialog, const std::string& action, const std::function<void()>& payChest,
                             const std::function<void()>& payPlace) {
  using Step = EndlessLevelsDialog::Step;
  if (action == DialogButtonActionTypes::NO) {
    dialog.ShowProgressTooltip();
  } else if (action == DialogButtonActionTypes::OK) {
    dialog.ShowProgressRewardTooltip();
  } else if (action == DialogButtonActionTypes::YES) {
    dialog.ShowProgressReward();
  } else if (action == DialogButtonActionTypes::COLLECT) {
    // CollectProgressReward makes the same test but does not say whether it passed, so it is made
    // here first; otherwise an early tap would pay an unopened chest.
    if (dialog.step() != Step::ProgressChest || !dialog.ChestOpened()) return true;
    // Paid before the chest is marked taken, since ProgressRoutine then reads the next goal and
    // reward from the chain.
    if (payChest) payChest();
    dialog.CollectProgressReward();
  } else if (action == DialogButtonActionTypes::APPLY) {
    dialog.ShowParticipationReward();
  } else if (action == DialogButtonActionTypes::COLLECT_2) {
    if (dialog.step() != Step::PlaceChest || !dialog.ChestOpened()) return true;
    dialog.CollectParticipationReward();
    // EndRoutine polls once a frame, so the payment is done before it goes on, although the chest
    // is already marked taken.
    if (payPlace) payPlace();
  } else {
    return false;
  }
  return true;
}

namespace EndlessLevelsViewTemplates {
// Has to run before the dialog is first asked for by its class name, since this is what links the
// name to BuildDialog.
void Register() { RM::ObjectTemplates::Register("Dialog", EndlessLevelsDialog::kClassName, BuildDialog); }
}  // namespace EndlessLevelsViewTemplates

}  // namespace Tillbrook::Game
