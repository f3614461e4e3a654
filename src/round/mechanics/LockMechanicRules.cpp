/*
 * Matches cards dropped from the field against the locks in lockedAreas and keeps each area's open
 * state in step with its locks. Conditions and card values are compared as text, so both sides
 * must take their names from the same ColorName, SuitName and RankName functions. Init has to
 * settle every area's kind, conditions and lock positions before the first drop is matched.
 * ProcessAction then marks the opened lock with the dropped card's id, which CheckUndoTrigger uses
 * to find that lock again, and finally lets TrySetOpenedCardsValues adjust the cards the drop has
 * uncovered.
 */
#include "round/mechanics/LockMechanicRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/cards/CardEnums.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueModel.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kLockMechanicRulesArea = "LockMechanic:";
constexpr const char* kColor = "color";
constexpr const char* kSuit = "suit";
constexpr const char* kRank = "rank";

// Distance in the x-y plane from the card's default position; z plays no part. A card at (0, 0)
// and a lock at (3, 4) are 5 apart.
float DistanceTo(const CardModel& card, Platform::Vector2 point) {
  const Platform::Vector3 p = card.GetDefaultPosition();
  return std::hypot(p.x - point.x, p.y - point.y);
}

// Also requires a model, so callers may dereference Model() once this has passed.
bool Present(const CardPtr& card) { return BaseCard::IsPresent(card) && card->Model(); }

// A card no covering card or feature holds back.
bool IsFree(const CardModel& m) { return m.Unlocked(); }

// Range leaves out its upper bound, as the index draw in SetUpArea shows, so suits are drawn from
// 1 to 4 and ranks from 1 to 13. Another kind yields an empty name.
std::string DrawValueName(const std::string& kind) {
  if (kind == kColor) return std::string(ColorName(Platform::Random::Range(0, 2) == 0 ? CARD_COLOR::RED : CARD_COLOR::BLACK));
  if (kind == kSuit) return std::string(SuitName(static_cast<CARD_SUIT>(Platform::Random::Range(1, 5))));
  if (kind == kRank) return std::string(RankName(static_cast<CARD_RANK>(Platform::Random::Range(1, 14))));
  return {};
}

}  // namespace

std::string LockMechanicRules::ValueNameFor(const CardModel& card, const std::string& areaCondition) {
  const CardValueModel none;
  const CardValueModel& v = card.cardValue ? *card.cardValue : none;
  if (areaCondition == kColor) return std::string(ColorName(v.color));
  if (areaCondition == kSuit) return std::string(SuitName(v.suit));
  if (areaCondition == kRank) return std::string(RankName(v.rank));
  return {};
}

std::shared_ptr<LockModel> LockMechanicRules::GetLockForCard(LockedAreaModel& area, const CardModel& card) {
  std::stable_sort(area.locks.begin(), area.locks.end(), [&card](const auto& a, const auto& b) {
    // A real lock sorts before a null one and two nulls count as equal, which keeps the ordering
    // strict and avoids dereferencing a null.
    if (!a || !b) return static_cast<bool>(a);
    return DistanceTo(card, a->position) < DistanceTo(card, b->position);
  });
  const std::string name = ValueNameFor(card, area.unlockCondition);
  // An unknown kind gives an empty name for the card and for a drawn lock alike; without this
  // return the two would match.
  if (name.empty()) return nullptr;
  // The locks are now in order of distance, so the first closed match is also the nearest.
  for (const auto& lock : area.locks)
    if (lock && !lock->Unlocked && lock->UnlockCondition == name) return lock;
  return nullptr;
}

// The area's kind must be settled before its locks, since a "NONE" lock draws its name from that
// kind: "random" may become "suit", and the lock then a suit such as "HEARTS". A second call keeps
// the earlier draws, because neither placeholder is left.
void LockMechanicRules::SetUpArea(LockedAreaModel& area) {
  if (area.unlockCondition == "random") {
    static const char* const kinds[] = {kColor, kSuit, kRank};
    area.unlockCondition = kinds[Platform::Random::Range(0, 3)];
  }
  for (const auto& lock : area.locks) {
    if (!lock) continue;
    if (lock->UnlockCondition == "NONE") lock->UnlockCondition = DrawValueName(area.unlockCondition);
    // DistanceTo measures to this position, so it must be filled in before GetLockForCard sorts
    // the locks.
    lock->position = Platform::Vector2(lock->x, lock->y);
  }
  // all_of is true for an empty list, hence the separate test: an area without locks counts as
  // closed. Null entries do not hold an area closed.
  area.Unlocked =
      !area.locks.empty() && std::all_of(area.locks.begin(), area.locks.end(), [](const auto& l) { return !l || l->Unlocked; });
}

