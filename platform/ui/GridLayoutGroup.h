#pragma once
// A grid of equal cells. With a fixed row count the cells fill a column from the top before the
// next column starts (a HUD's column of badges); with a fixed column count they fill a row first.
#include "platform/ui/LayoutGroup.h"

namespace Platform {

enum class GridConstraint { FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  std::string ClassName() const override { return "GridLayoutGroup"; }
  Vector2 cellSize{100, 100};
  Vector2 cellSpacing{0, 0};
  GridConstraint constraint = GridConstraint::FixedRowCount;
  int constraintCount() const { return count_; }
  // Counts below 1 are taken as 1.
  void SetConstraintCount(int n) { count_ = n < 1 ? 1 : n; }
  void Layout() override;
  Vector2 PreferredSize() const override;
  uint64_t SettingsStamp() const override {
    StampMixer m{LayoutGroup::SettingsStamp()};
    m << cellSize.x << cellSize.y << cellSpacing.x << cellSpacing.y << static_cast<uint64_t>(constraint)
      << static_cast<uint64_t>(count_);
    return m.value;
  }

 private:
  int count_ = 2;
};

}  // namespace Platform
