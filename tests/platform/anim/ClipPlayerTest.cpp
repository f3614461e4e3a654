// The clip contract the round's animations rely on: events in the direction of play, inclusive at
// both ends, a finished "once" clip resting at 0, Stop keeping the time, speed 0 holding, loops,
// reports on the subscriber's own clock, and clips refused at load with a reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipBindings.h"
#include "platform/anim/ClipEventTimeline.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
namespace {

struct Heard {
  std::string name;
  uint64_t frame;
  float clipTime;
};

// Keeps the events its object's clips send, in order of arrival. It has to sit on the same object
// as the player, because it looks the player up there to read the clip's time.
class Recorder : public Component, public ClipEventReceiver {
 public:
  bool OnClipEvent(const ClipEvent& e) override {
    // False tells the sender that this receiver does not handle the function name; such an event
    // is not recorded.
    if (e.functionName != "OnEvent") return false;
    const ClipPlayer* p = GetComponent<ClipPlayer>();
    // The time is read from the state named by the clip field, "Open" unless a test changes it,
    // and is -1 when the object has no player or the player has no such clip. The event is stored
    // before onHeard runs, so one whose handler stops the player is still in the list.
    heard.push_back({e.stringParameter, Engine::Current().time().frameCount, p && p->State(clip) ? p->State(clip)->time() : -1});
    if (onHeard) onHeard(e);
    return true;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& h : heard) out.push_back(h.name);
    return out;
  }
  std::string clip = "Open";
  std::vector<Heard> heard;
  std::function<void(const ClipEvent&)> onHeard;
};

// A clip that fails to load marks the test as failed and prints the loader's reason, but the test
// goes on with the null pointer.
std::shared_ptr<ClipAsset> Clip(const std::string& json) {
  std::string error;
  auto c = ClipAsset::FromJson(json, &error);
  EXPECT_TRUE(c) << error;
  return c;
}

// A 1 s clip with events at its start, middle and end, and a curve on x.
const char* kOpen = R"({"name": "Open", "length": 1.0, "wrap": "once",
  "events": [{"time": 0, "function": "OnEvent", "string": "start"},
             {"time": 0.5, "function": "OnEvent", "string": "middle"},
             {"time": 1.0, "function": "OnEvent", "string": "end"}],
  "curves": [{"component": "Transform", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]})";

struct Fixture {
  // Declared first so that the engine exists before the object and its components are made, and is
  // destroyed after the fixture lets go of them.
  Engine engine;
  std::shared_ptr<SceneObject> object = SceneObject::Create("card");
  ClipPlayer* player = object->AddComponent<ClipPlayer>();
  Recorder* recorder = object->AddComponent<Recorder>();
  ClipState* state;
  explicit Fixture(const char* json = kOpen) { state = player->AddClip(Clip(json)); }
  // The default step of 0.25 s is exact in binary, so four steps add up to exactly 1.0 and land on
  // the clip's end, and two land on the middle event. With 0.1 the sums are only near, and tests
  // using it compare with a tolerance.
  void Steps(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};

struct PlayCase {
  const char* title;
  float startTime;
  float speed;
  int steps;
  std::vector<std::string> expected;
  float restTime;
  bool playingAfter;
};

class ClipPlayCases : public ::testing::TestWithParam<PlayCase> {};

TEST_P(ClipPlayCases, EventsFireInTheDirectionOfPlayInclusiveAtBothEnds) {
  const PlayCase& c = GetParam();
  Fixture f;
  f.state->SetSpeed(c.speed);
  // The time is set before Play, which starts from where the state stands and does not rewind.
  // That is how the backward cases can begin at 1 or 0.6.
  f.state->SetTime(c.startTime);
  ASSERT_TRUE(f.player->Play("Open"));
  f.Steps(c.steps);
  EXPECT_EQ(f.recorder->Names(), c.expected) << c.title;
  EXPECT_FLOAT_EQ(f.state->time(), c.restTime) << c.title;
  EXPECT_EQ(f.player->IsPlaying("Open"), c.playingAfter) << c.title;
}

// Each row is stepped by 0.25 s times its speed. From 0.6 backwards the clip passes 0.35, which
// crosses the middle, then 0.1, then runs over the start and rests at 0. The half way row lands on
// 0.5 exactly, and the middle event counts as reached in that step. The speed 0 row stands on that
// same event for four steps and must not report it.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipPlayCases,
    ::testing::Values(PlayCase{"forward from 0 to the end: rests at 0", 0, 1, 4, {"start", "middle", "end"}, 0, false},
                      PlayCase{"forward, half way", 0, 1, 2, {"start", "middle"}, 0.5f, true},
                      PlayCase{
                          "backwards from the end: the first event comes last", 1, -1, 4, {"end", "middle", "start"}, 0, false},
                      PlayCase{"backwards from mid clip", 0.6f, -1, 3, {"middle", "start"}, 0, false},
                      PlayCase{"double speed reaches the end in half the time", 0, 2, 2, {"start", "middle", "end"}, 0, false},
                      PlayCase{"speed 0 holds the frame and fires nothing", 0.5f, 0, 4, {}, 0.5f, true},
                      PlayCase{"starting past the first event skips it", 0.25f, 1, 3, {"middle", "end"}, 0, false}));

