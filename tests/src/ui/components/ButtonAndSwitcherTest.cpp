// Lock groups, the HUD button's show and hide requests, the sound toggle, the object switcher and
// the bet dots.
#include <gtest/gtest.h>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShineEffect.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/Buttons.h"
#include "ui/components/Switchers.h"

namespace Tillbrook::Game {
namespace {

using TestUi::ComponentsFixture;

// Counts calls where a flag would do for on and off, so a control locked twice by one request is
// told apart from one locked once.
struct Control : LockableControl {
  int locks = 0, unlocks = 0;
  void Lock() override { ++locks; }
  void Unlock() override { ++unlocks; }
};

TEST(ButtonController, LocksAndUnlocksEveryListedButtonShineAndControlOnce) {
  ComponentsFixture f;
  auto a = f.Object("a"), b = f.Object("b");
  auto* ba = a->AddComponent<Platform::Button>();
  auto* bb = b->AddComponent<Platform::Button>();
  // The shine sits on a child of a and is not itself added to the group, so the group has to reach
  // it through the button that was added.
  auto shine = f.Object("shine", a.get());
  auto* s = shine->AddComponent<Platform::ShineEffect>();
  Control control;
  ButtonController group;
  group.AddButton(ba);
  // Adding the same button again must not list it twice. Of the four button adds, one is a repeat
  // and one is null, which leaves the two entries checked below.
  group.AddButton(ba);
  group.AddButton(bb);
  // The cast gives the null a type, since AddButton takes both buttons and controls and a bare
  // nullptr would not say which is meant.
  group.AddButton(static_cast<Platform::Button*>(nullptr));
  group.AddButton(&control);
  group.AddButton(&control);
  EXPECT_EQ(group.Buttons.size(), 2u);
  group.Lock();
  EXPECT_FALSE(ba->enabled());
  EXPECT_FALSE(bb->enabled());
  EXPECT_FALSE(s->enabled());
  // The control was added twice but hears one call. It does not count towards Buttons either,
  // whose size stayed at 2.
  EXPECT_EQ(control.locks, 1);
  group.Unlock();
  EXPECT_TRUE(ba->enabled());
  EXPECT_TRUE(bb->enabled());
  EXPECT_TRUE(s->enabled());
  EXPECT_EQ(control.unlocks, 1);
}

// A view whose player holds one-shot clips of 0.1 s under the given names. The player is created
// from the object, so the object has to stay declared before it.
struct Clips : ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> o = Object("view");
  Platform::ClipPlayer* player = o->AddComponent<Platform::ClipPlayer>();
  std::vector<std::string> played;
  explicit Clips(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      player->AddClip(Platform::ClipAsset::Create(n, 0.1f, Platform::ClipWrap::Once));
    }
  }
  // Returns the first name in this list that is playing, or an empty string when none is. Two
  // clips playing at once would show as the earlier name only, and a clip outside the list would
  // not show at all.
  std::string Playing() const {
    for (const char* n : {"Show", "Hide", "DefaultHide", "Active", "Inactive", "ActiveInstant", "InactiveInstant"})
      if (player->IsPlaying(n)) return n;
    return "";
  }
};

TEST(GUIButton, ShowAndHideRequestsThatMatchTheStateAreIgnored) {
  Clips c{"Show", "Hide", "DefaultHide"};
  auto* button = c.o->AddComponent<GUIButton>();
  button->animation = Platform::SceneObject::HandleOf(c.player);
  button->OnShowButton();
  EXPECT_EQ(c.Playing(), "Show");
  // Ten frames of 1/60 s are about 0.17 s, longer than the 0.1 s clip. Without the wait the first
  // Show would still be playing and hide whether the second request was ignored.
  c.Frame(10);
  button->OnShowButton();
  EXPECT_EQ(c.Playing(), "") << "a second show plays nothing";
  button->Hide();
  // Hide plays DefaultHide, although a clip named Hide is loaded too.
  EXPECT_EQ(c.Playing(), "DefaultHide");
  c.Frame(10);
  // Both ways of hiding are tried on a button that is already hidden, and neither may start a
  // clip.
  button->Hide();
  button->OnHideButton();
  EXPECT_EQ(c.Playing(), "");
  EXPECT_FALSE(button->isShowing);
}

