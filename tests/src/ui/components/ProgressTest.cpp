// The progress bar's fill and title over time, and the animated counter's number by its percentage.
#include <gtest/gtest.h>

#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/AnimatedCounter.h"
#include "ui/components/ProgressBar.h"

namespace Tillbrook::Game {
namespace {

// A progress bar wired by hand to a slider, a fill image and a title, with counters for its two
// events. The handlers capture this, so a Bar has to stay where it was built.
struct Bar : TestUi::ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> root = Object("bar");
  std::shared_ptr<Platform::SceneObject> fillObject = Object("fill", root.get());
  std::shared_ptr<Platform::SceneObject> titleObject = Object("title", root.get());
  Platform::Slider* slider = root->AddComponent<Platform::Slider>();
  Platform::TextLabel* title = titleObject->AddComponent<Platform::TextLabel>();
  ProgressBar* bar = root->AddComponent<ProgressBar>();
  int completed = 0, filled = 0;
  Bar() {
    slider->SetFillImage(fillObject->AddComponent<Platform::Image>());
    bar->slider = Platform::SceneObject::HandleOf(slider);
    bar->text_ = Platform::SceneObject::HandleOf(title);
    bar->OnProgressBarAnimationCompleted.Add([this] { ++completed; });
    bar->OnProgressBarFilled.Add([this] { ++filled; });
  }
};

TEST(ProgressBar, TitledAnimationCountsAlongWithTheFillThenReportsFilled) {
  Bar b;
  b.bar->SetNewValue(0.3f, 12, 40);
  EXPECT_EQ(b.title->text(), "12/40");
  b.bar->SetAnimatedTitledProgress(1, 40, 40);
  b.Frame(15);  // a quarter second of the half-second fill
  EXPECT_GT(b.slider->value(), 0.3f);
  EXPECT_LT(b.slider->value(), 1.0f);
  // The title reads like "27/40" and stoi stops at the slash, so this is the count alone.
  const int shownMid = std::stoi(b.title->text());
  EXPECT_GT(shownMid, 12);
  EXPECT_LT(shownMid, 40);
  EXPECT_EQ(b.completed, 0);
  // Together with the first 15 frames this makes 0.75 s, past the end of the half-second fill.
  // Reaching 1 raises both events, once each.
  b.Frame(30);
  EXPECT_EQ(b.title->text(), "40/40");
  EXPECT_FLOAT_EQ(b.slider->value(), 1.0f);
  EXPECT_EQ(b.completed, 1);
  EXPECT_EQ(b.filled, 1);
}

TEST(ProgressBar, ImmediateZeroHidesTheFillWhenAskedAndAnImmediateValueStopsTheAnimation) {
  Bar b;
  b.bar->hideFillIfZero = true;
  b.bar->SetNewValue(0);
  EXPECT_FALSE(b.fillObject->activeSelf());
  // Any value above zero has to bring the fill back, however small.
  b.bar->SetNewValue(0.01f);
  EXPECT_TRUE(b.fillObject->activeSelf());
  b.bar->SetAnimatedProgress(0.8f);
  b.Frame(5);
  b.bar->SetNewValue(0.2f);
  // A full second is longer than the animation would have needed, so if it were still alive it
  // would have moved the slider from 0.2 to 0.8 by now.
  b.Frame(60);
  EXPECT_FLOAT_EQ(b.slider->value(), 0.2f);
  EXPECT_EQ(b.completed, 0) << "the killed animation does not complete";
}

TEST(ProgressBar, TitlesShowTheCountAloneAboveTheTotalOrWithoutOne) {
  // 45 is above the total of 40, so the total is dropped. A total of 0 counts as having none, and
  // thousands are shortened on both sides of the slash.
  EXPECT_EQ(ProgressBar::TitleFor(45, 40), "45");
  EXPECT_EQ(ProgressBar::TitleFor(12, 0), "12");
  EXPECT_EQ(ProgressBar::TitleFor(1500, 3000), "1.5k/3k");
}

TEST(ProgressBar, FittedTitleShrinksItsFontForLongTexts) {
  Bar b;
  auto o = b.Object("fitted");
  auto* fitted = o->AddComponent<FittedProgressBar>();
  // The fitted bar sits on an object of its own and borrows the label of b, so the font size is
  // read from b.title.
  fitted->text_ = Platform::SceneObject::HandleOf(b.title);
  fitted->SetText("1234567");
  EXPECT_FLOAT_EQ(b.title->fontSize(), 36);
  // The size is worked out for each text: seven characters brought it to 36, and two bring it back
  // to 40 instead of leaving it small.
  fitted->SetText("12");
  EXPECT_FLOAT_EQ(b.title->fontSize(), 40);
}

struct Count : TestUi::ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> o = Object("counter");
  Platform::TextLabel* text = o->AddComponent<Platform::TextLabel>();
  AnimatedCounter* counter = o->AddComponent<AnimatedCounter>();
  Count() { counter->labelUI = Platform::SceneObject::HandleOf(text); }
  // Sets the progress, a percentage, by hand and reads the text it gives, so the arithmetic is
  // tested without stepping time.
  std::string At(int progress) {
    counter->progress = progress;
    return counter->ValueText();
  }
};

