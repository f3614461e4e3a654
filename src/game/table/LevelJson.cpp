/*
 * Turns level JSON into a level record and back. Each record type has one Visit that pairs keys
 * with members, and the same Visit runs with a reader or with a writer, so both directions share a
 * single list of keys. Types that need building in a certain order, or that may be null, have a
 * codec instead. Reading goes from text to a parsed document to the level, with format errors
 * returned as text in the result. Compact writing also writes a default record and compares the
 * two.
 */
#include "game/table/LevelJson.h"

#include <nlohmann/json.hpp>

#include "game/mechanics/LevelMechanicsJsonConverter.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {
namespace RecordJson {

// The pattern for the records below: v is called with a key and a member, and R is a const type
// when writing, so Visit itself must not change r. A member without a line here is neither read
// nor written, and changing a key string changes the file format.
template <>
struct Record<CardsLayerModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("id", r.id);
    v("cardIds", r.cardIds);
  }
};

// The key is "Id" here but "id" for layers and cards. The id list and the raw string are carried
// separately, and nothing here checks one against the other.
template <>
struct Record<LevelPatternModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("Id", r.Id);
    v("cardIds", r.cardIds);
    v("cardsIdsRawString", r.cardsIdsRawString);
  }
};

template <>
struct Record<StartCardAnimationModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("cardId", r.cardId);
    v("startX", r.startX);
    v("index", r.index);
  }
};

template <>
struct Record<StreakPurpose> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("steps", r.steps);
    v("rewardType", r.rewardType);
    v("multiplierType", r.multiplierType);
  }
};

template <>
struct Record<GameBalanceConfig::CONDITIONS_OF_TURN_HELP_TRIGGER> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    // The spelling of these keys is part of the format; correcting it would stop the reader from
    // finding them in existing levels.
    v("CARDS_IN_HAND_LESS_THEN", r.CARDS_IN_HAND_LESS_THEN);
    v("CARDS_ON_FIELD_MORE_THEN", r.CARDS_ON_FIELD_MORE_THEN);
    v("CARDS_IN_DECK_MORE_THEN_CARDS_ON_FIELD", r.CARDS_IN_DECK_MORE_THEN_CARDS_ON_FIELD);
  }
};

template <>
struct Record<GameBalanceConfig> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("conditionsOfTurnHelpTrigger", r.conditionsOfTurnHelpTrigger);
    v("LockTriggers", r.LockTriggers);
    v("FIELD_PROB_RANDOM", r.FIELD_PROB_RANDOM);
    v("FIELD_PROB_HAND", r.FIELD_PROB_HAND);
    v("FIELD_PROB_FIELD", r.FIELD_PROB_FIELD);
    v("HAND_PROB_RANDOM", r.HAND_PROB_RANDOM);
    v("HAND_PROB_FIELD", r.HAND_PROB_FIELD);
    v("HELPFUL_FIELD_PROB_FIELD", r.HELPFUL_FIELD_PROB_FIELD);
    v("HELPFUL_HAND_PROB_FIELD", r.HELPFUL_HAND_PROB_FIELD);
    v("HELPFUL_HAND_PROB_RANDOM", r.HELPFUL_HAND_PROB_RANDOM);
    v("HELPFUL_FIELD_PROB_RANDOM", r.HELPFUL_FIELD_PROB_RANDOM);
    v("HELPFUL_FIELD_PROB_HAND", r.HELPFUL_FIELD_PROB_HAND);
    v("COMPLICATED_HAND_PROB_RANDOM", r.COMPLICATED_HAND_PROB_RANDOM);
    v("COMPLICATED_HAND_PROB_FIELD", r.COMPLICATED_HAND_PROB_FIELD);
  }
};

template <>
struct Record<ProgressivePrice> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("startedPrice", r.startedPrice);
    v("maxPrice", r.maxPrice);
    v("additionalPrice", r.additionalPrice);
    v("definedSteps", r.definedSteps);
  }
};

template <>
struct Record<BonusValue> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("value", r.value);
    v("range", r.range);
  }
};

template <>
struct Record<Prices> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("wildCard", r.wildCard);
    v("undo", r.undo);
    v("addCards", r.addCards);
    v("dropCard", r.dropCard);
    v("unusedCards", r.unusedCards);
    v("priceOfLevel", r.priceOfLevel);
    v("amountCoinsInReward", r.amountCoinsInReward);
    v("roundTo", r.roundTo);
    v("minBonusAmount", r.minBonusAmount);
    v("bonusCalculationConfig", r.bonusCalculationConfig);
    v("defaultBonusValue", r.defaultBonusValue);
  }
};

