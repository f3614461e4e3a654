#include "admin/bots/LevelBots.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "economy/CoinsManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LayoutRefill.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelLoader.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"
#include "round/boosters/AddCardsManager.h"
#include "round/endround/CardCoinsManager.h"
#include "round/endround/GUIHelperManagers.h"
#include "round/endround/RadevoCoinsManager.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/StreakAnimationManager.h"
#include "round/table/DealSimulation.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Game {

namespace {

// The fields a level's copy leaves at their defaults: the round reads them as the file gave them;
// they are layout, never changed by play.
LevelModelPtr WithLayoutFields(LevelModelPtr copy, const LevelModel& level) {
  copy->version = level.version;
  copy->hideMenuButton = level.hideMenuButton;
  copy->hideEndGameButton = level.hideEndGameButton;
  copy->patterns = level.patterns;
  return copy;
}

// The round's screen of a level with mechanics: the game's screen without views, putting coins on
// the field's cards as the game's round screen does. The streak's queue the bot gives it is one of
// the round's queues, as on the game's round screen: a tap settles once its steps have played.
class BotGameScreen : public GameScreen {
 public:
  std::shared_ptr<CardCoinsBalance> cardCoins;
  std::shared_ptr<StreakAnimationManager> streakQueue;

  bool IsAnimating() const override {
    if (GameScreen::IsAnimating()) return true;
    return streakQueue && (streakQueue->IsPlaying() || !streakQueue->GetAwaitActions().empty());
  }

 protected:
  std::shared_ptr<ICardCoinsManager> CreateCardCoonsManager() override {
    if (!cardCoins) return nullptr;
    const LevelModelPtr level = gameSessionModel_ ? gameSessionModel_->LevelModel : nullptr;
    return RadevoCardCoinsManager::Create(gameSessionModel_, cardStorage_, level, cardCoins);
  }
};

// The prices the round's coin flow pays by: the glade's, as the game's round takes them, else
// prices made of the level's own (the coin flow would otherwise warn at every round).
RadevoPrices PricesOfRound(const BotRoundSettings& settings, const Prices* level) {
  if (settings.gladePrices) return *settings.gladePrices;
  RadevoPrices p;
  if (!level) return p;
  p.levelPrice = level->PriceOfLevel();
  p.extraCards = level->addCards.Clone();
  p.undo = level->undo.Clone();
  p.wildCard = level->wildCard.Clone();
  p.goldCombo = level->amountCoinsInReward;
  p.dropCard = level->dropCard.Clone();
  p.unusedCards = level->unusedCards.Clone();
  return p;
}

}  // namespace

LevelModelPtr BotLevel::CopyForRound() const { return level ? WithLayoutFields(level->Clone(), *level) : nullptr; }

LevelModelPtr BotLevel::CopyForRound(LevelModel& spent) const {
  return level ? WithLayoutFields(level->CloneReusing(spent), *level) : nullptr;
}

namespace {

// A helper the bot uses is no player's: while it is used, the round record books no experience
// (the game's helpers earn the player's experience through the round record's services).
class NoPlayersExperience {
 public:
  NoPlayersExperience() : kept_(std::move(GameSessionModel::Services().addPendingExperience)) {
    GameSessionModel::Services().addPendingExperience = nullptr;
  }
  ~NoPlayersExperience() { GameSessionModel::Services().addPendingExperience = std::move(kept_); }
  NoPlayersExperience(const NoPlayersExperience&) = delete;
  NoPlayersExperience& operator=(const NoPlayersExperience&) = delete;

