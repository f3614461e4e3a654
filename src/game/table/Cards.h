#pragma once
// The card classes, one per card type. Their drawing is added by the view layer; what they do to
// the record is here.
#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

// The ordinary card, base of the mechanic cards. Opening and closing turn the flip part at once.
class RegularCard : public BaseCard {
 public:
  static constexpr const char* SHOW_DECOR = "ShowDecor";
  static constexpr const char* HIDE_DECOR = "HideDecor";
  std::string_view ClassName() const override { return "RegularCard"; }
  void Open() override;
  void Close() override;
};

// A mechanic card with a decoration that plays "DefaultState" before it opens.
class BaseMechanicsCard : public RegularCard {
 public:
  void PrepareToOpen() override;
  void ShowDecor() { PlayDecorClip(SHOW_DECOR); }
  void HideDecor() { PlayDecorClip(HIDE_DECOR); }

 protected:
  virtual void PlayDecorClip(std::string_view) {}
};

class BeeCard : public BaseMechanicsCard {
 public:
  std::string_view ClassName() const override { return "BeeCard"; }
};

class BombCard : public BaseMechanicsCard {
 public:
  std::string_view ClassName() const override { return "BombCard"; }
};

class MagnetCard : public BaseMechanicsCard {
 public:
  std::string_view ClassName() const override { return "MagnetCard"; }
};

// Keys and locks: no rank or suit ever; a tap on an uncovered one is reported to the mechanic.
class KeylockCard : public BaseMechanicsCard {
 public:
  std::string_view ClassName() const override { return "KeylockCard"; }
  void DefineComponents() override;
  // Ignores the value: a keylock card keeps an empty one.
  void SetCardValue(CardValuePtr cardValue) override;
};

// Caught in a net as soon as it gets its value.
class NetCard : public BaseMechanicsCard {
 public:
  std::string_view ClassName() const override { return "NetCard"; }
  void SetCardValue(CardValuePtr cardValue) override;
  // The net lock: NET_CARD among the locking kinds and as the locking item.
  static void LockByNet(CardModel& model);
};

class MultirankCard : public RegularCard {
 public:
  std::string_view ClassName() const override { return "MultirankCard"; }
};

// A suit and no rank: the value is complete with its suit.
class OnlySuitCard : public RegularCard {
 public:
  std::string_view ClassName() const override { return "OnlySuitCard"; }
  void DefineComponents() override;
  void SetCardValue(CardValuePtr cardValue) override;
};

class PhantomCard : public RegularCard {
 public:
  std::string_view ClassName() const override { return "PhantomCard"; }
};

class BonusCard : public BaseCard {
 public:
  std::string_view ClassName() const override { return "BonusCard"; }
};

class RewardCard : public BaseCard {
 public:
  std::string_view ClassName() const override { return "RewardCard"; }
};

class WildCard : public BaseCard {
 public:
  std::string_view ClassName() const override { return "WildCard"; }
};

class TornadoCard : public BaseCard {
 public:
  std::string_view ClassName() const override { return "TornadoCard"; }
};

class DiceCard : public BaseCard {
 public:
  std::string_view ClassName() const override { return "DiceCard"; }
};

// The placeholder for a card that does not exist: an empty record, never unlocked, absent to
// every presence test. A new one is made for every answer, so a caller that changes it changes
// nothing shared.
class DummyBaseCard : public BaseCard {
 public:
  DummyBaseCard();
  std::string_view ClassName() const override { return "DummyBaseCard"; }
  bool IsPresent() const override { return false; }
  bool Unlocked() const override { return false; }
};

}  // namespace Tillbrook::Game
