/*
 * Hides a prize under one field card and reveals it once, when that card is taken. Init chooses
 * relativeCard_ and creates the hidden reward card; ShowAddCardAnimation queues its slide, and
 * ProcessAction waits for an action on the chosen card. Without a chosen card both do nothing more
 * than complete the caller's callback. The view makes the icon when it gets its model, and Init
 * reads that icon, so the view's model has to be set first for the icon to ride on the card.
 */
#include "round/mechanics/RewardCardMechanicRules.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Random.h"
#include "round/mechanics/CardSelection.h"

namespace Tillbrook::Game {

namespace {

// Takes the first door of the first door mechanic that has one; mechanics with an empty door list
// are passed over. Null means the level sets no door limit on the prize.
std::shared_ptr<DoorPatternModel> FirstDoor(const GameSessionModel* session) {
  if (!session || !session->LevelModel) return nullptr;
  for (const auto& m : session->LevelModel->mechanics)
    if (auto door = std::dynamic_pointer_cast<DoorMechanicsModel>(m); door && !door->Doors.empty()) return door->Doors.front();
  return nullptr;
}

}  // namespace

CardPtr RewardCardMechanicRules::FindSuitableRelativeCard() const {
  if (!context_.cardStorage) return nullptr;
  const auto door = FirstDoor(context_.gameSessionModel.get());
  CardList candidates;
  for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD)) {
    if (!card || !card->Model()) continue;
    // With a door, only its key cards may hide the prize; without one, every field card with a
    // model is a candidate.
    if (door && std::find(door->KeyCardsIds.begin(), door->KeyCardsIds.end(), card->Model()->id) == door->KeyCardsIds.end())
      continue;
    candidates.push_back(card);
  }
  // Leaving here keeps the draw below from running on an empty range.
  if (candidates.empty()) return nullptr;
  // Stable, so cards the sorter holds equal keep the order the storage gave them.
  std::stable_sort(candidates.begin(), candidates.end(), SorterLowerLayer{});
  // The pick is an index and must stay below the upper bound: 12 candidates give a bound of 5 and
  // picks 0 to 4, 3 candidates give a bound of 3 and picks 0 to 2.
  const int32_t pick = Platform::Random::Range(0, std::min<int32_t>(static_cast<int32_t>(candidates.size()), 5));
  return candidates[static_cast<size_t>(pick)];
}

void RewardCardMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  if (!context_.cardStorage) return;
  // A first door that needs fewer keys than it has key cards leaves no place for the prize.
  if (const auto door = FirstDoor(context_.gameSessionModel.get());
      door && door->Remains() < static_cast<int32_t>(door->KeyCardsIds.size()))
    return;
  // A given card that is not on the field means no prize; there is no fallback to a random card.
  if (RelativeCardId >= 1) {
    TypesOfCardPlaces place;
    if (context_.cardStorage->TryGetPlaceOfCard(RelativeCardId, place) && place == TypesOfCardPlaces::FIELD)
      relativeCard_ = context_.cardStorage->GetCardByCardID(RelativeCardId);
  } else {
    relativeCard_ = FindSuitableRelativeCard();
  }
  if (!relativeCard_ || !relativeCard_->Model()) {
    // A card without a model is dropped as well, since ProcessAction tests only the pointer before
    // it reads the model's id.
    relativeCard_.reset();
    return;
  }
  auto model = std::make_shared<CardModel>(-1);
  model->cardType = CARD_TYPE::REWARD_CARD;
  model->rotation = relativeCard_->Model()->rotation;
  rewardCard_ = context_.cardStorage->CreateCard(model, context_.layers ? context_.layers->cloud : nullptr);
  if (rewardCard_) {
    // The card exists from set-up on, but stays unseen and deaf to touches while it waits for its
    // animation.
    rewardCard_->TouchDisable();
    rewardCard_->Hide();
    // The prize icon rides on the reward card from now on.
    if (auto card = std::dynamic_pointer_cast<RewardCard>(rewardCard_); card && CurrentRewardAsset())
      card->SetExtraView(CurrentRewardAsset());
  }
}

