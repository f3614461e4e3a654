// Action types are written once, as the constants their kinds are declared with: a string literal
// of a known action type anywhere else in the game's sources is a second spelling that a rename
// or a typo would silently split from the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/ActionKind.h"

namespace Tillbrook::Game {
namespace {

// The literal of a constant's own definition.
bool IsDefinition(const std::string& line) { return line.find("constexpr const char*") != std::string::npos; }

std::string WithoutComment(const std::string& line) {
  bool inString = false;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inString = !inString;
    if (!inString && line[i] == '/' && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

TEST(ActionTypeLiteralsTest, NoSourceSpellsAKnownTypeOutsideItsConstant) {
  std::set<std::string> quoted;
  for (const ActionKind* kind : ActionKinds::All()) quoted.insert("\"" + std::string(kind->type) + "\"");
  ASSERT_FALSE(quoted.empty());

  std::vector<std::string> found;
  const std::filesystem::path root = std::filesystem::path(TB_SOURCE_DIR) / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    std::string line;
    bool definitionGoesOn = false;  // a definition too long for one line holds its literal on the next
    for (int number = 1; std::getline(in, line); ++number) {
      const bool definition = IsDefinition(line) || definitionGoesOn;
      definitionGoesOn = IsDefinition(line) && line.find(';') == std::string::npos;
      if (definition) continue;
      const std::string code = WithoutComment(line);
      for (const auto& literal : quoted)
        if (code.find(literal) != std::string::npos)
          found.push_back(std::filesystem::relative(entry.path(), root).string() + ":" + std::to_string(number) + " " + literal);
    }
  }
  EXPECT_TRUE(found.empty()) << "action types spelled as literals (use their constants):\n" << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace Tillbrook::Game
