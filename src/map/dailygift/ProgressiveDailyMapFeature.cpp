/*
 * Puts the daily gift on the level map: a HUD badge with the next puzzle piece, and a presenter
 * that turns a due gift into queued dialogs. The feature builds the badge, gives the presenter a
 * handle to it and routes badge taps there. Show queues a wait for the UI and then a callback that
 * flies the piece to the screen's middle; QueueDialogs follows, prepares the gift and queues the
 * puzzle and reward dialogs. Queued callbacks may outlive the presenter, so they check a weak
 * token before touching it.
 */
#include "map/dailygift/ProgressiveDailyMapFeature.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>

#include "core/ActionManager.h"
#include "core/LocalizedText.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "map/MapHUD.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "ProgressiveDaily:";
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
}  // namespace

// ---- the badge ----

ProgressiveDailyBadgeContainer* ProgressiveDailyBadgeContainer::Build(Platform::SceneObject& hudRoot) {
  // The component sits on this root, while Show and Hide switch only the Content child, so hiding
  // the badge does not deactivate the object that runs its routines.
  auto root = Ui(&hudRoot, kObjectName);
  auto* rect = root->GetComponent<Platform::RectTransform>();
  // Bottom right, facing the harvest button: the top right is the star wheel's and the piggy bank's.
  rect->SetAnchors({1, 0}, {1, 0});
  rect->SetSizeDelta({150, 170});
  // Measured from the bottom right corner set as the anchor: 110 units to the left and 380 up.
  rect->SetAnchoredPosition({-110, 380});
  root->SetAsFirstSibling();
  auto* badge = root->AddComponent<ProgressiveDailyBadgeContainer>();
  auto content = Ui(root.get(), "Content");
  content->GetComponent<Platform::RectTransform>()->StretchToParent();
  auto* back = content->AddComponent<Platform::Image>();
  back->SetShape(Platform::SpriteShape::RoundedRectangle);
  back->SetCornerRadius(26);
  back->SetColor({0.97f, 0.93f, 0.82f, 1});
  back->SetOutline(4, {0.55f, 0.38f, 0.2f, 1});
  // A tap on the badge opens today's gift.
  auto* button = content->AddComponent<Platform::Button>();
  button->SetTargetGraphic(back);
  badge->button = Platform::SceneObject::HandleOf(button);
  auto piece = Ui(content.get(), "Piece");
  Place(*piece, 0, 14, 104, 104);
  auto* image = piece->AddComponent<Platform::Image>();
  image->SetOutline(3, {1, 0.85f, 0.2f, 1});
  // The piece lies over the button's background, so it must let taps through to it.
  image->SetRaycastTarget(false);
  badge->front = Platform::SceneObject::HandleOf(image);
  auto title = Ui(content.get(), "Title");
  Place(*title, 0, -62, 140, 40);
  // "Подарок" and "Geschenk" are wider than the badge at the size "Gift" has.
  Label(*title, Corvanta::Core::Utils::LocalizeFormat("progressive_daily_badge", "Gift"), 30, RewardViewLooks::kInk)
      ->SetShrinkToFit(true);
  badge->content = content->handle();
  // Stays hidden until Init has found a gift due and a picture for its piece.
  content->SetActive(false);
  return badge;
}

// Without a puzzleView callback the view has no pieces, so the range check below fails and the
// badge hides. A hidden badge does not block the gift itself: FlyToDialog then reports completion
// at once.
void ProgressiveDailyBadgeContainer::Init(const ProgressiveDailyManager& manager, const ProgressiveDailyLooks& looks) {
  if (!manager.NeedToShowPuzzle()) {
    Hide();
    return;
  }
  const int32_t pieceIndex = manager.GetNextPieceIndex(), puzzleIndex = manager.GetPuzzleIndex();
  const PuzzleView view = looks.puzzleView ? looks.puzzleView(puzzleIndex) : PuzzleView{};
  if (pieceIndex < 0 || static_cast<size_t>(pieceIndex) >= view.pieces.size()) {
    Platform::Log::Error(kArea, "Fail to init ProgressiveDailyBadgeContainer. pieceIndex is " + std::to_string(pieceIndex) +
                                    ". puzzleIndex is " + std::to_string(puzzleIndex) + ". no such piece");
    Hide();
    return;
  }
  if (Platform::Image* f = front.get())
    f->SetTexture(view.pieces[static_cast<size_t>(pieceIndex)].texture, view.pieces[static_cast<size_t>(pieceIndex)].uv);
  Show();
}

