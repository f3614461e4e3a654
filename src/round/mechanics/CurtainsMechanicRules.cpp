/*
 * Runs the curtains on cards through a round: counted steps open and close them, and undo takes
 * each change back. Init ties each curtain to its card; after that ProcessAction counts a step,
 * lets Apply carry out a change of state, and may force a curtain open when a wild card finds
 * nothing to play on. CheckUndoTrigger reverses this from the records ProcessAction left in
 * forced_, removed_ and the saved card values. An active curtain is an open one, and SetLock keeps
 * the card's feature lock in line with that.
 */
#include "round/mechanics/CurtainsMechanicRules.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "game/balance/GameBalanceManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/CurtainsMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "round/mechanics/MechanicCardQueries.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace Q = MechanicCardQueries;

// Looks the curtain up by address, not by card id. Removing a curtain takes it out of Models but
// not out of cards_, so undo can still find its card here.
template <class Base>
CardPtr CurtainsRules<Base>::CardOf(const CurtainModel& curtain) const {
  for (const auto& [c, card] : cards_)
    if (c.get() == &curtain) return card;
  return nullptr;
}

template <class Base>
ICurtainCardView* CurtainsRules<Base>::ViewOf(const CurtainModel& curtain) const {
  for (const auto& [c, view] : views_)
    if (c == &curtain) return view.get();
  return nullptr;
}

template <class Base>
typename CurtainsRules<Base>::Values& CurtainsRules<Base>::ValuesOf(const CurtainModel& curtain) {
  for (auto& [c, values] : values_)
    if (c == &curtain) return values;
  values_.emplace_back(&curtain, Values{});
  return values_.back().second;
}

// A curtain counts only while its card lies open on the field with no lock of another kind. Its
// own lock is let through, or a closed curtain could not count its way to opening.
template <class Base>
bool CurtainsRules<Base>::Counts(const CurtainModel& curtain) const {
  const CardPtr card = CardOf(curtain);
  if (!context_.cardStorage || !Q::OnField(*context_.cardStorage, card) || !card->IsOpen()) return false;
  for (Mechanics kind : card->Model()->features.lockedByFeatures)
    if (kind != this->MechanicsType()) return false;
  return true;
}

// Must follow each change of IsActive. Locking is guarded by IsLockedBy, so a second call on a
// closed curtain does not lock the card twice.
template <class Base>
void CurtainsRules<Base>::SetLock(CurtainModel& curtain) {
  const CardPtr card = CardOf(curtain);
  if (!card || !card->Model()) return;
  Features& f = card->Model()->features;
  if (curtain.IsActive)
    f.Unlock(this->MechanicsType());
  else if (!f.IsLockedBy(this->MechanicsType()))
    f.Lock(this->MechanicsType());
  card->StateChanged();
}

// Adds to lists it expects to be empty; Destroy empties them after a round. A curtain whose card
// is not in the storage stays in Models but gets no card, and so does not count.
template <class Base>
void CurtainsRules<Base>::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  if (!context_.cardStorage) return;
  const std::string_view name = MechanicUtils::GetNameOfMechanic(this->MechanicsType());
  for (const auto& curtain : this->Models) {
    if (!curtain) continue;
    TypesOfCardPlaces place;
    if (!context_.cardStorage->TryGetPlaceOfCard(curtain->CardId, place)) continue;  // no such card: no curtain
    cards_.emplace_back(curtain, context_.cardStorage->GetCardByCardID(curtain->CardId));
    curtain->IsActive = curtain->IsActiveByDefault;
    SetLock(*curtain);
    if (context_.makeCurtainView)
      if (auto view = context_.makeCurtainView(cards_.back().second, this->MechanicsType())) {
        view->ShowOpenAnimation(curtain->IsActive);
        views_.emplace_back(curtain.get(), std::move(view));
      }
    this->LinkMechanicItem(curtain->CardId);
    MechanicEvents::SendActivated(name, this->GetMechanicItemId(curtain->CardId), std::nullopt, false);
  }
}

// Tells undo which steps had been counted. It has to refuse the same steps as ProcessAction, or
// undo would uncount a step that never moved the counters.
template <class Base>
bool CurtainsRules<Base>::IsCountedStep(const CardAction& action) const {
  if (const auto* data = action.DataAs<CardActionData>(); data && data->DropCardReason != DropCardReason::Regular) return false;
  if (action.type == MechanicActionTypes::REMOVE_CURTAIN || action.type == CardActionTypes::GET_WILD_CARD) return false;
  const CardPtr first = action.GetFirstCard();
  if (first && first->Model() && first->Model()->cardType == CARD_TYPE::BOOSTER_TORNADO) return false;
  return true;
}