 private:
  decltype(GameSessionServices::addPendingExperience) kept_;
};

// One table of a bot round: the round the game plays (table rules and deal) with the helpers the
// bot can use. Every tap is logged so that the same round can be built again and brought to the
// same moment.
class BotTable {
 public:
  // `layout`: the level's copy this table's round plays on and changes. A level whose mechanics
  // have rules of their own (locks, baskets, bombs, doors...) is played on the round's screen, as
  // the game plays it, without views and with instant card moves, so that those rules play too; a
  // plain level on the lighter deal round, which plays the same table rules and deal.
  BotTable(const BotLevel& level, LevelModelPtr layout, const BotRoundSettings& settings) {
    if (layout && NeedsMechanicRules(*layout)) {
      RoundDriverOptions options;
      options.seed = settings.seed;
      options.balancer = settings.neutralDeal ? GameBalancers::Default : settings.outcome;
      options.animationMode = CardAnimationMode::Instant;
      // As the deal round does: a round of the bot must not depend on how busy the machine is.
      options.searchBudget = ChainSearchBudget(ChainSearchBudget::kDefaultSteps, std::chrono::hours(24 * 365));
      options.makeScreen = [coins = settings.cardCoins](Platform::SceneObject& object) -> GameScreen* {
        auto* screen = object.AddComponent<BotGameScreen>();
        screen->cardCoins = coins;
        return screen;
      };
      settings_ = settings;
      driver_ = std::make_unique<RoundDriver>(std::move(options));
      driver_->LoadLevel(std::move(layout), level.name);
      return;
    }
    DealSimulationOptions options;
    options.seed = settings.seed;
    options.outcome = settings.outcome;
    options.levelDeal = settings.neutralDeal;
    options.keepLog = false;  // the bot reads the table, never the log
    settings_ = settings;
    if (settings.cardCoins)
      options.makeCoins = [coins = settings.cardCoins](const RoundModel& round) -> std::shared_ptr<ICardCoinsManager> {
        const auto& session = round.session();
        return RadevoCardCoinsManager::Create(session, round.cardStorage(), session ? session->LevelModel : nullptr, coins);
      };
    round_ = std::make_unique<DealRound>(std::move(layout), level.name, options);
  }
  ~BotTable() {
    StopPaying();
    wildCard_.Destroy();
    if (addCards_) addCards_->Destroy();
  }
  BotTable(const BotTable&) = delete;
  BotTable& operator=(const BotTable&) = delete;

  bool Start(int32_t globalLevelId, std::string* error) {
    if (driver_) {
      if (!driver_->Start() || !driver_->screen() || !driver_->screen()->roundModel()) {
        if (error) *error = "the round's screen did not start";
        return false;
      }
    } else if (!round_->Start()) {
      if (error) *error = round_->error();
      return false;
    }
    round().session()->globalLevelId = globalLevelId;
    MakeHelpers();
    StartPaying();
    return true;
  }
  // Instead of Start(): this table as a copy of `source` (a table of the same level and settings)
  // at its present moment, its tap log included; false when the copy could not take it all (a
  // round on the screen is never copied).
  bool StartAsCopyOf(const BotTable& source) {
    if (driver_ || !source.round_ || !round_->StartAsCopyOf(*source.round_)) return false;
    MakeHelpers();
    taps_ = source.taps_;
    return true;
  }
  // A copy's play starts from the copied moment's random state.
  void Resume() const {
    if (round_) round_->Resume();
  }

  CardStorage& storage() const { return driver_ ? *driver_->screen()->cardStorage() : *round_->storage(); }
  RoundModel& round() const { return driver_ ? *driver_->screen()->roundModel() : *round_->round(); }
  bool FieldEmpty() const { return !storage().HasAnyCards(TypesOfCardPlaces::FIELD); }
  bool BringNextPattern() {
    if (!driver_) return round_->BringNextPattern();
    // The screen brings the next pattern by itself (the door's signal) once the field is clear.
    if (!storage().HasAnyCards(TypesOfCardPlaces::NEXT_PATTERNS)) return false;
    driver_->Settle();
    return !FieldEmpty();
  }

