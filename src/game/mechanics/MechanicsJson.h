/*
 * Describes, for each mechanic record, which JSON key belongs to which field. Each Record
 * specialization has a Visit that hands the visitor one key and field pair after another, so the
 * visitor decides what happens to them and the list is written once. R is deduced, so the same
 * list accepts a const or a mutable record. The visitor meets the fields in the order written
 * here.
 */
#pragma once
// Field lists of the mechanic records that level files carry. Internal: include in sources only.
#include "game/mechanics/Features.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/RecordJson.h"

namespace Tillbrook::Game::RecordJson {

// The key strings are the data format and the C++ names are not: a field can be renamed freely,
// but a changed key no longer matches existing data.
template <>
struct Record<FeatureInfo> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("MechanicsType", r.MechanicsType);
    v("Id", r.Id);
    v("hasNotNeighborActionOverride", r.hasNotNeighborActionOverride);
  }
};

template <>
struct Record<Features> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("hasAdditionalCards", r.hasAdditionalCards);
    v("hasExtraLock", r.hasExtraLock);
    v("ClosedByFeature", r.ClosedByFeature);
    v("LockedByFeature", r.LockedByFeature);
    v("UsedByFeature", r.UsedByFeature);
    v("closedByFeatureState", r.closedByFeatureState);
    v("lockedByFeatures", r.lockedByFeatures);
    v("moveUpCardValue", r.moveUpCardValue);
    v("moveDownCardValue", r.moveDownCardValue);
    v("magent", r.magent);
    v("keyOfKeylock", r.keyOfKeylock);
    v("tournamentType", r.tournamentType);
  }
};

// The key "unlockCondition" goes with the field UnlockCondition here, while LockedAreaModel uses
// the same key with a lower-case field.
template <>
struct Record<LockModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("x", r.x);
    v("y", r.y);
    v("rotation", r.rotation);
    v("unlockCondition", r.UnlockCondition);
  }
};

template <>
struct Record<LockedAreaModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("Id", r.Id);
    v("x", r.x);
    v("y", r.y);
    v("scaleX", r.scaleX);
    v("scaleY", r.scaleY);
    v("rotation", r.rotation);
    v("unlockCondition", r.unlockCondition);
    // A list of nested records: its elements are LockModel entries with their own field list
    // above.
    v("locks", r.locks);
  }
};

template <>
struct Record<DoorPatternModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("Id", r.Id);
    v("lastDoor", r.lastDoor);
    v("targetCountOfKey", r.targetCountOfKey);
    v("possibleKeyHolders", r.possibleKeyHolders);
    v("KeyCardsIds", r.KeyCardsIds);
    v("cardsIdsRawString", r.cardsIdsRawString);
  }
};

// Letter case differs between records: this one has "cardId", CurtainModel has "CardId". Under
// exact key matching the two are different keys, so copy them as they stand.
template <>
struct Record<BasketModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("cardId", r.cardId);
    v("size", r.size);
    v("x", r.x);
    v("y", r.y);
    v("rotation", r.rotation);
  }
};

template <>
struct Record<ValueRange> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("Min", r.Min);
    v("Max", r.Max);
  }
};

template <>
struct Record<CurtainModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("CardId", r.CardId);
    v("ChangeValueByOpening", r.ChangeValueByOpening);
    v("MaxTurnsActiveState", r.MaxTurnsActiveState);
    v("MaxTurnsDeactiveState", r.MaxTurnsDeactiveState);
    v("IsActiveByDefault", r.IsActiveByDefault);
    v("OpenCounter", r.OpenCounter);
    v("CloseCounter", r.CloseCounter);
  }
};

}  // namespace Tillbrook::Game::RecordJson
