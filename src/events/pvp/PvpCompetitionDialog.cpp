/*
 * Drives the duel dialog through its stages: filling it, playing the intro, searching for an
 * opponent and closing the event. Show fills the parts from data_ and, on the first opening, sets
 * the board back to the state before the latest points, so that the intro routine can move streak,
 * place and rewards forward. Longer sequences are coroutines held in three slots, for the main
 * flow, the tips and the hiding of the parts, and Destroy stops all three. Views are reached
 * through handles that may be empty, so they are tested before use and fetched again after a wait.
 */
#include "events/pvp/PvpCompetitionDialog.h"

#include <algorithm>

#include "core/RoutineManager.h"
#include "core/StringUtils.h"
#include "economy/rewards/views/RewardLayers.h"
#include "events/pvp/PvpDialogViews.h"
#include "events/pvp/PvpStreakDialogs.h"
#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/UIHideManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

// All in seconds, and several are shared: kIntroWait and kStreakPause also space the end flow,
// kStreakPause the cancelled search, and kPlaceWait is both the pause before the row moves and the
// time handed to the move. Changing one shifts more than one sequence.
constexpr float kIntroWait = 0.8f;
constexpr float kStreakPause = 0.3f;
constexpr float kPlaceWait = 1.0f;
constexpr float kHintDelay = 1.0f;
constexpr float kBoardHintSeconds = 1.3f;

void PvpCompetitionDialogSetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  // Unchanged text is not set again. Update comes through here every frame, with a time that
  // changes far less often.
  if (Platform::TextLabel* l = label.get(); l && l->text() != text) l->SetText(text);
}
std::string PvpCompetitionDialogTextOf(const Platform::Handle<Platform::TextLabel>& label) {
  return label.get() ? label->text() : std::string();
}

void SetActive(const Platform::Handle<SceneObject>& o, bool active) {
  if (SceneObject* s = o.get()) s->SetActive(active);
}
template <class T>
void SetActive(const Platform::Handle<T>& c, bool active) {
  if (T* t = c.get()) t->gameObject().SetActive(active);
}
template <class T>
bool IsActive(const Platform::Handle<T>& c) {
  const T* t = c.get();
  // Reads the object's own flag, so a part counts as active even while a parent is switched off.
  return t && t->gameObject().activeSelf();
}
bool IsActive(const Platform::Handle<SceneObject>& o) { return o.get() && o->activeSelf(); }

float Fraction(int32_t value, int32_t total) {
  // A target of 0 or less gives an empty bar instead of a division by zero. 2 of 5 gives 0.4, and
  // 7 of 5 is held at 1.
  return total <= 0 ? 0.0f : std::clamp(static_cast<float>(value) / static_cast<float>(total), 0.0f, 1.0f);
}
}  // namespace

// --- showing ---

