/*
 * Builds and drives the league's badge on the map, fills its dialog with data, and registers the
 * start, progress and end flows with the map's presenters. MasterLeagueMapFeature puts a container
 * on a glade, or falls back to the HUD's slot, and builds the badge there; the presenters later
 * find that badge through their slot. The league manager is the state they share: the badge polls
 * it each update, the dialog data reads it and calls back into it, and the presenters tell it what
 * has been shown. Presenters and the mediator hold it weakly and lock it for each use, while the
 * badge holds a shared pointer.
 */
#include "events/masterleague/MasterLeagueViews.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kMasterLeagueViewsInk{0.25f, 0.16f, 0.05f, 1};
constexpr Platform::Color kMasterLeagueViewsFrame{0.55f, 0.36f, 0.1f, 1};

using FrameworkTemplates::SetText;

Platform::TextLabel* MasterLeagueViewsText(SceneObject& parent, const char* name, float x, float y, float w, float h, float size,
                                           bool bold) {
  return StarContestText(parent, name, x, y, w, h, size, bold, kMasterLeagueViewsInk);
}

// Finds the badge under a slot at the moment of the call. The result is null when there is no slot
// or no badge has been built in it, so callers test it before use.
MasterLeagueBadge* MasterLeagueViewsBadgeIn(BaseBadgeContainer* slot) {
  return slot ? slot->gameObject().GetComponentInChildren<MasterLeagueBadge>(true) : nullptr;
}

// Runs during static initialization, so the slot's name is tied to its container type before any
// map code asks for it. The constant exists for that side effect and its value is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kMasterLeagueViewsSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<MasterLeagueBadgeContainer>(MasterLeagueBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

// --- the badge ---

MasterLeagueBadge* MasterLeagueBadge::Build(SceneObject& parent, std::shared_ptr<MasterLeagueManager> manager) {
  // Assembles the badge from a button root, two alternative state groups, a timer and a tooltip.
  // The groups are kept as handles because SetData later switches between them; the timer and the
  // tooltip hang from the root, so they do not depend on which group is visible.
  auto root = FT::Ui(&parent, "MasterLeagueBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<MasterLeagueBadge>();
  // The callback captures a handle, not the raw pointer, so a click delivered after the badge is
  // gone finds null and does nothing.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    if (MasterLeagueBadge* b = h.get()) b->OnClick();
  });
  auto* plate = FT::Shape(*root, {0.99f, 0.93f, 0.7f, 1}, 24);
  plate->SetOutline(4, kMasterLeagueViewsFrame);
  // Active: a crown of three points over its band, the place on a plate, the time left.
  auto active = FT::Ui(root.get(), "Active");
  FT::Stretch(*active);
  // Three points at x -22, 0 and 22. The middle one is set higher (40 against 34) and is taller
  // (30 against 22), which gives the crown its peak.
  for (int i = -1; i <= 1; ++i) {
    auto point = FT::Ui(active.get(), i < 0 ? "PointLeft" : i == 0 ? "PointMiddle" : "PointRight");
    FT::Place(*point, static_cast<float>(i) * 22, i == 0 ? 40 : 34, 16, i == 0 ? 30 : 22);
    FT::Shape(*point, {0.96f, 0.7f, 0.12f, 1}, 6, false);
  }
  auto band = FT::Ui(active.get(), "Band");
  FT::Place(*band, 0, 18, 64, 16);
  FT::Shape(*band, {0.96f, 0.7f, 0.12f, 1}, 4, false);
  auto placePlate = FT::Ui(active.get(), "PlacePlate");
  FT::Place(*placePlate, 0, -12, 64, 32);
  FT::Shape(*placePlate, {1, 1, 1, 1}, 10, false)->SetOutline(2, kMasterLeagueViewsFrame);
  badge->PlaceText = SceneObject::HandleOf(MasterLeagueViewsText(*placePlate, "Place", 0, 0, 64, 32, 24, true));
  badge->_activeState = active->handle();
  // Inactive: the crown greyed out.
  auto disabled = FT::Ui(root.get(), "Disabled");
  FT::Stretch(*disabled);
  auto grey = FT::Ui(disabled.get(), "Crown");
  FT::Place(*grey, 0, 22, 64, 36);
  FT::Shape(*grey, {0.62f, 0.62f, 0.62f, 1}, 8, false);
  badge->_disabledState = disabled->handle();
  Platform::TextLabel* timer = MasterLeagueViewsText(*root, "Time", 0, -42, 116, 24, 20, false);
  // One line at the plate's foot, drawn smaller where a language's time is longer ("8 Std. 02 Min.").
  timer->SetWrap(false);
  timer->SetShrinkToFit(true);
  badge->_timerText = SceneObject::HandleOf(timer);
  // Between runs a tap says why the league waits: beside the badge, level with its top, clear of
  // the glade's title under it.
  auto tip = FT::Ui(root.get(), "InactiveTooltip");
  FT::Place(*tip, -230, 28, 320, 90);
  FT::Shape(*tip, {1, 1, 0.94f, 1}, 16, false)->SetOutline(3, kMasterLeagueViewsFrame);
  MasterLeagueViewsText(*tip, "Text", 0, 0, 300, 80, 24, false)->SetText(StringUtils::Localize("master_league_inactive"));
  // Starts hidden; OnClick toggles it while the badge is inactive.
  tip->SetActive(false);
  badge->_inactiveTooltip = tip->handle();
  // The manager has to be in place before UpdateBadge runs: with a null manager it would treat the
  // league as not shown and hide both the badge and its slot.
  badge->manager_ = std::move(manager);
  badge->UpdateBadge();
  return badge;
}