TEST(ClipPlayer, OpenStoppedAtPointThreeKeepsItsTime) {
  // An "Open" interrupted 0.3 s in: Stop does not rewind, so the undo can close from 1 - 0.3.
  Fixture f;
  f.state->SetSpeed(1);
  f.state->SetTime(0);
  f.player->Play("Open");
  f.Steps(3, 0.1f);
  f.player->Stop();
  EXPECT_NEAR(f.state->time(), 0.3f, 1e-5f);
  EXPECT_FALSE(f.player->IsPlaying());
  EXPECT_NEAR(f.state->length() - f.state->time(), 0.7f, 1e-5f);
  f.Steps(2, 0.1f);
  EXPECT_NEAR(f.state->time(), 0.3f, 1e-5f) << "a stopped clip does not move";
}

TEST(ClipPlayer, FinishedOnceClipShowsItsLastFrameAndRestsAtZero) {
  Fixture f;
  f.player->Play("Open");
  // The fourth step reaches the end and sets the time back to 0. The fifth shows that the rest
  // time is not sampled: the curve would give x = 0 there, yet the object keeps x = 10.
  f.Steps(5);
  EXPECT_FLOAT_EQ(f.object->transform().localPosition().x, 10) << "the end pose stays on screen";
  EXPECT_EQ(f.state->time(), 0);
  EXPECT_FALSE(f.player->IsPlaying());
}

TEST(ClipPlayer, SpeedZeroAtTheEndShowsTheLastFrameAtOnce) {
  Fixture f;
  f.state->SetTime(f.state->length());
  f.state->SetSpeed(0);
  f.player->Play("Open");
  // One step is needed for the pose to be applied. The clip stands on its end event, but with no
  // movement it neither reports it nor finishes, so it still counts as playing.
  f.Steps(1);
  EXPECT_FLOAT_EQ(f.object->transform().localPosition().x, 10);
  EXPECT_TRUE(f.player->IsPlaying());
  EXPECT_TRUE(f.recorder->heard.empty());
}

TEST(ClipPlayer, LoopWrapsAndFiresEveryLap) {
  Fixture f(R"({"name": "Open", "length": 1.0, "wrap": "loop",
    "events": [{"time": 0.5, "function": "OnEvent", "string": "tick"}]})");
  f.player->Play("Open");
  // The event is met at 0.5, 1.5 and 2.5 s. The last one lies exactly where play stops, at 0.5 of
  // the third lap, and is counted in that step.
  f.Steps(10);  // 2.5 s
  EXPECT_EQ(f.recorder->Names(), (std::vector<std::string>{"tick", "tick", "tick"}));
  EXPECT_NEAR(f.state->time(), 0.5f, 1e-5f);
  EXPECT_TRUE(f.player->IsPlaying());
}

