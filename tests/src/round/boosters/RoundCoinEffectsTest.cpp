// The regular round's coin queue: the counter counts with the round's own timing, and the coins of
// a streak reward and of a card fly into the coin safe as pooled views; none of these is left to an
// animation that does nothing.
#include <gtest/gtest.h>

#include "economy/CoinsManager.h"
#include "platform/engine/Engine.h"
#include "round/endround/CoinAnimationFactory.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {
namespace {

// Checks that the round's currency actions become animations with real effects. The duration rule
// is tested first as a plain function; then actions go through the factory, and the animation it
// returns is started or inspected. The counter below records the target value and the seconds it
// is handed, so a count can be checked without drawing.
struct Counter : ICoinsCounterView {
  Platform::Vector3 GetIconPosition() const override { return {-2, 4, 0}; }
  int32_t Value() const override { return value; }
  void TryShowCoinsAnimation(int32_t, int32_t to, float d) override {
    value = to;
    seconds = d;
  }
  int32_t value = 100;
  float seconds = -1;
};

TEST(RoundCoinEffects, TheCounterCountsWithTheRoundsTiming) {
  struct Case {
    int32_t diff;
    float round, elsewhere;
  };
  // The round shortens big gains, so 500 takes 0.5 s against 1.2 s elsewhere, but a loss of 100
  // takes longer there, 0.3 s against 0.2 s. The sign matters as well as the size.
  for (const Case c : {Case{5, 0.1f, 0.1f}, Case{30, 0.3f, 0.3f}, Case{100, 0.5f, 1.0f}, Case{500, 0.5f, 1.2f},
                       Case{-100, 0.3f, 0.2f}, Case{-5, 0.1f, 0.1f}}) {
    EXPECT_NEAR(AddCurrencyAnimation::DurationFor(c.diff, RadevoAddCurrencyAnimation::kRoundTiming), c.round, 1e-5f) << c.diff;
    EXPECT_NEAR(AddCurrencyAnimation::DurationFor(c.diff), c.elsewhere, 1e-5f) << c.diff;
  }
}

TEST(RoundCoinEffects, TheRoundsCoinRowsPlayForReal) {
  // Locals are destroyed in reverse order, so the engine outlives the host object and the factory.
  Platform::Engine engine;
  auto host = Platform::SceneObject::Create("Host");
  auto* hostComponent = host->AddComponent<Platform::Component>();
  Counter counter;
  CoinAnimationFactory::Services services;
  services.coinsCounter = &counter;
  services.overlay = host.get();
  const Platform::Vector3 safe(1.5f, 3.0f, 0);
  RadevoCoinAnimationFactory factory(services, std::make_shared<FlyingPointsViews>(), HostOf(hostComponent),
                                     [safe] { return safe; });

  auto count = factory.CreateAnimationByAction(std::make_shared<CurrencyAction>(
      Currency(100, 130), CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS, std::any(), Priority::MAJOR));
  ASSERT_NE(dynamic_cast<RadevoAddCurrencyAnimation*>(count.get()), nullptr);
  count->Start();
  EXPECT_EQ(counter.value, 130);
  // From 100 to 130 is a gain of 30, hence 0.3 s. The counter's initial -1 would show that nothing
  // was played.
  EXPECT_NEAR(counter.seconds, 0.3f, 1e-5f);

  for (const char* type : {CurrencyAction::ADD_FROM_STREAK_REWARD, CurrencyAction::CARD_FLYING_COINS}) {
    auto flight = factory.CreateAnimationByAction(std::make_shared<CurrencyAction>(
        Currency(0, 20), type, std::any(CurrencyFlightData{Platform::Vector3(0, 0, 0), nullptr}), Priority::MINOR));
    ASSERT_EQ(dynamic_cast<DummyAnimation*>(flight.get()), nullptr) << type;
    auto* points = dynamic_cast<FlyingGamePointsAnimation*>(flight.get());
    ASSERT_NE(points, nullptr) << type;
    // The action carries just a zero position, so this target must come from the callback given to
    // the factory.
    EXPECT_FLOAT_EQ(points->data().worldTargetPosition.x, safe.x) << type << " lands in the coin safe";
    EXPECT_FLOAT_EQ(points->data().worldTargetPosition.y, safe.y) << type;
  }
  factory.Destroy();
}

}  // namespace
}  // namespace Tillbrook::Game
