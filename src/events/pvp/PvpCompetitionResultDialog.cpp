/*
 * Lays out and plays the result of a finished duel, then leads the player on to the map. GetData
 * gathers the figures, Show fills the view, and a chain of routines follows: CountSequence counts
 * the scores and lights stars, ChestSequence moves and opens the chest, CollectValues sends the
 * rewards flying and LeaveAfter closes. The member step_ guards the chain, so skipping works
 * before Shown and collecting only in Shown. Taps travel as action names through the mediator's
 * ActionHandler back to the view. ShowDialog may lift the dialogs' canvas over the loading cover;
 * LetCoverGo puts it back and releases the cover.
 */
#include "events/pvp/PvpCompetitionResultDialog.h"

#include <algorithm>
#include <cmath>

#include "core/ActionManager.h"
#include "core/Constants.h"
#include "core/RoutineManager.h"
#include "core/StringUtils.h"
#include "data/PvpCompetitionData.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpDialogRules.h"
#include "events/pvp/PvpDialogViews.h"
#include "events/pvp/PvpDuelEnding.h"
#include "events/pvp/PvpLoadingCovers.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventTypeNames.h"
#include "liveops/LiveOpsManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "resources/GameResourceManager.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UIHideManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;
using R = PvpCompetitionResultDialogActions;

// Seconds between the dialog's appearance and the first step of the count.
constexpr float kCountWait = 1.7f;
// Pause between the end of the count and the chest's move. Together with the move the chest opens
// 0.7 + 0.5 = 1.2 s after the count, unless the player skips.
constexpr float kChestWait = 0.7f;
constexpr float kChestMoveSeconds = 0.5f;
constexpr float kChestMoveX = 60;
constexpr float kFlightSeconds = 0.6f;
constexpr float kBetweenFlights = 0.6f;
// Used for three things that must stay in step: the stagger between event currencies, the length
// of a header counter's count, and the share of each value in the wait before leaving (see
// CollectValues).
constexpr float kCurrencyGap = 0.3f;
constexpr float kValueRowWidth = 240;
// Over the screen module's layer (and so over its loading cover), under the game's top sheets.
constexpr int kOverCoverSortingOrder = 11;

// Null when there is no dialogs manager or it carries no canvas; both callers then leave the
// layering alone.
Platform::Canvas* DialogsCanvas() {
  DialogsManager* dialogs = DialogFramework::Dialogs();
  return dialogs ? dialogs->gameObject().GetComponent<Platform::Canvas>() : nullptr;
}

// A label that is gone is ignored, and an unchanged text is not set again, so the counting
// routines can call this every frame.
void PvpCompetitionResultDialogSetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get(); l && l->text() != text) l->SetText(text);
}
std::string PvpCompetitionResultDialogTextOf(const Platform::Handle<Platform::TextLabel>& label) {
  return label.get() ? label->text() : std::string();
}
template <class T>
void PvpCompetitionResultDialogSetActive(const Platform::Handle<T>& c, bool active) {
  if (T* t = c.get()) t->gameObject().SetActive(active);
}
void PvpCompetitionResultDialogSetActive(const Platform::Handle<SceneObject>& o, bool active) {
  if (SceneObject* s = o.get()) s->SetActive(active);
}
// Without a running engine a frame counts as 1/60 s, so the loops that add this up still reach
// their end.
float DeltaTime() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60; }
// Reads the leading digits and stops at the first other character: "12" gives 12, "7/20" gives 7,
// and an empty text or one that starts with a sign gives 0.
int32_t ParseInt(const std::string& text) {
  int32_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}
}  // namespace

// --- the value rows and the header counters ---

void PvpResultValueRow::SetValue(int32_t value) {
  // The plain number is kept beside the formatted text, because FlyToOpponent asks for it to pass
  // over event rows worth 0.
  value_ = value;
  PvpCompetitionResultDialogSetText(_value, StringUtils::ConvertToMoneyFormat(value));
}

// The flights start here. Callers read it before the flight begins, so hiding the row at the start
// does not disturb the path.
Platform::Vector3 PvpResultValueRow::GetTargetPoint() const { return gameObject().transform().position(); }

// The event type is not used here; the dialog finds a counter by the key in counters_. The counter
// opens on the value from before the reward is added.
void PvpHeaderCurrencyCounter::Init(LiveOpsEventType, int32_t from) {
  shown_ = from;
  PvpCompetitionResultDialogSetText(_value, StringUtils::ConvertToMoneyFormat(from));
}

// A new count replaces a running one and goes on from the number on screen, not from the old
// target. In an inactive hierarchy nothing starts and the old number stays, so the counters'
// container has to be active before a flight lands.
void PvpHeaderCurrencyCounter::CountTo(int32_t to, float seconds) {
  routine_.Stop();
  if (gameObject().activeInHierarchy()) routine_ = StartRoutine(Count(shown_, to, seconds), "PvpHeaderCurrencyCounter.Count");
}

