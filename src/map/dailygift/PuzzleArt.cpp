/*
 * Supplies the gift's puzzle pictures: paints them from simple shape descriptions, cuts them into
 * pieces, keeps the loaded puzzle configs and downloads the bundle when it is absent. A painting
 * passes from PaintPuzzle to MakePuzzleView, which stores the pixels as one texture and describes
 * each piece as a region of it. The factory holds configs by key and wraps week numbers around the
 * number of puzzles. The presenter runs the loader as a routine on the map screen and completes
 * once, whether the download works or fails.
 */
#include "map/dailygift/PuzzleArt.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/RenderTextures.h"
#include "resources/ConfigAssetJson.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPuzzleArtArea = "ProgressiveDaily:";
namespace RM = Corvanta::Core::ResourceManagement;

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Blends `over` onto `under` by the alpha of `over`, and the result is opaque whatever alpha
// `under` had. For example 0x80ffffff over black has a weight of about 0.502 and gives 0xff808080.
uint32_t Mix(uint32_t under, uint32_t over) {
  const float a = static_cast<float>((over >> 24) & 0xff) / 255.0f;
  uint32_t out = 0xff000000u;
  for (int shift : {16, 8, 0}) {
    const float u = static_cast<float>((under >> shift) & 0xff), o = static_cast<float>((over >> shift) & 0xff);
    out |= static_cast<uint32_t>(std::lround(u + (o - u) * a)) << shift;
  }
  return out;
}

bool Inside(const PuzzleShape& s, float x, float y) {
  // Shapes are given in fractions of the picture, with y growing downwards. Rejecting empty sizes
  // here also protects the divisions below from zero.
  if (x < s.x || x > s.x + s.w || y < s.y || y > s.y + s.h || s.w <= 0 || s.h <= 0) return false;
  if (s.kind == "ellipse") {
    const float dx = (x - (s.x + s.w / 2)) / (s.w / 2), dy = (y - (s.y + s.h / 2)) / (s.h / 2);
    return dx * dx + dy * dy <= 1;
  }
  if (s.kind == "triangle") {
    // The apex at the top middle, the base along the bottom.
    const float t = (y - s.y) / s.h;
    // The allowed half width grows with depth: for a width of 0.4 it is 0 at the apex, 0.1 halfway
    // down and 0.2 at the base.
    return std::abs(x - (s.x + s.w / 2)) <= t * s.w / 2;
  }
  return true;
}
}  // namespace

// Accepts #rrggbb and #rrggbbaa; anything else becomes opaque white instead of an error.
uint32_t ParsePuzzleColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return 0xffffffffu;
  uint32_t v = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const int h = Hex(text[i]);
    if (h < 0) return 0xffffffffu;
    v = (v << 4) | static_cast<uint32_t>(h);
  }
  if (text.size() == 7) return 0xff000000u | v;
  // For example #ff000080 is read as 0xff000080 and becomes 0x80ff0000.
  return (v >> 8) | ((v & 0xffu) << 24);  // rrggbbaa to aarrggbb
}

std::vector<uint32_t> PaintPuzzle(const PuzzlePainting& p) {
  const int n = std::clamp(p.size, 30, 1024);
  const uint32_t top = ParsePuzzleColor(p.top), bottom = ParsePuzzleColor(p.bottom);
  std::vector<uint32_t> colors;
  colors.reserve(p.shapes.size());
  // Parsed once up front, so the pixel loop does not read the text again. The indexes match those
  // of the shapes.
  for (const auto& s : p.shapes) colors.push_back(ParsePuzzleColor(s.color));
  std::vector<uint32_t> px(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int y = 0; y < n; ++y) {
    const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
    // The bottom colour is laid over the top one with the row's depth as its alpha, replacing any
    // alpha of its own. At 30 pixels the first row gets 4 of 255 and the last 251.
    const uint32_t sky = Mix(top, (bottom & 0x00ffffffu) | (static_cast<uint32_t>(std::lround(fy * 255)) << 24));
    for (int x = 0; x < n; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
      uint32_t c = sky;
      // Shapes are painted in list order, so a later one covers an earlier one.
      for (size_t i = 0; i < p.shapes.size(); ++i)
        if (Inside(p.shapes[i], fx, fy)) c = Mix(c, colors[i]);
      px[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] = c;
    }
  }
  return px;
}

