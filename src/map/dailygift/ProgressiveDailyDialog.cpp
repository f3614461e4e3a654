/*
 * Runs the daily puzzle gift from template to payout signal. BuildDialog makes the objects once
 * and ties them to the view's handles; ProgressiveDailyDialog::Show then fills them from data_, so
 * the data must be in place before it. A release of the moving piece raises OnEndPuzzleMove, on
 * which the mediator either sends the piece back or queues GiveReward and starts the dialog's
 * PlaceTodayPieces routine. That routine flies the piece in, fills the bar, marks the day and
 * calls the queued callbacks. Positions passed between piece, puzzle and mediator are all in the
 * panel's space, because puzzle and piece are both its children.
 */
#include "map/dailygift/ProgressiveDailyDialog.h"

#include <algorithm>
#include <cmath>

#include "core/LocalizedText.h"
#include "core/TimeManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"

namespace Tillbrook::Game {

namespace {

using Corvanta::Core::Utils::LocalizeFormat;
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
constexpr Platform::Color kInk{0.35f, 0.22f, 0.1f, 1};
constexpr const char* kProgressiveDailyDialogArea = "ProgressiveDaily:";

float DeltaTime() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f; }

Platform::RectTransform* RectOf(const Platform::Component& c) { return c.gameObject().GetComponent<Platform::RectTransform>(); }

// A flat backing image. Corner 0 gives a plain rectangle and outline 0 leaves the outline unset.
// It takes no pointer hits, so it can't cover a button or the movable piece; whoever needs hits
// turns them on again afterwards.
Platform::Image* Plate(Platform::SceneObject& o, Platform::Color color, float corner, float outline = 0,
                       Platform::Color outlineColor = kInk) {
  auto* image = o.AddComponent<Platform::Image>();
  image->SetShape(corner > 0 ? Platform::SpriteShape::RoundedRectangle : Platform::SpriteShape::Rectangle);
  image->SetCornerRadius(corner);
  image->SetColor(color);
  if (outline > 0) image->SetOutline(outline, outlineColor);
  image->SetRaycastTarget(false);
  return image;
}

// The action string is what ActionHandler compares, so a new button needs a branch there too. The
// corner follows the shorter side: 360 by 100 gives a radius of 30.
Platform::Button* MakeButton(Platform::SceneObject& parent, const std::string& action, const std::string& caption, float x,
                             float y, float w, float h, Platform::Color color, float fontSize = 44) {
  auto b = Ui(&parent, "Button_" + action);
  Place(*b, x, y, w, h);
  auto* image = b->AddComponent<Platform::Image>();
  image->SetShape(Platform::SpriteShape::RoundedRectangle);
  image->SetCornerRadius(std::min(w, h) * 0.3f);
  image->SetColor(color);
  auto* button = b->AddComponent<Platform::Button>();
  button->SetTargetGraphic(image);
  button->SetAction(action);
  b->AddComponent<DialogButtonAction>(action);
  auto label = Ui(b.get(), "Label");
  label->GetComponent<Platform::RectTransform>()->StretchToParent(0, 0, 0, 0);
  Label(*label, caption, fontSize, {1, 1, 1, 1});
  b->AddComponent<DialogButton>();
  return button;
}

}  // namespace

// ---- the puzzle ----

void Puzzle::SetSprites(const PuzzleSprite& whole, const std::vector<PuzzleSprite>& pieces) {
  if (Platform::Image* w = puzzleWhole.get()) w->SetTexture(whole.texture, whole.uv);
  // With fewer sprites than images the remaining images keep the texture they had; surplus sprites
  // are ignored.
  for (size_t i = 0; i < puzzlePieces.size(); ++i)
    if (Platform::Image* p = puzzlePieces[i].get(); p && i < pieces.size()) p->SetTexture(pieces[i].texture, pieces[i].uv);
}

// Sets each piece on or off, so a second call with another list leaves nothing behind from the
// first. Duplicates and indices beyond the pieces have no effect.
void Puzzle::PlaceStartingPuzzlePieces(const std::vector<int32_t>& setPieces) {
  for (size_t i = 0; i < puzzlePieces.size(); ++i)
    if (Platform::Image* p = puzzlePieces[i].get())
      p->gameObject().SetActive(std::find(setPieces.begin(), setPieces.end(), static_cast<int32_t>(i)) != setPieces.end());
}

// A piece's position is relative to the puzzle, so adding the puzzle's own position gives panel
// space, which the moving piece uses. With the puzzle at (0, 320) and a side of 180, piece 0 at
// (-180, 180) gives (-180, 500). A bad index or an empty handle gives a default vector.
Platform::Vector2 Puzzle::TargetOf(int32_t piece) const {
  const Platform::RectTransform* own = rectTransform.get();
  const Platform::Image* p =
      piece >= 0 && static_cast<size_t>(piece) < puzzlePieces.size() ? puzzlePieces[static_cast<size_t>(piece)].get() : nullptr;
  if (!own || !p) return {};
  return own->anchoredPosition() + RectOf(*p)->anchoredPosition();
}

