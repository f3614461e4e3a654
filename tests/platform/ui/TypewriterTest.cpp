// The typewriter: characters fade in one after another (spaces take no time), the text reports
// itself shown once, and vanishes the same way on request.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/TextTypewriter.h"

namespace Platform {
namespace {

struct Typing {
  Engine engine;
  std::shared_ptr<SceneObject> o = SceneObject::Create("line");
  TextLabel* label = o->AddComponent<TextLabel>();
  TextTypewriter* typewriter = nullptr;
  int shown = 0, gone = 0;
  Subscription a, b;
  Typing() {
    label->SetSize({20, 2});
    label->SetFontSize(1);
    label->SetText("ab cd");  // four visible characters
    typewriter = o->AddComponent<TextTypewriter>();
    typewriter->charactersPerSecond = 10;  // one every 0.1 s
    typewriter->fadeSeconds = 0.2f;
    a = typewriter->onTextShowed.Subscribe([this] { ++shown; });
    b = typewriter->onTextDisappeared.Subscribe([this] { ++gone; });
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) engine.Step(0.01f);
  }
  // The alpha the label draws the i-th visible character with.
  float Alpha(size_t visible) const {
    const auto& glyphs = label->Glyphs();
    const auto& placements = label->glyphPlacements();
    if (!label->drawsByGlyph()) return 1;
    size_t seen = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      if (!glyphs[i].visible) continue;
      if (seen++ == visible) return i < placements.size() ? placements[i].alpha : 1;
    }
    return -1;
  }
};

TEST(TextTypewriter, CharactersFadeInOneAfterAnotherAndTheTextReportsItselfShownOnce) {
  Typing t;
  EXPECT_EQ(t.typewriter->phase(), TextTypewriter::Phase::Appearing) << "switching on starts it";
  t.Run(0.1f);
  EXPECT_NEAR(t.Alpha(0), 0.5f, 0.06f) << "halfway through its fade";
  EXPECT_NEAR(t.Alpha(1), 0.0f, 0.06f) << "starting now";
  EXPECT_NEAR(t.Alpha(3), 0.0f, 1e-6f);
  t.Run(0.15f);
  EXPECT_NEAR(t.Alpha(2), 0.25f, 0.06f) << "the third visible character: the space took no time";
  EXPECT_EQ(t.shown, 0);
  t.Run(0.3f);  // the last starts at 0.3 s and is in at 0.5 s
  EXPECT_EQ(t.shown, 1);
  EXPECT_FALSE(t.label->drawsByGlyph()) << "a shown text is drawn whole again";
  t.Run(1);
  EXPECT_EQ(t.shown, 1) << "reported once";
}

TEST(TextTypewriter, DisappearingFadesTheCharactersOutInOrderAndReportsTheEnd) {
  Typing t;
  t.typewriter->SkipTypewriter();
  t.typewriter->StartDisappearingText();
  t.Run(0.2f);
  EXPECT_NEAR(t.Alpha(0), 0.0f, 0.06f);
  EXPECT_NEAR(t.Alpha(1), 0.5f, 0.06f);
  EXPECT_NEAR(t.Alpha(3), 1.0f, 1e-6f);
  EXPECT_EQ(t.gone, 0);
  t.Run(0.35f);
  EXPECT_EQ(t.gone, 1);
  EXPECT_EQ(t.typewriter->phase(), TextTypewriter::Phase::Gone);
  EXPECT_NEAR(t.Alpha(3), 0.0f, 1e-6f) << "a vanished text stays invisible";
}

}  // namespace
}  // namespace Platform