template <>
struct Record<StarMeterModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("parts", r.parts);
    v("randomRangeFactor", r.randomRangeFactor);
    v("droppedCards", r.droppedCards);
    v("unusedCards", r.unusedCards);
    v("collectedStreak", r.collectedStreak);
  }
};

// The members of a card after its id (the record is built from the id first).
template <>
struct Record<CardModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    // When reading, this sets the id the card was already built with. It has to stay, since the
    // writer gets the id from this line alone.
    v("id", r.id);
    v("prepareIndex", r.prepareIndex);
    v("openIndex", r.openIndex);
    v("extraLockedBy", r.extraLockedBy);
    v("extraLocks", r.extraLocks);
    v("lockedBy", r.lockedBy);
    v("locks", r.locks);
    v("cardType", r.cardType);
    v("cardValue", r.cardValue);
    v("open", r.open);
    v("x", r.x);
    v("y", r.y);
    v("rotation", r.rotation);
    v("layerId", r.layerId);
    v("patternId", r.patternId);
    v("scale", r.scale);
    v("coins", r.coins);
    v("features", r.features);
  }
};

// A value is built from its suit and rank (which gives its colour); "color" applies afterwards.
template <>
struct Codec<std::shared_ptr<CardValueModel>> {
  static void Read(const Json& v, std::shared_ptr<CardValueModel>& out, const Path& at, const Options& o) {
    // A null leaves the target as it was rather than clearing it.
    if (v.is_null()) return;
    if (!v.is_object()) Fail(at, "expected an object, found " + Describe(v));
    Reader r(v, at, o);
    CARD_SUIT suit = CARD_SUIT::NONE;
    CARD_RANK rank = CARD_RANK::NONE;
    r("suit", suit);
    r("rank", rank);
    // The constructor derives the colour from the suit, so an explicit "color" must be read after
    // it to win. The target is assigned last, so a failure in a key leaves it untouched.
    auto value = std::make_shared<CardValueModel>(suit, rank);
    r("color", value->color);
    out = std::move(value);
  }
  static OrderedJson Write(const std::shared_ptr<CardValueModel>& v, bool compact) {
    OrderedJson o = OrderedJson::object();
    // In compact form a missing value gives an empty object, as does a value with no suit, no rank
    // and the colour belonging to that suit. The full form tells them apart by writing null.
    if (!v) return compact ? o : OrderedJson(nullptr);
    if (!compact || v->suit != CARD_SUIT::NONE) o["suit"] = static_cast<int32_t>(v->suit);
    if (!compact || v->rank != CARD_RANK::NONE) o["rank"] = static_cast<int32_t>(v->rank);
    // The colour can be left out when it matches the suit, because Read derives the same one
    // again.
    if (!compact || v->color != CardValueModel::ColorOfSuit(v->suit)) o["color"] = static_cast<int32_t>(v->color);
    return o;
  }
};

// A card record: built with its "id", then the other keys applied.
template <>
struct Codec<std::shared_ptr<CardModel>> {
  static void Read(const Json& v, std::shared_ptr<CardModel>& out, const Path& at, const Options& o) {
    if (v.is_null()) return;
    if (!v.is_object()) Fail(at, "expected a card object, found " + Describe(v));
    Reader r(v, at, o);
    // The id is read ahead of the rest because the constructor needs it; 0 stands in when the key
    // is absent.
    int32_t id = 0;
    r("id", id);
    auto card = std::make_shared<CardModel>(id);
    Record<CardModel>::Visit(r, *card);
    out = std::move(card);
  }
  static OrderedJson Write(const std::shared_ptr<CardModel>& v, bool compact) {
    if (!v) return OrderedJson(nullptr);
    OrderedJson o = OrderedJson::object();
    Writer w(o, compact);
    Record<CardModel>::Visit(w, *v);
    if (compact) {
      // Made once, on the first compact write, and shared by later ones. The default card is
      // written in compact mode too, so its nested values have the same form as those it is
      // compared with. Its id 0 is also the id Read starts from.
      static const OrderedJson defaults = [] {
        OrderedJson d = OrderedJson::object();
        Writer dw(d, true);
        const CardModel def(0);
        Record<CardModel>::Visit(dw, def);
        return d;
      }();
      CompactAgainst(o, defaults);
    }
    return o;
  }
};

