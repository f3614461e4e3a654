/*
 * Plays whole rounds without a screen to see how a predicted deal turns out. Start loads the
 * level, builds the session, queue and round, has the predicted-result deal made and opens the
 * first card. After that each Step makes one move of a simple player, who takes the first playable
 * field card or else draws, and now and then draws by mistake. Step returns false once the result
 * is known, and Summary may be read at any point, even after a failed Start. PlayDealRound runs
 * this sequence from beginning to end.
 */
#include "game/table/round/DealSimulation.h"

#include "core/ActionManager.h"
#include "game/balance/PredictedDealFactory.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "game/table/round/FieldManager.h"
#include "game/table/round/RoundModel.h"

namespace Tillbrook::Game {

bool PredictionCameTrue(GameBalancers predicted, GameResultTypes result) {
  return GameResult::IsPositivePrediction(predicted) ? GameResult::IsVictory(result) : GameResult::IsDefeat(result);
}

const std::vector<GameBalancers>& SimulatedOutcomes() {
  static const std::vector<GameBalancers> outcomes = {
      GameBalancers::VictoryWith0Cards,      GameBalancers::VictoryWith1Or2Cards,
      GameBalancers::VictoryWith3Or4Cards,   GameBalancers::VictoryWith4OrMoreCards,
      GameBalancers::DefeatWith1Card,        GameBalancers::DefeatWith1Or2Cards,
      GameBalancers::DefeatWith3OrMoreCards, GameBalancers::DefeatWith5OrMoreCards};
  return outcomes;
}

// The player's generator gets a seed of its own, always different from the deal's but derived from
// it, so the same options give the player the same sequence of chances.
DealRound::DealRound(const std::string& levelText, const std::string& levelName, const DealSimulationOptions& options)
    : _options(options), _levelText(levelText), _levelName(levelName), _player(options.seed ^ 0x9e3779b9u) {}

// The round was given a plain pointer to the queue, so its managers are taken down while the queue
// still exists.
DealRound::~DealRound() {
  if (_round) _round->DestroyManagers();
  if (_storage) _storage->Destroy();
  if (_queue) _queue->Destroy();
}

bool DealRound::Start() {
  const LevelLoadResult loaded = LevelLoader::Load(_levelText, _levelName);
  // Leaving here keeps _deal empty, which makes Summary return the error and nothing else.
  if (!loaded.ok()) {
    _error = loaded.ErrorText();
    return false;
  }
  // Seeds the shared generator before the round and its deal are built, so their draws from it
  // start at the same point for the same seed.
  Platform::Random::InitState(_options.seed);

  const LevelModelPtr level = loaded.level;
  _session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
  _session->TypeOfBalancer = _options.outcome;

  _queue = std::make_unique<ActionManager>();
  _queue->Start(true);
  RoundModelSetup setup;
  setup.actionManager = _queue.get();
  setup.session = _session;
  // The deal needs the round's storage and managers, so it is made through this callback, which
  // also keeps it in _deal. The check after the round's construction relies on the callback having
  // run by then.
  setup.makeDeal = [this](const RoundModel& round) -> std::shared_ptr<GameBalanceManager> {
    PredictedDealServices services;
    const int32_t truthful = _options.moreTruthfulBalanceCohort;
    const int32_t generator = _options.newChainGeneratorCohort;
    // The cohorts are captured by value, so the function does not depend on this callback's locals
    // after it returns.
    services.cohort = [truthful, generator](std::string_view test) {
      if (test == PredictedResultGameBalanceManager::kMoreTruthfulBalance) return truthful;
      if (test == PredictedResultGameBalanceManager::kNewChainGenerator) return generator;
      return 0;
    };
    _deal = CreatePredictedResultGameBalanceManager(round.cardStorage(), round.unlockedCardManager(),
                                                    round.openDeckManager(), round.undoManager(), _session, nullptr,
                                                    services);
    return _deal;
  };
  // A clock a second further at every tap, so the deck's tap guard never refuses the player.
  setup.deckClock = [this] { return _clock += 1.0; };
  _round = std::make_unique<RoundModel>(std::move(setup));
  _storage = _round->cardStorage();
  _unlocked = _round->unlockedCardManager();
  if (!_deal) {
    _error = "the predicted-result deal could not be made";
    return false;
  }

  _deal->PrepareCards(false);
  CardPtr first;
  // The opening card is moved directly and does not count as a tap.
  if (_storage->TryGetLastCard(TypesOfCardPlaces::DECK, first)) _storage->PopCard(first, TypesOfCardPlaces::OPEN_DECK);
  return true;
}

void DealRound::Tap(const CardPtr& card) {
  if (!_deal) return;
  ++_taps;
  _round->Tap(card);
}

bool DealRound::Step() {
  // After a result, further calls change nothing.
  if (!_deal || _result != GameResultTypes::NONE) return false;
  if (!_storage->HasAnyCards(TypesOfCardPlaces::FIELD)) {
    // An empty field is a victory only when no pattern is waiting. Laying out the next pattern
    // takes a step of its own, with cards prepared again but no tap made.
    if (_storage->HasAnyCards(TypesOfCardPlaces::NEXT_PATTERNS)) {
      _round->fieldManager()->SetNextPatternToField();
      ++_patterns;
      _deal->PrepareCards(false);
      return true;
    }
    _result = GameResultTypes::VICTORY;
    return false;
  }
  const CardList playable = _round->PlayableFieldCards();
  CardPtr top;
  const bool canDraw = _storage->TryGetLastCard(TypesOfCardPlaces::DECK, top);
  // A mistake needs a real choice, a playable card and a card to draw. The chance is drawn last,
  // so forced moves and a rate of 0 use up no random values. At a rate of 0.1, a value of 0.05
  // makes the player draw.
  const bool mistake = canDraw && !playable.empty() && _options.mistakeRate > 0 && _player.Value() < _options.mistakeRate;
  if (!playable.empty() && !mistake) {
    Tap(playable.front());
  } else if (canDraw) {
    // Drawing with nothing playable is a forced move and not counted as a mistake.
    if (!playable.empty()) ++_mistakes;
    Tap(top);
  } else {
    // Nothing can be played and the deck is empty, so the round is lost.
    _result = GameResultTypes::DEFEAT;
    return false;
  }
  return true;
}

DealRoundResult DealRound::Summary() const {
  DealRoundResult out;
  out.error = _error;
  if (!_deal) return out;
  out.result = _result;
  out.deckLeft = _storage->CountCards(TypesOfCardPlaces::DECK);
  // Waiting patterns count as field cards: 3 on the field and 10 still to come give 13.
  out.fieldLeft =
      _storage->CountCards(TypesOfCardPlaces::FIELD) + _storage->CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  out.plans = _deal->PlanCount();
  out.patterns = _patterns;
  out.skippedTurns = _session->SkippedTurnCounter;
  out.mistakes = _mistakes;
  out.taps = _taps;
  out.finalBehaviour = _deal->PredictionType();
  return out;
}

DealRoundResult PlayDealRound(const std::string& levelText, const std::string& levelName,
                              const DealSimulationOptions& options) {
  DealRound round(levelText, levelName, options);
  if (!round.Start()) return round.Summary();
  // The limit counts steps, so changing a pattern uses one up as a tap does.
  for (int32_t step = 0; step < options.maxTaps && round.Step(); ++step) {
  }
  DealRoundResult out = round.Summary();
  // Without a result, the other figures still show how far the round came.
  if (out.result == GameResultTypes::NONE) out.error = "the round did not end within the tap limit";
  return out;
}

}  // namespace Tillbrook::Game
