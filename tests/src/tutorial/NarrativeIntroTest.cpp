// The intro on the narrative loading cover: "Appear", then the story with its subtitles, then the
// stored flag and the callback; a skip during the story ends it on the next frame, a skip during
// "Appear" still lets the story play, and "cutsceneEnd" tells which.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "resources/ObjectTemplate.h"
#include "services/BaseAnalyticsManager.h"
#include "tutorial/Narrative.h"
#include "tutorial/NarrativeIntro.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace {

using namespace Tillbrook::Game;
namespace RM = Corvanta::Core::ResourceManagement;
using Intro = LoadingScreenNarrativeCoverComponent;

constexpr float kPictureSeconds = 1.0f;  // three pictures: the story lasts 3 seconds

struct IntroWorld {
  IntroWorld() {
    Preferences::Use(std::make_shared<MemoryPreferencesStore>());
    RM::ObjectTemplates::Clear();
    NarrativeIntroTemplates::Register();
    app = Platform::SceneObject::Create("App");
    analytics = app->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    UiServices::analyticsManager = Platform::SceneObject::HandleOf(analytics);
    RM::ObjectTemplate t;
    t.name = ScreenManager::kNarrativeLoadingScreen;
    t.SetData(RM::Json{{"backs", {"BUSHES", "NARRATIVE"}}, {"introPictureSeconds", kPictureSeconds}, {"appearSeconds", 0.3f}});
    const RM::ObjectTemplate::Builder* build = RM::ObjectTemplates::Find("PermanentHUD", ScreenManager::kNarrativeLoadingScreen);
    if (build) cover = (*build)(t, app.get());
    auto* c = cover ? cover->GetComponent<LoadingScreenCover>() : nullptr;
    if (c) intro = dynamic_cast<Intro*>(c->backs_[LoadingScreenCover::HINT_BACKSTAGE_TYPE::NARRATIVE].get());
  }
  ~IntroWorld() {
    UiServices::analyticsManager = {};
    host.reset();
    cover.reset();
    app.reset();
    engine.Scenes().DestroyAll();
    RM::ObjectTemplates::Clear();
    Preferences::Use(nullptr);
  }
  void Start() {
    // As the cover runs its panels: on a host of its own (the panel is inactive until it shows).
    host = std::make_unique<Platform::RoutineHost>();
    host->Start(intro->Show([this] { ++ended; }), "intro");
  }
  void Advance(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Step(dt);
  }
  // "skipped" of the intro's "cutsceneEnd", -1 without one.
  int Skipped() const {
    for (const auto& e : analytics->SentEvents()) {
      if (e.name() != "cutsceneEnd") continue;
      const auto* message = e.Find("message");
      const auto* skipped = e.Find("skipped");
      if (message && skipped && std::get<std::string>(*message) == "intro") return std::get<bool>(*skipped) ? 1 : 0;
    }
    return -1;
  }
  Platform::Engine engine;
  std::unique_ptr<Platform::RoutineHost> host;
  std::shared_ptr<Platform::SceneObject> app, cover;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  Intro* intro = nullptr;
  int ended = 0;
};

TEST(NarrativeIntro, PlaysThePicturesWithTheirSubtitlesAndThenStoresThatItWasShown) {
  IntroWorld w;
  ASSERT_NE(w.intro, nullptr) << "the narrative cover's story panel is the intro";
  w.Start();
  w.Advance(0.3f + 0.4f);  // "Appear", then into the first picture
  EXPECT_EQ(w.intro->subtitles(), NarrativeText("intro_1"));
  w.Advance(kPictureSeconds);
  EXPECT_EQ(w.intro->subtitles(), NarrativeText("intro_2"));
  EXPECT_EQ(w.ended, 0);
  EXPECT_EQ(Preferences::GetInt(Intro::kIsIntroShown, 0), 0);
  w.Advance(2 * kPictureSeconds);
  EXPECT_EQ(w.ended, 1);
  EXPECT_EQ(Preferences::GetInt(Intro::kIsIntroShown, 0), 1);
  EXPECT_EQ(w.Skipped(), 0);
  EXPECT_TRUE(w.intro->subtitles().empty()) << "the last subtitle went before the end";
}

struct SkipCase {
  const char* name;
  float skipAfter;       // seconds from the start
  float endsWithin;      // seconds after the skip
  bool storyStillPlays;  // a skip during "Appear" ends only "Appear"
};

class NarrativeIntroSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(NarrativeIntroSkip, EndsAsTheSkipSaysAndReportsItSkipped) {
  const SkipCase& c = GetParam();
  IntroWorld w;
  ASSERT_NE(w.intro, nullptr);
  w.Start();
  w.Advance(c.skipAfter);
  w.intro->OnSkip();
  EXPECT_TRUE(w.intro->subtitles().empty());
  w.Advance(2.0f / 60.0f);
  EXPECT_EQ(w.ended, c.storyStillPlays ? 0 : 1);
  w.Advance(c.endsWithin);
  EXPECT_EQ(w.ended, 1);
  EXPECT_EQ(Preferences::GetInt(Intro::kIsIntroShown, 0), 1) << "a skipped intro counts as shown";
  EXPECT_EQ(w.Skipped(), 1);
  w.intro->OnSkip();
  w.Advance(0.5f);
  EXPECT_EQ(w.ended, 1) << "once only";
}

INSTANTIATE_TEST_SUITE_P(Cases, NarrativeIntroSkip,
                         ::testing::Values(SkipCase{"DuringTheStory", 0.3f + 1.5f, 0.0f, false},
                                           SkipCase{"DuringAppear", 0.1f, 3 * kPictureSeconds + 0.2f, true}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

}  // namespace