PuzzleView MakePuzzleView(const PuzzlePainting& painting) {
  PuzzleView view;
  // Must be the same clamp as in PaintPuzzle, or the size given for the texture would not match
  // the number of pixels.
  const int n = std::clamp(painting.size, 30, 1024);
  const std::string key = Platform::RenderTextures::AddPixels(n, n, PaintPuzzle(painting));
  if (key.empty()) {
    Platform::Log::Error(kPuzzleArtArea, "the puzzle's picture could not be made");
    return view;
  }
  view.wholePuzzle = {key, {0, 0, 1, 1}};
  constexpr float third = 1.0f / PuzzleView::kSide;
  for (int i = 0; i < PuzzleView::kSide * PuzzleView::kSide; ++i) {
    const int row = i / PuzzleView::kSide, col = i % PuzzleView::kSide;
    // Texture regions count from the bottom; pieces from the top row.
    view.pieces.push_back({key, {col * third, (PuzzleView::kSide - 1 - row) * third, third, third}});
  }
  return view;
}

const PuzzlePainting& DefaultPuzzlePainting() {
  static const PuzzlePainting painting = [] {
    PuzzlePainting p;
    p.top = "#9fd3f0";
    p.bottom = "#fbe7b0";
    // The order is part of the picture: the rectangle 0.08 wide lies inside the one 0.24 wide and
    // would vanish if it came first.
    p.shapes = {{"ellipse", 0.62f, 0.08f, 0.26f, 0.26f, "#ffd23f"}, {"rect", 0.0f, 0.68f, 1.0f, 0.32f, "#7cc36b"},
                {"triangle", 0.08f, 0.36f, 0.4f, 0.34f, "#b5651d"}, {"rect", 0.16f, 0.52f, 0.24f, 0.2f, "#e9c46a"},
                {"rect", 0.24f, 0.6f, 0.08f, 0.12f, "#7a4a1f"},     {"ellipse", 0.6f, 0.6f, 0.28f, 0.2f, "#2f8f46"}};
    return p;
  }();
  return painting;
}

// ---- the asset ----

TB_CONFIG_ASSET_JSON(PuzzleViewAssetConfig)

void PuzzleViewAssetConfig::Check(RM::ConfigCheck<PuzzleViewAssetConfig>& c) {
  c.AtLeast("Id", &PuzzleViewAssetConfig::Id, 0);
  c.That(
      "Puzzle", &PuzzleViewAssetConfig::Puzzle, [](const PuzzlePainting& p) { return p.size >= 30 && p.size <= 1024; },
      "must be 30 to 1024 pixels a side");
}

// Painted at the first request and kept, so configs that are not asked for cost no texture. An
// empty result is not kept as final: the next call tries again.
const PuzzleView& PuzzleViewAssetConfig::View() {
  if (view_.Empty()) view_ = MakePuzzleView(Puzzle);
  return view_;
}

// ---- the factory ----

ProgressiveDailyPuzzlesFactory::ProgressiveDailyPuzzlesFactory() { RM::RegisterConfigClass<PuzzleViewAssetConfig>(); }

void ProgressiveDailyPuzzlesFactory::AddAsset(const std::string& key, const RM::AssetLink<RM::BaseConfigAsset>& link) {
  // Read at once: the bundle may be released after start-up, its links with it.
  auto config = std::dynamic_pointer_cast<PuzzleViewAssetConfig>(link.Get());
  if (!config) {
    Platform::Log::Warning(kPuzzleArtArea, "the puzzle asset " + key + " is not a puzzle; left out");
    return;
  }
  // Both maps are written under the same key, so a repeated key replaces its entry in each and
  // their sizes stay equal.
  links_[key] = link;
  loadedConfigs_[key] = std::move(config);
}