TEST(ClipPlayer, PingPongTurnsAtEachEndAndFiresEachPassInItsDirection) {
  Fixture f(R"({"name": "Open", "length": 1.0, "wrap": "pingpong",
    "events": [{"time": 0, "function": "OnEvent", "string": "start"}, {"time": 0.5, "function": "OnEvent", "string": "middle"},
               {"time": 1, "function": "OnEvent", "string": "end"}],
    "curves": [{"component": "Transform", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]})");
  ASSERT_EQ(f.state->wrapMode(), ClipWrap::PingPong);
  f.player->Play("Open");
  f.Steps(6);  // 1.5 s: up to the end and half way back
  // The end is reported once although play both arrives at it and leaves it. The time is the
  // position in the clip, so after 1.5 s it reads 0.5 and not 1.5.
  EXPECT_EQ(f.recorder->Names(), (std::vector<std::string>{"start", "middle", "end", "middle"}));
  EXPECT_NEAR(f.state->time(), 0.5f, 1e-5f);
  EXPECT_NEAR(f.object->transform().localPosition().x, 5, 1e-4f);
  f.Steps(1);  // 0.25: still on the way back
  EXPECT_NEAR(f.object->transform().localPosition().x, 2.5f, 1e-4f);
  f.recorder->heard.clear();
  // The 1.5 s are spent as 0.25 down to the start, 1.0 up to the end and 0.25 back down. The
  // middle is crossed only on the way up, so it too is heard once.
  f.engine.Step(1.5f);  // 0.25 -> 0 -> 1 -> 0.75: every end once, as play reaches it
  EXPECT_EQ(f.recorder->Names(), (std::vector<std::string>{"start", "middle", "end"}));
  EXPECT_NEAR(f.state->time(), 0.75f, 1e-4f);
  EXPECT_TRUE(f.player->IsPlaying()) << "a pingpong clip never ends on its own";
  // Rewind leaves the clip playing: the next step moves it without another call to Play.
  f.player->Rewind("Open");
  f.recorder->heard.clear();
  f.Steps(1);
  EXPECT_NEAR(f.state->time(), 0.25f, 1e-5f) << "a rewound clip plays forward again";
}

TEST(ClipPlayer, ABigStepFiresEveryCrossedEventInOrder) {
  Fixture f;
  f.player->Play("Open");
  // The step is five times the clip's length. A once clip reports its events a single time, and
  // the 4 s left over do not start another lap.
  f.engine.Step(5.0f);
  EXPECT_EQ(f.recorder->Names(), (std::vector<std::string>{"start", "middle", "end"}));
}

TEST(ClipPlayer, ARestartedClipFiresItsStartAgain) {
  Fixture f;
  f.player->Play("Open");
  f.Steps(5);
  // Forgets the first run, so that the list checked below holds only what the restart reports.
  f.recorder->heard.clear();
  f.state->SetSpeed(1);
  f.state->SetTime(0);
  f.player->Play("Open");
  f.Steps(1);
  EXPECT_EQ(f.recorder->Names(), (std::vector<std::string>{"start"}));
}

TEST(ClipPlayer, AHandlerThatStopsThePlayerEndsTheStep) {
  Fixture f;
  // The handler runs inside the engine step. The 2 s step would cross all three events, so the
  // player has to notice the Stop between two reports and drop the middle and the end.
  f.recorder->onHeard = [&](const ClipEvent& e) {
    if (e.stringParameter == "start") f.player->Stop();
  };
  f.player->Play("Open");
  f.engine.Step(2.0f);
  EXPECT_EQ(f.recorder->Names(), (std::vector<std::string>{"start"}));
  EXPECT_FALSE(f.player->IsPlaying());
}

TEST(ClipPlayer, PlayingOneClipStopsTheOthersWithoutRewinding) {
  Fixture f;
  auto* close = f.player->AddClip(Clip(R"({"name": "Close", "length": 1.0})"));
  f.player->Play("Open");
  f.Steps(1);
  // No step follows this Play, so Close is playing while its time is still 0, and Open keeps the
  // 0.25 it had reached.
  f.player->Play("Close");
  EXPECT_FALSE(f.player->IsPlaying("Open"));
  EXPECT_TRUE(f.player->IsPlaying("Close"));
  EXPECT_FLOAT_EQ(f.state->time(), 0.25f);
  EXPECT_EQ(close->time(), 0);
}

