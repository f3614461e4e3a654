// The bee tutorial's two tips, step by step over the tips' own templates: the rules' tip waits for
// a tap on its button once it has appeared, disappears, completes, and tells the round's tutorial
// however it goes; the last-card tip appears at its card and never ends by itself; a bee tip
// without its template shows nothing and frees the tutorial at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "round/tutorial/BeeTipAnimations.h"
#include "round/tutorial/RoundTipAnimations.h"
#include "tutorial/Tips.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace M = MechanicActionTypes;

// Plays the two bee tips in a headless engine and checks what the player and the tutorial get from
// them. Each test builds a TipWorld, makes a tip view under its overlay and hands an animation the
// card, a handle to that view, the manager and a function giving the card's place. Stepping the
// engine plays the clips, taps go in through the tip's button, and after Destroy the manager's
// count shows whether the tutorial was told. The last test goes through the factory instead, where
// a tip that cannot be shown has to be reported.
struct CountingManager : ILearningManager {
  void DetectTouchScreen() override { ++touches; }
  int touches = 0;
};

// One name serves as both template name and builder, while `kind` is chosen apart from it; that
// lets a test put a "hint" template under the bee's name. The waits in the tests are picked around
// the 0.3 s appear and 0.25 s disappear set here.
std::shared_ptr<RM::ObjectTemplate> Template(const std::string& name, const std::string& kind) {
  auto templ = std::make_shared<RM::ObjectTemplate>();
  templ->name = name;
  templ->assetType = "Tutorial";
  templ->builder = name;
  templ->SetData({{"kind", kind}, {"appearSeconds", 0.3}, {"disappearSeconds", 0.25}, {"text", "bee"}});
  return templ;
}

// The template registry is static, so it is emptied on the way in and on the way out; otherwise
// one test's templates would still be there for the next.
struct TipWorld {
  TipWorld() {
    RM::ObjectTemplates::Clear();
    TipTemplates::Register();
    overlay->AddComponent<Platform::RectTransform>()->SetSizeDelta({1080, 1920});
  }
  ~TipWorld() { RM::ObjectTemplates::Clear(); }
  // Gives null when nothing was instantiated or the view has no component of class T, so callers
  // assert on it first. The pointer is raw and must not be used after the animation's Destroy has
  // taken the view down.
  template <class T>
  T* Make(const std::string& name, const std::string& kind) {
    made = Template(name, kind)->Instantiate(overlay.get());
    return made ? made->GetComponent<T>() : nullptr;
  }
  void Step(float seconds) {
    // Whole frames are run until their sum reaches `seconds`, so a wait may run over by a frame:
    // 0.1 s takes six or seven, depending on rounding.
    for (float t = 0; t < seconds; t += 1 / 60.f) engine.Step(1 / 60.f);
  }
  // The lit hole's centre on the overlay.
  static Platform::Vector3 Hole(TipWithLightPointer& tip) {
    return tip.lightPointer.get()->Target.get()->gameObject().transform().position();
  }
  // The part of the pointer's area that its four shades and its hole cover together.
  static float Covered(TipWithLightPointer& tip) {
    LightPointer& p = *tip.lightPointer.get();
    const Platform::Vector2 area = p.gameObject().GetComponent<Platform::RectTransform>()->size();
    float sum = 0;
    // Areas are added up, not tested for overlap: a gap alone brings the result below 1, an
    // overlap alone above it. An area of zero gives 0 rather than a division by zero.
    for (const auto& r : {p.LeftTop, p.RightTop, p.LeftBottom, p.RightBottom, p.Target})
      sum += r.get()->size().x * r.get()->size().y;
    return area.x * area.y > 0 ? sum / (area.x * area.y) : 0;
  }

  // Declared first and so destroyed last, after the scene objects below.
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> overlay = Platform::SceneObject::Create("Overlay");
  std::shared_ptr<Platform::SceneObject> made;
  CardPtr card = std::make_shared<BaseCard>();
  // A fixed place for whatever card is asked about, so the hole can be expected at x 140, y -260
  // with no table laid out.
  CardOnOverlay at = [](const BaseCard&) -> std::optional<Platform::Vector3> { return Platform::Vector3{140, -260, 0}; };
  CountingManager manager;
};