void PvpCompetitionDialog::Show() {
  TypedBaseDialog::Show();
  // Show can run more than once on the same dialog; the test keeps a single subscription, so
  // OnPause fires once per focus change.
  if (!focus_.Active() && Platform::Engine::HasCurrent())
    focus_ = Platform::Engine::Current().focusChanged.Subscribe([this](bool focused) { OnFocus(focused); });
  const Data& d = data_;
  // The cover inside the dialog matches the loading screen's cover.
  if (auto* cover = _pvpStartCover.get()) {
    // Dividing the wanted world scale by the current one and multiplying by the local scale
    // cancels the parents' scaling. With a wanted 1, a world scale of 0.5 and a local scale of 1,
    // the new local scale is 2. A world scale of 0 falls back to 1.
    const float world = cover->gameObject().transform().lossyScale().x;
    const float s = world != 0 ? d.CoverLossyScale.x / world * cover->gameObject().transform().localScale().x : 1.0f;
    if (s > 0) cover->gameObject().transform().SetLocalScale({s, s, s});
  }
  // The bar starts without the pending points, and ShowStreakRewardAnimation later runs it up to
  // the full streak. A streak of 3 with 1 pending opens at 2.
  const int32_t shown = std::max(d.PointsStreak - d.PendingPoints, 0);
  if (ProgressBar* bar = _streakProgressBar.get())
    bar->SetNewValue(Fraction(shown, d.PointsStreakTarget), shown, d.PointsStreakTarget);
  SetPrice();
  for (const auto& card : {_playerAvatar, _playerMainAvatar}) PvpLooks::ShowPlayer(card.get(), d.PlayerAvatarData);
  PvpCompetitionDialogSetText(_playerScore, std::to_string(d.PlayerAvatarData.Score));
  PvpCompetitionDialogSetText(_playerMainScore, std::to_string(d.PlayerAvatarData.Score));
  if (d.HasTutorialOpponent)
    TutorialView();
  else
    RegularView();
  // With the event over or a streak chest due, the player must not start a duel or leave before
  // the animations are done. This has to follow the two views above, since they switch a play
  // block on. The routines bring the controls back.
  if (d.IsEventOver || (d.PointsStreak == d.PointsStreakTarget && !d.StreakRewards.empty())) {
    SetPlayBlocks(false);
    SetActive(_closeButton, false);
    SetActive(_editButton, false);
  }
  // Board and intro run on the first opening only. A later Show refreshes the parts above but
  // leaves the board rows and a running intro alone.
  if (!_isReopen) {
    int32_t prevPlaceIndex = -1, newPlaceIndex = -1;
    InitScrollView(prevPlaceIndex, newPlaceIndex);
    _mainAnimationFlowRoutine = StartRoutine(ShowAnimations(prevPlaceIndex, newPlaceIndex), "PvpCompetitionDialog.Intro");
  }
  _isReopen = true;
}

void PvpCompetitionDialog::SetPrice() {
  const Data& d = data_;
  // A free level pays the duel; else its coins.
  const bool free = d.FreeLevels > 0;
  PvpCompetitionDialogSetText(
      _price, free ? StringUtils::Localize("standard_text_free") : StringUtils::ConvertToMoneyFormat(d.LevelPrice));
  SetActive(_priceCoin, !free);
}

// The tutorial opponent decides which of the two blocks may appear, so showing never brings up
// both, and hiding clears both.
void PvpCompetitionDialog::SetPlayBlocks(bool shown) {
  SetActive(_playButtonBlock, shown && !data_.HasTutorialOpponent);
  SetActive(_tutorialPlayButtonBlock, shown && data_.HasTutorialOpponent);
}

void PvpCompetitionDialog::TutorialView() {
  SetActive(_playButtonBlock, false);
  SetActive(_tutorialPlayButtonBlock, true);
  SetActive(_opponentPlaceholder, false);
  SetActive(_tutorialOpponentAvatar, true);
  SetActive(_opponentAvatar, false);
  if (PvpPlayersBlock* block = _playersBlock.get()) SetActive(block->Opponent, true);
  ShowHintLater(_startTutorialLevelHint);
}

void PvpCompetitionDialog::RegularView() {
  const Data& d = data_;
  SetActive(_playButtonBlock, true);
  SetActive(_tutorialPlayButtonBlock, false);
  SetActive(_tutorialOpponentAvatar, false);
  // The opponent's card takes its identity now, so that its picture is there before the search.
  if (PlayerAvatarWithMultipleNames* opponent = _opponentAvatar.get()) {
    PlayerAvatarData card;
    card.AvatarLink = d.BotData.imageUrl;
    card.CountryCode = d.BotData.countryCode;
    card.UserName = d.BotData.name;
    card.Rank = 0;
    // The card is filled while its object is still on and switched off right after. SetOpponent
    // turns it on again with the opponent's full card, including the score.
    PvpLooks::ShowPlayer(opponent, card);
    // It shows once the search has found the opponent.
    opponent->gameObject().SetActive(false);
  }
  // Without a callback the dialog counts as not cooling down.
  const bool onTimer = d.IsPvpOnTimer && d.IsPvpOnTimer();
  if (_isReopen) {
    // Reached when the dialog is shown again after the cool-down has ended: a popup offering to
    // reset the timer has nothing left to reset.
    if (!onTimer && IsActive(ResetTimerPopup))
      StartRoutine(ResetTimerPopup->CloseResetTimerPopup(), "PvpCompetitionDialog.CloseReset");
  } else if (d.TutorialKnowledge) {
    ShowHintLater(_startRealLevelHint);
  }
  if (PvpButtonTimerState* timer = _timerState.get()) {
    timer->source = d.CoolDown;
    timer->SetTimerState(onTimer);
  }
  if (PvpResetTimerPopup* popup = ResetTimerPopup.get()) popup->Init(d.FreeResetTimer ? 0 : d.ResetTimerPrice);
}

