/*
 * Reads levels from JSON text and checks the records that come out, the messages for bad input,
 * and how a level is copied for a round. Good documents go through ReadOk and bad ones through
 * ReadError, both ending in LevelReader::Read. The rule behind the reading tests is that an absent
 * key keeps its default, a present record starts from its own defaults, and a wrong type is an
 * error naming the level and the JSON path. The copying tests then fix which parts of a level are
 * shared and which must belong to the copy, with Clone as the measure for the two ways that reuse
 * old records.
 */
#include "game/table/LevelJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "TableTestLevels.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/LayoutRefill.h"

namespace Tillbrook::Game {
namespace {

using nlohmann::json;

// The document is turned back into text, so the reader's own parsing is exercised too. The
// expectation does not stop the test; a failed read shows its error first, and the caller still
// gets whatever level the result holds.
LevelModelPtr ReadOk(const json& doc) {
  auto r = LevelReader::Read(doc.dump(), "test");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.level;
}

// Takes raw text, not a json value, so that malformed JSON can be passed as well. The name level_7
// is what the fault tests look for in the message.
std::string ReadError(const std::string& text) {
  auto r = LevelReader::Read(text, "level_7");
  EXPECT_FALSE(r.ok());
  return r.error;
}

// Lists are empty and numbers take their defaults, but balance, prices and starMeterModel are real
// objects even when the file has none of them. Code that uses a level can rely on these pointers
// after a successful read.
TEST(LevelReader, EmptyObjectKeepsEveryDefault) {
  const auto level = ReadOk(json::object());
  EXPECT_EQ(level->version, 0);
  EXPECT_FALSE(level->IsLearningLevel);
  EXPECT_FALSE(level->hideMenuButton);
  EXPECT_FALSE(level->hideEndGameButton);
  EXPECT_TRUE(level->patterns.empty());
  EXPECT_TRUE(level->mechanics.empty());
  EXPECT_TRUE(level->layers.empty());
  EXPECT_TRUE(level->cards.empty());
  EXPECT_TRUE(level->deck.empty());
  EXPECT_TRUE(level->animation.empty());
  EXPECT_TRUE(level->purposes.empty());
  EXPECT_EQ(level->backgroundId, 0);
  // ASSERT and not EXPECT, since the lines after it go through the pointer.
  ASSERT_TRUE(level->balance);
  EXPECT_EQ(level->balance->FIELD_PROB_RANDOM, 10);
  EXPECT_EQ(level->balance->HAND_PROB_RANDOM, 10);
  EXPECT_EQ(level->balance->HELPFUL_HAND_PROB_FIELD, 80);
  EXPECT_EQ(level->balance->conditionsOfTurnHelpTrigger.CARDS_IN_HAND_LESS_THEN, 8);
  EXPECT_EQ(level->balance->conditionsOfTurnHelpTrigger.CARDS_ON_FIELD_MORE_THEN, 11);
  EXPECT_EQ(level->balance->conditionsOfTurnHelpTrigger.CARDS_IN_DECK_MORE_THEN_CARDS_ON_FIELD, 5);
  ASSERT_TRUE(level->prices);
  EXPECT_EQ(level->prices->priceOfLevel, 0);
  EXPECT_FALSE(level->prices->undo.IsValid());
  ASSERT_TRUE(level->starMeterModel);
  EXPECT_EQ(level->starMeterModel->randomRangeFactor, 1);
}

// An empty object is a valid card. Its id reads 0, while patternId and a feature's Id read -1, so
// for those two a missing entry can be told from number 0.
TEST(LevelReader, CardDefaults) {
  const auto level = ReadOk(json::parse(R"({"cards": [{}], "deck": [{"id": 5}]})"));
  ASSERT_EQ(level->cards.size(), 1u);
  const CardModel& c = *level->cards[0];
  EXPECT_EQ(c.id, 0);
  EXPECT_EQ(c.patternId, -1);
  EXPECT_FLOAT_EQ(c.scale, 1.0f);
  EXPECT_EQ(c.cardType, CARD_TYPE::REGULAR_CARD);
  EXPECT_FALSE(c.open);
  EXPECT_TRUE(c.lockedBy.empty());
  // The value record exists even if the file gives none; only its suit and rank are NONE.
  ASSERT_TRUE(c.cardValue);
  EXPECT_EQ(c.cardValue->suit, CARD_SUIT::NONE);
  EXPECT_EQ(c.cardValue->rank, CARD_RANK::NONE);
  EXPECT_EQ(c.features.LockedByFeature.MechanicsType, Mechanics::NONE);
  EXPECT_EQ(c.features.LockedByFeature.Id, -1);
  EXPECT_FALSE(c.features.tournamentType.has_value());
  EXPECT_EQ(level->deck[0]->id, 5);
}

// No field keeps its default here, apart from the Id of UsedByFeature, so a key that is misread or
// dropped shows up. Enums are written as numbers in the file: card type 8 is a bomb, suit 3
// diamonds, mechanic 14 curtains, mechanic 0 the lock and mechanic 1 the basket.
TEST(LevelReader, EveryCardField) {
  const auto level = ReadOk(json::parse(R"({"cards": [{
      "id": 12, "prepareIndex": 3, "openIndex": 4, "extraLockedBy": [7], "extraLocks": [8, 9],
      "lockedBy": [1, 2], "locks": [20], "cardType": 8, "cardValue": {"suit": 3, "rank": 11},
      "open": true, "x": -1.25, "y": 2.5, "rotation": 15, "layerId": 3, "patternId": 2, "scale": 0.8,
      "coins": 6,
      "features": {"hasAdditionalCards": 2, "hasExtraLock": true,
                   "ClosedByFeature": {"MechanicsType": 14, "Id": 5},
                   "LockedByFeature": {"MechanicsType": 0, "Id": 2, "hasNotNeighborActionOverride": true},
                   "UsedByFeature": {"MechanicsType": 1},
                   "closedByFeatureState": true, "lockedByFeatures": [0, 14],
                   "moveUpCardValue": true, "moveDownCardValue": true, "magent": true, "keyOfKeylock": true,
                   "tournamentType": 5}}]})"));
  const CardModel& c = *level->cards[0];
  EXPECT_EQ(c.id, 12);
  EXPECT_EQ(c.prepareIndex, 3);
  EXPECT_EQ(c.openIndex, 4);
  EXPECT_EQ(c.extraLockedBy, (std::vector<int32_t>{7}));
  EXPECT_EQ(c.extraLocks, (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(c.lockedBy, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(c.locks, (std::vector<int32_t>{20}));
  EXPECT_EQ(c.cardType, CARD_TYPE::BOMB_CARD);
  EXPECT_EQ(c.cardValue->suit, CARD_SUIT::DIAMONDS);
  EXPECT_EQ(c.cardValue->rank, CARD_RANK::JACK);
  // The document gives no colour, so red has been derived from diamonds.
  EXPECT_EQ(c.cardValue->color, CARD_COLOR::RED);
  EXPECT_TRUE(c.open);
  EXPECT_FLOAT_EQ(c.x, -1.25f);
  EXPECT_FLOAT_EQ(c.y, 2.5f);
  EXPECT_FLOAT_EQ(c.rotation, 15.0f);
  EXPECT_EQ(c.layerId, 3);
  EXPECT_EQ(c.patternId, 2);
  EXPECT_FLOAT_EQ(c.scale, 0.8f);
  EXPECT_EQ(c.coins, 6);
  const Features& f = c.features;
  EXPECT_EQ(f.hasAdditionalCards, 2);
  EXPECT_TRUE(f.hasExtraLock);
  EXPECT_EQ(f.ClosedByFeature.MechanicsType, Mechanics::CURTAINS);
  EXPECT_EQ(f.ClosedByFeature.Id, 5);
  EXPECT_EQ(f.LockedByFeature.MechanicsType, Mechanics::LOCK);
  EXPECT_TRUE(f.LockedByFeature.hasNotNeighborActionOverride);
  EXPECT_EQ(f.UsedByFeature.MechanicsType, Mechanics::BASKET);
  EXPECT_EQ(f.UsedByFeature.Id, -1);  // absent inside a present record: its default
  EXPECT_TRUE(f.closedByFeatureState);
  EXPECT_EQ(f.lockedByFeatures, (std::vector<Mechanics>{Mechanics::LOCK, Mechanics::CURTAINS}));
  EXPECT_TRUE(f.moveUpCardValue && f.moveDownCardValue && f.magent && f.keyOfKeylock);
  EXPECT_EQ(f.tournamentType, 5);
  // The run-time lists are never read.
  EXPECT_TRUE(c.removedLocks.empty());
}

// The first card is red through its suit. The second is a club, which would be black, but the
// written colour 1 wins. The third has no suit, so there is nothing to derive a colour from.
TEST(LevelReader, ValueColourComesFromTheSuitUnlessGiven) {
  const auto level = ReadOk(json::parse(R"({"cards": [
      {"cardValue": {"suit": 2, "rank": 0}},
      {"cardValue": {"suit": 4, "rank": 13, "color": 1}},
      {"cardValue": {"rank": 5}}]})"));
  EXPECT_EQ(level->cards[0]->cardValue->color, CARD_COLOR::RED);
  EXPECT_EQ(level->cards[1]->cardValue->color, CARD_COLOR::RED);
  EXPECT_EQ(level->cards[1]->cardValue->suit, CARD_SUIT::CLUBS);
  EXPECT_EQ(level->cards[2]->cardValue->color, CARD_COLOR::NONE);
  // One missing half is enough: the first card lacks a rank and the third a suit. The second has
  // both, and its unusual colour does not count as missing.
  EXPECT_TRUE(level->cards[0]->NeededToAddRankOrSuit());
  EXPECT_TRUE(level->cards[2]->NeededToAddRankOrSuit());
  EXPECT_FALSE(level->cards[1]->NeededToAddRankOrSuit());
}

TEST(LevelReader, LevelFieldsAndNestedRecords) {
  // Some entries are left short on purpose, such as the second pattern, layer and purpose, to
  // check defaults inside lists. The last key, someEditorKey, belongs to no record and must be
  // passed over without an error.
  const auto level = ReadOk(json::parse(R"({
      "version": 3, "IsLearningLevel": true, "hideMenuButton": true, "hideEndGameButton": true,
      "patterns": [{"Id": 1, "cardIds": [1, 2], "cardsIdsRawString": "1,2"}, {"Id": 2}],
      "layers": [{"id": 1, "cardIds": [1]}, {"id": 2}],
      "animation": [{"cardId": 1, "startX": -4, "index": 2}],
      "purposes": [{"steps": 2, "rewardType": 2}, {"steps": 5, "rewardType": 0, "multiplierType": 1}],
      "balance": {"conditionsOfTurnHelpTrigger": {"CARDS_IN_HAND_LESS_THEN": 3}, "LockTriggers": true,
                  "FIELD_PROB_RANDOM": 50, "FIELD_PROB_HAND": 5, "FIELD_PROB_FIELD": 45, "HAND_PROB_RANDOM": 33,
                  "HAND_PROB_FIELD": 66, "COMPLICATED_HAND_PROB_FIELD": 7,
                  "ConditionHandHasCardsLessThanField": 9},
      "backgroundId": 4,
      "prices": {"wildCard": {"startedPrice": 10, "maxPrice": 40, "additionalPrice": 5, "definedSteps": [10, 20]},
                 "priceOfLevel": 250, "amountCoinsInReward": 30, "roundTo": 5, "minBonusAmount": 2,
                 "bonusCalculationConfig": [{"value": 1.5, "range": [0, 0.25]}],
                 "defaultBonusValue": {"value": 1}},
      "starMeterModel": {"parts": [10, 20, 30], "randomRangeFactor": 4, "droppedCards": {"startedPrice": 2}},
      "someEditorKey": {"anything": [1, 2, 3]}
    })"));
  EXPECT_EQ(level->version, 3);
  EXPECT_TRUE(level->IsLearningLevel && level->hideMenuButton && level->hideEndGameButton);
  ASSERT_EQ(level->patterns.size(), 2u);
  EXPECT_EQ(level->patterns[0]->cardIds, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(level->patterns[0]->cardsIdsRawString, "1,2");
  // An absent string stays without a value, which is not the same as an empty string.
  EXPECT_FALSE(level->patterns[1]->cardsIdsRawString.has_value());
  ASSERT_EQ(level->layers.size(), 2u);
  EXPECT_TRUE(level->layers[1]->cardIds.empty());
  // This layer has id 2. Its cards sort at 4 and its static shadow at 3, one step below them.
  EXPECT_EQ(level->layers[1]->CardsSortingOrder(), 4);
  EXPECT_EQ(level->layers[1]->StaticShadowSortingOrder(), 3);
  EXPECT_EQ(level->animation[0], (StartCardAnimationModel{1, -4, 2}));
  ASSERT_EQ(level->purposes.size(), 2u);
  EXPECT_EQ(level->purposes[0]->rewardType, GameRewardTypes::Gold);
  // The first purpose has no multiplierType and falls back to Rank; the second writes 1 and gets
  // Colour.
  EXPECT_EQ(level->purposes[0]->multiplierType, StreakPurpose::DoubleMultiplierType::Rank);
  EXPECT_EQ(level->purposes[1]->multiplierType, StreakPurpose::DoubleMultiplierType::Colour);
  const auto& b = *level->balance;
  EXPECT_TRUE(b.LockTriggers);
  EXPECT_EQ(b.FIELD_PROB_RANDOM, 50);
  EXPECT_EQ(b.HAND_PROB_FIELD, 66);
  EXPECT_EQ(b.COMPLICATED_HAND_PROB_FIELD, 7);
  EXPECT_EQ(b.HELPFUL_FIELD_PROB_HAND, 30);  // absent: default
  EXPECT_EQ(b.conditionsOfTurnHelpTrigger.CARDS_IN_HAND_LESS_THEN, 3);
  // The nested record was present with just one of its keys, so that key changes and the others
  // keep their defaults.
  EXPECT_EQ(b.conditionsOfTurnHelpTrigger.CARDS_ON_FIELD_MORE_THEN, 11);
  EXPECT_EQ(level->backgroundId, 4);
  const auto& p = *level->prices;
  EXPECT_EQ(p.wildCard.definedSteps, (std::vector<int32_t>{10, 20}));
  EXPECT_EQ(p.wildCard.additionalPrice, 5);
  EXPECT_EQ(p.PriceOfLevel(), 250);
  EXPECT_EQ(p.amountCoinsInReward, 30);
  EXPECT_EQ(p.roundTo, 5);
  EXPECT_EQ(p.minBonusAmount, 2);
  ASSERT_EQ(p.bonusCalculationConfig.size(), 1u);
  EXPECT_FLOAT_EQ(p.bonusCalculationConfig[0].value, 1.5f);
  EXPECT_EQ(p.bonusCalculationConfig[0].range, (std::vector<float>{0.0f, 0.25f}));
  EXPECT_FLOAT_EQ(p.defaultBonusValue.value, 1.0f);
  const auto& s = *level->starMeterModel;
  EXPECT_EQ(s.parts, (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(s.randomRangeFactor, 4);
  EXPECT_EQ(s.droppedCards.startedPrice, 2);
}

TEST(LevelReader, APresentRecordReplacesTheDefaultOne) {
  // A present "balance" is a new record: its absent keys take the constructor's defaults.
  const auto level = ReadOk(json::parse(R"({"balance": {"HAND_PROB_FIELD": 1}, "starMeterModel": {}})"));
  // Giving one weight does not clear the others: FIELD_PROB_RANDOM is still 10 and not 0.
  EXPECT_EQ(level->balance->FIELD_PROB_RANDOM, 10);
  EXPECT_EQ(level->balance->HAND_PROB_FIELD, 1);
  EXPECT_EQ(level->starMeterModel->randomRangeFactor, 1);
  // A present empty list replaces a default list.
  const auto emptyDeck = ReadOk(json::parse(R"({"deck": []})"));
  EXPECT_TRUE(emptyDeck->deck.empty());
}

// For a nested record or an optional value null counts as absent. That does not hold everywhere:
// the fault table below refuses null for a plain number such as version and for an entry of the
// card list.
TEST(LevelReader, NullKeepsTheDefaultRecord) {
  const auto level = ReadOk(json::parse(R"({"prices": null, "cards": [{"features": {"LockedByFeature": null,
      "tournamentType": null}}]})"));
  ASSERT_TRUE(level->prices);
  EXPECT_EQ(level->cards[0]->features.LockedByFeature.Id, -1);
  EXPECT_FALSE(level->cards[0]->features.tournamentType.has_value());
}

// A document with one mistake and the part of the message that must point at it. Some rows give
// the whole wording, others just the path, where the wording is not fixed by the test.
struct BadValue {
  const char* text;
  const char* place;
};

// Runs one BadValue at a time, so a failure tells which mistake was reported badly.
class LevelReaderFaults : public ::testing::TestWithParam<BadValue> {};

// Both parts are needed to find a mistake among many level files: the name says which file, the
// path says where in it. Paths count list entries from 0, so cards[1] is the second card.
TEST_P(LevelReaderFaults, NameTheLevelAndThePlace) {
  const std::string error = ReadError(GetParam().text);
  EXPECT_NE(error.find("level 'level_7'"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().place), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelReaderFaults,
    ::testing::Values(
        BadValue{R"({"cards": [{"x": "1.5"}]})", "cards[0].x: expected a number, found a string"},
        BadValue{R"({"layers": {"id": 1}})", "layers: expected a list, found an object"},
        BadValue{R"({"cards": [{}, {"cardValue": {"suit": "2"}}]})", "cards[1].cardValue.suit"},
        BadValue{R"({"cards": [{"id": 1.5}]})", "cards[0].id: expected an integer"},
        BadValue{R"({"cards": [{"id": 3000000000}]})", "cards[0].id: the number 3000000000 is out of range"},
        // Written as a fraction and far beyond any integer: refused without converting it.
        BadValue{R"({"cards": [{"layerId": 1e300}]})", "cards[0].layerId: expected an integer"},
        BadValue{R"({"cards": [{"prepareIndex": -1e19}]})", "cards[0].prepareIndex: expected an integer"},
        BadValue{R"({"backgroundId": 2147483648.0})", "backgroundId: expected an integer"},
        BadValue{R"({"cards": [{"open": 1}]})", "cards[0].open: expected true or false"},
        BadValue{R"({"cards": [null]})", "cards[0]: expected an object, found null"},
        BadValue{R"({"prices": {"undo": {"definedSteps": [1, "x"]}}})", "prices.undo.definedSteps[1]"},
        BadValue{R"({"version": null})", "version: expected an integer, found null"},
        BadValue{R"({"mechanics": [{"MechanicsType": 13}]})", "mechanics[0].MechanicsType: unknown mechanic kind 13"},
        BadValue{R"({"mechanics": [{"Id": 3}]})", "mechanics[0]: the mechanic has no \"MechanicsType\""},
        BadValue{R"({"mechanics": [{"MechanicsType": 1, "baskets": [{"size": "big"}]}]})", "mechanics[0].baskets[0].size"},
        BadValue{R"([1, 2])", "the level is not a JSON object"},
        BadValue{"{\n  \"cards\": [\n    {\"id\": 1,}\n  ]\n}", "invalid JSON at line 3"}),
    [](const ::testing::TestParamInfo<BadValue>& info) {
      // The expected message names the case: its letters and digits, words joined by underscores.
      std::string name;
      // Runs of other characters become a single underscore and none is put at the start.
      // "cards[0].x: expected a number, found a string" gives
      // cards_0_x_expected_a_number_found_a_string. The loop after this one cuts underscores at
      // the end, as left by "definedSteps[1]". Two rows with the same letters and digits would
      // clash, since GoogleTest wants distinct names.
      for (const char* c = info.param.place; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
          name += *c;
        } else if (!name.empty() && name.back() != '_') {
          name += '_';
        }
      }
      while (!name.empty() && name.back() == '_') name.pop_back();
      return name;
    });

// The kinds are written as 9, 2, 0, so a reader that sorted or grouped them by kind would fail.
TEST(LevelReader, MechanicsKeepFileOrder) {
  const auto level = ReadOk(json::parse(R"({"mechanics": [{"MechanicsType": 9, "Id": 3}, {"MechanicsType": 2},
      {"MechanicsType": 0, "Id": 1, "extra": true}]})"));
  ASSERT_EQ(level->mechanics.size(), 3u);
  EXPECT_EQ(level->mechanics[0]->MechanicsType(), Mechanics::ONLYSUIT_CARD);
  EXPECT_EQ(level->mechanics[0]->Id, 3);
  EXPECT_EQ(level->mechanics[1]->MechanicsType(), Mechanics::DOOR);
  // The cast succeeds only if the reader built the class that belongs to kind 0. The extra key in
  // that entry is ignored.
  EXPECT_TRUE(std::dynamic_pointer_cast<LockMechanicsModel>(level->mechanics[2]));
  EXPECT_TRUE(ReadOk(json::parse(R"({"mechanics": []})"))->mechanics.empty());
}

// A number written as 4.0 is accepted because its value is whole. The limits of a 32-bit integer
// are accepted as well, and one more, 2147483648.0, is refused in the fault table above.
TEST(LevelReader, IntegralNumbersWrittenWithAFractionReadAsIntegers) {
  const auto level = ReadOk(json::parse(R"({"backgroundId": 4.0})"));
  EXPECT_EQ(level->backgroundId, 4);
  // In C++ the literal 2147483648 does not fit an int, so the right side has a wider signed type;
  // the comparison still holds by value.
  EXPECT_EQ(ReadOk(json::parse(R"({"backgroundId": -2147483648.0})"))->backgroundId, -2147483648);
  EXPECT_EQ(ReadOk(json::parse(R"({"backgroundId": 2147483647.0})"))->backgroundId, 2147483647);
}

// The result keeps the order of the card list: ids 1 and 3, skipping 2. Card 2 has no pattern in
// the file and is therefore found under -1.
TEST(LevelReader, GetCardsByPattern) {
  const auto level = ReadOk(json::parse(R"({"cards": [{"id": 1, "patternId": 2}, {"id": 2}, {"id": 3, "patternId": 2}]})"));
  const auto two = level->GetCards(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0]->id, 1);
  EXPECT_EQ(two[1]->id, 3);
  EXPECT_EQ(level->GetCards(-1).size(), 1u);
  EXPECT_TRUE(level->GetCards(0).empty());  // the field reads -1 as 0; the record keeps -1
}

