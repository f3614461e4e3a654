/*
 * Checks a level that has been read and returns one text for each rule it breaks; an empty list
 * means the level passes. The list sizes are checked first and end the run when one is too long.
 * Then an index from card id to list position and a sorted list of layer ids are built, and the
 * later checks use them to resolve the ids that layers, patterns, animations and mechanics name.
 * Faults collect in one shared list in the order of the checks, so a single run reports them
 * together. A record that one check finds empty or wrongly numbered is skipped by the others,
 * which keeps its fault from being repeated.
 */
#include "game/table/LevelValidator.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/CardsFactory.h"
#include "game/table/RoundScenes.h"

namespace Tillbrook::Game {
namespace {

std::string Str(int32_t v) { return std::to_string(v); }
std::string CardName(const CardModel& c) { return "card " + Str(c.id); }

// One run over one level. It keeps a reference to the level, which must outlive it, and Run moves
// the errors out, so an object serves a single run.
class Check {
 public:
  explicit Check(const LevelModel& level) : level_(level) {}

  std::vector<std::string> Run() {
    // A level beyond the bounds is refused on that alone: the checks below are linear in what the
    // level lists, but a level of a million cards should not be walked to be told it is too big.
    CheckBounds();
    if (!errors_.empty()) return std::move(errors_);
    // Must come before the other checks: Field, PositionOf and HasLayer answer from what it
    // builds, and on an empty index every card reference would be reported as missing.
    IndexCards();
    CheckLayers();
    CheckFieldCards();
    CheckDeck();
    CheckCovering();
    CheckPatterns();
    CheckAnimation();
    CheckPurposes();
    CheckPrices();
    CheckMechanics();
    CheckExits();
    return std::move(errors_);
  }

 private:
  void Error(std::string text) { errors_.push_back(std::move(text)); }

  // A list of exactly `bound` entries passes.
  void Bound(size_t count, size_t bound, const std::string& what) {
    if (count > bound)
      Error(what + " holds " + std::to_string(count) + " entries; a level may hold at most " + std::to_string(bound));
  }

  // Works in two stages, the level's own lists and then the lists inside their records. Empty
  // records are passed over here because IndexCards, CheckLayers, CheckPatterns and CheckMechanics
  // report them.
  void CheckBounds() {
    using B = LevelBounds;
    Bound(level_.cards.size(), B::kFieldCards, "the field");
    Bound(level_.layers.size(), B::kLayers, "the layer list");
    Bound(level_.deck.size(), B::kDeckCards, "the deck");
    Bound(level_.patterns.size(), B::kPatterns, "the pattern list");
    Bound(level_.mechanics.size(), B::kMechanics, "the mechanics list");
    Bound(level_.purposes.size(), B::kPurposes, "the purpose list");
    Bound(level_.animation.size(), B::kFieldCards, "the start animation");
    if (!errors_.empty()) return;  // the lists are not walked when they are too long themselves
    for (const auto& l : level_.layers)
      if (l) Bound(l->cardIds.size(), B::kFieldCards, "layer " + Str(l->id));
    for (const auto& p : level_.patterns)
      if (p) Bound(p->cardIds.size(), B::kFieldCards, "pattern " + Str(p->Id));
    for (const auto& c : level_.cards) {
      if (!c) continue;
      const std::string who = CardName(*c);
      Bound(c->lockedBy.size(), B::kCoverPerCard, who + "'s lockedBy");
      Bound(c->locks.size(), B::kCoverPerCard, who + "'s locks");
      Bound(c->extraLockedBy.size(), B::kCoverPerCard, who + "'s extraLockedBy");
      Bound(c->extraLocks.size(), B::kCoverPerCard, who + "'s extraLocks");
      Bound(c->features.lockedByFeatures.size(), B::kMechanics, who + "'s lockedByFeatures");
    }
    for (const auto& m : level_.mechanics) {
      if (!m) continue;
      // Ends in a space because the name of the list is appended to it.
      const std::string who = "the " + std::string(MechanicUtils::GetNameOfMechanic(m->MechanicsType())) + " mechanic's ";
      if (auto lock = std::dynamic_pointer_cast<LockMechanicsModel>(m)) {
        Bound(lock->lockedAreas.size(), B::kFieldCards, who + "lockedAreas");
        for (const auto& a : lock->lockedAreas)
          if (a) Bound(a->locks.size(), B::kFieldCards, "lock area " + Str(a->Id) + "'s locks");
      } else if (auto door = std::dynamic_pointer_cast<DoorMechanicsModel>(m)) {
        // Doors are bounded by the number of patterns because CheckDoors pairs them with patterns
        // one to one.
        Bound(door->Doors.size(), B::kPatterns, who + "Doors");
        for (const auto& d : door->Doors) {
          if (!d) continue;
          Bound(d->KeyCardsIds.size(), B::kFieldCards, "door " + Str(d->Id) + "'s KeyCardsIds");
          Bound(d->possibleKeyHolders.size(), B::kFieldCards, "door " + Str(d->Id) + "'s possibleKeyHolders");
        }
      } else if (auto basket = std::dynamic_pointer_cast<BasketMechanicsModel>(m)) {
        Bound(basket->baskets.size(), B::kFieldCards, who + "baskets");
        Bound(basket->CardsIds.size(), B::kFieldCards, who + "CardsIds");
      } else if (auto bomb = std::dynamic_pointer_cast<BombCardMechanicModel>(m)) {
        Bound(bomb->originCards.size(), B::kFieldCards, who + "originCards");
        Bound(bomb->originCounters.size(), B::kFieldCards, who + "originCounters");
      } else if (auto curtains = std::dynamic_pointer_cast<CurtainsMechanicsModel>(m)) {
        Bound(curtains->Models.size(), B::kFieldCards, who + "Models");
      }
    }
  }

