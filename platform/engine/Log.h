#pragma once
// One log for the whole process. Lines carry an area prefix ("ADS::", "OW::", "AN:") chosen by the
// caller, so a log can be filtered by feature. Secrets never reach it: callers pass redacted texts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4, None = 5 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view area, std::string_view message)>;

  static void Debug(std::string_view area, std::string_view message) { Write(LogLevel::Debug, area, message); }
  static void Info(std::string_view area, std::string_view message) { Write(LogLevel::Info, area, message); }
  static void Warning(std::string_view area, std::string_view message) { Write(LogLevel::Warning, area, message); }
  static void Error(std::string_view area, std::string_view message) { Write(LogLevel::Error, area, message); }
  // An exception caught at a module boundary: the message (and what() of the exception) is logged.
  static void Exception(std::string_view area, std::string_view message) { Write(LogLevel::Exception, area, message); }

  static void Write(LogLevel level, std::string_view area, std::string_view message);

  // Lines below the level are dropped. Default: Info (Debug with TILLBROOK_LOG=debug).
  static void SetLevel(LogLevel level);
  static LogLevel Level();

  // Replaces the output (stderr by default); an empty sink restores it. Tests capture lines this way.
  static void SetSink(Sink sink);

  static const char* LevelName(LogLevel level);
};

// Captures every line written while it lives; restores the previous sink after. For tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string area;
    std::string message;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  LogLevel previousLevel_;
};

}  // namespace Platform
