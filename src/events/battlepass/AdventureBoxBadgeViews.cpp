/*
 * Draws the battle pass's badge on the map and plays its mission cards, goals bar and clips.
 * WidgetAnimator posts actions on the main queue, and the registrations at the end build a map
 * step from each of them, with a handle to the badge. The progress step calls PlayProgress, which
 * runs the cards' routines on the badge; the clip step listens to OnClipEvent for the end of the
 * badge's clip. Both also run a Guard on the map's host, so a badge that is hidden or dropped
 * still ends the step. An end can therefore come from several sides, and the finished_ flag lets
 * the first one count.
 */
#include "events/battlepass/AdventureBoxBadgeViews.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "events/battlepass/AdventureBoxActionTypes.h"
#include "events/battlepass/AdventureBoxDialog.h"
#include "events/battlepass/AdventureBoxViewRules.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/MapSteps.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UiServices.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
namespace BoxActionTypes = AdventureBoxActionTypes;
using Platform::Color;
using Platform::SceneObject;

constexpr const char* kAdventureBoxBadgeViewsArea = "AdventureBox";
constexpr Color kAdventureBoxBadgeViewsInk{0.27f, 0.16f, 0.07f, 1};
constexpr Color kRedSuit{0.85f, 0.15f, 0.15f, 1};
constexpr Color kBlackSuit{0.1f, 0.1f, 0.1f, 1};

float AdventureBoxBadgeViewsDeltaTime() { return Platform::Engine::Current().time().deltaTime; }

// The circular ease out of the goals bar.
float CircOut(float t) {
  // For t = 0.5, k is -0.5 and the result is sqrt(0.75), about 0.87, so the bar covers most of its
  // way early. The clamps keep a late frame from overshooting 1 or taking the root of a negative
  // number.
  const float k = std::clamp(t, 0.f, 1.f) - 1.f;
  return std::sqrt(std::max(0.f, 1.f - k * k));
}
}  // namespace

// --- a mission's icon ---

std::string MissionGlyph(GameEventType kind) {
  switch (kind) {
    case GameEventType::WinLevel:
    case GameEventType::WinLevelBetX2:
    case GameEventType::WinLevelBetX3:
    case GameEventType::WinStreak: return "\u2605";
    case GameEventType::StartLevel: return "\u25B6";
    case GameEventType::CollectStreak:
    case GameEventType::CollectStreakWithSize: return "\u21BB";
    case GameEventType::CollectGoldFromLevels: return "$";
    case GameEventType::CollectStar: return "\u2606";
    // Kinds without a case of their own get the club sign, so a newly added event type still has
    // an icon.
    default: return "\u2663";
  }
}

// Builds both looks, glyph and cards, with empty texts. SetMissionIcon chooses between them later,
// so the same icon can be refilled for another mission without being rebuilt.
MissionIconParts BuildMissionIcon(SceneObject& parent, float size) {
  MissionIconParts parts;
  auto glyph = FT::Ui(&parent, "Glyph");
  FT::Place(*glyph, 0, 0, size * 0.88f, size * 0.88f);
  auto* label = FT::Label(*glyph, "", size * 0.56f, kAdventureBoxBadgeViewsInk, true);
  label->SetShrinkToFit(true);
  parts.glyph = SceneObject::HandleOf(label);
  auto cards = FT::Ui(&parent, "Cards");
  FT::Stretch(*cards);
  // Three small cards fanned over the icon, the middle one raised.
  const float w = size * 0.41f, h = size * 0.59f;
  for (int c = 0; c < 3; ++c) {
    auto card = FT::Ui(cards.get(), "Card" + std::to_string(c));
    // The cards stand 0.28 of the size apart but are 0.41 wide. At size 100 a card is 41 wide and
    // the next one covers 13 of it, leaving 28 in view.
    FT::Place(*card, (c - 1) * size * 0.28f, c == 1 ? size * 0.06f : -size * 0.02f, w, h);
    FT::Shape(*card, {1, 1, 1, 1}, size * 0.05f, false)->SetOutline(2, kAdventureBoxBadgeViewsInk);
    // The rank over the suit in the card's upper left corner, which the next card leaves in view.
    auto face = FT::Ui(card.get(), "Face");
    // At size 100 the label's centre is 13 from the card's left edge and its width is 22, so it
    // spans 2 to 24, inside the 28 that stay uncovered.
    FT::Place(*face, -w * 0.5f + size * 0.13f, h * 0.5f - size * 0.2f, size * 0.22f, size * 0.36f);
    auto* text = FT::Label(*face, "", size * 0.15f, kAdventureBoxBadgeViewsInk, true);
    text->SetShrinkToFit(true);
    parts.faces.push_back(SceneObject::HandleOf(text));
  }
  parts.cards = cards->handle();
  return parts;
}