  // Ids above the bound leave no room for the ids the round hands out after the highest one.
  void CheckIdRoom(int32_t id, const std::string& who) {
    if (id > LevelBounds::kHighestCardId)
      Error(who + ": id " + Str(id) + " is above " + Str(LevelBounds::kHighestCardId) +
            ", leaving no room for the ids of the cards a round adds");
  }

  // The position of a field card in the card list, or -1.
  int32_t PositionOf(int32_t id) const {
    // A non-empty dense_ tells which index is in use: IndexCards gives it at least one slot
    // whenever it picks the direct form. Zero, negative ids and ids past its end give -1, so
    // callers may pass any id from the file without testing it first.
    if (!dense_.empty()) return (id > 0 && static_cast<size_t>(id) < dense_.size()) ? dense_[static_cast<size_t>(id)] : -1;
    const auto it = field_.find(id);
    return it == field_.end() ? -1 : it->second;
  }
  // The result is null only for an id that is not indexed, since IndexCards enters no empty
  // record. The pointer refers into the level and owns nothing.
  const CardModel* Field(int32_t id) const {
    const int32_t p = PositionOf(id);
    return p < 0 ? nullptr : level_.cards[static_cast<size_t>(p)].get();
  }
  // The pattern the field plays the card in (negative read as 0).
  static int32_t PatternOf(const CardModel& c) { return c.patternId < 0 ? 0 : c.patternId; }

  // Chooses the form of the index, then enters each card by its id. With 10 cards the limit is 8 *
  // 10 + 256 = 336: a highest id of 336 gets a direct array of 337 slots, while 337 goes to the
  // hash map. This keeps one huge id from forcing a huge array.
  void IndexCards() {
    int32_t maxId = 0;
    for (const auto& c : level_.cards)
      if (c) maxId = std::max(maxId, c->id);
    // Ids are small in practice: index them directly, else by hash.
    const bool dense = maxId <= 8 * static_cast<int32_t>(level_.cards.size()) + 256;
    // One slot more than the highest id, so that this id is itself an index. Slot 0 stays at -1,
    // as field ids start at 1.
    if (dense) dense_.assign(static_cast<size_t>(maxId) + 1, -1);
    for (size_t i = 0; i < level_.cards.size(); ++i) {
      const auto& c = level_.cards[i];
      if (!c) {
        Error("cards[" + std::to_string(i) + "] is empty");
        continue;
      }
      // Must precede the writes below, which use the id as an array index.
      if (c->id <= 0) {
        Error("cards[" + std::to_string(i) + "] has id " + Str(c->id) + "; field cards are numbered from 1");
        continue;
      }
      CheckIdRoom(c->id, "cards[" + std::to_string(i) + "]");
      // The first card with an id keeps it. A later one is reported and left out of the index, so
      // Field goes on answering with the first, and checks that compare PositionOf with a card's
      // own place can tell the two apart.
      if (PositionOf(c->id) >= 0) {
        Error("card id " + Str(c->id) + " is used by more than one card");
        continue;
      }
      if (dense)
        dense_[static_cast<size_t>(c->id)] = static_cast<int32_t>(i);
      else
        field_.emplace(c->id, static_cast<int32_t>(i));
    }
    for (const auto& l : level_.layers)
      if (l) layerIds_.push_back(l->id);
    // HasLayer searches by halves and needs this order. A repeated id does no harm here;
    // CheckLayers reports it.
    std::sort(layerIds_.begin(), layerIds_.end());
  }
  bool HasLayer(int32_t id) const { return std::binary_search(layerIds_.begin(), layerIds_.end(), id); }

  void CheckLayers() {
    std::set<int32_t> seen;
    for (size_t i = 0; i < level_.layers.size(); ++i) {
      const auto& l = level_.layers[i];
      if (!l) {
        Error("layers[" + std::to_string(i) + "] is empty");
        continue;
      }
      if (l->id < 1) Error("layer " + Str(l->id) + ": layer ids start at 1 (its cards could never be touched)");
      if (!seen.insert(l->id).second) Error("layer id " + Str(l->id) + " is used twice");
      for (int32_t id : l->cardIds)
        if (!Field(id)) Error("layer " + Str(l->id) + " lists card " + Str(id) + ", which is not a field card");
    }
    // A level with neither cards nor layers is not reported here, as CheckPatterns already refuses
    // a level without field cards.
    if (!level_.cards.empty() && level_.layers.empty()) Error("the level has field cards but no layers");
  }

