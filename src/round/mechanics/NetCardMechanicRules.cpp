/*
 * Puts nets on net cards, cuts them and takes them off as the round's actions come in.
 * ProcessAction sorts actions by type: start, pattern and drop actions queue the showing of nets,
 * a tap queues a cut, and the cut's own action then removes the lock and spends the open card. The
 * lock in the card's features is the shared state, and completion is reported only when UnlockCard
 * really took it off. CheckUndoTrigger reverses the cut alone. Both entry points do nothing before
 * Init and after Destroy.
 */
#include "round/mechanics/NetCardMechanicRules.h"

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

void NetCardMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
}

void NetCardMechanicRules::LockCard(const CardPtr& card) {
  if (card && card->Model()) NetCard::LockByNet(*card->Model());
}

// A second call for the same net answers false, so callers that report completion on true report
// each net once.
bool NetCardMechanicRules::UnlockCard(const CardPtr& card) {
  if (!card || !card->Model() || !card->Model()->features.IsLockedBy(Mechanics::NET_CARD)) return false;
  Features& f = card->Model()->features;
  f.Unlock(Mechanics::NET_CARD);
  // This single record stands beside the set of locks. It is cleared only when it names the net,
  // so another mechanic's record survives.
  if (f.LockedByFeature.MechanicsType == Mechanics::NET_CARD) f.LockedByFeature = FeatureInfo{};
  card->StateChanged();
  return true;
}

void NetCardMechanicRules::AddNet(const CardPtr& card) {
  if (context_.actionManager)
    context_.actionManager->AddAction(
        std::make_shared<CardAction>(card, MechanicActionTypes::ADD_NET_TO_FIELD_CARD, Priority::MINOR));
}

void NetCardMechanicRules::TryAddNetToAppearedOpenCards() {
  if (!context_.cardStorage) return;
  for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD)) {
    // A card with anything in lockedBy is covered in the layout; its net waits for the drop that
    // uncovers it.
    if (!card || !card->Model() || card->Model()->cardType != CARD_TYPE::NET_CARD || !card->Model()->lockedBy.empty()) continue;
    // A card a drop freed earlier has its net already (or has been cut free).
    if (!card->Model()->features.IsLockedBy(Mechanics::NET_CARD)) continue;
    AddNet(card);
    MechanicEvents::SendActivated(kAnalyticsName, 0, std::nullopt, false);
  }
}

void NetCardMechanicRules::TryAddNetToOpenedCards(const BaseAction& drop) {
  for (const auto& sub : drop.GetSubActionsByType(CardActionTypes::OPEN_CARDS)) {
    auto* opened = dynamic_cast<CardAction*>(sub.get());
    if (!opened || !opened->cards()) continue;
    for (const auto& card : *opened->cards())
      if (card && card->Model() && card->Model()->cardType == CARD_TYPE::NET_CARD) AddNet(card);
  }
}

// Only queues the cut. The lock and the open card stay as they are until ProcessAction gets the
// queued action.
void NetCardMechanicRules::CutNet(CardAction& tap, const CardPtr& card) {
  (void)tap;
  if (!context_.cardStorage || !context_.actionManager) return;
  CardPtr spent;
  // The cut is paid for with the open deck's last card, so with an empty open deck the tap does
  // nothing.
  if (!context_.cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, spent) || !spent || !spent->Model()) return;
  // While a card is still landing on the open deck the tap is ignored; an unset callback counts as
  // nothing landing.
  if (context_.cardLandingOnOpenDeck && context_.cardLandingOnOpenDeck()) return;
  const auto& locks = card->Model()->features.lockedByFeatures;
  for (Mechanics kind : locks)
    if (kind != Mechanics::NET_CARD) return;  // another mechanic holds it still
  // The spent card's id travels in the action, so the cut and its undo both find that same card
  // even if the open deck has changed since.
  auto cut = std::make_shared<CardAction>(card, std::any(NetCutData{spent->Model()->id}),
                                          MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, Priority::MINOR);
  context_.actionManager->AddAction(cut, true);
}

void NetCardMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base) return;
  const std::string& type = base->type;
  if (type == CardActionTypes::PREPARING_IS_COMPLETED || type == CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE) {
    TryAddNetToAppearedOpenCards();
    return;
  }
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  const CardPtr card = action->GetFirstCard();
  // Handled before the net card test below, because a drop of any card can uncover net cards.
  // UnlockCard answers false for a dropped card without a net.
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD) {
    if (UnlockCard(card)) MechanicEvents::SendCompleted(kAnalyticsName, 0);
    TryAddNetToOpenedCards(*action);
    return;
  }
  // The cast of a null pointer is null too, so this also turns away actions without a first card;
  // CutNet relies on that.
  if (!std::dynamic_pointer_cast<NetCard>(card)) return;
  if (type == CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE) {
    CutNet(*action, card);
  } else if (type == MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD) {
    if (UnlockCard(card)) MechanicEvents::SendCompleted(kAnalyticsName, 0);
    if (!context_.cardStorage) return;
    const auto* data = action->DataAs<NetCutData>();
    CardPtr spent = data ? context_.cardStorage->GetCardByCardID(data->spentCardId) : nullptr;
    // The spent card moves only if it still lies in the open deck; one that has gone elsewhere is
    // left there.
    if (BaseCard::IsPresent(spent) && context_.cardStorage->HasCardID(data->spentCardId, TypesOfCardPlaces::OPEN_DECK))
      context_.cardStorage->PopCard(spent, TypesOfCardPlaces::CLOUD);
    // Must follow the move above: with one open card the deck is empty only now and asks for a new
    // card, with two the lower one remains and nothing is opened.
    if (!context_.cardStorage->HasAnyCards(TypesOfCardPlaces::OPEN_DECK) && context_.openCardToEmptyOpenDeck)
      context_.openCardToEmptyOpenDeck();
  } else if (type == MechanicActionTypes::REMOVE_NET) {
    if (UnlockCard(card)) MechanicEvents::SendCompleted(kAnalyticsName, 0);
  }
}

void NetCardMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || base->type != MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD || !context_.cardStorage) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  const CardPtr card = action ? action->GetFirstCard() : nullptr;
  if (!std::dynamic_pointer_cast<NetCard>(card)) return;
  LockCard(card);
  // UnlockCard notifies the card itself, but LockCard makes no such call, so it is done here.
  card->StateChanged();
  // The very card the cut spent comes back, not whichever card lies last in the cloud now.
  if (const auto* data = action->DataAs<NetCutData>()) {
    CardPtr spent = context_.cardStorage->GetCardByCardID(data->spentCardId);
    if (BaseCard::IsPresent(spent)) context_.cardStorage->PopCard(spent, TypesOfCardPlaces::OPEN_DECK);
  }
  MechanicEvents::SendActivated(kAnalyticsName, 0, std::nullopt, true);
}

void NetCardMechanicRules::Destroy() {
  bound_ = false;
  context_ = MechanicsRoundContext{};
  NetCardMechanicsModel::Destroy();
}

namespace {
// The factory makes a new rules object on each call, so bound_ and the context are not shared
// between instances.
const MechanicRulesRegistration kNetCardMechanicRulesRules(Mechanics::NET_CARD, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<NetCardMechanicRules>();
});
const MechanicClasses::Registration kNetCardMechanicRulesRuns(Mechanics::NET_CARD);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(NetCardMechanicRules)
