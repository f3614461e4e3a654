/*
 * Builds level documents as JSON, breaks them in one chosen way and checks the text of the faults
 * that LevelValidator reports. Documents start from TableTest::SmallLevel(), either directly or
 * through DoorLevel() and FlatLevel(), and Faults() dumps them to text, reads them back and
 * validates the result. Joined() turns the fault list into one string, so a sound level compares
 * equal to "" and a refused one is searched for a fragment of its message. Three parameterized
 * suites cover the size bounds, the highest card id and the single refusals; the last test runs
 * LevelLoader over the same kind of documents. Mechanic classes are registered per test by scoped
 * objects, so a level with mechanics validates without faults just while its registration is
 * alive.
 */
#include "game/table/LevelValidator.h"

#include <gtest/gtest.h>

#include <functional>

#include "TableTestLevels.h"
#include "core/Constants.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelLoader.h"
#include "game/table/RoundScenes.h"

namespace Tillbrook::Game {
namespace {

using nlohmann::json;

// Goes through the text form, so the reader's handling of absent or odd fields is tested along
// with the validator. "v" is just the level name handed to the reader.
std::vector<std::string> Faults(const json& doc) {
  auto r = LevelReader::Read(doc.dump(), "v");
  // A failed read is recorded here but does not stop the test. That matters for checks that a word
  // is absent, which the placeholder below would pass.
  EXPECT_TRUE(r.ok()) << r.error;
  // The placeholder keeps an unread level from being dereferenced, and also from looking like a
  // sound one: an empty list would join to "".
  return r.ok() ? LevelValidator::Validate(*r.level) : std::vector<std::string>{"unreadable"};
}

// Ends each entry with a newline, so the result is "" exactly when the list is empty; even a fault
// with no text would show as "\n".
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += e + "\n";
  return s;
}

// A two-pattern level with a door: pattern 1 is cards 1-3, pattern 2 is cards 4-6.
json DoorLevel() {
  // SmallLevel has cards 1 and 2 on layer 1, both covered by card 3 on layer 2. Cards sit at index
  // id - 1 in the array, which the mutations further down rely on.
  json doc = TableTest::SmallLevel();
  for (auto& c : doc["cards"]) c["patternId"] = 1;
  // Repeats the shape of pattern 1: card 6 covers 4 and 5, and both sides of the cover are written
  // because lockedBy and locks must mirror each other. The layers' cardIds are left as they were,
  // and the level still validates.
  json second = json::parse(R"([
      {"id": 4, "layerId": 1, "lockedBy": [6], "patternId": 2},
      {"id": 5, "layerId": 1, "lockedBy": [6], "patternId": 2},
      {"id": 6, "layerId": 2, "locks": [4, 5], "patternId": 2}])");
  for (auto& c : second) doc["cards"].push_back(c);
  // Every field card needs a start-animation entry, or the level is refused as in the no_animation
  // row.
  for (int id = 4; id <= 6; ++id) doc["animation"].push_back({{"cardId", id}});
  doc["patterns"] = json::parse(R"([{"Id": 1}, {"Id": 2}])");
  // Two patterns need two doors, the second marked as the last. Door 1 asks for 2 keys and has 3
  // possible holders, all from pattern 1; cutting the holders to one card gives "needs 2 keys but
  // only 1 cards can hold one".
  doc["mechanics"] = json::parse(R"([{"MechanicsType": 2, "Doors": [
      {"Id": 1, "targetCountOfKey": 2, "possibleKeyHolders": [1, 2, 3]},
      {"Id": 2, "lastDoor": true}]}])");
  return doc;
}

TEST(LevelValidator, SoundLevelsPass) {
  EXPECT_EQ(Joined(Faults(TableTest::SmallLevel())), "");
  // Must be a named object that lives to the end of the test: a temporary would be gone before the
  // next line validates the door level.
  const MechanicClasses::Registration door(Mechanics::DOOR);
  EXPECT_EQ(Joined(Faults(DoorLevel())), "");
}