Platform::Routine PvpHeaderCurrencyCounter::Count(int32_t from, int32_t to, float seconds) {
  for (float t = 0; t < seconds; t += DeltaTime()) {
    // Linear, with the fraction cut off: from 120 to 150 over 0.3 s, the label reads 135 at 0.15
    // s.
    shown_ = from + static_cast<int32_t>(static_cast<float>(to - from) * (t / seconds));
    PvpCompetitionResultDialogSetText(_value, StringUtils::ConvertToMoneyFormat(shown_));
    co_await Platform::NextFrame{};
  }
  // The loop ends without having shown the full amount, as t stays below seconds inside it; this
  // sets the exact total. With seconds at 0 it is the only step.
  shown_ = to;
  PvpCompetitionResultDialogSetText(_value, StringUtils::ConvertToMoneyFormat(to));
}

// --- the dialog ---

bool PvpCompetitionResultDialog::IsVictory() const { return GameResult::IsVictory(data_.ResultType); }

// Fills the whole view from data_ first and starts the count last, since the routines read the
// rows, the chest's home place and the counters set up here. Whatever is not a victory takes the
// defeat look.
void PvpCompetitionResultDialog::Show() {
  TypedBaseDialog::Show();
  const Data& d = data_;
  const bool victory = IsVictory();
  for (const auto& p : _victoryParts) PvpCompetitionResultDialogSetActive(p, victory);
  for (const auto& p : _defeatParts) PvpCompetitionResultDialogSetActive(p, !victory);
  if (Platform::CanvasGroup* g = _rewardContainerCanvasGroup.get()) g->SetAlpha(victory ? 1.0f : 0.5f);
  PvpCompetitionResultDialogSetText(_header, StringUtils::Localize(victory ? "pvp_victory_header" : "pvp_defeat_header"));
  PvpCompetitionResultDialogSetText(_reason, StringUtils::Localize(ReasonKey(d.ReasonType)));
  PvpCompetitionResultDialogSetText(_rewardsHeader,
                                    StringUtils::Localize(victory ? "pvp_victory_rewards_header" : "pvp_defeat_rewards_header"));
  PvpLooks::ShowPlayer(_playerAvatar.get(), d.PlayerData);
  // The score on the card is the one handed over in the data; the extra point of this duel is only
  // appended as text for the winner.
  if (Platform::TextLabel* l = _playerVictories.get()) {
    l->SetRichText(true);
    l->SetText(std::to_string(d.PlayerData.Score) + (victory ? kPlusOne : ""));
  }
  if (Platform::TextLabel* l = _opponentVictories.get()) {
    l->SetRichText(true);
    // This asks for a defeat rather than for "not a victory", so a result that is neither adds the
    // mark to neither card.
    l->SetText(std::to_string(d.OpponentData.Score) + (GameResult::IsDefeat(d.ResultType) ? kPlusOne : ""));
  }
  // The tutorial opponent has an avatar of its own. The same flag picks the target in
  // FlyToOpponent, so the values fly to the card that is visible.
  PvpCompetitionResultDialogSetActive(_tutorialOpponentAvatar, d.IsActivatedTutorial);
  PvpCompetitionResultDialogSetActive(_opponentAvatar, !d.IsActivatedTutorial);
  PvpLooks::ShowPlayer((d.IsActivatedTutorial ? _tutorialOpponentAvatar : _opponentAvatar).get(), d.OpponentData);
  // The header counters of the currencies that fly to the HUD (a later value of a currency takes
  // its counter).
  counters_.clear();
  if (SceneObject* container = _countersContainer.get()) {
    for (const PvpResultRow& value : d.Values) {
      if (!value.flyToHud) continue;
      auto o = FT::Ui(container, "Counter_" + LiveOpsEventTypeName(value.eventType));
      FT::Place(*o, 0, 0, 220, 60);
      auto* counter = o->AddComponent<PvpHeaderCurrencyCounter>();
      counter->_value = SceneObject::HandleOf(PvpLooks::Text(*o, "Value", 0, 0, 200, 56, 34, true));
      counter->Init(value.eventType, value.startValue);
      // The earlier counter's object is destroyed before its entry is overwritten; otherwise two
      // counters for one event type would stand in the container.
      if (auto old = counters_.find(value.eventType); old != counters_.end())
        if (PvpHeaderCurrencyCounter* c = old->second.get()) SceneObject::Destroy(&c->gameObject());
      counters_[value.eventType] = SceneObject::HandleOf(counter);
    }
    // Hidden until the first event currency takes off in FlyToPlayer.
    container->SetActive(false);
  }
  CollectParts();
  // The value rows: the dialog's own (stars, coins), then one per running event that pays for
  // duels, placed on the two lines by their number.
  rows_ = _defaultCurrencyItems;
  // One line number for each event that has a row: 1 means the first line, any other number the
  // second. The loop is bounded by both lists, so a manager without a place gets no row.
  const auto lines = RewardLinesFor(static_cast<int32_t>(d.ValueManagers.size()));
  for (size_t i = 0; i < lines.size() && i < d.ValueManagers.size(); ++i) {
    SceneObject* line = (lines[i] == 1 ? _rewardValuesContainerLine1 : _rewardValuesContainerLine2).get();
    if (!line) continue;
    // The rows of one line stand side by side, centred on it.
    const auto onLine = static_cast<float>(std::count(lines.begin(), lines.end(), lines[i]));
    // The number of earlier rows on the same line, which is this row's position counted from 0.
    const auto k = static_cast<float>(std::count(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]));
    const PvpValueManager& manager = d.ValueManagers[i];
    auto o = FT::Ui(line, "Row_" + LiveOpsEventTypeName(manager.eventType));
    // Three rows on a line get k = 0, 1, 2 and stand at x = -240, 0 and 240; two stand at -120 and
    // 120. The width is 20 less than the step, which leaves a gap between neighbours.
    FT::Place(*o, (k - (onLine - 1) * 0.5f) * kValueRowWidth, 0, kValueRowWidth - 20, 70);
    auto* row = o->AddComponent<PvpResultValueRow>();
    row->eventType = manager.eventType;
    // The event's mark comes from a template looked up by name. When there is none, the row still
    // shows its number.
    if (const auto* build = RM::ObjectTemplates::Find(Bundles::AssetType::MainHUD, manager.valueItem)) {
      RM::ObjectTemplate settings;
      settings.name = manager.valueItem;
      if (const auto mark = (*build)(settings, o.get())) mark->transform().SetLocalPosition({-70, 0, 0});
    }
    row->_value = SceneObject::HandleOf(PvpLooks::Text(*o, "Value", 30, 0, 150, 60, 40, true));
    rows_.push_back(SceneObject::HandleOf(row));
  }
  // Values are matched to rows by the stars flag and the event type; a value without a row is
  // passed over, and a later value for the same row replaces the earlier one.
  for (const PvpResultRow& value : d.Values)
    if (PvpResultValueRow* row = Row(value.isStars, value.eventType)) row->SetValue(value.amount);
  PvpCompetitionResultDialogSetText(
      _rewardDescriptionTextField,
      StringUtils::Localize(victory ? "pvp_result_player_reward_text" : "pvp_result_opponent_reward_text"));
  for (const auto& star : _starAnimations)
    if (Platform::Image* s = star.get()) s->SetColor({0.75f, 0.77f, 0.82f, 1});
  // The home place is read before the chest moves. PlaceChest works from it and not from the
  // current position, so repeated calls do not add up.
  if (SceneObject* chest = _chestContainer.get()) chestHome_ = chest->transform().localPosition();
  if (PvpChest* chest = _chest.get()) chest->ShowAnimation("Appear", 0);
  PvpCompetitionResultDialogSetActive(_skipButton, true);
  PvpCompetitionResultDialogSetActive(_collectButton, false);
  PvpCompetitionResultDialogSetActive(_continueButton, false);
  PvpCompetitionResultDialogSetText(_tapScreenTextField, "");
  // A tap anywhere sends an action by name. It starts as Skip, and ChangeButtons turns it into
  // Collect or Continue once the result stands.
  if (DialogButton* tap = _tapToScreen.get())
    if (auto* action = dynamic_cast<DialogButtonAction*>(tap->buttonAction()))
      action->action.field = std::string(NameOf(R::Skip));
  // The counters and flags are reset before CountSequence starts, because ScoreUpdate and CountEnd
  // decide by them.
  step_ = Step::Counting;
  playerCounter_ = opponentCounter_ = nextStar_ = 0;
  chestStarted_ = false;
  SetScores(0, 0);
  _animationRoutine.Stop();
  _animationRoutine = StartRoutine(CountSequence(), "PvpCompetitionResultDialog.Count");
}