// Tests the distance from the puzzle's position against half its size on each axis, edges
// included: a 540 wide puzzle accepts up to 270 to either side.
bool Puzzle::Contains(Platform::Vector2 inParent) const {
  const Platform::RectTransform* own = rectTransform.get();
  if (!own) return false;
  const Platform::Vector2 d = inParent - own->anchoredPosition();
  return std::abs(d.x) <= own->sizeDelta().x / 2 && std::abs(d.y) <= own->sizeDelta().y / 2;
}

// ---- today's piece ----

void MovingPuzzlePiece::Init(const PuzzleSprite& front, int32_t, Platform::Vector2 targetPos, float side) {
  targetPos_ = targetPos;
  side_ = side;
  if (Platform::Image* i = image.get()) i->SetTexture(front.texture, front.uv);
  // This is where PutBack returns the piece, so Init has to run while the piece still rests at its
  // template place, not after a drag has moved it.
  if (auto* r = RectOf(*this)) startingPos_ = r->anchoredPosition();
  gameObject().SetActive(true);
  isDragging_ = false;
  enabledInput_ = true;
  // An earlier hint is stopped first; two of them would both write the scale every frame.
  idle_.Stop();
  idle_ = StartRoutine(IdleHint(), "MovingPuzzlePiece.Idle");
}

Platform::Vector2 MovingPuzzlePiece::anchoredPosition() const {
  const auto* r = RectOf(*this);
  return r ? r->anchoredPosition() : Platform::Vector2{};
}

void MovingPuzzlePiece::SetPos(Platform::Vector2 p) {
  if (auto* r = RectOf(*this)) r->SetAnchoredPosition(p);
}

// Converts a pointer position to the space of the piece's anchored position. The result is false
// without a parent rect or when the conversion fails, and local must not be used then.
bool MovingPuzzlePiece::ToParent(Platform::Vector2 screen, Platform::Vector2& local) const {
  Platform::SceneObject* parent = gameObject().parent();
  auto* rect = parent ? parent->GetComponent<Platform::RectTransform>() : nullptr;
  return rect && Platform::RectTransformUtility::ScreenPointToLocalPoint(*rect, screen, local);
}

void MovingPuzzlePiece::OnPointerDown(Platform::PointerEventData&) {
  // Input is off from a release until PutBack's flight has ended, so a piece in the air or already
  // accepted can't be grabbed.
  if (!enabledInput_ || flying_) return;
  pressed_ = true;
  // The hint has to stop before the pressed scale is set, or its next beat would overwrite it.
  idle_.Stop();
  gameObject().transform().SetLocalScale({1.08f, 1.08f, 1});  // pressed
  // Kept so the mediator can tell a tap from a drag by the distance between press and release.
  dragBegan_ = anchoredPosition();
}

void MovingPuzzlePiece::OnDrag(Platform::PointerEventData& d) {
  if (!pressed_) return;
  isDragging_ = true;
  Platform::Vector2 p;
  // When the pointer can't be converted the piece stays where the last drag step put it.
  if (!ToParent(d.position, p)) return;
  // Near its place the piece is drawn into it, the harder the nearer.
  const float magnet = MAGNET_AROUND_CORRECT_POS * side_;
  const float dist = (p - targetPos_).Length();
  if (dist <= magnet) {
    // The pull is strong from the edge on. With a side of 180 the magnet reaches 63: at 63 away k
    // is 1 - 0.5^3 = 0.875, which leaves the piece about 7.9 from its place, and at 31.5 away k is
    // 0.984, which leaves about 0.5. Beyond 63 the piece simply follows the pointer.
    const float k = std::clamp(1.0f - std::pow(dist * 0.5f / magnet, 3.0f), 0.0f, 1.0f);
    p = p + (targetPos_ - p) * k;
  }
  SetPos(p);
}

void MovingPuzzlePiece::OnPointerUp(Platform::PointerEventData& d) {
  // Both handlers report a release, so this one leaves drags alone; otherwise a drag could be
  // reported here before OnEndDrag gets to it.
  if (!pressed_ || d.dragging) return;  // a drag ends in OnEndDrag
  pressed_ = false;
  // Input closes before the listener runs, because the listener decides what follows: PutBack
  // opens it again after the flight, while an accepted piece stays closed.
  enabledInput_ = false;
  OnEndPuzzleMove.Invoke(anchoredPosition(), dragBegan_, startingPos_);
}

void MovingPuzzlePiece::OnEndDrag(Platform::PointerEventData&) {
  // A drag whose press was refused by OnPointerDown has no pressed_ and must not report a move.
  if (!pressed_) return;
  pressed_ = false;
  isDragging_ = false;
  enabledInput_ = false;
  OnEndPuzzleMove.Invoke(anchoredPosition(), dragBegan_, startingPos_);
}

