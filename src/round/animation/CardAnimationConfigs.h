#pragma once
// The round's card-animation settings and the way its cards move.
//
// Two modes, chosen when a round's screen is set up and kept for the whole round:
//  - Real: every card move is a clip on the card's own clip player (driving its path animator,
//    AuxiliaryCardAnimation) or a tween, advanced on the frame clock, in a window and headless alike;
//  - Instant: every card move is a stand-in that plays nothing and completes on the next frame
//    (bots, benchmarks, rule tests).
// Both leave the same table: the same cards in the same piles, face up or down, shown or hidden,
// touchable or not, on the same places.
//
// The values below are the defaults of this game's own configuration asset
// (GameConfigs/CardAnimationConfigs.json in the main bundle); the round's screen copies the loaded
// asset into Current() when it sets a round up, and every card animation reads it there.
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Ease.h"
#include "platform/engine/Math.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

enum class CardAnimationMode { Instant = 0, Real = 1 };

struct PrepareCardsAnimationConfig {
  float DelayBetweenCards = 0.05f;
  float SpeedOfAnimation = 1.0f;
  float zStartShift = -5.0f;
  float yStartShift = 5.0f;
  float xStartShift = -5.0f;
  float xStartRotation = -30.0f;
  float yStartRotation = 0.0f;
  float zStartRotation = 90.0f;
};

struct DropCardAnimationConfig {
  float topScreenThresholdPercent = 0.85f;
  float bottomScreenThresholdPercent = 0.45f;
  float minJumpCoefficient = 1.1f;
  float maxJumpCoefficient = 1.6f;
  float zDistance = -0.3f;
};

struct OpeningOfCard {
  float Duration = 0.25f;
  float Delay = 0.08f;
  Platform::Ease CurveOfOpening = Platform::Ease::OutQuad;
  float Zoom = 1.1f;
  float DelayByBasket = 0.2f;
};

struct DefaultUndo {
  float SPEED_OF_MOVING_CARD = 0.08f;
  float MAX_DURATION_OF_MOVING_CARD = 0.35f;
  float MAX_DURATION_OF_RETURN_BONUS_CARD = 0.3f;
  Platform::Ease CurvOfX = Platform::Ease::OutQuad;
  Platform::Ease CurvOfY = Platform::Ease::OutQuad;
  float SPEED_OF_SCALING_CARD = 0.5f;
  float MAX_DURATION_OF_SCALING_CARD = 0.2f;
  Platform::Ease CurvOfScale = Platform::Ease::OutQuad;
  float SPEED_OF_ROTATING_CARD = 0.002f;
  float MAX_DURATION_OF_ROTATING_CARD = 0.3f;
  Platform::Ease CurvOfRotation = Platform::Ease::OutQuad;
};

struct AddingOfCardToDeck {
  float TimeOfMovingAnimation = 0.4f;
  float TotalTimeOfAnimation = 0.8f;
  Platform::Vector3 SpawnPoint{0.0f, -2.6f, -1.5f};
  Platform::Vector3 SpawnRotation{46.0f, -44.0f, -30.0f};
  Platform::Ease positionCurve = Platform::Ease::OutCubic;
  Platform::Ease rotationCurve = Platform::Ease::OutQuad;
  float StepBetweenCards = 0.0f;
};

// A card's shadow against its height above the table (see CardShadows). ANGLE, in degrees, is the
// direction the shadows fall in.
struct ShadowsConfig {
  float ANGLE = -45.0f;
  float DISTANCE_FACTOR_X = 3.0f;
  float DISTANCE_FACTOR_Y = 1.5f;
  float SCALE_FACTOR = 4.0f;
  float ALPHA_FACTOR = 2.0f;
};

struct WildCardConfig {
  float Jump = 1.5f;
};

struct UnusedCard {
  float min = 0.05f;
  float max = 0.2f;
  float defaultTimePerCard = 0.1f;
  float phaseDelay = 0.3f;
};

struct CardAnimationConfigs {
  PrepareCardsAnimationConfig PrepareCardsConfig;
  DropCardAnimationConfig dropCardAnimationConfig;
  ::Tillbrook::Game::OpeningOfCard OpeningOfCard;
  ::Tillbrook::Game::DefaultUndo DefaultUndo;
  ::Tillbrook::Game::AddingOfCardToDeck AddingOfCardToDeck;
  ::Tillbrook::Game::ShadowsConfig ShadowsConfig;
  ::Tillbrook::Game::WildCardConfig WildCardConfig;
  ::Tillbrook::Game::UnusedCard UnusedCard;

  // The round's settings (the screen copies its own record here when a round is set up).
  static CardAnimationConfigs& Current();
  // How the round's cards move; Instant until a screen chooses.
  static CardAnimationMode Mode();
  static void SetMode(CardAnimationMode mode);
  static bool IsReal() { return Mode() == CardAnimationMode::Real; }
  // The routine host the round's card waits run on (the round's routine manager).
  static RoutineHostHandle& Routines();
};

}  // namespace Tillbrook::Game