  // The bot's playable cards: field cards in table order that are free, valued and not held by a
  // mechanic, filed with `picker` as they are found for the chain search from the open card. The
  // lists are the table's own, refilled at every turn.
  // The candidates are tagged with their places in the field's list, not kept as shared cards:
  // the list is refilled at every turn, and nothing changes the field between the search and the
  // tap.
  void Candidates(ChainPicker& picker) {
    picker.Begin(round().openDeckManager()->LastOpenCardModel());
    const CardList& field = storage().GetCards(TypesOfCardPlaces::FIELD);
    // The registry keeps each pile's records beside its cards, in the same order: the walk reads
    // the records in place and reaches a card object only for a free record. A card's record is
    // set when the card is made and only dropped when it dies, so a card whose record is not the
    // pile's is a dead one, which the table never plays. The registry takes only present cards
    // into its piles, and whether a card is present is its class's answer, never its state: a
    // pile's card needs no asking.
    const std::vector<CardModelPtr>& records = storage().GetCardModels(TypesOfCardPlaces::FIELD);
    const size_t n = records.size();
    if (n != field.size()) return;  // the registry moves a pile's cards and records together
    const CardModelPtr* const first = records.data();
    const CardPtr* const cards = field.data();
    // Two walks: the first keeps the places of the uncovered records, each place written and the
    // count moved by the test's answer rather than a branch on it; the second asks the whole
    // test of those few alone. Most of the field is still covered, and which few records are not
    // changes from turn to turn: as a branch in one walk, the test was mispredicted at about every
    // free record.
    if (uncovered_.size() < n) uncovered_.resize(n);
    const CardModelPtr** const kept = uncovered_.data();
    size_t count = 0;
#pragma GCC unroll 4
    for (const CardModelPtr* record = first; record != first + n; ++record) {
      const CardModel* m = record->get();
      if (!m) continue;
      kept[count] = record;
      count += m->Covered() ? 0 : 1;
    }
    for (size_t j = 0; j < count; ++j) {
      const auto i = static_cast<size_t>(kept[j] - first);
      // A present card is free exactly when its record is: an uncovered record may still be
      // closed or held by a mechanic, or lack its value.
      const CardModel& m = *first[i];
      if (!UnlockedCardManager::IsAvailableOpened(m)) continue;
      const BaseCard* card = cards[i].get();
      if (!card || card->Model().get() != &m) continue;
      picker.AddValued(m, i);
    }
  }
  // The field card at `place` of the field's list.
  const CardPtr& FieldCard(size_t place) const { return storage().GetCards(TypesOfCardPlaces::FIELD)[place]; }

  // A tap on a field card; true when the card left the field.
  bool Drop(const CardPtr& card) {
    const int32_t id = card->Model()->id;
    if (driver_)
      driver_->TapCard(id);
    else
      round_->Tap(card);
    taps_.push_back(id);
    TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
    return !storage().TryGetPlaceOfCard(id, place) || place != TypesOfCardPlaces::FIELD;
  }
  // A tap on the deck's top card; true when a card was drawn.
  bool Draw() {
    CardPtr top;
    if (!storage().TryGetLastCard(TypesOfCardPlaces::DECK, top)) return false;
    const int32_t before = storage().CountCards(TypesOfCardPlaces::DECK);
    if (driver_)
      driver_->TapDeck();
    else
      round_->Tap(top);
    taps_.push_back(kDraw);
    return storage().CountCards(TypesOfCardPlaces::DECK) != before;
  }
  // The taps of another table, played again on this freshly started one.
  void Replay(const std::vector<int32_t>& taps) {
    for (int32_t id : taps) {
      if (id == kDraw) {
        Draw();
        continue;
      }
      if (FieldEmpty()) BringNextPattern();
      Drop(storage().GetCardByCardID(id));
    }
  }
  const std::vector<int32_t>& taps() const { return taps_; }

  // What the round has paid so far, through the game's own coin flow and streak: the streak's
  // stars and coins, and the coins of dropped cards (those found on them and those paid for each
  // drop). The record is taken when the round first ends or gets stuck; from then on the table
  // pays nothing more (StopPaying), so a replay plays the same whether its table is a copy (which
  // never pays) or built again.
  int32_t Stars() const { return streak_ ? streak_->Stars() : 0; }
  int32_t StreakCoins() const {
    if (!streak_ || !streak_->streakModel() || !coins_ || !coins_->prices()) return 0;
    int32_t paid = 0;
    for (const StreakPurposeState& got : streak_->streakModel()->RewardsGotten())
      if (got.rewardType == GameRewardTypes::Gold) paid += got.multiplier * coins_->prices()->amountCoinsInReward;
    return paid;
  }
  int32_t DropCoins() const { return coins_ ? coins_->CollectedCoins() : 0; }
  // The coin flow of the round, none once it stopped paying.
  CoinsManager* coins() const { return coins_.get(); }
  void StopPaying() {
    if (streakQueue_) {
      if (driver_ && driver_->screen()) static_cast<BotGameScreen*>(driver_->screen())->streakQueue.reset();
      streakQueue_->Destroy();
      streakQueue_.reset();
    }
    if (streak_) streak_->Destroy();
    if (coins_) coins_->Destroy();
  }