void PvpCompetitionDialog::ShowHintLater(const Platform::Handle<Platform::ClipPlayer>& tip) {
  if (!tip.get()) return;
  // The slot holds one tip at a time, so a tip still waiting for its delay is dropped in favour of
  // this one.
  _hintRoutine.Stop();
  RoutineManager* host = UiServices::routineManager.get();
  if (!host) return;
  // The delay runs on the shared routine manager, not on the dialog. The callback therefore
  // captures only the tip's handle and tests it again when the second is over.
  _hintRoutine = host->DelayInvoke(kHintDelay, [tip] {
    if (Platform::ClipPlayer* t = tip.get()) {
      t->gameObject().SetActive(true);
      t->Play("Appear");
    }
  });
}

void PvpCompetitionDialog::InitScrollView(int32_t& prevPlaceIndex, int32_t& newPlaceIndex) {
  Data& d = data_;
  auto& rows = d.LeaderboardData;
  const auto player = std::find_if(rows.begin(), rows.end(), [](const TournamentPlayerData& r) { return r.isUser; });
  // The rows arrive in their new order, so the player's position in them is the target of the
  // move. Without a player row both indices stay -1, which skips the scrolling and the place
  // animation.
  newPlaceIndex = prevPlaceIndex = player == rows.end() ? -1 : static_cast<int32_t>(player - rows.begin());
  if (player != rows.end() && d.PrevPlayerProgress != d.PlayerProgress) {
    // The board as it stood before the new points: the player's row with its old points, in its old
    // place; the others keep their places.
    player->points = d.PrevPlayerProgress;
    // Pointers are sorted, not rows, and they lead into the rows vector. That vector must not
    // change until the copies in sorted are complete, which is why it is replaced only after the
    // loop.
    std::vector<TournamentPlayerData*> order;
    for (auto& r : rows) order.push_back(&r);
    LeaderboardManager::SortPlayersAndSetPlaces(order);
    std::vector<TournamentPlayerData> sorted;
    for (size_t i = 0; i < order.size(); ++i) {
      TournamentPlayerData row = *order[i];
      if (row.isUser) {
        // The position among the old points is where the row starts. A player who climbs from the
        // eighth to the fifth row gets 7 here while newPlaceIndex stays 4.
        prevPlaceIndex = static_cast<int32_t>(i);
        row.place = prevPlaceIndex + 1;
      } else {
        // The sort ran with the player's old points, so the other rows take lastPlace instead of
        // the place it left them with.
        row.place = row.lastPlace;
      }
      sorted.push_back(row);
    }
    rows = std::move(sorted);
  }
  rows_.clear();
  for (const TournamentPlayerData& r : rows) {
    LeaderboardItemData item;
    item.Place = r.place;
    item.IsPlayer = r.isUser;
    // The player's own row takes name, picture and social id from the profile card, so it matches
    // the cards above the board.
    item.Name = r.isUser ? d.PlayerAvatarData.UserName : r.name;
    item.Points = r.points;
    item.Rank = r.Rank;
    item.Avatar = r.isUser ? d.PlayerAvatarData.AvatarLink : r.avatar;
    item.SocialId = r.isUser ? d.PlayerAvatarData.SocialId : std::string();
    const auto rewards = d.RewardByPlace ? d.RewardByPlace(r.place) : std::vector<RewardData>{};
    item.HasRewards = !rewards.empty();
    item.RewardBoxNumber = d.BoxByPlace ? d.BoxByPlace(r.place) : 0;
    rows_.push_back(item);
  }
  if (LeaderboardScrollView* list = _scrollView.get()) {
    list->SetRows(rows_);
    // Scrolls to the old place, because the intro starts its move from there.
    if (prevPlaceIndex >= 0) list->ScrollToRow(prevPlaceIndex);
  }
}

