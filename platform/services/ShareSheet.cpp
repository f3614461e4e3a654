#include "platform/services/ShareSheet.h"

namespace Platform::Share {

const char* ResultName(ShareResult result) {
  switch (result) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    case ShareResult::Unknown: break;
  }
  return "Unknown";
}

void ShareSheetStandIn::Share(const std::string& text, std::function<void(ShareResult, const std::string&)> done) {
  Record("Share");
  shared_.push_back(text);
  // The copy fixes the outcome now: SetScript called before the answer arrives affects later
  // shares only.
  const Script script = script_;
  Later(script.delayMs, [done = std::move(done), script] {
    if (done) done(script.result, script.result == ShareResult::Shared ? script.app : std::string());
  });
}

}  // namespace Platform::Share
