/*
 * Builds the racing dialog's scene, replays the score won since it was last applied, and carries
 * the player's taps to the race manager. RacingDialogMediator copies the manager's state into a
 * RacingMainDialogData; the dialog shows that copy and never reads the record itself. Show draws
 * the old scores, then ShowProgress moves the racers, fills the gift and reports actions back by
 * name, and ActionHandler changes the manager in answer. A decided race goes through a win or lose
 * scene to LeaveDecidedRace, which hands the dialog fresh data for NewStage. Long scenes are
 * coroutines that wait on handles, because a part may be gone when they wake.
 */
#include "events/racing/RacingDialog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "core/TimeTools.h"
#include "data/Knowledge.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/racing/RacingManager.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
namespace RM = Corvanta::Core::ResourceManagement;
using Corvanta::Core::Utils::CStringUtils;
using Platform::Color;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;
using RacingActions = RacingDialogActions;

constexpr const char* kRacingDialogArea = "Racing";
constexpr int64_t kOnlinePeriodMs = 300'000;
constexpr Color kRacingDialogInk = RacingLooks::kInk;
constexpr Color kGo = RacingLooks::kGo;

// The one table between actions and the strings carried by buttons, read in both directions. A
// name missing here turns into None on its way back, and the mediator then ignores the tap.
// BuildMain puts the podium names together as "OpenRewardTooltip" plus the place, so those three
// must keep this spelling.
constexpr std::array<std::pair<RacingActions, const char*>, 14> kActionNames{{
    {RacingActions::None, "None"},
    {RacingActions::CollectProgressReward, "CollectProgressReward"},
    {RacingActions::CollectVictoryReward, "CollectVictoryReward"},
    {RacingActions::ApplyProgressGiftScore, "ApplyProgressGiftScore"},
    {RacingActions::ApplyPendingScore, "ApplyPendingScore"},
    {RacingActions::StartNextStage, "StartNextStage"},
    {RacingActions::OpenInfoDialog, "OpenInfoDialog"},
    {RacingActions::OpenLeagueTooltip, "OpenLeagueTooltip"},
    {RacingActions::OpenGuaranteeRewardsTooltip, "OpenGuaranteeRewardsTooltip"},
    {RacingActions::OpenRewardTooltip1, "OpenRewardTooltip1"},
    {RacingActions::OpenRewardTooltip2, "OpenRewardTooltip2"},
    {RacingActions::OpenRewardTooltip3, "OpenRewardTooltip3"},
    {RacingActions::RestartStage, "RestartStage"},
    {RacingActions::LevelStartDialog, "LevelStartDialog"},
}};

// One step of a 32-bit xorshift generator: the same input gives the same output on every device,
// for example 1 gives 270369. Zero stays zero, which RacingOnlineFlags tolerates because zero
// still picks a valid slot.
uint32_t XorShift(uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// The label starts empty and shrinks to fit its box, so a long translation stays inside w by h.
// The returned pointer is not an owner: the text object belongs to the parent, and callers that
// keep it wrap it in a handle.
Platform::TextLabel* RacingDialogText(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                                      float size, Color color, bool bold = false) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* l = FT::Label(*o, "", size, color, bold);
  l->SetShrinkToFit(true);
  return l;
}

using FrameworkTemplates::SetText;

