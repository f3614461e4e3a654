#pragma once
// The daily gift's puzzle pictures. Each week's puzzle is a picture of our own, described in its
// asset as a painting (a sky of two colours and shapes over it) and painted into a texture when it
// is first used; its nine pieces are the cells of a 3 x 3 grid over it, piece 0 top left, row by
// row. The assets come with the "progressive_daily_puzzles" bundle (asset type
// "ProgressiveDailyPuzzles", one per puzzle, named "Puzzle_" and its number); the module's own
// default picture stands in when the week's is not there.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/RenderTypes.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"
#include "ui/framework/ResourceLoaders.h"

namespace Tillbrook::Game {

struct PuzzleShape {
  std::string kind = "rect";         // "rect", "ellipse", "triangle"
  float x = 0, y = 0, w = 0, h = 0;  // fractions of the picture, y from the top
  std::string color = "#ffffff";

  template <class V>
  void Fields(V& v) {
    TB_F(kind);
    TB_F(x);
    TB_F(y);
    TB_F(w);
    TB_F(h);
    TB_F(color);
  }
};

struct PuzzlePainting {
  int32_t size = 270;
  std::string top = "#8ecae6";
  std::string bottom = "#fdf0c2";
  std::vector<PuzzleShape> shapes;

  template <class V>
  void Fields(V& v) {
    TB_F(size);
    TB_F(top);
    TB_F(bottom);
    TB_F(shapes);
  }
};

// A piece's picture: a region of the whole picture's texture.
struct PuzzleSprite {
  std::string texture;
  Platform::Rect uv{0, 0, 1, 1};
};

struct PuzzleView {
  static constexpr int kSide = 3;
  PuzzleSprite wholePuzzle;
  std::vector<PuzzleSprite> pieces;
  bool Empty() const { return wholePuzzle.texture.empty(); }
};

// "#rrggbb" (or "#rrggbbaa") as 0xAARRGGBB; opaque white for a text of another form.
uint32_t ParsePuzzleColor(const std::string& text);
// The painting's pixels, row by row from the top, each 0xAARRGGBB.
std::vector<uint32_t> PaintPuzzle(const PuzzlePainting& painting);
// The painting as a texture cut into its pieces (empty where no texture can be made).
PuzzleView MakePuzzleView(const PuzzlePainting& painting);
// The picture the gift shows when the week's puzzle is not loaded.
const PuzzlePainting& DefaultPuzzlePainting();

class PuzzleViewAssetConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(PuzzleViewAssetConfig)
 public:
  std::string AssetType() const override { return "ProgressiveDailyPuzzles"; }
  int32_t Id = 0;
  PuzzlePainting Puzzle;

  template <class V>
  void Fields(V& v) {
    TB_F(Id);
    TB_F(Puzzle);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<PuzzleViewAssetConfig>& c);
  // Painted on first use.
  const PuzzleView& View();

 private:
  PuzzleView view_;
};

class ProgressiveDailyPuzzlesFactory
    : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::BaseConfigAsset> {
 public:
  static constexpr const char* PREFIX = "Puzzle_";
  ProgressiveDailyPuzzlesFactory();
  std::string AssetType() const override { return "ProgressiveDailyPuzzles"; }
  void AddAsset(
      const std::string& key,
      const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>& link) override;
  // The puzzle of a number (taken modulo the number of puzzles), or none.
  std::shared_ptr<PuzzleViewAssetConfig> GetViewConfig(int32_t id);
  size_t Count() const { return links_.size(); }

 private:
  std::unordered_map<std::string,
                     Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>>
      links_;
  std::unordered_map<std::string, std::shared_ptr<PuzzleViewAssetConfig>> loadedConfigs_;
};

// The loader of the puzzles' bundle.
class PuzzlesResourcesLoader : public BaseResourceLoader {
 public:
  using BaseResourceLoader::BaseResourceLoader;
  std::string BundleName() const override { return "progressive_daily_puzzles"; }
  Corvanta::Analytics::HACustomEvent GetDownloadSuccessEvent(const std::string& name, bool success, float time) override {
    return DownloadLevelBackgroundCompleteEvent(name, success, time);
  }
};

// The map's download of the puzzles' bundle for a player two days or more into a run. A failed
// download completes the presenter once its error notice is closed (the next start tries again),
// so the presenters behind it still get their turn.
class LoadAbsentPuzzlesPresenter : public IStartViewPresenter {
 public:
  static constexpr const char* BundleName = "progressive_daily_puzzles";
  LoadAbsentPuzzlesPresenter(BaseScreen* levelMapScreen, std::shared_ptr<BaseResourceLoader> loader,
                             std::function<int32_t()> daysInARow, std::function<bool()> deferredPresenterShown = {});
  ~LoadAbsentPuzzlesPresenter() override;

  void RequestToShow(std::function<void()>) override {}
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override { callToComplete_ = nullptr; }
  bool NeedsToShowView() override;
  void Show() override;
  void Complete() override;
  bool WasShown() const override { return wasShown_; }
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.LoadAbsentPuzzlesPresenter"; }
  bool completed() const { return completed_; }

 private:
  void OnLoaded(bool success);
  std::function<void(IStartViewPresenter*)> callToComplete_;
  std::shared_ptr<BaseResourceLoader> loader_;
  Platform::Handle<BaseScreen> levelMapScreen_;
  std::function<int32_t()> daysInARow_;
  std::function<bool()> deferredPresenterShown_;
  Platform::RoutineHandle routine_;
  bool wasShown_ = false;
  bool completed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
