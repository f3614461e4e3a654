/*
 * Builds and runs the two dialogs of the friend-invite event, plus its map badge. The builders lay
 * out the scene objects and hand them to a view as handles; a mediator fills the view from the
 * manager's data and receives button actions back as name strings. On the map, two presenters
 * decide when each dialog appears. For the inviter, one waiting friend is handled per dialog: the
 * view animates the stage and asks for the reward, then the mediator closes it, queues the chest,
 * and queues a new event dialog that reads the counts again.
 */
#include "events/viral/ViralDialogs.h"

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "economy/rewards/views/RewardsView.h"
#include "events/viral/ViralEvent.h"
#include "liveops/presenters/BadgeTipPresenters.h"
#include "liveops/presenters/EventPresenters.h"
#include "map/MapHUD.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "services/analytics/AnalyticsEvent.h"
#include "tutorial/LearningActions.h"
#include "ui/components/KitLooks.h"
#include "ui/components/ProgressBar.h"
#include "ui/components/Tooltips.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/looks/WidgetLooks.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Corvanta::Core::Utils::CStringUtils;
using Tillbrook::Utils::StringUtils;

using FrameworkTemplates::SetText;

// The label starts empty; WelcomeFriendDialog::OnSetData writes its text, so the same line can be
// filled or cleared according to the dialog's state.
Platform::TextLabel* Line(FrameworkTemplates::DialogFrame& f, const RM::ObjectTemplate& t, const char* name, float y) {
  using namespace FrameworkTemplates;
  auto o = Ui(f.panel.get(), name);
  Place(*o, 0, y, t.Float("width", 860, 200, 2000) - 120, 60);
  return Label(*o, "", t.Float("lineFontSize", 34, 8, 120), t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1}));
}

// Declared ahead of its definition because BuildWelcome needs it for the close cross.
DialogButton* ViralButton(Platform::SceneObject& parent, ViralDialogActions action, const std::string& text, float x, float y,
                          float w, float h, Platform::Color color);

// A reward item of the welcome dialog: the reward's picture over its amount, popping as it is
// collected.
RewardViewItem* WelcomeRewardItem(Platform::SceneObject& parent, float size, float seconds) {
  // The item is a fifth taller than wide: size 150 gives 150 by 180. BuildWelcome uses the same
  // 1.2 factor for the height of the row, so the two should change together.
  auto* item = RewardViewLooks::Item<WelcomeDialogRewardItem>(parent, {size, size * 1.2f});
  auto* clips = item->gameObject().AddComponent<Platform::ClipPlayer>();
  auto claim = Platform::ClipAsset::Create(WelcomeDialogRewardItem::CLAIM, seconds, Platform::ClipWrap::Once);
  // The scale jumps to 1.3 at the clip's first moment and falls evenly to 1, so the item is back
  // at its normal size when the clip ends.
  claim->AddCurve("", "Transform", "localScale.x", Platform::AnimationCurve::Linear(0, 1.3f, seconds, 1));
  claim->AddCurve("", "Transform", "localScale.y", Platform::AnimationCurve::Linear(0, 1.3f, seconds, 1));
  clips->AddClip(claim);
  item->animation_ = Platform::SceneObject::HandleOf(clips);
  return item;
}

// The invitee's dialog: header, goal or reward text, the row of the welcome reward (the reward
// state), the progress and signature lines, the main button and a close cross (the welcome state).
std::shared_ptr<Platform::SceneObject> BuildWelcome(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  using namespace FrameworkTemplates;
  auto f = BuildFrame(t, parent);
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 700, 200, 2000);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  // The welcome reward: its items side by side, the coins flying from the row's middle.
  const float rewardSize = t.Float("rewardSize", 150, 40, 400);
  auto reward = Ui(f.panel.get(), "Reward");
  // At width 860 and reward size 150 the row is 740 by 180.
  Place(*reward, 0, t.Float("rewardY", 10, -1000, 1000), w - 120, rewardSize * 1.2f);
  auto* row = reward->AddComponent<Platform::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childAlignment = Platform::ChildAlignment::MiddleCenter;
  auto* rewards = reward->AddComponent<RewardsView>();
  rewards->mainContainer_ = reward->handle();
  // Both numbers are captured by value because the view keeps this function after the builder
  // returns and runs it when rewards are set. A reference to the local rewardSize would dangle by
  // then.
  rewards->rewardTemplate_ = [rewardSize, seconds = t.Float("claimSeconds", 0.4f, 0.01f, 5)](Platform::SceneObject& parent) {
    return WelcomeRewardItem(parent, rewardSize, seconds);
  };
  // The close cross of the welcome state (made before the view, which takes the buttons it finds).
  const float cross = 80;
  // With width 860 and height 700 the cross is placed at 360, 280, in the upper right corner.
  DialogButton* close = ViralButton(*f.panel, ViralDialogActions::Quit, "\u00D7", w * 0.5f - 70, h * 0.5f - 70, cross, cross,
                                    t.ColorValue("closeColor", {0.85f, 0.33f, 0.31f, 1}));
  auto* view = f.root->AddComponent<WelcomeFriendDialog>();
  view->_headerText = Platform::SceneObject::HandleOf(f.title);
  view->_mainText = Platform::SceneObject::HandleOf(f.text);
  // Both lines are placed from the bottom edge upwards past the button. With height 700 and button
  // height 110 the progress line is at -90 and the signature at -150, 60 apart, which is the
  // height of one line.
  view->_progressText = Platform::SceneObject::HandleOf(Line(f, t, "Progress", -h * 0.5f + bh + 150));
  view->_signText = Platform::SceneObject::HandleOf(Line(f, t, "Sign", -h * 0.5f + bh + 90));
  // A template frame may come without buttons or labels, and the handles then stay empty.
  // OnSetData checks the button before using it, and also decides which action it sends.
  if (!f.buttons.empty()) view->_button = Platform::SceneObject::HandleOf(f.buttons.front().second);
  if (!f.buttonLabels.empty()) view->_buttonText = Platform::SceneObject::HandleOf(f.buttonLabels.front());
  view->_rewardsView = Platform::SceneObject::HandleOf(rewards);
  // The reward row is kept twice: as the object OnSetData switches on and off, and as the point
  // CoinsRewardPosition reports for the coins.
  view->_reward = reward->handle();
  view->_coinsSpawnAnchor = reward->handle();
  view->_buttonClose = close->gameObject().handle();
  return f.root;
}