  void AddCards() {
    const NoPlayersExperience none;
    addCards_->AddCards();
    if (driver_) driver_->Settle();
  }
  bool UseWildCard() {
    const NoPlayersExperience none;
    const bool used = wildCard_.OnClick();
    if (driver_) driver_->Settle();
    return used;
  }

 private:
  void MakeHelpers() {
    RoundModel& r = round();
    addCards_ =
        std::make_unique<AddCardsManager>(r.actionManager(), r.cardStorage(), r.gameBalanceManager(), r.session(), r.layers());
    wildCard_.InjectInto(r.cardStorage(), r.actionManager(), r.layers(), nullptr, r.unlockedCardManager(), nullptr, r.session());
  }

  // The round's coin flow and its streak, built as the game's round screen builds them (without
  // views, ledger or player): the streak counts the drops and pays its purposes (stars, reward
  // cards into the deck, coins), the coin flow collects a dropped card's coins and pays each drop
  // by the price counter. Both draw from the deal's sequence exactly where the game's do (the
  // places of the reward cards), so the round deals as the game's round of the same taps. On the
  // round's screen the streak's steps play on a queue of the game's headless streak rules, which
  // fly the reward cards into the deck.
  void StartPaying() {
    RoundModel& r = round();
    const auto& session = r.session();
    const auto& level = session->LevelModel ? session->LevelModel->prices : nullptr;
    // The coin flow writes the glade's streak reward into the prices it is given: a copy of its
    // own, so that the measured level (whose prices every round shares) is left as it was.
    const auto prices = level ? std::make_shared<Prices>(*level) : nullptr;
    // The bot never undoes: the coin flow and the streak are given no undo, and keep nothing for one.
    coins_ = std::make_shared<RadevoCoinsManager>(session, prices, nullptr, nullptr, nullptr, nullptr,
                                                  PricesOfRound(settings_, prices.get()), r.actionManager());
    if (!settings_.playStreak) return;
    streak_ = std::make_shared<RadevoStreakManager>(session, nullptr, r.cardStorage(), coins_, r.layers(), r.actionManager(),
                                                    StreakViews{}, session->bet);
    // Nothing shows or undoes the streak's steps here: only what it pays is logged.
    streak_->SetLogsViewSteps(false);
    streak_->Init();
    if (!driver_ || !r.actionManager()) return;
    auto* screen = static_cast<BotGameScreen*>(driver_->screen());
    // The streak rules' waits run on the screen's routines, as on the game's round screen.
    const RoutineHostHandle host = HostOf(screen->routineManager());
    streakQueue_ = std::make_shared<StreakAnimationManager>(
        r.undoManager(), std::make_shared<HeadlessStreakAnimationFactory>(host, r.actionManager(), streak_));
    streakQueue_->Init(*r.actionManager());
    screen->streakQueue = streakQueue_;
  }

