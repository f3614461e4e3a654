#pragma once
// The tip animations of the round, and the factory that turns each learning action into one:
// hints anchored to a part of the HUD, tips at a card, a mechanic's rules that stay until their
// hide step, and the two demonstrations with phantom cards (a finger taps a playable card or the
// draw deck and a look-alike of the card flies to the open deck, over and over, until the player
// makes the move). A tip whose target is missing plays an empty animation, so the learning queue
// never stalls.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAction.h"
#include "core/TypeTable.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Routine.h"
#include "round/tutorial/BeeTipAnimations.h"
#include "round/tutorial/RoundLearning.h"
#include "tutorial/Tips.h"
#include "ui/views/IAnimationFactory.h"

namespace Tillbrook::Game {

class CardContainer;

// Points at every given card (or at the draw deck) with a frame and a tapping finger, and plays
// the move with a phantom of the card; ends when the player makes one of the closing moves (or
// undoes one), never on a tap.
class ShowRadevoNextCardTipAnimation : public BaseAnimation {
 public:
  static constexpr float DELAY_BEFORE_FIRST_TAP = 1.0f;
  static constexpr float TAP_CARD_MOMENT_DELAY = 0.3f;
  static constexpr float DELAY_BETWEEN_CARDS = 3.0f;

  // `deck`: the targets are one deck card and the phantom flies from the deck.
  ShowRadevoNextCardTipAnimation(Platform::Handle<TipWithHint> tip, CardList targets, bool deck, ShowTipToTargetData data,
                                 ILearningManager* learningManager, const RoundLearningContext& context,
                                 const RoundTipPlaces& places, std::vector<std::string> actionTypes);
  ~ShowRadevoNextCardTipAnimation() override;
  std::string_view ClassName() const override { return "ShowRadevoNextCardTipAnimation"; }
  void OnInitialStart() override;
  // How many phantom moves were played so far.
  int32_t Demonstrations() const { return demonstrations_; }
  const std::vector<CardPtr>& Phantoms() const { return phantoms_; }

 protected:
  void DoDestroy() override;

 private:
  void PrepareTip();
  void OnTouch();
  void RemoveListeners();
  Platform::Routine Demonstrate();
  Platform::Handle<TipWithHint> tip_;
  CardList targets_;
  bool deck_;
  ShowTipToTargetData data_;
  ILearningManager* learningManager_;
  const RoundLearningContext& context_;
  const RoundTipPlaces& places_;
  std::vector<std::string> actionTypes_;
  std::vector<Platform::Handle<Platform::SceneObject>> hints_;
  std::vector<CardPtr> phantoms_;
  size_t lastHintIndex_ = 0;
  int32_t demonstrations_ = 0;
  Platform::RoutineHandle routine_;
  uint64_t cardListener_ = 0, fxListener_ = 0;
  Platform::Subscription undo_;
  bool ended_ = false;
};

// A mechanic's rules with a light pointer: completes on the first touch once it has appeared, and
// leaves its tip on screen until the mechanic's hide step takes it away.
class ShowTipOfMechanicAnimation : public BaseAnimation {
 public:
  // `holeSize`: the size the lit hole opens to, when the target is an area rather than a card.
  ShowTipOfMechanicAnimation(Platform::Handle<TipWithHint> tip, ILearningManager* learningManager,
                             std::function<std::optional<Platform::Vector3>()> spot,
                             Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches,
                             std::optional<Platform::Vector2> holeSize = std::nullopt);
  ~ShowTipOfMechanicAnimation() override;
  std::string_view ClassName() const override { return "ShowTipOfMechanicAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  void Touched();
  Platform::Handle<TipWithHint> tip_;
  ILearningManager* learningManager_;
  std::function<std::optional<Platform::Vector3>()> spot_;
  Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches_;
  std::optional<Platform::Vector2> holeSize_;
  Platform::Subscription touch_;
  Platform::HandlerId label_ = 0, shade_ = 0;
  bool appeared_ = false, touched_ = false;
};

// Takes away the first tip shown on the overlay.
class HideTipOfMechanicAnimation : public BaseAnimation {
 public:
  explicit HideTipOfMechanicAnimation(Platform::Handle<Platform::SceneObject> overlay) : overlay_(std::move(overlay)) {}
  ~HideTipOfMechanicAnimation() override;
  std::string_view ClassName() const override { return "HideTipOfMechanicAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Handle<Platform::SceneObject> overlay_;
  Platform::Handle<TipWithLightPointer> tip_;
  Platform::HandlerId label_ = 0;
};

class LearningOfGamePlayAnimationFactory : public IAnimationFactory {
 public:
  LearningOfGamePlayAnimationFactory(ILearningManager* manager, const RoundLearningContext& context, const RoundTipPlaces& places)
      : manager_(manager), context_(context), places_(places) {}
  void PrepareAnimations(const std::vector<Knowledge>& knowledge);
  // Told of an approved tip that has nothing to show (no target, no template): it plays as an
  // empty animation, and the tutorial must not wait for it to be taken away.
  void SetOnNotShown(std::function<void(const LearningActions&)> onNotShown) { onNotShown_ = std::move(onNotShown); }
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  static void LogNoTargetError(const std::string& type);
  void Destroy() override;

