// The wild-card replay of a stuck bot round plays on a copy of the stuck table. These tests hold
// the copy against the table built again and brought to the same moment by replaying every tap:
// the whole moment must be the same, and so must everything played on from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "admin/bots/LevelBots.h"
#include "core/ActionManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/IPredictedGameBehavior.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/CardContainer.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"
#include "round/table/DealSimulation.h"
#include "round/table/FieldManager.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Game {
namespace {

// Loads a level from the source tree through the game's own loader. A file that cannot be opened
// hands LevelLoader an empty text.
BotLevel StuckTableCopyShipped(const std::string& name, int32_t place) {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / (name + ".json"));
  std::ostringstream text;
  text << in.rdbuf();
  const LevelLoadResult loaded = LevelLoader::Load(text.str(), name);
  // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a function
  // returning a BotLevel cannot do.
  EXPECT_TRUE(loaded.ok()) << loaded.ErrorText();
  return {name, loaded.level, place};
}

// Writes a card value as rank.suit.color in enum numbers, with a trailing s for an only-suit rule:
// rank 7, suit 2, color 1 gives 7.2.1 or 7.2.1s. A null value is a dash.
void Value(std::ostream& s, const CardValuePtr& v) {
  if (!v) {
    s << '-';
    return;
  }
  s << static_cast<int>(v->rank) << '.' << static_cast<int>(v->suit) << '.' << static_cast<int>(v->color)
    << (v->IsOnlySuitRule() ? "s" : "");
}

// The closing semicolon keeps neighbouring lists apart: {1,2} then {3} gives 1,2,;3,; while {1}
// then {2,3} gives 1,;2,3,;. Dump writes some lists back to back and relies on this.
void Ids(std::ostream& s, const std::vector<int32_t>& ids) {
  for (int32_t id : ids) s << id << ',';
  s << ';';
}

// Cards are named by id, since their addresses differ between two tables. A null card or one
// without a model is written as -1 and so still holds its place in the list.
void Cards(std::ostream& s, const CardList& cards) {
  for (const CardPtr& c : cards) s << (c && c->Model() ? c->Model()->id : -1) << ',';
  s << ';';
}

