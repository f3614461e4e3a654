/*
 * Draws the fireworks count, three rockets and an "n/3" label, on the map badge, the win dialog's
 * badge and the information dialog, and joins these views to the map. The views keep the manager
 * weakly and their scene objects by handle, so each use looks the target up again and skips it
 * when it is gone. The map's badge starts from the manager's previous widget state, and the widget
 * step later moves it to the current count. The registration objects near the end tie that step,
 * the badge slot and the event's flows in at static initialisation; the flows' entry registers the
 * dialog and win badge templates before it builds the presenters.
 */
#include "events/fireworks/FireworksViews.h"

#include <algorithm>
#include <cmath>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/fireworks/FireworksMechanicModel.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/EventBadgeFlows.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/MapSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "round/animation/CardSteps.h"
#include "round/mechanics/MechanicShapes.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;
using Platform::SpriteShape;
using Platform::Vector2;
using Platform::Vector3;

// The rocket colours double as state: IsLit reads them back by red and green alone, so the lit and
// dark colours must differ in at least one of those two.
constexpr Color kRocketLit{0.93f, 0.27f, 0.22f, 1};
constexpr Color kRocketDark{0.62f, 0.62f, 0.68f, 1};
}  // namespace

// Only the target picks the upgrade, so a jump from 0 to 2 gives "Upgrade_1_2", just as a step
// from 1 does. Drops and equal counts return first, which leaves the last line to a rise into
// anything but 1 or 2, normally 3.
std::string FireworksBadgeAnimationController::GetClipByProgress(int32_t previous, int32_t current) {
  if (current < previous) return RESET_CLIP;
  if (current == previous) return StateClip(current);
  if (current == 2) return UPGRADE_1_2;
  if (current == 1) return UPGRADE_0_1;
  return UPGRADE_2_3;
}

// ---- the map's badge ----

std::shared_ptr<SceneObject> FireworksBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, kTemplate);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<FireworksBadge>();
  // The click keeps a handle rather than the raw pointer, since the button may fire after the
  // badge is gone. The container is looked for among the parents at the time of the tap, so a
  // badge placed outside one ignores it.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    FireworksBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<FireworksEventBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  FT::Shape(*content, {0.16f, 0.18f, 0.36f, 1}, 24)->SetOutline(4, {0.95f, 0.8f, 0.3f, 1});
  for (int i = 0; i < 3; ++i) {
    auto rocket = FT::Ui(content.get(), ("Rocket" + std::to_string(i)).c_str());
    // The centres come out at -30, 0 and 30. The order matters: SetState lights from index 0,
    // hence from left to right.
    FT::Place(*rocket, -30.0f + 30.0f * static_cast<float>(i), 18, 18, 46);
    FT::Shape(*rocket, kRocketDark, 6, false);
    auto tip = FT::Ui(rocket.get(), "Tip");
    FT::Place(*tip, 0, 28, 18, 14);
    FT::Shape(*tip, {0.95f, 0.9f, 0.8f, 1}, 7, false);
    badge->_rockets[i] = rocket->handle();
  }
  // "0/3" and the dark rockets are only a starting picture; shown_ stays at -1 until the first
  // SetState, so ShownCount can tell a badge that was never set from one at 0.
  badge->_countText = EventBadgeFace::Count(*content, -22, "0/3");
  badge->timeLabel = EventBadgeFace::Time(*content, -46, 17, {0.85f, 0.88f, 1, 1});
  // The attention sign: shown while the run's introduction waits.
  badge->_sign = EventBadgeFace::Sign(*content);
  return root;
}

void FireworksBadge::UpdateSign() {
  const auto m = manager.lock();
  // Without a manager the sign is switched off rather than left as it was.
  if (SceneObject* sign = _sign.get()) sign->SetActive(m && m->NeedToShowStartingFlow());
}

bool FireworksBadge::SignShown() const {
  const SceneObject* sign = _sign.get();
  return sign && sign->activeSelf();
}

