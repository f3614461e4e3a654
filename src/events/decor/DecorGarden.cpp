/*
 * Draws the garden and runs its decorating, from the painted ground to the buy markers on top.
 * UpgradesView owns the garden object: Build makes the ground and two holders, Init then supplies
 * the manager and the links, and SetDecorated and ShowCurrentPhazeUpgrades do nothing useful
 * before that. A purchase goes from UpgradesView::Decorate to the Upgrade, which asks the view for
 * each new Decoration, pops it in, shrinks the old ones away and then hides its own marker.
 * Drawings are looked up by decoration name and skin in constant tables, so both skins share the
 * same spots. Objects are held by handles that are checked on each use, and animations are
 * routines that advance once per frame.
 */
#include "events/decor/DecorGarden.h"

#include <algorithm>
#include <utility>

#include "core/LocalizedText.h"
#include "events/decor/DecorConfig.h"
#include "events/decor/UpgradeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::Color;
using Platform::SceneObject;
using Platform::SpriteShape;

constexpr const char* kDecorGardenArea = "Decor::";
constexpr Color kDecorGardenInk{0.22f, 0.16f, 0.08f, 1};
constexpr Color kDecorGardenWhite{1, 1, 1, 1};

// One drawn piece: a shape at (x, y) from the parent's centre.
Platform::Image* Piece(SceneObject& parent, const std::string& name, float x, float y, float w, float h, Color color,
                       SpriteShape shape = SpriteShape::Rectangle, float radius = 0) {
  auto o = FT::Ui(&parent, name);
  FT::Place(*o, x, y, w, h);
  auto* image = o->AddComponent<Platform::Image>();
  image->SetColor(color);
  image->SetShape(shape);
  // A radius of 0 leaves the image's corner radius untouched, so plain shapes need not pass one.
  if (radius > 0) image->SetCornerRadius(radius);
  // Drawn pieces take no touches, so drags and the wheel pass through them to the ground picture,
  // and taps on a marker's hammer reach its button.
  image->SetRaycastTarget(false);
  return image;
}

using FrameworkTemplates::SetText;

// x and y are the centre of the decoration measured from the centre of the garden, and w and h are
// the box its drawing is laid out in. The name must match a row of kDrawings exactly: a spot
// without a row there would give an object with no pieces in it.
struct Spot {
  const char* name;
  float x, y, w, h;
};

// Where each decoration of the garden stands and how large its drawing is.
constexpr Spot kSpots[] = {
    {"WeedsD", 0, -250, 1000, 700},      {"LawnD", 0, -250, 1040, 760},        {"BrokenFenceD", 0, -1150, 1500, 120},
    {"FenceD", 0, -1150, 1500, 130},     {"StumpD", -470, 330, 220, 140},      {"AppleTreeD", -470, 420, 380, 460},
    {"MudD", -420, -740, 420, 260},      {"PondD", -420, -740, 460, 300},      {"OldShedD", 500, 720, 300, 280},
    {"WindmillD", 500, 760, 340, 420},   {"SunflowersD", 470, -330, 360, 200}, {"BeehiveD", 590, 160, 150, 170},
    {"ScarecrowD", 160, -180, 170, 300}, {"BenchD", -170, 330, 240, 110},      {"LanternsD", 0, -420, 420, 1100},
    {"ArbourD", 0, -880, 360, 330},      {"PumpkinsD", 450, -760, 380, 150},
};

// Gives a pointer into the constant table, so the caller never frees it, or null for a name the
// garden does not know. SpotOf and BuildDecoration both turn that null into their own empty
// result.
const Spot* FindSpot(const std::string& name) {
  for (const Spot& s : kSpots)
    if (name == s.name) return &s;
  return nullptr;
}

// --- the decorations' drawings (in the spot's own rectangle, from its centre) ---

void DrawWeeds(SceneObject& d, const Spot& s) {
  constexpr Color kWeed{0.36f, 0.40f, 0.16f, 1};
  constexpr Color kDry{0.62f, 0.56f, 0.25f, 1};
  int n = 0;
  // In the 1000 by 700 spot the rows fall at -290, -170, -50, 70 and 190, since 310 is no longer
  // below the limit. The counter n runs on through all rows, and every third tuft (n = 0, 3, 6 and
  // so on) takes the dry colour.
  for (float y = -s.h / 2 + 60; y < s.h / 2 - 40; y += 120)
    for (float x = -s.w / 2 + 70 + (n % 2) * 50; x < s.w / 2 - 40; x += 150, ++n)
      Piece(d, "Tuft", x, y, 70, 56, n % 3 ? kWeed : kDry, SpriteShape::TriangleUp);
}

void DrawLawn(SceneObject& d, const Spot& s) {
  // Two mown beds either side of the path, striped.
  const float bed = (s.w - 240) / 2;
  // The 240 left out of the width keeps a gap of 120 each side of the centre, a little more than
  // the 200 wide path needs. For the 1040 wide spot a bed is 400 wide and centred at -320 and 320.
  // Its stripes sit at 1/6, 3/6 and 5/6 of the bed, so bands of lawn and stripe of equal width
  // alternate.
  for (int side = -1; side <= 1; side += 2) {
    const float x = side * (120 + bed / 2);
    Piece(d, "Grass", x, 0, bed, s.h, {0.45f, 0.78f, 0.30f, 1}, SpriteShape::RoundedRectangle, 50);
    for (int i = 0; i < 3; ++i)
      Piece(d, "Stripe", x - bed / 2 + bed * (i * 2 + 1) / 6, 0, bed / 6, s.h - 40, {0.52f, 0.84f, 0.36f, 1});
  }
}

// Draws both fences of the garden from one layout. The broken one leaves posts out, shortens the
// odd ones and tilts some of the rest; the whole one adds a pointed tip to each post.
void DrawFence(SceneObject& d, const Spot& s, bool broken) {
  const Color wood = broken ? Color{0.50f, 0.44f, 0.38f, 1} : Color{0.97f, 0.95f, 0.90f, 1};
  Piece(d, "Rail", 0, 10, s.w, 20, wood);
  int i = 0;
  for (float x = -s.w / 2 + 30; x < s.w / 2; x += 90, ++i) {
    // Skipping still advances x and i, so a missing post leaves its gap instead of closing up the
    // row. Posts 1, 4, 7 and so on are the ones left out.
    if (broken && i % 3 == 1) continue;  // posts missing
    const float h = broken && i % 2 ? s.h * 0.6f : s.h;
    // The offset keeps the foot of a short post level with the others. With a height of 120 a
    // short post is 72 high and moves down by 24, so its bottom stays at -60.
    auto* post = Piece(d, "Post", x, (h - s.h) / 2, 40, h, wood);
    if (broken && i % 4 == 0) post->gameObject().transform().SetLocalEulerAngles({0, 0, 14});
    if (!broken) Piece(d, "Tip", x, s.h / 2 + 12, 40, 30, wood, SpriteShape::TriangleUp);
  }
}

void DrawStump(SceneObject& d, const Spot& s) {
  Piece(d, "Stump", 0, 0, s.w * 0.6f, s.h, {0.45f, 0.30f, 0.16f, 1}, SpriteShape::RoundedRectangle, 20);
  Piece(d, "Rings", 0, s.h * 0.35f, s.w * 0.6f, 40, {0.76f, 0.60f, 0.38f, 1}, SpriteShape::Ellipse);
}

void DrawAppleTree(SceneObject& d, const Spot& s) {
  Piece(d, "Trunk", 0, -s.h * 0.32f, 60, s.h * 0.4f, {0.45f, 0.30f, 0.16f, 1});
  Piece(d, "Crown", 0, s.h * 0.12f, s.w, s.h * 0.7f, {0.20f, 0.55f, 0.22f, 1}, SpriteShape::Ellipse);
  // These positions are fixed numbers inside the crown and do not follow the spot's size, so
  // resizing AppleTreeD means moving the apples too.
  const Platform::Vector2 apples[] = {{-90, 60}, {60, 120}, {110, 10}, {-30, -20}, {-120, 150}, {20, 200}};
  for (const auto& a : apples) Piece(d, "Apple", a.x, a.y, 44, 44, {0.86f, 0.15f, 0.12f, 1}, SpriteShape::Ellipse);
}