// The whole moment of a round as the game's own queries read it: every pile in order with each
// card's record and object, the registry, the queries, the field, the deal with its plan and
// counters, the round record, the log's counter and the random source's next draws.
std::string Dump(const RoundModel& round) {
  // The text may hold only what two equal tables share: names, ids, enum numbers, counters, no
  // addresses. Floats print at the stream's default six significant digits. State that is not
  // written here is not compared by these tests.
  std::ostringstream s;
  const CardStorage& storage = *round.cardStorage();
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK, TypesOfCardPlaces::CLOUD,
                     TypesOfCardPlaces::NEXT_PATTERNS}) {
    s << "\npile " << static_cast<int>(place) << ':';
    const auto& models = storage.GetCardModels(place);
    const auto& cards = storage.GetCards(place);
    EXPECT_EQ(models.size(), cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
      const BaseCard& c = *cards[i];
      const CardModel& m = *c.Model();
      // Object identity is checked here and not printed: a card pointing at a model outside its
      // own pile could print the same values yet would fail this.
      EXPECT_EQ(models[i].get(), &m);
      s << "\n  " << m.id << ' ' << c.ClassName() << " v=";
      Value(s, m.cardValue);
      s << " open=" << c.IsOpen() << " unlocked=" << c.Unlocked() << " type=" << static_cast<int>(m.cardType)
        << " prep=" << m.prepareIndex << " openIdx=" << m.openIndex << " pattern=" << m.patternId << " coins=" << m.coins
        << " closed=" << m.features.closedByFeatureState << " lockedByFeatures=" << m.features.lockedByFeatures.size()
        << " order=" << c.GetOrderIndex() << " active=" << c.IsActive() << " touch=" << c.IsTouchEnabled()
        << " pos=" << c.LocalPosition().x << '/' << c.LocalPosition().y << '/' << c.LocalPosition().z << " rot=" << c.RotationZ()
        << '/' << c.RotationX() << '/' << c.FlipRotationY() << " scale=" << c.Scale()
        << " in=" << (c.Parent() ? c.Parent()->name : "") << '#' << c.GetSiblingIndex() << " lockedBy=";
      Ids(s, m.lockedBy);
      s << " removed=";
      Ids(s, m.removedLocks);
      s << " locks=";
      Ids(s, m.locks);
      s << " extra=";
      Ids(s, m.extraLockedBy);
      Ids(s, m.removedExtraLocks);
      // The storage's lookup by id must lead back to this same pile and object, so right piles
      // with a stale index still fail.
      TypesOfCardPlaces recorded = TypesOfCardPlaces::NONE;
      EXPECT_TRUE(storage.TryGetPlaceOfCard(m.id, recorded));
      EXPECT_EQ(recorded, place);
      EXPECT_EQ(storage.GetCardByCardID(m.id).get(), &c);
    }
  }
  s << "\nregistry last=" << storage.LastCardId << " piles=" << storage.PilesVersion() << " changed=";
  Ids(s, storage.ChangedCards());
  s << " regular=";
  Cards(s, storage.GetCards(CARD_TYPE::REGULAR_CARD));
  const CardModelPtr top = round.openDeckManager()->GetLastOpenCardModel();
  s << "\nopen top=" << (top ? top->id : -1);
  const UnlockedCardManager& unlocked = *round.unlockedCardManager();
  s << "\nqueries opened=";
  Cards(s, unlocked.GetAllOpenedCard());
  s << " available=";
  Cards(s, unlocked.GetAvailableOpenedCard());
  s << " playable=";
  Cards(s, round.PlayableFieldCards());
  const FieldManager& field = *round.fieldManager();
  s << "\nfield pattern=" << field.CurrentPatternId() << " free=" << field.NumberOfFeatureFreeCards()
    << " blacklist=" << static_cast<int>(field.BlackListOfActions);

  const GameBalanceManager& deal = *round.gameBalanceManager();
  s << "\ndeal win=" << deal.ChangedBalanceToWin() << " lose=" << deal.ChangedBalanceToLose()
    << " back=" << deal.ChangedBalanceBack() << " spent=" << deal.SearchBudget()->Spent()
    << " exhausted=" << deal.SearchBudget()->Exhausted() << " weights=";
  for (const auto& [action, weight] : deal.WeightsForField()) s << static_cast<int>(action) << ':' << weight << ',';
  for (const auto& [action, weight] : deal.WeightsForOpenDeck()) s << static_cast<int>(action) << ':' << weight << ',';
  s << " shoe=";
  for (const auto& v : deal.cardValueManager()->gameDeck()) {
    Value(s, v);
    s << ',';
  }
  // A deal run by another manager leaves this section out, so a table with this manager and one
  // without it already differ in text.
  if (const auto* predicted = dynamic_cast<const PredictedResultGameBalanceManager*>(&deal)) {
    s << "\npredicted plans=" << predicted->PlanCount() << " plan=";
    Ids(s, predicted->LastPlan());
    s << " behaviour=" << static_cast<int>(predicted->PredictionType()) << " mistakes=" << predicted->MistakesCounter()
      << " takes=" << predicted->TakeCardCounter() << " added=" << predicted->AddCardsCounter() << " stack=";
    Ids(s, predicted->MistakeStack());
    s << " queue=";
    for (GameBalancers b : predicted->MistakeBalancerQueue()) s << static_cast<int>(b) << ',';
    s << " changed=";
    Cards(s, predicted->ListOfChangedCards());
    // The list is keyed by model, so its own order may hang on addresses. Going through a map
    // keyed by card id gives two equal tables the same text.
    std::map<int32_t, std::vector<CARD_RANK>> unsuitable;
    for (const auto& [model, ranks] : predicted->UnsuitableCardList()) unsuitable[model->id] = ranks;
    s << " unsuitable=";
    for (const auto& [id, ranks] : unsuitable) {
      s << id << ':';
      for (CARD_RANK r : ranks) s << static_cast<int>(r) << '.';
      s << ',';
    }
  }
  const GameSessionModel& session = *round.session();
  s << "\nsession skipped=" << session.SkippedTurnCounter << " unused=" << session.UnusedCards
    << " hand=" << session.CardRemainsOnHands << " field=" << session.CardRemainsOnField
    << " balancer=" << static_cast<int>(session.TypeOfBalancer) << " level=" << session.globalLevelId
    << " result=" << static_cast<int>(session.ResultType) << " helpers=" << session.usedHelpers.size()
    << " boosters=" << session.usedBoosters.size();
  s << "\nlog next=" << round.actionManager()->NextActionId();
  // The draws come from a local generator set to the global state. Drawing from the global source
  // itself would move it on, and a dump taken in mid-round would then change the round being
  // tested.
  Platform::RandomGenerator next;
  next.SetState(Platform::Random::Global().GetState());
  s << "\nrandom";
  for (int i = 0; i < 4; ++i) s << ' ' << next.NextUInt();
  return s.str();
}

