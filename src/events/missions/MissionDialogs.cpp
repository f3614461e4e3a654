/*
 * Builds the mission dialogs, the task pictures and the HUD badge as object trees in code, fills
 * them from the current mission and connects them to the event's popup flows. The builders store
 * handles to the labels and images they make in the view component; OnSetData, and UpdateView for
 * the badge, later write through those handles. Both dialogs share ShowTask, whose timer
 * subscription must end before the view goes. The badge slot and the presenter flows register
 * themselves during static initialisation, while the dialog and picture builders wait for
 * MissionDialogTemplates::Register.
 */
#include "events/missions/MissionDialogs.h"

#include <algorithm>
#include <cstdio>

#include "core/StringUtils.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/missions/SimpleMissionManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/EventBadgeFlows.h"
#include "map/MapHUD.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

using FrameworkTemplates::SetText;

// "Win 3 levels": the kind's text with the target.
std::string TaskText(const MissionTaskData& task, bool badge, const MissionsViewConfig* view) {
  // A missing configuration and an empty text both give an empty string, so the result can go
  // straight to SetText and clears what a label showed for an earlier task.
  if (!view) return {};
  const std::string text =
      badge ? view->GetBadgeHeader(task.MissionEventType) : view->GetMissionTaskDescription(task.MissionEventType);
  return text.empty() ? std::string() : CStringUtils::FormatTemplate(text, {std::to_string(task.TargetValue)});
}

// A kind's picture: the plate's colour, grey without one.
Platform::Color PictureColor(const std::optional<std::string>& picture) {
  // A string that does not parse as a colour ends in the same grey as a missing one, so callers
  // get a usable colour in either case.
  const auto colour = picture ? Platform::ParseHtmlColor(*picture) : std::nullopt;
  return colour.value_or(Platform::Color{0.6f, 0.6f, 0.6f, 1});
}

std::string MissionDialogsRewardsText(const std::vector<RewardData>& rewards) { return RewardsListText(rewards, ", "); }

// The task's views under the frame's text: the bar with its value over the target, the rewards
// and the time left, from the bottom up.
void BuildTaskViews(MissionTaskViews& view, const FT::DialogFrame& f, const RM::ObjectTemplate& t) {
  view._titleText = SceneObject::HandleOf(f.title);
  view._taskDescriptionText = SceneObject::HandleOf(f.text);
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 760, 200, 2000);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  const float lineSize = t.Float("lineFontSize", 36, 8, 120);
  const Platform::Color color = t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1});
  // Positions count from the panel's centre, so -h/2 is its lower edge and the button height lifts
  // the views above the buttons. With a height of 760 and buttons of 110, bottom is -270, which
  // puts the bar at -20, the rewards at -100 and the timer at -170.
  const float bottom = -h * 0.5f + bh;
  // The progress bar with its value over the target.
  auto bar = FT::Ui(f.panel.get(), "ProgressBar");
  FT::Place(*bar, 0, bottom + 250, w - 200, 44);
  FT::Shape(*bar, {0.55f, 0.38f, 0.2f, 1}, 20, false);
  auto fill = FT::Ui(bar.get(), "Fill");
  FT::Stretch(*fill, 4, 4, 4, 4);
  auto* fillImage = FT::Shape(*fill, {0.36f, 0.69f, 0.26f, 1}, 16, false);
  fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
  auto* progress = bar->AddComponent<ProgressBar>();
  // ShowTask knows only the ProgressBar component; this handle is what ties that component to the
  // horizontally filled image.
  progress->fill = SceneObject::HandleOf(fillImage);
  progress->SetDurationOfProgress(0);
  view._progressBar = SceneObject::HandleOf(progress);
  auto value = FT::Ui(bar.get(), "Value");
  FT::Stretch(*value);
  view._progressText = SceneObject::HandleOf(FT::Label(*value, "", lineSize * 0.85f, {1, 1, 1, 1}, true));
  auto rewards = FT::Ui(f.panel.get(), "Rewards");
  FT::Place(*rewards, 0, bottom + 170, w - 120, 56);
  view._rewardsText = SceneObject::HandleOf(FT::Label(*rewards, "", lineSize, color));
  auto timer = FT::Ui(f.panel.get(), "Timer");
  FT::Place(*timer, 0, bottom + 100, w - 120, 56);
  view._timerText = SceneObject::HandleOf(FT::Label(*timer, "", lineSize, color));
  // Each labelled button gets the close text here. BuildEventDialog relabels its COLLECT button
  // after this call, so the call has to come before that loop or the play text would be
  // overwritten.
  for (size_t i = 0; i < f.buttonLabels.size(); ++i)
    if (f.buttonLabels[i]) f.buttonLabels[i]->SetText(StringUtils::Localize("mission_dialog_close"));
}