void DrawMud(SceneObject& d, const Spot& s) {
  Piece(d, "Mud", 0, 0, s.w, s.h, {0.42f, 0.32f, 0.22f, 1}, SpriteShape::Ellipse);
  Piece(d, "Puddle", 40, -10, s.w * 0.4f, s.h * 0.3f, {0.50f, 0.44f, 0.34f, 1}, SpriteShape::Ellipse);
}

void DrawPond(SceneObject& d, const Spot& s) {
  Piece(d, "Bank", 0, 0, s.w, s.h, {0.62f, 0.56f, 0.42f, 1}, SpriteShape::Ellipse);
  // Taking 40 off each dimension leaves a rim of bank 20 wide around the water at its widest
  // points. The bank is created first because the water lies wholly inside it.
  Piece(d, "Water", 0, 0, s.w - 40, s.h - 40, {0.30f, 0.60f, 0.90f, 1}, SpriteShape::Ellipse);
  Piece(d, "Lily", -90, 30, 70, 50, {0.30f, 0.70f, 0.30f, 1}, SpriteShape::Ellipse);
  Piece(d, "Lily", 80, -40, 60, 44, {0.30f, 0.70f, 0.30f, 1}, SpriteShape::Ellipse);
  Piece(d, "Flower", 80, -40, 24, 24, {0.98f, 0.70f, 0.85f, 1}, SpriteShape::Ellipse);
}

void DrawShed(SceneObject& d, const Spot& s) {
  Piece(d, "Walls", 0, -s.h * 0.15f, s.w * 0.8f, s.h * 0.6f, {0.55f, 0.52f, 0.48f, 1});
  auto* roof = Piece(d, "Roof", 0, s.h * 0.3f, s.w, s.h * 0.35f, {0.40f, 0.36f, 0.34f, 1}, SpriteShape::TriangleUp);
  roof->gameObject().transform().SetLocalEulerAngles({0, 0, -6});
  Piece(d, "Board", -20, -s.h * 0.15f, s.w * 0.5f, 24, {0.45f, 0.30f, 0.16f, 1});
}

void DrawWindmill(SceneObject& d, const Spot& s) {
  Piece(d, "Tower", 0, -s.h * 0.2f, s.w * 0.45f, s.h * 0.6f, {0.95f, 0.88f, 0.74f, 1}, SpriteShape::RoundedRectangle, 12);
  Piece(d, "Cap", 0, s.h * 0.13f, s.w * 0.55f, s.h * 0.16f, {0.75f, 0.25f, 0.20f, 1}, SpriteShape::TriangleUp);
  // Both sails hang on a node of their own, so one rotation turns them together about their
  // crossing. The node and the hub share the same height, s.h * 0.15, and must move together.
  auto sails = FT::Ui(&d, "Sails");
  FT::Place(*sails, 0, s.h * 0.15f, s.w, s.w);
  sails->transform().SetLocalEulerAngles({0, 0, 20});
  Piece(*sails, "Sail", 0, 0, 40, s.w, {0.55f, 0.36f, 0.20f, 1});
  Piece(*sails, "Sail", 0, 0, s.w, 40, {0.55f, 0.36f, 0.20f, 1});
  Piece(d, "Hub", 0, s.h * 0.15f, 40, 40, {0.30f, 0.22f, 0.14f, 1}, SpriteShape::Ellipse);
  Piece(d, "Door", 0, -s.h * 0.42f, 50, 80, {0.55f, 0.36f, 0.20f, 1}, SpriteShape::RoundedRectangle, 20);
}

void DrawSunflowers(SceneObject& d, const Spot& s) {
  for (int i = 0; i < 4; ++i) {
    // The 45 at each end is half a flower head, which keeps the outer petals inside the spot. At
    // 360 wide the stems stand at -135, -45, 45 and 135, and the 90 wide heads just touch.
    const float x = -s.w / 2 + 45 + i * (s.w - 90) / 3;
    Piece(d, "Stem", x, -20, 12, s.h - 60, {0.25f, 0.55f, 0.20f, 1});
    Piece(d, "Petals", x, s.h / 2 - 45, 90, 90, {0.98f, 0.80f, 0.10f, 1}, SpriteShape::Ellipse);
    Piece(d, "Seeds", x, s.h / 2 - 45, 40, 40, {0.45f, 0.30f, 0.10f, 1}, SpriteShape::Ellipse);
  }
}

void DrawBeehive(SceneObject& d, const Spot& s) {
  // Rings are 56 high but only 50 apart, so they overlap by 6 and show no gap. Each is 30 narrower
  // than the one below: 150, 120 and 90 for this spot.
  for (int i = 0; i < 3; ++i)
    Piece(d, "Ring", 0, -s.h / 2 + 30 + i * 50, s.w - i * 30, 56, {0.93f, 0.72f, 0.25f, 1}, SpriteShape::RoundedRectangle, 26);
  Piece(d, "Hole", 0, -s.h / 2 + 40, 34, 24, {0.25f, 0.16f, 0.05f, 1}, SpriteShape::Ellipse);
  Piece(d, "Bee", s.w / 2, s.h / 2 - 10, 26, 18, {0.15f, 0.12f, 0.05f, 1}, SpriteShape::Ellipse);
}

void DrawScarecrow(SceneObject& d, const Spot& s) {
  Piece(d, "Pole", 0, -20, 16, s.h - 40, {0.45f, 0.30f, 0.16f, 1});
  Piece(d, "Arms", 0, 30, s.w, 16, {0.45f, 0.30f, 0.16f, 1});
  Piece(d, "Shirt", 0, 0, 90, 110, {0.30f, 0.45f, 0.80f, 1}, SpriteShape::RoundedRectangle, 10);
  Piece(d, "Head", 0, 100, 70, 70, {0.95f, 0.85f, 0.60f, 1}, SpriteShape::Ellipse);
  Piece(d, "Hat", 0, 140, 110, 50, {0.65f, 0.45f, 0.20f, 1}, SpriteShape::TriangleUp);
}

void DrawBench(SceneObject& d, const Spot& s) {
  Piece(d, "Back", 0, 20, s.w, 24, {0.60f, 0.38f, 0.18f, 1}, SpriteShape::RoundedRectangle, 8);
  Piece(d, "Seat", 0, -10, s.w, 24, {0.70f, 0.45f, 0.22f, 1}, SpriteShape::RoundedRectangle, 8);
  Piece(d, "Leg", -s.w / 2 + 24, -40, 16, 40, {0.30f, 0.30f, 0.30f, 1});
  Piece(d, "Leg", s.w / 2 - 24, -40, 16, 40, {0.30f, 0.30f, 0.30f, 1});
}

void DrawLanterns(SceneObject& d, const Spot& s) {
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      // The lamps stand on the two side edges of the spot, spread evenly between 100 from the
      // bottom and 100 from the top. For 420 by 1100 that is x = -210 and 210, with y = -450,
      // -150, 150 and 450.
      const float x = side * s.w / 2, y = -s.h / 2 + 100 + i * (s.h - 200) / 3;
      Piece(d, "Post", x, y, 12, 120, {0.25f, 0.25f, 0.28f, 1});
      Piece(d, "Glow", x, y + 70, 60, 60, {1.0f, 0.92f, 0.45f, 0.55f}, SpriteShape::Ellipse);
      Piece(d, "Lamp", x, y + 70, 30, 36, {1.0f, 0.85f, 0.30f, 1}, SpriteShape::RoundedRectangle, 8);
    }
}

