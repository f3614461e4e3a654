#pragma once
// The card classes, one per card type. Their drawing is added by the view layer; what they do to
// the record is here. Each class writes its constructor out and gives every member its own
// initialiser, for the reason BaseCard's constructor gives.
#include <functional>
#include <string>

#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class RoutineManager;

// The ordinary card, base of the mechanic cards. Opening and closing turn the flip part at once.
class RegularCard : public BaseCard {
 public:
  RegularCard() {}
  static constexpr const char* SHOW_DECOR = "ShowDecor";
  static constexpr const char* HIDE_DECOR = "HideDecor";
  std::string_view ClassName() const override { return "RegularCard"; }
  void Open() override;
  void Close() override;
};

// A mechanic card with a decoration that plays "DefaultState" before it opens.
class BaseMechanicsCard : public RegularCard {
 public:
  BaseMechanicsCard() {}
  void PrepareToOpen() override;
  void ShowDecor() { PlayDecorClip(SHOW_DECOR); }
  void HideDecor() { PlayDecorClip(HIDE_DECOR); }

 protected:
  virtual void PlayDecorClip(std::string_view) {}
};

class BeeCard : public BaseMechanicsCard {
 public:
  BeeCard() {}
  std::string_view ClassName() const override { return "BeeCard"; }
};

// A bomb: the counter printed on it counts the player's moves down to its explosion.
class BombCard : public BaseMechanicsCard {
 public:
  BombCard() {}
  static constexpr const char* EXPLODE_BOMB_CARD = "ExplodeBombCard";
  static constexpr const char* CHANGE_BOMB_CARD_VALUE = "ChangeBombCardValue";
  std::string_view ClassName() const override { return "BombCard"; }
  void Open() override;
  // Shows the counter (and plays the change on the decoration).
  void ChangeValue(int32_t newValue);
  // The number the card shows; -1 before the mechanic has set it.
  int32_t ShownCounter() const { return shownCounter_; }
  // Plays the explosion; `callback` runs with the card once the decoration has stopped playing
  // (on a later frame, through `host`; at once without a host).
  void Explode(std::function<void(BombCard&)> callback, RoutineManager* host);
  bool Exploding() const { return exploding_; }
  void FinishExplosion();
  void CancelExplosion() { onAnimationComplete_ = nullptr; }
  void Destroy() override;

 private:
  int32_t shownCounter_ = -1;
  bool exploding_ = false;
  std::function<void(BombCard&)> onAnimationComplete_;
};

// Pulls the other free magnets after it; its decoration shows while it is in play.
class MagnetCard : public BaseMechanicsCard {
 public:
  MagnetCard() {}
  std::string_view ClassName() const override { return "MagnetCard"; }
  bool DecorShown() const { return decorShown_; }

 protected:
  void PlayDecorClip(std::string_view clip) override { decorShown_ = clip != HIDE_DECOR; }

 private:
  bool decorShown_ = true;
};

// Keys and locks: no rank or suit ever; a tap on an uncovered one is reported to the mechanic.
class KeylockCard : public BaseMechanicsCard {
 public:
  KeylockCard() {}
  std::string_view ClassName() const override { return "KeylockCard"; }
  void DefineComponents() override;
  // Ignores the value: a keylock card keeps an empty one.
  void SetCardValue(CardValuePtr cardValue) override;
};

// Caught in a net as soon as it gets its value.
class NetCard : public BaseMechanicsCard {
 public:
  NetCard() {}
  std::string_view ClassName() const override { return "NetCard"; }
  void SetCardValue(CardValuePtr cardValue) override;
  // The net lock: NET_CARD among the locking kinds and as the locking item.
  static void LockByNet(CardModel& model);
  // The lock comes with the value, the net (BaseCard::ShowNet) with its own step.
};