  static constexpr int32_t kDraw = -1;
  std::unique_ptr<DealRound> round_;
  std::unique_ptr<RoundDriver> driver_;
  std::unique_ptr<AddCardsManager> addCards_;
  GUIUseWildCardManager wildCard_;
  std::vector<int32_t> taps_;  // field card ids, kDraw for a draw
  BotRoundSettings settings_;
  std::shared_ptr<RadevoCoinsManager> coins_;
  std::shared_ptr<RadevoStreakManager> streak_;
  std::shared_ptr<StreakAnimationManager> streakQueue_;
  // Candidates' room for the places of the field's uncovered records, kept from turn to turn.
  std::vector<const CardModelPtr*> uncovered_;
};

// Chain statistics of one stage of play.
struct Chains {
  int32_t running = 0;
  int32_t count = 0, min = 0, max = 0;
  std::vector<float> lengths;
  void Close() {
    if (running < 1) return;
    min = min == 0 ? running : std::min(min, running);
    max = std::max(max, running);
    ++count;
    lengths.push_back(static_cast<float>(running));
    running = 0;
  }
};

enum class StageEnd { Won, Stuck, Capped };

// Plays until the field is clear, nothing can be done, or the turn cap.
StageEnd Play(BotTable& table, Chains& chains, int32_t& turns, int32_t maxTurns) {
  // What the rule answered for two keys holds for every table: the thread's rounds share it.
  thread_local ChainPicker threadPicker;
  ChainPicker& picker = threadPicker;
  for (int32_t stageTurns = 0;; ++stageTurns) {
    if (table.FieldEmpty() && !table.BringNextPattern()) return StageEnd::Won;
    if (stageTurns >= maxTurns) return StageEnd::Capped;
    table.Candidates(picker);
    const ChainChoice choice = picker.Pick(BotManager::MAX_ITERATION_FOR_CHAIN);
    bool progressed = false;
    if (choice.first >= 0) {
      // A copy: the tap changes the field, and the next turn refills the list.
      const CardPtr card = table.FieldCard(picker.TagOf(static_cast<size_t>(choice.first)));
      progressed = table.Drop(card);
      if (progressed) ++chains.running;
    } else {
      progressed = table.Draw();
      if (progressed) chains.Close();
    }
    // A turn that neither drops nor draws (only mechanic cards left, or the deck refusing under a
    // wild card) would be played again unchanged: the round is stuck.
    if (!progressed) return StageEnd::Stuck;
    ++turns;
  }
}

void Record(ResultOfTestGame& r, BotTable& table, Chains& chains, int32_t turns, bool won) {
  const CardStorage& s = table.storage();
  r.won = won;
  r.countOfTurns = turns;
  r.countOfCardsInHand = s.CountCards(TypesOfCardPlaces::DECK);
  r.countOfCardsOnField = s.CountCards(TypesOfCardPlaces::FIELD) + s.CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  r.winningTurn = r.countOfCardsInHand == 0 && r.countOfCardsOnField == 0;
  const auto& level = table.round().session()->LevelModel;
  r.spentCoinsInGame = level->prices ? level->prices->PriceOfLevel() : 0;
  chains.Close();
  r.countOfChains = chains.count;
  r.minLengthChain = chains.min;
  r.maxLengthChain = chains.max;
  r.chains = chains.lengths;
  float sum = 0;
  for (float c : r.chains) sum += c;
  r.avgLengthChain = r.chains.empty() ? 0.0f : sum / static_cast<float>(r.chains.size());
  // What the round paid: the stars of the streak (a regular round has no star meter, so no
  // score), the coins of the dropped cards and the streak's coin rewards, the end bonus on those,
  // and on a won round the coins of every card left in the deck from its top down (a wild card's
  // twice), as the game's end of round pays them.
  r.stars = table.Stars();
  r.score = 0;
  r.collectedCoinsInGame = table.StreakCoins() + table.DropCoins();
  if (CoinsManager* coins = table.coins()) {
    // The game's round draws no end bonus: the bot's is read from the deal's sequence, not drawn
    // from it, so the replays go on from the stuck moment as the game's round would.
    Platform::RandomGenerator& random = Platform::Random::Global();
    const Platform::RandomGenerator::State kept = random.GetState();
    r.gotCoinBonusForLevel = coins->GetAmountOfBonus(r.collectedCoinsInGame);
    random.SetState(kept);
    ProgressivePriceCounter& unused = *coins->counterOfCoinsForUnusedCards;
    const CardList& deck = s.GetCards(TypesOfCardPlaces::DECK);
    for (auto card = deck.rbegin(); card != deck.rend(); ++card) {
      if (!BaseCard::IsPresent(*card) || !(*card)->Model()) continue;
      const int32_t v = unused.GetCurrentValue();
      if (won) r.collectedCoinsInGame += (*card)->Model()->cardType == CARD_TYPE::WILD_CARD ? 2 * v : v;
      unused.Add();
    }
  }
  r.mechanic = -1;
  for (const auto& m : level->mechanics)
    if (m) {
      r.mechanic = static_cast<int32_t>(m->MechanicsType());
      break;
    }
}

}  // namespace