// The seven roses run from the middle of one post to the middle of the other. At 360 wide they go
// from -160 to 160, about 53 apart, and every second one hangs 40 lower.
void DrawArbour(SceneObject& d, const Spot& s) {
  constexpr Color kWood{0.93f, 0.90f, 0.84f, 1};
  Piece(d, "Left", -s.w / 2 + 20, -30, 30, s.h - 60, kWood);
  Piece(d, "Right", s.w / 2 - 20, -30, 30, s.h - 60, kWood);
  Piece(d, "Arch", 0, s.h / 2 - 50, s.w, 90, kWood, SpriteShape::RoundedRectangle, 45);
  for (int i = 0; i < 7; ++i)
    Piece(d, "Rose", -s.w / 2 + 20 + i * (s.w - 40) / 6, s.h / 2 - 20 - (i % 2) * 40, 40, 40,
          i % 2 ? Color{0.92f, 0.35f, 0.50f, 1} : Color{0.98f, 0.62f, 0.72f, 1}, SpriteShape::Ellipse);
}

void DrawPumpkins(SceneObject& d, const Spot& s) {
  const float xs[] = {-s.w / 2 + 70, 0, s.w / 2 - 70};
  for (int i = 0; i < 3; ++i) {
    const float w = i == 1 ? 150 : 110;
    // Each pumpkin is sized from its width w, so big and small ones rest near the same ground
    // line: the centre is 0.4 w above the bottom and half the height is 0.375 w. The top is then
    // at 0.775 w, which is where the stalk is put with 0.78 w.
    Piece(d, "Pumpkin", xs[i], -s.h / 2 + w * 0.4f, w, w * 0.75f, {0.95f, 0.55f, 0.10f, 1}, SpriteShape::Ellipse);
    Piece(d, "Stalk", xs[i], -s.h / 2 + w * 0.78f, 14, 26, {0.30f, 0.45f, 0.15f, 1});
  }
}

// --- the coast's drawings: the same decorations of the same spots, by the sea ---

constexpr Color kSand{0.93f, 0.84f, 0.62f, 1};
// Shared by several coast drawings, from the fence posts to the shell arch, so a change here
// recolours them all.
constexpr Color kDriftwood{0.62f, 0.55f, 0.46f, 1};
constexpr Color kSea{0.20f, 0.55f, 0.80f, 1};

void DrawSeaweed(SceneObject& d, const Spot& s) {
  int n = 0;
  for (float y = -s.h / 2 + 70; y < s.h / 2 - 40; y += 140)
    for (float x = -s.w / 2 + 80 + (n % 2) * 60; x < s.w / 2 - 40; x += 170, ++n) {
      Piece(d, "Weed", x, y, 90, 44, n % 3 ? Color{0.28f, 0.36f, 0.16f, 1} : Color{0.45f, 0.36f, 0.18f, 1}, SpriteShape::Ellipse);
      if (n % 4 == 0) Piece(d, "Bottle", x + 40, y + 24, 20, 44, {0.45f, 0.70f, 0.55f, 0.9f}, SpriteShape::RoundedRectangle, 8);
    }
}

void DrawDunes(SceneObject& d, const Spot& s) {
  // Two raked beds of sand either side of the boardwalk, with marram grass.
  const float bed = (s.w - 240) / 2;
  for (int side = -1; side <= 1; side += 2) {
    // The beds use the same arithmetic as DrawLawn and so leave the same 240 wide gap, here for
    // the boardwalk. Changing one of the two moves that skin's beds away from the layout both
    // grounds share.
    const float x = side * (120 + bed / 2);
    Piece(d, "Dune", x, 0, bed, s.h, {0.97f, 0.90f, 0.70f, 1}, SpriteShape::RoundedRectangle, 60);
    for (int i = 0; i < 4; ++i) Piece(d, "Rake", x, -s.h / 2 + s.h * (i * 2 + 1) / 8, bed - 60, 10, {0.88f, 0.78f, 0.56f, 1});
    for (int i = 0; i < 5; ++i)
      Piece(d, "Marram", x - bed / 2 + 60 + i * (bed - 120) / 4, s.h / 2 - 70 - (i % 2) * 240, 50, 80, {0.55f, 0.68f, 0.30f, 1},
            SpriteShape::TriangleUp);
  }
}

void DrawRopeFence(SceneObject& d, const Spot& s) {
  for (float x = -s.w / 2 + 30; x < s.w / 2; x += 150)
    Piece(d, "Post", x, 0, 36, s.h, kDriftwood, SpriteShape::RoundedRectangle, 10);
  Piece(d, "Rope", 0, s.h * 0.25f, s.w, 10, {0.86f, 0.74f, 0.52f, 1});
  Piece(d, "Rope", 0, -s.h * 0.10f, s.w, 10, {0.86f, 0.74f, 0.52f, 1});
}

void DrawFallenRope(SceneObject& d, const Spot& s) {
  // Posts knocked askew by the tide, the rope down in the sand.
  int i = 0;
  for (float x = -s.w / 2 + 30; x < s.w / 2; x += 150, ++i) {
    if (i % 3 == 2) continue;
    // At 0.7 of the height and moved down by 0.15 of it, a stake still has its foot at the spot's
    // bottom edge before it is tilted: 0.15 + 0.35 = 0.5.
    auto* post = Piece(d, "Stake", x, -s.h * 0.15f, 36, s.h * 0.7f, kDriftwood, SpriteShape::RoundedRectangle, 10);
    post->gameObject().transform().SetLocalEulerAngles({0, 0, i % 2 ? -18.0f : 12.0f});
  }
  Piece(d, "Slack", 0, -s.h * 0.4f, s.w * 0.9f, 8, {0.80f, 0.68f, 0.48f, 1});
}

void DrawDriftwood(SceneObject& d, const Spot& s) {
  auto* log = Piece(d, "Log", 0, 0, s.w, s.h * 0.45f, kDriftwood, SpriteShape::RoundedRectangle, 30);
  log->gameObject().transform().SetLocalEulerAngles({0, 0, -8});
  Piece(d, "Knot", s.w * 0.2f, 4, 30, 22, {0.50f, 0.44f, 0.36f, 1}, SpriteShape::Ellipse);
}

void DrawPalm(SceneObject& d, const Spot& s) {
  // A leaning trunk in rings, a crown of fronds, coconuts under it.
  for (int i = 0; i < 6; ++i)
    Piece(d, "Ring", -30 + i * 8, -s.h / 2 + 40 + i * 48, 54, 52,
          i % 2 ? Color{0.62f, 0.45f, 0.26f, 1} : Color{0.55f, 0.39f, 0.22f, 1}, SpriteShape::RoundedRectangle, 14);
  // This is where a seventh ring would be centred: with a height of 460, -230 + 40 + 288 = 98. The
  // x of 18 used for the fronds follows the lean in the same way, -30 + 6 * 8, so the crown sits
  // on the end of the trunk. More rings or another lean need both values changed.
  const float top = -s.h / 2 + 40 + 6 * 48;
  for (int i = 0; i < 5; ++i) {
    auto* frond = Piece(d, "Frond", 18, top + 10, s.w * 0.62f, 60, {0.18f, 0.58f, 0.26f, 1}, SpriteShape::Ellipse);
    // Five fronds turn about one centre in steps of 30 degrees, from -60 to 60.
    frond->gameObject().transform().SetLocalEulerAngles({0, 0, -60.0f + i * 30.0f});
  }
  for (int i = 0; i < 3; ++i) Piece(d, "Coconut", -4 + i * 26, top - 14, 30, 30, {0.45f, 0.30f, 0.14f, 1}, SpriteShape::Ellipse);
}

void DrawTangle(SceneObject& d, const Spot& s) {
  Piece(d, "Wet", 0, 0, s.w, s.h, {0.58f, 0.54f, 0.46f, 1}, SpriteShape::Ellipse);
  Piece(d, "Net", -30, 10, s.w * 0.55f, s.h * 0.45f, {0.36f, 0.40f, 0.36f, 1}, SpriteShape::Ellipse);
  Piece(d, "Crate", 90, -30, 90, 70, {0.50f, 0.42f, 0.32f, 1});
}

