/*
 * Builds the leaderboard dialog, fills it from the tournament's state, and wires the dice event's
 * starting, progress and ending flows to the map. One dialog class serves both the running board
 * and the final result, told apart by a result flag that travels from the mediator into the data.
 * The ending flow applies collected currencies, shows an unseen result, and then offers the
 * exchange of leftover tickets before it completes. Static initialisers at the end declare the
 * badge slot and register the flows. Mediators and suppliers hold the tournament weakly and lock
 * it at each use.
 */
#include "events/dice/TournamentViews.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/EventRecords.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/dice/DicesManager.h"
#include "events/dice/DicesStartingPresenter.h"
#include "events/dice/ExchangeDicesCurrencyDialog.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/LeaguesDialogs.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"
#include "liveops/presenters/EventPresenters.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kTournamentViewsInk{0.29f, 0.18f, 0.07f, 1};

using FrameworkTemplates::SetText;

// The place's prizes as the game's reward lists read them, each in the form its count takes.
std::string TournamentViewsRewardsText(const std::vector<RewardData>& rewards) { return RewardsListText(rewards, ", "); }

// Lays out the dialog around the panel's centre, so x runs from -w/2 to w/2 and y upwards from
// -h/2 to h/2. The handles are filled after the view component is added, so the view must not
// count on them until its data is set.
std::shared_ptr<SceneObject> TournamentViewsBuildDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 900, 200, 2000);
  const float h = t.Float("height", 1100, 200, 2400);
  // The rules, over the board: a round "i" in the title's corner (made before the view, which
  // takes its buttons when it is added).
  const float info = t.Float("infoButtonSize", 80, 40, 200);
  Platform::TextLabel* infoLabel = nullptr;
  // With the default sizes, 900 by 1100 and a button of 80, the centre lands at (380, 480), which
  // leaves 30 to the top and right edges.
  FT::MakeButton(*f.panel, TournamentLeaderboardDialogMediator::kInfoAction, w * 0.5f - info * 0.5f - 30,
                 h * 0.5f - info * 0.5f - 30, info, info, t.ColorValue("infoColor", {0.3f, 0.52f, 0.72f, 1}), info * 0.55f,
                 &infoLabel);
  if (infoLabel) infoLabel->SetText("i");
  // The player's league in the other corner, its emblem a button of its own.
  Platform::TextLabel* leagueLabel = nullptr;
  // Made in the Wood colour as a placeholder; OnSetData repaints the emblem and writes its letter
  // once the player's league is known.
  DialogButton* league =
      FT::MakeButton(*f.panel, TournamentLeaderboardDialogMediator::kLeagueAction, -w * 0.5f + info * 0.5f + 30,
                     h * 0.5f - info * 0.5f - 30, info, info, LeagueColor(LeagueType::Wood), info * 0.5f, &leagueLabel);
  // The dice board, in the bottom row left of the close (in the title's row it covered the title's
  // end).
  Platform::TextLabel* boardLabel = nullptr;
  const float boardWidth = t.Float("boardButtonWidth", 190, 60, 600);
  const float buttonRow = t.Float("buttonHeight", 110, 20, 400);
  // By default the centre is at (-315, -455), so the button keeps 40 to the left and bottom edges.
  FT::MakeButton(*f.panel, TournamentLeaderboardDialogMediator::kBoardAction, -w * 0.5f + 40 + boardWidth * 0.5f,
                 -h * 0.5f + buttonRow * 0.5f + 40, boardWidth, buttonRow, t.ColorValue("boardColor", {0.36f, 0.69f, 0.26f, 1}),
                 info * 0.4f, &boardLabel);
  if (boardLabel) boardLabel->SetText(StringUtils::Localize("dices_board_open"));
  auto* view = f.root->AddComponent<TournamentLeaderboardDialog>();
  if (league) view->_leagueEmblem = SceneObject::HandleOf(league->gameObject().GetComponent<Platform::Image>());
  view->_leagueInitial = SceneObject::HandleOf(leagueLabel);
  view->_titleText = SceneObject::HandleOf(f.title);
  // The frame's own text is blanked because the place line, the list and the timer fill that room.
  if (f.text) f.text->SetText("");
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  const float lineSize = t.Float("lineFontSize", 36, 8, 120);
  const float rowHeight = t.Float("rowHeight", 84, 40, 200);
  const float bottom = -h * 0.5f + bh;
  // The player's place and points under the title, above the list.
  const float placeY = h * 0.5f - 150;
  auto placeLine = FT::Ui(f.panel.get(), "PlaceLine");
  FT::Place(*placeLine, 0, placeY, w - 120, 56);
  view->_placeText =
      SceneObject::HandleOf(FT::Label(*placeLine, "", lineSize, t.ColorValue("textColor", kTournamentViewsInk), true));
  auto timer = FT::Ui(f.panel.get(), "Timer");
  FT::Place(*timer, 0, bottom + 80, w - 120, 50);
  view->_timerText = SceneObject::HandleOf(FT::Label(*timer, "", lineSize, t.ColorValue("textColor", kTournamentViewsInk)));
  // The list fills the room between the place line and the timer.
  const float listTop = placeY - 40, listBottom = bottom + 115;
  auto frame = FT::Ui(f.panel.get(), "ListFrame");
  // Slightly larger than the list, by 10 at each side and 6 at top and bottom, and made before it
  // so that it lies behind the rows.
  FT::Place(*frame, 0, (listTop + listBottom) * 0.5f, w - 100, listTop - listBottom + 12);
  FT::Shape(*frame, {0.96f, 0.9f, 0.78f, 1}, 20, false);
  auto* list = LeaderboardScrollView::Create(f.panel.get(), {w - 120, listTop - listBottom}, rowHeight);
  FT::Place(list->gameObject(), 0, (listTop + listBottom) * 0.5f, w - 120, listTop - listBottom);
  view->_list = SceneObject::HandleOf(list);
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(StringUtils::Localize("tournament_dialog_close"));
  return f.root;
}

}  // namespace