// --- the intro ---

Platform::Routine PvpCompetitionDialog::ShowAnimations(int32_t prevPlaceIndex, int32_t newPlaceIndex) {
  // Set for the whole intro and cleared at its end; DoShowEndFlowAnimation waits on it. The three
  // animations run strictly one after the other, streak first, and each leaves early when it has
  // nothing to show.
  _isAnimationRunning = true;
  co_await Platform::Seconds{kIntroWait};
  co_await ShowStreakRewardAnimation();
  co_await ShowPlaceUpdatingAnimation(prevPlaceIndex, newPlaceIndex);
  if (data_.IsEventOver) co_await ShowEventCompleteAnimation();
  _isAnimationRunning = false;
}

Platform::Routine PvpCompetitionDialog::ShowStreakRewardAnimation() {
  const int32_t target = data_.PointsStreakTarget;
  if (ProgressBar* bar = _streakProgressBar.get())
    co_await bar->SetAnimatedTitledProgressRoutine(Fraction(data_.PointsStreak, target), data_.PointsStreak, target);
  // The bar is animated after every duel, but the chest follows only when the streak stands
  // exactly at the target and rewards were delivered.
  if (data_.PointsStreak != target || data_.StreakRewards.empty()) co_return;
  if (UIHideComponent* coins = data_.CoinsCounterManager.get()) coins->Hide();
  co_await Platform::Seconds{kStreakPause};
  if (StreakRewardLayer.get()) co_await StreakRewardLayer->ShowStreakRewardLayer(data_);
  // The layer's routine may end while the layer is still on screen, so the flow polls until its
  // object is switched off before it empties the bar.
  co_await Platform::NextFrame{};
  while (IsActive(StreakRewardLayer)) co_await Platform::NextFrame{};
  co_await Platform::Seconds{kStreakPause};
  if (ProgressBar* bar = _streakProgressBar.get()) co_await bar->SetAnimatedTitledProgressRoutine(0.0f, 0, target);
  if (UIHideComponent* coins = data_.CoinsCounterManager.get()) coins->Stay();
  // Marks the chest as handed out in the dialog's own data, so a later Show neither hides the
  // controls for it nor draws a full bar. If the event is over, the controls stay hidden and
  // ShowEventCompleteAnimation shows the close button instead.
  data_.PointsStreak = 0;
  if (!data_.IsEventOver) {
    SetPlayBlocks(true);
    SetActive(_closeButton, true);
    SetActive(_editButton, true);
  }
}

Platform::Routine PvpCompetitionDialog::ShowPlaceUpdatingAnimation(int32_t prevPlaceIndex, int32_t newPlaceIndex) {
  if (data_.PrevPlayerProgress == data_.PlayerProgress) co_return;
  co_await Platform::Seconds{kPlaceWait};
  LeaderboardScrollView* list = _scrollView.get();
  if (!list || prevPlaceIndex < 0 || newPlaceIndex < 0) co_return;
  // The player's row takes its new points and place, then moves there.
  auto rows = list->Rows();
  if (prevPlaceIndex >= static_cast<int32_t>(rows.size())) co_return;
  LeaderboardItemData& row = rows[static_cast<size_t>(prevPlaceIndex)];
  const int32_t place = newPlaceIndex + 1;
  row.Points = data_.PlayerProgress;
  row.Place = place;
  const auto rewards = data_.RewardByPlace ? data_.RewardByPlace(place) : std::vector<RewardData>{};
  row.HasRewards = !rewards.empty();
  row.RewardBoxNumber = data_.BoxByPlace ? data_.BoxByPlace(place) : 0;
  list->SetRows(rows);
  co_await list->ChangeItemPlace(prevPlaceIndex, newPlaceIndex, kPlaceWait);
  // The move takes time and the list may be gone afterwards, so the handle is read again instead
  // of using the earlier pointer.
  if (LeaderboardScrollView* again = _scrollView.get()) {
    // The rows around the new place are bound again at the list's rest.
    again->ScrollToRow(newPlaceIndex);
    rows_ = again->Rows();
  }
}