// For stars the event type is ignored. The coins are the row that is not stars and has the type
// None, so Row(false, None) finds them. Null when no row fits.
PvpResultValueRow* PvpCompetitionResultDialog::Row(bool stars, LiveOpsEventType eventType) const {
  for (const auto& r : rows_)
    if (PvpResultValueRow* row = r.get(); row && row->isStars == stars && (stars || row->eventType == eventType)) return row;
  return nullptr;
}

void PvpCompetitionResultDialog::SetScores(int32_t player, int32_t opponent) {
  PvpCompetitionResultDialogSetText(_playerScore, std::to_string(player));
  PvpCompetitionResultDialogSetText(_opponentScore, std::to_string(opponent));
}

// An index outside the row of stars is ignored, so callers may pass a star count larger than the
// number of images.
void PvpCompetitionResultDialog::LightStar(int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(_starAnimations.size()))
    if (Platform::Image* s = _starAnimations[static_cast<size_t>(index)].get()) s->SetColor(PvpLooks::kGold);
}

// Waits, counts both scores up together, then hands over to the chest. The routine sits in
// _animationRoutine, which SkipAnimation and Destroy stop.
Platform::Routine PvpCompetitionResultDialog::CountSequence() {
  co_await Platform::Seconds{kCountWait};
  const Data& d = data_;
  // At least 1, so a level without a maximum score does not divide by zero.
  const float maxScore = static_cast<float>(std::max(d.MaxScore, 1));
  // Both counts run at the same pace. With a maximum of 40, a score of 20 takes half of the full
  // duration and a score of 10 a quarter, so the lower score stops first and the higher one goes
  // on alone.
  const float playerSeconds = _counterAnimationMaxDuration * static_cast<float>(d.PlayerScore) / maxScore;
  const float opponentSeconds = _counterAnimationMaxDuration * static_cast<float>(d.OpponentScore) / maxScore;
  // Two linear counts of whole numbers, each as long as its share of the level's cards.
  for (float t = 0;; t += DeltaTime()) {
    // A score of 0 has a duration of 0 and is taken as finished at once, which avoids dividing by
    // it. The minimum keeps a long frame from counting past the final score.
    const int32_t player =
        playerSeconds <= 0 ? d.PlayerScore : std::min(d.PlayerScore, static_cast<int32_t>(d.PlayerScore * (t / playerSeconds)));
    const int32_t opponent = opponentSeconds <= 0
                                 ? d.OpponentScore
                                 : std::min(d.OpponentScore, static_cast<int32_t>(d.OpponentScore * (t / opponentSeconds)));
    // Labels and stars are touched only when a whole number changes, and once at the start, so
    // that a duel of 0 to 0 is still drawn.
    if (player != playerCounter_ || opponent != opponentCounter_ || t == 0) {
      playerCounter_ = player;
      opponentCounter_ = opponent;
      ScoreUpdate();
    }
    if (playerCounter_ == d.PlayerScore && opponentCounter_ == d.OpponentScore) break;
    co_await Platform::NextFrame{};
  }
  // A last step at the final counts (a star whose grade is reached at the very end).
  ScoreUpdate();
  CountEnd();
}

