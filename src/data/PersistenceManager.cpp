/*
 * Keeps JSON values in the preferences store, one per key, as gzip-compressed text in Base64. A
 * normal save waits in its key's queue and is encoded by a task, one at a time; an immediate save,
 * or any save without an engine, is encoded on the spot. Both write with a deferred commit and
 * mark the manager dirty, and the late-frame callback or the destructor then commits. Loading
 * reverses the encoding, and a value that cannot be read is reported and treated as absent.
 */
#include "data/PersistenceManager.h"

#include "data/Quarantine.h"
#include "data/RecordText.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"
#include "platform/storage/Prefs.h"

namespace Corvanta::Core::Persistence {
namespace {
constexpr const char* kPersistenceManagerArea = "Persistence";

// Compact output; the replace handler substitutes invalid UTF-8, where the default one would throw
// and lose the whole save.
std::string ToText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The keyed saves of a frame share one commit, made by the late-frame flush; a write of the player's
// records in between commits them earlier.
constexpr auto kAtFrameEnd = Platform::Prefs::Commit::Later;
}  // namespace

// --- SaveFileHandler ---

std::string SaveFileHandler::Encode(std::string_view data) {
  auto gz = Platform::GzipCompress(Platform::AsBytes(data));
  if (!gz) throw std::runtime_error(gz.error);
  return Platform::Base64Encode(*gz);
}

Platform::Result<std::string> SaveFileHandler::Decode(std::string_view encodedData) {
  auto bytes = Platform::Base64Decode(encodedData);
  if (!bytes) return Platform::Failure{"Base64: " + bytes.error};
  auto raw = Platform::GzipDecompress(*bytes);
  if (!raw) return Platform::Failure{"gzip: " + raw.error};
  return Platform::ToString(*raw);
}

void SaveFileHandler::Stop() {
  // A running task is not interrupted: the new number makes its completion callback discard the
  // result.
  ++generation_;
  running_ = false;
  // Saves still waiting hold older values than the one that stops them; writing them afterwards
  // would put an older value back over a newer one.
  queue_.clear();
}

void SaveFileHandler::Save(Json data, bool immediate) {
  if (!immediate && manager_.Engine()) {
    queue_.push_back(std::move(data));
    if (!running_) StartNext();
    return;
  }
  // Comes before the write, or a task still encoding an older value could finish later and
  // overwrite this one.
  Stop();
  try {
    const std::string stored = Encode(ToText(data));
    if (auto s = manager_.Prefs().SetString(file_, stored, kAtFrameEnd); !s) throw std::runtime_error(s.error);
    manager_.Dirty();
  } catch (const std::exception& e) {
    Platform::Log::Error(kPersistenceManagerArea, "Serialize Task Error: " + file_ + " (" + e.what() + ")");
  }
}

void SaveFileHandler::StartNext() {
  if (queue_.empty()) return;
  Json value = std::move(queue_.front());
  queue_.pop_front();
  running_ = true;
  const std::uint64_t generation = ++generation_;
  std::weak_ptr<SaveFileHandler> self = weak_from_this();
  manager_.Engine()->Tasks().Run<std::string>(
      // The worker only turns an immutable value into text: it never sees the caller's object.
      [value = std::move(value)] { return Encode(ToText(value)); },
      [self, generation](Platform::Task<std::string>& task) {
        auto handler = self.lock();
        // If the task started as generation 4 and Stop has made it 5, the callback leaves at once.
        // It must not touch running_ either, which may by now belong to a newer task.
        if (!handler || handler->generation_ != generation) return;  // stopped: store nothing
        handler->running_ = false;
        if (task.HasResult()) {
          if (auto s = handler->manager_.Prefs().SetString(handler->file_, task.Result(), kAtFrameEnd); s)
            handler->manager_.Dirty();
          else
            Platform::Log::Error(kPersistenceManagerArea, "Serialize Task Error: " + handler->file_ + " (" + s.error + ")");
        } else {
          Platform::Log::Error(kPersistenceManagerArea, "Serialize Task Error: " + handler->file_ + " (" + task.Error() + ")");
        }
        // Reached after a failure too, so one bad value does not hold up the saves behind it.
        handler->StartNext();
      });
}

std::optional<Json> SaveFileHandler::TryLoad() {
  auto& prefs = manager_.Prefs();
  if (!prefs.HasKey(file_)) return std::nullopt;
  const std::string stored = prefs.GetString(file_);
  auto text = Decode(stored);
  if (!text) {
    manager_.ReportLoadFailure(file_, text.error);
    return std::nullopt;
  }
  auto json = Platform::ParseJson(*text);
  if (!json) {
    manager_.ReportLoadFailure(file_, Tillbrook::Game::DescribeParseError(json.error));
    return std::nullopt;
  }
  return std::move(*json);
}

void SaveFileHandler::Clear() {
  // Without this, a save in progress could bring the key back after its deletion.
  Stop();
  manager_.Prefs().DeleteKey(file_, kAtFrameEnd);
  manager_.Dirty();
}

// --- PersistenceManager ---

PersistenceManager::PersistenceManager(std::shared_ptr<Platform::Prefs> prefs, Platform::Engine* engine)
    : prefs_(std::move(prefs)), engine_(engine) {
  if (engine_) lateFrameHandler_ = engine_->lateFramePhase.Add([this] { FlushIfDirty(); });
}

PersistenceManager::~PersistenceManager() {
  // The callback captures this, so it has to be gone before the manager is; the flush below then
  // covers writes made since the last frame.
  if (engine_ && lateFrameHandler_) engine_->lateFramePhase.Remove(lateFrameHandler_);
  FlushIfDirty();
}

ISaveFileHandler& PersistenceManager::GetHandler(const std::string& file) {
  if (file.empty()) return dummyHandler_;
  // One handler per key, so that its queue and generation cover every save of that key made
  // through the manager. The handler lives on the heap, and the returned reference survives growth
  // of the map.
  auto& handler = handlers_[file];
  if (!handler) handler = std::make_shared<SaveFileHandler>(*this, file);
  return *handler;
}

void PersistenceManager::SaveJson(Json value, const std::string& file, bool immediate) {
  GetHandler(file).Save(std::move(value), immediate);
}

std::optional<Json> PersistenceManager::TryLoadJson(const std::string& file) { return GetHandler(file).TryLoad(); }

void PersistenceManager::Clear(const std::string& file) {
  // Only an existing handler can have saves to stop; otherwise the key is deleted directly,
  // without creating one.
  if (auto it = handlers_.find(file); it != handlers_.end()) {
    it->second->Clear();
    return;
  }
  prefs_->DeleteKey(file, kAtFrameEnd);
  Dirty();
}

void PersistenceManager::ReportLoadFailure(const std::string& file, const std::string& message) {
  Platform::Log::Error(kPersistenceManagerArea, "Loading [" + file + "] file error: " + message);
  const std::string aside = Tillbrook::Game::KeepAside(*prefs_, file);
  // An empty name means no copy was kept, so there is nothing to commit.
  if (aside.empty()) return;
  Platform::Log::Warning(kPersistenceManagerArea, "The unreadable value of [" + file + "] is kept under [" + aside + "]");
  Dirty();
}

void PersistenceManager::FlushIfDirty() {
  if (!dirty_) return;
  // One flag serves all writes of a frame: three keys saved in it lead to a single commit here.
  dirty_ = false;
  if (auto s = prefs_->CommitPending(); !s)
    Platform::Log::Error(kPersistenceManagerArea, "Preferences commit failed: " + s.error);
  // The sync to disk runs on the store's worker: the frame does not wait for it.
  if (auto s = prefs_->Save(); !s) Platform::Log::Error(kPersistenceManagerArea, "Preferences flush failed: " + s.error);
}

}  // namespace Corvanta::Core::Persistence
