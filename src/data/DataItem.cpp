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
  if (!OnUpdated.Empty()) OnUpdated.Invoke(*this);
}

}  // namespace Tillbrook::Game
