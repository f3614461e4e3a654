#pragma once
// The painter of a DrawList, internal to this folder: it rasterises into an ARGB surface itself
// (the window's picture, screenshots and the offscreen renderer), scanline by scanline, which is
// much faster than SDL's software geometry for a screen of rotated cards, and draws again only
// around what changed.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/TextRaster.h"

namespace Platform {

class SoftwarePainter {
 public:
  explicit SoftwarePainter(SDL_Surface* target) : target_(target) {}
  ~SoftwarePainter();
  SoftwarePainter(const SoftwarePainter&) = delete;
  SoftwarePainter& operator=(const SoftwarePainter&) = delete;

  // Draws the list over what the surface shows: only the area around items that changed since
  // the last paint (nothing at all when none did), and when a clipped view's content moved by
  // whole pixels, the pixels already painted in the view are moved and only what came into view
  // or changed is drawn. False when nothing was drawn.
  bool Paint(const DrawList& list);
  void Invalidate() {
    painted_.clear();
    shots_.clear();
  }
  // Pixels drawn again by the last paint (for figures); pixels moved are not counted.
  int64_t lastPaintedPixels() const { return lastPixels_; }
  // Pixels the last paint moved instead of drawing them again.
  int64_t lastMovedPixels() const { return lastMoved_; }
  // Items the last paint left out because opaque shapes drawn after them hide every pixel they
  // would draw (cards under cards).
  size_t lastHiddenItems() const { return lastHidden_; }
  // Pixels of see-through fills the last paint did not blend because opaque fills drawn after
  // them write over them.
  int64_t lastSkippedPixels() const { return lastSkipped_; }
  // Rows of shapes the last paint did not walk because opaque fills drawn after them cover the
  // shapes' whole width there.
  int64_t lastSkippedRows() const { return lastSkippedRows_; }
  // Whether hidden items are left out (they are; a comparison turns it off to draw everything).
  void SetHiddenSkipped(bool skipped) { skipHidden_ = skipped; }

  // A point in target pixels (y downwards) with texture coordinates in texels.
  struct P {
    float x, y, u, v;
  };
  struct Clip {
    int x0, y0, x1, y1;  // half-open
  };
  // The part of the surface the last paint drew again (target pixels, y downwards; empty when none).
  Clip lastPaintedArea() const;