// Moves and scales together from whatever the piece shows now, so a pressed piece shrinks from
// 1.08 as it flies. The caller awaits it; flying_ blocks new presses meanwhile.
Platform::Routine MovingPuzzlePiece::Fly(Platform::Vector2 to, float scale) {
  flying_ = true;
  const Platform::Vector2 from = anchoredPosition();
  const float fromScale = gameObject().transform().localScale().x;
  for (float t = 0; t < FLYING_ANIM_TIME;) {
    co_await Platform::NextFrame{};
    // The clamp makes the last step land exactly on the target, where k is 1. Halfway, at 0.1 s, k
    // is only about 0.29: the flight starts slowly and ends fast.
    t = std::min(FLYING_ANIM_TIME, t + DeltaTime());
    const float k = 1.0f - std::cos(t / FLYING_ANIM_TIME * 1.5707964f);  // in-sine
    SetPos(from + (to - from) * k);
    const float s = fromScale + (scale - fromScale) * k;
    gameObject().transform().SetLocalScale({s, s, 1});
  }
  flying_ = false;
}

void MovingPuzzlePiece::PutBack() {
  // The lambda takes the piece as a parameter and captures nothing: a coroutine keeps its
  // parameters in its own frame, while captures would sit in a temporary lambda that is gone
  // before the first resume. fly_ holds the routine so that Destroy can stop it.
  fly_ = StartRoutine(
      [](MovingPuzzlePiece* self) -> Platform::Routine {
        co_await self->Fly(self->startingPos_, 1.0f);
        // Only now, back at the start, may the piece be taken again; the hint starts over with its
        // full delay.
        self->enabledInput_ = true;
        self->idle_ = self->StartRoutine(self->IdleHint(), "MovingPuzzlePiece.Idle");
      }(this),
      "MovingPuzzlePiece.PutBack");
}

// Awaited by the dialog's routine rather than stored in fly_, so stopping routine_ is what ends it
// early.
Platform::Routine MovingPuzzlePiece::PutInPlace() {
  enabledInput_ = false;
  // A hint still running would fight with Fly over the scale.
  idle_.Stop();
  co_await Fly(targetPos_, 1.0f);
  DialogSounds::Play(SoundKey::ProgressiveDailyPuzzleFit);
}

// Waits, then beats without end until idle_ is stopped. Each beat starts from scale 1, so nothing
// jumps, and swings between 0.95 and 1.05 about every 1.26 s.
Platform::Routine MovingPuzzlePiece::IdleHint() {
  co_await Platform::Seconds{DRAGGING_TIP_DELAY_TIME};
  // A slow beat that says "take me".
  for (float t = 0;; t += DeltaTime()) {
    const float s = 1.0f + 0.05f * std::sin(t * 5.0f);
    gameObject().transform().SetLocalScale({s, s, 1});
    co_await Platform::NextFrame{};
  }
}

// Stops the routines before hiding the piece and drops the listeners, so no move is reported after
// this.
void MovingPuzzlePiece::Destroy() {
  idle_.Stop();
  fly_.Stop();
  OnEndPuzzleMove.Clear();
  gameObject().SetActive(false);
}

// ---- the day slots ----

ProgressiveDailyRewardViewItem* ProgressiveDailyProgressTracker::Slot(int32_t i) const {
  // Null for an index out of range and also for a day whose container was missing, so callers have
  // to check.
  return i >= 0 && static_cast<size_t>(i) < slots_.size() ? slots_[static_cast<size_t>(i)].get() : nullptr;
}

float ProgressiveDailyProgressTracker::fill() const {
  const Platform::Image* f = progressFill.get();
  return f ? f->fillAmount() : 0;
}

void ProgressiveDailyProgressTracker::SetFill(float value) {
  if (Platform::Image* f = progressFill.get()) f->SetFillAmount(value);
}