void ProgressiveDailyBadgeContainer::Show() {
  if (Platform::SceneObject* c = content.get()) c->SetActive(true);
  StartIdle();
}

// Stopping the idle routine first keeps it from scaling the content again, and PutPieceBack undoes
// a flight, so the next Show starts from the resting layout.
void ProgressiveDailyBadgeContainer::Hide() {
  StopIdle();
  if (Platform::SceneObject* c = content.get()) c->SetActive(false);
  PutPieceBack();
}

void ProgressiveDailyBadgeContainer::StartIdle() {
  // A second call while the breath runs changes nothing, and a badge in flight must not swell,
  // since the piece is a child of the scaled content.
  if (idle_.IsRunning() || flying_) return;
  // The badge is passed as a parameter instead of being captured: a coroutine's parameters are
  // copied into its frame, whereas captures live in the lambda object, which is gone once this
  // statement ends.
  idle_ = StartRoutine(
      [](ProgressiveDailyBadgeContainer* self) -> Platform::Routine {
        // A breath now and then says a piece waits. Its edge moves about a pixel over a breath, so
        // a step every twentieth of a second looks smooth; between breaths the badge rests, and a
        // map at rest makes a few frames a second for it instead of one each display refresh.
        const auto now = [] { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().time : 0.0; };
        for (;;) {
          // Under a dialog the breath waits for the next rest's end instead of stepping.
          if (self->Covered()) {
            co_await Platform::Seconds{kIdleRestSeconds};
            continue;
          }
          const double start = now();
          // Time is read from the clock rather than counted in steps, so a late step does not
          // stretch the breath. A dialog opening halfway ends the breath early.
          for (double t = 0; t < kIdleSeconds && !self->Covered(); t = now() - start) {
            if (Platform::SceneObject* c = self->content.get()) {
              // Half a sine wave: the scale is 1 at the start, 1.04 at 0.6 s and back near 1 at
              // 1.2 s.
              const float s = 1.0f + kIdleSwell * std::sin(static_cast<float>(t) * 3.14159265f / kIdleSeconds);
              c->transform().SetLocalScale({s, s, 1});
            }
            co_await Platform::Seconds{1.0f / kIdleStepsPerSecond};
          }
          // The last step rarely lands exactly on the end of the wave, and a covered breath stops
          // anywhere, so the scale is reset before the rest.
          if (Platform::SceneObject* c = self->content.get()) c->transform().SetLocalScale({1, 1, 1});
          co_await Platform::Seconds{kIdleRestSeconds};
        }
      }(this),
      "ProgressiveDailyBadge.Idle");
}

void ProgressiveDailyBadgeContainer::StopIdle() {
  idle_.Stop();
  if (Platform::SceneObject* c = content.get()) c->transform().SetLocalScale({1, 1, 1});
}

// The order matters: a flight still marked as flying is undone first, or Fly would record a
// mid-flight position as the piece's home, and the idle scale is reset before Fly measures the
// piece's corners.
void ProgressiveDailyBadgeContainer::FlyToDialog(std::function<void()> onComplete) {
  if (!IsShown() || !front.get()) {
    if (onComplete) onComplete();
    return;
  }
  flight_.Stop();
  PutPieceBack();
  StopIdle();
  flight_ = StartRoutine(Fly(std::move(onComplete)), "ProgressiveDailyBadge.Fly");
}

// The saved home position and sibling index are valid only while flying_ is set, so without a
// flight there is nothing to restore. Stopping the routine first keeps it from moving the piece
// again.
void ProgressiveDailyBadgeContainer::PutPieceBack() {
  if (!flying_) return;
  flight_.Stop();
  flying_ = false;
  gameObject().SetSiblingIndex(siblingHome_);
  if (Platform::Image* f = front.get()) {
    auto* rect = f->gameObject().GetComponent<Platform::RectTransform>();
    rect->SetAnchoredPosition(pieceHome_);
    f->gameObject().transform().SetLocalScale({1, 1, 1});
  }
}

