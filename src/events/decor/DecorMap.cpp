/*
 * Shows the garden event on the map and ties it to the event's manager. Static registrations at
 * the end declare the badge slot and build the event's presenters; the slot draws pips, sign and
 * animation from the manager's badge state. Once the welcome has been shown and completed, a flag
 * in the manager lets the end-of-guide presenter queue the earn-points action. The map feature
 * turns that action into a hint on the first play button, and a tap on a play button closes it.
 * The manager and the scene objects are held here as weak pointers and handles, so they are tested
 * before use.
 */
#include "events/decor/DecorMap.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/Constants.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "data/ProfileSubRecords.h"
#include "events/decor/DecorDialogs.h"
#include "events/decor/DecorManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::SceneObject;
constexpr Platform::Color kDecorMapInk{0.16f, 0.30f, 0.12f, 1};
constexpr const char* kDecorMapArea = "Decor::";
}  // namespace

void OpenDecorScene() {
  ScreenManager* screens = UiServices::screenManager.get();
  if (!screens) {
    Platform::Log::Error(kDecorMapArea, "no screen module to open the garden");
    return;
  }
  // The additive mode loads the garden beside the map instead of replacing it.
  screens->SwitchActiveScene(Constants::Scenes::DecorScene, false, Platform::LoadSceneMode::Additive,
                             ScreenManager::SceneCoverType::TUTOR);
}

// --- the badge ---

std::shared_ptr<SceneObject> DecorBadge::Build(SceneObject* parent) {
  // The tree is put together in one pass: the button and the badge component sit on the root, the
  // drawn parts below it. The badge keeps handles to the parts that change later (pips, time,
  // sign).
  auto root = FT::Ui(parent, kTemplate);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<DecorBadge>();
  // The click holds a handle, not the raw pointer, so a tap after the badge is gone does nothing.
  // The slot is looked up among the parents at the time of the tap, since the badge is built
  // without knowing its slot.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    DecorBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<DecorBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  FT::Shape(*content, {0.88f, 0.97f, 0.82f, 1}, 24)->SetOutline(4, {0.26f, 0.52f, 0.22f, 1});
  // A flower: petals round a yellow heart.
  auto flower = FT::Ui(content.get(), "Flower");
  FT::Place(*flower, 0, 32, 40, 40);
  FT::Shape(*flower, {0.92f, 0.40f, 0.55f, 1}, 20, false);
  auto heart = FT::Ui(flower.get(), "Heart");
  FT::Place(*heart, 0, 0, 16, 16);
  FT::Shape(*heart, {0.98f, 0.82f, 0.20f, 1}, 8, false);
  auto title = FT::Ui(content.get(), "Title");
  FT::Place(*title, 0, -2, 116, 28);
  auto* titleLabel = FT::Label(*title, LocalizeFormat("decor_badge_title", "Garden"), 22, kDecorMapInk, true);
  titleLabel->SetRaycastTarget(false);
  // Three pips: the wins counted towards the next award.
  for (int i = 0; i < 3; ++i) {
    // Pips are centred on the badge 24 units apart: i = 0, 1, 2 gives x = -24, 0, 24. The push
    // order matters, because SetCounters lights them by index.
    auto pip = FT::Ui(content.get(), "Pip" + std::to_string(i));
    FT::Place(*pip, -24 + i * 24.0f, -25, 16, 16);
    FT::Shape(*pip, {0.98f, 0.70f, 0.10f, 1}, 8, false);
    badge->_levelCounters.push_back(pip->handle());
    pip->SetActive(false);
  }
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -46, 116, 22);
  auto* timeLabel = FT::Label(*time, "", 18, {0.30f, 0.35f, 0.30f, 1});
  timeLabel->SetRaycastTarget(false);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  // The sign hangs on the root, not on Content, so hiding Content alone would leave it as it is.
  // It starts hidden until AppearSignSilent decides.
  auto sign = FT::Ui(root.get(), "Sign");
  FT::Place(*sign, 48, 48, 36, 36);
  FT::Shape(*sign, {0.90f, 0.18f, 0.15f, 1}, 18, false);
  auto* mark = FT::Label(*sign, "!", 26, {1, 1, 1, 1}, true);
  mark->SetRaycastTarget(false);
  badge->_sign = sign->handle();
  sign->SetActive(false);
  return root;
}

void DecorBadge::Show() { gameObject().SetActive(true); }
void DecorBadge::Hide() { gameObject().SetActive(false); }

