/*
 * Works on a level's cards in two linked steps: the covering lists are worked out from card
 * positions, and the depths are then read from those lists alone. ComputeCovering overwrites the
 * lists in place, so LintLevel runs it on a clone and compares the result with what the file
 * lists. GetCardsByLayers never looks at the boxes, so its answer is only as current as the lists
 * it is given. LayoutLevelText stands apart and turns a JSON document back into text. No state is
 * kept between calls.
 */
#include "LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "game/table/LevelLoader.h"

namespace Tillbrook::Game {

// Compares the distance of the two centres with the box size scaled by the mean of both scales. At
// scales 1 and 0.8 the mean is 0.9, so cards overlap when less than 1.35 apart across and 1.89 up
// and down. Both tests are strict: boxes that just touch do not overlap.
bool BoxesOverlap(const CardModel& a, const CardModel& b) {
  const float scale = (a.scale + b.scale) / 2.0f;
  return std::fabs(a.x - b.x) < CoverBox::kAcross * scale && std::fabs(a.y - b.y) < CoverBox::kUpDown * scale;
}

void ComputeCovering(LevelModel& level, std::vector<std::string>* sameLayer) {
  for (const auto& c : level.cards)
    if (c) {
      c->lockedBy.clear();
      c->locks.clear();
    }
  const auto& cards = level.cards;
  // Starting j at i + 1 meets each pair once, so no id is entered twice for one pair.
  for (size_t i = 0; i < cards.size(); ++i)
    for (size_t j = i + 1; j < cards.size(); ++j) {
      const auto& a = cards[i];
      const auto& b = cards[j];
      // The null tests must stay first, as the rest of the condition reads through both pointers.
      if (!a || !b || a->patternId != b->patternId || !BoxesOverlap(*a, *b)) continue;
      if (a->layerId == b->layerId) {
        if (sameLayer)
          sameLayer->push_back("layer " + std::to_string(a->layerId) + ": cards " + std::to_string(a->id) + " and " +
                               std::to_string(b->id) + " overlap");
        continue;
      }
      // With card 5 on layer 2 over card 7 on layer 1, card 7 gets 5 in lockedBy and card 5 gets 7
      // in locks.
      const auto& upper = a->layerId > b->layerId ? a : b;
      const auto& lower = a->layerId > b->layerId ? b : a;
      lower->lockedBy.push_back(upper->id);
      upper->locks.push_back(lower->id);
    }
  // Lists in field order, whichever card of a pair came first.
  std::unordered_map<int32_t, size_t> order;
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i]) order.emplace(cards[i]->id, i);
  const auto byOrder = [&](int32_t x, int32_t y) { return order[x] < order[y]; };
  for (const auto& c : cards)
    if (c) {
      std::sort(c->lockedBy.begin(), c->lockedBy.end(), byOrder);
      std::sort(c->locks.begin(), c->locks.end(), byOrder);
    }
}

// Walks depth first with a stack of its own instead of recursion, so a long chain cannot exhaust
// the call stack. If A is covered by B and C, and B by C, then C has depth 0, B 1 and A 2: the
// longer way wins.
DepthGroups GetCardsByLayers(const LevelModel& level) {
  DepthGroups out;
  std::unordered_map<int32_t, size_t> index;
  for (size_t i = 0; i < level.cards.size(); ++i)
    if (level.cards[i]) index.emplace(level.cards[i]->id, i);
  // Longest path up the covering cards, each card's depth worked out once; a card met again while
  // its own depth is still being worked out closes a cycle.
  enum : char { kNew, kOpen, kDone };
  std::vector<char> state(level.cards.size(), kNew);
  std::vector<int32_t> depth(level.cards.size(), 0);
  struct Frame {
    size_t card;
    size_t next = 0;
  };
  for (size_t root = 0; root < level.cards.size(); ++root) {
    if (!level.cards[root] || state[root] != kNew) continue;
    std::vector<Frame> stack{{root}};
    state[root] = kOpen;
    while (!stack.empty()) {
      // This reference is dead once the stack grows or shrinks, so nothing below may use it after
      // push_back or pop_back.
      Frame& f = stack.back();
      const auto& covers = level.cards[f.card]->lockedBy;
      if (f.next < covers.size()) {
        const auto it = index.find(covers[f.next++]);
        // Ids of no known card and a card listing itself are passed over; next has already moved
        // on, so the loop still advances.
        if (it == index.end() || it->second == f.card) continue;
        const size_t up = it->second;
        if (state[up] == kOpen) {
          // Open cards are exactly those on the stack, so the cycle runs from the top down to
          // `up`. With 1, 2, 3 stacked and 3 covered by 2, this collects 3, 2 and the reversal
          // gives 2, 3.
          for (auto s = stack.rbegin(); s != stack.rend(); ++s) {
            out.cycle.push_back(level.cards[s->card]->id);
            if (s->card == up) break;
          }
          std::reverse(out.cycle.begin(), out.cycle.end());
          out.byDepth.clear();
          return out;
        }
        if (state[up] == kNew) {
          state[up] = kOpen;
          stack.push_back({up});
        } else {
          depth[f.card] = std::max(depth[f.card], depth[up] + 1);
        }
        continue;
      }
      state[f.card] = kDone;
      const size_t done = f.card;
      stack.pop_back();
      // The card below has already stepped past this cover's id, so the finished depth must be
      // handed down here.
      if (!stack.empty()) depth[stack.back().card] = std::max(depth[stack.back().card], depth[done] + 1);
    }
  }
  for (size_t i = 0; i < level.cards.size(); ++i)
    if (level.cards[i]) out.byDepth[depth[i]].push_back(level.cards[i]->id);
  return out;
}