// A dialog button of the invite event, reporting its action through the event's button action.
DialogButton* ViralButton(Platform::SceneObject& parent, ViralDialogActions action, const std::string& text, float x, float y,
                          float w, float h, Platform::Color color) {
  WidgetStyle style;
  style.button = color;
  // The text scales with the button: a height of 110 gives a font size of 39.6, and the 80 high
  // cross gives 28.8.
  style.fontSize = h * 0.36f;
  auto b = WidgetLooks::Button(&parent, text, ViralDialogActionName(action), {w, h}, style);
  FrameworkTemplates::Place(*b, x, y, w, h);
  // The action is stored as the enum value here, but it reaches the mediator as the text from
  // ViralDialogActionName.
  b->AddComponent<ViralButtonAction>()->type = action;
  return b->AddComponent<DialogButton>();
}

// The event dialog: the friends' level goal, the row's main prize, the row of stages joined by
// their bars (a tap on a stage previews its prize), the invite and close buttons.
std::shared_ptr<Platform::SceneObject> BuildViral(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  using namespace FrameworkTemplates;
  auto f = BuildFrame(t, parent);
  auto* view = f.root->AddComponent<ViralDialog>();
  view->_title = Platform::SceneObject::HandleOf(f.title);
  view->_levelTargetDescriptionText = Platform::SceneObject::HandleOf(f.text);
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 900, 200, 2000);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  const Platform::Color ink = t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1});
  // Seconds that Progress waits after the dialog is shown before it offers tips or opens a stage.
  view->progressDelaySeconds = t.Float("progressDelaySeconds", 1, 0, 10);
  // The description is moved up under the title, since the goal plate, the prize and the stages
  // take the middle of the panel. With height 900 it sits at 260.
  if (f.text)
    if (auto* rect = f.text->gameObject().GetComponent<Platform::RectTransform>()) {
      rect->SetSizeDelta({w - 120, 110});
      rect->SetAnchoredPosition({0, h * 0.5f - 190});
    }
  // The goal: the level a friend must reach, large, in a round plate.
  auto goal = Ui(f.panel.get(), "LevelTarget");
  Place(*goal, -w * 0.5f + 130, h * 0.5f - 330, 130, 130);
  Shape(*goal, t.ColorValue("goalColor", {0.36f, 0.55f, 0.85f, 1}), 65, false);
  view->_levelTargetText = Platform::SceneObject::HandleOf(Label(*goal, "", 52, {1, 1, 1, 1}, true));
  // The main prize: a card back, or the looping chest.
  auto prize = Ui(f.panel.get(), "MainReward");
  Place(*prize, 60, h * 0.5f - 330, w - 320, 150);
  view->_mainRewardAnchor = prize->handle();
  // The card back and the chest share nearly the same spot on the left of the prize.
  // InitCurrentState shows exactly one of them, so both are built here.
  auto shirt = Ui(prize.get(), "ShirtReward");
  Place(*shirt, -(w - 320) * 0.5f + 55, 0, 90, 130);
  Shape(*shirt, t.ColorValue("shirtColor", {0.25f, 0.45f, 0.75f, 1}), 12, false);
  view->_shirtReward = shirt->handle();
  auto chest = Ui(prize.get(), "LoopReward");
  Place(*chest, -(w - 320) * 0.5f + 60, 0, 120, 100);
  Shape(*chest, t.ColorValue("chestColor", {0.78f, 0.52f, 0.22f, 1}), 18, false);
  view->_loopReward = chest->handle();
  auto prizeText = Ui(prize.get(), "Text");
  Place(*prizeText, 70, 0, w - 480, 140);
  view->_mainRewardText = Platform::SceneObject::HandleOf(Label(*prizeText, "", t.Float("lineFontSize", 34, 8, 120) * 0.9f, ink));
  // The row of stages.
  const int32_t stages = std::clamp(static_cast<int32_t>(t.Float("stages", 5, 1, 10)), 1, 10);
  const float rowWidth = w - 140;
  // With width 900 the row is 760 wide, so five stages get 152 each and the marks stand at -304,
  // -152, 0, 152 and 304.
  const float step = rowWidth / static_cast<float>(stages);
  const float rowY = -h * 0.5f + bh + 200;
  auto row = Ui(f.panel.get(), "Stages");
  Place(*row, 0, rowY, rowWidth, 150);
  for (int32_t i = 0; i < stages; ++i) {
    const float x = -rowWidth * 0.5f + step * (static_cast<float>(i) + 0.5f);
    // The bar into stage i, from the stage before it (the first from the row's start).
    auto bar = Ui(row.get(), "ProgressBar" + std::to_string(i + 1));
    // The bar is centred halfway between two marks. At a step of 152 it is 112 wide while the gap
    // between the 96 wide marks is 56, so it reaches 28 under or over the mark at either end and
    // leaves no break in the line.
    Place(*bar, x - step * 0.5f, 0, step - 40, 22);
    Shape(*bar, {0.55f, 0.38f, 0.2f, 1}, 10, false);
    auto fill = Ui(bar.get(), "Fill");
    Stretch(*fill, 3, 3, 3, 3);
    auto* fillImage = Shape(*fill, {0.36f, 0.69f, 0.26f, 1}, 8, false);
    // Horizontal filling lets the bar show its value by revealing part of the image without
    // resizing it.
    fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
    auto* progress = bar->AddComponent<ProgressBar>();
    progress->fill = Platform::SceneObject::HandleOf(fillImage);
    progress->SetDurationOfProgress(t.Float("barSeconds", 0.6f, 0, 5));
    progress->SetCurrentValue(0);
    // Bars and stage views are pushed in the same order, so index i in either vector means the
    // same stage. InitCurrentState and Progress rely on this.
    view->_progressBars.push_back(Platform::SceneObject::HandleOf(progress));
    // The stage's mark: its number on a plate, a tick once done; a tap previews its prize.
    auto mark = Ui(row.get(), "Stage" + std::to_string(i + 1));
    Place(*mark, x, 0, 96, 96);
    mark->AddComponent<Platform::CanvasGroup>();
    Shape(*mark, i + 1 == stages ? Platform::Color{0.93f, 0.62f, 0.2f, 1} : Platform::Color{0.85f, 0.8f, 0.66f, 1}, 48, true);
    Label(*mark, std::to_string(i + 1), 40, {1, 1, 1, 1}, true);
    auto done = Ui(mark.get(), "Completed");
    Stretch(*done);
    Shape(*done, {0.36f, 0.69f, 0.26f, 1}, 48, false);
    Label(*done, "\u2713", 52, {1, 1, 1, 1}, true);
    // The tick starts hidden; SetState turns it on for finished stages.
    done->SetActive(false);
    auto* stage = mark->AddComponent<ViralDialogStageView>();
    stage->completedMark = done->handle();
    stage->RewardTooltipAnchor = mark->handle();
    auto* clips = mark->AddComponent<Platform::ClipPlayer>();
    // The scale runs evenly from the third argument to the fourth, so peak is the value at the end
    // of the clip and need not be the largest one.
    const auto pop = [](const char* name, float seconds, float from, float peak) {
      auto clip = Platform::ClipAsset::Create(name, seconds, Platform::ClipWrap::Once);
      clip->AddCurve("", "Transform", "localScale.x", Platform::AnimationCurve::Linear(0, from, seconds, peak));
      clip->AddCurve("", "Transform", "localScale.y", Platform::AnimationCurve::Linear(0, from, seconds, peak));
      return clip;
    };
    // The two resting states get clips that hold the scale at 1. SetState plays a clip named after
    // the state, so each state it is given here has one, and playing it also puts the size back to
    // normal.
    clips->AddClip(pop(ViralDialogStageView::AVAILABLE, 0.01f, 1, 1));
    clips->AddClip(pop(ViralDialogStageView::COMPLETED, 0.01f, 1, 1));
    // Opening starts at 1.35 times the size and settles to 1, so the mark ends at the scale the
    // resting clips use.
    clips->AddClip(pop(ViralDialogStageView::OPEN, t.Float("openSeconds", 0.35f, 0, 5), 1.35f, 1));
    stage->_animation = Platform::SceneObject::HandleOf(clips);
    view->_stageViews.push_back(Platform::SceneObject::HandleOf(stage));
    // The tap holds a handle to the dialog, not a pointer, so a tap after the dialog has gone does
    // nothing. Boxes are counted from 1, as ShowRewardsTooltip expects.
    if (auto* button = mark->AddComponent<Platform::Button>())
      button->onClick.Add([v = Platform::SceneObject::HandleOf(view), box = i + 1] {
        if (ViralDialog* d = v.get()) d->ShowRewardsTooltip(box);
      });
  }
  // The preview of a stage's prize, over the row.
  Tooltip* tip = KitLooks::TextTooltip(f.panel.get(), {420, 130}, "");
  tip->Init();
  view->_rewardTooltip = Platform::SceneObject::HandleOf(tip);
  // Invite and close.
  const float bw = t.Float("buttonWidth", 280, 40, 1000);
  // With height 900 and button height 110 the buttons are centred at -355, which leaves 40 below
  // them. At width 280 they stand at -160 and 160, with 40 between them.
  const float by = -h * 0.5f + bh * 0.5f + 40;
  view->_inviteButton = Platform::SceneObject::HandleOf(
      ViralButton(*f.panel, ViralDialogActions::Invite, StringUtils::Localize("viral_invite_button"), -bw * 0.5f - 20, by, bw, bh,
                  t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1})));
  // The invite button's tip points at this object; see GetHintData.
  if (DialogButton* invite = view->_inviteButton.get()) view->_buttonAnchor = invite->gameObject().handle();
  ViralButton(*f.panel, ViralDialogActions::Quit, StringUtils::Localize("viral_close_button"), bw * 0.5f + 20, by, bw, bh,
              t.ColorValue("closeColor", {0.85f, 0.33f, 0.31f, 1}));
  return f.root;
}