std::shared_ptr<SceneObject> MissionDialogsBuildDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<DefaultMissionDialog>();
  BuildTaskViews(*view, f, t);
  // The task's picture, between the title and the task's text.
  const float h = t.Float("height", 760, 200, 2000);
  const float titleSize = t.Float("titleFontSize", 54, 8, 200);
  const float side = t.Float("pictureSize", 150, 40, 400);
  auto picture = FT::Ui(f.panel.get(), "MissionImagePlaceholder");
  // The title's share is taken as 2.4 times its font size, then half the picture's side leads to
  // its centre. With height 760, title 54 and side 150 the centre is 380 - 129.6 - 75 = 175.4. The
  // placeholder stays empty until ShowPicture fills it.
  FT::Place(*picture, 0, h * 0.5f - titleSize * 2.4f - side * 0.5f, side, side);
  view->_missionImagePlaceholder = picture->handle();
  return f.root;
}

// ---- the repeating mission's pictures, one a kind of task, drawn in a square of 150 ----

SceneObject* PicturePart(SceneObject& parent, const char* name, float x, float y, float w, float h, Platform::Color color,
                         float angle = 0, float radius = 10) {
  // The shared pointer made here ends with the function and a raw pointer is returned, so the
  // result is valid only as long as the parent keeps its child.
  auto part = FT::Ui(&parent, name);
  FT::Place(*part, x, y, w, h);
  FT::Shape(*part, color, radius, false);
  if (angle != 0) part->transform().SetLocalEulerAngles(Platform::Vector3(0, 0, angle));
  return part.get();
}

// A card of the table: white, framed, a rank in its corner.
SceneObject* PictureCard(SceneObject& parent, float x, float y, float angle, const std::string& rank) {
  SceneObject* card = PicturePart(parent, "Card", x, y, 84, 118, {1, 1, 1, 1}, angle, 12);
  if (auto* image = card->GetComponent<Platform::Image>()) image->SetOutline(4, {0.29f, 0.18f, 0.07f, 1});
  // An empty rank leaves a plain card without a label object.
  if (!rank.empty()) {
    auto label = FT::Ui(card, "Rank");
    FT::Stretch(*label);
    FT::Label(*label, rank, 44, {0.8f, 0.2f, 0.22f, 1}, true);
  }
  return card;
}

std::shared_ptr<SceneObject> PictureRoot(const RM::ObjectTemplate& t, SceneObject* parent) {
  // The root takes the template's name and a fixed size of 150, and the parts are placed from its
  // centre, so its edges lie at -75 and 75 on both axes.
  auto root = FT::Ui(parent, t.name);
  FT::Place(*root, 0, 0, 150, 150);
  return root;
}

void Glyph(SceneObject& parent, const std::string& text, float size, Platform::Color color) {
  auto label = FT::Ui(&parent, "Glyph");
  FT::Stretch(*label);
  FT::Label(*label, text, size, color, true);
}

// Won levels: a played card under a green tick.
std::shared_ptr<SceneObject> BuildLevelsPicture(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = PictureRoot(t, parent);
  PictureCard(*root, -10, 0, -8, "");
  // A corner radius of 35 is half of the 70 side, which turns the square into a round disc. It is
  // added after the card so that it lies over it.
  SceneObject* tick = PicturePart(*root, "Tick", 36, -38, 70, 70, {0.36f, 0.69f, 0.26f, 1}, 0, 35);
  Glyph(*tick, "\u2713", 48, {1, 1, 1, 1});
  return root;
}

// Stars: a big gold star.
std::shared_ptr<SceneObject> BuildStarsPicture(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = PictureRoot(t, parent);
  Glyph(*root, "\u2605", 150, {0.98f, 0.78f, 0.18f, 1});
  return root;
}

// A streak: three cards climbing one rank at a time.
std::shared_ptr<SceneObject> BuildStreakPicture(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = PictureRoot(t, parent);
  PictureCard(*root, -45, -20, 0, "5");
  PictureCard(*root, 0, 0, 0, "6");
  PictureCard(*root, 45, 20, 0, "7");
  return root;
}

// Cards: a fanned hand.
std::shared_ptr<SceneObject> BuildCardsPicture(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto root = PictureRoot(t, parent);
  // The outer cards turn by 18 degrees in opposite directions and sit 10 lower than the middle
  // one, which gives the fan its arc.
  PictureCard(*root, -35, -5, 18, "");
  PictureCard(*root, 0, 5, 0, "");
  PictureCard(*root, 35, -5, -18, "A");
  return root;
}