void SetMissionIcon(const MissionIconParts& parts, const MissionData& mission) {
  // The set alone decides the look: with cards in it the glyph is emptied, and without any, be it
  // for lack of a filter or of a result, the cards are hidden and the glyph is written.
  const auto set = mission.filter.empty() ? std::vector<MissionIconCard>{} : GenerateMissionIconSet(mission.filter);
  if (SceneObject* cards = parts.cards.get()) cards->SetActive(!set.empty());
  for (size_t c = 0; c < parts.faces.size(); ++c) {
    Platform::TextLabel* face = parts.faces[c].get();
    if (!face) continue;
    // Labels beyond the set are blanked, as they may still carry the text of the mission shown
    // before.
    if (c >= set.size()) {
      face->SetText("");
      continue;
    }
    face->SetText(RankSign(set[c].rank) + "\n" + SuitSign(set[c].suit));
    face->SetColor(set[c].colour == 1 ? kRedSuit : kBlackSuit);
  }
  if (Platform::TextLabel* glyph = parts.glyph.get())
    glyph->SetText(set.empty() ? MissionGlyph(static_cast<GameEventType>(mission.gameEventType)) : std::string());
}

// --- a popup card ---

Platform::Routine PopupCardView::ShowProgress(MissionProgressData entry, std::function<void()> done) {
  // The entry is kept in the member because OnEvent reads the new fill from it later, in the
  // middle of the clip.
  data_ = entry;
  const MissionData& m = data_.missionData;
  if (Platform::TextLabel* text = _textMissionProgress.get())
    text->SetText(PopupProgressText(data_.lastProgress, m.currentProgress));
  // A target of 0 or less starts the bar empty instead of dividing by zero; 2 of 5 starts it at
  // 0.4.
  const float last = m.targetProgress > 0 ? static_cast<float>(data_.lastProgress) / static_cast<float>(m.targetProgress) : 0.f;
  if (Platform::Image* bar = _progressSlider.get()) bar->SetFillAmount(std::clamp(last, 0.f, 1.f));
  clip_.Stop();
  // Raised before the clip starts, because PlayClip itself lowers it. Raised afterwards, it could
  // undo that and the wait below would not end.
  clipPlaying_ = true;
  lastClip_ = PopupCounterClip(m.currentProgress, m.targetProgress);
  clip_ = StartRoutine(PlayClip(lastClip_), "PopupCardView.Clip");
  // An inactive card runs no routine, so nobody else would lower the flag.
  if (!clip_.IsRunning()) clipPlaying_ = false;
  while (clipPlaying_) co_await Platform::NextFrame{};
  if (!done) co_return;
  // This pause relies on the routine running on the badge: the card has hidden itself by now, and
  // a routine of its own would have stopped with it.
  co_await Platform::Seconds{kAfterClipSeconds};
  done();
}

