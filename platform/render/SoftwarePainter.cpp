#include "platform/render/SoftwarePainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/RenderAssets.h"
#include "platform/render/RenderTextures.h"

namespace Platform {

// A grey ARGB copy of a picture: each pixel by its brightness, alpha kept.
static SDL_Surface* GreyCopy(SDL_Surface* source) {
  if (!source) return nullptr;
  SDL_Surface* grey = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!grey) return nullptr;
  if (SDL_MUSTLOCK(grey)) SDL_LockSurface(grey);
  for (int y = 0; y < grey->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(grey->pixels) + y * grey->pitch);
    for (int x = 0; x < grey->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      const Uint32 l = (299 * r + 587 * g + 114 * b + 500) / 1000;
      row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
  }
  if (SDL_MUSTLOCK(grey)) SDL_UnlockSurface(grey);
  return grey;
}

// ---- SoftwarePainter ----

namespace {

struct Rgba {
  uint32_t r, g, b, a;
};

inline uint32_t Byte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

Rgba ToRgba(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// static_cast<int>(std::ceil(x)) for x in the range of int, without the library's rounding
// (a pixel edge is rounded four times per row of every shape).
inline int CeilInt(float x) {
  const int t = static_cast<int>(x);
  return t + (static_cast<float>(t) < x ? 1 : 0);
}

// std::min and std::max by value for the painter's rows: in the checked build each reference to a
// temporary or a local is a stack slot guarded and released again, several times a row.
template <class T>
inline T Least(T a, T b) {
  return b < a ? b : a;
}
template <class T>
inline T Most(T a, T b) {
  return a < b ? b : a;
}

inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t Blend(uint32_t dst, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa == 0) return dst;
  if (sa == 255) return 0xFF000000u | (sr << 16) | (sg << 8) | sb;
  const uint32_t inv = 255 - sa;
  const uint32_t da = dst >> 24, dr = (dst >> 16) & 255, dg = (dst >> 8) & 255, db = dst & 255;
  const uint32_t r = Div255(sr * sa + dr * inv), g = Div255(sg * sa + dg * inv), b = Div255(sb * sa + db * inv);
  const uint32_t a = sa + Div255(da * inv);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// One colour laid over many pixels: Blend's arithmetic with the source's share worked out once,
// and red with blue, alpha with green, each pair in one word (every sum stays within its 16 bits).
struct Solid {
  uint32_t rb, g, sa, inv;
};
inline Solid SolidOf(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return {(r * a) << 16 | (b * a), g * a, a, 255 - a}; }
inline uint32_t Over(uint32_t d, const Solid& s) {
  uint32_t rb = (d & 0x00FF00FFu) * s.inv + s.rb;
  uint32_t ag = ((d >> 8) & 0x00FF00FFu) * s.inv + s.g;
  rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  return ((ag + (s.sa << 16)) << 8) | rb;
}
// Lays a colour of 0 < alpha < 255 over a span. Over's sums never carry out of their 16 bits, so
// four pixels at a time in 16-bit lanes give the very same result.
inline void OverSpan(uint32_t* p, int x0, int x1, const Solid& s) {
  int x = x0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  const __m128i inv = _mm_set1_epi16(static_cast<short>(s.inv));
  const __m128i addRb = _mm_set1_epi32(static_cast<int>(s.rb)), addG = _mm_set1_epi32(static_cast<int>(s.g));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(s.sa << 16)), one = _mm_set1_epi16(1);
  for (; x + 4 <= x1; x += 4) {
    auto* at = reinterpret_cast<__m128i*>(p + x);
    const __m128i d = _mm_loadu_si128(at);
    __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, low), inv), addRb);
    __m128i ag = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(d, 8), low), inv), addG);
    rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, one), _mm_srli_epi16(rb, 8)), 8);
    ag = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(ag, one), _mm_srli_epi16(ag, 8)), 8);
    _mm_storeu_si128(at, _mm_or_si128(_mm_slli_epi16(_mm_add_epi16(ag, alpha), 8), rb));
  }
#endif
  for (; x < x1; ++x) p[x] = Over(p[x], s);
}

// Calls row(y, x0, x1) for the pixel centres inside the triangle, rows top down, x1 exclusive.
// Edges shared by two triangles go to exactly one of them, so fans blend without seams.
template <class Row>
void Scan(SoftwarePainter::P a, SoftwarePainter::P b, SoftwarePainter::P c, const SoftwarePainter::Clip& clip, Row&& row) {
  if (a.y > b.y) std::swap(a, b);
  if (b.y > c.y) std::swap(b, c);
  if (a.y > b.y) std::swap(a, b);
  if (c.y - a.y <= 0) return;
  int y0 = CeilInt((a.y - 0.5f));
  int y1 = CeilInt((c.y - 0.5f));
  y0 = Most(y0, clip.y0);
  y1 = Least(y1, clip.y1);
  const float longSlope = (c.x - a.x) / (c.y - a.y);
  for (int y = y0; y < y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    const float xl = a.x + (yc - a.y) * longSlope;
    float xs;
    if (yc < b.y) {
      if (b.y - a.y <= 0) continue;
      xs = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
    } else {
      if (c.y - b.y <= 0) continue;
      xs = b.x + (yc - b.y) * (c.x - b.x) / (c.y - b.y);
    }
    const float lo = Least(xl, xs), hi = Most(xl, xs);
    const int x0 = Most(CeilInt((lo - 0.5f)), clip.x0);
    const int x1 = Least(CeilInt((hi - 0.5f)), clip.x1);
    if (x1 > x0) row(y, x0, x1);
  }
}

}  // namespace

SoftwarePainter::~SoftwarePainter() {
  for (auto& [k, s] : images_)
    if (s) SDL_FreeSurface(s);
  for (auto& [k, s] : greyImages_)
    if (s) SDL_FreeSurface(s);
  if (kept_) SDL_FreeSurface(kept_);
}

SDL_Surface* SoftwarePainter::Image(const std::string& key) {
  if (RenderTextures::IsRuntimeKey(key)) {
    SDL_Surface* s = RenderTextures::Find(key);
    if (!s) RenderAssets::ReportMissing("image", key, "released");
    return s;
  }
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  SDL_Surface* argb = nullptr;
  if (SDL_Surface* s = IMG_Load(RenderAssets::Resolve(key).c_str())) {
    argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
  }
  if (!argb) RenderAssets::ReportMissing("image", key, IMG_GetError());
  images_.emplace(key, argb);
  return argb;
}

SDL_Surface* SoftwarePainter::GreyImage(const std::string& key) {
  // A file's grey copy is made once; a run-time texture's once per picture its key names (a
  // released key names none, and a greyed-out picture drawn every frame must not be copied anew
  // each time).
  const bool runtime = RenderTextures::IsRuntimeKey(key);
  SDL_Surface* source = runtime ? RenderTextures::Find(key) : nullptr;
  if (auto it = greyImages_.find(key); it != greyImages_.end()) {
    if (!runtime) return it->second;
    if (source && greySources_[key] == source && it->second) return it->second;
  }
  if (!runtime)
    source = Image(key);
  else if (!source)
    RenderAssets::ReportMissing("image", key, "released");
  SDL_Surface* grey = GreyCopy(source);
  SDL_Surface*& slot = greyImages_[key];
  if (slot) SDL_FreeSurface(slot);
  slot = grey;
  if (runtime) greySources_[key] = source;
  return grey;
}

void SoftwarePainter::FillTriangle(P a, P b, P c, const Color& color, const Clip& clip) {
  const Rgba s = ToRgba(color);
  if (s.a == 0) return;
  auto* pixels = static_cast<uint32_t*>(target_->pixels);
  const int pitch = target_->pitch / 4;
  const uint32_t solid = 0xFF000000u | (s.r << 16) | (s.g << 8) | s.b;
  const Solid over = SolidOf(s.r, s.g, s.b, s.a);
  Scan(a, b, c, clip, [&](int y, int x0, int x1) {
    uint32_t* p = pixels + y * pitch;
    if (s.a == 255) {
      std::fill(p + x0, p + x1, solid);
    } else {
      OverSpan(p, x0, x1, over);
    }
  });
}

namespace {

// Walks a convex outline from its top down both sides: the span of each row in one step.
class ConvexWalker {
 public:
  ConvexWalker(const SoftwarePainter::P* pts, size_t n) : pts_(pts), n_(n) {
    top_ = 0;
    for (size_t i = 1; i < n; ++i)
      if (pts[i].y < pts[top_].y) top_ = i;
    sides_[0] = {top_, Next(top_, +1), +1, 0, true, false, 0, 0, 0};
    sides_[1] = {top_, Next(top_, -1), -1, 0, true, false, 0, 0, 0};
  }
  float top() const { return pts_[top_].y; }
  // A row's span between the two sides, returned by value (no stack slot for the checked build to
  // guard each row); not inside when the row lies outside (rows must come in increasing order).
  struct Row {
    bool inside;
    float lo, hi;
  };
  Row Span(float yc) {
    const Crossing left = Cross(sides_[0], yc);
    if (!left.found) return {false, 0, 0};
    const Crossing right = Cross(sides_[1], yc);
    if (!right.found) return {false, 0, 0};
    return {true, Least(left.x, right.x), Most(left.x, right.x)};
  }

