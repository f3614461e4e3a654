#include "platform/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

#include "platform/codec/Utf8.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/RichText.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {
namespace {

// Screen areas as edges (pixels, y up), so that intersections read plainly.
struct Area {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  float size() const { return empty() ? 0 : width() * height(); }
  Area Meet(const Area& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};

Area OfQuad(const Vector2 q[4]) {
  Area a{q[0].x, q[0].y, q[0].x, q[0].y};
  for (int i = 1; i < 4; ++i) {
    a.x0 = std::min(a.x0, q[i].x);
    a.y0 = std::min(a.y0, q[i].y);
    a.x1 = std::max(a.x1, q[i].x);
    a.y1 = std::max(a.y1, q[i].y);
  }
  return a;
}

Area OfClip(const ScreenClip& c) { return {c.x0, c.y0, c.x1, c.y1}; }

// Window pixels with the origin at the upper-left corner, as screenshots are read.
Rect ToWindowRect(const Area& a, float windowHeight) { return {a.x0, windowHeight - a.y1, a.width(), a.height()}; }

std::string PathOf(const SceneObject* o) {
  std::string path;
  for (; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

bool IsWithin(const SceneObject* o, const SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

const SceneObject* RootCanvasOf(const SceneObject* o) {
  const SceneObject* root = nullptr;
  for (; o; o = o->parent())
    if (o->GetComponent<Canvas>()) root = o;
  return root;
}

// The component that takes a tap on o: the first one up from o that takes clicks or presses.
const Component* TapHandlerOf(const SceneObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      const auto* h = dynamic_cast<const PointerHandler*>(c.get());
      if (h && (h->pointerEvents() & (PointerHandler::kClick | PointerHandler::kDown))) return c.get();
    }
  return nullptr;
}

bool HasOwnTapHandler(const SceneObject* o) {
  const Component* h = TapHandlerOf(o);
  return h && &h->gameObject() == o;
}

// What one drawn item shows, as the checks need it.
struct Element {
  const DrawItem* item = nullptr;
  size_t index = 0;
  Area visible;     // where it may show: its drawn area within its clip and the window
  Area hit;         // where it takes taps (empty when it takes none)
  float alpha = 0;  // its most opaque command
  bool shade = false;
  struct Text {
    const TextDraw* draw = nullptr;
    Area ink;                              // where the text draws, on the screen
    Area box;                              // its label's box, on the screen
    float standsOutX = 0, standsOutY = 0;  // how far the text runs out of its box each way (pixels)
  };
  std::vector<Text> texts;
};

bool IsDark(const Color& c) { return std::max({c.r, c.g, c.b}) < 0.35f; }

// A translucent dark shape, or a picture dimmed (the dialogs' still backdrop): a piece of a veil.
bool IsShade(const DrawList& frame, const DrawItem& item) {
  for (uint32_t c = 0; c < item.commandCount; ++c) {
    const DrawCommand& cmd = frame.commands[item.firstCommand + c];
    if (cmd.kind == DrawKind::Triangles && IsDark(cmd.color) && cmd.color.a >= 0.25f && cmd.color.a < 0.97f) return true;
    if (cmd.kind == DrawKind::Texture && std::max({cmd.color.r, cmd.color.g, cmd.color.b}) <= 0.7f && cmd.color.a >= 0.9f)
      return true;
  }
  return false;
}

Element Read(const DrawList& frame, size_t index, const LayoutCheckOptions& o) {
  const DrawItem& item = frame.items[index];
  Element e;
  e.item = &item;
  e.index = index;
  Area within{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
  if (item.clip >= 0) within = within.Meet(OfClip(frame.clips[static_cast<size_t>(item.clip)]));
  e.visible = OfClip(item.bounds).Meet(within);
  if (item.hasHitArea && item.raycastTarget && item.blocksRaycasts) e.hit = OfQuad(item.hitQuad).Meet(within);
  for (uint32_t c = 0; c < item.commandCount; ++c) {
    const DrawCommand& cmd = frame.commands[item.firstCommand + c];
    if (cmd.kind == DrawKind::Clear) continue;
    e.alpha = std::max(e.alpha, cmd.color.a);
    if (cmd.kind != DrawKind::Text || cmd.resource < 0) continue;
    const TextDraw& t = frame.texts[static_cast<size_t>(cmd.resource)];
    if (t.boxWidthPx <= 0 || t.boxHeightPx <= 0) continue;
    const TextExtent x = MeasureTextDraw(t);
    // Box pixels (from the upper-left corner, y down) to the screen, through the box's corners.
    const auto at = [&t](float bx, float by) {
      const Vector2 right = (t.corners[1] - t.corners[0]) * (1.0f / t.boxWidthPx);
      const Vector2 down = (t.corners[3] - t.corners[0]) * (1.0f / t.boxHeightPx);
      return t.corners[0] + right * bx + down * by;
    };
    const Vector2 ink[4] = {at(x.x0, x.y0), at(x.x1, x.y0), at(x.x1, x.y1), at(x.x0, x.y1)};
    Element::Text text;
    text.draw = &t;
    text.ink = OfQuad(ink);
    text.box = OfQuad(t.corners);
    text.standsOutX = std::max({0.0f, -x.x0, x.x1 - t.boxWidthPx});
    text.standsOutY = std::max({0.0f, -x.y0, x.y1 - t.boxHeightPx});
    e.texts.push_back(text);
  }
  e.shade = IsShade(frame, item);
  return e;
}

std::string PlainOf(const TextDraw& t) { return t.style.richText ? RichText::StripTags(t.text) : t.text; }

// The area a later element hides others with: its texts' ink, else its drawn area.
std::vector<Area> HidingAreas(const Element& e) {
  if (e.texts.empty()) return {e.visible};
  std::vector<Area> out;
  for (const auto& t : e.texts) out.push_back(t.ink.Meet(e.visible.empty() ? t.ink : e.visible));
  return out;
}

bool Overlap(const Area& a, const Area& b, float minPx) {
  const Area m = a.Meet(b);
  return m.width() >= minPx && m.height() >= minPx;
}

}  // namespace

const char* KindName(LayoutFinding::Kind kind) {
  switch (kind) {
    case LayoutFinding::Kind::TextClipped: return "text clipped by its box";
    case LayoutFinding::Kind::TextOffWindow: return "text clipped by the window";
    case LayoutFinding::Kind::Covered: return "tappable element covered";
    case LayoutFinding::Kind::TextHidden: return "text hidden";
    case LayoutFinding::Kind::AboveVeil: return "undimmed above the veil";
    case LayoutFinding::Kind::TextBroken: return "text not whole UTF-8";
  }
  return "?";
}

std::string LayoutFinding::ToString() const {
  const auto rectText = [](const Rect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return std::string(b);
  };
  std::string s = std::string(KindName(kind)) + ": " + element;
  if (!text.empty()) s += " \"" + text + "\"";
  s += " " + rectText(rect);
  if (!other.empty()) s += " by " + other + " " + rectText(otherRect);
  return s;
}

std::vector<LayoutFinding> CheckLayout(const DrawList& frame, const LayoutCheckOptions& o) {
  std::vector<LayoutFinding> out;
  const float windowH = static_cast<float>(frame.height);
  const Area window{0, 0, static_cast<float>(frame.width), windowH};
  std::vector<Element> elements;
  for (size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    if (item.kind != DrawItemKind::Graphic || !item.object) continue;
    elements.push_back(Read(frame, i, o));
  }
  // A veil: the shades of one parent (a sheet, or the bands around a lit hole) that together span
  // nearly the whole window. What the last veil dims is left out: it is the screen behind, checked
  // on its own.
  struct Veil {
    std::vector<const Element*> pieces;
    Area span;
    size_t last = 0;
    float covered = 0;  // the pieces' areas together
  };
  std::vector<Veil> shades;
  std::vector<const SceneObject*> shadeParents;
  for (size_t k = 0; k < elements.size(); ++k) {
    const Element& e = elements[k];
    if (!e.shade || e.visible.empty()) continue;
    const SceneObject* parent = e.item->object->parent();
    const auto at = std::find(shadeParents.begin(), shadeParents.end(), parent);
    if (at == shadeParents.end()) {
      shadeParents.push_back(parent);
      shades.push_back({{&e}, e.visible, k, e.visible.size()});
      continue;
    }
    Veil& v = shades[static_cast<size_t>(at - shadeParents.begin())];
    v.pieces.push_back(&e);
    v.span = {std::min(v.span.x0, e.visible.x0), std::min(v.span.y0, e.visible.y0), std::max(v.span.x1, e.visible.x1),
              std::max(v.span.y1, e.visible.y1)};
    v.last = k;
    v.covered += e.visible.size();
  }
  size_t first = 0;
  const Veil* veil = nullptr;
  for (const Veil& v : shades)
    // Spread panels of a HUD span the window too, but leave most of it clear; a veil leaves only
    // its hole.
    if (v.span.size() >= o.veilCover * window.size() && v.covered >= o.veilCover * 0.6f * window.size() &&
        (!veil || v.last > veil->last))
      veil = &v;
  if (veil) first = veil->last + 1;
  const auto finding = [&](LayoutFinding::Kind kind, const Element& e, const Area& rect, const std::string& text) {
    LayoutFinding f;
    f.kind = kind;
    f.element = PathOf(e.item->object);
    f.text = text;
    f.rect = ToWindowRect(rect, windowH);
    return f;
  };
  const auto against = [&](LayoutFinding f, const Element& other, const Area& rect) {
    f.other = PathOf(other.item->object);
    f.otherRect = ToWindowRect(rect, windowH);
    return f;
  };

  std::set<std::pair<const SceneObject*, const SceneObject*>> pairs;
  for (size_t k = first; k < elements.size(); ++k) {
    const Element& e = elements[k];
    const SceneObject* object = e.item->object;
    for (const auto& t : e.texts) {
      if (t.draw->style.color.a < 0.1f) continue;
      const std::string plain = PlainOf(*t.draw);
      const float lineGap = o.tolerancePx + o.lineGap * t.draw->fontPx;
      if (t.standsOutX > o.tolerancePx || t.standsOutY > lineGap)
        out.push_back(finding(LayoutFinding::Kind::TextClipped, e, t.ink, plain));
      if (!IsValidUtf8(plain)) out.push_back(finding(LayoutFinding::Kind::TextBroken, e, t.ink, plain));
      // Inside a clip (a scrolled list) the part outside it is meant to be hidden; a text wholly
      // off the window is scrolled away, not clipped.
      const Area shown = e.item->clip >= 0 ? t.ink.Meet(OfClip(frame.clips[static_cast<size_t>(e.item->clip)])) : t.ink;
      if (shown.Meet(window).empty()) continue;
      if (!shown.empty() && (shown.x0 < -o.tolerancePx || shown.y0 < -o.tolerancePx || shown.x1 > window.x1 + o.tolerancePx ||
                             shown.y1 > window.y1 + o.tolerancePx))
        out.push_back(finding(LayoutFinding::Kind::TextOffWindow, e, shown, plain));
      if (shown.empty() || e.alpha < o.visibleAlpha) continue;
      for (size_t m = k + 1; m < elements.size(); ++m) {
        const Element& later = elements[m];
        const SceneObject* by = later.item->object;
        if (later.alpha < o.visibleAlpha || IsWithin(by, object) || IsWithin(object, by)) continue;
        for (const Area& a : HidingAreas(later)) {
          if (!Overlap(shown, a, o.minOverlapPx) || !pairs.insert({object, by}).second) continue;
          out.push_back(against(finding(LayoutFinding::Kind::TextHidden, e, shown, plain), later, a));
        }
      }
    }
    // A tappable backdrop (a dialog's, a scrolled map) lies under everything by design.
    const bool backdrop = e.hit.size() >= o.veilCover * window.size();
    if (!e.hit.empty() && !backdrop && e.item->interactable && HasOwnTapHandler(object)) {
      const Component* handler = TapHandlerOf(object);
      for (size_t m = k + 1; m < elements.size(); ++m) {
        const Element& later = elements[m];
        const SceneObject* by = later.item->object;
        if (later.hit.empty() || IsWithin(by, object) || TapHandlerOf(by) == handler) continue;
        if (!Overlap(e.hit, later.hit, o.minOverlapPx) || !pairs.insert({object, by}).second) continue;
        out.push_back(against(finding(LayoutFinding::Kind::Covered, e, e.hit, {}), later, later.hit));
      }
    }
  }
  if (veil) {
    const SceneObject* veilObject = veil->pieces.front()->item->object;
    const SceneObject* owner = o.veilOwner ? o.veilOwner(*veilObject) : RootCanvasOf(veilObject);
    std::set<const SceneObject*> reported;
    for (size_t k = first; k < elements.size(); ++k) {
      const Element& e = elements[k];
      const SceneObject* object = e.item->object;
      if (e.alpha < o.visibleAlpha || e.visible.empty()) continue;
      if (owner && IsWithin(object, owner)) continue;
      // Over the veil's dark part: what shows in its hole is lit on purpose.
      const auto over = std::find_if(veil->pieces.begin(), veil->pieces.end(),
                                     [&](const Element* piece) { return Overlap(e.visible, piece->visible, o.minOverlapPx); });
      if (over == veil->pieces.end() || !reported.insert(object).second) continue;
      std::string text = e.texts.empty() ? std::string() : PlainOf(*e.texts.front().draw);
      const Area rect = e.texts.empty() ? e.visible : e.texts.front().ink.Meet(window);
      out.push_back(against(finding(LayoutFinding::Kind::AboveVeil, e, rect, text), **over, veil->span));
    }
  }
  return out;
}

std::vector<LayoutFinding> CheckLayout(Engine& engine, const LayoutCheckOptions& options) {
  DrawList frame;
  CollectOptions collect;
  collect.keep = false;
  SceneCollector::Collect(engine, engine.screenWidth(), engine.screenHeight(), frame, collect);
  return CheckLayout(frame, options);
}

}  // namespace Platform