// Acts only when the count flipped the state. Say a card shows 7: closing saves 7 in `closed`;
// opening with ChangeValueByOpening saves 7 in `opened` and has a new value dealt, say 9. Undoing
// the opening puts 7 back from `opened`, and undoing the closing takes the other 7 from `closed`.
template <class Base>
void CurtainsRules<Base>::Apply(CurtainModel& curtain, bool wasActive, bool undo) {
  if (curtain.IsActive == wasActive) return;
  const CardPtr card = CardOf(curtain);
  if (!card || !card->Model()) return;
  // The values a closing took (the card's value then) and an opening replaced (the value before the
  // new deal), so that undo gives the card back exactly what it had.
  Values& values = ValuesOf(curtain);
  // Saves a separate object, so that later changes to the card's value do not reach it. A card
  // without a value saves null.
  auto copy = [&card] {
    return card->Model()->cardValue ? std::make_shared<CardValueModel>(*card->Model()->cardValue) : nullptr;
  };
  auto restore = [&card](std::vector<CardValuePtr>& stack) {
    if (stack.empty()) return;
    if (stack.back()) card->SetCardValue(stack.back());
    stack.pop_back();
  };
  if (curtain.IsActive) {
    if (undo) {
      if (curtain.ChangeValueByOpening) restore(values.closed);
    } else if (curtain.ChangeValueByOpening) {
      // The old value has to be saved before the next line puts an empty one in its place for the
      // deal.
      values.opened.push_back(copy());
      card->SetCardValue(std::make_shared<CardValueModel>());
      if (context_.gameBalanceManager) context_.gameBalanceManager->OpenCardsOnField(card);
    }
  } else if (undo) {
    if (curtain.ChangeValueByOpening) restore(values.opened);
  } else {
    values.closed.push_back(copy());
  }
  SetLock(curtain);
  if (ICurtainCardView* view = ViewOf(curtain)) {
    if (curtain.IsActive)
      view->ShowActivated();
    else
      view->ShowDeactivated();
  }
}

// Ends early for steps with a reason other than Regular and for the tornado. A removal takes out
// one curtain and counts nothing, and GET_WILD_CARD skips the counting but can still force a
// curtain open.
template <class Base>
void CurtainsRules<Base>::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !this->CheckActionType(base->type)) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  if (const auto* data = action->DataAs<CardActionData>(); data && data->DropCardReason != DropCardReason::Regular) return;
  if (base->type != CardActionTypes::GET_WILD_CARD) {
    const CardPtr first = action->GetFirstCard();
    if (first && first->Model() && first->Model()->cardType == CARD_TYPE::BOOSTER_TORNADO) return;
    if (base->type == MechanicActionTypes::REMOVE_CURTAIN) {
      auto& models = this->Models;
      for (size_t i = 0; i < models.size(); ++i) {
        if (!models[i] || CardOf(*models[i]) != first) continue;
        // The index is kept because order matters: undo puts the curtain back in its old place,
        // and ForceOpenCurtain takes the first that fits.
        removed_.push_back({base, models[i], i});
        if (ICurtainCardView* view = ViewOf(*models[i])) view->ShowDisappear(models[i]->IsActive);
        if (first && first->Model()) {
          first->Model()->features.UsedByFeature.MechanicsType = Mechanics::NONE;
          first->Model()->features.Unlock(this->MechanicsType());
          first->StateChanged();
        }
        models.erase(models.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      return;
    }
    CardList gathered;
    for (const auto& sub : action->GetSubActionsByType(CardActionTypes::OPEN_CARDS))
      if (auto* opened = dynamic_cast<CardAction*>(sub.get()); opened && opened->cards())
        gathered.insert(gathered.end(), opened->cards()->begin(), opened->cards()->end());
    for (const auto& curtain : this->Models) {
      if (!curtain) continue;
      const CardPtr card = CardOf(*curtain);
      ICurtainCardView* view = ViewOf(*curtain);
      // The card leaves the field: its curtain goes with it.
      if (card == first) {
        // Only the view goes. The curtain stays in Models, uncounted, and undo of this step shows
        // it again.
        if (view) view->ShowDisappear(curtain->IsActive);
        continue;
      }
      if (view && std::find(gathered.begin(), gathered.end(), card) != gathered.end()) view->ShowOpenAnimation(curtain->IsActive);
      if (!Counts(*curtain)) continue;
      const bool was = curtain->IsActive;
      curtain->DoCount();
      Apply(*curtain, was, false);
    }
  }
  ForceOpenCurtain(base);
  LogStackOnLevel();
}

// Helps when a wild card tops the open deck and yet no open card can be played: the first closed
// curtain that counts is opened, one at most per step. It does not go through Apply, so the card
// keeps its value and undo has none to restore.
template <class Base>
void CurtainsRules<Base>::ForceOpenCurtain(const std::shared_ptr<BaseAction>& action) {
  if (!context_.cardStorage || !context_.unlockedCardManager) return;
  CardPtr top;
  if (!context_.cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) || !top || !top->Model() ||
      top->Model()->cardType != CARD_TYPE::WILD_CARD)
    return;
  if (!context_.unlockedCardManager->GetAvailableOpenedCard().empty()) return;
  for (const auto& curtain : this->Models) {
    if (!curtain || curtain->IsActive || !Counts(*curtain)) continue;
    // Remembered with its step, so that the step's undo closes the curtain again.
    forced_.push_back({action, curtain, curtain->OpenCounter, curtain->CloseCounter});
    curtain->ForceOpen();
    SetLock(*curtain);
    if (ICurtainCardView* view = ViewOf(*curtain)) view->ShowActivated();
    return;
  }
}