// The clip's name is only stored, for LastClip; what the player sees is the immediate recolouring.
// The count is clamped before use, so 5 shows as "3/3" and -1 as "0/3".
void FireworksBadge::SetState(int32_t count, const std::string& clip) {
  shown_ = std::clamp(count, 0, 3);
  clip_ = clip;
  for (int i = 0; i < 3; ++i)
    if (SceneObject* rocket = _rockets[i].get())
      if (auto* image = rocket->GetComponent<Platform::Image>()) image->SetColor(i < shown_ ? kRocketLit : kRocketDark);
  if (Platform::TextLabel* label = _countText.get()) label->SetText(std::to_string(shown_) + "/3");
}

void FireworksEventBadgeContainer::Init(const std::shared_ptr<FireworksManager>& manager, TimeManager* timeManager) {
  // Kept before the base Init runs, because InitBadge reads it to fill the badge.
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // The template goes into the factory before the base Init receives the factory's address. The
  // Has test keeps a second Init from registering the same name again, and a null manager gives an
  // empty name and registers nothing.
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return FireworksBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

// Null both when there is no badge and when the badge is of another type, so callers must test the
// result.
FireworksBadge* FireworksEventBadgeContainer::FireworksBadgeView() const { return dynamic_cast<FireworksBadge*>(Badge()); }

void FireworksEventBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  // The badge is looked up only after the base call above. It takes the previous widget state, not
  // the current count, so that the widget step still has a rise or a drop to show.
  const auto manager = manager_.lock();
  if (FireworksBadge* badge = FireworksBadgeView(); badge && manager) {
    badge->manager = manager;
    badge->UpdateSign();
    badge->SetState(manager->GetPreviousWidgetState(),
                    FireworksBadgeAnimationController::StateClip(manager->GetPreviousWidgetState()));
    // Called last, when the badge already has its manager, its sign and its starting count.
    manager->InitBadge();
  }
}

// Writes to the caller's data on a loss. A win from 1 to 2 gives "STATE_1", "Appear",
// "Upgrade_1_2"; a loss from 2 gives "STATE_2", "Appear", "Reset"; a win at the full count of 3
// ends on "STATE_3" again, as nothing changes.
std::vector<std::string> FireworksBadgeAnimationController::LevelEndClips(EventBadgeInDialogData& data, bool isWin) {
  if (!isWin) data.newMultiplier = 0;
  return {StateClip(data.prevMultiplier), "Appear", GetClipByProgress(data.prevMultiplier, data.newMultiplier)};
}

namespace {
void FireworksViewsSetLabel(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}
std::string LabelText(const Platform::Handle<Platform::TextLabel>& label) {
  const Platform::TextLabel* l = label.get();
  return l ? l->text() : std::string();
}
std::string TimeText(int64_t seconds) {
  // A run that is already over gives a negative number of seconds, which is shown as zero time.
  return Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)));
}
// Three rockets side by side under `parent`, centred at (0, y).
void Rockets(SceneObject& parent, float y, float width, float height, float step, Platform::Handle<SceneObject> out[3]) {
  for (int i = 0; i < 3; ++i) {
    auto rocket = FT::Ui(&parent, ("Rocket" + std::to_string(i)).c_str());
    // A step of 40 puts the centres at -40, 0 and 40.
    FT::Place(*rocket, -step + step * static_cast<float>(i), y, width, height);
    FT::Shape(*rocket, kRocketDark, width * 0.3f, false);
    auto tip = FT::Ui(rocket.get(), "Tip");
    // The tip is a child of its rocket, so its offset counts from the rocket's centre: a height of
    // 52 puts it 31.2 up, just over the upper edge at 26.
    FT::Place(*tip, 0, height * 0.6f, width, width * 0.8f);
    FT::Shape(*tip, {0.95f, 0.9f, 0.8f, 1}, width * 0.4f, false);
    out[i] = rocket->handle();
  }
}
// Lights the rockets whose index is below `lit`: 2 lights the first two and darkens the third.
// Each call sets all three, so it serves for drops as well as rises.
void LightRockets(const Platform::Handle<SceneObject> rockets[3], int32_t lit) {
  for (int i = 0; i < 3; ++i)
    if (SceneObject* rocket = rockets[i].get())
      if (auto* image = rocket->GetComponent<Platform::Image>()) image->SetColor(i < lit ? kRocketLit : kRocketDark);
}
// The exact float comparison holds because LightRockets sets the very constant it is compared
// with; a tinted or blended colour would count as dark.
bool IsLit(const Platform::Handle<SceneObject>& rocket) {
  const SceneObject* r = rocket.get();
  const auto* image = r ? r->GetComponent<Platform::Image>() : nullptr;
  return image && image->color().r == kRocketLit.r && image->color().g == kRocketLit.g;
}
}  // namespace