// Merges the player into a copy of the other players' rows, sorts them, and only then reads the
// player's index, place and points, since sorting can move the row. The tournament's own board
// data is not changed.
TournamentLeaderboardDialogData MakeLeaderboardDialogData(TournamentEventManager& tournament, bool result) {
  TournamentLeaderboardDialogData d;
  d.result = result;
  const auto board = tournament.GetLeaderboardData();
  std::vector<TournamentPlayerData> rows = board.players;
  TournamentPlayerData user = board.userPlayer;
  user.isUser = true;
  const BaseTournamentDataItem* record = tournament.TournamentRecord();
  if (record) {
    // A recorded place of 0 or less means none has been stored, and the board's own place is kept.
    // The points are taken from the record in either case.
    if (record->leaderboardPlace > 0) user.place = record->leaderboardPlace;
    user.points = record->currentCollectedPoints;
  }
  rows.push_back(user);
  TournamentStripModel::SortPlayers(rows);
  const TournamentServices& services = tournament.services();
  const std::string name = services.userName ? services.userName() : std::string();
  const std::string avatar = services.userAvatarLink ? services.userAvatarLink() : std::string();
  const auto config = tournament.Config();
  for (const auto& row : rows) {
    // Paid means the config lists at least one reward for the row's place; without a config no row
    // is paid.
    const bool paid = config && !config->GetRewardsByPlace(row.place).empty();
    d.rows.push_back(MakeLeaderboardItem(row, name, avatar, paid, paid ? 1 : 0));
    if (row.isUser) {
      if (services.userSocialId) d.rows.back().SocialId = services.userSocialId();
      // The row was just added, so its index is the size less one: the third row gives 2.
      // ScrollToPlayer needs this index in the sorted order.
      d.playerIndex = static_cast<int32_t>(d.rows.size()) - 1;
      d.playerPlace = row.place;
      d.playerPoints = row.points;
    }
  }
  d.secondsLeft = result ? 0 : tournament.GetCurrentMetaGameEventTimer();
  d.avatars = tournament.services().avatars;
  if (const LeaguesManager* leagues = tournament.Leagues()) d.league = leagues->CurrentLeague();
  // Has to follow the loop, which sets playerPlace. The prize text is made for the result alone,
  // and a running board leaves it empty.
  if (result && config) d.rewardsText = TournamentViewsRewardsText(config->GetRewardsByPlace(d.playerPlace));
  return d;
}

