#pragma once
// Keyed saves of single values: under a text key, the value's compact JSON, as UTF-8, gzipped, in
// Base64 (standard alphabet, padded, one line). One handler per key. An immediate save is written on
// the calling thread; a queued save has its JSON value built on the calling thread (so that no
// worker reads an object the main thread may be changing) and its text made and compressed on a
// worker task, then stored on the main thread; queued saves of one key land one after another in
// the order they were made. The writes and deletions of one frame are committed together, once,
// after that frame (or earlier, with any write of the player's records), and the preferences then
// flushed: a kill loses at most the keyed saves of the frame it interrupts.
//
// A stored text that does not decode is kept aside under key + ".corrupt" before the caller gets
// the default, so that saving the default afterwards never destroys the only copy.
//
// Main thread only (except the worker step above). Include in .cpp files: the typed operations
// pull in the record writer.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "data/StoredJson.h"
#include "platform/codec/Result.h"
#include "platform/engine/Event.h"

namespace Platform {
class Engine;
class Prefs;
}  // namespace Platform

namespace Corvanta::Core::Persistence {

using Json = Tillbrook::Game::Json;

class PersistenceManager;

class ISaveFileHandler {
 public:
  virtual ~ISaveFileHandler() = default;
  virtual void Save(Json data, bool immediate) = 0;
  // The stored value's JSON, or none (missing key, or a text that does not decode).
  virtual std::optional<Json> TryLoad() = 0;
  virtual void Clear() = 0;
};

class SaveFileHandlerDummy : public ISaveFileHandler {
 public:
  void Save(Json, bool) override {}
  std::optional<Json> TryLoad() override { return std::nullopt; }
  void Clear() override {}
};

class SaveFileHandler : public ISaveFileHandler, public std::enable_shared_from_this<SaveFileHandler> {
 public:
  SaveFileHandler(PersistenceManager& manager, std::string file) : manager_(manager), file_(std::move(file)) {}

  void Save(Json data, bool immediate) override;
  std::optional<Json> TryLoad() override;
  void Clear() override;

  // JSON text <-> stored text.
  static std::string Encode(std::string_view data);
  static Platform::Result<std::string> Decode(std::string_view encodedData);

  bool IsSaving() const { return running_; }
  std::size_t QueuedCount() const { return queue_.size(); }
  const std::string& File() const { return file_; }

 private:
  void StartNext();
  void Stop();

  PersistenceManager& manager_;
  std::string file_;
  std::deque<Json> queue_;
  bool running_ = false;
  std::uint64_t generation_ = 0;  // a finished worker whose generation is stale stores nothing
};

class PersistenceManager {
 public:
  // Without an engine there is no worker and no frame: queued saves are written at once and the
  // flush happens in FlushIfDirty().
  PersistenceManager(std::shared_ptr<Platform::Prefs> prefs, Platform::Engine* engine);
  ~PersistenceManager();
  PersistenceManager(const PersistenceManager&) = delete;
  PersistenceManager& operator=(const PersistenceManager&) = delete;

  template <class T>
  void Save(const T& data, const std::string& file, bool immediate) {
    SaveJson(Tillbrook::Game::StoredJson::Encode(data), file, immediate);
  }
  // True and the value when it was read; false and T's default otherwise.
  template <class T>
  std::pair<bool, T> TryLoad(const std::string& file) {
    T value{};
    auto json = TryLoadJson(file);
    if (!json) return {false, T{}};
    Tillbrook::Game::JsonReadReport report;
    if (!Tillbrook::Game::StoredJson::Decode(*json, value, report) || !report.Clean()) {
      ReportLoadFailure(file, "the value is not a " + std::string(KindName<T>()) +
                                  (report.problems.empty() ? std::string() : " (" + report.problems + ")"));
      return {false, T{}};
    }
    return {true, std::move(value)};
  }
  template <class T>
  T Load(const std::string& file) {
    auto [ok, value] = TryLoad<T>(file);
    return ok ? std::move(value) : T{};
  }

  void SaveJson(Json value, const std::string& file, bool immediate);
  std::optional<Json> TryLoadJson(const std::string& file);
  void Clear(const std::string& file);
  void Dirty() { dirty_ = true; }
  bool IsDirty() const { return dirty_; }
  // The late-frame step: one flush when anything was written.
  void FlushIfDirty();

  Platform::Prefs& Prefs() { return *prefs_; }
  Platform::Engine* Engine() { return engine_; }
  ISaveFileHandler& GetHandler(const std::string& file);
  // Logs the load failure and keeps the stored text aside.
  void ReportLoadFailure(const std::string& file, const std::string& message);

 private:
  template <class T>
  static const char* KindName() {
    if constexpr (requires { T::kClassName; })
      return T::kClassName;
    else
      return "value of the expected kind";
  }

  std::shared_ptr<Platform::Prefs> prefs_;
  Platform::Engine* engine_;
  std::unordered_map<std::string, std::shared_ptr<SaveFileHandler>> handlers_;
  SaveFileHandlerDummy dummyHandler_;
  bool dirty_ = false;
  Platform::HandlerId lateFrameHandler_ = 0;
};

}  // namespace Corvanta::Core::Persistence