// Writes both scores and lets the winner's count light the stars; after a defeat that is the
// opponent's count. One call lights at most one star.
void PvpCompetitionResultDialog::ScoreUpdate() {
  const Data& d = data_;
  SetScores(playerCounter_, opponentCounter_);
  const bool victory = IsVictory();
  const int32_t winner = victory ? playerCounter_ : opponentCounter_;
  const int32_t winnerFinal = victory ? d.PlayerScore : d.OpponentScore;
  if (const auto lit = StarLitByCount(winner, winnerFinal, d.MaxScore, d.Stars, d.StarGrades, nextStar_)) {
    LightStar(*lit);
    // The chest's trigger carries the level in its name and again as a number. With three stars
    // and nextStar_ at 2 it is "ToNextLevel2" and 2; a duel worth a single star uses level 1
    // directly.
    if (PvpChest* chest = _chest.get())
      chest->SetTrigger(d.Stars == 1 ? "ToNextLevel1" : "ToNextLevel" + std::to_string(nextStar_), d.Stars == 1 ? 1 : nextStar_);
  }
}

// Starts the chest only when both counts are final, and only once: chestStarted_ is also set by
// SkipAnimation, which places the chest itself.
void PvpCompetitionResultDialog::CountEnd() {
  const Data& d = data_;
  if (playerCounter_ != d.PlayerScore || opponentCounter_ != d.OpponentScore || chestStarted_) return;
  chestStarted_ = true;
  _chestAnimationRoutine = StartRoutine(ChestSequence(), "PvpCompetitionResultDialog.Chest");
}

void PvpCompetitionResultDialog::PlaceChest(bool atWinner, float k) {
  SceneObject* chest = _chestContainer.get();
  if (!chest) return;
  // The chest moves from between the cards to the winner's side of the gap.
  const float target = chestHome_.x + (atWinner ? -kChestMoveX : kChestMoveX);
  chest->transform().SetLocalPosition(
      {chestHome_.x + (target - chestHome_.x) * std::clamp(k, 0.0f, 1.0f), chestHome_.y, chestHome_.z});
}

