/*
 * Sizes and places child rectangles as equal cells. PreferredSize and Layout both take their
 * children from Cells, so the space asked for matches the cells placed.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

std::vector<RectTransform*> Cells(const SceneObject& o) {
  std::vector<RectTransform*> out;
  for (const auto& ch : o.children()) {
    if (!ch->activeInHierarchy()) continue;
    auto* rt = ch->GetComponent<RectTransform>();
    if (!rt) continue;
    const auto* le = ch->GetComponent<LayoutElement>();
    if (le && le->isActiveAndEnabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

}  // namespace

Vector2 GridLayoutGroup::PreferredSize() const {
  // With five cells, a fixed row count of 2 and FixedRowCount, along is 2 and across is (5 + 2 -
  // 1) / 2 = 3, giving three columns and two rows.
  const int n = static_cast<int>(Cells(gameObject()).size());
  const int along = n < count_ ? n : count_;
  const int across = n == 0 ? 0 : (n + count_ - 1) / count_;
  const int cols = constraint == GridConstraint::FixedRowCount ? across : along;
  const int rows = constraint == GridConstraint::FixedRowCount ? along : across;
  auto extent = [](int k, float cell, float gap) {
    // Gaps lie only between cells: three cells of 100 with a gap of 10 take 320. Zero cells are
    // handled apart, or the result would be minus one gap.
    return k == 0 ? 0.0f : static_cast<float>(k) * cell + static_cast<float>(k - 1) * gap;
  };
  return {extent(cols, cellSize.x, cellSpacing.x) + padding.left + padding.right,
          extent(rows, cellSize.y, cellSpacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Layout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const Rect r = self->rect();
  const auto cells = Cells(gameObject());
  for (size_t i = 0; i < cells.size(); ++i) {
    const int k = static_cast<int>(i);
    // count_ is at least 1, so the division is valid. With two fixed rows, cell 3 lands in column
    // 1, row 1.
    const int col = constraint == GridConstraint::FixedRowCount ? k / count_ : k % count_;
    const int row = constraint == GridConstraint::FixedRowCount ? k % count_ : k / count_;
    RectTransform* c = cells[i];
    // Cells hang from the upper-left corner of the padded area.
    c->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    c->SetSizeDelta(cellSize);
    const Vector2 p = c->pivot();
    const float left = r.xMin() + padding.left + static_cast<float>(col) * (cellSize.x + cellSpacing.x);
    const float top = r.yMax() - padding.top - static_cast<float>(row) * (cellSize.y + cellSpacing.y);
    const Vector2 parentCentre = r.center();
    // Anchors sit at the parent's centre, so the position is the cell's pivot point relative to
    // it. For a left edge at -150, centre 0, width 100 and pivot 0.5, x is -100.
    c->SetAnchoredPosition({left + p.x * cellSize.x - parentCentre.x, top - (1 - p.y) * cellSize.y - parentCentre.y});
  }
}

}  // namespace Platform
