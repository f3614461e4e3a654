/*
 * Shows a tournament on the map as a badge and as a dialog of ranked rows, which serves both the
 * running leaderboard and the final result. Static objects declare the badge's HUD slot and
 * register the "Dices" presenters at program load, while the dialog templates wait for a call to
 * Register. A presenter creates a mediator, the mediator's GetData turns the tournament's state
 * into plain dialog data, and OnSetData draws rows from that data alone. Dialog and badge both
 * read place and points from the tournament's record, so they agree once it holds a place. The
 * views and dialog factories hold the tournament weakly and cope with its being gone.
 */
#include "events/tournament/TournamentViews.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "data/EventRecords.h"
#include "events/tournament/TournamentEvent.h"
#include "liveops/presenters/EventPresenters.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kInk{0.29f, 0.18f, 0.07f, 1};
constexpr Platform::Color kPlate{1.0f, 0.96f, 0.86f, 1};
constexpr Platform::Color kPlayerPlate{0.78f, 0.93f, 0.62f, 1};
constexpr Platform::Color kFrame{0.54f, 0.35f, 0.17f, 1};

// A label that no longer exists is skipped, so callers need not check their handles first.
void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}

// Gold, silver and bronze behind the top three places; a plain disc behind the others.
Platform::Color MedalColor(int32_t medal) {
  switch (medal) {
    case 1: return {0.98f, 0.78f, 0.18f, 1};
    case 2: return {0.75f, 0.77f, 0.8f, 1};
    case 3: return {0.8f, 0.5f, 0.25f, 1};
    default: return {0.9f, 0.84f, 0.7f, 1};
  }
}

std::string RewardsText(const std::vector<RewardData>& rewards) {
  std::string out;
  for (const auto& r : rewards) {
    // Skipped before the separator is added, so an empty reward leaves no stray comma: counts 100,
    // 0 and 2 give two entries joined by one ", ". If nothing is left the result is empty, and the
    // dialog then leaves out its paid line.
    if (r.Count <= 0) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(r.Count) + " " +
           StringUtils::Localize(std::string("mission_reward_") + std::string(RewardTypeName(r.RewardType)));
  }
  return out;
}

std::shared_ptr<SceneObject> BuildDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<TournamentLeaderboardDialog>();
  view->_titleText = SceneObject::HandleOf(f.title);
  // The frame's own text is blanked because this dialog writes to its own place and timer labels
  // instead.
  if (f.text) f.text->SetText("");
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 1100, 200, 2400);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  const float lineSize = t.Float("lineFontSize", 36, 8, 120);
  // Row sizes are kept on the view, since OnSetData creates the rows later and must use the same
  // measures as the container built here.
  view->rowHeight = t.Float("rowHeight", 84, 40, 200);
  view->rowWidth = w - 120;
  // Vertical positions count from the panel's centre. At the default height 1100 and button height
  // 110, bottom is -550 + 110 = -440, which puts the timer at -360 and the lower edge of the rows
  // at -310.
  const float bottom = -h * 0.5f + bh;
  // The player's place and points under the title, above the rows.
  auto placeLine = FT::Ui(f.panel.get(), "PlaceLine");
  FT::Place(*placeLine, 0, h * 0.5f - 150, w - 120, 56);
  view->_placeText = SceneObject::HandleOf(FT::Label(*placeLine, "", lineSize, t.ColorValue("textColor", kInk), true));
  auto timer = FT::Ui(f.panel.get(), "Timer");
  FT::Place(*timer, 0, bottom + 80, w - 120, 50);
  view->_timerText = SceneObject::HandleOf(FT::Label(*timer, "", lineSize, t.ColorValue("textColor", kInk)));
  // The rows, centred between the place line and the timer.
  auto rows = FT::Ui(f.panel.get(), "Rows");
  const float rowsHeight = view->rowHeight * TournamentLeaderboardDialog::kShownRows;
  // The block grows upward from its fixed lower edge. With the defaults the place line's lower
  // edge is at 372, which leaves 682 units; a larger rowHeight or kShownRows has to fit in there,
  // or the dialog's height must grow too.
  FT::Place(*rows, 0, bottom + 130 + rowsHeight * 0.5f, view->rowWidth, rowsHeight);
  view->_rows = rows->handle();
  // Each button gets the close text, matching ActionHandler, which closes the dialog whatever
  // action it is given.
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(StringUtils::Localize("tournament_dialog_close"));
  return f.root;
}

}  // namespace

