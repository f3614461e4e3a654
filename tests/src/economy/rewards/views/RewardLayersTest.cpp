// Reward layers: the chest flies in and waits for the tap, the rewards fill the slots that exist,
// one show hides once, an unknown chest shows the rewards alone; the progress layer's collect.
#include <gtest/gtest.h>

#include "economy/rewards/views/RewardLayers.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/ui/Button.h"
#include "src/economy/rewards/views/RewardsTestSupport.h"

namespace {

using namespace RewardsTest;

// StartRoutine is called on a component, so a test that drives ShowRoutine itself adds this one to
// the root to run it.
struct Host : Platform::Component {
  std::string ClassName() const override { return "Host"; }
};

// The constructor body runs once world and root are both constructed, and the destructor body runs
// before either is destroyed, so the scene tree is built and torn down while world exists.
struct LayerWorld {
  LayerWorld() { root = RewardViewLooks::Ui(nullptr, "Host"); }
  ~LayerWorld() { Platform::SceneObject::Destroy(root.get()); }
  void Step(int frames = 1) { world.Step(frames); }
  AppTest::World world;
  std::shared_ptr<Platform::SceneObject> root;
};

// One reward more than the four slots the layers here are built with, so the last one, freeSpin,
// finds no slot.
std::vector<RewardData> Five() {
  return {{RewardTypes::coins, 10, ""},
          {RewardTypes::freeUndo, 1, ""},
          {RewardTypes::freeWildCard, 1, ""},
          {RewardTypes::freeLevels, 1, ""},
          {RewardTypes::freeSpin, 1, ""}};
}

TEST(RewardLayerTest, TheChestFliesInWaitsForTheTapAndTheSlotsTakeWhatFits) {
  LayerWorld w;
  auto* layer = RewardLayerLooks::Layer<RewardLayer>(*w.root, 4);
  auto spawn = RewardViewLooks::Ui(w.root.get(), "Spawn");
  // An x of -300 keeps the start of the flight apart from its end at 0.
  spawn->transform().SetPosition({-300, 500, 0});
  layer->Show(Five(), spawn.get());
  EXPECT_TRUE(layer->IsPlaying);
  EXPECT_FALSE(spawn->activeSelf()) << "the chest leaves the picture it sat in";
  // No frame has passed yet: Show itself has to put the chest at the spawn's position, or it would
  // be seen jumping there.
  EXPECT_EQ(layer->dynamicChest_->transform().position().x, -300);
  EXPECT_FALSE(layer->tapToOpenButton_->gameObject().activeSelf());
  w.Step(60);  // 1 s: the 0.9 s flight is over
  EXPECT_NEAR(layer->dynamicChest_->transform().position().x, 0, 1e-3);
  EXPECT_TRUE(layer->tapToOpenButton_->gameObject().activeSelf());
  EXPECT_EQ(layer->chestAnimation_->GetCurrent(0)->animationName(), "Idle");

  // Called directly in place of a press on tapToOpenButton_, and only after landing, when that
  // button is on.
  layer->ShowOpenChestAnimation();
  EXPECT_EQ(layer->chestAnimation_->GetCurrent(0)->animationName(), "Finish");
  w.Step(5);
  // The clip's number is the count of slots filled, not of rewards given: five rewards over four
  // slots give 4.
  EXPECT_EQ(layer->revealClip(), "ShowReward_4") << "five rewards, four slots";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(layer->rewardItems_[size_t(i)]->gameObject().activeSelf());
  EXPECT_TRUE(layer->collectButton_->gameObject().activeSelf());
  // Compares the whole list, so the order counts and a sound played twice or a third one would
  // fail.
  EXPECT_EQ(layer->sounds(), (std::vector<SoundKey>{SoundKey::DailyChestReveal, SoundKey::DailyChestOpen}));

  layer->Hide();
  // No frame passes between the two calls, so the second arrives while the first is still being
  // carried out.
  layer->Hide();  // once per show
  EXPECT_TRUE(layer->isCollected());
  w.Step(5);
  EXPECT_FALSE(layer->IsPlaying);
  EXPECT_FALSE(layer->gameObject().activeSelf());
  // Show has to clear the collected state at once, before any frame; the Hide below then proves
  // that the once-per-show rule starts afresh on a reused layer.
  layer->Show({{RewardTypes::coins, 3, ""}});
  EXPECT_FALSE(layer->isCollected());
  layer->Hide();
  w.Step(5);
  EXPECT_FALSE(layer->IsPlaying) << "a new show hides again";
}

TEST(RewardLayerTest, AChestNotInTheMapShowsTheRewardsAloneAndACosmeticOfNoCountStillShowsInAChestLayer) {
  LayerWorld w;
  auto* layer = RewardLayerLooks::Layer<RewardLayer>(*w.root, 4);
  // Both rewards have a count of 0, so only their type can decide: the cosmetic's slot comes on,
  // the coins' slot stays off. The routine runs on a separate component so that its handle can be
  // followed.
  Platform::RoutineHandle run = w.root->AddComponent<Host>()->StartRoutine(
      layer->ShowRoutine(7, {{RewardTypes::Cosmetic, 0, "hat"}, {RewardTypes::coins, 0, ""}}, nullptr));
  w.Step(3);
  EXPECT_FALSE(layer->dynamicChest_->activeSelf()) << "no chest 7: the rewards alone";
  EXPECT_EQ(layer->sounds().front(), SoundKey::EventSquirrelReward);
  EXPECT_TRUE(layer->rewardItems_[0]->gameObject().activeSelf()) << "a cosmetic shows whatever its count";
  EXPECT_FALSE(layer->rewardItems_[1]->gameObject().activeSelf());
  // The caller can wait on this routine for the layer's whole life: it still runs after three
  // frames and ends only once Hide has been carried out.
  EXPECT_TRUE(run.IsRunning()) << "the routine lasts while the layer plays";
  layer->Hide();
  w.Step(5);
  EXPECT_FALSE(run.IsRunning());

  // The same cosmetic, with coins that now have a count of 2. Slot 0 stays off and the coins still
  // appear in slot 1, so a hidden reward keeps its slot and the later ones do not move up.
  auto* progress = RewardLayerLooks::Layer<ProgressRewardLayer>(*w.root, 4);
  progress->Show({{RewardTypes::Cosmetic, 0, "hat"}, {RewardTypes::coins, 2, ""}});
  w.Step(3);
  EXPECT_FALSE(progress->rewardItems_[0]->gameObject().activeSelf()) << "the progress layer hides it";
  EXPECT_TRUE(progress->rewardItems_[1]->gameObject().activeSelf());
}

TEST(ProgressRewardLayerTest, ACollectBeforeTheGiftsOnlyStopsPlayingAndTheChestFliesToItsEndPoint) {
  LayerWorld w;
  auto* layer = RewardLayerLooks::Layer<ProgressRewardLayer>(*w.root, 4);
  int pressed = 0;
  // Counts how often the button's click is raised, which tells a collect that went through from
  // one that was ignored.
  layer->collectButton_->onClick.Add([&] { ++pressed; });
  // Set before Show and different from the 0 where the plain layer's chest lands, so the check on
  // x shows that this field is used.
  layer->chestFinalPosition_ = {100, 200, 0};
  auto spawn = RewardViewLooks::Ui(w.root.get(), "Spawn");
  layer->Show({{RewardTypes::coins, 5, ""}}, spawn.get(), 2, true);
  // The third argument of Show, 2, is the chest's key in the map; the comparison is by pointer, so
  // the layer has to use the map's own skeleton.
  EXPECT_EQ(layer->chestAnimation_->skeletonData(), ChestConfig::Placeholder()->ChestSkeletonMap().at(2).get());
  // Collecting in mid-flight clears IsPlaying but raises no click and does not stop the flight:
  // the chest still reaches x = 100 below.
  layer->OnCollectReward();
  EXPECT_FALSE(layer->IsPlaying);
  EXPECT_EQ(pressed, 0) << "not clickable yet";
  EXPECT_TRUE(spawn->activeSelf()) << "the progress layer leaves its spawn on";
  w.Step(60);
  EXPECT_NEAR(layer->dynamicChest_->transform().position().x, 100, 1e-3);
  EXPECT_TRUE(layer->tapToOpenButton_->gameObject().activeSelf());
  layer->ShowOpenChestAnimation();
  w.Step(5);
  // Opening the chest is what makes collecting possible; of the two calls that follow, the first
  // raises the click and the second does nothing, so pressed ends at 1.
  EXPECT_TRUE(layer->IsCollectButtonClickable);
  layer->OnCollectReward();
  layer->OnCollectReward();
  EXPECT_EQ(pressed, 1);
}

TEST(SimpleRewardLayerTest, RevealsOnItsRoutineAndCollectsOnce) {
  LayerWorld w;
  auto* layer = RewardLayerLooks::Layer<SimpleRewardLayer>(*w.root, 4);
  // OnSetData switches the layer on but leaves the slots off; revealing them is the routine's
  // work, so a caller has to do both, in this order.
  layer->OnSetData({{RewardTypes::coins, 5, ""}, {RewardTypes::freeUndo, 1, ""}});
  EXPECT_TRUE(layer->gameObject().activeSelf());
  EXPECT_FALSE(layer->rewardItems_[0]->gameObject().activeSelf()) << "nothing shows before the routine";
  Platform::RoutineHandle run = w.root->AddComponent<Host>()->StartRoutine(layer->ShowRoutine());
  w.Step(3);
  EXPECT_TRUE(layer->rewardItems_[1]->gameObject().activeSelf());
  EXPECT_TRUE(layer->collectButton_->gameObject().activeSelf());
  // Here collecting alone marks the layer collected and lets the routine end. Switching the object
  // off is a separate step, left to Hide.
  layer->OnCollectReward();
  layer->OnCollectReward();
  EXPECT_TRUE(layer->isCollected());
  EXPECT_FALSE(layer->collectButton_->IsInteractable());
  w.Step(2);
  EXPECT_FALSE(run.IsRunning());
  layer->Hide();
  w.Step(3);
  EXPECT_FALSE(layer->gameObject().activeSelf());
}

}  // namespace