// The clip's name chooses the bar's colour; the motion is the same for both names.
Platform::Routine PopupCardView::PlayClip(std::string clip) {
  // The card grows in, its bar fills at the half-way mark, and it goes again; a reached target
  // lights the bar in gold.
  SceneObject& card = gameObject();
  if (Platform::Image* bar = _progressSlider.get())
    bar->SetColor(clip == COUNTER_COMPLETE ? Color{0.97f, 0.76f, 0.2f, 1} : Color{0.42f, 0.7f, 0.32f, 1});
  float t = 0;
  bool half = false;
  while (t < clipSeconds) {
    const float k = t / clipSeconds;
    // With 1.2 s the card grows until 0.18 s, holds full size until about 1.06 s and shrinks to
    // nothing by the end.
    const float scale = k < 0.15f ? k / 0.15f : (k > 0.88f ? std::max(0.f, (1.f - k) / 0.12f) : 1.f);
    card.transform().SetLocalScale({scale, scale, 1});
    // With 1.2 s the mark falls at 0.42 s, and the bar's 0.3 s fill is over near 0.72 s, before
    // the card begins to shrink.
    if (!half && k >= 0.35f) {
      half = true;
      OnEvent(LabelsOfAnimation::PREPARING_COMPLETED);
    }
    co_await Platform::NextFrame{};
    t += AdventureBoxBadgeViewsDeltaTime();
  }
  // A long frame can carry t past the end before the mark was met in the loop; the bar must still
  // be sent to its new value.
  if (!half) OnEvent(LabelsOfAnimation::PREPARING_COMPLETED);
  // Back to full size, so that the next showing does not inherit the shrunken card.
  card.transform().SetLocalScale({1, 1, 1});
  // Lowered before the card is hidden, because hiding it stops the routines it runs, this one
  // included, and ShowProgress and WaitForCards both wait on the flag.
  clipPlaying_ = false;
  card.SetActive(false);
}

void PopupCardView::OnEvent(LabelsOfAnimation label) {
  if (label != LabelsOfAnimation::PREPARING_COMPLETED) return;
  Platform::Image* bar = _progressSlider.get();
  const MissionData& m = data_.missionData;
  if (!bar || m.targetProgress <= 0) return;
  // Progress beyond the target fills the bar and no more: 7 of 5 gives 1, not 1.4.
  const float to = std::clamp(static_cast<float>(m.currentProgress) / static_cast<float>(m.targetProgress), 0.f, 1.f);
  Platform::Tweens::FillAmount(*bar, to, kBarSeconds).SetTarget(bar->gameObject().handle());
}

// --- the goals widget ---

void GoalsStatusView::SetData(const BattlePassProgressState& state) {
  if (SceneObject* gift = giftIcon.get()) gift->SetActive(state.isRewardPending);
  const float v = std::clamp(state.NormalizedLevelExperience(), 0.f, 1.f);
  // The moves lead from the value of the previous call, none at first, to the new one. The new
  // value is stored before the exits below, so the next call has its starting point even when
  // nothing is drawn now.
  auto moves = GoalsBarMoves(lastProgress_, v);
  lastProgress_ = v;
  routine_.Stop();
  Platform::Image* bar = progressSlider.get();
  if (!bar) return;
  // A single move without a duration is a plain assignment and needs no routine.
  if (moves.size() == 1 && moves.front().duration <= 0) {
    bar->SetFillAmount(v);
    return;
  }
  routine_ = StartRoutine(Run(std::move(moves)), "GoalsStatusView.Bar");
  // Nothing runs on a hidden badge: the bar shows the value at once.
  if (!routine_.IsRunning()) bar->SetFillAmount(v);
}

// The moves are taken by value because the coroutine outlives the call that made them. The bar's
// handle is read again after each wait, since the bar may be gone by then.
Platform::Routine GoalsStatusView::Run(std::vector<GoalsBarMove> moves) {
  for (const GoalsBarMove& move : moves) {
    float t = 0;
    while (t < move.duration) {
      if (Platform::Image* bar = progressSlider.get())
        bar->SetFillAmount(move.from + (move.to - move.from) * CircOut(t / move.duration));
      co_await Platform::NextFrame{};
      t += AdventureBoxBadgeViewsDeltaTime();
    }
    // The loop's last drawn frame lies short of the move's end, so the exact end value is set
    // here.
    if (Platform::Image* bar = progressSlider.get()) bar->SetFillAmount(move.to);
  }
}

// --- the badge's clips and cards ---