// The staged mission's dialog: the mission's description under the title, then a row of stage
// marks joined by bar sectors, over the task views.
std::shared_ptr<SceneObject> BuildEventDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<EventMissionDialog>();
  BuildTaskViews(*view, f, t);
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 900, 200, 2000);
  const float lineSize = t.Float("lineFontSize", 36, 8, 120);
  const Platform::Color color = t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1});
  auto description = FT::Ui(f.panel.get(), "MissionDescription");
  FT::Place(*description, 0, h * 0.5f - 190, w - 120, 60);
  view->_missionDescriptionText = SceneObject::HandleOf(FT::Label(*description, "", lineSize, color));
  auto row = FT::Ui(f.panel.get(), "Stages");
  FT::Place(*row, 0, h * 0.5f - 280, w - 160, 70);
  auto picture = FT::Ui(f.panel.get(), "TaskImage");
  FT::Place(*picture, 0, h * 0.5f - 355, 56, 56);
  // The grey is only a starting colour: OnSetData sets the task's own or hides the picture when
  // the configuration has none.
  view->_taskImage = SceneObject::HandleOf(FT::Shape(*picture, PictureColor(std::nullopt), 14, false));
  view->_stagesRow = row->handle();
  // The number of stages is not known while the tree is built, so the row's width is kept for
  // OnSetData, which divides it among the marks. A width of 900 leaves 740.
  view->stagesWidth = w - 160;
  // Buttons and labels are matched by index, hence the bound on both lists. Only COLLECT reads as
  // play, in step with EventMissionDialogMediator::ActionHandler, where it is the one action that
  // does more than close.
  for (size_t i = 0; i < f.buttons.size() && i < f.buttonLabels.size(); ++i)
    if (f.buttons[i].first == DialogButtonActionTypes::COLLECT && f.buttonLabels[i])
      f.buttonLabels[i]->SetText(StringUtils::Localize("mission_dialog_play"));
  return f.root;
}

}  // namespace

// --- the mission dialog ---

std::string DefaultMissionDialog::FormatTimer(int64_t seconds) {
  // The badge's own format: the dialog opened from it reads the same time (a day and more included,
  // which the hours of the day part alone would drop).
  return Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)));
}

void DefaultMissionDialog::OnSetData() {
  // The subscription from earlier data must end even when the new data has no mission: ShowTask is
  // not called then, and the old mission would go on writing its time into the label.
  StopTimer();
  SetText(_titleText, StringUtils::Localize("mission_dialog_title"));
  if (data_.mission) ShowTask(*data_.mission, data_.view.get());
  ShowPicture();
}

void DefaultMissionDialog::ShowPicture() {
  SceneObject* place = _missionImagePlaceholder.get();
  if (!place) return;
  // The old picture goes before the new one is looked up, so a kind without a picture, an
  // unregistered name or data without a mission leaves the place empty instead of showing the
  // previous task's.
  place->DestroyChildren();
  const MissionTaskData* task = data_.mission ? data_.mission->CurrentTaskData() : nullptr;
  const auto name = task && data_.view ? data_.view->GetMissionDialogImageTemplate(task->MissionEventType) : std::nullopt;
  if (!name || !RM::ObjectTemplates::Has(kPictureAssetType, *name)) return;
  // The template is made on the spot, with the configured name serving both as its own name and as
  // its builder. "MissionPictureStars", for example, is the name under which Register files
  // BuildStarsPicture.
  RM::ObjectTemplate picture;
  picture.name = *name;
  picture.assetType = kPictureAssetType;
  picture.builder = *name;
  if (auto shown = picture.Instantiate(place)) {
    shown->transform().SetLocalPosition(Platform::Vector3());
    shown->transform().SetLocalEulerAngles(Platform::Vector3());
    shown->transform().SetLocalScale(Platform::Vector3(1, 1, 1));
    picture_ = shown->handle();
  }
}

