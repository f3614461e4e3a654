/*
 * Shows a running booster as a badge with a countdown on the map's HUD, and plays its arrival when
 * a bonus is applied. BoosterBadgeManager listens for booster changes and gives the container one
 * running booster; the container builds the badge, which then counts down on the one-second event
 * and removes itself when time is up. For a bonus, GameBoostersPresenter applies the booster,
 * hides the badge and queues a step; BoostersMapFeature turns that step into an animation, whose
 * completion calls back to the presenter.
 */
#include "map/BoosterBadge.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

using Platform::SceneObject;
namespace FT = FrameworkTemplates;

namespace {

// Without a running engine no time passes, so a clip stands still instead of failing.
float Delta() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f; }

// There is no default label, so a compiler that warns about unhandled enum values points out a new
// booster type here.
const char* BoosterName(BoosterType booster) {
  switch (booster) {
    case BoosterType::BoosterTornado: return "Tornado";
    case BoosterType::BoosterWildCards: return "Wild cards";
    case BoosterType::BoosterExtraCards: return "Extra cards";
    case BoosterType::None: break;
  }
  return "";
}

int64_t SecondsLeft(const GameBoosterProfile& profile) { return profile.SecondsLeft(TimeManager::NowInSeconds()); }

}  // namespace

// Negative time is raised to 0, so a late tick cannot show a negative countdown.
std::string BoosterTimeLeftText(int64_t seconds) {
  const auto span = Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(seconds, 0));
  std::string text = Tillbrook::Utils::StringUtils::BoosterTimeFormat(span);
  // Without the duration texts (no localization in place) the plain countdown.
  if (text.empty()) text = Tillbrook::Utils::StringUtils::HhmmssTimeFormat(span);
  return text;
}

// ---- the badge ----

GameBoosterBadgeView* GameBoosterBadgeView::Build(SceneObject& parent) {
  // Both labels start empty; SetData fills them.
  auto root = FT::Ui(&parent, kTemplateName);
  FT::Place(*root, 0, 0, 200, 130);
  auto* plate = FT::Shape(*root, {0.42f, 0.72f, 0.95f, 1}, 26, false);
  plate->SetOutline(4, {0.16f, 0.38f, 0.62f, 1});
  auto* badge = root->AddComponent<GameBoosterBadgeView>();
  auto name = FT::Ui(root.get(), "Name");
  FT::Place(*name, 0, 26, 190, 50);
  auto* nameLabel = FT::Label(*name, "", 30, {0.1f, 0.2f, 0.35f, 1}, true);
  nameLabel->SetRaycastTarget(false);
  badge->nameText = SceneObject::HandleOf(nameLabel);
  auto timer = FT::Ui(root.get(), "Timer");
  FT::Place(*timer, 0, -28, 190, 50);
  auto* timerLabel = FT::Label(*timer, "", 34, {1, 1, 1, 1}, true);
  timerLabel->SetRaycastTarget(false);
  badge->timerText = SceneObject::HandleOf(timerLabel);
  return badge;
}

void GameBoosterBadgeView::SetData(const GameBoostersManager::GameBoosterViewData& data) {
  // Dropping the old tick first keeps a badge that is given data twice from counting on two
  // subscriptions.
  Unsubscribe();
  data_ = data;
  if (Platform::TextLabel* n = nameText.get()) n->SetText(BoosterName(data.Profile.BoosterType));
  UpdateTimer();
  // A booster that has already run out gets no tick: UpdateTimer has just dealt with its end. The
  // callback holds a raw this, so the subscription must not outlive the badge.
  if (SecondsLeft(data_.Profile) > 0) tick_ = TimeManager::SecondPassedEvent().Add([this] { UpdateTimer(); });
}

void GameBoosterBadgeView::Unsubscribe() {
  if (tick_) TimeManager::SecondPassedEvent().Remove(tick_);
  // Zero stands for no subscription, which makes a repeated call do nothing.
  tick_ = 0;
}

// At 1 second left it writes the text and returns; at 0 it writes the zero time, stops the tick
// and starts the removal. Below 0 the text stays as it was.
void GameBoosterBadgeView::UpdateTimer() {
  const int64_t left = SecondsLeft(data_.Profile);
  if (left >= 0)
    if (Platform::TextLabel* t = timerText.get()) t->SetText(BoosterTimeLeftText(left));
  if (left > 0) return;
  Unsubscribe();
  // A visible badge shrinks away first, and one already shrinking is not restarted. An inactive
  // badge is removed at once without a clip.
  if (gameObject().activeInHierarchy() && clip_ != DISAPPEAR)
    Play(DISAPPEAR, kDisappearSeconds);
  else if (!gameObject().activeInHierarchy()) {
    // From here on the container's Badge() no longer returns this badge, even if its handle still
    // resolves.
    gone_ = true;
    SceneObject::Destroy(&gameObject());
  }
}