// A level is laid out whatever it names, but a mechanic without a class never acts: a door level
// would never bring its second pattern in and could not be won.
TEST(LevelValidator, AMechanicWithoutAClassInThisBuildIsRefused) {
  // Relies on no door registration being alive at this point. Index 0 in the message is the
  // position in the level's mechanics list.
  EXPECT_NE(Joined(Faults(DoorLevel())).find("mechanics[0]: the doorAndKey mechanic has no class in this build"),
            std::string::npos);
  {
    // The inner block ends the registration before the check below it. The same document that was
    // refused above now passes, so the class is the sole difference.
    const MechanicClasses::Registration door(Mechanics::DOOR);
    EXPECT_EQ(Joined(Faults(DoorLevel())), "");
  }
  EXPECT_FALSE(MechanicClasses::Has(Mechanics::DOOR)) << "a registration lasts as long as its object";
}

// A vertical moving pattern makes the level a duel, played in the duel screen, which the build has.
TEST(LevelValidator, ADuelLevelIsTakenForItsScreenIsBuilt) {
  // Registered so that the level's mechanic has a class.
  const MechanicClasses::Registration vertical(Mechanics::VERTICAL_MOVING_PATTERN);
  json duel = TableTest::SmallLevel();
  duel["mechanics"] = json::parse(R"([{"MechanicsType": 18}])");
  EXPECT_TRUE(RoundScenes::IsBuilt(Constants::Scenes::PvpGameScene));
  // Looks for the word "screen" alone, so other faults in this small level would not fail the test
  // here.
  EXPECT_EQ(Joined(Faults(duel)).find("screen"), std::string::npos) << Joined(Faults(duel));
  EXPECT_EQ(Joined(Faults(TableTest::SmallLevel())).find("screen"), std::string::npos);
}

// `count` field cards side by side in one layer, nothing covering anything.
json FlatLevel(int count) {
  json doc = TableTest::SmallLevel();
  // Cards, animation and layers are replaced together, since entries left from SmallLevel would
  // name cards or layers that are gone. Purposes and prices stay, so the level is sound apart from
  // its size.
  doc["cards"] = json::array();
  doc["animation"] = json::array();
  doc["layers"] = json::parse(R"([{"id": 1, "cardIds": []}])");
  doc["deck"] = json::parse("[{}, {}, {}]");  // numbered after the field
  // Ids run from 1 because field cards are numbered from 1. FlatLevel(2) gives cards 1 and 2,
  // layer 1 listing [1, 2] and two animation entries.
  for (int id = 1; id <= count; ++id) {
    doc["cards"].push_back({{"id", id}, {"layerId", 1}});
    doc["layers"][0]["cardIds"].push_back(id);
    doc["animation"].push_back({{"cardId", id}});
  }
  return doc;
}

struct BoundCase {
  // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores. The same goes for the names in the other two tables.
  const char* name;
  std::function<json(size_t)> level;  // a sound level holding `n` of the bounded thing
  // Taken from LevelBounds, so the cases follow a changed bound without being edited.
  size_t bound;
  // The list as the message names it, put in front of " holds N entries".
  const char* what;
};

class LevelBoundsTest : public ::testing::TestWithParam<BoundCase> {};

// At the bound a level passes; one more is refused, naming the list, its length and the bound.
TEST_P(LevelBoundsTest, AreHeldExactly) {
  const BoundCase& c = GetParam();
  // The level at the bound must have no fault at all, so each builder has to keep every other rule
  // while it grows its list.
  EXPECT_EQ(Joined(Faults(c.level(c.bound))), "");
  const std::string faults = Joined(Faults(c.level(c.bound + 1)));
  // For the field, whose bound is 2500, this reads "the field holds 2501 entries; a level may hold
  // at most 2500". Other faults may stand beside it.
  const std::string expected = std::string(c.what) + " holds " + std::to_string(c.bound + 1) +
                               " entries; a level may hold at most " + std::to_string(c.bound);
  EXPECT_NE(faults.find(expected), std::string::npos) << faults;
}