 private:
  struct Side {
    size_t from, to;
    int dir;
    float slope;
    bool fresh;  // slope not yet worked out for this edge
    bool ready;  // the edge passed the tests at an earlier row: ax, ay and toY are its own
    float ax, ay, toY;
  };
  struct Crossing {
    bool found;
    float x;
  };
  // Where a side crosses the row; not found when the side ends above it or the walk lost it.
  Crossing Cross(Side& e, float yc) {
    // Most rows stay on the edge of the row before, which passed every test below: those still
    // hold for a lower row, and the point on the edge is worked out as there.
    if (e.ready && e.toY > yc) return {true, e.ax + (yc - e.ay) * e.slope};
    size_t guard = 0;
    while (pts_[e.to].y <= yc) {
      e.ready = false;
      if (++guard > n_) return {false, 0};
      e.from = e.to;
      e.to = Next(e.to, e.dir);
      e.fresh = true;
      if (e.to == top_ || pts_[e.to].y < pts_[e.from].y) return {false, 0};  // past the bottom
    }
    const SoftwarePainter::P& a = pts_[e.from];
    const SoftwarePainter::P& b = pts_[e.to];
    if (yc < a.y || b.y - a.y <= 0) return {false, 0};
    // One division per edge, not per row.
    if (e.fresh) {
      e.slope = (b.x - a.x) / (b.y - a.y);
      e.fresh = false;
    }
    e.ready = true;
    e.ax = a.x;
    e.ay = a.y;
    e.toY = b.y;
    return {true, a.x + (yc - a.y) * e.slope};
  }
  size_t Next(size_t i, int dir) const {
    if (dir > 0) return i + 1 == n_ ? 0 : i + 1;
    return i == 0 ? n_ - 1 : i - 1;
  }
  const SoftwarePainter::P* pts_;
  size_t n_;
  size_t top_;
  Side sides_[2];
};

void Bounds(const SoftwarePainter::P* pts, size_t n, float& y0, float& y1) {
  y0 = y1 = pts[0].y;
  for (size_t i = 1; i < n; ++i) {
    y0 = Least(y0, pts[i].y);
    y1 = Most(y1, pts[i].y);
  }
}

// Calls row(y, x0, x1) for the pixels of each row a convex outline fills inside clip, x1 exclusive;
// a row that answers false ends the walk. False when the walk lost a side on some row (an outline
// whose points go back up), which leaves that row out. A walk that lost no side finds the same
// spans from whatever row it starts at: it passes the same points in the same order, so a clip
// that starts it lower changes no span.
template <class Row>
bool ConvexRows(const SoftwarePainter::P* pts, size_t n, const SoftwarePainter::Clip& clip, Row&& row) {
  float top, bottom;
  Bounds(pts, n, top, bottom);
  const int y0 = std::max(clip.y0, CeilInt((top - 0.5f)));
  const int y1 = std::min(clip.y1, CeilInt((bottom - 0.5f)));
  ConvexWalker walk(pts, n);
  bool whole = true;
  for (int y = y0; y < y1; ++y) {
    const ConvexWalker::Row span = walk.Span(static_cast<float>(y) + 0.5f);
    if (!span.inside) {
      whole = false;
      continue;
    }
    const int x0 = Most(clip.x0, CeilInt((span.lo - 0.5f)));
    const int x1 = Least(clip.x1, CeilInt((span.hi - 0.5f)));
    if (x1 <= x0) continue;
    if constexpr (std::is_same_v<decltype(row(y, x0, x1)), bool>) {
      if (!row(y, x0, x1)) return whole;
    } else {
      row(y, x0, x1);
    }
  }
  return whole;
}

// The pixels FillRect fills: centres inside the rectangle (y flipped to rows), inside clip.
SoftwarePainter::Clip RectPixels(const Rect& r, const SoftwarePainter::Clip& clip, int height) {
  return {
      std::max(clip.x0, CeilInt((r.xMin() - 0.5f))), std::max(clip.y0, CeilInt((static_cast<float>(height) - r.yMax() - 0.5f))),
      std::min(clip.x1, CeilInt((r.xMax() - 0.5f))), std::min(clip.y1, CeilInt((static_cast<float>(height) - r.yMin() - 0.5f)))};
}

}  // namespace

void SoftwarePainter::Span(int y, int x0, int x1, const Color& color) {
  const Rgba s = ToRgba(color);
  SpanRgba(y, x0, x1, s.r, s.g, s.b, s.a);
}

void SoftwarePainter::SpanRgba(int y, int x0, int x1, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  uint32_t* p = static_cast<uint32_t*>(target_->pixels) + y * (target_->pitch / 4);
  if (a == 255)
    std::fill(p + x0, p + x1, 0xFF000000u | (r << 16) | (g << 8) | b);
  else if (a != 0)
    OverSpan(p, x0, x1, SolidOf(r, g, b, a));
}

void SoftwarePainter::FillConvex(const P* pts, size_t n, const Color& color, const Clip& clip) {
  const Rgba c = ToRgba(color);
  if (n < 3 || c.a == 0) return;
  auto* pixels = static_cast<uint32_t*>(target_->pixels);
  const int pitch = target_->pitch / 4;
  // SpanRgba's two ways, chosen once for the shape instead of once a row.
  if (c.a == 255) {
    const uint32_t solid = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
    ConvexRows(pts, n, clip, [&](int y, int x0, int x1) {
      uint32_t* p = pixels + y * pitch;
      std::fill(p + x0, p + x1, solid);
    });
  } else {
    const Solid over = SolidOf(c.r, c.g, c.b, c.a);
    ConvexRows(pts, n, clip, [&](int y, int x0, int x1) { OverSpan(pixels + y * pitch, x0, x1, over); });
  }
}

void SoftwarePainter::FillRing(const P* outer, const P* inner, size_t n, const Color& color, const Clip& clip,
                               const uint32_t* inside) {
  const Rgba c = ToRgba(color);
  if (n < 3 || c.a == 0) return;
  float top, bottom, itop, ibottom;
  Bounds(outer, n, top, bottom);
  Bounds(inner, n, itop, ibottom);
  const int y0 = std::max(clip.y0, CeilInt((top - 0.5f)));
  const int y1 = std::min(clip.y1, CeilInt((bottom - 0.5f)));
  ConvexWalker wo(outer, n), wi(inner, n);
  auto* pixels = static_cast<uint32_t*>(target_->pixels);
  const int pitch = target_->pitch / 4;
  const bool opaque = c.a == 255;
  const uint32_t solid = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
  const Solid over = SolidOf(c.r, c.g, c.b, c.a);
  auto span = [&](int y, int from, int to) {
    uint32_t* p = pixels + y * pitch;
    if (opaque)
      std::fill(p + from, p + to, solid);
    else
      OverSpan(p, from, to, over);
  };
  for (int y = y0; y < y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    const ConvexWalker::Row out = wo.Span(yc);
    if (!out.inside) continue;
    const int ox0 = Most(clip.x0, CeilInt((out.lo - 0.5f)));
    const int ox1 = Least(clip.x1, CeilInt((out.hi - 0.5f)));
    const ConvexWalker::Row in = yc < itop || yc >= ibottom ? ConvexWalker::Row{false, 0, 0} : wi.Span(yc);
    if (!in.inside) {
      if (ox1 > ox0) span(y, ox0, ox1);
      continue;
    }
    const int ix0 = CeilInt((in.lo - 0.5f));
    const int ix1 = CeilInt((in.hi - 0.5f));
    const int a1 = Least(ox1, ix0), b0 = Most(ox0, ix1);
    if (a1 > ox0) span(y, ox0, a1);
    if (ox1 > b0) span(y, b0, ox1);
    if (inside) {
      const int m0 = Most(a1, ox0), m1 = Least(b0, ox1);
      if (m1 > m0) std::fill(pixels + y * pitch + m0, pixels + y * pitch + m1, *inside);
    }
  }
}

