/*
 * Runs the pull as a loop through the action log: a logged magnet drop reaches ProcessAction,
 * which lists the free magnets again and schedules DropNextCard; that step drops the nearest one
 * and logs it, which leads back to ProcessAction. When the list comes up empty, Complete ends the
 * pull. The loop's state is pulling_, the current list, the player's own magnet and one pending
 * routine. Init must come first, since the handlers do nothing until bound_ is set.
 */
#include "round/mechanics/MagnetCardMechanicRules.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/RoutineManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/Cards.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "round/mechanics/CardSelection.h"
#include "round/mechanics/MechanicCardQueries.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace Q = MechanicCardQueries;

void MagnetCardMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  currentOpenedCardsChain_.clear();
  MechanicEvents::SendActivated(kAnalyticsName, 0, std::nullopt, false);
}

// Without card storage the list is empty. The stable sort leaves magnets that the sorter ranks
// equal in storage order, so the same field gives the same pull order.
CardList MagnetCardMechanicRules::GetOpenedMagnetCards() const {
  CardList out;
  if (!context_.cardStorage) return out;
  for (const auto& card : context_.cardStorage->GetCards(CARD_TYPE::MAGNET_CARD))
    if (Q::FreeOnField(*context_.cardStorage, card)) out.push_back(card);
  Platform::Vector3 deck;
  if (context_.layers && context_.layers->openDeck) deck = context_.layers->openDeck->origin;
  std::stable_sort(out.begin(), out.end(), SorterMagnetCards{deck});
  return out;
}

void MagnetCardMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !context_.cardStorage) return;
  if (base->type != CardActionTypes::DROP_CARD_FROM_FIELD && base->type != MechanicActionTypes::DROP_SECOND_MAGNET_CARD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action || !CardAction::IsRegularCardDrop(*action)) return;
  auto magnet = std::dynamic_pointer_cast<MagnetCard>(action->GetFirstCard());
  if (!magnet) return;
  if (!Q::AnyOnField(*context_.cardStorage, CARD_TYPE::MAGNET_CARD)) MechanicEvents::SendCompleted(kAnalyticsName, 0);

  auto info = std::make_shared<FeatureActionInfo>();
  info->MechanicsType = Mechanics::MAGNET_CARD;
  action->featureActionInfo = info;
  // Must be read before the list is rebuilt below: the dropped magnet has left the field by then
  // and would not be found, so a pulled drop would pass for a new one by the player.
  const bool wasPulled = pulling_ && std::find(currentOpenedCardsChain_.begin(), currentOpenedCardsChain_.end(),
                                               CardPtr(magnet)) != currentOpenedCardsChain_.end();
  // Rebuilt in full instead of popping the front, so a newly uncovered magnet takes its place by
  // distance.
  currentOpenedCardsChain_ = GetOpenedMagnetCards();
  if (wasPulled) {
    DropNextCard(INTERVAL_BETWEEN_CARDS);
    return;
  }
  // The player's own magnet: the pull starts (touches held under this mechanic's own name, so no
  // other release lets the player in while it runs).
  info->specialData = true;
  pulling_ = true;
  if (auto* lock = context_.sceneLockManager.get()) lock->LockTouch(this);
  if (!currentOpenedCardsChain_.empty()) {
    firstInChain_ = magnet;
  } else {
    // Nothing to pull: the drop is a plain one.
    action->featureActionInfo.reset();
    magnet->HideDecor();
  }
  // With two magnets to pull, they drop about 0.72 s and 0.84 s after the player's and Complete
  // runs at 0.96 s. With none, Complete still runs after 0.72 s and unlocks the touches.
  DropNextCard(AWAITING_FOR_LENDING + INTERVAL_BETWEEN_CARDS);
}

// Stopping the old routine first keeps at most one step pending. The callback clears routine_
// before it acts, because the drop it makes can schedule the next step and store a new handle,
// which a later reset would lose. The list is read when the delay ends, not when it is set.
// Without a routine manager the step runs at once.
void MagnetCardMechanicRules::DropNextCard(float delay) {
  StopRoutine();
  auto next = [this] {
    routine_ = Platform::RoutineHandle{};
    if (!bound_) return;
    if (!currentOpenedCardsChain_.empty())
      DropSecondMagnet(currentOpenedCardsChain_.front());
    else
      Complete();
  };
  if (context_.routineManager)
    routine_ = context_.routineManager->DelayInvoke(delay, next);
  else
    next();
}