// Works in two passes: the first builds an item in each container, the second sets titles, marks
// and the highlight from the current day. The last container shows the big day.
void ProgressiveDailyProgressTracker::Init(int32_t curDay, int32_t curDayOfWeek, const std::vector<RewardData>& rewardDatas,
                                           const std::vector<RewardData>& bigDayRewards,
                                           const std::function<RewardData(const RewardData&)>& shownReward) {
  for (auto& s : slots_)
    if (auto* v = s.get()) Platform::SceneObject::Destroy(&v->gameObject());
  slots_.clear();
  const auto images = RewardImageMapConfig::Placeholder();
  for (int i = 0; i < kSlots; ++i) {
    Platform::SceneObject* container =
        static_cast<size_t>(i) < rewardContainers.size() ? rewardContainers[static_cast<size_t>(i)].get() : nullptr;
    if (!container) {
      // An empty handle holds the place, so that index i still means day i of the week for the
      // slots after it.
      slots_.push_back({});
      continue;
    }
    RewardData reward;
    // The first six slots take their reward by index and the seventh takes the first big day
    // reward; the rest of that list appears in the tooltip. A day without a configured reward
    // shows a default RewardData.
    if (i < kSlots - 1) {
      if (static_cast<size_t>(i) < rewardDatas.size()) reward = rewardDatas[static_cast<size_t>(i)];
    } else if (!bigDayRewards.empty()) {
      reward = bigDayRewards.front();
    }
    // A copy: the configured reward keeps its count.
    if (shownReward) reward = shownReward(reward);
    const bool big = i == kSlots - 1;
    auto* item = RewardViewLooks::Item<ProgressiveDailyRewardViewItem>(
        *container, big ? Platform::Vector2{150, 150} : Platform::Vector2{112, 120});
    if (auto sprite = images->TryGetSprite(reward)) item->SetSprite(*sprite, true);
    item->SetData(reward);
    auto title = Ui(container, "DayTitle");
    Place(*title, 0, big ? 100 : 82, 130, 40);
    item->DayTitle = Platform::SceneObject::HandleOf(Label(*title, "", 28, kInk));
    auto light = Ui(container, "Light");
    Place(*light, 0, 0, big ? 170 : 126, big ? 170 : 140);
    Plate(*light, {1, 0.85f, 0.2f, 0.35f}, 22, 5, {1, 0.7f, 0.1f, 1});
    // Siblings are drawn in order, so the highlight goes first to lie behind the reward instead of
    // tinting it.
    light->SetAsFirstSibling();
    item->LightImage = light->handle();
    auto done = Ui(container, "Done");
    Place(*done, big ? 56 : 40, big ? 52 : 44, 48, 48);
    Plate(*done, {0.3f, 0.7f, 0.3f, 1}, 28);
    auto mark = Ui(done.get(), "Mark");
    mark->GetComponent<Platform::RectTransform>()->StretchToParent();
    Label(*mark, "v", 34, {1, 1, 1, 1});
    item->DoneImage = done->handle();
    slots_.push_back(Platform::SceneObject::HandleOf(item));
  }
  // The bar starts at the day before, leaving FillProgress the last stretch to animate: on day of
  // week 3 it starts at 2/6 and later grows to 3/6. On the first day both ends are 0 and the bar
  // doesn't move.
  SetFill(FillOf(std::max(0, curDayOfWeek - 1)));
  // Days count from 0 and integer division finds the week's first. For curDay 9 it is 7: the slots
  // stand for days 7 to 13, 7 and 8 are marked done, 9 is lit, and the titles read one higher,
  // "Day 10" for today.
  const int32_t weekStart = curDay / 7 * 7;
  for (int i = 0; i < kSlots; ++i) {
    ProgressiveDailyRewardViewItem* item = Slot(i);
    if (!item) continue;
    const int32_t day = weekStart + i;
    // Today counts as ahead, so it keeps its title and has no done mark until
    // ShowCollectRewardAnimation sets it.
    const bool ahead = day >= curDay;
    if (auto* t = item->DayTitle.get()) {
      t->SetText(LocalizeFormat("progressive_daily_day", "Day {0}", {std::to_string(day + 1)}));
      t->gameObject().SetActive(ahead);
    }
    if (auto* d = item->DoneImage.get()) d->SetActive(!ahead);
    if (auto* l = item->LightImage.get()) l->SetActive(day == curDay);
  }
}

// Starts from the fill shown now, whatever it is, and ends exactly at the slot's share after 0.4 s
// at even speed.
Platform::Routine ProgressiveDailyProgressTracker::FillProgress(int32_t dayOfWeek) {
  const float from = fill(), to = FillOf(dayOfWeek);
  constexpr float kSeconds = 0.4f;
  for (float t = 0; t < kSeconds;) {
    co_await Platform::NextFrame{};
    t = std::min(kSeconds, t + DeltaTime());
    SetFill(from + (to - from) * t / kSeconds);
  }
}

Platform::Routine ProgressiveDailyProgressTracker::ShowCollectRewardAnimation(int32_t index) {
  ProgressiveDailyRewardViewItem* item = Slot(index);
  if (!item) co_return;
  // The item can be destroyed between frames, for instance by another Init, so the routine keeps a
  // handle and asks it again after each wait instead of holding the raw pointer.
  auto h = Platform::SceneObject::HandleOf(item);
  constexpr float kSeconds = 0.3f;
  for (float t = 0; t < kSeconds;) {
    co_await Platform::NextFrame{};
    t = std::min(kSeconds, t + DeltaTime());
    if (auto* i = h.get()) {
      // Half a sine wave: the scale rises to 1.25 at 0.15 s and is back at 1 when the loop ends.
      const float s = 1.0f + 0.25f * std::sin(t / kSeconds * 3.1415927f);
      i->gameObject().transform().SetLocalScale({s, s, 1});
    }
  }
  // The mark comes after the bump, even though the slot was built with it hidden.
  if (auto* i = h.get())
    if (auto* d = i->DoneImage.get()) d->SetActive(true);
}