void AdventureBoxBadge::SetVisible(bool visible) {
  // Switches the content and leaves the badge itself active, so the badge can go on running
  // routines while nothing of it is seen.
  if (SceneObject* content = _content.get()) content->SetActive(visible);
}

// Replaces a clip in progress. The stopped one sends no ANIMATION_COMPLETED, so a listener hears
// the end of the clip that took its place.
void AdventureBoxBadge::Play(const std::string& clip) {
  clip_.Stop();
  lastClip_ = clip;
  clip_ = StartRoutine(RunClip(clip), "AdventureBoxBadge." + clip);
  if (!clip_.IsRunning()) {
    // Nothing plays on an inactive badge: its end comes at once, so no step waits on it.
    if (clip == kDisappear) SetVisible(false);
    OnClipEvent.Invoke(LabelsOfAnimation::ANIMATION_COMPLETED);
  }
}

void AdventureBoxBadge::PlayIdle() {
  idle_ = true;
  // Undoes what a clip left behind: after the farewell the content is shrunk to almost nothing and
  // turned by nearly 140 degrees.
  if (SceneObject* content = _content.get()) {
    content->transform().SetLocalScale({1, 1, 1});
    content->transform().SetLocalEulerAngles({0, 0, 0});
  }
}

void AdventureBoxBadge::PlayEndEvent() { Play(kDisappear); }

Platform::Routine AdventureBoxBadge::RunClip(std::string clip) {
  idle_ = false;
  SceneObject* content = _content.get();
  const float seconds = clip == kDisappear ? kDisappearSeconds : kUpdateSeconds;
  float t = 0;
  while (t < seconds) {
    const float k = t / seconds;
    if ((content = _content.get())) {
      // The wave peaks at k = 0.15 with a scale of 1.15. At 0.3 both formulas give 1, so there is
      // no jump, and at 0.65 the scale is 0.5 and the turn 70 degrees.
      if (clip == kDisappear) {
        // A last wave, then the badge shrinks away turning.
        const float s = k < 0.3f ? 1.f + 0.15f * std::sin(k / 0.3f * 3.14159f) : std::max(0.f, (1.f - k) / 0.7f);
        content->transform().SetLocalScale({s, s, 1});
        content->transform().SetLocalEulerAngles({0, 0, k < 0.3f ? 0.f : (k - 0.3f) * 200.f});
      } else {
        const float s = 1.f + 0.12f * std::sin(k * 3.14159f);
        content->transform().SetLocalScale({s, s, 1});
      }
    }
    co_await Platform::NextFrame{};
    t += AdventureBoxBadgeViewsDeltaTime();
  }
  // The end state is set before the event goes out, so that a handler calling PlayIdle has the
  // last word on the content.
  if (clip == kDisappear) {
    SetVisible(false);
  } else if ((content = _content.get())) {
    content->transform().SetLocalScale({1, 1, 1});
  }
  OnClipEvent.Invoke(LabelsOfAnimation::ANIMATION_COMPLETED);
}

void AdventureBoxBadge::SetMissionIcon(PopupCardView& view, const MissionData& mission) {
  Tillbrook::Game::SetMissionIcon(view.missionIcon, mission);
}