  // Asked once per type: the answer makes a card object.
  bool HasCardClass(CARD_TYPE type) {
    // The type is used as an array index, so it must be a valid card type; CheckCommon tests that
    // before it asks.
    int8_t& known = cardClass_[static_cast<size_t>(type)];
    if (known == 0) known = CardTypeClasses::Make(type) ? 1 : -1;
    return known > 0;
  }

  // The level file stores enumerations as plain integers, so suit, rank and colour are each tested
  // by number. All three are looked at even when one is wrong.
  void CheckValue(const CardModel& c, const std::string& who) {
    if (!c.cardValue) {
      Error(who + " has no value record");
      return;
    }
    const auto& v = *c.cardValue;
    if (!IsValidSuit(static_cast<int32_t>(v.suit)))
      Error(who + ": suit " + Str(static_cast<int32_t>(v.suit)) + " does not exist");
    if (!IsValidRank(static_cast<int32_t>(v.rank)))
      Error(who + ": rank " + Str(static_cast<int32_t>(v.rank)) + " does not exist");
    if (!IsValidColor(static_cast<int32_t>(v.color)))
      Error(who + ": colour " + Str(static_cast<int32_t>(v.color)) + " does not exist");
  }

  void CheckFeatures(const CardModel& c, const std::string& who) {
    const Features& f = c.features;
    if (f.hasAdditionalCards < 0) Error(who + ": hasAdditionalCards is negative");
    for (const FeatureInfo* info : {&f.ClosedByFeature, &f.LockedByFeature, &f.UsedByFeature})
      if (!IsKnownMechanics(static_cast<int32_t>(info->MechanicsType)))
        Error(who + ": feature names mechanic kind " + Str(static_cast<int32_t>(info->MechanicsType)) + ", which does not exist");
    // Stricter than the single infos above: each entry of this list has to name an actual
    // mechanic, so NONE is refused too.
    for (Mechanics m : f.lockedByFeatures)
      if (!IsKnownMechanics(static_cast<int32_t>(m)) || m == Mechanics::NONE)
        Error(who + ": lockedByFeatures names mechanic kind " + Str(static_cast<int32_t>(m)) + ", which does not exist");
  }

  // The rules that field cards and deck cards share; `who` names the card by id for the field and
  // by place for the deck.
  void CheckCommon(const CardModel& c, const std::string& who) {
    // The order of the two tests matters, because HasCardClass indexes its table by the type.
    if (!IsValidCardType(static_cast<int32_t>(c.cardType)))
      Error(who + ": card type " + Str(static_cast<int32_t>(c.cardType)) + " does not exist");
    else if (!HasCardClass(c.cardType))
      Error(who + ": card type " + Str(static_cast<int32_t>(c.cardType)) + " has no card class in this build");
    CheckValue(c, who);
    CheckFeatures(c, who);
    if (c.coins < 0) Error(who + ": coins are negative");
    // Written as a negated test rather than as a comparison with `<=`, so a NaN would be refused
    // as well.
    if (!(c.scale > 0)) Error(who + ": scale must be above 0");
  }

  void CheckFieldCards() {
    for (const auto& c : level_.cards) {
      // These cards were reported by IndexCards and have no usable id to name them by.
      if (!c || c->id <= 0) continue;
      const std::string who = CardName(*c);
      CheckCommon(*c, who);
      if (!HasLayer(c->layerId)) Error(who + ": layer " + Str(c->layerId) + " does not exist");
    }
  }

  // Needs the field index, since a deck card may not share an id with a field card. Deck cards are
  // named by their place because their id may be 0, which stands for a card without one.
  void CheckDeck() {
    if (level_.deck.empty()) Error("the deck is empty");
    bool withId = false, withoutId = false;
    for (size_t i = 0; i < level_.deck.size(); ++i) {
      const auto& c = level_.deck[i];
      const std::string who = "deck[" + std::to_string(i) + "]";
      if (!c) {
        Error(who + " is empty");
        continue;
      }
      CheckCommon(*c, who);
      if (c->id < 0) Error(who + ": id " + Str(c->id) + " is negative");
      CheckIdRoom(c->id, who);
      if (c->id == 0) {
        withoutId = true;
      } else {
        withId = true;
        // Covers both kinds of clash with one fault: an id held by a field card, or one an earlier
        // deck card has put into deckIds_. The insertion is only reached when no field card has
        // the id.
        if (PositionOf(c->id) >= 0 || !deckIds_.insert(c->id).second)
          Error("card id " + Str(c->id) + " is used by more than one card");
      }
      if (!c->lockedBy.empty() || !c->locks.empty() || !c->extraLockedBy.empty() || !c->extraLocks.empty())
        Error(who + ": a deck card neither covers nor is covered by cards");
    }
    // Cards without an id are numbered on after the highest id seen so far, which can hand a
    // deck card the id of a card created later.
    if (withId && withoutId) Error("the deck mixes cards with and without ids");
  }

