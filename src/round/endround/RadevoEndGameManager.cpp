/*
 * Takes a round from its last move to the map or the win dialog. The detector reports the end
 * through hooks: a cleared table leads to FinishGame, a bomb to LeaveGame, while GoToMap lets the
 * player give up. In these paths the result is booked first, through book_, and the animations and
 * dialogs that follow show what is already decided. Work continues in callbacks that hold the
 * manager weakly, so it must be owned by a shared_ptr or they do nothing. book_->Ended() guards
 * against a second ending, and destroyed_ stops late callbacks after Destroy.
 */
#include "round/endround/RadevoEndGameManager.h"

#include <algorithm>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/SceneLockManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/EndGameHandlers.h"
#include "round/endround/RadevoGameRewardManager.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/RoundAnalyticsEvents.h"
#include "round/endround/RoundHudHooks.h"
#include "round/endround/StreakAnimationManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kRadevoEndGameManagerArea = "RadevoEndGameManager:";

// Registered during static initialisation, so the kind is known before a round is created. Fields
// of ActionKind not named here keep their defaults.
const ActionKind kBombHasDetonated{.type = EndGameActionTypes::BOMB_HAS_DETONATED};
const ActionKindRegistrar kRegisterEndGameKinds(kBombHasDetonated);

// Without glade prices the result is a default RadevoPrices with just the level price filled in,
// and even that stays at its default if the session, level or price list is absent.
RadevoPrices PricesOrLevel(const std::optional<RadevoPrices>& glade, const GameSessionModel* session) {
  if (glade) return *glade;
  RadevoPrices p;
  if (session && session->LevelModel && session->LevelModel->prices) p.levelPrice = session->LevelModel->prices->PriceOfLevel();
  return p;
}
}  // namespace

// The list is built from the registered kinds, so a new action type joins it by setting
// roundEndWaitsForIt. Sorting makes the result independent of registration order, which C++ does
// not fix between source files.
std::vector<std::string> RadevoEndGameManager::ActionsOfEndingGame() {
  std::vector<std::string> types;
  for (const ActionKind* kind : ActionKinds::All())
    if (kind->roundEndWaitsForIt) types.emplace_back(kind->type);
  std::sort(types.begin(), types.end());
  return types;
}

bool RadevoEndGameManager::IsFinishingAction(std::string_view type) { return RoundEndDetector::IsFinishingAction(type); }

RadevoEndGameManager::RadevoEndGameManager(std::shared_ptr<GameSessionModel> gameSessionModel,
                                           std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CoinsManager> coinsManager,
                                           std::shared_ptr<RadevoStreakManager> streakManager,
                                           std::shared_ptr<StreakAnimationManager> streakAnimationManager,
                                           std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                                           std::shared_ptr<GameBalanceManager> gameBalanceManager, ActionManager* actionManager,
                                           RoutineHostHandle routineHost, RoundEndServices services)
    : gameSessionModel_(std::move(gameSessionModel)),
      cardStorage_(std::move(cardStorage)),
      coinsManager_(std::move(coinsManager)),
      streakManager_(std::move(streakManager)),
      streakAnimationManager_(std::move(streakAnimationManager)),
      cardsAnimationManager_(std::move(cardsAnimationManager)),
      gameBalanceManager_(std::move(gameBalanceManager)),
      actionManager_(actionManager),
      routineHost_(std::move(routineHost)),
      services_(std::move(services)) {
  // The services come as raw pointers and are kept as handles, which are asked again at each use;
  // that is why the code below tests sceneLock() and ledger() for null every time.
  if (services_.accountantManager) ledger_ = Platform::SceneObject::HandleOf(services_.accountantManager);
  if (services_.economicManager) economicManager_ = Platform::SceneObject::HandleOf(services_.economicManager);
  if (services_.sceneLockManager) sceneLock_ = Platform::SceneObject::HandleOf(services_.sceneLockManager);
  // The book is created before the detector, whose hooks ask it whether the round has ended.
  book_ = std::make_unique<RoundResultBook>(gameSessionModel_, services_.profile, ledger_, economicManager_,
                                            services_.inactiveEndGameHandlers, services_.liveOps, services_.addProgress);
  // The hooks capture this directly, since weak_from_this() yields nothing while the constructor
  // runs. The detector is a member of this object, and Destroy() shuts it down before the book's
  // teardown.
  RoundEndDetector::Hooks hooks;
  hooks.roundEnded = [this] { return book_->Ended(); };
  hooks.onAnimationCompleted = [this] { OnLastCardWasDropped(); };
  hooks.onBomb = [this] { LeaveGame(); };
  detector_ = std::make_unique<RoundEndDetector>(cardStorage_, cardsAnimationManager_, streakAnimationManager_, actionManager_,
                                                 sceneLock_, std::move(hooks));
  leaveGameScreenHandler_ = CreateLeaveGameScreenHandler();
  rewardManager_ = std::make_shared<RadevoGameRewardManager>(ledger(), actionManager_,
                                                             PricesOrLevel(services_.gladePrices, gameSessionModel_.get()),
                                                             gameSessionModel_ ? gameSessionModel_->bet : 1);
}

