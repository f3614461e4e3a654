/*
 * Plays one round of a level with a simple player and reports how it ended. PlayRound goes by
 * withMechanics: either OnScreen taps through RoundDriver and its screen, or PlayDealRound
 * simulates the deal. Both paths use the default balancer and the same tap limit, and for
 * Player::ValuesAware both choose cards with ValuesAwareChoice, which ranks them by RunFrom.
 */
#include "Players.h"

#include <set>

#include "game/mechanics/MechanicUtils.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameResult.h"
#include "game/table/UnlockedCardManager.h"
#include "round/table/DealSimulation.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Tools {
namespace {

using namespace Game;

constexpr int32_t kMaxTaps = 1000;

// The longest run of plays from `card` through the free face-up cards, `card` included.
int RunFrom(const CardPtr& card, const UnlockedCardManager& unlocked, std::set<const BaseCard*>& used, int depth) {
  // ValuesAwareChoice starts at depth 6, so a run counts at most 7 cards.
  if (depth == 0) return 1;
  used.insert(card.get());
  int best = 0;
  for (const CardPtr& next : unlocked.GetAvailableNeighborCards(card)) {
    if (!next || used.count(next.get())) continue;
    best = std::max(best, RunFrom(next, unlocked, used, depth - 1));
  }
  // The set holds just the cards on the current path; taking the card out again lets another
  // branch pass through it.
  used.erase(card.get());
  return 1 + best;
}

RoundOutcome OnScreen(const std::string& text, const std::string& name, uint32_t seed, Player player) {
  RoundOutcome out;
  RoundDriverOptions options;
  options.seed = seed;
  options.balancer = GameBalancers::Default;
  RoundDriver driver(options);
  if (!driver.LoadLevelText(text, name, &out.error) || !driver.Start()) {
    if (out.error.empty()) out.error = "the round did not start";
    return out;
  }
  for (int32_t tap = 0; tap < kMaxTaps; ++tap) {
    GameScreen* screen = driver.screen();
    if (!screen || !screen->roundModel() || !screen->cardStorage()) return out;
    const CardStorage& storage = *screen->cardStorage();
    // Tested before choosing, so a field cleared by the tap before counts as won rather than as
    // nothing left to play.
    if (!storage.HasAnyCards(TypesOfCardPlaces::FIELD) && !storage.HasAnyCards(TypesOfCardPlaces::NEXT_PATTERNS)) {
      out.won = true;
      return out;
    }
    CardList playable;
    for (const auto& card : screen->roundModel()->PlayableFieldCards())
      if (card && card->IsTouchEnabled() && card->Model()) playable.push_back(card);
    CardPtr chosen;
    if (!playable.empty())
      chosen = player == Player::ValuesAware && screen->unlockedCardManager()
                   ? ValuesAwareChoice(playable, *screen->unlockedCardManager())
                   : playable.front();
    TapResult r;
    if (chosen)
      r = driver.TapCard(chosen->Model()->id);
    else if (storage.HasAnyCards(TypesOfCardPlaces::DECK))
      r = driver.TapDeck();
    else
      return out;                    // nothing to play and nothing to draw: lost
    if (!r.delivered()) return out;  // the round ended (a bomb went off) or refuses every touch
  }
  // Reached only when the taps run out with the round still undecided.
  out.finished = false;
  return out;
}

}  // namespace

// Takes the longest run, then the most locks, then the earliest card: runs 3, 4, 4 with locks 2,
// 0, 1 pick the third. bestRun starts below any possible run, so the first card is always taken,
// and an empty list gives null.
CardPtr ValuesAwareChoice(const CardList& playable, const UnlockedCardManager& unlocked) {
  CardPtr best;
  int bestRun = -1;
  size_t bestUncovers = 0;
  for (const CardPtr& card : playable) {
    std::set<const BaseCard*> used;
    const int run = RunFrom(card, unlocked, used, 6);
    const size_t uncovers = card->Model() ? card->Model()->locks.size() : 0;
    if (run > bestRun || (run == bestRun && uncovers > bestUncovers)) {
      best = card;
      bestRun = run;
      bestUncovers = uncovers;
    }
  }
  return best;
}

bool HasMechanics(const LevelModel& level) { return NeedsMechanicRules(level); }

RoundOutcome PlayRound(const std::string& text, const std::string& name, uint32_t seed, Player player, bool withMechanics) {
  if (withMechanics) return OnScreen(text, name, seed, player);
  DealSimulationOptions options;
  options.levelDeal = true;
  options.outcome = GameBalancers::Default;
  options.seed = seed;
  options.maxTaps = kMaxTaps;
  if (player == Player::ValuesAware)
    options.choose = [](const CardList& playable, const DealRound& round) -> CardPtr {
      return round.unlocked() ? ValuesAwareChoice(playable, *round.unlocked()) : nullptr;
    };
  const DealRoundResult r = PlayDealRound(text, name, options);
  RoundOutcome out;
  // An error is passed on just when no tap was made; after that the round is judged by its result.
  if (!r.error.empty() && r.taps == 0) out.error = r.error;
  out.won = GameResult::IsVictory(r.result);
  out.finished = r.result != GameResultTypes::NONE;
  return out;
}

}  // namespace Tillbrook::Tools