// Shows exactly one of the two state groups and remembers which. isActive_ also decides what a tap
// does and which countdown ShownSeconds returns, so the flag and the visible group have to change
// together, here.
void MasterLeagueBadge::SetData(int32_t currentPlace, bool isActive) {
  SetText(PlaceText, std::to_string(currentPlace));
  isActive_ = isActive;
  if (SceneObject* o = _activeState.get()) o->SetActive(isActive);
  if (SceneObject* o = _disabledState.get()) o->SetActive(!isActive);
}

// Negative input is clamped, so a timer that has run past its end, say -5, is displayed as 0
// seconds.
void MasterLeagueBadge::UpdateTime(int64_t seconds) {
  SetText(_timerText, Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(seconds, 0))));
}

int64_t MasterLeagueBadge::ShownSeconds() const {
  if (!manager_) return 0;
  return isActive_ ? manager_->GetCurrentMetaGameEventTimer() : manager_->TimeBeforeNextEvent();
}

void MasterLeagueBadge::OnClick() {
  // While inactive a tap stays local: it flips the tooltip and never reaches the slot or the
  // manager.
  if (!isActive_) {
    if (SceneObject* tip = _inactiveTooltip.get()) tip->SetActive(!tip->activeSelf());
    return;
  }
  // The slot's lock and double-tap guard, then the progress presenter opens the dialog.
  if (auto* slot = gameObject().GetComponentInParent<MasterLeagueBadgeContainer>()) slot->OnClick();
  if (manager_) manager_->BadgeClicked(LiveOpsEventTypeName(LiveOpsEventType::MasterLeague));
}

// Does nothing when already active, so repeated calls are harmless. The place comes from the
// record of what was last shown, not from the live leaderboard, and is 1 when there is no record
// yet. Clearing checkedAtZero_ lets the new countdown trigger its own check when it reaches 0.
void MasterLeagueBadge::ChangeToActive() {
  if (isActive_ || !manager_) return;
  const auto* record = manager_->Record();
  SetData(record ? record->lastShownActualPlace : 1, true);
  checkedAtZero_ = false;
}

// The mirror of ChangeToActive, with the same fallback place of 1. From here ShownSeconds counts
// toward the next event instead of the end of the run.
void MasterLeagueBadge::ChangeToInactive() {
  if (!isActive_ || !manager_) return;
  const auto* record = manager_->Record();
  SetData(record ? record->lastShownActualPlace : 1, false);
  checkedAtZero_ = false;
}

void MasterLeagueBadge::UpdateBadge() {
  SceneObject* slot = gameObject().parent();
  const bool shown = manager_ && manager_->EventShown();
  // The slot and the badge are switched together. When the league is not shown the method returns
  // below with the old place and state kept, and the next call that finds it shown refreshes them.
  if (slot) slot->SetActive(shown);
  gameObject().SetActive(shown);
  if (!shown) return;
  const auto* record = manager_->Record();
  // Active needs both the manager's badge state and a running model. SetData must precede
  // UpdateTime, because ShownSeconds picks its countdown by the isActive_ set here.
  SetData(record ? record->lastShownActualPlace : 1, manager_->BadgeStateIsActive() && manager_->Model().isActive);
  UpdateTime(ShownSeconds());
}

