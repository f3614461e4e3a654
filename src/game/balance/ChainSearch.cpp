// The chain searches: the plain ones over card lists, and the operations of the run-time deal
// that search the round's open cards and deal a card into a run.
#include "game/balance/ChainSearch.h"

#include <algorithm>

#include "game/balance/ChainSorters.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/round/OpenDeckManager.h"
#include "game/table/round/UnlockedCardManager.h"

namespace Tillbrook::Game {

namespace {

bool Usable(const CardPtr& card) { return card && card->IsAlive() && card->Model(); }

// One depth-first search over the shared slots. It walks the same tree as the plain recursion
// (candidates in slot order, a used card hidden from the steps below it) but keeps the path in
// one buffer instead of building a list per step. The first path that reaches a new greatest
// length is kept, which is exactly the run the recursion answers: the first candidate with the
// longest run below it, and below it the first such run again. Once a path is as long as any
// path can be (the depth limit, or every usable card), nothing found later could replace it, so
// the search stops there.
class RunSearch {
 public:
  RunSearch(CardList& slots, int32_t limit, int32_t depth, bool withGap, bool filledGap)
      : _slots(slots), _limit(limit), _depth(depth), _withGap(withGap), _filledGap(filledGap) {
    size_t usable = 0;
    for (const auto& slot : _slots)
      if (Usable(slot)) ++usable;
    _longestPossible = std::min(usable, static_cast<size_t>(std::max(limit - depth, 0)));
    _path.reserve(_longestPossible);
  }

  CardList Run(const CardModel& from) {
    if (_longestPossible > 0) Step(from, _depth);
    CardList run;
    run.reserve(_best.size());
    for (size_t index : _best) run.push_back(_slots[index]);
    return run;
  }

 private:
  void Step(const CardModel& from, int32_t depth) {
    if (depth >= _limit) return;
    const size_t count = _slots.size();
    for (size_t i = 0; i < count && !_done; ++i) {
      CardPtr& slot = _slots[i];
      if (!Usable(slot)) continue;
      const CardModel& model = *slot->Model();
      const bool neighbour = GameRules::AreNeighbors(from, model);
      const bool gapStep = _withGap && !_filledGap && GameRules::AreGapNeighbors(from, model);
      if (!neighbour && !gapStep) continue;
      _path.push_back(i);
      if (_path.size() > _best.size()) {
        _best = _path;
        if (_best.size() >= _longestPossible) _done = true;
      }
      if (count > 1 && !_done) {
        CardPtr held = std::move(slot);  // hidden from the deeper steps
        if (gapStep) _filledGap = true;
        Step(*held->Model(), depth + 1);
        if (gapStep) _filledGap = false;
        slot = std::move(held);
      }
      _path.pop_back();
    }
  }

