#pragma once
// The word filter of the player's name: a name is refused when it holds a listed word as a whole
// word (between word boundaries: a letter, digit or underscore on one side and anything else or the
// text's end on the other), whatever the name's letter case. The words are matched as written, so
// the list is kept in lower case; the check refuses an empty word, which would match everywhere.
#include <string>
#include <vector>

#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class SwearsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(SwearsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<std::string> CommonLanguageSwears;

  template <class V>
  void Fields(V& v) {
    TB_F(CommonLanguageSwears);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SwearsConfig>& c);

  bool IsValidName(const std::string& name) const;
  // Whether `word` stands in `input` between word boundaries (case-sensitive).
  static bool ContainsStandaloneWord(const std::string& input, const std::string& word);
};

// Lower case of a UTF-8 text for the letters of the game's languages (Latin, Latin-1 and Cyrillic);
// other characters stay as they are.
std::string LowerCaseName(const std::string& text);

}  // namespace Tillbrook::Game