TournamentLeaderboardDialogData MakeLeaderboardDialogData(TournamentEventManager& tournament, bool result) {
  TournamentLeaderboardDialogData d;
  d.result = result;
  const auto board = tournament.GetLeaderboardData();
  // A copy, because the player's row is added and the list is sorted below.
  std::vector<TournamentPlayerData> rows = board.players;
  TournamentPlayerData user = board.userPlayer;
  user.isUser = true;
  const BaseTournamentDataItem* record = tournament.TournamentRecord();
  if (record) {
    // The record's place wins only when it is above 0; otherwise the place from the leaderboard
    // data stays. The points are always taken from the record. Both are set before the sort, so
    // that the player is ranked by the current values.
    if (record->leaderboardPlace > 0) user.place = record->leaderboardPlace;
    user.points = record->currentCollectedPoints;
  }
  rows.push_back(user);
  TournamentStripModel::SortPlayers(rows);
  const std::string name = tournament.services().userName ? tournament.services().userName() : std::string();
  const auto config = tournament.Config();
  for (const auto& row : rows) {
    // Marks a row whose place has rewards in the configuration; without a configuration no row is
    // marked.
    const bool paid = config && !config->GetRewardsByPlace(row.place).empty();
    d.rows.push_back(MakeLeaderboardItem(row, name, std::string(), paid, 0));
    if (row.isUser) {
      // The index is taken here, after the sort, because OnSetData uses it to centre the window on
      // this row.
      d.playerIndex = static_cast<int32_t>(d.rows.size()) - 1;
      d.playerPlace = row.place;
      d.playerPoints = row.points;
    }
  }
  d.secondsLeft = result ? 0 : tournament.GetCurrentMetaGameEventTimer();
  // Has to follow the loop, which is what fills playerPlace.
  if (result && config) d.rewardsText = RewardsText(config->GetRewardsByPlace(d.playerPlace));
  return d;
}

void TournamentLeaderboardDialog::OnSetData() {
  // Cleared before the early returns below, so it never describes rows of earlier data.
  shown_.clear();
  SetText(_titleText, StringUtils::Localize(data_.result ? "tournament_result_title" : "tournament_dialog_title"));
  std::string placeLine =
      CStringUtils::FormatTemplate(StringUtils::Localize("tournament_dialog_place"),
                                   {std::to_string(data_.playerPlace), FormatTournamentPoints(data_.playerPoints)});
  if (data_.result && !data_.rewardsText.empty())
    placeLine += "\n" + CStringUtils::FormatTemplate(StringUtils::Localize("tournament_result_paid"), {data_.rewardsText});
  SetText(_placeText, placeLine);
  SetText(_timerText, data_.result ? std::string()
                                   : CStringUtils::FormatTemplate(
                                         StringUtils::Localize("tournament_dialog_time_left"),
                                         {Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(data_.secondsLeft))}));
  SceneObject* rows = _rows.get();
  if (!rows) return;
  // Data can be set more than once on the same view, so the old rows go before new ones are added.
  rows->DestroyChildren();
  const int32_t count = static_cast<int32_t>(data_.rows.size());
  if (count == 0) return;
  // The window of rows around the player's: the board scrolled so that his row is in the middle.
  const int32_t centre = std::max(data_.playerIndex, 0);
  // The inner max keeps the upper bound from falling below 0 on a short board, which std::clamp
  // does not allow. As an example, with 7 shown rows and 25 on the board, index 10 starts the
  // window at 10 - 3 = 7, index 1 starts it at 0, and index 23 is held at 18 so that the last rows
  // fill the window.
  const int32_t first = std::clamp(centre - kShownRows / 2, 0, std::max(count - kShownRows, 0));
  const auto [from, to] = VisibleRows(static_cast<float>(first) * rowHeight, rowHeight * kShownRows, rowHeight, count);
  for (int32_t i = from; i <= to; ++i) {
    const LeaderboardItemData& item = data_.rows[static_cast<size_t>(i)];
    // Counted from the window's first row, not the board's. The first row's centre lies half a row
    // below the container's top and each next one a full rowHeight lower; the 8 units taken off
    // the plate's height are the gap between rows.
    const float y = rowHeight * kShownRows * 0.5f - rowHeight * (static_cast<float>(i - from) + 0.5f);
    auto row = FT::Ui(rows, "Row" + std::to_string(i));
    FT::Place(*row, 0, y, rowWidth, rowHeight - 8);
    auto* plate = FT::Shape(*row, item.IsPlayer ? kPlayerPlate : kPlate, 18, false);
    plate->SetOutline(item.IsPlayer ? 5 : 2, kFrame);
    LeaderboardPlaceModel place;
    // Set before SetPlace, whose results are read below. The disc shows a medal by colour only, so
    // the top three need their number as well.
    place.numberAlways = true;
    place.SetPlace(item.Place);
    auto badge = FT::Ui(row.get(), "Place");
    FT::Place(*badge, -rowWidth * 0.5f + 50, 0, 64, 64);
    FT::Shape(*badge, MedalColor(place.shownMedal), 32, false);
    FT::Label(*badge, place.text, 30, kInk, true)->SetRaycastTarget(false);
    auto name = FT::Ui(row.get(), "Name");
    FT::Place(*name, -30, 0, rowWidth - 320, rowHeight - 16);
    FT::Label(*name, item.Name, 32, kInk, item.IsPlayer)->SetRaycastTarget(false);
    const std::string points = FormatTournamentPoints(item.Points);
    auto score = FT::Ui(row.get(), "Points");
    FT::Place(*score, rowWidth * 0.5f - 90, 0, 160, rowHeight - 16);
    FT::Label(*score, points, 32, kInk, true)->SetRaycastTarget(false);
    // Keeps the texts exactly as drawn, in the order of the rows on screen.
    shown_.push_back({item.Place, item.IsPlayer, item.Name, points, place.text});
  }
}