void DrawRockPool(SceneObject& d, const Spot& s) {
  Piece(d, "Rocks", 0, 0, s.w, s.h, {0.52f, 0.52f, 0.50f, 1}, SpriteShape::Ellipse);
  Piece(d, "Water", 0, 0, s.w - 60, s.h - 60, {0.22f, 0.68f, 0.72f, 1}, SpriteShape::Ellipse);
  auto* star = Piece(d, "Starfish", -80, 20, 60, 60, {0.96f, 0.50f, 0.30f, 1}, SpriteShape::Diamond);
  star->gameObject().transform().SetLocalEulerAngles({0, 0, 20});
  Piece(d, "Shell", 90, -30, 44, 34, {0.99f, 0.88f, 0.86f, 1}, SpriteShape::Ellipse);
}

void DrawWreck(SceneObject& d, const Spot& s) {
  auto* hull = Piece(d, "Hull", 0, -s.h * 0.1f, s.w, s.h * 0.45f, {0.46f, 0.34f, 0.22f, 1}, SpriteShape::RoundedRectangle, 60);
  hull->gameObject().transform().SetLocalEulerAngles({0, 0, 12});
  Piece(d, "Hole", -30, -s.h * 0.08f, 70, 40, {0.22f, 0.16f, 0.10f, 1}, SpriteShape::Ellipse);
  auto* oar = Piece(d, "Oar", 40, s.h * 0.25f, 20, s.h * 0.5f, kDriftwood);
  oar->gameObject().transform().SetLocalEulerAngles({0, 0, -35});
}

void DrawLighthouse(SceneObject& d, const Spot& s) {
  // The tower narrows upwards by 0.05 of the spot's width per band, from 0.55 at the foot to 0.40
  // at the fourth. The heights are fixed numbers, so only the widths follow the spot.
  for (int i = 0; i < 4; ++i)
    Piece(d, "Band", 0, -s.h / 2 + 40 + i * 70, s.w * (0.55f - i * 0.05f), 70,
          i % 2 ? Color{0.85f, 0.18f, 0.16f, 1} : kDecorGardenWhite);
  Piece(d, "Gallery", 0, -s.h / 2 + 320, s.w * 0.50f, 24, {0.25f, 0.25f, 0.28f, 1});
  Piece(d, "Beam", 0, -s.h / 2 + 360, s.w, 50, {1.0f, 0.95f, 0.55f, 0.45f}, SpriteShape::Ellipse);
  Piece(d, "Lamp", 0, -s.h / 2 + 360, s.w * 0.26f, 60, {1.0f, 0.88f, 0.30f, 1}, SpriteShape::RoundedRectangle, 10);
  Piece(d, "Cap", 0, -s.h / 2 + 405, s.w * 0.36f, 40, {0.85f, 0.18f, 0.16f, 1}, SpriteShape::TriangleUp);
}

void DrawUmbrellas(SceneObject& d, const Spot& s) {
  const Color canopies[] = {{0.95f, 0.30f, 0.30f, 1}, {0.20f, 0.60f, 0.90f, 1}, {0.98f, 0.80f, 0.20f, 1}};
  for (int i = 0; i < 3; ++i) {
    const float x = -s.w / 2 + 60 + i * (s.w - 120) / 2;
    Piece(d, "Pole", x, -20, 10, s.h - 40, {0.90f, 0.90f, 0.88f, 1});
    Piece(d, "Canopy", x, s.h / 2 - 40, 130, 70, canopies[i], SpriteShape::TriangleUp);
    // The towel takes the next umbrella's colour so that it never matches its own canopy; the
    // modulo wraps the third one round to the first colour.
    Piece(d, "Towel", x + 30, -s.h / 2 + 18, 80, 30, canopies[(i + 1) % 3], SpriteShape::RoundedRectangle, 6);
  }
}

void DrawBuoys(SceneObject& d, const Spot& s) {
  for (int i = 0; i < 3; ++i) {
    const float y = -s.h / 2 + 32 + i * 52;
    Piece(d, "Buoy", (i % 2 ? 14.0f : -14.0f), y, s.w * 0.7f, 48, i % 2 ? kDecorGardenWhite : Color{0.92f, 0.25f, 0.18f, 1},
          SpriteShape::Ellipse);
  }
}

void DrawFlag(SceneObject& d, const Spot& s) {
  Piece(d, "Mast", 0, -10, 14, s.h - 20, {0.90f, 0.90f, 0.88f, 1});
  auto* flag = Piece(d, "Pennant", 40, s.h / 2 - 50, 70, 90, {0.20f, 0.45f, 0.85f, 1}, SpriteShape::TriangleUp);
  flag->gameObject().transform().SetLocalEulerAngles({0, 0, -90});
  Piece(d, "Gull", -50, s.h / 2 - 20, 50, 18, kDecorGardenWhite, SpriteShape::Ellipse);
}

void DrawDeckchair(SceneObject& d, const Spot& s) {
  // Four stripes of a quarter width tile the seat without gaps. At 240 wide they are 60 each,
  // centred at -90, -30, 30 and 90.
  for (int i = 0; i < 4; ++i)
    Piece(d, "Stripe", -s.w / 2 + s.w * (i * 2 + 1) / 8, 10, s.w / 4, 46,
          i % 2 ? kDecorGardenWhite : Color{0.20f, 0.55f, 0.85f, 1});
  Piece(d, "Leg", -s.w / 2 + 20, -36, 12, 40, kDriftwood);
  Piece(d, "Leg", s.w / 2 - 20, -36, 12, 40, kDriftwood);
}

void DrawSandcastle(SceneObject& d, const Spot& s) {
  constexpr Color kCastle{0.88f, 0.74f, 0.46f, 1};
  Piece(d, "Wall", 0, -s.h / 2 + 40, s.w * 0.8f, 70, kCastle);
  for (int i = 0; i < 3; ++i) {
    const float x = -s.w * 0.3f + i * s.w * 0.3f;
    // Towers are placed by their centre, so the middle one, being 30 taller, rises only 15 above
    // its neighbours. Its top is raised by the same 15, from 125 to 140.
    Piece(d, "Tower", x, -s.h / 2 + 70, 60, i == 1 ? 120 : 90, kCastle);
    Piece(d, "Top", x, -s.h / 2 + (i == 1 ? 140 : 125), 70, 30, {0.80f, 0.66f, 0.40f, 1}, SpriteShape::TriangleUp);
  }
  Piece(d, "Flag", 16, s.h / 2 - 6, 30, 20, {0.92f, 0.25f, 0.18f, 1});
}

// Uses the same positions as DrawLanterns, so both skins light the way at the same points.
void DrawCoastLanterns(SceneObject& d, const Spot& s) {
  // Rope-hung lights along the boardwalk.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      const float x = side * s.w / 2, y = -s.h / 2 + 100 + i * (s.h - 200) / 3;
      Piece(d, "Piling", x, y, 16, 120, kDriftwood);
      Piece(d, "Glow", x, y + 70, 60, 60, {0.75f, 0.92f, 1.0f, 0.50f}, SpriteShape::Ellipse);
      Piece(d, "Bulb", x, y + 70, 30, 30, {0.90f, 0.97f, 1.0f, 1}, SpriteShape::Ellipse);
    }
}