// Gives the records to the cards in order, hides the cards left over and settles who calls done.
// With three cards, two records leave it to the second card; four records show the first three and
// leave it to WaitForCards, as does an empty list.
void AdventureBoxBadge::PlayProgress(const std::vector<MissionProgressData>& datas, std::function<void()> done) {
  // The last card's routine ends the step; with more records than cards, the end of every card.
  const bool cardEnds = !datas.empty() && datas.size() <= _popupCardViews.size();
  // Handles of ended routines are dropped here, or the list would grow with each call; the running
  // ones stay so that Destroy can stop them.
  std::erase_if(routines_, [](const Platform::RoutineHandle& r) { return !r.IsRunning(); });
  for (size_t i = 0; i < _popupCardViews.size(); ++i) {
    PopupCardView* view = _popupCardViews[i].get();
    if (!view) continue;
    if (i >= datas.size()) {
      view->gameObject().SetActive(false);
      continue;
    }
    view->gameObject().SetActive(true);
    SetMissionIcon(*view, datas[i].missionData);
    std::function<void()> last;
    if (cardEnds && i + 1 == datas.size()) last = done;
    // Noted now, because the move in the next statement empties last.
    const bool ends = static_cast<bool>(last);
    // On the badge: the card hides itself when its clip ends.
    Platform::RoutineHandle routine = StartRoutine(view->ShowProgress(datas[i], std::move(last)), "PopupCardView.Progress");
    // When the badge cannot run the last card's routine, nothing else would call done and the step
    // would hang.
    if (!routine.IsRunning() && ends && done) done();
    routines_.push_back(std::move(routine));
  }
  if (!cardEnds && done) {
    if (!_content.get() || !StartRoutine(WaitForCards(done), "AdventureBoxBadge.Cards").IsRunning()) done();
  }
  // The badge's own pulse plays beside the cards, and done does not wait for it.
  Play(MISSION_UPDATE_CLIP);
}

// Polls the cards once a frame until none plays, then keeps the same pause as ShowProgress. A card
// that no longer exists counts as not playing.
Platform::Routine AdventureBoxBadge::WaitForCards(std::function<void()> done) {
  co_await Platform::NextFrame{};
  for (;;) {
    bool playing = false;
    for (const auto& card : _popupCardViews)
      if (PopupCardView* v = card.get(); v && v->IsClipPlaying()) playing = true;
    if (!playing) break;
    co_await Platform::NextFrame{};
  }
  co_await Platform::Seconds{PopupCardView::kAfterClipSeconds};
  done();
}

void AdventureBoxBadge::Destroy() {
  // These routines run on the badge but work on the card views, so they are stopped before the
  // base class takes the badge down.
  for (auto& routine : routines_) routine.Stop();
  routines_.clear();
  clip_.Stop();
  BaseEventBadgeWithSign::Destroy();
}

// --- the animator ---

void WidgetAnimator::InjectDependencies(AdventureBoxBadgeContainer* container) {
  _badgeContainer = SceneObject::HandleOf(container);
}

AdventureBoxBadge* WidgetAnimator::Badge() const {
  AdventureBoxBadgeContainer* slot = _badgeContainer.get();
  return slot ? slot->BattlePassBadge() : nullptr;
}

namespace {
// Without a main queue the action is dropped silently. A caller whose data carries a callback must
// check for the queue itself, as ShowEndEvent does.
void Post(std::any data, const char* type, Priority priority) {
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!queue) return;
  queue->AddAction(std::make_shared<FXAction>(std::move(data), type, priority));
}
}  // namespace

void WidgetAnimator::ShowProgress(const std::vector<MissionProgressData>& datas) const {
  // Nothing moved, so not even the wait is posted.
  if (datas.empty()) return;
  Post(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR);
  Post(std::any(AdventureBoxBadgeProgressData{datas}), BoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_PROGRESS, Priority::MAJOR);
}

void WidgetAnimator::ShowEndEvent(std::function<void()> played) const {
  Post(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR);
  // Copies of the data share one callback through the pointer. Whichever step runs it empties it
  // for the others, so it cannot run twice.
  AdventureBoxBadgeEndData data{std::make_shared<std::function<void()>>(std::move(played))};
  ActionManager* queue = UiServices::mainActionManager.get();
  // Without the map's queue the farewell has no turn: the badge goes as it would have.
  if (!queue) {
    if (*data.played) (*data.played)();
    return;
  }
  Post(std::any(data), BoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_END_EVENT, Priority::MAJOR);
}

void WidgetAnimator::ShowStartAnimation(const MissionsData& missions) const {
  Post(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR);
  Post(std::any(missions), BoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_START_MISSION, Priority::MINOR);
}

// --- the badge's steps ---