// ---- the dialog ----

void ProgressiveDailyDialog::Show() {
  DialogSounds::Play(SoundKey::ProgressiveDailyPuzzleAppear);
  const auto& view = data_.puzzleView;
  if (Puzzle* p = puzzle.get()) {
    p->SetSprites(view.wholePuzzle, view.pieces);
    p->PlaceStartingPuzzlePieces(data_.SetPieces);
    // The same 0.25 is the starting point of the last day's fade in PlaceTodayPieces; change them
    // together or the picture jumps.
    if (Platform::Image* whole = p->puzzleWhole.get()) whole->SetAlpha(0.25f);
    if (MovingPuzzlePiece* piece = newPiece.get()) {
      // A NextPiece outside the list gives an empty sprite here and a default target from TargetOf
      // instead of an out of range read.
      const PuzzleSprite front = data_.NextPiece >= 0 && static_cast<size_t>(data_.NextPiece) < view.pieces.size()
                                     ? view.pieces[static_cast<size_t>(data_.NextPiece)]
                                     : PuzzleSprite{};
      const auto* pieceRect = RectOf(*piece);
      piece->Init(front, data_.NextPiece, p->TargetOf(data_.NextPiece), pieceRect ? pieceRect->sizeDelta().x : 180);
    }
  }
  if (auto* d = description.get()) d->SetActive(!data_.MissedDay);
  if (auto* d = missedDescription.get()) d->SetActive(data_.MissedDay);
  if (Platform::SceneObject* tip = bigTooltip.get()) {
    // The number of the week's last day, equal to the seventh slot's title: CurrentDay 9 gives 7 +
    // 7 = 14.
    if (auto* title = bigTooltipTitle.get())
      title->SetText(LocalizeFormat("progressive_daily_day", "Day {0}", {std::to_string(data_.CurrentDay / 7 * 7 + 7)}));
    // The big day's whole list, as the slots show their rewards.
    for (auto* old : tip->GetComponentsInChildren<RewardViewItem>(true)) Platform::SceneObject::Destroy(&old->gameObject());
    const auto images = RewardImageMapConfig::Placeholder();
    const auto& list = data_.BigDayRewards;
    // Centres the row: three rewards stand at -100, 0 and 100. The size becomes a float before 1
    // is taken off, since an empty list would wrap around as an unsigned number.
    const float step = 100, left = -step * (static_cast<float>(list.size()) - 1) / 2;
    for (size_t i = 0; i < list.size(); ++i) {
      const RewardData shown = data_.shownReward ? data_.shownReward(list[i]) : list[i];
      auto* item = RewardViewLooks::Item<RewardViewItem>(*tip, {90, 110});
      if (auto sprite = images->TryGetSprite(shown)) item->SetSprite(*sprite, true);
      item->SetData(shown);
      if (auto* rect = item->gameObject().GetComponent<Platform::RectTransform>())
        rect->SetAnchoredPosition({left + step * static_cast<float>(i), -20});
    }
  }
  if (auto* t = bigTooltip.get()) t->SetActive(false);
  if (ProgressiveDailyProgressTracker* tracker = progressTracker.get())
    tracker->Init(data_.CurrentDay, data_.DayOfWeek, data_.RewardDatas, data_.BigDayRewards, data_.shownReward);
  // The base shows the dialog last, when the puzzle, texts and slots already hold today's data.
  TypedBaseDialog::Show();
}

void ProgressiveDailyDialog::ShowGiftTooltip() {
  // Once placing starts the tooltip stays closed, so it can't cover the animation.
  if (tooltipDisabled_) return;
  isTooltipShown_ = !isTooltipShown_;
  if (auto* t = bigTooltip.get()) t->SetActive(isTooltipShown_);
}

void ProgressiveDailyDialog::OnCollect() {
  // placing_ is not cleared again, so one dialog places its piece once, however often this is
  // called.
  if (placing_) return;
  routine_ = StartRoutine(PlaceTodayPieces(), "ProgressiveDailyDialog.Place");
}