// Refreshes the time and uses checkedAtZero_ as a latch. With readings of 1, 0, 0 the first clears
// the latch, the second sets it and calls CheckEvent, and the third returns early. Without the
// latch CheckEvent would run on every update for as long as the timer stayed at 0. A positive
// reading arms it again.
void MasterLeagueBadge::Update() {
  if (!manager_) return;
  const int64_t seconds = ShownSeconds();
  UpdateTime(seconds);
  // At 0 the league is asked once to check its state (the next run starts or the running one
  // stops); the badge follows it.
  if (seconds > 0) {
    checkedAtZero_ = false;
    return;
  }
  if (checkedAtZero_) return;
  checkedAtZero_ = true;
  manager_->CheckEvent();
  UpdateBadge();
}

// --- the dialog ---

EndlessLevelsDialogData MakeMasterLeagueDialogData(MasterLeagueManager& m) {
  EndlessLevelsDialogData d;
  // The refreshes have to come before the board and players are read, so the rows given to the
  // dialog reflect the current star count and time. Either engine may be absent, in which case its
  // refresh is skipped.
  if (auto* tick = m.TickManager()) tick->Refresh(m.CurrentStarsAmount(), false);
  if (auto* time = m.TimeManagerOfBoard()) time->Refresh();
  const auto board = m.GetLeaderboardData();
  d.PlayerDatas = m.GetLOrderedPlayers();
  const int32_t stars = m.CurrentStarsAmount();
  const int32_t pending = m.CurrentPendingStarsAmount();
  const auto balance = m.BalanceConfig();
  d.MinStarsToEnter = balance ? balance->MinStarsToEnterTournament : 1;
  // stars - pending is the confirmed count. With a minimum of 1, 5 stars of which 5 are pending
  // confirm 0, so the list is active only once the timer is below 1; 8 stars with 3 pending
  // confirm 5, and it is active at once.
  d.IsScrollViewActive = stars - pending < d.MinStarsToEnter ? m.GetCurrentMetaGameEventTimer() < 1 : true;
  // True when the whole total is still pending, meaning nothing has been confirmed before this
  // opening.
  d.IsGotFirstStars = stars == pending && pending > 0;
  d.AllStars = stars;
  d.MAXProgress = m.ProgressMax();
  // Progress within the current step, without the pending stars. With 27 stars, 4 pending and a
  // step of 10, 23 % 10 gives 3. A step of 0 would make the modulo undefined, so the plain
  // confirmed count of 23 is used then.
  d.CurProgress = d.MAXProgress == 0 ? stars - pending : (stars - pending) % d.MAXProgress;
  d.PendingProgress = pending;
  const auto* record = m.Record();
  d.PreviousLbPlace = record ? record->lastShownLBPlace : 0;
  d.CurrentPlace = board.userPlayer.place;
  d.PreviousLbPoints = record ? record->lastShownLBPoints : 0;
  d.LastShownActualPlace = record ? record->lastShownActualPlace : 0;
  // Without remembered top places the dialog still gets kTopRows default rows, so the list is not
  // empty.
  if (record && record->lastShownTopPlaces && !record->lastShownTopPlaces->empty())
    d.LastShownTopPlaces = *record->lastShownTopPlaces;
  else
    d.LastShownTopPlaces.assign(EndlessLevelsDialog::kTopRows, TournamentPlayerData{});
  d.YellowBoxLastRewardPlace = balance ? balance->BIG_BOX_LAST_REWARD_PLACE : 0;
  d.GreenBoxLastRewardPlace = balance ? balance->BOX_LAST_REWARD_PLACE : 0;
  d.NeedToEndTournament = m.NeedToShowEndFlow();
  d.NewGladesAvailable = false;
  d.IsRestartOnEnd = false;
  d.IsShowMaskotHintOnEnd = true;
  d.IsBushes = true;
  d.IsAllRewardsGot = m.IsAllRewardsGot();
  d.CurTimer = m.GetCurrentMetaGameEventTimer();
  // The manager lives as long as the live-ops module that owns it; the dialog closes before.
  MasterLeagueManager* l = &m;
  // The fields above are a snapshot taken now, whereas these callbacks ask the manager again on
  // each call. That matters because confirming stars or taking a reward while the dialog is open
  // can change the answers.
  d.GetMaxProgress = [l] { return l->ProgressMax(); };
  d.ProgressReward = [l] { return l->ProgressReward(); };
  d.PlaceReward = [l] { return l->UsersRewardsByPlace(); };
  d.RewardByPlace = [l](int32_t place) { return l->RewardsByPlace(place); };
  d.BoxByPlace = [l](int32_t place) { return l->BoxByPlace(place); };
  d.GetIsAllRewardsGot = [l] { return l->IsAllRewardsGot(); };
  d.GetTimer = [l] { return l->GetCurrentMetaGameEventTimer(); };
  d.GetOrderedPlayers = [l] { return l->GetLOrderedPlayers(); };
  d.OnGotPendingStars = [l] { l->GotPendingStars(); };
  d.OnShownPlace = [l](int32_t row, int32_t place) { l->ChangeLastShownPlace(row, place); };
  d.OnUpdatedTopPlaces = [l](const std::vector<TournamentPlayerData>& rows) { l->ChangeShownTopPlaces(rows); };
  d.OnEventEnded = [l] { l->EndEventShown(); };
  d.ShowFinalScoreHint = m.leagueServices().finalScoreHint;
  d.TitleKey = "master_league_title";
  d.StarsKey = "master_league_stars";
  d.TimeLeftKey = "master_league_time_left";
  d.OverKey = "master_league_over";
  return d;
}