// A tap area over a drawn part, reporting an action of the dialog.
Platform::Button* TapArea(SceneObject& parent, const std::string& action, float x, float y, float w, float h) {
  // The colour has zero alpha, so the button takes taps without covering the drawing under it; the
  // caption made with it is emptied for the same reason.
  DialogButton* b = FT::MakeButton(parent, action, x, y, w, h, {1, 1, 1, 0}, 10);
  if (auto* label = b->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("");
  return b->button();
}

// Holds no bones or pictures, just two clip lengths: Idle 1.2 s and Finish 0.6 s. The player that
// uses it runs for timing only while DrawChest supplies the picture. The static is made once and
// shared by every dialog built later.
std::shared_ptr<const Platform::SkeletonData> GiftChestSkeleton() {
  static const std::shared_ptr<const Platform::SkeletonData> data = [] {
    std::vector<Platform::SkeletonAnimation> a = {{"Idle", 1.2f, {}}, {"Finish", 0.6f, {}}};
    return std::shared_ptr<const Platform::SkeletonData>(Platform::SkeletonData::Create("RacingGiftChest", std::move(a)));
  }();
  return data;
}

// A chest drawn in code: a box with a lid and a ribbon.
SceneObject& DrawChest(SceneObject& parent, const std::string& name, float x, float y, float w, float h, Color c) {
  // All sizes follow from w and h, so one drawing serves the small podium chests and the big one
  // in the gift layer. At 240 by 190 the outline is 11.4 wide; at 66 by 52 it is 3.12, and it
  // never goes under 3.
  auto chest = FT::Ui(&parent, name);
  FT::Place(*chest, x, y, w, h);
  FT::Shape(*chest, c, h * 0.18f, false)->SetOutline(std::max(3.f, h * 0.06f), {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1});
  auto lid = FT::Ui(chest.get(), "Lid");
  FT::Place(*lid, 0, h * 0.32f, w * 1.08f, h * 0.34f);
  FT::Shape(*lid, {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1}, h * 0.12f, false);
  auto ribbon = FT::Ui(chest.get(), "Ribbon");
  FT::Place(*ribbon, 0, 0, w * 0.16f, h);
  FT::Shape(*ribbon, {0.86f, 0.2f, 0.22f, 1}, 0, false);
  return *chest;
}

// A layer over the dialog's panel: a plate with a title.
std::shared_ptr<SceneObject> LayerPlate(SceneObject& panel, const std::string& name, float w, float h) {
  // The order of children matters: the shade is child 0 and the plate child 1, and BuildMain
  // fetches the plate with GetChild(1). A new child must go after these two. The layer starts
  // inactive.
  auto layer = FT::Ui(&panel, name);
  FT::Stretch(*layer);
  auto shade = FT::Ui(layer.get(), "Shade");
  FT::Stretch(*shade);
  FT::Shape(*shade, {0.1f, 0.08f, 0.05f, 0.45f}, 36, true);
  auto plate = FT::Ui(layer.get(), "Plate");
  FT::Place(*plate, 0, 60, w, h);
  FT::Shape(*plate, {1, 0.95f, 0.78f, 1}, 36, false)->SetOutline(6, {0.75f, 0.5f, 0.12f, 1});
  layer->SetActive(false);
  return layer;
}

// A button of a layer: the layer hears its tap first, then the dialog reports its action.
Platform::Button* LayerButton(SceneObject& parent, const std::string& action, const std::string& caption, float x, float y,
                              float w, float h, std::function<void()> heard) {
  // MakeButton fills the label through the last argument; it is tested before use, so a button
  // without a caption still works. The caption's size is 42% of the height, 46.2 for a button 110
  // high.
  Platform::TextLabel* label = nullptr;
  DialogButton* b = FT::MakeButton(parent, action, x, y, w, h, kGo, h * 0.42f, &label);
  if (label) label->SetText(caption);
  b->OnClicked.Add([heard = std::move(heard)](const std::string&) { heard(); });
  return b->button();
}

// Makes four inactive slots side by side and returns their labels in order from the left. The row
// is the last child of the parent when this returns, and BuildMain relies on that to find it.
std::vector<Platform::Handle<Platform::TextLabel>> RewardRow(SceneObject& parent, float y, float w) {
  std::vector<Platform::Handle<Platform::TextLabel>> out;
  auto row = FT::Ui(&parent, "Rewards");
  FT::Place(*row, 0, y, w, 180);
  for (int i = 0; i < 4; ++i) {
    auto slot = FT::Ui(row.get(), "Slot" + std::to_string(i));
    // Slots are centred on the row: with w = 740 each takes 185, the centres are -277.5, -92.5,
    // 92.5 and 277.5, and 16 units stay free between neighbours.
    FT::Place(*slot, (i - 1.5f) * (w / 4), 0, w / 4 - 16, 150);
    FT::Shape(*slot, {1, 1, 1, 0.9f}, 22, false)->SetOutline(3, {0.75f, 0.5f, 0.12f, 1});
    auto* label = RacingDialogText(*slot, "Text", 0, 0, w / 4 - 36, 130, 32, kRacingDialogInk, true);
    label->SetWrap(true);
    out.push_back(SceneObject::HandleOf(label));
    slot->SetActive(false);
  }
  return out;
}

// Coordinates are measured from the panel's centre, and each band hangs from the one above. With a
// height of 1680 top is 840, the header sits at 590, the gift bar at 365, the player's track at
// 215 and the rivals' at 55, -105, -265 and -425. Moving the header therefore moves everything
// under it. The view receives handles to the parts, not ownership.
std::shared_ptr<SceneObject> BuildMain(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<RacingMainDialog>();
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", "racing_title")));
  if (f.text) f.text->SetText("");
  const float w = t.Float("width", 1000, 600, 2000);
  const float h = t.Float("height", 1680, 800, 2400);
  SceneObject& panel = *f.panel;
  const float top = h * 0.5f;
  for (size_t i = 0; i < f.buttons.size(); ++i) {
    if (f.buttonLabels[i]) f.buttonLabels[i]->SetText(StringUtils::Localize("racing_play"));
    // Buttons in _lockableButtons are the ones SetLockButtons switches. The layers' own buttons
    // are left out on purpose of use: they must answer while the rest of the dialog is locked.
    if (f.buttons[i].second) view->_lockableButtons.push_back(SceneObject::HandleOf(f.buttons[i].second->button()));
  }
  // The corners: the rules and the close.
  Platform::TextLabel* label = nullptr;
  DialogButton* close = FT::MakeButton(panel, "CLOSE", w * 0.5f - 70, top - 70, 86, 86, {0.85f, 0.33f, 0.31f, 1}, 44, &label);
  if (label) label->SetText("X");
  DialogButton* info = FT::MakeButton(panel, RacingDialogActionName(RacingActions::OpenInfoDialog), -w * 0.5f + 70, top - 70, 86,
                                      86, {0.3f, 0.52f, 0.72f, 1}, 48, &label);
  if (label) label->SetText("i");
  view->_lockableButtons.push_back(SceneObject::HandleOf(close->button()));
  view->_lockableButtons.push_back(SceneObject::HandleOf(info->button()));
  // The header: the league's sign, the stage's target, the podium's chests, the time left.
  const float headerY = top - 250;
  auto signHolder = FT::Ui(&panel, "LeagueSign");
  FT::Place(*signHolder, -w * 0.5f + 150, headerY, 200, 200);
  view->_leagueSignContainer = signHolder->handle();
  view->_lockableButtons.push_back(SceneObject::HandleOf(
      TapArea(panel, RacingDialogActionName(RacingActions::OpenLeagueTooltip), -w * 0.5f + 150, headerY, 200, 200)));
  auto stage = FT::Ui(&panel, "Stage");
  FT::Place(*stage, -20, headerY, 380, 220);
  auto* stageView = stage->AddComponent<RacingStageView>();
  stageView->_targetProgressText =
      SceneObject::HandleOf(RacingDialogText(*stage, "Target", 0, 50, 300, 90, 80, {0.85f, 0.45f, 0.1f, 1}, true));
  auto* rules = RacingDialogText(*stage, "Rules", 0, -50, 380, 110, 30, kRacingDialogInk, false);
  rules->SetWrap(true);
  stageView->_rulesText = SceneObject::HandleOf(rules);
  view->_racingStageView = SceneObject::HandleOf(stageView);
  view->_hidableNoisyElements.push_back(stage->handle());
  auto podium = FT::Ui(&panel, "Podium");
  FT::Place(*podium, w * 0.5f - 160, headerY + 10, 240, 200);
  view->_rewardsTransform = podium->handle();
  view->_rewardsHintTransform = podium->handle();
  // Indexed by place - 1: gold in the middle and highest, silver on the left, bronze on the right.
  static constexpr Color kChest[] = {{0.96f, 0.76f, 0.18f, 1}, {0.76f, 0.79f, 0.86f, 1}, {0.8f, 0.5f, 0.24f, 1}};
  static constexpr float kPodiumX[] = {0, -78, 78};
  static constexpr float kPodiumY[] = {40, 0, -16};
  for (int place = 1; place <= 3; ++place) {
    const float x = kPodiumX[place - 1], y = kPodiumY[place - 1];
    auto step = FT::Ui(podium.get(), "Step" + std::to_string(place));
    // Steps get lower with the place: 80, 60 and 40 high for places 1, 2 and 3. The tap areas
    // below shrink by the same 20, to 110, 90 and 70.
    FT::Place(*step, x, y - 60, 76, 80.f - 20 * (place - 1));
    FT::Shape(*step, {0.62f, 0.45f, 0.3f, 1}, 8, false);
    SceneObject& chest = DrawChest(*podium, "Chest" + std::to_string(place), x, y + 10, 66, 52, kChest[place - 1]);
    RacingDialogText(chest, "Place", 0, -4, 40, 34, 26, {1, 1, 1, 1}, true)->SetText(std::to_string(place));
    view->_lockableButtons.push_back(SceneObject::HandleOf(
        TapArea(*podium, "OpenRewardTooltip" + std::to_string(place), x, y - 10, 76, 110.f - 20 * (place - 1))));
  }
  RacingDialogText(*podium, "Caption", 0, -112, 240, 36, 24, kRacingDialogInk, true)
      ->SetText(StringUtils::Localize("racing_podium"));
  view->_timerText =
      SceneObject::HandleOf(RacingDialogText(panel, "Timer", 0, headerY - 160, w - 120, 44, 32, kRacingDialogInk, true));
  // The progress gift: a bar of won levels and its chest.
  const float giftY = headerY - 225;
  auto bar = FT::Ui(&panel, "GiftBar");
  FT::Place(*bar, -70, giftY, w - 260, 48);
  FT::Shape(*bar, {0.83f, 0.8f, 0.74f, 1}, 24, false)->SetOutline(3, {0.62f, 0.5f, 0.3f, 1});
  auto fill = FT::Ui(bar.get(), "Fill");
  FT::Stretch(*fill);
  auto* fillImage = FT::Shape(*fill, kGo, 24, false);
  fillImage->SetFilled(true);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  // The fill grows from empty by its amount, so SetGiftBar changes a fraction and never the
  // image's size.
  fillImage->SetFillAmount(0);
  view->_giftBar = SceneObject::HandleOf(fillImage);
  view->_giftText = SceneObject::HandleOf(RacingDialogText(*bar, "Count", 0, 0, 300, 44, 30, kRacingDialogInk, true));
  view->_hidableNoisyElements.push_back(bar->handle());
  SceneObject& giftChest = DrawChest(panel, "GiftChest", w * 0.5f - 110, giftY + 6, 96, 76, {0.45f, 0.72f, 0.9f, 1});
  // One chest serves three uses: the place of the gift's tooltip, the target of the flying points
  // and the anchor of the tutorial's last tip. It is also the spawn point handed to the gift layer
  // further down.
  view->_giftChest = giftChest.handle();
  view->_giftTarget = giftChest.handle();
  view->_guaranteeRewardsHintTransform = giftChest.handle();
  view->_lockableButtons.push_back(SceneObject::HandleOf(
      TapArea(panel, RacingDialogActionName(RacingActions::OpenGuaranteeRewardsTooltip), w * 0.5f - 110, giftY + 6, 110, 100)));
  // The tracks: the player's first, the rivals' under it.
  const float trackTop = giftY - 150;
  RacingTrackView* player = RacingTrackView::Build(panel, "PlayerTrack", trackTop, RacingLooks::PlayerShell(), true);
  view->_playersTrack = SceneObject::HandleOf(player);
  // The tutorial's first tip points at the player's vehicle, which belongs to the track, so its
  // handle can be taken only after the track is built.
  if (RacingVehicleView* v = player->_racingVehicle.get()) view->_racHintTransform = v->gameObject().handle();
  for (int i = 0; i < 4; ++i)
    view->_racingTrackView.push_back(SceneObject::HandleOf(RacingTrackView::Build(panel, "Track" + std::to_string(i),
                                                                                  trackTop - 160.f * static_cast<float>(i + 1),
                                                                                  RacingLooks::RivalShell(size_t(i)), false)));
  // The tooltip, shown by a tap on the sign, the gift or a podium chest.
  auto tip = FT::Ui(&panel, "Tooltip");
  FT::Place(*tip, 0, 0, 620, 200);
  FT::Shape(*tip, {1, 1, 0.93f, 1}, 24, true)->SetOutline(4, {0.55f, 0.36f, 0.1f, 1});
  auto* tipText = RacingDialogText(*tip, "Text", 0, 0, 580, 180, 32, kRacingDialogInk, false);
  tipText->SetWrap(true);
  view->_tooltipText = SceneObject::HandleOf(tipText);
  auto* tipButton = tip->AddComponent<Platform::Button>();
  // The lambda keeps a handle and not a shared pointer, because the button lives on the tooltip
  // itself and an owning capture would keep the object alive in a circle.
  tipButton->onClick.Add([h = tip->handle()] {
    if (SceneObject* o = h.get()) o->SetActive(false);
  });
  tip->SetActive(false);
  view->_tooltip = tip->handle();
  // The league change scene.
  {
    auto layer = LayerPlate(panel, "LeaguesLayer", 760, 760);
    auto* leagues = layer->AddComponent<RacingLeaguesLayer>();
    SceneObject* plate = layer->GetChild(1);
    RacingDialogText(*plate, "Title", 0, 300, 680, 80, 56, kRacingDialogInk, true)
        ->SetText(StringUtils::Localize("racing_new_league"));
    auto before = FT::Ui(plate, "Before");
    FT::Place(*before, 0, 40, 300, 300);
    auto after = FT::Ui(plate, "After");
    FT::Place(*after, 0, 40, 300, 300);
    leagues->beforeContainer = before->handle();
    leagues->afterContainer = after->handle();
    leagues->beforeText =
        SceneObject::HandleOf(RacingDialogText(*plate, "BeforeName", -200, -170, 260, 40, 26, kRacingDialogInk));
    leagues->afterText = SceneObject::HandleOf(RacingDialogText(*plate, "AfterName", 200, -170, 260, 40, 26, kRacingDialogInk));
    leagues->_textOnSign =
        SceneObject::HandleOf(RacingDialogText(*plate, "SignName", 0, -220, 600, 60, 44, {0.85f, 0.45f, 0.1f, 1}, true));
    RacingDialogText(*plate, "Tap", 0, -310, 600, 44, 30, kRacingDialogInk)
        ->SetText(StringUtils::Localize("racing_tap_to_go_on"));
    // An invisible button over the whole layer, so a tap anywhere ends the league scene. Its
    // action is not in kActionNames, so the mediator takes it for None and the layer's own handler
    // does the work.
    DialogButton* tap = FT::MakeButton(*layer, RacingLeaguesLayer::CHANGE_LEAGUE_END_ANIM, 0, 0, 1000, 1680, {1, 1, 1, 0}, 10);
    if (auto* caption = tap->gameObject().GetComponentInChildren<Platform::TextLabel>()) caption->SetText("");
    tap->OnClicked.Add([h = SceneObject::HandleOf(leagues)](const std::string&) {
      if (RacingLeaguesLayer* l = h.get()) l->ShowEndAnimation();
    });
    leagues->_tapButton = SceneObject::HandleOf(tap->button());
    view->_racingLeaguesLayer = SceneObject::HandleOf(leagues);
  }
  // The gift's chest.
  {
    auto layer = LayerPlate(panel, "ProgressRewardLayer", 820, 860);
    auto* gift = layer->AddComponent<RacingProgressRewardLayer>();
    SceneObject* plate = layer->GetChild(1);
    RacingDialogText(*plate, "Title", 0, 350, 740, 80, 54, kRacingDialogInk, true)
        ->SetText(StringUtils::Localize("racing_gift_title"));
    SceneObject& chest = DrawChest(*plate, "Chest", 0, 80, 240, 190, {0.45f, 0.72f, 0.9f, 1});
    gift->_dynamicChest = chest.handle();
    auto* skeleton = chest.AddComponent<Platform::SkeletonPlayer>();
    skeleton->SetSkeletonData(GiftChestSkeleton());
    // The skeleton is there for its clip lengths alone; without these two settings it would be
    // more than a clock beside the chest drawn in code.
    skeleton->drawPlaceholder = false;
    skeleton->timingOnly = true;
    gift->_chestAnimation = SceneObject::HandleOf(skeleton);
    gift->_spawnPoint = giftChest.handle();
    gift->_rewardItems = RewardRow(*plate, -100, 740);
    // Takes the plate's last child, which is the row RewardRow has just added. Anything added to
    // the plate between these two lines would be taken for the row instead.
    gift->_rewardsRow = plate->GetChild(plate->childCount() - 1) ? plate->GetChild(plate->childCount() - 1)->handle()
                                                                 : Platform::Handle<SceneObject>{};
    // "OpenGiftChest" has no entry in kActionNames, so the tap changes no game state: it only
    // starts the layer's opening animation. The reward is granted by the collect button, which
    // sits on the same spot.
    Platform::Button* open = LayerButton(*plate, "OpenGiftChest", StringUtils::Localize("racing_open"), 0, -310, 360, 110,
                                         [h = SceneObject::HandleOf(gift)] {
                                           if (RacingProgressRewardLayer* l = h.get()) l->ShowOpenChestAnimation();
                                         });
    gift->_tapToOpenButton = SceneObject::HandleOf(open);
    Platform::Button* collect =
        LayerButton(*plate, RacingDialogActionName(RacingActions::CollectProgressReward),
                    StringUtils::Localize("standard_text_collect"), 0, -310, 360, 110, [h = SceneObject::HandleOf(gift)] {
                      if (RacingProgressRewardLayer* l = h.get()) l->Collected();
                    });
    gift->_collectButton = SceneObject::HandleOf(collect);
    gift->_dialog = SceneObject::HandleOf(static_cast<BaseDialog*>(view));
    view->_progressRewardLayer = SceneObject::HandleOf(gift);
  }
  // The podium's rewards.
  {
    auto layer = LayerPlate(panel, "VictoryRewardLayer", 820, 760);
    auto* podiumLayer = layer->AddComponent<RacingVictoryRewardLayer>();
    SceneObject* plate = layer->GetChild(1);
    podiumLayer->_titleText =
        SceneObject::HandleOf(RacingDialogText(*plate, "Title", 0, 300, 740, 80, 54, kRacingDialogInk, true));
    auto cup = FT::Ui(plate, "Cup");
    FT::Place(*cup, 0, 140, 170, 120);
    FT::Shape(*cup, {0.96f, 0.76f, 0.18f, 1}, 50, false)->SetOutline(6, {0.6f, 0.42f, 0.08f, 1});
    auto foot = FT::Ui(plate, "CupFoot");
    FT::Place(*foot, 0, 60, 80, 40);
    FT::Shape(*foot, {0.85f, 0.62f, 0.12f, 1}, 10, false);
    podiumLayer->_rewardItems = RewardRow(*plate, -80, 740);
    Platform::Button* collect =
        LayerButton(*plate, RacingDialogActionName(RacingActions::CollectVictoryReward),
                    StringUtils::Localize("standard_text_collect"), 0, -280, 360, 110, [h = SceneObject::HandleOf(podiumLayer)] {
                      if (RacingVictoryRewardLayer* l = h.get()) l->Collected();
                    });
    podiumLayer->_collectButton = SceneObject::HandleOf(collect);
    podiumLayer->_dialog = SceneObject::HandleOf(static_cast<BaseDialog*>(view));
    view->_victoryRewardLayer = SceneObject::HandleOf(podiumLayer);
  }
  // The view came before most of its buttons: it gathers them again, or their taps would not reach
  // the mediator.
  view->CollectParts();
  return f.root;
}

// The info dialog has no state of its own: texts come from the template's keys, with racing
// defaults, and each part is tested because a frame may come without a title, text or captions.
std::shared_ptr<SceneObject> BuildInfo(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  f.root->AddComponent<RacingInfoDialog>();
  if (f.title) f.title->SetText(StringUtils::Localize(t.String("titleKey", "racing_info_title")));
  if (f.text) {
    f.text->SetText(StringUtils::Localize(t.String("textKey", "racing_info_text")));
    f.text->SetWrap(true);
    f.text->SetShrinkToFit(true);
  }
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(StringUtils::Localize("racing_info_ok"));
  return f.root;
}
}  // namespace