// The whole closing sequence, each step waiting for the one before: flight, swap of the piece, the
// picture's fade on the last day, pause, bar, slot, callbacks.
Platform::Routine ProgressiveDailyDialog::PlaceTodayPieces() {
  placing_ = true;
  tooltipDisabled_ = true;
  if (isTooltipShown_) {
    isTooltipShown_ = false;
    if (auto* t = bigTooltip.get()) t->SetActive(false);
  }
  auto self = Platform::SceneObject::HandleOf(this);
  if (MovingPuzzlePiece* piece = newPiece.get()) co_await piece->PutInPlace();
  // The dialog may be gone after the flight, so the handle is checked before its members are read
  // again.
  if (!self) co_return;
  // The moving piece gives way to the puzzle's own image of the same piece, at the same place and
  // with no wait between, so the swap isn't seen.
  if (MovingPuzzlePiece* piece = newPiece.get()) piece->gameObject().SetActive(false);
  Puzzle* p = puzzle.get();
  if (p && data_.NextPiece >= 0 && static_cast<size_t>(data_.NextPiece) < p->puzzlePieces.size())
    if (Platform::Image* placed = p->puzzlePieces[static_cast<size_t>(data_.NextPiece)].get())
      placed->gameObject().SetActive(true);
  // Days of the week count from 0, so 6 is the big day. The whole picture goes from alpha 0.25 to
  // 1 in half a second (0.625 midway), and the pause before the bar is longer.
  if (data_.DayOfWeek == 6) {
    // The picture comes together.
    DialogSounds::Play(SoundKey::ProgressiveDailyPuzzleWholeConnected);
    for (float t = 0; t < 0.5f;) {
      co_await Platform::NextFrame{};
      t = std::min(0.5f, t + DeltaTime());
      if (Puzzle* pz = puzzle.get())
        if (Platform::Image* whole = pz->puzzleWhole.get()) whole->SetAlpha(0.25f + 0.75f * t / 0.5f);
    }
    co_await Platform::Seconds{PAUSE_BEFORE_BIG_PROGRESS_ANIMATION};
  } else {
    co_await Platform::Seconds{PAUSE_BEFORE_PROGRESS_ANIMATION};
  }
  if (ProgressiveDailyProgressTracker* tracker = progressTracker.get()) {
    co_await tracker->FillProgress(data_.DayOfWeek);
    // The tracker is looked up again because the fill took several frames.
    if (ProgressiveDailyProgressTracker* again = progressTracker.get())
      co_await again->ShowCollectRewardAnimation(data_.DayOfWeek);
  }
  if (!self) co_return;
  // The loop runs over a copy: a callback closes the dialog, and Destroy clears OnEndCollecting,
  // which would pull the list away from under the loop.
  auto callbacks = OnEndCollecting;
  for (auto& c : callbacks)
    if (c) c();
}

void ProgressiveDailyDialog::Destroy() {
  // The routine stops before the callbacks are cleared, so a dialog destroyed during placing
  // doesn't call them afterwards.
  routine_.Stop();
  OnEndCollecting.clear();
  TypedBaseDialog::Destroy();
}

// ---- the mediator ----

ProgressiveDailyMediator::ProgressiveDailyMediator(std::shared_ptr<ProgressiveDailyRewardManager> rewardManager,
                                                   ProgressiveDailyGift gift, PuzzleView puzzleView,
                                                   std::function<RewardData(const RewardData&)> shownReward)
    : rewardManager_(std::move(rewardManager)) {
  // Assigns only the gift part of data_, the base struct; the dialog's own fields follow one by
  // one.
  static_cast<ProgressiveDailyGift&>(data_) = std::move(gift);
  data_.puzzleView = std::move(puzzleView);
  data_.shownReward = std::move(shownReward);
}

void ProgressiveDailyMediator::ShowDialog() {
  // The base call comes first, since Dialog() is needed right after it to reach the piece.
  BaseDialogMediator::ShowDialog();
  dialogShownTimeStamp_ = TimeManager::Now();
  ProgressiveDailyDialog* d = Dialog();
  if (!d) return;
  // The listener captures this, so its id is kept for Destroy to remove it before the mediator
  // goes away.
  if (MovingPuzzlePiece* piece = d->newPiece.get())
    moved_ = piece->OnEndPuzzleMove.Add(
        [this](Platform::Vector2 a, Platform::Vector2 p, Platform::Vector2 s) { OnMovedPuzzlePiece(a, p, s); });
}

void ProgressiveDailyMediator::OnMovedPuzzlePiece(Platform::Vector2 anchoredPos, Platform::Vector2 pos, Platform::Vector2) {
  ProgressiveDailyDialog* d = Dialog();
  // A move reported while the piece is being placed must not queue the reward a second time.
  if (!d || d->IsPlacing()) return;
  MovingPuzzlePiece* piece = d->newPiece.get();
  Puzzle* p = d->puzzle.get();
  const auto* rect = piece ? piece->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  const float side = rect ? rect->sizeDelta().x : 180;
  // Measures from press to release. With a side of 180 the limit is 36: a shorter move counts as a
  // tap wherever it ends, a longer one is accepted anywhere on the puzzle, not just near the right
  // place, and otherwise the piece flies back.
  const bool moved = (anchoredPos - pos).Length() >= MAX_MOVE_DELTA_TO_CLICK * side;
  if (moved && p && !p->Contains(anchoredPos)) {
    if (piece) piece->PutBack();
    return;
  }
  // A tap, or a drop on the puzzle.
  timeBeforePiecePlaced_ = ((TimeManager::Now() - dialogShownTimeStamp_) / 1000) % 60;
  // Queued before placing starts, so the reward is given when the sequence ends, not at the drop.
  d->OnEndCollecting.push_back([this] { GiveReward(); });
  d->OnCollect();
}