void SoftwarePainter::TextureTriangle(P a, P b, P c, SDL_Surface* tex, const Color& tint, const Clip& clip) {
  const Rgba t = ToRgba(tint);
  if (t.a == 0) return;
  // u and v as planes over the screen: u = du/dx * x + du/dy * y + u0.
  const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (std::fabs(det) < 1e-12f) return;
  const float dudx = ((b.u - a.u) * (c.y - a.y) - (c.u - a.u) * (b.y - a.y)) / det;
  const float dudy = ((c.u - a.u) * (b.x - a.x) - (b.u - a.u) * (c.x - a.x)) / det;
  const float dvdx = ((b.v - a.v) * (c.y - a.y) - (c.v - a.v) * (b.y - a.y)) / det;
  const float dvdy = ((c.v - a.v) * (b.x - a.x) - (b.v - a.v) * (c.x - a.x)) / det;
  const float u0 = a.u - dudx * a.x - dudy * a.y, v0 = a.v - dvdx * a.x - dvdy * a.y;
  auto* pixels = static_cast<uint32_t*>(target_->pixels);
  const int pitch = target_->pitch / 4;
  const auto* texels = static_cast<const uint32_t*>(tex->pixels);
  const int tpitch = tex->pitch / 4, tw = tex->w, th = tex->h;
  const bool plain = t.r == 255 && t.g == 255 && t.b == 255;
  // A texel index from a texture coordinate: truncation equals floor for every coordinate the
  // clamp lets through (below zero both clamp to the first texel), without a floor call per pixel.
  // Compared by value, not through std::clamp's references: in the checked build each reference
  // to a temporary is a stack slot guarded and released again, twice a pixel.
  auto texelIndex = [](float w, int size) {
    const int i = static_cast<int>(w);
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
  };
  Scan(a, b, c, clip, [&](int y, int x0, int x1) {
    uint32_t* p = pixels + y * pitch;
    const float yc = static_cast<float>(y) + 0.5f;
    float u = u0 + dudx * (static_cast<float>(x0) + 0.5f) + dudy * yc;
    float v = v0 + dvdx * (static_cast<float>(x0) + 0.5f) + dvdy * yc;
    if (dvdx == 0 && plain && t.a == 255) {
      // Upright and untinted (most pictures): one texture row for the whole span, and opaque
      // texels copied as they are.
      const uint32_t* row = texels + texelIndex(v, th) * tpitch;
      for (int x = x0; x < x1; ++x, u += dudx) {
        const uint32_t texel = row[texelIndex(u, tw)];
        const uint32_t sa = texel >> 24;
        if (sa == 255)
          p[x] = texel;
        else if (sa != 0)
          p[x] = Blend(p[x], (texel >> 16) & 255, (texel >> 8) & 255, texel & 255, sa);
      }
      return;
    }
    for (int x = x0; x < x1; ++x, u += dudx, v += dvdx) {
      const uint32_t texel = texels[texelIndex(v, th) * tpitch + texelIndex(u, tw)];
      uint32_t sa = texel >> 24, sr = (texel >> 16) & 255, sg = (texel >> 8) & 255, sb = texel & 255;
      if (t.a != 255) sa = Div255(sa * t.a);
      if (!plain) {
        sr = Div255(sr * t.r);
        sg = Div255(sg * t.g);
        sb = Div255(sb * t.b);
      }
      p[x] = Blend(p[x], sr, sg, sb, sa);
    }
  });
}

void SoftwarePainter::FillRect(const Rect& r, const Color& color, const Clip& clip, int height) {
  const Rgba s = ToRgba(color);
  if (s.a == 0) return;
  const Clip px = RectPixels(r, clip, height);
  const int x0 = px.x0, x1 = px.x1, y0 = px.y0, y1 = px.y1;
  if (x1 <= x0 || y1 <= y0) return;
  auto* pixels = static_cast<uint32_t*>(target_->pixels);
  const int pitch = target_->pitch / 4;
  const uint32_t solid = 0xFF000000u | (s.r << 16) | (s.g << 8) | s.b;
  const Solid over = SolidOf(s.r, s.g, s.b, s.a);
  for (int y = y0; y < y1; ++y) {
    uint32_t* p = pixels + y * pitch;
    if (s.a == 255)
      std::fill(p + x0, p + x1, solid);
    else
      OverSpan(p, x0, x1, over);
  }
}

void SoftwarePainter::DrawText(const TextDraw& t, const Color& color, const Clip& clip, int height) {
  if (t.boxWidthPx < 1 || t.boxHeightPx < 1) return;
  TextImage& img = texts_.Get(t, frame_);
  const TextPlacement pl = PlaceText(t, img);
  const Vector2 tl = t.corners[0];
  const Vector2 ux = (t.corners[1] - t.corners[0]) * (1.0f / t.boxWidthPx);
  const Vector2 uy = (t.corners[3] - t.corners[0]) * (1.0f / t.boxHeightPx);
  const float H = static_cast<float>(height);
  auto map = [&](float bx, float by, float u, float v) {
    const Vector2 p = tl + ux * bx + uy * by;
    return P{p.x, H - p.y, u, v};
  };
  if (img.placeholder) {
    Color dim = color;
    dim.a /= 3;
    for (const auto& b : img.bars) {
      const float x0 = pl.x0 + b.x * img.scale, y0 = pl.y0 + b.y * img.scale;
      const float x1 = x0 + b.w * img.scale, y1 = y0 + b.h * img.scale;
      const P p0 = map(x0, y0, 0, 0), p1 = map(x1, y0, 0, 0), p2 = map(x1, y1, 0, 0), p3 = map(x0, y1, 0, 0);
      FillTriangle(p0, p1, p2, dim, clip);
      FillTriangle(p0, p2, p3, dim, clip);
    }
    return;
  }
  if (!img.surface) return;
  const float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
  const P p0 = map(pl.x0, pl.y0, 0, 0), p1 = map(pl.x1, pl.y0, w, 0), p2 = map(pl.x1, pl.y1, w, h), p3 = map(pl.x0, pl.y1, 0, h);
  // Text keeps its baked colours; only the label's alpha is applied.
  const Color tint{1, 1, 1, color.a};
  TextureTriangle(p0, p1, p2, img.surface, tint, clip);
  TextureTriangle(p0, p2, p3, img.surface, tint, clip);
}

SoftwarePainter::Clip SoftwarePainter::lastPaintedArea() const {
  return {lastArea_[0], lastArea_[1], lastArea_[2], lastArea_[3]};
}

namespace {

inline uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}
inline uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
inline uint64_t Mix(uint64_t h, const Color& c) { return Mix(Mix(Mix(Mix(h, Bits(c.r)), Bits(c.g)), Bits(c.b)), Bits(c.a)); }

using Clip = SoftwarePainter::Clip;
bool Empty(const Clip& c) { return c.x1 <= c.x0 || c.y1 <= c.y0; }
Clip Meet(const Clip& a, const Clip& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Clip Moved(const Clip& c, int dx, int dy) { return {c.x0 + dx, c.y0 + dy, c.x1 + dx, c.y1 + dy}; }
bool Contains(const Clip& outer, const Clip& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}
bool SameClip(const Clip& a, const Clip& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }
int64_t AreaOf(const Clip& c) { return Empty(c) ? 0 : static_cast<int64_t>(c.x1 - c.x0) * (c.y1 - c.y0); }

Clip Union(const Clip& a, const Clip& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The rows and columns of a clip area the painter draws in (pixel centres inside, y downwards).
Clip PixelsOf(const ScreenClip& c, int width, int height) {
  const float h = static_cast<float>(height);
  Clip k{CeilInt((c.x0 - 0.5f)), CeilInt((h - c.y1 - 0.5f)), CeilInt((c.x1 - 0.5f)), CeilInt((h - c.y0 - 0.5f))};
  return Meet(k, {0, 0, width, height});
}

// An item's area as pixels to draw again: whole pixels, one more on each side for edges that
// round outwards.
Clip RedrawOf(const ScreenClip& b, int width, int height) {
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return {0, 0, 0, 0};
  const float h = static_cast<float>(height);
  Clip k{static_cast<int>(std::floor(b.x0)) - 1, static_cast<int>(std::floor(h - b.y1)) - 1, CeilInt((b.x1)) + 1,
         CeilInt((h - b.y0)) + 1};
  return Meet(k, {0, 0, width, height});
}

// Overlapping areas become one, so that no pixel is drawn twice.
void Merge(std::vector<Clip>& areas) {
  areas.erase(std::remove_if(areas.begin(), areas.end(), Empty), areas.end());
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) {
        const Clip& a = areas[i];
        const Clip& b = areas[j];
        if (a.x0 >= b.x1 || b.x0 >= a.x1 || a.y0 >= b.y1 || b.y0 >= a.y1) continue;
        areas[i] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
  }
}

}  // namespace