// ---- the win dialog's badge ----

std::shared_ptr<SceneObject> FireworksLevelEndBadge::Build(SceneObject* parent, std::function<int64_t()> secondsLeft) {
  auto root = FT::Ui(parent, FireworksManager::kLevelEndBadgeName);
  FT::Place(*root, 0, 0, 190, 130);
  Platform::TextLabel* title = nullptr;
  // A tap reports the provider's name: the win dialog opens the fireworks' dialog then.
  FT::MakeButton(*root, "Fireworks", 0, 0, 190, 130, {0.16f, 0.18f, 0.36f, 1}, 26, &title);
  // The button's own caption is blanked, since the rockets and the two labels below take its
  // place.
  if (title) title->SetText("");
  // The dialog fades its badges in and out with it.
  FT::AddFadeClips(*root, 0.2f, 0.2f);
  auto* badge = root->AddComponent<FireworksLevelEndBadge>();
  badge->secondsLeft = std::move(secondsLeft);
  Rockets(*root, 22, 22, 52, 40, badge->_rockets);
  // Makes one centred line of text, its box 1.4 times the font size high. The labels take no
  // raycasts, so that a tap on the text still reaches the button.
  auto make = [&](const char* name, float y, float size, bool bold) {
    auto o = FT::Ui(root.get(), name);
    FT::Place(*o, 0, y, 180, size * 1.4f);
    auto* l = FT::Label(*o, "", size, {1, 1, 1, 1}, bold);
    l->SetRaycastTarget(false);
    return SceneObject::HandleOf(l);
  };
  badge->_countText = make("Count", -28, 26, true);
  badge->_timerText = make("Time", -52, 18, false);
  return root;
}

// Shows the count held before the round, so that AnimateProgress has a state to step from; it must
// therefore run first. The bet plays no part.
void FireworksLevelEndBadge::Init(const EventBadgeInDialogData& data, int32_t, bool isWin) {
  _eventBadgeInDialogData = data;
  _isWin = isWin;
  // A win from 2 gives 3, a win from 3 stays at 3 through the minimum, and a loss gives 0 whatever
  // was held.
  _eventBadgeInDialogData.newMultiplier = isWin ? std::min(FireworksManager::MAX_FIREWORKS_AMOUNT, data.prevMultiplier + 1) : 0;
  played_.clear();
  Light(data.prevMultiplier);
}

void FireworksLevelEndBadge::AnimateProgress() {
  // The state before, the badge's appearing, then the step into the new count.
  played_ = FireworksBadgeAnimationController::LevelEndClips(_eventBadgeInDialogData, _isWin);
  // After a loss the new count is 0, so this darkens all three rockets. The colours change at
  // once; the clip names are only recorded.
  Light(_eventBadgeInDialogData.newMultiplier);
}

void FireworksLevelEndBadge::Light(int32_t count) {
  shown_ = std::clamp(count, 0, FireworksManager::MAX_FIREWORKS_AMOUNT);
  LightRockets(_rockets, shown_);
  FireworksViewsSetLabel(_countText, std::to_string(shown_) + "/3");
}