// Follows the count: pause, move, open, then the buttons. The step Moving still allows a skip,
// which stops this routine wherever it is.
Platform::Routine PvpCompetitionResultDialog::ChestSequence() {
  step_ = Step::Moving;
  co_await Platform::Seconds{kChestWait};
  const bool victory = IsVictory();
  for (float t = 0; t < kChestMoveSeconds; t += DeltaTime()) {
    PlaceChest(victory, t / kChestMoveSeconds);
    co_await Platform::NextFrame{};
  }
  // The last frame of the loop is short of the full way, so the end position is set outright
  // before the chest opens.
  PlaceChest(victory, 1);
  chestAtPlayer_ = victory;
  if (PvpChest* chest = _chest.get()) chest->SetTrigger("OpenLevel" + std::to_string(data_.Stars), data_.Stars);
  ChangeButtons();
}

// Ends the animated part, reached either from ChestSequence or from a skip. From here a tap on the
// screen does the same as the visible button, and step_ becomes Shown, which CollectValues
// requires.
void PvpCompetitionResultDialog::ChangeButtons() {
  PvpCompetitionResultDialogSetActive(_skipButton, false);
  const bool victory = IsVictory();
  PvpCompetitionResultDialogSetText(_tapScreenTextField,
                                    StringUtils::Localize(victory ? "pvp_tap_to_collect" : "pvp_tap_to_continue"));
  PvpCompetitionResultDialogSetActive(_collectButton, victory);
  PvpCompetitionResultDialogSetActive(_continueButton, !victory);
  if (DialogButton* tap = _tapToScreen.get())
    if (auto* action = dynamic_cast<DialogButtonAction*>(tap->buttonAction()))
      action->action.field = std::string(NameOf(victory ? R::Collect : R::Continue));
  if (step_ != Step::Collecting) step_ = Step::Shown;
}

// Jumps to the state the routines would have reached: final scores, all stars lit, chest open at
// the winner's side. It does nothing once the buttons are up, so a late tap cannot replay the
// chest.
void PvpCompetitionResultDialog::SkipAnimation() {
  if (step_ == Step::Shown || step_ == Step::Collecting) return;
  ChangeButtons();
  // Both routines must stop before the final values are set, or a later frame would write its own
  // counts and chest position over them.
  _animationRoutine.Stop();
  _chestAnimationRoutine.Stop();
  _animationRoutine = {};
  _chestAnimationRoutine = {};
  const Data& d = data_;
  playerCounter_ = d.PlayerScore;
  opponentCounter_ = d.OpponentScore;
  SetScores(d.PlayerScore, d.OpponentScore);
  for (int32_t i = 0; i < d.Stars; ++i) LightStar(i);
  // Counts every star as lit, keeping a higher number if the count had already got there.
  nextStar_ = std::max(nextStar_, d.Stars);
  chestStarted_ = true;
  if (PvpChest* chest = _chest.get()) chest->SkipAnimationTo("SkipTo" + std::to_string(d.Stars), d.Stars);
  PlaceChest(IsVictory(), 1);
  chestAtPlayer_ = IsVictory();
}

// Takes one tap only: the step changes at once and the buttons are locked, so the rewards cannot
// fly twice.
void PvpCompetitionResultDialog::CollectValues() {
  if (step_ != Step::Shown) return;
  step_ = Step::Collecting;
  for (const auto& b : buttons())
    if (DialogButton* button = b.get())
      if (Platform::Button* raw = button->button()) raw->SetInteractable(false);
  if (IsVictory())
    FlyToPlayer();
  else
    FlyToOpponent();
  // Once the values have flown the dialog goes back to the map. The wait is the dialog's own: a step
  // on the main queue could wait behind the map's opening, which waits for this dialog to go.
  _animationRoutine =
      StartRoutine(LeaveAfter(static_cast<float>(data_.Values.size()) * kCurrencyGap + 1.5f), "PvpCompetitionResultDialog.Leave");
}

// Closes by sending GoToFarm through the same path as a button, so ActionHandler is the one place
// that closes the dialog. Three values give a wait of 3 * 0.3 + 1.5 = 2.4 s. The last of them can
// take off at 0.6 + 0.9 = 1.5 s, lands at 2.1 s and has its header count done at 2.4 s.
Platform::Routine PvpCompetitionResultDialog::LeaveAfter(float seconds) {
  co_await Platform::Seconds{seconds};
  ButtonClicked(std::string(NameOf(R::GoToFarm)));
  if (UIHideComponent* coins = data().CoinsCounterManager.get()) coins->Hide();
  if (SceneObject* counters = _countersContainer.get()) counters->SetActive(false);
}

