/*
 * Decides, for each mechanic kind, which field card a remover may take, and readies that card
 * before it leaves. Init builds the base set of selectors from the door and lock models, and
 * GetCardSelectors lays the fireworks' or tornado's own selectors over a copy of it. In a
 * selector, TryFindSuitableCard runs IsCardSuitable over the field; PrepareCardForDrop and
 * GetRemovingBehaviour then settle what happens to the card. The selectors work on the same
 * storage, action manager and field editor, handed round in CardSelectorServices.
 */
#include "round/mechanics/CardSelection.h"

#include <algorithm>
#include <cmath>

#include "game/cards/CardActionTypes.h"
#include "game/mechanics/CurtainsMechanic.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "round/mechanics/MechanicsManager.h"

namespace Tillbrook::Game {

// ---- the base ---------------------------------------------------------------------------------

bool CardSelectorBase::IsFree(const CardPtr& card) {
  return BaseCard::IsPresent(card) && card->Model() && card->Model()->Unlocked();
}

bool CardSelectorBase::HasNoFeatureLock(const CardPtr& card) {
  return BaseCard::IsPresent(card) && card->Model() && card->Model()->features.lockedByFeatures.empty();
}

// A missing card reads as REGULAR_CARD, so the type alone proves nothing: the selectors ask IsFree
// before they trust this answer.
CARD_TYPE CardSelectorBase::TypeOf(const CardPtr& card) {
  return card && card->Model() ? card->Model()->cardType : CARD_TYPE::REGULAR_CARD;
}

// Gathers the suitable cards before it picks, since a random pick needs their number. On failure
// `card` is null, whatever the caller passed in.
bool CardSelectorBase::TryFindSuitableCard(CardPtr& card) const {
  card = nullptr;
  if (!services_.cardStorage) return false;
  CardList suitable;
  for (const auto& c : services_.cardStorage->GetCards(TypesOfCardPlaces::FIELD))
    if (IsCardSuitable(c)) suitable.push_back(c);
  if (suitable.empty()) return false;
  if (PicksRandomly() && suitable.size() > 1) {
    const int32_t n = static_cast<int32_t>(suitable.size());
    const int32_t i = services_.random ? services_.random->Range(0, n) : Platform::Random::Range(0, n);
    // The clamp keeps the index inside the list whatever the source returns: with three candidates
    // a draw of 3 becomes 2.
    card = suitable[static_cast<size_t>(std::clamp(i, 0, n - 1))];
  } else {
    card = suitable.front();
  }
  return true;
}

// Replacing a kind keeps its place in the order: after NONE, BASKET and NONE again, NONE still
// comes first, with the new selector.
void CardSelectorSet::Set(Mechanics kind, std::shared_ptr<CardSelectorBase> selector) {
  for (auto& [k, s] : entries_)
    if (k == kind) {
      s = std::move(selector);
      return;
    }
  entries_.emplace_back(kind, std::move(selector));
}

CardSelectorBase* CardSelectorSet::Get(Mechanics kind) const {
  for (const auto& [k, s] : entries_)
    if (k == kind) return s.get();
  return nullptr;
}

// ---- door and lock queries ------------------------------------------------------------------------

std::shared_ptr<DoorPatternModel> CurrentDoorPattern(const DoorMechanicsModel& door) {
  for (const auto& d : door.Doors)
    if (d && !d->Unlocked) return d;
  return nullptr;
}

// Compares the lock's condition text with the names of the card's colour, suit and rank. The first
// match in area and lock order wins; a card without a value matches nothing, and an open area is
// passed over whole.
std::shared_ptr<LockModel> GetLockForCard(const LockMechanicsModel& lock, const CardPtr& card) {
  if (!card || !card->Model() || !card->Model()->cardValue) return nullptr;
  const auto& value = *card->Model()->cardValue;
  for (const auto& area : lock.lockedAreas) {
    if (!area || area->Unlocked) continue;
    for (const auto& l : area->locks) {
      if (!l || l->Unlocked) continue;
      const std::string& c = l->UnlockCondition;
      if (c == ColorName(value.color) || c == SuitName(value.suit) || c == RankName(value.rank)) return l;
    }
  }
  return nullptr;
}

namespace {

// Asks about the current door only. A key of a later door does not count yet, so the regular
// selector may still take that card.
bool HoldsDoorKey(const std::shared_ptr<DoorMechanicsModel>& door, const CardPtr& card) {
  if (!door || !card || !card->Model()) return false;
  const auto pattern = CurrentDoorPattern(*door);
  if (!pattern) return false;
  const auto& ids = pattern->KeyCardsIds;
  return std::find(ids.begin(), ids.end(), card->Model()->id) != ids.end();
}

// Follows the model without a check, so callers must first have made sure of the card and its
// model.
const Features& FeaturesOf(const CardPtr& card) { return card->Model()->features; }

// ---- the selectors ------------------------------------------------------------------------------

class CardSelectorRegular : public CardSelectorBase {
 public:
  CardSelectorRegular(CardSelectorServices s, std::shared_ptr<DoorMechanicsModel> door)
      : CardSelectorBase(std::move(s)), door_(std::move(door)) {}
  Mechanics MechanicType() const override { return Mechanics::NONE; }
  bool IsCardSuitable(const CardPtr& card) const override {
    if (!IsFree(card)) return false;
    const CARD_TYPE t = TypeOf(card);
    if (t != CARD_TYPE::REGULAR_CARD && t != CARD_TYPE::ONLY_SUIT_CARD && t != CARD_TYPE::BOMB_CARD) return false;
    // A card in use by another mechanic, such as one with a curtain, is left to that mechanic's
    // own selector.
    if (!HasNoFeatureLock(card) || FeaturesOf(card).UsedByFeature.MechanicsType != Mechanics::NONE) return false;
    return !HoldsDoorKey(door_, card);
  }

