#pragma once
// Booster cards flying from the middle of the field into their slots of the deck row: each card
// rises from the field, turns once on the way and lands face down in the slot it takes among the
// deck's cards (the slot follows the row while it flies). The two wild cards fly one after the
// other, 0.1 s apart; a card that is the only one of its action flies alone.
#include <memory>
#include <string>
#include <vector>

#include "round/animation/DeckAnimations.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class Layers;

class AddCardToDeckForBoosterAnimation : public DeckSlotFlightAnimation {
 public:
  // How high above the deck the card passes on its way.
  static constexpr float kRise = 1.5f;

  AddCardToDeckForBoosterAnimation(CardPtr card, std::shared_ptr<Layers> layers, std::string clip);
  std::string_view ClassName() const override { return "AddCardToDeckForBoosterAnimation"; }
  void OnInitialStart() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  // Where the turn on the way ends (degrees about z): a whole turn from the field layer's angle
  // `fieldAngle`, the way the card flies.
  static float TurnEnd(float fieldAngle, bool fliesLeft);

 protected:
  void DoDestroy() override;
};

// Several booster cards into the deck, each its own flight started `spacing` seconds after the one
// before; it completes when the last has landed. Without cards it completes at once.
class BoosterCardsFlightAnimation : public ManagedCardAnimation {
 public:
  // `clips`: the clip of each card in turn (the last serves the rest).
  BoosterCardsFlightAnimation(CardList cards, std::vector<std::string> clips, float spacing, std::shared_ptr<Layers> layers,
                              RoutineHostHandle host);
  ~BoosterCardsFlightAnimation() override;
  std::string_view ClassName() const override { return "BoosterCardsFlightAnimation"; }
  void OnInitialStart() override;
  void Stop() override;
  const std::vector<std::shared_ptr<AddCardToDeckForBoosterAnimation>>& flights() const { return children_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine StartInTurn();

  CardList cards_;
  std::vector<std::string> clips_;
  float spacing_;
  std::shared_ptr<Layers> layers_;
  RoutineHostHandle host_;
  std::vector<std::shared_ptr<AddCardToDeckForBoosterAnimation>> children_;
  Platform::Subscription done_;
  Platform::RoutineHandle routine_;
  size_t started_ = 0;
};

}  // namespace Tillbrook::Game
