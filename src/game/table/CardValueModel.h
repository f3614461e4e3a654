#pragma once
// A card's value (suit, rank, colour) and the rule that says when the value is complete.
// Values are shared records: a card keeps the very object the shoe handed out, so they travel as
// std::shared_ptr<CardValueModel> and the shoe removes them by identity.
#include <memory>

#include "game/cards/CardEnums.h"

namespace Tillbrook::Game {

class CardValueModel;

// The ordinary rule: a value needs both a rank and a suit.
class CardValueRule {
 public:
  virtual ~CardValueRule() = default;
  virtual bool NeededToAddRank(const CardValueModel& value) const;
  virtual bool NeededToAddSuit(const CardValueModel& value) const;
  virtual bool HasValues(const CardValueModel& value) const;

  static const CardValueRule* Ordinary();
};

// The only-suit card's rule: the value is complete once it has a suit; a rank is never added.
class OnlySuiteCardValueRule : public CardValueRule {
 public:
  bool NeededToAddRank(const CardValueModel& value) const override;
  bool NeededToAddSuit(const CardValueModel& value) const override;
  bool HasValues(const CardValueModel& value) const override;

  static const OnlySuiteCardValueRule* Instance();
};

class CardValueModel {
 public:
  // Built from suit and rank; the colour follows the suit (NONE for no suit).
  explicit CardValueModel(CARD_SUIT suit = CARD_SUIT::NONE, CARD_RANK rank = CARD_RANK::NONE);

  CARD_SUIT suit;
  CARD_RANK rank;
  CARD_COLOR color;
  // The rule judging this value; rules are stateless and live for the whole program.
  const CardValueRule* rule;

  bool NeededToAddRank() const { return rule->NeededToAddRank(*this); }
  bool NeededToAddSuit() const { return rule->NeededToAddSuit(*this); }
  bool HasValues() const;
  bool IsOnlySuitRule() const { return rule == OnlySuiteCardValueRule::Instance(); }

  // The colour from the suit again; a suit outside SPADES..CLUBS leaves the colour as it is.
  void SetAccordingColor();
  // A new value from suit and rank: colour from the suit, an ordinary rule.
  std::shared_ptr<CardValueModel> Clone() const;

  static CARD_COLOR ColorOfSuit(CARD_SUIT suit);
};

using CardValuePtr = std::shared_ptr<CardValueModel>;

// The ordinary rule's single instance; its answer is inlined where fitting is decided.
inline const CardValueRule kOrdinaryCardValueRule{};

// Inline: every copied card record and every dealt value is built through it.
inline CardValueModel::CardValueModel(CARD_SUIT suit_, CARD_RANK rank_)
    : suit(suit_), rank(rank_), color(ColorOfSuit(suit_)), rule(&kOrdinaryCardValueRule) {}

inline CARD_COLOR CardValueModel::ColorOfSuit(CARD_SUIT suit) {
  switch (suit) {
    case CARD_SUIT::SPADES:
    case CARD_SUIT::CLUBS: return CARD_COLOR::BLACK;
    case CARD_SUIT::HEARTS:
    case CARD_SUIT::DIAMONDS: return CARD_COLOR::RED;
    default: return CARD_COLOR::NONE;
  }
}

inline bool CardValueModel::HasValues() const {
  if (rule == &kOrdinaryCardValueRule) return rank != CARD_RANK::NONE && suit != CARD_SUIT::NONE;
  return rule->HasValues(*this);
}

}  // namespace Tillbrook::Game