TEST(LevelModel, CloneCopiesTheLayoutAndSharesPricesAndMechanics) {
  // The small level is extended with values that differ from the defaults, so a field that Clone
  // leaves behind can be told from one it copies.
  auto doc = TableTest::SmallLevel();
  doc["version"] = 2;
  doc["hideMenuButton"] = true;
  doc["IsLearningLevel"] = true;
  doc["backgroundId"] = 6;
  doc["patterns"] = json::parse(R"([{"Id": 1}])");
  doc["mechanics"] = json::parse(R"([{"MechanicsType": 9, "Id": 3}])");
  doc["balance"] = json::parse(R"({"FIELD_PROB_FIELD": 40, "HELPFUL_FIELD_PROB_HAND": 2})");
  const auto level = ReadOk(doc);
  const auto copy = level->Clone();
  // Patterns, version and the menu flag are not carried over and read as in a new level, while the
  // learning flag and the background are kept.
  EXPECT_TRUE(copy->patterns.empty());
  EXPECT_EQ(copy->version, 0);
  EXPECT_FALSE(copy->hideMenuButton);
  EXPECT_TRUE(copy->IsLearningLevel);
  EXPECT_EQ(copy->backgroundId, 6);
  // The same objects, not equal copies: a change to prices or the star meter through one level is
  // seen in the other.
  EXPECT_EQ(copy->prices, level->prices);
  EXPECT_EQ(copy->starMeterModel, level->starMeterModel);
  ASSERT_EQ(copy->mechanics.size(), 1u);
  // The clone has its own list, but the entries point at the same mechanic models, so run-time
  // state must not be kept in them.
  EXPECT_EQ(copy->mechanics[0], level->mechanics[0]);
  EXPECT_NE(&copy->mechanics, &level->mechanics);
  ASSERT_EQ(copy->cards.size(), 3u);
  // Cards and layers are new objects with equal content. A round changes its cards, and the source
  // level has to stay as it was loaded.
  EXPECT_NE(copy->cards[0], level->cards[0]);
  EXPECT_EQ(copy->cards[0]->lockedBy, level->cards[0]->lockedBy);
  EXPECT_NE(copy->layers[0], level->layers[0]);
  EXPECT_EQ(copy->layers[0]->cardIds, level->layers[0]->cardIds);
  EXPECT_NE(copy->balance, level->balance);
  EXPECT_EQ(copy->balance->FIELD_PROB_FIELD, 40);
  EXPECT_EQ(copy->balance->HELPFUL_FIELD_PROB_HAND, 30);  // only the base weights are copied
  EXPECT_EQ(copy->purposes[0]->steps, 4);
  EXPECT_EQ(copy->purposes[0]->multiplierType, StreakPurpose::DoubleMultiplierType::Rank);
  EXPECT_EQ(copy->animation, level->animation);
}