// With n = 2, pips 0 and 1 are lit and pip 2 is dark. Zero or less darkens the whole row, 3 or
// more lights it, and a pip that no longer exists is skipped.
void DecorBadge::SetCounters(int32_t n) {
  for (size_t i = 0; i < _levelCounters.size(); ++i)
    if (SceneObject* pip = _levelCounters[i].get()) pip->SetActive(static_cast<int32_t>(i) < n);
}

int32_t DecorBadge::countersLit() const {
  int32_t n = 0;
  for (const auto& h : _levelCounters)
    if (const SceneObject* pip = h.get(); pip && pip->activeSelf()) ++n;
  return n;
}

// Records the animation's name in played_, in the order of the calls; None has no animation and
// leaves no entry.
void DecorBadge::PlayStateAnimation(BadgeStates state) {
  if (state == BadgeStates::None) return;
  played_.push_back("Badge" + BadgeStateName(state));
}

// True while the run's welcome is still due; false once the manager is gone.
bool DecorBadge::IsSignActive() const {
  const auto m = manager.lock();
  return m && m->NeedToShowStartingFlow();
}

// A due welcome wins over the argument: passing false hides the sign only when IsSignActive is
// false too.
void DecorBadge::AppearSignSilent(bool isAppear) {
  if (SceneObject* s = _sign.get()) s->SetActive(isAppear || IsSignActive());
}

bool DecorBadge::signShown() const {
  const SceneObject* s = _sign.get();
  return s && s->activeSelf();
}

// Works out the affordable case afresh, for changes after InitBadge. A completed run is ruled out
// first, so a leftover balance does not light the sign.
void DecorBadge::UpdateSign() {
  const auto m = manager.lock();
  AppearSignSilent(m && m->Upgrades() && !m->Upgrades()->IsEventCompleted() && m->Upgrades()->IsEnoughCurrencyForUpgrade());
}

// --- the slot ---