void ProgressiveDailyMediator::GiveReward() {
  // Two ways lead here, the end of placing and the COLLECT button, and the first one wins. COLLECT
  // pressed during the animation closes the dialog at once, and a later callback does nothing.
  if (given_) return;
  given_ = true;
  // The manager only receives the seconds measured at the drop, which stay 0 when COLLECT was used
  // without placing the piece. The day isn't paid here.
  if (rewardManager_) rewardManager_->SetAnalyticsEventData(timeBeforePiecePlaced_);
  CloseDialog();
}

// COLLECT skips the puzzle altogether; CONTINUE comes from the "?" button and toggles the big
// day's tooltip. Any other action is ignored.
void ProgressiveDailyMediator::ActionHandler(const std::string& action) {
  ProgressiveDailyDialog* d = Dialog();
  if (action == "COLLECT") {
    GiveReward();
  } else if (action == "CONTINUE") {
    if (d && !d->IsPlacing()) d->ShowGiftTooltip();
  }
}

void ProgressiveDailyMediator::Destroy() {
  // The listener and callbacks capture the mediator, so they are removed while the dialog can
  // still be reached, before the base destroys it. A moved_ of 0 means nothing was subscribed.
  if (ProgressiveDailyDialog* d = Dialog()) {
    if (MovingPuzzlePiece* piece = d->newPiece.get(); piece && moved_) piece->OnEndPuzzleMove.Remove(moved_);
    d->OnEndCollecting.clear();
  }
  moved_ = 0;
  BaseDialogMediator::Destroy();
}

// ---- the template ----

namespace ProgressiveDailyDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;

