/*
 * Runs the duel event's dialog: a button's name reaches ActionHandler, which settles tutorial
 * hints and pending points before it starts a search, answers a pop-up or collects a chest.
 * GetData copies the manager's record and config into the dialog's data and adds callbacks for
 * values that change with time. A search is a coroutine on the dialog that waits, prepares the
 * opponent, plays the found state and asks the manager to start the round; search_ tells the other
 * actions how far it has come. The manager is held weakly and looked up at each use. Destroy must
 * stop the routines and drop the callbacks, since they call back into this object.
 */
#include "events/pvp/PvpCompetitionDialogMediator.h"

#include <algorithm>

#include "core/RoutineManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/RewardLayers.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpDialogViews.h"
#include "events/pvp/PvpLoadingCovers.h"
#include "events/pvp/PvpStreakDialogs.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"
#include "tutorial/TutorialEvents.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
using Corvanta::Analytics::HACustomEvent;
using A = PvpCompetitionDialogActions;

constexpr const char* kPvpCompetitionDialogMediatorArea = "PvpCompetitionDialog";
// The two pop-up names are suffixes: analytics get the dialog's own name with one of them
// appended, and opening and closing must use the same one to pair up.
constexpr const char* kResetTimerPopup = "ResetTimerPopup";
constexpr const char* kLostConnectionPopup = "LostConnectionPopup";
// The tutorial search waits this fixed time, while a regular one draws its delay from the config's
// range.
constexpr float kTutorialSearchSeconds = 2.0f;
}  // namespace

// Picks the first tutorial step the player has not learned yet: the tutorial duel with its own
// opponent, else the hint for the first real duel, else none. A dialog opened for the run's end
// gets no step at all. Knows reads manager_, so the member has to be set before the body runs.
PvpCompetitionDialogMediator::PvpCompetitionDialogMediator(std::weak_ptr<PvpCompetitionManager> manager,
                                                           PvpDialogServices services, bool autoShow, bool needToShowEndingFlow)
    : manager_(std::move(manager)), services_(std::move(services)), _needToShowEndingFlow(needToShowEndingFlow) {
  AutoShow = autoShow;
  if (!needToShowEndingFlow) {
    if (!Knows(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL)) {
      _hasTutorialOpponent = true;
      _tutorialKnowledge = Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL;
    } else if (!Knows(Knowledge::PVP_7_COMPETITION_START_REAL_LEVEL)) {
      _tutorialKnowledge = Knowledge::PVP_7_COMPETITION_START_REAL_LEVEL;
    }
  }
  // Every dialog takes the next identity of the duel rotation: the opponent it will meet.
  if (const auto m = Manager()) _botData = m->PopPvpBot();
}

// The call is qualified because virtual dispatch does not reach derived classes from a destructor.
// Destroy may therefore run a second time, and its steps here must cope with callbacks and an
// editor that are already gone.
PvpCompetitionDialogMediator::~PvpCompetitionDialogMediator() { PvpCompetitionDialogMediator::Destroy(); }

// --- showing ---

void PvpCompetitionDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  AfterShow();
}

// Both ways of showing end in AfterShow; a path that skipped it would leave the dialog with no
// wait for the run's end and no reaction to a linked account.
void PvpCompetitionDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  AfterShow();
}

void PvpCompetitionDialogMediator::AfterShow() {
  PvpCompetitionDialog* view = Dialog();
  if (!view) return;
  pause_ = view->OnPause.Subscribe([this](bool paused) { OnPause(paused); });
  if (services_.onSocialLinked) linked_ = services_.onSocialLinked([this] { OnAvatarChanged(); });
  // A profile editor closed over this dialog: the dialog is shown again with a fresh record.
  UpdateDialogDataAfterForce();
  // Coming back from a pause and being shown need the same thing, so this call starts the wait for
  // the run's end, or the end flow at once when no time is left.
  OnPause(false);
}

// Built anew at each call, so a changed avatar or new points show up the next time it is asked
// for. Without a record the score is 0.
PlayerAvatarData PvpCompetitionDialogMediator::PlayerCard() const {
  PlayerAvatarData card = services_.playerCard ? services_.playerCard() : PlayerAvatarData{};
  card.IsUser = true;
  card.PhotoRectSize = 250;
  const auto m = Manager();
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  card.Score = record ? record->Points : 0;
  return card;
}