// The invitee's welcome: the reward state first, so an invitee at the goal sees only the reward.
class WelcomeFriendPresenter : public BasePresenterWithAutoshow {
 public:
  explicit WelcomeFriendPresenter(std::shared_ptr<ViralManager> manager) : manager_(std::move(manager)) { SetCanAutoshow(true); }
  bool NeedToAutoshow() override {
    // The invitee part can be absent even when the manager exists, so both are checked here and
    // again in Show and Complete.
    InviteeManager* i = manager_ ? manager_->Invitee() : nullptr;
    return i && (i->NeedToShowWelcomeFriendDialog() || i->NeedToShowWelcomeRewardDialog());
  }
  // Requests are ignored: the callback is dropped without being called.
  void RequestToShow(std::function<void()>) override {}
  // With no invitee the presenter completes at once, so that whoever waits for it is not held up.
  // When both dialogs are due, the reward wins.
  void Show() override {
    InviteeManager* invitee = manager_ ? manager_->Invitee() : nullptr;
    if (!invitee) return Complete();
    const bool reward = invitee->NeedToShowWelcomeRewardDialog();
    // What was shown is recorded only if the dialog really opened. Complete uses it to know which
    // of the two to report to the invitee.
    if (ShowDialogAndCompleteOnClose(std::make_shared<WelcomeFriendDialogMediator>(*invitee, !reward)))
      shown_ = reward ? Shown::Reward : Shown::Welcome;
  }
  // Once the dialog has gone: closing the reward dialog counts as claimed, whether or not its
  // button was pressed.
  void Complete() override {
    InviteeManager* invitee = manager_ ? manager_->Invitee() : nullptr;
    if (invitee && shown_ == Shown::Reward) invitee->OnWelcomeRewardClaimed();
    if (invitee && shown_ == Shown::Welcome) invitee->OnWelcomeDialogShown();
    // Cleared after reporting, so a second Complete without a new dialog reports nothing. The same
    // holds for a Complete that follows a Show with no dialog.
    shown_ = Shown::None;
    BasePresenterWithAutoshow::Complete();
  }
  // Forgetting the dialog here means that a Complete arriving after the teardown does not count a
  // reward as claimed or a welcome as seen.
  void Destroy() override { shown_ = Shown::None; }
  std::string ClassName() const override { return "Tillbrook.Game.WelcomeFriendPresenter"; }

 private:
  enum class Shown { None, Welcome, Reward };
  std::shared_ptr<ViralManager> manager_;
  Shown shown_ = Shown::None;
};