// CloneReusing takes the old card records out of a finished copy and fills them again. It may do
// so only where the finished copy is the sole owner; a record with another owner has to be left
// alone and replaced.
TEST(LevelModel, CloneReusingCopiesAsCloneDoesOnTheSpentRecordsNothingElseHolds) {
  const auto level = ReadOk(TableTest::SmallLevel());
  auto spent = level->Clone();
  // The spent copy's round changed its records; one is still held elsewhere.
  CardModel* changed = spent->cards[0].get();
  // These are leftovers of a played round: a removed lock, a moved position, a closed state and a
  // dealt king of hearts. None may show in the new copy. The record is watched through a raw
  // pointer, because a shared one would count as a second owner and keep it from being reused.
  changed->removedLocks = {3};
  changed->x = 9;
  changed->features.closedByFeatureState = true;
  changed->cardValue = std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, CARD_RANK::KING);
  // Adds a second owner to the second card, which bars it from reuse.
  const CardModelPtr held = spent->cards[1];
  // A spent record may have lost its value altogether, so refilling cannot assume there is one to
  // write into.
  spent->deck[0]->cardValue = nullptr;
  // A plain clone made from the same source serves as the expected result for the reused one.
  const auto fresh = level->Clone();
  const auto copy = level->CloneReusing(*spent);
  // The spent level gives its records up; nothing should go on using its lists after this call.
  EXPECT_TRUE(spent->cards.empty());
  EXPECT_TRUE(spent->deck.empty());
  ASSERT_EQ(copy->cards.size(), fresh->cards.size());
  ASSERT_EQ(copy->deck.size(), fresh->deck.size());
  bool reused = false;
  // Compares one card of the copy with the plain clone and also makes sure it is neither the
  // source's record nor the held one. An ASSERT in here leaves just the lambda, not the test, and
  // needs it to return void.
  const auto same = [&](const CardModelPtr& a, const CardModelPtr& b, const CardModelPtr& source) {
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, source);
    EXPECT_NE(a, held);
    EXPECT_NE(a->cardValue, source->cardValue);
    // Remembers whether the played record came back, as the position it takes in the new copy is
    // not fixed by the test.
    reused = reused || a.get() == changed;
    EXPECT_EQ(a->id, b->id);
    EXPECT_EQ(a->lockedBy, b->lockedBy);
    EXPECT_EQ(a->locks, b->locks);
    EXPECT_EQ(a->removedLocks, b->removedLocks);
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
    EXPECT_EQ(a->layerId, b->layerId);
    EXPECT_EQ(a->open, b->open);
    EXPECT_EQ(a->features, b->features);
    ASSERT_TRUE(a->cardValue && b->cardValue);
    EXPECT_EQ(a->cardValue->suit, b->cardValue->suit);
    EXPECT_EQ(a->cardValue->rank, b->cardValue->rank);
    EXPECT_EQ(a->cardValue->color, b->cardValue->color);
  };
  for (size_t i = 0; i < copy->cards.size(); ++i) same(copy->cards[i], fresh->cards[i], level->cards[i]);
  for (size_t i = 0; i < copy->deck.size(); ++i) same(copy->deck[i], fresh->deck[i], level->deck[i]);
  // Without this check a CloneReusing that simply allocated everything anew would pass.
  EXPECT_TRUE(reused);
  EXPECT_EQ(held->x, 0.8f);  // the held record is left as it was
  EXPECT_EQ(copy->layers[0]->cardIds, level->layers[0]->cardIds);
  EXPECT_EQ(copy->animation, level->animation);
  EXPECT_EQ(copy->prices, level->prices);
}

