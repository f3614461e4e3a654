#pragma once
// Level texts for the round tests: the packaged levels, and the classic layout with every value
// preset so that a known sequence of taps clears it.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace Tillbrook::Game::Testing {

inline std::string LevelPath(int number) {
  return std::string(TB_SOURCE_DIR) + "/assets/levels/level_" + std::to_string(number) + ".json";
}

inline nlohmann::json ReadLevel(int number) {
  std::ifstream in(LevelPath(number));
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// An order of the field cards in which each card is free when its turn comes (every card that
// covers it comes earlier).
inline std::vector<int> FreeingOrder(const nlohmann::json& level) {
  std::vector<int> order, pending;
  std::vector<int> removed;
  for (const auto& c : level["cards"]) pending.push_back(c["id"].get<int>());
  auto coveredBy = [&](int id) {
    for (const auto& c : level["cards"])
      if (c["id"].get<int>() == id) return c.value("lockedBy", std::vector<int>{});
    return std::vector<int>{};
  };
  while (!pending.empty()) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      bool free = true;
      for (int cover : coveredBy(*it))
        if (std::find(removed.begin(), removed.end(), cover) == removed.end()) free = false;
      if (free) {
        order.push_back(*it);
        removed.push_back(*it);
        pending.erase(it);
        break;
      }
    }
  }
  return order;
}

// The classic layout with preset values: the deck's top card is `startRank`; the field cards, in
// `order`, climb one rank at a time from it, except that after `drawAfter` cards the chain breaks
// and continues from the next deck card (a draw is needed there). Suits cycle so that no value
// repeats.
inline std::string PresetClassic(const std::vector<int>& order, int drawAfter, int startRank = 1) {
  nlohmann::json level = ReadLevel(1);
  auto setValue = [](nlohmann::json& card, int rank, int suit) {
    card["cardValue"] = {{"suit", suit}, {"rank", (rank - 1) % 13 + 1}};
  };
  int suit = 1;
  auto nextSuit = [&suit] {
    const int s = suit;
    suit = suit % 4 + 1;
    return s;
  };
  auto& deck = level["deck"];
  const size_t top = deck.size() - 1;
  setValue(deck[top], startRank, nextSuit());
  // The card drawn after the break: far from the chain so that the chain truly breaks.
  const int drawnRank = startRank + drawAfter + 6;
  setValue(deck[top - 1], drawnRank, nextSuit());
  for (size_t i = 0; i + 1 < top; ++i) setValue(deck[i], (int(i) * 5) % 13 + 1, nextSuit());
  int rank = startRank;
  for (size_t i = 0; i < order.size(); ++i) {
    if (int(i) == drawAfter) rank = drawnRank;
    ++rank;
    for (auto& c : level["cards"])
      if (c["id"].get<int>() == order[i]) setValue(c, rank, nextSuit());
  }
  return level.dump();
}

}  // namespace Tillbrook::Game::Testing
