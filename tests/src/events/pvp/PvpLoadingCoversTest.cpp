// The duel's result cover inside the loading cover: on the way from the duel to the map the cover
// brings it up in place of its plain duel panel. Told to wait (the result dialog does), it comes in
// the colour it was given and holds the cover until `Continue` has played its "Loading" clip, and
// reports the cover up once however often it is continued; told nothing (a duel left without a
// result), it comes in the defeat's colour and goes on by itself. A wait called off before the
// cover is up lets it go on by itself too.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/pvp/PvpLoadingCovers.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {
namespace {

class CoverHostForTest : public Platform::Component {
 public:
  void Run(Platform::Routine routine) { handles_.push_back(StartRoutine(std::move(routine), "test")); }
  std::string ClassName() const override { return "CoverHostForTest"; }

 private:
  std::vector<Platform::RoutineHandle> handles_;
};

bool Same(Platform::Color a, Platform::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(PvpLoadingCovers, TheResultCoverWaitsForContinueOnlyWhenToldAndOtherwiseComesInTheDefeatsColour) {
  using C = LoadingScreenPvpResultCoverComponent;
  enum class Go { Itself, Continue, CalledOffWhileComingUp };
  struct Case {
    const char* what;
    bool wait;
    Platform::Color given, shown;
    Go go;
  };
  const Case cases[] = {
      {"a victory's dialog holds the cover", true, C::kVictoryColor, C::kVictoryColor, Go::Continue},
      {"a defeat's dialog holds the cover", true, C::kDefeatColor, C::kDefeatColor, Go::Continue},
      {"no dialog: the defeat's colour, on by itself", false, C::kVictoryColor, C::kDefeatColor, Go::Itself},
      {"the dialog went before the cover was up", true, C::kVictoryColor, C::kVictoryColor, Go::CalledOffWhileComingUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::Engine engine;
    auto root = Platform::SceneObject::Create("Cover");
    root->AddComponent<Platform::RectTransform>();
    auto* cover = root->AddComponent<LoadingScreenCover>();
    auto* host = root->AddComponent<CoverHostForTest>();
    InstallDuelCovers(*cover);
    ASSERT_EQ(cover->backs_.count(LoadingScreenCover::HINT_BACKSTAGE_TYPE::PVP_RESULT), 1u);
    auto* result = dynamic_cast<C*>(cover->backs_[LoadingScreenCover::HINT_BACKSTAGE_TYPE::PVP_RESULT].get());
    ASSERT_NE(result, nullptr) << "the duel's own panel stands for the result";
    result->WaitForContinue(c.wait);
    result->SetColor(c.given);
    int up = 0;
    host->Run(cover->Show(std::string("PvpGameScene"), "RadevoLevelMap", nullptr, [&up] { ++up; }));
    auto frames = [&engine](int n) {
      for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    };
    if (c.go == Go::CalledOffWhileComingUp) {
      frames(2);
      ASSERT_FALSE(result->IsWaiting());
      result->WaitForContinue(false);
    }
    frames(120);
    EXPECT_EQ(cover->currentBackstage(), result);
    EXPECT_TRUE(Same(result->ShownColor(), c.shown));
    if (c.go == Go::Continue) {
      EXPECT_EQ(up, 0) << "the cover holds until it is continued";
      EXPECT_TRUE(result->IsWaiting());
      host->Run(result->Continue());
      frames(2);
      EXPECT_EQ(up, 0) << "the Loading clip plays first";
      frames(120);
      host->Run(result->Continue());
      frames(120);
    }
    EXPECT_EQ(up, 1) << "the cover is reported up once";
    EXPECT_FALSE(result->IsWaiting());
    EXPECT_FALSE(result->IsNeedWaiting()) << "the next duel's cover waits only when told again";
  }
}

}  // namespace
}  // namespace Tillbrook::Game