void SoftwarePainter::TakeShots(const DrawList& list, std::vector<Shot>& shots, std::vector<float>& points) const {
  shots.clear();
  points.clear();
  const int W = list.width, H = list.height;
  for (const DrawItem& item : list.items) {
    if (item.commandCount == 0) continue;
    Shot s;
    s.stamp = item.stamp;
    // User-space addresses stay below bit 48: the pass goes above them.
    s.who = reinterpret_cast<uintptr_t>(item.component) ^ static_cast<uint64_t>(item.key.pass) << 48 ^
            static_cast<uint64_t>(item.kind == DrawItemKind::Clear) << 63;
    s.bounds = item.bounds;
    s.clear = item.kind == DrawItemKind::Clear;
    s.firstPoint = static_cast<uint32_t>(points.size() / 2);
    auto point = [&](float x, float y) {
      points.push_back(x);
      points.push_back(y);
    };
    uint64_t h = Mix(0, static_cast<uint64_t>(item.kind));
    int32_t clip = -2;
    bool oneClip = true;
    for (uint32_t ci = 0; ci < item.commandCount; ++ci) {
      const DrawCommand& cmd = list.commands[item.firstCommand + ci];
      h = Mix(h, static_cast<uint64_t>(cmd.kind) | static_cast<uint64_t>(cmd.shape) << 8 |
                     static_cast<uint64_t>(cmd.isRect) << 16 | static_cast<uint64_t>(cmd.grey) << 17 |
                     static_cast<uint64_t>(cmd.vertexCount) << 32);
      h = Mix(h, cmd.color);
      if (clip == -2)
        clip = cmd.clip;
      else if (clip != cmd.clip)
        oneClip = false;
      if (cmd.kind == DrawKind::Texture) h = Mix(h, std::hash<std::string>{}(list.textures[static_cast<size_t>(cmd.resource)]));
      if (cmd.kind == DrawKind::Text) {
        const TextDraw& t = list.texts[static_cast<size_t>(cmd.resource)];
        h = Mix(h, std::hash<std::string>{}(t.cacheKey));
        h = Mix(h, std::hash<std::string>{}(t.text));
        // The box's size and the font's pixels follow from its corners, compared below, and the
        // cache key holds them rounded: their own floats carry the noise of where the box is.
        h = Mix(h, t.style.color);
        h = Mix(h, static_cast<uint64_t>(t.style.align) | static_cast<uint64_t>(t.style.wrap) << 8 |
                       static_cast<uint64_t>(t.style.richText) << 9 | static_cast<uint64_t>(t.style.bold) << 10);
        h = Mix(Mix(h, Bits(t.style.fontSize)), Bits(t.style.lineSpacing));
        for (const Vector2& c : t.corners) point(c.x, c.y);
      }
      if (cmd.isRect) {
        point(cmd.rect.xMin(), cmd.rect.yMin());
        point(cmd.rect.xMax(), cmd.rect.yMax());
      }
      for (uint32_t v = 0; v < cmd.vertexCount; ++v) {
        const DrawVertex& dv = list.vertices[cmd.firstVertex + v];
        point(dv.x, dv.y);
        h = Mix(Mix(h, Bits(dv.u)), Bits(dv.v));
      }
    }
    s.look = h;
    s.pointCount = static_cast<uint32_t>(points.size() / 2) - s.firstPoint;
    // Drawn without a clip, an item is clipped by the screen.
    if (oneClip) {
      s.clipped = true;
      s.clip = clip >= 0 ? PixelsOf(list.clips[static_cast<size_t>(clip)], W, H) : Clip{0, 0, W, H};
    }
    const DrawCommand& first = list.commands[item.firstCommand];
    if (item.commandCount == 1 && first.isRect && first.kind == DrawKind::Triangles) {
      // The pixels FillRect fills.
      const Rect& r = first.rect;
      const float fh = static_cast<float>(H);
      Clip f{CeilInt((r.xMin() - 0.5f)), CeilInt((fh - r.yMax() - 0.5f)), CeilInt((r.xMax() - 0.5f)),
             CeilInt((fh - r.yMin() - 0.5f))};
      if (first.clip >= 0) f = Meet(f, PixelsOf(list.clips[static_cast<size_t>(first.clip)], W, H));
      s.fills = true;
      s.fill = f;
    }
    shots.push_back(s);
  }
}

// Content that moved inside a clipped view by the same whole pixels, and nothing but its place
// changed, shows the same pixels as before, moved: they are moved, and only what came into view,
// what changed and what lies over or under the view without moving with it is drawn again. The
// plan is taken only when it draws fewer pixels than a repaint of the area around the changes.
bool SoftwarePainter::PlanScroll(const DrawList& list, Scroll& plan) const {
  const std::vector<Shot>& was = shots_;
  const std::vector<Shot>& now = newShots_;
  if (was.empty() || paintedWidth_ != list.width || paintedHeight_ != list.height) return false;
  // Items are known by what drew them; those drawn both times must keep their order (moved
  // pixels keep the order they were drawn in).
  std::unordered_map<uint64_t, uint32_t> wasAt;
  wasAt.reserve(was.size() * 2);
  for (uint32_t i = 0; i < was.size(); ++i)
    if (!wasAt.emplace(was[i].who, i).second) return false;
  std::vector<int32_t> partner(now.size(), -1);
  std::vector<char> stays(was.size(), 0);
  int64_t last = -1;
  for (size_t i = 0; i < now.size(); ++i) {
    const auto it = wasAt.find(now[i].who);
    if (it == wasAt.end()) continue;
    if (static_cast<int64_t>(it->second) <= last) return false;
    last = it->second;
    partner[i] = static_cast<int32_t>(it->second);
    stays[it->second] = 1;
  }
  const int W = list.width, H = list.height;
  // Float noise of a transform applied again at another place; far below what moves a pixel centre.
  constexpr float kSlack = 1e-3f;
  enum : uint8_t { kSame, kMoved, kChanged };
  std::vector<uint8_t> fate(now.size(), kChanged);
  bool found = false;
  float mx = 0, my = 0;
  size_t moved = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    if (partner[i] < 0) continue;
    const Shot& a = was[static_cast<size_t>(partner[i])];
    const Shot& b = now[i];
    if (a.stamp == b.stamp) {
      fate[i] = kSame;
      continue;
    }
    if (a.look != b.look || a.pointCount != b.pointCount || a.pointCount == 0 || !a.clipped || !b.clipped ||
        !SameClip(a.clip, b.clip)) {
      continue;
    }
    const float* pa = points_.data() + 2 * a.firstPoint;
    const float* pb = newPoints_.data() + 2 * b.firstPoint;
    if (!found) {
      const float dx = pb[0] - pa[0], dy = pb[1] - pa[1];
      const float rx = std::round(dx), ry = std::round(dy);
      if (std::fabs(dx - rx) > kSlack || std::fabs(dy - ry) > kSlack || (rx == 0 && ry == 0)) {
        continue;
      }
      if (std::fabs(rx) >= static_cast<float>(b.clip.x1 - b.clip.x0) ||
          std::fabs(ry) >= static_cast<float>(b.clip.y1 - b.clip.y0))
        continue;
      found = true;
      mx = rx;
      my = ry;
      plan.view = b.clip;
    } else if (!SameClip(b.clip, plan.view)) {
      continue;
    }
    bool translated = true;
    for (uint32_t k = 0; k < 2 * a.pointCount && translated; k += 2)
      translated = std::fabs(pb[k] - pa[k] - mx) <= kSlack && std::fabs(pb[k + 1] - pa[k + 1] - my) <= kSlack;
    if (translated) {
      fate[i] = kMoved;
      ++moved;
    }
  }
  if (!found || moved == 0 || Empty(plan.view)) return false;
  // Pixels move right by dx and down by dy (the list's y is upwards).
  plan.dx = static_cast<int>(mx);
  plan.dy = -static_cast<int>(my);
  const Clip& view = plan.view;
  plan.redraw.clear();
  // What came into view: the view's pixels whose source lay outside it.
  if (plan.dx > 0) plan.redraw.push_back({view.x0, view.y0, view.x0 + plan.dx, view.y1});
  if (plan.dx < 0) plan.redraw.push_back({view.x1 + plan.dx, view.y0, view.x1, view.y1});
  if (plan.dy > 0) plan.redraw.push_back({view.x0, view.y0, view.x1, view.y0 + plan.dy});
  if (plan.dy < 0) plan.redraw.push_back({view.x0, view.y1 + plan.dy, view.x1, view.y1});
  // What is drawn no more showed where it was, and its pixels moved with the view.
  for (size_t i = 0; i < was.size(); ++i) {
    if (stays[i]) continue;
    const Clip before = RedrawOf(was[i].bounds, W, H);
    plan.redraw.push_back(before);
    plan.redraw.push_back(Meet(Moved(before, plan.dx, plan.dy), view));
  }
  for (size_t i = 0; i < now.size(); ++i) {
    const Shot& b = now[i];
    if (partner[i] < 0) {
      plan.redraw.push_back(RedrawOf(b.bounds, W, H));
      continue;
    }
    const Shot& a = was[static_cast<size_t>(partner[i])];
    if (fate[i] == kMoved) continue;
    const Clip before = RedrawOf(a.bounds, W, H);
    if (fate[i] == kSame) {
      // It stayed while the pixels under or over it moved, unless it looks the same everywhere.
      if (b.clear || (b.fills && Contains(b.fill, view))) continue;
      if (Empty(Meet(before, view))) continue;
      plan.redraw.push_back(Meet(before, view));
      plan.redraw.push_back(Meet(Moved(before, plan.dx, plan.dy), view));
      continue;
    }
    plan.redraw.push_back(before);
    plan.redraw.push_back(RedrawOf(b.bounds, W, H));
    plan.redraw.push_back(Meet(Moved(before, plan.dx, plan.dy), view));
  }
  // Each area walks the whole list again: many small ones cost more than one repaint around them.
  constexpr size_t kMostAreas = 12;
  if (plan.redraw.size() > 4 * kMostAreas) return false;
  Merge(plan.redraw);
  return plan.redraw.size() <= kMostAreas;
}

