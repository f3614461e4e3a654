/*
 * Keeps each collection as one JSON text on disk and reads it back into records. A save builds the
 * text and hands it to WriteLoop, which owns the file until no newer text is waiting; the shared
 * Writes state, guarded by its mutex, is how SaveRecords, the workers and WaitForWrites agree on
 * who is writing. A load runs on the caller's thread and calls back before it returns, with an
 * empty map when nothing could be read. RemoveAllData waits for the writers before it deletes.
 */
#include "data/JsonRestoreDataProxy.h"

#include <condition_variable>
#include <nlohmann/json.hpp>
#include <system_error>

#include "data/RecordText.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Files.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "DATA";
namespace fs = std::filesystem;
}  // namespace

// Per file: whether a worker is writing it and the newest text waiting for that worker.
struct JsonRestoreDataProxy::Writes {
  std::mutex mutex;
  std::condition_variable idle;
  struct File {
    // Set by the save that starts a writer and cleared by that writer, both under the mutex, so a
    // file has at most one writer at a time.
    bool busy = false;
    std::optional<std::string> pending;
  };
  std::unordered_map<std::string, File> files;
  int running = 0;
};

JsonRestoreDataProxy::JsonRestoreDataProxy(std::string directoryPath, fs::path dataRoot, Platform::TaskPool* tasks)
    : directoryPath_(std::move(directoryPath)),
      dataRoot_(std::move(dataRoot)),
      tasks_(tasks),
      writes_(std::make_shared<Writes>()) {}

JsonRestoreDataProxy::~JsonRestoreDataProxy() = default;  // running writes hold their own state

void JsonRestoreDataProxy::Init() {
  // A backup write killed halfway leaves its temporary file behind; nothing else ever removes it.
  if (directoryPath_.find("://") == std::string::npos) {
    if (auto removed = Platform::RemoveStaleTemporaries(directoryPath_); !removed)
      Platform::Log::Warning(kArea, "Backup folder: " + removed.error);
    else if (*removed > 0)
      Platform::Log::Info(kArea, "Removed " + std::to_string(*removed) + " unfinished backup write(s)");
  }
  OnInitialized.Invoke();
}

void JsonRestoreDataProxy::EnsureFile(const std::string& path) const {
  std::error_code ec;
  if (fs::exists(path, ec)) return;
  Platform::Log::Warning(kArea, "FILE NOT FOUND: " + path);
  if (auto s = Platform::EnsureDirectory(fs::path(path).parent_path()); !s) {
    Platform::Log::Error(kArea, "Backup folder: " + s.error);
    return;
  }
  // Empty, so nothing to sync: the frame does not wait for the disk here.
  if (auto s = Platform::CreateFileIfMissing(path); !s) Platform::Log::Error(kArea, s.error);
}

void JsonRestoreDataProxy::LoadRecords(const std::string& collection, const Data::RecordFactory& factory,
                                       Data::LoadCallback callback, bool createIfNotExist) {
  ItemMap<DataItem> result;
  const std::string path = PathOf(collection);
  if (path.find("://") != std::string::npos) {
    // The game keeps its backups in the data folder; a backup folder behind a web address is not
    // fetched by this build.
    Platform::Log::Error(kArea, "Backup folders behind a web address are not supported: " + path);
    if (callback) callback(std::move(result));
    return;
  }
  EnsureFile(path);
  auto text = Platform::ReadFile(path);
  if (!text) {
    Platform::Log::Error(kArea, "Backup of '" + collection + "' could not be read: " + text.error);
    if (callback) callback(std::move(result));
    return;
  }
  if (text->empty()) {
    // The file exists by now whatever createIfNotExist says; the flag only decides whether an
    // empty one is worth a warning.
    if (createIfNotExist) Platform::Log::Warning(kArea, std::string(kClassName) + " : no source data found: " + collection);
    if (callback) callback(std::move(result));
    return;
  }

  auto keepAside = [&](const std::string& problem) {
    const std::string aside = path + ".corrupt";
    auto previous = Platform::ReadFile(aside);
    // The same damaged file may be loaded again, and comparing first avoids writing an identical
    // copy each time. The copy is needed because the next SaveRecords replaces the original.
    if (!previous || *previous != *text) {
      if (auto s = Platform::WriteFileAtomic(aside, *text); !s)
        Platform::Log::Error(kArea, "Could not keep the damaged backup aside: " + s.error);
    }
    Platform::Log::Error(kArea, "Backup of '" + collection + "' is damaged (" + problem + "); kept as " + aside);
  };

  const std::string problem = ReadBackupText(*text, factory, result);
  if (!problem.empty()) keepAside(problem);
  if (callback) callback(std::move(result));
}

std::string JsonRestoreDataProxy::ReadBackupText(std::string_view text, const Data::RecordFactory& factory,
                                                 ItemMap<DataItem>& records) {
  auto parsed = Platform::ParseJson(text);
  if (!parsed) return parsed.error;
  if (!parsed->is_object()) return "not a JSON object";
  auto content = parsed->find("content");
  // A missing or null list is an empty backup, not damage, so no copy is kept aside.
  if (content == parsed->end() || content->is_null()) return {};
  if (!content->is_array()) return "\"content\" is not an array";
  int damaged = 0;
  for (const auto& element : *content) {
    if (!element.is_object()) {
      ++damaged;
      continue;
    }
    auto item = factory();
    JsonReadReport report;
    item->ReadJson(element, report);
    if (!report.Clean()) ++damaged;
    // `id` is copied out before `item` is moved from. For [{"Id":5}, {"Id":5}, 7], if both objects
    // read cleanly, the first 5 is kept, the second is dropped without counting as damage, and the
    // 7 alone makes the answer "1 record(s) not read whole".
    if (const std::int32_t id = item->Id; !records.contains(id)) records.set(id, std::move(item));
  }
  return damaged > 0 ? std::to_string(damaged) + " record(s) not read whole" : std::string();
}

