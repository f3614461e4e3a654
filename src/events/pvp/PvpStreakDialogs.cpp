/*
 * Plays the streak chest over the duel dialog and runs the dialog that keeps or drops a broken
 * streak. ShowStreakRewardLayer swaps the dialog's chest for the layer's copy and starts Show,
 * which waits for the tap, flies the cards in and replays saved picks. After that OnCardClick
 * opens single cards, ShowAndLockOtherCards turns over the rest, and CloseStreakRewardLayer gives
 * the screen back to the dialog. The routines suspend between frames, so scene objects are held as
 * handles and looked up again after a wait. The saver's mediator fills its dialog from the duel
 * record and passes the answer to the manager.
 */
#include "events/pvp/PvpStreakDialogs.h"

#include <algorithm>

#include "core/RoutineManager.h"
#include "core/StringUtils.h"
#include "economy/rewards/views/RewardCards.h"
#include "events/pvp/PvpCompetitionDialog.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpCoolDownWidgets.h"
#include "events/pvp/PvpDialogRules.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr float kCardGap = 0.05f;
constexpr float kLayerPause = 0.3f;
constexpr float kLockPause = 1.0f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kOpenSeconds = 0.4f;

// Does nothing for an empty handle, and leaves a label alone that already shows the text.
void PvpStreakDialogsSetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get(); l && l->text() != text) l->SetText(text);
}

// The empty card is a reward of type none and opens with the skull clip; every other reward uses
// the choice clip.
const char* OpenClipOf(const RewardData& reward) {
  return reward.RewardType == RewardTypes::none ? "OpenAsSkull" : "OpenAsChoice";
}

// A card face down wears its back; an opened or lost one shows its face.
void ShowFace(DialogsRewardCard& card, bool lost) {
  SceneObject* node = card.positionContainer_.get();
  if (!node) return;
  for (auto& child : node->children())
    if (child->name() == "Back") child->SetActive(false);
  if (lost)
    if (auto* group = node->GetComponent<Platform::CanvasGroup>()) group->SetAlpha(0.55f);
}

// The card shows its reward; the empty card says so.
void SetCardReward(DialogsRewardCard& card, const RewardData& reward) {
  // The empty text is written after SetReward, so it is the last thing put on the label.
  card.SetReward(reward);
  if (reward.RewardType == RewardTypes::none)
    PvpStreakDialogsSetText(card.valueText_, StringUtils::Localize("pvp_streak_chest_empty"));
}

// Without a current engine a frame counts as 1/60 s, so the timed loops below still advance and
// end.
float PvpStreakDialogsDeltaTime() {
  return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 1.0f / 60;
}
}  // namespace

// --- the chest layer ---

Platform::Routine PointsStreakRewardLayer::ShowStreakRewardLayer(PvpCompetitionDialogData data) {
  // The layer is switched on before its routine starts; ShowAndLockOtherCards likewise starts one
  // only on an active layer.
  gameObject().SetActive(true);
  // The layer's own chest takes the dialog's chest's place and goes on from there.
  SceneObject* copy = capsuleCopy_.get();
  // The copy is looked up by its child name once and kept in capsuleCopy_ for later openings.
  if (!copy) {
    for (auto& child : gameObject().children())
      if (child->name() == "Capsule") capsuleCopy_ = child->handle();
    copy = capsuleCopy_.get();
  }
  if (SceneObject* capsule = _rewardCapsule.get()) {
    // World positions are used because the two chests may have different parents. The copy is
    // placed before the original goes off, so the chest doesn't seem to jump.
    if (copy) copy->transform().SetPosition(capsule->transform().position());
    capsule->SetActive(false);
  }
  if (copy) copy->SetActive(true);
  _routine.Stop();
  // Show runs as a routine of its own, so the chest already moves while this one fades out the
  // dialog's parts.
  _routine = StartRoutine(Show(data.StreakRewards, data.AlreadyPickedPointsStreakRewards, data.MaxPickableCards, capsuleCopy_),
                          "PointsStreakRewardLayer.Show");
  co_await Platform::Seconds{kLayerPause};
  // The parts go off only after their clip has ended; CloseStreakRewardLayer switches them on
  // again.
  co_await PlayPartsClip(_mainParts, "Disappear");
  for (const auto& part : _mainParts)
    if (Platform::ClipPlayer* p = part.get()) p->gameObject().SetActive(false);
}