void MissionTaskViews::ShowTask(IBaseMission& mission, const MissionsViewConfig* view) {
  // Dropping the old subscription comes before the check for a task, so a mission without a
  // current task leaves no timer running; its labels then keep their earlier text.
  timer_.Reset();
  const MissionTaskData* task = mission.CurrentTaskData();
  if (!task) return;
  SetText(_taskDescriptionText, TaskText(*task, false, view));
  const int32_t value = mission.UserData().taskValue;
  // The divisor is at least 1, so a target of zero cannot divide by zero. The text below still
  // prints the configured target: value 2 of 5 fills the bar to 0.4 and reads "2/5".
  const int32_t target = std::max(1, task->TargetValue);
  if (ProgressBar* bar = _progressBar.get()) bar->SetNewValue(static_cast<float>(value) / static_cast<float>(target));
  SetText(_progressText, std::to_string(value) + "/" + std::to_string(task->TargetValue));
  const std::string rewards = MissionDialogsRewardsText(mission.UserData().rewards);
  // Without rewards the label is cleared altogether; formatting the template with an empty list
  // would leave its fixed words standing alone.
  SetText(_rewardsText, rewards.empty()
                            ? std::string()
                            : CStringUtils::FormatTemplate(StringUtils::Localize("mission_dialog_reward"), {rewards}));
  // One function serves the first display and the later updates, so both look the same, and
  // FormatTimer turns a negative remainder into zero. It captures this, so timer_ must be reset
  // before the view is gone; both dialogs' Destroy methods do that through StopTimer.
  const auto showTime = [this](int64_t seconds) {
    SetText(_timerText, CStringUtils::FormatTemplate(StringUtils::Localize("mission_dialog_time_left"),
                                                     {DefaultMissionDialog::FormatTimer(seconds)}));
  };
  // The time is written once by hand, because the subscription writes only when the mission's
  // timer next updates and the label would stay blank or stale until then.
  showTime(mission.GetTimer());
  timer_ = mission.OnTimerUpdate.Subscribe(showTime);
}

void DefaultMissionDialog::Destroy() {
  // The timer stops first, since its callback writes into this dialog. Clearing the data then
  // gives up the dialog's share of the mission and the configurations before the base class
  // finishes the teardown.
  StopTimer();
  data_ = {};
  TypedBaseDialog::Destroy();
}

// --- the staged mission's dialog ---

EventMissionDialogData EventMissionDialogData::Of(const std::shared_ptr<EventMission>& mission,
                                                  std::shared_ptr<const MissionsConfig> config, bool startMission,
                                                  bool showProgress) {
  // The progress fields are a snapshot: the stage marks are drawn from it, while ShowTask reads
  // the mission itself. The view configuration and play are not set here, so the caller has to add
  // them; without them the task has no text and COLLECT only closes.
  EventMissionDialogData d;
  d.mission = mission;
  d.config = std::move(config);
  d.autoOpenOnStartMission = startMission;
  d.showProgressAnimation = showProgress;
  // Without a mission the remaining fields keep their defaults, and EventMissionDialog::OnSetData
  // returns early on such data.
  if (!mission) return d;
  const MissionTaskData* task = mission->CurrentTaskData();
  d.MissionEventType = task ? task->MissionEventType : MissionEventType::None;
  d.DescriptionLocKey = mission->Data().DescriptionLocKey;
  d.TaskValue = mission->UserData().taskValue;
  d.TargetTaskValue = task ? task->TargetValue : 0;
  d.TaskCompletePercent = mission->GetTaskCompletePercent();
  d.StageProgress = mission->StageProgress();
  d.StageCount = mission->StageCount();
  d.IsComplete = mission->IsComplete();
  return d;
}

void EventMissionStageView::SetCompleted(bool complete) {
  completed_ = complete;
  // The handles are checked one by one because the first stage has no sector. A sector belongs to
  // the stage at its right end, so the bar reaches a mark only when that stage itself is complete.
  if (SceneObject* o = progressBarSector.get()) o->SetActive(complete);
  if (SceneObject* o = completeState.get()) o->SetActive(complete);
  if (SceneObject* o = unCompleteState.get()) o->SetActive(!complete);
}

