#include "round/table/DealSimulation.h"

#include <algorithm>

#include "game/table/TapRules.h"
#include "game/table/UnlockedCardManager.h"

#include "core/ActionManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/PredictedDealFactory.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/LevelLoader.h"
#include "game/table/TableCopy.h"
#include "round/table/DeckManager.h"
#include "round/table/FieldManager.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Game {

bool PredictionCameTrue(GameBalancers predicted, GameResultTypes result) {
  return GameResult::IsPositivePrediction(predicted) ? GameResult::IsVictory(result) : GameResult::IsDefeat(result);
}

const std::vector<GameBalancers>& SimulatedOutcomes() {
  static const std::vector<GameBalancers> outcomes = {
      GameBalancers::VictoryWith0Cards,       GameBalancers::VictoryWith1Or2Cards,  GameBalancers::VictoryWith3Or4Cards,
      GameBalancers::VictoryWith4OrMoreCards, GameBalancers::DefeatWith1Card,       GameBalancers::DefeatWith1Or2Cards,
      GameBalancers::DefeatWith3OrMoreCards,  GameBalancers::DefeatWith5OrMoreCards};
  return outcomes;
}

DealRound::DealRound(const std::string& levelText, const std::string& levelName, const DealSimulationOptions& options)
    : options_(options), levelText_(levelText), levelName_(levelName), player_(options.seed ^ 0x9e3779b9u) {}

DealRound::DealRound(LevelModelPtr level, const std::string& levelName, const DealSimulationOptions& options)
    : options_(options), levelName_(levelName), level_(std::move(level)), player_(options.seed ^ 0x9e3779b9u) {}

DealRound::~DealRound() {
  if (round_) round_->DestroyManagers();
  // The registry's teardown is left to its destructor: a round of its own has no views and its
  // cards no listeners, and every card, container and record goes with the round's objects. The
  // one-by-one teardown (each card told it is destroyed, then taken out of its container) is what
  // a table with views needs; here it was a sixth of a round's teardown, thrown away.
  if (queue_) queue_->Destroy();
}

bool DealRound::Start() {
  if (!Build()) return false;
  anyDeal_->PrepareCards(false);
  CardPtr first;
  if (storage_->TryGetLastCard(TypesOfCardPlaces::DECK, first)) storage_->PopCard(first, TypesOfCardPlaces::OPEN_DECK);
  return true;
}

bool DealRound::Build() {
  LevelModelPtr level = level_;
  if (!level) {
    const LevelLoadResult loaded = LevelLoader::Load(levelText_, levelName_);
    if (!loaded.ok()) {
      error_ = loaded.ErrorText();
      return false;
    }
    level = loaded.level;
  }
  Platform::Random::InitState(options_.seed);

  session_ = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
  session_->TypeOfBalancer = options_.outcome;

  queue_ = std::make_unique<ActionManager>();
  queue_->KeepHistory(options_.keepLog);
  queue_->Start(true);
  RoundModelSetup setup;
  setup.actionManager = queue_.get();
  setup.session = session_;
  if (!options_.levelDeal)
    setup.makeDeal = [this](const RoundModel& round) -> std::shared_ptr<GameBalanceManager> {
      PredictedDealServices services;
      const int32_t truthful = options_.moreTruthfulBalanceCohort;
      const int32_t generator = options_.newChainGeneratorCohort;
      services.cohort = [truthful, generator](std::string_view test) {
        if (test == PredictedResultGameBalanceManager::kMoreTruthfulBalance) return truthful;
        if (test == PredictedResultGameBalanceManager::kNewChainGenerator) return generator;
        return 0;
      };
      deal_ = CreatePredictedResultGameBalanceManager(round.cardStorage(), round.unlockedCardManager(), round.openDeckManager(),
                                                      round.undoManager(), session_, nullptr, services);
      return deal_;
    };
  setup.makeCoins = options_.makeCoins;
  // A clock a second further at every tap, so the deck's tap guard never refuses the player.
  setup.deckClock = [this] { return clock_ += 1.0; };
  round_ = std::make_unique<RoundModel>(std::move(setup));
  storage_ = round_->cardStorage();
  unlocked_ = round_->unlockedCardManager();
  anyDeal_ = round_->gameBalanceManager();
  if (!anyDeal_ || (!options_.levelDeal && !deal_)) {
    error_ = "the predicted-result deal could not be made";
    return false;
  }

  // The searches' clock guards a frame on a player's device; here it would make a round depend on
  // how busy the machine is, and the same seed must play the same round. The step allowance stays.
  anyDeal_->SetSearchBudget(ChainSearchBudget(ChainSearchBudget::kDefaultSteps, std::chrono::hours(24 * 365)));
  return true;
}