Platform::Routine PointsStreakRewardLayer::Show(std::vector<RewardData> rewards, IdRewardMap alreadySelectedRewards,
                                                int32_t maxPickableCards, Platform::Handle<SceneObject> capsule) {
  _rewards = std::move(rewards);
  _alreadySelectedRewards = std::move(alreadySelectedRewards);
  _maxPickableCards = maxPickableCards;
  // A chest opened earlier in this dialog asks for its own tap.
  _isOpenTapped = false;
  gameObject().SetActive(true);
  // The group must take input here for the tap on the chest. It is closed again while the cards
  // fly in.
  if (Platform::CanvasGroup* group = _mainCanvasGroup.get()) group->SetInteractable(true);
  if (DialogButton* collect = _buttonCollect.get()) collect->gameObject().SetActive(false);
  for (const auto& card : _cards)
    if (DialogsRewardCard* c = card.get()) c->gameObject().SetActive(false);
  PvpStreakDialogsSetText(_title, StringUtils::Localize("pvp_streak_chest_tap"));
  // The chest moves to the middle.
  step_ = Step::Moving;
  if (SceneObject* c = capsule.get()) {
    const Platform::Vector3 from = c->transform().localPosition();
    for (float t = 0; t < kMoveSeconds; t += PvpStreakDialogsDeltaTime()) {
      // Moves in a straight line to local (0, 120) and keeps z. From (200, -80), at t = 0.25 of
      // 0.5 s, k is 0.5 and the chest stands at (100, 20).
      const float k = std::min(t / kMoveSeconds, 1.0f);
      if (SceneObject* now = capsule.get())
        now->transform().SetLocalPosition({from.x * (1 - k), from.y * (1 - k) + 120 * k, from.z});
      co_await Platform::NextFrame{};
    }
    // The loop ends without drawing k = 1, so the exact end position is set here.
    if (SceneObject* now = capsule.get()) now->transform().SetLocalPosition({0, 120, from.z});
  }
  co_await PlayClip(_animation, "MoveToCenter");
  // OnTapToOpenClicked only sets a flag, which is polled once a frame. A tap that arrives during
  // the move stays noted and opens the chest without a further one.
  step_ = Step::WaitingForTap;
  if (Platform::Button* tap = _tapToOpenButton.get()) tap->gameObject().SetActive(true);
  while (!_isOpenTapped) co_await Platform::NextFrame{};
  step_ = Step::Opening;
  co_await PlayClip(_animation, "HideLights");
  if (Platform::Button* tap = _tapToOpenButton.get()) tap->gameObject().SetActive(false);
  // The chest's lid opens.
  if (SceneObject* c = capsule.get())
    for (auto& child : c->children())
      if (child->name() == "Lid") {
        const Platform::Handle<SceneObject> lid = child->handle();
        for (float t = 0; t < kOpenSeconds; t += PvpStreakDialogsDeltaTime()) {
          // The lid turns evenly towards 30 degrees: at t = 0.2 of 0.4 s it stands at 15.
          if (SceneObject* l = lid.get()) l->transform().SetLocalEulerAngles({0, 0, 30 * std::min(t / kOpenSeconds, 1.0f)});
          co_await Platform::NextFrame{};
        }
      }
  // No card can be tapped before all have landed; input returns just before the step becomes
  // Choosing.
  if (Platform::CanvasGroup* group = _mainCanvasGroup.get()) group->SetInteractable(false);
  co_await PlayClip(_animation, "Appear");
  // Cards and rewards may differ in number: 6 rewards on 5 cards show 5 cards, and 3 rewards leave
  // the other 2 cards switched off.
  const size_t n = std::min(_rewards.size(), _cards.size());
  for (size_t i = 0; i < n; ++i)
    if (DialogsRewardCard* c = _cards[i].get()) {
      c->gameObject().SetActive(true);
      c->SetPosition({0, 0});
    }
  if (SceneObject* c = capsule.get()) c->SetActive(false);
  const Platform::Vector3 spawn = gameObject().transform().position();
  // Shared with the last card's callback, which may outlive this routine if it is stopped. With no
  // cards to show it starts false, so the wait below ends at once.
  auto appearing = std::make_shared<bool>(n > 0);
  for (size_t i = 0; i < n; ++i) {
    // The starts are staggered by kCardGap, and only the last card reports its landing.
    if (DialogsRewardCard* c = _cards[i].get())
      c->Appear({spawn.x, spawn.y}, i + 1 == n ? std::function<void()>([appearing] { *appearing = false; }) : nullptr);
    co_await Platform::Seconds{kCardGap};
  }
  const auto appeared = [appearing] { return !*appearing; };
  co_await Platform::Until{appeared};
  if (Platform::CanvasGroup* group = _mainCanvasGroup.get()) group->SetInteractable(true);
  step_ = Step::Choosing;
  PvpStreakDialogsSetText(_title, Corvanta::Core::Utils::CStringUtils::FormatTemplate(
                                      StringUtils::Localize("pvp_streak_chest_pick"), {std::to_string(_maxPickableCards)}));
  // The cards opened at an earlier visit open again at once.
  for (const int32_t index : _alreadySelectedRewards.Keys()) {
    const RewardData* reward = _alreadySelectedRewards.Find(index);
    // A saved index that fits no card is skipped, but it still counts in the number of picks
    // below.
    if (!reward || index < 0 || index >= static_cast<int32_t>(_cards.size())) continue;
    if (DialogsRewardCard* c = _cards[static_cast<size_t>(index)].get()) {
      SetCardReward(*c, *reward);
      c->OpenAsChose(OpenClipOf(*reward));
      ShowFace(*c, false);
    }
  }
  const int32_t picked = static_cast<int32_t>(_alreadySelectedRewards.Count());
  // With picks left the step stays Choosing. With all used, the chest goes straight to its end
  // state.
  if (picked == _maxPickableCards) {
    // Rewards go out in list order, so the first `picked` entries are spent. With 5 rewards and 3
    // picks, entries 3 and 4 go to the closed cards. The bounds keep the start within the list.
    const auto from = std::min<size_t>(static_cast<size_t>(std::max(picked, 0)), _rewards.size());
    ShowAndLockOtherCards({_rewards.begin() + static_cast<std::ptrdiff_t>(from), _rewards.end()});
    ShowCollectButton();
  }
}

