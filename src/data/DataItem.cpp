/*
 * Decides when a record's change reaches its listeners: at once, or when the last hold or deferral
 * goes. Holds outrank deferrals, and a released hold announces straight through them.
 */
#include "data/DataItem.h"

#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"

namespace Tillbrook::Game {

void JsonReadReport::Note(const char* field, const char* reason) {
  ++mismatches;
  if (mismatches > 8) return;  // the first few name the damage well enough
  if (!problems.empty()) problems += "; ";
  problems += field;
  problems += ": ";
  problems += reason;
}

void DataItem::ReadTape(const Platform::JsonTapeValue& object, JsonReadReport& report) { ReadJson(object.ToJson(), report); }

void DataItem::Notify() {
  ++changeMarks_;
  if (holds_ > 0) {
    changedWhileHeld_ = true;
    return;
  }
  if (defers_ > 0 && !writingThrough_) {
    changedWhileDeferred_ = true;
    return;
  }
  Announce();
}

void DataItem::Announce() {
  // Cleared before the handlers run, so a change one of them defers is still announced later.
  changedWhileDeferred_ = false;
  if (!OnUpdated.Empty()) OnUpdated.Invoke(*this);
}

void DataItem::ReleaseNotify() {
  if (holds_ == 0 || --holds_ > 0 || !changedWhileHeld_) return;
  changedWhileHeld_ = false;
  // Puts back the earlier value, not false, so a hold released inside a handler leaves the outer
  // pass intact.
  struct ThroughDeferral {
    bool& flag;
    bool was;
    ~ThroughDeferral() { flag = was; }
  } through{writingThrough_, writingThrough_};
  writingThrough_ = true;
  // Counts again: one held change adds two to changeMarks_.
  Notify();
}

void DataItem::ReleaseDeferred() {
  if (defers_ == 0 || --defers_ > 0 || !changedWhileDeferred_) return;
  // While held, the hold's release announces it.
  if (holds_ > 0) {
    changedWhileDeferred_ = false;
    changedWhileHeld_ = true;
    return;
  }
  Announce();
}

}  // namespace Tillbrook::Game