bool DealRound::StartAsCopyOf(const DealRound& source, std::string* why) {
  // The build reseeds the generator; the moment's state is the one before it.
  copiedRandom_ = Platform::Random::Global().GetState();
  const bool built = Build();
  Resume();
  if (!built) {
    if (why) *why = error_;
    return false;
  }
  return CopyStateFrom(source, why);
}

bool DealRound::CopyStateFrom(const DealRound& source, std::string* why) {
  auto refuse = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!source.anyDeal_ || !anyDeal_ || !source.round_ || !round_) return refuse("a round that was not built");
  if (source.result_ != GameResultTypes::NONE) return refuse("a round that has ended");
  const LevelModelPtr& level = session_->LevelModel;
  const LevelModelPtr& sourceLevel = source.session_->LevelModel;
  if (!level || !sourceLevel || !level->mechanics.empty() || !sourceLevel->mechanics.empty())
    return refuse("a level with mechanics");
  if (!source.round_->fieldManager() || !source.round_->deckManager() || !round_->fieldManager() || !round_->deckManager())
    return refuse("a round without a field or a deck");
  if (typeid(*source.round_->undoManager()) != typeid(DummyUndoManager) ||
      typeid(*round_->undoManager()) != typeid(DummyUndoManager))
    return refuse("a round with an undo");

  // The cards the source made in play after its layout (a streak's reward cards) are made here
  // too, each of its type under the cloud as they were made there, in the order of their ids:
  // both tables then hold the same cards, and the copy gives them their places and states.
  for (int32_t id = storage_->LastCardId + 1; id <= source.storage_->LastCardId; ++id) {
    const CardPtr* made = source.storage_->FindCard(id);
    if (!made || !*made || !(*made)->Model()) return refuse("card " + std::to_string(id) + " made in play is gone");
    const CardList copy = storage_->CreateCards((*made)->Model()->cardType, 1, round_->layers()->cloud);
    if (copy.size() != 1 || !copy.front() || !copy.front()->Model() || copy.front()->Model()->id != id)
      return refuse("card " + std::to_string(id) + " made in play could not be made again");
    // Registered in a place as there; its place in the pile is the source's once copied.
    TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
    if (source.storage_->TryGetPlaceOfCard(id, place)) storage_->PopCard(copy.front(), place);
  }

  TableCopyMap map;
  // A face per card and the shoe's, room for them at once: sized to this table, since the map's
  // whole table is made and walked again to be freed at every copy.
  const CardValueManager* shoe = source.anyDeal_->cardValueManager();
  map.ReserveValues(static_cast<size_t>(std::max(source.storage_->LastCardId, 0)) + 1 + (shoe ? shoe->gameDeck().size() : 0));
  RoundModel& to = *round_;
  const RoundModel& from = *source.round_;
  to.layers()->MatchContainers(*from.layers(), map);
  storage_->MatchCards(*source.storage_, map);
  if (map.Refused()) return refuse(map.Refusal());
  storage_->CopyStateFrom(*source.storage_, map);
  to.layers()->CopyStateFrom(*from.layers(), map);
  unlocked_->CopyStateFrom(*source.unlocked_);
  if (!anyDeal_->CopyStateFrom(*source.anyDeal_, map))
    return refuse(map.Refused() ? map.Refusal() : "a deal the copy does not take");
  if (!to.fieldManager()->CopyStateFrom(*from.fieldManager())) return refuse("a field the copy does not take");
  to.deckManager()->CopyStateFrom(*from.deckManager());
  if (!queue_->CopyStateFrom(*source.queue_)) return refuse("a log the copy does not take");
  session_->CopyStateFrom(*source.session_);
  if (map.Refused()) return refuse(map.Refusal());
  player_.SetState(source.player_.GetState());
  clock_ = source.clock_;
  result_ = source.result_;
  taps_ = source.taps_;
  mistakes_ = source.mistakes_;
  patterns_ = source.patterns_;
  return true;
}