// Reads the opponent that PrepareOpponentData stored in the manager, so that call has to come
// first; before it, the card holds nothing but its photo size and the mark that it is not the
// user.
PlayerAvatarData PvpCompetitionDialogMediator::OpponentCard() const {
  PlayerAvatarData card;
  card.IsUser = false;
  card.PhotoRectSize = 250;
  const auto m = Manager();
  if (!m || !m->LastActiveOpponentData()) return card;
  const BotData& bot = m->LastActiveOpponentData()->BotData;
  card.AvatarLink = bot.imageUrl;
  card.CountryCode = bot.countryCode;
  card.UserName = bot.name;
  card.Rank = bot.rank;
  card.Score = bot.score;
  return card;
}

int32_t PvpCompetitionDialogMediator::MaxPickableCards() const {
  const auto m = Manager();
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  // The qualified name reaches the free function that takes a record; this method hides it inside
  // the class. Without a record the answer is one card.
  return record ? Tillbrook::Game::MaxPickableCards(*record) : 1;
}

// Fills everything or nothing: with the manager, its record or its config missing, the dialog gets
// the default data, whose callbacks are empty too.
PvpCompetitionDialogData PvpCompetitionDialogMediator::GetData() {
  PvpCompetitionDialogData d;
  const auto m = Manager();
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  const auto config = m ? m->Config() : nullptr;
  if (!m || !record || !config) return d;
  d.LeaderboardRewards = m->LeaderboardRewards() ? m->LeaderboardRewards()->GetRewards() : std::vector<RewardData>{};
  // The flag also turns true in ShowEndFlow, so data built after the run's end differs from data
  // built at the first showing.
  d.IsEventOver = _needToShowEndingFlow;
  if (record->tournamentPlayerData) d.LeaderboardPlayerData = *record->tournamentPlayerData;
  d.BotData = _botData;
  d.ResetTimerPrice = config->ResetTimerPrice;
  d.FreeResetTimer = m->ResetTimerPriceNow() == 0;
  d.LevelPrice = m->services().levelPrice ? m->services().levelPrice() : 0;
  d.FreeLevels = services_.freeLevels ? services_.freeLevels() : 0;
  d.PlayerAvatarData = PlayerCard();
  d.TutorialKnowledge = _tutorialKnowledge;
  d.HasTutorialOpponent = _hasTutorialOpponent;
  // Points already include the pending ones, so the old value is found by subtraction: with 120
  // points, 30 of them pending, the animation runs from 90 to 120.
  d.PrevPlayerProgress = record->Points - record->PendingPoints;
  d.PlayerProgress = record->Points;
  // The board's rows are copies: the dialog moves the player's without touching the saved one.
  if (ILeaderboardManager* board = m->LeaderboardManager()) d.LeaderboardData = board->LeaderboardData();
  // The callback keeps its own copy of the config pointer and does not go through the manager,
  // unlike the timer callbacks below.
  d.RewardByPlace = [config](int32_t place) { return config->RewardConfig.GetRewardsByPlace(place); };
  d.BoxByPlace = [](int32_t place) { return PvpRewardConfig::BoxByPlace(place); };
  d.PointsStreak = record->PointsStreak;
  d.PendingPoints = record->PendingPoints;
  d.PointsStreakTarget = config->PointsStreakTarget;
  d.StreakRewards = record->PendingPointsStreakRewards;
  d.AlreadyPickedPointsStreakRewards = record->AlreadyPickedPointsStreakRewards;
  d.MaxPickableCards = Tillbrook::Game::MaxPickableCards(*record);
  if (services_.coinsCounter) d.CoinsCounterManager = services_.coinsCounter();
  // The callbacks hold a weak pointer, so the dialog's data does not keep the manager alive. Once
  // it is gone they report no cool-down and 0 seconds left.
  const std::weak_ptr<PvpCompetitionManager> weak = manager_;
  d.IsPvpOnTimer = [weak] {
    const auto duels = weak.lock();
    return duels && duels->IsPvpOnTimer();
  };
  d.SecondsLeft = [weak]() -> int64_t {
    const auto duels = weak.lock();
    return duels ? duels->GetCurrentMetaGameEventTimer() : 0;
  };
  d.CoolDown = CoolDownSourceOf(weak);
  return d;
}

