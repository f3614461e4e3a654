/*
 * Draws the racing event on the level map and in the win dialog, and runs its starting, progress
 * and ending flows. The badge shows a place that it is given; the place, the timer and the reward
 * state come from RacingManager, held weakly so that a badge or flow left behind does nothing once
 * the manager is gone. Both flows that open the main dialog let the rivals play first. The ending
 * flow then pays what is left through the dialog, shows a hint, hides the badge and closes the
 * race, in that order. Two static objects register the badge slot and the flows when the program
 * starts.
 */
#include "events/racing/RacingMap.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "core/TimeTools.h"
#include "data/Knowledge.h"
#include "data/RacingRecords.h"
#include "events/racing/RacingManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/EventBadgeFlows.h"
#include "map/MapHUD.h"
#include "platform/anim/Tweens.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Color kRacingMapInk{0.24f, 0.16f, 0.08f, 1};
constexpr Color kRacingMapFrame{0.55f, 0.36f, 0.1f, 1};

using FrameworkTemplates::SetText;

Platform::TextLabel* RacingMapText(SceneObject& parent, const char* name, float x, float y, float w, float h, float size,
                                   Color color, bool bold) {
  // The parent keeps the new object after this local pointer goes, so the returned label is
  // borrowed. Code that needs it later stores a handle, which reads as null once the label is
  // destroyed.
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* l = FT::Label(*o, "", size, color, bold);
  l->SetShrinkToFit(true);
  return l;
}

// Gives null for a missing slot, an empty slot or a badge of another type, so callers must test
// the result.
RacingBadge* BadgeIn(BaseBadgeContainer* slot) { return slot ? dynamic_cast<RacingBadge*>(slot->Badge()) : nullptr; }

// A snail's shell on the badge, drawn as the dialog's vehicles are.
void DrawShell(SceneObject& parent, float x, float y, float size) {
  // The parts scale with size, while the outline stays 3 wide. With size 46 at (-14, 26) the ring
  // is about 25.8 across, and the foot is 64.4 by 13.8, centred at (-9.4, 5.3).
  auto shell = FT::Ui(&parent, "Shell");
  FT::Place(*shell, x, y, size, size);
  FT::Shape(*shell, {0.3f, 0.7f, 0.3f, 1}, size * 0.5f, false)->SetOutline(3, {0.15f, 0.4f, 0.15f, 1});
  auto ring = FT::Ui(shell.get(), "Ring");
  FT::Place(*ring, 2, 0, size * 0.56f, size * 0.56f);
  FT::Shape(*ring, {0.22f, 0.52f, 0.22f, 1}, size * 0.28f, false);
  auto foot = FT::Ui(&parent, "Foot");
  FT::Place(*foot, x + size * 0.1f, y - size * 0.45f, size * 1.4f, size * 0.3f);
  FT::Shape(*foot, {0.88f, 0.76f, 0.52f, 1}, size * 0.15f, false);
}