void DecorBadgeContainer::Init(const std::shared_ptr<DecorManager>& manager, TimeManager* timeManager) {
  // Set before the base Init, because InitBadge reads manager_ and would leave the badge unfilled
  // if it ran while this was still empty.
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // The template is registered under the name the manager gives, and only once, so Init can be
  // called again. Without a manager the name is empty and nothing is registered.
  if (!name.empty() && !badges_.Has(name)) badges_.Register(name, [](SceneObject* parent) { return DecorBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

DecorBadge* DecorBadgeContainer::decorBadge() const { return dynamic_cast<DecorBadge*>(Badge()); }

// Brings a newly made badge in line with the manager. Without a decor badge or a live manager it
// stops after the base step.
void DecorBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  DecorBadge* badge = decorBadge();
  const auto m = manager_.lock();
  if (!badge || !m) return;
  badge->manager = manager_;
  const bool affordable = m->Upgrades() && m->Upgrades()->IsEnoughCurrencyForUpgrade();
  // Read once into a local: reading has a side effect, as a stored Lose is handed out a single
  // time and then becomes None.
  const BadgeStates state = m->GetBadgeState();
  switch (state) {
    case BadgeStates::Completed:
      badge->SetCounters(3);
      badge->PlayStateAnimation(BadgeStates::AppearSilent);
      // No upgrade is left to buy, so affordability is not passed on here.
      badge->AppearSignSilent(false);
      break;
    case BadgeStates::Win:
      // The award plays once; the badge shows the new count from none afterwards.
      badge->SetCounters(3);
      badge->PlayStateAnimation(BadgeStates::Win);
      // Without this reset the next InitBadge would play the award again; after it, that call
      // finds None and shows no lit pips.
      m->ResetBadgeState();
      badge->AppearSignSilent(affordable);
      break;
    default:
      // The enum's values double as the pip count: One lights 1 and Two lights 2, while Lose (-1)
      // is raised to 0.
      badge->SetCounters(std::max(0, static_cast<int32_t>(state)));
      badge->AppearSignSilent(affordable);
      badge->PlayStateAnimation(BadgeStates::AppearSilent);
      break;
  }
}

// --- the flows ---

DecorStartingPresenter::DecorStartingPresenter(std::shared_ptr<DecorManager> manager, BaseBadgeContainer* badgeContainer,
                                               std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(
          manager, badgeContainer,
          [weak = std::weak_ptr<DecorManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            // The dialog gets the weak pointer, so the stored factory does not keep the manager
            // alive.
            return std::make_shared<DecorWelcomeDialogMediator>(weak, true, [] { OpenDecorScene(); });
          },
          std::move(progress)),
      decor_(manager) {}

void DecorStartingPresenter::Show() {
  // Set before the base call, so that a Complete made from within it still counts as shown.
  shown_ = true;
  BaseEventStartingPresenter::Show();
}

void DecorStartingPresenter::Complete() {
  // The flag is read and cleared in one step: a Complete with no Show before it does not mark the
  // guide's first part, and a repeated Complete does not mark it twice.
  if (std::exchange(shown_, false))
    if (const auto m = decor_.lock()) m->ShownFtueFirstPart();
  BaseEventStartingPresenter::Complete();
}

DecorProgressPresenter::DecorProgressPresenter(std::shared_ptr<DecorManager> manager, BaseBadgeContainer* badgeContainer)
    : BaseEventProgressPresenter(manager, badgeContainer, nullptr), decor_(manager) {}

// Completes in both cases, so a run that ended before the tap was handled opens nothing but does
// not leave the flow waiting.
void DecorProgressPresenter::Show() {
  const auto m = decor_.lock();
  if (m && m->IsCurrentMetaGameEventActive()) {
    OpenDecorScene();
    m->LearnKnowledge(Knowledge::DECOR_OPEN);
  }
  Complete();
}

// --- the end of the guide: the earn-points hint ---

DecorEarnPointsHint* DecorEarnPointsHint::Build(SceneObject& parent) {
  // The hint is a child of the object it is given, so its place is relative to that object: 130
  // units above it when that is a play button.
  auto root = FT::Ui(&parent, kTemplate);
  // Above the play button, clear of the badges' column.
  FT::Place(*root, 0, 130, 420, 96);
  FT::Shape(*root, {1, 0.98f, 0.88f, 1}, 22, false)->SetOutline(4, {0.26f, 0.52f, 0.22f, 1});
  auto text = FT::Ui(root.get(), "Text");
  FT::Stretch(*text, 16, 8, 16, 8);
  FT::Label(*text, LocalizeFormat("decor_earn_points_hint", "Win three levels in a row to earn garden points!"), 20, kDecorMapInk,
            true)
      ->SetRaycastTarget(false);
  return root->AddComponent<DecorEarnPointsHint>();
}

// A negative destroyIn_ means no countdown is running. Appearing cancels a countdown already
// begun, so a hint on its way out can be kept; a repeated disappear does not start the second
// over.
void DecorEarnPointsHint::ShowAnimation(bool isAppear) {
  played_ = isAppear ? APPEAR : DISAPPEAR;
  if (isAppear) {
    destroyIn_ = -1;
    gameObject().SetActive(true);
  } else if (destroyIn_ < 0) {
    destroyIn_ = DISAPPEAR_TIME_LENGTH;
  }
}

void DecorEarnPointsHint::Update() {
  if (destroyIn_ < 0) return;
  // With frames of 0.25 s the countdown goes 1.0, 0.75, 0.5, 0.25, 0, and the object is destroyed
  // on the fourth.
  destroyIn_ -= Platform::Engine::Current().time().deltaTime;
  if (destroyIn_ <= 0) SceneObject::Destroy(&gameObject());
}

DecorEndOfFtuePresenter::DecorEndOfFtuePresenter(std::shared_ptr<DecorManager> manager, PlayButtons playButtons,
                                                 std::function<ActionManager*()> actions)
    : decor_(manager), playButtons_(std::move(playButtons)), actions_(std::move(actions)) {}

// The click handlers capture this presenter by raw pointer, so they must be off the buttons before
// it dies.
DecorEndOfFtuePresenter::~DecorEndOfFtuePresenter() { Unsubscribe(); }

bool DecorEndOfFtuePresenter::NeedToAutoshow() {
  const auto m = decor_.lock();
  // The welcome's way into the garden leaves the map: the hint waits for the map's next start.
  ScreenManager* screens = UiServices::screenManager.get();
  // A switch that leads to the map itself does not hold the hint back.
  if (screens && screens->SceneSwitchInProcess() && screens->NextScene() != Constants::Scenes::RadevoLevelMapScene) return false;
  return m && m->IsCurrentMetaGameEventActive() && m->NeedToShowEndOfFtue();
}

void DecorEndOfFtuePresenter::Show() {
  const auto m = decor_.lock();
  ActionManager* queue = actions_ ? actions_() : nullptr;
  if (m && queue) {
    // The wait is queued ahead of the hint's action, both at the same priority. The second action
    // comes back to DecorMapFeature::CreateAnimation, which makes the hint.
    queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
    queue->AddAction(std::make_shared<FXAction>(std::any(), DecorMapFeature::DECOR_EARN_POINTS, Priority::MAJOR));
    m->SendLearning("DECOR_EARN_POINTS");
    m->GotLastFtueKnowledge();
    // Drops subscriptions of an earlier Show, so a button does not carry two handlers.
    Unsubscribe();
    for (const auto& b : playButtons_ ? playButtons_() : std::vector<Platform::Handle<Platform::Button>>{})
      if (Platform::Button* button = b.get()) clicks_.emplace_back(b, button->onClick.Add([this] { CloseEarnPointsHint(); }));
  }
  // The hint waits for a play button by itself: the popups after this one go on at once.
  Complete();
}

void DecorEndOfFtuePresenter::CloseEarnPointsHint() {
  // The first tap on one play button removes the handlers from the others too, so the hint is
  // closed once.
  Unsubscribe();
  // At once, not queued: the play button's level start holds the queue while its dialog shows.
  if (closeHint_) closeHint_();
}

void DecorEndOfFtuePresenter::Unsubscribe() {
  // Buttons destroyed in the meantime are skipped; clearing the list makes a second call harmless.
  for (auto& [b, id] : clicks_)
    if (Platform::Button* button = b.get()) button->onClick.Remove(id);
  clicks_.clear();
}

void DecorEndOfFtuePresenter::Destroy() {
  Unsubscribe();
  // The step captures the map feature by raw pointer, while this presenter is shared and may
  // outlive it.
  closeHint_ = nullptr;
  RemoveEventListeners();
}

DecorMapFeature::DecorMapFeature(std::shared_ptr<DecorManager> manager, GUILevelMapHUD& hud,
                                 std::function<ActionManager*()> actions)
    : presenter_(std::make_shared<DecorEndOfFtuePresenter>(
          std::move(manager),
          // The HUD's play buttons as they are when the hint shows.
          [hud = SceneObject::HandleOf(&hud)] {
            GUILevelMapHUD* h = hud.get();
            return h ? h->playButtons : std::vector<Platform::Handle<Platform::Button>>{};
          },
          std::move(actions))),
      hud_(SceneObject::HandleOf(&hud)) {
  // Nothing to close when no hint was made.
  presenter_->SetCloseHint([this] {
    if (DecorEarnPointsHint* h = hint_.get()) h->ShowAnimation(false);
  });
}

AnimationPtr DecorMapFeature::CreateAnimation(const BaseAction::ActionPtr& action) {
  if (!action) return nullptr;
  if (action->type == DECOR_EARN_POINTS) {
    // Only the first play button carries the hint. With no button nothing is shown, yet the action
    // still counts as handled and gets an empty animation; other action types return null.
    GUILevelMapHUD* hud = hud_.get();
    Platform::Button* play = hud && !hud->playButtons.empty() ? hud->playButtons.front().get() : nullptr;
    // Built only when no hint is alive; one still fading out is reused, and ShowAnimation(true)
    // stops its countdown.
    if (play && !hint_.get()) hint_ = SceneObject::HandleOf(DecorEarnPointsHint::Build(play->gameObject()));
    if (DecorEarnPointsHint* h = hint_.get()) h->ShowAnimation(true);
    return std::make_shared<DummyAnimation>();
  }
  return nullptr;
}

// The presenter goes first, which takes its handlers off the play buttons before the hint they
// would close is destroyed.
void DecorMapFeature::Destroy() {
  presenter_->Destroy();
  if (DecorEarnPointsHint* h = hint_.get()) SceneObject::Destroy(&h->gameObject());
}

namespace {
// The constant exists only so that its initializer declares the slot during static initialization,
// before a HUD asks for it.
[[maybe_unused]] const bool kDecorMapSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<DecorBadgeContainer>(DecorBadgeContainer::kSlotName);
  return true;
}();

// Builds the three flows for a decor manager; a manager of another type gets an empty set. The
// slot may be missing, in which case the flows are made with a null badge container.
const EventPresenterTypes::Registration kDecorMapFlows("Decor", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                                   const EventPresentersContext& context) {
  EventPresenterSet set;
  auto decor = std::dynamic_pointer_cast<DecorManager>(manager);
  if (!decor) return set;
  auto* slot = GUILevelMapHUD::BadgeSlot<DecorBadgeContainer>(context.hud, DecorBadgeContainer::kSlotName);
  if (slot) slot->Init(decor, context.timeManager);
  // Made before the starting flow, which takes it as its follow-up.
  set.progress = std::make_shared<DecorProgressPresenter>(decor, slot);
  // The run's welcome; its "CONTINUE" records it and opens the garden.
  set.starting = std::make_shared<DecorStartingPresenter>(decor, slot, set.progress);
  set.ending = std::make_shared<BaseEventEndingPresenter>(manager, slot, nullptr);
  return set;
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DecorMap)