// --- actions ---

const char* RacingDialogActionName(RacingDialogActions action) {
  // A linear search is enough for 14 entries. An action without an entry gives "None", which maps
  // back to the action that does nothing.
  for (const auto& [a, name] : kActionNames)
    if (a == action) return name;
  return "None";
}

// Unknown strings give None. That is how buttons meant for a layer alone can pass through the
// dialog without effect.
RacingDialogActions RacingDialogActionOf(const std::string& action) {
  for (const auto& [a, name] : kActionNames)
    if (action == name) return a;
  return RacingActions::None;
}

// Keeps the rivals from all looking offline. If one is really online, or there are no rivals, the
// flags come back unchanged; the empty case must leave here because the slot is taken modulo the
// size. Otherwise one or two slots are switched on.
std::vector<bool> RacingOnlineFlags(std::vector<bool> online, int64_t nowMs) {
  if (online.empty() || std::any_of(online.begin(), online.end(), [](bool b) { return b; })) return online;
  // The number of the five-minute period: every opening within it shows the same rivals.
  auto x = static_cast<uint32_t>(static_cast<uint64_t>(nowMs / kOnlinePeriodMs) & 0xffffffffu);
  x = XorShift(x);
  // The top bit decides between one pick and two. The second pick may hit the same slot, so two
  // picks can still show one rival online.
  const uint32_t count = 1 + (x >> 31);
  x = XorShift(x);
  for (uint32_t i = 0; i < count; ++i) {
    // The top two bits give 0 to 3, brought into range by the modulo. Traced for times from 300000
    // to 599999 ms: the period is 1, the first step gives 270369, whose top bit is 0, so one pick;
    // the next gives 67634689, whose top bits are 0, so the first rival is online.
    online[(x >> 30) % online.size()] = true;
    x = XorShift(x);
  }
  return online;
}

