#pragma once
// The magnet's drops. The player's magnet flies as any drop but stays a flying card of the open deck
// until the pull ends (RemoveCardFromFlyingQueue lets it go), so the pulled magnets land on it
// without the pile settling in between. Each pulled magnet flies on its own clip "DropMagnetCard":
// it turns to face along its flight (the polynomial arc tangent below) and lands upright, taking the
// short way round from where it lay.
#include <memory>

#include "platform/engine/Routine.h"
#include "round/animation/CardMoveAnimations.h"

namespace Tillbrook::Game {

// The fast arc tangent the flight's angle is measured with, in radians.
float Atan2Approximation(float y, float x);

// The turn of a pulled magnet lying at `card` with z angle `angleZ`, towards the open deck at `deck`:
// the angle it flies at and the one it lands at (both about z, degrees).
struct MagnetFlightRotation {
  float flying = 0;
  float end = 0;
};
MagnetFlightRotation MagnetFlyingRotation(Platform::Vector3 card, Platform::Vector3 deck, float angleZ);

// The flight of the player's own magnet: the drop's flight, but the open deck keeps it flying.
class DropFirstMagnetCardAnimation : public DropCardAnimation {
 public:
  using DropCardAnimation::DropCardAnimation;
  std::string_view ClassName() const override { return "DropFirstMagnetCardAnimation"; }

 protected:
  void OnAnimationCompleted() override;
};

// The flight of a pulled magnet onto the open deck; its undo returns it as a drop's undo does.
class DropMagnetCardAnimation : public DropCardAnimation {
 public:
  static constexpr const char* kMagnetClip = "DropMagnetCard";

  DropMagnetCardAnimation(CardPtr card, Platform::Vector3 originalPosition, std::shared_ptr<Layers> layers,
                          int32_t droppedCardNum);
  std::string_view ClassName() const override { return "DropMagnetCardAnimation"; }

  void OnInitialStart() override;
};

// A magnet's drop with the opening of the cards it uncovered; both run at once. The undo takes the
// magnet's touch until it is back in its place.
class DropMagnetCardAndOpenCardsAnimation : public DropAndOpenCardAnimation {
 public:
  DropMagnetCardAndOpenCardsAnimation(CardPtr card, Platform::Vector3 originalPosition, bool isFirst, CardList openedCards,
                                      std::shared_ptr<Layers> layers, Platform::Camera* camera, int32_t droppedCardAmount);
  std::string_view ClassName() const override { return "DropMagnetCardAndOpenCardsAnimation"; }

  void Undo() override;

 private:
  static std::shared_ptr<DropCardAnimation> MakeFlight(const CardPtr& card, Platform::Vector3 originalPosition, bool isFirst,
                                                       std::shared_ptr<Layers> layers, Platform::Camera* camera,
                                                       int32_t droppedCardAmount);
  CardPtr magnet_;
};

// The end of a pull: the player's magnet switches off, then the open deck lets it land.
class RemoveCardFromFlyingQueue : public BaseCardAnimation {
 public:
  explicit RemoveCardFromFlyingQueue(CardPtr card) : card_(std::move(card)) {}
  std::string_view ClassName() const override { return "RemoveCardFromFlyingQueue"; }

  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Deactivate();
  void Release();

  CardPtr card_;
  Platform::RoutineHandle routine_;
};

}  // namespace Tillbrook::Game