std::string Record(const ResultOfTestGame& r) {
  std::ostringstream s;
  s << r.won << r.haveWonAfterUsingWildCard << r.haveWonAfterUsingAdditionalCards << r.winningTurn << ' ' << r.countOfChains
    << ' ' << r.minLengthChain << ' ' << r.maxLengthChain << ' ' << r.avgLengthChain << ' ' << r.countOfCardsOnField << ' '
    << r.countOfCardsInHand << ' ' << r.countOfTurns << ' ' << r.spentCoinsInGame << ' ' << r.spentCoinsOnWCBooster << ' '
    << r.spentCoinsOnExtraCardsBooster << ' ' << r.makeLose << ' ' << r.mechanic << ' ' << r.turnCapReached << ':';
  for (float c : r.chains) s << c << ',';
  return s.str();
}

// What one bot round showed of its wild-card replay.
struct WildReplay {
  // Dumps at the start and the end of the wild-card replay. Both stay empty when the round had no
  // such replay, which the tests read as a round that did not get stuck.
  std::string start, end;
  std::vector<int32_t> taps;
  std::string record;
};

// Plays one round and gathers what the bot's hooks report during it. Both hooks write into the
// local out by reference, so they hold good only while this call runs; each call sets them anew
// before it starts the round.
WildReplay PlayRound(BotManager& bot, const BotLevel& level, const BotRoundSettings& settings) {
  WildReplay out;
  bot.onReplayRound = [&](const RoundModel& round, const char* replay) {
    // The hook gets the replay's name, and only the wild-card one is kept, so another replay
    // cannot overwrite its dump.
    if (std::string(replay) == "wild card") out.start = Dump(round);
  };
  bot.onReplayEnd = [&](const RoundModel& round, const char* replay, const std::vector<int32_t>& taps) {
    if (std::string(replay) != "wild card") return;
    out.end = Dump(round);
    out.taps = taps;
  };
  EXPECT_TRUE(bot.StartNext(level, settings));
  out.record = Record(bot.GetResults().back());
  return out;
}

TEST(StuckTableCopy, TheCopyIsTheTableBuiltAgainAndPlaysOnTheSame) {
  struct Case {
    const char* level;
    int32_t place;
    bool neutral;
    GameBalancers outcome;
  };
  const Case cases[] = {
      {"level_5", 5, false, GameBalancers::DefeatWith3OrMoreCards},
      {"level_16", 16, false, GameBalancers::DefeatWith1Card},
      {"level_16", 16, true, GameBalancers::VictoryWith0Cards},
      {"level_20", 20, false, GameBalancers::VictoryWith1Or2Cards},
      {"level_47", 47, true, GameBalancers::VictoryWith0Cards},
      {"level_60", 60, false, GameBalancers::DefeatWith5OrMoreCards},
      {"level_88", 88, false, GameBalancers::VictoryWith3Or4Cards},
      {"level_120", 120, true, GameBalancers::VictoryWith0Cards},
      {"level_120", 120, false, GameBalancers::DefeatWith1Or2Cards},
      {"level_60", 60, false, GameBalancers::VictoryWith4OrMoreCards},
  };
  int32_t compared = 0;
  // With the streak or without, every stuck moment is copied (the reward cards the streak made are
  // made on the copy too), and the copy's replay plays as the table built again.
  for (const bool streak : {false, true})
    for (const Case& c : cases) {
      const BotLevel level = StuckTableCopyShipped(c.level, c.place);
      // A fresh pair of bots for each case keeps the replay counters per case, while the eight
      // seeds share the pair, so copying is also tried on a bot that has already played.
      BotManager copied, rebuilt;
      rebuilt.copyStuckTable = false;
      for (uint32_t seed = 1; seed <= 8; ++seed) {
        BotRoundSettings settings;
        settings.seed = seed;
        settings.outcome = c.outcome;
        settings.neutralDeal = c.neutral;
        settings.playStreak = streak;
        const WildReplay a = PlayRound(rebuilt, level, settings);
        const WildReplay b = PlayRound(copied, level, settings);
        const std::string where = std::string(c.level) + (c.neutral ? " neutral" : " planned") + " seed " + std::to_string(seed);
        EXPECT_EQ(a.record, b.record) << where;
        // Both bots must get stuck or neither. A dump always holds text, so an empty start means
        // that no wild-card replay was played.
        EXPECT_EQ(a.start.empty(), b.start.empty()) << where;
        if (a.start.empty()) continue;
        ++compared;
        EXPECT_EQ(a.start, b.start) << where;
        EXPECT_EQ(a.taps, b.taps) << where;
        EXPECT_EQ(a.end, b.end) << where;
      }
      // Without this check a bot that quietly fell back to building the table again would pass the
      // comparisons above.
      EXPECT_EQ(copied.RebuiltReplays(), 0) << c.level;
      // If the rebuilding bot counted 5 replays, the copying one must count 5 as well; with the
      // check above, that is 5 copies and 0 rebuilds.
      EXPECT_EQ(copied.CopiedReplays() + copied.RebuiltReplays(), rebuilt.RebuiltReplays()) << c.level;
    }
  // Two streak settings, ten cases and eight seeds make 160 rounds for each bot. More than 60 of
  // them must have reached the replay, or the comparisons would rest on too few tables.
  EXPECT_GT(compared, 60);
}