void DealRound::Resume() const { Platform::Random::Global().SetState(copiedRandom_); }

CardList DealRound::PlayableFieldCards() const { return round_ ? round_->PlayableFieldCards() : CardList{}; }

void DealRound::Tap(const CardPtr& card) {
  if (!anyDeal_) return;
  ++taps_;
  round_->Tap(card);
}

bool DealRound::BringNextPattern() {
  if (!anyDeal_ || !storage_->HasAnyCards(TypesOfCardPlaces::NEXT_PATTERNS)) return false;
  round_->fieldManager()->SetNextPatternToField();
  ++patterns_;
  anyDeal_->PrepareCards(false);
  return true;
}

bool DealRound::Step() {
  if (!anyDeal_ || result_ != GameResultTypes::NONE) return false;
  if (!storage_->HasAnyCards(TypesOfCardPlaces::FIELD)) {
    if (BringNextPattern()) return true;
    result_ = GameResultTypes::VICTORY;
    return false;
  }
  CardList playable = round_->PlayableFieldCards();
  // With nothing to play, a net that only holds its own card is torn with the open card: it costs
  // no draw.
  if (playable.empty() && storage_->HasAnyCards(TypesOfCardPlaces::OPEN_DECK) && round_->unlockedCardManager())
    for (const CardPtr& card : round_->unlockedCardManager()->GetAvailableLockedCards())
      if (card->Model() && HeldOnlyByItsNet(*card->Model())) playable.push_back(card);
  CardPtr top;
  const bool canDraw = storage_->TryGetLastCard(TypesOfCardPlaces::DECK, top);
  const bool mistake = canDraw && !playable.empty() && options_.mistakeRate > 0 && player_.Value() < options_.mistakeRate;
  if (!playable.empty() && !mistake) {
    CardPtr chosen = options_.choose ? options_.choose(playable, *this) : nullptr;
    Tap(chosen ? chosen : playable.front());
  } else if (canDraw) {
    if (!playable.empty()) ++mistakes_;
    Tap(top);
  } else {
    result_ = GameResultTypes::DEFEAT;
    return false;
  }
  return true;
}

DealRoundResult DealRound::Summary() const {
  DealRoundResult out;
  out.error = error_;
  if (!anyDeal_) return out;
  out.result = result_;
  out.deckLeft = storage_->CountCards(TypesOfCardPlaces::DECK);
  out.fieldLeft = storage_->CountCards(TypesOfCardPlaces::FIELD) + storage_->CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  out.plans = deal_ ? deal_->PlanCount() : 0;
  out.patterns = patterns_;
  out.skippedTurns = session_->SkippedTurnCounter;
  out.mistakes = mistakes_;
  out.taps = taps_;
  out.finalBehaviour = deal_ ? deal_->PredictionType() : GameBalancers::Default;
  return out;
}

DealRoundResult PlayDealRound(const std::string& levelText, const std::string& levelName, const DealSimulationOptions& options) {
  DealRound round(levelText, levelName, options);
  if (!round.Start()) return round.Summary();
  for (int32_t step = 0; step < options.maxTaps && round.Step(); ++step) {}
  DealRoundResult out = round.Summary();
  if (out.result == GameResultTypes::NONE) out.error = "the round did not end within the tap limit";
  return out;
}

}  // namespace Tillbrook::Game