void EventMissionDialog::OnSetData() {
  StopTimer();
  const auto& mission = data_.mission;
  if (!mission) return;
  const std::string& title = mission->Data().TitleLocKey;
  // A mission without a title key of its own falls back to the general dialog title.
  SetText(_titleText, StringUtils::Localize(title.empty() ? std::string("mission_dialog_title") : title));
  SetText(_missionDescriptionText,
          data_.DescriptionLocKey.empty() ? std::string() : StringUtils::Localize(data_.DescriptionLocKey));
  ShowTask(*mission, data_.view.get());
  if (Platform::Image* picture = _taskImage.get()) {
    const MissionTaskData* task = mission->CurrentTaskData();
    const auto& view = data_.view;
    // The configured value is read as a colour string, not loaded as an image. Having none, for
    // lack of a task, a configuration or an entry, hides the picture.
    const auto sprite = task && view ? view->GetEventMissionTaskSprite(task->MissionEventType) : std::nullopt;
    picture->gameObject().SetActive(sprite.has_value());
    picture->SetColor(PictureColor(sprite));
  }
  // One mark per stage, spread over the row; the stages finished in this run are filled.
  SceneObject* row = _stagesRow.get();
  // Marks are built once, on the first data with a mission; later data reuses them and only
  // changes which are filled, in the loop at the end.
  if (row && stages.empty()) {
    // At least one stage is assumed, which keeps the division below valid.
    const int32_t count = std::max(1, data_.StageCount);
    const float width = stagesWidth;
    const float step = width / static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i) {
      // Each mark is centred in its own equal share of the row. A width of 740 with 4 stages gives
      // a step of 185 and centres at -277.5, -92.5, 92.5 and 277.5.
      const float x = -width * 0.5f + step * (static_cast<float>(i) + 0.5f);
      auto mark = FT::Ui(row, "Stage" + std::to_string(i + 1));
      FT::Place(*mark, x, 0, step, 70);
      auto* stage = mark->AddComponent<EventMissionStageView>();
      if (i > 0) {
        auto sector = FT::Ui(mark.get(), "Sector");
        // The sector is centred half a step to the left, midway to the previous mark. Being 60
        // shorter than the step, it ends 30 from both centres, which leaves a gap of 2 beside
        // discs of radius 28.
        FT::Place(*sector, -step * 0.5f, 0, step - 60, 14);
        FT::Shape(*sector, {0.36f, 0.69f, 0.26f, 1}, 6, false);
        stage->progressBarSector = sector->handle();
      }
      auto open = FT::Ui(mark.get(), "Uncomplete");
      FT::Place(*open, 0, 0, 56, 56);
      FT::Shape(*open, {0.85f, 0.78f, 0.64f, 1}, 28, false);
      auto done = FT::Ui(mark.get(), "Complete");
      FT::Place(*done, 0, 0, 56, 56);
      FT::Shape(*done, {0.36f, 0.69f, 0.26f, 1}, 28, false);
      // The number is created after both discs so that it stays readable over whichever of them is
      // active.
      auto number = FT::Ui(mark.get(), "Number");
      FT::Stretch(*number);
      FT::Label(*number, std::to_string(i + 1), 30, {1, 1, 1, 1}, true);
      stage->unCompleteState = open->handle();
      stage->completeState = done->handle();
      stages.push_back(SceneObject::HandleOf(stage));
    }
  }
  // StageProgress counts finished stages while the index starts at zero: a progress of 2 fills
  // marks 0 and 1, which carry the numbers 1 and 2.
  for (size_t i = 0; i < stages.size(); ++i)
    if (EventMissionStageView* stage = stages[i].get()) stage->SetCompleted(static_cast<int32_t>(i) < data_.StageProgress);
}

void EventMissionDialog::Destroy() {
  // Same order as in DefaultMissionDialog: the timer callback must be gone before the rest is
  // taken down. Clearing the data here also releases the play callback and whatever it captured.
  StopTimer();
  data_ = {};
  TypedBaseDialog::Destroy();
}

void EventMissionDialogMediator::ActionHandler(const std::string& action) {
  // An empty play is skipped, since calling an empty std::function throws. The level start is
  // asked for before this dialog closes.
  if (action == DialogButtonActionTypes::COLLECT && data_.play) data_.play();
  CloseDialog();
}

// The mission's name is appended to a common prefix to give each staged mission its own dialog
// name; without a mission only the prefix remains.
std::string EventMissionDialogMediator::GetName() const {
  return std::string(SimpleMissionManager::EVENT_MISSION_DIALOG_NAME) +
         (data_.mission ? data_.mission->Data().Name : std::string());
}

// --- the badge ---