// The inviter's event dialog: on the first meeting a spotlight on the event's badge, whose tap opens
// the dialog; afterwards the dialog by itself while a friend's chest waits, and on every badge tap.
class ViralPresenter : public BaseEventPresenter {
 public:
  // The base class is constructed before the members, so the mediator factory has taken its own
  // copy of actions by the time actions_ moves the argument away.
  ViralPresenter(const std::shared_ptr<ViralManager>& manager, ViralBadgeContainer* slot, std::function<ActionManager*()> actions)
      : BaseEventPresenter(manager, slot,
                           [weak = std::weak_ptr<ViralManager>(manager), actions]() -> std::shared_ptr<IBaseDialogMediator> {
                             // The factory holds the manager weakly, so the presenter does not
                             // keep it alive. Once the manager has gone, the factory yields no
                             // dialog.
                             auto m = weak.lock();
                             return m ? std::make_shared<ViralDialogMediator>(m, actions) : nullptr;
                           }),
        viral_(manager),
        slot_(Platform::SceneObject::HandleOf(slot)),
        actions_(std::move(actions)) {
    SetCanAutoshow(true);
  }

  void Show() override {
    const auto m = viral_.lock();
    ActionManager* queue = actions_ ? actions_() : nullptr;
    // The badge tip needs all of these at once: a living manager, a dialog that is due, a badge
    // lesson not yet learned, no tip shown earlier by this presenter, and a queue to put it in. If
    // one fails, the normal event flow takes over.
    if (!m || !m->NeedToShowDialog() || m->HasKnowledge(Knowledge::VIRAL_BADGE) || _wasFtueShown || !queue)
      return BaseEventPresenter::Show();
    // The first meeting: the badge's tip, once in this screen.
    _wasFtueShown = true;
    // Both flags are set before the tip is queued, so its callbacks find them ready however soon
    // they run.
    tipShowing_ = true;
    badgeTapped_ = false;
    // The callbacks capture this and may outlive the presenter. They lock the flag first and do
    // nothing if it has expired or turned false.
    std::weak_ptr<bool> alive = alive_;
    QueueBadgeTip(
        *queue, {Knowledge::VIRAL_BADGE, m->GetLinkToMainBadgeTip(), "viral_badge_hint"},
        Platform::SceneObject::HandleOf<BaseBadgeContainer>(slot_.get()),
        [this, alive](Knowledge k) {
          if (auto a = alive.lock(); a && *a) TrackLearningProgress(k);
        },
        // The tap on the badge opens the dialog, whose close completes the presenter. A tip touched
        // away elsewhere, or one that found no badge to point at (it is learned only once seen),
        // leaves nothing to wait for: the queue goes on.
        [this, alive] {
          if (auto a = alive.lock(); !a || !*a) return;
          tipShowing_ = false;
          if (!badgeTapped_ && !WasShown()) Complete();
        });
  }

  void OnBadgeClick(const std::string& eventName) override {
    // The tap is noted before the base class reacts to it. If the tip ends while the dialog is
    // being opened, its end callback sees the tap and does not complete the presenter early.
    if (tipShowing_) badgeTapped_ = true;
    BaseEventPresenter::OnBadgeClick(eventName);
  }

  void TrackLearningProgress(Knowledge knowledge) {
    if (const auto m = viral_.lock()) m->KnowledgeWasGot(knowledge);
  }

  // Turning the flag false covers a callback that still manages to lock it while the presenter is
  // being destroyed.
  ~ViralPresenter() override { *alive_ = false; }
  std::string ClassName() const override { return "Tillbrook.Game.ViralPresenter"; }
  bool WasFtueShown() const { return _wasFtueShown; }

 private:
  std::weak_ptr<ViralManager> viral_;
  Platform::Handle<ViralBadgeContainer> slot_;
  std::function<ActionManager*()> actions_;
  // Kept for the life of this presenter and never reset, so the tip is queued at most once even if
  // the lesson was not learned. A new presenter may offer it again.
  bool _wasFtueShown = false;
  bool tipShowing_ = false, badgeTapped_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ViralMapFeature : public MapScreenFeature {
 public:
  // The manager must not be null, since it is used without a check; MakeViralMapFeature makes sure
  // of that before it constructs this class.
  ViralMapFeature(std::shared_ptr<ViralManager> manager, std::function<ActionManager*()> actions, ViralBadgeContainer* slot) {
    // A map opening is one more chance for a registration that waits.
    if (InviteeManager* i = manager->Invitee()) i->TryToRegister(i->CompletedLevels());
    // The event presenter answers the badge's taps as well.
    presenters_ = {std::make_shared<WelcomeFriendPresenter>(manager), std::make_shared<ViralPresenter>(manager, slot, actions)};
  }
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override { return presenters_; }
  // The presenters are told to stop but stay in the list, so pointers handed out by Presenters
  // remain valid.
  void Destroy() override {
    for (const auto& p : presenters_) p->Destroy();
  }

 private:
  std::vector<std::shared_ptr<IStartViewPresenter>> presenters_;
};

// The variable exists for its initialiser, which declares the badge slot while globals are set up,
// without an explicit call. The dialog templates differ in this: they wait for
// ViralDialogTemplates::Register.
[[maybe_unused]] const bool kViralDialogsSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<ViralBadgeContainer>(ViralBadgeContainer::kSlotName);
  return true;
}();

}  // namespace

// These names are the link between buttons and mediators: the builders and OnSetData write them
// into buttons, and the ActionHandler methods compare against them. Take the text from here on
// both sides, so that a renamed action still matches. A value outside the listed cases gives
// "None".
const char* ViralDialogActionName(ViralDialogActions action) {
  switch (action) {
    case ViralDialogActions::Invite: return "Invite";
    case ViralDialogActions::CollectReward: return "CollectReward";
    case ViralDialogActions::OpenRewardDialog: return "OpenRewardDialog";
    case ViralDialogActions::Quit: return "Quit";
    case ViralDialogActions::None: break;
  }
  return "None";
}

// Plays the pop only if the item has a player that knows the clip; otherwise the item simply stays
// still.
void WelcomeDialogRewardItem::Claim() {
  if (Platform::ClipPlayer* clips = Animation(); clips && clips->State(CLAIM)) clips->Play(CLAIM);
}

