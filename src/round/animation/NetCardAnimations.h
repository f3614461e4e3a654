#pragma once
// The net over a net card and the steps that show it. NetAnimation is the net's view, a child of the
// card's object playing the net's skeletal clips ("Lock" closes it, "Unlock" tears it, "IDLE" loops
// while it holds); asking for the clip that played last completes at once without replaying it.
// The card's net mark follows the view: shown from a closing, gone when a tear ends.
//
// The cut: the open card flies at the net card on its clip "FlyToFieldCardAndAway", tears the net on
// the clip's PREPARING_COMPLETED and goes on through it and off the table; the undo closes the net
// again and flies the card back in from the right side ("FlyFromSideToOpenDeck"). As the net tears a
// slash (SliceAnimation, the card's other skeletal view, clip "Slice") strokes across the card along
// the way the open card came.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "round/animation/ManagedCardAnimation.h"

namespace Platform {
class Camera;
class SkeletonPlayer;
class SpriteRenderer;
class TrackEntry;
}  // namespace Platform

namespace Tillbrook::Game {

class CardStorage;
class Layers;
class NetCard;

class NetAnimation : public Platform::Component {
 public:
  static constexpr const char* LOCK = "Lock";
  static constexpr const char* UNLOCK = "Unlock";
  static constexpr const char* IDLE = "IDLE";
  static constexpr float kLockSeconds = 0.35f;
  static constexpr float kUnlockSeconds = 0.4f;
  static constexpr float kIdleSeconds = 1.6f;

  std::string ClassName() const override { return "NetAnimation"; }

  // The net view of the card (made on first use under the card's object); none for a card without
  // an object (a round in the instant mode).
  static NetAnimation* Of(const CardPtr& card);

  void ShowPreparingAnimation();
  void ShowLockAnimation(std::function<void()> onComplete);
  void ShowUnlockAnimation(std::function<void()> onComplete);
  void ShowIdleAnimation();
  void Stop();

  const std::string& currentAnimation() const { return currentAnimation_; }

 protected:
  void OnDestroy() override;

 private:
  void Build();
  void PlayOnce(const char* clip);
  Platform::Routine WaitFor(std::shared_ptr<Platform::TrackEntry> entry);
  void CallPending();

  void Mark(bool shown);

  std::weak_ptr<BaseCard> card_;
  Platform::SkeletonPlayer* skeleton_ = nullptr;
  std::string currentAnimation_;
  std::function<void()> onComplete_;
  Platform::RoutineHandle routine_;
};

// The slash a cut leaves across the net card: one stroke of the clip "Slice", turned along the way the
// open card flew. At rest (and once the clip has played) nothing of it shows.
class SliceAnimation : public Platform::Component {
 public:
  static constexpr const char* SLICE = "Slice";
  static constexpr float kSliceSeconds = 0.35f;
  // The stroke's full length and width in table units: across the whole card (1.6 wide).
  static constexpr float kStrokeLength = 2.6f;
  static constexpr float kStrokeWidth = 0.3f;
  // A pale blue blade, edged dark, that shows over the card's cream face and its back alike.
  static constexpr Platform::Color kStrokeColor{0.62f, 0.86f, 1.0f, 1};
  static constexpr Platform::Color kEdgeColor{0.1f, 0.3f, 0.6f, 1};

  std::string ClassName() const override { return "SliceAnimation"; }

  // The card's slash view (made on first use under the card's object, beside its net view); none
  // for a card without an object.
  static SliceAnimation* Of(const CardPtr& card);

  // Turns the slash to `angle` degrees about z and strokes it once; `onComplete` (may be empty)
  // runs when the stroke has ended.
  void ShowSliceAnimation(std::function<void()> onComplete, float angle);
  // Drops the pending callback without calling it and leaves the slash at rest.
  void Stop();

  // The stroke as it is drawn now: how much of its length shows (0 at rest) and its opacity.
  float StrokeShown() const;
  float StrokeAlpha() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Unlisten();
  void OnTrackComplete(Platform::TrackEntry& entry);

  Platform::SkeletonPlayer* skeleton_ = nullptr;
  Platform::SpriteRenderer* stroke_ = nullptr;
  Platform::HandlerId listener_ = 0;
  std::function<void()> onComplete_;
};

// A net's entrance at the level start: its closing, then its idle loop; it completes at once.
class PrepareNetCardAnimation : public BaseAnimation {
 public:
  explicit PrepareNetCardAnimation(Platform::Handle<NetAnimation> net) : net_(std::move(net)) {}
  std::string_view ClassName() const override { return "PrepareNetCardAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<NetAnimation> net_;
};

// The nets of the cards with an extra lock come in at the level start, one card after another in
// layout order (by x, then y), 0.1 s apart; a card that nothing but its own net holds becomes
// touchable as its net comes.
class PrepareExtraLockCards : public BaseAnimation {
 public:
  static constexpr float kStepSeconds = 0.1f;

  explicit PrepareExtraLockCards(CardList cards);
  std::string_view ClassName() const override { return "PrepareExtraLockCards"; }