namespace {

// A badge under a hidden parent counts as absent, because its routines do not run there and a step
// would wait in vain.
AdventureBoxBadge* ShownBadge(const Platform::Handle<AdventureBoxBadge>& handle) {
  AdventureBoxBadge* badge = handle.get();
  return badge && badge->gameObject().activeInHierarchy() ? badge : nullptr;
}

// Ends a badge step whose badge the map hides or drops meanwhile (its clips stop with it), so that
// the map's later steps do not wait for it.
Platform::Routine Guard(Platform::Handle<AdventureBoxBadge> badge, std::function<void()> finish) {
  while (ShownBadge(badge)) co_await Platform::NextFrame{};
  // This can also come after the step has ended by itself, if the badge is hidden before the guard
  // is stopped, so finish has to bear a second call.
  finish();
}

class AdventureBoxBadgeProgressAnimation : public BaseAnimation {
 public:
  AdventureBoxBadgeProgressAnimation(Platform::Handle<AdventureBoxBadge> badge, AdventureBoxBadgeProgressData data,
                                     RoutineHostHandle host)
      : badge_(std::move(badge)), data_(std::move(data)), host_(std::move(host)) {}
  std::string_view ClassName() const override { return "AdventureBoxBadgeProgressAnimation"; }
  void OnInitialStart() override {
    AdventureBoxBadge* badge = ShownBadge(badge_);
    if (!badge || data_.progressDatas.empty()) {
      Finish();
      return;
    }
    // The badge's routines and the guard may hold the callback longer than the step lives. The
    // weak pointer neither prolongs its life nor leaves them calling a dead object.
    std::weak_ptr<BaseAnimation> self = weak_from_this();
    auto finish = [self] {
      if (auto s = self.lock()) static_cast<AdventureBoxBadgeProgressAnimation&>(*s).Finish();
    };
    // Runs on the map's host because a routine on the badge would stop together with it, just when
    // the guard is needed.
    guard_ = StartOnHost(host_, Guard(badge_, finish));
    badge->PlayProgress(data_.progressDatas, finish);
  }

 protected:
  void DoDestroy() override {
    guard_.Stop();
    BaseAnimation::DoDestroy();
  }