template <>
struct Codec<std::shared_ptr<BaseMechanicsModel>> {
  static void Read(const Json& v, std::shared_ptr<BaseMechanicsModel>& out, const Path& at, const Options&) {
    // The kind of mechanics decides which type is built, so the converter does the whole job. The
    // target takes whatever it returns, also for a null, which is not filtered out here as it is
    // for cards.
    out = LevelMechanicsJsonConverter::ReadJson(v, at);
  }
  static OrderedJson Write(const std::shared_ptr<BaseMechanicsModel>& v, bool compact) {
    return v ? LevelMechanicsJsonConverter::WriteJson(*v, compact) : OrderedJson(nullptr);
  }
};

// The root of the format, used by both ReadRoot and ToJson. The lists of cards, layers and
// mechanics are reached from here through the records and codecs above, which therefore have to be
// declared before the functions that use them.
template <>
struct Record<LevelModel> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("version", r.version);
    v("IsLearningLevel", r.IsLearningLevel);
    v("hideMenuButton", r.hideMenuButton);
    v("hideEndGameButton", r.hideEndGameButton);
    v("patterns", r.patterns);
    v("mechanics", r.mechanics);
    v("layers", r.layers);
    v("cards", r.cards);
    v("deck", r.deck);
    v("animation", r.animation);
    v("purposes", r.purposes);
    v("balance", r.balance);
    v("backgroundId", r.backgroundId);
    v("prices", r.prices);
    v("starMeterModel", r.starMeterModel);
  }
};

}  // namespace RecordJson

namespace {

std::string LevelPrefix(std::string_view levelName) { return "level '" + std::string(levelName) + "'"; }

// "line 3, column 14" for a byte offset of the text.
std::string LineAndColumn(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

namespace {

// Gives either a level or an error that begins with the level's name. The name is used for
// messages only.
LevelReadResult ReadRoot(const RecordJson::Value& document, std::string_view levelName) {
  LevelReadResult result;
  if (!document.is_object()) {
    result.error = LevelPrefix(levelName) + ": the level is not a JSON object but " + RecordJson::Describe(document);
    return result;
  }
  try {
    auto level = std::make_shared<LevelModel>();
    const RecordJson::Path root;
    const RecordJson::Options options;
    RecordJson::Reader reader(document, root, options);
    RecordJson::Record<LevelModel>::Visit(reader, *level);
    // Handed over only after the whole visit has succeeded, so a half-read level never reaches the
    // caller.
    result.level = std::move(level);
  } catch (const RecordJson::ReadError& e) {
    // Only read errors become text; other exceptions, such as a failed allocation, pass through to
    // the caller.
    result.error = LevelPrefix(levelName) + ": " + e.what();
  }
  return result;
}

}  // namespace

LevelReadResult LevelReader::ReadDocument(const nlohmann::json& document, std::string_view levelName) {
  // ReadRoot works on the parser's own value type, so the document is written out and parsed
  // again. Both entry points thus apply the same rules and give the same messages, at the cost of
  // a second parse.
  return Read(document.dump(), levelName);
}

LevelReadResult LevelReader::Read(std::string_view text, std::string_view levelName) {
  RecordJson::Document document;
  size_t errorOffset = 0;
  // Syntax errors end here with their position; errors of type or content come from ReadRoot
  // instead.
  if (!document.Parse(text, errorOffset)) {
    LevelReadResult result;
    result.error = LevelPrefix(levelName) + ": invalid JSON at " + LineAndColumn(text, errorOffset);
    return result;
  }
  return ReadRoot(document.root(), levelName);
}

nlohmann::ordered_json LevelWriter::ToJson(const LevelModel& level, bool compact) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  RecordJson::Writer w(o, compact);
  RecordJson::Record<LevelModel>::Visit(w, level);
  if (compact) {
    // Reading also starts from a default-built level, so a key left out for equalling these
    // defaults comes back with the same value. The defaults are made anew on each call and written
    // in compact mode to match the level's own form.
    const LevelModel defaults;
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    RecordJson::Writer dw(d, true);
    RecordJson::Record<LevelModel>::Visit(dw, defaults);
    RecordJson::CompactAgainst(o, d);
  }
  return o;
}

// As in the JSON library's dump, a negative indent gives one line, and 0 gives line breaks without
// indentation.
std::string LevelWriter::ToText(const LevelModel& level, bool compact, int indent) { return ToJson(level, compact).dump(indent); }

nlohmann::ordered_json LevelWriter::CardToJson(const CardModel& card, bool compact) {
  // The codec takes a shared pointer, so the card is copied to get one. Members that are
  // themselves shared pointers still point at the caller's objects, which Write only reads.
  auto copy = std::make_shared<CardModel>(card);
  return RecordJson::Codec<std::shared_ptr<CardModel>>::Write(copy, compact);
}

}  // namespace Tillbrook::Game