// Here the spent level is refilled in place instead of giving its records to a new one, so the
// same card objects must end up in the same positions.
TEST(LevelModel, RefillLayoutCopiesAsCloneDoesAndGivesEachRecordAValueOfItsOwn) {
  const auto level = ReadOk(TableTest::SmallLevel());
  const auto spent = level->Clone();
  // Raw addresses, cards first and then deck. The loops near the end walk in that same order,
  // which lets a running index match each card with its old address.
  std::vector<CardModel*> records;
  for (const auto* list : {&spent->cards, &spent->deck})
    for (const CardModelPtr& record : *list) records.push_back(record.get());
  ASSERT_FALSE(records.empty());
  // The spent round dealt every record a value of one pack, whose ownership they share as the
  // shoe's values do; the shoe still holds one of them.
  const auto pack =
      std::make_shared<std::vector<CardValueModel>>(records.size(), CardValueModel(CARD_SUIT::HEARTS, CARD_RANK::KING));
  for (size_t i = 0; i < records.size(); ++i) {
    // This form of shared_ptr points at one element but shares ownership of the whole pack. The
    // pack stays alive while any of these pointers does, and the use count is that of the pack, so
    // it says nothing about who uses a single value.
    records[i]->cardValue = CardValuePtr(pack, &(*pack)[i]);
    records[i]->removedLocks = {3};
  }
  const CardValuePtr heldByTheShoe = records[0]->cardValue;
  // The result must be true before the rest makes sense: it says that the layout was refilled.
  ASSERT_TRUE(RefillLayout(*spent, *level));
  const auto fresh = level->Clone();
  ASSERT_EQ(spent->cards.size(), fresh->cards.size());
  ASSERT_EQ(spent->deck.size(), fresh->deck.size());
  std::vector<const CardValueModel*> values;
  size_t at = 0;
  const auto same = [&](const CardModelPtr& a, const CardModelPtr& b, const CardModelPtr& source) {
    ASSERT_TRUE(a && b);
    // The index moves on with each card, so the cards have to be checked before the deck.
    EXPECT_EQ(a.get(), records[at++]);  // refilled in its own objects
    EXPECT_EQ(a->id, b->id);
    EXPECT_EQ(a->lockedBy, b->lockedBy);
    EXPECT_EQ(a->locks, b->locks);
    EXPECT_EQ(a->removedLocks, b->removedLocks);
    EXPECT_EQ(a->features, b->features);
    ASSERT_TRUE(a->cardValue && b->cardValue);
    // A value may be neither the source's nor the one still held outside; writing into either
    // would change a card that is not part of this round.
    EXPECT_NE(a->cardValue, source->cardValue);
    EXPECT_NE(a->cardValue, heldByTheShoe);
    values.push_back(a->cardValue.get());
    EXPECT_EQ(a->cardValue->suit, b->cardValue->suit);
    EXPECT_EQ(a->cardValue->rank, b->cardValue->rank);
    EXPECT_EQ(a->cardValue->color, b->cardValue->color);
    EXPECT_EQ(a->cardValue->IsOnlySuitRule(), b->cardValue->IsOnlySuitRule());
  };
  for (size_t i = 0; i < spent->cards.size(); ++i) same(spent->cards[i], fresh->cards[i], level->cards[i]);
  for (size_t i = 0; i < spent->deck.size(); ++i) same(spent->deck[i], fresh->deck[i], level->deck[i]);
  // Each value is its record's own, and the one the shoe holds is left as it was.
  std::sort(values.begin(), values.end());
  // After sorting, two cards sharing one value would stand next to each other, so finding no equal
  // pair proves that all the addresses differ.
  EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
  // The held value was dealt as a king of hearts and must still be one, which rules out a refill
  // that writes over the old values.
  EXPECT_EQ(heldByTheShoe->suit, CARD_SUIT::HEARTS);
  EXPECT_EQ(heldByTheShoe->rank, CARD_RANK::KING);
}

