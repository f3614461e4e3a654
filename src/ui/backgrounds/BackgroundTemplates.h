#pragma once
// The game's own background pictures: landscapes painted by code (a sky, two rows of hills and a
// meadow, in a palette per background), each with a softened copy for the blur. No art is shipped:
// the pictures are small and stretched over the screen, so painting one takes a few milliseconds.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/backgrounds/GameBackgrounds.h"

namespace Tillbrook::Game {

struct BackgroundTemplates {
  // The duel's arena (a screen that asks for it by this name).
  static constexpr const char* kDuelName = "Background_pvp";
  // The story's "Background_narrative", the duel's "Background_pvp", then "Background_0" ... in id
  // order (so an unknown id shows the last numbered one).
  static void AddTo(BackgroundFactory& factory);
  // The numbered templates.
  static int Count();
  // The painted picture of a palette: kWidth x kHeight pixels, 0xAARRGGBB, rows from the top.
  static constexpr int kWidth = 270, kHeight = 480;
  static std::vector<uint32_t> Paint(int palette);
  // The first level's picture ("Background_narrative").
  static std::vector<uint32_t> PaintNarrative();
  // The duel's picture: the evening landscape under a sky that is the player's blue on the left and
  // the opponent's red on the right, a bright seam between them.
  static std::vector<uint32_t> PaintDuel();
  // A box blur of a picture of those sizes.
  static std::vector<uint32_t> Soften(const std::vector<uint32_t>& pixels, int radius);
};

}  // namespace Tillbrook::Game
