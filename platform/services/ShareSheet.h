#pragma once
// The phone's share sheet as the game uses it: a text handed to the sheet, and its report of what
// the player did (the result and the app picked, as the sheet names it). Our stand-in keeps every
// text it was given and answers as told (shared through an app, not shared, or unknown), on the
// main thread as the real sheet does.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/StandIn.h"

namespace Platform::Share {

enum class ShareResult { Unknown, Shared, NotShared };
const char* ResultName(ShareResult result);

class IShareSheet {
 public:
  virtual ~IShareSheet() = default;
  virtual void Share(const std::string& text, std::function<void(ShareResult, const std::string& app)> done) = 0;
};

class ShareSheetStandIn final : public IShareSheet, public Services::StandInService {
 public:
  struct Script {
    ShareResult result = ShareResult::Shared;
    std::string app = "messages";
    int delayMs = 0;
  };
  ShareSheetStandIn() = default;
  explicit ShareSheetStandIn(Script script) : script_(std::move(script)) {}
  void SetScript(Script script) { script_ = std::move(script); }
  void Share(const std::string& text, std::function<void(ShareResult, const std::string& app)> done) override;
  // Every text handed to the sheet, in order.
  const std::vector<std::string>& shared() const { return shared_; }

 private:
  Script script_;
  std::vector<std::string> shared_;
};

}  // namespace Platform::Share