// The qualified call names this class's Destroy(), which is what would run in a destructor anyway.
// If Destroy() was called earlier, destroyed_ makes this a no-op.
RadevoEndGameManager::~RadevoEndGameManager() { RadevoEndGameManager::Destroy(); }

std::shared_ptr<LeaveGameScreenHandler> RadevoEndGameManager::CreateLeaveGameScreenHandler() {
  return std::make_shared<LeaveGameScreenHandler>(gameSessionModel_, actionManager_, services_.profile,
                                                  services_.levelProgressManager, services_.gladesConfig,
                                                  services_.skippableMechanics, services_.liveOps, services_.leave);
}

void RadevoEndGameManager::Init() {
  if (!destroyed_) detector_->Init();
}

SceneLockManager* RadevoEndGameManager::sceneLock() const { return sceneLock_.get(); }
AccountantManager* RadevoEndGameManager::ledger() const { return ledger_.get(); }

// ---- noticing the win ----

bool RadevoEndGameManager::IsGameFinished() const { return detector_->IsGameFinished(); }

void RadevoEndGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!destroyed_) detector_->OnAddedAction(action);
}

bool RadevoEndGameManager::HasAction(const std::vector<BaseAction::ActionPtr>& actions) {
  return RoundEndDetector::HasAction(actions);
}

// The detector may call this while other ending animations still run; the round then goes on
// waiting for a later call. FinishGame() itself turns away a repeated one.
void RadevoEndGameManager::OnLastCardWasDropped() {
  if (destroyed_) return;
  if (detector_->EndingAnimationsOver()) FinishGame();
}

// ---- results ----

GameResultTypes RadevoEndGameManager::GetGameResultType(bool victory) const { return book_->ResultType(victory); }

void RadevoEndGameManager::RunEndGameHandlers() { book_->RunEndGameHandlers(); }

void RadevoEndGameManager::ApplyGameResult(GameSessionModel& session, GameResultTypes type) { book_->ApplyResult(session, type); }

void RadevoEndGameManager::SaveResult() { book_->SaveResult(); }

// The event type arrives as an integer and is cast back to GameEventType here, so callers must
// pass a value of that enum.
void RadevoEndGameManager::PostGameEvent(int32_t eventType, int32_t amount) {
  if (actionManager_)
    actionManager_->AddAction(
        std::make_shared<GameEventAction>(static_cast<GameEventType>(eventType), GameEventActionPayload{"", amount}));
}

void RadevoEndGameManager::ReportMission(std::string_view mission, int32_t value) {
  if (services_.reportMission) services_.reportMission(mission, value);
}

// Bets 1, 2 and 3 have their own event. Another bet, or no session (taken as bet 0), posts
// nothing.
void RadevoEndGameManager::QueueWinLevelEvent() {
  const int32_t bet = gameSessionModel_ ? gameSessionModel_->bet : 0;
  if (bet == 1)
    PostGameEvent(static_cast<int32_t>(GameEventType::WinLevel), 1);
  else if (bet == 2)
    PostGameEvent(static_cast<int32_t>(GameEventType::WinLevelBetX2), 1);
  else if (bet == 3)
    PostGameEvent(static_cast<int32_t>(GameEventType::WinLevelBetX3), 1);
}