// --- the mediator ---

RacingDialogMediator::RacingDialogMediator(std::weak_ptr<RacingManager> manager, RacingDialogCallbacks callbacks, bool autoShow)
    : manager_(std::move(manager)), callbacks_(std::move(callbacks)) {
  AutoShow = autoShow;
}

// Runs a callback at most once in this mediator's life. It is moved out and cleared before the
// call, so a callback that leads back here finds it empty. This lets ApplyPendingScore and
// CollectVictoryReward share onProgressApply: whichever comes second applies nothing.
void RacingDialogMediator::Once(std::function<void()>& callback) {
  if (!callback) return;
  auto run = std::move(callback);
  callback = nullptr;
  run();
}

// Copies what the dialog needs, so the replay can still show the old scores after the manager has
// moved on. Opponents, Rivals and OnlineFlags are parallel lists: entry i of each is the same
// racer, and also rival track i.
RacingMainDialogData RacingDialogMediator::MakeData(RacingManager& m) {
  RacingMainDialogData d;
  d.manager = m.weak_from_this();
  d.TutorialDone = m.HasKnowledge(Knowledge::RACING_GUARANTEE_REWARDS);
  // The refresh comes before the record and the boards are read, so that the copy holds its
  // result.
  m.RefreshLeaderboard(true);
  const RacingUserData* r = m.Record();
  d.Config = m.Config();
  d.LeaguesAmount = m.LeaguesAmount();
  d.StartScore = m.GetStartingScoreForCurrentStage();
  d.TargetScore = m.GetTargetScoreForCurrentStage();
  // Without a record the fields keep their defaults, which gives a dialog with no opponents and no
  // pending wins. A negative stage is shown as stage 0.
  if (r) {
    d.CurrentStage = std::max(0, r->CurrentStage);
    if (r->UserProfile) d.UserProfile = *r->UserProfile;
    d.Opponents = r->Opponents;
    d.CurrentProgressGiftScore = r->CurrentProgressGiftScore;
    d.PendingProgressGiftScore = r->PendingProgressGiftScore;
    d.LastClaimedVictoryRewardId = r->LastClaimedVictoryRewardId;
  }
  d.LeaderboardByCurrentScore = m.GetLeaderboardByCurrentScore();
  d.LeaderboardByPendingScore = m.GetLeaderboardByPendingScore();
  d.ProgressReward = m.ProgressRewards().GetCurrentRewardPack();
  d.NextProgressReward = m.ProgressRewards().GetNextRewardPack();
  d.StageRewardPack = m.VictoryRewards().GetCurrentRewardPack();
  // Until the tutorial is done both boards are replaced by the one made for the first race, so the
  // replay and the places come from that board.
  if (!d.TutorialDone) d.LeaderboardByCurrentScore = d.LeaderboardByPendingScore = m.GetLeaderBoardForFtue();
  std::vector<bool> online;
  for (const auto& o : d.Opponents) {
    online.push_back(m.IsBotOnline(o.Id));
    const std::optional<BotData> face = m.RivalIdentity(o.Id);
    // A rival with no known identity still gets an empty look. Skipping it would shift every later
    // rival's name and picture onto the wrong track.
    d.Rivals.push_back(face ? RacingRivalLook{face->name, face->imageUrl, face->countryCode} : RacingRivalLook{});
  }
  d.OnlineFlags = RacingOnlineFlags(std::move(online), m.Now());
  const RacingServices& s = m.services();
  d.Player.IsUser = true;
  // Each service is an optional function, so an unset one gives an empty text or rank 0 instead of
  // a call on nothing.
  d.Player.AvatarLink = s.userAvatarLink ? s.userAvatarLink() : std::string();
  d.Player.UserName = s.userName ? s.userName() : std::string();
  d.Player.SocialId = s.userSocialId ? s.userSocialId() : std::string();
  d.Player.PhotoRectSize = 83;
  d.Player.Rank = s.playerRank ? s.playerRank() : 0;
  d.Pictures = s.avatars;
  // The dialog counts from the manager while it lives; this value is what Update falls back on
  // once it is gone.
  d.SecondsLeft = m.GetCurrentMetaGameEventTimer();
  return d;
}

RacingMainDialogData RacingDialogMediator::GetData() {
  const auto m = manager_.lock();
  return m ? MakeData(*m) : RacingMainDialogData{};
}

void RacingDialogMediator::OnClose() {
  if (const auto m = manager_.lock()) m->SetLastSeenTimestamp();
}

// Closes the race dialog and opens the rules. With reshowAfter a second mediator is made for the
// race dialog and takes over the callbacks, so those not yet run can still run there; the copies
// here are cleared so they cannot run twice. info_ and next_ keep the new mediators alive.
void RacingDialogMediator::ShowInfoDialog(bool reshowAfter) {
  CloseDialog();
  info_ = std::make_shared<RacingInfoDialogMediator>(false);
  info_->ShowDialog();
  if (!reshowAfter) return;
  next_ = std::make_shared<RacingDialogMediator>(manager_, std::move(callbacks_), true);
  callbacks_ = {};
  next_->ShowDialog();
}

// Leaves a race that has been won or lost. The order matters: the finished stage is logged and its
// counter cleared while the record still stands on it, then the callback starts a stage, and only
// then is MakeData called, so the dialog gets the new stage's scores and rivals.
void RacingDialogMediator::LeaveDecidedRace(bool moveOn) {
  const auto m = manager_.lock();
  RacingMainDialog* dialog = Dialog();
  if (!m) return;
  m->LogStageComplete();
  if (RacingUserData* r = m->Record()) {
    r->levelsWonForRace = 0;
    r->Notify();
  }
  // The run is over: its last race closes here, and no stage starts on a stopped run.
  if (m->GetCurrentMetaGameEventTimer() == 0) {
    m->EndLastRace();
    CloseDialog();
    return;
  }
  // moveOn picks the next stage after a win and the same stage again after a loss.
  Once(moveOn ? callbacks_.onStartNewStage : callbacks_.onStartCurrentStage);
  if (dialog) dialog->StartNewStage(MakeData(*m));
}

// The single entry for named actions, from taps and from the dialog's own scenes. The dialog may
// be missing for any of them: the game state is still changed and just the visual part is left
// out.
void RacingDialogMediator::ActionHandler(const std::string& action) {
  const auto m = manager_.lock();
  RacingMainDialog* dialog = Dialog();
  if (!m) return;
  switch (RacingDialogActionOf(action)) {
    case RacingActions::None: return;
    case RacingActions::CollectProgressReward:
      if (dialog) dialog->HideTimerForSeconds(3);
      // The container is where the reward's drop starts; with no dialog null is passed and the
      // gift is still applied.
      m->ApplyProgressGift(dialog ? dialog->GetProgressRewardDropContainer() : nullptr);
      return;
    case RacingActions::CollectVictoryReward:
      if (dialog) dialog->HideTimerForSeconds(3);
      m->ApplyVictoryReward(dialog ? dialog->GetVictoryRewardDropContainer() : nullptr);
      // The replay has normally applied the pending score already, in which case this does
      // nothing. ShowFinishState then starts the win scene in its own routine, beside
      // ShowProgress, which is still waiting for the podium layer to finish so it can hide it.
      Once(callbacks_.onProgressApply);
      if (dialog) dialog->ShowFinishState(true);
      return;
    case RacingActions::ApplyProgressGiftScore: Once(callbacks_.onProgressGiftApply); return;
    case RacingActions::ApplyPendingScore: {
      // Whether the stage is completed is read before the callback changes the record, and whether
      // the player won is asked after it. The lose scene needs both: a completed stage and no win.
      // A win is left to ShowProgress, which shows the podium's rewards.
      const bool lost = m->IsStageCompleted();
      Once(callbacks_.onProgressApply);
      if (lost && !m->IsPlayerWonRace() && dialog) dialog->ShowFinishState(false);
      return;
    }
    case RacingActions::StartNextStage: LeaveDecidedRace(true); return;
    case RacingActions::RestartStage: LeaveDecidedRace(false); return;
    case RacingActions::OpenInfoDialog: ShowInfoDialog(true); return;
    case RacingActions::OpenLeagueTooltip:
      if (dialog) dialog->ShowLeagueTooltip();
      return;
    case RacingActions::OpenGuaranteeRewardsTooltip:
      if (dialog) dialog->ShowGuaranteedRewardsTooltip();
      return;
    case RacingActions::OpenRewardTooltip1:
    case RacingActions::OpenRewardTooltip2:
    case RacingActions::OpenRewardTooltip3: {
      // The podium answers taps only after the tutorial's last tip has been learnt.
      if (!m->HasKnowledge(Knowledge::RACING_GUARANTEE_REWARDS) || !dialog) return;
      // The place comes from the distance between enum values: OpenRewardTooltip2 minus
      // OpenRewardTooltip1 plus 1 is 2. The three values must therefore stay next to each other
      // and in order.
      const int32_t place =
          static_cast<int32_t>(RacingDialogActionOf(action)) - static_cast<int32_t>(RacingActions::OpenRewardTooltip1) + 1;
      dialog->ShowRewardsTooltip(place, m->VictoryRewards().GetRewardsForPlace(place));
      return;
    }
    case RacingActions::LevelStartDialog: {
      CloseDialog();
      const RacingServices& s = m->services();
      // The level start opens only if the game is set to start levels by a dialog and the opener
      // is present; otherwise the tap just closes this dialog.
      if (s.levelStartByDialog && s.levelStartByDialog() && s.openLevelStart) s.openLevelStart(RacingManager::kTypeName);
      return;
    }
  }
}