// Reaches the dialog's end state without showing it: star chests first, then the shown rows and
// place are recorded, then the end is settled if it is due.
void MasterLeagueDialogMediator::PlayOut(MasterLeagueManager& m) {
  PlayOutStarChests(m);
  const auto rows = m.GetLOrderedPlayers();
  // Keeps at most the first three rows. The min guards a short board: with 2 players the range
  // ends at 2 instead of running past the vector.
  m.ChangeShownTopPlaces(std::vector<TournamentPlayerData>(rows.begin(), rows.begin() + std::min<size_t>(rows.size(), 3)));
  const int32_t place = m.GetLeaderboardData().userPlayer.place;
  // The user's place is passed as both the row and the place.
  m.ChangeLastShownPlace(place, place);
  // During a run the work stops here; the participation reward and the end note belong to a league
  // whose end flow is due.
  if (!m.NeedToShowEndFlow()) return;
  if (m.HaveMinStarsToEnter())
    m.ApplyParticipationReward(nullptr);
  else
    m.EndEventShown();
}

void MasterLeagueDialogMediator::ActionHandler(const std::string& action) {
  EndlessLevelsDialog* dialog = Dialog();
  const auto m = manager_.lock();
  if (!dialog || !m) return;
  // Both callbacks capture the local m by reference, so they are valid only during this call and
  // must not be stored. A true result means the action was consumed, and CONTINUE is then not
  // considered.
  if (HandleStarContestAction(
          *dialog, action, [&m] { m->ApplyProgressReward(nullptr); }, [&m] { m->ApplyParticipationReward(nullptr); }))
    return;
  if (action == DialogButtonActionTypes::CONTINUE) CloseDialog();
}

void MasterLeagueDialogMediator::OnClose() {
  if (const auto m = manager_.lock()) m->SetLastSeenTimestamp();
}

EndlessLevelsDialogData MasterLeagueDialogMediator::GetData() {
  const auto m = manager_.lock();
  // If the manager is gone the dialog receives default data with empty callbacks, so code using
  // them has to test them first.
  return m ? MakeMasterLeagueDialogData(*m) : EndlessLevelsDialogData{};
}

std::shared_ptr<IBaseDialogMediator> MasterLeagueManager::GetMediator() {
  // The manager lives as long as the live-ops module that made it, which owns it by a shared pointer.
  std::shared_ptr<MasterLeagueManager> self(alive_, this);
  return std::make_shared<MasterLeagueDialogMediator>(std::weak_ptr<MasterLeagueManager>(self));
}

// --- the presenters ---

MasterLeagueStartingPresenter::MasterLeagueStartingPresenter(std::shared_ptr<MasterLeagueManager> manager,
                                                             BaseBadgeContainer* slot, Hint hint)
    : BaseEventStartingPresenter(manager, slot, nullptr), league_(manager), hint_(std::move(hint)) {}