  CardList& _slots;
  const int32_t _limit;
  const int32_t _depth;
  const bool _withGap;
  bool _filledGap;
  bool _done = false;
  size_t _longestPossible = 0;
  std::vector<size_t> _path;
  std::vector<size_t> _best;
};

int32_t DepthLimit(int32_t maxIteration) { return maxIteration > 0 ? maxIteration : kMaxIterationForChain; }

CARD_RANK RankOf(const CardPtr& card) {
  if (!card || !card->Model() || !card->Model()->cardValue) return CARD_RANK::NONE;
  return card->Model()->cardValue->rank;
}

// A multirank card changes its rank by one at every move in its direction; its stored rank is set
// back so that it shows the dealt rank after `moves` moves. A card without a direction only
// shows its value again.
void MoveMultirankValue(const CardPtr& card, int32_t moves) {
  if (!card || !card->Model() || !dynamic_cast<MultirankCard*>(card.get())) return;
  const CardModel& model = *card->Model();
  if (!model.cardValue) return;
  const CARD_RANK rank = model.cardValue->rank;
  int32_t direction = 0;
  if (model.features.moveUpCardValue) direction = 1;
  if (model.features.moveDownCardValue) direction = -1;
  if (direction == 0 || rank == CARD_RANK::NONE || moves == 0) {
    card->SetCardValue(model.cardValue);
    return;
  }
  const int32_t zeroBased = static_cast<int32_t>(rank) - 1 - direction * (moves % 13);
  const int32_t wrapped = ((zeroBased % 13) + 13) % 13;
  card->SetCardValue(std::make_shared<CardValueModel>(model.cardValue->suit, static_cast<CARD_RANK>(wrapped + 1)));
}

}  // namespace

CardList FindChain(const CardPtr& card, CardList& openedCards, int32_t countOfIteration, int32_t maxIteration) {
  if (!Usable(card)) return {};
  const int32_t limit = DepthLimit(maxIteration);
  if (countOfIteration >= limit) return {};
  RunSearch search(openedCards, limit, countOfIteration, false, true);
  return search.Run(*card->Model());
}

CardList FindChainWithOneGap(const CardPtr& card, CardList& openedCards, bool& filledGap, int32_t countOfIteration,
                             int32_t maxIterations) {
  if (!Usable(card)) return {};
  const int32_t limit = DepthLimit(maxIterations);
  if (countOfIteration >= limit) return {};
  RunSearch search(openedCards, limit, countOfIteration, true, filledGap);
  return search.Run(*card->Model());
}

CardList GetMajorChain(std::vector<CardList>& chains, CardList defaultList) {
  if (chains.empty()) return {};
  std::stable_sort(chains.begin(), chains.end(), MajorityCardSorter());
  const CardList& first = chains.front();
  if (!first.empty() && first.front() && first.front()->Model() &&
      MajorityCardSorter::GetCardPriority(*first.front()->Model()) > 0)
    return first;
  return defaultList;
}

// ---- the deal's operations ----

std::vector<CardList> GameBalanceManager::Chains(const CardList& allOpenedCards, bool withGap,
                                                 int32_t maxIterations) const {
  std::vector<CardList> result;
  result.reserve(allOpenedCards.size());
  CardList list = allOpenedCards;
  CardList gapRun;
  bool gapRunFound = false;
  for (size_t i = 0; i < list.size(); ++i) {
    CardPtr card = list[i];
    if (!Usable(card)) continue;
    CardList chain;
    if (!withGap) {
      list[i] = nullptr;
      chain = FindChain(card, list, 0, maxIterations);
      list[i] = card;
    } else {
      // The run from the open-deck top does not depend on the entry: searched once.
      if (!gapRunFound && _unlockedCardManager && _openDeckManager) {
        CardList available = _unlockedCardManager->GetAvailableOpenedCard();
        bool filledGap = false;
        gapRun = FindChainWithOneGap(_openDeckManager->GetLastOpenedCard(), available, filledGap, 0, maxIterations);
      }
      gapRunFound = true;
      chain = gapRun;
    }
    chain.insert(chain.begin(), card);
    result.push_back(std::move(chain));
  }
  std::stable_sort(result.begin(), result.end(), SorterChains());
  return result;
}

int32_t GameBalanceManager::HowManyChains(int32_t limit) const {
  if (!_unlockedCardManager) return 0;
  CardList source = _unlockedCardManager->GetAvailableOpenedCard();
  int32_t remaining = static_cast<int32_t>(source.size());
  int32_t runs = 0;
  while (remaining > 0 && !source.empty()) {
    const std::vector<CardList> chains = Chains(source, false, 0);
    if (chains.empty()) return runs;
    const CardList& longest = chains.back();
    if (longest.empty()) return runs;
    ++runs;
    if (remaining == static_cast<int32_t>(longest.size()) || (limit >= 0 && runs > limit)) return runs;
    for (const auto& card : longest) {
      const auto it = std::find(source.begin(), source.end(), card);
      if (it != source.end()) source.erase(it);
    }
    remaining -= static_cast<int32_t>(longest.size());
  }
  return runs;
}

void GameBalanceManager::FindChainWithGapAndFillIt(const CardPtr& targetCard, const CardList& lastOpenedCards,
                                                   bool strictlyByHand, bool strictlyFindCard) {
  if (_destroyed || !Usable(targetCard) || !_unlockedCardManager || !_openDeckManager) return;
  // The cards of this opening that are not decided yet take no part in the runs.
  for (const auto& card : lastOpenedCards)
    if (card && card->Model()) card->Model()->cardValue = std::make_shared<CardValueModel>();

  CardList best;
  if (!strictlyByHand) {
    const CardList available = _unlockedCardManager->GetAvailableOpenedCard();
    for (const auto& card : available) {
      CardList slots = available;
      bool filledGap = false;
      CardList chain = FindChainWithOneGap(card, slots, filledGap, 0, 0);
      if (chain.size() > best.size()) best = std::move(chain);
    }
  }
  const CardPtr top = _openDeckManager->GetLastOpenedCard();
  CardList slots = _unlockedCardManager->GetAvailableOpenedCard();
  bool filledGap = false;
  CardList fromTop = FindChainWithOneGap(top, slots, filledGap, 0, 0);
  if (fromTop.size() >= best.size()) {
    fromTop.insert(fromTop.begin(), top);
    best = std::move(fromTop);
  }
  InsertMissingValues(best, targetCard, strictlyFindCard);
}

void GameBalanceManager::InsertMissingValues(const CardList& cards, const CardPtr& targetCard, bool strictlyFindCard) {
  if (_destroyed || !Usable(targetCard) || !_cardValueManager || cards.empty()) return;
  for (size_t j = 0; j + 1 < cards.size(); ++j) {
    if (!cards[j] || !cards[j]->Model() || !cards[j + 1] || !cards[j + 1]->Model()) continue;
    if (GameRules::AreNeighbors(*cards[j]->Model(), *cards[j + 1]->Model())) continue;
    const CARD_RANK first = RankOf(cards[j]);
    const CARD_RANK second = RankOf(cards[j + 1]);
    if (first == CARD_RANK::NONE || second == CARD_RANK::NONE) break;  // no rank between: continue the run
    CardValuePtr value = _cardValueManager->GetCardValue(GameRules::GetSameNeighbor(first, second));
    if (!value) break;
    GiveValue(targetCard, value, true);
    MoveMultirankValue(targetCard, static_cast<int32_t>(j));
    _listOfChangedCards.push_back(targetCard);
    return;
  }
  const CardPtr& last = cards.back();
  if (!last || !last->Model()) return;
  SetSuitableValueExceptParticularValues(*targetCard->Model(), *last->Model(), strictlyFindCard, {});
  targetCard->SetCardValue(targetCard->Model()->cardValue);
  if (targetCard->Model()->cardValue) _cardValueManager->UseCardValue(targetCard->Model()->cardValue);
  MoveMultirankValue(targetCard, static_cast<int32_t>(cards.size()) - 1);
  _listOfChangedCards.push_back(targetCard);
}

CardList GameBalanceManager::InsertMissingValueOnly(const CardList& cards) {
  CardList dealt;
  if (_destroyed || !_cardValueManager) return dealt;
  for (size_t i = 0; i < cards.size(); ++i) {
    const CardPtr& card = cards[i];
    if (!Usable(card) || card->Model()->HasValue()) continue;
    // A run must start with a card that has a value: there is nothing before the first to fit.
    if (i == 0) continue;
    const CARD_RANK previous = RankOf(cards[i - 1]);
    CARD_RANK rank = CARD_RANK::NONE;
    if (i + 1 < cards.size()) {
      rank = GameRules::GetSameNeighbor(previous, RankOf(cards[i + 1]));
    } else {
      const std::vector<CARD_RANK> neighbours = GameRules::GetNeighbors(previous);
      if (!neighbours.empty()) rank = neighbours.front();
    }
    CardValuePtr value =
        rank != CARD_RANK::NONE ? _cardValueManager->GetCardValue(rank) : _cardValueManager->GetRandomCardValue();
    if (!value) continue;
    dealt.push_back(card);
    GiveValue(card, value, true);
    MoveMultirankValue(card, static_cast<int32_t>(i));
    _listOfChangedCards.push_back(card);
  }
  return dealt;
}

int32_t GameBalanceManager::GetSpecificLimit(int32_t limit) const {
  if (!_gameSessionModel || !_gameSessionModel->LevelModel) return limit;
  for (const auto& mechanic : _gameSessionModel->LevelModel->mechanics) {
    if (!mechanic) continue;
    const Mechanics kind = mechanic->MechanicsType();
    if (kind == Mechanics::MULTIRANK_CARD || kind == Mechanics::NET_CARD || kind == Mechanics::KEYLOCK_CARD)
      return limit + limit / 2;
  }
  return limit;
}

}  // namespace Tillbrook::Game