TEST(ClipPlayer, AMissingClipOrPlayerIsToldAtOnce) {
  Fixture f;
  EXPECT_FALSE(f.player->Play("Nope"));
  EXPECT_EQ(ClipPlayer::EventsOf(f.player, "Nope"), nullptr);
  EXPECT_EQ(ClipPlayer::EventsOf(nullptr, "Open"), nullptr);
  // An assertion that ends the test, because the next line dereferences the pointer.
  ASSERT_NE(ClipPlayer::EventsOf(f.player, "Open"), nullptr);
  EXPECT_EQ(ClipPlayer::EventsOf(f.player, "Open")->size(), 3u);
}

TEST(ClipPlayer, InactiveObjectsDoNotAnimateAndResumeWhereTheyWere) {
  Fixture f;
  f.player->Play("Open");
  f.Steps(1);
  f.object->SetActive(false);
  // These four steps make 1 s, enough to finish the clip if it still ran. After reactivation it
  // goes from 0.25 to 0.5 without a new Play.
  f.Steps(4);
  EXPECT_FLOAT_EQ(f.state->time(), 0.25f);
  f.object->SetActive(true);
  f.Steps(1);
  EXPECT_FLOAT_EQ(f.state->time(), 0.5f);
}

TEST(ClipPlayer, CurvesDriveChildrenAndTheirActiveFlag) {
  Engine engine;
  auto root = SceneObject::Create("card");
  auto holder = SceneObject::Create("Holder", root.get());
  // Only the child is switched off. The player sits on the active root, so its curves still run
  // and can reach the child by its path and turn it on.
  holder->SetActive(false);
  auto* player = root->AddComponent<ClipPlayer>();
  player->AddClip(Clip(R"({"name": "Move", "length": 1.0, "curves": [
      {"path": "Holder", "component": "SceneObject", "property": "active", "keys": [[0, 1], [1, 1]]},
      {"path": "Holder", "component": "Transform", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
      {"path": "Holder", "component": "Transform", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]})"));
  player->Play("Move");
  // Half way through, the scale goes from 1 to 3 and gives 2, and the angle from 0 to 90 gives 45.
  // The active curve is 1 at both keys.
  engine.Step(0.5f);
  EXPECT_TRUE(holder->activeSelf()) << "the clip switches its holder on";
  EXPECT_FLOAT_EQ(holder->transform().localScale().y, 2);
  EXPECT_FLOAT_EQ(holder->transform().localScale().x, 1) << "axes without a curve keep their value";
  EXPECT_NEAR(holder->transform().localEulerAngles().z, 45, 1e-3f);
}

TEST(ClipPlayer, PlayAutomaticallyStartsTheDefaultClipOnActivation) {
  Engine engine;
  auto o = SceneObject::Create("coin");
  // Switched off before the player is added, so that the SetActive call below is what activates
  // it. The clip and the flag must be in place by then; Play is not called, and no step is needed
  // for Fly to count as playing.
  o->SetActive(false);
  auto* p = o->AddComponent<ClipPlayer>();
  p->AddClip(Clip(R"({"name": "Fly", "length": 0.5})"));
  p->playAutomatically = true;
  EXPECT_FALSE(p->IsPlaying());
  o->SetActive(true);
  EXPECT_TRUE(p->IsPlaying("Fly"));
}

// ---- loading ----

struct LoadCase {
  const char* json;
  const char* reason;  // a piece of the error text
};

class ClipLoadErrors : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ClipLoadErrors, AreRefusedWithAClearReason) {
  std::string error;
  EXPECT_EQ(ClipAsset::FromJson(GetParam().json, &error), nullptr);
  // Looks for a piece of the text only, so the wording around it may change without breaking the
  // rows.
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Each row must have just the mistake its reason names. The misspelt localPositon.x has to stay
// so, since that row needs a property no binding knows. Event times are tried on both sides of the
// 0 to 1 range, and the last text breaks off in the middle.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipLoadErrors,
    ::testing::Values(
        LoadCase{R"({"name": "A", "length": -1})", "length -1"},
        LoadCase{R"({"name": "A", "length": 1, "events": [{"time": 1.5, "function": "OnEvent"}]})", "outside the clip"},
        LoadCase{R"({"name": "A", "length": 1, "events": [{"time": -0.1, "function": "OnEvent"}]})", "outside the clip"},
        LoadCase{
            R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "localPositon.x", "keys": [[0, 1]]}]})",
            "unknown property Transform.localPositon.x"},
        LoadCase{R"({"name": "A", "length": 1, "curves": [{"component": "Nope", "property": "alpha", "keys": [[0, 1]]}]})",
                 "unknown property Nope.alpha"},
        LoadCase{R"({"name": "A", "length": 1, "wrap": "clamp"})", "wrap \"clamp\""}, LoadCase{R"({"name": "A"})", "no length"},
        LoadCase{R"({"length": 1})", "no name"},
        LoadCase{R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "localScale.x", "keys": []}]})",
                 "no keys"},
        LoadCase{R"({"name": )", "does not parse"}));