std::shared_ptr<SceneObject> MissionBadge::Build(SceneObject* parent) {
  // The button and the badge component sit on the root, everything visible sits under Content.
  // UpdateView, SetVisible and the pulse touch only Content, so hiding or scaling it leaves the
  // root as it is.
  auto root = FT::Ui(parent, kTemplateName);
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<MissionBadge>();
  // The click handler holds a handle instead of a pointer, so a click arriving after the badge is
  // destroyed finds null and does nothing. A badge with no slot above it ignores taps too.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    MissionBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<MissionBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  badge->_content = content->handle();
  auto* plate = FT::Shape(*content, {1.0f, 0.96f, 0.86f, 1}, 24);
  plate->SetOutline(4, {0.54f, 0.35f, 0.17f, 1});
  // The task's kind (one short word) over a bar of its colour, the progress large, the time left.
  auto header = FT::Ui(content.get(), "Header");
  FT::Place(*header, 0, 36, 116, 32);
  auto* headerLabel = FT::Label(*header, "", 24, {0.29f, 0.18f, 0.07f, 1}, true);
  // The labels take no part in hit testing, so a tap on a text is not caught by it.
  headerLabel->SetRaycastTarget(false);
  headerLabel->SetWrap(false);
  headerLabel->SetShrinkToFit(true);
  badge->_header = SceneObject::HandleOf(headerLabel);
  auto icon = FT::Ui(content.get(), "Icon");
  FT::Place(*icon, 0, 16, 84, 6);
  badge->_icon = SceneObject::HandleOf(FT::Shape(*icon, PictureColor(std::nullopt), 3, false));
  auto progress = FT::Ui(content.get(), "Progress");
  FT::Place(*progress, 0, -8, 116, 40);
  auto* progressLabel = FT::Label(*progress, "", 36, {0.29f, 0.18f, 0.07f, 1}, true);
  progressLabel->SetRaycastTarget(false);
  badge->_progressText = SceneObject::HandleOf(progressLabel);
  // The counter's gain, over the badge's top edge while it plays.
  auto plus = FT::Ui(content.get(), "ProgressPlus");
  FT::Place(*plus, 40, 58, 60, 30);
  auto* plusLabel = FT::Label(*plus, "", 24, {0.36f, 0.69f, 0.26f, 1}, true);
  plusLabel->SetRaycastTarget(false);
  // The gain stays hidden until ShowProgress turns it on; Run hides it again at the end of the
  // clip.
  plus->SetActive(false);
  badge->_progressPlusText = SceneObject::HandleOf(plusLabel);
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -40, 100, 28);  // inside the plate's rounded corners
  auto* timeLabel = FT::Label(*time, "", 22, {0.45f, 0.32f, 0.18f, 1});
  timeLabel->SetRaycastTarget(false);
  // One line under the progress: a language's longer time draws smaller instead of breaking up
  // over the count.
  timeLabel->SetWrap(false);
  timeLabel->SetShrinkToFit(true);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  return root;
}

void MissionBadge::Show() { gameObject().SetActive(true); }
void MissionBadge::Hide() { gameObject().SetActive(false); }

// The passed seconds are ignored in favour of the mission's own timer. With UpdateTimer off the
// label keeps its last text. The view is refreshed only when no map step waits and no clip runs,
// since a refresh in mid-clip would show the new count before the half-way mark.
void MissionBadge::UpdateTime(int64_t) {
  const auto m = manager.lock();
  const IBaseMission* mission = m ? m->ActiveMission() : nullptr;
  if (Platform::TextLabel* l = timeLabel.get(); l && UpdateTimer)
    l->SetText(mission ? Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(mission->GetTimer())) : std::string());
  // The map's badge steps show the changes themselves, in their turn.
  if (MissionMapAnimationManager::PendingSteps() == 0 && !routine_.IsRunning()) UpdateView();
}

void MissionBadge::SetProgressValue(int32_t value, int32_t target) {
  SetText(_progressText, std::to_string(value) + "/" + std::to_string(target));
}

void MissionBadge::SetVisible(bool visible) {
  if (SceneObject* content = _content.get()) content->SetActive(visible);
}

void MissionBadge::ShowProgress(const MissionProgressBadgeData& data) {
  // The data is stored before Play, which reads it either at the half-way mark or at once on an
  // inactive badge. Going from 2 to 3 of 5, the label starts at "2/5" and changes to "3/5".
  progress_ = data;
  SetText(_progressPlusText, "+" + std::to_string(data.Diff()));
  if (Platform::TextLabel* plus = _progressPlusText.get()) plus->gameObject().SetActive(true);
  SetProgressValue(data.oldValue, data.targetValue);
  Play(COUNTER);
}

void MissionBadge::PlayIdle() {
  UpdateTimer = true;
  // A clip cut short can leave the content enlarged, so the scale is put back to 1 here. No clip
  // marks are sent from this method.
  routine_.Stop();
  lastClip_ = IDLE;
  if (SceneObject* content = _content.get()) content->transform().SetLocalScale({1, 1, 1});
}