void TournamentLeaderboardDialog::OnSetData() {
  SetText(_titleText, StringUtils::Localize(data_.result ? "tournament_result_title" : "tournament_dialog_title"));
  std::string placeLine =
      CStringUtils::FormatTemplate(StringUtils::Localize("tournament_dialog_place"),
                                   {std::to_string(data_.playerPlace), FormatTournamentPoints(data_.playerPoints)});
  // The prize goes on a second line of the same label, and is left out when the place won nothing.
  if (data_.result && !data_.rewardsText.empty())
    placeLine += "\n" + CStringUtils::FormatTemplate(StringUtils::Localize("tournament_result_paid"), {data_.rewardsText});
  SetText(_placeText, placeLine);
  if (Platform::Image* emblem = _leagueEmblem.get()) emblem->SetColor(LeagueColor(data_.league));
  SetText(_leagueInitial, data_.league == LeagueType::None ? std::string() : LeagueInitial(data_.league));
  // A result has no time left to show, so its timer is cleared rather than left at zero.
  SetText(_timerText, data_.result ? std::string()
                                   : CStringUtils::FormatTemplate(
                                         StringUtils::Localize("tournament_dialog_time_left"),
                                         {Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(data_.secondsLeft))}));
  LeaderboardScrollView* list = _list.get();
  // The texts are already set by now, so a dialog without a list still shows its title, place and
  // timer.
  if (!list) return;
  list->SetAvatarContext(data_.avatars);
  // The rows must be in before the scroll, because playerIndex counts into them.
  list->SetRows(data_.rows);
  ScrollToPlayer();
}

void TournamentLeaderboardDialog::ScrollToPlayer(float seconds) {
  // A negative index means the data holds no row for the player, and the list then stays where it
  // is.
  if (LeaderboardScrollView* list = _list.get(); list && data_.playerIndex >= 0) list->ScrollToRow(data_.playerIndex, seconds);
}

std::vector<TournamentLeaderboardDialog::ShownRow> TournamentLeaderboardDialog::ShownRows() const {
  std::vector<ShownRow> shown;
  const LeaderboardScrollView* list = _list.get();
  if (!list) return shown;
  // A row that is in view but has no item view yet is skipped, so the result can be shorter than
  // the list of rows in view.
  for (int i : list->RowsInView())
    if (const LeaderboardScrollItemView* row = list->ViewOf(i))
      shown.push_back({row->Data().Place, row->Data().IsPlayer, row->NameText(), row->PointsText(), row->PlaceText()});
  return shown;
}

void TournamentLeaderboardDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  // Browsing starts just for a running board that really came up. A result does not count as a
  // look at the board.
  if (!Dialog() || result_) return;
  if (const auto t = tournament_.lock())
    if (IEventBrowserConditions* browse = t->BrowserConditions()) browse->Browse();
}

// The info, board and league actions are handled first and return. Anything else, the close button
// included, falls through to the end and closes the dialog.
void TournamentLeaderboardDialogMediator::ActionHandler(const std::string& action) {
  const auto t = tournament_.lock();
  if (action == kInfoAction) {
    const auto view = t ? t->ViewConfig() : nullptr;
    const std::string name = view ? view->ResourceConfig.InfoTournamentDialogLink : std::string();
    // With no tournament or no configured dialog name there is nothing to open, and the tap does
    // nothing.
    if (!t || name.empty()) return;
    // Its "YES" brings the player's row back into view.
    const Platform::Handle<TournamentLeaderboardDialog> board = dialog_;
    info_ = std::make_shared<TournamentInfoDialogMediator>(
        t->TypeName(), name, false,
        [board] {
          if (TournamentLeaderboardDialog* d = board.get()) d->ScrollToPlayer(0.3f);
        },
        false, TournamentRulesText(*t));
    // The mediator sits in a member, so it outlives this call while its dialog is open; a later
    // tap replaces it.
    info_->ShowForcedDialog();
    return;
  }
  if (action == kBoardAction) {
    if (!t || result_) return;
    // The board's screen takes the place of the map, and of this dialog over it.
    if (t->OpenBoard()) CloseDialog();
    return;
  }
  if (action == kLeagueAction) {
    if (!t || !t->Leagues()) return;
    // The league data is looked up each time the dialog asks, through a weak pointer, so an open
    // league dialog does not keep the tournament alive and gets null once it has gone.
    leagues_ = std::make_shared<LeaguesInfoDialogMediator>([weak = tournament_]() -> std::shared_ptr<UserLeagueData> {
      const auto tournament = weak.lock();
      return tournament && tournament->Leagues() ? tournament->Leagues()->Data() : nullptr;
    });
    leagues_->ShowForcedDialog();
    return;
  }
  // The result is seen once: its ending flow is over.
  if (result_ && t) t->SetLastSeenTimestamp();
  if (t && !result_)
    if (IEventBrowserConditions* browse = t->BrowserConditions()) browse->TryStopProcessing();
  CloseDialog();
}

