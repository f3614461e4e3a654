// A stored record's text read into each kind of record the player's data keeps (the first byte
// picks the kind): any text reads as clean, partial or invalid without a fault, and what was read
// is written and read again.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "data/EventRecords.h"
#include "data/MapRecords.h"
#include "data/ProfileRecords.h"
#include "data/RecordText.h"
#include "data/UserProfileData.h"

namespace {

using namespace Tillbrook::Game;

template <class Record>
void ReadAs(std::string_view text) {
  Record record;
  if (!ReadRecordText(text, record).Usable()) return;
  const std::string written = ToRecordText(record);
  Record again;
  (void)ReadRecordText(written, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TillbrookFuzz::QuietLog();
  if (size == 0) return 0;
  const std::string_view text = TillbrookFuzz::AsText(data + 1, size - 1);
  switch (data[0] % 8) {
    case 0: ReadAs<UserProfileData>(text); break;
    case 1: ReadAs<UserGladeData>(text); break;
    case 2: ReadAs<UserLevelMapData>(text); break;
    case 3: ReadAs<UserLevelStepData>(text); break;
    case 4: ReadAs<UserRouletteData>(text); break;
    case 5: ReadAs<UserTournamentData>(text); break;
    case 6: ReadAs<PaymentHistoryData>(text); break;
    default: ReadAs<GameBoostersData>(text); break;
  }
  return 0;
}