 private:
  void Finish() {
    // The cards and the guard can both arrive here, but completion must be reported once.
    if (finished_) return;
    finished_ = true;
    OnCompleted();
  }
  Platform::Handle<AdventureBoxBadge> badge_;
  AdventureBoxBadgeProgressData data_;
  RoutineHostHandle host_;
  Platform::RoutineHandle guard_;
  bool finished_ = false;
};

// Waits for the badge's clip to end, then plays "Idle".
class AdventureBoxBadgeClipAnimation : public BaseAnimation {
 public:
  AdventureBoxBadgeClipAnimation(Platform::Handle<AdventureBoxBadge> badge, bool farewell, AdventureBoxBadgeEndData end,
                                 RoutineHostHandle host)
      : badge_(std::move(badge)), farewell_(farewell), end_(std::move(end)), host_(std::move(host)) {}
  // The listener captures a plain this, so it must be gone from the badge before the step is.
  ~AdventureBoxBadgeClipAnimation() override { StopListening(); }
  std::string_view ClassName() const override {
    return farewell_ ? "AdventureBoxBadgeEndEventAnimation" : "AdventureBoxBadgeStartMissionAnimation";
  }
  void OnInitialStart() override {
    AdventureBoxBadge* badge = ShownBadge(badge_);
    // Finish runs the played callback too, so whoever asked for the farewell gets an answer even
    // without a badge on screen.
    if (!badge) {
      Finish();
      return;
    }
    // An earlier farewell leaves the content hidden while the badge itself stays active.
    if (SceneObject* content = badge->_content.get(); content && !content->activeSelf()) content->SetActive(true);
    // Added before the clip is started, because Play can report the end within the call itself and
    // that event would be missed.
    listener_ = badge->OnClipEvent.Add([this](LabelsOfAnimation label) {
      if (label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
      StopListening();
      if (AdventureBoxBadge* b = badge_.get()) b->PlayIdle();
      Finish();
    });
    std::weak_ptr<BaseAnimation> self = weak_from_this();
    guard_ = StartOnHost(host_, Guard(badge_, [self] {
                           if (auto s = self.lock()) static_cast<AdventureBoxBadgeClipAnimation&>(*s).Finish();
                         }));
    // The farewell starts its own clip; the mission start joins whatever clip the badge is already
    // playing.
    if (farewell_) {
      badge->PlayEndEvent();
    } else if (!badge->ClipPlaying()) {
      // Nothing of the badge's plays: there is no end to wait for.
      StopListening();
      badge->PlayIdle();
      Finish();
    }
  }

 protected:
  void DoDestroy() override {
    StopListening();
    guard_.Stop();
    // A step cut short still lets the badge go.
    Played();
    BaseAnimation::DoDestroy();
  }

 private:
  void StopListening() {
    // With the badge gone its event is gone as well, and clearing the id is enough. An id of 0
    // stands for no listener, which makes repeated calls harmless.
    if (AdventureBoxBadge* b = badge_.get(); b && listener_) b->OnClipEvent.Remove(listener_);
    listener_ = 0;
  }
  void Played() {
    // The callback is emptied before it runs, so a call made from inside it, or the later one from
    // DoDestroy, finds nothing to run.
    if (end_.played && *end_.played) std::exchange(*end_.played, nullptr)();
  }
  void Finish() {
    if (finished_) return;
    finished_ = true;
    StopListening();
    Played();
    OnCompleted();
  }
  Platform::Handle<AdventureBoxBadge> badge_;
  bool farewell_;
  AdventureBoxBadgeEndData end_;
  RoutineHostHandle host_;
  Platform::RoutineHandle guard_;
  bool finished_ = false;
  Platform::HandlerId listener_ = 0;
};

// Runs when the factory builds the step, not when the action is posted, so it finds the badge the
// slot holds at that time. An empty slot or a badge of another type gives an empty handle, and the
// step ends at once.
Platform::Handle<AdventureBoxBadge> BadgeOf(MapAnimationFactory& f) {
  RadevoLevelMapHUD* hud = f.context().hud.get();
  auto* slot = GUILevelMapHUD::BadgeSlot<AdventureBoxBadgeContainer>(hud, AdventureBoxBadgeContainer::kSlotName);
  return SceneObject::HandleOf(slot ? dynamic_cast<AdventureBoxBadge*>(slot->Badge()) : nullptr);
}

const MapSteps::Registration kAdventureBoxBadgeViewsProgress(
    BoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_PROGRESS,
    [](MapAnimationFactory& f, const BaseAction::ActionPtr& action) -> AnimationPtr {
      // An action without this data yields an empty list of records, which also ends the step at
      // once.
      const auto* data = action ? action->DataAs<AdventureBoxBadgeProgressData>() : nullptr;
      return std::make_shared<AdventureBoxBadgeProgressAnimation>(BadgeOf(f), data ? *data : AdventureBoxBadgeProgressData{},
                                                                  f.context().host);
    });
const MapSteps::Registration kEndEvent(BoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_END_EVENT,
                                       [](MapAnimationFactory& f, const BaseAction::ActionPtr& action) -> AnimationPtr {
                                         const auto* data = action ? action->DataAs<AdventureBoxBadgeEndData>() : nullptr;
                                         return std::make_shared<AdventureBoxBadgeClipAnimation>(
                                             BadgeOf(f), true, data ? *data : AdventureBoxBadgeEndData{}, f.context().host);
                                       });
const MapSteps::Registration kStartMission(BoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_START_MISSION,
                                           [](MapAnimationFactory& f, const BaseAction::ActionPtr&) -> AnimationPtr {
                                             return std::make_shared<AdventureBoxBadgeClipAnimation>(
                                                 BadgeOf(f), false, AdventureBoxBadgeEndData{}, f.context().host);
                                           });

}  // namespace

}  // namespace Tillbrook::Game

// The registrations above work through their constructors and cannot be named from outside, so the
// badge's actions find their steps only if this unit is part of the program.
TB_KEEP_UNIT(AdventureBoxBadgeViews)