// Falls back to the dialog's own position when the anchor has gone, so the coins still have a
// starting point.
Platform::Vector3 WelcomeFriendDialog::CoinsRewardPosition() const {
  const Platform::SceneObject* anchor = _coinsSpawnAnchor.get();
  return anchor ? anchor->transform().position() : gameObject().transform().position();
}

// Items that are switched off are left out, as are reward views of another type, so the pop plays
// just on what the player sees.
std::vector<WelcomeDialogRewardItem*> WelcomeFriendDialog::RewardItems() const {
  std::vector<WelcomeDialogRewardItem*> items;
  if (const RewardsView* view = _rewardsView.get())
    for (RewardViewItem* item : view->GetAllRewardItemViews())
      if (auto* welcome = dynamic_cast<WelcomeDialogRewardItem*>(item); welcome && welcome->gameObject().activeSelf())
        items.push_back(welcome);
  return items;
}

// This is only the animation. The reward itself is granted by the mediator through ApplyRewards.
void WelcomeFriendDialog::CollectReward() {
  for (WelcomeDialogRewardItem* item : RewardItems()) item->Claim();
}

void WelcomeFriendDialog::OnSetData() {
  const auto& d = data_;
  // The reward row and the close cross are opposites: the cross belongs to the welcome state, the
  // row to the reward state.
  if (Platform::SceneObject* reward = _reward.get()) reward->SetActive(!d.IsWelcomeState);
  if (Platform::SceneObject* close = _buttonClose.get()) close->SetActive(d.IsWelcomeState);
  if (RewardsView* rewards = _rewardsView.get(); rewards && !d.IsWelcomeState) rewards->SetRewards(d.Rewards);
  const std::string goal = std::to_string(d.LevelsRequirements);
  if (d.IsWelcomeState) {
    SetText(_headerText, StringUtils::Localize("viral_first_welcome_dialog_header"));
    SetText(_mainText, CStringUtils::FormatTemplate(StringUtils::Localize("viral_first_welcome_dialog_goal_text"), {goal}));
    SetText(_progressText, CStringUtils::FormatTemplate(StringUtils::Localize("standard_text_you_have"),
                                                        {std::to_string(d.CompletedLevels), goal}));
    // Lines unused in a state are cleared explicitly, so that text from the other state cannot
    // remain when the same dialog receives new data.
    SetText(_signText, "");
    SetText(_buttonText, StringUtils::Localize("standard_text_lets_go"));
  } else {
    SetText(_headerText, StringUtils::Localize("viral_second_welcome_dialog_header"));
    SetText(_mainText, StringUtils::Localize("viral_second_welcome_dialog_reward_text"));
    SetText(_progressText, "");
    SetText(_signText, StringUtils::Localize("viral_second_welcome_dialog_signature_text"));
    SetText(_buttonText, StringUtils::Localize("viral_second_welcome_dialog_reward_button"));
  }
  // One main button serves both states, so its action is rewritten with the data. In the welcome
  // state it sends Quit, just like the cross; in the reward state it sends CollectReward. A button
  // whose action has another type keeps the one it was built with.
  if (DialogButton* b = _button.get())
    if (auto* action = dynamic_cast<DialogButtonAction*>(b->buttonAction()))
      action->action.field =
          ViralDialogActionName(d.IsWelcomeState ? ViralDialogActions::Quit : ViralDialogActions::CollectReward);
}

WelcomeFriendDialogData WelcomeFriendDialogMediator::GetData() {
  WelcomeFriendDialogData d;
  d.IsWelcomeState = welcomeState_;
  d.LevelsRequirements = invitee_.GetRequirements().Levels;
  d.CompletedLevels = invitee_.CompletedLevels();
  // Rewards are read only for the state that shows them; the welcome state leaves the list empty.
  if (!welcomeState_) d.Rewards = invitee_.RewardManager().GetRewards();
  return d;
}

void WelcomeFriendDialogMediator::ActionHandler(const std::string& action) {
  if (action == ViralDialogActionName(ViralDialogActions::Quit)) return CloseDialog();
  // Once collected_ is set, further presses are ignored, so a quick double tap grants the reward
  // once.
  if (action != ViralDialogActionName(ViralDialogActions::CollectReward) || collected_) return;
  collected_ = true;
  // The dialog may be absent or of another type, which makes this null. The reward is still
  // applied; only the pop is skipped.
  auto* dialog = dynamic_cast<WelcomeFriendDialog*>(GetDialog());
  invitee_.RewardManager().ApplyRewards(dialog);
  if (dialog) dialog->CollectReward();
  CloseDialog();
}

// The state's text is also the name of the clip to play. OPEN counts as finished for the tick, so
// it is visible from the start of the opening animation.
void ViralDialogStageView::SetState(const std::string& state) {
  state_ = state;
  if (Platform::SceneObject* done = completedMark.get()) done->SetActive(state == COMPLETED || state == OPEN);
  if (Platform::ClipPlayer* clips = _animation.get()) clips->Play(state);
}

// The clip name is taken by value because the routine goes on over several frames and the caller's
// string may be gone by then.
Platform::Routine ViralDialogStageView::ShowAnimation(std::string clip) {
  Platform::ClipPlayer* clips = _animation.get();
  // Without the clip the routine ends at once and the state is left as it was.
  if (!clips || !clips->State(clip)) co_return;
  SetState(clip);
  while (_animation.get() && _animation.get()->IsPlaying(clip)) co_await Platform::NextFrame{};
}

void ViralDialog::OnSetData() {
  SetText(_title, StringUtils::Localize("viral_dialog_title"));
  InitCurrentState();
}