TEST(BeeTipAnimations, TheRulesTipEndsOnlyByATapAfterItHasAppearedAndThenTellsTheTutorial) {
  TipWorld w;
  auto* tip = w.Make<TipOfBeeMechanic>(TutorialFactory::TipOfBeeMechanicStart, "bee");
  ASSERT_NE(tip, nullptr);
  ASSERT_NE(tip->button.get(), nullptr);
  EXPECT_NE(tip->textContainer.get(), nullptr);
  EXPECT_NE(tip->arrow.get(), nullptr);
  auto animation = std::make_shared<ShowTipOfBeeAnimation>(w.card, Platform::SceneObject::HandleOf(tip), &w.manager, w.at);
  int completed = 0;
  animation->OnCompletedCallback.Add([&](BaseAnimation*) { ++completed; });
  animation->Start();
  EXPECT_NEAR(TipWorld::Hole(*tip).x, 140, 1e-3f) << "the hole is over the bee's card";
  EXPECT_NEAR(TipWorld::Hole(*tip).y, -260, 1e-3f);
  EXPECT_TRUE(tip->gameObject().activeInHierarchy());
  // This tap comes before any frame has run, inside the 0.3 s appear clip. The tip is still
  // appearing at 0.1 s and done by 0.5 s; a count of 0 then shows that the early tap was dropped,
  // not kept for later.
  tip->button.get()->Click();
  w.Step(0.1f);
  EXPECT_FALSE(animation->Appeared());
  w.Step(0.4f);
  ASSERT_TRUE(animation->Appeared());
  EXPECT_EQ(completed, 0) << "a tap during the appear clip is not taken";
  w.Step(2.0f);
  EXPECT_EQ(completed, 0) << "only a tap ends it";
  EXPECT_EQ(w.manager.touches, 0);
  // The first tap starts the 0.25 s disappear clip and the second lands inside it. The 0.4 s step
  // then outlasts the clip, so a second completion would show up in the count.
  tip->button.get()->Click();
  EXPECT_EQ(completed, 0) << "it disappears first";
  tip->button.get()->Click();
  w.Step(0.4f);
  EXPECT_EQ(completed, 1) << "once, however often it is tapped";
  EXPECT_EQ(w.manager.touches, 0) << "told when the queue takes it away";
  // Completion alone leaves the manager's count at 0; the telling is tied to Destroy, which also
  // covers an animation removed before it completes.
  animation->Destroy();
  EXPECT_EQ(w.manager.touches, 1);
  w.Step(0.05f);
  EXPECT_EQ(w.overlay->GetComponentsInChildren<Tip>().size(), 0u) << "the tip's view goes with it";
}

TEST(BeeTipAnimations, ARulesTipCutShortBeforeTheTapStillTellsTheTutorial) {
  // 0.1 s falls inside the 0.3 s appear clip and 1.0 s after it, while the tip waits for its tap.
  // Each pass has a new TipWorld, so both counts start from 0.
  for (float before : {0.1f, 1.0f}) {
    SCOPED_TRACE(before);
    TipWorld w;
    auto* tip = w.Make<TipOfBeeMechanic>(TutorialFactory::TipOfBeeMechanicStart, "bee");
    ASSERT_NE(tip, nullptr);
    auto animation = std::make_shared<ShowTipOfBeeAnimation>(w.card, Platform::SceneObject::HandleOf(tip), &w.manager, w.at);
    animation->Start();
    w.Step(before);
    animation->Destroy();
    EXPECT_FALSE(animation->Completed());
    EXPECT_EQ(w.manager.touches, 1);
    w.Step(0.05f);
    EXPECT_EQ(w.overlay->GetComponentsInChildren<Tip>().size(), 0u);
  }
}

TEST(BeeTipAnimations, TheLastCardTipAppearsAtItsCardAndNeverEndsByItself) {
  TipWorld w;
  // Asked for by its base class, which is what Hole and Covered take; the cast on the next line
  // then proves that the "bee-last" kind built the right class.
  auto* tip = w.Make<TipWithLightPointer>(TutorialFactory::TipOfBeeMechanicLastCard, "bee-last");
  ASSERT_NE(dynamic_cast<TipOfBeeMechanicLastCard*>(tip), nullptr);
  auto animation =
      std::make_shared<ShowTipOfLastBeeCardAnimation>(w.card, Platform::SceneObject::HandleOf(tip), &w.manager, w.at);
  animation->Start();
  EXPECT_NEAR(TipWorld::Hole(*tip).x, 140, 1e-3f);
  EXPECT_NEAR(TipWorld::Hole(*tip).y, -260, 1e-3f);
  w.Step(0.5f);
  EXPECT_TRUE(animation->Appeared());
  EXPECT_NEAR(TipWorld::Covered(*tip), 1.0f, 1e-3f) << "the shades dim the whole screen but the hole";
  // The screen laid out anew under the tip (in the game the overlay takes its size only after the
  // tip's first frame): the shades follow.
  w.overlay->GetComponent<Platform::RectTransform>()->SetSizeDelta({1200, 2400});
  // The overlay grew from 1080 x 1920 to 1200 x 2400. Shades left at their old size would cover
  // 2,073,600 of 2,880,000, or 0.72 of a pointer area that had followed the overlay.
  w.Step(0.05f);
  EXPECT_NEAR(TipWorld::Covered(*tip), 1.0f, 1e-3f) << "the shades follow the screen's layout";
  EXPECT_EQ(tip->gameObject().GetComponentsInChildren<Platform::Button>().size(), 0u) << "taps go through to the table";
  w.Step(5.0f);
  EXPECT_FALSE(animation->Completed());
  EXPECT_TRUE(tip->gameObject().activeInHierarchy());
  animation->Destroy();
  // This animation was given the manager too, yet its Destroy leaves the count at 0, unlike that
  // of the rules' tip.
  EXPECT_EQ(w.manager.touches, 0) << "nothing of this tip is told";
  w.Step(0.05f);
  EXPECT_EQ(w.overlay->GetComponentsInChildren<Tip>().size(), 0u);
}

