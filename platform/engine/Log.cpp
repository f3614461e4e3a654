/*
 * Filters log lines by level and hands each one that passes to a single output, the sink if one is
 * set and stderr otherwise, then to the listeners added on the writing thread. The level, sink and
 * listener list share one state behind one mutex; the output runs under that lock, the listeners
 * after its release. A capture uses the same public calls: it lowers the level, installs a
 * collecting sink, and on destruction clears the sink and puts the old level back.
 */
#include "platform/engine/Log.h"

#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/LogListeners.h"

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
  struct Listener {
    uint64_t id;
    std::thread::id thread;
    LogListener listener;
  };
  std::vector<Listener> listeners;
  uint64_t nextListener = 1;
  // The variable is read once, on the first use of the log. Matching is exact, so "DEBUG" or an
  // unknown word leaves Info.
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

// Built on first use, so code that runs during static initialisation can log too.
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
  std::vector<LogListener> listeners;
  {
    // Worker tasks may log too; the lock keeps lines whole.
    std::lock_guard<std::mutex> lock(s.mutex);
    // The threshold itself passes: at Warning (2), Info (1) is dropped and Warning and Error (3)
    // go on.
    if (level < s.level) return;
    // The sink runs with the lock held and the mutex is not recursive, so a sink must not log or
    // change the level.
    if (s.sink) {
      s.sink(level, area, message);
    } else {
      std::fprintf(stderr, "[%s] %.*s%s%.*s\n", LevelName(level), static_cast<int>(area.size()), area.data(),
                   area.empty() ? "" : " ", static_cast<int>(message.size()), message.data());
    }
    const auto self = std::this_thread::get_id();
    // Copied, so a listener can add or remove listeners without a deadlock or a changing list
    // under the loop.
    for (const auto& l : s.listeners)
      if (l.thread == self) listeners.push_back(l.listener);
  }
  // Outside the lock: a listener may log. What it logs while it listens reaches no listener.
  thread_local bool listening = false;
  if (listening || listeners.empty()) return;
  listening = true;
  for (const auto& l : listeners) l(level, area, message);
  listening = false;
}

uint64_t AddLogListener(LogListener listener) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const uint64_t id = s.nextListener++;
  s.listeners.push_back({id, std::this_thread::get_id(), std::move(listener)});
  return id;
}

void RemoveLogListener(uint64_t id) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.listeners, [id](const LogState::Listener& l) { return l.id == id; });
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
    // The views need not outlive the call, so the texts are copied.
    lines_.push_back(Line{level, std::string(area), std::string(message)});
  });
}

LogCapture::~LogCapture() {
  // The sink holds this object's address and must go before lines_ does. Once SetSink has had the
  // lock, no write is still inside the old sink.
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
