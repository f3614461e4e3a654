/*
 * Builds the jar's badge from shapes and text, runs its short scale clips, ties it to a slot on
 * the map and flies a coin towards it. The slot's Init hands the base a small adapter over the
 * manager, and InitBadge later copies the manager's coins and limit into the badge. Badge clips
 * are advanced by Update, one at a time, and what follows a clip (a callback or the full state)
 * happens only when it runs out. The flight is a separate animation, created by action name, that
 * reports the coin's arrival through its data's onCollision.
 */
#include "economy/market/PiggyBadge.h"

#include <algorithm>
#include <cmath>

#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "economy/piggybank/PiggyBankManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/AnimatedCounter.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {
namespace {

namespace FT = FrameworkTemplates;
using Platform::SceneObject;

// The jar's own word for its full state, shared with its dialog.
constexpr const char* kFullKey = "piggy_bank_full";

// With no engine running the step is 0, so clips and flights stand still instead of failing.
float Delta() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f; }

// Registered during static initialization under the action's name. An action without data still
// yields an animation, built from a default Data, and never a null pointer.
const FXAnimationCreatorRegistrar kFlight(PiggyBankFlight::FLYING_PIGGY_BANK_COINS, [](const BaseAction::ActionPtr& action) {
  const auto* data = action ? action->DataAs<PiggyBankFlight::Data>() : nullptr;
  return std::make_shared<PiggyBankCoinsFlightAnimation>(data ? *data : PiggyBankFlight::Data{}, false);
});
// Same flight and same data type; the true flag adds the bounce after the coin's arrival.
const FXAnimationCreatorRegistrar kRebound(PiggyBankFlight::FLYING_REBOUND_PIGGY_BANK_COINS,
                                           [](const BaseAction::ActionPtr& action) {
                                             const auto* data = action ? action->DataAs<PiggyBankFlight::Data>() : nullptr;
                                             return std::make_shared<PiggyBankCoinsFlightAnimation>(
                                                 data ? *data : PiggyBankFlight::Data{}, true);
                                           });

}  // namespace

// ---- badge ----

void PiggyBadge::Init(int32_t coins, int32_t total) {
  // Parts are reached through handles and tested one by one, so a badge lacking a counter or a bar
  // still updates the rest.
  if (BadgeCounterAnimation* c = counter.get()) c->SetValue(coins);
  // The cast keeps the division from being an integer one: 150 of 200 coins gives 0.75, not 0. A
  // total of zero or less gives an empty bar, and the next line then never calls the jar full.
  if (ProgressBar* bar = progressBar.get()) bar->SetNewValue(total > 0 ? static_cast<float>(coins) / total : 0.0f);
  SetState(total > 0 && coins >= total);
}

void PiggyBadge::SetState(bool full) {
  if (SceneObject* f = fullState.get()) f->SetActive(full);
  if (SceneObject* r = regularState.get()) r->SetActive(!full);
}

// The full object's own active flag is the only record of the state; a badge without that object
// is never full.
bool PiggyBadge::IsFull() const {
  const SceneObject* f = fullState.get();
  return f && f->activeSelf();
}

// Replaces whatever clip is running without its closing step: an introduction cut off this way
// does not call its callback.
void PiggyBadge::Play(const char* clip, float seconds) {
  clip_ = clip;
  clipTime_ = 0;
  clipLength_ = seconds;
}

void PiggyBadge::Introduce(std::function<void()> callback) {
  introduced_ = std::move(callback);
  // Shrunk to nothing at once, so the badge is not seen at full size in the frame before the first
  // Update.
  transform().SetLocalScale({0, 0, 1});
  Play(INTRODUCE, kIntroduceSeconds);
}

// The counter is first set back to lastValue so that it counts up from there. With 180, 200 and a
// total of 200 it runs from 180 to 200, the bar gets 1.0, and the full state waits for the clip's
// end in Update.
void PiggyBadge::Deposit(int32_t lastValue, int32_t newValue, int32_t total) {
  if (BadgeCounterAnimation* c = counter.get()) {
    c->SetValue(lastValue);
    c->countSeconds = kDepositSeconds;
    c->UpdateValueAnimation(newValue);
  }
  if (ProgressBar* bar = progressBar.get()) bar->SetCurrentValue(total > 0 ? static_cast<float>(newValue) / total : 0.0f);
  fullAfterDeposit_ = total > 0 && newValue >= total;
  Play(DEPOSIT, kDepositSeconds);
}