void ViralDialog::InitCurrentState() {
  const auto& d = data_;
  // The goal appears twice, large on the plate and inside the sentence, both from the same number.
  SetText(_levelTargetText, std::to_string(d.LevelsRequirements));
  SetText(_levelTargetDescriptionText,
          CStringUtils::FormatTemplate(StringUtils::Localize("viral_info_step_2"), {std::to_string(d.LevelsRequirements)}));
  // The main prize is the row's last pack; a card back shows as one.
  const std::vector<RewardData> main = d.RewardPacks.Pack.empty() ? std::vector<RewardData>{} : d.RewardPacks.Pack.back().Rewards;
  // One card back among the rewards is enough to show the card picture. An empty row has none, so
  // the chest is shown.
  const bool shirt =
      std::any_of(main.begin(), main.end(), [](const RewardData& r) { return r.RewardType == RewardTypes::cardShirt; });
  if (Platform::SceneObject* o = _shirtReward.get()) o->SetActive(shirt);
  if (Platform::SceneObject* o = _loopReward.get()) o->SetActive(!shirt);
  SetText(_mainRewardText,
          CStringUtils::FormatTemplate(StringUtils::Localize("viral_main_prize"), {RewardsListText(main, ", ")}));
  // The stages of this row already collected.
  const int32_t s = std::max(1, d.StagesAmount);
  // The friends' count runs on over several rows, and the remainder is the place in the current
  // one. With 5 stages a count of 7 marks the first 2 as done; a count of 5 gives 0, so a fresh
  // row starts with nothing done.
  const int32_t done = d.LastStage % s;
  for (size_t i = 0; i < _stageViews.size(); ++i) {
    const bool inRow = static_cast<int32_t>(i) < s;
    if (ViralDialogStageView* v = _stageViews[i].get()) {
      v->gameObject().SetActive(inRow);
      v->SetState(static_cast<int32_t>(i) < done ? ViralDialogStageView::COMPLETED : ViralDialogStageView::AVAILABLE);
    }
    if (i < _progressBars.size())
      if (ProgressBar* bar = _progressBars[i].get()) {
        bar->gameObject().SetActive(inRow);
        // The bar leading into a finished stage is full and the others are empty. The partly
        // filled state occurs only while Progress animates a bar.
        bar->SetCurrentValue(static_cast<int32_t>(i) < done ? 1.f : 0.f);
      }
  }
}

void ViralDialog::Show() {
  TypedBaseDialog::Show();
  // Drawn again on each showing, because Progress raises LastStage in the dialog's data and the
  // stages must match it.
  InitCurrentState();
  // The previous run is stopped first. Two running together could both animate the same stage and
  // raise LastStage twice.
  progress_.Stop();
  progress_ = StartRoutine(Progress(), "ViralDialog.Progress");
}

// Queues one tip and returns true, or returns false when it is already learned, the data has no
// way to ask, or there is no queue. The tip is shown later by the queue, so its callbacks must
// cope with the dialog having closed.
bool ViralDialog::TryShowFtueStep(Knowledge knowledge) {
  const auto& d = data_;
  if (!d.hasKnowledge || d.hasKnowledge(knowledge)) return false;
  ActionManager* queue = d.actions ? d.actions() : nullptr;
  if (!queue) return false;
  ShowTipToTargetData tip;
  tip.tipByKnowledge = knowledge;
  tip.offsetZ = -1;
  // The target is looked up when the tip asks for it, not when it is queued. If the dialog has
  // gone by then, the tip gets empty hint data.
  tip.GetHintData = [dialog = Platform::SceneObject::HandleOf(this), knowledge](const std::string&) {
    const ViralDialog* d = dialog.get();
    return d ? d->GetHintData(knowledge) : HintData{};
  };
  // The learn function is copied into the callback, so a lesson is still recorded when the dialog
  // closes before the tip reports it.
  tip.callback = [dialog = Platform::SceneObject::HandleOf(this), learn = d.knowledgeWasGot](Knowledge k) {
    if (ViralDialog* d = dialog.get())
      d->OnKnowledgeGot(k);
    else if (learn)
      learn(k);
  };
  // Counted before queuing, and taken back when the tip ends. The counter is shared with the
  // callback, so a tip that ends after the dialog still has a valid number to lower. Two queued
  // tips make it 2, and Progress waits for 0.
  ++*tipsShowing_;
  tip.EndedCallback = [showing = tipsShowing_] { --*showing; };
  queue->AddAction(
      std::make_shared<LearningActions>(std::move(tip), knowledge, std::string(KnowledgeName(knowledge)), Priority::MAJOR));
  return true;
}

// The invite lesson points at the invite button; any other lesson gets the main prize. Without a
// config the tip name is empty, but the anchor and hint text remain.
HintData ViralDialog::GetHintData(Knowledge knowledge) const {
  const auto& config = data_.Config;
  if (knowledge == Knowledge::VIRAL_INVITE_BUTTON_INTRODUCING)
    return HintData{config ? config->FtueInviteButtonIntroducingTipName : std::string(), _buttonAnchor, "viral_invite_hint"};
  return HintData{config ? config->FtueRewardIntroducingTipName : std::string(), _mainRewardAnchor, "viral_reward_hint"};
}

void ViralDialog::OnKnowledgeGot(Knowledge knowledge) {
  if (data_.knowledgeWasGot) data_.knowledgeWasGot(knowledge);
}

Platform::Routine ViralDialog::Progress() {
  // Gives the player a moment with the dialog before tips or animations start.
  co_await Platform::Seconds{progressDelaySeconds};
  // The prize is explained before the button that earns it; both tips go into the queue with the
  // same priority.
  TryShowFtueStep(Knowledge::VIRAL_REWARD_INTRODUCING);
  TryShowFtueStep(Knowledge::VIRAL_INVITE_BUTTON_INTRODUCING);
  // A waiting friend's stage opens once the tips have been read.
  while (*tipsShowing_ > 0 && !IsClosed()) co_await Platform::NextFrame{};
  const auto& d = data_;
  // Equal counts mean no friend is waiting, and the routine ends with the stages as they are.
  if (d.LastStage >= d.NewStage) co_return;
  // This is the index of the next stage to open. With 5 stages and 7 friends counted it is 2, the
  // third bar and the third mark. The bar fills first and the mark opens after it, each awaited in
  // turn.
  const int32_t k = d.LastStage % std::max(1, d.StagesAmount);
  if (k < static_cast<int32_t>(_progressBars.size()))
    if (ProgressBar* bar = _progressBars[static_cast<size_t>(k)].get()) co_await bar->SetAnimatedProgressRoutine(1);
  if (k < static_cast<int32_t>(_stageViews.size()))
    if (ViralDialogStageView* v = _stageViews[static_cast<size_t>(k)].get())
      co_await v->ShowAnimation(ViralDialogStageView::OPEN);
  // Raises the count only in the dialog's own copy of the data, so a redraw shows this stage as
  // done. The inviter's count is separate, and ShowRewardDialog reads that one to choose the
  // prize.
  ++data_.LastStage;
  // Leads to ShowRewardDialog through the mediator's ActionHandler. One run opens one stage;
  // further friends are handled by the dialog queued after the chest.
  InvokeAction(ViralDialogActionName(ViralDialogActions::OpenRewardDialog));
}