// --- the manager's dialogs ---

std::shared_ptr<IBaseDialogMediator> RacingManager::CreateMainDialogMediator(bool autoShow) {
  // The callbacks hold the manager weakly, so a dialog left open does not keep it alive; after it
  // is gone they do nothing.
  const std::weak_ptr<RacingManager> weak = weak_from_this();
  RacingDialogCallbacks callbacks;
  callbacks.onProgressGiftApply = [weak] {
    if (const auto m = weak.lock())
      if (RacingUserData* r = m->Record()) r->ApplyPendingProgressGiftScore();
  };
  callbacks.onProgressApply = [weak] {
    if (const auto m = weak.lock()) m->ApplyPendingScore();
  };
  callbacks.onStartNewStage = [weak] {
    if (const auto m = weak.lock()) m->StartNewStage();
  };
  callbacks.onStartCurrentStage = [weak] {
    if (const auto m = weak.lock()) m->StartCurrentStage();
  };
  return std::make_shared<RacingDialogMediator>(weak, std::move(callbacks), autoShow);
}

void RacingManager::ShowInfoDialog() {
  // Kept in a member because the local pointer would end with this call while the dialog is still
  // open.
  infoMediator_ = std::make_shared<RacingInfoDialogMediator>(false);
  infoMediator_->ShowDialog();
}

std::shared_ptr<IBaseDialogMediator> RacingManager::GameLevelEndInfoDialogMediator() {
  return std::make_shared<RacingInfoDialogMediator>(false);
}

// --- the dialog ---

void RacingMainDialog::OnSetData() {}

// Starts a routine and remembers its handle so that Destroy can stop it. Finished handles are
// dropped first, or a dialog that runs stage after stage would collect them without end. Routines
// started on a track are not in this list.
void RacingMainDialog::Start(Platform::Routine routine, const char* name) {
  std::erase_if(localRoutines_, [](const Platform::RoutineHandle& h) { return !h.IsRunning(); });
  localRoutines_.push_back(StartRoutine(std::move(routine), name));
}

void RacingMainDialog::Show() {
  TypedBaseDialog::Show();
  // The tracks are set to the current scores before anything moves, and the replay starts only
  // when every vehicle has faded in. Starting it earlier would move vehicles that cannot be seen
  // yet.
  InitCurrentState(false);
  step_ = "opening";
  FadeVehicles(true, [h = SceneObject::HandleOf(this)] {
    if (RacingMainDialog* d = h.get()) d->Start(d->ShowProgress(), "Racing.Replay");
  });
}

void RacingMainDialog::Hide() {
  // The fade is started without a callback: hiding does not wait for it.
  FadeVehicles(false, nullptr);
  TypedBaseDialog::Hide();
}

void RacingMainDialog::Destroy() {
  // The routines are stopped before the layers and the base are taken down, since they use both
  // when they wake.
  for (auto& h : localRoutines_) h.Stop();
  localRoutines_.clear();
  if (RacingProgressRewardLayer* l = _progressRewardLayer.get()) l->Destroy();
  if (RacingVictoryRewardLayer* l = _victoryRewardLayer.get()) l->Destroy();
  TypedBaseDialog::Destroy();
}

// Id 0 is the player; a rival is found by its index among the opponents, which is also its track's
// index. Null when the racer is unknown or there are more opponents than tracks, so callers must
// test.
RacingTrackView* RacingMainDialog::GetRacingTrackViewByProfile(const RacerProfile& profile) const {
  if (profile.Id == 0) return _playersTrack.get();
  for (size_t i = 0; i < data_.Opponents.size() && i < _racingTrackView.size(); ++i)
    if (data_.Opponents[i].Id == profile.Id) return _racingTrackView[i].get();
  return nullptr;
}

// A race ends when the podium is full, that is when some racer holds place 3 or later once pending
// wins are counted. Places 1, 2, 0, 0, 0 are still open; 1, 2, 3, 0, 0 are over.
bool RacingMainDialog::RaceIsOver() const {
  return std::any_of(data_.LeaderboardByPendingScore.begin(), data_.LeaderboardByPendingScore.end(),
                     [](const RacerProfile& r) { return r.PlaceInRace > 2; });
}

// Rewards are claimed by stage number, so with stage 4 running a last claim of 4 means claimed and
// 3 means not yet.
bool RacingMainDialog::IsRewardForCurrentStateClaimed() const { return data_.LastClaimedVictoryRewardId >= data_.CurrentStage; }

// A score of 3 against a cost of 5 gives a fill of 0.6 and the text "3/5"; 7 against 5 is written
// "5/5". A cost of zero or less avoids the division and shows an empty bar with "0/0".
void RacingMainDialog::SetGiftBar(int32_t score, int32_t coast) {
  if (Platform::Image* bar = _giftBar.get())
    bar->SetFillAmount(coast > 0 ? static_cast<float>(score) / static_cast<float>(coast) : 0);
  SetText(_giftText, std::to_string(std::min(score, std::max(coast, 0))) + "/" + std::to_string(std::max(coast, 0)));
}

// Draws a stage at its current scores, with no animation, and makes the buttons usable. Scores are
// cumulative over the stages, so each is shown from the stage's start: with marks 5 and 12 the
// track is 7 long and a racer at 8 stands at 3.
void RacingMainDialog::InitCurrentState(bool isRefresh) {
  SetLockButtons(true);
  const int32_t start = data_.StartScore;
  const int32_t delta = data_.TargetScore - start;
  if (RacingLeaguesLayer* leagues = _racingLeaguesLayer.get()) {
    leagues->leaguesAmount = data_.LeaguesAmount;
    // On a refresh the sign is left alone: after a win ChangeLeague has already put up the new
    // one, and after a loss the league has not changed.
    if (!isRefresh)
      if (SceneObject* holder = _leagueSignContainer.get()) leagues->InitLeagueSign(data_.CurrentStage, *holder);
  }
  if (RacingStageView* stage = _racingStageView.get()) stage->Init(delta);
  SetGiftBar(data_.CurrentProgressGiftScore, data_.ProgressReward.Coast);
  // The position on the pending board, counted from 1, and 0 for a racer who is not on it. It is a
  // rank among all racers and not PlaceInRace, which the replay uses to tell who has finished.
  const auto placeOf = [this](int32_t id) {
    const auto& board = data_.LeaderboardByPendingScore;
    const auto it = std::find_if(board.begin(), board.end(), [id](const RacerProfile& r) { return r.Id == id; });
    return it == board.end() ? 0 : static_cast<int32_t>(it - board.begin()) + 1;
  };
  if (RacingTrackView* track = _playersTrack.get())
    track->Init(delta, data_.UserProfile.CurrentScore - start, data_.Player, placeOf(0), true, IsRewardForCurrentStateClaimed(),
                data_.Pictures);
  for (size_t i = 0; i < _racingTrackView.size(); ++i) {
    RacingTrackView* track = _racingTrackView[i].get();
    if (!track) continue;
    // Tracks beyond the number of opponents are hidden, and FadeVehicles then leaves them out of
    // its count.
    track->gameObject().SetActive(i < data_.Opponents.size());
    if (i >= data_.Opponents.size()) continue;
    const RacerProfile& o = data_.Opponents[i];
    PlayerAvatarData avatar;
    avatar.IsUser = false;
    if (i < data_.Rivals.size()) {
      avatar.UserName = data_.Rivals[i].name;
      avatar.AvatarLink = data_.Rivals[i].imageUrl;
      avatar.CountryCode = data_.Rivals[i].countryCode;
    }
    avatar.Rank = o.Rank;
    const bool online = i < data_.OnlineFlags.size() && data_.OnlineFlags[i];
    // A rival counts as finished when its current score covers the stage's length; wins still
    // pending are left for the replay to show.
    track->Init(delta, o.CurrentScore - start, avatar, placeOf(o.Id), online, o.CurrentScore - start >= delta, data_.Pictures);
  }
}

