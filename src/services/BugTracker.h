#pragma once
// Error reports for the server's system log: every error or exception the game logs on the main
// thread becomes a record with its stack and the last lines logged before it; other subsystems
// report notable failures and messages with LogCustomMessage.
//
// The records leave the device: tokens, ids, addresses with their queries and mail addresses in
// the texts are replaced by "<redacted>" before a record is made.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "services/BaseLogHandler.h"

namespace Corvanta::Core::Logs {

class BugTracker : public BaseLogHandler {
 public:
  static constexpr const char* ERROR = "error";
  static constexpr const char* MESSAGE = "message";
  static constexpr const char* EXCEPTION = "exception";

  size_t logsLimit = 10;

  std::string cacheFile() const override { return "errors"; }
  Tillbrook::Game::RequestType eventName() const override { return Tillbrook::Game::RequestType::error; }
  std::string ClassName() const override { return "BugTracker"; }

  void Prepare() override;
  void LogCustomMessage(const std::string& level, const std::string& message, const std::string& stackTrace);
  // A line of the log: errors and exceptions are reported; the rest joins the recent lines.
  void OnLogMessage(Platform::LogLevel level, std::string_view area, std::string_view message);

  const std::deque<std::string>& logs() const { return logs_; }
  // The text as a record may carry it.
  static std::string Redact(std::string_view text);

 protected:
  void OnDestroy() override;

 private:
  void Report(const std::string& message, const std::string& stackTrace, const std::string& level);

  std::deque<std::string> logs_;
  uint64_t listener_ = 0;
};

}  // namespace Corvanta::Core::Logs