INSTANTIATE_TEST_SUITE_P(Table, LevelBoundsTest,
                         ::testing::Values(BoundCase{"field", [](size_t n) { return FlatLevel(static_cast<int>(n)); },
                                                     LevelBounds::kFieldCards, "the field"},
                                           BoundCase{"deck",
                                                     [](size_t n) {
                                                       json doc = TableTest::SmallLevel();
                                                       doc["deck"] = json::array();
                                                       // json::object() adds an empty card {}, where a
                                                       // default json would add null. No card carries an
                                                       // id, so the deck does not mix cards with and
                                                       // without ids.
                                                       for (size_t i = 0; i < n; ++i) doc["deck"].push_back(json::object());
                                                       return doc;
                                                     },
                                                     LevelBounds::kDeckCards, "the deck"},
                                           BoundCase{"layers",
                                                     [](size_t n) {
                                                       // One field card for each layer, so the field grows
                                                       // along with the layers. The case at the bound
                                                       // therefore works only while kLayers is no higher
                                                       // than kFieldCards.
                                                       json doc = FlatLevel(static_cast<int>(n));
                                                       doc["layers"] = json::array();
                                                       for (size_t i = 1; i <= n; ++i) {
                                                         // Layer i lists card i, and the next line moves that
                                                         // card onto it, at index i - 1. For n = 2 that is
                                                         // layer 1 with [1] and layer 2 with [2].
                                                         doc["layers"].push_back({{"id", i}, {"cardIds", {i}}});
                                                         doc["cards"][i - 1]["layerId"] = i;
                                                       }
                                                       return doc;
                                                     },
                                                     LevelBounds::kLayers, "the layer list"},
                                           BoundCase{"purposes",
                                                     [](size_t n) {
                                                       json doc = TableTest::SmallLevel();
                                                       doc["purposes"] = json::array();
                                                       // Steps must be at least 1, so 3 keeps each purpose
                                                       // valid and leaves their number as the one thing to
                                                       // refuse.
                                                       for (size_t i = 0; i < n; ++i) doc["purposes"].push_back({{"steps", 3}});
                                                       return doc;
                                                     },
                                                     LevelBounds::kPurposes, "the purpose list"},
                                           BoundCase{
                                               "covering",
                                               [](size_t n) {  // card 5000 on a layer of its own covers the n cards below it
                                                 json doc = FlatLevel(static_cast<int>(n));
                                                 doc["layers"].push_back({{"id", 2}, {"cardIds", {5000}}});
                                                 // Id 5000 has to stay clear of the ids 1 to n below
                                                 // it, and the field holds n + 1 cards, so
                                                 // kCoverPerCard must stay below kFieldCards.
                                                 json top = {{"id", 5000}, {"layerId", 2}, {"locks", json::array()}};
                                                 for (size_t id = 1; id <= n; ++id) {
                                                   top["locks"].push_back(id);
                                                   // Written on both sides, since an unmirrored cover
                                                   // is a fault of its own. Each lower card is covered
                                                   // by a single card, so only card 5000's list reaches
                                                   // the bound.
                                                   doc["cards"][id - 1]["lockedBy"] = {5000};
                                                 }
                                                 doc["cards"].push_back(top);
                                                 doc["animation"].push_back({{"cardId", 5000}});
                                                 return doc;
                                               },
                                               LevelBounds::kCoverPerCard, "card 5000's locks"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level of a hundred thousand cards is told so, without being walked card by card.
TEST(LevelValidator, AHugeLevelIsRefusedForItsSizeAlone) {
  const auto faults = Faults(FlatLevel(100000));
  // The bound is written out here, so this text has to change together with kFieldCards.
  EXPECT_NE(Joined(faults).find("the field holds 100000 entries; a level may hold at most 2500"), std::string::npos);
  // Further size faults are accepted, but a fault of another kind fails the test.
  for (const auto& f : faults) EXPECT_NE(f.find("a level may hold at most"), std::string::npos) << f;
}

// The round numbers the cards without an id after the highest one, so a level's ids leave room.
struct IdCase {
  const char* name;
  // "cards" gives the id to field card 3; any other value gives it to the first deck card.
  const char* list;
  int64_t id;
  bool refused;
};
class CardIdRoom : public ::testing::TestWithParam<IdCase> {};

TEST_P(CardIdRoom, IsLeftAboveTheLevelsIds) {
  json doc = TableTest::SmallLevel();
  const std::string list = GetParam().list;
  if (list == "cards") {
    // Card 3 gets the new id, so each place that named it must follow: the lockedBy of the two
    // cards it covers, its layer's list and its animation entry. A missed one would dangle, and
    // the case at the bound would no longer come out without faults.
    doc["cards"][2]["id"] = GetParam().id;
    doc["cards"][0]["lockedBy"] = {GetParam().id};
    doc["cards"][1]["lockedBy"] = {GetParam().id};
    doc["layers"][1]["cardIds"] = {GetParam().id};
    doc["animation"][2]["cardId"] = GetParam().id;
  } else {
    // One write is enough, as nothing else in the level refers to this deck card by its id.
    doc["deck"][0]["id"] = GetParam().id;
  }
  const std::string faults = Joined(Faults(doc));
  // The limit is spelled out, so it has to match LevelBounds::kHighestCardId: the row at
  // kHighestCardId + 1 searches for this very number.
  const std::string expected = "id " + std::to_string(GetParam().id) + " is above 16777216, leaving no room";
  if (GetParam().refused)
    EXPECT_NE(faults.find(expected), std::string::npos) << faults;
  else
    EXPECT_EQ(faults, "");
}

// The bound itself is accepted and the next id refused, for field cards. 2147483647 is the largest
// signed 32-bit value, so numbering on from it would overflow such an int.
INSTANTIATE_TEST_SUITE_P(Table, CardIdRoom,
                         ::testing::Values(IdCase{"FieldCardAtTheTopOfTheRange", "cards", 2147483647, true},
                                           IdCase{"DeckCardAtTheTopOfTheRange", "deck", 2147483647, true},
                                           IdCase{"FieldCardJustAboveTheBound", "cards", LevelBounds::kHighestCardId + 1, true},
                                           IdCase{"FieldCardAtTheBound", "cards", LevelBounds::kHighestCardId, false},
                                           IdCase{"DeckCardAtTheBound", "deck", LevelBounds::kHighestCardId, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
  const char* name;
  // Changes a fresh copy of the base level in place, so rows do not affect each other.
  std::function<void(json&)> mutate;
  // A fragment is enough; the check searches the joined faults for it.
  const char* expected;
  // True starts the row from DoorLevel() instead of SmallLevel(). Rows that leave it out get
  // false.
  bool door = false;
};

class LevelRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(LevelRefusals, AreReported) {
  json doc = GetParam().door ? DoorLevel() : TableTest::SmallLevel();
  GetParam().mutate(doc);
  const auto faults = Faults(doc);
  // Searches instead of comparing, because a row may cause more faults than the one it names. Door
  // rows run without a registered door class, so the missing class can be reported as well.
  EXPECT_NE(Joined(faults).find(GetParam().expected), std::string::npos) << Joined(faults);
}

// Rows address cards by index, so d["cards"][2] is card 3. Some changes have side effects:
// duplicate_id renames card 2 to 1, which also leaves card 3's locks naming a card 2 that no
// longer exists. A new row needs a fragment that no such side effect could produce.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelRefusals,
    ::testing::Values(
        Refusal{"duplicate_id", [](json& d) { d["cards"][1]["id"] = 1; }, "card id 1 is used by more than one card"},
        Refusal{"deck_id_clash", [](json& d) { d["deck"][0]["id"] = 2; }, "card id 2 is used by more than one card"},
        Refusal{"field_id_zero", [](json& d) { d["cards"][0]["id"] = 0; }, "field cards are numbered from 1"},
        Refusal{"missing_layer", [](json& d) { d["cards"][2]["layerId"] = 5; }, "card 3: layer 5 does not exist"},
        Refusal{"layer_zero", [](json& d) { d["layers"][0]["id"] = 0; }, "layer ids start at 1"},
        Refusal{"layer_twice", [](json& d) { d["layers"][1]["id"] = 1; }, "layer id 1 is used twice"},
        Refusal{"layer_dangling", [](json& d) { d["layers"][0]["cardIds"].push_back(77); }, "lists card 77"},
        Refusal{"lockedBy_not_mirrored", [](json& d) { d["cards"][2]["locks"] = json::array({1}); },
                "card 2: lockedBy names card 3, but card 3's locks does not name card 2"},
        Refusal{"locks_not_mirrored", [](json& d) { d["cards"][0]["lockedBy"] = json::array(); },
                "card 3: locks names card 1, but card 1's lockedBy does not name card 3"},
        Refusal{"dangling_lock", [](json& d) { d["cards"][0]["lockedBy"].push_back(40); },
                "lockedBy names card 40, which is not a field card"},
        Refusal{"lock_twice", [](json& d) { d["cards"][0]["lockedBy"].push_back(3); }, "lockedBy names a card twice"},
        Refusal{"self_lock", [](json& d) { d["cards"][0]["lockedBy"].push_back(1); }, "lockedBy names the card itself"},
        Refusal{"cycle",
                [](json& d) {
                  // Card 3 already covers card 1; now card 1 covers card 3 too, which closes the
                  // circle 1 -> 3 -> 1. Both sides are written so that the cover is mirrored.
                  d["cards"][2]["lockedBy"] = json::array({1});
                  d["cards"][0]["locks"] = json::array({3});
                },
                "cards cover each other in a circle"},
        // Cards 2 and 3 wait for each other; the walk from card 1 reaches the circle without being on it.
        Refusal{"cycle_away_from_the_first_card",
                [](json& d) {
                  // Following lockedBy from card 1 leads to 3, then 2, then 3 again. The expected
                  // text is "3 -> 2 -> 3", so the path must be cut to the circle and card 1 left
                  // out.
                  d["cards"][2]["lockedBy"] = json::array({2});
                  d["cards"][1]["locks"] = json::array({3});
                },
                "cards cover each other in a circle: 3 -> 2 -> 3"},
        Refusal{"cycle_through_an_extra_lock",
                [](json& d) {
                  // The circle is half ordinary and half extra: card 1 is lockedBy 3, and card 3
                  // is extraLockedBy 1. It is found only if both kinds of lock are followed in one
                  // walk.
                  d["cards"][2]["extraLockedBy"] = json::array({1});
                  d["cards"][0]["extraLocks"] = json::array({3});
                },
                "cards cover each other in a circle"},
        Refusal{"extra_lock_dangling", [](json& d) { d["cards"][0]["extraLockedBy"] = json::array({9}); },
                "extraLockedBy names card 9"},
        Refusal{"bad_type", [](json& d) { d["cards"][0]["cardType"] = 14; }, "card type 14 does not exist"},
        Refusal{"bad_suit", [](json& d) { d["cards"][0]["cardValue"] = {{"suit", 5}}; }, "suit 5 does not exist"},
        Refusal{"bad_rank", [](json& d) { d["deck"][0]["cardValue"] = {{"rank", 14}}; }, "deck[0]: rank 14"},
        Refusal{"negative_bonus", [](json& d) { d["cards"][0]["features"] = {{"hasAdditionalCards", -2}}; },
                "hasAdditionalCards is negative"},
        Refusal{"empty_deck", [](json& d) { d["deck"] = json::array(); }, "the deck is empty"},
        Refusal{"covered_deck_card", [](json& d) { d["deck"][0]["lockedBy"] = json::array({1}); },
                "a deck card neither covers"},
        Refusal{"mixed_deck_ids", [](json& d) { d["deck"][1]["id"] = 0; }, "the deck mixes cards with and without ids"},
        Refusal{"purpose_steps", [](json& d) { d["purposes"][0]["steps"] = 0; }, "purpose 1: steps must be at least 1"},
        Refusal{"purpose_reward", [](json& d) { d["purposes"][0]["rewardType"] = 7; }, "reward type 7 does not exist"},
        Refusal{"undo_price", [](json& d) { d["prices"]["undo"] = json::object(); },
                "prices.undo has no price (a start of at least 1 or defined steps), so the helper cannot be bought"},
        Refusal{"wild_price", [](json& d) { d["prices"].erase("wildCard"); }, "prices.wildCard has no price"},
        Refusal{"capped_below_start", [](json& d) { d["prices"]["undo"]["maxPrice"] = 5; }, "maxPrice is below startedPrice"},
        Refusal{"negative_price", [](json& d) { d["prices"]["priceOfLevel"] = -1; }, "prices.priceOfLevel is negative"},
        Refusal{"no_animation", [](json& d) { d["animation"].erase(0); }, "card 1 has no start-animation entry"},
        Refusal{"animation_dangling", [](json& d) { d["animation"].push_back({{"cardId", 55}}); }, "names card 55"},
        Refusal{"pattern_without_patterns", [](json& d) { d["cards"][0]["patternId"] = 2; },
                "belongs to pattern 2 but the level lists no patterns"},
        Refusal{"patterns_without_door", [](json& d) { d["mechanics"] = json::array(); },
                "no door mechanic to bring the later ones in", true},
        Refusal{"pattern_order", [](json& d) { d["patterns"][1]["Id"] = 3; }, "patterns are played 1, 2, 3", true},
        Refusal{"card_outside_patterns", [](json& d) { d["cards"][3]["patternId"] = 4; },
                "card 4 belongs to pattern 4, which the level does not play", true},
        Refusal{"lock_across_patterns",
                [](json& d) {
                  // Card 1 is in pattern 1 and card 6, at index 5, in pattern 2. The cover is
                  // mirrored, so what is wrong with it is that it crosses patterns.
                  d["cards"][0]["lockedBy"].push_back(6);
                  d["cards"][5]["locks"].push_back(1);
                },
                "names card 6 of another pattern", true},
        Refusal{"too_few_doors", [](json& d) { d["mechanics"][0]["Doors"].erase(1); }, "has 1 doors for 2 patterns", true},
        Refusal{"door_short_of_holders", [](json& d) { d["mechanics"][0]["Doors"][0]["possibleKeyHolders"] = {1}; },
                "door 1 needs 2 keys but only 1 cards can hold one", true},
        Refusal{"door_holder_elsewhere", [](json& d) { d["mechanics"][0]["Doors"][0]["possibleKeyHolders"] = {1, 4}; },
                "key holder 4 is not a card of pattern 1", true},
        Refusal{"door_without_keys", [](json& d) { d["mechanics"][0]["Doors"][0]["targetCountOfKey"] = 0; },
                "door 1 needs no key", true},
        Refusal{"early_last_door", [](json& d) { d["mechanics"][0]["Doors"][0]["lastDoor"] = true; },
                "door 1 is marked as the last door", true},
        Refusal{"door_key_dangling", [](json& d) { d["mechanics"][0]["Doors"][0]["KeyCardsIds"] = {99}; },
                "door 1's KeyCardsIds names card 99", true},
        Refusal{"two_doors", [](json& d) { d["mechanics"].push_back(d["mechanics"][0]); }, "a second doorAndKey mechanic",
                true},
        Refusal{"bomb_counters", [](json& d) {
                  // Card 3 is made a bomb card first, so the list names a proper bomb and the
                  // uneven lengths, 1 bomb against 0 counters, are what is left to report.
                  d["cards"][2]["cardType"] = 8;
                  d["mechanics"] = json::parse(R"([{"MechanicsType": 7, "originCards": [3], "originCounters": []}])");
                },
                "lists 1 bombs but 0 counters"},
        Refusal{"bomb_not_bomb", [](json& d) {
                  // The reverse of the row above: one card and one counter match in number, but
                  // card 3 keeps its ordinary type.
                  d["mechanics"] = json::parse(R"([{"MechanicsType": 7, "originCards": [3], "originCounters": [5]}])");
                },
                "card 3, which is no bomb card"},
        Refusal{"basket_dangling", [](json& d) {
                  // Card 1 in CardsIds exists, so the id 42 is what gets refused.
                  d["mechanics"] = json::parse(R"([{"MechanicsType": 1, "baskets": [{"cardId": 42, "size": 1}], "CardsIds": [1]}])");
                },
                "basket 42 holds a card that is not a field card"},
        Refusal{"lock_area_empty", [](json& d) {
                  // The locks key is absent, not empty. The level must still be readable, with the
                  // area taken as having no locks.
                  d["mechanics"] = json::parse(R"([{"MechanicsType": 0, "lockedAreas": [{"Id": 1, "unlockCondition": "suit"}]}])");
                },
                "lock area 1 has no locks"},
        Refusal{"lock_condition", [](json& d) {
                  // HEARTS is a suit, while the area opens by rank, so no card could satisfy the
                  // lock.
                  d["mechanics"] = json::parse(
                      R"([{"MechanicsType": 0, "lockedAreas": [{"Id": 1, "unlockCondition": "rank", "locks": [{"unlockCondition": "HEARTS"}]}]}])");
                },
                "lock condition 'HEARTS' can never open a rank area"},
        Refusal{"lock_area_missing", [](json& d) {
                  // The card points at area 8 while the mechanic defines only area 1. That area
                  // has a lock, which sets this row apart from lock_area_empty.
                  d["cards"][0]["features"] = {{"LockedByFeature", {{"MechanicsType", 0}, {"Id", 8}}}};
                  d["mechanics"] = json::parse(
                      R"([{"MechanicsType": 0, "lockedAreas": [{"Id": 1, "unlockCondition": "color", "locks": [{}]}]}])");
                },
                "card 1 is held by lock area 8, which does not exist"},
        Refusal{"keylock_unpaired", [](json& d) {
                  // One key card and no lock card give the counts 1 and 0. The message says
                  // pattern 0 because SmallLevel's cards belong to no numbered pattern.
                  d["cards"][2]["cardType"] = 9;
                  d["cards"][2]["features"] = {{"keyOfKeylock", true}};
                },
                "pattern 0 has 1 keylock keys for 0 keylock locks"},
        Refusal{"no_exit", [](json& d) {
                  // Both ways out are hidden together; the row says nothing about hiding just one
                  // of them.
                  d["hideMenuButton"] = true;
                  d["hideEndGameButton"] = true;
                },
                "a stuck round could not be left"},
        Refusal{"bee_range", [](json& d) {
                  // The range is half-open, so Min must lie below Max: [4, 2) holds no value.
                  d["mechanics"] = json::parse(R"([{"MechanicsType": 5, "PatienceRange": {"Min": 4, "Max": 2}}])");
                },
                "patience range [4, 2) is not a range"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(LevelValidator, ListsEveryFaultAtOnce) {
  json doc = TableTest::SmallLevel();
  doc["cards"][0]["layerId"] = 9;
  doc["purposes"][0]["steps"] = -1;
  doc["deck"] = json::array();
  const auto faults = Faults(doc);
  // One fault for each change: the missing layer 9, the steps of -1 and the empty deck. Layer 1
  // still lists card 1 and this adds no fourth. The count is exact, so a new check that fires on
  // this level changes it.
  EXPECT_EQ(faults.size(), 3u) << Joined(faults);
}

TEST(LevelValidator, SelfLocksAllowedForExtraLockAndNetCards) {
  json doc = TableTest::SmallLevel();
  // The same change is refused in the self_lock row; the hasExtraLock feature set next is what
  // allows it. No matching locks entry is written, so the exemption also covers the mirror rule
  // and the circle check.
  doc["cards"][0]["lockedBy"].push_back(1);
  doc["cards"][0]["features"] = {{"hasExtraLock", true}};
  doc["cards"][1]["lockedBy"].push_back(2);
  // Type 10 is what permits card 2 to lock itself, without any feature being set.
  doc["cards"][1]["cardType"] = 10;
  EXPECT_EQ(Joined(Faults(doc)), "");
}

TEST(LevelLoader, RefusesAFaultyLevelWithEveryErrorNamingIt) {
  json doc = TableTest::SmallLevel();
  doc["cards"][0]["layerId"] = 9;
  doc["deck"] = json::array();
  const auto r = LevelLoader::Load(doc.dump(), "level_3");
  EXPECT_FALSE(r.ok());
  // Stops the test on a wrong count, since the checks after it rely on there being two errors.
  ASSERT_EQ(r.errors.size(), 2u);
  // rfind with position 0 matches only at the start of the string, so this tests that every error
  // begins with the level's name.
  for (const auto& e : r.errors) EXPECT_EQ(e.rfind("level 'level_3': ", 0), 0u) << e;
  // Two errors are present, so the joined text must hold a line break between them.
  EXPECT_NE(r.ErrorText().find('\n'), std::string::npos);

  const auto bad = LevelLoader::Load("{", "level_4");
  EXPECT_FALSE(bad.ok());
  // Has to be an ASSERT, because errors[0] is read next and would be out of range on an empty
  // list.
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_NE(bad.errors[0].find("level 'level_4': invalid JSON"), std::string::npos);

  // The unchanged level loads, so the refusals above come from the changes and not from the base
  // level.
  EXPECT_TRUE(LevelLoader::Load(TableTest::SmallLevel().dump(), "fine").ok());
}

}  // namespace
}  // namespace Tillbrook::Game