  // Compares every pair, which is acceptable because CheckBounds has limited the covering lists it
  // is used on.
  static bool HasDuplicates(const std::vector<int32_t>& ids) {
    for (size_t i = 0; i < ids.size(); ++i)
      for (size_t j = i + 1; j < ids.size(); ++j)
        if (ids[i] == ids[j]) return true;
    return false;
  }
  static bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

  // One direction of a covering relation: every id of `list` names a field card of the same
  // pattern whose `mirror` list names this card.
  void CheckRelation(const CardModel& c, const std::vector<int32_t>& list, const char* listName,
                     std::vector<int32_t> CardModel::*mirror, const char* mirrorName, bool selfAllowed) {
    // CheckCovering calls this for each of the four lists, so every pair is looked at from both
    // sides. If card 5's lockedBy names 7, card 7's locks must name 5. When only 5 names 7, the
    // fault is raised once, from the side of 5, as 7 has no entry to follow.
    const std::string who = CardName(c);
    if (HasDuplicates(list)) Error(who + ": " + listName + " names a card twice");
    for (int32_t id : list) {
      // An allowed self entry also skips the mirror test, so the card need not name itself in its
      // `locks`.
      if (id == c.id) {
        if (!selfAllowed) Error(who + ": " + listName + " names the card itself");
        continue;
      }
      const CardModel* other = Field(id);
      if (!other) {
        Error(who + ": " + listName + " names card " + Str(id) + ", which is not a field card");
        continue;
      }
      if (!Contains(other->*mirror, c.id))
        Error(who + ": " + listName + " names card " + Str(id) + ", but card " + Str(id) + "'s " + mirrorName +
              " does not name card " + Str(c.id));
      // Compared through PatternOf, so patterns -1 and 0 count as the same one.
      if (PatternOf(*other) != PatternOf(c)) Error(who + ": " + listName + " names card " + Str(id) + " of another pattern");
    }
  }

  void CheckCovering() {
    for (const auto& c : level_.cards) {
      if (!c || c->id <= 0) continue;
      // Only these cards may name themselves, and only in lockedBy; the other three lists refuse
      // it below.
      const bool selfLock = c->features.hasExtraLock || c->cardType == CARD_TYPE::NET_CARD;
      CheckRelation(*c, c->lockedBy, "lockedBy", &CardModel::locks, "locks", selfLock);
      CheckRelation(*c, c->locks, "locks", &CardModel::lockedBy, "lockedBy", false);
      CheckRelation(*c, c->extraLockedBy, "extraLockedBy", &CardModel::extraLocks, "extraLocks", false);
      CheckRelation(*c, c->extraLocks, "extraLocks", &CardModel::extraLockedBy, "extraLockedBy", false);
    }
    CheckCycles();
  }

  // A card waits for every card in its lockedBy and extraLockedBy; a cycle of waits never opens.
  void CheckCycles() {
    // White is not visited yet, Grey is on the current path, Black is finished with all its waits
    // followed. Meeting a Grey card therefore closes a circle, while a Black one needs no second
    // walk.
    enum Mark : uint8_t { White, Grey, Black };
    std::vector<uint8_t> mark(level_.cards.size(), White);
    // Keyed by the set of cards in a circle, so the same circle met again is not reported twice,
    // for instance when one card names another in both lockedBy and extraLockedBy.
    std::set<std::set<int32_t>> reported;
    struct Frame {
      int32_t position;
      size_t next;
    };
    // Gives the k-th wait of a card, treating lockedBy and extraLockedBy as one list. With
    // lockedBy {4, 5} and extraLockedBy {9}, k = 0 and 1 give 4 and 5, k = 2 gives 9, and k = 3
    // returns false. The position must belong to a card that exists, which holds for every
    // position pushed below.
    auto edge = [this](int32_t position, size_t k, int32_t& to) {
      const CardModel& c = *level_.cards[static_cast<size_t>(position)];
      const size_t n1 = c.lockedBy.size();
      if (k < n1) {
        to = c.lockedBy[k];
        return true;
      }
      if (k - n1 < c.extraLockedBy.size()) {
        to = c.extraLockedBy[k - n1];
        return true;
      }
      return false;
    };
    // An explicit stack in place of recursion, so a long chain of covering cards does not deepen
    // the call stack. Each card is pushed at most once and each wait followed once.
    std::vector<Frame> stack;
    for (size_t start = 0; start < level_.cards.size(); ++start) {
      const auto& card = level_.cards[start];
      // Skips cards that the index does not hold at this very place: those with an id below 1 and
      // later cards with a repeated id.
      if (!card || mark[start] != White || PositionOf(card->id) != static_cast<int32_t>(start)) continue;
      stack.assign(1, Frame{static_cast<int32_t>(start), 0});
      mark[start] = Grey;
      while (!stack.empty()) {
        Frame& f = stack.back();
        int32_t toId = 0;
        // `next` moves on before the wait is followed, so when the walk comes back to this card it
        // continues with the following one. The reference `f` must not be used after the push
        // further down, which may move the stack's storage.
        if (!edge(f.position, f.next++, toId)) {
          mark[static_cast<size_t>(f.position)] = Black;
          stack.pop_back();
          continue;
        }
        const int32_t to = PositionOf(toId);
        if (to < 0 || to == f.position) continue;  // dangling ids and self locks are reported elsewhere
        if (mark[static_cast<size_t>(to)] == Grey) {
          // The circle is the part of the stack from `to` upward. With cards 1, 2, 3 on the stack
          // and 3 waiting for 2, the text is "2 -> 3 -> 2" and card 1 is left out, as it only
          // leads into the circle.
          std::set<int32_t> cycle;
          std::string path;
          bool on = false;
          for (const Frame& s : stack) {
            if (s.position == to) on = true;
            if (on) {
              const int32_t id = level_.cards[static_cast<size_t>(s.position)]->id;
              cycle.insert(id);
              path += Str(id) + " -> ";
            }
          }
          if (reported.insert(cycle).second) Error("cards cover each other in a circle: " + path + Str(toId));
        } else if (mark[static_cast<size_t>(to)] == White) {
          // Marked when pushed, not when first looked at, so that a card on the stack is always
          // Grey.
          mark[static_cast<size_t>(to)] = Grey;
          stack.push_back({to, 0});
        }
      }
    }
  }

