#pragma once
// The end-of-round finales. The win finale lets the mechanics leave, pays out the cards left in
// the deck one after another (each card's coins fly to the counter) and then clears the HUD. The
// lose finale clears the HUD, waits until no dialog backdrop is shown, plays the mechanics' lose
// state, asks for the result dialog after 0.3 s and throws every remaining card off the screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "round/animation/BaseCardAnimation.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/FlyingPoints.h"
#include "round/endround/UnusedCardsReward.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class BaseMechanicsView;
class BonusPopUpMultiple;
class CardStorage;
class PoolableAnimation;
class PoolableAnimationsFactory;

// The step between two paid-out cards of the pay-out's timing (the round's card-animation
// configuration): the whole pay-out lasts T = min(max, max(defaultTimePerCard * n, min)), each card
// T / n after the one before.
float PayOutStep(const UnusedCard& timing, size_t n);

// What the finales ask of the round's HUD and scene; each part may be missing.
struct FinaleServices {
  std::function<void()> lockTouch;                            // the scene's touch, without an owner
  std::function<void(const std::string&)> hideUi;             // hides the HUD for the named owner
  std::function<void()> hideCardPlate;                        // the HUD's plate under the decks
  std::function<void()> blurBackground;                       // the picture behind the table blurs
  std::function<bool()> isDialogBackdropVisible;              // a dialog's backdrop is on screen
  std::function<void(int32_t from, int32_t add)> countCoins;  // the coin counter counts up over 1 s
  std::function<void()> addStarProgressForUnusedCard;         // the star meter's step for one card
  std::function<void()> liftStarMeterToMinWin;                // the star meter's least winning value
  std::function<int32_t()> starsWon;                          // the stars a regular round won, for analytics
  std::function<Platform::Vector3()> coinTarget;              // where the pay-out's coins land
  std::function<void(const CardPtr&)> hideExtraFeature;       // the event items shown on a card
  std::shared_ptr<FlyingPointsViews> flyingViews;
  Platform::SceneObject* overlay = nullptr;
  // The HUD's pooled pop-ups (each unused card's coins show on "BonusForUnusedCard") and the HUD's
  // overlay they show under; asked for when a card pays (the HUD is made after the finales).
  std::function<std::shared_ptr<PoolableAnimationsFactory>()> popUps;
  std::function<Platform::SceneObject*()> popUpOverlay;
};

// The coins of one unused card shown over it: a pooled "BonusForUnusedCard" pop-up under the
// HUD's overlay, filled with the card's payload (its base coins, in the doubled form for a wild
// card), placed over the card; completes when the pop-up's show has played.
class AddCoinsForUnusedCardAnimation : public BaseAnimation {
 public:
  static constexpr const char* kPopUp = "BonusForUnusedCard";
  AddCoinsForUnusedCardAnimation(PopupPayload payload, CardPtr card, std::shared_ptr<PoolableAnimationsFactory> popUps,
                                 Platform::SceneObject* overlay, RoutineHostHandle host);
  ~AddCoinsForUnusedCardAnimation() override;
  std::string_view ClassName() const override { return "AddCoinsForUnusedCardAnimation"; }
  void OnInitialStart() override;
  void Stop() override;
  BonusPopUpMultiple* popup() const;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine ShowPopUp();
  void PlaceOverCard(BonusPopUpMultiple& view) const;
  PopupPayload payload_;
  CardPtr card_;
  std::shared_ptr<PoolableAnimationsFactory> popUps_;
  Platform::Handle<Platform::SceneObject> overlay_;
  RoutineHostHandle host_;
  Platform::Handle<PoolableAnimation> view_;
  Platform::RoutineHandle routine_;
};

// Clears the table's HUD at the end of a round: the plate under the decks goes and the picture
// behind the table blurs; completes at once.
class HideGUIAnimation : public BaseAnimation {
 public:
  static constexpr const char* kCardClip = "DefaultHide";
  // `lastOpenedCard`: the open deck's top card, which shrinks away on its clip "DefaultHide" (when
  // the round moves its cards for real and nothing else moves it) and takes its shadows along.
  HideGUIAnimation(std::function<void()> hideCardPlate, std::function<void()> blurBackground, CardPtr lastOpenedCard = nullptr)
      : hideCardPlate_(std::move(hideCardPlate)),
        blurBackground_(std::move(blurBackground)),
        lastOpenedCard_(std::move(lastOpenedCard)) {}
  std::string_view ClassName() const override { return "HideGUIAnimation"; }
  void OnInitialStart() override;

 private:
  std::function<void()> hideCardPlate_;
  std::function<void()> blurBackground_;
  CardPtr lastOpenedCard_;
};