// ---- the win ----

void RadevoEndGameManager::FinishGame() {
  // Several animations can report their end, so Ended() is what keeps the win from being booked
  // twice.
  if (!gameSessionModel_ || destroyed_ || book_->Ended()) return;
  std::vector<RewardForUnusedCardModel> rewards;
  {
    // The outcome is decided: all of it is booked now, in one write of the profile, before
    // anything of the finale plays; the finale and the win dialog only show it.
    const RoundResultBook::Booking booking = book_->Hold();
    // The booking scope starts with the end itself, then result, card rewards and progress. Steps
    // that belong to the saved outcome must stay inside these braces, while booking is alive.
    book_->TakeEnd(true);
    ApplyGameResult(*gameSessionModel_, GetGameResultType(true));
    SaveResult();
    if (cardStorage_) gameSessionModel_->UpdateCardsAmount(*cardStorage_);
    // A copy is needed because AddRewardForUnusedCards() pops cards from the deck while it walks
    // the list. The size is also taken here, before the deck empties.
    const CardList deck = cardStorage_ ? cardStorage_->CopyCards(TypesOfCardPlaces::DECK) : CardList{};
    gameSessionModel_->UnusedCards = static_cast<int32_t>(deck.size());
    gameSessionModel_->UnusedCardsBonusCoins = 0;
    // Read before the bonus is added to the pending coins, so the popups count up from what the
    // player had before the finale.
    const int32_t startedCoins = ledger() ? ledger()->PendingCoins() : 0;
    PostGameEvent(static_cast<int32_t>(GameEventType::CollectUnusedCards), static_cast<int32_t>(deck.size()));
    AddRewardForUnusedCards(deck, startedCoins, 0, rewards);
    AddCoinsForUnusedCards();
    book_->BookProgress(streakManager_ ? streakManager_->Stars() : 0);
  }
  // Copied before the list is moved into the animation below. If a tip was queued, its callback
  // starts the finale instead, with its own copy.
  lastUnusedCardRewards_ = rewards;
  if (!TryShowFtue(rewards)) ShowWinAnimation(std::move(rewards));
}

// Pays for the cards left in the deck and builds one popup entry per card. Starting at 100 coins,
// with counter values 10 then 20 and a wild card on top, the wild card shows 10, adds 20 and
// starts at 100; the next card shows and adds 20 and starts at 120. UnusedCardsBonusCoins ends at
// 40.
void RadevoEndGameManager::AddRewardForUnusedCards(const CardList& unusedCards, int32_t startedCoins,
                                                   int32_t startedCurrencyPoints,
                                                   std::vector<RewardForUnusedCardModel>& rewardsForUnusedCards) {
  int32_t runningCoins = startedCoins;
  int32_t runningPoints = startedCurrencyPoints;
  ProgressivePriceCounter* counter = coinsManager_ ? coinsManager_->counterOfCoinsForUnusedCards.get() : nullptr;
  // From the top of the deck (its last card) down.
  for (auto it = unusedCards.rbegin(); it != unusedCards.rend(); ++it) {
    const CardPtr& card = *it;
    // A card that is not present or has no model is passed over without moving the counter, so the
    // next card gets the value this one would have had.
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    card->TouchDisable();
    const int32_t v = counter ? counter->GetCurrentValue() : 0;
    const bool wild = card->Model()->cardType == CARD_TYPE::WILD_CARD;
    // Doubling applies to the coins added, not to the value shown; the popup learns of it through
    // isDoubled.
    const int32_t amount = wild ? 2 * v : v;
    PopupPayload payload;
    payload.goldAmountToShow = v;
    payload.goldAmountToAdd = amount;
    payload.isDoubled = wild;
    payload.startedCoins = runningCoins;
    int32_t points = 0;
    // A tournament type of 0 counts as none. Several active event parts can reward the same card,
    // and each reward gets its own popup entry.
    if (card->Model()->features.tournamentType && *card->Model()->features.tournamentType != 0 && services_.liveOps)
      for (const auto& part : services_.liveOps->GetGameManagersOfType<IHasLeftCardsReward>(true)) {
        const IHasLeftCardsReward::Reward reward = part->RewardOfLeftCard(*card);
        if (reward.amount < 1) continue;
        PopupTournamentPointsPayload entry;
        entry.currencyType = reward.currencyType;
        // The range runs from the total before this reward to the total after it. With 5 points so
        // far and rewards of 3 and 4, the entries are 5 to 8 and 8 to 12, and points ends at 7.
        entry.currency = Currency(runningPoints + points, runningPoints + points + reward.amount);
        entry.templateName = reward.popUpTemplate;
        payload.tournamentPoints.push_back(std::move(entry));
        points += reward.amount;
      }
    rewardsForUnusedCards.emplace_back(card, wild, payload);
    if (gameSessionModel_) gameSessionModel_->UnusedCardsBonusCoins += amount;
    // Moved after the value was used, so the next card is paid from the following step.
    if (counter) counter->Add();
    if (cardStorage_) cardStorage_->PopCard(card, TypesOfCardPlaces::CLOUD);
    if (coinsManager_) coinsManager_->AddCoinsForUnusedCard(amount);
    if (actionManager_)
      actionManager_->AddAction(
          std::make_shared<CardAction>(card, CardActionTypes::MOVE_CARD_FROM_DECK_END_GAME, Priority::MINOR));
    // The running totals feed the starting figures of the next card's popup; they are not written
    // to the ledger.
    runningCoins += amount;
    runningPoints += points;
  }
}