Platform::Routine PvpCompetitionResultDialog::Fly(Platform::Vector3 from, Platform::Handle<SceneObject> to, float delay,
                                                  Platform::Color color, std::function<void()> started,
                                                  std::function<void()> landed) {
  // The delay runs before the dot exists, and started follows it, so a row stays visible until its
  // own flight begins.
  if (delay > 0) co_await Platform::Seconds{delay};
  if (started) started();
  auto dot = FT::Ui(&gameObject(), "Flight");
  FT::Place(*dot, 0, 0, 56, 56);
  auto* image = FT::Shape(*dot, color, 0, false);
  image->SetShape(Platform::SpriteShape::Ellipse);
  image->SetOutline(3, {0.4f, 0.3f, 0.1f, 1});
  dot->transform().SetPosition(from);
  for (float t = 0; t < kFlightSeconds; t += DeltaTime()) {
    const float k = t / kFlightSeconds;
    // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time exactly
    // half.
    const float e = k * k * (3 - 2 * k);
    // The target is read anew each frame, so the dot follows a card or counter that moves. If the
    // target has gone, the dot is held at its start until the time is up.
    const Platform::Vector3 target = to.get() ? to->transform().position() : from;
    dot->transform().SetPosition({from.x + (target.x - from.x) * e, from.y + (target.y - from.y) * e, from.z});
    co_await Platform::NextFrame{};
  }
  SceneObject::Destroy(dot.get());
  if (landed) landed();
}

// Starts all flights at once and spaces them by their delays: stars at 0 s, coins at 0.6 s, event
// currencies at 0.9 s, 1.2 s and so on. The callbacks hold handles, since a row can be gone by the
// time they run.
void PvpCompetitionResultDialog::FlyToPlayer() {
  const Platform::Handle<SceneObject> card =
      _playerAvatar.get() ? _playerAvatar->gameObject().handle() : Platform::Handle<SceneObject>{};
  const Data& d = data_;
  if (PvpResultValueRow* stars = Row(true, LiveOpsEventType::None)) {
    const auto row = SceneObject::HandleOf(stars);
    flights_.push_back(StartRoutine(Fly(stars->GetTargetPoint(), card, 0, PvpLooks::kGold,
                                        [row] {
                                          if (PvpResultValueRow* r = row.get()) r->gameObject().SetActive(false);
                                        },
                                        {})));
  }
  if (PvpResultValueRow* coins = Row(false, LiveOpsEventType::None)) {
    const auto row = SceneObject::HandleOf(coins);
    // The coins fly to the HUD's counter when there is one, else to the player's card.
    Platform::Handle<SceneObject> target = card;
    if (UIHideComponent* counter = d.CoinsCounterManager.get()) target = counter->gameObject().handle();
    flights_.push_back(StartRoutine(Fly(coins->GetTargetPoint(), target, kBetweenFlights, PvpLooks::kGold,
                                        [row] {
                                          if (PvpResultValueRow* r = row.get()) r->gameObject().SetActive(false);
                                        },
                                        {})));
  }
  int32_t k = 0;
  for (const PvpResultRow& value : d.Values) {
    // Stars and coins have flown above, and a value of 0 has nothing to carry.
    if (!value.flyToHud || value.amount == 0 || value.isStars || value.eventType == LiveOpsEventType::None) continue;
    PvpResultValueRow* row = Row(false, value.eventType);
    const auto counter = counters_.find(value.eventType);
    if (!row || counter == counters_.end()) continue;
    // The header counters appear with the first currency that really flies. They must be active by
    // the time it lands, or CountTo would not start.
    if (k == 0) PvpCompetitionResultDialogSetActive(_countersContainer, true);
    ++k;
    const auto rowHandle = SceneObject::HandleOf(row);
    const auto counterHandle = counter->second;
    const Platform::Handle<SceneObject> target =
        counterHandle.get() ? counterHandle->gameObject().handle() : Platform::Handle<SceneObject>{};
    // A copy, because the landing callback runs long after this loop's reference has ended.
    const PvpResultRow flown = value;
    const Platform::Handle<PvpCompetitionResultDialog> self = SceneObject::HandleOf(this);
    flights_.push_back(StartRoutine(Fly(
        row->GetTargetPoint(), target, kBetweenFlights + kCurrencyGap * static_cast<float>(k), PvpLooks::kBlue,
        [rowHandle] {
          if (PvpResultValueRow* r = rowHandle.get()) r->gameObject().SetActive(false);
        },
        [self, counterHandle, flown] {
          PvpCompetitionResultDialog* d = self.get();
          PvpHeaderCurrencyCounter* c = counterHandle.get();
          if (d && c) d->ShowCurrencyCounterAnimation(flown, *c);
        })));
  }
}

