#pragma once
// The duel opponent's table on screen: its own animation queue over the round's one action queue,
// for the PvPAction class, without undo (the opponent never takes a step back), and the factory of
// its six animations: the field's cards flying into place, its open cards turning face up, a dropped
// card flying off while the cards beneath it open, an uncovered bonus card opening, the field
// scrolling when the level has a vertical moving pattern, and (for the first-time duel) the field
// appearing late with its cards.
//
// The animations move the opponent's cards (their positions, turns and faces) and its field; the
// duel screen's view layer draws the cards where they are. In the instant animation mode (bots,
// tests, benchmarks) each puts its cards where they end and completes at once.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "events/pvp/round/OpponentTable.h"
#include "events/pvp/round/PvPAction.h"
#include "game/table/BaseCard.h"
#include "platform/anim/Tween.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/animation/FieldAnimations.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class Layers;
class OpponentFieldManager;

class PvPAnimationManager : public BaseAnimationManager<PvPAction> {
 public:
  PvPAnimationManager(std::shared_ptr<IUndoManager> undoManager, AnimationFactoryPtr animationFactory)
      : BaseAnimationManager<PvPAction>(std::move(undoManager), std::move(animationFactory)) {}
};

// The timings the animations read (the round's card animation settings by default).
struct OpponentAnimationTimings {
  float DelayBetweenCards = 0.05f;  // between two cards flying into place, by their order
  float OpenDelay = 0.08f;          // between two cards turning face up, by their order
  float FlipSeconds = 0.25f;        // one card turning face up
  bool instant = false;             // everything where it ends, at once
  // The round's card animation settings and mode.
  static OpponentAnimationTimings OfTheRound();
};

// What every field move leaves for the next: a new move takes over from where the last one is.
struct OpponentFieldMoves {
  Platform::Tween background;
  Platform::Tween field;
  Platform::RoutineHandle opening;
  void Kill();
};

// Turns a card face up: at once, or flipping over the timings' seconds.
void OpenOpponentCard(const CardPtr& card, const OpponentAnimationTimings& timings);

// The cards come from where the field laid them out, hidden, to their layout places and turns, each
// after its order's delay (the delay between cards times its preparation index); the step completes
// when every card has arrived (the cards' order in the list need not be their preparation order).
class PrepareOpponentCardsAnimation : public BaseAnimation {
 public:
  static constexpr float kSeconds = 0.3f;
  PrepareOpponentCardsAnimation(CardList cardsOnField, OpponentAnimationTimings timings);
  std::string_view ClassName() const override { return "PrepareOpponentCardsAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  CardList _cardsOnField;
  OpponentAnimationTimings timings_;
  std::vector<Platform::Sequence> sequences_;
  size_t arriving_ = 0;
};

class PrepareOpponentOpenedCardsAnimation : public BaseAnimation {
 public:
  PrepareOpponentOpenedCardsAnimation(CardList openedCards, RoutineHostHandle routineManager, OpponentAnimationTimings timings);
  std::string_view ClassName() const override { return "PrepareOpponentOpenedCardsAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  CardList _openedCards;
  RoutineHostHandle _routineManager;
  Platform::RoutineHandle _routine;
  OpponentAnimationTimings timings_;
};

class DropAndOpenOpponentCardsAnimation : public BaseAnimation {
 public:
  static constexpr float kFlightSeconds = 0.6f;
  static constexpr float kOpenAfterSeconds = 0.2f;
  static constexpr float kBetweenOpeningsSeconds = 0.1f;
  // Where a dropped card lands when the field says nothing else, in the small field's grid (26 to a
  // layout unit).
  static constexpr float kLandingY = -110.0f;

