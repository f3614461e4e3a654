/*
 * Feeds short JSON texts through the level mechanics converter and checks the models, error
 * messages and JSON that come back. Read parses and converts in one step, and ReadFailure turns a
 * refused read into its message so that a test can search it. The parameterized suite goes below
 * the converter and runs the integer reader alone on a parsed document, once per integer width.
 * The list tests then go from accepted and refused kind numbers to the keys of several kinds, the
 * spelling of keys, and a write and read round trip. No state is shared between tests.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/mechanics/LevelMechanicsJsonConverter.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/RecordJson.h"

namespace Tillbrook::Game {
namespace {

using nlohmann::json;

// Malformed text throws nlohmann's own parse_error before the converter is reached, so the texts
// passed here must be well-formed JSON. The result is a base pointer; tests cast it down to reach
// the fields of one kind.
std::shared_ptr<BaseMechanicsModel> Read(const char* text) { return LevelMechanicsJsonConverter::ReadJson(json::parse(text)); }

// Returns the message of a refused read, or an empty string when the read succeeds. An unexpected
// success therefore fails the caller's search for its text. Exceptions of other types pass through
// and fail the test.
std::string ReadFailure(const char* text) {
  try {
    Read(text);
  } catch (const RecordJson::ReadError& e) {
    return e.what();
  }
  return "";
}

// A number written with a fraction is range-checked before it is converted: converting a double
// beyond the integer's range is undefined (this binary is built to trap on it). Each case is read
// into the integer types the records use.
struct IntegerCase {
  // Becomes the test name's suffix, so it must be unique in the table and hold only characters
  // gtest allows in names.
  const char* name;
  const char* text;
  // False means the reader must throw for this width, because the value is out of range or has a
  // real fraction, as 1.5 has.
  bool fitsInt32;
  bool fitsInt64;
};
class RecordIntegers : public ::testing::TestWithParam<IntegerCase> {};

// Tells whether the reader accepts the text as type I; the converted value itself is not compared.
// A text that does not parse is recorded as a failure here, apart from the result.
template <class I>
bool ReadsAs(const char* text) {
  RecordJson::Document doc;
  size_t errorAt = 0;
  EXPECT_TRUE(doc.Parse(text, errorAt)) << text;
  I out{};
  try {
    RecordJson::ReadInteger(doc.root(), out, RecordJson::Path{});
  } catch (const RecordJson::ReadError& e) {
    // Only a refusal for the expected reason counts: another message still returns false, but the
    // test fails here.
    EXPECT_NE(std::string(e.what()).find("expected an integer"), std::string::npos) << e.what();
    return false;
  }
  return true;
}

TEST_P(RecordIntegers, AreRangeCheckedBeforeTheyAreConverted) {
  EXPECT_EQ(ReadsAs<int32_t>(GetParam().text), GetParam().fitsInt32);
  EXPECT_EQ(ReadsAs<int64_t>(GetParam().text), GetParam().fitsInt64);
}

// The cases sit on the exact edges. 9223372036854775808.0 is 2 to the 63rd, one above the int64_t
// maximum. That maximum has no exact double and rounds up to this very value, so a plain "not
// greater than the maximum" comparison in doubles would let it through.
INSTANTIATE_TEST_SUITE_P(Json, RecordIntegers,
                         ::testing::Values(IntegerCase{"Whole", "4.0", true, true},
                                           IntegerCase{"Int32Top", "2147483647.0", true, true},
                                           IntegerCase{"Int32Bottom", "-2147483648.0", true, true},
                                           IntegerCase{"AboveInt32", "2147483648.0", false, true},
                                           IntegerCase{"AboveInt64", "9223372036854775808.0", false, false},
                                           IntegerCase{"FarAbove", "1e300", false, false},
                                           IntegerCase{"FarBelow", "-1e300", false, false},
                                           IntegerCase{"Fraction", "1.5", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers are the file format's kind values and have gaps (6, 11 to 13, 17); the next test
// checks that the gaps are refused. CanRead has to agree with ReadJson on each value.
TEST(MechanicsList, EveryReadableKind) {
  const std::pair<int, Mechanics> kinds[] = {{0, Mechanics::LOCK},
                                             {1, Mechanics::BASKET},
                                             {2, Mechanics::DOOR},
                                             {3, Mechanics::MULTIRANK_CARD},
                                             {4, Mechanics::MAGNET_CARD},
                                             {5, Mechanics::BEE},
                                             {7, Mechanics::BOMB_CARD},
                                             {8, Mechanics::KEYLOCK_CARD},
                                             {9, Mechanics::ONLYSUIT_CARD},
                                             {10, Mechanics::NET_CARD},
                                             {14, Mechanics::CURTAINS},
                                             {15, Mechanics::MOVING_PATTERN},
                                             {16, Mechanics::CURTAINS_RANDOM},
                                             {18, Mechanics::VERTICAL_MOVING_PATTERN}};
  for (const auto& [value, kind] : kinds) {
    const auto m = LevelMechanicsJsonConverter::ReadJson(json{{"MechanicsType", value}, {"Id", 3}});
    // Stops at a null model, since the next lines dereference it.
    ASSERT_TRUE(m) << value;
    EXPECT_EQ(m->MechanicsType(), kind);
    EXPECT_EQ(m->Id, 3);
    EXPECT_TRUE(LevelMechanicsJsonConverter::CanRead(value));
  }
}

// Covers the gaps between readable kinds and values outside them on both sides. The message must
// name the refused number, so that a bad level file can be traced.
TEST(MechanicsList, KindsAddedInCodeAreRefused) {
  for (int value : {-1, 6, 11, 12, 13, 17, 19, 100}) {
    EXPECT_FALSE(LevelMechanicsJsonConverter::CanRead(value));
    // The concatenated string is a temporary that lives to the end of this statement, long enough
    // for the pointer from c_str().
    const auto error = ReadFailure(("{\"MechanicsType\": " + std::to_string(value) + "}").c_str());
    EXPECT_NE(error.find("MechanicsType: unknown mechanic kind " + std::to_string(value)), std::string::npos) << error;
  }
  // Three further refusals: no kind at all, a kind written as a string (the text "9" is not
  // converted to 9), and a root that is an array instead of an object.
  EXPECT_NE(ReadFailure(R"({"Id": 1})").find("no \"MechanicsType\""), std::string::npos);
  EXPECT_NE(ReadFailure(R"({"MechanicsType": "9"})").find("expected an integer"), std::string::npos);
  EXPECT_NE(ReadFailure(R"([9])").find("expected a mechanic object"), std::string::npos);
}

TEST(MechanicsList, KeysFillTheFieldsOfTheKind) {
  // The second lock is an empty object: it still yields a lock, filled with the defaults "NONE"
  // and -1.
  const auto lock = std::dynamic_pointer_cast<LockMechanicsModel>(Read(R"({"MechanicsType": 0, "Id": 2,
      "lockedAreas": [{"Id": 4, "x": 1.5, "y": -2, "scaleX": 3, "scaleY": 2, "rotation": 10, "unlockCondition": "suit",
                       "locks": [{"x": 0.5, "y": 1, "rotation": 5, "unlockCondition": "HEARTS"}, {}]}]})"));
  ASSERT_TRUE(lock);
  ASSERT_EQ(lock->lockedAreas.size(), 1u);
  const auto& area = *lock->lockedAreas[0];
  EXPECT_EQ(area.Id, 4);
  EXPECT_FLOAT_EQ(area.x, 1.5f);
  EXPECT_FLOAT_EQ(area.scaleX, 3.0f);
  EXPECT_EQ(area.unlockCondition, "suit");
  ASSERT_EQ(area.locks.size(), 2u);
  EXPECT_EQ(area.locks[0]->UnlockCondition, "HEARTS");
  EXPECT_EQ(area.locks[1]->UnlockCondition, "NONE");
  EXPECT_EQ(area.locks[1]->UnlockedByCardId, -1);

  // Repeated holders stay in the list in their order, 8, 8, 9, and a list left out of the second
  // door reads as empty.
  const auto door = std::dynamic_pointer_cast<DoorMechanicsModel>(Read(R"({"MechanicsType": 2, "Doors": [
      {"Id": 1, "targetCountOfKey": 3, "possibleKeyHolders": [8, 8, 9], "KeyCardsIds": [5], "cardsIdsRawString": "5"},
      {"Id": 2, "lastDoor": true}]})"));
  ASSERT_TRUE(door);
  ASSERT_EQ(door->Doors.size(), 2u);
  EXPECT_EQ(door->Doors[0]->possibleKeyHolders, (std::vector<int32_t>{8, 8, 9}));
  EXPECT_EQ(door->Doors[0]->KeyCardsIds, (std::vector<int32_t>{5}));
  EXPECT_TRUE(door->Doors[1]->KeyCardsIds.empty());
  EXPECT_TRUE(door->Doors[1]->lastDoor);

  // Right after reading, nothing has been taken from the basket, so Remains() equals the size of
  // 3.
  const auto basket = std::dynamic_pointer_cast<BasketMechanicsModel>(Read(
      R"({"MechanicsType": 1, "baskets": [{"cardId": 7, "size": 3, "x": 2, "y": 1, "rotation": 4}], "CardsIds": [1, 2, 3]})"));
  ASSERT_TRUE(basket);
  EXPECT_EQ(basket->baskets[0]->cardId, 7);
  EXPECT_EQ(basket->baskets[0]->Remains(), 3);
  EXPECT_EQ(basket->baskets[0]->UnlockedByCardId, -1);
  EXPECT_EQ(basket->CardsIds.size(), 3u);

  const auto bee =
      std::dynamic_pointer_cast<BeeMechanicsModel>(Read(R"({"MechanicsType": 5, "PatienceRange": {"Min": 3, "Max": 6}})"));
  ASSERT_TRUE(bee);
  EXPECT_EQ(bee->PatienceRange.Min, 3);
  EXPECT_EQ(bee->PatienceRange.Max, 6);

  const auto bomb = std::dynamic_pointer_cast<BombCardMechanicModel>(
      Read(R"({"MechanicsType": 7, "originCards": [4, 9], "originCounters": [6, 8]})"));
  ASSERT_TRUE(bomb);
  EXPECT_EQ(bomb->originCounters, (std::vector<int32_t>{6, 8}));

  // These kinds are checked through the writer instead of a cast: cards that were not read could
  // not come out again.
  for (int kind : {3, 4, 8, 10}) {
    const auto m = LevelMechanicsJsonConverter::ReadJson(json{{"MechanicsType", kind}, {"originCards", {11, 12}}});
    const auto out = LevelMechanicsJsonConverter::WriteJson(*m, true);
    EXPECT_EQ(out["originCards"], json({11, 12})) << kind;
  }

  // Kind 16 shares its model class with the other curtains, so the model has to remember which
  // kind it was read as. CloseCounter is left out of the text and reads as 0.
  const auto curtains = std::dynamic_pointer_cast<CurtainsMechanicsModel>(Read(R"({"MechanicsType": 16, "Models": [
      {"CardId": 3, "ChangeValueByOpening": true, "MaxTurnsActiveState": 2, "MaxTurnsDeactiveState": 1,
       "IsActiveByDefault": true, "OpenCounter": 1}]})"));
  ASSERT_TRUE(curtains);
  EXPECT_EQ(curtains->MechanicsType(), Mechanics::CURTAINS_RANDOM);
  const auto& c = *curtains->Models[0];
  EXPECT_EQ(c.CardId, 3);
  EXPECT_TRUE(c.ChangeValueByOpening && c.IsActiveByDefault);
  EXPECT_EQ(c.MaxTurnsActiveState, 2);
  EXPECT_EQ(c.OpenCounter, 1);
  EXPECT_EQ(c.CloseCounter, 0);

  const auto moving = std::dynamic_pointer_cast<MovingPatternMechanicsModel>(Read(R"({"MechanicsType": 18, "FieldSize": 12.5})"));
  ASSERT_TRUE(moving);
  EXPECT_FLOAT_EQ(moving->FieldSize, 12.5f);
}

// Plain json keeps its keys sorted by byte, so ORIGINCOUNTERS comes before originCounters. The
// loose match is met first and must still give way to the exact one.
TEST(MechanicsList, UnknownKeysAreIgnoredAndCaseIsForgiven) {
  const auto a = std::dynamic_pointer_cast<NetCardMechanicsModel>(Read(R"({"MechanicsType": 10, "whatever": [1], "ID": 4})"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Id, 4);
  const auto b = std::dynamic_pointer_cast<BombCardMechanicModel>(
      Read(R"({"mechanicstype": 7, "OriginCards": [1], "originCounters": [2], "ORIGINCOUNTERS": [9]})"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->originCards, (std::vector<int32_t>{1}));
  EXPECT_EQ(b->originCounters, (std::vector<int32_t>{2}));  // the exact spelling wins
}

// Each text is read, written compactly, read again and written in full. That last output must
// equal the full output of the first model, which shows that what the compact form leaves out
// comes back as the same default.
TEST(MechanicsList, WriteReadRoundTrip) {
  const char* elements[] = {
      R"({"MechanicsType": 0, "Id": 1, "lockedAreas": [{"Id": 1, "unlockCondition": "rank", "locks": [{"unlockCondition": "ACE"}]}]})",
      R"({"MechanicsType": 2, "Doors": [{"Id": 1, "targetCountOfKey": 2, "possibleKeyHolders": [1, 2]}, {"Id": 2, "lastDoor": true}]})",
      R"({"MechanicsType": 14, "Models": [{"CardId": 3, "MaxTurnsActiveState": 2}]})", R"({"MechanicsType": 9, "Id": 3})"};
  for (const char* text : elements) {
    const auto first = Read(text);
    const auto compact = LevelMechanicsJsonConverter::WriteJson(*first, true);
    const auto full = LevelMechanicsJsonConverter::WriteJson(*first, false);
    // The kind must be written first. Sorted keys would put "Id" ahead of it, so the output has to
    // keep the order of writing.
    EXPECT_EQ(compact.begin().key(), "MechanicsType");
    const auto again = LevelMechanicsJsonConverter::ReadJson(json(compact));
    EXPECT_EQ(LevelMechanicsJsonConverter::WriteJson(*again, false), full) << text;
  }
  // With only defaults to write, the compact form shrinks to the kind number; even Id is dropped.
  const auto onlySuit = LevelMechanicsJsonConverter::WriteJson(*Read(R"({"MechanicsType": 9})"), true);
  EXPECT_EQ(onlySuit.dump(), R"({"MechanicsType":9})");
}

}  // namespace
}  // namespace Tillbrook::Game