std::optional<Json> JsonRestoreDataProxy::FindRecord(const std::string& collection, std::int32_t id) const {
  const std::string path = PathOf(collection);
  std::error_code ec;
  if (path.find("://") != std::string::npos || !fs::exists(path, ec)) return std::nullopt;
  auto text = Platform::ReadFile(path);
  if (!text || text->empty()) return std::nullopt;
  auto parsed = Platform::ParseJson(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto content = parsed->find("content");
  if (content == parsed->end() || !content->is_array()) return std::nullopt;
  for (const auto& element : *content) {
    if (!element.is_object()) continue;
    auto idMember = element.find("Id");
    // Compared as 64 bits: cut to 32, a stored 4294967301 would pass for 5.
    if (idMember != element.end() && idMember->is_number_integer() && idMember->get<std::int64_t>() == id) return element;
  }
  return std::nullopt;
}

bool JsonRestoreDataProxy::HasBackup(const std::string& collection) const {
  std::error_code ec;
  // An empty file counts too, and loads and saves create one through EnsureFile, so true does not
  // mean there are records.
  return fs::exists(PathOf(collection), ec);
}

void JsonRestoreDataProxy::SaveRecords(const std::string& collection, const std::vector<std::shared_ptr<DataItem>>& items,
                                       std::function<void()>) {
  const std::string path = PathOf(collection);
  EnsureFile(path);

  // The text is made here, on the calling thread: the worker touches nothing but its own text.
  Json container = Json::object();
  Json content = Json::array();
  for (const auto& item : items) {
    if (!item) continue;
    Json record = Json::object();
    item->WriteJson(record);
    content.push_back(std::move(record));
  }
  container["content"] = std::move(content);
  // Compact, with non-ASCII text left as it is; `replace` puts U+FFFD in place of invalid UTF-8,
  // where the default handler would throw and the whole backup would go unwritten.
  std::string text = container.dump(-1, ' ', false, Json::error_handler_t::replace);

  {
    std::lock_guard lock(writes_->mutex);
    auto& file = writes_->files[path];
    if (file.busy) {
      file.pending = std::move(text);  // the running write is followed by the newest text only
      return;
    }
    file.busy = true;
    ++writes_->running;
  }
  if (tasks_) {
    // The task holds its own reference, so the state outlives a proxy destroyed while the write
    // runs.
    auto writes = writes_;
    tasks_->Run<bool>([writes, path, text = std::move(text)]() mutable {
      WriteLoop(writes, path, std::move(text));
      return true;
    });
  } else {
    WriteLoop(writes_, path, std::move(text));
  }
}

void JsonRestoreDataProxy::WriteLoop(std::shared_ptr<Writes> writes, std::string path, std::string text) {
  for (;;) {
    // Written outside the lock, so a save can leave its text in `pending` meanwhile. A failed
    // write is logged and the loop still goes on to a waiting text.
    if (auto s = Platform::WriteFileAtomic(path, text); !s) Platform::Log::Error(kArea, "Backup write failed: " + s.error);
    std::lock_guard lock(writes->mutex);
    auto& file = writes->files[path];
    // Looking for a waiting text and clearing `busy` happen under one lock; were it released in
    // between, a save could leave a text that no writer picks up. If B and C arrive while A is
    // being written, C replaces B and the file gets A, then C.
    if (file.pending) {
      text = std::move(*file.pending);
      file.pending.reset();
      continue;
    }
    file.busy = false;
    if (--writes->running == 0) writes->idle.notify_all();
    return;
  }
}

void JsonRestoreDataProxy::WaitForWrites() {
  std::unique_lock lock(writes_->mutex);
  writes_->idle.wait(lock, [&] { return writes_->running == 0; });
}

Platform::Status JsonRestoreDataProxy::SaveItem(const std::string& collection, const DataItem& item, int, std::function<void()>) {
  return Platform::Failure{"Backups are written whole: no single-record write of '" + collection + "' record " +
                           std::to_string(item.Id)};
}

Platform::Result<bool> JsonRestoreDataProxy::IsDataExists() {
  std::error_code ec;
  // Only the folder is looked at, so an empty one answers true; an error reads as false, never as
  // a Failure.
  return fs::is_directory(directoryPath_, ec);
}

void JsonRestoreDataProxy::RemoveAllData(const std::string&) {
  // The whole backup folder goes, but only when it lies inside the data folder.
  const fs::path folder = fs::path(directoryPath_).lexically_normal();
  const fs::path root = dataRoot_.lexically_normal();
  fs::path relative = folder.lexically_relative(root);
  const std::string rel = relative.generic_string();
  // With root /data, the folder /data/backup gives "backup" and passes; /data itself gives "." and
  // /other gives "../other", both refused. An empty result means no relative path exists, as
  // between an absolute and a relative one.
  if (dataRoot_.empty() || rel.empty() || rel == "." || rel.rfind("..", 0) == 0 || folder.is_relative() != root.is_relative()) {
    Platform::Log::Error(kArea, "Refused to delete the backup folder '" + directoryPath_ +
                                    "': it is not inside the data folder '" + dataRoot_.string() + "'");
    return;
  }
  // The wait keeps a running writer from working in the folder while it is being deleted.
  WaitForWrites();
  if (auto s = Platform::RemoveInside(root, rel); !s) Platform::Log::Error(kArea, "Backup folder removal: " + s.error);
}

}  // namespace Tillbrook::Game