// Fades all visible vehicles at once and calls back a single time, when the last is done. The
// tracks share one counter, set to their number before any fade starts, so an early finisher
// cannot bring it to zero. With no tracks the callback runs at once, or Show and NewStage would
// wait for ever.
void RacingMainDialog::FadeVehicles(bool fadeIn, std::function<void()> callback) {
  std::vector<RacingTrackView*> tracks;
  if (RacingTrackView* t = _playersTrack.get()) tracks.push_back(t);
  for (const auto& h : _racingTrackView)
    if (RacingTrackView* t = h.get(); t && t->gameObject().activeInHierarchy()) tracks.push_back(t);
  auto left = std::make_shared<int>(static_cast<int>(tracks.size()));
  auto done = [left, callback] {
    if (--*left == 0 && callback) callback();
  };
  if (tracks.empty()) {
    if (callback) callback();
    return;
  }
  for (RacingTrackView* t : tracks) {
    // The lambda captures nothing and takes everything as parameters, because the coroutine
    // outlives the lambda object: captures would be gone at the first resume, while parameters are
    // copied into its frame. If the track is already gone, then() still runs and the counter still
    // falls.
    auto fade = [](Platform::Handle<RacingTrackView> track, bool in, std::function<void()> then) -> Platform::Routine {
      if (RacingTrackView* v = track.get()) co_await v->FadeVehicle(in);
      then();
    };
    t->StartRoutine(fade(SceneObject::HandleOf(t), fadeIn, done), "Racing.Fade");
  }
}

// The opening scene, in fixed order: racers move, won levels fly into the gift, finishers
// celebrate, the pending score is applied to the record, then the podium or the tutorial follows.
// The record is changed after the show, so the scene always plays from the old scores in data_.
Platform::Routine RacingMainDialog::ShowProgress() {
  replaying_ = true;
  step_ = "replay";
  const int32_t start = data_.StartScore;
  const int32_t target = data_.TargetScore;
  const int32_t delta = target - start;
  // When the race is decided the buttons are locked from the start, the close button among them,
  // so the player goes through the result's scenes before leaving.
  if (RaceIsOver()) SetLockButtons(false);
  co_await Platform::Seconds{START_DELAY};
  // The moves: every racer with pending wins runs, the later ones a little longer.
  const auto& current = data_.LeaderboardByCurrentScore;
  const auto& pending = data_.LeaderboardByPendingScore;
  // The count is taken from the current board before any move starts, while the loop walks the
  // pending board. Both must hold the same racers with the same pending wins, or the wait below
  // would end too early or not at all.
  movingElementsCount_ = static_cast<int32_t>(
      std::count_if(current.begin(), current.end(), [](const RacerProfile& r) { return r.PendingScore > 0; }));
  int32_t k = 0;
  for (size_t i = 0; i < current.size() && i < pending.size(); ++i) {
    const RacerProfile& racer = pending[i];
    if (racer.PendingScore <= 0) continue;
    RacingTrackView* track = GetRacingTrackViewByProfile(racer);
    ++k;
    if (!track) {
      // A racer without a track will never report its end, so it is taken off the count here.
      --movingElementsCount_;
      continue;
    }
    // k numbers the moving racers from 1, not the board's rows, so racers who stand still add no
    // extra time.
    const float duration = MOVING_DURATION_BASE + MOVING_DELAY + MOVING_DELAY_DELTA * static_cast<float>(k);
    auto moved = [h = SceneObject::HandleOf(this)] {
      if (RacingMainDialog* d = h.get()) --d->movingElementsCount_;
    };
    track->StartRoutine(track->ShowProgress(racer.TotalScore() - start, delta, racer.PendingScore, duration, moved),
                        "Racing.Move");
  }
  // Despite its name this is true once no racer moves any more, which is what Until waits for.
  auto stillMoving = [this] { return movingElementsCount_ < 1; };
  co_await Platform::Until{stillMoving};
  co_await Platform::NextFrame{};
  // The won levels into the gift.
  if (data_.PendingProgressGiftScore >= 1) {
    step_ = "gift";
    co_await TakeTurnReward(data_.PendingProgressGiftScore);
    co_await Platform::Seconds{1.0f};
    // The record's gift score is changed after the points have landed. If the gift filled up, its
    // collect has been handled before this.
    InvokeAction(RacingDialogActionName(RacingActions::ApplyProgressGiftScore));
  }
  // The finished racers celebrate, the last place on the podium first.
  step_ = "celebrations";
  const size_t positions = std::min(pending.size(), _racingTrackView.size());
  // Counts down without wrapping the unsigned index: four positions give 3, 2, 1, 0, and zero
  // positions give no pass at all.
  for (size_t p = positions; p-- > 0;) {
    const RacerProfile& racer = pending[p];
    // A rival celebrates only if it moved in this replay and has a place, so those who finished on
    // an earlier visit are not shown again. The player celebrates whenever the target is reached.
    const bool finished = (racer.PendingScore > 0 && racer.PlaceInRace > 0) || (racer.Id == 0 && racer.TotalScore() >= target);
    if (!finished) continue;
    if (RacingTrackView* track = GetRacingTrackViewByProfile(racer)) {
      track->StartRoutine(track->ShowFinishAnimation(static_cast<int32_t>(p) + 1), "Racing.Finish");
      co_await Platform::Seconds{HAPPY_DELAY};
    }
  }
  step_ = "applied";
  // May come back into this dialog: the mediator calls ShowFinishState(false) for a lost race
  // before this line returns, and step_ is then "lost". That is why the end of this method changes
  // step_ only if it is still "applied".
  InvokeAction(RacingDialogActionName(RacingActions::ApplyPendingScore));
  const RacerProfile& player = data_.UserProfile;
  // data_ was copied before the score was applied, so the total of current and pending still tells
  // whether the player reached the target. Places 1 to 3 are the paid ones.
  if (player.TotalScore() >= target && player.PlaceInRace >= 1 && player.PlaceInRace <= 3 && !IsClosed()) {
    if (!IsRewardForCurrentStateClaimed()) {
      step_ = "podium";
      HideNoisyElements();
      SetLockButtons(false);
      co_await Platform::Seconds{0.5f};
      if (RacingVictoryRewardLayer* layer = _victoryRewardLayer.get()) {
        layer->Show(data_.StageRewardPack.GetRewardsByPlace(player.PlaceInRace), player.PlaceInRace);
        // The wait also ends if the layer is destroyed; otherwise the routine would hang on an
        // object that can no longer finish. The layer is fetched again afterwards for the same
        // reason.
        auto collected = [h = SceneObject::HandleOf(layer)] {
          const RacingVictoryRewardLayer* l = h.get();
          return !l || !l->IsPlaying;
        };
        co_await Platform::Until{collected};
        if (RacingVictoryRewardLayer* again = _victoryRewardLayer.get()) co_await again->Hide();
      }
    } else {
      // The reward was collected on an earlier visit but the stage was not left, so the win scene
      // is played without the podium.
      ShowFinishState(true);
    }
  }
  if (!data_.TutorialDone && !IsClosed()) TryShowFtueStep(0);
  replaying_ = false;
  if (step_ == "applied") step_ = "shown";
}

// Sends the won levels as dots from the player's track to the gift chest and returns when all have
// landed. With a part missing or no points it ends at once, and TakeTurnReward goes on without the
// flight.
Platform::Routine RacingMainDialog::FlyPoints(int32_t points) {
  RacingTrackView* track = _playersTrack.get();
  SceneObject* target = _giftTarget.get();
  SceneObject* panel = gameObject().GetChild(0);
  if (!track || !target || !panel || points < 1) co_return;
  const Platform::Vector3 from = track->GetSpawnPointsPosition();
  const Platform::Vector3 to = target->transform().position();
  // At most ten dots fly, however many levels were won. They leave 0.12 s apart and take 0.6 s, so
  // ten are done after about 1.7 s.
  const int32_t shown = std::min(points, 10);
  const auto coast = data_.ProgressReward.Coast;
  // Shared and not a local of the coroutine, because the tweens' callbacks may run after this
  // routine has been stopped.
  const auto landed = std::make_shared<int32_t>(0);
  for (int32_t i = 0; i < shown; ++i) {
    auto dot = FT::Ui(panel, "GiftPoint" + std::to_string(i));
    FT::Place(*dot, 0, 0, 34, 34);
    FT::Shape(*dot, {0.98f, 0.82f, 0.2f, 1}, 17, false)->SetOutline(3, {0.7f, 0.45f, 0.05f, 1});
    dot->transform().SetPosition(from);
    // Each dot carries the score the bar shows when it lands. From 2 with 3 pending the dots show
    // 3, 4 and 5; with 25 pending and ten dots the last gives exactly 25, as the division comes
    // after the multiplication.
    const int32_t score = data_.CurrentProgressGiftScore + (data_.PendingProgressGiftScore * (i + 1)) / shown;
    Platform::Tweens::Move(*dot, to, 0.6f)
        .SetDelay(0.12f * static_cast<float>(i))
        .SetEase(Platform::Ease::InOutCubic)
        .OnComplete([h = SceneObject::HandleOf(this), d = dot->handle(), landed, score, coast] {
          ++*landed;
          if (SceneObject* o = d.get()) SceneObject::Destroy(o);
          if (RacingMainDialog* dialog = h.get()) dialog->SetGiftBar(score, coast);
        });
  }
  auto allLanded = [landed, shown] { return *landed >= shown; };
  co_await Platform::Until{allLanded};
}