TEST(ToggleSprite, ShowsItsImageAndReportsTheFlippedState) {
  ComponentsFixture f;
  auto o = f.Object("toggle");
  auto on = f.Object("on", o.get()), off = f.Object("off", o.get());
  auto* t = o->AddComponent<ToggleSprite>();
  auto* b = o->AddComponent<Platform::Button>();
  t->button = Platform::SceneObject::HandleOf(b);
  t->spriteOn = Platform::SceneObject::HandleOf(on->AddComponent<Platform::Image>());
  t->spriteOff = Platform::SceneObject::HandleOf(off->AddComponent<Platform::Image>());
  std::vector<bool> reported;
  t->OnValueChange.Add([&](bool v) { reported.push_back(v); });
  // The handler is already listening when Init runs, so the empty list checked below means Init
  // was silent and not merely unheard.
  f.Frame();
  t->Init(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_TRUE(reported.empty()) << "Init raises nothing";
  b->Click();
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  // The handler receives the new state, not the one before the click. The braces build a list of
  // one false, so this also checks that one click reports once.
  EXPECT_EQ(reported, std::vector<bool>{false});
}

TEST(ObjectSwitcher, ShowsOneObjectAtATimeAndRestartsFromTheFirst) {
  ComponentsFixture f;
  auto root = f.Object("switcher");
  std::vector<std::shared_ptr<Platform::SceneObject>> items;
  auto* s = root->AddComponent<ObjectSwitcherWithTimer>();
  for (int i = 0; i < 3; ++i) {
    items.push_back(f.Object("item" + std::to_string(i), root.get()));
    s->objectsToSwitch_.push_back(items.back()->handle());
  }
  s->Init();
  // Gives the index of the one active item, or -1 when none or several are active, so each check
  // below also proves that the other two are off.
  auto on = [&] {
    int shown = -1, count = 0;
    for (int i = 0; i < 3; ++i)
      if (items[static_cast<size_t>(i)]->activeSelf()) {
        shown = i;
        ++count;
      }
    return count == 1 ? shown : -1;
  };
  s->SetActive(true);
  EXPECT_EQ(on(), 0);
  // 62 frames are about 1.03 s, enough for one switch and too short for two. The 60 after them
  // reach about 2.03 s and the second switch.
  f.Frame(62);
  EXPECT_EQ(on(), 1);
  f.Frame(60);
  EXPECT_EQ(on(), 2);
  // Stopping goes back to the first item at once, without a frame. Activating again starts the
  // timing afresh, which is why the same 62 frames lead to item 1 again.
  s->StopSwitching();
  EXPECT_EQ(on(), 0);
  s->SetActive(true);
  f.Frame(62);
  EXPECT_EQ(on(), 1);
  // Two more seconds give two switches, from item 1 to 2 and then round to 0.
  f.Frame(120);
  EXPECT_EQ(on(), 0) << "wraps to the first";
}

// A controller over four elements. They go into the controller and into the local list in the same
// order, so position i of Lit is the controller's element i.
struct Dots : ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> root = Object("dots");
  SwitchableUiElementsControllerProgress* controller = root->AddComponent<SwitchableUiElementsControllerProgress>();
  std::vector<SwitchableUiElement*> elements;
  Dots() {
    for (int i = 0; i < 4; ++i) {
      auto o = Object("dot", root.get());
      auto* e = o->AddComponent<SwitchableUiElement>();
      controller->switchableUiElements_.push_back(Platform::SceneObject::HandleOf(e));
      elements.push_back(e);
    }
  }
  // Reads the logical state and not the picture, so the result does not depend on how far a clip
  // has played.
  std::vector<bool> Lit() const {
    std::vector<bool> out;
    for (auto* e : elements) out.push_back(e->IsActive);
    return out;
  }
};

// No frame is stepped, so the animated form too must set each element's state within the
// SetProgress call. Bets 0 and 4 cover no dot lit and all lit.
TEST(BetDots, InstantAndAnimatedFormsLightTheSameElements) {
  for (int bet = 0; bet <= 4; ++bet) {
    Dots instant, animated;
    instant.controller->SetProgress(bet, true);
    animated.controller->SetProgress(bet, false);
    EXPECT_EQ(instant.Lit(), animated.Lit()) << "bet " << bet;
    int lit = 0;
    for (bool b : instant.Lit()) lit += b;
    EXPECT_EQ(lit, bet) << "the first `bet` dots, no more";
  }
}