int32_t LockMechanicRules::ClosedLocks() const {
  int32_t closed = 0;
  for (const auto& area : lockedAreas)
    if (area)
      for (const auto& lock : area->locks)
        if (lock && !lock->Unlocked) ++closed;
  return closed;
}

void LockMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  if (context_.cardStorage)
    for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD))
      if (Present(card) && card->Model()->features.LockedByFeature.MechanicsType == Mechanics::LOCK)
        card->Model()->features.Lock(Mechanics::LOCK);
  for (const auto& area : lockedAreas) {
    if (!area) continue;
    // Set up before the event is sent, so that the event reports the drawn kind and not "random".
    SetUpArea(*area);
    LinkMechanicItem(area->Id);
    MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(area->Id), area->unlockCondition, false);
  }
}

// Recomputes the area from its locks and calls ChangeState only when the result differs. It serves
// both directions: with locks open, open, closed nothing happens, opening the third reports true,
// and an undo that closes one reports false.
void LockMechanicRules::SetAreaUnlocked(LockedAreaModel& area) {
  const bool now =
      !area.locks.empty() && std::all_of(area.locks.begin(), area.locks.end(), [](const auto& l) { return !l || l->Unlocked; });
  if (now == area.Unlocked) return;
  area.Unlocked = now;
  ChangeState(now, area.Id);
}

void LockMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base) return;
  if (base->type != CardActionTypes::DROP_CARD_FROM_FIELD && base->type != CardActionTypes::DROP_BONUS_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action || ActionHasSameFeatureInfo(*action)) return;
  const CardPtr card = action->GetFirstCard();
  if (!Present(card)) return;
  const CardModel& model = *card->Model();

  struct Candidate {
    std::shared_ptr<LockModel> lock;
    std::shared_ptr<LockedAreaModel> area;
  };
  std::vector<Candidate> found;
  // Each area offers at most one lock, so the size of `found` is the number of areas the card
  // matches.
  for (const auto& area : lockedAreas)
    if (area)
      if (auto lock = GetLockForCard(*area, model)) found.push_back({lock, area});

  if (!found.empty()) {
    // Picks the nearest across areas: with matches at 4 in one area and 2.5 in another, only the
    // second lock opens. Equal distances keep the order of lockedAreas.
    std::stable_sort(found.begin(), found.end(), [&model](const Candidate& a, const Candidate& b) {
      return DistanceTo(model, a.lock->position) < DistanceTo(model, b.lock->position);
    });
    Candidate& nearest = found.front();
    LockedAreaModel& area = *nearest.area;
    // The area refuses once open; the lock re-checks the card against its condition.
    if (!area.Unlocked && !nearest.lock->Unlocked && ValueNameFor(model, area.unlockCondition) == nearest.lock->UnlockCondition) {
      nearest.lock->Unlocked = true;
      // This id is the only link from the lock back to the drop, and undo searches for it.
      nearest.lock->UnlockedByCardId = model.id;
      auto info = std::make_shared<FeatureActionInfo>();
      info->Position = nearest.lock->position;
      info->MechanicsType = Mechanics::LOCK;
      info->MechanicsItemId = area.Id;
      // Attached to the drop itself, giving it the position of the lock it opened; undo clears it
      // again.
      action->featureActionInfo = info;
      // Must follow the change to the lock, because the area's state is computed from its locks.
      SetAreaUnlocked(area);
      // The area was closed a moment ago, so this holds only for the drop that opened its last
      // lock.
      if (area.Unlocked) {
        if (context_.actionManager)
          context_.actionManager->AddAction(
              std::make_shared<CardAction>(card, MechanicActionTypes::LOCK_REMOVED, Priority::MINOR), true);
        MechanicEvents::SendCompleted(kAnalyticsName, GetMechanicItemId(area.Id));
      }
    }
  }

  // Runs whether or not a lock opened, and after the opening, so the count of closed locks is
  // current.
  TrySetOpenedCardsValues(*action);

  // The player is stuck when no card is free to play and the drop matched locks it could not all open.
  if (context_.unlockedCardManager && context_.unlockedCardManager->GetAvailableOpenedCard().empty() &&
      static_cast<int32_t>(found.size()) - 1 >= 1) {
    // Reached only when at least two areas matched, as one drop opens at most one lock. The size
    // is made signed before the subtraction: with no match it gives -1, where an unsigned 0 - 1
    // would wrap round and pass the test.
    const int32_t loop = context_.gameSessionModel ? context_.gameSessionModel->localLevelId : 0;
    const int32_t hand = context_.cardStorage ? context_.cardStorage->CountCards(TypesOfCardPlaces::DECK) : 0;
    MechanicEvents::SendBlocked(MechanicUtils::GetValueName(Mechanics::LOCK), loop, hand);
  }
}