void FireworksLevelEndBadge::Update() {
  // The provider is asked again at each update, so the label follows the run's clock; without a
  // provider the text stays as it is.
  if (secondsLeft) FireworksViewsSetLabel(_timerText, TimeText(secondsLeft()));
}

// ---- the information dialog ----

int32_t FireworksMainDialog::LitSteps() const {
  int32_t lit = 0;
  for (const auto& step : _steps)
    if (IsLit(step)) ++lit;
  return lit;
}

std::string FireworksMainDialog::ProgressText() const { return LabelText(_progressText); }
std::string FireworksMainDialog::TimerText() const { return LabelText(_timerText); }

void FireworksMainDialog::OnSetData() {
  // The clamp keeps the label in step with the rockets: a progress of 4 reads "3/3", not "4/3".
  const int32_t progress = std::clamp(data_.progress, 0, maxProgress);
  LightRockets(_steps, progress);
  FireworksViewsSetLabel(_progressText, std::to_string(progress) + "/" + std::to_string(maxProgress));
  // Cleared before UpdateTimer, which returns at once while it is set; otherwise a dialog given
  // new data after a timeout would keep its old time.
  closing_ = false;
  UpdateTimer();
}

void FireworksMainDialog::UpdateTimer() {
  // Once closing has been asked for, later updates stop here, so the request goes out once for
  // each set of data.
  if (closing_ || !data_.secondsLeft) return;
  const int64_t left = data_.secondsLeft();
  if (left > 0) {
    FireworksViewsSetLabel(_timerText, TimeText(left));
    return;
  }
  // The run is over while the dialog is open: it goes by itself.
  FireworksViewsSetLabel(_timerText, TimeText(0));
  // Set before the request, so that an update reached from within it finds the guard already
  // closed.
  closing_ = true;
  RequestToClose(true);
}

void FireworksMainDialog::Update() { UpdateTimer(); }

FireworksMainDialogData FireworksMainDialogMediator::GetData() {
  FireworksMainDialogData d;
  d.IsFirstShow = AutoShow;
  const auto m = manager_.lock();
  d.progress = m ? m->Count() : 0;
  // Captures the weak pointer itself and not the mediator, so the dialog may call it after the
  // mediator is gone and it does not keep the manager alive. A lost manager reads as 0 seconds,
  // which makes the dialog close itself.
  d.secondsLeft = [weak = manager_]() -> int64_t {
    const auto held = weak.lock();
    return held ? held->GetCurrentMetaGameEventTimer() : 0;
  };
  return d;
}

void FireworksMainDialogMediator::OnClose() {
  // Only the self-opened introduction is recorded here; for a dialog opened from the badge,
  // FireworksProgressPresenter::Complete does it.
  if (const auto m = manager_.lock(); m && AutoShow) m->OnFtueShown();
}