 private:
  SDL_Surface* Image(const std::string& key);
  SDL_Surface* GreyImage(const std::string& key);
  void FillTriangle(P a, P b, P c, const Color& color, const Clip& clip);
  // Whole shapes, one span (or two for a ring) per row.
  void FillConvex(const P* pts, size_t n, const Color& color, const Clip& clip);
  // inside: an opaque colour for the pixels between the ring's sides (a body under its border).
  void FillRing(const P* outer, const P* inner, size_t n, const Color& color, const Clip& clip, const uint32_t* inside = nullptr);
  void Span(int y, int x0, int x1, const Color& color);
  void SpanRgba(int y, int x0, int x1, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
  void TextureTriangle(P a, P b, P c, SDL_Surface* tex, const Color& tint, const Clip& clip);
  void FillRect(const Rect& yUp, const Color& color, const Clip& clip, int height);
  void DrawText(const TextDraw& t, const Color& color, const Clip& clip, int height);
  // Draws the items of the list that reach into limit, inside it: the backdrop's pictures copied
  // from where they are kept when they are, and nothing under an item that hides the whole screen.
  void PaintArea(const DrawList& list, const Clip& limit);
  void PaintItems(const DrawList& list, const Clip& limit, size_t first, size_t last);
  // Whether every texel of the picture is opaque (worked out once per picture).
  bool Opaque(const std::string& key, bool grey);
  // Whether the item hides everything drawn before it: a clear, or an opaque picture over the
  // whole screen.
  bool HidesScreen(const DrawList& list, const DrawItem& item);
  // Finds the backdrop of the list and decides whether its kept picture serves this paint.
  void PlanBackdrop(const DrawList& list);
  // Marks the items from first on that opaque shapes drawn after them hide wholly inside limit
  // (where the paint draws), walking the list from its top down and gathering, row by row, the pixels that opaque fills above
  // cover.
  void FindHidden(const DrawList& list, size_t first, const Clip& limit);
  // The outline of a shape command in target pixels (a ring's outer one), in outer_.
  void OutlineOf(const DrawList& list, const DrawCommand& cmd);
  // Whether every pixel the command can draw is covered; adding what an opaque fill covers.
  bool Covered(const DrawList& list, const DrawItem& item, const DrawCommand& cmd, const Clip& limit);
  // Only rows [rows.first, rows.second) are added: the others are covered already.
  void AddCover(const DrawList& list, const DrawCommand& cmd, const Clip& limit, std::pair<int, int> rows);
  // Finds the rows above and below which what was gathered above the item at index covers its
  // whole area, for PaintItems to leave out.
  void RowsLeft(const DrawList& list, size_t index, const Clip& limit);
  // Keeps the spans of a see-through fill (the item at index, of one command) that what was
  // gathered above it leaves uncovered, for PaintItems to blend those alone.
  void SeeThroughSpans(const DrawList& list, size_t index, const Clip& limit);

  // What the painter keeps of each item it drew, to tell an item that only moved from one that
  // changed: its look apart from where it is, its points on screen and its clip.
  struct Shot {
    uint64_t stamp = 0;
    uint64_t who = 0;  // what drew it: its component and camera pass
    ScreenClip bounds{0, 0, 0, 0};
    uint64_t look = 0;
    uint32_t firstPoint = 0, pointCount = 0;
    bool clipped = false;  // all its commands inside one clip, clip below
    Clip clip{0, 0, 0, 0};
    bool clear = false;  // a clear of the screen: the same wherever the pixels under it come from
    bool fills = false;  // one fill of one colour, over fill below
    Clip fill{0, 0, 0, 0};
  };
  // A view whose content moved: its pixels move by (dx, dy), then the areas in redraw are drawn.
  struct Scroll {
    Clip view;
    int dx = 0, dy = 0;
    std::vector<Clip> redraw;
  };
  void TakeShots(const DrawList& list, std::vector<Shot>& shots, std::vector<float>& points) const;
  bool PlanScroll(const DrawList& list, Scroll& plan) const;
  void MovePixels(const Clip& view, int dx, int dy);

  SDL_Surface* target_;
  std::unordered_map<std::string, SDL_Surface*> images_, greyImages_;
  // The picture each run-time grey copy was made from: the copy is kept while its key still
  // names that same picture.
  std::unordered_map<std::string, const SDL_Surface*> greySources_;
  TextCache texts_;
  std::vector<P> outer_, inner_;
  uint64_t frame_ = 0;
  std::vector<PaintedItem> painted_;
  int paintedWidth_ = 0, paintedHeight_ = 0;
  uint64_t paintedEpoch_ = 0;  // the scenes' change counter of the list painted last
  const DrawList* paintedList_ = nullptr;
  int64_t lastPixels_ = 0, lastMoved_ = 0;
  std::vector<Shot> shots_, newShots_;
  std::vector<float> points_, newPoints_;
  Scroll scroll_;
  // The backdrop: the items from the last one that hides the whole screen up to the first one
  // that neither covers it nor is a flat band (a screen's painted landscape, its clear and a
  // veil, under everything else).
  // Those are drawn again in every area that is repainted, while what moves over them is small:
  // once they stood unchanged for two paints they are kept as painted, and copied from there.
  struct Backdrop {
    size_t first = 0, last = 0;  // items [first, last) of the list
    bool hides = false;          // the first hides all under it
    bool picture = false;        // anything but a clear over the whole screen
  };
  Backdrop backdrop_;
  std::vector<uint64_t> lastKeys_;  // what the backdrop items of the last paint drew
  SDL_Surface* kept_ = nullptr;     // the backdrop as painted over the whole screen
  std::vector<uint64_t> keptKeys_;
  bool useKept_ = false;
  std::unordered_map<std::string, std::pair<const SDL_Surface*, bool>> opaque_;
  // Hidden items: what opaque fills above cover, as sorted runs of pixels [x0, x1) per row.
  struct Run {
    int x0, x1;
  };
  // Whether the runs of a row hold every pixel of [x0, x1).
  static bool RowCovered(const std::vector<Run>& runs, int x0, int x1);
  std::vector<std::vector<Run>> cover_;
  std::vector<int> coverRows_;  // the rows with runs
  struct RowRun {
    int y, x0, x1;
  };
  std::vector<RowRun> pending_;
  Clip coverBounds_{0, 0, 0, 0};
  std::vector<uint8_t> hidden_;  // per item of the list
  // Per item, the rows [first, second) outside which all it draws is covered by opaque fills drawn
  // after it (the lower half of a card under the next row of cards): it is drawn in those alone.
  std::vector<std::pair<int, int>> rowsOf_;
  int64_t lastSkippedRows_ = 0;
  // The clear under every item the cover was gathered from (SIZE_MAX: none), which writes only
  // the pixels left between the cover's runs.
  size_t clearUnder_ = SIZE_MAX;
  // Per item, the range of seeThrough_ its spans take (empty: drawn as usual).
  std::vector<std::pair<uint32_t, uint32_t>> seeThroughOf_;
  std::vector<RowRun> seeThrough_;
  int64_t lastSkipped_ = 0;
  size_t lastHidden_ = 0;
  bool skipHidden_ = true;
  int lastArea_[4] = {0, 0, 0, 0};
};

}  // namespace Platform