void SoftwarePainter::MovePixels(const Clip& view, int dx, int dy) {
  auto* pixels = static_cast<uint8_t*>(target_->pixels);
  const int pitch = target_->pitch;
  const int x0 = std::max(view.x0, view.x0 + dx), x1 = std::min(view.x1, view.x1 + dx);
  const int y0 = std::max(view.y0, view.y0 + dy), y1 = std::min(view.y1, view.y1 + dy);
  if (x1 <= x0 || y1 <= y0) return;
  const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
  auto row = [&](int y) {
    std::memmove(pixels + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x0) * 4,
                 pixels + static_cast<ptrdiff_t>(y - dy) * pitch + static_cast<ptrdiff_t>(x0 - dx) * 4, bytes);
  };
  // Rows in the order that reads each source row before it is written over.
  if (dy > 0)
    for (int y = y1 - 1; y >= y0; --y) row(y);
  else
    for (int y = y0; y < y1; ++y) row(y);
}

bool SoftwarePainter::Paint(const DrawList& list) {
  const int W = target_->w, H = target_->h;
  // The list the last paint drew, kept as it was: nothing to compare.
  const bool same = list.kept() && &list == paintedList_ && list.epoch() == paintedEpoch_ && !painted_.empty() &&
                    W == list.width && H == list.height && paintedWidth_ == W && paintedHeight_ == H;
  const RepaintArea area = same                                  ? RepaintArea{RepaintArea::Kind::None, {}}
                           : W == list.width && H == list.height ? AreaToRepaint(painted_, paintedWidth_, paintedHeight_, list)
                                                                 : RepaintArea{};
  lastPixels_ = 0;
  lastMoved_ = 0;
  lastHidden_ = 0;
  lastArea_[0] = lastArea_[1] = lastArea_[2] = lastArea_[3] = 0;
  if (area.kind == RepaintArea::Kind::None) return false;
  const float fh = static_cast<float>(H);
  // Everything is drawn inside limit: the area that changed, or the whole surface.
  Clip limit{0, 0, W, H};
  if (area.kind == RepaintArea::Kind::Rect) {
    limit.x0 = std::clamp(static_cast<int>(area.rect.x0), 0, W);
    limit.x1 = std::clamp(static_cast<int>(area.rect.x1), 0, W);
    limit.y0 = std::clamp(static_cast<int>(fh - area.rect.y1), 0, H);
    limit.y1 = std::clamp(static_cast<int>(fh - area.rect.y0), 0, H);
  }
  // The kept backdrop is painted whole, hiding nothing: what hides it now may move away.
  hidden_.clear();
  seeThroughOf_.clear();
  rowsOf_.clear();
  clearUnder_ = SIZE_MAX;
  lastHidden_ = 0;
  lastSkipped_ = 0;
  lastSkippedRows_ = 0;
  PlanBackdrop(list);
  // What each item drew is kept unless no pixels can be moved: over a picture under the whole
  // screen (they would carry it along with what moves over it), or in a frame of a move by
  // fractions of a pixel (some item kept its size and moved by a fraction). Then keeping it
  // costs more than it can save.
  bool noMove = backdrop_.picture;
  for (size_t i = 0, j = 0; i < list.items.size() && j < painted_.size() && !noMove; ++i) {
    const DrawItem& item = list.items[i];
    if (item.commandCount == 0) continue;
    const PaintedItem& was = painted_[j++];
    if (was.stamp == item.stamp) continue;
    const float dx = item.bounds.x0 - was.bounds.x0, dy = item.bounds.y0 - was.bounds.y0;
    const bool sameSize =
        std::fabs(item.bounds.x1 - was.bounds.x1 - dx) < 1e-3f && std::fabs(item.bounds.y1 - was.bounds.y1 - dy) < 1e-3f;
    noMove = sameSize && (std::fabs(dx - std::round(dx)) > 1e-2f || std::fabs(dy - std::round(dy)) > 1e-2f);
  }
  Scroll& plan = scroll_;
  bool scrolled = false;
  if (!noMove) {
    TakeShots(list, newShots_, newPoints_);
    scrolled = W == list.width && H == list.height && PlanScroll(list, plan);
  } else {
    newShots_.clear();
    newPoints_.clear();
  }
  if (scrolled) {
    int64_t redraw = 0;
    for (const Clip& c : plan.redraw) redraw += AreaOf(c);
    scrolled = redraw < AreaOf(limit);
  }
  // Only what is drawn again can be hidden, and only by what is drawn with it.
  Clip drawn = limit;
  if (scrolled) {
    drawn = {0, 0, 0, 0};
    for (const Clip& c : plan.redraw) drawn = Union(drawn, c);
  }
  FindHidden(list, useKept_ ? backdrop_.last : backdrop_.first, drawn);
  RememberPainted(list, painted_);
  paintedEpoch_ = list.epoch();
  paintedList_ = &list;
  shots_.swap(newShots_);
  points_.swap(newPoints_);
  paintedWidth_ = list.width;
  paintedHeight_ = list.height;
  ++frame_;
  if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
  if (scrolled) {
    MovePixels(plan.view, plan.dx, plan.dy);
    Clip all = plan.view;
    for (const Clip& c : plan.redraw) {
      PaintArea(list, c);
      lastPixels_ += AreaOf(c);
      all = {std::min(all.x0, c.x0), std::min(all.y0, c.y0), std::max(all.x1, c.x1), std::max(all.y1, c.y1)};
    }
    lastMoved_ = AreaOf(plan.view);
    limit = all;
  } else {
    PaintArea(list, limit);
    lastPixels_ = AreaOf(limit);
  }
  lastArea_[0] = limit.x0;
  lastArea_[1] = limit.y0;
  lastArea_[2] = limit.x1;
  lastArea_[3] = limit.y1;
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
  texts_.Evict(frame_);
  return true;
}

bool SoftwarePainter::Opaque(const std::string& key, bool grey) {
  SDL_Surface* s = grey ? GreyImage(key) : Image(key);
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  auto& known = opaque_[grey ? "grey " + key : key];
  if (known.first == s) return known.second;
  bool all = true;
  for (int y = 0; y < s->h && all; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w && all; ++x) all = row[x] >> 24 == 255;
  }
  known = {s, all};
  return all;
}

bool SoftwarePainter::HidesScreen(const DrawList& list, const DrawItem& item) {
  const float W = static_cast<float>(list.width), H = static_cast<float>(list.height);
  if (item.commandCount == 0) return false;
  const DrawCommand& cmd = list.commands[item.firstCommand];
  // A clear writes its colour over the whole area, whatever was there.
  if (cmd.kind == DrawKind::Clear) return true;
  if (item.commandCount != 1 || cmd.kind != DrawKind::Texture || cmd.shape != CommandShape::Triangles || cmd.vertexCount != 6 ||
      ToRgba(cmd.color).a != 255)
    return false;
  if (cmd.clip >= 0) {
    const ScreenClip& c = list.clips[static_cast<size_t>(cmd.clip)];
    if (c.x0 > 0 || c.y0 > 0 || c.x1 < W || c.y1 < H) return false;
  }
  // Two triangles over the four corners of one upright rectangle around the screen, split along
  // a diagonal (the corners each leaves out are opposite).
  const DrawVertex* v = list.vertices.data() + cmd.firstVertex;
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (int i = 1; i < 6; ++i) {
    x0 = std::min(x0, v[i].x);
    x1 = std::max(x1, v[i].x);
    y0 = std::min(y0, v[i].y);
    y1 = std::max(y1, v[i].y);
  }
  if (x0 > 0 || y0 > 0 || x1 < W || y1 < H) return false;
  int missing[2];
  for (int t = 0; t < 2; ++t) {
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
      const DrawVertex& p = v[t * 3 + i];
      if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
      seen |= 1 << ((p.x == x1 ? 1 : 0) | (p.y == y1 ? 2 : 0));
    }
    if (__builtin_popcount(static_cast<unsigned>(seen)) != 3) return false;
    missing[t] = __builtin_ctz(static_cast<unsigned>(~seen & 15));
  }
  if ((missing[0] ^ missing[1]) != 3) return false;
  return Opaque(list.textures[static_cast<size_t>(cmd.resource)], cmd.grey);
}

