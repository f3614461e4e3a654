/*
 * Follows the record of one round from creation through start, helper use and end to its clone,
 * and checks the result types stored from it. The record reads time, stars and experience through
 * a static set of services, which the fixture points at its own fields; a test moves the clock or
 * grants stars by changing a field. The fixture puts the old services back after each test, so the
 * order of tests does not matter. The GameResult tests at the end need none of this and run
 * without the fixture.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>

#include "game/table/CardStorage.h"
#include "game/table/GameResult.h"
#include "game/table/GameSessionModel.h"

namespace Tillbrook::Game {
namespace {

// Supplies just the level id, the one thing the record is seen to take from its progress step in
// these tests.
struct Step : ILevelProgressStep {
  explicit Step(int32_t id) : id(id) {}
  int32_t GlobalLevelId() const override { return id; }
  int32_t id;
};

class Session : public ::testing::Test {
 protected:
  // The old services are copied before they are overwritten. The lambdas capture this and read the
  // fields at call time, so a change to clock or stars in mid-test is seen by the next call.
  void SetUp() override {
    services = GameSessionModel::Services();
    GameSessionModel::Services().now = [this] { return clock; };
    GameSessionModel::Services().profileStars = [this] { return stars; };
    GameSessionModel::Services().addPendingExperience = [this](std::string_view source, float m) {
      // The factor is cut to a whole number to keep the expected strings short: source useUndo
      // with 1.0 is logged as useUndox1.
      experience.push_back(std::string(source) + "x" + std::to_string(static_cast<int>(m)));
    };
  }
  // Must run before the fixture is destroyed, or the static services would keep lambdas that point
  // at a dead object.
  void TearDown() override { GameSessionModel::Services() = services; }
  std::shared_ptr<GameSessionModel> NewRecord() {
    return std::make_shared<GameSessionModel>(GameType::Regular, std::make_shared<LevelModel>(), std::make_shared<Step>(12));
  }

  GameSessionServices services;
  // Stands still until a test adds to it, so elapsed times can be compared exactly.
  int64_t clock = 1'700'000'000'000;
  int32_t stars = 0;
  std::vector<std::string> experience;
};

TEST_F(Session, InitialValues) {
  const auto r = NewRecord();
  EXPECT_EQ(r->globalLevelId, 12);
  EXPECT_EQ(r->bet, 1);
  EXPECT_FLOAT_EQ(r->rewardMultiplier, 1.0f);
  EXPECT_EQ(r->TypeOfBalancer, GameBalancers::Default);
  EXPECT_EQ(r->swappedLevelBy, -1);
  EXPECT_EQ(r->IndexInChain, 1);
  EXPECT_EQ(r->ActiveTutorialMechanicType, Mechanics::NONE);
  EXPECT_FALSE(r->Id.has_value());
  EXPECT_FALSE(r->WasFinished());
  // The round has a start time although Start has not been called, and it has no id yet.
  EXPECT_EQ(r->TimeStart(), clock);
  clock += 2500;
  EXPECT_EQ(r->TimeFromStart(), 2500);

  // With a null progress step the ids come from the arguments, so the constructor must not reach
  // through the step unconditionally.
  GameSessionModel named(GameType::Hard, std::make_shared<LevelModel>(), nullptr, 40, 7, "level_7");
  EXPECT_EQ(named.globalLevelId, 40);
  EXPECT_EQ(named.localLevelId, 7);
  EXPECT_EQ(named.LevelFileName, "level_7");
  EXPECT_EQ(named.GameType, GameType::Hard);
}

TEST_F(Session, StorageAnswersActiveOnlyBetweenStartAndEnd) {
  GameSessionStorage storage;
  const auto r = NewRecord();
  storage.SetGame(r);
  // A stored record that has not started is the last game but not the active one. After End it is
  // the same again, and only Reset makes the storage forget it.
  EXPECT_FALSE(storage.GetActiveGameSessionModel());
  EXPECT_EQ(storage.GetLastGame(), r);
  r->OnUseHelper("freeLevels");  // booked by the start before Start
  r->Start(false, true);
  EXPECT_TRUE(r->started);
  EXPECT_TRUE(r->isNewLevelForUser);
  // Start clears the helpers booked before it, so the freeLevels entry is gone.
  EXPECT_TRUE(r->usedHelpers.empty());
  EXPECT_EQ(storage.GetActiveGameSessionModel(), r);
  r->ResultType = GameResultTypes::VICTORY;
  r->End();
  EXPECT_TRUE(r->WasFinished());
  EXPECT_TRUE(r->IsVictory());
  EXPECT_FALSE(storage.GetActiveGameSessionModel());
  EXPECT_EQ(storage.GetLastGame(), r);
  storage.Reset();
  EXPECT_FALSE(storage.GetLastGame());
}

TEST_F(Session, RoundIdsAreFreshGuids) {
  // The form of a version 4 GUID: the third group begins with 4 and the fourth with 8, 9, a or b,
  // which are the version and variant bits. Letters must be lower case.
  const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    const auto r = NewRecord();
    r->Start(false, true);
    ASSERT_TRUE(std::regex_match(*r->Id, guid)) << *r->Id;
    ids.insert(*r->Id);
  }
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(Session, HelpersCountAndEarnExperienceOnlyWithStars) {
  const auto r = NewRecord();
  r->OnUseHelper("UNDO");
  EXPECT_EQ(r->usedHelpers["UNDO"], 1);
  EXPECT_TRUE(experience.empty());
  // Until here stars is 0, so the first UNDO was counted but earned nothing.
  stars = 3;
  r->OnUseHelper("UNDO");
  r->OnUseHelper("GET_WILD_CARD");
  r->OnUseHelper("ADD_CARDS_TO_DECK");
  r->OnUseHelper("ADD_CARDS_TO_DECK_FOR_AD");
  r->OnUseHelper("freeLevels");
  EXPECT_EQ(r->usedHelpers["UNDO"], 2);
  // Of the five helpers used with stars, three earn experience. The one taken for an ad and
  // freeLevels are counted without a reward, and the undo made before the stars is not paid later.
  EXPECT_EQ(experience, (std::vector<std::string>{"useUndox1", "useWildCardx1", "useExtraCardsx1"}));
  r->OnUseBooster("3");
  EXPECT_EQ(r->usedBoosters, (std::vector<std::string>{"3"}));
}

TEST_F(Session, CloneStartsFresh) {
  const auto r = NewRecord();
  r->bet = 3;
  r->baseLuckyIndex = 4;
  r->TypeOfBalancer = GameBalancers::DefeatWith1Card;
  r->isForcesBalancer = true;
  r->doesReplay = true;
  r->loseLimited = true;
  r->prestigeLevelType = PrestigeLevelType::Level_2;
  r->globalLevelId = 99;
  r->CollectedCoins = 50;
  // Starting the original gives it an id and moves it on, so the checks below can tell a fresh
  // clone from a plain copy.
  r->Start(true, false);
  clock += 1000;
  const auto c = r->Clone();
  // The bet falls back to 1 although the original had 3, while balancer, replay flags and prestige
  // level are carried over.
  EXPECT_EQ(c->bet, 1);
  EXPECT_EQ(c->baseLuckyIndex, 4);
  EXPECT_EQ(c->TypeOfBalancer, GameBalancers::DefeatWith1Card);
  EXPECT_TRUE(c->isForcesBalancer && c->doesReplay && c->loseLimited);
  EXPECT_EQ(c->prestigeLevelType, PrestigeLevelType::Level_2);
  EXPECT_EQ(c->globalLevelId, 12);  // from the progress step again
  EXPECT_EQ(c->CollectedCoins, 0);
  EXPECT_FALSE(c->Id.has_value());
  EXPECT_EQ(c->TimeStart(), clock);
  // The level is a separate object, so playing the clone cannot alter the original's cards; the
  // progress step is shared.
  EXPECT_NE(c->LevelModel, r->LevelModel);
  EXPECT_EQ(c->LevelProgress, r->LevelProgress);
}

TEST_F(Session, CountsFieldAndDeckCards) {
  CardStorage storage(std::make_shared<HeadlessCardsFactory>());
  storage.RegisterCardPlace(TypesOfCardPlaces::FIELD);
  storage.RegisterCardPlace(TypesOfCardPlaces::DECK);
  // Cards 1 to 3 go to the field, 4 and 5 to the deck, which gives the counts 3 and 2 below.
  for (int id = 1; id <= 5; ++id)
    storage.PopCard(storage.CreateCard(std::make_shared<CardModel>(id), nullptr),
                    id <= 3 ? TypesOfCardPlaces::FIELD : TypesOfCardPlaces::DECK);
  const auto r = NewRecord();
  r->UpdateCardsAmount(storage);
  EXPECT_EQ(r->CardRemainsOnField, 3);
  EXPECT_EQ(r->CardRemainsOnHands, 2);
}

TEST(GameResult, Classifiers) {
  using G = GameResultTypes;
  EXPECT_TRUE(GameResult::IsPureVictory(G::VICTORY));
  EXPECT_FALSE(GameResult::IsPureVictory(G::VICTORY_WITH_BOOSTER));
  EXPECT_TRUE(GameResult::IsVictory(G::VICTORY_WITH_BOOSTER));
  EXPECT_FALSE(GameResult::IsVictory(G::NONE));
  // NONE is neither victory nor defeat, so one classifier cannot be written as the negation of the
  // other.
  EXPECT_FALSE(GameResult::IsDefeat(G::NONE));
  EXPECT_TRUE(GameResult::IsDefeat(G::DEFEAT));
  EXPECT_TRUE(GameResult::IsDefeat(G::DEFEAT_WITH_BOOSTER));
  EXPECT_FALSE(GameResult::IsDefeat(G::VICTORY));

  const std::set<int> positive{3, 4, 5, 10, 11};
  const std::set<int> negative{6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19};
  // Balancers 0, 1 and 2 are in neither set: they predict nothing, and both functions must answer
  // false for them.
  for (int b = 0; b <= 19; ++b) {
    EXPECT_EQ(GameResult::IsPositivePrediction(static_cast<GameBalancers>(b)), positive.count(b) == 1) << b;
    EXPECT_EQ(GameResult::IsNegativePrediction(static_cast<GameBalancers>(b)), negative.count(b) == 1) << b;
  }
}

TEST(GameResult, ProfileFormKeepsAllSixValues) {
  GameResult r(GameResultTypes::DEFEAT_WITH_BOOSTER, GameType::PvP, GameResultReasonTypes::TIME_OUT, 17, true);
  r.prestigeLevelType = PrestigeLevelType::Level_3;
  // ordered_json keeps the order in which keys were inserted, so the dump can be compared as text.
  // The plain json below sorts its keys, which shows that reading does not depend on order.
  nlohmann::ordered_json j = r;
  EXPECT_EQ(j.dump(),
            R"({"result":4,"globalLevelId":17,"prestigeLevelType":3,"gameType":1,"replay":true,"pvpGameResultReasonTypes":7})");
  EXPECT_EQ(j.get<GameResult>(), r);
  nlohmann::json plain = r;
  EXPECT_EQ(plain.get<GameResult>(), r);
  EXPECT_EQ(nlohmann::json::parse(R"({"result": 1})").get<GameResult>().result, GameResultTypes::VICTORY);
  // The library's own type error derives from std::exception but not from std::runtime_error, so
  // the reader has to report a wrong type itself.
  EXPECT_THROW(nlohmann::json::parse(R"({"replay": "yes"})").get<GameResult>(), std::runtime_error);
}

}  // namespace
}  // namespace Tillbrook::Game