 protected:
  bool PicksRandomly() const override { return true; }

 private:
  std::shared_ptr<DoorMechanicsModel> door_;
};

// Free cards of one type without a feature lock.
class CardSelectorOfType : public CardSelectorBase {
 public:
  CardSelectorOfType(CardSelectorServices s, Mechanics kind, CARD_TYPE type, bool needsNoLock)
      : CardSelectorBase(std::move(s)), kind_(kind), type_(type), needsNoLock_(needsNoLock) {}
  Mechanics MechanicType() const override { return kind_; }
  bool IsCardSuitable(const CardPtr& card) const override {
    // With needsNoLock_ false the feature locks are not asked about separately; the magnet,
    // only-suit and keylock selectors work that way.
    return IsFree(card) && TypeOf(card) == type_ && (!needsNoLock_ || HasNoFeatureLock(card));
  }

 private:
  Mechanics kind_;
  CARD_TYPE type_;
  bool needsNoLock_;
};

// Takes regular cards that carry BASKET in UsedByFeature but not in LockedByFeature: a card the
// basket still locks has to wait.
class CardSelectorBasket : public CardSelectorBase {
 public:
  using CardSelectorBase::CardSelectorBase;
  Mechanics MechanicType() const override { return Mechanics::BASKET; }
  bool IsCardSuitable(const CardPtr& card) const override {
    return IsFree(card) && TypeOf(card) == CARD_TYPE::REGULAR_CARD &&
           FeaturesOf(card).LockedByFeature.MechanicsType != Mechanics::BASKET &&
           FeaturesOf(card).UsedByFeature.MechanicsType == Mechanics::BASKET;
  }
};

class CardSelectorBomb : public CardSelectorOfType {
 public:
  explicit CardSelectorBomb(CardSelectorServices s)
      : CardSelectorOfType(std::move(s), Mechanics::BOMB_CARD, CARD_TYPE::BOMB_CARD, true) {}
  void PrepareCardForDrop(const CardPtr& card) override {
    if (auto* bomb = dynamic_cast<BombCard*>(card.get())) bomb->HideDecor();
  }
};

class CardSelectorMultirank : public CardSelectorOfType {
 public:
  explicit CardSelectorMultirank(CardSelectorServices s)
      : CardSelectorOfType(std::move(s), Mechanics::MULTIRANK_CARD, CARD_TYPE::MULTIRANK_CARD, true) {}
  bool IsCardSuitable(const CardPtr& card) const override {
    return CardSelectorOfType::IsCardSuitable(card) && FeaturesOf(card).UsedByFeature.MechanicsType == Mechanics::NONE;
  }
};

// Takes a net card that its net still locks, and lets the card leave by the default behaviour. The
// net goes by a separate action whose type comes from RemoveNetAction, so a derived selector
// changes just that type.
class CardSelectorNetFullRemove : public CardSelectorBase {
 public:
  using CardSelectorBase::CardSelectorBase;
  Mechanics MechanicType() const override { return Mechanics::NET_CARD; }
  virtual const char* RemoveNetAction() const { return MechanicActionTypes::REMOVE_NET_BY_FIREWORK; }
  bool IsCardSuitable(const CardPtr& card) const override {
    if (!IsFree(card) || TypeOf(card) != CARD_TYPE::NET_CARD) return false;
    return FeaturesOf(card).IsLockedBy(Mechanics::NET_CARD);
  }
  void PrepareCardForDrop(const CardPtr& card) override {
    if (services_.actionManager)
      services_.actionManager->AddAction(std::make_shared<CardAction>(card, RemoveNetAction(), Priority::MINOR), true);
  }
};

// Takes off the net and leaves the card: an empty behaviour has no action type, so nothing moves
// the card away.
class CardSelectorNetOnlyRemoveNet : public CardSelectorNetFullRemove {
 public:
  using CardSelectorNetFullRemove::CardSelectorNetFullRemove;
  const char* RemoveNetAction() const override { return MechanicActionTypes::REMOVE_NET; }
  RemovingBehaviour GetRemovingBehaviour() const override { return RemovingBehaviour::Empty(); }
};

// Finds a card that can open a closed lock. When Init found no lock model, the condition is not
// asked and any free card without a feature lock passes.
class CardSelectorLock : public CardSelectorBase {
 public:
  CardSelectorLock(CardSelectorServices s, std::shared_ptr<LockMechanicsModel> lock)
      : CardSelectorBase(std::move(s)), lock_(std::move(lock)) {}
  Mechanics MechanicType() const override { return Mechanics::LOCK; }
  bool IsCardSuitable(const CardPtr& card) const override {
    if (!HasNoFeatureLock(card) || !IsFree(card)) return false;
    return !lock_ || GetLockForCard(*lock_, card) != nullptr;
  }