TEST(StuckTableCopy, AMomentTheCopyCannotTakeIsBuiltAgain) {
  // A level with a mechanic: the copy knows none of the mechanics' own state and refuses it.
  const BotLevel level = StuckTableCopyShipped("level_33", 33);
  // With no mechanics in the level file the test would no longer cover the refusal, so it stops
  // here.
  ASSERT_FALSE(level.level->mechanics.empty());
  BotManager copied, rebuilt;
  rebuilt.copyStuckTable = false;
  int32_t stuck = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    BotRoundSettings settings;
    settings.seed = seed;
    settings.outcome = GameBalancers::DefeatWith3OrMoreCards;
    const WildReplay a = PlayRound(rebuilt, level, settings);
    const WildReplay b = PlayRound(copied, level, settings);
    EXPECT_EQ(a.record, b.record) << "seed " << seed;
    EXPECT_EQ(a.start, b.start) << "seed " << seed;
    EXPECT_EQ(a.end, b.end) << "seed " << seed;
    stuck += a.start.empty() ? 0 : 1;
  }
  // At least one seed must get stuck, otherwise the two counter checks below could hold with
  // nothing replayed. With 3 stuck seeds of 6, the copying bot must show 0 copies and 3 rebuilt
  // replays.
  EXPECT_GT(stuck, 0);
  EXPECT_EQ(copied.CopiedReplays(), 0);
  EXPECT_EQ(copied.RebuiltReplays(), stuck);

  // The round's own copy says why.
  DealSimulationOptions options;
  options.outcome = GameBalancers::DefeatWith3OrMoreCards;
  // The source is started but no step is played, so the refusal does not depend on a moment
  // reached in play.
  DealRound source(level.CopyForRound(), level.name, options);
  ASSERT_TRUE(source.Start());
  DealRound copy(level.CopyForRound(), level.name, options);
  std::string why;
  EXPECT_FALSE(copy.StartAsCopyOf(source, &why));
  EXPECT_NE(why.find("mechanic"), std::string::npos) << why;
}

TEST(StuckTableCopy, TheCopyLeavesTheSourceAndTheRandomSourceAsTheyWere) {
  // Taking the copy must not move the source's round on: the extra-cards replay plays the source
  // after it, from the same random state.
  const BotLevel level = StuckTableCopyShipped("level_16", 16);
  DealSimulationOptions options;
  options.seed = 3;
  options.outcome = GameBalancers::VictoryWith1Or2Cards;
  options.keepLog = false;
  DealRound source(level.CopyForRound(), level.name, options);
  ASSERT_TRUE(source.Start());
  // Steps up to 12 times, fewer if Step returns false first, so that the copy is taken from a
  // table already in play.
  for (int i = 0; i < 12 && source.Step(); ++i) {}
  const std::string before = Dump(*source.round());
  DealRound copy(level.CopyForRound(), level.name, options);
  ASSERT_TRUE(copy.StartAsCopyOf(source));
  // The dump holds the next random draws, so this catches a copy that drew from the global source
  // as well as one that touched the source's cards.
  EXPECT_EQ(Dump(*source.round()), before);
  EXPECT_EQ(Dump(*copy.round()), before);
  // Both play on alike, one after the other from the same random state.
  const auto state = Platform::Random::Global().GetState();
  for (int i = 0; i < 40 && source.Step(); ++i) {}
  // Taken before the random state is put back, because Dump reads the global source too: after
  // SetState its last line would show the draws of the earlier moment.
  const std::string sourceAfter = Dump(*source.round());
  // The source's steps may have drawn from the global random source. Without this reset the copy
  // could start from a later state and play differently.
  Platform::Random::Global().SetState(state);
  copy.Resume();
  for (int i = 0; i < 40 && copy.Step(); ++i) {}
  EXPECT_EQ(Dump(*copy.round()), sourceAfter);
}

}  // namespace
}  // namespace Tillbrook::Game