TournamentLeaderboardDialogData TournamentLeaderboardDialogMediator::GetData() {
  const auto t = tournament_.lock();
  // When the tournament has gone, the dialog gets default data, with no rows to show.
  return t ? MakeLeaderboardDialogData(*t, result_) : TournamentLeaderboardDialogData{};
}

// --- the badge ---

std::shared_ptr<SceneObject> DicesTournamentBadge::Build(SceneObject* parent) {
  return BuildAs<DicesTournamentBadge>(parent, "DicesBadge", {0.98f, 0.9f, 0.55f, 1});
}

// A badge whose manager is gone, or is not a dice manager, reports a price of 0.
int32_t DicesTournamentBadge::PlayPrice() const {
  const auto dices = std::dynamic_pointer_cast<DicesManager>(manager.lock());
  return dices ? dices->ThrowPrice() : 0;
}

DicesProgressPresenter::DicesProgressPresenter(const std::shared_ptr<TournamentEventManager>& tournament,
                                               BaseBadgeContainer* badgeContainer, EventMediatorMaker leaderboard)
    : BaseEventProgressPresenter(tournament, badgeContainer, [this] { return Mediator(); }),
      tournament_(tournament),
      leaderboard_(std::move(leaderboard)) {}

// Chosen afresh at each call: while the introduction is due it comes first and is handed the
// leaderboard's supplier to open next, and afterwards the leaderboard comes directly. Null means
// there is nothing to show.
std::shared_ptr<IBaseDialogMediator> DicesProgressPresenter::Mediator() const {
  const auto t = tournament_.lock();
  if (!t) return nullptr;
  if (t->NeedToIntroduceLeaderboard())
    return std::make_shared<TournamentIntroducingLeaderboardDialogMediator>(tournament_, true, leaderboard_);
  return leaderboard_ ? leaderboard_() : nullptr;
}

void DicesProgressPresenter::Show() {
  const auto t = tournament_.lock();
  // The leaderboard's introduction comes first; otherwise the badge and the map's invitation both
  // bring the board's screen (the leaderboard when there is no board to open).
  if (t && !t->NeedToIntroduceLeaderboard() && t->OpenBoard()) {
    Complete();
    return;
  }
  BaseEventProgressPresenter::Show();
}

DicesEndingPresenter::DicesEndingPresenter(const std::shared_ptr<DicesManager>& dices, BaseBadgeContainer* badgeContainer,
                                           EventMediatorMaker result)
    : BaseEventEndingPresenter(dices, badgeContainer, std::move(result)), dices_(dices) {}

// Starts with no memory of an earlier exchange, as the same presenter can be shown again. An
// unseen result is shown by the base; a result already seen, or no record at all, goes straight to
// Complete, where leftover tickets are still offered.
void DicesEndingPresenter::Show() {
  const auto m = dices_.lock();
  exchangeAsked_ = false;
  exchange_.reset();
  if (!m) {
    Complete();
    return;
  }
  // Comes before anything reads the balance, so that LeftTickets in Complete counts what has just
  // been applied.
  m->ApplyCollectedCurrencies();
  const BaseTournamentDataItem* record = m->TournamentRecord();
  if (record && record->lastSeenDialogTimestamp == BaseEventDataItem::kNeverUnixMs) {
    BaseEventEndingPresenter::Show();
    return;
  }
  Complete();
}

// Can run more than once in a flow. With 12 tickets left, the first call asks for the exchange and
// returns; the call made when the exchange closes finds exchangeAsked_ set and ends the flow. With
// no tickets the first call ends it.
void DicesEndingPresenter::Complete() {
  const auto m = dices_.lock();
  if (!exchangeAsked_ && m && m->LeftTickets() > 0) {
    // Set before the dialog is shown, because an exchange that cannot show completes at once and
    // comes back into this method. Without the flag, tickets still on the balance would ask for it
    // again without end.
    exchangeAsked_ = true;
    exchange_ = std::make_shared<ExchangeDicesCurrencyDialogMediator>(dices_);
    // Completes the flow once the exchange has gone, or at once when it cannot show.
    ShowDialogAndCompleteOnClose(exchange_);
    return;
  }
  // The result's dialog going away after the exchange came is not the end of the flow: the
  // exchange on screen is.
  if (BaseDialog* shown = exchange_ ? exchange_->GetDialog() : nullptr; shown && !shown->IsClosed()) return;
  // Reached when there is no exchange, when its dialog never came up, or when it has closed.
  BaseEventEndingPresenter::Complete();
}