void TournamentLeaderboardDialogMediator::ActionHandler(const std::string&) {
  // The result is seen once: its ending flow is over.
  if (result_)
    if (const auto t = tournament_.lock()) t->SetLastSeenTimestamp();
  CloseDialog();
}

TournamentLeaderboardDialogData TournamentLeaderboardDialogMediator::GetData() {
  const auto t = tournament_.lock();
  // Without a tournament the data has no rows, and OnSetData stops before it lays out the window.
  return t ? MakeLeaderboardDialogData(*t, result_) : TournamentLeaderboardDialogData{};
}

// --- the badge ---

std::shared_ptr<SceneObject> TournamentBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "DicesBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<TournamentBadge>();
  // The handle yields null once the badge is destroyed. The container is looked up at the click,
  // not here, so the badge does not depend on where it hangs while being built.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    TournamentBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<TournamentBadgeContainer>()) slot->OnClick();
  });
  auto content = FT::Ui(root.get(), "Content");
  FT::Stretch(*content);
  auto* plate = FT::Shape(*content, {0.98f, 0.9f, 0.55f, 1}, 24);
  plate->SetOutline(4, kFrame);
  // A cup drawn as a bowl on a foot, the place under it, the points and the time left.
  auto cup = FT::Ui(content.get(), "Cup");
  FT::Place(*cup, 0, 38, 44, 26);
  FT::Shape(*cup, {0.93f, 0.62f, 0.12f, 1}, 10, false);
  auto foot = FT::Ui(content.get(), "Foot");
  FT::Place(*foot, 0, 20, 24, 8);
  FT::Shape(*foot, {0.93f, 0.62f, 0.12f, 1}, 3, false);
  auto place = FT::Ui(content.get(), "Place");
  FT::Place(*place, 0, -6, 116, 38);
  auto* placeLabel = FT::Label(*place, "", 34, kInk, true);
  // The texts opt out of raycasts so that they do not take taps meant for the button on the root.
  placeLabel->SetRaycastTarget(false);
  badge->_placeText = SceneObject::HandleOf(placeLabel);
  auto points = FT::Ui(content.get(), "Points");
  FT::Place(*points, 0, -30, 116, 22);
  auto* pointsLabel = FT::Label(*points, "", 20, kInk);
  pointsLabel->SetRaycastTarget(false);
  badge->_pointsText = SceneObject::HandleOf(pointsLabel);
  auto time = FT::Ui(content.get(), "Time");
  FT::Place(*time, 0, -50, 116, 22);
  auto* timeLabel = FT::Label(*time, "", 20, {0.45f, 0.32f, 0.18f, 1});
  timeLabel->SetRaycastTarget(false);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  return root;
}

