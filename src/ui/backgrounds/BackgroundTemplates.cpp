#include "ui/backgrounds/BackgroundTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderTextures.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {
namespace {

struct Rgb {
  float r, g, b;
};

struct Palette {
  Rgb skyTop, skyLow, farHills, nearHills, meadow, sun;
};

// Day, evening, autumn, dusk.
const Palette kPalettes[] = {
    {{0.42f, 0.68f, 0.92f},
     {0.80f, 0.91f, 0.98f},
     {0.50f, 0.70f, 0.45f},
     {0.36f, 0.58f, 0.30f},
     {0.45f, 0.68f, 0.33f},
     {1.0f, 0.93f, 0.55f}},
    {{0.93f, 0.58f, 0.40f},
     {0.99f, 0.86f, 0.66f},
     {0.55f, 0.55f, 0.42f},
     {0.40f, 0.47f, 0.30f},
     {0.50f, 0.58f, 0.32f},
     {1.0f, 0.80f, 0.45f}},
    {{0.55f, 0.72f, 0.85f},
     {0.90f, 0.90f, 0.82f},
     {0.78f, 0.55f, 0.30f},
     {0.64f, 0.40f, 0.22f},
     {0.72f, 0.58f, 0.30f},
     {1.0f, 0.95f, 0.70f}},
    {{0.20f, 0.22f, 0.45f},
     {0.58f, 0.48f, 0.68f},
     {0.30f, 0.38f, 0.42f},
     {0.22f, 0.32f, 0.30f},
     {0.27f, 0.40f, 0.30f},
     {0.95f, 0.92f, 0.80f}},
};
constexpr int kPaletteCount = static_cast<int>(sizeof(kPalettes) / sizeof(kPalettes[0]));

uint32_t Pack(Rgb c) {
  const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return 0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Gives the image a run-time texture, which the instance owns.
void Show(Platform::Image& image, const std::string& key, Background& owner) {
  if (key.empty()) return;
  image.SetTexture(key);
  owner.ownedTextures.push_back(key);
}

// Gives the image a run-time texture of the pixels.
void Paint(Platform::Image& image, const std::vector<uint32_t>& pixels, Background& owner) {
  Show(image, Platform::RenderTextures::AddPixels(BackgroundTemplates::kWidth, BackgroundTemplates::kHeight, pixels), owner);
}

// The picture's object: a stretched image, shown with the painter's picture when there is one (it
// paints when the picture is first drawn).
Platform::Image* Picture(Platform::SceneObject& parent, const char* name, const std::function<std::vector<uint32_t>()>* paint,
                         Background& owner) {
  auto object = Platform::SceneObject::Create(name, &parent);
  object->AddComponent<Platform::RectTransform>()->StretchToParent();
  auto* image = object->AddComponent<Platform::Image>();
  image->SetRaycastTarget(false);
  if (paint)
    Show(*image, Platform::RenderTextures::AddPainter(BackgroundTemplates::kWidth, BackgroundTemplates::kHeight, *paint), owner);
  return image;
}

// "Blur": the softened copy shows and fades in over the picture.
std::shared_ptr<Platform::ClipAsset> BlurClip() {
  static const std::shared_ptr<Platform::ClipAsset> clip = [] {
    std::string error;
    auto c = Platform::ClipAsset::Create(Background::kBlurClip, 0.4f, Platform::ClipWrap::Once, &error);
    if (!c) return c;
    c->AddCurve("Blur", "SceneObject", "active", Platform::AnimationCurve::Step({{0, 1}}), &error);
    if (!c->AddCurve("Blur", "Image", "color.a", Platform::AnimationCurve::Linear(0, 0, 0.4f, 1), &error))
      Platform::Log::Error("BackgroundTemplates", "the blur clip cannot fade: " + error);
    return c;
  }();
  return clip;
}

// The picture painted when first drawn; its softened copy, hidden until the blur shows it, is
// painted (again from the painter) by the first blur.
Background* Build(Platform::SceneObject& parent, int id, const std::string& name,
                  const std::function<std::vector<uint32_t>()>& paint) {
  auto root = Platform::SceneObject::Create(name, &parent);
  root->AddComponent<Platform::RectTransform>()->StretchToParent();
  auto* background = root->AddComponent<Background>();
  background->id = id;
  background->normalBackground_ = Platform::SceneObject::HandleOf(Picture(*root, "Normal", &paint, *background));
  Platform::Image* soft = Picture(*root, "Blur", nullptr, *background);
  background->blurBackground_ = soft->gameObject().handle();
  soft->gameObject().SetActive(false);
  background->paintBlur = [paint, image = Platform::SceneObject::HandleOf(soft)](Background& owner) {
    if (Platform::Image* i = image.get()) Paint(*i, BackgroundTemplates::Soften(paint(), 5), owner);
  };
  auto* player = root->AddComponent<Platform::ClipPlayer>();
  if (auto clip = BlurClip()) player->AddClip(clip, Background::kBlurClip);
  background->animation_ = Platform::SceneObject::HandleOf(player);
  return background;
}

}  // namespace

int BackgroundTemplates::Count() { return kPaletteCount; }

void BackgroundTemplates::AddTo(BackgroundFactory& factory) {
  // The story's picture goes first: an unknown id keeps falling back to the last numbered one.
  factory.AddAsset(NarrativeBackgroundManager::kBackgroundName, [](Platform::SceneObject& parent) {
    return Build(parent, -1, NarrativeBackgroundManager::kBackgroundName, [] { return PaintNarrative(); });
  });
  factory.AddAsset(kDuelName,
                   [](Platform::SceneObject& parent) { return Build(parent, -2, kDuelName, [] { return PaintDuel(); }); });
  for (int id = 0; id < kPaletteCount; ++id) {
    const std::string name = "Background_" + std::to_string(id);
    factory.AddAsset(name, [id, name](Platform::SceneObject& parent) {
      return Build(parent, id, name, [id] { return BackgroundTemplates::Paint(id); });
    });
  }
}

std::vector<uint32_t> BackgroundTemplates::PaintNarrative() {
  // The morning the story begins on: the day's landscape under a golden sky, and the old farm's
  // barn on the near hill, its roof patched.
  std::vector<uint32_t> px = Paint(1);
  const int w = kWidth, h = kHeight;
  const int barnLeft = w * 18 / 100, barnRight = w * 46 / 100, barnBottom = h * 60 / 100, wallTop = h * 50 / 100;
  const int roofTop = h * 43 / 100, roofOverhang = w * 3 / 100;
  const Rgb wall{0.66f, 0.22f, 0.18f}, roof{0.36f, 0.24f, 0.20f}, patch{0.55f, 0.45f, 0.30f}, door{0.93f, 0.88f, 0.78f};
  const int mid = (barnLeft + barnRight) / 2;
  for (int y = roofTop; y < barnBottom; ++y)
    for (int x = barnLeft - roofOverhang; x <= barnRight + roofOverhang; ++x) {
      if (x < 0 || x >= w) continue;
      Rgb c{};
      bool paint = false;
      if (y < wallTop) {
        // The roof: a triangle from the ridge down to the eaves.
        const float t = static_cast<float>(y - roofTop) / static_cast<float>(wallTop - roofTop);
        const float half = t * static_cast<float>(mid - barnLeft + roofOverhang);
        if (std::abs(static_cast<float>(x - mid)) <= half) {
          paint = true;
          c = (x > mid + 4 && x < mid + 14 && y > roofTop + 10) ? patch : roof;
        }
      } else if (x >= barnLeft && x <= barnRight) {
        paint = true;
        const bool inDoor = std::abs(x - mid) < (barnRight - barnLeft) / 6 && y > wallTop + (barnBottom - wallTop) / 3;
        c = inDoor ? door : wall;
      }
      if (paint) px[static_cast<size_t>(y) * w + x] = Pack(c);
    }
  return px;
}

std::vector<uint32_t> BackgroundTemplates::PaintDuel() {
  std::vector<uint32_t> px = Paint(3);
  const Rgb blue{0.03f, 0.35f, 0.65f}, red{0.65f, 0.04f, 0.19f}, seam{1.0f, 0.92f, 0.70f};
  const float w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t v = px[static_cast<size_t>(y) * kWidth + x];
      const Rgb was{((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
      const float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
      // The sky takes the sides' colours, strongest at the top; the land keeps a faint cast of them.
      const bool sky = fy < 0.46f;
      const float weight = sky ? 0.75f * (1.0f - fy / 0.46f) + 0.15f : 0.12f;
      Rgb c = Mix(was, sky ? (fx < 0.5f ? blue : red) : Mix(blue, red, fx), weight);
      // The seam: a soft light where the two colours meet, fading down the sky.
      const float d = std::abs(fx - 0.5f);
      if (fy < 0.46f && d < 0.06f) c = Mix(c, seam, (1.0f - d / 0.06f) * 0.6f * (1.0f - fy / 0.46f));
      px[static_cast<size_t>(y) * kWidth + x] = Pack(c);
    }
  return px;
}

std::vector<uint32_t> BackgroundTemplates::Paint(int palette) {
  const Palette& p = kPalettes[((palette % kPaletteCount) + kPaletteCount) % kPaletteCount];
  std::vector<uint32_t> px(static_cast<size_t>(kWidth) * kHeight);
  const float w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
  const float sunX = w * 0.72f, sunY = h * 0.16f, sunR = w * 0.09f;
  // Heights from the top, by column: the far hills, the near hills and the meadow's edge, as gentle
  // waves (worked out once a column: the painting is part of the game's start).
  std::vector<float> farOf(kWidth), nearOf(kWidth), meadowOf(kWidth);
  for (int x = 0; x < kWidth; ++x) {
    const float fx = static_cast<float>(x);
    farOf[x] = h * 0.46f + std::sin(fx / w * 6.3f + 0.8f) * h * 0.035f + std::sin(fx / w * 15.0f) * h * 0.01f;
    nearOf[x] = h * 0.56f + std::sin(fx / w * 4.1f + 2.2f) * h * 0.045f;
    meadowOf[x] = h * 0.68f + std::sin(fx / w * 3.0f + 4.0f) * h * 0.02f;
  }
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float far = farOf[x], near = nearOf[x], meadow = meadowOf[x];
      Rgb c;
      if (fy < far) {
        c = Mix(p.skyTop, p.skyLow, fy / far);
        // Only the pixels near the sun (a square test first, with a pixel to spare) take its glow.
        const float dx = fx - sunX, dy = fy - sunY, reach = sunR * 1.6f + 1;
        if (dx * dx + dy * dy < reach * reach) {
          const float d = std::hypot(dx, dy);
          if (d < sunR)
            c = p.sun;
          else if (d < sunR * 1.6f)
            c = Mix(p.sun, c, (d - sunR) / (sunR * 0.6f));
        }
      } else if (fy < near) {
        c = Mix(p.farHills, p.nearHills, 0.25f * (fy - far) / (near - far + 1));
      } else if (fy < meadow) {
        c = p.nearHills;
      } else {
        // The meadow darkens a little towards the viewer.
        c = Mix(p.meadow, p.nearHills, 0.35f * (fy - meadow) / (h - meadow + 1));
      }
      px[static_cast<size_t>(y) * kWidth + x] = Pack(c);
    }
  return px;
}

std::vector<uint32_t> BackgroundTemplates::Soften(const std::vector<uint32_t>& pixels, int radius) {
  if (pixels.size() != static_cast<size_t>(kWidth) * kHeight || radius <= 0) return pixels;
  std::vector<uint32_t> pass(pixels.size()), out(pixels.size());
  // Each line keeps the sums of its window as the window slides: a pixel costs the same whatever
  // the radius (the window's sums, and so the picture, are those of adding the window up anew).
  const auto blur = [radius](const std::vector<uint32_t>& in, std::vector<uint32_t>& to, int count, int length, bool rows) {
    for (int line = 0; line < count; ++line) {
      const auto at = [&](int k) {
        return rows ? static_cast<size_t>(line) * kWidth + k : static_cast<size_t>(k) * kWidth + line;
      };
      uint32_t r = 0, g = 0, b = 0, n = 0;
      const auto take = [&](int k, bool add) {
        const uint32_t v = in[at(k)];
        if (add) {
          r += (v >> 16) & 0xFF;
          g += (v >> 8) & 0xFF;
          b += v & 0xFF;
          ++n;
        } else {
          r -= (v >> 16) & 0xFF;
          g -= (v >> 8) & 0xFF;
          b -= v & 0xFF;
          --n;
        }
      };
      for (int k = 0; k <= std::min(length - 1, radius); ++k) take(k, true);
      for (int i = 0; i < length; ++i) {
        to[at(i)] = 0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
        if (i - radius >= 0) take(i - radius, false);
        if (i + radius + 1 < length) take(i + radius + 1, true);
      }
    }
  };
  blur(pixels, pass, kHeight, kWidth, true);
  blur(pass, out, kWidth, kHeight, false);
  return out;
}

}  // namespace Tillbrook::Game