std::shared_ptr<DicesEndingPresenter> MakeDicesEndingPresenter(const std::shared_ptr<DicesManager>& dices,
                                                               BaseBadgeContainer* badgeContainer) {
  if (!dices) return nullptr;
  // The supplier below is stored in the presenter, so it holds a weak pointer and does not keep
  // the manager alive.
  const std::weak_ptr<TournamentEventManager> weak = std::static_pointer_cast<TournamentEventManager>(dices);
  return std::make_shared<DicesEndingPresenter>(dices, badgeContainer, [weak]() -> std::shared_ptr<IBaseDialogMediator> {
    const auto t = weak.lock();
    if (!t) return nullptr;
    // The true makes this the result view: no timer, the prize in the place line, and a seen mark
    // on closing.
    return std::make_shared<TournamentLeaderboardDialogMediator>(weak, t->RewardDialogName(), true);
  });
}

namespace TournamentViewTemplates {
void Register() {
  ExchangeDicesCurrencyDialogTemplates::Register();
  RM::ObjectTemplates::Register("Dialog", TournamentLeaderboardDialog::kClassName, TournamentViewsBuildDialog);
  // The result dialog has a template name of its own but the same builder, so a change to the
  // layout shows in both.
  RM::ObjectTemplates::Register("Dialog", "DicesTournamentRewardDialog", TournamentViewsBuildDialog);
  TournamentDialogTemplates::Register();
}
}  // namespace TournamentViewTemplates

namespace {
// Runs during static initialisation, which declares the slot before any HUD is asked for it. The
// bool exists just to give the lambda a variable to initialise.
[[maybe_unused]] const bool kTournamentViewsSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<DicesBadgeContainer>(DicesBadgeContainer::kSlotName);
  return true;
}();

const EventPresenterTypes::Registration kTournamentViewsFlows(
    "Dices", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto tournament = std::dynamic_pointer_cast<TournamentEventManager>(manager);
      // A manager of another kind gets an empty set, with no flows.
      if (!tournament) return set;
      auto* slot = GUILevelMapHUD::BadgeSlot<DicesBadgeContainer>(context.hud, DicesBadgeContainer::kSlotName);
      // The slot can be null, for instance when there is no badge place to fill. The flows are
      // still made and receive the null slot.
      if (slot) slot->Init(tournament, context.timeManager);
      const std::weak_ptr<TournamentEventManager> weak = tournament;
      auto board = [weak]() -> std::shared_ptr<IBaseDialogMediator> {
        const auto t = weak.lock();
        if (!t) return nullptr;
        const auto view = t->ViewConfig();
        const std::string name = view ? view->ResourceConfig.LeaderboardDialogLink : std::string();
        // The config may name its own dialog; when it is missing or leaves the name empty, the
        // class name is used, which Register has tied to the same builder.
        return std::make_shared<TournamentLeaderboardDialogMediator>(
            weak, name.empty() ? std::string(TournamentLeaderboardDialog::kClassName) : name, false);
      };
      // The first look at the board in a run introduces it; the introduction opens the board.
      set.progress = std::make_shared<DicesProgressPresenter>(tournament, slot, board);
      auto dices = std::dynamic_pointer_cast<DicesManager>(manager);
      // Any tournament gets the progress flow, but the starting and ending flows need a dice
      // manager, so others return here with progress alone.
      if (!dices) return set;
      // Takes set.progress as its last argument, so the progress presenter has to be made first.
      set.starting = std::make_shared<DicesStartingPresenter>(
          dices, slot,
          [weak]() -> std::shared_ptr<IBaseDialogMediator> {
            return std::make_shared<TournamentWelcomeDialogMediator>(weak, true);
          },
          set.progress);
      set.ending = MakeDicesEndingPresenter(dices, slot);
      return set;
    });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(TournamentViews)