Platform::Routine PvpCompetitionDialog::ShowEventCompleteAnimation() {
  // Also used by the end flow while the dialog is open, where the play button may still be
  // showing.
  SetPlayBlocks(false);
  co_await Platform::Seconds{kIntroWait};
  if (Platform::ClipPlayer* hint = _leaderboardHint.get()) {
    hint->gameObject().SetActive(true);
    hint->Play("Appear");
  }
  co_await Platform::Seconds{kBoardHintSeconds};
  // The board tip takes over the shared tip slot, which cancels a start tip still waiting to
  // appear. Hiding runs beside this routine: the rewards follow after a short pause without
  // waiting for the clip to end.
  _hintRoutine.Stop();
  _hintRoutine = StartRoutine(HideHintsRoutine(_leaderboardHint), "PvpCompetitionDialog.HideBoardHint");
  co_await Platform::Seconds{kStreakPause};
  if (!data_.LeaderboardRewards.empty()) {
    const int32_t chest = data_.BoxByPlace ? data_.BoxByPlace(data_.LeaderboardPlayerData.place) : 0;
    // The cast yields null when the player has no row view or it is of another kind. The rewards
    // are then shown without a spawn point.
    auto* row = dynamic_cast<PvPLeaderboardScrollItemView*>(GetPLayerScrollItemView());
    SceneObject* spawn = row ? row->GetSpawnPointByChestNumber(1) : nullptr;
    if (RewardLayer* layer = LeaderboardRewardLayer.get()) {
      layer->gameObject().SetActive(true);
      co_await layer->ShowRoutine(chest, data_.LeaderboardRewards, spawn);
    }
  }
  // Comes last and regardless of rewards, since Show hides the close button when the event is
  // over.
  SetActive(_closeButton, true);
}

// Takes the data by value because the coroutine outlives the call that started it. Until the first
// wait is over, data_ still holds the earlier content.
Platform::Routine PvpCompetitionDialog::DoShowEndFlowAnimation(PvpCompetitionDialogData data) {
  co_await Platform::NextFrame{};
  while (_isAnimationRunning) co_await Platform::NextFrame{};
  data_ = std::move(data);
  co_await ShowEventCompleteAnimation();
}

void PvpCompetitionDialog::ShowEndFlow(PvpCompetitionDialogData data) {
  // A stopped intro never reaches the line that clears its flag, so it is cleared here. Otherwise
  // the new routine would wait for it forever.
  _mainAnimationFlowRoutine.Stop();
  _isAnimationRunning = false;
  _mainAnimationFlowRoutine = StartRoutine(DoShowEndFlowAnimation(std::move(data)), "PvpCompetitionDialog.End");
}

// --- the search ---

void PvpCompetitionDialog::HideDialogForNextSceneStart() {
  _partsRoutine.Stop();
  if (gameObject().activeInHierarchy()) _partsRoutine = StartRoutine(HideParts(), "PvpCompetitionDialog.HideParts");
}

Platform::Routine PvpCompetitionDialog::HideParts() {
  // The clip has to finish first, as switching the parts off at once would cut it short.
  co_await PlayPartsClip(_mainParts, "Hide");
  // Hidden parts take no taps under the cover.
  for (const auto& part : _mainParts)
    if (Platform::ClipPlayer* p = part.get()) p->gameObject().SetActive(false);
}

void PvpCompetitionDialog::SetLookingForOpponentState(const std::string& headerKey, const std::string& clip) {
  PvpCompetitionDialogSetText(_coverHeader, StringUtils::Localize(headerKey));
  // Only the "Looking" clip comes with a stop button; any other clip hides it, so the clip name
  // also decides whether the search can be stopped.
  SetActive(_stopButtonBlock, clip == "Looking");
  SetActive(_opponentPlaceholder, !data_.HasTutorialOpponent);
  if (LoadingScreenPvpStartCoverComponent* cover = _pvpStartCover.get()) cover->ShowAnimation(clip);
}