void ViralDialog::ShowRewardsTooltip(int32_t boxNumber) {
  const auto& d = data_;
  // Boxes count from 1, so 0 and numbers past the end of the row are ignored, and no tap is
  // reported for them.
  if (boxNumber < 1 || boxNumber > static_cast<int32_t>(d.RewardPacks.Pack.size())) return;
  // The row is looked up again from LastStage, which Progress may have raised since the data was
  // made and which may now belong to another row. If the config gives none, the row stored in the
  // data is used.
  const auto* row = d.Config ? d.Config->GetRewardPack(d.LastStage) : nullptr;
  const auto& pack = (row ? *row : d.RewardPacks).Pack;
  // Checked a second time because the row just found can be shorter than the stored one.
  if (boxNumber > static_cast<int32_t>(pack.size())) return;
  const std::string text = RewardsListText(pack[static_cast<size_t>(boxNumber - 1)].Rewards);
  if (Tooltip* tip = _rewardTooltip.get()) {
    // The mark's x is relative to the row and the row's y is relative to the panel. Mixing them
    // works because the row is centred at x 0. With height 900 and button height 110 the row is at
    // -140, so the tooltip goes to 10. If the mark or its parent cannot be found, the tooltip
    // keeps its last position.
    if (boxNumber <= static_cast<int32_t>(_stageViews.size()))
      if (ViralDialogStageView* v = _stageViews[static_cast<size_t>(boxNumber - 1)].get())
        if (Platform::SceneObject* anchor = v->RewardTooltipAnchor.get())
          if (auto* at = anchor->GetComponent<Platform::RectTransform>())
            if (auto* row =
                    at->gameObject().parent() ? at->gameObject().parent()->GetComponent<Platform::RectTransform>() : nullptr)
              tip->SetPosition(at->anchoredPosition().x, row->anchoredPosition().y + 150);
    tip->ShowTooltip(text);
  }
  // The tap is reported even when there is no tooltip to show, as long as the box number was
  // valid.
  if (d.send) {
    Corvanta::Analytics::HACustomEvent e("tapPrizeBox");
    e.AddParams("from", kFullClassName);
    e.AddParams("place", boxNumber);
    d.send(e);
  }
}

void ViralDialog::Destroy() {
  // Stopped before the base class tears the dialog down, because the routine works on this
  // dialog's views and data.
  progress_.Stop();
  TypedBaseDialog::Destroy();
}

ViralDialogData ViralDialogMediator::GetData() {
  ViralDialogData d;
  InviterManager* inviter = manager_ ? manager_->Inviter() : nullptr;
  // Without an inviter the data stays at its defaults. No knowledge function is set in it, so
  // TryShowFtueStep queues no tips.
  if (!inviter) return d;
  d.Config = manager_->Config();
  d.StagesAmount = d.Config ? d.Config->StagesAmount : 1;
  d.LevelsRequirements = d.Config ? d.Config->Requirements.Levels : 0;
  // LastStage is the number of friends already counted, NewStage the number reached. The gap
  // between them is what Progress opens: 2 and 4 mean two stages are waiting.
  d.LastStage = inviter->GetCurrentFriendsAmount();
  d.NewStage = inviter->GetPendingFiendsAmount();
  if (const RewardPacks* row = d.Config ? d.Config->GetRewardPack(d.LastStage) : nullptr) d.RewardPacks = *row;
  d.send = manager_->Services().send;
  d.actions = actions_;
  // The data's functions hold the manager weakly. If it has gone, each lesson counts as learned,
  // so no tip is started that could not be recorded.
  d.hasKnowledge = [weak = std::weak_ptr<ViralManager>(manager_)](Knowledge k) {
    const auto m = weak.lock();
    return !m || m->HasKnowledge(k);
  };
  d.knowledgeWasGot = [weak = std::weak_ptr<ViralManager>(manager_)](Knowledge k) {
    if (const auto m = weak.lock()) m->KnowledgeWasGot(k);
  };
  return d;
}

void ViralDialogMediator::ActionHandler(const std::string& action) {
  InviterManager* inviter = manager_ ? manager_->Inviter() : nullptr;
  // With no inviter there is nothing to act on, so whatever the action, the dialog closes.
  if (action == ViralDialogActionName(ViralDialogActions::Quit) || !inviter) return CloseDialog();
  if (action == ViralDialogActionName(ViralDialogActions::Invite)) {
    // The tap is reported before sharing starts, and sharing goes ahead even when no analytics
    // function is set.
    if (manager_->Services().send) manager_->Services().send(Corvanta::Analytics::TapInviteButtonEvent());
    inviter->Share();
  } else if (action == ViralDialogActionName(ViralDialogActions::OpenRewardDialog)) {
    ShowRewardDialog();
  }
}