void GameBoosterBadgeView::PlayAppear(std::function<void()> done) {
  if (!gameObject().activeInHierarchy()) {
    // A hidden badge has nothing to play, so the caller is told at once and does not wait for a
    // clip.
    if (done) done();
    return;
  }
  appeared_ = std::move(done);
  // Set here because the badge would otherwise stand at full size until the first Update.
  transform().SetLocalScale({0, 0, 1});
  Play(APPEAR, kAppearSeconds);
}

void GameBoosterBadgeView::Play(const char* clip, float seconds) {
  clip_ = clip;
  clipTime_ = 0;
  clipLength_ = seconds;
}

void GameBoosterBadgeView::Update() {
  if (clip_.empty()) return;
  clipTime_ += Delta();
  // Progress runs from 0 to 1, and a clip without length ends on its first update. A quarter of
  // the way through, the scale is 0.25 when appearing and 0.75 when disappearing.
  const float t = clipLength_ > 0 ? std::min(1.0f, clipTime_ / clipLength_) : 1.0f;
  const float s = clip_ == APPEAR ? t : 1.0f - t;
  transform().SetLocalScale({s, s, 1});
  if (t < 1.0f) return;
  // The name is copied and clip_ cleared before the end is handled, so a clip started by the
  // callback below is not wiped out.
  const std::string clip = clip_;
  clip_.clear();
  if (clip == DISAPPEAR) {
    gone_ = true;
    SceneObject::Destroy(&gameObject());
    return;
  }
  transform().SetLocalScale({1, 1, 1});
  // Moved out before the call, so the callback can store a new one through PlayAppear without
  // replacing the function that is running.
  if (auto done = std::move(appeared_)) done();
}

// ---- the HUD's place ----

GameBoosterBadgeView* ActiveBoosterContainer::Badge() const {
  GameBoosterBadgeView* b = badge_.get();
  return b && !b->Gone() ? b : nullptr;
}

void ActiveBoosterContainer::Init(const GameBoostersManager::GameBoosterViewData& data) {
  if (data.Profile.BoosterType == shown_ && Badge()) return;
  // Reached when the booster changes or its badge is gone; an old badge still shrinking is cleared
  // away with the other children.
  gameObject().DestroyChildren();
  shown_ = data.Profile.BoosterType;
  GameBoosterBadgeView* badge = GameBoosterBadgeView::Build(gameObject());
  badge->SetData(data);
  badge_ = SceneObject::HandleOf(badge);
}

// ---- its manager ----

BoosterBadgeManager::BoosterBadgeManager(GameBoostersManager* boosters) : boosters_(SceneObject::HandleOf(boosters)) {}

// The event callbacks hold a raw this, so they must be removed before the manager goes.
BoosterBadgeManager::~BoosterBadgeManager() { Unsubscribe(); }

void BoosterBadgeManager::Unsubscribe() {
  // If the boosters manager is gone there is nothing to remove from, and only the ids are reset.
  if (GameBoostersManager* b = boosters_.get()) {
    if (added_) b->OnBoosterAdded.Remove(added_);
    if (inUse_) b->BoostersInUseChangeEvent.Remove(inUse_);
  }
  added_ = inUse_ = 0;
}

void BoosterBadgeManager::Init(ActiveBoosterContainer* container) {
  Unsubscribe();
  container_ = SceneObject::HandleOf(container);
  if (GameBoostersManager* b = boosters_.get()) {
    added_ = b->OnBoosterAdded.Add([this](const GameBoosterProfile&) { Refresh(); });
    inUse_ = b->BoostersInUseChangeEvent.Add([this] { Refresh(); });
  }
  // Boosters already running get their badge now instead of waiting for the next event.
  Refresh();
}

void BoosterBadgeManager::Refresh() {
  ActiveBoosterContainer* container = container_.get();
  GameBoostersManager* boosters = boosters_.get();
  if (!container || !boosters) return;
  std::vector<GameBoostersManager::GameBoosterViewData> running;
  for (auto& d : boosters->GetBoosterViewData())
    if (d.Profile.BoosterType != BoosterType::None && SecondsLeft(d.Profile) > 0) running.push_back(std::move(d));
  // With nothing running the container is left alone: a badge still up plays its own
  // disappearance.
  if (running.empty()) return;
  // The smallest InfiniteTimestamp comes first: of 500 and 300, the booster with 300 is shown.
  // Equal ones keep the order the boosters manager gave them.
  std::stable_sort(running.begin(), running.end(),
                   [](const auto& a, const auto& b) { return a.Profile.InfiniteTimestamp < b.Profile.InfiniteTimestamp; });
  container->Init(running.front());
}