// Books the sum gathered by AddRewardForUnusedCards() as a single ledger entry, so it must run
// after that loop and once per win.
void RadevoEndGameManager::AddCoinsForUnusedCards() {
  if (auto* l = ledger(); l && gameSessionModel_) l->KeepCoins(gameSessionModel_->UnusedCardsBonusCoins, "UnusedCardsBonus");
}

// Returns true when a tip has been queued and will start the finale itself. On false the caller
// must start it.
bool RadevoEndGameManager::TryShowFtue(const std::vector<RewardForUnusedCardModel>& rewards) {
  if (!services_.liveOps) return false;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  // A round won by its last card has locked every touch for the finale; the tip waits for the
  // player's touch, so the lock is lifted while it is up (the tip covers the table: the touch is its
  // own) and put back when it ends, before the finale plays.
  SceneLockManager* lock = sceneLock();
  // The former state is remembered so that a table that was not locked is not locked afterwards.
  // In that case relock stays an empty handle and the callback skips the locking.
  const bool wasLocked = lock && lock->IsLockedTouch();
  Platform::Handle<SceneLockManager> relock = wasLocked ? sceneLock_ : Platform::Handle<SceneLockManager>();
  // (Lifted before the tip is queued: a tip with nothing to show ends at once, locking again.)
  if (wasLocked) lock->ForceUnlockTouch();
  // The first part that queues its tip holds the finale until the tip ends.
  for (const auto& part : services_.liveOps->GetGameManagersOfType<IHasEndGameTip>(true))
    if (part->TryShowEndGameTip([weak, relock, copy = rewards]() mutable {
          // The tip can outlive both this call and the manager, so the callback owns a copy of the
          // rewards and checks that the manager exists and has not been destroyed.
          const auto self = weak.lock();
          if (!self || self->destroyed_) return;
          if (auto* l = relock.get()) l->LockTouch();
          self->ShowWinAnimation(std::move(copy));
        }))
      return true;
  // No part had a tip, so the touch lock goes back on before the caller plays the finale.
  if (wasLocked) lock->LockTouch();
  return false;
}

