/*
 * Drives an animator through a small state machine built from JSON and checks which state it is in
 * and which clip plays. The fixture puts a clip player and an animator on one object, and gives
 * the player one clip per state, under the state's name, before it sets the controller. Tests then
 * change a parameter and step the engine, since a transition is looked for during a step. The last
 * test needs no fixture, as it only loads faulty controllers.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
namespace {

const char* kSquirrel = R"({"entry": "Idle",
  "parameters": [{"name": "Joy", "type": "trigger"}, {"name": "Mood", "type": "int", "default": 0}],
  "states": [{"name": "Idle"}, {"name": "Joy"}, {"name": "Sad"}],
  "transitions": [{"from": "Any", "to": "Joy", "conditions": [{"parameter": "Joy", "mode": "if"}]},
                  {"from": "Idle", "to": "Sad", "conditions": [{"parameter": "Mood", "mode": "less", "threshold": 0}]},
                  {"from": "Joy", "to": "Idle", "exitTime": 1.0}]})";

struct AnimatorFixture {
  Engine engine;
  std::shared_ptr<SceneObject> o = SceneObject::Create("squirrel");
  ClipPlayer* clips = o->AddComponent<ClipPlayer>();
  Animator* animator = o->AddComponent<Animator>();
  // Idle lasts 1 s and loops; Joy and Sad last 0.5 s and play once. The Joy length matters to the
  // exit time test below.
  AnimatorFixture() {
    for (const char* name : {"Idle", "Joy", "Sad"}) {
      auto c = ClipAsset::Create(name, name == std::string("Idle") ? 1.0f : 0.5f,
                                 name == std::string("Idle") ? ClipWrap::Loop : ClipWrap::Once);
      clips->AddClip(c);
    }
    std::string error;
    auto controller = AnimatorController::FromJson(kSquirrel, &error);
    EXPECT_TRUE(controller) << error;
    animator->SetController(controller);
  }
};

TEST(Animator, EntersItsEntryStateAndPlaysItsClip) {
  AnimatorFixture f;
  EXPECT_EQ(f.animator->currentState(), "Idle");
  EXPECT_TRUE(f.clips->IsPlaying("Idle"));
}

TEST(Animator, TriggerTakesTheTransitionOnceAndExitTimeReturns) {
  AnimatorFixture f;
  f.animator->SetTrigger("Joy");
  f.engine.Step(0.1f);
  EXPECT_EQ(f.animator->currentState(), "Joy");
  EXPECT_TRUE(f.clips->IsPlaying("Joy"));
  f.engine.Step(0.1f);
  EXPECT_EQ(f.animator->currentState(), "Joy") << "the trigger was spent";
  // An exit time of 1.0 counts clip lengths, not seconds: eight steps make 0.8 s, past the 0.5 s
  // clip but short of 1 s. Ending in Idle also shows that no leftover trigger leads back to Joy.
  for (int i = 0; i < 6; ++i) f.engine.Step(0.1f);
  EXPECT_EQ(f.animator->currentState(), "Idle");
}

TEST(Animator, IntegerParameterDrivesATransition) {
  AnimatorFixture f;
  f.animator->SetInteger("Mood", 0);
  // The condition is a strict "less than 0", so 0 stays in Idle and -1 leaves it.
  f.engine.Step(0.1f);
  EXPECT_EQ(f.animator->currentState(), "Idle");
  f.animator->SetInteger("Mood", -1);
  f.engine.Step(0.1f);
  EXPECT_EQ(f.animator->currentState(), "Sad");
  EXPECT_EQ(f.animator->GetInteger("Mood"), -1);
}

TEST(AnimatorController, RefusesTransitionsToUnknownStates) {
  std::string error;
  EXPECT_EQ(AnimatorController::FromJson(
                R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", &error),
            nullptr);
  EXPECT_NE(error.find("unknown state \"B\""), std::string::npos) << error;
  EXPECT_EQ(AnimatorController::FromJson(
                R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "X"}]}]})",
                &error),
            nullptr);
  EXPECT_NE(error.find("unknown parameter"), std::string::npos) << error;
}

}  // namespace
}  // namespace Platform
