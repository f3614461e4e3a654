#pragma once
// The deal: cards flying into the draw deck one after another (AddMoreCardsAnimation of
// AddCardInDeck, clip "Add"; the whole deck at the level start, extra and bonus cards later), and
// the level start's deal-in: every field card flies in from above the screen on its own delay
// (PrepareCardOnFieldAnimation, clip "Prepare") while the deck is dealt after the last field card
// has started (PrepareCardsAnimation), then the face-up cards turn (PrepareOpenedCardsAnimation).
// The table takes no touch from the start of the deal until the open cards have turned.
#include <map>
#include <memory>
#include <vector>

#include "game/table/LevelRecords.h"
#include "platform/engine/Routine.h"
#include "round/animation/CardMoveAnimations.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game {

class Layers;
class LevelModel;
class SceneLockManager;

class AddCardInDeck : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "Add";
  AddCardInDeck(CardPtr card, std::shared_ptr<Layers> layers, Platform::Vector3 endPosition, float delay, bool isFastAnimation);
  std::string_view ClassName() const override { return "AddCardInDeck"; }

  void OnInitialStart() override;
  void Stop() override;
  float delay() const { return delay_; }
  Platform::Vector3 endPosition() const { return endPosition_; }

 protected:
  void BeforeCompleted() override;
  void DoDestroy() override;

 private:
  Platform::Routine Delayed();
  void Fly();

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
  Platform::Vector3 endPosition_;
  float delay_;
  bool fast_;
  Platform::RoutineHandle routine_;
};

class AddMoreCardsAnimation : public ManagedCardAnimation {
 public:
  AddMoreCardsAnimation(CardList addedCards, CardList cardsInDeck, std::shared_ptr<Layers> layers, bool isFastAnimation);
  std::string_view ClassName() const override { return "AddMoreCardsAnimation"; }

  void OnInitialStart() override;
  void Stop() override;
  const std::vector<std::shared_ptr<AddCardInDeck>>& children() const { return children_; }

 protected:
  void DoDestroy() override;

 private:
  CardList addedCards_;
  CardList cardsInDeck_;
  std::shared_ptr<Layers> layers_;
  bool fast_;
  std::vector<std::shared_ptr<AddCardInDeck>> children_;
  Platform::Subscription done_;
};

class PrepareCardOnFieldAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "Prepare";
  PrepareCardOnFieldAnimation(CardPtr card, Platform::Camera* camera, std::shared_ptr<Layers> layers,
                              std::optional<StartCardAnimationModel> model);
  std::string_view ClassName() const override { return "PrepareCardOnFieldAnimation"; }

  void OnInitialStart() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  float delay() const { return delay_; }
  // Where the card starts, and the start and end angles: for tests of the deal's rules.
  Platform::Vector3 startPosition() const { return start_; }
  Platform::Vector3 startRotation() const { return startRotation_; }
  float endRotation() const { return endRotation_; }
  bool fromRight() const { return fromRight_; }

  static float EndAngle(float recordRotation);

 protected:
  void DoDestroy() override;

 private:
  void PlaceOnTop();
  Platform::Routine Delayed();
  void Begin();
  void Finish();

  CardPtr card_;
  Platform::Camera* camera_;
  std::shared_ptr<Layers> layers_;
  std::optional<StartCardAnimationModel> model_;
  float delay_ = 0;
  Platform::Vector3 start_, startRotation_;
  float endRotation_ = 0;
  bool fromRight_ = false;
  Platform::RoutineHandle routine_;
};

class PrepareCardsAnimation : public BaseCardAnimation {
 public:
  PrepareCardsAnimation(CardList cardsOnField, CardList cardsInDeck, const LevelModel* levelModel, Platform::Camera* camera,
                        std::shared_ptr<Layers> layers, Platform::Handle<SceneLockManager> sceneLock);
  std::string_view ClassName() const override { return "PrepareCardsAnimation"; }

  void OnInitialStart() override;
  void Stop() override;
  float deckDelay() const { return deckDelay_; }
  const std::vector<std::shared_ptr<BaseAnimation>>& children() const { return children_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine StartDeck();

  CardList cardsOnField_;
  CardList cardsInDeck_;
  std::map<int32_t, StartCardAnimationModel> models_;
  Platform::Camera* camera_;
  std::shared_ptr<Layers> layers_;
  Platform::Handle<SceneLockManager> sceneLock_;
  std::vector<std::shared_ptr<BaseAnimation>> children_;
  std::shared_ptr<AddMoreCardsAnimation> deck_;
  float deckDelay_ = 0;
  Platform::RoutineHandle routine_;
  Platform::Subscription done_;
};

class PrepareOpenedCardsAnimation : public BaseCardAnimation {
 public:
  PrepareOpenedCardsAnimation(CardList openedCards, Platform::Handle<SceneLockManager> sceneLock);
  std::string_view ClassName() const override { return "PrepareOpenedCardsAnimation"; }

  void OnInitialStart() override;
  void Stop() override;
  // Started alongside the turning and not waited for (the nets of extra-locked cards).
  void SetAlongside(std::shared_ptr<BaseAnimation> alongside) { alongside_ = std::move(alongside); }

 protected:
  void DoDestroy() override;

 private:
  CardList openedCards_;
  std::shared_ptr<BaseAnimation> alongside_;
  Platform::Handle<SceneLockManager> sceneLock_;
  std::shared_ptr<OpenCardsAnimation> open_;
  Platform::Subscription done_;
};

}  // namespace Tillbrook::Game
