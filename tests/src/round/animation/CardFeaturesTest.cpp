// What a card shows besides its face: the shadow's pose against the card's height (the worked
// examples), the icon a card's record chooses, the drop and undo taking the coins' icon along, and
// the step that hides the coins of a collected card.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/table/CardModel.h"
#include "game/table/Cards.h"
#include "round/animation/CardFeatures.h"
#include "round/animation/ManagedCardAnimation.h"

namespace Tillbrook::Game {
namespace {

struct ShadowCase {
  const char* name;
  float z;
  float factorX;  // DISTANCE_FACTOR_X; the others keep their defaults
  float dx, dy;   // along cos and sin of the angle
  float size, alpha;
};

class ShadowPose : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowPose, FollowsTheCardsHeight) {
  const ShadowCase& c = GetParam();
  ShadowsConfig config;
  config.DISTANCE_FACTOR_X = c.factorX;
  const float angle = 0.7f;
  const CardShadowPose pose = CardShadows::Compute({2, 3, c.z}, angle, 1.5f, 2.0f, config);
  EXPECT_NEAR(pose.centre.x, 2 + c.dx * std::cos(angle), 1e-5f);
  EXPECT_NEAR(pose.centre.y, 3 + c.dy * std::sin(angle), 1e-5f);
  EXPECT_NEAR(pose.width, 1.5f * c.size, 1e-5f);
  EXPECT_NEAR(pose.height, 2.0f * c.size, 1e-5f);
  EXPECT_NEAR(pose.alpha, c.alpha, 1e-5f);
}

// The defaults (3, 1.5, 4, 2): at z = -1 the shadow moves a third across and two thirds up along the
// angle, is 1.25 times as large and half as strong; from z = -2 on it has faded out; a card on the
// table casts it right under itself.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, ShadowPose,
                         ::testing::Values(ShadowCase{"OnTheTable", 0, 3, 0, 0, 1, 1},
                                           ShadowCase{"OneUp", -1, 3, 1.0f / 3, 2.0f / 3, 1.25f, 0.5f},
                                           ShadowCase{"TwoUpHasFaded", -2, 3, 2.0f / 3, 4.0f / 3, 1.5f, 0},
                                           ShadowCase{"FarUpStaysFaded", -5, 3, 5.0f / 3, 10.0f / 3, 2.25f, 0},
                                           ShadowCase{"NoAcrossFactorKeepsTheCardsX", -1, 0, 0, 2.0f / 3, 1.25f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IconCase {
  const char* name;
  int32_t coins;
  bool basket;
  bool eventPoints;
  FeatureIconKind icon;
};

class IconChoice : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconChoice, ByTheRecord) {
  const IconCase& c = GetParam();
  auto model = std::make_shared<CardModel>(4);
  model->coins = c.coins;
  if (c.basket) model->features.UsedByFeature.MechanicsType = Mechanics::BASKET;
  if (c.eventPoints) model->features.tournamentType = 3;
  RegularCard card;
  card.SetModel(model);
  EXPECT_EQ(card.extraFeature().Icon(), c.icon);
  EXPECT_EQ(card.extraFeature().IconShown(), c.icon != FeatureIconKind::None);
}

INSTANTIATE_TEST_SUITE_P(Precedence, IconChoice,
                         ::testing::Values(IconCase{"NoCoins", 0, false, false, FeatureIconKind::None},
                                           IconCase{"Coins", 12, false, false, FeatureIconKind::Coins},
                                           IconCase{"BasketWithCoinsShowsOnlyTheApple", 12, true, false, FeatureIconKind::Apple},
                                           IconCase{"AnEventsItemOverTheCoins", 12, false, true, FeatureIconKind::EventItem},
                                           IconCase{"BasketOverAnEventsItem", 0, true, true, FeatureIconKind::Apple}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardIcon, OnceMadeStaysAndHidesWithTheCoinsOnly) {
  auto model = std::make_shared<CardModel>(5);
  model->coins = 10;
  auto card = std::make_shared<RegularCard>();
  card->SetModel(model);
  ExtraFeature& feature = card->extraFeature();
  const uint32_t before = feature.Version();

  // The coins go with the dropped card and do not come back with its undo.
  CardMoves::HideIconOnDrop(card);
  EXPECT_FALSE(feature.IconShown());
  EXPECT_TRUE(feature.HasIcon()) << "the icon object stays for the card's life";
  CardMoves::ShowIconOnUndo(card);
  EXPECT_FALSE(feature.IconShown());
  const uint32_t hidden = feature.Version();
  EXPECT_NE(hidden, before);
  feature.Hide();
  EXPECT_EQ(feature.Version(), hidden) << "a second hide changes nothing";

  // A later record with coins again shows the same icon; a basket taking it over makes no second one.
  model->coins = 0;
  card->RefreshFeature();
  EXPECT_FALSE(feature.IconShown());
  model->features.UsedByFeature.MechanicsType = Mechanics::BASKET;
  card->RefreshFeature();
  EXPECT_EQ(feature.Icon(), FeatureIconKind::Coins);

  // The apple stays with its basket when the card is dropped.
  auto appleModel = std::make_shared<CardModel>(6);
  appleModel->features.UsedByFeature.MechanicsType = Mechanics::BASKET;
  auto apple = std::make_shared<RegularCard>();
  apple->SetModel(appleModel);
  CardMoves::HideIconOnDrop(apple);
  EXPECT_TRUE(apple->extraFeature().IconShown());
}

TEST(CardIcon, HidingTheCollectedCoinsCompletesAtOnceAndHidesTheIcon) {
  auto model = std::make_shared<CardModel>(7);
  model->coins = 15;
  auto card = std::make_shared<RegularCard>();
  card->SetModel(model);
  auto hide = std::make_shared<HideCoinsFromCardAnimation>(card);
  hide->Start();
  EXPECT_TRUE(hide->Completed());
  EXPECT_FALSE(card->extraFeature().IconShown());
  EXPECT_TRUE(card->extraFeature().HasIcon());

  // Without a card (or for a card already gone) the step still completes.
  auto none = std::make_shared<HideCoinsFromCardAnimation>(nullptr);
  none->Start();
  EXPECT_TRUE(none->Completed());
}

TEST(CardShadowSwitch, MovingShadowOnlyWhileActiveAndAllPartsHideBoth) {
  RegularCard card;
  card.SetModel(std::make_shared<CardModel>(8));
  card.ShowAnimatedShadow();
  EXPECT_TRUE(card.AnimatedShadowShown());
  card.ShowAllParts();
  EXPECT_TRUE(card.ShadowsHidden());
  card.HideAnimatedShadow();
  EXPECT_FALSE(card.AnimatedShadowShown());
  EXPECT_FALSE(card.ShadowsHidden());
  card.Hide();
  card.ShowAnimatedShadow();
  EXPECT_FALSE(card.AnimatedShadowShown()) << "an inactive card keeps its shadow as it was";
}

}  // namespace
}  // namespace Tillbrook::Game
