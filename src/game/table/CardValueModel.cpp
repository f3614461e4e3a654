/*
 * Tells which half of a suit-and-rank value is still missing, through the rule object the value
 * points to, so a suit-only card gets different answers to the same questions.
 */
#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {

// An entirely empty value needs neither half: both questions answer false until one half is set.
bool CardValueRule::NeededToAddRank(const CardValueModel& v) const {
  return v.rank == CARD_RANK::NONE && v.suit != CARD_SUIT::NONE;
}
bool CardValueRule::NeededToAddSuit(const CardValueModel& v) const {
  return v.rank != CARD_RANK::NONE && v.suit == CARD_SUIT::NONE;
}
bool CardValueRule::HasValues(const CardValueModel& v) const { return v.rank != CARD_RANK::NONE && v.suit != CARD_SUIT::NONE; }
const CardValueRule* CardValueRule::Ordinary() { return &kOrdinaryCardValueRule; }

bool OnlySuiteCardValueRule::NeededToAddRank(const CardValueModel&) const { return false; }
bool OnlySuiteCardValueRule::NeededToAddSuit(const CardValueModel& v) const { return v.suit == CARD_SUIT::NONE; }
bool OnlySuiteCardValueRule::HasValues(const CardValueModel& v) const { return v.suit != CARD_SUIT::NONE; }
const OnlySuiteCardValueRule* OnlySuiteCardValueRule::Instance() {
  static const OnlySuiteCardValueRule rule;
  return &rule;
}

void CardValueModel::SetAccordingColor() {
  const auto s = static_cast<int32_t>(suit);
  if (s >= 1 && s <= 4) color = ColorOfSuit(suit);
}

// Cloning a suit-only value gives one whose HasValues() is false, as its rank is NONE under the
// ordinary rule.
std::shared_ptr<CardValueModel> CardValueModel::Clone() const { return std::make_shared<CardValueModel>(suit, rank); }

}  // namespace Tillbrook::Game