void PvpCompetitionDialog::SetOpponent(const PlayerAvatarData& card) {
  SetActive(_opponentAvatar, true);
  if (PvpPlayersBlock* block = _playersBlock.get()) SetActive(block->Opponent, true);
  PvpLooks::ShowPlayer(_opponentAvatar.get(), card);
  PvpCompetitionDialogSetText(_opponentScore, std::to_string(card.Score));
}

// The text is taken by value, so it stays valid while the routine is suspended. The stop button
// and the placeholder go only after the cover's clip has ended.
Platform::Routine PvpCompetitionDialog::SetOpponentFoundState(std::string headerKey) {
  PvpCompetitionDialogSetText(_coverHeader, StringUtils::Localize(headerKey));
  if (LoadingScreenPvpStartCoverComponent* cover = _pvpStartCover.get()) co_await cover->ShowRoutineAnimation("OpponentFound");
  SetActive(_stopButtonBlock, false);
  SetActive(_opponentPlaceholder, false);
}

Platform::Routine PvpCompetitionDialog::CancelLookingForOpponent() {
  // Must come first: a hiding routine still under way would switch the parts off again after they
  // reappear below.
  _partsRoutine.Stop();
  if (LoadingScreenPvpStartCoverComponent* cover = _pvpStartCover.get()) cover->ShowAnimation("CancelLooking");
  co_await Platform::Seconds{kStreakPause};
  for (const auto& part : _mainParts)
    if (Platform::ClipPlayer* p = part.get()) {
      // HideParts left the parts inactive, so they are switched on before their clip is started.
      p->gameObject().SetActive(true);
      p->Play("Appear");
    }
  SetPlayBlocks(true);
  // One frame passes before the clip is polled. The first part stands for all of them, and without
  // parts the loop ends at once.
  co_await Platform::NextFrame{};
  const auto first = _mainParts.empty() ? Platform::Handle<Platform::ClipPlayer>{} : _mainParts.front();
  while (first.get() && first->IsPlaying("Appear")) co_await Platform::NextFrame{};
  // The cover goes last and hides the parts' return until then. IsSearching reads this object, so
  // it can report a search until this point.
  SetActive(_pvpStartCover, false);
  RecollectParts();
}

void PvpCompetitionDialog::ResetModeTimer() {
  if (PvpButtonTimerState* timer = _timerState.get()) timer->SetTimerState(false);
}

void PvpCompetitionDialog::ShowUnavailableNotice() {
  if (Platform::ClipPlayer* notice = _unavailableNotice.get()) {
    notice->gameObject().SetActive(true);
    notice->Play("Appear");
  }
}

void PvpCompetitionDialog::HideUnavailableNotice() { SetActive(_unavailableNotice, false); }

// --- the tips ---

void PvpCompetitionDialog::HideHints() {
  // Cancels a tip that has not appeared yet as well as a hiding already in progress. If the tip is
  // still visible, its hiding starts afresh below.
  _hintRoutine.Stop();
  _hintRoutine = {};
  Platform::Handle<Platform::ClipPlayer> tip;
  if (IsActive(_startRealLevelHint))
    tip = _startRealLevelHint;
  else if (IsActive(_startTutorialLevelHint))
    tip = _startTutorialLevelHint;
  else
    return;
  // The fade-out needs an active dialog to run on; in an inactive one the tip is simply switched
  // off.
  if (gameObject().activeInHierarchy())
    _hintRoutine = StartRoutine(HideHintsRoutine(tip), "PvpCompetitionDialog.HideHint");
  else
    SetActive(tip, false);
}

Platform::Routine PvpCompetitionDialog::HideHintsRoutine(Platform::Handle<Platform::ClipPlayer> tip) {
  co_await Tillbrook::Game::PlayClip(tip, "Disappear");
  SetActive(tip, false);
}

// --- the player's card ---