// `cardId` is the index into _cards, and also the key under which Show finds the pick again.
void PointsStreakRewardLayer::OnCardClick(int32_t cardId, const RewardData& reward) {
  if (cardId < 0 || cardId >= static_cast<int32_t>(_cards.size())) return;
  _alreadySelectedRewards.Set(cardId, reward);
  // On the application's host: the opening outlives the layer's switching off.
  RoutineManager* host = UiServices::routineManager.get();
  if (!host) return;
  // _routine holds one routine at a time, so an opening still running for another card is ended
  // here.
  _routine.Stop();
  _routine = host->StartRoutineOnHost(OpenCard(_cards[static_cast<size_t>(cardId)], reward));
}

// Handle and reward are taken by value because the routine runs on after OnCardClick has returned.
Platform::Routine PointsStreakRewardLayer::OpenCard(Platform::Handle<DialogsRewardCard> card, RewardData reward) {
  DialogsRewardCard* c = card.get();
  if (!c) co_return;
  SetCardReward(*c, reward);
  ShowFace(*c, false);
  // Set before the clip is waited for, so LockOtherCards won't count a card that is still opening
  // among the lost ones.
  c->IsOpen = true;
  // A card that isn't visible gets its reward and face but plays no clip.
  if (c->gameObject().activeInHierarchy()) {
    auto opening = c->OpenAsChose(OpenClipOf(reward));
    while (opening.IsRunning()) co_await Platform::NextFrame{};
  }
}

void PointsStreakRewardLayer::ShowAndLockOtherCards(std::vector<RewardData> unavailableRewards) {
  step_ = Step::Picked;
  PvpStreakDialogsSetText(_title, StringUtils::Localize("pvp_streak_chest_done"));
  // The locking has its own handle, so stopping _routine for a card's opening doesn't end it.
  _lock.Stop();
  if (gameObject().activeInHierarchy())
    _lock = StartRoutine(LockOtherCards(std::move(unavailableRewards)), "PointsStreakRewardLayer.Lock");
}

Platform::Routine PointsStreakRewardLayer::LockOtherCards(std::vector<RewardData> unavailableRewards) {
  std::vector<Platform::Handle<DialogsRewardCard>> closed;
  // The closed cards are collected before the first wait, which fixes the list that both loops
  // below walk.
  for (const auto& card : _cards)
    if (DialogsRewardCard* c = card.get(); c && c->gameObject().activeInHierarchy() && !c->IsOpen) closed.push_back(card);
  co_await Platform::Seconds{kLayerPause};
  for (size_t k = 0; k < closed.size(); ++k)
    if (DialogsRewardCard* c = closed[k].get()) {
      // The k-th closed card gets the k-th reward left over. If cards 1 and 4 are closed, they
      // take rewards 0 and 1; closed cards beyond the list keep what they had.
      if (k < unavailableRewards.size()) SetCardReward(*c, unavailableRewards[k]);
      c->Disable();
    }
  // All closed cards are disabled together, then after the pause turn over one by one.
  co_await Platform::Seconds{kLockPause};
  for (const auto& card : closed) {
    if (DialogsRewardCard* c = card.get()) {
      c->OpenAsLost();
      ShowFace(*c, true);
    }
    co_await Platform::Seconds{kCardGap};
  }
}

void PointsStreakRewardLayer::ShowCollectButton() {
  if (DialogButton* collect = _buttonCollect.get()) collect->gameObject().SetActive(true);
}