TEST(ClipAsset, GamePropertiesCanBeRegistered) {
  struct Holder : Component {
    Vector3 progress;
  };
  std::string error;
  const char* json =
      R"({"name": "A", "length": 1, "curves": [{"component": "Holder", "property": "Progress.y", "keys": [[0, 0], [1, 1]]}]})";
  // This load has to come before the registration below: it shows that the same text is refused
  // while Holder.Progress is unknown.
  EXPECT_EQ(ClipAsset::FromJson(json, &error), nullptr);
  // The property is registered as a whole vector, and the clip drives one axis of it as
  // Progress.y. The getter and setter pass the full vector, so one axis can be changed without
  // losing the others.
  ClipBindings::RegisterVector3<Holder>(
      "Holder", "Progress", [](const Holder& h) { return h.progress; }, [](Holder& h, Vector3 v) { h.progress = v; });
  auto clip = ClipAsset::FromJson(json, &error);
  ASSERT_TRUE(clip) << error;
  Engine engine;
  auto o = SceneObject::Create("x");
  auto* h = o->AddComponent<Holder>();
  auto* p = o->AddComponent<ClipPlayer>();
  p->AddClip(clip);
  p->Play("A");
  engine.Step(0.25f);
  EXPECT_FLOAT_EQ(h->progress.y, 0.25f);
}

TEST(ClipAsset, SeveralClipsInOneFile) {
  std::string error;
  auto clips = ClipAsset::AllFromJson(
      R"({"clips": [{"name": "Appear", "length": 0.3}, {"name": "Disappear", "length": 0.2, "wrap": "loop"}]})", &error);
  ASSERT_EQ(clips.size(), 2u) << error;
  // The clips come back in the order of the file.
  EXPECT_EQ(clips[1]->name(), "Disappear");
  EXPECT_EQ(clips[1]->wrap(), ClipWrap::Loop);
}