void RadevoEndGameManager::ShowWinAnimation(std::vector<RewardForUnusedCardModel> rewards) {
  if (!actionManager_ || destroyed_) return;
  // Two actions are queued in this order: the finale, then a 0.3 interval whose callback goes on
  // to OnFinalWinSceneCompleted(). The rewards travel inside the first one.
  actionManager_->AddAction(
      std::make_shared<FXAction>(std::any(std::move(rewards)), FXAction::FINAL_WIN_ANIMATION, Priority::MAJOR));
  TimeIntervalCallbackAnimation::Data wait;
  wait.delay = 0.3f;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  wait.callback = [weak] {
    if (auto self = weak.lock()) self->OnFinalWinSceneCompleted();
  };
  actionManager_->AddAction(
      std::make_shared<FXAction>(std::any(std::move(wait)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

// Second half of the win, after the finale: it fills in the session, sends the reports and opens
// the dialog. The profile was already written in FinishGame().
void RadevoEndGameManager::OnFinalWinSceneCompleted() {
  if (destroyed_ || !gameSessionModel_) return;
  // Lifts the touch lock held for the finale, since the player has to be able to use the dialog.
  if (auto* lock = sceneLock()) lock->ForceUnlockTouch();
  // Must come before the tracking and the reports below, which read the stars from the session.
  ApplyWinRewards();
  TrackEndOfGame(false);
  const int32_t stars = gameSessionModel_->Stars();
  if (services_.sendStarsEvent) services_.sendStarsEvent(stars);
  ReportMission("LevelComplete", 1);
  ReportMission("GetStars", stars);
  ReportMission("GetCards", gameSessionModel_->CardRemainsOnHands);
  ReportMission("GetStreak",
                streakManager_ && streakManager_->streakModel() ? streakManager_->streakModel()->PurposeCompleted : 0);
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStar), stars);
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 1);
  // Sent while the coins are still pending; further down the dialog or the fallback collects them.
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectGoldFromLevels), ledger() ? ledger()->PendingCoins() : 0);
  QueueWinLevelEvent();
  gameSessionModel_->End();
  // Kept in a member so that Destroy() can close a dialog that is still open.
  gameWinDialogMediator_ = CreateGameWinDialog();
  if (gameWinDialogMediator_) {
    gameWinDialogMediator_->ShowDialog();
  } else {
    // No dialog to choose in: the coins are collected and the player goes back to the map.
    CollectWinCoins();
    if (leaveGameScreenHandler_) leaveGameScreenHandler_->GoToMap();
  }
}

void RadevoEndGameManager::CollectWinCoins() { book_->BookWinCoins(); }

void RadevoEndGameManager::ApplyWinRewards() {
  if (!gameSessionModel_) return;
  // Copies the coin manager's tally into the session, where the end of round event can read it.
  // Without a coin manager the tally is 0.
  gameSessionModel_->CollectedCoins = coinsManager_ ? coinsManager_->CollectedCoins() : 0;
  ApplyStars();
}

void RadevoEndGameManager::ApplyStars() {
  if (!gameSessionModel_) return;
  gameSessionModel_->SetStars(streakManager_ ? streakManager_->Stars() : 0);
  gameSessionModel_->BonusCoins = 0;
}

// Hands the dialog the figures to show and the means to act: the leave handler and a callback that
// collects the coins. totalCoins is the pending amount, so opening the dialog books nothing by
// itself. Without a dialog service the result is null and the caller finishes without one.
std::shared_ptr<IBaseDialogMediator> RadevoEndGameManager::CreateGameWinDialog() {
  if (!services_.dialogs) return nullptr;
  WinDialogRequest request;
  request.session = gameSessionModel_;
  request.leaveHandler = leaveGameScreenHandler_;
  request.totalCoins = ledger() ? ledger()->PendingCoins() : 0;
  request.totalStars = streakManager_ ? streakManager_->Stars() : 0;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  request.collectCoins = [weak] {
    if (auto self = weak.lock()) self->CollectWinCoins();
  };
  if (services_.liveOps) request.collectEventCurrency = services_.liveOps->HaulsAdShare();
  return services_.dialogs->CreateGameWinDialog(std::move(request));
}

// Sends the end of level event, and a second one for a quick win of the first level played. The
// latter needs a profile, a victory and a time up to and including 59999.
void RadevoEndGameManager::TrackEndOfGame(bool fromMenu) {
  if (!gameSessionModel_) return;
  RoundAnalytics::Send(
      LevelEndEvent(*gameSessionModel_, streakManager_ ? streakManager_->streakModel().get() : nullptr, fromMenu));
  const auto& profile = services_.profile;
  // The count of earlier levels comes from the book, because this round's result has already been
  // saved by the time this runs.
  if (profile && book_->PlayedLevelsBefore() == 0 && GameResult::IsVictory(gameSessionModel_->ResultType) &&
      gameSessionModel_->TimeFromStart() <= 59999) {
    Corvanta::Analytics::HACustomEvent fast("fastFirstLevelComplete");
    // Empty without the player's consent: the event then goes without the id.
    const std::string userId = services_.leave.userId ? services_.leave.userId() : std::string();
    if (!userId.empty()) fast.AddParams("userId", userId);
    RoundAnalytics::Send(fast);
  }
}

