#pragma once
// The executable's flags. Parsing is strict: an unknown flag or a bad value is an error with a
// message, never silently ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tillbrook {

struct CommandLine {
  bool headless = false;
  std::optional<uint64_t> frames;  // stop after this many frames
  std::string dataDir;             // empty: the default data folder
  std::string assetsDir;           // empty: beside the executable
  std::optional<uint32_t> seed;    // seeds the global random generator
  std::string screenshot;          // write what the first screen shows, then exit
  std::string serverUrl;           // the game server's main address; empty: the deployment's
  std::string consent;             // how the consent prompt is answered without a tap; empty: asked
  // Developer tools only: play a level file by a list of taps, printing the table after each.
  std::string playLevel;
  std::vector<std::string> taps;
  // Developer tools only: play this many rounds of the assembled game by taps.
  std::optional<uint32_t> autoplay;
  // Developer tools only: once the start-up is complete, write the backup files of the player's
  // data (the developer panel's backup button), then exit.
  bool saveBackup = false;
  // Developer tools only: list the local notifications the device holds for the data folder.
  bool listNotifications = false;
  // Developer tools only: the way into the battle pass: its developer run when none is on, and the
  // golden ticket bought through the market, so that the premium track and its buff can be seen.
  bool battlePass = false;
  // Developer tools only: the game's clock moved by these whole hours (the developer panel's shift).
  std::optional<int32_t> clockShiftHours;
  // Developer tools only: each press, lift and change of the round's table on standard output, with
  // where the playable cards, the deck, Undo and "End round" are on the window.
  bool tableLog = false;
  static constexpr uint32_t kMaxClockShiftHours = 20 * 366 * 24;
  bool help = false;

  static const char* Usage();
  // Parses argv; on failure returns nothing and sets error.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace Tillbrook
