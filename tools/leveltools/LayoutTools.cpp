/*
 * Works on the card positions of a level model to mark cards under lock areas, report cards that
 * overlap interface rectangles and order cards for the start animation. Marking and overlap
 * detection both turn a card into four corner points and test those against rectangles, so they
 * agree on what a card covers. Ordering reduces a primary direction to one number per card and
 * breaks ties with a secondary key. Nothing is kept between calls.
 */
#include "LayoutTools.h"

#include <algorithm>
#include <cmath>

#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

namespace {
// The drawn card, 1.6 wide, as the round's card views draw it.
constexpr float kCardWidth = 1.6f;
}  // namespace

// The card's position is the centre of its box, and scale shrinks or grows both half sizes: at
// scale 0.5 the corners lie 0.4 to either side of x.
std::vector<std::pair<float, float>> CardCorners(const CardModel& c) {
  const float w = kCardWidth * c.scale / 2, h = BaseCard::HEIGHT_OF_CARD * c.scale / 2;
  return {{c.x + w, c.y + h}, {c.x - w, c.y + h}, {c.x - w, c.y - h}, {c.x + w, c.y - h}};
}

void MarkLockAreas(LevelModel& level, Mechanics kind, const std::vector<LockArea>& areas) {
  for (const auto& card : level.cards) {
    if (!card) continue;
    Features& f = card->features;
    // The single record is reset only when it names this kind, so a mark left by another mechanic
    // survives a new run.
    if (f.LockedByFeature.MechanicsType == kind) f.LockedByFeature = FeatureInfo{};
    f.lockedByFeatures.erase(std::remove(f.lockedByFeatures.begin(), f.lockedByFeatures.end(), kind), f.lockedByFeatures.end());
  }
  for (const LockArea& area : areas)
    for (const auto& card : level.cards) {
      if (!card) continue;
      const auto corners = CardCorners(*card);
      if (std::none_of(corners.begin(), corners.end(), [&](const auto& p) { return area.bounds.Contains(p.first, p.second); }))
        continue;
      // Where areas overlap, the one later in the list overwrites the id, so the order of the
      // areas decides which one the card belongs to.
      card->features.LockedByFeature = FeatureInfo{kind, area.id};
      card->features.Lock(kind);
    }
}

std::vector<std::string> DetectUiIntersections(const LevelModel& level,
                                               const std::vector<std::pair<std::string, LayoutRect>>& interface) {
  std::vector<std::string> found;
  for (const auto& card : level.cards) {
    if (!card) continue;
    const auto corners = CardCorners(*card);
    const auto hit = std::find_if(interface.begin(), interface.end(), [&](const auto& rect) {
      return std::any_of(corners.begin(), corners.end(), [&](const auto& p) { return rect.second.Contains(p.first, p.second); });
    });
    if (hit != interface.end())
      found.push_back("UI intersection detected! card id:" + std::to_string(card->id) + " -> " + hit->first);
  }
  return found;
}

namespace {

using Secondary = PropertiesOfSecondaryDirectionIndexing;
using Primary = PropertiesOfPrimaryDirectionIndexing;

// The secondary direction as a key: cards of one row (or column) come in its order.
std::pair<float, float> SecondaryKey(Secondary s, const CardModel& c) {
  // The first number groups cards into a row or column and the second orders them within it. With
  // FromLeftToRight, cards at (3, 4) and (-3, 4), both 5 from the centre, get (4, 3) and (4, -3),
  // so the left one comes first.
  switch (s) {
    case Secondary::FromLeftToRight: return {c.y, c.x};
    case Secondary::FromRightToLeft: return {c.y, -c.x};
    case Secondary::FromTopToBottom: return {c.x, -c.y};
    case Secondary::FromBottomToTop: return {c.x, c.y};
    case Secondary::None: break;
  }
  return {0, 0};
}

// Sorts by `key` ascending and cards of equal key by the secondary direction. One order over
// both keys, and stable, so the editor shows the same order every time.
void SortBy(std::vector<CardModelPtr>& cards, Secondary s, const std::function<float(const CardModel&)>& key) {
  std::stable_sort(cards.begin(), cards.end(), [&](const CardModelPtr& a, const CardModelPtr& b) {
    const float ka = key(*a), kb = key(*b);
    // The comparison is exact on purpose: a tolerance could make a equal b and b equal c but not a
    // equal c, which a sort cannot work with.
    if (ka != kb) return ka < kb;
    return SecondaryKey(s, *a) < SecondaryKey(s, *b);
  });
}

}  // namespace

void SortForStartAnimation(std::vector<CardModelPtr>& cards, int32_t primary, int32_t secondary) {
  // Empty entries go first because the sort keys dereference every pointer.
  cards.erase(std::remove(cards.begin(), cards.end(), nullptr), cards.end());
  const Secondary s = secondary >= 1 && secondary <= 4 ? static_cast<Secondary>(secondary) : Secondary::None;
  const auto x = [](const CardModel& c) { return c.x; };
  const auto minusX = [](const CardModel& c) { return -c.x; };
  const auto distance = [](const CardModel& c) { return std::hypot(c.x, c.y); };
  switch (static_cast<Primary>(primary)) {
    case Primary::FromLeftToRight: SortBy(cards, s, x); return;
    case Primary::FromRightToLeft: SortBy(cards, s, minusX); return;
    case Primary::FromTopToBottom: SortBy(cards, s, [](const CardModel& c) { return -c.y; }); return;
    case Primary::FromBottomToTop: SortBy(cards, s, [](const CardModel& c) { return c.y; }); return;
    case Primary::FromCenterToEdgesRoundAbout: SortBy(cards, s, distance); return;
    case Primary::FromEdgesToCenterRoundAbout: SortBy(cards, s, [&](const CardModel& c) { return -distance(c); }); return;
    case Primary::FromEdgesToCenter: {
      SortBy(cards, s, x);
      std::vector<CardModelPtr> out;
      // Takes one card from each end in turn: x of -3, -1, 2, 5 becomes -3, 5, -1, 2. The second
      // check keeps the middle card of an odd count from being added twice.
      for (size_t lo = 0, hi = cards.size(); lo < hi;) {
        out.push_back(cards[lo++]);
        if (lo < hi) out.push_back(cards[--hi]);
      }
      cards = std::move(out);
      return;
    }
    case Primary::FromCenterToEdges: {
      std::vector<CardModelPtr> left, right;
      // A card at exactly x = 0 counts as right.
      for (const auto& c : cards) (c->x < 0 ? left : right).push_back(c);
      SortBy(left, s, minusX);
      SortBy(right, s, x);
      cards.clear();
      // Each side now runs outwards from the centre, so -3, -1, 2, 5 becomes -1, 2, -3, 5; once
      // the shorter side runs out, the rest of the longer one follows.
      for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        if (i < left.size()) cards.push_back(left[i]);
        if (i < right.size()) cards.push_back(right[i]);
      }
      return;
    }
  }
}

}  // namespace Tillbrook::Game
