#pragma once
// The base of every stored record of the player. A record held by a writable storage saves itself:
// a feature changes it and calls Notify(); the storage listens to OnUpdated and writes the record
// through its proxy before Notify() returns.
//
// Each record lists its stored fields once, in a member template Fields(v) that calls v("name", field)
// for every field (base class first). The same list serves the writer and the reader (StoredJson.h).
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

#include "platform/engine/Event.h"

// One stored field: its JSON name is the member's own name.
#define TB_F(name) v(#name, name)
// A stored number with the range play can produce, declared beside the field: the loader refuses
// or clamps a value outside it by the member's name (the writer ignores the range). For a list or
// a dictionary of numbers the range is each number's: one outside is clamped, or refused and left
// out.
#define TB_FR(name, range) ::Tillbrook::Game::RangedField(v, #name, name, range)

namespace Platform {
class JsonTapeValue;
}

namespace Tillbrook::Game {

using Json = nlohmann::ordered_json;

// What a read of a record text ran into: members of the wrong kind keep their defaults, and the
// first few are named here so that the caller can keep the original text aside.
struct JsonReadReport {
  int mismatches = 0;
  std::string problems;  // "field: reason; ..." for the first few
  void Note(const char* field, const char* reason);
  bool Clean() const { return mismatches == 0; }
};

// The values of a stored number that play can produce. A value outside is either refused (the
// member keeps its default, as a member of the wrong kind does) or clamped to the nearer bound;
// either way the read notes it by the member's name, so the record counts as damaged and its text
// is kept aside.
struct FieldRange {
  double lo;
  double hi;
  bool clamp;
};
// Outside [lo, hi] the member keeps its default: for values whose bound would mean something else
// (a kind, a period the catalog gives).
constexpr FieldRange Within(double lo, double hi) { return {lo, hi, false}; }
// Outside [lo, hi] the member takes the nearer bound: for amounts and counts.
constexpr FieldRange Clamped(double lo, double hi) { return {lo, hi, true}; }
// Bounds shared by many records.
inline constexpr double kMaxStoredAmount = 2'000'000'000;  // coins, stars and counts a save can hold
// Unix seconds up to the year 9999: a time beyond is no clock's (and overflows tick arithmetic).
inline constexpr double kLatestStoredSecond = 253'402'300'799;
// The same in Unix ms, and the earliest stored time: 0001-01-01, which the event records keep for
// "never".
inline constexpr double kLatestStoredMs = kLatestStoredSecond * 1000 + 999;
inline constexpr double kEarliestStoredMs = -62'135'596'800'000;
// Date ticks (100 ns since 0001-01-01) up to the year 9999.
inline constexpr double kLatestStoredTicks = 3'155'378'975'999'999'999;
// The points, scores and event currency of one run: far more than any run gives, and low enough
// that a run's steps still add up in an int.
inline constexpr double kMaxStoredPoints = 100'000'000;

// The stored numbers of an enumeration from `first` to `last`; any other is no kind of it.
template <class E>
constexpr FieldRange Kinds(E first, E last) {
  return Within(static_cast<double>(static_cast<std::underlying_type_t<E>>(first)),
                static_cast<double>(static_cast<std::underlying_type_t<E>>(last)));
}

// A visitor that knows ranges takes v(name, field, range); every other one sees the plain field.
template <class V, class T>
void RangedField(V& v, const char* name, T& field, FieldRange range) {
  if constexpr (requires { v(name, field, range); })
    v(name, field, range);
  else
    v(name, field);
}

class DataItem {
 public:
  DataItem() = default;
  virtual ~DataItem() = default;
  DataItem(const DataItem&) = delete;
  DataItem& operator=(const DataItem&) = delete;

  std::int32_t Id = 0;
  std::string version;

  // Raised with the record itself by Notify / NotifyAboutUpdating. Not stored.
  Platform::Event<DataItem&> OnUpdated;

  virtual void Notify();
  void NotifyAboutUpdating() { Notify(); }

  // Marks the record changed without announcing it: for a change that is stored with the next save
  // of the record (a leaderboard's board moving between saves). A holder that keeps the record's
  // written text then writes it again.
  void MarkChanged() { ++changeMarks_; }
  // Counts the record's changes, announced or marked: a holder that kept the record's text compares
  // it with the count it saw then.
  std::uint64_t ChangeMarks() const { return changeMarks_; }