void SoftwarePainter::PlanBackdrop(const DrawList& list) {
  const int W = target_->w, H = target_->h;
  backdrop_ = {};
  useKept_ = false;
  const std::vector<uint64_t> before = std::move(lastKeys_);
  lastKeys_.clear();
  if (list.width != W || list.height != H) return;
  const float fw = static_cast<float>(W), fh = static_cast<float>(H);
  auto covers = [&](const DrawItem& item) {
    return item.bounds.x0 <= 0 && item.bounds.y0 <= 0 && item.bounds.x1 >= fw && item.bounds.y1 >= fh;
  };
  const auto& items = list.items;
  for (size_t i = items.size(); i-- > 0;)
    if (covers(items[i]) && HidesScreen(list, items[i])) {
      backdrop_.first = i;
      backdrop_.hides = true;
      break;
    }
  // What each item of the backdrop draws: a picture is known by its stamp, a flat band by its
  // colour and its pixels alone (a band wider than the screen draws the same pixels wherever it
  // slides sideways).
  std::vector<uint64_t>& keys = lastKeys_;
  keys = {static_cast<uint64_t>(W), static_cast<uint64_t>(H), backdrop_.first};
  std::vector<size_t> ends;  // the item index after each key
  for (size_t i = backdrop_.first; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.commandCount == 0) continue;
    const DrawCommand& cmd = list.commands[item.firstCommand];
    if (covers(item)) {
      keys.push_back(item.stamp);
      backdrop_.picture = backdrop_.picture || item.kind != DrawItemKind::Clear;
    } else if (item.commandCount == 1 && cmd.kind == DrawKind::Triangles && cmd.isRect) {
      const Rect& r = cmd.rect;
      Clip f{CeilInt((r.xMin() - 0.5f)), CeilInt((fh - r.yMax() - 0.5f)), CeilInt((r.xMax() - 0.5f)),
             CeilInt((fh - r.yMin() - 0.5f))};
      f = Meet(f, cmd.clip >= 0 ? PixelsOf(list.clips[static_cast<size_t>(cmd.clip)], W, H) : Clip{0, 0, W, H});
      const Rgba c = ToRgba(cmd.color);
      uint64_t k = Mix(Mix(0, c.r | c.g << 8 | c.b << 16 | static_cast<uint64_t>(c.a) << 24), static_cast<uint64_t>(Empty(f)));
      if (!Empty(f))
        k = Mix(Mix(k, static_cast<uint32_t>(f.x0) | static_cast<uint64_t>(static_cast<uint32_t>(f.y0)) << 32),
                static_cast<uint32_t>(f.x1) | static_cast<uint64_t>(static_cast<uint32_t>(f.y1)) << 32);
      keys.push_back(k);
    } else {
      break;
    }
    ends.push_back(i + 1);
  }
  // The kept picture serves while what it holds is still drawn first.
  auto prefix = [&](const std::vector<uint64_t>& a) {
    return a.size() > 3 && a.size() <= keys.size() && std::equal(a.begin(), a.end(), keys.begin());
  };
  if (kept_ && prefix(keptKeys_)) {
    useKept_ = true;
    backdrop_.last = ends[keptKeys_.size() - 4];
    return;
  }
  // What stood unchanged since the last paint is kept; a backdrop that changes from paint to paint
  // (a picture fading in) is not.
  size_t steady = 0;
  while (steady < keys.size() && steady < before.size() && keys[steady] == before[steady]) ++steady;
  if (steady < 4) return;
  // A clear alone costs less to draw again than to copy.
  const size_t last = ends[steady - 4];
  bool picture = false;
  for (size_t i = backdrop_.first; i < last; ++i)
    picture = picture || (items[i].commandCount > 0 && items[i].kind != DrawItemKind::Clear);
  if (!picture) return;
  if (!kept_ || kept_->w != W || kept_->h != H) {
    if (kept_) SDL_FreeSurface(kept_);
    kept_ = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    keptKeys_.clear();
    if (!kept_) return;
  }
  SDL_Surface* const target = target_;
  target_ = kept_;
  PaintItems(list, {0, 0, W, H}, backdrop_.first, last);
  target_ = target;
  keptKeys_.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(steady));
  backdrop_.last = last;
  useKept_ = true;
}

namespace {

// A command's clip in target pixels, inside limit (limit itself when it has none).
Clip CommandClip(const DrawList& list, int32_t index, const Clip& limit, int height) {
  if (index < 0) return limit;
  const ScreenClip& c = list.clips[static_cast<size_t>(index)];
  const float h = static_cast<float>(height);
  return {std::max(limit.x0, CeilInt((c.x0 - 0.5f))), std::max(limit.y0, CeilInt((h - c.y1 - 0.5f))),
          std::min(limit.x1, CeilInt((c.x1 - 0.5f))), std::min(limit.y1, CeilInt((h - c.y0 - 0.5f)))};
}

}  // namespace

namespace {
constexpr float kSmallCover = 32 * 32;

// The box around an outline's points (at least one), in target pixels.
struct Box {
  float x0, y0, x1, y1;
  float Area() const { return (x1 - x0) * (y1 - y0); }
};
Box BoxOf(const std::vector<SoftwarePainter::P>& points) {
  Box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const SoftwarePainter::P& p : points) {
    b.x0 = std::min(b.x0, p.x);
    b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}
}  // namespace

bool SoftwarePainter::RowCovered(const std::vector<Run>& runs, int x0, int x1) {
  for (const Run& r : runs) {
    if (r.x0 > x0) return false;
    if (r.x1 >= x1) return true;
  }
  return false;
}

namespace {
// Whether the y of an outline's points, taken round from its top point, only rises and then only
// falls: then the outline walk loses no side on any row inside it, and finds each row's span
// alike whatever row it starts at.
bool RisesThenFalls(const std::vector<SoftwarePainter::P>& pts) {
  const size_t n = pts.size();
  if (n < 3) return false;
  size_t top = 0;
  for (size_t i = 1; i < n; ++i)
    if (pts[i].y < pts[top].y) top = i;
  // Round from the top: points after it rise, then fall back to it, with no rise once falling.
  size_t i = top;
  float y = pts[top].y;
  bool falling = false;
  for (size_t k = 1; k < n; ++k) {
    i = i + 1 == n ? 0 : i + 1;
    const float next = pts[i].y;
    if (next < y)
      falling = true;
    else if (falling && next > y)
      return false;
    y = next;
  }
  return true;
}

// A walk of an outline inside clip, left out of the rows outside [rows.first, rows.second): its
// end is moved up always, its start only when that finds the same spans.
Clip WalkedRows(Clip clip, std::pair<int, int> rows, const std::vector<SoftwarePainter::P>& outline) {
  clip.y1 = std::min(clip.y1, rows.second);
  if (rows.first > clip.y0 && RisesThenFalls(outline)) clip.y0 = rows.first;
  return clip;
}
}  // namespace

void SoftwarePainter::OutlineOf(const DrawList& list, const DrawCommand& cmd) {
  const float fh = static_cast<float>(target_->h);
  const DrawVertex* vs = list.vertices.data() + cmd.firstVertex;
  const uint32_t n = cmd.shape == CommandShape::Ring ? cmd.vertexCount / 2 : cmd.vertexCount;
  outer_.clear();
  for (uint32_t v = 0; v < n; ++v) outer_.push_back({vs[v].x, fh - vs[v].y, 0, 0});
}

bool SoftwarePainter::Covered(const DrawList& list, const DrawItem& item, const DrawCommand& cmd, const Clip& limit) {
  const int W = target_->w, H = target_->h;
  const Clip clip = CommandClip(list, cmd.clip, limit, H);
  if (Empty(clip)) return true;
  auto row = [&](int y, int x0, int x1) { return RowCovered(cover_[static_cast<size_t>(y)], x0, x1); };
  auto rect = [&](const Clip& k) {
    if (!Contains(coverBounds_, k)) return false;
    for (int y = k.y0; y < k.y1; ++y)
      if (!row(y, k.x0, k.x1)) return false;
    return true;
  };
  if (cmd.kind == DrawKind::Triangles && cmd.isRect) {
    const Clip k = RectPixels(cmd.rect, clip, H);
    return Empty(k) || rect(k);
  }
  if (cmd.kind == DrawKind::Triangles && cmd.shape != CommandShape::Triangles) {
    // A fill or a ring draws inside its (outer) outline's spans.
    const uint32_t n = cmd.shape == CommandShape::Ring ? cmd.vertexCount / 2 : cmd.vertexCount;
    if (n < 3) return true;
    // Most shapes stick out of what covers them: their corners tell at once.
    const DrawVertex* vs = list.vertices.data() + cmd.firstVertex;
    float x0 = vs[0].x, x1 = x0, y0 = vs[0].y, y1 = y0;
    for (uint32_t v = 1; v < n; ++v) {
      x0 = std::min(x0, vs[v].x);
      x1 = std::max(x1, vs[v].x);
      y0 = std::min(y0, vs[v].y);
      y1 = std::max(y1, vs[v].y);
    }
    const float fh = static_cast<float>(H);
    const Clip box =
        Meet({CeilInt((x0 - 0.5f)), CeilInt((fh - y1 - 0.5f)), CeilInt((x1 - 0.5f)), CeilInt((fh - y0 - 0.5f))}, clip);
    if (!Empty(box)) {
      if (!Contains(coverBounds_, box)) return false;
      // Every pixel the outline holds lies in its box: a covered box (a pip under a card) needs
      // no walk of the outline. A small shape whose box is not covered is drawn: the walk would
      // cost about what drawing it does.
      if (rect(box)) return true;
      if (AreaOf(box) < static_cast<int64_t>(kSmallCover)) return false;
    }
    OutlineOf(list, cmd);
    bool all = true;
    if (ConvexRows(outer_.data(), outer_.size(), clip, [&](int y, int a, int b) { return all = row(y, a, b); })) return all;
  }
  // Pictures, texts and triangles: anywhere in the item's area.
  const Clip k = Meet(RedrawOf(item.bounds, W, H), clip);
  return !Empty(k) && rect(k);
}