// ---- ending on request ----

void RadevoEndGameManager::WithInterstitial(std::function<void()> then) {
  // Whether or not an ad service is present, callers put the rest of their work into the callback;
  // without the service it runs at once, before this method returns.
  if (services_.tryShowInterstitial)
    services_.tryShowInterstitial(std::move(then));
  else
    then();
}

// Lets the player give up. With no pending coins there is nothing to lose, so a plain question
// leads straight to the map. From 1 pending coin on, the lose dialog shows what would be lost, and
// agreeing plays the lose animation through LeaveGame().
void RadevoEndGameManager::GoToMap() {
  if (book_->Ended() || destroyed_ || !gameSessionModel_) return;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  const int32_t pending = ledger() ? ledger()->PendingCoins() : 0;
  if (pending < 1) {
    // The manager is looked up again after the question and again after the ad, as it may be gone
    // by either point. The round may also have ended meanwhile, which SaveDataAndLeaveGameScreen()
    // checks for itself.
    auto leave = [weak] {
      if (auto self = weak.lock())
        self->WithInterstitial([weak] {
          if (auto me = weak.lock()) me->SaveDataAndLeaveGameScreen();
        });
    };
    if (services_.dialogs)
      services_.dialogs->ShowQuitQuestion(LeaveQuestionTitle(), LeaveQuestionText(), "standard_quit", "standard_text_continue",
                                          leave, [] {});
    else
      leave();
    return;
  }
  LoseDialogRequest request;
  request.session = gameSessionModel_;
  request.leaveHandler = leaveGameScreenHandler_;
  request.totalCoins = pending;
  request.totalStars = streakManager_ ? streakManager_->Stars() : 0;
  request.leave = [weak] {
    if (auto self = weak.lock())
      self->WithInterstitial([weak] {
        if (auto me = weak.lock()) me->LeaveGame();
      });
  };
  request.cancel = [weak] {
    if (auto self = weak.lock()) self->CanceledLeavingFromGame();
  };
  // The request is moved only into the dialog call, so its leave callback is still intact when
  // there is no dialog and it is called directly.
  if (services_.dialogs)
    services_.dialogs->ShowLoseDialog(std::move(request));
  else
    request.leave();
}

// Nothing has been booked while the dialog was up, so cancelling needs just this action and the
// round goes on.
void RadevoEndGameManager::CanceledLeavingFromGame() {
  if (actionManager_)
    actionManager_->AddAction(std::make_shared<FXAction>(std::any(), FXAction::CANCELED_LEAVING_FROM_GAME, Priority::MINOR));
}

// The losing counterpart of the win's booking: pending coins are dropped, adding cards is switched
// off, and the result is set on the session before it is saved.
void RadevoEndGameManager::DropResult() {
  book_->DropCoins();
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 0);
  if (services_.hud) services_.hud->DisableAddingCards();
  if (gameSessionModel_) ApplyGameResult(*gameSessionModel_, GetGameResultType(false));
  SaveResult();
}

// Counts what is left in the session. It has to run while the field is still filled, that is,
// before LeaveGame() moves those cards to CLOUD.
void RadevoEndGameManager::SetCardsRemains() {
  if (!gameSessionModel_ || !cardStorage_) return;
  gameSessionModel_->CardRemainsOnField = cardStorage_->CountCards(TypesOfCardPlaces::FIELD);
  gameSessionModel_->CardRemainsOnHands = cardStorage_->CountCards(TypesOfCardPlaces::DECK);
}

