// The round's table on the screen: every card of every shipped level lies inside the room the
// table has (the camera's width, between the HUD's top rows and the deck's row) at 540x960 and at
// the other portrait ratios of phones and tablets; a level that fits at the screen ratio's scale
// keeps it, one that reaches past the edges is drawn smaller, just enough.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "game/table/FieldScale.h"
#include "game/table/LevelLoader.h"
#include "src/game/mechanics/HeldGameMechanics.h"

namespace Tillbrook::Game {
namespace {

constexpr float kHalfHeight = 5.4f;  // the round's camera
constexpr float kCardWidth = 1.6f;
constexpr float kPi = 3.14159265f;

struct Screen {
  const char* name;
  float width, height;
};
constexpr Screen kScreens[] = {{"540x960", 540, 960},     {"1080x2340", 1080, 2340}, {"1080x2400", 1080, 2400},
                               {"1536x2048", 1536, 2048}, {"720x1080", 720, 1080},   {"600x800", 600, 800}};

std::vector<std::pair<std::string, LevelModelPtr>> ShippedLevels() {
  const TillbrookTest::HeldGameMechanics mechanics;
  std::vector<std::pair<std::string, LevelModelPtr>> out;
  for (const char* folder : {"levels", "mechaniclevels"}) {
    const LevelTexts texts = LevelLoader::ReadFolder(std::filesystem::path(TB_SOURCE_DIR) / "assets" / folder);
    EXPECT_TRUE(texts.errors.empty());
    for (const auto& [name, text] : texts.levels) {
      auto loaded = LevelLoader::Load(text, name);
      EXPECT_TRUE(loaded.ok()) << loaded.ErrorText();
      if (loaded.ok()) out.emplace_back(name, loaded.level);
    }
  }
  return out;
}

bool VerticalMoving(const LevelModel& level) {
  for (const auto& m : level.mechanics)
    if (m && m->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN) return true;
  return false;
}

TEST(FieldFit, EveryCardOfEveryShippedLevelLiesInsideTheTablesRoomAtEachScreenRatio) {
  const auto levels = ShippedLevels();
  ASSERT_GE(levels.size(), 162u);
  int shrunkAt540 = 0;
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    const float ratio = screen.width / screen.height;
    const float screenScale = FieldScale::ForScreenRatio(ratio);
    const FieldScale::Bounds room = FieldScale::RoomOnScreen(kHalfHeight, ratio, FieldScale::kDeckRowY, screenScale);
    for (const auto& [name, level] : levels) {
      SCOPED_TRACE(name);
      const float s = FieldScale::ForLevel(level.get(), kHalfHeight, ratio, FieldScale::kDeckRowY);
      ASSERT_GT(s, 0.0f);
      ASSERT_LE(s, screenScale);
      bool fitsAtScreenScale = true;
      for (const auto& card : level->cards) {
        // A vertical moving pattern's cards above its far edge wait outside and slide in later.
        if (VerticalMoving(*level) && card->y > 5.6f) continue;
        const float turn = card->rotation * kPi / 180.0f;
        const float c = std::fabs(std::cos(turn)), n = std::fabs(std::sin(turn));
        const float halfW = 0.5f * (kCardWidth * c + BaseCard::HEIGHT_OF_CARD * n);
        const float halfH = 0.5f * (kCardWidth * n + BaseCard::HEIGHT_OF_CARD * c);
        constexpr float kEps = 1e-4f;
        EXPECT_GE((card->x - halfW) * s, room.left - kEps) << "card " << card->id << " past the left edge";
        EXPECT_LE((card->x + halfW) * s, room.right + kEps) << "card " << card->id << " past the right edge";
        EXPECT_GE((card->y - halfH) * s, room.bottom - kEps) << "card " << card->id << " on the deck's row";
        EXPECT_LE((card->y + halfH) * s, room.top + kEps) << "card " << card->id << " under the HUD";
        if ((card->x - halfW) * screenScale < room.left - kEps || (card->x + halfW) * screenScale > room.right + kEps ||
            (card->y - halfH) * screenScale < room.bottom - kEps || (card->y + halfH) * screenScale > room.top + kEps)
          fitsAtScreenScale = false;
      }
      if (fitsAtScreenScale) {
        EXPECT_EQ(s, screenScale) << "a level that fits keeps the screen's scale";
      } else if (std::string(screen.name) == "540x960") {
        ++shrunkAt540;
      }
    }
  }
  // Level 20's outer cards (at 9.6) reach past a 540x960 screen's edges, and so do the widest
  // levels (12.8).
  EXPECT_GT(shrunkAt540, 0);
}

TEST(FieldFit, TheEdgeThatReachesFurthestPastTheRoomDecidesTheScale) {
  struct Case {
    FieldScale::Bounds layout, room;
    float screenScale, expected;
  };
  const Case cases[] = {
      {{-4, 4, -2, 2}, {-3, 3, -3, 3}, 0.5f, 0.5f},                // fits: the screen's scale
      {{-4, 12, -2, 2}, {-3, 3, -3, 3}, 0.5f, 0.25f},              // the right edge decides
      {{-12, 4, -2, 2}, {-3, 3, -3, 3}, 0.5f, 0.25f},              // the left edge decides
      {{-1, 1, -9, 1}, {-3, 3, -2, 3}, 1.0f, 2.0f / 9.0f},         // the deck's row decides
      {{-1, 1, -1, 10}, {-3, 3, -2, 3}, 1.0f, 0.3f},               // the HUD decides
      {{-9, 9, -2, 2}, {-3, 3, -3, 3}, 1.0f / 3.0f, 1.0f / 3.0f},  // exactly at the edge: kept
      {{-4, 12, -2, 2}, {0, 0, 0, 0}, 0.5f, 0.5f},                 // no room known: the screen's scale
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(FieldScale::FitToRoom(c.screenScale, c.layout, c.room), c.expected)
        << c.layout.left << ".." << c.layout.right << " x " << c.layout.bottom << ".." << c.layout.top;
}

}  // namespace
}  // namespace Tillbrook::Game