// After a defeat every row flies to the opponent's card and no header counter moves. Stars and
// coins go even at 0, while event rows worth 0 stay where they are and take no place in the
// stagger.
void PvpCompetitionResultDialog::FlyToOpponent() {
  const PlayerAvatarWithName* opponent = (data_.IsActivatedTutorial ? _tutorialOpponentAvatar : _opponentAvatar).get();
  const Platform::Handle<SceneObject> card = opponent ? opponent->gameObject().handle() : Platform::Handle<SceneObject>{};
  int32_t k = 0;
  for (const auto& r : rows_) {
    PvpResultValueRow* row = r.get();
    if (!row) continue;
    const bool base = row->isStars || row->eventType == LiveOpsEventType::None;
    if (!base && row->Value() == 0) continue;
    const float delay = row->isStars ? 0 : (base ? kBetweenFlights : kBetweenFlights + kCurrencyGap * static_cast<float>(++k));
    flights_.push_back(StartRoutine(Fly(row->GetTargetPoint(), card, delay, row->isStars ? PvpLooks::kGold : PvpLooks::kBlue,
                                        [r] {
                                          if (PvpResultValueRow* v = r.get()) v->gameObject().SetActive(false);
                                        },
                                        {})));
  }
}

void PvpCompetitionResultDialog::ShowCurrencyCounterAnimation(const PvpResultRow& value, PvpHeaderCurrencyCounter& counter) {
  // With a start of 120 and a reward of 30 the counter runs to 150.
  counter.CountTo(value.startValue + value.amount, kCurrencyGap);
}

// Read back from the label, so it gives what the player sees at this moment of the count and not
// the final score; 0 without a label.
int32_t PvpCompetitionResultDialog::ShownPlayerScore() const { return ParseInt(PvpCompetitionResultDialogTextOf(_playerScore)); }
int32_t PvpCompetitionResultDialog::ShownOpponentScore() const {
  return ParseInt(PvpCompetitionResultDialogTextOf(_opponentScore));
}
std::string PvpCompetitionResultDialog::HeaderText() const { return PvpCompetitionResultDialogTextOf(_header); }
std::string PvpCompetitionResultDialog::ReasonText() const { return PvpCompetitionResultDialogTextOf(_reason); }
std::string PvpCompetitionResultDialog::TapText() const { return PvpCompetitionResultDialogTextOf(_tapScreenTextField); }

// The routines stop before the base takes the view down, so none of them wakes up on a destroyed
// part. This includes the wait to leave, which shares _animationRoutine with the count.
void PvpCompetitionResultDialog::Destroy() {
  _animationRoutine.Stop();
  _chestAnimationRoutine.Stop();
  for (auto& f : flights_) f.Stop();
  flights_.clear();
  TypedBaseDialog::Destroy();
}

// --- the controller ---

PvpCompetitionResultDialogMediator::Data PvpCompetitionResultDialogMediator::FromEnding(
    const PvpDuelEnding& ending, std::shared_ptr<::Tillbrook::Game::GameSessionModel> session, int32_t maxScore,
    int32_t playerScore, int32_t opponentScore) {
  Data d;
  // The session's own result wins over the ending's. It has to be read here, before the session is
  // moved into the data below.
  d.ResultType = session ? session->ResultType : (ending.IsVictory() ? GameResultTypes::VICTORY : GameResultTypes::DEFEAT);
  d.ReasonType = ending.Reason();
  d.MaxScore = maxScore;
  d.PlayerScore = playerScore;
  d.OpponentScore = opponentScore;
  d.Stars = ending.Rewards().stars;
  d.GameSessionModel = std::move(session);
  d.RewardList = ending.ResultRows();
  return d;
}

PvpCompetitionResultDialogMediator::PvpCompetitionResultDialogMediator(std::weak_ptr<PvpCompetitionManager> manager,
                                                                       Services services, Data data, bool autoShow)
    : manager_(std::move(manager)), services_(std::move(services)), _data(std::move(data)) {
  AutoShow = autoShow;
}

// The order matters: the cover is set to wait and coloured, then the way to the map starts behind
// it, then the dialog is forced up. Without leaveGame there is no cover, and the canvas keeps its
// place.
void PvpCompetitionResultDialogMediator::ShowDialog() {
  // On the way to the map the duel's result cover comes in the winner's colour and stays until the
  // dialog goes.
  LoadingScreenPvpResultCoverComponent* cover = services_.leaveGame ? CurrentDuelResultCover() : nullptr;
  if (cover) {
    cover->WaitForContinue(true);
    cover->SetColor(GameResult::IsVictory(_data.ResultType) ? LoadingScreenPvpResultCoverComponent::kVictoryColor
                                                            : LoadingScreenPvpResultCoverComponent::kDefeatColor);
    cover_ = Platform::SceneObject::HandleOf(cover);
    // The dialogs' layer comes over the screen module's overlay, and so over the cover.
    if (Platform::Canvas* canvas = DialogsCanvas()) {
      // The canvas's place is saved before it is changed, as LetCoverGo has nothing else to
      // restore it from.
      dialogsLayer_ = LayerPlace{canvas->renderMode(), canvas->sortingLayerName(), canvas->sortingOrder()};
      canvas->SetRenderMode(Platform::CanvasRenderMode::ScreenSpaceOverlay);
      canvas->SetSortingLayerName(Constants::SortingLayers::UIOverDialogs);
      canvas->SetSortingOrder(kOverCoverSortingOrder);
    }
  }
  // The way to the map starts behind the cover.
  if (services_.leaveGame) services_.leaveGame();
  BaseDialogMediator::ShowForcedDialog();
}