// ---- the bonus's arrival ----

BonusBoosterApplyingAnimation::BonusBoosterApplyingAnimation(Data data, Platform::Handle<ActiveBoosterContainer> container)
    : data_(std::move(data)), container_(std::move(container)) {}

void BonusBoosterApplyingAnimation::OnInitialStart() {
  ActiveBoosterContainer* container = container_.get();
  GameBoosterBadgeView* badge = container ? container->Badge() : nullptr;
  if (!badge) {
    // Without a badge the step ends straight away, so the queue is not held by it.
    Complete();
    return;
  }
  // Undoes the hiding done in GameBoostersPresenter::Show. It must come before PlayAppear, which
  // skips the clip on an inactive badge.
  badge->gameObject().SetActive(true);
  // Weak, so the badge's stored callback neither keeps this animation alive nor reaches it once it
  // is gone.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  badge->PlayAppear([weak] {
    if (auto me = std::static_pointer_cast<BonusBoosterApplyingAnimation>(weak.lock())) me->Complete();
  });
}

// The callback runs before OnCompleted, so the presenter hears of the end before the step is
// reported as completed.
void BonusBoosterApplyingAnimation::Complete() {
  if (completed) return;
  if (auto done = std::move(data_.CallbackComplete)) done();
  OnCompleted();
}

// ---- the presenter ----

GameBoostersPresenter::GameBoostersPresenter(GameBoostersManager* boosters, Platform::Handle<ActiveBoosterContainer> container)
    : boosters_(SceneObject::HandleOf(boosters)), container_(std::move(container)) {}

bool GameBoostersPresenter::NeedToAutoshow() {
  const GameBoostersManager* b = boosters_.get();
  return !shown_ && b && b->NeedToShowPendingProlongSessionReward();
}

void GameBoostersPresenter::Show() {
  // Set before the checks, so a presenter that had no queue does not ask to be shown again.
  shown_ = true;
  ActionManager* queue = UiServices::mainActionManager.get();
  GameBoostersManager* boosters = boosters_.get();
  if (!queue || !boosters) {
    Complete();
    return;
  }
  // Queued ahead of the booster's step as MAJOR, so the badge does not appear before the interface
  // is there.
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  BonusBoosterApplyingAnimation::Data data;
  // Applied before the badge is looked up: if this raises the manager's events, the badge found
  // below is the one Refresh has just put up.
  data.Booster = boosters->ApplyPendingProlongSessionBooster();
  // The badge waits hidden for its step, which makes it appear.
  if (ActiveBoosterContainer* c = container_.get())
    if (GameBoosterBadgeView* badge = c->Badge()) badge->gameObject().SetActive(false);
  std::weak_ptr<bool> alive = alive_;  // the step may outlive the presenter
  data.CallbackComplete = [this, alive] {
    if (!alive.expired()) Complete();
  };
  queue->AddAction(
      std::make_shared<FXAction>(std::any(std::move(data)), MapActionTypes::SHOW_BONUS_BOOSTER_APPLYING, Priority::MAJOR));
}

// ---- on the map ----

BoostersMapFeature::BoostersMapFeature(RadevoLevelMapHUD& hud, GameBoostersManager* boosters)
    : boosters_(SceneObject::HandleOf(boosters)), container_(hud.activeBoosterContainer) {
  badges_ = std::make_unique<BoosterBadgeManager>(boosters);
  // Init also refreshes, so a badge for a running booster exists before the presenter is made.
  badges_->Init(container_.get());
  presenter_ = std::make_shared<GameBoostersPresenter>(boosters, container_);
  presenter_->SetCanAutoshow(true);
}

std::vector<std::shared_ptr<IStartViewPresenter>> BoostersMapFeature::Presenters() { return {presenter_}; }

AnimationPtr BoostersMapFeature::CreateAnimation(const BaseAction::ActionPtr& action) {
  if (!action || action->type != MapActionTypes::SHOW_BONUS_BOOSTER_APPLYING) return nullptr;
  // An action without this data still gets its animation, with default data. The data is copied,
  // so moving the callback out in Complete leaves the action's own copy intact.
  const auto* data = action->DataAs<BonusBoosterApplyingAnimation::Data>();
  return std::make_shared<BonusBoosterApplyingAnimation>(data ? *data : BonusBoosterApplyingAnimation::Data{}, container_);
}

void BoostersMapFeature::Destroy() {
  // Destroying the manager removes its event subscriptions. The presenter is only told to stop,
  // since others may share it.
  badges_.reset();
  if (presenter_) presenter_->Destroy();
}

}  // namespace Tillbrook::Game