// A level that does not load yields only the loader's errors, since the layout checks need a
// model.
std::vector<std::string> LintLevel(const std::string& fileName, const std::string& text) {
  std::vector<std::string> findings;
  const auto add = [&](const std::string& f) { findings.push_back(fileName + ": " + f); };
  const LevelLoadResult loaded = LevelLoader::Load(text, fileName);
  if (!loaded.ok()) {
    for (const std::string& e : loaded.errors) add(e);
    return findings;
  }
  const LevelModel& level = *loaded.level;

  // The covering the file lists against the covering the card boxes give.
  LevelModelPtr fromBoxes = level.Clone();
  std::vector<std::string> sameLayer;
  ComputeCovering(*fromBoxes, &sameLayer);
  for (const std::string& s : sameLayer) add(s);
  for (size_t i = 0; i < level.cards.size() && i < fromBoxes->cards.size(); ++i) {
    const CardModel& listed = *level.cards[i];
    const CardModel& boxes = *fromBoxes->cards[i];
    std::vector<int32_t> a = listed.lockedBy, b = boxes.lockedBy;
    // A card may list itself (its own net); that is no covering by a box.
    a.erase(std::remove(a.begin(), a.end(), listed.id), a.end());
    // Both copies are sorted for the binary searches, so a mere difference in list order is no
    // finding.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    for (int32_t id : a)
      if (!std::binary_search(b.begin(), b.end(), id))
        add("card " + std::to_string(listed.id) + " lists card " + std::to_string(id) +
            " as covering it, but their boxes do not overlap");
    for (int32_t id : b)
      if (!std::binary_search(a.begin(), a.end(), id))
        add("card " + std::to_string(listed.id) + " lies under card " + std::to_string(id) +
            " but does not list it as covering it");
  }

  // Prices a player is charged at each step of a helper: a step of 0 gives the helper away.
  const auto steps = [&](const char* name, const ProgressivePrice& p) {
    for (size_t k = 0; k < p.definedSteps.size(); ++k)
      if (p.definedSteps[k] <= 0) add("prices." + std::string(name) + " step " + std::to_string(k + 1) + " is free");
  };
  if (level.prices) {
    steps("wildCard", level.prices->wildCard);
    steps("undo", level.prices->undo);
    steps("addCards", level.prices->addCards);
  }
  return findings;
}

std::string LayoutLevelText(const nlohmann::ordered_json& level) {
  std::string out = "{\n";
  bool firstMember = true;
  for (auto it = level.begin(); it != level.end(); ++it) {
    if (!firstMember) out += ",\n";
    firstMember = false;
    // Dumping the key as JSON adds the quotes and any escapes it needs.
    out += "  " + nlohmann::ordered_json(it.key()).dump() + ": ";
    const auto& v = it.value();
    // Only the first element decides the layout: an array starting with an object gets one element
    // a line, and any other value stays on a single line.
    if (v.is_array() && !v.empty() && v.front().is_object()) {
      out += "[\n";
      for (size_t i = 0; i < v.size(); ++i) out += "    " + v[i].dump() + (i + 1 < v.size() ? ",\n" : "\n");
      out += "  ]";
    } else {
      out += v.dump();
    }
  }
  return out + "\n}\n";
}

}  // namespace Tillbrook::Game