// Shares the posts and the garland spacing of DrawArbour, with shells in place of roses.
void DrawShellArch(SceneObject& d, const Spot& s) {
  Piece(d, "Left", -s.w / 2 + 20, -30, 30, s.h - 60, kDriftwood);
  Piece(d, "Right", s.w / 2 - 20, -30, 30, s.h - 60, kDriftwood);
  Piece(d, "Arch", 0, s.h / 2 - 50, s.w, 80, kDriftwood, SpriteShape::RoundedRectangle, 40);
  for (int i = 0; i < 7; ++i)
    Piece(d, "Shell", -s.w / 2 + 20 + i * (s.w - 40) / 6, s.h / 2 - 20 - (i % 2) * 40, 40, 34,
          i % 2 ? Color{0.99f, 0.86f, 0.82f, 1} : Color{0.98f, 0.95f, 0.88f, 1}, SpriteShape::Ellipse);
}

using Drawing = void (*)(SceneObject&, const Spot&);
// One row per decoration, with one column of drawing functions per skin. SkinLook::drawing points
// at a column, so a new skin needs a column here, a function for each row and an entry in kSkins.
struct SkinDrawing {
  const char* name;
  Drawing garden;
  Drawing coast;
};

// These two fix the broken flag so that DrawFence fits the plain function type the table stores.
void DrawBrokenFence(SceneObject& d, const Spot& s) { DrawFence(d, s, true); }
void DrawWhiteFence(SceneObject& d, const Spot& s) { DrawFence(d, s, false); }

// Each decoration's drawing in each skin.
constexpr SkinDrawing kDrawings[] = {
    {"WeedsD", DrawWeeds, DrawSeaweed},
    {"LawnD", DrawLawn, DrawDunes},
    {"BrokenFenceD", DrawBrokenFence, DrawFallenRope},
    {"FenceD", DrawWhiteFence, DrawRopeFence},
    {"StumpD", DrawStump, DrawDriftwood},
    {"AppleTreeD", DrawAppleTree, DrawPalm},
    {"MudD", DrawMud, DrawTangle},
    {"PondD", DrawPond, DrawRockPool},
    {"OldShedD", DrawShed, DrawWreck},
    {"WindmillD", DrawWindmill, DrawLighthouse},
    {"SunflowersD", DrawSunflowers, DrawUmbrellas},
    {"BeehiveD", DrawBeehive, DrawBuoys},
    {"ScarecrowD", DrawScarecrow, DrawFlag},
    {"BenchD", DrawBench, DrawDeckchair},
    {"LanternsD", DrawLanterns, DrawCoastLanterns},
    {"ArbourD", DrawArbour, DrawShellArch},
    {"PumpkinsD", DrawPumpkins, DrawSandcastle},
};

// The path runs up the middle at x = 0 to the yard, with the house above it, and the coast ground
// keeps that same plan. The positions in kSpots count on it, so a moved path or yard in one skin
// would collide with decorations placed for both.
void BuildGardenGround(SceneObject& ground) {
  FT::Shape(ground, {0.36f, 0.62f, 0.28f, 1});
  using DecorGardenLooks::kHeight;
  using DecorGardenLooks::kWidth;
  // The hedge is 120 high and its centre lies 60 below the top edge, so it ends flush with the
  // garden.
  Piece(ground, "Hedge", 0, kHeight / 2 - 60, kWidth, 120, {0.18f, 0.42f, 0.18f, 1});
  Piece(ground, "Path", 0, -320, 200, 1700, {0.86f, 0.76f, 0.54f, 1}, SpriteShape::RoundedRectangle, 60);
  Piece(ground, "Yard", 0, 700, 900, 360, {0.86f, 0.76f, 0.54f, 1}, SpriteShape::RoundedRectangle, 80);
  // The cottage at the top of the path.
  Piece(ground, "Walls", 0, 820, 520, 330, {0.96f, 0.86f, 0.66f, 1});
  Piece(ground, "Roof", 0, 1060, 640, 220, {0.72f, 0.28f, 0.20f, 1}, SpriteShape::TriangleUp);
  Piece(ground, "Door", 0, 730, 110, 170, {0.55f, 0.33f, 0.18f, 1}, SpriteShape::RoundedRectangle, 30);
  Piece(ground, "Window", -160, 850, 100, 90, {0.60f, 0.82f, 0.95f, 1});
  Piece(ground, "Window", 160, 850, 100, 90, {0.60f, 0.82f, 0.95f, 1});
  for (int i = 0; i < 6; ++i)
    Piece(ground, "Stone", (i % 2 ? 40.0f : -40.0f), -1050 + i * 260, 70, 44, {0.75f, 0.70f, 0.62f, 1}, SpriteShape::Ellipse);
}

void BuildCoastGround(SceneObject& ground) {
  // The beach: the sea along the top with its surf, a boardwalk up the sand to the beach house.
  FT::Shape(ground, kSand);
  using DecorGardenLooks::kHeight;
  using DecorGardenLooks::kWidth;
  // Half of the 300 height below the top puts the sea flush with the garden's edge and its
  // shoreline at kHeight / 2 - 300. The surf is centred on that line, and its 220 wide ellipses
  // stand 200 apart so that they overlap by 20.
  Piece(ground, "Sea", 0, kHeight / 2 - 150, kWidth, 300, kSea);
  for (int i = 0; i < 8; ++i)
    Piece(ground, "Surf", -kWidth / 2 + 100 + i * 200, kHeight / 2 - 300, 220, 50, {0.92f, 0.97f, 1.0f, 1}, SpriteShape::Ellipse);
  Piece(ground, "Wet", 0, kHeight / 2 - 350, kWidth, 60, {0.84f, 0.74f, 0.52f, 1});
  for (int i = 0; i < 14; ++i)
    Piece(ground, "Plank", 0, -1100 + i * 125, 200, 100, i % 2 ? Color{0.70f, 0.52f, 0.34f, 1} : Color{0.76f, 0.58f, 0.38f, 1},
          SpriteShape::RoundedRectangle, 10);
  Piece(ground, "Deck", 0, 700, 900, 360, {0.74f, 0.56f, 0.36f, 1}, SpriteShape::RoundedRectangle, 30);
  // The beach house on stilts.
  Piece(ground, "Stilt", -200, 700, 30, 200, {0.50f, 0.38f, 0.26f, 1});
  Piece(ground, "Stilt", 200, 700, 30, 200, {0.50f, 0.38f, 0.26f, 1});
  Piece(ground, "Walls", 0, 840, 520, 300, {0.55f, 0.80f, 0.88f, 1});
  for (int i = 0; i < 5; ++i) Piece(ground, "Board", 0, 720 + i * 60, 520, 6, {0.45f, 0.68f, 0.78f, 1});
  Piece(ground, "Roof", 0, 1060, 640, 200, {0.96f, 0.96f, 0.94f, 1}, SpriteShape::TriangleUp);
  Piece(ground, "Door", 0, 750, 110, 150, {0.96f, 0.96f, 0.94f, 1}, SpriteShape::RoundedRectangle, 20);
  Piece(ground, "Porthole", -160, 860, 90, 90, {0.96f, 0.96f, 0.94f, 1}, SpriteShape::Ellipse);
  Piece(ground, "Porthole", 160, 860, 90, 90, {0.96f, 0.96f, 0.94f, 1}, SpriteShape::Ellipse);
  for (int i = 0; i < 5; ++i)
    Piece(ground, "Pebble", (i % 2 ? 520.0f : -540.0f), -1000 + i * 380, 60, 40, {0.80f, 0.76f, 0.70f, 1}, SpriteShape::Ellipse);
}

// Ties a skin's name to its ground builder and to the column of SkinDrawing its decorations come
// from. The member pointer spares BuildDecoration a branch per skin.
struct SkinLook {
  const char* skin;
  void (*ground)(SceneObject&);
  Drawing SkinDrawing::*drawing;
};

// The skins this game draws.
constexpr SkinLook kSkins[] = {
    {"garden", BuildGardenGround, &SkinDrawing::garden},
    {"coast", BuildCoastGround, &SkinDrawing::coast},
};

// The match is exact, including case, and null means the skin is not drawn here. Callers differ in
// how they take it: BuildGround falls back to the garden, while BuildDecoration builds nothing.
const SkinLook* FindSkin(const std::string& skin) {
  for (const SkinLook& l : kSkins)
    if (skin == l.skin) return &l;
  return nullptr;
}

}  // namespace