void PvpCompetitionDialog::UpdateUserProfile(const PlayerAvatarData& card) {
  // Only picture, name and social id are taken over; the score and the other fields of the card
  // given here are ignored. The data is updated before the list is looked up, so the change is
  // kept even without a board.
  data_.PlayerAvatarData.AvatarLink = card.AvatarLink;
  data_.PlayerAvatarData.UserName = card.UserName;
  data_.PlayerAvatarData.SocialId = card.SocialId;
  for (const auto& c : {_playerAvatar, _playerMainAvatar}) PvpLooks::ShowPlayer(c.get(), data_.PlayerAvatarData);
  LeaderboardScrollView* list = _scrollView.get();
  if (!list) return;
  auto rows = list->Rows();
  const auto player = std::find_if(rows.begin(), rows.end(), [](const LeaderboardItemData& r) { return r.IsPlayer; });
  if (player == rows.end()) return;
  player->Name = card.UserName;
  player->Avatar = card.AvatarLink;
  player->SocialId = card.SocialId;
  list->SetRows(std::move(rows));
  // Keeps the dialog's own copy in step with what the list now holds.
  rows_ = list->Rows();
}

PvpPlayersBlock* PvpCompetitionDialog::GetPlayersBlock() const { return _playersBlock.get(); }

LeaderboardScrollItemView* PvpCompetitionDialog::GetPLayerScrollItemView() const {
  const LeaderboardScrollView* list = _scrollView.get();
  if (!list) return nullptr;
  const auto& rows = list->Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].IsPlayer) return list->ViewOf(static_cast<int>(i));
  return nullptr;
}

// --- every frame ---

void PvpCompetitionDialog::Update() {
  // Once the time has run out the text is frozen and SecondsLeft is no longer called.
  if (_isTimeOver || !data_.SecondsLeft) return;
  const int64_t seconds = data_.SecondsLeft();
  PvpCompetitionDialogSetText(_eventTimerTextField,
                              Corvanta::Core::Utils::CStringUtils::FormatTemplate(
                                  StringUtils::Localize("pvp_time_left"),
                                  {StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(seconds, 0)))}));
  // Set after the text is written, so the last thing shown is a time of 0. Negative seconds are
  // shown as 0 too.
  if (seconds < 1) _isTimeOver = true;
}

void PvpCompetitionDialog::OnFocus(bool focused) { OnPause.Invoke(!focused); }

void PvpCompetitionDialog::Destroy() {
  // Focus changes are cut off first, so none reaches a dialog being torn down. The tip's delay
  // lives on the shared routine manager and has to be stopped explicitly.
  focus_.Reset();
  TypedBaseDialog::Destroy();
  _hintRoutine.Stop();
  _mainAnimationFlowRoutine.Stop();
  _partsRoutine.Stop();
}

// --- what it shows ---

std::string PvpCompetitionDialog::TimerText() const { return PvpCompetitionDialogTextOf(_eventTimerTextField); }
std::string PvpCompetitionDialog::PriceText() const { return PvpCompetitionDialogTextOf(_price); }
std::string PvpCompetitionDialog::StreakText() const {
  const ProgressBar* bar = _streakProgressBar.get();
  return bar ? PvpCompetitionDialogTextOf(bar->text_) : std::string();
}
bool PvpCompetitionDialog::IsSearching() const { return IsActive(_pvpStartCover); }
bool PvpCompetitionDialog::IsPlayBlockShown() const { return IsActive(_playButtonBlock); }
bool PvpCompetitionDialog::IsTutorialPlayBlockShown() const { return IsActive(_tutorialPlayButtonBlock); }

int32_t PvpCompetitionDialog::ShownPlayerRow() const {
  const LeaderboardScrollView* list = _scrollView.get();
  if (!list) return -1;
  const auto& rows = list->Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].IsPlayer) return static_cast<int32_t>(i);
  return -1;
}

// -1 stands for a missing list or a board without the player. During the intro this still gives
// the old points, until ShowPlaceUpdatingAnimation writes the new ones.
int32_t PvpCompetitionDialog::ShownPlayerPoints() const {
  const LeaderboardScrollView* list = _scrollView.get();
  const int32_t row = ShownPlayerRow();
  return list && row >= 0 ? list->Rows()[static_cast<size_t>(row)].Points : -1;
}

}  // namespace Tillbrook::Game