// Each reader locks the manager at the moment of the call, so a changed defeat time or config
// shows without new data. With the manager gone, the defeat time and the duration read as 0 and
// the clock falls back to TimeManager.
PvpCoolDownSource CoolDownSourceOf(std::weak_ptr<PvpCompetitionManager> manager) {
  PvpCoolDownSource source;
  source.defeatTime = [manager]() -> int64_t {
    const auto duels = manager.lock();
    const PvpCompetitionData* r = duels ? duels->Record() : nullptr;
    return r ? r->DefeatTime : 0;
  };
  source.defeatTimerSeconds = [manager]() -> int32_t {
    const auto duels = manager.lock();
    return duels && duels->Config() ? duels->Config()->DefeatTimerInSeconds : 0;
  };
  source.now = [manager]() -> int64_t {
    const auto duels = manager.lock();
    return duels ? duels->Now() : TimeManager::Now();
  };
  return source;
}

// --- the actions ---

void PvpCompetitionDialogMediator::ActionHandler(const std::string& action) {
  // These two calls run ahead of the parsing, so any action, even an unknown one, hides the hints,
  // learns the active step and applies the pending points.
  CompleteActiveTutorialStep();
  if (const auto m = Manager()) m->ApplyPendingPoints();
  const auto value = ParsePvpCompetitionDialogAction(action);
  if (!value) {
    // A chest card's action carries an index after its name, such as "SelectCard_2". When the
    // parser does not know the full string, the search for the bare name still sends it to the
    // card's handler with the index intact.
    if (action.find(NameOf(A::SelectCard)) != std::string::npos) OnClickRewardCard(action);
    return;
  }
  switch (*value) {
    case A::Quit:
      // The search is stopped before closing, so that its coroutine cannot go on to start a round
      // for a dialog the player has left.
      StopSearch();
      CloseDialog();
      break;
    case A::LookForOpponent: LookForOpponent(); break;
    case A::AboardLooking: AboardLooking(); break;
    case A::ResetTimer: ResetTimer(); break;
    case A::CloseResetTimerPopup: ClosePopup(true); break;
    case A::CloseInternetConnectionPopup: ClosePopup(false); break;
    case A::StartTutorialLevel: StartTutorialLevel(); break;
    case A::OpenLeaderboardsChest:
      if (PvpCompetitionDialog* view = Dialog())
        if (RewardLayer* layer = view->LeaderboardRewardLayer.get()) layer->ShowOpenChestAnimation();
      break;
    case A::CollectLeaderboardsReward: CollectLeaderboardsReward(); break;
    case A::SelectCard: OnClickRewardCard(action); break;
    case A::CollectStreakReward: CollectStreakReward(); break;
    case A::EditProfile: EditProfile(); break;
    // The streak saver dialog's own answers, and nothing.
    case A::SavePointsStreak:
    case A::AgreeToLoosePointsStreak:
    case A::None: break;
  }
}