std::shared_ptr<PuzzleViewAssetConfig> ProgressiveDailyPuzzlesFactory::GetViewConfig(int32_t id) {
  // Weeks beyond the last puzzle start over: with 5 puzzles, id 7 gives puzzle 2. This relies on
  // the keys being numbered from 0 without gaps; a missing number returns null.
  if (id > 0 && !links_.empty()) id %= static_cast<int32_t>(links_.size());
  const auto it = loadedConfigs_.find(PREFIX + std::to_string(id));
  return it == loadedConfigs_.end() ? nullptr : it->second;
}

// ---- the download presenter ----

LoadAbsentPuzzlesPresenter::LoadAbsentPuzzlesPresenter(BaseScreen* levelMapScreen, std::shared_ptr<BaseResourceLoader> loader,
                                                       std::function<int32_t()> daysInARow,
                                                       std::function<bool()> deferredPresenterShown)
    : loader_(std::move(loader)),
      levelMapScreen_(Platform::SceneObject::HandleOf(levelMapScreen)),
      daysInARow_(std::move(daysInARow)),
      deferredPresenterShown_(std::move(deferredPresenterShown)) {}

LoadAbsentPuzzlesPresenter::~LoadAbsentPuzzlesPresenter() {
  *alive_ = false;
  Destroy();
}

// The cheap checks come first, and the loader is asked about the bundle only when a download would
// be wanted.
bool LoadAbsentPuzzlesPresenter::NeedsToShowView() {
  if (wasShown_ || !loader_) return false;
  if (deferredPresenterShown_ && deferredPresenterShown_()) return false;
  if (!daysInARow_ || daysInARow_() < 2) return false;
  return !loader_->IsAvailable(BundleName);
}

void LoadAbsentPuzzlesPresenter::Show() {
  wasShown_ = true;
  BaseScreen* screen = levelMapScreen_.get();
  // Completes at once, so the presenters behind this one are not held up.
  if (!screen || !loader_) {
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  routine_ = screen->StartRoutine(loader_->Load([this, alive](bool success) {
    if (auto a = alive.lock(); a && *a) OnLoaded(success);
  }),
                                  "LoadAbsentPuzzlesPresenter.Load");
}

void LoadAbsentPuzzlesPresenter::OnLoaded(bool success) {
  routine_ = {};
  // Null on success and also when the loader has no dialog to show; in both cases there is nothing
  // to wait for.
  BaseDialog* notice = (!success && loader_ && loader_->infoDialog()) ? loader_->infoDialog()->GetDialog() : nullptr;
  if (success || !notice) {
    Complete();
    return;
  }
  // The loader's notice says the download failed; once it is gone the map goes on, with the
  // default picture, and the next start tries again.
  std::weak_ptr<bool> alive = alive_;
  notice->onDisappearAnimationCompleted.Add([this, alive](BaseDialog*) {
    if (auto a = alive.lock(); a && *a) Complete();
  });
  // A notice may be destroyed without playing its disappearance, so both events lead on. If both
  // fire, Complete ignores the second.
  notice->onDestroyed.Add([this, alive] {
    if (auto a = alive.lock(); a && *a) Complete();
  });
}

void LoadAbsentPuzzlesPresenter::Complete() {
  if (completed_) return;
  completed_ = true;
  if (callToComplete_) {
    // Called through a copy, so the callback may replace or clear callToComplete_ while it runs.
    auto callback = callToComplete_;
    callback(this);
  }
}

// Stops the download without calling Complete, so the owner gets no completion call from the
// teardown.
void LoadAbsentPuzzlesPresenter::Destroy() {
  routine_.Stop();
  routine_ = {};
}

}  // namespace Tillbrook::Game
