// The market's line on the main sale's gifts: shown only while gifts are in play, with the count of
// gifts left in the language's counting form; the time left ticks with the hand, and at 0 the hand
// rests and the time-out clip plays once.
#include <gtest/gtest.h>

#include <string>

#include "core/StringUtils.h"
#include "economy/market/MarketGiftWidget.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"

namespace {
using namespace Tillbrook::Game;
using Corvanta::Core::Utils::CStringUtils;

// Puts the widget on one root, with two labels and a hand as children and a clip player beside it.
// Both tests create the engine before this struct, so the scene objects are released while the
// engine still exists.
struct Widget {
  Widget() {
    // The returned form still holds `{0}`; the number is put in afterwards, so 3 gives "3 gifts
    // left". An id other than the widget's comes back unchanged.
    CStringUtils::SetCountLocalizer([](const std::string& id, int64_t n) {
      return id == MarketGiftWidget::kTextKey ? (n == 1 ? "{0} gift left" : "{0} gifts left") : id;
    });
    root = Platform::SceneObject::Create("Gift");
    view = root->AddComponent<MarketGiftWidget>();
    view->text =
        Platform::SceneObject::HandleOf(Platform::SceneObject::Create("Text", root.get())->AddComponent<Platform::TextLabel>());
    view->timerText =
        Platform::SceneObject::HandleOf(Platform::SceneObject::Create("Timer", root.get())->AddComponent<Platform::TextLabel>());
    hand = Platform::SceneObject::Create("Hand", root.get());
    view->timerAnimation = hand->handle();
    auto* clips = root->AddComponent<Platform::ClipPlayer>();
    clips->AddClip(Platform::ClipAsset::Create(MarketGiftWidget::kTimeOutClip, 0.4f, Platform::ClipWrap::Once));
    view->clips = Platform::SceneObject::HandleOf(clips);
  }
  // The localizer is set through a static call and would outlive this struct, so the fake forms
  // are removed before another test runs.
  ~Widget() { CStringUtils::SetCountLocalizer(nullptr); }
  std::shared_ptr<Platform::SceneObject> root;
  std::shared_ptr<Platform::SceneObject> hand;
  MarketGiftWidget* view = nullptr;
};

// The gifts left are `all` minus `received`: 3 and 2 leave 1. The rewards stay at their defaults
// because only their number matters here.
MarketGiftData Gifts(int all, int received) {
  MarketGiftData d;
  for (int i = 0; i < all; ++i) d.rewards.push_back(RewardData{});
  for (int i = 0; i < received; ++i) d.receivedRewards.push_back(RewardData{});
  return d;
}

TEST(MarketGiftWidget, ShowsTheGiftsLeftOnlyWhileGiftsAreInPlay) {
  struct Case {
    int all, received;
    bool show;
    bool active;
    const char* text;
  };
  // The third case has 2 gifts left and still expects a hidden widget with empty text: the flag
  // alone is enough to hide it.
  for (const Case& c :
       {Case{3, 0, true, true, "3 gifts left"}, Case{3, 2, true, true, "1 gift left"}, Case{3, 1, false, false, ""}}) {
    // A new engine and widget for each case keep the text and active state of one Init from
    // reaching the next.
    Platform::Engine engine;
    Widget w;
    w.view->Init(Gifts(c.all, c.received), c.show);
    EXPECT_EQ(w.root->activeSelf(), c.active) << c.all << "/" << c.received;
    EXPECT_EQ(w.view->Text(), c.text) << c.all << "/" << c.received;
  }
}

TEST(MarketGiftWidget, TheTimerStepsTheHandAndTimesOutOnce) {
  Platform::Engine engine;
  Widget w;
  w.view->Init(Gifts(3, 0), true);
  w.view->UpdateTimer(65);
  EXPECT_EQ(w.view->TimerText(), MarketGiftTimerText(65));
  // The angle is compared with the earlier one, not with a fixed value, so the test holds whatever
  // the size of a step.
  const float first = w.hand->transform().localEulerAngles().z;
  w.view->UpdateTimer(64);
  EXPECT_NE(w.hand->transform().localEulerAngles().z, first) << "the hand steps with the seconds";
  EXPECT_FALSE(w.view->TimedOut());

  w.view->UpdateTimer(0);
  EXPECT_TRUE(w.view->TimedOut());
  EXPECT_TRUE(w.view->clips->IsPlaying(MarketGiftWidget::kTimeOutClip));
  const float rest = w.hand->transform().localEulerAngles().z;
  // The clip is stopped by hand so that a second start, caused by the next update, would show in
  // IsPlaying.
  w.view->clips->Stop();
  // A time below 0 counts as 0: the text is the one for 0 and the hand keeps its angle.
  w.view->UpdateTimer(-3);
  EXPECT_FALSE(w.view->clips->IsPlaying(MarketGiftWidget::kTimeOutClip)) << "the time-out plays once";
  EXPECT_EQ(w.hand->transform().localEulerAngles().z, rest) << "the hand rests at 0";
  EXPECT_EQ(w.view->TimerText(), MarketGiftTimerText(0));
}

}  // namespace