LevelModelPtr BotManager::LayoutFor(const BotLevel& level) {
  if (!level.level) return nullptr;
  // A copy shares the level's mechanic models, whose state is each round's own: a level with
  // mechanics is read again for every table, from its text (written once).
  if (NeedsMechanicRules(*level.level)) {
    if (mechanicsTextOf_ != level.level.get()) {
      mechanicsText_ = LevelWriter::ToText(*level.level);
      mechanicsTextOf_ = level.level.get();
    }
    const LevelLoadResult loaded = LevelLoader::Load(mechanicsText_, level.name);
    return loaded.ok() ? loaded.level : nullptr;
  }
  // Held by nothing but this list: its table is gone.
  for (LevelModelPtr& spent : layouts_)
    if (spent && spent.use_count() == 1) {
      // Refilled in its own objects when it is a whole spent layout of this level (the usual case:
      // every round builds its tables of the same level again), made again over its records else.
      if (RefillLayout(*spent, *level.level))
        WithLayoutFields(spent, *level.level);
      else
        spent = level.CopyForRound(*spent);
      return spent;
    }
  layouts_.push_back(level.CopyForRound());
  return layouts_.back();
}

bool BotManager::StartNext(const BotLevel& level, const BotRoundSettings& settings, std::string* error) {
  BotTable table(level, LayoutFor(level), settings);
  if (!table.Start(level.globalLevelId, error)) return false;
  ResultOfTestGame r;
  Chains chains;
  int32_t turns = 0;
  const StageEnd end = Play(table, chains, turns, settings.maxTurns);
  Record(r, table, chains, turns, end == StageEnd::Won);
  r.turnCapReached = end == StageEnd::Capped;
  table.StopPaying();
  if (onRecord) onRecord(r, table.taps());
  if (end != StageEnd::Stuck) {
    result_.push_back(std::move(r));
    return true;
  }

  // Both replays start from this moment: the extra cards on this table, the wild card on a copy
  // of it taken now (the deal, the random source and every counter as they were, not only the
  // cards). A moment the copy cannot take is reached again instead: a table built again and
  // brought here by the same taps (the same taps from the same seed draw the same).
  const auto& prices = level.level->prices;
  std::unique_ptr<BotTable> again;
  if (copyStuckTable) {
    again = std::make_unique<BotTable>(level, LayoutFor(level), settings);
    if (!again->StartAsCopyOf(table)) again.reset();
  }
  const std::vector<int32_t> taps = again ? std::vector<int32_t>{} : table.taps();

  {
    Chains replayChains;
    int32_t replayTurns = 0;
    if (onReplayStart) onReplayStart(table.storage(), "extra cards");
    if (onReplayRound) onReplayRound(table.round(), "extra cards");
    table.AddCards();
    if (table.Draw()) ++replayTurns;
    if (Play(table, replayChains, replayTurns, settings.maxTurns) == StageEnd::Won) {
      r.haveWonAfterUsingAdditionalCards = true;
      r.spentCoinsOnExtraCardsBooster = prices ? prices->addCards.startedPrice : 0;
    }
    if (onReplayEnd) onReplayEnd(table.round(), "extra cards", table.taps());
  }
  if (again) {
    again->Resume();
    ++copied_;
  } else {
    again = std::make_unique<BotTable>(level, LayoutFor(level), settings);
    if (again->Start(level.globalLevelId, error)) {
      again->Replay(taps);
      again->StopPaying();
      ++rebuilt_;
    } else {
      again.reset();
    }
  }
  if (again) {
    Chains replayChains;
    int32_t replayTurns = 0;
    if (onReplayStart) onReplayStart(again->storage(), "wild card");
    if (onReplayRound) onReplayRound(again->round(), "wild card");
    if (again->UseWildCard() && Play(*again, replayChains, replayTurns, settings.maxTurns) == StageEnd::Won) {
      r.haveWonAfterUsingWildCard = true;
      if (!r.haveWonAfterUsingAdditionalCards) r.spentCoinsOnWCBooster = prices ? prices->wildCard.startedPrice : 0;
    }
    if (onReplayEnd) onReplayEnd(again->round(), "wild card", again->taps());
  }
  result_.push_back(std::move(r));
  return true;
}

}  // namespace Tillbrook::Game