namespace DecorGardenLooks {

bool HasSkin(const std::string& skin) { return FindSkin(skin) != nullptr; }

// An unknown skin gets the garden's ground, so a direct caller always has something drawn.
// UpgradesView::Build turns unknown skins away before it comes here.
void BuildGround(SceneObject& garden, const std::string& skin) {
  auto ground = FT::Ui(&garden, "Ground");
  FT::Stretch(*ground);
  // The garden picture takes the drags and the wheel: a raycast target of its own.
  const SkinLook* look = FindSkin(skin);
  (look ? look->ground : BuildGardenGround)(*ground);
}

std::optional<Platform::Vector2> SpotOf(const std::string& decoration) {
  const Spot* s = FindSpot(decoration);
  if (!s) return std::nullopt;
  return Platform::Vector2{s->x, s->y};
}

// Builds one decoration hidden at its spot, or returns null for an unknown name or skin before any
// object is created. The caller makes it visible through Decorate or DecorateSilent.
std::shared_ptr<SceneObject> BuildDecoration(const std::string& name, SceneObject& parent, const std::string& skin) {
  const Spot* s = FindSpot(name);
  const SkinLook* look = FindSkin(skin);
  if (!s || !look) return nullptr;
  auto d = FT::Ui(&parent, name);
  FT::Place(*d, s->x, s->y, s->w, s->h);
  for (const SkinDrawing& drawing : kDrawings)
    if (name == drawing.name) (drawing.*(look->drawing))(*d, *s);
  d->AddComponent<Decoration>();
  // Starting hidden keeps the full-size drawing from showing before Decoration::Decorate begins
  // its pop at a small scale.
  d->SetActive(false);
  return d;
}

}  // namespace DecorGardenLooks

// --- Decoration ---

Platform::Routine Decoration::Grow(float from, float to, float seconds, bool hideAtEnd, std::function<void()> callback) {
  float t = 0;
  for (;;) {
    // k is the share of the time that has passed, capped at 1 so that a long frame cannot carry
    // the scale beyond its end.
    const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
    // A little overshoot on the way in reads as a pop.
    const float ease = to > from ? 1 + 0.15f * (1 - k) * k * 4 - (1 - k) * (1 - k) : k;
    // Growing from 0.2 to 1, k = 0.5 gives an ease of 1 + 0.15 - 0.25 = 0.9 and a scale of 0.92.
    // At k = 0.8 the ease is 1.056 and the scale about 1.045, which is the overshoot, and k = 1
    // lands on 1. Shrinking is linear: from 1 to 0, k = 0.25 gives 0.75.
    const float s = to > from ? from + (to - from) * std::clamp(ease, 0.0f, 1.2f) : from + (to - from) * ease;
    gameObject().transform().SetLocalScale({s, s, 1});
    if (k >= 1) break;
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
  }
  // After shrinking, the scale goes back to 1 so that the hidden object is not left at zero size.
  // No frame is awaited between this and the hiding below, so the full size is not seen in
  // between.
  gameObject().transform().SetLocalScale({to > from ? to : 1, to > from ? to : 1, 1});
  if (hideAtEnd) gameObject().SetActive(false);
  if (callback) callback();
}

// Shows the decoration with a pop and calls back when the pop has ended. placed_ is set at once,
// so StandingDecorations counts it while it is still growing.
void Decoration::Decorate(std::function<void()> callback) {
  lastAnimation_ = PLACE_DECORATION_ANIMATION;
  placed_ = true;
  // A place or remove animation may still be running; stopping it first keeps two routines from
  // writing the same scale.
  routine_.Stop();
  gameObject().SetActive(true);
  routine_ = StartRoutine(Grow(0.2f, 1.0f, kPlaceSeconds, false, std::move(callback)), "Decoration.Place");
}

void Decoration::DecorateSilent() {
  lastAnimation_ = PLACE_DECORATION_ANIMATION_SILENT;
  placed_ = true;
  routine_.Stop();
  gameObject().SetActive(true);
  // An interrupted Grow can leave the scale anywhere between its ends, so the full size is set
  // outright.
  gameObject().transform().SetLocalScale({1, 1, 1});
}

// Marks the decoration as gone at once, although it stays visible until the shrink ends and Grow
// hides it.
void Decoration::Remove() {
  lastAnimation_ = REMOVE_DECORATION_ANIMATION;
  placed_ = false;
  routine_.Stop();
  // One that is already hidden has nothing to shrink; the state above is still recorded.
  if (!gameObject().activeSelf()) return;
  routine_ = StartRoutine(Grow(1.0f, 0.0f, kRemoveSeconds, true, nullptr), "Decoration.Remove");
}

void Decoration::RemoveSilent() {
  lastAnimation_ = REMOVE_DECORATION_ANIMATION_SILENT;
  placed_ = false;
  routine_.Stop();
  gameObject().SetActive(false);
}

// --- Upgrade ---

std::shared_ptr<SceneObject> Upgrade::Build(SceneObject& parent, const std::string& upgradeName, int32_t index) {
  auto root = FT::Ui(&parent, upgradeName);
  FT::Place(*root, 0, 0, 150, 150);
  auto* upgrade = root->AddComponent<Upgrade>();
  // The marker: a round button with a hammer's head and the price.
  auto marker = FT::Ui(root.get(), "Marker");
  FT::Place(*marker, 0, 0, 150, 150);
  // The index in the button's name tells the markers apart, for example YES0 and YES1; the buy
  // button follows the same pattern with APPLY.
  DialogButton* open = FT::MakeButton(*marker, "YES" + std::to_string(index), 0, 0, 130, 130, {0.98f, 0.97f, 0.90f, 1}, 1);
  if (auto* image = open->gameObject().GetComponent<Platform::Image>()) {
    image->SetShape(SpriteShape::Ellipse);
    image->SetOutline(8, {0.85f, 0.55f, 0.10f, 1});
  }
  // The button's own label is hidden because the hammer and the price take its place.
  if (SceneObject* label = open->gameObject().Find("Label")) label->SetActive(false);
  Piece(open->gameObject(), "Handle", 0, 8, 16, 60, {0.55f, 0.36f, 0.20f, 1});
  Piece(open->gameObject(), "Head", 0, 40, 60, 26, {0.45f, 0.47f, 0.52f, 1}, SpriteShape::RoundedRectangle, 6);
  auto price = FT::Ui(&open->gameObject(), "Price");
  FT::Place(*price, 0, -34, 110, 40);
  auto* priceLabel = FT::Label(*price, "", 34, kDecorGardenInk, true);
  priceLabel->SetRaycastTarget(false);
  upgrade->_priceText = SceneObject::HandleOf(priceLabel);
  upgrade->_showTooltipsButton = SceneObject::HandleOf(open);
  upgrade->_marker = marker->handle();
  // The tooltip above the marker.
  auto tip = FT::Ui(root.get(), "Tooltip");
  FT::Place(*tip, 0, 215, 440, 230);
  FT::Shape(*tip, {1.0f, 0.97f, 0.88f, 1}, 30)->SetOutline(5, {0.54f, 0.35f, 0.17f, 1});
  auto task = FT::Ui(tip.get(), "Task");
  FT::Place(*task, 0, 62, 400, 80);
  upgrade->_taskNameText = SceneObject::HandleOf(FT::Label(*task, "", 34, kDecorGardenInk, true));
  DialogButton* buy = FT::MakeButton(*tip, "APPLY" + std::to_string(index), 0, -50, 300, 90, {0.36f, 0.69f, 0.26f, 1}, 38);
  upgrade->_upgradeButton = SceneObject::HandleOf(buy);
  upgrade->_buyButton = buy->gameObject().handle();
  if (SceneObject* label = buy->gameObject().Find("Label"))
    upgrade->_priceTag = SceneObject::HandleOf(label->GetComponent<Platform::TextLabel>());
  // Takes the same place as the buy button. ShowTooltip switches exactly one of the two on, so
  // they must not both be left active.
  auto notEnough = FT::Ui(tip.get(), "NotEnough");
  FT::Place(*notEnough, 0, -50, 400, 90);
  upgrade->_notEnoughText = SceneObject::HandleOf(FT::Label(*notEnough, "", 32, {0.70f, 0.20f, 0.12f, 1}, true));
  upgrade->_notEnough = notEnough->handle();
  upgrade->_tooltip = tip->handle();
  tip->SetActive(false);
  return root;
}

