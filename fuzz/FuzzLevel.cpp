// The level reader and validator over any text: whatever a level file holds, reading it and checking
// it never crash, never read out of bounds and never overflow, and a level that passes is written
// back and read again.
#include "FuzzSupport.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tillbrook::Game;
  TillbrookFuzz::QuietLog();
  const auto read = LevelReader::Read(TillbrookFuzz::AsText(data, size), "fuzz");
  if (!read.ok()) return 0;
  const auto faults = LevelValidator::Validate(*read.level);
  if (faults.empty()) {
    const std::string text = LevelWriter::ToText(*read.level);
    const auto again = LevelReader::Read(text, "fuzz again");
    if (again.ok()) (void)LevelValidator::Validate(*again.level);
  }
  return 0;
}