TEST(AnimatedCounter, CountsFromItsStartOrFromTheStartsShare) {
  Count c;
  c.counter->SetFrom(200);
  c.counter->SetTo(1000);
  // 10% of 1000 is 100, which is below the start of 200, so the start is shown. At 50% the share
  // is 500 and stands by itself.
  EXPECT_EQ(c.At(10), "200") << "not below the start";
  EXPECT_EQ(c.At(50), "500");
  c.counter->SetStartFromMinValue(true);
  // In this mode the share is added to the start: 200 + 1% of 1000 = 210, and 200 + 80% of 1000
  // reaches the target of 1000 already at 80.
  EXPECT_EQ(c.At(1), "210");
  EXPECT_EQ(c.At(80), "1,000");
}

TEST(AnimatedCounter, CountsDownToZeroAndLeavesTheClipOffForASmallerTarget) {
  Count c;
  c.counter->SetFrom(100);
  c.counter->SetTo(50);
  // A smaller target turns the clip off unless it is zero. Counting to zero takes the share away
  // from the start: 100 less 25% is 75.
  EXPECT_FALSE(c.counter->AnimationEnabled());
  c.counter->SetTo(0);
  EXPECT_TRUE(c.counter->AnimationEnabled());
  EXPECT_EQ(c.At(25), "75");
  EXPECT_EQ(c.At(100), "0");
}

TEST(AnimatedCounter, ItsOwnCountRunsOverTimeAndRaisesStartAndCompleteOnce) {
  Count c;
  int starts = 0, completes = 0;
  c.counter->OnStart.Add([&] { ++starts; });
  c.counter->OnComplete.Add([&] { ++completes; });
  // Set before the target, so the count that follows already uses it.
  c.counter->countSeconds = 1;
  c.counter->SetTo(1500);
  c.Frame(30);  // half a second
  EXPECT_EQ(starts, 1);
  const int half = c.counter->progress;
  // Half of the one-second count is about 50%, with five points of room either way for how frames
  // fall.
  EXPECT_GE(half, 45);
  EXPECT_LE(half, 55);
  EXPECT_EQ(c.text->text(), c.counter->ValueText());
  // 70 frames in all are about 1.17 s, so the count has ended and further frames must not raise
  // the event again.
  c.Frame(40);
  EXPECT_EQ(c.text->text(), "1,500");
  EXPECT_EQ(completes, 1);
}

TEST(AnimatedCounter, SkippingShowsPlainDigitsAndRaisesNothing) {
  Count c;
  int events = 0;
  c.counter->OnStart.Add([&] { ++events; });
  c.counter->skipAnimation = true;
  c.counter->SetTo(1500);
  c.counter->progress = 100;
  c.Frame(3);
  // The skipped form has no thousands separator, unlike the "1,500" that a finished count shows.
  EXPECT_EQ(c.text->text(), "1500");
  EXPECT_EQ(events, 0);
}

TEST(AnimatedCounter, BadgeCounterCountsFromItsOldValue) {
  TestUi::ComponentsFixture f;
  auto o = f.Object("badge");
  auto* text = o->AddComponent<Platform::TextLabel>();
  auto* counter = o->AddComponent<BadgeCounterAnimation>();
  counter->labelUI = Platform::SceneObject::HandleOf(text);
  counter->SetValue(1000);
  EXPECT_EQ(text->text(), "1,000");
  counter->UpdateValueAnimation(2000);
  counter->progress = 50;
  // Halfway from 1000 to 2000 is 1500. A plain share of the target would give 1,000, so this shows
  // that the old value is the base.
  EXPECT_EQ(counter->ValueText(), "1,500");
}

}  // namespace
}  // namespace Tillbrook::Game