// Every path has to reach Complete: directly when the league is gone, otherwise through done,
// which runs at once without a hint or when the hint is over.
void MasterLeagueStartingPresenter::Show() {
  const auto m = league_.lock();
  if (!m) return Complete();
  if (ActionManager* actions = m->Actions())
    actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  // Learned only once seen: a hint that found no badge to point at comes again at the next visit.
  auto done = [this, alive = std::weak_ptr<bool>(alive_), weak = league_](bool seen) {
    // Recording the spotlight needs just the league, so it happens even if this presenter has been
    // destroyed in the meantime.
    if (const auto league = weak.lock(); league && seen) league->FtueSpotlightShown();
    // this may be touched only while alive_ exists. The member dies with the presenter, so an
    // expired weak pointer means Complete must not be called.
    if (!alive.expired()) Complete();
  };
  // With no hint installed the flow completes as unseen, and the spotlight is not marked as shown.
  if (!hint_) return done(false);
  // The badge turns active as the hint comes to it.
  hint_(
      [slot = badgeContainer_]() -> Platform::Handle<SceneObject> {
        // The badge is looked up when the hint asks for its target, not when Show runs, so one
        // built in between is still found. If there is none, the empty handle tells the hint it
        // has nothing to point at.
        MasterLeagueBadge* badge = MasterLeagueViewsBadgeIn(slot.get());
        if (!badge) return {};
        badge->ChangeToActive();
        return badge->gameObject().handle();
      },
      std::move(done));
}

// The mediator factory captures the league weakly, so storing the factory does not keep the league
// alive; it returns null once the league is gone.
MasterLeagueProgressPresenter::MasterLeagueProgressPresenter(std::shared_ptr<MasterLeagueManager> manager,
                                                             BaseBadgeContainer* slot)
    : BaseEventProgressPresenter(manager, slot,
                                 [weak = std::weak_ptr<MasterLeagueManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                   const auto m = weak.lock();
                                   return m ? m->GetMediator() : nullptr;
                                 }),
      league_(manager) {}

void MasterLeagueProgressPresenter::OnBadgeClick(const std::string& eventName) {
  const auto m = league_.lock();
  // Taps go on to the base presenter only while the manager reports the badge as active;
  // otherwise, or with the league gone, they are dropped.
  if (m && m->BadgeStateIsActive()) BaseEventProgressPresenter::OnBadgeClick(eventName);
}

void MasterLeagueProgressPresenter::Show() {
  // A far move of the place opens the dialog by itself once in a run of the game.
  if (const auto m = league_.lock(); m && m->OpenedByChangePlace()) m->SetAlreadyPlaceChangedSignificantly();
  BaseEventProgressPresenter::Show();
}

// The badge is refreshed after the base has finished, so it picks up the last shown place and the
// state as they stand once the dialog is over.
void MasterLeagueProgressPresenter::Complete() {
  BaseEventProgressPresenter::Complete();
  if (MasterLeagueBadge* badge = MasterLeagueViewsBadgeIn(BadgeContainer())) badge->UpdateBadge();
}

MasterLeagueEndingPresenter::MasterLeagueEndingPresenter(std::shared_ptr<MasterLeagueManager> manager, BaseBadgeContainer* slot)
    : BaseEventEndingPresenter(manager, slot,
                               [weak = std::weak_ptr<MasterLeagueManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                 const auto m = weak.lock();
                                 return m ? m->GetMediator() : nullptr;
                               }),
      league_(manager) {}

// Both early exits go through this class's own Complete, not the base's, so the end is still noted
// and the badge updated when no dialog appears.
void MasterLeagueEndingPresenter::Show() {
  const auto m = league_.lock();
  if (!m) return Complete();
  // A run below the minimum stars has no place to pay: its end is noted without a dialog.
  if (!m->HaveMinStarsToEnter()) return Complete();
  if (ActionManager* actions = m->Actions())
    actions->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  BaseEventEndingPresenter::Show();
}

void MasterLeagueEndingPresenter::Complete() {
  const auto m = league_.lock();
  // A dialog taken down before its place chest was paid (the map switched under it) leaves the
  // end due, so the next map shows it again instead of dropping the prize.
  const bool stillDue = m && m->PlaceRewardDue();
  if (m && !stillDue) m->EndEventShown();
  if (MasterLeagueBadge* badge = MasterLeagueViewsBadgeIn(BadgeContainer())) {
    // UpdateBadge follows in either case and takes the final state and visibility from the
    // manager, so ChangeToInactive is not the last word.
    if (!stillDue) badge->ChangeToInactive();
    badge->UpdateBadge();
  }
  // The base is completed last, once the end has been recorded and the badge brought up to date.
  BaseEventEndingPresenter::Complete();
}

// --- the visit ---

