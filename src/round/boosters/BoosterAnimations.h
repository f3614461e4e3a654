#pragma once
// The animations of the booster actions of a round. Booster cards (the tornado card, the two wild
// cards, the dice card, the dice's extra cards) fly into the deck; the drawn tornado card flies
// off and sweeps the field, taking out its targets one by one from left to right (it logs their
// removals itself, each followed by a pause that the next waits for); the drawn dice leaves and
// its extra cards join the deck. In rounds without real animations the cards take their places at
// once and the sweep runs without its pauses.
#include <functional>
#include <memory>
#include <set>

#include "core/SceneLockManager.h"
#include "game/mechanics/Mechanics.h"
#include "round/boosters/BoostersGameplayManager.h"
#include "round/boosters/DiceBoosterView.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class AuxiliaryCardAnimation;
class Layers;

// Cards that joined the deck (hidden, wherever they were made) take their places in its row,
// face down, the top one touchable.
class BoosterCardsIntoDeckAnimation : public BaseAnimation {
 public:
  BoosterCardsIntoDeckAnimation(CardList cards, std::shared_ptr<CardStorage> storage, std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "BoosterCardsIntoDeckAnimation"; }
  void OnInitialStart() override;
  // Shows the cards in the deck's row at once.
  static void Place(const CardList& cards, CardStorage& storage, Layers& layers);

 private:
  CardList cards_;
  std::weak_ptr<CardStorage> storage_;
  std::shared_ptr<Layers> layers_;
};

class TornadoCardsRemoveAnimation : public BaseAnimation {
 public:
  static constexpr float kCardDelay = 0.2f;
  static constexpr float kSweepDelay = 1.1f;
  static constexpr float kHideDelay = 3.0f;
  static constexpr float kLeftEdge = -7.0f;
  // The drawn tornado or dice card's own clip: out of the open deck and away.
  static constexpr const char* kActivateClip = "ActivateBooster";

  // `real`: with the pauses of the shipped game (none for bots and rule tests).
  TornadoCardsRemoveAnimation(TornadoSweepData data, std::shared_ptr<Layers> layers, RoutineHostHandle host,
                              Platform::Handle<SceneLockManager> lock, bool real);
  ~TornadoCardsRemoveAnimation() override;
  std::string_view ClassName() const override { return "TornadoCardsRemoveAnimation"; }
  void OnInitialStart() override;
  // The pause after a removal at world x, so that the next waits for the card to clear the field.
  static float PauseAfter(float x);
  const CardList& removed() const { return removed_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  void Sweep();

  TornadoSweepData data_;
  std::shared_ptr<Layers> layers_;
  RoutineHostHandle host_;
  Platform::Handle<SceneLockManager> lock_;
  bool real_;
  std::set<Mechanics> mechanics_;
  CardList removed_;
  Platform::RoutineHandle routine_;
};

// The drawn dice leaves the open deck and turns into a die over the table, which rolls the number
// of extra cards; they fly into the deck one after another, 0.2 s apart, from a moment after the
// die has settled. Without a place for the die they fly without it.
class AddBoosterExtraCardsToDeckAnimation : public BaseAnimation {
 public:
  static constexpr float kCardSpacing = 0.2f;
  static constexpr const char* kCardClip = "AddCardDiceBooster";

  // `overlay`: where the die is drawn (none: no die).
  AddBoosterExtraCardsToDeckAnimation(CardPtr dice, CardList newCards, std::shared_ptr<CardStorage> storage,
                                      std::shared_ptr<Layers> layers, RoutineHostHandle host,
                                      Platform::Handle<SceneLockManager> lock, bool real,
                                      Platform::Handle<Platform::SceneObject> overlay = {});
  DicesBooster* diceView() const;
  ~AddBoosterExtraCardsToDeckAnimation() override;
  std::string_view ClassName() const override { return "AddBoosterExtraCardsToDeckAnimation"; }
  void OnInitialStart() override;
  // Dims the round's background while the rolled cards come in (true), and lets it go (false),
  // with this animation as the holder.
  using BackgroundFade = std::function<void(bool fadeOut, const void* holder)>;
  void SetBackgroundFade(BackgroundFade fade) { fade_ = std::move(fade); }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  void Finish();
  void FlyCards();
  void Done();
  void HideDiceCard(const Platform::Handle<AuxiliaryCardAnimation>& clip);
  CardPtr dice_;
  CardList newCards_;
  std::weak_ptr<CardStorage> storage_;
  std::shared_ptr<Layers> layers_;
  RoutineHostHandle host_;
  Platform::Handle<SceneLockManager> lock_;
  bool real_;
  Platform::Handle<Platform::SceneObject> overlay_;
  Platform::Handle<DicesBooster> diceView_;
  std::vector<std::shared_ptr<BaseAnimation>> children_;
  Platform::Subscription childrenDone_;
  bool locked_ = false;
  Platform::RoutineHandle routine_;
  BackgroundFade fade_;
  bool faded_ = false;
  void ReleaseBackground();
};

}  // namespace Tillbrook::Game
