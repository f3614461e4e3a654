#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/codec/Result.h"

namespace Platform {

// Writes to a new temporary file beside `file`, syncs it, renames it over `file` and syncs the folder,
// so that after a crash the file holds either its old or its new content, never a part. Two writes
// of one file at the same time (say from two worker tasks) each land whole; the later rename wins.
// A new file is owner-only (0600); an existing file keeps its mode. The folder must exist.
Status WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
Status WriteFileAtomic(const std::filesystem::path& file, ByteSpan bytes);

// Creates an empty owner-only file when nothing is at the path (a link is not followed), without
// waiting for the disk: for a file whose content is then written with WriteFileAtomic.
Status CreateFileIfMissing(const std::filesystem::path& file);

// Removes what WriteFileAtomic leaves in `folder` when its process dies mid-write: its temporary
// files ("<name>.tmp-<pid>-<n>") of processes that no longer run. Temporaries of this process and
// of running ones, links and anything else stay. A missing folder has none. How many it removed.
Result<int> RemoveStaleTemporaries(const std::filesystem::path& folder);

// The whole content. The error names the path and the system's reason.
Result<std::string> ReadFile(const std::filesystem::path& file);

// Called on the reading thread before every ReadFile opens its file; none by default. For tests of
// a slow disk: set it before the reads it is meant for, and take it away (nullptr) after them.
void SetReadFileHook(std::function<void(const std::filesystem::path&)> hook);

}  // namespace Platform