// Plays the flight and, if it fills the gift, the opening of the chest. With 3 of 5 and one level
// pending the sum is 4 and the method stops there; with two pending it is 5 and the chest opens.
Platform::Routine RacingMainDialog::TakeTurnReward(int32_t pendingScore) {
  co_await FlyPoints(pendingScore);
  const int32_t coast = data_.ProgressReward.Coast;
  if (data_.CurrentProgressGiftScore + data_.PendingProgressGiftScore < coast) co_return;
  // The gift is full: its chest opens here and waits for the collect.
  step_ = "giftChest";
  HideNoisyElements();
  SetLockButtons(false);
  if (RacingProgressRewardLayer* layer = _progressRewardLayer.get()) {
    layer->Show(data_.ProgressReward.Rewards);
    // The layer stops playing after the collect, or is gone; either way the routine can go on.
    auto collected = [h = SceneObject::HandleOf(layer)] {
      const RacingProgressRewardLayer* l = h.get();
      return !l || !l->IsPlaying;
    };
    co_await Platform::Until{collected};
    if (RacingProgressRewardLayer* again = _progressRewardLayer.get()) co_await again->Hide();
  }
  ShowNoisyElements();
  // Mirrors the start of the replay: the buttons come back if the race goes on and stay locked if
  // a result is still to be shown.
  SetLockButtons(!RaceIsOver());
  // The copy is moved on to the next gift, so the bar and the gift's tooltip show the new cost and
  // rewards without asking the manager again.
  data_.CurrentProgressGiftScore = 0;
  data_.PendingProgressGiftScore = 0;
  data_.ProgressReward = data_.NextProgressReward;
  SetGiftBar(0, data_.NextProgressReward.Coast);
  step_ = "gift";
}

// A win runs as a routine because it may wait for the league scene; a loss only starts its
// animation and queues the spotlight. Both end in OnFinishStateShown, which reports the action
// that leaves the race.
void RacingMainDialog::ShowFinishState(bool isWin) {
  if (isWin) {
    Start(WinScene(), "Racing.Won");
    return;
  }
  step_ = "lost";
  if (RacingTrackView* track = _playersTrack.get()) track->StartRoutine(track->ShowLoseAnimation(), "Racing.Sad");
  HideNoisyElements();
  SetLockButtons(false);
  ShowLoseTooltip();
}

Platform::Routine RacingMainDialog::WinScene() {
  step_ = "won";
  SetLockButtons(false);
  // The league scene plays while the stage number is below the number of leagues; with 5 leagues,
  // stage 5 and later go straight to the next race.
  if (data_.LeaguesAmount - 1 >= data_.CurrentStage) co_await ChangeLeague(data_.CurrentStage, data_.CurrentStage + 1);
  OnFinishStateShown(true);
}

// The elements hidden for the scene come back before the action is sent, because the action may
// start the next stage's drawing at once.
void RacingMainDialog::OnFinishStateShown(bool moveToNextRace) {
  ShowNoisyElements();
  InvokeAction(RacingDialogActionName(moveToNextRace ? RacingActions::StartNextStage : RacingActions::RestartStage));
}

// Hides the header's sign, plays the change on the layer and puts up the sign of the next league.
// data_ still describes the won stage here, hence the + 1; InitCurrentState(true) later leaves
// this sign in place.
Platform::Routine RacingMainDialog::ChangeLeague(int32_t before, int32_t after) {
  step_ = "leagueChange";
  SceneObject* holder = _leagueSignContainer.get();
  RacingLeaguesLayer* leagues = _racingLeaguesLayer.get();
  if (!leagues) co_return;
  if (holder) holder->SetActive(false);
  leagues->Init(before, after);
  leagues->ShowAnimation();
  auto over = [h = SceneObject::HandleOf(leagues)] {
    const RacingLeaguesLayer* l = h.get();
    return !l || !l->IsPlaying();
  };
  co_await Platform::Until{over};
  if (SceneObject* again = _leagueSignContainer.get()) {
    again->SetActive(true);
    if (RacingLeaguesLayer* l = _racingLeaguesLayer.get()) {
      l->HideAfterContainer();
      l->InitLeagueSign(data_.CurrentStage + 1, *again);
    }
  }
}

// The new data waits in newStageData_ while the old race fades out, so the tracks are not redrawn
// with new racers in view of the player.
void RacingMainDialog::StartNewStage(Data data) {
  newStageData_ = std::move(data);
  Start(NewStage(), "Racing.NewStage");
}

Platform::Routine RacingMainDialog::NewStage() {
  step_ = "newStage";
  auto faded = std::make_shared<bool>(false);
  // The flag is shared with the callback, which the fade may call after this routine has been
  // stopped.
  FadeVehicles(false, [faded] { *faded = true; });
  auto fadedOut = [faded] { return *faded; };
  co_await Platform::Until{fadedOut};
  // "HideOnRaceEnd": the tracks go, the new race's come in ("ShowNewStageStart").
  std::vector<SceneObject*> tracks;
  if (RacingTrackView* t = _playersTrack.get()) tracks.push_back(&t->gameObject());
  for (const auto& h : _racingTrackView)
    if (RacingTrackView* t = h.get()) tracks.push_back(&t->gameObject());
  for (SceneObject* o : tracks) Platform::Tweens::Scale(*o, 0.9f, 0.25f);
  co_await Platform::Seconds{0.25f};
  // The swap happens while the vehicles are faded out. They are made visible again before
  // InitCurrentState places them and unlocks the buttons; without that the new race would start
  // with empty tracks.
  data_ = newStageData_;
  if (RacingTrackView* t = _playersTrack.get()) t->SetVehicleVisibility(true);
  for (const auto& h : _racingTrackView)
    if (RacingTrackView* t = h.get()) t->SetVehicleVisibility(true);
  InitCurrentState(true);
  for (SceneObject* o : tracks) Platform::Tweens::Scale(*o, 1.f, 0.25f).SetEase(Platform::Ease::OutBack);
  co_await Platform::Seconds{0.25f};
  step_ = "newStageShown";
}

// Queues a spotlight on the podium and restarts the stage when it ends. Without a queue or a
// template name the restart happens at once, so a lost race can always be left.
void RacingMainDialog::ShowLoseTooltip() {
  const auto m = data_.manager.lock();
  ActionManager* queue = m ? m->Actions() : nullptr;
  const auto placed = [](const RacerProfile& r) { return r.PlaceInRace >= 1 && r.PlaceInRace <= 3; };
  const bool first = !data_.Opponents.empty() && placed(data_.Opponents.front());
  const bool last = !data_.Opponents.empty() && placed(data_.Opponents.back());
  // The spotlight grows by 150 for each placed rival at an end of the list: 300, 450 or 600. If
  // only the first is placed the shift is 1, if only the last it is -1, and with both it is 0, so
  // the light stays centred.
  const float height = 300.f + (first ? 150.f : 0.f) + (last ? 150.f : 0.f);
  const float shift = (first ? 1.f : 0.f) - (last ? 1.f : 0.f);
  const std::string templateName = data_.Config ? data_.Config->spotlightLoseRaceTemplate : std::string();
  // The tip has two ways to report its end, and both may fire. The flag lets the first one
  // through, so RestartStage is not sent twice.
  auto once = std::make_shared<bool>(false);
  auto go = [h = SceneObject::HandleOf(this), once] {
    if (*once) return;
    *once = true;
    if (RacingMainDialog* d = h.get()) d->OnFinishStateShown(false);
  };
  if (!queue || templateName.empty()) return go();
  // A one-second interval is queued ahead of the tip, with the same priority.
  queue->AddAction(std::make_shared<LearningActions>(std::any(1.0f), Knowledge::NONE, FXAction::TIME_INTERVAL, Priority::MAJOR));
  ShowTipToTargetData tip;
  tip.tipByKnowledge = Knowledge::NONE;
  tip.offsetY = shift * 0.7f;
  tip.endSize = Platform::Vector2{200, height};
  // The anchor is looked up when the tip is about to show, not now; if the podium is gone by then,
  // empty hint data is returned.
  tip.GetHintData = [anchor = _rewardsTransform, templateName](const std::string&) {
    return anchor.get() ? HintData{templateName, anchor, "racing_lose_spotlight"} : HintData{};
  };
  tip.callback = [go](Knowledge) { go(); };
  tip.EndedCallback = go;
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::NONE, LearningActionTypes::RACE_LOSE_SPOTLIGHT,
                                                     Priority::MAJOR));
}