// Fills the texts and copies the decoration names, so links is needed only during the call. The
// manager is kept as a plain pointer and has to outlive this upgrade, while the view is kept as a
// handle.
void Upgrade::Init(UpgradeManager* manager, UpgradesView* view, int32_t index, const UpgradeLinks1* links,
                   const std::string& skin) {
  manager_ = manager;
  view_ = SceneObject::HandleOf(view);
  index_ = index;
  // Without a manager the price is 0, which the next lines show as free. With a price of 50 the
  // marker reads 50 and, in the wording given here, the button reads Buy for 50.
  price_ = manager ? manager->GetPriceForUpgrade(index) : 0;
  const std::string price = price_ == 0 ? LocalizeFormat(FREE_UPGRADE_LOCAL_KEY, "Free") : std::to_string(price_);
  SetText(_priceText, price);
  SetText(_priceTag, price_ == 0 ? price : LocalizeFormat("decor_buy", "Buy for {0}", {price}));
  // Indexes start at 0 but the task texts are numbered from 1: index 0 in the garden skin looks up
  // the task key followed by 1_garden.
  const std::string n = std::to_string(index + 1);
  SetText(_taskNameText, LocalizeFormat(DECOR_TASK_LOCAL_KEY + n + "_" + skin, "Task " + n));
  // Clearing first lets Init run again without listing a decoration twice. With null links both
  // lists stay empty, and Decorate then only calls back and removes the marker.
  newDecoration_.clear();
  oldDecoration_.clear();
  if (links) {
    for (const auto& d : links->newDecoration) newDecoration_.push_back(d.field);
    for (const auto& d : links->oldDecoration) oldDecoration_.push_back(d.field);
  }
}

// Grows the marker evenly from nothing and opens it to taps only once it has reached full size.
// The handle is read again each frame because the marker may have gone while the routine waited.
Platform::Routine Upgrade::Appear() {
  float t = 0;
  while (t < kAppearSeconds) {
    const float k = t / kAppearSeconds;
    if (SceneObject* m = _marker.get()) m->transform().SetLocalScale({k, k, 1});
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
  }
  if (SceneObject* m = _marker.get()) m->transform().SetLocalScale({1, 1, 1});
  touchDisable_ = false;
}

void Upgrade::ShowAppearAnimation() {
  touchDisable_ = true;
  routine_.Stop();
  routine_ = StartRoutine(Appear(), "Upgrade.Appear");
}

// Works as a toggle and returns true only when the tooltip has just opened. It returns false while
// the marker is still appearing, after the purchase, and when the call closed an open tooltip.
bool Upgrade::ShowTooltip() {
  if (touchDisable_ || isRemoved_) return false;
  if (isShown_) {
    CloseTooltip();
    return false;
  }
  // The view answers this event by closing every open tooltip. It has to be raised while isShown_
  // is still false, so that CloseTooltip passes over this one; raised later, it would clear the
  // flag of the tooltip being opened.
  OnOpenTooltip.Invoke();
  isShown_ = true;
  const bool enough = manager_ && manager_->IsEnoughForUpgrade(index_);
  SetText(_notEnoughText, LocalizeFormat(NOT_ENOUGH_LOCAL_KEY, "You have {0} of {1}",
                                         {std::to_string(manager_ ? manager_->Balance() : 0), std::to_string(price_)}));
  // The buy button is there only when the balance covers the price.
  if (SceneObject* b = _buyButton.get()) b->SetActive(enough);
  if (SceneObject* n = _notEnough.get()) n->SetActive(!enough);
  if (SceneObject* t = _tooltip.get()) t->SetActive(true);
  return true;
}

void Upgrade::CloseTooltip() {
  if (!isShown_ || isRemoved_) return;
  isShown_ = false;
  if (SceneObject* t = _tooltip.get()) t->SetActive(false);
}

// Takes the stored callback out as it passes it on, so it runs once however many decorations are
// placed. With two new ones the first carries it and the second gets null, so the purchase is
// reported when the first pop ends.
void Upgrade::OnDecorationInited(Decoration* decoration) {
  if (!decoration) return;
  decoration->Decorate(std::exchange(decorationCallback_, nullptr));
}

// Shrinks the marker and hides the whole upgrade without destroying it. Its entry in the view's
// map therefore stays, and ShowCurrentPhazeUpgrades does not build it again.
Platform::Routine Upgrade::Leave() {
  float t = 0;
  while (t < kAppearSeconds) {
    const float k = 1 - t / kAppearSeconds;
    if (SceneObject* m = _marker.get()) m->transform().SetLocalScale({k, k, 1});
    co_await Platform::NextFrame{};
    t += Platform::Engine::Current().time().deltaTime;
  }
  gameObject().SetActive(false);
}

// Places the new decorations, removes the old ones and retires the marker. A name that cannot be
// built is logged and skipped, and the others go ahead. If none could be placed, the callback runs
// right here, before the old decorations are removed; otherwise it waits for the first pop to end.
void Upgrade::Decorate(std::function<void()> callback) {
  decorationCallback_ = std::move(callback);
  UpgradesView* view = view_.get();
  bool placedAny = false;
  for (const std::string& name : newDecoration_) {
    Decoration* d = view ? view->DecorationNamed(name) : nullptr;
    if (!d && view) d = view->InitDecoration(name, nullptr);
    if (!d) {
      Platform::Log::Error(kDecorGardenArea, "the garden has no decoration " + name + " for upgrade " + std::to_string(index_));
      continue;
    }
    placedAny = true;
    OnDecorationInited(d);
  }
  // Nothing could be placed: the purchase still ends, so that the screen never stays locked.
  if (!placedAny || newDecoration_.empty())
    if (auto done = std::exchange(decorationCallback_, nullptr)) done();
  // Old decorations are only looked up, not created: one that was never built has nothing to
  // remove.
  for (const std::string& name : oldDecoration_)
    if (Decoration* d = view ? view->DecorationNamed(name) : nullptr) d->Remove();
  // Stopping the routine below may cut Appear short before it clears this flag, so it is cleared
  // here.
  touchDisable_ = false;
  isRemoved_ = true;
  isShown_ = false;
  // Hidden directly, since CloseTooltip does nothing once isRemoved_ is set.
  if (SceneObject* t = _tooltip.get()) t->SetActive(false);
  routine_.Stop();
  routine_ = StartRoutine(Leave(), "Upgrade.Remove");
}

// An upgrade whose first decoration is WindmillD stands at (500, 800), so this gives (500, 910,
// 0). Without a rectangle the position counts as the garden's centre.
Platform::Vector3 Upgrade::GetZoomPosition() const {
  const auto* rect = gameObject().GetComponent<Platform::RectTransform>();
  const Platform::Vector2 p = rect ? rect->anchoredPosition() : Platform::Vector2{};
  // The tooltip sits above the marker: that middle comes to the screen's centre.
  return {p.x, p.y + 110, 0};
}

// Undoes the garden's zoom: at a garden scale of 0.5 the upgrade is scaled by 2, at 2 by 0.5. Zero
// and negative scales are ignored, which also avoids the division by zero. It scales the root
// while Appear and Leave scale the marker inside it, so the two do not overwrite each other.
void Upgrade::KeepScreenSize(float gardenScale) {
  if (gardenScale <= 0) return;
  const float k = 1 / gardenScale;
  gameObject().transform().SetLocalScale({k, k, 1});
}

