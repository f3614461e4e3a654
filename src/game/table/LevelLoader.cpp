/*
 * Turns level texts into validated LevelModel objects and keeps the store of texts that levels are
 * loaded from by name. A load by name goes from the store through LevelReader to LevelValidator,
 * and its result carries either a level or errors, not both. The store keeps an entry for each
 * name in texts_ and the names in the order they were first added in order_, both changed under
 * readMutex_. An entry holds its text from the start or a source that yields it on the first
 * request. Folder reading stands apart: it returns names and texts without parsing them.
 */
#include "game/table/LevelLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "game/table/LevelJson.h"
#include "game/table/LevelValidator.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

std::string LevelLoadResult::ErrorText() const {
  std::string text;
  for (const auto& e : errors) {
    if (!text.empty()) text += '\n';
    text += e;
  }
  return text;
}

LevelLoadResult LevelLoader::Load(std::string_view text, std::string_view levelName) {
  LevelLoadResult result;
  auto read = LevelReader::Read(text, levelName);
  if (!read.ok()) {
    result.errors.push_back(std::move(read.error));
    return result;
  }
  auto faults = LevelValidator::Validate(*read.level);
  if (!faults.empty()) {
    // The validator's faults do not name the level, so the name is put in front here; the reader's
    // error already carries it.
    const std::string prefix = "level '" + std::string(levelName) + "': ";
    for (auto& f : faults) result.errors.push_back(prefix + f);
    return result;
  }
  result.level = std::move(read.level);
  return result;
}

LevelTexts LevelLoader::ReadFolder(const std::filesystem::path& folder) {
  LevelTexts out;
  std::error_code ec;
  // With an error_code the constructor reports a missing or unreadable folder here instead of
  // throwing.
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    out.errors.push_back("cannot read the level folder " + folder.string() + ": " + ec.message());
    return out;
  }
  for (const auto& entry : it) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // The file stream's state decides, not the length of the text: a file that did not open has
    // its fail bit set, while an empty file leaves the stream good and is added with an empty
    // text.
    if (!file.good() && !file.eof()) {
      out.errors.push_back("cannot read the level file " + entry.path().string());
      continue;
    }
    out.levels.emplace_back(entry.path().stem().string(), text.str());
  }
  // Directory order is unspecified, so sorting gives the same list on every platform.
  std::sort(out.levels.begin(), out.levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// ---- LevelsFactory ------------------------------------------------------------------------------

void LevelsFactory::AddAsset(const std::string& key, std::string text) {
  std::lock_guard lock(readMutex_);
  const auto [it, added] = texts_.insert_or_assign(key, Entry{std::move(text), nullptr});
  // A name added again gets the new text but keeps its first place in order_.
  if (added) order_.push_back(key);
}

void LevelsFactory::AddAssetSource(const std::string& key, TextSource source) {
  if (!source) return;
  std::lock_guard lock(readMutex_);
  const auto [it, added] = texts_.insert_or_assign(key, Entry{std::nullopt, std::move(source)});
  if (added) order_.push_back(key);
}

void LevelsFactory::AddLevels(const std::map<std::string, std::string>& levels) {
  for (const auto& [name, text] : levels) AddAsset(name, text);
}

void LevelsFactory::AddLevels(const std::vector<std::pair<std::string, std::string>>& levels) {
  for (const auto& [name, text] : levels) AddAsset(name, text);
}

// Looks only at the names and runs no source, so true does not promise that the text can be read.
bool LevelsFactory::HasLevel(std::string_view name) const {
  if (name.empty()) return false;
  std::lock_guard lock(readMutex_);
  return texts_.find(std::string(name)) != texts_.end();
}

// The returned pointer refers to the string inside the entry, so it holds only until that name is
// added again or Clear runs.
const std::string* LevelsFactory::GetLevel(std::string_view name) const {
  if (name.empty()) return nullptr;
  std::lock_guard lock(readMutex_);
  const auto it = texts_.find(std::string(name));
  if (it == texts_.end()) return nullptr;
  Entry& entry = it->second;
  if (!entry.text && entry.source) {
    entry.text = entry.source();
    // The source is dropped whether or not it gave a text: it runs once, and after a failure later
    // calls return null without logging again.
    entry.source = nullptr;
    if (!entry.text) Platform::Log::Error("LevelsFactory", "the text of level '" + std::string(name) + "' cannot be read");
  }
  return entry.text ? &*entry.text : nullptr;
}

LevelLoadResult LevelsFactory::LoadLevel(std::string_view name) const {
  const std::string* text = GetLevel(name);
  // An unknown name and a text that could not be read both end here with the same error.
  if (!text) {
    LevelLoadResult result;
    result.errors.push_back("level '" + std::string(name) + "' not found");
    return result;
  }
  return LevelLoader::Load(*text, name);
}

void LevelsFactory::Clear() {
  std::lock_guard lock(readMutex_);
  texts_.clear();
  order_.clear();
}

}  // namespace Tillbrook::Game