// A configuration keeps its clips parsed: read from that list they are the clips its text gives,
// and a list refused is refused for the same reason.
TEST(ClipAsset, AParsedListReadsAsItsText) {
  // Mixes the forms the loader accepts: keys as pairs, as an object and with four numbers, all
  // three interpolation settings, and events that are not in time order. Both ways of loading must
  // treat each of them alike.
  const std::string text = R"({"clips": [
      {"name": "Open", "length": 1.0, "wrap": "pingpong",
       "events": [{"time": 0.5, "function": "OnEvent", "int": 1}, {"time": 0.25, "function": "Hit", "float": 0.5, "string": "s"}],
       "curves": [{"path": "Holder", "component": "Transform", "property": "localPosition.x", "interpolation": "smooth",
                   "keys": [[0, 0], [1, 2.5]]},
                  {"component": "Transform", "property": "localPosition.y", "keys": [{"t": 0, "v": 1, "out": 2}, [1, 3, 0.5, 0]]}]},
      {"name": "Close", "length": 0.2, "wrap": "loop", "curves": [{"component": "Transform", "property": "localPosition.z",
                                                                  "interpolation": "step", "keys": [[0, 1], [0.2, 0]]}]}]})";
  std::string textError, listError;
  const auto fromText = ClipAsset::AllFromJson(text, &textError);
  // The parsed document is a temporary that is gone after this statement, so the clips made from
  // it must not refer back to it.
  const auto fromList = ClipAsset::AllFromList(nlohmann::ordered_json::parse(text)["clips"], &listError);
  ASSERT_EQ(fromText.size(), 2u) << textError;
  // The sizes are asserted here and before each inner loop because the loops index both sides with
  // one counter; unequal lists would be read out of range. Values are compared exactly, as both
  // sides come from the same digits.
  ASSERT_EQ(fromList.size(), fromText.size()) << listError;
  for (std::size_t i = 0; i < fromText.size(); ++i) {
    const ClipAsset& a = *fromText[i];
    const ClipAsset& b = *fromList[i];
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.length(), b.length());
    EXPECT_EQ(a.wrap(), b.wrap());
    ASSERT_EQ(a.events().size(), b.events().size());
    for (std::size_t e = 0; e < a.events().size(); ++e) {
      EXPECT_EQ(a.events()[e].time, b.events()[e].time);
      EXPECT_EQ(a.events()[e].functionName, b.events()[e].functionName);
      EXPECT_EQ(a.events()[e].intParameter, b.events()[e].intParameter);
      EXPECT_EQ(a.events()[e].floatParameter, b.events()[e].floatParameter);
      EXPECT_EQ(a.events()[e].stringParameter, b.events()[e].stringParameter);
    }
    ASSERT_EQ(a.curves().size(), b.curves().size());
    for (std::size_t c = 0; c < a.curves().size(); ++c) {
      EXPECT_EQ(a.curves()[c].path, b.curves()[c].path);
      EXPECT_EQ(a.curves()[c].property, b.curves()[c].property);
      const auto& ka = a.curves()[c].curve.keys();
      const auto& kb = b.curves()[c].curve.keys();
      ASSERT_EQ(ka.size(), kb.size());
      for (std::size_t k = 0; k < ka.size(); ++k) {
        EXPECT_EQ(ka[k].time, kb[k].time);
        EXPECT_EQ(ka[k].value, kb[k].value);
        EXPECT_EQ(ka[k].inTangent, kb[k].inTangent);
        EXPECT_EQ(ka[k].outTangent, kb[k].outTangent);
      }
    }
  }
  for (const char* refused :
       {R"({"clips": 5})", R"({"clips": [{"length": 1}]})", R"({"clips": [{"name": "a", "length": 1, "wrap": "x"}]})",
        R"({"clips": [{"name": "a", "length": 1, "events": [{"time": 2}]}]})"}) {
    SCOPED_TRACE(refused);
    std::string a, b;
    EXPECT_TRUE(ClipAsset::AllFromJson(refused, &a).empty());
    EXPECT_TRUE(ClipAsset::AllFromList(nlohmann::ordered_json::parse(refused)["clips"], &b).empty());
    // Without this check two empty error texts would compare equal on the next line and the
    // refusal would go unexplained.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
  }
}

// ---- the subscriber's clock ----

class TimelineSpeeds : public ::testing::TestWithParam<float> {};