namespace {
// Vertical places are measured from the panel's centre, those of title, text, timer and button
// also from its height: at 820 their centres lie at 330, 170, -220 and -320. A template with
// another height moves these four with its edges, while the rocket plate stays at -40.
std::shared_ptr<SceneObject> BuildMainDialog(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 820, 200, 2400);
  FT::Place(*f.root, 0, 0, w, h);
  // The frame may come without a title or a text, so each is tested before it is placed.
  if (f.title) {
    FT::Place(f.title->gameObject(), 0, h * 0.5f - 80, w - 80, 86);
    f.title->SetText(Tillbrook::Utils::StringUtils::Localize("fireworks_title"));
  }
  if (f.text) {
    FT::Place(f.text->gameObject(), 0, h * 0.5f - 240, w - 100, 200);
    f.text->SetWrap(true);
    f.text->SetText(Tillbrook::Utils::StringUtils::Localize("fireworks_rules"));
  }
  // The view is added before the parts below are built, because they store their handles in it.
  auto* view = f.root->AddComponent<FireworksMainDialog>();
  // The three rockets of the streak over a dark night plate.
  auto night = FT::Ui(f.panel.get(), "Progress");
  FT::Place(*night, 0, -40, w - 200, 220);
  FT::Shape(*night, {0.16f, 0.18f, 0.36f, 1}, 30, false)->SetOutline(5, {0.95f, 0.8f, 0.3f, 1});
  Rockets(*night, 20, 44, 110, 150, view->_steps);
  auto progress = FT::Ui(night.get(), "Count");
  FT::Place(*progress, 0, -86, 300, 46);
  auto* progressLabel = FT::Label(*progress, "", 38, {1, 1, 1, 1}, true);
  progressLabel->SetRaycastTarget(false);
  view->_progressText = SceneObject::HandleOf(progressLabel);
  auto timer = FT::Ui(f.panel.get(), "Timer");
  FT::Place(*timer, 0, -h * 0.5f + 190, w - 100, 50);
  auto* timerLabel = FT::Label(*timer, "", 36, {0.29f, 0.18f, 0.07f, 1});
  timerLabel->SetRaycastTarget(false);
  view->_timerText = SceneObject::HandleOf(timerLabel);
  Platform::TextLabel* okLabel = nullptr;
  // The button reports the fixed word "CLOSE", while its visible caption is replaced by the
  // localised one; the mediator closes on any action name.
  FT::MakeButton(*f.panel, "CLOSE", 0, -h * 0.5f + 90, 320, 100, {0.36f, 0.69f, 0.26f, 1}, 42, &okLabel);
  if (okLabel) okLabel->SetText(Tillbrook::Utils::StringUtils::Localize("fireworks_ok"));
  return f.root;
}
}  // namespace

namespace FireworksDialogTemplates {
void Register(const std::shared_ptr<FireworksManager>& manager) {
  Corvanta::Core::ResourceManagement::ObjectTemplates::Register("Dialog", FireworksMainDialog::kClassName, BuildMainDialog);
  // The registered closure holds the manager weakly, so the template registry does not prolong its
  // life. Once it is gone, the badge's timer reads zero.
  std::weak_ptr<FireworksManager> weak = manager;
  LevelEndBadgeTemplates::Register(FireworksManager::kLevelEndBadgeName, [weak](SceneObject* parent) {
    return FireworksLevelEndBadge::Build(parent, [weak]() -> int64_t {
      const auto m = weak.lock();
      return m ? m->GetCurrentMetaGameEventTimer() : 0;
    });
  });
}
}  // namespace FireworksDialogTemplates

// ---- the map's flows ----