// Answers false also when the manager, the profile or its learning data is missing, so "not known"
// can mean "cannot be told".
bool PvpCompetitionDialogMediator::Knows(Knowledge knowledge) const {
  const auto m = Manager();
  const auto profile = m ? m->PlayerProfile() : nullptr;
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

// Does nothing without learning data. The report carries the number of completed levels, or 0 when
// no service supplies it.
void PvpCompetitionDialogMediator::Learn(Knowledge knowledge, bool report) {
  const auto m = Manager();
  const auto profile = m ? m->PlayerProfile() : nullptr;
  if (!profile || !profile->learningProgressData) return;
  profile->learningProgressData->KnowledgeWasGot(knowledge);
  if (report) m->SendAnalytics(LearningEvent(knowledge, services_.completedLevels ? services_.completedLevels() : 0));
}

void PvpCompetitionDialogMediator::CompleteActiveTutorialStep() {
  if (PvpCompetitionDialog* view = Dialog()) view->HideHints();
  if (!Knows(Knowledge::PVP_1_COMPETITION_BADGE)) Learn(Knowledge::PVP_1_COMPETITION_BADGE, false);
  // The check against Knows keeps a step from being learned and reported again at every later tap,
  // since _tutorialKnowledge itself stays set.
  if (_tutorialKnowledge && !Knows(*_tutorialKnowledge)) Learn(*_tutorialKnowledge, true);
}

void PvpCompetitionDialogMediator::LogButtonPressResult(const std::string& result) const {
  if (const auto m = Manager()) {
    HACustomEvent e("pvpStartButtonResult");
    e.AddParams("result", result);
    m->SendAnalytics(e);
  }
}

// Stops whatever the handle was running first, even if the new routine then cannot start, and
// returns false when the dialog is missing or inactive. Pop-ups, the search's cancel and the
// streak chest's closing share _popupRoutine, so starting one of them cuts off another that still
// plays.
bool PvpCompetitionDialogMediator::StartOnDialog(Platform::Routine routine, Platform::RoutineHandle& handle, const char* name) {
  handle.Stop();
  PvpCompetitionDialog* view = Dialog();
  if (!view || !view->gameObject().activeInHierarchy()) return false;
  handle = view->StartRoutine(std::move(routine), name);
  return true;
}

void PvpCompetitionDialogMediator::SendPopupOpened(const std::string& suffix) {
  // One opening time serves both pop-ups; SendPopupClosed reads it, so it belongs to whichever
  // pop-up was reported last.
  _popupTimeOpened = TimeManager::Now();
  const std::string name = DialogName();
  DialogFramework::SendAnalytics(OpenDialogEvent(name + suffix, true, name));
}

void PvpCompetitionDialogMediator::SendPopupClosed(const std::string& suffix) const {
  DialogFramework::SendAnalytics(CloseDialogEvent(DialogName() + suffix, false, _popupTimeOpened));
}

void PvpCompetitionDialogMediator::LookForOpponent() {
  const auto m = Manager();
  if (!m) return;
  // Sent before the guards below, so a press is counted even when a running search swallows it;
  // the result event follows separately where an outcome is known.
  m->SendAnalytics(HACustomEvent("pvpStartButtonPress"));
  // A second tap while a search or a pop-up plays starts nothing more.
  if (_lookingForOpponentRoutine.IsRunning()) return;
  PvpCompetitionDialog* view = Dialog();
  // The order of the checks decides what the player is told: the cool-down first, then whether
  // duels can be played, then the coins.
  if (m->IsPvpOnTimer()) {
    LogButtonPressResult("timer");
    // Reported only when the pop-up comes up: a dialog out of sight plays none.
    if (view && view->ResetTimerPopup.get() &&
        StartOnDialog(view->ResetTimerPopup->ShowResetTimerPopup(), _popupRoutine, "ResetTimerPopup"))
      SendPopupOpened(kResetTimerPopup);
    return;
  }
  IPvpGameStarter* starter = m->GetGameStarter();
  if (!starter) {
    // This build holds no duel round: the dialog says so, and nothing is charged or started.
    Platform::Log::Info(kPvpCompetitionDialogMediatorArea, "no duel round in this build: the duel does not start");
    search_ = Search::Unavailable;
    if (view) view->ShowUnavailableNotice();
    return;
  }
  // The coins are checked against the very model that the search later hands to StartGame, so it
  // is made here and moved along rather than made again.
  auto model = starter->CreateGameSessionModel();
  if (!model || !starter->IsCoinsEnough(*model)) {
    LogButtonPressResult("notEnoughMoney");
    m->ForceShowMarket();
    return;
  }
  const auto config = m->Config();
  const FloatPair range = config ? config->SearchingTimeRange : FloatPair{};
  Platform::RandomGenerator& random = services_.random ? *services_.random : Platform::Random::Global();
  // The bounds are sorted first, so a range written the wrong way round still works: (4, 2) draws
  // a delay between 2 and 4 seconds. Without a config the default range is used.
  const float delay = random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
  StartOnDialog(LookingForOpponent(delay, std::move(model)), _lookingForOpponentRoutine, "PvpCompetitionDialog.Looking");
}

void PvpCompetitionDialogMediator::HandCoverThePlayers() const {
  // The loading cover of the duel's start takes the players shown here, when it is up.
  PvpCompetitionDialog* view = Dialog();
  if (!view) return;
  if (LoadingScreenPvpStartCoverComponent* cover = CurrentDuelStartCover()) cover->SetPlayersBlock(view->GetPlayersBlock());
}

// The parameters are taken by value because they must live in the coroutine across its waits; a
// reference could outlast its source.
Platform::Routine PvpCompetitionDialogMediator::LookingForOpponent(float delay,
                                                                   std::shared_ptr<GameSessionModel> gameSessionModel) {
  search_ = Search::Searching;
  if (PvpCompetitionDialog* view = Dialog()) {
    view->HideDialogForNextSceneStart();
    view->SetLookingForOpponentState("pvp_looking_for_opponent", "Looking");
  }
  co_await Platform::Seconds{delay};
  // The manager and the dialog are looked up again after the wait, because either may have gone
  // while the coroutine was suspended.
  const auto m = Manager();
  PvpCompetitionDialog* view = Dialog();
  if (!m || !view) co_return;
  // The connection is tested after the delay, so what counts is the state at the moment the
  // opponent would be found. With no service to ask, the player is taken to be online.
  if (services_.isOnline && !services_.isOnline()) {
    LogButtonPressResult("noConnection");
    search_ = Search::Offline;
    // The search's cover goes; the pop-up says why, and its close brings the dialog back.
    if (auto* cover = view->_pvpStartCover.get()) cover->gameObject().SetActive(false);
    if (view->ConnectionPopup.get() &&
        StartOnDialog(view->ConnectionPopup->ShowLostConnectionPopup(), _popupRoutine, "LostConnectionPopup"))
      SendPopupOpened(kLostConnectionPopup);
    co_return;
  }
  // The opponent must be stored before the next line, since OpponentCard reads it back from the
  // manager. The identity is the one this mediator took when it was created.
  m->PrepareOpponentData(_botData);
  view->SetOpponent(OpponentCard());
  LogButtonPressResult("success");
  co_await view->SetOpponentFoundState("pvp_opponent_found");
  // Set only after the found animation ends; until then search_ is still Searching and
  // AboardLooking can cancel the duel.
  search_ = Search::Found;
  HandCoverThePlayers();
  if (!m->StartGame(std::move(gameSessionModel))) {
    // The round did not start (its starter refused): the dialog comes back as after a cancel.
    Platform::Log::Warning(kPvpCompetitionDialogMediatorArea, "the duel's round did not start");
    search_ = Search::Cancelled;
    if (PvpCompetitionDialog* again = Dialog()) co_await again->CancelLookingForOpponent();
  }
}

void PvpCompetitionDialogMediator::StartTutorialLevel() {
  const auto m = Manager();
  if (!m || _lookingForOpponentRoutine.IsRunning()) return;
  if (!m->GetGameStarter()) {
    m->SendAnalytics(HACustomEvent("pvpStartButtonPress"));
    Platform::Log::Info(kPvpCompetitionDialogMediatorArea, "no duel round in this build: the tutorial duel does not start");
    search_ = Search::Unavailable;
    if (PvpCompetitionDialog* view = Dialog()) view->ShowUnavailableNotice();
    return;
  }
  // The tutorial's opponent is prepared without a bot identity and before the search begins. This
  // path checks neither the cool-down, the coins nor the connection.
  m->PrepareOpponentData();
  m->SendAnalytics(HACustomEvent("pvpStartButtonPress"));
  LogButtonPressResult("success");
  StartOnDialog(TutorialLooking(), _lookingForOpponentRoutine, "PvpCompetitionDialog.TutorialLooking");
}

Platform::Routine PvpCompetitionDialogMediator::TutorialLooking() {
  search_ = Search::Searching;
  if (PvpCompetitionDialog* view = Dialog()) {
    view->HideDialogForNextSceneStart();
    view->SetLookingForOpponentState("pvp_tutorial_opponent_found_header_1", "TutorialLooking");
  }
  co_await Platform::Seconds{kTutorialSearchSeconds};
  if (PvpCompetitionDialog* view = Dialog()) co_await view->SetOpponentFoundState("pvp_tutorial_opponent_found_header_2");
  search_ = Search::Found;
  HandCoverThePlayers();
  const auto m = Manager();
  IPvpGameStarter* starter = m ? m->GetGameStarter() : nullptr;
  auto model = starter ? starter->CreateGameSessionModel() : nullptr;
  if (!model) co_return;
  // The tutorial duel costs nothing; its record keeps the level's price.
  auto* prices = model->LevelModel && model->LevelModel->prices ? &*model->LevelModel->prices : nullptr;
  const int32_t price = prices ? prices->PriceOfLevel() : 0;
  if (prices) prices->SetPriceOfLevel(0);
  const bool started = m->StartGame(model);
  // The price goes back whether or not the round started. A level priced at 500 reads 0 during
  // StartGame and 500 again after it.
  if (prices) prices->SetPriceOfLevel(price);
  if (!started) {
    search_ = Search::Cancelled;
    if (PvpCompetitionDialog* again = Dialog()) co_await again->CancelLookingForOpponent();
  }
}

void PvpCompetitionDialogMediator::StopSearch() {
  _lookingForOpponentRoutine.Stop();
  _lookingForOpponentRoutine = {};
}

void PvpCompetitionDialogMediator::AboardLooking() {
  // Only a search in progress can be cancelled; a tap that comes after the opponent was found, or
  // in the offline state, changes nothing.
  if (search_ != Search::Searching) return;
  // Stopping comes before the cancel animation, or the waiting coroutine could resume behind it
  // and start the duel.
  StopSearch();
  search_ = Search::Cancelled;
  if (PvpCompetitionDialog* view = Dialog()) StartOnDialog(view->CancelLookingForOpponent(), _popupRoutine, "CancelLooking");
  LogButtonPressResult("cancel");
}

void PvpCompetitionDialogMediator::ResetTimer() {
  const auto m = Manager();
  if (!m) return;
  // The charge and the cool-down's end are one write; a player who cannot pay sees the coin shop
  // and the pop-up stays.
  if (m->IsPvpOnTimer() && !m->BuyOffCoolDown()) return;
  PvpCompetitionDialog* view = Dialog();
  if (!view) return;
  view->ResetModeTimer();
  if (view->ResetTimerPopup.get()) StartOnDialog(view->ResetTimerPopup->CloseResetTimerPopup(), _popupRoutine, "ResetTimerPopup");
}

// The flag only chooses the pop-up, true for the cool-down's and false for the lost connection's;
// the cool-down itself is left as it is. A pop-up that is not active is ignored, so a stray close
// sends no analytics.
void PvpCompetitionDialogMediator::ClosePopup(bool resetTimer) {
  PvpCompetitionDialog* view = Dialog();
  if (!view) return;
  if (resetTimer) {
    if (!view->ResetTimerPopup.get() || !view->ResetTimerPopup->gameObject().activeSelf()) return;
    StartOnDialog(view->ResetTimerPopup->CloseResetTimerPopup(), _popupRoutine, "ResetTimerPopup");
    SendPopupClosed(kResetTimerPopup);
    return;
  }
  if (!view->ConnectionPopup.get() || !view->ConnectionPopup->gameObject().activeSelf()) return;
  // Ends the Offline state that the search left behind.
  search_ = Search::Idle;
  StartOnDialog(view->ConnectionPopup->CloseLosConnectionPopup(), _popupRoutine, "LostConnectionPopup");
  SendPopupClosed(kLostConnectionPopup);
}

void PvpCompetitionDialogMediator::CollectLeaderboardsReward() {
  const auto m = Manager();
  PvpCompetitionDialog* view = Dialog();
  RewardLayer* layer = view ? view->LeaderboardRewardLayer.get() : nullptr;
  if (!m || !m->HasPendingRewards()) return;
  // The rewards and the emptied list are one write.
  if (m->ApplyPendingLeaderboardRewards(layer) && layer) layer->Hide();
}

void PvpCompetitionDialogMediator::OnClickRewardCard(const std::string& action) {
  const auto m = Manager();
  PvpCompetitionDialog* view = Dialog();
  PointsStreakRewardLayer* layer = view ? view->StreakRewardLayer.get() : nullptr;
  PvpCompetitionData* record = m ? m->Record() : nullptr;
  if (!layer || !record) return;
  // The card count bounds the index, so an action that names a card beyond the chest is logged and
  // dropped before the record is touched.
  const auto card = ParseSelectCardAction(action, layer->CardCount());
  if (!card) {
    Platform::Log::Warning(kPvpCompetitionDialogMediatorArea, "a chest card's action names no card of the chest: " + action);
    return;
  }
  // The pick changes the record first and the layer then shows its result; with no pick returned,
  // no card turns.
  const auto pick = PickStreakChestCard(*record, *card, layer->CardCount());
  if (!pick) return;
  layer->OnCardClick(pick->card, pick->reward);
  // After the last allowed pick the remaining rewards are shown on the other cards, which are
  // locked, and the collect button appears.
  if (pick->lastPick) {
    layer->ShowAndLockOtherCards(pick->rest);
    layer->ShowCollectButton();
  }
}

void PvpCompetitionDialogMediator::CollectStreakReward() {
  const auto m = Manager();
  PvpCompetitionDialog* view = Dialog();
  PointsStreakRewardLayer* layer = view ? view->StreakRewardLayer.get() : nullptr;
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  // Only a chest whose allowed cards are all open is collected (the collect button shows then).
  if (!record || record->PendingPointsStreakRewards.empty() ||
      record->PickedPointsStreakRewardCounter < Tillbrook::Game::MaxPickableCards(*record))
    return;
  // The opened cards are paid and the chest cleared in one write; the coins fly from the cards.
  if (!m->CollectStreakChest(layer)) return;
  if (layer) StartOnDialog(layer->CloseStreakRewardLayer(), _popupRoutine, "CloseStreakRewardLayer");
}

void PvpCompetitionDialogMediator::EditProfile() {
  if (_customizationDialogMediator) {
    // The old editor's callback captures this object, so it is taken off before that editor is
    // destroyed. An editorDone_ of 0 means no callback is registered.
    if (BaseDialog* d = _customizationDialogMediator->GetDialog(); d && editorDone_) d->onJobCompleted.Remove(editorDone_);
    _customizationDialogMediator->Destroy();
  }
  editorDone_ = 0;
  _customizationDialogMediator = services_.profileEditor ? services_.profileEditor() : nullptr;
  if (!_customizationDialogMediator) return;
  _customizationDialogMediator->ShowForcedDialog();
  if (BaseDialog* d = _customizationDialogMediator->GetDialog())
    editorDone_ = d->onJobCompleted.Add([this](BaseDialog* dialog) {
      // The callback removes itself and clears its id, so that neither a later EditProfile nor
      // Destroy tries to remove it twice.
      if (dialog && editorDone_) dialog->onJobCompleted.Remove(editorDone_);
      editorDone_ = 0;
      OnAvatarChanged();
    });
}

void PvpCompetitionDialogMediator::OnAvatarChanged() {
  if (PvpCompetitionDialog* view = Dialog()) view->UpdateUserProfile(PlayerCard());
}

// --- the run's end ---

void PvpCompetitionDialogMediator::OnPause(bool pauseStatus) {
  // Every change of pause drops the old wait, and a return starts one from the seconds left now:
  // if 400 remain on coming back, the end flow is due in 400, whatever the earlier wait had left.
  _endEventRoutine.Stop();
  _endEventRoutine = {};
  if (pauseStatus) return;
  const auto m = Manager();
  if (!m) return;
  const int64_t seconds = m->GetCurrentMetaGameEventTimer();
  if (seconds > 0) {
    // The wait runs on the shared routine host and not on the dialog, so Destroy has to stop it
    // explicitly.
    if (RoutineManager* host = UiServices::routineManager.get())
      _endEventRoutine = host->DelayInvoke(static_cast<float>(seconds), [this] { ShowEndFlow(); });
    return;
  }
  // The flag keeps the end flow from playing again on each later return to the game, and from
  // replaying in a dialog opened for the run's end.
  if (!_needToShowEndingFlow) ShowEndFlow();
}

void PvpCompetitionDialogMediator::ShowEndFlow() {
  _endEventRoutine = {};
  PvpCompetitionDialog* view = Dialog();
  // The call may come from a timer, so the dialog can be gone by now.
  if (!view || Destroyed()) return;
  if (_lookingForOpponentRoutine.IsRunning()) {
    StopSearch();
    search_ = Search::Cancelled;
    StartOnDialog(view->CancelLookingForOpponent(), _popupRoutine, "CancelLooking");
  }
  view->HideHints();
  // The run whose time is up stops now, so that its place rewards wait in its record.
  if (const auto m = Manager()) m->Tick();
  // Set before GetData, which copies it into IsEventOver; the Tick above must come earlier too, so
  // that the data is read from the stopped run's record.
  _needToShowEndingFlow = true;
  view->ShowEndFlow(GetData());
}

void PvpCompetitionDialogMediator::Destroy() {
  // The subscriptions go first, so that no pause or linked account calls in while the rest is
  // taken down.
  pause_.Reset();
  linked_.Reset();
  if (_customizationDialogMediator) {
    if (BaseDialog* d = _customizationDialogMediator->GetDialog(); d && editorDone_) d->onJobCompleted.Remove(editorDone_);
    _customizationDialogMediator->Destroy();
    _customizationDialogMediator.reset();
  }
  editorDone_ = 0;
  // All three routines can lead back into this object, so they are stopped before the base class
  // takes the dialog down.
  _endEventRoutine.Stop();
  _lookingForOpponentRoutine.Stop();
  _popupRoutine.Stop();
  BaseDialogMediator::Destroy();
}

}  // namespace Tillbrook::Game