// Runs after ForceOpenCurtain, so a curtain just forced open is not reported. At most one event
// goes out per step, for the first closed curtain that counts.
template <class Base>
void CurtainsRules<Base>::LogStackOnLevel() const {
  if (!context_.unlockedCardManager || !context_.unlockedCardManager->GetAvailableOpenedCard().empty()) return;
  for (const auto& curtain : this->Models) {
    if (!curtain || curtain->IsActive || !Counts(*curtain)) continue;
    const int32_t loop = context_.gameSessionModel ? context_.gameSessionModel->localLevelId : 0;
    const int32_t hand = context_.cardStorage ? context_.cardStorage->CountCards(TypesOfCardPlaces::DECK) : 0;
    MechanicEvents::SendBlocked(MechanicUtils::GetValueName(this->MechanicsType()), loop, hand);
    return;
  }
}

template <class Base>
void CurtainsRules<Base>::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || !this->CheckActionType(base->type)) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  // Last in, first out: the forced opening came after the step's counting.
  for (auto it = forced_.begin(); it != forced_.end(); ++it) {
    if (it->action.lock() != base) continue;
    it->curtain->IsActive = false;
    it->curtain->OpenCounter = it->openCounter;
    it->curtain->CloseCounter = it->closeCounter;
    SetLock(*it->curtain);
    if (ICurtainCardView* view = ViewOf(*it->curtain)) view->ShowDeactivated();
    forced_.erase(it);
    break;
  }
  for (auto it = removed_.begin(); it != removed_.end(); ++it) {
    if (it->action.lock() != base) continue;
    auto& models = this->Models;
    // The old index is held to the present size: a curtain removed from index 3 goes to the end if
    // the list now has two entries.
    models.insert(models.begin() + static_cast<std::ptrdiff_t>(std::min(it->index, models.size())), it->curtain);
    if (const CardPtr card = CardOf(*it->curtain); card && card->Model())
      card->Model()->features.UsedByFeature.MechanicsType = this->MechanicsType();
    SetLock(*it->curtain);
    if (ICurtainCardView* view = ViewOf(*it->curtain)) {
      view->ShowAppear();
      view->ShowOpenAnimation(it->curtain->IsActive);
    }
    removed_.erase(it);
    break;
  }
  // Comes after the two record loops because GET_WILD_CARD and REMOVE_CURTAIN steps are not
  // counted, yet may have left a record to undo.
  if (!IsCountedStep(*action)) return;
  CardList gathered;
  for (const auto& sub : action->GetSubActionsByType(CardActionTypes::OPEN_CARDS))
    if (auto* opened = dynamic_cast<CardAction*>(sub.get()); opened && opened->cards())
      gathered.insert(gathered.end(), opened->cards()->begin(), opened->cards()->end());
  const CardPtr first = action->GetFirstCard();
  for (const auto& curtain : this->Models) {
    if (!curtain) continue;
    const CardPtr card = CardOf(*curtain);
    ICurtainCardView* view = ViewOf(*curtain);
    // The card comes back to the field with its curtain; a card that closes again shows its state.
    if (card == first) {
      if (view) {
        view->ShowAppear();
        view->ShowOpenAnimation(curtain->IsActive);
      }
      continue;
    }
    if (std::find(gathered.begin(), gathered.end(), card) != gathered.end()) {
      if (view) view->ShowOpenAnimation(curtain->IsActive);
      continue;
    }
    if (!Counts(*curtain)) continue;
    const bool was = curtain->IsActive;
    curtain->DoUncount();
    Apply(*curtain, was, true);
  }
}

// Clearing bound_ makes ProcessAction and CheckUndoTrigger ignore later actions. The records and
// lists go before the base class is torn down.
template <class Base>
void CurtainsRules<Base>::Destroy() {
  bound_ = false;
  cards_.clear();
  values_.clear();
  views_.clear();
  forced_.clear();
  removed_.clear();
  context_ = MechanicsRoundContext{};
  Base::Destroy();
}

// The template's bodies live in this unit, so both bases have to be instantiated here for other
// units to link.
template class CurtainsRules<CurtainsMechanicsModel>;
template class CurtainsRules<CurtainsRandomMechanicsModel>;

namespace {
const MechanicRulesRegistration kCurtainsMechanicRulesRules(Mechanics::CURTAINS, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<CurtainsMechanicRules>();
});
const MechanicRulesRegistration kRandomRules(Mechanics::CURTAINS_RANDOM, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<CurtainsRandomMechanicRules>();
});
const MechanicClasses::Registration kCurtainsMechanicRulesRuns(Mechanics::CURTAINS);
const MechanicClasses::Registration kRandomRuns(Mechanics::CURTAINS_RANDOM);
}  // namespace

}  // namespace Tillbrook::Game

// The registrations above work by being constructed at start-up, and a linker may leave out a
// library unit that nothing refers to.
TB_KEEP_UNIT(CurtainsMechanicRules)
