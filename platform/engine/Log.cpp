#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Platform {
namespace {

struct LogState {
  std::mutex mutex;
  Log::Sink sink;
  LogLevel level = LogLevel::Info;
  LogState() {
    if (const char* env = std::getenv("TILLBROOK_LOG")) {
      if (std::strcmp(env, "debug") == 0)
        level = LogLevel::Debug;
      else if (std::strcmp(env, "warning") == 0)
        level = LogLevel::Warning;
      else if (std::strcmp(env, "error") == 0)
        level = LogLevel::Error;
      else if (std::strcmp(env, "none") == 0)
        level = LogLevel::None;
    }
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    case LogLevel::None: return "none";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view area, std::string_view message) {
  auto& s = State();
  // Worker tasks may log too; the lock keeps lines whole.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (level < s.level) return;
  if (s.sink) {
    s.sink(level, area, message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s%s%.*s\n", LevelName(level), static_cast<int>(area.size()), area.data(), area.empty() ? "" : " ",
               static_cast<int>(message.size()), message.data());
}

void Log::SetLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().level = level;
}

LogLevel Log::Level() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().level;
}

void Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().sink = std::move(sink);
}

LogCapture::LogCapture() : previousLevel_(Log::Level()) {
  Log::SetLevel(LogLevel::Debug);
  Log::SetSink([this](LogLevel level, std::string_view area, std::string_view message) {
    lines_.push_back(Line{level, std::string(area), std::string(message)});
  });
}

LogCapture::~LogCapture() {
  Log::SetSink({});
  Log::SetLevel(previousLevel_);
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& line : lines_) {
    if (line.message.find(text) != std::string::npos || line.area.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const auto& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace Platform