Platform::Routine ProgressiveDailyBadgeContainer::Fly(std::function<void()> onComplete) {
  Platform::Image* f = front.get();
  auto* rect = f->gameObject().GetComponent<Platform::RectTransform>();
  auto* screen = gameObject().GetComponent<Platform::RectTransform>()->parentRect();
  // Stays set after the piece has arrived, not just while it moves; PutPieceBack clears it. Until
  // then StartIdle refuses to run.
  flying_ = true;
  pieceHome_ = rect->anchoredPosition();
  // Over the rest of the HUD on its way (at rest it stands under the HUD's tips).
  siblingHome_ = gameObject().GetSiblingIndex();
  gameObject().SetAsLastSibling();
  // The way to the screen's middle in the piece's own units (the canvas scales evenly).
  Platform::Vector3 piece[4], whole[4];
  rect->GetWorldCorners(piece);
  Platform::Vector2 way{};
  if (screen) {
    screen->GetWorldCorners(whole);
    // Corners 0 and 2 are opposite, so half their sum is the centre of each rectangle.
    const Platform::Vector3 delta = (whole[0] + whole[2]) * 0.5f - (piece[0] + piece[2]) * 0.5f;
    const float worldWidth = piece[2].x - piece[0].x;
    // World units per local unit. If a piece 104 units wide spans 52 in world space, the scale is
    // 0.5 and a world distance of 100 becomes 200 local units. A zero width falls back to 1, which
    // avoids dividing by zero.
    const float scale = rect->rect().width > 0 && worldWidth > 0 ? worldWidth / rect->rect().width : 1.0f;
    way = {delta.x / scale, delta.y / scale};
  }
  for (float t = 0; t < kFlightSeconds;) {
    co_await Platform::NextFrame{};
    // Clamped so the last step lands exactly on the target even after a long frame. With no engine
    // running, one step covers the whole flight.
    t = std::min(kFlightSeconds,
                 t + (Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : kFlightSeconds));
    // Starts slowly and speeds up: halfway through, at 0.2 s, k is about 0.29 and the piece's
    // scale about 1.18; at the end k is 1 and the scale 1.6.
    const float k = 1.0f - std::cos(t / kFlightSeconds * 1.5707964f);  // in-sine, as the dialog's own piece
    rect->SetAnchoredPosition(pieceHome_ + way * k);
    const float s = 1.0f + 0.6f * k;
    f->gameObject().transform().SetLocalScale({s, s, 1});
  }
  // Stays in the middle until the dialog, opening over it, hides the badge.
  if (onComplete) onComplete();
}

// Asks for the state in the hierarchy, so a badge under a hidden HUD counts as not shown and
// FlyToDialog skips the flight.
bool ProgressiveDailyBadgeContainer::IsShown() const {
  const Platform::SceneObject* c = content.get();
  return c && c->activeInHierarchy();
}

// ---- the presenter ----

ProgressiveDailyPresenter::ProgressiveDailyPresenter(ProgressiveDailyManager& manager,
                                                     Platform::Handle<ProgressiveDailyBadgeContainer> badge,
                                                     ProgressiveDailyLooks looks)
    : manager_(Platform::SceneObject::HandleOf(&manager)), badge_(std::move(badge)), looks_(std::move(looks)) {
  SetCanAutoshow(true);
}

ProgressiveDailyPresenter::~ProgressiveDailyPresenter() {
  *alive_ = false;
  if (giftMediator_) giftMediator_->Destroy();
}

// Nothing in this class clears waitingAnimation_ once Show has set it, so a presenter shows by
// itself at most once. A later showing comes through OnBadgeClick.
bool ProgressiveDailyPresenter::NeedToAutoshow() {
  const ProgressiveDailyManager* m = manager_.get();
  return m && m->NeedToShow() && !waitingAnimation_;
}

// Reads the day from the manager at the time of the call, so QueueDialogs calls it only after
// PrepareGift, which may have reset the run.
std::shared_ptr<IBaseDialogMediator> ProgressiveDailyPresenter::GetProgressiveDailyRewardMediator(
    ProgressiveDailyManager& manager) {
  const auto& granter = manager.rewardManager();
  if (manager.DayOfWeek() == 6)
    return std::make_shared<ChestRewardDialogMediator>(
        granter, std::string(ChestRewardDialog::kClassName), std::string(ProgressiveDailyManager::kRewardSource),
        ProgressiveDailyManager::REWARD_CHEST_TYPE, false, std::nullopt, std::nullopt);
  return std::make_shared<RewardDialogMediator<>>(granter, ProgressiveDailyManager::SIMPLE_REWARD_DIALOG,
                                                  std::string(ProgressiveDailyManager::kRewardSource));
}