std::vector<DialogButton*> Upgrade::Buttons() const {
  std::vector<DialogButton*> out;
  if (DialogButton* b = _showTooltipsButton.get()) out.push_back(b);
  if (DialogButton* b = _upgradeButton.get()) out.push_back(b);
  return out;
}

// --- UpgradesView ---

UpgradesView* UpgradesView::Build(SceneObject& parent, const std::string& skin) {
  if (!DecorGardenLooks::HasSkin(skin)) return nullptr;
  auto garden = FT::Ui(&parent, "Garden");
  FT::Place(*garden, 0, 0, DecorGardenLooks::kWidth, DecorGardenLooks::kHeight);
  DecorGardenLooks::BuildGround(*garden, skin);
  auto decorations = FT::Ui(garden.get(), "Decorations");
  FT::Stretch(*decorations);
  auto upgrades = FT::Ui(garden.get(), "Upgrades");
  FT::Stretch(*upgrades);
  auto* view = garden->AddComponent<UpgradesView>();
  view->DecorationsHolder = decorations->handle();
  view->_upgradesHolder = upgrades->handle();
  view->skin_ = skin;
  return view;
}

void UpgradesView::Init(UpgradeManager* manager, std::shared_ptr<const DecorationLinksConfig> links, std::string skin) {
  manager_ = manager;
  links_ = std::move(links);
  // The skin the texts name; the drawings keep the one the garden was built with.
  textSkin_ = std::move(skin);
}

// Null means either that the decoration was never built or that its object has since gone.
// InitDecoration treats both alike and builds a new one in its place.
Decoration* UpgradesView::DecorationNamed(const std::string& name) const {
  auto it = decorationsMap_.find(name);
  return it == decorationsMap_.end() ? nullptr : it->second.get();
}

// Finds or builds a decoration, so each name has one living object at most. The result may still
// be hidden, since this does not place it. When the holder is gone or the name is unknown it
// returns null and the callback is not called.
Decoration* UpgradesView::InitDecoration(const std::string& name, const std::function<void(Decoration*)>& callback) {
  if (Decoration* existing = DecorationNamed(name)) {
    if (callback) callback(existing);
    return existing;
  }
  SceneObject* holder = DecorationsHolder.get();
  if (!holder) return nullptr;
  auto object = DecorGardenLooks::BuildDecoration(name, *holder, skin_);
  if (!object) return nullptr;
  auto* d = object->GetComponent<Decoration>();
  decorationsMap_[name] = SceneObject::HandleOf(d);
  if (callback) callback(d);
  return d;
}

// Brings the garden to its saved state without animation. It only adds: decorations that already
// stand but are not in the list are left as they are.
void UpgradesView::SetDecorated(const std::vector<int32_t>& bought) {
  if (!links_) return;
  for (const std::string& name : links_->DecorationsAfter(bought))
    if (Decoration* d = InitDecoration(name, nullptr)) d->DecorateSilent();
}

// Adds markers for the upgrades now on offer and can be called again after each purchase.
void UpgradesView::ShowCurrentPhazeUpgrades() {
  SceneObject* holder = _upgradesHolder.get();
  if (!manager_ || !links_ || !holder) return;
  for (int32_t index : manager_->GetCurrentPhazeNotBoughtUpgrades()) {
    // An upgrade that already has a marker keeps it, so repeated calls neither duplicate it nor
    // replay its appearance.
    if (UpgradeAt(index)) continue;
    const std::string name = links_->UpgradeName(index);
    if (name.empty()) continue;
    const UpgradeLinks1* links = links_->LinksOf(index);
    auto object = Upgrade::Build(*holder, name, index);
    // The marker stands at the first decoration its upgrade places, a little above its middle.
    Platform::Vector2 at{0, 0};
    if (links && !links->newDecoration.empty())
      if (auto spot = DecorGardenLooks::SpotOf(links->newDecoration.front().field)) at = *spot;
    // For WindmillD at (500, 760) the marker goes to (500, 800). With no links, or a decoration
    // without a spot, it stands at (0, 40).
    if (auto* rect = object->GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition({at.x, at.y + 40});
    auto* upgrade = object->GetComponent<Upgrade>();
    upgrade->Init(manager_, this, index, links, textSkin_);
    upgradesMap_[index] = SceneObject::HandleOf(upgrade);
    upgrade->ShowAppearAnimation();
    // Subscribing here is what keeps a single tooltip open at a time; Destroy undoes it. It is
    // done, like Init, before OnUpgradeCreated, so listeners receive an upgrade that is ready for
    // use.
    upgrade->OnOpenTooltip.Add(this, &UpgradesView::CloseTooltips);
    OnUpgradeCreated.Invoke(upgrade);
  }
}

Upgrade* UpgradesView::UpgradeAt(int32_t index) const {
  auto it = upgradesMap_.find(index);
  return it == upgradesMap_.end() ? nullptr : it->second.get();
}

// Handles whose object has gone are skipped, so callers need no null checks. Bought upgrades are
// still included, as their objects are only hidden.
std::vector<Upgrade*> UpgradesView::Upgrades() const {
  std::vector<Upgrade*> out;
  for (const auto& [i, h] : upgradesMap_)
    if (Upgrade* u = h.get()) out.push_back(u);
  return out;
}

std::vector<std::string> UpgradesView::StandingDecorations() const {
  std::vector<std::string> out;
  for (const auto& [name, h] : decorationsMap_)
    if (Decoration* d = h.get(); d && d->placed()) out.push_back(name);
  return out;
}

// The callback is passed on or called in either case: with no upgrade at this index it runs at
// once, so a caller waiting for the end of the purchase is not left hanging.
void UpgradesView::Decorate(int32_t index, std::function<void()> callback) {
  if (Upgrade* u = UpgradeAt(index)) {
    u->Decorate(std::move(callback));
    return;
  }
  if (callback) callback();
}

bool UpgradesView::ShowTooltip(int32_t index) {
  Upgrade* u = UpgradeAt(index);
  return u && u->ShowTooltip();
}

void UpgradesView::CloseTooltips() {
  for (Upgrade* u : Upgrades()) u->CloseTooltip();
}

// Clears the garden, waits half a second and then pops the queue in, one start every 0.3 seconds;
// ten names take about 3.5 seconds to go through. It does not look at what has been bought, so the
// queue's decorations are what stands at the end.
Platform::Routine UpgradesView::ShowOff() {
  // This loop ends before the first wait, so the map is not being walked when InitDecoration adds
  // entries to it further down.
  for (const auto& [name, h] : decorationsMap_)
    if (Decoration* d = h.get()) d->Remove();
  co_await Platform::Seconds{0.5f};
  if (!links_) co_return;
  for (const auto& name : links_->AnimationsQueue) {
    if (Decoration* d = InitDecoration(name.field, nullptr)) d->Decorate(nullptr);
    co_await Platform::Seconds{0.3f};
  }
}

void UpgradesView::ShowAnimationsQueue() {
  // A second call restarts the show from the beginning instead of running two at once.
  showOff_.Stop();
  showOff_ = StartRoutine(ShowOff(), "UpgradesView.ShowOff");
}

// Reaches only the markers that exist at the moment of the call, so it is needed again after new
// ones are created as well as after each zoom.
void UpgradesView::KeepMarkersScreenSize(float gardenScale) {
  for (Upgrade* u : Upgrades()) u->KeepScreenSize(gardenScale);
}

// Takes this view out of the upgrades' tooltip events and stops the show, so that neither calls
// back into the view afterwards.
void UpgradesView::Destroy() {
  for (Upgrade* u : Upgrades()) u->OnOpenTooltip.Remove(this, &UpgradesView::CloseTooltips);
  showOff_.Stop();
}

}  // namespace Tillbrook::Game