void TournamentBadge::Show() { gameObject().SetActive(true); }
void TournamentBadge::Hide() { gameObject().SetActive(false); }

// The time update also refreshes place and points, so the badge follows the record without a
// separate notification.
void TournamentBadge::UpdateTime(int64_t seconds) {
  BaseEventBadge::UpdateTime(seconds);
  UpdateView();
}

void TournamentBadge::UpdateView() {
  const auto m = manager.lock();
  const BaseTournamentDataItem* record = m ? m->TournamentRecord() : nullptr;
  if (!m || !record) return;
  // The manager's PlayerPlace stands in until the record has a place: a record at 0 and a
  // PlayerPlace of 7 show "#7", and with both at 0 the badge shows "-". When the manager or its
  // record is missing, the return above leaves the last texts standing.
  const int32_t place = record->leaderboardPlace > 0 ? record->leaderboardPlace : m->PlayerPlace();
  shownPlace_ = place;
  SetText(_placeText, place > 0 ? "#" + std::to_string(place) : std::string("-"));
  SetText(_pointsText, FormatTournamentPoints(record->currentCollectedPoints));
}

void TournamentBadgeContainer::Init(const std::shared_ptr<TournamentEventManager>& manager, TimeManager* timeManager) {
  // Stored first, since InitBadge hands it on to the badge.
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // The template must be registered before the base gets badges_, and Has keeps a repeated Init
  // from registering the name twice. A null manager gives an empty name and registers nothing.
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return TournamentBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

void TournamentBadgeContainer::InitBadge() {
  // The HUD builds its slots with their content hidden until a feature's badge comes.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  if (auto* badge = dynamic_cast<TournamentBadge*>(Badge())) {
    badge->manager = manager_;
    // Fills in place and points at once, without waiting for the first time update.
    badge->UpdateView();
  }
}

namespace TournamentViewTemplates {
void Register() {
  RM::ObjectTemplates::Register("Dialog", TournamentLeaderboardDialog::kClassName, BuildDialog);
  // The same builder serves the result, as the mediator's flag decides what is shown. This literal
  // has to stay equal to DicesTournamentEvent::kRewardDialog.
  RM::ObjectTemplates::Register("Dialog", "DicesTournamentRewardDialog", BuildDialog);
}
}  // namespace TournamentViewTemplates

namespace {
// The value is never read; initialising it is what declares the slot.
[[maybe_unused]] const bool kSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<TournamentBadgeContainer>(TournamentBadgeContainer::kSlotName);
  return true;
}();

const EventPresenterTypes::Registration kFlows("Dices", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                           const EventPresentersContext& context) {
  EventPresenterSet set;
  auto tournament = std::dynamic_pointer_cast<TournamentEventManager>(manager);
  // A manager of another kind gets an empty set, with no presenters.
  if (!tournament) return set;
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(context.hud, TournamentBadgeContainer::kSlotName);
  if (slot) slot->Init(tournament, context.timeManager);
  const std::weak_ptr<TournamentEventManager> weak = tournament;
  // False opens the running leaderboard, true below the result. The weak pointer keeps these
  // factories from prolonging the tournament's life.
  set.progress = std::make_shared<BaseEventProgressPresenter>(manager, slot, [weak]() -> std::shared_ptr<IBaseDialogMediator> {
    return std::make_shared<TournamentLeaderboardDialogMediator>(weak, TournamentLeaderboardDialog::kClassName, false);
  });
  set.ending = std::make_shared<BaseEventEndingPresenter>(manager, slot, [weak]() -> std::shared_ptr<IBaseDialogMediator> {
    const auto t = weak.lock();
    // The dialog's name comes from the tournament itself, so unlike the progress flow this one
    // gives no mediator once it is gone.
    if (!t) return nullptr;
    return std::make_shared<TournamentLeaderboardDialogMediator>(weak, t->RewardDialogName(), true);
  });
  return set;
});
}  // namespace

}  // namespace Tillbrook::Game