void MissionBadge::Play(const std::string& clip) {
  // Only one clip plays at a time; two pulses would fight over the same scale and both send marks.
  routine_.Stop();
  lastClip_ = clip;
  routine_ = StartRoutine(Run(clip), "MissionBadge." + clip);
  if (!routine_.IsRunning()) {
    // Nothing plays on an inactive badge: its marks come at once, so no step waits on it.
    if (clip == COUNTER) SetProgressValue(progress_.newValue, progress_.targetValue);
    // Both marks come in the same order as in Run, so a listener handles an inactive badge just
    // like a playing one.
    OnClipEvent.Invoke(LabelsOfAnimation::PREPARING_COMPLETED);
    OnClipEvent.Invoke(LabelsOfAnimation::ANIMATION_COMPLETED);
  }
}

// The clip name is taken by value because a coroutine outlives the call that starts it; a
// reference could dangle after the first wait. clipSeconds must be above zero, since the half-way
// mark is sent from inside the loop.
Platform::Routine MissionBadge::Run(std::string clip) {
  // A pulse of the content: up to the half-way mark, back down to the end.
  float t = 0;
  bool half = false;
  while (t < clipSeconds) {
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
    // The clamp keeps a long last frame from pushing the scale below 1. With 0.4 seconds, t = 0.1
    // gives k = 0.25 and a scale of 1.075, and t = 0.2 gives the peak of 1.15.
    const float k = std::min(t / clipSeconds, 1.0f);
    const float scale = 1.0f + 0.15f * (k < 0.5f ? k * 2 : (1 - k) * 2);
    if (SceneObject* content = _content.get()) content->transform().SetLocalScale({scale, scale, 1});
    // Testing for at least half, with a flag, sends the mark exactly once even when no frame lands
    // on the middle or one frame skips past it. The count changes before the mark, so listeners
    // see the new value.
    if (!half && k >= 0.5f) {
      half = true;
      if (clip == COUNTER) SetProgressValue(progress_.newValue, progress_.targetValue);
      OnClipEvent.Invoke(LabelsOfAnimation::PREPARING_COMPLETED);
    }
  }
  // The content is back at its normal size and the gain is hidden before the final mark, so a
  // listener reacting to it finds the badge at rest.
  if (SceneObject* content = _content.get()) content->transform().SetLocalScale({1, 1, 1});
  if (Platform::TextLabel* plus = _progressPlusText.get()) plus->gameObject().SetActive(false);
  OnClipEvent.Invoke(LabelsOfAnimation::ANIMATION_COMPLETED);
}

void MissionBadge::UpdateView() {
  // The locked pointer is held for the whole method because mission and task are raw pointers
  // obtained through the manager. Past the check for a task it cannot be null, which is why it is
  // used unchecked below.
  const auto m = manager.lock();
  const IBaseMission* mission = m ? m->ActiveMission() : nullptr;
  const MissionTaskData* task = mission ? mission->CurrentTaskData() : nullptr;
  if (SceneObject* content = _content.get()) content->SetActive(task != nullptr);
  if (!task) return;
  const auto view = m->ViewConfig();
  if (Platform::Image* icon = _icon.get())
    icon->SetColor(PictureColor(view ? view->GetMissionBadgeSprite(task->MissionEventType) : std::nullopt));
  SetText(_header, TaskText(*task, true, view.get()));
  SetProgressValue(mission->UserData().taskValue, task->TargetValue);
}

void MissionBadgeContainer::Init(const std::shared_ptr<SimpleMissionManager>& manager, TimeManager* timeManager) {
  // The manager is stored before the base Init, as InitBadge hands it on to the badge. The factory
  // is registered only if absent, so another Init does not register it twice.
  manager_ = manager;
  if (!badges_.Has(MissionBadge::kTemplateName))
    badges_.Register(MissionBadge::kTemplateName, [](SceneObject* parent) { return MissionBadge::Build(parent); });
  // The slot owns the source and the base class receives a bare pointer to it, so the source must
  // live as long as the base uses it.
  source_ = std::make_unique<EventBadgeSource>(manager);
  BaseBadgeContainer::Init(&badges_, timeManager, source_.get());
  // A run going on when the slot is made shows its badge now, not at its next refresh.
  if (source_->IsCurrentMetaGameEventActive()) OnStartedMetaGameEvent(std::string());
}

void MissionBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseBadgeContainer::InitBadge();
  if (auto* badge = dynamic_cast<MissionBadge*>(Badge())) {
    // A new badge has no manager, and UpdateView without one hides the content. The manager
    // therefore has to be set first; the refresh then fills the badge without waiting for the next
    // time update.
    badge->manager = manager_;
    badge->UpdateView();
  }
}

// --- the presenters ---

namespace {
// The mission counts as seen as its dialog shows it: one queued and cleared before its turn comes
// again.
std::function<void()> SeenOnceShown(std::weak_ptr<SimpleMissionManager> missions) {
  // The callback may wait in the popup queue, so it holds the manager weakly: it neither prolongs
  // its life nor fails if it is gone by then.
  return [missions] {
    if (const auto m = missions.lock()) m->MarkNoticeSeen();
  };
}
}  // namespace