  void CheckPatterns() {
    const auto& patterns = level_.patterns;
    for (size_t i = 0; i < patterns.size(); ++i) {
      if (!patterns[i]) {
        Error("patterns[" + std::to_string(i) + "] is empty");
        continue;
      }
      // The place counted from 1 must equal the id: the second entry has to be pattern 2.
      if (patterns[i]->Id != static_cast<int32_t>(i) + 1)
        Error("pattern " + Str(patterns[i]->Id) + " is listed at place " + std::to_string(i + 1) +
              "; patterns are played 1, 2, 3 ... in list order");
      for (int32_t id : patterns[i]->cardIds)
        if (!Field(id)) Error("pattern " + Str(patterns[i]->Id) + " lists card " + Str(id) + ", which is not a field card");
    }
    const int32_t count = static_cast<int32_t>(patterns.size());
    for (const auto& c : level_.cards) {
      if (!c || c->id <= 0) continue;
      const int32_t p = PatternOf(*c);
      // Without a pattern list only pattern 0 is played, and negative numbers are read as 0.
      if (count == 0 && p != 0)
        Error(CardName(*c) + " belongs to pattern " + Str(p) + " but the level lists no patterns, so it is never placed");
      // Compares the pattern as played but prints the number in the file, so a card with patternId
      // -1 is reported as -1 and not as 0.
      if (count > 0 && (p < 1 || p > count))
        Error(CardName(*c) + " belongs to pattern " + Str(c->patternId) + ", which the level does not play");
    }
    if (count > 0) {
      for (int32_t p = 1; p <= count; ++p) {
        const bool any =
            std::any_of(level_.cards.begin(), level_.cards.end(), [p](const CardModelPtr& c) { return c && PatternOf(*c) == p; });
        if (!any) Error("pattern " + Str(p) + " has no cards");
      }
    }
    if (level_.cards.empty()) Error("the level has no field cards");
    // A single pattern has no later one to bring in, so it needs no door mechanic.
    if (count > 1) CheckDoors(count);
  }

  void CheckDoors(int32_t patternCount) {
    std::shared_ptr<DoorMechanicsModel> door;
    // With several door mechanics the last one is used; CheckMechanics reports the extra ones.
    for (const auto& m : level_.mechanics)
      if (auto d = std::dynamic_pointer_cast<DoorMechanicsModel>(m)) door = d;
    if (!door) {
      Error("the level lists " + Str(patternCount) +
            " patterns but has no door mechanic to bring the later ones in, so it could never be won");
      return;
    }
    const auto& doors = door->Doors;
    if (static_cast<int32_t>(doors.size()) != patternCount)
      Error("the door mechanic has " + std::to_string(doors.size()) + " doors for " + Str(patternCount) + " patterns");
    // A wrong number of doors does not end the check: the doors that do have a pattern are still
    // looked at, without running past either list.
    const size_t n = std::min(doors.size(), static_cast<size_t>(patternCount));
    for (size_t i = 0; i < n; ++i) {
      const auto& d = doors[i];
      if (!d) continue;
      // Doors belong to patterns by place and not by their Id: the first door leads out of pattern
      // 1 into pattern 2.
      const int32_t pattern = static_cast<int32_t>(i) + 1;
      const std::string who = "door " + Str(d->Id);
      // With three patterns only the first two doors are held to the rules below.
      if (i + 1 == static_cast<size_t>(patternCount)) continue;  // the last door opens nothing
      if (d->lastDoor) Error(who + " is marked as the last door but pattern " + Str(pattern + 1) + " follows it");
      if (d->targetCountOfKey < 1) Error(who + " needs no key, so its pattern would be left at once");
      // A set, so a card named in both lists counts once. KeyCardsIds {3, 4} and
      // possibleKeyHolders {4, 5} give three holders, and a door that needs 4 keys is then
      // refused.
      std::set<int32_t> holders(d->KeyCardsIds.begin(), d->KeyCardsIds.end());
      holders.insert(d->possibleKeyHolders.begin(), d->possibleKeyHolders.end());
      for (int32_t id : holders) {
        const CardModel* c = Field(id);
        // An id that is no field card is passed over here; CheckMechanics reports it.
        if (c && PatternOf(*c) != pattern) Error(who + ": key holder " + Str(id) + " is not a card of pattern " + Str(pattern));
      }
      if (static_cast<int32_t>(holders.size()) < d->targetCountOfKey)
        Error(who + " needs " + Str(d->targetCountOfKey) + " keys but only " + std::to_string(holders.size()) +
              " cards can hold one");
    }
  }