void PiggyBadge::WrongDeposit() { Play(WRONG_DEPOSIT, kWrongDepositSeconds); }

void PiggyBadge::Update() {
  if (clip_.empty()) return;
  clipTime_ += Delta();
  // Progress from 0 to 1, held at 1 when a long frame overshoots. A clip of zero length ends on
  // its first Update.
  const float t = clipLength_ > 0 ? std::min(1.0f, clipTime_ / clipLength_) : 1.0f;
  // A copy, because clip_ is cleared before the closing steps below; these may start another clip,
  // which clearing afterwards would wipe out.
  const std::string clip = clip_;
  if (clip == INTRODUCE) {
    transform().SetLocalScale({t, t, 1});
  } else if (clip == DEPOSIT) {
    // Half a sine wave: scale 1 at the start, 1.15 at the middle, back to 1 at the end.
    const float s = 1.0f + 0.15f * std::sin(t * 3.14159265f);
    transform().SetLocalScale({s, s, 1});
  } else if (clip == WRONG_DEPOSIT) {
    // Three half waves on the width alone: about 0.9 at a sixth of the clip, 1.1 at the middle,
    // 0.9 at five sixths, then 1 again.
    const float s = 1.0f - 0.1f * std::sin(t * 3.14159265f * 3);
    transform().SetLocalScale({s, 1, 1});
  }
  if (t < 1.0f) return;
  transform().SetLocalScale({1, 1, 1});
  clip_.clear();
  if (clip == INTRODUCE) {
    // Moved out before the call, so it runs once and may itself begin a new introduction.
    if (auto done = std::move(introduced_)) done();
  } else if (clip == DEPOSIT && fullAfterDeposit_) {
    // A deposit that filled the jar ends in the full state.
    fullAfterDeposit_ = false;
    SetState(true);
    Play(CHANGE_STATE_TO_FULL, kChangeStateSeconds);
  }
}

std::shared_ptr<SceneObject> PiggyBadge::Build(SceneObject* parent, const TextBinder& bindText) {
  auto root = FT::Ui(parent, kTemplateName);
  FT::Place(*root, 0, 0, 120, 120);
  auto* jar = FT::Shape(*root, {0.95f, 0.6f, 0.7f, 1}, 60);
  jar->SetOutline(4, {0.7f, 0.3f, 0.4f, 1});
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<PiggyBadge>();
  // The slot answers the tap (its lock and double-tap guard).
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    // The button holds a handle, not a pointer, and the slot is looked up at the moment of the
    // tap; with no slot above the badge the tap does nothing.
    PiggyBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<PiggyBadgeContainer>()) slot->OnClick();
  });
  auto value = FT::Ui(root.get(), "Value");
  FT::Place(*value, 0, 12, 120, 50);
  auto* valueLabel = FT::Label(*value, "0", 30, {0.35f, 0.1f, 0.2f, 1});
  valueLabel->SetRaycastTarget(false);
  auto* count = value->AddComponent<BadgeCounterAnimation>();
  count->labelUI = SceneObject::HandleOf(valueLabel);
  badge->counter = SceneObject::HandleOf(count);
  auto barBack = FT::Ui(root.get(), "Bar");
  FT::Place(*barBack, 0, -30, 96, 18);
  FT::Shape(*barBack, {0.4f, 0.2f, 0.25f, 1}, 9, false);
  auto fill = FT::Ui(barBack.get(), "Fill");
  FT::Stretch(*fill, 2, 2, 2, 2);
  auto* fillImage = FT::Shape(*fill, {0.98f, 0.78f, 0.18f, 1}, 7, false);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  auto* bar = barBack->AddComponent<ProgressBar>();
  bar->fill = SceneObject::HandleOf(fillImage);
  badge->progressBar = SceneObject::HandleOf(bar);
  auto full = FT::Ui(root.get(), "Full");
  FT::Place(*full, 0, 48, 110, 34);
  FT::Shape(*full, {0.85f, 0.33f, 0.31f, 1}, 10, false);
  auto fullText = FT::Ui(full.get(), "Label");
  FT::Stretch(*fullText);
  auto* fullLabel = FT::Label(*fullText, Corvanta::Core::Utils::LocalizeFormat(kFullKey, "Full!"), 24, {1, 1, 1, 1}, true);
  // The texts and the bar's shapes take no taps, which leaves them to the jar's button beneath.
  fullLabel->SetRaycastTarget(false);
  fullLabel->SetShrinkToFit(true);
  // The binder is optional; without it the label keeps the text localized just above.
  if (bindText) bindText(*fullLabel, kFullKey);
  // Full and Regular share the same place over the jar, so a new badge starts with one of them
  // hidden, and SetState keeps them opposite.
  full->SetActive(false);
  badge->fullState = full->handle();
  auto regular = FT::Ui(root.get(), "Regular");
  FT::Place(*regular, 0, 48, 60, 12);
  FT::Shape(*regular, {0.7f, 0.3f, 0.4f, 1}, 6, false);
  badge->regularState = regular->handle();
  return root;
}