// Shared by both ways of losing. The session must not be null here, since its stars are read
// without a check; LeaveGame() and SaveDataAndLeaveGameScreen() test it first.
void RadevoEndGameManager::BookDefeat() {
  // As a win, a defeat is booked whole when it is decided, in one write of the profile.
  const RoundResultBook::Booking booking = book_->Hold();
  book_->TakeEnd(false);
  RunEndGameHandlers();
  DropResult();
  SetCardsRemains();
  book_->BookProgress(gameSessionModel_->Stars());
}

// Ends the round as a loss with the full animation. It is reached from the lose dialog and from
// the detector's bomb hook, so the Ended() check also covers both arriving for the same round.
void RadevoEndGameManager::LeaveGame() {
  if (destroyed_ || !gameSessionModel_ || book_->Ended()) return;
  BookDefeat();
  CardList cards;
  if (cardStorage_) {
    // The animation gets the field cards first and the deck cards after them: 3 on the field and 4
    // in the deck give 7, with the field at positions 0 to 2. The lists are copied before the
    // field is emptied.
    cards = cardStorage_->CopyCards(TypesOfCardPlaces::FIELD);
    const CardList deck = cardStorage_->CopyCards(TypesOfCardPlaces::DECK);
    cards.insert(cards.end(), deck.begin(), deck.end());
    cardStorage_->Replace(TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD);
  }
  // Works on the cards in CLOUD, so it must follow the move of the field above.
  if (gameBalanceManager_) gameBalanceManager_->SetRandomValuesForAllCards(TypesOfCardPlaces::CLOUD);
  FinalLoseAnimationData data;
  data.cards = std::move(cards);
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  data.onCompleted = [weak] {
    if (auto self = weak.lock()) self->OnFinalLoseSceneCompleted();
  };
  if (actionManager_)
    actionManager_->AddAction(
        std::make_shared<FXAction>(std::any(std::move(data)), FXAction::FINAL_LOSE_ANIMATION, Priority::MAJOR));
}

// Continues after the lose animation: tracking, consolation reward and the way back to the map.
// The defeat itself was booked in LeaveGame().
void RadevoEndGameManager::OnFinalLoseSceneCompleted() {
  if (destroyed_ || !gameSessionModel_) return;
  if (auto* lock = sceneLock()) lock->ForceUnlockTouch();
  if (services_.hud) services_.hud->EnableHideUiManager(false);
  TrackEndOfGame(false);
  gameSessionModel_->End();
  std::shared_ptr<IBaseDialogMediator> compensation =
      services_.dialogs ? services_.dialogs->CreateCompensationDialog(rewardManager_) : nullptr;
  // The dialog is given the reward manager and takes over from here. Without one, the consolation
  // prize is applied directly so that the player still gets it.
  if (compensation) {
    ShowDialogAnimation::Data show;
    show.mediator = compensation;
    if (actionManager_)
      actionManager_->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  } else if (rewardManager_) {
    rewardManager_->ApplyRewards("ConsolationPrize");
  }
  TimeIntervalCallbackAnimation::Data wait;
  // The way to the map is queued behind a short interval instead of being taken at once, so that a
  // compensation dialog queued above comes first in the order of adding.
  wait.delay = 0.1f;
  std::weak_ptr<LeaveGameScreenHandler> leave = leaveGameScreenHandler_;
  // Needs just the leave handler, not the manager, and holds it weakly: if the handler is gone the
  // callback does nothing.
  wait.callback = [leave] {
    if (auto handler = leave.lock()) handler->GoToMap();
  };
  if (actionManager_)
    actionManager_->AddAction(
        std::make_shared<FXAction>(std::any(std::move(wait)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MINOR));
  ReportMission("GetStreak",
                streakManager_ && streakManager_->streakModel() ? streakManager_->streakModel()->PurposeCompleted : 0);
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 0);
}

// The short way out, used when no coins were pending: the defeat is booked the same way as in
// LeaveGame(), but there is no lose animation or compensation, and the map is opened directly.
void RadevoEndGameManager::SaveDataAndLeaveGameScreen() {
  if (destroyed_ || !gameSessionModel_ || book_->Ended()) return;
  BookDefeat();
  if (services_.hud) services_.hud->EnableHideUiManager(false);
  if (actionManager_) actionManager_->AddAction(std::make_shared<FXAction>(std::any(), FXAction::LEAVE_GAME, Priority::MINOR));
  // Passes true, unlike the endings that go through an animation, to mark that the player left
  // from the menu.
  TrackEndOfGame(true);
  gameSessionModel_->End();
  if (leaveGameScreenHandler_) leaveGameScreenHandler_->GoToMap();
  ReportMission("GetStreak",
                streakManager_ && streakManager_->streakModel() ? streakManager_->streakModel()->PurposeCompleted : 0);
}

