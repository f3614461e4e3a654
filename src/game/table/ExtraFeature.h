#pragma once
// The icon a card carries on top of its face or back: the coins that playing it collects, the item
// a running event put on it, or the apple of a basket that uses it. The card's record chooses it; the drop, undo and coin
// animations show and hide it; the view layer draws it and plays its appearing and disappearing clips.
#include <cstdint>
#include <optional>

#include "game/table/CardModel.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

enum class FeatureIconKind { None, Coins, Apple, EventItem };

class ExtraFeature {
 public:
  // Chooses the icon, first match wins: a card a basket uses shows the apple; a card with an event's
  // item shows the item; a card without coins hides its icon; a card with coins shows the coins. An icon once made stays
  // for the card's life (a later record changes only whether it shows).
  void SetCardModel(const CardModel& model);

  FeatureIconKind Icon() const { return icon_; }
  bool HasIcon() const { return icon_ != FeatureIconKind::None; }
  // Whether the icon is to be seen (its view plays the disappearing clip when this turns false).
  bool IconShown() const { return HasIcon() && shown_; }
  void Show();
  // Nothing without an icon; a second hide changes nothing.
  void Hide();

  // The answers of the icon kinds: coins go with the dropped card and do not come back on undo; an
  // event's item goes with the card and comes back with its undo; the apple stays with its basket.
  bool HideWhenCardWasDropped() const { return icon_ == FeatureIconKind::Coins || icon_ == FeatureIconKind::EventItem; }
  bool ShowUndo() const { return icon_ == FeatureIconKind::EventItem; }

  // Where the icon sits on its card (card-local): the upper-left corner of the card (the part a covering card leaves free).
  Platform::Vector3 DefaultPosition() const;
  // Where the drawn icon is on the table (the view reports it each frame); none without a view. The
  // coins collected from the card leave from here.
  std::optional<Platform::Vector3> IconWorldPosition() const { return iconWorld_; }
  void SetIconWorldPosition(std::optional<Platform::Vector3> world) { iconWorld_ = world; }

  // What an event's item shows beside its icon: how many the card holds, and the count left before
  // the item is lost (moves or seconds; none for an item that stays). The event's in-level part
  // sets them as it values and counts down its cards.
  void SetItemAmount(int32_t amount);
  void SetItemCounter(std::optional<int32_t> counter);
  int32_t ItemAmount() const { return itemAmount_; }
  std::optional<int32_t> ItemCounter() const { return itemCounter_; }

  // Raised count of changes, so a view redraws only when something changed.
  uint32_t Version() const { return version_; }

 private:
  void Make(FeatureIconKind kind);

  FeatureIconKind icon_ = FeatureIconKind::None;
  bool shown_ = false;
  uint32_t version_ = 0;
  std::optional<Platform::Vector3> iconWorld_;
  int32_t itemAmount_ = 0;
  std::optional<int32_t> itemCounter_;
};

// Inline: every card made asks it when it gets its record, and every value a deal gives.
inline void ExtraFeature::SetCardModel(const CardModel& model) {
  if (model.features.UsedByFeature.MechanicsType == Mechanics::BASKET) {
    Make(FeatureIconKind::Apple);
    return;
  }
  // An event's item is put on the card by the event's in-level part at the level's start.
  if (model.features.tournamentType.has_value() && *model.features.tournamentType != 0) {
    Make(FeatureIconKind::EventItem);
    return;
  }
  if (model.coins < 1) {
    Hide();
    return;
  }
  Make(FeatureIconKind::Coins);
}

inline void ExtraFeature::Make(FeatureIconKind kind) {
  if (HasIcon()) return;
  icon_ = kind;
  shown_ = true;
  ++version_;
}

inline void ExtraFeature::SetItemAmount(int32_t amount) {
  if (amount == itemAmount_) return;
  itemAmount_ = amount;
  ++version_;
}

inline void ExtraFeature::SetItemCounter(std::optional<int32_t> counter) {
  if (counter == itemCounter_) return;
  itemCounter_ = counter;
  ++version_;
}

inline void ExtraFeature::Hide() {
  if (!HasIcon() || !shown_) return;
  shown_ = false;
  ++version_;
}

}  // namespace Tillbrook::Game
