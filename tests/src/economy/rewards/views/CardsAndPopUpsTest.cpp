// Reward cards (their pictures, the fly-in, the chosen card drawn on top) and the small reward
// labels (coin pop-ups, the doubled amount, the point counter's count, the star header).
#include <gtest/gtest.h>

#include "economy/rewards/views/BonusPopUps.h"
#include "economy/rewards/views/RewardCards.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "src/economy/rewards/views/RewardsTestSupport.h"

namespace {

using namespace RewardsTest;

// The root has no parent, so the destructor must destroy it by hand. Its body runs while the world
// member is still alive, because members go only after the body.
struct CardWorld {
  CardWorld() { root = RewardViewLooks::Ui(nullptr, "Cards"); }
  ~CardWorld() { Platform::SceneObject::Destroy(root.get()); }
  // Adds up frames of 1/60 s until the span is covered, so times are rounded up to a whole frame:
  // 0.2 s takes 12 or 13 steps, depending on float rounding. The checks below therefore keep well
  // away from exact end times.
  void Advance(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) world.Step();
  }
  AppTest::World world;
  std::shared_ptr<Platform::SceneObject> root;
};

TEST(RewardCardTest, TheCoinCardsPictureFollowsTheKeyAndATypelessCardKeepsItsPicture) {
  CardWorld w;
  auto* card = RewardCardLooks::Card<VariableCoinsDialogRewardCard>(*w.root);
  const RewardSprite small{Platform::SpriteShape::Ellipse, {1, 0, 0, 1}, "s"},
      medium{Platform::SpriteShape::Ellipse, {0, 1, 0, 1}, "m"}, large{Platform::SpriteShape::Ellipse, {0, 0, 1, 1}, "l"};
  // Three pictures of different colours, so a comparison tells which was taken. The key is a
  // zero-based index: "2" takes the third.
  card->coinIcons_ = {small, medium, large};
  card->SetReward({RewardTypes::coins, 2500, "2"});
  EXPECT_EQ(*card->rewardViewItem_->sprite(), large) << "the third picture";
  EXPECT_EQ(card->rewardViewItem_->text(), "2,500");
  card->SetReward({RewardTypes::coins, 100, ""});
  // An empty key names no picture, so the coin picture comes from the placeholder map, as it does
  // for "7", which is past the last index of 2.
  EXPECT_EQ(*card->rewardViewItem_->sprite(), *RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::coins));
  card->SetReward({RewardTypes::coins, 100, "7"});
  EXPECT_EQ(*card->rewardViewItem_->sprite(), *RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::coins))
      << "a key outside the pictures takes the base lookup";

  auto* skull = RewardCardLooks::Card(*w.root);
  skull->SetReward({RewardTypes::none, 0, ""});
  EXPECT_FALSE(skull->rewardViewItem_->sprite()) << "the template's picture stays";
}

TEST(RewardCardTest, FliesInFromItsSpawnAndCallsBackAfterTheMoveAndTheClip) {
  CardWorld w;
  auto* card = RewardCardLooks::Card(*w.root);
  bool arrived = false;
  // The spawn is checked as a world position, the flight as a local one: the container starts at
  // -500 and its resting place is local 0.
  card->Appear({-500, 0}, [&] { arrived = true; });
  EXPECT_NEAR(card->positionContainer_->transform().position().x, -500, 1e-3);
  w.Advance(0.2f);
  EXPECT_FALSE(arrived);
  const float half = card->positionContainer_->transform().localPosition().x;
  EXPECT_GT(half, -500);
  EXPECT_LT(half, 0);
  // Brings the total to about 0.5 s. At 0.2 s the callback had not fired, so it has to come
  // between the two.
  w.Advance(0.3f);
  EXPECT_TRUE(arrived);
  EXPECT_NEAR(card->positionContainer_->transform().localPosition().x, 0, 1e-3) << "at its resting place";

  // The chosen card gets its own sorting canvas to be drawn over its neighbours. A lost card only
  // plays its clip and is not marked open.
  card->OpenAsChose("OpenAsChoice");
  EXPECT_TRUE(card->IsOpen);
  ASSERT_NE(card->canvas_.get(), nullptr);
  EXPECT_TRUE(card->canvas_->overrideSorting());
  EXPECT_EQ(card->canvas_->sortingLayerName(), "Dialogs");
  EXPECT_EQ(card->canvas_->sortingOrder(), 1);
  EXPECT_EQ(card->lastTurn(), "OpenAsChoice");
  auto* other = RewardCardLooks::Card(*w.root);
  other->OpenAsLost();
  EXPECT_EQ(other->lastTurn(), "OpenAsLost");
  EXPECT_FALSE(other->IsOpen);
}

TEST(BonusPopUpTest, CoinsDoublingCountingAndStars) {
  CardWorld w;
  auto o = RewardViewLooks::Ui(w.root.get(), "PopUp");
  auto* popup = o->AddComponent<BonusPopUp>();
  popup->MeshField = Platform::SceneObject::HandleOf(RewardViewLooks::Label(*o, "", 40, {1, 1, 1, 1}));
  // The label shows the gain between the two amounts, 1250 - 1000 = 250, not the new total.
  popup->SetCoins(Currency(1000, 1250));
  EXPECT_EQ(popup->MeshField->text(), "250");
  EXPECT_EQ(o->AddComponent<PointsPopUp>()->assetType(), "TournamentItems");

  auto m = RewardViewLooks::Ui(w.root.get(), "Multiple");
  auto* multiple = m->AddComponent<BonusPopUpMultiple>();
  multiple->goldAmountText = Platform::SceneObject::HandleOf(RewardViewLooks::Label(*m, "", 40, {1, 1, 1, 1}));
  // The fourth value is the doubling flag. It only adds "x2" to the text; the amount itself stays
  // 1,500 and is not shown as 3,000.
  multiple->SetPayload({1500, 1500, 0, true, {}});
  EXPECT_EQ(multiple->goldAmountText->text(), "1,500x2");
  multiple->SetPayload({1500, 1500, 0, false, {}});
  EXPECT_EQ(multiple->goldAmountText->text(), "1,500");

  auto c = RewardViewLooks::Ui(w.root.get(), "Counter");
  auto* counter = c->AddComponent<PointsCounterView>();
  counter->points_ = Platform::SceneObject::HandleOf(RewardViewLooks::Label(*c, "", 40, {1, 1, 1, 1}));
  counter->UpdatePointsAnimation(0, 20);
  w.Advance(0.2f);
  // Starts a second count while the first, 0 to 20, still runs. The first is cut to its end value,
  // so the label reads 20 and not the new start of 10.
  counter->UpdatePointsAnimation(10, 40);
  EXPECT_EQ(counter->points_->text(), "20") << "the cut count shows its end first";
  w.Advance(0.25f);
  EXPECT_TRUE(counter->counting());
  // About 0.55 s after the second call the count is over, while at 0.25 s it still ran. The label
  // must then hold exactly the end value.
  w.Advance(0.3f);
  EXPECT_FALSE(counter->counting());
  EXPECT_EQ(counter->points_->text(), "40");
  counter->SetPoints(1234567);
  EXPECT_EQ(counter->points_->text(), "1,234,567");

  auto h = RewardViewLooks::Ui(w.root.get(), "Header");
  auto* header = h->AddComponent<HeaderWithStars>();
  // 5 has no clip of its own here and falls back to "Progress_0"; 3 plays the clip with its
  // number.
  header->SetProgress(5);
  EXPECT_EQ(header->lastClip(), "Progress_0");
  header->SetProgress(3);
  EXPECT_EQ(header->lastClip(), "Progress_3");
}

}  // namespace
