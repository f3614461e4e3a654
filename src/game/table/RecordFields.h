#pragma once
// Taking every field of one card record into another record of the same card (a round's layout
// made again over a spent one, a table's copy), without the value, which each caller gives its
// own. The library's general copy of a list costs several times what copying the one or two ids
// of a card's list does, and a record holds seven of them; a record already holding lists of
// the same lengths (the same card) takes them element by element.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/table/CardModel.h"

namespace Tillbrook::Game {

// A list of another length than the copy's, kept out of line: a record's copy meets it only for
// the few lists a round changed, and the general copy's room for it in every record's copy made
// the compiler save more registers and set up more at each copy.
template <class T>
[[gnu::noinline]] void CopyOtherList(std::vector<T>& to, const std::vector<T>& from) {
  const size_t n = from.size();
  if (n != 0 && n <= 2 && n <= to.capacity()) {
    // A list of another length with room for the ids, as the covers a round took off are on a
    // table's copy: the general copy's calls cost several times these stores.
    const T* in = from.data();
    to.clear();
    to.push_back(in[0]);
    if (n > 1) to.push_back(in[1]);
    return;
  }
  to = from;
}

// Inlined on purpose: a call costs as much as the copy of the short list it makes.
template <class T>
[[gnu::always_inline]] inline void CopyShortList(std::vector<T>& to, const std::vector<T>& from) {
  if (from.empty()) {
    to.clear();  // a list the round filled (the covers taken off) and the layout has empty
    return;
  }
  const size_t n = from.size();
  if (n <= 2 && n == to.size()) {
    const T* in = from.data();
    T* out = to.data();
    out[0] = in[0];
    if (n > 1) out[1] = in[1];
    return;
  }
  CopyOtherList(to, from);
}

// Every field is listed below: a field added to the records is to be added there too. The
// records are checked against these lists of their fields' types, which lay out alike on any
// target.
namespace record_fields {
struct FeaturesFields {
  int32_t hasAdditionalCards;
  bool hasExtraLock;
  FeatureInfo closedBy, lockedBy, usedBy;
  bool closedByFeatureState;
  std::vector<Mechanics> lockedByFeatures;
  bool moveUp, moveDown, magnet, keyOfKeylock;
  std::optional<int32_t> tournamentType;
};
struct CardModelFields {
  int32_t id, prepareIndex, openIndex;
  std::vector<int32_t> extraLockedBy, extraLocks, lockedBy, locks;
  CARD_TYPE cardType;
  CardValuePtr cardValue;
  bool open;
  float x, y, rotation;
  int32_t layerId, patternId;
  float scale;
  int32_t coins;
  Features features;
  std::vector<int32_t> removedLocks, removedExtraLocks;
  Platform::Vector3 cachedPosition;
  bool hasCachedPosition;
};
}  // namespace record_fields
static_assert(sizeof(CardModel) == sizeof(record_fields::CardModelFields) &&
                  sizeof(Features) == sizeof(record_fields::FeaturesFields),
              "a card record's new field is to be copied in CopyRecordFields");

// Every public field but the value. The record's kept position stays its own: it is checked
// against x and y, bit for bit, at every ask, so it answers the same whatever it holds.
inline void CopyRecordFields(CardModel& record, const CardModel& source) {
  record.id = source.id;
  record.prepareIndex = source.prepareIndex;
  record.openIndex = source.openIndex;
  CopyShortList(record.extraLockedBy, source.extraLockedBy);
  CopyShortList(record.extraLocks, source.extraLocks);
  CopyShortList(record.lockedBy, source.lockedBy);
  CopyShortList(record.locks, source.locks);
  record.cardType = source.cardType;
  record.open = source.open;
  record.x = source.x;
  record.y = source.y;
  record.rotation = source.rotation;
  record.layerId = source.layerId;
  record.patternId = source.patternId;
  record.scale = source.scale;
  record.coins = source.coins;
  Features& to = record.features;
  const Features& from = source.features;
  to.hasAdditionalCards = from.hasAdditionalCards;
  to.hasExtraLock = from.hasExtraLock;
  to.ClosedByFeature = from.ClosedByFeature;
  to.LockedByFeature = from.LockedByFeature;
  to.UsedByFeature = from.UsedByFeature;
  to.closedByFeatureState = from.closedByFeatureState;
  CopyShortList(to.lockedByFeatures, from.lockedByFeatures);
  to.moveUpCardValue = from.moveUpCardValue;
  to.moveDownCardValue = from.moveDownCardValue;
  to.magent = from.magent;
  to.keyOfKeylock = from.keyOfKeylock;
  to.tournamentType = from.tournamentType;
  CopyShortList(record.removedLocks, source.removedLocks);
  CopyShortList(record.removedExtraLocks, source.removedExtraLocks);
}

}  // namespace Tillbrook::Game