// The labels follow engine time counted from the subscription, not the clip's own time. At speed 0
// the clip holds its frame and at -1 it runs backwards, yet the labels still come 0.2 s and 0.5 s
// later.
TEST_P(TimelineSpeeds, LabelsArriveAtTheirClipTimesWhateverTheClipSpeed) {
  Engine engine;
  auto o = SceneObject::Create("view");
  auto* p = o->AddComponent<ClipPlayer>();
  auto* clip = p->AddClip(Clip(R"({"name": "Show", "length": 0.6, "events": [
      {"time": 0.2, "function": "OnEvent", "int": 0}, {"time": 0.5, "function": "OnEvent", "int": 1}]})"));
  const float dt = 1.0f / 64;
  // Two steps first, so that the start time is 2/64 s and not 0. A timeline that measured from the
  // engine's start instead of from the subscription would then report too early.
  engine.Step(dt);
  engine.Step(dt);
  clip->SetSpeed(GetParam());
  p->Play("Show");
  const double t = engine.time().time;
  std::vector<std::pair<int, double>> got;
  auto timeline = ClipEventTimeline::Start(o->AddComponent<Component>()->Routines(), *ClipPlayer::EventsOf(p, "Show"),
                                           [&](const ClipEvent& e) { got.emplace_back(e.intParameter, engine.time().time); });
  for (int i = 0; i < 64; ++i) engine.Step(dt);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, 0);
  // A label is due in the first frame at or after its time, hence less than one step late. For 0.2
  // s that is the 13th step, at 0.203125 s, as 0.2 * 64 is 12.8; for 0.5 s it is exactly the 32nd.
  // The small margin allows for float rounding.
  EXPECT_GE(got[0].second, t + 0.2 - 1e-6);
  EXPECT_LT(got[0].second, t + 0.2 + dt);
  EXPECT_EQ(got[1].first, 1);
  EXPECT_GE(got[1].second, t + 0.5 - 1e-6);
  EXPECT_LT(got[1].second, t + 0.5 + dt);
  EXPECT_TRUE(timeline->finished());
}

INSTANTIATE_TEST_SUITE_P(Speeds, TimelineSpeeds, ::testing::Values(0.5f, 1.0f, 3.0f, -1.0f, 0.0f));

TEST(ClipEventTimeline, WithoutEventsItFinishesBeforeAnyListenerCanBeAdded) {
  Engine engine;
  RoutineHost host;
  // With an empty list there is nothing to wait for, and the null callback is not needed. A
  // listener added after Start is not called, even later, so a caller whose list may be empty has
  // to ask finished() itself.
  auto t = ClipEventTimeline::Start(host, {}, nullptr);
  bool called = false;
  t->AddFinishedListener([&](ClipEventTimeline&) { called = true; });
  engine.Step(0.1f);
  EXPECT_TRUE(t->finished());
  EXPECT_FALSE(called);
}

TEST(ClipEventTimeline, FinishedComesBeforeTheLastLabel) {
  Engine engine;
  RoutineHost host;
  std::vector<std::string> order;
  ClipEvent a;
  a.time = 0.1f;
  auto t = ClipEventTimeline::Start(host, {a}, [&](const ClipEvent&) { order.push_back("label"); });
  t->AddFinishedListener([&](ClipEventTimeline&) { order.push_back("finished"); });
  for (int i = 0; i < 4; ++i) engine.Step(0.05f);
  // The single event is also the last one. A finished listener therefore runs before the last
  // label has been handled and must not count on its effects.
  EXPECT_EQ(order, (std::vector<std::string>{"finished", "label"}));
}

TEST(ClipEventTimeline, StoppedHostOrDisposeReportsNothingMore) {
  Engine engine;
  ClipEvent a;
  a.time = 0.2f;
  int heard = 0;
  // Held by pointer so that the host can be destroyed in the middle of the test while t1 is still
  // held.
  auto host = std::make_unique<RoutineHost>();
  auto t1 = ClipEventTimeline::Start(*host, {a}, [&](const ClipEvent&) { ++heard; });
  RoutineHost other;
  auto t2 = ClipEventTimeline::Start(other, {a}, [&](const ClipEvent&) { ++heard; });
  t2->Dispose();
  host.reset();  // the view went away
  // Ten steps make 0.5 s, well past the 0.2 s at which both events would be due. Neither the
  // destroyed host nor the disposed timeline may report, so the count stays 0.
  for (int i = 0; i < 10; ++i) engine.Step(0.05f);
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace Platform
