#pragma once
// A key's opening of its lock: the key flies onto the lock ("FlyingKeyKeylockCard"), then with the
// unlock sound both cards vanish where they lie ("DisappearKeylockCard") while the cards they
// covered turn up. A lock taken alone (a booster's or an event's removal) vanishes first, then its
// cards open. Undo never flies the key back: both cards reappear at the places they were taken from.
#include <memory>

#include "round/animation/CardMoveAnimations.h"

namespace Tillbrook::Game {

// The angle brought into (-180, 180].
float KeylockHalfTurn(float degrees);

class FlyingKeyKeylockAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "FlyingKeyKeylockCard";

  FlyingKeyKeylockAnimation(CardPtr key, std::shared_ptr<Layers> layers, const CardPtr& lock, int32_t droppedCardNum);
  std::string_view ClassName() const override { return "FlyingKeyKeylockAnimation"; }

  void OnInitialStart() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  Platform::Vector3 endPosition() const { return endPosition_; }
  float endRotation() const { return endRotation_; }

 protected:
  void DoDestroy() override;

 private:
  void Finish();

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
  Platform::Vector3 endPosition_;
  float endRotation_ = 0;
};

class KeylockCardDisappearAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "DisappearKeylockCard";

  KeylockCardDisappearAnimation(CardPtr card, std::shared_ptr<Layers> layers, Platform::Vector3 originalPosition);
  std::string_view ClassName() const override { return "KeylockCardDisappearAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

 protected:
  void DoDestroy() override;

 private:
  void Vanish();

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
  Platform::Vector3 originalPosition_;
  std::shared_ptr<BaseAnimation> undoChild_;
  Platform::Subscription undoDone_;
};

class DropKeylockAndKeyAndOpenAnimation : public BaseCardAnimation {
 public:
  DropKeylockAndKeyAndOpenAnimation(CardList keylock, Platform::Vector3 originalKeyPosition,
                                    Platform::Vector3 originalLockPosition, CardList openedCards, std::shared_ptr<Layers> layers,
                                    int32_t droppedCardAmount);
  std::string_view ClassName() const override { return "DropKeylockAndKeyAndOpenAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;

  const std::shared_ptr<FlyingKeyKeylockAnimation>& flyingKey() const { return flyingKey_; }
  const std::shared_ptr<OpenCardsAnimation>& opening() const { return open_; }

 protected:
  void DoDestroy() override;

 private:
  void AfterFlight();
  std::vector<std::shared_ptr<BaseAnimation>> Children() const;

  CardPtr key_, lock_;
  CardList opened_;
  std::shared_ptr<FlyingKeyKeylockAnimation> flyingKey_;
  std::shared_ptr<KeylockCardDisappearAnimation> disappearKey_, disappearLock_;
  std::shared_ptr<OpenCardsAnimation> open_;
  Platform::Subscription done_;
};

class DropKeylockAndOpenAnimation : public MoveAndOpenAnimation {
 public:
  DropKeylockAndOpenAnimation(CardPtr keylock, Platform::Vector3 originalPosition, CardList openedCards,
                              std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "DropKeylockAndOpenAnimation"; }

  void OnInitialStart() override;

  const std::shared_ptr<OpenCardsAnimation>& opening() const { return open_; }

 protected:
  void AfterUndo() override;
};

}  // namespace Tillbrook::Game