  // `landingY`: where the card lands on the table's overlay, in layout units.
  DropAndOpenOpponentCardsAnimation(CardPtr card, CardList openedCards, std::shared_ptr<Layers> table, RoutineHostHandle routines,
                                    OpponentAnimationTimings timings, int32_t order,
                                    float landingY = kLandingY / OpponentFieldManager::kCellSize);
  std::string_view ClassName() const override { return "DropAndOpenOpponentCardsAnimation"; }
  void OnInitialStart() override;
  // The in-plane turn a drop ends at: one way round on the field's right half, the other on its left.
  static float DropRotation(float worldRotation, float localX);

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  void PartDone();
  CardPtr _card;
  CardList _openedCards;
  std::shared_ptr<Layers> _overlay;
  RoutineHostHandle routines_;
  Platform::RoutineHandle _routine;
  Platform::Sequence _sequence;
  int32_t _animationParts = 2;
  OpponentAnimationTimings timings_;
  int32_t order_;
  float landingY_;
};

class DropOpponentBonusCardAnimation : public BaseAnimation {
 public:
  static constexpr float kOpenSeconds = 0.35f;
  DropOpponentBonusCardAnimation(CardPtr bonusCard, CardList addedCards, CardList openedCards, RoutineHostHandle routineManager,
                                 OpponentAnimationTimings timings);
  std::string_view ClassName() const override { return "DropOpponentBonusCardAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  CardPtr _bonusCard;
  CardList _addedCards;
  CardList _openedCards;
  RoutineHostHandle _routineManager;
  Platform::RoutineHandle _routine;
  Platform::Tween opening_;
  OpponentAnimationTimings timings_;
};

class MoveOpponentFieldAnimation : public BaseAnimation {
 public:
  static constexpr float kSeconds = 1.0f;
  // `back`: the field's picture, scrolled with it (none: only the field moves).
  MoveOpponentFieldAnimation(MovingPatternAnimationData data, std::shared_ptr<Layers> field,
                             Platform::Handle<Platform::SceneObject> back, std::shared_ptr<OpponentFieldMoves> moves,
                             RoutineHostHandle routines, OpponentAnimationTimings timings);
  std::string_view ClassName() const override { return "MoveOpponentFieldAnimation"; }
  void OnInitialStart() override;
  // Where the field's picture goes for a move (its anchored y), or none when it stays: a level
  // without a vertical pattern has no field size to scroll the picture by.
  static std::optional<float> BackgroundTarget(float y0, float height, float moveFrom, float moveTo, float fieldSize);

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine OpenCards(CardList cards);
  MovingPatternAnimationData _data;
  std::shared_ptr<Layers> _field;
  Platform::Handle<Platform::SceneObject> back_;
  std::shared_ptr<OpponentFieldMoves> moves_;
  RoutineHostHandle routines_;
  OpponentAnimationTimings timings_;
};

class ShowOpponentField : public BaseAnimation {
 public:
  struct Data {
    std::shared_ptr<::Tillbrook::Game::OpponentFieldManager> OpponentFieldManager;
    CardList CardOnField;
    CardList OpenedCards;
  };
  ShowOpponentField(Data data, Platform::Handle<Platform::SceneObject> field, RoutineHostHandle routines,
                    OpponentAnimationTimings timings);
  std::string_view ClassName() const override { return "ShowOpponentField"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  Data _data;
  Platform::Handle<Platform::SceneObject> field_;
  RoutineHostHandle routines_;
  Platform::RoutineHandle routine_;
  OpponentAnimationTimings timings_;
  std::shared_ptr<BaseAnimation> step_;
};

class OpponentCardAnimationFactory : public IAnimationFactory {
 public:
  OpponentCardAnimationFactory(RoutineHostHandle routineManager, std::shared_ptr<OpponentFieldManager> opponentFieldManager,
                               OpponentAnimationTimings timings = OpponentAnimationTimings::OfTheRound());
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  const std::shared_ptr<OpponentFieldMoves>& moves() const { return moves_; }

 private:
  RoutineHostHandle _routineManager;
  std::shared_ptr<OpponentFieldManager> _opponentFieldManager;
  std::shared_ptr<OpponentFieldMoves> moves_ = std::make_shared<OpponentFieldMoves>();
  OpponentAnimationTimings timings_;
  int32_t drops_ = 0;
};

}  // namespace Tillbrook::Game