// ---- slot ----

// What the slot's base asks of a feature, answered by the jar.
class PiggyBadgeContainer::Feature : public IMetaGameEventManager {
 public:
  explicit Feature(PiggyBankManager* manager) : manager_(SceneObject::HandleOf(manager)) {
    if (manager)
      started_ = manager->OnStartedNewMetaGameEvent.Subscribe([this](const std::string& n) { OnStartedNewMetaGameEvent(n); });
  }
  std::string GetBadgeName() const override {
    const PiggyBankManager* m = manager_.get();
    // Falls back to the built-in template when the manager is gone or its config names no badge.
    return m && !m->Config().badgeName.empty() ? m->Config().badgeName : PiggyBadge::kTemplateName;
  }
  // The jar reports no remaining time.
  int64_t GetCurrentMetaGameEventTimer() override { return 0; }
  bool IsCurrentMetaGameEventActive() const override {
    const PiggyBankManager* m = manager_.get();
    const auto model = m ? m->model() : nullptr;
    // Unlocking alone is not enough: until the jar has been introduced the slot's base is told
    // that nothing is active.
    return model && model->unlocked && model->featureIsIntroduced;
  }

 private:
  Platform::Handle<PiggyBankManager> manager_;
  Platform::Subscription started_;
};

PiggyBadgeContainer::PiggyBadgeContainer() = default;
PiggyBadgeContainer::~PiggyBadgeContainer() = default;

void PiggyBadgeContainer::Init(PiggyBankManager* manager, MetaGameEventBadgeFactory* badgeFactory) {
  manager_ = SceneObject::HandleOf(manager);
  feature_ = std::make_unique<Feature>(manager);
  // The base receives a raw pointer to the adapter, so feature_ must outlive the base's use of it.
  BaseBadgeContainer::Init(badgeFactory, nullptr, feature_.get());
  const auto model = manager ? manager->model() : nullptr;
  if (!model || !model->unlocked || !manager->IsAvailable()) return;
  // A jar never shown waits for the map's deposit to start its badge (and introduce it).
  if (model->featureIsIntroduced || !model->featureWidgetIsRestarted) OnStartedMetaGameEvent(std::string());
}

bool PiggyBadgeContainer::NeedToShowBadgeAppear() const {
  const PiggyBankManager* m = manager_.get();
  return m && m->IsFeatureWidgetRestarted();
}

void PiggyBadgeContainer::Show() {
  // Does nothing while the slot holds no badge of this type.
  if (piggyBadge()) InitBadge();
}

void PiggyBadgeContainer::InitBadge() {
  PiggyBadge* badge = piggyBadge();
  PiggyBankManager* m = manager_.get();
  if (!badge || !m) return;
  // The slot's content is off while the slot is empty.
  if (Platform::SceneObject* content = content_.get()) content->SetActive(true);
  // Values go in before the introduction, so the badge already shows the right coins as it grows.
  badge->Init(m->GetAcceptedCoins(), m->GetCurrentValues().maxCoinAmount);
  if (m->IsFeatureWidgetRestarted())
    badge->Introduce([h = manager_] {
      // The flag is cleared only once the clip has finished; an introduction that is interrupted
      // leaves it set, and the next InitBadge plays it again.
      if (PiggyBankManager* p = h.get()) p->SetFeatureWidgetRestartedFalse();
    });
}

void PiggyBadgeContainer::OnClick() {
  if (!Locked()) DispatchOnClickEvent(std::string());
}

void PiggyBadgeContainer::Destroy() {
  // The base goes first, since it was given the pointer to the adapter that the next line frees.
  BaseBadgeContainer::Destroy();
  feature_.reset();
  manager_ = {};
}

// ---- the coins' flight ----