  // Checks both directions: each entry must name a field card, and each field card must have an
  // entry. Several entries for one card are accepted.
  void CheckAnimation() {
    std::vector<bool> covered(level_.cards.size(), false);
    for (const auto& a : level_.animation) {
      const int32_t p = PositionOf(a.cardId);
      if (p < 0)
        Error("a start-animation entry names card " + Str(a.cardId) + ", which is not a field card");
      else
        covered[static_cast<size_t>(p)] = true;
    }
    for (size_t i = 0; i < level_.cards.size(); ++i) {
      const auto& c = level_.cards[i];
      // The position test leaves out later cards with a repeated id. Entries resolve to the first
      // card of that id, so a later one could never be marked as covered.
      if (c && c->id > 0 && PositionOf(c->id) == static_cast<int32_t>(i) && !covered[i])
        Error(CardName(*c) + " has no start-animation entry");
    }
  }

  void CheckPurposes() {
    for (size_t i = 0; i < level_.purposes.size(); ++i) {
      const auto& p = level_.purposes[i];
      const std::string who = "purpose " + std::to_string(i + 1);
      if (!p) {
        Error(who + " is empty");
        continue;
      }
      if (p->steps < 1) Error(who + ": steps must be at least 1");
      const auto reward = static_cast<int32_t>(p->rewardType);
      // The limits are the last values of GameRewardTypes and, below, of DoubleMultiplierType.
      // They are plain numbers, so a new enumerator has to raise them here too.
      if (reward < 0 || reward > 3) Error(who + ": reward type " + Str(reward) + " does not exist");
      const auto mult = static_cast<int32_t>(p->multiplierType);
      if (mult < 0 || mult > 2) Error(who + ": multiplier type " + Str(mult) + " does not exist");
    }
  }

  // With `helper` set the price must also be one that can be charged. Other prices may stay at
  // zero, which their records hold by default.
  void CheckPrice(const ProgressivePrice& p, const std::string& who, bool helper) {
    if (p.startedPrice < 0 || p.maxPrice < 0 || p.additionalPrice < 0) Error(who + " has a negative amount");
    for (int32_t s : p.definedSteps)
      if (s < 0) {
        Error(who + " has a negative step");
        // One fault for the list is enough, however many of its steps are negative.
        break;
      }
    if (helper) {
      if (!p.IsValid()) Error(who + " has no price (a start of at least 1 or defined steps), so the helper cannot be bought");
      // Applies only where the price is made from its start, as defined steps can stand without
      // one. A start of 100 with maxPrice left at its default 0 is refused.
      if (p.definedSteps.empty() && p.startedPrice >= 1 && p.maxPrice < p.startedPrice)
        Error(who + ": maxPrice is below startedPrice");
    }
  }

  void CheckPrices() {
    if (!level_.prices) {
      Error("the level has no prices");
      // Everything below reads through this record, so the check cannot go on without it.
      return;
    }
    const Prices& p = *level_.prices;
    CheckPrice(p.wildCard, "prices.wildCard", true);
    CheckPrice(p.undo, "prices.undo", true);
    CheckPrice(p.addCards, "prices.addCards", true);
    CheckPrice(p.dropCard, "prices.dropCard", false);
    CheckPrice(p.unusedCards, "prices.unusedCards", false);
    if (p.priceOfLevel < 0) Error("prices.priceOfLevel is negative");
    if (p.amountCoinsInReward < 0) Error("prices.amountCoinsInReward is negative");
    if (p.roundTo < 0) Error("prices.roundTo is negative");
    if (p.minBonusAmount < 0) Error("prices.minBonusAmount is negative");
    if (!level_.balance) Error("the level has no balance record");
    if (!level_.starMeterModel) Error("the level has no star-meter record");
  }