// The callback is either run here or handed over to the queued action's data, not both, so the
// caller's sequence goes on in each case.
void RewardCardMechanicRules::ShowAddCardAnimation(std::function<void()> onCompleted) {
  if (!relativeCard_ || !rewardCard_ || !context_.actionManager) {
    if (onCompleted) onCompleted();
    return;
  }
  if (auto card = std::dynamic_pointer_cast<RewardCard>(rewardCard_))
    card->SetText(Utils::StringUtils::GetRewardText(RewardType, RewardCount, RewardKey, true));
  context_.actionManager->AddAction(
      std::make_shared<MechanicAction>(std::any(RewardCardAnimationData{rewardCard_, relativeCard_, std::move(onCompleted)}),
                                       MechanicActionTypes::SHOW_REWARD_CARD_HIDING, Priority::MAJOR));
}

void RewardCardMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!relativeCard_ || isHappenOnce_ || !base || !CheckActionType(base->type)) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  const CardPtr first = action ? action->GetFirstCard() : nullptr;
  // Cards are matched by id, and only the action's first card counts.
  if (!first || !first->Model() || first->Model()->id != relativeCard_->Model()->id) return;
  // Set before the queueing and the callback, so an action that either of them brings back here
  // cannot find the prize again.
  isHappenOnce_ = true;
  if (context_.actionManager && rewardCard_)
    context_.actionManager->AddAction(std::make_shared<CardAction>(
        rewardCard_, std::any(CurrentRewardAsset()), MechanicActionTypes::SHOW_REWARD_CARD_OPENING, Priority::MAJOR));
  // Does not depend on rewardCard_: the prize is still announced when the card object could not be
  // created.
  if (OnRewardIsFoundCallback) OnRewardIsFoundCallback();
}

void RewardCardMechanicRules::Destroy() {
  // The storage may have been destroyed before the rules; then the card is only released, not
  // destroyed through it.
  if (rewardCard_ && context_.cardStorage && !context_.cardStorage->IsDestroyed()) context_.cardStorage->DestroyCard(rewardCard_);
  rewardCard_.reset();
  relativeCard_.reset();
  context_ = MechanicsRoundContext{};
  RewardCardMechanicModel::Destroy();
}

std::shared_ptr<Platform::SceneObject> RewardCardMechanicView::CreateWith(Platform::SceneObject* parent, RewardViewItemMap map) {
  auto object = Platform::SceneObject::Create(kTemplateName, parent);
  object->AddComponent<RewardCardMechanicView>()->map_ = std::move(map);
  return object;
}

void RewardCardMechanicView::SetModel(std::shared_ptr<BaseMechanicsModel> model) {
  // Comes first because OnModelSet reads model_.
  BaseMechanicsView::SetModel(std::move(model));
  OnModelSet();
}

void RewardCardMechanicView::OnModelSet() {
  auto reward = std::dynamic_pointer_cast<RewardCardMechanicModel>(model_);
  if (!reward) return;
  RewardData data;
  data.RewardType = static_cast<RewardTypes>(reward->RewardType);
  data.Count = reward->RewardCount;
  data.Key = reward->RewardKey;
  const auto it = map_.find(data.RewardType);
  // No icon for the prize: the reward card shows its text alone.
  if (it == map_.end() || !it->second) return;
  // Unseen until it rides on the reward card: it is made for the screen's size, not the table's.
  if (Platform::SceneObject* icon = it->second(gameObject(), data)) {
    // The icon is made inactive before its handle reaches the model, from which Init and
    // ProcessAction pass it on.
    icon->SetActive(false);
    reward->SetCurrentRewardAsset(icon->handle());
  }
}

// Nothing is shown at this stage, but the callback must still run or the caller would wait for it.
void RewardCardMechanicView::ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

void RewardCardMechanicView::ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) {
  // The slide belongs to the rules class, so a model of any other class completes at once.
  auto rules = std::dynamic_pointer_cast<RewardCardMechanicRules>(model_);
  if (!rules) {
    if (onCompleted) onCompleted();
    return;
  }
  rules->ShowAddCardAnimation(std::move(onCompleted));
}

namespace {
const MechanicRulesRegistration kRewardCardMechanicRulesRules(Mechanics::REWARD_CARD,
                                                              []() -> std::shared_ptr<BaseMechanicsModel> {
                                                                return std::make_shared<RewardCardMechanicRules>();
                                                              });
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(RewardCardMechanicRules)