PiggyBankCoinsFlightAnimation::PiggyBankCoinsFlightAnimation(PiggyBankFlight::Data data, bool rebound)
    : data_(std::move(data)), rebound_(rebound) {}

PiggyBankCoinsFlightAnimation::~PiggyBankCoinsFlightAnimation() {
  if (SceneObject* c = coin_.get()) SceneObject::Destroy(c);
}

namespace {
// Moves its object from one point to another in game time, then reports once.
class CoinFlight : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Vector3 from{}, to{};
  float seconds = 0.6f, reboundSeconds = 0;
  std::function<void()> onArrive, onDone;
  std::string ClassName() const override { return "PiggyBankCoinFlight"; }

 protected:
  void Update() override {
    time_ += Delta();
    if (!arrived_) {
      const float t = seconds > 0 ? std::min(1.0f, time_ / seconds) : 1.0f;
      gameObject().transform().SetPosition(from + (to - from) * t);
      if (t < 1.0f) return;
      arrived_ = true;
      // The bounce is timed from the arrival, so its first step, in this same frame, has t = 0 and
      // leaves the coin on the target.
      time_ = 0;
      if (auto a = std::move(onArrive)) a();
      if (reboundSeconds <= 0) {
        if (auto d = std::move(onDone)) d();
        return;
      }
    }
    // The bounce: back half-way while it fades.
    const float t = std::min(1.0f, time_ / reboundSeconds);
    // For a flight from x = 0 to x = 100 the coin is at 75 half-way through the bounce and at 50
    // at its end, where its alpha reaches 0.
    gameObject().transform().SetPosition(to + (from - to) * (0.5f * t));
    if (auto* image = gameObject().GetComponent<Platform::Image>()) image->SetColor({0.98f, 0.78f, 0.18f, 1 - t});
    if (t < 1.0f) return;
    if (auto d = std::move(onDone)) d();
  }

 private:
  float time_ = 0;
  bool arrived_ = false;
};
}  // namespace

void PiggyBankCoinsFlightAnimation::OnInitialStart() {
  SceneObject* from = data_.from.get();
  SceneObject* to = data_.target ? data_.target() : nullptr;
  // The parent is needed as well, because the coin is created beside the source object.
  if (!from || !to || !from->parent()) {
    // Nothing to fly between: the coins are in the jar all the same.
    Arrive();
    OnCompleted();
    return;
  }
  auto coin = FT::Ui(from->parent(), "PiggyBankCoin");
  FT::Place(*coin, 0, 0, 60, 60);
  auto* image = FT::Shape(*coin, {0.98f, 0.78f, 0.18f, 1}, 30, false);
  image->SetOutline(4, {0.7f, 0.48f, 0.08f, 1});
  coin_ = coin->handle();
  auto* flight = coin->AddComponent<CoinFlight>();
  flight->from = from->transform().position();
  // Both ends are read once, at the start; a target that moves during the flight is not followed.
  flight->to = to->transform().position();
  flight->seconds = kFlightSeconds;
  flight->reboundSeconds = rebound_ ? kReboundSeconds : 0;
  coin->transform().SetPosition(flight->from);
  // The coin's callbacks hold a bare this, so they share this flag with the animation; DoDestroy
  // turns it false and later calls do nothing.
  auto alive = std::make_shared<bool>(true);
  alive_ = alive;
  flight->onArrive = [this, alive] {
    if (*alive) Arrive();
  };
  flight->onDone = [this, alive] {
    if (!*alive) return;
    if (SceneObject* c = coin_.get()) c->SetActive(false);
    OnCompleted();
  };
}

void PiggyBankCoinsFlightAnimation::Arrive() {
  if (arrived_) return;
  // Set before the callback, so the coins are reported once even if onCollision leads back here
  // through DoDestroy.
  arrived_ = true;
  if (auto collision = data_.onCollision) collision();
}

void PiggyBankCoinsFlightAnimation::DoDestroy() {
  // Silences the coin's callbacks first, so none can reach the animation while it is being taken
  // down.
  if (alive_) *alive_ = false;
  // A flight cut short still puts its coins into the jar.
  Arrive();
  if (SceneObject* c = coin_.get()) SceneObject::Destroy(c);
  coin_ = {};
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game

// The two registrars act only through their static constructors and nothing calls them by name, so
// both flights exist only if this unit is linked into the program.
TB_KEEP_UNIT(PiggyBankCoinsFlight)