TEST(BeeTipAnimations, ABeeTipWithoutItsTemplateShowsNothingLogsWhyAndFreesTheTutorialAtOnce) {
  struct Case {
    const char* type;
    Knowledge knowledge;
    const char* templ;
    const char* kind;   // the template present under the name; none: missing
    const char* shows;  // the animation's class, or none for an empty one
  };
  const Case cases[] = {
      {M::SHOW_BEE_MECHANIC_RULES, Knowledge::BEE_MECHANIC_START, TutorialFactory::TipOfBeeMechanicStart, "bee",
       "ShowTipOfBeeAnimation"},
      {M::SHOW_BEE_MECHANIC_LAST_CARD, Knowledge::BEE_MECHANIC_LAST_CARD, TutorialFactory::TipOfBeeMechanicLastCard, "bee-last",
       "ShowTipOfLastBeeCardAnimation"},
      {M::SHOW_BEE_MECHANIC_RULES, Knowledge::BEE_MECHANIC_START, TutorialFactory::TipOfBeeMechanicStart, nullptr, nullptr},
      {M::SHOW_BEE_MECHANIC_LAST_CARD, Knowledge::BEE_MECHANIC_LAST_CARD, TutorialFactory::TipOfBeeMechanicLastCard, nullptr,
       nullptr},
      // A template of another tip's class under the bee's name.
      {M::SHOW_BEE_MECHANIC_RULES, Knowledge::BEE_MECHANIC_START, TutorialFactory::TipOfBeeMechanicStart, "hint", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + (c.kind ? c.kind : "missing"));
    TipWorld w;
    RoundLearningContext context;
    RoundTipPlaces places;
    places.tips = std::make_shared<TutorialFactory>();
    places.overlay = w.overlay->handle();
    places.screenPointOf = [](const BaseCard&) { return std::optional<Platform::Vector2>(Platform::Vector2{500, 900}); };
    // With no kind the factory gets no asset at all. The "hint" row does add one, so there the
    // lookup succeeds and the failure has to be caught at the tip's class.
    if (c.kind)
      places.tips->AddAsset(c.templ,
                            RM::AssetLink<RM::ObjectTemplate>(std::make_shared<RM::EmbedAssetLink>(Template(c.templ, c.kind))));
    LearningOfGamePlayAnimationFactory factory(&w.manager, context, places);
    std::vector<Knowledge> notShown;
    factory.SetOnNotShown([&](const LearningActions& a) { notShown.push_back(a.knowledge); });
    // The callback and the log capture are both in place before the tip is asked for, so a report
    // made during creation is not missed.
    Platform::LogCapture log;
    auto animation =
        factory.CreateAnimationByAction(std::make_shared<LearningActions>(w.card, c.knowledge, c.type, Priority::MINOR));
    // Even a tip that cannot be shown must yield an animation: the empty one completes on Start,
    // and that lets the queue move on.
    ASSERT_NE(animation, nullptr);
    animation->Start();
    if (c.shows) {
      EXPECT_EQ(animation->ClassName(), c.shows);
      EXPECT_FALSE(animation->Completed());
      EXPECT_TRUE(notShown.empty());
      EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    } else {
      EXPECT_TRUE(animation->Completed()) << "the learning queue is not held";
      EXPECT_EQ(notShown, std::vector<Knowledge>{c.knowledge}) << "the tutorial may ask again";
      EXPECT_TRUE(log.Contains(c.templ)) << "the log names the template";
      EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
      // Matters most for the "hint" row, where a template exists and a view of the wrong class
      // could have been left behind.
      w.Step(0.05f);
      EXPECT_EQ(w.overlay->GetComponentsInChildren<Tip>().size(), 0u) << "no tip is left on the overlay";
    }
    animation->Destroy();
  }
}

}  // namespace
}  // namespace Tillbrook::Game