// Only the side effect of the initializer matters: the slot is declared to the HUD before main
// runs. The variable itself is never read.
[[maybe_unused]] const bool kRacingMapSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<RacingBadgeContainer>(RacingBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

// --- the badge ---

std::shared_ptr<SceneObject> RacingBadge::Build(SceneObject* parent, const std::string& action) {
  // Builds the same picture for two uses, and action decides who gets the tap. Labels and objects
  // that change later are kept as handles on the badge; the rest is fixed once drawn.
  auto root = FT::Ui(parent, "RacingBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* badge = root->AddComponent<RacingBadge>();
  // The plate takes the badge's taps.
  auto* plate = FT::Shape(*root, {0.86f, 0.95f, 0.8f, 1}, 24);
  plate->SetOutline(4, kRacingMapFrame);
  // An empty action is the map case, where the tap goes up to the slot that holds the badge.
  // Otherwise a fully transparent dialog button of the plate's size covers the plate and sends the
  // action.
  if (action.empty()) {
    auto* button = root->AddComponent<Platform::Button>();
    button->SetTargetGraphic(plate);
    // The click holds a handle and not a raw pointer, so a tap that comes after the badge is
    // destroyed is dropped. The container is looked up at the tap, since the badge may not be in
    // its slot yet while it is being built.
    button->onClick.Add([h = SceneObject::HandleOf(badge)] {
      RacingBadge* b = h.get();
      if (!b) return;
      if (auto* slot = b->gameObject().GetComponentInParent<RacingBadgeContainer>()) slot->OnClick();
    });
  } else {
    Platform::TextLabel* label = nullptr;
    FT::MakeButton(*root, action, 0, 0, 120, 120, {1, 1, 1, 0}, 10, &label);
    if (label) label->SetText("");
  }
  DrawShell(*root, -14, 26, 46);
  // The flag of the finish beside the snail.
  auto flag = FT::Ui(root.get(), "Flag");
  FT::Place(*flag, 34, 34, 26, 20);
  FT::Shape(*flag, {0.1f, 0.1f, 0.1f, 1}, 2, false);
  auto counter = FT::Ui(root.get(), "Counter");
  FT::Place(*counter, 0, -14, 64, 36);
  FT::Shape(*counter, {1, 1, 1, 1}, 10, false)->SetOutline(2, kRacingMapFrame);
  badge->_placeText = SceneObject::HandleOf(RacingMapText(*counter, "Place", 0, 0, 60, 34, 26, kRacingMapInk, true));
  badge->_counter = counter->handle();
  auto time = FT::Ui(root.get(), "Time");
  FT::Place(*time, 0, -46, 116, 24);
  auto* timeLabel = FT::Label(*time, "", 20, {0.35f, 0.26f, 0.12f, 1});
  timeLabel->SetShrinkToFit(true);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  // The attention mark of a new run.
  auto sign = FT::Ui(root.get(), "Sign");
  FT::Place(*sign, 48, 48, 34, 34);
  FT::Shape(*sign, {0.9f, 0.25f, 0.2f, 1}, 17, false)->SetOutline(3, {1, 1, 1, 1});
  RacingMapText(*sign, "Mark", 0, 0, 30, 30, 24, {1, 1, 1, 1}, true)->SetText("!");
  sign->SetActive(false);
  badge->_sign = sign->handle();
  return root;
}

void RacingBadge::Show() { gameObject().SetActive(true); }
void RacingBadge::Hide() { gameObject().SetActive(false); }

// The mark is hidden too when the manager is gone. It does not follow the manager by itself, so
// whoever changes the tutorial's knowledge must call this afterwards.
void RacingBadge::UpdateSign() {
  const auto m = manager.lock();
  if (SceneObject* s = _sign.get()) s->SetActive(m && m->NeedToOpenByFtue());
}

bool RacingBadge::SignShown() const {
  const SceneObject* s = _sign.get();
  return s && s->activeSelf();
}

// A place of 0 or less means no place to show and gives a dash; 3 gives "#3".
void RacingBadge::SetPlace(int32_t place) {
  shownPlace_ = place;
  SetText(_placeText, place > 0 ? "#" + std::to_string(place) : std::string("-"));
}

Platform::Routine RacingBadge::AnimatePlaceChangeRoutine(int32_t placeFrom, int32_t placeTo) {
  SetPlace(placeFrom);
  placeTo_ = placeTo;
  // A smaller number is a better place: 5 to 3 is an upgrade, 3 to 5 a downgrade.
  lastClip_ = placeFrom < placeTo ? COUNTER_DOWNGRADE : COUNTER_UPGRADE;
  SceneObject* counter = _counter.get();
  // Without the counter there is nothing to move, but the final place must still be shown.
  if (!counter) {
    SetPlace(placeTo_);
    co_return;
  }
  // The number turns over: it goes down (a worse place) or up out of sight, then the new one comes.
  const float lift = lastClip_ == COUNTER_UPGRADE ? 14.f : -14.f;
  // The resting height is read before any move, as both halves are measured from it. From 5 to 3
  // the old number shrinks while rising to y + 14, then the new one starts at y - 14 and rises to
  // y. For a worse place both halves go downwards.
  const float y = counter->transform().localPosition().y;
  Platform::Tweens::Scale(*counter, 0.2f, 0.25f);
  Platform::Tweens::LocalMoveY(*counter, y + lift, 0.25f);
  co_await Platform::Seconds{0.25f};
  // The clip's prepared point: the new place.
  SetPlace(placeTo_);
  // The counter can be destroyed during the wait, so its handle is read again instead of reusing
  // the earlier pointer.
  if (SceneObject* again = _counter.get()) {
    again->transform().SetLocalPosition({again->transform().localPosition().x, y - lift, 0});
    Platform::Tweens::Scale(*again, 1.f, 0.3f).SetEase(Platform::Ease::OutBack);
    Platform::Tweens::LocalMoveY(*again, y, 0.3f);
  }
  co_await Platform::Seconds{0.3f};
}

// The manager is stored before the base Init, so InitBadge finds it whenever the base builds the
// badge. The template is registered once per name, so a repeated Init does not add it again.
void RacingBadgeContainer::Init(const std::shared_ptr<RacingManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  if (!name.empty() && !badges_.Has(name)) badges_.Register(name, [](SceneObject* parent) { return RacingBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void RacingBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  // The base has to create the badge first. The current place is set at once, without the turning
  // animation.
  if (auto* badge = dynamic_cast<RacingBadge*>(Badge())) {
    badge->manager = manager_;
    if (const auto m = manager_.lock()) badge->SetPlace(m->GetPlayerCurrentPlace());
    badge->UpdateSign();
  }
}

// --- the win dialog's badge ---

std::shared_ptr<SceneObject> RacingLevelEndBadge::Build(SceneObject* parent, std::weak_ptr<RacingManager> manager) {
  auto root = FT::Ui(parent, RacingManager::LEVEL_END_BADGE_NAME);
  FT::Place(*root, 0, 0, 190, 150);
  auto* badge = root->AddComponent<RacingLevelEndBadge>();
  badge->manager = std::move(manager);
  // The non-empty action gives the inner badge a dialog button, because there is no map slot above
  // it here to take the tap.
  auto inner = RacingBadge::Build(root.get(), RacingManager::kTypeName);
  auto* racing = inner->GetComponent<RacingBadge>();
  if (auto* r = inner->GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition({0, 12});
  badge->_racingBadge = SceneObject::HandleOf(racing);
  if (racing) {
    racing->manager = badge->manager;
    // This badge has its own timer text below the picture, so the inner time label is hidden.
    if (Platform::TextLabel* t = racing->timeLabel.get()) t->gameObject().SetActive(false);
  }
  badge->_timerText = SceneObject::HandleOf(RacingMapText(*root, "Timer", 0, -62, 186, 28, 22, kRacingMapInk, true));
  return root;
}

void RacingLevelEndBadge::Init(const EventBadgeInDialogData& data, int32_t, bool) {
  data_ = data;
  // For this badge the two multiplier fields of the data carry places: the one before the round
  // and the one after it.
  if (RacingBadge* b = _racingBadge.get()) b->SetPlace(data.prevMultiplier);
}

void RacingLevelEndBadge::AnimateProgress() { StartRoutine(Progress(), "Racing.LevelEndBadge"); }

// Starts again from the old place, pops the badge from 0.3 to full size in 0.3 s, then turns the
// number over. When the places are equal only the pop plays.
Platform::Routine RacingLevelEndBadge::Progress() {
  if (RacingBadge* b = _racingBadge.get()) b->SetPlace(data_.prevMultiplier);
  SceneObject& o = gameObject();
  o.transform().SetLocalScale({0.3f, 0.3f, 1});
  Platform::Tweens::Scale(o, 1.f, 0.3f).SetEase(Platform::Ease::OutBack);
  co_await Platform::Seconds{0.3f};
  if (data_.newMultiplier != data_.prevMultiplier)
    if (RacingBadge* b = _racingBadge.get()) co_await b->AnimatePlaceChangeRoutine(data_.prevMultiplier, data_.newMultiplier);
}

void RacingLevelEndBadge::UpdateTime(int64_t seconds) {
  // Update calls this over and over, so the text is rebuilt only when the value changes. The raw
  // value is remembered and only the text is held at zero: -5 is shown as 0.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  SetText(_timerText, StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(seconds, 0))));
}

void RacingLevelEndBadge::Update() {
  if (const auto m = manager.lock()) UpdateTime(m->GetCurrentMetaGameEventTimer());
}

// --- the flows ---

RacingProgressPresenter::RacingProgressPresenter(const std::shared_ptr<RacingManager>& manager, BaseBadgeContainer* slot)
    : BaseEventProgressPresenter(manager, slot,
                                 [weak = std::weak_ptr<RacingManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                   // The factory lives inside the presenter, so it holds the
                                   // manager weakly and gives no dialog once the manager is gone.
                                   const auto m = weak.lock();
                                   return m ? m->CreateMainDialogMediator(false) : nullptr;
                                 }),
      racing_(manager) {}

void RacingProgressPresenter::Show() {
  // The rivals play their due games before the dialog is opened, so that it shows the race as it
  // stands now.
  if (const auto m = racing_.lock()) m->BotsMakeTurn();
  BaseEventProgressPresenter::Show();
}

void RacingProgressPresenter::Complete() {
  const auto m = racing_.lock();
  // The knowledge is recorded before UpdateSign below, which asks the manager whether the tutorial
  // still needs the badge opened. In the other order the mark would be set from the old state.
  if (m) m->KnowledgeWasGot(Knowledge::RACING_BADGE);
  BaseEventProgressPresenter::Complete();
  if (RacingBadge* badge = BadgeIn(BadgeContainer()); badge && m) {
    badge->SetPlace(m->GetPlayerCurrentPlace());
    badge->UpdateSign();
  }
}

void RacingProgressPresenter::OnBadgeClick(const std::string& eventName) {
  const auto m = racing_.lock();
  // While an ending is due the tap is ignored, so the progress dialog does not open on a race that
  // the ending flow has to settle.
  if (!m || m->NeedToShowEndingFlow()) return;
  BaseEventProgressPresenter::OnBadgeClick(eventName);
}

RacingStartingPresenter::RacingStartingPresenter(const std::shared_ptr<RacingManager>& manager, BaseBadgeContainer* slot,
                                                 std::shared_ptr<RacingProgressPresenter> progress)
    : BadgeTipStartingPresenter(manager, slot, std::move(progress)), racing_(manager) {}

void RacingStartingPresenter::TrackLearningProgress(Knowledge knowledge) {
  if (const auto m = racing_.lock()) m->KnowledgeWasGot(knowledge);
  if (RacingBadge* badge = BadgeIn(BadgeContainer())) badge->UpdateSign();
}

ActionManager* RacingStartingPresenter::TipQueue() const {
  const auto m = racing_.lock();
  return m ? m->Actions() : nullptr;
}

BadgeTip RacingStartingPresenter::Tip() const {
  const auto m = racing_.lock();
  return {Knowledge::RACING_BADGE, m ? m->GetLinkToMainBadgeTip() : std::string(), "racing_badge_hint"};
}

RacingEndingPresenter::RacingEndingPresenter(const std::shared_ptr<RacingManager>& manager, BaseBadgeContainer* slot)
    : BaseEventEndingPresenter(manager, slot,
                               [weak = std::weak_ptr<RacingManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                 const auto m = weak.lock();
                                 // Passes true for autoShow, as the flow opens this dialog by
                                 // itself; the progress flow passes false.
                                 return m ? m->CreateMainDialogMediator(true) : nullptr;
                               }),
      racing_(manager) {}

// The queued hint keeps a raw pointer to this presenter, and its callbacks test this flag before
// they use it.
RacingEndingPresenter::~RacingEndingPresenter() { *alive_ = false; }

void RacingEndingPresenter::Show() {
  const auto m = racing_.lock();
  if (!m) return BaseEventEndingPresenter::Complete();
  // Must come before the checks below: these turns can fill the podium, and so change whether
  // there is something to pay.
  m->BotsMakeTurn();
  // Both flags belong to one showing and are cleared, since the ending can stay due and be shown
  // again.
  dialogShown_ = false;
  hinting_ = false;
  // What the race decided is paid in its dialog before the race closes; so are moves not shown yet.
  if (m->HasDecidedRewards() || m->HasUnshownProgress()) {
    dialogShown_ = true;
    BaseEventEndingPresenter::Show();
    return;
  }
  // Nothing to pay and nothing to replay: the dialog is skipped and the hint leads straight to the
  // closing.
  ShowBadgeHideHint();
}

void RacingEndingPresenter::Complete() {
  const auto m = racing_.lock();
  // HasPendingRewards tells here that the last race is still open, and HasDecidedRewards that it
  // still owes something. The hint follows only a dialog that was shown, left the race open and
  // owes nothing more. hinting_ keeps another Complete from queueing a second hint.
  if (dialogShown_ && !hinting_ && m && m->HasPendingRewards() && !m->HasDecidedRewards()) {
    // The dialog is over with the race still open: the hint, then the race closes.
    ShowBadgeHideHint();
    return;
  }
  // Closed by the dialog, or still holding a reward (a dialog taken down before it paid): the end
  // stays due for the next visit in that case.
  BaseEventEndingPresenter::Complete();
}

void RacingEndingPresenter::ShowBadgeHideHint() {
  hinting_ = true;
  const auto m = racing_.lock();
  ActionManager* queue = m ? m->Actions() : nullptr;
  // Without a queue no hint callback would ever come, so the closing step runs directly.
  if (!queue) return OnHideHintShown();
  queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  ShowTipToTargetData tip;
  tip.offsetX = 0.1f;
  const std::string name = m->Config() ? m->Config()->RacingBadgeHideHint : std::string();
  // The badge is looked up when the hint asks for its data, not when it is queued, because it may
  // be hidden or gone by then. Empty data is returned in that case, and also when the
  // configuration gives no hint name.
  tip.GetHintData = [slot = badgeContainer_, name](const std::string&) {
    RacingBadge* badge = BadgeIn(slot.get());
    if (!badge || !badge->gameObject().activeInHierarchy() || name.empty()) return HintData{};
    return HintData{name, badge->gameObject().handle(), "racing_badge_hide_hint"};
  };
  // The flag is shared because done is copied into both callbacks below; a plain bool would be
  // separate in each copy. Whichever callback comes first closes the race, and the second does
  // nothing.
  auto once = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  auto done = [this, alive, once] {
    if (*once) return;
    *once = true;
    if (auto a = alive.lock(); a && *a) OnHideHintShown();
  };
  tip.callback = [done](Knowledge) { done(); };
  // The race closes also when the hint cannot show.
  tip.EndedCallback = done;
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::NONE,
                                                     LearningActionTypes::SHOW_RACING_BADGE_HIDE_HINT, Priority::MAJOR));
}

void RacingEndingPresenter::OnHideHintShown() {
  HideBadge();
  // Calls the base directly, because this class's own Complete decides whether to show the hint.
  BaseEventEndingPresenter::Complete();
}

void RacingEndingPresenter::HideBadge() {
  if (BaseBadgeContainer* slot = BadgeContainer()) slot->Hide();
  // EndLastRace saves the closing and stops the run, so it is called only while the race is still
  // open; the dialog may have closed it already.
  if (const auto m = racing_.lock(); m && m->HasPendingRewards()) m->EndLastRace();
}

namespace RacingMapTemplates {
void Register(const std::shared_ptr<RacingManager>& manager) {
  // The registered builder can outlive the manager, so it keeps only a weak pointer and passes it
  // on to each badge.
  LevelEndBadgeTemplates::Register(
      RacingManager::LEVEL_END_BADGE_NAME,
      [weak = std::weak_ptr<RacingManager>(manager)](SceneObject* parent) { return RacingLevelEndBadge::Build(parent, weak); });
}
}  // namespace RacingMapTemplates

namespace {
// Registered under the same name as RacingManager::kTypeName. A manager of another class gets an
// empty set, so no flow is built for it.
const EventPresenterTypes::Registration kRacingMapFlows("Racing", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                                     const EventPresentersContext& context) {
  EventPresenterSet set;
  auto racing = std::dynamic_pointer_cast<RacingManager>(manager);
  if (!racing) return set;
  return BadgeFlows<RacingBadgeContainer, RacingStartingPresenter, RacingProgressPresenter, RacingEndingPresenter>(racing,
                                                                                                                   context);
});
}  // namespace

}  // namespace Tillbrook::Game

// Nothing else refers to the two static registrations by name. A linker may leave out an object
// file of a static library that nobody refers to, and the slot and the flows would go with it.
TB_KEEP_UNIT(RacingMap)
