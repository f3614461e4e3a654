#pragma once
// The refusal and hint wobbles of the field: a face-up card that cannot be played wobbles with a
// miss ("ShakeUnsuitableOpenedCard"); a draw while playable cards remain wobbles each of them once
// ("Shake", one ShakeCardAnimation per card of ShakeCardsOnFieldAnimation, each resting in its place:
// one still flying back from an undo is passed over); a tapped face-down card
// wobbles with a miss too ("ShakeUnsuitableLockedCard"). A wobble drives the
// card's path animator around the card's own place and angle; playing the card interrupts it.
#include <memory>
#include <vector>

#include "round/animation/ManagedCardAnimation.h"

namespace Tillbrook::Game {

class Layers;

class ShakeCardAnimation : public ManagedCardAnimation {
 public:
  ShakeCardAnimation(CardPtr card, std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "ShakeCardAnimation"; }

  void OnInitialStart() override;
  void Interrupt() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

 protected:
  virtual const char* Clip() const { return "Shake"; }
  // The hint takes the card's touch away while it wobbles; the refusal leaves it.
  virtual bool TakesTouch() const { return true; }
  virtual bool StopsClipOnInterrupt() const { return false; }
  // A refusal sounds the miss as it starts; a hint's card wobbles silently (its batch sounds once).
  virtual bool PlaysMiss() const { return false; }
  // A face-down card's wobble keeps it at the field's depth (the clip moves it about its place).
  virtual bool HoldsDepth() const { return false; }
  void DoDestroy() override;
  void Finish();

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
};

class ShakeUnsuitableOpenedCardOnFieldAnimation : public ShakeCardAnimation {
 public:
  using ShakeCardAnimation::ShakeCardAnimation;
  std::string_view ClassName() const override { return "ShakeUnsuitableOpenedCardOnFieldAnimation"; }

 protected:
  const char* Clip() const override { return "ShakeUnsuitableOpenedCard"; }
  bool TakesTouch() const override { return false; }
  bool StopsClipOnInterrupt() const override { return true; }
  bool PlaysMiss() const override { return true; }
};

// A face-down card that was tapped: as the refusal of a face-up card, on its own clip.
class ShakeUnsuitableLockedCardOnFieldAnimation : public ShakeUnsuitableOpenedCardOnFieldAnimation {
 public:
  using ShakeUnsuitableOpenedCardOnFieldAnimation::ShakeUnsuitableOpenedCardOnFieldAnimation;
  std::string_view ClassName() const override { return "ShakeUnsuitableLockedCardOnFieldAnimation"; }

 protected:
  const char* Clip() const override { return "ShakeUnsuitableLockedCard"; }
  bool HoldsDepth() const override { return true; }
};

// "SHAKE_LOCKED_MAGNET_CARD_ON_FIELD": a held magnet card leans 0.2 towards the open deck from its
// place and back on its clip "ShakeMagnetCard".
class ShakeLockedMagnetCardAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "ShakeMagnetCard";
  static constexpr float kLean = 0.2f;

  ShakeLockedMagnetCardAnimation(CardPtr card, std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "ShakeLockedMagnetCardAnimation"; }

  void OnInitialStart() override;
  void Interrupt() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  // Where the lean reaches: `from` moved `kLean` towards `deck`, at depth 0.
  static Platform::Vector3 LeanPoint(Platform::Vector3 from, Platform::Vector3 deck);

 protected:
  void DoDestroy() override;

 private:
  void Finish();

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
};

class ShakeCardsOnFieldAnimation : public BaseCardAnimation {
 public:
  ShakeCardsOnFieldAnimation(CardList cards, std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "ShakeCardsOnFieldAnimation"; }

  void OnInitialStart() override;
  const std::vector<std::shared_ptr<ShakeCardAnimation>>& children() const { return children_; }

 protected:
  void DoDestroy() override;

 private:
  CardList cards_;
  std::shared_ptr<Layers> layers_;
  std::vector<std::shared_ptr<ShakeCardAnimation>> children_;
  Platform::Subscription done_;
};

}  // namespace Tillbrook::Game
