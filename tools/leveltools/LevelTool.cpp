// tillbrook_leveltool: the level designer's checks and layout tools over level files, and the
// comparison of two test runs. Run with --help for the commands.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelChecks.h"
#include "RunnerCsv.h"
#include "game/table/LevelLoader.h"

namespace {

using namespace Tillbrook::Game;
namespace fs = std::filesystem;

// Shared by the help command, on stdout with exit code 0, and by a call without arguments, on
// stderr with exit code 2.
constexpr const char* kHelp =
    "usage: tillbrook_leveltool COMMAND ...\n"
    "\n"
    "  lint PATH...        checks level files (a folder: its *.json files): the game's own level\n"
    "                      checks (ids, covering lists that mirror, cycles, prices, mechanics), then\n"
    "                      covering that the card boxes do not give, overlapping cards of one layer\n"
    "                      and free price steps; one line per finding\n"
    "  cover FILE...       works out every card's covering from the card boxes and writes the file back\n"
    "  depths FILE         prints the field cards by covering depth (0: nothing covers them)\n"
    "  diff OLD.csv NEW.csv\n"
    "                      compares two tillbrook_leveltest runs: lists each level whose new win rate\n"
    "                      left the old run's 95% interval, or the old rate the new interval\n"
    "\n"
    "Exit codes: 0 nothing found, 1 findings (lint, diff) or a file that could not be read, written\n"
    "or worked out, 2 wrong arguments.\n";

// Reads the bytes unchanged, which matters to Cover as it writes the file back. When the file
// cannot be opened, `text` is left as it was. An empty file counts as read: copying nothing marks
// the string stream as failed, not `in`, whose state is what is returned.
bool ReadText(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return static_cast<bool>(in) || in.eof();
}

// First gathers the files, then checks them in that order. A folder gives only the .json files
// directly inside it, while a path named outright is taken whatever its extension.
int Lint(const std::vector<std::string>& paths) {
  std::vector<fs::path> files;
  for (const std::string& p : paths) {
    // With an error code, is_directory returns false for a missing path instead of throwing. The
    // path then joins the files and is reported as unreadable in the second loop.
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> inFolder;
      for (const auto& entry : fs::directory_iterator(p, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") inFolder.push_back(entry.path());
      // A directory is listed in no particular order; sorting makes the output repeatable. Only
      // the files of one folder are sorted, so the order of the arguments stands.
      std::sort(inFolder.begin(), inFolder.end());
      files.insert(files.end(), inFolder.begin(), inFolder.end());
    } else {
      files.emplace_back(p);
    }
  }
  size_t count = 0;
  for (const fs::path& file : files) {
    std::string text;
    if (!ReadText(file, text)) {
      std::printf("%s: the file could not be read\n", file.string().c_str());
      // An unreadable file counts as a finding, so the exit code is 1 even if all other files are
      // sound.
      ++count;
      continue;
    }
    for (const std::string& f : LintLevel(file.string(), text)) {
      std::printf("%s\n", f.c_str());
      ++count;
    }
  }
  // The summary goes to stderr, which leaves stdout with one finding a line for other tools to
  // read.
  std::fprintf(stderr, "%zu files, %zu findings\n", files.size(), count);
  return count ? 1 : 0;
}

// Each file is handled by itself: a failure sets the status to 1 and moves on to the next, and no
// later success resets it. A file is opened for writing only after its new text has loaded, so
// every earlier failure leaves it untouched.
int Cover(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    std::string text;
    if (!ReadText(path, text)) {
      std::fprintf(stderr, "%s: the file could not be read\n", path.c_str());
      status = 1;
      continue;
    }
    const std::string name = fs::path(path).stem().string();
    const LevelLoadResult loaded = LevelLoader::Load(text, name);
    if (!loaded.ok()) {
      std::fprintf(stderr, "%s", loaded.ErrorText().c_str());
      status = 1;
      continue;
    }
    std::vector<std::string> sameLayer;
    ComputeCovering(*loaded.level, &sameLayer);
    // Overlaps within one layer are only reported here: they enter no covering list and do not
    // change the status.
    for (const std::string& s : sameLayer) std::fprintf(stderr, "%s: %s\n", path.c_str(), s.c_str());
    // Only the two covering lists of each card change; every other member stays as written.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    // The parse gives a discarded value instead of throwing, so that is tested first. JSON cards
    // and model cards are then paired by position, which needs equal counts: a mismatch would read
    // past the end of one or leave cards of the other out.
    if (doc.is_discarded() || !doc.contains("cards") || !doc["cards"].is_array() ||
        doc["cards"].size() != loaded.level->cards.size()) {
      std::fprintf(stderr, "%s: the file's cards could not be matched\n", path.c_str());
      status = 1;
      continue;
    }
    for (size_t i = 0; i < doc["cards"].size(); ++i) {
      auto& card = doc["cards"][i];
      const CardModel& model = *loaded.level->cards[i];
      // Pairs each member name with its list, so both get the same treatment.
      for (const auto& [key, list] : {std::pair<const char*, const std::vector<int32_t>*>{"lockedBy", &model.lockedBy},
                                      std::pair<const char*, const std::vector<int32_t>*>{"locks", &model.locks}}) {
        // An empty list removes the member instead of writing []: a card that had "lockedBy": [3]
        // and is now uncovered loses the member. Otherwise a member already there keeps its place
        // in the card, and a new one goes to the end.
        if (list->empty())
          card.erase(key);
        else
          card[key] = *list;
      }
    }
    // The new covering must still make a level the game plays.
    const std::string written = LayoutLevelText(doc);
    // Loads the exact text about to be written, so the check covers the layout step as well as the
    // new lists.
    const LevelLoadResult check = LevelLoader::Load(written, name);
    if (!check.ok()) {
      std::fprintf(stderr, "%s: with the covering of its boxes the level would not load:\n%s", path.c_str(),
                   check.ErrorText().c_str());
      status = 1;
      continue;
    }
    // Opening with trunc empties the file at once, so nothing that can still reject the level may
    // come after this line.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << written;
    if (!out.flush()) {
      std::fprintf(stderr, "%s: the file could not be written\n", path.c_str());
      status = 1;
    }
  }
  return status;
}

// Prints the depths from the covering lists in the file; the boxes are not consulted, so after
// moving cards the file needs `cover` first.
int Depths(const std::string& path) {
  std::string text;
  if (!ReadText(path, text)) {
    std::fprintf(stderr, "%s: the file could not be read\n", path.c_str());
    return 1;
  }
  // Read without the game's checks, so that a level with a covering cycle is told where it is.
  const LevelLoadResult loaded = LevelLoader::Load(text, fs::path(path).stem().string());
  if (!loaded.ok()) {
    std::fprintf(stderr, "%s", loaded.ErrorText().c_str());
    return 1;
  }
  const DepthGroups groups = GetCardsByLayers(*loaded.level);
  // On a cycle the depth map is empty, so this test has to come before printing, or the command
  // would show nothing and return 0.
  if (!groups.cycle.empty()) {
    std::string ids;
    for (int32_t id : groups.cycle) ids += " " + std::to_string(id);
    std::fprintf(stderr, "%s: the covering has a cycle through cards%s\n", path.c_str(), ids.c_str());
    return 1;
  }
  // The map is ordered by depth, so depth 0 comes first, and each line keeps field order, as in
  // "depth 0: 4 7".
  for (const auto& [depth, ids] : groups.byDepth) {
    std::printf("depth %d:", depth);
    for (int32_t id : ids) std::printf(" %d", id);
    std::printf("\n");
  }
  return 0;
}

// Reads both runs into maps by row key, walks the old rows against the new, then looks for rows
// only the new run has. A row missing on either side counts as moved. Either file failing to read
// or parse ends the command with 1 before anything is compared.
int Diff(const std::string& before, const std::string& after) {
  std::map<std::string, CsvRow> a, b;
  for (const auto& [path, rows] : {std::pair<const std::string*, std::map<std::string, CsvRow>*>{&before, &a},
                                   std::pair<const std::string*, std::map<std::string, CsvRow>*>{&after, &b}}) {
    std::string text, error;
    if (!ReadText(*path, text)) {
      std::fprintf(stderr, "%s: the file could not be read\n", path->c_str());
      return 1;
    }
    if (!ReadRunnerCsv(text, *rows, error)) {
      std::fprintf(stderr, "%s: %s\n", path->c_str(), error.c_str());
      return 1;
    }
  }
  size_t moved = 0;
  for (const auto& [key, old] : a) {
    const auto it = b.find(key);
    if (it == b.end()) {
      std::printf("%s (%s): only in %s\n", old.level.c_str(), old.deal.c_str(), before.c_str());
      ++moved;
      continue;
    }
    const CsvRow& now = it->second;
    // Tested both ways, as the intervals may differ in width. With old 50% [40%, 60%] and new 58%
    // [55%, 61%], the new rate lies within the old interval, but 50% is below 55%, so the row has
    // moved. A rate exactly on a bound has not.
    if (now.winRate < old.low || now.winRate > old.high || old.winRate < now.low || old.winRate > now.high) {
      std::printf("%s (%s): win rate %.1f%% [%.1f%%, %.1f%%] -> %.1f%% [%.1f%%, %.1f%%]\n", old.level.c_str(), old.deal.c_str(),
                  100 * old.winRate, 100 * old.low, 100 * old.high, 100 * now.winRate, 100 * now.low, 100 * now.high);
      ++moved;
    }
  }
  // The first loop follows the old rows, so rows found only in the new run need this second pass.
  for (const auto& [key, now] : b)
    if (!a.count(key)) {
      std::printf("%s (%s): only in %s\n", now.level.c_str(), now.deal.c_str(), after.c_str());
      ++moved;
    }
  // The first number is the rows of the old run, while the second also counts rows only the new
  // run has. Three unchanged rows and two new ones print "3 rows compared, 2 moved".
  std::fprintf(stderr, "%zu rows compared, %zu moved\n", a.size(), moved);
  return moved ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kHelp, stderr);
    return 2;
  }
  const std::string command = args.front();
  // Drops the command so that `args` holds only its operands, which the counts below rely on.
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // A known command with the wrong number of operands matches none of these lines and ends in the
  // shared message with exit code 2.
  if (command == "lint" && !args.empty()) return Lint(args);
  if (command == "cover" && !args.empty()) return Cover(args);
  if (command == "depths" && args.size() == 1) return Depths(args[0]);
  if (command == "diff" && args.size() == 2) return Diff(args[0], args[1]);
  std::fprintf(stderr, "unknown command or wrong arguments: %s (see --help)\n", command.c_str());
  return 2;
}