  void OnInitialStart() override;
  void Stop() override;
  // The cards in the order their nets come.
  const CardList& cards() const { return cards_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine After(float seconds, CardPtr card, std::shared_ptr<BaseAnimation> child);

  CardList cards_;
  std::vector<Platform::RoutineHandle> routines_;
  std::vector<std::shared_ptr<BaseAnimation>> children_;
  Platform::Subscription done_;
};

// "ADD_NET_TO_FIELD_CARD": the net closes over the card and idles; undo tears it.
class AddNetToOpenCardAnimation : public BaseCardAnimation {
 public:
  explicit AddNetToOpenCardAnimation(std::shared_ptr<NetCard> card);
  std::string_view ClassName() const override { return "AddNetToOpenCardAnimation"; }
  void OnInitialStart() override;
  void Undo() override;

 private:
  std::shared_ptr<NetCard> card_;
};

// "REMOVE_NET" (a remover takes the net alone): the net tears. Nothing nets the card again on undo,
// so the undo shows nothing and completes at once.
class RemoveNetFromCardAnimation : public ManagedCardAnimation {
 public:
  explicit RemoveNetFromCardAnimation(std::shared_ptr<NetCard> card);
  std::string_view ClassName() const override { return "RemoveNetFromCardAnimation"; }
  void OnInitialStart() override;
  void Undo() override;

 private:
  std::shared_ptr<NetCard> card_;
};

// "REMOVE_NET_BY_FIREWORK": the net tears before the card goes; undo closes it again and idles.
class NetCardAnimation : public BaseCardAnimation {
 public:
  explicit NetCardAnimation(std::shared_ptr<NetCard> card);
  std::string_view ClassName() const override { return "NetCardAnimation"; }
  void OnInitialStart() override;
  void Undo() override;

 private:
  std::shared_ptr<NetCard> card_;
};

// "REMOVE_NET_FROM_FIELD_CARD": the cut with the spent open card.
class RemoveNetAndDropOpenCardAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kForwardClip = "FlyToFieldCardAndAway";
  static constexpr const char* kBackwardClip = "FlyFromSideToOpenDeck";

  RemoveNetAndDropOpenCardAnimation(std::shared_ptr<NetCard> netCard, CardPtr spent, std::shared_ptr<CardStorage> storage,
                                    std::shared_ptr<Layers> layers);
  std::string_view ClassName() const override { return "RemoveNetAndDropOpenCardAnimation"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  // The spent card's end angle: the net card's angle, a turn more or less by the side the open deck
  // lies on.
  static float EndAngle(float netAngle, bool openDeckRight);
  // The slash's angle: degrees about z from the x axis to the way from the open deck to the net
  // card, counter-clockwise positive (-180..180].
  static float SliceAngle(Platform::Vector3 openDeck, Platform::Vector3 netCard);

 protected:
  void DoDestroy() override;

 private:
  void TouchAll(bool enabled);
  void Finish();

  std::shared_ptr<NetCard> net_;
  CardPtr spent_;
  CardPtr below_;  // the open deck's card under the spent one
  std::shared_ptr<CardStorage> storage_;
  std::shared_ptr<Layers> layers_;
  // Where the net card lies as the cut is made: the slash is turned by it.
  Platform::Vector3 netPosition_;
  bool prepared_ = false;
};

// "DROP_EXTRA_LOCK": the open card is thrown at a card held by its own net. It flies at the card
// on its clip "DropLocker", tears the net when it meets it (PREPARING_COMPLETED), glances off by
// 20 degrees and leaves the table through the nearer border; once the net has torn the card turns
// face up. The undo closes the net over the card again, turns it face down and flies the thrown
// card back in from the side onto the open deck.
class DropLockerCardByCard : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "DropLocker";
  static constexpr const char* kBackwardClip = RemoveNetAndDropOpenCardAnimation::kBackwardClip;
  static constexpr float kBorderMargin = 1.2f;
  static constexpr float kGlanceRadians = 0.3490658f;

  // `thrown` leaves the open deck; `previous` is the open card under it (none for a pile of one).
  DropLockerCardByCard(CardPtr netted, CardPtr thrown, CardPtr previous, std::shared_ptr<Layers> layers,
                       Platform::Camera* camera = nullptr);
  std::string_view ClassName() const override { return "DropLockerCardByCard"; }

  void OnInitialStart() override;
  void Undo() override;
  void Stop() override;
  void Interrupt() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

  // Where a card thrown from `from` at `netted` leaves the table, the viewport's corner (1, 1)
  // lying at `corner`: turned 20 degrees off its line, at the nearer of the border lines.
  static Platform::Vector3 EndPoint(Platform::Vector3 netted, Platform::Vector3 from, Platform::Vector3 corner);

 protected:
  void DoDestroy() override;

 private:
  void TearNet();
  void OnNetTorn();
  void FinishFlight();
  void FinishUndo();
  void TryComplete();

  CardPtr netted_;
  CardPtr thrown_;
  CardPtr previous_;
  std::shared_ptr<Layers> layers_;
  Platform::Camera* camera_;
  std::shared_ptr<BaseAnimation> open_;
  Platform::Subscription openDone_;
  bool prepared_ = false;
  bool flightDone_ = false;
  bool netDone_ = false;
  int32_t undoParts_ = 0;
};

}  // namespace Tillbrook::Game
