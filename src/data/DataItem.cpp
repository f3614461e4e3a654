#include "data/DataItem.h"

namespace Tillbrook::Game {

void JsonReadReport::Note(const char* field, const char* reason) {
  ++mismatches;
  if (mismatches > 8) return;  // the first few name the damage well enough
  if (!problems.empty()) problems += "; ";
  problems += field;
  problems += ": ";
  problems += reason;
}

void DataItem::Notify() {
  ++changeMarks_;
  if (holds_ > 0) {
    changedWhileHeld_ = true;
    return;
  }
  if (!OnUpdated.Empty()) OnUpdated.Invoke(*this);
}

void DataItem::ReleaseNotify() {
  if (holds_ == 0 || --holds_ > 0 || !changedWhileHeld_) return;
  changedWhileHeld_ = false;
  Notify();
}

}  // namespace Tillbrook::Game