// Looks at the deck the level defines, not at the cards left now, so the answer does not change as
// cards are drawn. A deck of 1 card gives false, a deck of 2 gives true.
bool RadevoEndGameManager::IsButtonOfLeaveGameAvailable() const {
  return gameSessionModel_ && gameSessionModel_->LevelModel && gameSessionModel_->LevelModel->deck.size() > 1;
}

#ifdef TILLBROOK_DEV_TOOLS
// Forces a win at once, skipping the rewards for unused cards and the win dialog. The first
// argument is ignored; the second chooses between the next level and the map. Like the real win it
// does nothing once the round has ended.
void RadevoEndGameManager::TestEndGame(bool, bool isGoNext) {
  if (!gameSessionModel_ || book_->Ended()) return;
  GameSessionModel& s = *gameSessionModel_;
  // The map's step of the level is not part of the round record here: the forced win counts as
  // the level's first star.
  const int32_t p = 1;
  {
    const RoundResultBook::Booking booking = book_->Hold();
    book_->TakeEnd(true);
    ApplyGameResult(s, GameResultTypes::VICTORY);
    // The decision and the stars are set before SaveResult(), so the session is complete when it
    // is saved.
    s.Decision = isGoNext ? Decision::PLAY_NEXT : Decision::GO_TO_MAP;
    s.SetStars(p);
    SaveResult();
    book_->BookProgress(p);
  }
  s.End();
  if (leaveGameScreenHandler_) {
    if (isGoNext)
      leaveGameScreenHandler_->PlayNext();
    else
      leaveGameScreenHandler_->GoToMap();
  }
  ReportMission("LevelComplete", 1);
  ReportMission("GetStars", s.Stars());
  ReportMission("GetStreak",
                streakManager_ && streakManager_->streakModel() ? streakManager_->streakModel()->PurposeCompleted : 0);
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 1);
  QueueWinLevelEvent();
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStar), s.Stars());
  if (actionManager_) {
    // An empty reward list lets the win animation play without any card popups.
    actionManager_->AddAction(std::make_shared<FXAction>(std::any(std::vector<RewardForUnusedCardModel>{}),
                                                         FXAction::FINAL_WIN_ANIMATION, Priority::MINOR));
    TimeIntervalCallbackAnimation::Data wait;
    Platform::Handle<SceneLockManager> lock = sceneLock_;
    // Captures the lock's handle and not the manager, so the scene is unlocked even if the manager
    // has gone by then.
    wait.callback = [lock] {
      if (auto* l = lock.get()) l->UnlockScene();
    };
    actionManager_->AddAction(
        std::make_shared<FXAction>(std::any(std::move(wait)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
  }
}
#endif

void RadevoEndGameManager::Destroy() {
  if (destroyed_) return;
  // Set before the rest of the teardown, so a callback set off by the steps below finds the
  // manager closed and returns.
  destroyed_ = true;
  detector_->Destroy();
  // A won round closed before the player collected its coins (the application going away during
  // the finale or on the dialog) keeps them.
  book_->OnTeardown();
  // Comes after the book's teardown, so the coins of a won round are settled before the dialog
  // that offers them goes away.
  if (gameWinDialogMediator_) gameWinDialogMediator_->Destroy();
  gameWinDialogMediator_.reset();
  // Drops this object's share of the animation and balance managers. book_ and detector_ are not
  // reset, because methods such as GoToMap() and IsGameFinished() still use them after Destroy().
  streakAnimationManager_.reset();
  cardsAnimationManager_.reset();
  gameBalanceManager_.reset();
}

}  // namespace Tillbrook::Game

// The bomb action kind above is registered by a static object, which does its work only if this
// unit is part of the program.
TB_KEEP_UNIT(EndGameActionKinds)