FireworksStartingPresenter::FireworksStartingPresenter(const std::shared_ptr<FireworksManager>& manager,
                                                       FireworksEventBadgeContainer* badge,
                                                       std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(
          manager, badge,
          [weak = std::weak_ptr<FireworksManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            // The mediator is asked for when the flow needs it, not at construction, and a manager
            // that has gone gives none.
            const auto m = weak.lock();
            return m ? m->GetMediator() : nullptr;
          },
          std::move(progress)),
      fireworks_(manager),
      badge_(SceneObject::HandleOf(badge)) {}

void FireworksStartingPresenter::Complete() {
  BaseEventStartingPresenter::Complete();
  // The introduction is recorded before the sign is refreshed, because the badge decides its sign
  // by asking the manager whether the introduction is still due.
  if (const auto m = fireworks_.lock()) m->OnFtueShown();
  if (FireworksEventBadgeContainer* badge = badge_.get()) badge->TryUpdateSign();
}

FireworksProgressPresenter::FireworksProgressPresenter(const std::shared_ptr<FireworksManager>& manager,
                                                       FireworksEventBadgeContainer* badge)
    : BaseEventProgressPresenter(manager, badge,
                                 [weak = std::weak_ptr<FireworksManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                   // Each request makes a new mediator with auto show off, so the
                                   // dialog does not present itself as a first show.
                                   const auto m = weak.lock();
                                   return m ? std::make_shared<FireworksMainDialogMediator>(m, false) : nullptr;
                                 }),
      fireworks_(manager) {}

void FireworksProgressPresenter::Complete() {
  // Recorded before the base completes, so whatever the base does then already finds the
  // introduction seen; the starting presenter has the reverse order.
  if (const auto m = fireworks_.lock()) m->OnFtueShown();
  BaseEventProgressPresenter::Complete();
}

namespace {

// "FIREWORKS_UPDATE_WIDGET": the badge steps from one count to the other; nothing without a badge.
class FireworksUpdateWidgetAnimation : public BaseAnimation {
 public:
  FireworksUpdateWidgetAnimation(Platform::Handle<FireworksEventBadgeContainer> slot, FireworksUpdateWidgetData data)
      : slot_(std::move(slot)), data_(data) {}
  std::string_view ClassName() const override { return "FireworksUpdateWidgetAnimation"; }
  void OnInitialStart() override {
    FireworksEventBadgeContainer* slot = slot_.get();
    FireworksBadge* badge = slot ? slot->FireworksBadgeView() : nullptr;
    // A badge hidden with its parents is left untouched. For a visible one, amounts 1 and 2 store
    // "Upgrade_1_2" and show "2/3".
    if (badge && badge->gameObject().activeInHierarchy())
      badge->SetState(data_.currentAmount,
                      FireworksBadgeAnimationController::GetClipByProgress(data_.previousAmount, data_.currentAmount));
    // Reached on every path, also without a slot or a badge, so that a sequence waiting for this
    // step goes on.
    OnCompleted();
  }

 private:
  Platform::Handle<FireworksEventBadgeContainer> slot_;
  FireworksUpdateWidgetData data_;
};

const MapSteps::Registration kWidgetStep(FireworksActionTypes::FIREWORKS_UPDATE_WIDGET,
                                         [](MapAnimationFactory& f, const BaseAction::ActionPtr& action) -> AnimationPtr {
                                           // An action that is missing or carries other data falls
                                           // back to default data below; a missing HUD leaves the
                                           // slot null. Either way an animation is returned, and
                                           // without a slot it merely completes.
                                           const auto* data = action ? action->DataAs<FireworksUpdateWidgetData>() : nullptr;
                                           RadevoLevelMapHUD* hud = f.context().hud.get();
                                           auto* slot = hud ? GUILevelMapHUD::BadgeSlot<FireworksEventBadgeContainer>(
                                                                  hud, FireworksEventBadgeContainer::kSlotName)
                                                            : nullptr;
                                           return std::make_shared<FireworksUpdateWidgetAnimation>(
                                               SceneObject::HandleOf(slot), data ? *data : FireworksUpdateWidgetData{});
                                         });

// The variable exists for its initialiser, which declares the slot when the program starts. The
// widget step looks the slot up by this same name, so the two must agree.
[[maybe_unused]] const bool kFireworksViewsSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<FireworksEventBadgeContainer>(FireworksEventBadgeContainer::kSlotName);
  return true;
}();

// The run's slot on the map (its start lets the fireworks into levels), its introduction and the
// dialog its badge opens.
const EventPresenterTypes::Registration kFireworksViewsFlows(
    "Fireworks", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      // The registry passes the common base type; a manager of another kind yields an empty set,
      // hence no fireworks flows.
      auto fireworks = std::dynamic_pointer_cast<FireworksManager>(manager);
      if (!fireworks) return set;
      // Done before the flows are made, since they open the dialog by its registered template.
      FireworksDialogTemplates::Register(fireworks);
      // Nothing is paid at a run's end (the count carries over into the next run): no ending flow.
      return BadgeFlows<FireworksEventBadgeContainer, FireworksStartingPresenter, FireworksProgressPresenter, void>(fireworks,
                                                                                                                    context);
    });

}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(FireworksViews)