  void CheckCardRefs(const std::vector<int32_t>& ids, const std::string& who) {
    for (int32_t id : ids)
      if (!Field(id)) Error(who + " names card " + Str(id) + ", which is not a field card");
  }

  void CheckLockConditions(const LockedAreaModel& area, const std::string& who) {
    const std::string& kind = area.unlockCondition;
    if (kind != "color" && kind != "suit" && kind != "rank" && kind != "random") {
      Error(who + ": unlock condition '" + kind + "' is not color, suit, rank or random");
      // Without a known kind there is nothing to measure the single locks against.
      return;
    }
    for (const auto& lock : area.locks) {
      if (!lock) continue;
      const std::string& c = lock->UnlockCondition;
      // NONE is accepted under every kind of area.
      if (c == "NONE") continue;
      CARD_RANK r;
      CARD_SUIT s;
      CARD_COLOR col;
      // The text must parse as the area's own kind and give something other than that kind's NONE.
      // For a "random" area none of the three cases applies, so any condition but NONE is refused.
      const bool fits = (kind == "rank" && TryParseRank(c, r) && r != CARD_RANK::NONE) ||
                        (kind == "suit" && TryParseSuit(c, s) && s != CARD_SUIT::NONE) ||
                        (kind == "color" && TryParseColor(c, col) && col != CARD_COLOR::NONE);
      if (!fits)
        Error(who + ": lock condition '" + c + "' can never open a " + kind + " area" +
              (kind == "random" ? " (its kind is drawn: leave the lock at NONE)" : ""));
    }
  }

  void CheckMechanics() {
    if (const std::string scene = RoundScenes::For(level_); !RoundScenes::IsBuilt(scene))
      Error("the level is played in the " + scene + " screen, which this build does not have");
    // Holds the kinds met so far; from the second record of a kind on, each one is reported.
    std::set<int32_t> kinds;
    for (size_t i = 0; i < level_.mechanics.size(); ++i) {
      const auto& m = level_.mechanics[i];
      const std::string who = "mechanics[" + std::to_string(i) + "]";
      if (!m) {
        Error(who + " is empty");
        continue;
      }
      const auto kind = static_cast<int32_t>(m->MechanicsType());
      if (!MechanicClasses::Has(m->MechanicsType()))
        Error(who + ": the " + std::string(MechanicUtils::GetNameOfMechanic(m->MechanicsType())) +
              " mechanic has no class in this build, so the level could not be played as designed");
      if (!kinds.insert(kind).second)
        Error(who + ": the level has a second " + std::string(MechanicUtils::GetNameOfMechanic(m->MechanicsType())) +
              " mechanic; a round runs one of each kind");
      // The branches go by the record's class and not by its kind number, so each can read the
      // fields of its own mechanic. Empty entries in their lists are passed over.
      if (auto lock = std::dynamic_pointer_cast<LockMechanicsModel>(m)) {
        std::set<int32_t> areaIds;
        for (const auto& area : lock->lockedAreas) {
          if (!area) continue;
          const std::string aw = "lock area " + Str(area->Id);
          if (!areaIds.insert(area->Id).second) Error(aw + " is listed twice");
          if (area->locks.empty()) Error(aw + " has no locks, so it never opens");
          CheckLockConditions(*area, aw);
        }
        // Runs after the areas are collected, because it looks up each held card's area in
        // areaIds.
        for (const auto& c : level_.cards) {
          if (!c || c->features.LockedByFeature.MechanicsType != Mechanics::LOCK) continue;
          if (!areaIds.count(c->features.LockedByFeature.Id))
            Error(CardName(*c) + " is held by lock area " + Str(c->features.LockedByFeature.Id) + ", which does not exist");
        }
      } else if (auto basket = std::dynamic_pointer_cast<BasketMechanicsModel>(m)) {
        for (const auto& b : basket->baskets) {
          if (!b) continue;
          if (!Field(b->cardId)) Error("basket " + Str(b->cardId) + " holds a card that is not a field card");
          if (b->size < 1) Error("basket " + Str(b->cardId) + " opens with no items");
        }
        CheckCardRefs(basket->CardsIds, "the basket mechanic's CardsIds");
        // The need is the sum of the basket sizes, with a negative size counted as 0 so that it
        // cannot offset another basket. Sizes 2 and 3 need 5 items, so CardsIds with 4 entries is
        // refused.
        if (static_cast<int32_t>(basket->CardsIds.size()) < [&] {
              int32_t total = 0;
              for (const auto& b : basket->baskets)
                if (b) total += std::max(0, b->size);
              return total;
            }())
          Error("the baskets need more items than cards carry one");
      } else if (auto door = std::dynamic_pointer_cast<DoorMechanicsModel>(m)) {
        // CheckDoors runs only for a level with several patterns; the card references of the doors
        // are checked here for every level.
        if (door->Doors.empty()) Error(who + ": the door mechanic has no doors");
        for (const auto& d : door->Doors) {
          if (!d) continue;
          CheckCardRefs(d->KeyCardsIds, "door " + Str(d->Id) + "'s KeyCardsIds");
          CheckCardRefs(d->possibleKeyHolders, "door " + Str(d->Id) + "'s possibleKeyHolders");
        }
      } else if (auto bomb = std::dynamic_pointer_cast<BombCardMechanicModel>(m)) {
        CheckCardRefs(bomb->originCards, "the bomb mechanic");
        // The two lists belong together, one counter for each bomb, so their lengths must agree.
        if (bomb->originCounters.size() != bomb->originCards.size())
          Error("the bomb mechanic lists " + std::to_string(bomb->originCards.size()) + " bombs but " +
                std::to_string(bomb->originCounters.size()) + " counters");
        for (int32_t counter : bomb->originCounters)
          if (counter < 1) {
            Error("a bomb counter must be at least 1");
            break;
          }
        // Ids that name no field card were reported by CheckCardRefs above and are skipped here.
        for (int32_t id : bomb->originCards)
          if (const CardModel* c = Field(id); c && c->cardType != CARD_TYPE::BOMB_CARD)
            Error("the bomb mechanic lists card " + Str(id) + ", which is no bomb card");
      } else if (auto bee = std::dynamic_pointer_cast<BeeMechanicsModel>(m)) {
        // A range of 2 to 5 passes; 5 to 2 and any negative lower end are refused.
        if (bee->PatienceRange.Min < 0 || bee->PatienceRange.Max < bee->PatienceRange.Min)
          Error("the bee's patience range [" + Str(bee->PatienceRange.Min) + ", " + Str(bee->PatienceRange.Max) +
                ") is not a range");
      } else if (auto curtains = std::dynamic_pointer_cast<CurtainsMechanicsModel>(m)) {
        for (const auto& c : curtains->Models)
          if (c && !Field(c->CardId)) Error("a curtain hangs over card " + Str(c->CardId) + ", which is not a field card");
      } else if (auto magnet = std::dynamic_pointer_cast<MagnetCardMechanicModel>(m)) {
        CheckCardRefs(magnet->originCards, "the magnet mechanic");
      } else if (auto keylock = std::dynamic_pointer_cast<KeylockCardMechanicsModel>(m)) {
        CheckCardRefs(keylock->originCards, "the keylock mechanic");
      } else if (auto multirank = std::dynamic_pointer_cast<MultirankCardMechanicModel>(m)) {
        CheckCardRefs(multirank->originCards, "the multirank mechanic");
      } else if (auto net = std::dynamic_pointer_cast<NetCardMechanicsModel>(m)) {
        CheckCardRefs(net->originCards, "the net mechanic");
      }
    }
    CheckKeylocks();
  }