SimpleMissionStartingPresenter::SimpleMissionStartingPresenter(const std::shared_ptr<SimpleMissionManager>& manager,
                                                               BaseBadgeContainer* badge,
                                                               std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(
          manager, badge,
          [weak = std::weak_ptr<SimpleMissionManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
            const auto m = weak.lock();
            if (!m) return nullptr;
            // The new-session flags are cleared as soon as the mediator is asked for, whereas the
            // notice counts as seen only when the dialog is shown. With the manager gone there is
            // no mediator at all.
            m->SetNewSessionFlagsFalse();
            return m->GetMediator(true, SeenOnceShown(weak));
          },
          std::move(progress)) {}

SimpleMissionProgressPresenter::SimpleMissionProgressPresenter(const std::shared_ptr<SimpleMissionManager>& manager,
                                                               BaseBadgeContainer* badge)
    : BaseEventProgressPresenter(manager, badge,
                                 [weak = std::weak_ptr<SimpleMissionManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                   const auto m = weak.lock();
                                   if (!m) return nullptr;
                                   m->SetNewSessionFlagsFalse();
                                   return m->GetMediator(true, SeenOnceShown(weak));
                                 }),
      missions_(manager) {}

void SimpleMissionProgressPresenter::Show() {
  // The oldest waiting reward first; the mission dialog follows it on the queue, and the rater may
  // come after both.
  const auto m = missions_.lock();
  // Availability is read once, before the reward dialog is queued, and the same answer decides
  // about the rater, so a change caused by showing the reward cannot separate the two. The base
  // flow runs with or without a reward.
  const bool reward = m && m->IsAvailableReward();
  if (reward) m->ShowRewardDialog(nullptr);
  BaseEventProgressPresenter::Show();
  if (reward) m->AskRater();
}

// The mediator factory returns null, so this flow has no dialog to offer at the end of a run.
SimpleMissionEndingPresenter::SimpleMissionEndingPresenter(const std::shared_ptr<SimpleMissionManager>& manager,
                                                           BaseBadgeContainer* badge)
    : BaseEventEndingPresenter(manager, badge, []() -> std::shared_ptr<IBaseDialogMediator> { return nullptr; }) {}

namespace MissionDialogTemplates {
void Register() {
  // These names are what the view configuration has to use for a task's picture; ShowPicture
  // leaves the place empty for a name not registered under this asset type. Registration must
  // therefore come before the first dialog is filled.
  RM::ObjectTemplates::Register(DefaultMissionDialog::kPictureAssetType, "MissionPictureLevels", BuildLevelsPicture);
  RM::ObjectTemplates::Register(DefaultMissionDialog::kPictureAssetType, "MissionPictureStars", BuildStarsPicture);
  RM::ObjectTemplates::Register(DefaultMissionDialog::kPictureAssetType, "MissionPictureStreak", BuildStreakPicture);
  RM::ObjectTemplates::Register(DefaultMissionDialog::kPictureAssetType, "MissionPictureCards", BuildCardsPicture);
  RM::ObjectTemplates::Register("Dialog", DefaultMissionDialog::kClassName, MissionDialogsBuildDialog);
  RM::ObjectTemplates::Register("Dialog", EventMissionDialog::kClassName, BuildEventDialog);
}
}  // namespace MissionDialogTemplates

namespace {
// The HUD's mission slot is the missions event's own kind of slot.
[[maybe_unused]] const bool kMissionDialogsSlot = [] {
  // The declaration runs as a side effect of initialising the constant, during static
  // initialisation; its value is not used.
  GUILevelMapHUD::DeclareBadgeSlot<MissionBadgeContainer>(MissionBadgeContainer::kSlotName);
  return true;
}();

const EventPresenterTypes::Registration kMissionDialogsFlows(
    "SimpleMission", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto missions = std::dynamic_pointer_cast<SimpleMissionManager>(manager);
      // A manager of another type yields an empty set, so no mission presenters are made for it.
      if (!missions) return set;
      // This map's animator: the missions' badge steps go to its queue.
      missions->InjectDependencies(std::make_shared<MissionMapAnimationManager>());
      return BadgeFlows<MissionBadgeContainer, SimpleMissionStartingPresenter, SimpleMissionProgressPresenter,
                        SimpleMissionEndingPresenter>(missions, context);
    });
}  // namespace

}  // namespace Tillbrook::Game