// Only queues work and returns. The gift is prepared later, in QueueDialogs, once the queue has
// passed the UI wait and the piece has landed.
void ProgressiveDailyPresenter::Show() {
  waitingAnimation_ = true;
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!queue) {
    Platform::Log::Error(kArea, "no main queue: the gift waits for another visit of the map");
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  TimeIntervalCallbackAnimation::Data next;
  next.callback = [this, alive] {
    if (alive.expired()) return;
    // The badge is looked up when the callback runs, as the HUD may have lost it by then. Without
    // one the dialogs are queued directly.
    ProgressiveDailyBadgeContainer* badge = badge_.get();
    if (!badge) {
      QueueDialogs();
      return;
    }
    badge->FlyToDialog([this, alive] {
      if (!alive.expired()) QueueDialogs();
    });
  };
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(next)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

// Once Complete has run, WasShown is true and the tap may start a new round; ForgetShown clears
// that mark first, because Complete returns early while it is set.
void ProgressiveDailyPresenter::OnBadgeClick() {
  // A gift on its way (the piece flying, its dialogs queued or open) is not asked twice.
  if (waitingAnimation_ && !WasShown()) return;
  // The badge shows while a gift is due; a tap on one already gone (it hides a moment later) is none.
  const ProgressiveDailyManager* m = manager_.get();
  if (!m || !m->NeedToShowPuzzle()) return;
  ForgetShown();
  Show();
}

void ProgressiveDailyPresenter::QueueDialogs() {
  ProgressiveDailyManager* m = manager_.get();
  ActionManager* queue = UiServices::mainActionManager.get();
  // Prepared first: a missed day resets the run, and the reward dialog pays the day it leaves.
  const std::optional<ProgressiveDailyGift> gift = m && queue ? m->PrepareGift() : std::nullopt;
  if (!gift) {
    if (ProgressiveDailyBadgeContainer* b = badge_.get()) b->Hide();
    Complete();
    return;
  }
  // The picture is looked up here and not when the presenter is made, so a puzzle loaded in the
  // meantime can be used.
  const PuzzleView view = looks_.puzzleView ? looks_.puzzleView(gift->CurrentWeek) : PuzzleView{};
  giftMediator_ = std::make_shared<ProgressiveDailyMediator>(m->rewardManager(), *gift, view, looks_.shownReward);
  rewardMediator_ = GetProgressiveDailyRewardMediator(*m);
  std::weak_ptr<bool> alive = alive_;
  ShowDialogAnimation::Data puzzle;
  puzzle.mediator = giftMediator_;
  // Captures the badge's handle and not the presenter, so the badge hides even if the presenter
  // has gone by the time the dialog starts.
  puzzle.onStartCallback = [badge = badge_] {
    if (ProgressiveDailyBadgeContainer* b = badge.get()) b->Hide();
  };
  puzzle.debugFrom = ClassName();
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(puzzle)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  ShowDialogAnimation::Data reward;
  reward.mediator = rewardMediator_;
  // The day is copied from the prepared gift, so the sound does not depend on what the manager
  // holds when the dialog opens.
  reward.onStartCallback = [big = gift->DayOfWeek == 6] {
    DialogSounds::Play(big ? SoundKey::ProgressiveDailyRewardBig : SoundKey::ProgressiveDailyReward);
  };
  reward.onDisappearCallback = [this, alive] {
    if (!alive.expired() && !WasShown()) Complete();
  };
  reward.debugFrom = ClassName();
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(reward)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  // A reward dialog that could not be shown ends its step without a disappearance: the presenter
  // completes behind it all the same, so the map's later presenters get their turn.
  TimeIntervalCallbackAnimation::Data after;
  after.callback = [this, alive] {
    if (!alive.expired() && !WasShown()) Complete();
  };
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(after)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

void ProgressiveDailyPresenter::Complete() {
  // Several paths can end here, such as the reward dialog's disappearance and the step queued
  // behind it. This check lets only the first queue the completion action, which also goes out
  // when no gift was due.
  if (WasShown()) return;
  // Told before the presenter queue moves on: the notification ask waits for it.
  if (ActionManager* queue = UiServices::mainActionManager.get())
    queue->AddAction(std::make_shared<FXAction>(std::any(), DAILY_GIFT_PRESENTER_COMPLETED, Priority::MAJOR));
  BasePresenterWithAutoshow::Complete();
}

void ProgressiveDailyPresenter::Destroy() {
  if (giftMediator_) giftMediator_->Destroy();
}

// SetTestDay must come first, because GiftOfCurrentDay reads the run it has set. A null result
// means the day was refused or has no gift, and no dialog is shown.
std::shared_ptr<ProgressiveDailyMediator> ShowTestProgressiveDailyDialog(ProgressiveDailyManager& manager,
                                                                         const ProgressiveDailyLooks& looks, int32_t day) {
  if (!manager.SetTestDay(day)) return nullptr;
  const std::optional<ProgressiveDailyGift> gift = manager.GiftOfCurrentDay(day == 0);
  if (!gift) return nullptr;
  const PuzzleView view = looks.puzzleView ? looks.puzzleView(gift->CurrentWeek) : PuzzleView{};
  auto mediator = std::make_shared<ProgressiveDailyMediator>(manager.rewardManager(), *gift, view, looks.shownReward);
  mediator->ShowDialog();
  return mediator;
}

// ---- the feature ----

ProgressiveDailyMapFeature::ProgressiveDailyMapFeature(RadevoLevelMapHUD* hud, ProgressiveDailyManager* manager,
                                                       ProgressiveDailyLooks looks,
                                                       std::shared_ptr<IStartViewPresenter> downloadPresenter,
                                                       std::function<bool()> coveredByDialog)
    : manager_(Platform::SceneObject::HandleOf(manager)),
      looks_(std::move(looks)),
      downloadPresenter_(std::move(downloadPresenter)) {
  if (!manager) {
    Platform::Log::Warning(kArea, "no daily gift module; the map shows no gift");
    return;
  }
  // Without a HUD there is no badge, yet Presenters still returns a presenter; its empty badge
  // handle makes it go straight to the dialogs.
  if (!hud) return;
  ProgressiveDailyBadgeContainer* badge = ProgressiveDailyBadgeContainer::Build(hud->gameObject());
  badge_ = Platform::SceneObject::HandleOf(badge);
  // Set before Init, because Init may show the badge and start the idle routine, which asks this
  // callback whether to breathe.
  badge->coveredByDialog = std::move(coveredByDialog);
  badge->Init(*manager, looks_);
  if (Platform::Button* button = badge->button.get())
    click_ = button->onClick.Add([this] {
      ProgressiveDailyManager* m = manager_.get();
      if (!m) return;
      // A tap can come before Presenters has been called, so the presenter is made on demand.
      if (!presenter_) presenter_ = std::make_shared<ProgressiveDailyPresenter>(*m, badge_, looks_);
      presenter_->OnBadgeClick();
    });
}

// Runs the cleanup again after an explicit Destroy. That does no harm, since Destroy empties each
// pointer and handle it has used.
ProgressiveDailyMapFeature::~ProgressiveDailyMapFeature() { ProgressiveDailyMapFeature::Destroy(); }

std::vector<std::shared_ptr<IStartViewPresenter>> ProgressiveDailyMapFeature::Presenters() {
  std::vector<std::shared_ptr<IStartViewPresenter>> out;
  ProgressiveDailyManager* manager = manager_.get();
  if (!manager) return out;
  // The download goes ahead of the gift, so its puzzles can be there when the gift's dialog looks
  // up its picture.
  if (downloadPresenter_) out.push_back(downloadPresenter_);
  presenter_ = std::make_shared<ProgressiveDailyPresenter>(*manager, badge_, looks_);
  out.push_back(presenter_);
  return out;
}

// The path must match the object names given in Build; if they differ, the title silently keeps
// its old text.
void ProgressiveDailyMapFeature::OnLanguageChanged() {
  ProgressiveDailyBadgeContainer* badge = badge_.get();
  Platform::SceneObject* title = badge ? badge->gameObject().Find("Content/Title") : nullptr;
  if (auto* label = title ? title->GetComponent<Platform::TextLabel>() : nullptr)
    label->SetText(Corvanta::Core::Utils::LocalizeFormat("progressive_daily_badge", "Gift"));
}

void ProgressiveDailyMapFeature::Destroy() {
  if (downloadPresenter_) downloadPresenter_->Destroy();
  downloadPresenter_.reset();
  // The HUD outlives the visit: the next visit's feature builds its own badge.
  if (ProgressiveDailyBadgeContainer* badge = badge_.get()) {
    // The click handler holds a raw pointer to this feature, so it is removed before the feature
    // can go away.
    if (Platform::Button* button = badge->button.get()) button->onClick.Remove(click_);
    Platform::SceneObject::Destroy(&badge->gameObject());
  }
  if (presenter_) presenter_->Destroy();
  presenter_.reset();
  badge_ = {};
}

}  // namespace Tillbrook::Game