void SoftwarePainter::AddCover(const DrawList& list, const DrawCommand& cmd, const Clip& limit, std::pair<int, int> rows) {
  // Only a flat fill replaces its pixels whatever lay under them. A small one hides little (a
  // pip, a dot) and costs as much to gather as it would save.
  if (cmd.kind != DrawKind::Triangles || ToRgba(cmd.color).a != 255) return;
  if (cmd.isRect ? cmd.rect.width * cmd.rect.height < kSmallCover : cmd.vertexCount < 4) return;
  const int H = target_->h;
  const Clip clip = CommandClip(list, cmd.clip, limit, H);
  if (Empty(clip)) return;
  pending_.clear();
  if (cmd.isRect) {
    const Clip k = RectPixels(cmd.rect, {clip.x0, std::max(clip.y0, rows.first), clip.x1, std::min(clip.y1, rows.second)}, H);
    for (int y = k.y0; y < k.y1 && k.x1 > k.x0; ++y) pending_.push_back({y, k.x0, k.x1});
  } else if (cmd.shape == CommandShape::ConvexFan) {
    OutlineOf(list, cmd);
    if (outer_.size() < 3 || BoxOf(outer_).Area() < kSmallCover) return;
    // An outline whose walk skipped a row may skip another one when drawn from a clip's top.
    if (!ConvexRows(outer_.data(), outer_.size(), WalkedRows(clip, rows, outer_), [&](int y, int x0, int x1) {
          pending_.push_back({y, x0, x1});
        }))
      return;
  } else {
    return;
  }
  if (pending_.empty()) return;
  Clip added{pending_.front().x0, pending_.front().y, pending_.front().x1, pending_.back().y + 1};
  for (const RowRun& p : pending_) {
    added.x0 = std::min(added.x0, p.x0);
    added.x1 = std::max(added.x1, p.x1);
    std::vector<Run>& runs = cover_[static_cast<size_t>(p.y)];
    // Runs stay sorted and apart: the new one swallows those it meets or touches. Most rows
    // have none yet, or only runs to the left of the new one.
    if (runs.empty()) {
      coverRows_.push_back(p.y);
      runs.push_back({p.x0, p.x1});
      continue;
    }
    if (runs.back().x1 < p.x0) {
      runs.push_back({p.x0, p.x1});
      continue;
    }
    size_t i = 0;
    while (i < runs.size() && runs[i].x1 < p.x0) ++i;
    size_t j = i;
    int a = p.x0, b = p.x1;
    for (; j < runs.size() && runs[j].x0 <= p.x1; ++j) {
      a = std::min(a, runs[j].x0);
      b = std::max(b, runs[j].x1);
    }
    if (i == j) {
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), Run{a, b});
    } else {
      runs[i] = {a, b};
      if (j > i + 1) runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i + 1), runs.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }
  coverBounds_ = Union(coverBounds_, added);
}

void SoftwarePainter::FindHidden(const DrawList& list, size_t first, const Clip& limit) {
  const int H = target_->h;
  hidden_.assign(list.items.size(), 0);
  seeThroughOf_.assign(list.items.size(), {0, 0});
  rowsOf_.assign(list.items.size(), {0, H});
  seeThrough_.clear();
  clearUnder_ = SIZE_MAX;
  if (!skipHidden_ || list.width != target_->w || list.height != H || Empty(limit)) return;
  // The limit in the list's coordinates (y upwards), as PaintItems passes items by.
  const float fh = static_cast<float>(H);
  const ScreenClip near{static_cast<float>(limit.x0), fh - static_cast<float>(limit.y1), static_cast<float>(limit.x1),
                        fh - static_cast<float>(limit.y0)};
  if (cover_.size() != static_cast<size_t>(H)) cover_.assign(static_cast<size_t>(H), {});
  for (int y : coverRows_) cover_[static_cast<size_t>(y)].clear();
  coverRows_.clear();
  coverBounds_ = {0, 0, 0, 0};
  // From the top of the list down: an item is hidden when what was gathered above it covers all it
  // draws; else what it fills opaquely hides the items under it.
  for (size_t i = list.items.size(); i-- > first;) {
    const DrawItem& item = list.items[i];
    if (item.commandCount == 0 || item.kind == DrawItemKind::Clear) continue;
    if (item.bounds.x1 < near.x0 || item.bounds.x0 > near.x1 || item.bounds.y1 < near.y0 || item.bounds.y0 > near.y1) continue;
    bool hidden = !Empty(coverBounds_);
    for (uint32_t c = 0; c < item.commandCount && hidden; ++c) {
      const DrawCommand& cmd = list.commands[item.firstCommand + c];
      hidden = cmd.kind != DrawKind::Clear && Covered(list, item, cmd, limit);
    }
    if (hidden) {
      hidden_[i] = 1;
      ++lastHidden_;
      continue;
    }
    // Rows that what lies above covers across the item's width need neither its see-through
    // spans nor its cover: they are covered already.
    if (!Empty(coverBounds_)) RowsLeft(list, i, limit);
    if (item.commandCount == 1) SeeThroughSpans(list, i, limit);
    for (uint32_t c = 0; c < item.commandCount; ++c) AddCover(list, list.commands[item.firstCommand + c], limit, rowsOf_[i]);
  }
  // A clear under all of it needs to write only the pixels the opaque fills above leave.
  if (first < list.items.size() && list.items[first].kind == DrawItemKind::Clear) clearUnder_ = first;
}

void SoftwarePainter::RowsLeft(const DrawList& list, size_t index, const Clip& limit) {
  // Only shapes: their pixels' centres lie inside the item's area (pictures and texts are given a
  // pixel more around it).
  const DrawItem& item = list.items[index];
  for (uint32_t c = 0; c < item.commandCount; ++c)
    if (list.commands[item.firstCommand + c].kind != DrawKind::Triangles) return;
  const float fh = static_cast<float>(target_->h);
  const ScreenClip& b = item.bounds;
  const Clip box =
      Meet({CeilInt((b.x0 - 0.5f)), CeilInt((fh - b.y1 - 0.5f)), CeilInt((b.x1 - 0.5f)), CeilInt((fh - b.y0 - 0.5f))}, limit);
  if (Empty(box) || Empty(Meet(box, coverBounds_))) return;
  int y0 = box.y0, y1 = box.y1;
  while (y1 > y0 && RowCovered(cover_[static_cast<size_t>(y1 - 1)], box.x0, box.x1)) --y1;
  while (y0 < y1 && RowCovered(cover_[static_cast<size_t>(y0)], box.x0, box.x1)) ++y0;
  rowsOf_[index] = {y0, y1};
  lastSkippedRows_ += (box.y1 - box.y0) - (y1 - y0);
}

void SoftwarePainter::SeeThroughSpans(const DrawList& list, size_t index, const Clip& limit) {
  // A see-through fill (a card's shadow) costs a blend per pixel, and the opaque fills above it
  // (its card) write over most of them: it keeps the spans those leave, gathered here as the
  // walk from the top has reached it.
  const DrawCommand& cmd = list.commands[list.items[index].firstCommand];
  const uint32_t a = ToRgba(cmd.color).a;
  if (cmd.kind != DrawKind::Triangles || cmd.shape != CommandShape::ConvexFan || cmd.isRect || a == 0 || a == 255 ||
      cmd.vertexCount < 3 || Empty(coverBounds_))
    return;
  OutlineOf(list, cmd);
  const Box b = BoxOf(outer_);
  const Clip box{CeilInt((b.x0 - 0.5f)), CeilInt((b.y0 - 0.5f)), CeilInt((b.x1 - 0.5f)), CeilInt((b.y1 - 0.5f))};
  if (b.Area() < kSmallCover || Empty(Meet(box, coverBounds_))) return;
  const Clip clip = WalkedRows(CommandClip(list, cmd.clip, limit, target_->h), rowsOf_[index], outer_);
  const size_t start = seeThrough_.size();
  int64_t left = 0;
  const bool whole = ConvexRows(outer_.data(), outer_.size(), clip, [&](int y, int a0, int a1) {
    int from = a0;
    for (const Run& r : cover_[static_cast<size_t>(y)]) {
      if (r.x1 <= from) continue;
      if (r.x0 >= a1) break;
      if (r.x0 > from) seeThrough_.push_back({y, from, r.x0});
      left += std::min(a1, r.x1) - std::max(from, r.x0);
      from = r.x1;
      if (from >= a1) break;
    }
    if (a1 > from) seeThrough_.push_back({y, from, a1});
  });
  // A walk that lost a row finds other spans from another first row: such a shape is drawn whole.
  if (!whole) {
    seeThrough_.resize(start);
    return;
  }
  seeThroughOf_[index] = {static_cast<uint32_t>(start), static_cast<uint32_t>(seeThrough_.size())};
  lastSkipped_ += left;
}

void SoftwarePainter::PaintArea(const DrawList& list, const Clip& limit) {
  size_t first = backdrop_.first;
  if (useKept_) {
    const size_t bytes = static_cast<size_t>(limit.x1 - limit.x0) * 4;
    for (int y = limit.y0; y < limit.y1; ++y)
      std::memcpy(static_cast<uint8_t*>(target_->pixels) + static_cast<ptrdiff_t>(y) * target_->pitch + limit.x0 * 4,
                  static_cast<const uint8_t*>(kept_->pixels) + static_cast<ptrdiff_t>(y) * kept_->pitch + limit.x0 * 4, bytes);
    first = backdrop_.last;
  }
  PaintItems(list, limit, first, list.items.size());
}