// Gives cards this drop has just opened the values that the remaining locks ask for. It acts only
// when the covered cards are no more numerous than the closed locks, and only for locks that no
// free card already matches.
void LockMechanicRules::TrySetOpenedCardsValues(CardAction& action) {
  if (!context_.cardStorage) return;
  // Also true when there are no areas at all, so that case ends here too.
  if (std::all_of(lockedAreas.begin(), lockedAreas.end(), [](const auto& a) { return !a || a->Unlocked; })) return;

  const CardList field = context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD);
  CardList covered, free;
  for (const auto& card : field) {
    if (!Present(card)) continue;
    const CardModel& m = *card->Model();
    // A card still held by a feature counts neither as covered nor as free.
    if (!m.features.lockedByFeatures.empty()) continue;
    if (IsFree(m)) {
      free.push_back(card);
      continue;
    }
    // A card under a keylock card opens with the keylock, not through a lock's value.
    bool underKeylock = false;
    for (int32_t coverId : m.lockedBy) {
      CardPtr cover = context_.cardStorage->GetCardByCardID(coverId);
      if (cover && cover->Model() && cover->Model()->cardType == CARD_TYPE::KEYLOCK_CARD) underKeylock = true;
    }
    if (!underKeylock) covered.push_back(card);
  }
  // With 3 closed locks and 5 covered cards there is still room, so nothing is changed; with 3
  // covered cards the work goes on.
  if (ClosedLocks() < static_cast<int32_t>(covered.size())) return;

  // Locks that a free card could open as it stands. Duplicates do no harm, since the list is only
  // searched. Each GetLockForCard call also re-sorts its area, so `needed` below lists an area's
  // locks by distance to the last free card, if there is one.
  std::vector<std::shared_ptr<LockModel>> returned;
  for (const auto& card : free)
    for (const auto& area : lockedAreas)
      if (area)
        if (auto lock = GetLockForCard(*area, *card->Model())) returned.push_back(lock);
  std::vector<std::shared_ptr<LockModel>> needed;
  for (const auto& area : lockedAreas)
    if (area)
      for (const auto& lock : area->locks)
        if (lock && !lock->Unlocked && std::find(returned.begin(), returned.end(), lock) == returned.end())
          needed.push_back(lock);
  // Example: 3 closed locks, 2 of them matched by free cards, leave 1 needed; with 2 cards still
  // covered that is too few, and the values stay.
  if (needed.empty() || needed.size() < covered.size()) return;

  const size_t count = needed.size();
  // Counts free cards by their current value, so a card rewritten earlier in the loop below counts
  // with its new value if it is in `free`.
  auto freeWith = [&free](auto&& has) {
    size_t n = 0;
    for (const auto& c : free)
      if (c->Model()->cardValue && has(*c->Model()->cardValue)) ++n;
    return n;
  };
  for (const auto& sub : action.GetSubActionsByType(CardActionTypes::OPEN_CARDS)) {
    auto* opened = dynamic_cast<CardAction*>(sub.get());
    if (!opened || !opened->cards()) continue;
    // Starts again at the first needed lock for each OPEN_CARDS sub-action.
    size_t i = 0;
    for (const auto& card : *opened->cards()) {
      if (i >= needed.size()) break;
      // The index moves on even if the card is then skipped, so card k of the sub-action is always
      // paired with needed lock k.
      const std::string& condition = needed[i++]->UnlockCondition;
      if (!Present(card)) continue;
      CardModel& m = *card->Model();
      // A copy, because SetCardValue replaces the value and the log line still needs the old one.
      const CardValueModel old = m.cardValue ? *m.cardValue : CardValueModel();
      CARD_RANK rank;
      CARD_SUIT suit;
      CARD_COLOR color;
      // The condition's own text decides which part changes. For "SEVEN", a four of hearts becomes
      // a seven of hearts: the suit is kept.
      if (TryParseRank(condition, rank) && rank != CARD_RANK::NONE) {
        // Enough free cards already carry this rank: with 2 locks needed and 2 free sevens, the
        // card keeps its value. Suit and colour use the same limit.
        if (freeWith([rank](const CardValueModel& v) { return v.rank == rank; }) >= count) continue;
        card->SetCardValue(std::make_shared<CardValueModel>(old.suit, rank));
        Platform::Log::Info(kLockMechanicRulesArea,
                            "RANK " + std::string(RankName(old.rank)) + " => " + std::string(RankName(rank)));
      } else if (TryParseSuit(condition, suit) && suit != CARD_SUIT::NONE) {
        if (freeWith([suit](const CardValueModel& v) { return v.suit == suit; }) >= count) continue;
        card->SetCardValue(std::make_shared<CardValueModel>(suit, old.rank));
        Platform::Log::Info(kLockMechanicRulesArea,
                            "SUIT " + std::string(SuitName(old.suit)) + " => " + std::string(SuitName(suit)));
      } else if (TryParseColor(condition, color) && color != CARD_COLOR::NONE) {
        if (freeWith([color](const CardValueModel& v) { return v.color == color; }) >= count) continue;
        // A colour cannot be set by itself, so one of its two suits is drawn and the rank is kept.
        const bool first = Platform::Random::Range(0, 2) == 0;
        const CARD_SUIT drawn = color == CARD_COLOR::BLACK ? (first ? CARD_SUIT::CLUBS : CARD_SUIT::SPADES)
                                                           : (first ? CARD_SUIT::DIAMONDS : CARD_SUIT::HEARTS);
        card->SetCardValue(std::make_shared<CardValueModel>(drawn, old.rank));
        Platform::Log::Info(kLockMechanicRulesArea,
                            "COLOR " + std::string(ColorName(old.color)) + " => " + std::string(ColorName(color)));
      } else {
        // The condition names no rank, suit or colour, so the value stays and only the view is
        // refreshed.
        card->UpdateView();
      }
    }
  }
}

void LockMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base) return;
  // A bonus card's drop opens locks as a field card's does, so its undo closes them the same way.
  if (base->type != CardActionTypes::DROP_CARD_FROM_FIELD && base->type != CardActionTypes::DROP_BONUS_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  const CardPtr card = action->GetFirstCard();
  if (!card || !card->Model()) return;
  const int32_t id = card->Model()->id;
  for (const auto& area : lockedAreas) {
    if (!area) continue;
    // Read before the lock is closed, to tell afterwards whether the area itself has changed.
    const bool before = area->Unlocked;
    bool reset = false;
    for (const auto& lock : area->locks) {
      if (lock && lock->UnlockedByCardId == id) {
        // -1 stands for "opened by no card", so a later undo of the same card does not match this
        // lock again.
        lock->UnlockedByCardId = -1;
        lock->Unlocked = false;
        reset = true;
        break;
      }
    }
    if (!reset) continue;
    SetAreaUnlocked(*area);
    // The drop is animated again as a plain drop once its lock is closed.
    action->featureActionInfo.reset();
    // Only an area that was fully open is reported again. With two locks, undoing the second
    // opening closes the area and sends the event; undoing the first while the other is still
    // closed sends nothing.
    if (area->Unlocked != before)
      MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(area->Id), area->unlockCondition, true);
  }
}

void LockMechanicRules::Destroy() {
  // Stops both handlers first; resetting the context then lets go of the round's objects before
  // the base class cleans up.
  bound_ = false;
  context_ = MechanicsRoundContext{};
  LockMechanicsModel::Destroy();
}

namespace {
// Registers the factory and the mechanic's class while statics are constructed; the constants are
// not used by name.
const MechanicRulesRegistration kLockMechanicRulesRules(Mechanics::LOCK, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<LockMechanicRules>();
});
const MechanicClasses::Registration kLockMechanicRulesRuns(Mechanics::LOCK);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(LockMechanicRules)