  // What a registered tip (TipSteps) builds with: the round, the tips' places, the manager, and the
  // factory's ways to show a tip at a card, at the HUD or pointing at cards.
  const RoundLearningContext& context() const { return context_; }
  const RoundTipPlaces& places() const { return places_; }
  ILearningManager* manager() const { return manager_; }
  TipWithHint* Tip(const char* name) const;
  // The tip view of the template, whatever its class, on the overlay.
  Game::Tip* TipView(const char* name) const;
  // The tip view of the template when it is a T; a view of another class is taken away again
  // (logged), so that it never stays on the overlay without an animation.
  template <class T>
  T* TipViewOf(const char* name) const {
    Game::Tip* made = TipView(name);
    if (!made) return nullptr;
    if (auto* tip = dynamic_cast<T*>(made)) return tip;
    LogWrongTip(name, made);
    return nullptr;
  }
  static void LogWrongTip(const char* name, Game::Tip* made);
  CardOnOverlay OnOverlay() const;
  std::function<std::optional<Platform::Vector3>()> SpotOfCard(CardPtr card) const;
  std::function<std::optional<Platform::Vector3>()> SpotOfObject(Platform::SceneObject* object) const;
  AnimationPtr AtCard(const char* templ, CardPtr card, const ShowTipToTargetData* data, const std::string& type, bool logs,
                      ShowTipToTarget::Ending ending = ShowTipToTarget::Ending::Touch);
  AnimationPtr AtHud(const char* templ, RoundTipPlaces::Hud where, const LearningActions& action);
  AnimationPtr Pointing(const char* templ, CardList targets, bool deck, const LearningActions& action,
                        std::vector<std::string> closing);
  AnimationPtr Nothing(const LearningActions& action) const;
  // A mechanic's rules with a light pointer, at the tip settings' target card when withTarget.
  AnimationPtr MechanicRules(const char* templ, bool withTarget, const LearningActions& action);
  // Takes away the mechanic's tip on show.
  AnimationPtr HideMechanicTip() const;
  // The present field cards that `keep` takes, in the table's order.
  CardList FieldCards(const std::function<bool(const BaseCard&)>& keep) const;
  // The tip at the first present field card that `keep` takes; logged when there is none.
  AnimationPtr AtFirstFieldCard(const char* templ, const std::function<bool(const BaseCard&)>& keep,
                                const LearningActions& action);
  // The tip at the card its settings name.
  AnimationPtr AtSettingsCard(const char* templ, const LearningActions& action, bool logs,
                              ShowTipToTarget::Ending ending = ShowTipToTarget::Ending::Touch);
  // The tip at its settings' card, or at the wild-card helper for a tip without one (the counters'
  // tips of the events' items on cards). A tip with nothing to show ends at once, so that what
  // waits for its end never waits for good.
  AnimationPtr AtCardOrHelper(const LearningActions& action);
  // A card nothing holds: its locks are gone, it has a value and no mechanic locks it.
  static bool FreeValued(const BaseCard& card);
  // The actions that take away a tip pointing at field cards.
  static const std::vector<std::string>& FieldClosing();

 private:
  ILearningManager* manager_;
  const RoundLearningContext& context_;
  const RoundTipPlaces& places_;
  std::function<void(const LearningActions&)> onNotShown_;
  const LearningActions* current_ = nullptr;
};

// The tips of features that bring their own (a mechanic's or an event's rules), registered from the
// feature's file by the tip action's type and asked before the factory's own tips; a step that
// answers none leaves the tip to the factory.
using TipStep = std::function<AnimationPtr(LearningOfGamePlayAnimationFactory& factory, const LearningActions& action)>;
struct TipStepTag;
using TipSteps = TypeTable<TipStep, TipStepTag>;

// The step of every mechanic's tip action that takes its rules away.
inline AnimationPtr HideMechanicTipStep(LearningOfGamePlayAnimationFactory& factory, const LearningActions&) {
  return factory.HideMechanicTip();
}

}  // namespace Tillbrook::Game