void RacingMainDialog::ShowTooltipAt(Platform::Vector3 at, const std::string& text) {
  SceneObject* tip = _tooltip.get();
  if (!tip) return;
  SetText(_tooltipText, text);
  tip->SetActive(true);
  // Moved to the end of its siblings so that it is drawn over the tracks and chests built after it
  // or raised since.
  tip->SetAsLastSibling();
  tip->transform().SetPosition(at);
  // Kept inside the panel.
  if (auto* r = tip->GetComponent<Platform::RectTransform>()) {
    Platform::Vector2 p = r->anchoredPosition();
    // The world position is set first and then corrected in panel units. The tooltip is 620 wide,
    // so at x = 180 its edge is at 490, inside the 500 of a panel 1000 wide. The 140 downwards
    // puts it under the tapped part.
    p.x = std::clamp(p.x, -180.f, 180.f);
    p.y -= 140;
    r->SetAnchoredPosition(p);
  }
  tooltipSeconds_ = 4;
}

// Empty while the tooltip is hidden, even though its label still holds the last text.
std::string RacingMainDialog::TooltipText() const {
  const SceneObject* tip = _tooltip.get();
  const Platform::TextLabel* l = _tooltipText.get();
  return tip && tip->activeSelf() && l ? l->text() : std::string();
}

void RacingMainDialog::ShowLeagueTooltip() {
  // Stages count from 0: with 5 leagues, stage 4 and later get the text for the final league.
  const bool final = data_.CurrentStage + 1 >= data_.LeaguesAmount;
  SceneObject* sign = _leagueSignContainer.get();
  ShowTooltipAt(sign ? sign->transform().position() : Platform::Vector3{},
                StringUtils::Localize(final ? "racing_league_final_tooltip" : "racing_league_tooltip"));
}

void RacingMainDialog::ShowGuaranteedRewardsTooltip() {
  SceneObject* chest = _giftChest.get();
  ShowTooltipAt(chest ? chest->transform().position() : Platform::Vector3{},
                CStringUtils::FormatTemplate(
                    StringUtils::Localize("racing_gift_tooltip"),
                    {std::to_string(data_.ProgressReward.Coast), RewardsListText(data_.ProgressReward.Rewards, ", ")}));
}

void RacingMainDialog::ShowRewardsTooltip(int32_t place, const std::vector<RewardData>& rewards) {
  SceneObject* podium = _rewardsTransform.get();
  ShowTooltipAt(podium ? podium->transform().position() : Platform::Vector3{},
                CStringUtils::FormatTemplate(StringUtils::Localize("racing_place_rewards"),
                                             {std::to_string(place), RewardsListText(rewards, ", ")}));
}

// Update brings the label back. A second call starts the time again and does not add to what is
// left.
void RacingMainDialog::HideTimerForSeconds(float seconds) {
  timerHiddenSeconds_ = seconds;
  if (Platform::TextLabel* t = _timerText.get()) t->gameObject().SetActive(false);
}

void RacingMainDialog::HideNoisyElements() {
  for (const auto& h : _hidableNoisyElements)
    if (SceneObject* o = h.get()) o->SetActive(false);
}

void RacingMainDialog::ShowNoisyElements() {
  for (const auto& h : _hidableNoisyElements)
    if (SceneObject* o = h.get()) o->SetActive(true);
}

// The argument is true for usable and false for locked, the reverse of what the method's name
// suggests. There is no count of locks: the last call wins, so each scene that locks must see that
// the buttons are released on every way out.
void RacingMainDialog::SetLockButtons(bool isUnlocked) {
  for (const auto& h : _lockableButtons)
    if (Platform::Button* b = h.get()) b->SetInteractable(isUnlocked);
}

void RacingMainDialog::Update() {
  TypedBaseDialog::Update();
  // A fixed step, so the times here are counted in updates: 4 seconds are about 240 of them. Each
  // test fires once, in the update where its value passes zero.
  const float dt = 1.0f / 60;
  if (tooltipSeconds_ > 0 && (tooltipSeconds_ -= dt) <= 0)
    if (SceneObject* tip = _tooltip.get()) tip->SetActive(false);
  if (timerHiddenSeconds_ > 0 && (timerHiddenSeconds_ -= dt) <= 0)
    if (Platform::TextLabel* t = _timerText.get()) t->gameObject().SetActive(true);
  const auto m = data_.manager.lock();
  const int64_t seconds = m ? m->GetCurrentMetaGameEventTimer() : data_.SecondsLeft;
  // The text is formatted only when the second changes. The return must stay below the two timers
  // above, or they would run just once a second.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  SetText(_timerText, seconds > 0
                          ? CStringUtils::FormatTemplate(StringUtils::Localize("racing_time_left"),
                                                         {StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(seconds))})
                          : StringUtils::Localize("racing_over"));
}

// --- the tutorial ---

void RacingMainDialog::TryShowFtueStep(int32_t step) {
  // The tips in teaching order. OnKnowledgeGot calls with the next index after each one, and an
  // index past the last returns before the buttons are locked.
  static constexpr Knowledge kSteps[] = {Knowledge::RACING_RACER, Knowledge::RACING_REWARDS, Knowledge::RACING_GUARANTEE_REWARDS};
  if (step < 0 || step > 2) return;
  SetLockButtons(false);
  const auto m = data_.manager.lock();
  ActionManager* queue = m ? m->Actions() : nullptr;
  const Knowledge knowledge = kSteps[step];
  const auto shown = std::make_shared<bool>(false);
  // With no queue the tip can never report back, so the lock taken above is released here.
  if (!queue) {
    SetLockButtons(true);
    return;
  }
  ShowTipToTargetData tip;
  tip.tipByKnowledge = knowledge;
  tip.offsetZ = -1;
  if (knowledge == Knowledge::RACING_GUARANTEE_REWARDS) tip.offsetY = 0.2f;
  // The tip asks by type, and the type is the knowledge's name given to the action below. Those
  // names must match the LearningActionTypes constants, because anything unmatched is shown as the
  // racer's hint.
  tip.GetHintData = [h = SceneObject::HandleOf(this)](const std::string& type) {
    const RacingMainDialog* d = h.get();
    if (!d) return HintData{};
    if (type == LearningActionTypes::RACING_REWARDS)
      return HintData{TipTemplates::kRacingRewardsHint, d->_rewardsHintTransform, "racing_rewards_hint"};
    if (type == LearningActionTypes::RACING_GUARANTEE_REWARDS)
      return HintData{TipTemplates::kRacingGuaranteeRewardsHint, d->_guaranteeRewardsHintTransform,
                      "racing_guarantee_rewards_hint"};
    return HintData{TipTemplates::kRacingRacerHint, d->_racHintTransform, "racing_racer_hint"};
  };
  tip.callback = [h = SceneObject::HandleOf(this), shown](Knowledge k) {
    *shown = true;
    if (RacingMainDialog* d = h.get()) d->OnKnowledgeGot(k);
  };
  // A tip that could not show (the dialog went first) leaves the dialog usable; it shows next time.
  tip.EndedCallback = [h = SceneObject::HandleOf(this), shown] {
    if (RacingMainDialog* d = h.get(); d && !*shown) d->SetLockButtons(true);
  };
  queue->AddAction(
      std::make_shared<LearningActions>(std::move(tip), knowledge, std::string(KnowledgeName(knowledge)), Priority::MAJOR));
}

// Queues the next tip first and then records this one. The last tip has no successor, so it ends
// the tutorial: the podium's taps are allowed, the buttons are released and the manager is told.
void RacingMainDialog::OnKnowledgeGot(Knowledge knowledge) {
  ++ftueProgress;
  TryShowFtueStep(ftueProgress);
  const auto m = data_.manager.lock();
  if (m) m->KnowledgeWasGot(knowledge);
  if (knowledge == Knowledge::RACING_GUARANTEE_REWARDS) {
    data_.TutorialDone = true;
    SetLockButtons(true);
    if (m) m->OnFtuePassed();
  }
}

namespace RacingDialogTemplates {
// Must run before either dialog is opened, since the builders are found by the dialog's class
// name.
void Register() {
  RM::ObjectTemplates::Register("Dialog", RacingMainDialog::kClassName, BuildMain);
  RM::ObjectTemplates::Register("Dialog", RacingInfoDialog::kClassName, BuildInfo);
}
}  // namespace RacingDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(RacingDialog)