  // Holds the record's announcements: while held, Notify only notes the change, and the release of
  // the last hold announces it once. A change made of several steps (a purchase's rewards and the
  // mark that they were granted) is then written as one, so a killed process keeps all or none.
  void HoldNotify() { ++holds_; }
  void ReleaseNotify();
  class NotifyHold {
   public:
    explicit NotifyHold(DataItem& item) : item_(item) { item_.HoldNotify(); }
    ~NotifyHold() { item_.ReleaseNotify(); }
    NotifyHold(const NotifyHold&) = delete;
    NotifyHold& operator=(const NotifyHold&) = delete;

   private:
    DataItem& item_;
  };
  // Defers the record's plain announcements: while deferred, Notify only notes the change, and the
  // release of the last deferral announces it once. For the many small changes of one step of the
  // main thread (a frame of the start), written once at the step's end. A held change still lands
  // when its last hold goes, deferred or not: it is a whole that may already be answered for
  // outside (a purchase told finished once its grant is written).
  void DeferNotify() { ++defers_; }
  void ReleaseDeferred();
  // Drops every handler of OnUpdated at once.
  void Unsubscribe() { OnUpdated.Clear(); }

  // The record's class name as the game's logs and messages use it.
  virtual const char* ClassName() const = 0;

  // Stored form: the object of the record's fields, in declaration order.
  virtual void WriteJson(Json& object) const = 0;
  // The same stored form written straight to text (compact JSON), without building the object.
  virtual void WriteText(std::string& out) const = 0;
  // Fills the record from an object; members it lacks keep their values, unknown ones are ignored.
  virtual void ReadJson(const Json& object, JsonReadReport& report) = 0;
  // The same from the tape of a stored text (platform/codec/JsonReader.h), without building the
  // object first. A record that reads itself otherwise is given the object built from the tape.
  virtual void ReadTape(const Platform::JsonTapeValue& object, JsonReadReport& report);

  template <class V>
  void Fields(V& v) {
    TB_F(Id);
    TB_F(version);
  }

 private:
  void Announce();

  int holds_ = 0;
  bool changedWhileHeld_ = false;
  int defers_ = 0;
  bool changedWhileDeferred_ = false;
  bool writingThrough_ = false;  // a held change lands now, past any deferral
  std::uint64_t changeMarks_ = 0;
};

// A user record linked after every load to a read-only catalog record of the same Id.
template <class TData>
class UserDataItem : public DataItem {
 public:
  using CatalogType = TData;

  // The linked catalog record; never stored.
  std::shared_ptr<TData> Data;

  // Links the catalog record, adapts data of an older catalog edition, then links the children.
  virtual void InjectData(std::shared_ptr<TData> data) {
    Data = std::move(data);
    FitEarlierEdition();
    InjectChildData();
  }
  virtual void FitEarlierEdition() {}
  // Every concrete record type calls its own from its constructor, so a new instance starts from
  // the type's defaults (a C++ base constructor cannot reach the derived override).
  virtual void InitDefaultValuesOnCreate() = 0;
  virtual void InjectChildData() {}
};

}  // namespace Tillbrook::Game

// Declares the virtual members of a concrete record type; TB_DATA_ITEM_JSON defines them in its .cpp.
#define TB_DATA_ITEM(Type)                                                                                  \
 public:                                                                                                    \
  static constexpr const char* kClassName = #Type;                                                          \
  const char* ClassName() const override { return kClassName; }                                             \
  void WriteJson(::Tillbrook::Game::Json& object) const override;                                           \
  void WriteText(std::string& out) const override;                                                          \
  void ReadJson(const ::Tillbrook::Game::Json& object, ::Tillbrook::Game::JsonReadReport& report) override; \
  void ReadTape(const ::Platform::JsonTapeValue& object, ::Tillbrook::Game::JsonReadReport& report) override;

#define TB_DATA_ITEM_JSON(Type)                                                                                              \
  void Type::WriteJson(::Tillbrook::Game::Json& object) const { ::Tillbrook::Game::StoredJson::WriteFields(*this, object); } \
  void Type::WriteText(std::string& out) const { ::Tillbrook::Game::StoredJson::WriteFieldsText(*this, out); }               \
  void Type::ReadJson(const ::Tillbrook::Game::Json& object, ::Tillbrook::Game::JsonReadReport& report) {                    \
    ::Tillbrook::Game::StoredJson::ReadFields(*this, object, report);                                                        \
  }                                                                                                                          \
  void Type::ReadTape(const ::Platform::JsonTapeValue& object, ::Tillbrook::Game::JsonReadReport& report) {                  \
    ::Tillbrook::Game::StoredJson::ReadFields(*this, object, report);                                                        \
  }