// Its rank steps with the player's moves; its decoration (the arrows) shows while it is in play.
// Its rank steps with the player's moves; the face shows each step with a flip of its rank. While
// flips run the face keeps the rank it showed before them and is redrawn once the last has ended;
// a card whose flips nobody plays (no view, instant rounds) shows its new rank at once.
class MultirankCard : public RegularCard {
 public:
  MultirankCard() {}
  struct Flip {
    CardValuePtr from;
    CardValuePtr to;
    bool undo = false;
  };

  std::string_view ClassName() const override { return "MultirankCard"; }
  void ShowDecor() { decorShown_ = true; }
  void HideDecor() { decorShown_ = false; }
  bool DecorShown() const { return decorShown_; }

  // Raised for each flip to play; the player reports its end with FlipEnded.
  Platform::Event<Flip> FlipStarted;
  // The rank is about to step: the face keeps what it shows now until the flips have played.
  void HoldFace();
  // Redraws the face for the card's value now (an undo shows its rank at once).
  void ReleaseFace() { heldFace_.reset(); }
  void StartFlip(Flip flip);
  void FlipEnded();
  // The value the face shows.
  CardValuePtr FaceValue() const;
  int32_t FlipsRunning() const { return flips_; }
  // Set by its first step of rank.
  bool IsChanged() const { return changed_; }
  void MarkChanged() { changed_ = true; }

 private:
  bool decorShown_ = true;
  bool changed_ = false;
  CardValuePtr heldFace_;
  int32_t flips_ = 0;
};

// A suit and no rank: the value is complete with its suit.
class OnlySuitCard : public RegularCard {
 public:
  OnlySuitCard() {}
  std::string_view ClassName() const override { return "OnlySuitCard"; }
  void DefineComponents() override;
  void SetCardValue(CardValuePtr cardValue) override;
};

class PhantomCard : public RegularCard {
 public:
  PhantomCard() {}
  std::string_view ClassName() const override { return "PhantomCard"; }
};

// Carries extra cards for the deck; its counter shows how many it still holds.
class BonusCard : public BaseCard {
 public:
  BonusCard() {}
  std::string_view ClassName() const override { return "BonusCard"; }
  // It has only its back to show (the bonus design with its number): it lies back up, open or not.
  void Open() override;
  void Close() override;
  // The counter shows the record's hasAdditionalCards.
  void UpdateView() override;
  // The counter shows `count` (a release counts down).
  void SetCardsCount(int32_t count);
  int32_t ShownCount() const { return shownCount_; }

 private:
  int32_t shownCount_ = 0;
};

// The prize under a field card: it shows the prize's text.
class RewardCard : public BaseCard {
 public:
  RewardCard() {}
  std::string_view ClassName() const override { return "RewardCard"; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  // The prize icon that rides on the card: the card's view puts it in its extra-view container,
  // at the card's centre, at its own size.
  void SetExtraView(Platform::Handle<Platform::SceneObject> view) { extraView_ = std::move(view); }
  const Platform::Handle<Platform::SceneObject>& ExtraView() const { return extraView_; }

 private:
  std::string text_;
  Platform::Handle<Platform::SceneObject> extraView_;
};

// The wild card and the booster cards turn like any card (face down in the deck, up when drawn).
class WildCard : public RegularCard {
 public:
  WildCard() {}
  std::string_view ClassName() const override { return "WildCard"; }
};

class TornadoCard : public RegularCard {
 public:
  TornadoCard() {}
  std::string_view ClassName() const override { return "TornadoCard"; }
};

class DiceCard : public RegularCard {
 public:
  DiceCard() {}
  std::string_view ClassName() const override { return "DiceCard"; }
};

// The placeholder for a card that does not exist: an empty record, never unlocked, absent to
// every presence test. A new one is made for every answer, so a caller that changes it changes
// nothing shared.
class DummyBaseCard : public BaseCard {
 public:
  DummyBaseCard();
  std::string_view ClassName() const override { return "DummyBaseCard"; }
  bool Unlocked() const override { return false; }
};

}  // namespace Tillbrook::Game