 private:
  std::shared_ptr<LockMechanicsModel> lock_;
};

class CardSelectorDoor : public CardSelectorBase {
 public:
  CardSelectorDoor(CardSelectorServices s, std::shared_ptr<DoorMechanicsModel> door)
      : CardSelectorBase(std::move(s)), door_(std::move(door)) {
    // Makes the remover wait until the door's animation is complete. The set is a member because
    // OverridenActionTypesTriggers hands out its address, which must outlive the call.
    triggers_.isTouchUnlocked = true;
    triggers_.ActionCompleteTriggers = {MechanicActionTypes::DOOR_ANIMATION};
  }
  Mechanics MechanicType() const override { return Mechanics::DOOR; }
  const ActionTriggersSet* OverridenActionTypesTriggers() const override { return &triggers_; }
  bool IsCardSuitable(const CardPtr& card) const override {
    return HasNoFeatureLock(card) && IsFree(card) && HoldsDoorKey(door_, card);
  }

 private:
  std::shared_ptr<DoorMechanicsModel> door_;
  ActionTriggersSet triggers_;
};

class CardSelectorMagnet : public CardSelectorOfType {
 public:
  explicit CardSelectorMagnet(CardSelectorServices s)
      : CardSelectorOfType(std::move(s), Mechanics::MAGNET_CARD, CARD_TYPE::MAGNET_CARD, false) {
    triggers_.ActionTriggers = {MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE};
  }
  const ActionTriggersSet* OverridenActionTypesTriggers() const override { return &triggers_; }

 private:
  ActionTriggersSet triggers_;
};

class CardSelectorCurtains : public CardSelectorBase {
 public:
  CardSelectorCurtains(CardSelectorServices s, Mechanics kind) : CardSelectorBase(std::move(s)), kind_(kind) {}
  Mechanics MechanicType() const override { return kind_; }
  bool IsCardSuitable(const CardPtr& card) const override {
    // IsFree is left out on purpose of the kind: a closed curtain is itself a feature lock on the
    // card it hangs over.
    return BaseCard::IsPresent(card) && card->Model() && FeaturesOf(card).UsedByFeature.MechanicsType == kind_;
  }
  // The queued action does the work: on REMOVE_CURTAIN the curtain rules erase the curtain and
  // clear the card's UsedByFeature, and the card then no longer suits this selector.
  void PrepareCardForDrop(const CardPtr& card) override {
    if (services_.actionManager)
      services_.actionManager->AddAction(
          std::make_shared<CardAction>(card, MechanicActionTypes::REMOVE_CURTAIN, Priority::MINOR));
  }
  RemovingBehaviour GetRemovingBehaviour() const override { return RemovingBehaviour::Empty(); }

