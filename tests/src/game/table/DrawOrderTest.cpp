/*
 * Tests the numbers that decide what is drawn over what, and where the deck's cards lie: sorting
 * orders from CardsOrderInLayerManager, the field's scale, and the offsets of the deck fan. The
 * manager is one shared instance that is told the number of layers before it is asked for orders,
 * and its open-deck order rises with each request. The scale is shared as well, so the fixture
 * clears up both after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/table/CardModel.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/FieldScale.h"
#include "game/table/LevelRecords.h"

namespace Tillbrook::Game {
namespace {

class DrawOrder : public ::testing::Test {
 protected:
  // The instance is dropped before the test as well, in case another suite in the same program
  // left one with its layer count and counter.
  void SetUp() override { CardsOrderInLayerManager::Destroy(); }
  void TearDown() override {
    CardsOrderInLayerManager::Destroy();
    FieldScale::SCALE_FACTOR = 1.0f;
  }
};

TEST_F(DrawOrder, ThreeLayers) {
  for (int id = 1; id <= 3; ++id) {
    CardsLayerModel layer;
    layer.id = id;
    // Each layer takes two orders, shadows first: layer 1 has 1 and 2, layer 2 has 3 and 4. A
    // layer's shadows thus fall on the cards of the layer below it.
    EXPECT_EQ(layer.CardsSortingOrder(), 2 * id);
    EXPECT_EQ(layer.StaticShadowSortingOrder(), 2 * id - 1);
  }
  auto& m = CardsOrderInLayerManager::Instance();
  m.SetCardLayersAmount(3);
  EXPECT_EQ(m.GetDeckOrderInLayer(), 7);
  EXPECT_EQ(m.GetBonusCardOrderInLayer(), 4);
  EXPECT_EQ(m.GetNextOrderInOpenDeckLayer(), 27);
  EXPECT_EQ(m.GetNextOrderInOpenDeckLayer(), 28);
}

TEST_F(DrawOrder, OneLayerAndANewRound) {
  auto& m = CardsOrderInLayerManager::Instance();
  m.SetCardLayersAmount(1);
  EXPECT_EQ(m.GetBonusCardOrderInLayer(), 2);
  EXPECT_EQ(m.GetKeylockCardOrderInLayer(), 2);
  (void)m.GetNextOrderInOpenDeckLayer();
  (void)m.GetNextOrderInOpenDeckLayer();
  // Starts the open-deck counter afresh: the new instance begins at its own first order, 28, in
  // spite of the two requests above. The reference m is not used past this call.
  CardsOrderInLayerManager::Destroy();
  auto& fresh = CardsOrderInLayerManager::Instance();
  fresh.SetCardLayersAmount(4);
  EXPECT_EQ(fresh.GetNextOrderInOpenDeckLayer(), 4 + 24);
}

// The orders a round hands out, by what is drawn, for levels of one to five layers: which card is
// on top (and which a finger takes where cards overlap) follows from these numbers.
TEST_F(DrawOrder, OrdersByWhatIsDrawn) {
  struct Case {
    const char* what;
    int32_t layers;
    std::function<int32_t(CardsOrderInLayerManager&)> order;
    int32_t expected;
  };
  // Index 0 is the deck's top card. The bottom card gets the number of layers plus 4, and each
  // card above it one more: for the top of ten cards with three layers, 3 + 4 + 9 = 16.
  const std::vector<Case> cases = {
      {"bonus card, one layer (as high as the field's cards)", 1, [](auto& m) { return m.GetBonusCardOrderInLayer(); }, 2},
      {"keylock card, one layer", 1, [](auto& m) { return m.GetKeylockCardOrderInLayer(); }, 2},
      {"bonus card, three layers", 3, [](auto& m) { return m.GetBonusCardOrderInLayer(); }, 4},
      {"deck's bottom card, three layers", 3, [](auto& m) { return m.GetDeckCardOrderInLayer(9, 10); }, 7},
      {"deck's top card of ten, three layers", 3, [](auto& m) { return m.GetDeckCardOrderInLayer(0, 10); }, 16},
      {"deck's top card of 25, three layers", 3, [](auto& m) { return m.GetDeckCardOrderInLayer(0, 25); }, 31},
      {"deck's bottom card of 25, five layers", 5, [](auto& m) { return m.GetDeckCardOrderInLayer(24, 25); }, 9},
      {"first open-deck card, five layers", 5, [](auto& m) { return m.GetNextOrderInOpenDeckLayer(); }, 29},
  };
  for (const auto& c : cases) {
    // A new instance for each row, because asking for an open-deck order changes the next answer.
    CardsOrderInLayerManager::Destroy();
    auto& m = CardsOrderInLayerManager::Instance();
    m.SetCardLayersAmount(c.layers);
    EXPECT_EQ(c.order(m), c.expected) << c.what;
  }
}

TEST_F(DrawOrder, EveryDeckCardDrawsAboveTheOneUnderItAndAboveAFlyingBonusCard) {
  for (const int32_t layers : {1, 3, 6}) {
    auto& m = CardsOrderInLayerManager::Instance();
    m.SetCardLayersAmount(layers);
    for (const int32_t size : {1, 5, 20, 25}) {
      // A deck of one card has no pair to compare, so for it only the check against the bonus card
      // runs.
      for (int32_t i = 0; i + 1 < size; ++i)
        EXPECT_GT(m.GetDeckCardOrderInLayer(i, size), m.GetDeckCardOrderInLayer(i + 1, size)) << size << " cards, " << i;
      EXPECT_GT(m.GetDeckCardOrderInLayer(size - 1, size), m.GetBonusCardOrderInLayer()) << layers << " layers";
    }
  }
}

TEST_F(DrawOrder, FieldScale) {
  EXPECT_FLOAT_EQ(FieldScale::ForScreenRatio(16.0f / 9.0f), 1.0f);
  EXPECT_FLOAT_EQ(FieldScale::ForScreenRatio(2.2f), 1.0f);
  // The scale is the ratio divided by 16/9 and held at 1 for wider screens: (4/3) / (16/9) = 0.75.
  EXPECT_NEAR(FieldScale::ForScreenRatio(4.0f / 3.0f), 0.75f, 1e-5f);
  EXPECT_LT(FieldScale::ForScreenRatio(1.0f), 0.75f);  // no lower bound
}

TEST_F(DrawOrder, DeckFanAndScale) {
  FieldScale::SCALE_FACTOR = 1.0f;
  EXPECT_FLOAT_EQ(DeckFan::OffsetX(0), 0.0f);
  EXPECT_FLOAT_EQ(DeckFan::OffsetX(3), -0.45f);
  // A deck of 25: the five bottom cards all lie at the fan's end, 20 steps from the anchor, while
  // their drawing orders still differ.
  auto& m = CardsOrderInLayerManager::Instance();
  m.SetCardLayersAmount(2);
  for (int i = 20; i < 25; ++i) {
    EXPECT_FLOAT_EQ(DeckFan::OffsetX(i), -3.0f);
    // With two layers the bottom card has order 6, so the cards at one and the same place run from
    // 10 for index 20 down to 6 for index 24.
    EXPECT_EQ(m.GetDeckCardOrderInLayer(i, 25), 6 + 24 - i);
  }
  FieldScale::SCALE_FACTOR = 0.75f;
  // OffsetX holds the scale twice, 0.75 * 0.75 = 0.5625. LocalX holds it once, since the layer's
  // own scale supplies the second factor; using OffsetX inside the layer would shrink the fan a
  // third time.
  EXPECT_FLOAT_EQ(DeckFan::OffsetX(1), -0.15f * 0.5625f);
  // In the deck layer, whose own scale is the field's, the offset holds the scale once.
  EXPECT_FLOAT_EQ(DeckFan::LocalX(1), -0.15f * 0.75f);
  EXPECT_FLOAT_EQ(DeckFan::LocalX(30), -0.15f * 20 * 0.75f);
  // Only x moves: two steps of 0.15 to the left, scaled as in OffsetX. The anchor's y and z pass
  // through.
  const auto p = DeckFan::Position(Platform::Vector3(4, -6, 1), 2);
  EXPECT_FLOAT_EQ(p.x, 4 - 0.3f * 0.5625f);
  EXPECT_FLOAT_EQ(p.y, -6);
  EXPECT_FLOAT_EQ(p.z, 1);
}

TEST_F(DrawOrder, DefaultPositionFollowsTheScale) {
  CardModel c(1);
  c.x = 2;
  c.y = -1;
  FieldScale::SCALE_FACTOR = 1.0f;
  EXPECT_EQ(c.GetDefaultPosition(), Platform::Vector3(2, -1, 0));
  FieldScale::SCALE_FACTOR = 0.5f;
  EXPECT_EQ(c.GetDefaultPosition(), Platform::Vector3(1, -0.5f, 0));
  c.x = 4;
  // The position is worked out at each call from the current x, y and scale: 4 * 0.5 = 2. A result
  // kept by a caller goes stale when any of them changes.
  EXPECT_EQ(c.GetDefaultPosition(), Platform::Vector3(2, -0.5f, 0));
}

}  // namespace
}  // namespace Tillbrook::Game