// Gives back what ShowDialog took. Both members are emptied on the way, so a second call does
// nothing. The canvas is restored even when the cover has already gone.
void PvpCompetitionResultDialogMediator::LetCoverGo() {
  LoadingScreenPvpResultCoverComponent* cover = cover_.get();
  cover_.reset();
  if (Platform::Canvas* canvas = DialogsCanvas(); canvas && dialogsLayer_) {
    canvas->SetRenderMode(dialogsLayer_->mode);
    canvas->SetSortingLayerName(dialogsLayer_->layer);
    canvas->SetSortingOrder(dialogsLayer_->order);
  }
  dialogsLayer_.reset();
  if (!cover) return;
  if (!cover->IsWaiting()) {
    // Not up yet: it goes on by itself once it is.
    cover->WaitForContinue(false);
    return;
  }
  // The cover's last part runs on the shared host when there is one, otherwise on the cover
  // itself; either way it does not depend on the closing dialog.
  if (RoutineManager* host = UiServices::routineManager.get())
    host->StartRoutineOnHost(cover->Continue());
  else
    cover->StartRoutine(cover->Continue(), "LoadingScreenPvpResultCoverComponent.Continue");
}

// Joins the ending's stored figures with the live state of the manager and the services. Without a
// manager the dialog still gets scores and rewards, but no event rows, no opponent's details and
// no star grades.
PvpCompetitionResultDialogData PvpCompetitionResultDialogMediator::GetData() {
  PvpCompetitionResultDialogData d;
  const auto m = manager_.lock();
  // A running event the duel paid nothing (one the player has not met yet) has no row.
  if (m && m->liveOps())
    for (const auto& event : m->liveOps()->GetManagersOfType<IHasPvpSupport>(true))
      if (std::any_of(_data.RewardList.begin(), _data.RewardList.end(),
                      [&](const PvpResultRow& row) { return !row.isStars && row.eventType == event->PvpEventType(); }))
        d.ValueManagers.push_back({event->PvpEventType(), event->PvpValueItem()});
  d.Values = _data.RewardList;
  d.ResultType = _data.ResultType;
  d.ReasonType = _data.ReasonType;
  d.CoinsCounterManager = services_.coinsCounter;
  d.MaxScore = _data.MaxScore;
  d.PlayerScore = _data.PlayerScore;
  d.OpponentScore = _data.OpponentScore;
  d.PlayerData = services_.playerCard ? services_.playerCard() : PlayerAvatarData{};
  // These fields are set after the card is fetched, so they replace whatever the card brought. The
  // score is the record's points, or 0 without a record.
  d.PlayerData.IsUser = true;
  d.PlayerData.PhotoRectSize = 250;
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  d.PlayerData.Score = record ? record->Points : 0;
  // Without a last opponent the card keeps its default fields.
  if (m && m->LastActiveOpponentData()) {
    const BotData& bot = m->LastActiveOpponentData()->BotData;
    d.OpponentData.AvatarLink = bot.imageUrl;
    d.OpponentData.CountryCode = bot.countryCode;
    d.OpponentData.UserName = bot.name;
    d.OpponentData.Rank = bot.rank;
    d.OpponentData.Score = bot.score;
  }
  d.OpponentData.IsUser = false;
  d.OpponentData.PhotoRectSize = 250;
  if (m && m->Config()) d.StarGrades = m->Config()->StarGrades;
  d.Stars = _data.Stars;
  d.IsActivatedTutorial = m && m->IsFTUERunning();
  // True only while ShowDialog has taken hold of a cover, so it must have run first for the flag
  // to be right.
  d.OverCover = static_cast<bool>(cover_);
  return d;
}

// An unknown name, or an action that arrives when there is no view, is dropped. Collect and
// Continue do the same; the view picks the direction of the flights by the result.
void PvpCompetitionResultDialogMediator::ActionHandler(const std::string& action) {
  const auto value = ParsePvpCompetitionResultDialogAction(action);
  PvpCompetitionResultDialog* view = Dialog();
  if (!value || !view) return;
  switch (*value) {
    case R::Quit: CloseDialog(); break;
    case R::Collect:
    case R::Continue: view->CollectValues(); break;
    case R::Skip: view->SkipAnimation(); break;
    case R::GoToFarm:
      // Closing lets the cover go on to the map.
      CloseDialog();
      break;
    case R::None: break;
  }
}

}  // namespace Tillbrook::Game