  // A keylock lock leaves only with a key and a key only with a lock.
  void CheckKeylocks() {
    std::map<int32_t, std::pair<int, int>> perPattern;  // pattern -> (keys, locks)
    // Counts the cards themselves, whatever the keylock mechanic lists. Keys and locks are matched
    // within a pattern: two keys and one lock in pattern 1 are a fault even when pattern 2 has a
    // lock too many. A pattern without keylock cards gets no entry.
    for (const auto& c : level_.cards) {
      if (!c || c->cardType != CARD_TYPE::KEYLOCK_CARD) continue;
      auto& kl = perPattern[PatternOf(*c)];
      (c->features.keyOfKeylock ? kl.first : kl.second) += 1;
    }
    for (const auto& [pattern, kl] : perPattern)
      if (kl.first != kl.second)
        Error("pattern " + Str(pattern) + " has " + std::to_string(kl.first) + " keylock keys for " + std::to_string(kl.second) +
              " keylock locks");
  }

  // A player needs one way out of a stuck round. Hiding the end-round button alone is accepted,
  // since the menu remains. Hiding the menu button needs a deck of at least two cards, because the
  // end-round button is then the only exit.
  void CheckExits() {
    if (level_.hideMenuButton && level_.hideEndGameButton)
      Error("the level hides both the menu and the end-round button, so a stuck round could not be left");
    else if (level_.hideMenuButton && level_.deck.size() <= 1)
      Error("the level hides the menu button and its deck is too small for the end-round button");
  }

  const LevelModel& level_;
  // Faults in the order found; CheckBounds also uses its emptiness to decide whether to go on.
  std::vector<std::string> errors_;
  std::vector<int32_t> dense_;                  // id -> position, when ids are small
  std::unordered_map<int32_t, int32_t> field_;  // id -> position, otherwise
  // The non-zero ids of the deck cards seen so far, filled by CheckDeck.
  std::unordered_set<int32_t> deckIds_;
  std::vector<int32_t> layerIds_;                   // sorted
  std::array<int8_t, kCardTypeCount> cardClass_{};  // 0 not asked yet, 1 has a class, -1 has none
};

}  // namespace

// A new Check for each call, so no index or error carries over from one level to the next.
std::vector<std::string> LevelValidator::Validate(const LevelModel& level) { return Check(level).Run(); }

}  // namespace Tillbrook::Game
