// The chest reward dialog's flow of states: it appears, waits for the tap (taps before do
// nothing), opens with the chest's "Finish" track while the rewards come out, then the collect
// grants once through the granter and closes; its look and sounds follow the chest type.
#include <gtest/gtest.h>

#include "economy/rewards/SimpleRewardManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "src/economy/rewards/views/RewardsTestSupport.h"

namespace {

using namespace RewardsTest;
using State = ChestRewardDialog::State;

// A rewards world that can open one chest dialog at a time and follow its states. The template is
// registered and added in the constructor, before a test can call Open.
struct ChestWorld : RewardsWorld {
  ChestWorld() {
    ChestRewardDialogTemplates::Register();
    AddTemplate(ChestRewardDialog::kClassName);
  }
  // Builds granter, mediator and dialog in that order and shows the dialog. An openSound of -1
  // leaves the usual opening sound. The caller keeps the mediator and must call Destroy on it.
  std::shared_ptr<ChestRewardDialogMediator> Open(std::vector<RewardData> rewards, int32_t chestType = 0, int32_t openSound = -1,
                                                  std::optional<std::string> header = std::nullopt) {
    granter = std::make_shared<SimpleRewardManager>(economy.Services(), std::move(rewards), "OfferWall");
    auto m = std::make_shared<ChestRewardDialogMediator>(granter, ChestRewardDialog::kClassName, std::nullopt, chestType, false,
                                                         std::move(header), std::nullopt, -1, openSound);
    m->ShowDialog();
    // The cast gives null when no dialog, or one of another type, is shown, so tests assert on it
    // before use.
    dialog = dynamic_cast<ChestRewardDialog*>(Shown());
    return m;
  }
  // Frames until the dialog is in the state (or the frames run out).
  bool Reach(State s, int frames = 300) {
    // Stops as soon as the state matches, so a test sees the first frame of that state. The state
    // is read again after the loop because the frames may have run out, or the last step may just
    // have reached it.
    for (int i = 0; i < frames && dialog && dialog->state() != s; ++i) Step();
    return dialog && dialog->state() == s;
  }
  std::shared_ptr<SimpleRewardManager> granter;
  ChestRewardDialog* dialog = nullptr;
};

TEST(ChestRewardDialogTest, AppearsWaitsForTheTapOpensRevealsAndGrantsOnceOnCollect) {
  ChestWorld w;
  // The free spin has a count of 0 on purpose: its slot stays hidden, yet it counts towards the
  // reveal clip, "ShowReward_3".
  auto mediator = w.Open({{RewardTypes::coins, 700, ""}, {RewardTypes::freeUndo, 2, ""}, {RewardTypes::freeSpin, 0, ""}});
  ASSERT_NE(w.dialog, nullptr);
  EXPECT_EQ(w.dialog->state(), State::Appearing);
  EXPECT_EQ(w.dialog->chestAnimation->GetCurrent(0)->animationName(), "Appear");
  EXPECT_FALSE(w.dialog->collectButton->activeSelf());

  // A tap while the chest still appears does nothing.
  w.dialog->ShowChestAnimation();
  EXPECT_EQ(w.dialog->state(), State::Appearing);
  // The refused tap must not be recorded as the tap time either, so the value is still 0.
  EXPECT_EQ(w.dialog->TimeBeforeTapOnChest(), 0);

  ASSERT_TRUE(w.Reach(State::WaitingForTap));
  // The idle track loops, so its end cannot move the dialog on; only the tap does.
  auto idle = w.dialog->chestAnimation->GetCurrent(0);
  EXPECT_EQ(idle->animationName(), "Idle");
  EXPECT_TRUE(idle->loop());
  w.Step(30);
  EXPECT_EQ(w.dialog->state(), State::WaitingForTap) << "it idles until tapped";

  w.dialog->ShowChestAnimation();
  EXPECT_EQ(w.dialog->state(), State::Opening);
  EXPECT_FALSE(w.dialog->TapToOpenButton->activeSelf()) << "its tap-to-open hint goes with the tap";
  // The dialog has idled for at least 30 frames by now, so the measured wait must be above zero.
  EXPECT_GT(w.dialog->TimeBeforeTapOnChest(), 0);
  EXPECT_EQ(w.dialog->chestAnimation->GetCurrent(0)->animationName(), "Finish");
  // The order matters: first the reveal, then the opening sound, which is the one a special
  // openSound takes the place of.
  EXPECT_EQ(w.dialog->sounds(), (std::vector<SoundKey>{SoundKey::DailyChestReveal, SoundKey::DailyChestOpen}));

  ASSERT_TRUE(w.Reach(State::ReadyToCollect));
  EXPECT_TRUE(w.dialog->collectButton->activeSelf());
  EXPECT_TRUE(w.dialog->collectButton_->IsInteractable());
  EXPECT_EQ(w.dialog->revealClip(), "ShowReward_3");
  EXPECT_TRUE(w.dialog->rewardItems_[0]->gameObject().activeSelf());
  EXPECT_TRUE(w.dialog->rewardItems_[1]->gameObject().activeSelf());
  EXPECT_FALSE(w.dialog->rewardItems_[2]->gameObject().activeSelf()) << "no count: hidden";
  EXPECT_EQ(w.economy.profile->coins, 1000) << "nothing granted before the collect";

  // Two presses without a frame between them. A second grant would show as 2400 coins and 4 undos
  // instead of 1700 and 2.
  w.dialog->InvokeAction("APPLY");
  w.dialog->InvokeAction("APPLY");
  EXPECT_EQ(w.economy.profile->coins, 1700);
  EXPECT_EQ(w.economy.FreeCount(RewardTypes::freeUndo), 2);
  // Two rewards are granted but only the coins make a currency flight, and it starts from the slot
  // that shows them.
  ASSERT_EQ(w.economy.currencyActions.size(), 1u);
  EXPECT_EQ(w.economy.currencyActions[0]->DataAs<CurrencyFlightData>()->dropPosition,
            w.dialog->rewardItems_[0]->gameObject().transform().position());
  EXPECT_TRUE(w.Closed());
  mediator->Destroy();
}

TEST(ChestRewardDialogTest, ClosedBeforeTheTapStillGrantsOnce) {
  ChestWorld w;
  auto mediator = w.Open({{RewardTypes::coins, 300, ""}});
  ASSERT_NE(w.dialog, nullptr);
  // Closes without any tap, so the grant has to come from the closing itself and not from the
  // collect button.
  w.dialog->RequestToClose(false);
  EXPECT_TRUE(w.Closed());
  // Destroy comes before the balance is read, so a second grant during teardown would show as
  // 1600.
  mediator->Destroy();
  EXPECT_EQ(w.economy.profile->coins, 1300);
}

TEST(ChestRewardDialogTest, ChestTypeChoosesTheLookAndTheLastLookShowsTheFireworks) {
  const auto& looks = ChestConfig::Placeholder()->ChestSkeletonMap();
  // Covers a low type, one in the middle, the number equal to the map's size, which is the last
  // look, and one far above it. Each gets a new world, so sounds and states start afresh.
  for (int32_t type : {0, 2, int32_t(looks.size()), 99}) {
    ChestWorld w;
    auto mediator = w.Open({{RewardTypes::coins, 10, ""}}, type, int32_t(SoundKey::CoinsSpawn));
    ASSERT_NE(w.dialog, nullptr);
    const auto it = looks.find(type);
    // A type the map does not hold falls back to its first look instead of leaving the chest
    // without a skeleton.
    const Platform::SkeletonData* expected = it != looks.end() ? it->second.get() : looks.begin()->second.get();
    EXPECT_EQ(w.dialog->chestAnimation->skeletonData(), expected) << "type " << type;
    ASSERT_TRUE(w.Reach(State::WaitingForTap));
    EXPECT_EQ(w.dialog->fireworks_->activeSelf(), type == int32_t(looks.size())) << "type " << type;
    w.dialog->ShowChestAnimation();
    EXPECT_EQ(w.dialog->sounds().back(), SoundKey::CoinsSpawn) << "a special opening sound";
    mediator->Destroy();
  }
}

TEST(ChestRewardDialogTest, AnEmptyListCanStillBeCollectedAndSaysWhichDialog) {
  ChestWorld w;
  // The capture starts before the dialog opens, so the message is caught at whichever step it is
  // logged.
  Platform::LogCapture log;
  auto mediator = w.Open({}, 0, -1, "Daily gift");
  ASSERT_NE(w.dialog, nullptr);
  ASSERT_TRUE(w.Reach(State::WaitingForTap));
  w.dialog->ShowChestAnimation();
  // No frame is stepped after the tap: with nothing to reveal, the dialog skips the wait in
  // Opening, and the player is not left with a dialog that cannot be collected.
  EXPECT_EQ(w.dialog->state(), State::ReadyToCollect) << "at once";
  EXPECT_TRUE(w.dialog->collectButton_->IsInteractable());
  EXPECT_TRUE(log.Contains("with header Daily gift is null or empty"));
  w.dialog->InvokeAction("APPLY");
  EXPECT_TRUE(w.Closed());
  mediator->Destroy();
}

}  // namespace