void ViralDialogMediator::ShowRewardDialog() {
  InviterManager* inviter = manager_ ? manager_->Inviter() : nullptr;
  const auto& config = manager_ ? manager_->Config() : nullptr;
  // collecting_ blocks a second chest from the same dialog once the first is under way.
  if (collecting_ || !inviter || !config) return;
  const int32_t current = inviter->GetCurrentFriendsAmount();
  // The inviter's own counts decide here, not the dialog's copy, which Progress has already raised
  // by one.
  if (current >= inviter->GetPendingFiendsAmount()) return;
  auto granter = inviter->SharedRewardManager();
  // The count of friends so far is also the index of the next stage: with 2 counted, the prize
  // asked for is that of progress 2, the third stage.
  granter->SetRewardByProgress(current);
  // A stage without a prize is not collected: the count stays before it.
  if (granter->GetRewards().empty()) return;
  ActionManager* queue = actions_ ? actions_() : nullptr;
  // Set only after the checks above, so an attempt that found no prize leaves the dialog open and
  // able to try again.
  collecting_ = true;
  // The event dialog closes first; the chest and the new event dialog then follow from the queue.
  CloseDialog();
  if (!queue) {
    // Nowhere to show the chest: the prize is granted as it is, the friend counted.
    granter->ApplyRewards(nullptr);
    return;
  }
  auto chest = std::make_shared<ChestRewardDialogMediator>(granter, std::string(ChestRewardDialog::kClassName),
                                                           std::string("Viral"), config->ChestType(current), false, std::nullopt,
                                                           StringUtils::Localize("standard_text_your_prize"));
  ShowDialogAnimation::Data show;
  show.mediator = chest;
  show.forced = true;
  show.debugFrom = "ViralDialog";
  // One after the other: the chest, and once it has gone the event dialog with the stage done.
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  ShowDialogAnimation::Data again;
  // A new mediator is needed because this one stays marked as collecting. Its GetData reads the
  // counts afresh, so if another friend is waiting the cycle repeats: from 2 of 4 there are two
  // rounds, and the dialog then rests at 4 of 4.
  again.mediator = std::make_shared<ViralDialogMediator>(manager_, actions_);
  again.debugFrom = "ViralDialog";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(again)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

// Without a manager there is no feature, and the caller receives null.
std::shared_ptr<MapScreenFeature> MakeViralMapFeature(std::shared_ptr<ViralManager> manager,
                                                      std::function<ActionManager*()> actions, ViralBadgeContainer* slot) {
  if (!manager) return nullptr;
  return std::make_shared<ViralMapFeature>(std::move(manager), std::move(actions), slot);
}

// ---- the badge ----

std::shared_ptr<Platform::SceneObject> ViralBadge::Build(Platform::SceneObject* parent) {
  using namespace FrameworkTemplates;
  auto root = Ui(parent, "ViralBadge");
  Place(*root, 0, 0, 120, 120);
  Shape(*root, {0.36f, 0.55f, 0.85f, 1}, 60)->SetOutline(4, {0.18f, 0.32f, 0.6f, 1});
  AddFadeClips(*root, 0.2f, 0.2f);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<ViralBadge>();
  // The slot is searched for at the moment of the tap, through the badge's parents. A badge that
  // has gone or stands outside such a slot ignores the tap.
  button->onClick.Add([h = Platform::SceneObject::HandleOf(badge)] {
    ViralBadge* b = h.get();
    if (auto* slot = b ? b->gameObject().GetComponentInParent<ViralBadgeContainer>() : nullptr) slot->OnClick();
  });
  auto title = Ui(root.get(), "Title");
  Place(*title, 0, 18, 110, 44);
  auto* titleLabel = Label(*title, StringUtils::Localize("viral_badge"), 26, {1, 1, 1, 1}, true);
  // The labels do not take touches, so a tap on the text reaches the badge's button.
  titleLabel->SetRaycastTarget(false);
  titleLabel->SetShrinkToFit(true);
  auto friends = Ui(root.get(), "Friends");
  Place(*friends, 0, -26, 110, 36);
  auto* friendsLabel = Label(*friends, "", 24, {1, 0.95f, 0.8f, 1}, true);
  friendsLabel->SetRaycastTarget(false);
  // The label stays empty until UpdateSign has a source for the numbers, which InitBadge of the
  // container provides.
  badge->friendsLabel = Platform::SceneObject::HandleOf(friendsLabel);
  return root;
}

void ViralBadge::UpdateSign() {
  // Until the container has set the source, the text is left as it is.
  if (!friends) return;
  const auto [collected, stages] = friends();
  const int32_t s = std::max(1, stages);
  // Shows the place within the current row, as the dialog does: 7 friends with 5 stages give
  // "2/5", and 5 give "0/5". A negative count is treated as 0, and a stage count below 1 as 1, so
  // the remainder is always defined.
  SetText(friendsLabel, std::to_string(std::max(0, collected) % s) + "/" + std::to_string(s));
}

void ViralBadge::UpdateTime(int64_t seconds) {
  BaseEventBadgeWithSign::UpdateTime(seconds);
  // The count is refreshed together with the timer, so a newly counted friend appears at the next
  // time update without a notice of its own.
  UpdateSign();
}

std::string ViralBadge::Text() const {
  const Platform::TextLabel* l = friendsLabel.get();
  return l ? l->text() : std::string();
}

void ViralBadgeContainer::Init(const std::shared_ptr<ViralManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // The name comes from the manager, so the template is registered here and not in advance. The
  // check keeps a repeated Init from registering it twice.
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](Platform::SceneObject* parent) { return ViralBadge::Build(parent); });
  // Called after the registration, because the base receives the address of badges_ and looks for
  // the badge's template there. The set must therefore live as long as the container does.
  BaseEventBadgeContainer::Init(manager, timeManager, &badges_);
  // A running event has its badge at once.
  if (manager && manager->IsCurrentMetaGameEventActive() && !Badge()) OnStartedMetaGameEvent(name);
}

void ViralBadgeContainer::OnMetaGameEventStopped(const std::string& eventId) {
  const auto m = manager_.lock();
  // Stops of other events are ignored while the manager lives. Once it has gone there is nothing
  // to compare with, and the stop is passed on.
  if (m && eventId != m->Model().currentEventId) return;
  BaseEventBadgeContainer::OnMetaGameEventStopped(eventId);
}

void ViralBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (Platform::SceneObject* content = content_.get()) content->SetActive(true);
  if (auto* badge = dynamic_cast<ViralBadge*>(Badge()))
    badge->friends = [manager = manager_]() -> std::pair<int32_t, int32_t> {
      // The manager is held weakly and looked up on each call. If it has gone the source gives 0
      // friends and 1 stage, which the badge shows as "0/1".
      const auto m = manager.lock();
      InviterManager* inviter = m ? m->Inviter() : nullptr;
      return {inviter ? inviter->GetCurrentFriendsAmount() : 0, m && m->Config() ? m->Config()->StagesAmount : 1};
    };
  // Runs after the source is set, so a sign drawn during the base call already has its numbers.
  BaseEventBadgeContainer::InitBadge();
}

namespace ViralDialogTemplates {
// Ties each builder to the class name of its dialog. This must run before either dialog is first
// built from its template.
void Register() {
  RM::ObjectTemplates::Register("Dialog", WelcomeFriendDialog::kClassName, BuildWelcome);
  RM::ObjectTemplates::Register("Dialog", ViralDialog::kClassName, BuildViral);
}
}  // namespace ViralDialogTemplates

}  // namespace Tillbrook::Game