// One card's coins: after its delay the counter counts up by the card's coins, the star meter
// steps, the card rises and shrinks away on its clip "FinalHideWithCoins" while its coins show in
// a pop-up over it and fly to the counter; the card hides when both have ended.
class BonusForUnusedCard : public BaseCardAnimation {
 public:
  static constexpr const char* kCardClip = "FinalHideWithCoins";
  static constexpr float kRise = 0.6f;  // how far the card rises while it shrinks away
  BonusForUnusedCard(RewardForUnusedCardModel model, float delay, const FinaleServices& services, RoutineHostHandle host);
  ~BonusForUnusedCard() override;
  std::string_view ClassName() const override { return "BonusForUnusedCard"; }
  void OnInitialStart() override;
  void Stop() override;
  float delay() const { return delay_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Delayed();
  void PayOut();
  void PlayCardClip(const CardPtr& card);
  void PartEnded();
  RewardForUnusedCardModel model_;
  float delay_;
  FinaleServices services_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
  AnimationPtr coins_;
  AnimationPtr coinsAnimation_;  // the pop-up over the card
  int partsPlaying_ = 0;
};

// One card's event items: after its delay the items shown on the card go.
class ExtraBonusForUnusedCard : public BaseCardAnimation {
 public:
  ExtraBonusForUnusedCard(RewardForUnusedCardModel model, float delay, const FinaleServices& services, RoutineHostHandle host);
  ~ExtraBonusForUnusedCard() override;
  std::string_view ClassName() const override { return "ExtraBonusForUnusedCard"; }
  void OnInitialStart() override;
  void Stop() override;
  float delay() const { return delay_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Delayed();
  RewardForUnusedCardModel model_;
  float delay_;
  FinaleServices services_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
};

class FinalWinAnimation : public BaseAnimation {
 public:
  FinalWinAnimation(std::vector<RewardForUnusedCardModel> rewardModels, CardPtr lastOpenedCard, FinaleServices services,
                    std::vector<Platform::Handle<BaseMechanicsView>> fieldMechanics, RoutineHostHandle host,
                    UnusedCard timing = {});
  ~FinalWinAnimation() override;
  std::string_view ClassName() const override { return "FinalWinAnimation"; }
  void OnInitialStart() override;
  void Stop() override;
  // The pay-out steps started so far, in the order they were started.
  const std::vector<AnimationPtr>& Children() const { return children_; }

 protected:
  virtual void DoFinalAnimation();
  void DoDestroy() override;

 private:
  void AfterPayOut();
  void Add(const AnimationPtr& child);
  std::vector<RewardForUnusedCardModel> rewardModels_;
  CardPtr lastOpenedCard_;
  FinaleServices services_;
  std::vector<Platform::Handle<BaseMechanicsView>> fieldMechanics_;
  RoutineHostHandle host_;
  UnusedCard timing_;
  std::vector<AnimationPtr> children_;
  Platform::HandlerId childrenHandler_ = 0;
};

class FinalLoseAnimation : public BaseCardAnimation {
 public:
  struct Data {
    CardList Cards;
    std::vector<Platform::Handle<BaseMechanicsView>> fieldMechanics;
    std::weak_ptr<CardStorage> cardStorage;
    std::function<void()> OnShowDialogCallback;
  };
  static constexpr float kDialogAt = 0.3f;
  static constexpr float kThrowSeconds = 1.5f;
  static constexpr float kThrowDistance = 15.0f;

  FinalLoseAnimation(Data data, FinaleServices services, CardPtr lastOpenedCard, RoutineHostHandle host,
                     std::shared_ptr<Platform::RandomGenerator> random = nullptr);
  ~FinalLoseAnimation() override;
  std::string_view ClassName() const override { return "FinalLoseAnimation"; }
  void OnInitialStart() override;
  void Stop() override;
  bool IsWaitingForBackdrop() const { return waiting_.IsRunning(); }
  bool IsThrowing() const { return throwing_.IsRunning(); }

 protected:
  virtual void PreAnimationStart();
  virtual void StartAnimations();
  void BeforeCompleted() override;
  void DoDestroy() override;

 private:
  Platform::Routine WaitForBackdrop();
  Platform::Routine Throw();
  Data data_;
  FinaleServices services_;
  CardPtr lastOpenedCard_;
  RoutineHostHandle host_;
  std::shared_ptr<Platform::RandomGenerator> random_;
  std::vector<AnimationPtr> children_;
  Platform::RoutineHandle waiting_;
  Platform::RoutineHandle throwing_;
};

}  // namespace Tillbrook::Game