 private:
  Mechanics kind_;
};

class CardSelectorOnlySuit : public CardSelectorOfType {
 public:
  explicit CardSelectorOnlySuit(CardSelectorServices s)
      : CardSelectorOfType(std::move(s), Mechanics::ONLYSUIT_CARD, CARD_TYPE::ONLY_SUIT_CARD, false) {}

 protected:
  bool PicksRandomly() const override { return true; }
};

// Takes a keylock card together with its partner, the keylock card whose keyOfKeylock flag is the
// opposite. The chosen card leaves by OPEN_KEYLOCK to CLOUD; PrepareCardForDrop sees to the
// partner, which must still be on the field then.
class CardSelectorKeylock : public CardSelectorOfType {
 public:
  explicit CardSelectorKeylock(CardSelectorServices s)
      : CardSelectorOfType(std::move(s), Mechanics::KEYLOCK_CARD, CARD_TYPE::KEYLOCK_CARD, false) {
    triggers_.ActionCompleteTriggers = {MechanicActionTypes::OPEN_KEYLOCK};
  }
  const ActionTriggersSet* OverridenActionTypesTriggers() const override { return &triggers_; }
  RemovingBehaviour GetRemovingBehaviour() const override {
    return {MechanicActionTypes::OPEN_KEYLOCK, TypesOfCardPlaces::CLOUD};
  }
  void PrepareCardForDrop(const CardPtr& card) override {
    if (!card || !card->Model() || !services_.cardStorage) return;
    const bool key = FeaturesOf(card).keyOfKeylock;
    auto isPartner = [key](const CardPtr& c) {
      return BaseCard::IsPresent(c) && c->Model() && c->Model()->cardType == CARD_TYPE::KEYLOCK_CARD &&
             c->Model()->features.keyOfKeylock != key;
    };
    // `partner` below refers into this list, so it has to be a copy: PopCard takes the card out of
    // the storage while it holds that reference.
    const CardList field = services_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD);
    // A covered partner is dealt with first and ends the method, so the second loop runs only when
    // no partner is covered.
    for (const auto& c : field) {
      if (!isPartner(c) || IsFree(c)) continue;
      // A covered partner cannot leave with it: it becomes an ordinary card.
      if (services_.field) services_.field->ReplaceCard(c, CARD_TYPE::REGULAR_CARD);
      return;
    }
    for (const auto& partner : field) {
      if (!isPartner(partner)) continue;
      // The Firework reason marks this as no regular step; the curtain rules, for one, do not
      // count an action that carries it.
      CardActionData data{DropCardReason::Firework, TypesOfCardPlaces::CLOUD};
      auto action = std::make_shared<CardAction>(partner, std::any(data), MechanicActionTypes::OPEN_KEYLOCK, Priority::MINOR);
      std::vector<BaseAction::ActionPtr> bonus;
      if (services_.field) {
        // The partner's `locks` ids lead to the cards it was covering; they are opened under the
        // partner's own action, before it is queued.
        const CardList freed =
            services_.field->GetUnlockedCardsByIds(partner->Model()->locks, partner->Model()->id, Mechanics::NONE);
        const CardList opened = services_.field->OpenCards(freed, action);
        services_.field->OpenBonusCard(bonus, opened, nullptr);
      }
      if (services_.actionManager && !bonus.empty()) services_.actionManager->AddActions(bonus);
      services_.cardStorage->PopCard(partner, TypesOfCardPlaces::CLOUD);
      if (services_.actionManager) services_.actionManager->AddAction(action);
      return;
    }
  }

 private:
  ActionTriggersSet triggers_;
};

}  // namespace

// ---- the manager --------------------------------------------------------------------------------

CardSelectionManager::CardSelectionManager(std::shared_ptr<MechanicsManager> mechanicsManager, CardSelectorServices services)
    : mechanicsManager_(std::move(mechanicsManager)), services_(std::move(services)) {
  additional_[CardSelectorType::Fireworks].Set(Mechanics::NET_CARD, std::make_shared<CardSelectorNetFullRemove>(services_));
  additional_[CardSelectorType::BoosterTornado].Set(Mechanics::NET_CARD,
                                                    std::make_shared<CardSelectorNetOnlyRemoveNet>(services_));
}

