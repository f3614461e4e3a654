/*
 * Turns the list of mechanic kinds into a flat list of icons, each with its row and idle phase.
 * Ordinary kinds come first, then at most one curtain pair, then the card-based pairs, and a kind
 * without a main template adds nothing. Phases follow from an icon's index, so the order of the
 * steps and the index each one uses decide how the rows ripple.
 */
#include "game/mechanics/MechanicsPreviewPlan.h"

#include <algorithm>

namespace Tillbrook::Game {

std::vector<MechanicsPreviewIcon> PlanMechanicsPreview(const MechanicsPreviewInput& in) {
  std::vector<MechanicsPreviewIcon> out;
  const std::vector<Mechanics>& kinds = in.forced.empty() ? in.listed : in.forced;
  const int n = static_cast<int>(kinds.size());
  // Left phases fall as the index grows while right phases rise. With n = 3, step 0.1 and a
  // right-left delay of 0.5, maxDelay is 5: index 0 gets left 1.0 and right 0.0, index 2 gets left
  // 0.8 and right 0.2.
  const int maxDelay = 2 * n - 1;
  const float step = in.delayBetweenMechanics;
  auto has = [](const std::set<Mechanics>& icons, Mechanics kind) { return icons.count(kind) != 0; };
  auto pair = [&](Mechanics kind, int i) {
    if (!has(in.mainIcons, kind)) return;
    out.push_back({kind, false, false, in.delayBetweenRightLeft + step * float(maxDelay - i)});
    const bool alternative = has(in.alternativeIcons, kind);
    out.push_back({kind, true, alternative, step * float(i)});
  };
  // Curtain kinds are skipped but still use up their index, so the kinds after them keep the phase
  // of their place in the list.
  for (int i = 0; i < n; ++i)
    if (kinds[size_t(i)] != Mechanics::CURTAINS && kinds[size_t(i)] != Mechanics::CURTAINS_RANDOM) pair(kinds[size_t(i)], i);

  // One pair for both curtain kinds; it reads the level's own list even under a forced one.
  const bool simple = std::count(in.listed.begin(), in.listed.end(), Mechanics::CURTAINS) > 0;
  const bool random = std::count(in.listed.begin(), in.listed.end(), Mechanics::CURTAINS_RANDOM) > 0;
  if (simple || random) {
    const Mechanics leftKind = simple ? Mechanics::CURTAINS : Mechanics::CURTAINS_RANDOM;
    if (has(in.mainIcons, leftKind)) {
      Mechanics rightKind = leftKind;
      // With both curtain kinds listed, the left icon shows CURTAINS and the right one
      // CURTAINS_RANDOM, if that has a main template; otherwise both sides show the left kind.
      if (simple && random && has(in.mainIcons, Mechanics::CURTAINS_RANDOM)) rightKind = Mechanics::CURTAINS_RANDOM;
      out.push_back({leftKind, false, false, in.delayBetweenRightLeft + step * float(maxDelay - n)});
      out.push_back({rightKind, true, false, in.delayBetweenRightLeft + step * float(n)});
    }
  }

  // The card-based pairs, unless the list already shows the kind.
  auto listed = [&](Mechanics kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
  // Indexes go on after the list. The wild card takes n and moves the only-suit card to n + 1,
  // even when pair() adds nothing for want of a template; without a wild card step the only-suit
  // card takes n.
  int j = n;
  if (in.hasWildCard && !listed(Mechanics::WILD_CARD)) pair(Mechanics::WILD_CARD, j++);
  if (in.hasOnlySuitCard && !listed(Mechanics::ONLYSUIT_CARD)) pair(Mechanics::ONLYSUIT_CARD, j);
  return out;
}

}  // namespace Tillbrook::Game