void SoftwarePainter::PaintItems(const DrawList& list, const Clip& limit, size_t first, size_t last) {
  const int W = target_->w, H = target_->h;
  const float fh = static_cast<float>(H);
  const bool partial = limit.x0 > 0 || limit.y0 > 0 || limit.x1 < W || limit.y1 < H;
  // The limit in the list's coordinates (y upwards).
  const ScreenClip near{static_cast<float>(limit.x0), fh - static_cast<float>(limit.y1), static_cast<float>(limit.x1),
                        fh - static_cast<float>(limit.y0)};
  auto clipOf = [&](int32_t index) { return CommandClip(list, index, limit, H); };
  if (first == backdrop_.first && backdrop_.hides && first < last && list.items[first].kind != DrawItemKind::Clear) {
    // Under a picture that hides the whole screen: its edges fall on pixel centres, and a centre
    // that rounding left out of both its triangles shows this, in every paint alike.
    auto* px = static_cast<uint32_t*>(target_->pixels);
    const int pitch = target_->pitch / 4;
    for (int y = limit.y0; y < limit.y1; ++y) std::fill(px + y * pitch + limit.x0, px + y * pitch + limit.x1, 0xFF000000u);
  }
  for (size_t index = first; index < last; ++index) {
    const DrawItem& item = list.items[index];
    if (index < hidden_.size() && hidden_[index]) continue;
    // Outside the area that changed, the surface already shows the item.
    if (partial && item.kind != DrawItemKind::Clear &&
        (item.bounds.x1 < near.x0 || item.bounds.x0 > near.x1 || item.bounds.y1 < near.y0 || item.bounds.y0 > near.y1))
      continue;
    if (index < seeThroughOf_.size() && seeThroughOf_[index].second > seeThroughOf_[index].first) {
      // The spans of a see-through fill that nothing above writes over, inside this area.
      const DrawCommand& cmd = list.commands[item.firstCommand];
      const Clip clip = clipOf(cmd.clip);
      const Rgba c = ToRgba(cmd.color);
      const Solid over = SolidOf(c.r, c.g, c.b, c.a);
      auto* pixels = static_cast<uint32_t*>(target_->pixels);
      const int pitch = target_->pitch / 4;
      for (uint32_t k = seeThroughOf_[index].first; k < seeThroughOf_[index].second; ++k) {
        const RowRun& r = seeThrough_[k];
        if (r.y < clip.y0 || r.y >= clip.y1) continue;
        const int x0 = std::max(r.x0, clip.x0), x1 = std::min(r.x1, clip.x1);
        if (x1 > x0) OverSpan(pixels + r.y * pitch, x0, x1, over);
      }
      continue;
    }
    for (uint32_t ci = 0; ci < item.commandCount; ++ci) {
      const DrawCommand& cmd = list.commands[item.firstCommand + ci];
      if (cmd.kind == DrawKind::Clear) {
        // A plain fill: several times faster here than SDL_FillRect.
        const Rgba c = ToRgba(cmd.color);
        const uint32_t value = (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b;
        auto* px = static_cast<uint32_t*>(target_->pixels);
        const int pitch = target_->pitch / 4;
        if (index == clearUnder_) {
          // Between the runs that opaque fills drawn after it write over.
          for (int y = limit.y0; y < limit.y1; ++y) {
            uint32_t* row = px + y * pitch;
            int x = limit.x0;
            for (const Run& r : cover_[static_cast<size_t>(y)]) {
              if (r.x1 <= x) continue;
              if (r.x0 >= limit.x1) break;
              if (r.x0 > x) std::fill(row + x, row + r.x0, value);
              x = r.x1;
              if (x >= limit.x1) break;
            }
            if (x < limit.x1) std::fill(row + x, row + limit.x1, value);
          }
        } else if (!partial && pitch == W)
          std::fill(px, px + static_cast<size_t>(W) * static_cast<size_t>(H), value);
        else
          for (int y = limit.y0; y < limit.y1; ++y) std::fill(px + y * pitch + limit.x0, px + y * pitch + limit.x1, value);
        continue;
      }
      const Clip whole = clipOf(cmd.clip);
      if (whole.x1 <= whole.x0 || whole.y1 <= whole.y0) continue;
      // A shape's rows that opaque fills above cover are left out; an outline walk that could lose
      // a side still starts where it would without them (it would find other spans from lower).
      Clip clip = whole;
      if (index < rowsOf_.size() && cmd.kind == DrawKind::Triangles) {
        clip.y0 = std::max(clip.y0, rowsOf_[index].first);
        clip.y1 = std::min(clip.y1, rowsOf_[index].second);
        if (Empty(clip)) continue;
      }
      if (cmd.kind == DrawKind::Text) {
        DrawText(list.texts[static_cast<size_t>(cmd.resource)], cmd.color, clip, H);
        continue;
      }
      SDL_Surface* tex = nullptr;
      if (cmd.kind == DrawKind::Texture) {
        const std::string& key = list.textures[static_cast<size_t>(cmd.resource)];
        tex = cmd.grey ? GreyImage(key) : Image(key);
      }
      if (cmd.isRect && !tex) {
        FillRect(cmd.rect, cmd.color, clip, H);
        continue;
      }
      const DrawVertex* vs = list.vertices.data() + cmd.firstVertex;
      const bool banding = clip.y0 != whole.y0;
      if (cmd.shape == CommandShape::ConvexFan) {
        outer_.clear();
        for (uint32_t v = 0; v < cmd.vertexCount; ++v) outer_.push_back({vs[v].x, fh - vs[v].y, 0, 0});
        if (banding && !RisesThenFalls(outer_)) clip.y0 = whole.y0;
        // An opaque body with an opaque border round its own outline (a card): one walk of the
        // outline lays both, the body between the border's sides, instead of the body whole and the
        // border over it.
        if (ci + 1 < item.commandCount && ToRgba(cmd.color).a == 255) {
          const DrawCommand& ring = list.commands[item.firstCommand + ci + 1];
          const DrawVertex* rs = list.vertices.data() + ring.firstVertex;
          const uint32_t n = cmd.vertexCount;
          bool border = ring.kind == DrawKind::Triangles && ring.shape == CommandShape::Ring && ring.vertexCount == 2 * n &&
                        ring.clip == cmd.clip && n >= 3 && ToRgba(ring.color).a == 255;
          for (uint32_t v = 0; v < n && border; ++v) border = rs[v].x == vs[v].x && rs[v].y == vs[v].y;
          if (border) {
            inner_.clear();
            for (uint32_t v = 0; v < n; ++v) inner_.push_back({rs[n + v].x, fh - rs[n + v].y, 0, 0});
            // The border's walk starts where its own would.
            if (clip.y0 != whole.y0 && !RisesThenFalls(inner_)) clip.y0 = whole.y0;
            const Rgba b = ToRgba(cmd.color);
            const uint32_t body = 0xFF000000u | (b.r << 16) | (b.g << 8) | b.b;
            FillRing(outer_.data(), inner_.data(), n, ring.color, clip, &body);
            ++ci;
            continue;
          }
        }
        FillConvex(outer_.data(), outer_.size(), cmd.color, clip);
        continue;
      }
      if (cmd.shape == CommandShape::Ring) {
        const uint32_t n = cmd.vertexCount / 2;
        outer_.clear();
        inner_.clear();
        for (uint32_t v = 0; v < n; ++v) {
          outer_.push_back({vs[v].x, fh - vs[v].y, 0, 0});
          inner_.push_back({vs[n + v].x, fh - vs[n + v].y, 0, 0});
        }
        if (banding && !(RisesThenFalls(outer_) && RisesThenFalls(inner_))) clip.y0 = whole.y0;
        FillRing(outer_.data(), inner_.data(), n, cmd.color, clip);
        continue;
      }
      for (uint32_t v = 0; v + 2 < cmd.vertexCount; v += 3) {
        const DrawVertex& a = list.vertices[cmd.firstVertex + v];
        const DrawVertex& b = list.vertices[cmd.firstVertex + v + 1];
        const DrawVertex& c = list.vertices[cmd.firstVertex + v + 2];
        if (tex) {
          const float tw = static_cast<float>(tex->w), th = static_cast<float>(tex->h);
          TextureTriangle({a.x, fh - a.y, a.u * tw, (1 - a.v) * th}, {b.x, fh - b.y, b.u * tw, (1 - b.v) * th},
                          {c.x, fh - c.y, c.u * tw, (1 - c.v) * th}, tex, cmd.color, clip);
        } else {
          FillTriangle({a.x, fh - a.y, 0, 0}, {b.x, fh - b.y, 0, 0}, {c.x, fh - c.y, 0, 0}, cmd.color, clip);
        }
      }
    }
  }
}

}  // namespace Platform