// The mechanics models must exist by now, since the selectors keep the pointers they get here and
// do not look again. An absent mechanic, or a model of another class, gives a null pointer.
void CardSelectionManager::Init() {
  std::shared_ptr<DoorMechanicsModel> door;
  std::shared_ptr<LockMechanicsModel> lock;
  if (mechanicsManager_) {
    door = std::dynamic_pointer_cast<DoorMechanicsModel>(mechanicsManager_->GetMechanicsModel(Mechanics::DOOR));
    lock = std::dynamic_pointer_cast<LockMechanicsModel>(mechanicsManager_->GetMechanicsModel(Mechanics::LOCK));
  }
  const auto& s = services_;
  base_ = CardSelectorSet();
  base_.Set(Mechanics::NONE, std::make_shared<CardSelectorRegular>(s, door));
  base_.Set(Mechanics::BASKET, std::make_shared<CardSelectorBasket>(s));
  base_.Set(Mechanics::BEE, std::make_shared<CardSelectorOfType>(s, Mechanics::BEE, CARD_TYPE::BEE_CARD, true));
  base_.Set(Mechanics::BOMB_CARD, std::make_shared<CardSelectorBomb>(s));
  base_.Set(Mechanics::MULTIRANK_CARD, std::make_shared<CardSelectorMultirank>(s));
  base_.Set(Mechanics::NET_CARD, std::make_shared<CardSelectorNetFullRemove>(s));
  base_.Set(Mechanics::LOCK, std::make_shared<CardSelectorLock>(s, lock));
  base_.Set(Mechanics::DOOR, std::make_shared<CardSelectorDoor>(s, door));
  base_.Set(Mechanics::MAGNET_CARD, std::make_shared<CardSelectorMagnet>(s));
  base_.Set(Mechanics::CURTAINS, std::make_shared<CardSelectorCurtains>(s, Mechanics::CURTAINS));
  base_.Set(Mechanics::CURTAINS_RANDOM, std::make_shared<CardSelectorCurtains>(s, Mechanics::CURTAINS_RANDOM));
  base_.Set(Mechanics::ONLYSUIT_CARD, std::make_shared<CardSelectorOnlySuit>(s));
  base_.Set(Mechanics::KEYLOCK_CARD, std::make_shared<CardSelectorKeylock>(s));
}

// Works on a copy, so base_ stays as it is, though both share the selector objects. For the
// tornado, NET_CARD keeps its sixth place in the order but gets the selector that leaves the card
// on the field.
CardSelectorSet CardSelectionManager::GetCardSelectors(CardSelectorType type) const {
  CardSelectorSet out = base_;
  if (const auto it = additional_.find(type); it != additional_.end())
    for (const auto& [kind, selector] : it->second.Entries()) out.Set(kind, selector);
  return out;
}

// ---- orderings ------------------------------------------------------------------------------------

bool SorterLocks::operator()(const LockModel& a, const LockModel& b) const {
  auto d = [this](const LockModel& l) {
    const float dx = l.position.x - point.x, dy = l.position.y - point.y;
    // Squared distance sorts like the real one and needs no root: from (0, 0) a lock at (3, 4)
    // gives 25 and comes before one at (0, 6) with 36.
    return dx * dx + dy * dy;
  };
  return d(a) < d(b);
}

// Nearest to the point first, with z ignored. Both cards must be non-null, since their positions
// are read without a check.
bool SorterKeylockCards::operator()(const CardPtr& a, const CardPtr& b) const {
  auto d = [this](const CardPtr& c) {
    const Platform::Vector3 p = c->WorldPosition();
    const float dx = p.x - point.x, dy = p.y - point.y;
    return dx * dx + dy * dy;
  };
  const float da = d(a), db = d(b);
  // Equal distances fall back to the model's y, smaller first: of two cards at 25, y 2 comes
  // before y 5.
  if (da != db) return da < db;
  const float ya = a->Model() ? a->Model()->y : 0, yb = b->Model() ? b->Model()->y : 0;
  return ya < yb;
}

// Cards under more others come first: three entries in lockedBy sort before one. A null card or
// model counts as 0.
bool SorterLowerLayer::operator()(const CardPtr& a, const CardPtr& b) const {
  const size_t na = a && a->Model() ? a->Model()->lockedBy.size() : 0;
  const size_t nb = b && b->Model() ? b->Model()->lockedBy.size() : 0;
  return na > nb;
}

}  // namespace Tillbrook::Game