TEST(BetDots, AnimatedChangePlaysOnlyOnTheElementsThatChange) {
  Dots d;
  for (auto* e : d.elements) {
    auto* p = e->gameObject().AddComponent<Platform::ClipPlayer>();
    for (const char* n : {"Active", "Inactive"}) {
      // These clips last 1 s, so they are still playing when checked right after SetProgress.
      p->AddClip(Platform::ClipAsset::Create(n, 1, Platform::ClipWrap::Once));
    }
    e->animation_ = Platform::SceneObject::HandleOf(p);
  }
  d.controller->SetProgress(2, false);
  EXPECT_TRUE(d.elements[0]->animation_->IsPlaying("Active"));
  EXPECT_TRUE(d.elements[1]->animation_->IsPlaying("Active"));
  // Without a name, IsPlaying asks about any clip, so the untouched element must play neither
  // Active nor Inactive.
  EXPECT_FALSE(d.elements[2]->animation_->IsPlaying());
  // 90 frames are 1.5 s, which lets the Active clips end. Going from 2 to 1 then leaves element 0
  // lit and still, while only element 1 changes.
  d.Frame(90);
  d.controller->SetProgress(1, false);
  EXPECT_FALSE(d.elements[0]->animation_->IsPlaying());
  EXPECT_TRUE(d.elements[1]->animation_->IsPlaying("Inactive"));
}

TEST(Timer, EndsOnceWhenNoTimeIsLeft) {
  ComponentsFixture f;
  auto o = f.Object("timer");
  auto* t = o->AddComponent<Timer>();
  int ends = 0;
  // The time left is zero on each of the three frames, so a count of one shows that the end is
  // remembered and not raised again.
  t->secondsLeft = [] { return int64_t{0}; };
  t->onTimerEnd = [&] { ++ends; };
  f.Frame(3);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(t->isEnded);
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

TEST(AnimationSetter, GeneratedCurvesStretchTheTemplateOverTheFlight) {
  // Each key lists time, value, incoming tangent and outgoing tangent. The template runs from 0 to
  // 1 on both axes, and the two values and the duration scale it.
  const Platform::AnimationCurve tmpl({{0, 0, 0, 2}, {1, 1, 0.5f, 0}});
  const float values[2] = {100, 300};
  Platform::AnimationCurve out;
  ASSERT_TRUE(AnimationSetter::GenerateCurve(tmpl, values, 0.5f, out));
  ASSERT_EQ(out.keys().size(), 2u);
  EXPECT_FLOAT_EQ(out.keys()[1].time, 0.5f);
  EXPECT_FLOAT_EQ(out.keys()[0].value, 100);
  EXPECT_FLOAT_EQ(out.keys()[1].value, 300);
  // A tangent is value over time, so it grows with the value range and shrinks with the duration:
  // 2 * (300 - 100) / 0.5 = 800 leaving the first key, and 0.5 * 200 / 0.5 = 200 entering the
  // last.
  EXPECT_FLOAT_EQ(out.keys()[0].outTangent, 2 * 200 / 0.5f);
  EXPECT_FLOAT_EQ(out.keys()[1].inTangent, 0.5f * 200 / 0.5f);
  const Platform::AnimationCurve three({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  EXPECT_FALSE(AnimationSetter::GenerateCurve(three, values, 0.5f, out)) << "templates have exactly two keys";
}

TEST(GUIBaseButton, AButtonAddedAfterItStillBringsItsClicks) {
  TestUi::ComponentsFixture f;
  auto o = f.Object("claim");
  auto* gui = o->AddComponent<GUICustomActionButton>();  // as a screen built in code may order them
  gui->buttonAction = [] { return std::string("Claim"); };
  auto* engineButton = o->AddComponent<Platform::Button>();
  std::vector<std::string> clicks;
  auto heard = gui->OnClicked.Subscribe([&](const std::string& action) { clicks.push_back(action); });
  // The engine button did not exist when the GUI button was added, so the link between them has to
  // be made by the end of this frame.
  f.Frame();
  engineButton->Click();
  engineButton->Click();
  // Two clicks give two entries. A handler attached twice would give four.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Claim", "Claim"})) << "each click once";
}

}  // namespace
}  // namespace Tillbrook::Game