TEST(CardModel, CloneIsDeep) {
  CardModel c(7);
  c.lockedBy = {1, 2};
  c.removedLocks = {1};
  c.features.lockedByFeatures = {Mechanics::NET_CARD};
  c.cardValue = std::make_shared<CardValueModel>(CARD_SUIT::SPADES, CARD_RANK::FOUR);
  // Contradicts the suit on purpose: spades are black.
  c.cardValue->color = CARD_COLOR::RED;
  const auto copy = c.Clone();
  EXPECT_EQ(copy->id, 7);
  EXPECT_EQ(copy->removedLocks, c.removedLocks);
  EXPECT_NE(copy->cardValue, c.cardValue);
  EXPECT_EQ(copy->cardValue->color, CARD_COLOR::BLACK);  // from the suit again
  // The copy's lists are changed after cloning, one emptied and one extended; the original must
  // still have one feature and two locks.
  copy->features.lockedByFeatures.clear();
  copy->lockedBy.push_back(3);
  EXPECT_EQ(c.features.lockedByFeatures.size(), 1u);
  EXPECT_EQ(c.lockedBy.size(), 2u);
}

// A card is unlocked when all ids in lockedBy are also in removedLocks and no mechanic holds it
// closed. lockedBy is not shortened as locks go, so the two lists have to be read together.
TEST(CardModel, LockQueries) {
  CardModel c(4);
  c.lockedBy = {1, 2};
  EXPECT_FALSE(c.Unlocked());
  EXPECT_TRUE(c.isLockedBy(2));
  // lockedBy and locks are opposite directions: card 2 locks this card, but this card does not
  // lock card 2.
  EXPECT_FALSE(c.IsLocks(2));
  c.removedLocks = {1, 2};
  EXPECT_TRUE(c.Unlocked());
  // Both locks are gone, yet the closed state alone is enough to keep the card locked.
  c.features.closedByFeatureState = true;
  EXPECT_FALSE(c.Unlocked());

  CardModel self(5);
  self.features.hasExtraLock = true;
  // The card lists its own id 5 beside 9. It counts as locked by itself only when its own id is
  // the last one left: with nothing removed both remain, without 9 only 5 remains, and without 5
  // it is still waiting for 9.
  self.lockedBy = {9, 5};
  EXPECT_FALSE(self.LockedByItself());
  self.removedLocks = {9};
  EXPECT_TRUE(self.LockedByItself());
  self.removedLocks = {5};
  EXPECT_FALSE(self.LockedByItself());

  CardModel extra(6);
  // Extra locks have their own pair of lists and their own query, with the same rule: id 3 must
  // appear among the removed ones.
  extra.extraLockedBy = {3};
  EXPECT_FALSE(extra.ExtraUnlocked());
  extra.removedExtraLocks = {3};
  EXPECT_TRUE(extra.ExtraUnlocked());
}

}  // namespace
}  // namespace Tillbrook::Game
