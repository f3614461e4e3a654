/*
 * Turns the argument list into a CommandLine in two stages. A single loop first reads flags and
 * their values in any order, checking each value by itself; the checks after it then compare flags
 * with one another, which is possible only once all are known. The first problem found ends the
 * parse with a message in error and no result. The developer flags and their help text are
 * compiled in under the same macro, so the usage lists them only where the parser accepts them.
 */
#include "CommandLine.h"

#include <charconv>

namespace Tillbrook {
namespace {

// Accepts the text only if the number uses all of it: "12x" stops before the end and is refused,
// as are an empty text and a value too large for T. The callers pass unsigned types, for which
// from_chars takes no minus sign, so "-1" fails too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// One string literal joined from adjacent pieces; the semicolon stands alone after the #endif so
// that the statement ends properly with or without the developer lines.
const char* CommandLine::Usage() {
  return "usage: tillbrook [--headless] [--frames N] [--data-dir DIR] [--assets DIR] [--seed S] [--screenshot FILE] [--server "
         "URL]\n"
         "  --headless         run without a window (the default when there is no display)\n"
         "  --frames N         stop after N frames\n"
         "  --data-dir DIR     where the player's data is kept (default $XDG_DATA_HOME/tillbrook)\n"
         "  --assets DIR       the packaged data folder (default: 'assets' beside the executable)\n"
         "  --seed S           seed of the game's random numbers, for a replayable session\n"
         "  --screenshot FILE  write a PNG of what the first screen shows, then exit\n"
         "  --server URL       the game server's main address (the deployment's otherwise; none: offline)\n"
         "  --consent ANSWER   answer the consent prompt without a tap: agree, policy (the policy page once,\n"
         "                     then agree) or hold (never: the start-up waits); asked in the window otherwise\n"
         "exit status 3: the server holds the start on the loading screen (headless; a window stays on it)\n"
#ifdef TILLBROOK_DEV_TOOLS
         "developer tools:\n"
         "  --play-level FILE  play a level file headless, printing the table after each tap\n"
         "  --taps LIST        the taps, comma-separated: a card id, 'deck', or 'greedy' to play on\n"
         "  --autoplay N       play N rounds by taps (in the window where there is a display), one line per round\n"
         "  --save-backup      start headless, write the backup files of the player's data, then exit\n"
         "  --table-log        print each press and lift and each change of the round's table, with where\n"
         "                     its playable cards, deck, Undo and End round are on the window\n"
         "  --list-notifications  list what the device holds scheduled for the data folder, then exit\n"
         "  --battle-pass      into the battle pass: its developer run, and the golden ticket bought\n"
         "  --clock-shift H    move the game's clock by H whole hours (negative: back), to reach any run of the\n"
         "                     event calendar; kept as the developer panel's shift until changed there\n"
#endif
      ;
}

// A flag given twice keeps its last value, except --taps, whose entries add up. error is written
// only on failure, so the caller should go by the empty result.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Hands out the argument after the flag and moves i past it, so the loop does not read it as a
    // flag. It is taken as it stands, even with a leading dash, which lets "--clock-shift -5"
    // work. At the end of the list it sets error and returns null, and the caller only has to
    // stop.
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(flag) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      uint64_t n = 0;
      if (!v) return std::nullopt;
      // Zero is refused; running without a limit is expressed by leaving the flag out, which keeps
      // frames empty.
      if (!ParseNumber(*v, n) || n == 0) {
        error = "--frames takes a whole number above 0, not '" + *v + "'";
        return std::nullopt;
      }
      cl.frames = n;
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      uint32_t s = 0;
      if (!v) return std::nullopt;
      // The upper limit comes from uint32_t itself: 4294967296 overflows and is refused.
      if (!ParseNumber(*v, s)) {
        error = "--seed takes a whole number from 0 to 4294967295, not '" + *v + "'";
        return std::nullopt;
      }
      cl.seed = s;
#ifdef TILLBROOK_DEV_TOOLS
    } else if (a == "--list-notifications") {
      cl.listNotifications = true;
    } else if (a == "--play-level") {
      const std::string* v = value("--play-level");
      if (!v) return std::nullopt;
      cl.playLevel = *v;
    } else if (a == "--autoplay") {
      const std::string* v = value("--autoplay");
      uint32_t n = 0;
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, n) || n == 0) {
        error = "--autoplay takes a whole number of rounds above 0, not '" + *v + "'";
        return std::nullopt;
      }
      cl.autoplay = n;
    } else if (a == "--table-log") {
      cl.tableLog = true;
    } else if (a == "--save-backup") {
      cl.saveBackup = true;
    } else if (a == "--battle-pass") {
      cl.battlePass = true;
    } else if (a == "--clock-shift") {
      const std::string* v = value("--clock-shift");
      if (!v) return std::nullopt;
      // The sign is taken off first because the hours are parsed as unsigned. "-5" gives the
      // digits "5"; "-" leaves nothing and "--5" leaves "-5", and both are refused.
      const std::string digits = !v->empty() && (*v)[0] == '-' ? v->substr(1) : *v;
      uint32_t hours = 0;
      if (!ParseNumber(digits, hours) || hours > kMaxClockShiftHours) {
        error = "--clock-shift takes whole hours from -" + std::to_string(kMaxClockShiftHours) + " to " +
                std::to_string(kMaxClockShiftHours) + ", not '" + *v + "'";
        return std::nullopt;
      }
      // An empty value has already failed the parse above, so there is a first character to look
      // at. The limit of 175680 hours fits an int32_t, so neither the cast nor the negation can
      // overflow.
      cl.clockShiftHours = (*v)[0] == '-' ? -static_cast<int32_t>(hours) : static_cast<int32_t>(hours);
    } else if (a == "--taps") {
      const std::string* v = value("--taps");
      if (!v) return std::nullopt;
      size_t start = 0;
      // The bound includes size() so that a trailing comma is noticed: in "3,deck," the last start
      // is 7, the text's length, and the empty entry found there is refused. A wholly empty list
      // fails the same way.
      while (start <= v->size()) {
        const size_t comma = v->find(',', start);
        std::string tap = v->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (tap.empty()) {
          error = "--taps has an empty entry in '" + *v + "'";
          return std::nullopt;
        }
        cl.taps.push_back(std::move(tap));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
#endif
    } else if (a == "--server") {
      const std::string* v = value("--server");
      if (!v) return std::nullopt;
      // The empty test must come first, as back() needs at least one character.
      if (v->empty() || v->back() != '/') {
        error = "--server takes the main address ending in '/', not '" + *v + "'";
        return std::nullopt;
      }
      cl.serverUrl = *v;
    } else if (a == "--consent") {
      const std::string* v = value("--consent");
      if (!v) return std::nullopt;
      if (*v != "agree" && *v != "policy" && *v != "hold") {
        error = "--consent takes agree, policy or hold, not '" + *v + "'";
        return std::nullopt;
      }
      cl.consent = *v;
    } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      // In these fields an empty string means the flag was not given, so an empty path is refused
      // rather than mistaken for the default.
      if (v->empty()) {
        error = a + " takes a non-empty path";
        return std::nullopt;
      }
      (a == "--data-dir" ? cl.dataDir : a == "--assets" ? cl.assetsDir : cl.screenshot) = *v;
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  // Checked after the loop, so --taps may come before --play-level.
  if (!cl.taps.empty() && cl.playLevel.empty()) {
    error = "--taps needs --play-level";
    return std::nullopt;
  }
  // A flag that a mode ignores is refused, so nobody believes it took effect. --headless is
  // accepted: a scripted round is headless anyway, and ./run adds the flag where there is no display.
  std::string idle;
  // Collects the names of given flags that the mode would ignore, so one message can list them
  // together, as in "--frames, --screenshot".
  auto note = [&idle](bool given, const char* flag) {
    if (given) idle += (idle.empty() ? "" : ", ") + std::string(flag);
  };
  // Without the developer tools these mode fields keep their defaults, and the checks from here on
  // let everything through.
  if (!cl.playLevel.empty()) {
    note(!cl.dataDir.empty(), "--data-dir");
    note(!cl.assetsDir.empty(), "--assets");
    note(cl.frames.has_value(), "--frames");
    note(!cl.screenshot.empty(), "--screenshot");
    note(cl.autoplay.has_value(), "--autoplay");
    note(cl.saveBackup, "--save-backup");
    note(cl.battlePass, "--battle-pass");
    note(cl.clockShiftHours.has_value(), "--clock-shift");
    note(cl.tableLog, "--table-log");
    if (!idle.empty()) {
      error = "--play-level plays the level file alone, without the player's data or the packaged data; " + idle +
              " would do nothing";
      return std::nullopt;
    }
  } else if (cl.autoplay) {
    // The rounds end the run: no frame count and no first screen to take a picture of.
    note(cl.frames.has_value(), "--frames");
    // --play-level together with --autoplay was refused in the branch above, so here only the
    // autoplay run is in question.
    note(!cl.screenshot.empty(), "--screenshot");
    if (!idle.empty()) {
      error = "--autoplay plays its rounds to the end; " + idle + " would do nothing";
      return std::nullopt;
    }
  }
  // A separate test, not another else, because --autoplay can be given along with --save-backup
  // and must be refused. idle is still empty here: a mode that had put a name in it has already
  // returned. With --autoplay, --save-backup and --frames together, the autoplay message is
  // therefore the one reported.
  if (cl.saveBackup) {
    // The backup is written once the start-up is complete, and the run ends with it.
    note(cl.frames.has_value(), "--frames");
    note(!cl.screenshot.empty(), "--screenshot");
    note(cl.autoplay.has_value(), "--autoplay");
    note(cl.tableLog, "--table-log");
    if (!idle.empty()) {
      error = "--save-backup ends the run once the backup is written; " + idle + " would do nothing";
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace Tillbrook