Platform::Routine PointsStreakRewardLayer::CloseStreakRewardLayer() {
  step_ = Step::Closing;
  co_await PlayClip(_animation, "Disappear");
  // The parts must be active again before their "Appear" clip is played, and the layer itself goes
  // off only when that clip is done.
  for (const auto& part : _mainParts)
    if (Platform::ClipPlayer* p = part.get()) p->gameObject().SetActive(true);
  if (SceneObject* capsule = _rewardCapsule.get()) capsule->SetActive(true);
  step_ = Step::Hidden;
  co_await PlayPartsClip(_mainParts, "Appear");
  gameObject().SetActive(false);
}

Platform::Vector3 PointsStreakRewardLayer::GetSpawnPositionByCardId(int32_t cardIndex) const {
  // An unknown index or a missing card gives the zero vector, which looks like a real position.
  // ChestCardPosition checks both first and returns nothing instead.
  if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(_cards.size())) return {0, 0, 0};
  const DialogsRewardCard* c = _cards[static_cast<size_t>(cardIndex)].get();
  return c ? c->gameObject().transform().position() : Platform::Vector3{0, 0, 0};
}

std::optional<Platform::Vector3> PointsStreakRewardLayer::ChestCardPosition(int32_t cardId) const {
  if (cardId < 0 || cardId >= static_cast<int32_t>(_cards.size()) || !_cards[static_cast<size_t>(cardId)].get())
    return std::nullopt;
  return GetSpawnPositionByCardId(cardId);
}

// The same point the cards fly out from in Show.
Platform::Vector3 PointsStreakRewardLayer::CoinsRewardPosition() const { return gameObject().transform().position(); }

// A card's opening runs on the application's host and not on the layer, so it has to be stopped
// explicitly when the layer goes.
void PointsStreakRewardLayer::Destroy() {
  _routine.Stop();
  _lock.Stop();
}

// --- the streak saver ---

void PointsStreakPvpCompetitionSaverDialog::Show() {
  TypedBaseDialog::Show();
  const Data& d = data_;
  // The bar's fill is held to 0..1 while the counts are passed on as they are: 3 of 5 fills 0.6, 7
  // of 5 fills 1. A target of 0 gives an empty bar and avoids the division.
  if (ProgressBar* bar = _progressBar.get())
    bar->SetNewValue(d.TotalPoints > 0
                         ? std::clamp(static_cast<float>(d.CurrentPoints) / static_cast<float>(d.TotalPoints), 0.0f, 1.0f)
                         : 0.0f,
                     d.CurrentPoints, d.TotalPoints);
  if (Platform::TextLabel* price = _priceTextField.get()) price->SetText(StringUtils::ConvertToMoneyFormat(d.SavingPrice));
}

std::string PointsStreakPvpCompetitionSaverDialog::PriceText() const {
  return _priceTextField.get() ? _priceTextField->text() : std::string();
}

PointsStreakPvpCompetitionSaverDialogMediator::PointsStreakPvpCompetitionSaverDialogMediator(
    std::weak_ptr<PvpCompetitionManager> manager, bool autoShow)
    : manager_(std::move(manager)) {
  AutoShow = autoShow;
}

PointsStreakPvpCompetitionSaverDialogData PointsStreakPvpCompetitionSaverDialogMediator::GetData() {
  PointsStreakPvpCompetitionSaverDialogData d;
  const auto m = manager_.lock();
  const PvpCompetitionData* record = m ? m->Record() : nullptr;
  // Without a manager or a duel record the dialog gets zeros throughout.
  if (!m || !record) return d;
  d.SavingPrice = m->services().levelPrice ? m->services().levelPrice() : 0;
  d.TotalPoints = m->Config() ? m->Config()->PointsStreakTarget : 0;
  d.CurrentPoints = record->PointsStreak;
  return d;
}

void PointsStreakPvpCompetitionSaverDialogMediator::ActionHandler(const std::string& action) {
  const auto value = ParsePvpCompetitionDialogAction(action);
  const auto m = manager_.lock();
  // An unknown action, or a manager that is already gone, leaves the dialog open.
  if (!value || !m) return;
  if (*value == PvpCompetitionDialogActions::SavePointsStreak) {
    // The price is the level price of the tap; the charge and the decision are one write. A player
    // who cannot pay sees the coin shop, and the dialog stays.
    if (!m->SaveStreak()) return;
  } else if (*value == PvpCompetitionDialogActions::AgreeToLoosePointsStreak) {
    m->DropStreak();
  } else {
    return;
  }
  // Reached only once the streak has been saved or dropped.
  CloseDialog();
}

}  // namespace Tillbrook::Game