MasterLeagueMapFeature::MasterLeagueMapFeature(RadevoLevelMapScreen& screen, std::shared_ptr<MasterLeagueManager> manager,
                                               int32_t currentGladeId) {
  RadevoLevelMapHUD* hud = screen.hud();
  // Leaving here keeps all handles empty, so Badge() returns null and Destroy has nothing to undo.
  if (!hud || !manager) return;
  hud_ = SceneObject::HandleOf(static_cast<GUILevelMapHUD*>(hud));
  // The badge stands on the glade the player plays now, in its upper right corner: the league is
  // won level by level there. The HUD's slot gives its name to the glade's container for the visit.
  BaseBadgeContainer* container = nullptr;
  if (Glade* glade = CurrentGlade(screen, currentGladeId)) {
    const Platform::Vector2 size = glade->GetComponent<Platform::RectTransform>()->sizeDelta();
    auto object = FT::Ui(&glade->gameObject(), MasterLeagueBadgeContainer::kSlotName);
    // The offset is half the glade's size less 90: 60 for half of the 120 box and 30 of margin. A
    // glade of 600 by 400 places the container at 210, 110.
    FT::Place(*object, size.x * 0.5f - 90, size.y * 0.5f - 90, 120, 120);
    auto* own = object->AddComponent<MasterLeagueBadgeContainer>();
    auto content = SceneObject::Create("Content", object.get());
    content->AddComponent<Platform::RectTransform>()->StretchToParent();
    // This content object stays hidden. The badge is built directly under the container and not in
    // here, so it is not hidden along with it, and its OnClick can find the container among its
    // parents.
    content->SetActive(false);
    own->content_ = content->handle();
    hud->AddWidget(own);
    // Keeps the container that held the slot's name until now, so that Destroy can hand the name
    // back to it.
    replaced_ = SceneObject::HandleOf(hud->RebindBadgeContainer(MasterLeagueBadgeContainer::kSlotName, own));
    container = own;
  } else {
    // No glade to stand on (a map without records): the HUD's slot keeps it.
    container = GUILevelMapHUD::BadgeSlot<MasterLeagueBadgeContainer>(hud, MasterLeagueBadgeContainer::kSlotName);
  }
  if (!container) return;
  // Switched on before building, but the UpdateBadge call at the end of Build has the last word:
  // it hides this container again when the league is not to be shown.
  container->gameObject().SetActive(true);
  badge_ = SceneObject::HandleOf(MasterLeagueBadge::Build(container->gameObject(), std::move(manager)));
}

// An exact id match wins wherever it stands in the list; otherwise the first glade that is next to
// complete is used. If glades 3, 5 and 7 exist and 3 is next, id 7 returns glade 7 and id 9
// returns glade 3. Glades without a record are skipped, and null means neither rule matched or
// there is no map.
Glade* MasterLeagueMapFeature::CurrentGlade(RadevoLevelMapScreen& screen, int32_t currentGladeId) {
  RadevoLevelMap* map = screen.map();
  if (!map) return nullptr;
  Glade* next = nullptr;
  for (const auto& handle : map->Glades) {
    Glade* glade = handle.get();
    if (!glade || !glade->record()) continue;
    if (glade->record()->Id == currentGladeId) return glade;
    if (!next && glade->isNextToComplete()) next = glade;
  }
  return next;
}

// Clears the handles as it goes, so a second call does nothing. When the HUD's own slot was used,
// replaced_ is empty and no name is rebound.
void MasterLeagueMapFeature::Destroy() {
  if (MasterLeagueBadge* badge = badge_.get()) Platform::SceneObject::Destroy(&badge->gameObject());
  badge_ = {};
  // The HUD's own slot takes its name back.
  if (GUILevelMapHUD* hud = hud_.get(); hud && replaced_.get())
    hud->RebindBadgeContainer(MasterLeagueBadgeContainer::kSlotName, replaced_.get());
  replaced_ = {};
}

namespace {
// Registered during static initialization under the event's name. The factory then builds the
// three flows around one league and one slot.
const EventPresenterTypes::Registration kMasterLeagueViewsFlows(
    "MasterLeague", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto league = std::dynamic_pointer_cast<MasterLeagueManager>(manager);
      // A manager of another type gives an empty set, with no flows for this event.
      if (!league) return set;
      auto* slot = GUILevelMapHUD::BadgeSlot<MasterLeagueBadgeContainer>(context.hud, MasterLeagueBadgeContainer::kSlotName);
      set.progress = std::make_shared<MasterLeagueProgressPresenter>(league, slot);
      set.starting = std::make_shared<MasterLeagueStartingPresenter>(league, slot, league->leagueServices().startHint);
      set.ending = std::make_shared<MasterLeagueEndingPresenter>(league, slot);
      return set;
    });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MasterLeagueViews)