// Places are measured from the panel's centre, so h * 0.5 is its top edge and -h * 0.5 its bottom.
// Texts and sprites that depend on the day are left empty for Show to fill.
std::shared_ptr<Platform::SceneObject> BuildDialog(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  const float w = t.Float("width", 1000, 700, 1080), h = t.Float("height", 1640, 1200, 1900);
  const float side = t.Float("pieceSide", 180, 80, 260);
  auto root = Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<ProgressiveDailyDialog>();

  auto header = Ui(panel.get(), "Header");
  Place(*header, 0, h * 0.5f - 90, w - 120, 90);
  Label(*header, LocalizeFormat("progressive_daily_title", "Daily gift"), 64, kInk);
  auto description = Ui(panel.get(), "Description");
  Place(*description, 0, h * 0.5f - 180, w - 120, 70);
  // Two lines in some languages: drawn smaller rather than under the puzzle's frame.
  auto* descriptionLabel =
      Label(*description, LocalizeFormat("progressive_daily_description", "Drag today's piece into the picture"), 38, kInk);
  descriptionLabel->SetWrap(true);
  descriptionLabel->SetShrinkToFit(true);
  view->description = description->handle();
  // Shares its place with the description; Show turns on exactly one of them.
  auto missed = Ui(panel.get(), "MissedDescription");
  Place(*missed, 0, h * 0.5f - 180, w - 120, 70);
  auto* missedLabel = Label(*missed, LocalizeFormat("progressive_daily_missed", "You missed a day: the week starts again"), 38,
                            {0.7f, 0.2f, 0.15f, 1});
  missedLabel->SetWrap(true);
  missedLabel->SetShrinkToFit(true);
  view->missedDescription = missed->handle();

  // The puzzle: a frame, the faint whole picture, and the nine pieces over it.
  const float puzzleY = h * 0.5f - 230 - side * 1.5f;
  auto frame = Ui(panel.get(), "PuzzleFrame");
  // The frame is 24 larger than the puzzle, which leaves a border of 12 on each side. With h 1640
  // and a side of 180 the centre lies at 820 - 230 - 270 = 320.
  Place(*frame, 0, puzzleY, side * 3 + 24, side * 3 + 24);
  Plate(*frame, {0.55f, 0.38f, 0.2f, 1}, 16);
  auto puzzleObject = Ui(panel.get(), "Puzzle");
  Place(*puzzleObject, 0, puzzleY, side * 3, side * 3);
  auto* puzzle = puzzleObject->AddComponent<Puzzle>();
  // TargetOf and Contains depend on this handle: without it there is no target and no drop counts
  // as on the puzzle.
  puzzle->rectTransform = Platform::SceneObject::HandleOf(puzzleObject->GetComponent<Platform::RectTransform>());
  auto whole = Ui(puzzleObject.get(), "Whole");
  whole->GetComponent<Platform::RectTransform>()->StretchToParent();
  puzzle->puzzleWhole = Platform::SceneObject::HandleOf(Plate(*whole, {1, 1, 1, 1}, 0));
  for (int i = 0; i < PuzzleView::kSide * PuzzleView::kSide; ++i) {
    auto piece = Ui(puzzleObject.get(), "Piece_" + std::to_string(i));
    // Pieces run row by row from the top left: with a side of 180, piece 0 is at (-180, 180), 4 in
    // the middle and 8 at (180, -180). The 3s here and kSide have to change together.
    Place(*piece, (i % 3 - 1) * side, (1 - i / 3) * side, side, side);
    auto* image = Plate(*piece, {1, 1, 1, 1}, 0);
    // The order of adding is the piece's index, the one SetPieces and NextPiece use.
    puzzle->puzzlePieces.push_back(Platform::SceneObject::HandleOf(image));
    piece->SetActive(false);
  }
  view->puzzle = Platform::SceneObject::HandleOf(puzzle);

  // The day slots over their bar.
  const float slotsY = -h * 0.5f + 330;
  auto tracker = Ui(panel.get(), "ProgressTracker");
  Place(*tracker, 0, slotsY, w - 60, 260);
  auto* progress = tracker->AddComponent<ProgressiveDailyProgressTracker>();
  const float step = (w - 180) / 6.5f;
  auto bar = Ui(tracker.get(), "Bar");
  // The bar begins at the first slot's centre and is six steps long, so a fill of i/6 ends under
  // slot i. With w 1000 a step is about 126 and slot 3 stands at -31.5, the bar's middle.
  Place(*bar, -step * 0.25f, -90, step * 6, 22);
  Plate(*bar, {0.45f, 0.33f, 0.22f, 1}, 11);
  auto fill = Ui(bar.get(), "Fill");
  fill->GetComponent<Platform::RectTransform>()->StretchToParent();
  auto* fillImage = Plate(*fill, {0.4f, 0.78f, 0.3f, 1}, 11);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  progress->progressFill = Platform::SceneObject::HandleOf(fillImage);
  for (int i = 0; i < ProgressiveDailyProgressTracker::kSlots; ++i) {
    auto slot = Ui(tracker.get(), "Day_" + std::to_string(i));
    // The big day's slot is wider and moves a quarter step further right to keep clear of its
    // neighbour.
    const float x = -step * 3.25f + i * step + (i == 6 ? step * 0.25f : 0);
    Place(*slot, x, 10, i == 6 ? 160 : 120, 150);
    progress->rewardContainers.push_back(slot->handle());
  }
  view->progressTracker = Platform::SceneObject::HandleOf(progress);
  // The big day's rewards behind a "?".
  const float bigX = -step * 3.25f + 6 * step + step * 0.25f;
  // Sits at the right edge of the big slot, whose half width is 80; bigX repeats that slot's x, so
  // both formulas must stay equal.
  MakeButton(*tracker, "CONTINUE", "?", bigX + 78, 40, 52, 52, {0.3f, 0.5f, 0.85f, 1}, 34);
  auto tip = Ui(panel.get(), "BigTooltip");
  Place(*tip, w * 0.5f - 260, slotsY + 230, 460, 190);
  Plate(*tip, {1, 0.97f, 0.86f, 0.98f}, 24, 4);
  auto tipTitle = Ui(tip.get(), "Title");
  Place(*tipTitle, 0, 70, 420, 40);
  view->bigTooltipTitle = Platform::SceneObject::HandleOf(Label(*tipTitle, "", 30, kInk));
  view->bigTooltip = tip->handle();
  tip->SetActive(false);

  // Today's piece, below the puzzle (last, so it is drawn over everything it crosses).
  auto piece = Ui(panel.get(), "NewPiece");
  // Leaves 40 between the puzzle's lower edge and the piece. It has to be a child of the panel
  // like the puzzle, or TargetOf would give a place in another space.
  Place(*piece, 0, puzzleY - side * 1.5f - 40 - side * 0.5f, side, side);
  auto* pieceShadow = Plate(*piece, {1, 1, 1, 1}, 0, 5, {1, 0.85f, 0.2f, 1});
  // Plate turns pointer hits off; the piece needs them back to be dragged.
  pieceShadow->SetRaycastTarget(true);
  auto* moving = piece->AddComponent<MovingPuzzlePiece>();
  moving->image = Platform::SceneObject::HandleOf(pieceShadow);
  view->newPiece = Platform::SceneObject::HandleOf(moving);

  MakeButton(*panel, "COLLECT", LocalizeFormat("progressive_daily_collect", "Collect"), 0, -h * 0.5f + 90, 360, 100,
             {0.36f, 0.69f, 0.26f, 1});
  return root;
}

}  // namespace

// Registered under the same constant that the mediator's GetName returns.
void Register() { RM::ObjectTemplates::Register("Dialog", ProgressiveDailyDialog::kClassName, BuildDialog); }

}  // namespace ProgressiveDailyDialogTemplates

}  // namespace Tillbrook::Game
