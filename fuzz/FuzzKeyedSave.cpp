// The player's records as the preferences keep them, one text per key: the input is the stored
// text of "UserProfile1" and, after a NUL byte, of "UserProfile2". The load reads what it can,
// keeps damaged texts aside and goes on, whatever the texts hold.
#include <memory>

#include "FuzzSupport.h"
#include "data/PreferencesDataProxy.h"
#include "data/UserProfileData.h"
#include "platform/storage/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tillbrook::Game;
  TillbrookFuzz::QuietLog();
  const std::string_view input = TillbrookFuzz::AsText(data, size);
  const size_t cut = input.find('\0');
  std::shared_ptr<Platform::Prefs> prefs = Platform::Prefs::OpenInMemory();
  if (!prefs) return 0;
  (void)prefs->SetString("UserProfile1", std::string(input.substr(0, cut)));
  if (cut != std::string_view::npos) (void)prefs->SetString("UserProfile2", std::string(input.substr(cut + 1)));
  PreferencesDataProxy proxy(prefs, false);
  size_t loaded = 0;
  proxy.Load<UserProfileData>(
      "UserProfile", [&](ItemMap<UserProfileData> items) { loaded = items.size(); }, false);
  (void)loaded;
  return 0;
}