void MagnetCardMechanicRules::DropSecondMagnet(const CardPtr& magnet) {
  if (!context_.cardStorage || !magnet || !magnet->Model()) return;
  // Read before the card changes place, since the drop animation needs the spot it left.
  const Platform::Vector3 from = magnet->WorldPosition();
  context_.cardStorage->PopCard(magnet, TypesOfCardPlaces::OPEN_DECK);
  auto action = std::make_shared<CardAction>(magnet, std::any(MagnetDropAnimationData{from}),
                                             MechanicActionTypes::DROP_SECOND_MAGNET_CARD, Priority::MINOR);
  if (auto& field = context_.fieldEditor) {
    const CardList freed = field->GetUnlockedCardsByIds(magnet->Model()->locks, magnet->Model()->id, Mechanics::NONE);
    field->OpenCards(freed, action);
    std::vector<BaseAction::ActionPtr> bonus;
    field->OpenBonusCard(bonus, freed, nullptr);
    if (context_.actionManager && !bonus.empty()) context_.actionManager->AddActions(bonus, false);
  }
  // Logged last: the log's listener calls ProcessAction, which looks for free magnets, so this
  // card must already be off the field and the cards it held opened.
  if (context_.actionManager) context_.actionManager->AddAction(action, true);
}

void MagnetCardMechanicRules::Complete() {
  pulling_ = false;
  if (auto* lock = context_.sceneLockManager.get()) lock->UnlockTouch(this);
  currentOpenedCardsChain_.clear();
  if (!context_.actionManager) return;
  // Set only when the drop had magnets to pull; the completion step below is logged either way and
  // carries no card.
  if (firstInChain_) {
    context_.actionManager->AddAction(
        std::make_shared<CardAction>(firstInChain_, CardActionTypes::REMOVE_CARD_FROM_FLYING_QUEUE, Priority::MINOR));
    firstInChain_.reset();
  }
  context_.actionManager->AddAction(
      std::make_shared<CardAction>(CardPtr{}, MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE, Priority::MINOR));
}

void MagnetCardMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !context_.cardStorage) return;
  if (base->type != CardActionTypes::DROP_CARD_FROM_FIELD && base->type != MechanicActionTypes::DROP_SECOND_MAGNET_CARD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  auto magnet = action ? std::dynamic_pointer_cast<MagnetCard>(action->GetFirstCard()) : nullptr;
  if (!magnet) return;
  magnet->ShowDecor();
  const CardList& open = context_.cardStorage->GetCards(TypesOfCardPlaces::OPEN_DECK);
  if (open.empty()) return;
  // The card the open deck shows once this drop is back: below the magnet when it is still in
  // the pile, the magnet itself at the bottom, else the top.
  CardPtr shown = open.back();
  const auto at = std::find(open.begin(), open.end(), CardPtr(magnet));
  // With an open deck of [5, magnet A, magnet B] and B being undone, shown is A, so one more undo
  // follows; when A is undone, shown is 5 and the chain stops.
  if (at != open.end()) shown = at == open.begin() ? *at : *(at - 1);
  if (!shown || !shown->Model() || shown->Model()->cardType != CARD_TYPE::MAGNET_CARD) return;
  // The drop below was part of the same pull: take it back on the next frame.
  StopRoutine();
  auto undo = [this] {
    routine_ = Platform::RoutineHandle{};
    if (bound_ && context_.undoManager) context_.undoManager->DetectUndoCardActions();
  };
  if (context_.routineManager)
    routine_ = context_.routineManager->DelayInvoke(0.0f, undo);
  else
    undo();
}

void MagnetCardMechanicRules::StopRoutine() {
  routine_.Stop();
  routine_ = Platform::RoutineHandle{};
}

void MagnetCardMechanicRules::Destroy() {
  StopRoutine();
  // Only a running pull holds the lock, and it must be released before context_ is reset, which
  // drops the lock manager.
  if (pulling_)
    if (auto* lock = context_.sceneLockManager.get()) lock->UnlockTouch(this);
  pulling_ = false;
  bound_ = false;
  currentOpenedCardsChain_.clear();
  firstInChain_.reset();
  context_ = MechanicsRoundContext{};
  MagnetCardMechanicModel::Destroy();
}

namespace {
const MechanicRulesRegistration kMagnetCardMechanicRulesRules(Mechanics::MAGNET_CARD,
                                                              []() -> std::shared_ptr<BaseMechanicsModel> {
                                                                return std::make_shared<MagnetCardMechanicRules>();
                                                              });
const MechanicClasses::Registration kMagnetCardMechanicRulesRuns(Mechanics::MAGNET_CARD);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MagnetCardMechanicRules)
