/*
 * Brings a player's picture from the disk cache or over HTTP to the code that shows it. Init puts
 * a loader in the queue, LoadNext calls its LoadAvatar, and the result goes through Completed,
 * which stores a downloaded picture, shows it and reports to the queue so that the next loader
 * gets its turn. A load that never reports would hold the queue up. The cache and the list of
 * finished reloads share their keys: the sized avatar link or, without one, the sized social link.
 */
#include "accounts/PlayerAvatar.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/codec/Digest.h"
#include "platform/engine/Log.h"
#include "platform/services/SocialNetwork.h"
#include "platform/storage/Files.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kPlayerAvatarArea = "PlayerAvatar";

std::string PercentEncoded(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned bytes, so that c >> 4 stays within 0 to 15 above 127 too. '/' is 0x2F and
  // becomes "%2F".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string ShortName(const std::string& userName, int32_t trim) {
  // Without a space find gives npos, and the whole name is the word. With a trim of 5, "Evergreen
  // Tree" gives "Everg..."; a trim of 0 or less turns the cut off.
  const std::string word = userName.substr(0, userName.find(' '));
  if (trim <= 0 || static_cast<int32_t>(word.size()) < trim) return word;
  return word.substr(0, static_cast<size_t>(trim)) + "...";
}

bool IsFlagCode(const std::string& code) {
  return code.size() == 2 &&
         std::all_of(code.begin(), code.end(), [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// ---- the queue ----

std::string AvatarDownloadManager::ReloadKey(const PlayerAvatarData& data) {
  // The same order of choice as in LoadAvatar; the two must agree, or reloads would be tracked
  // under another key than the cached picture.
  if (data.HasAvatarLink()) return data.AvatarLinkWithSize();
  if (data.HasSocialId()) return data.SocialLinkWithSize();
  return {};
}

void AvatarDownloadManager::Add(std::weak_ptr<IQueueLoader> loader) {
  auto l = loader.lock();
  if (!l) return;
  for (const auto& q : queue_)
    if (q.lock() == l) return;
  queue_.push_back(std::move(loader));
  // LoadNext runs inside this call, so a cached picture can be shown before Add returns.
  if (!isDownloading_) LoadNext();
}

void AvatarDownloadManager::LoadNext() {
  while (!queue_.empty()) {
    auto loader = queue_.front().lock();
    queue_.pop_front();
    if (!loader || !loader->IsWaiting()) continue;
    // Set before LoadAvatar, because a cached picture completes inside that call and
    // OnLoadingCompleted clears the flag. Set afterwards, it would stay true with nothing loading,
    // and the queue would stop.
    isDownloading_ = true;
    loader->LoadAvatar(loader->IsReloadNeeded() && !IsAlreadyReloaded(loader->GetData()));
    return;
  }
  isDownloading_ = false;
}

void AvatarDownloadManager::OnLoadingCompleted(const PlayerAvatarData& data) {
  isDownloading_ = false;
  if (data.IsUser) {
    const std::string key = ReloadKey(data);
    if (std::find(forceReloadListCompleted_.begin(), forceReloadListCompleted_.end(), key) == forceReloadListCompleted_.end())
      forceReloadListCompleted_.push_back(key);
  }
  LoadNext();
}

bool AvatarDownloadManager::IsAlreadyReloaded(const PlayerAvatarData& data) const {
  const std::string key = ReloadKey(data);
  if (key.empty()) return false;
  return std::find(forceReloadListCompleted_.begin(), forceReloadListCompleted_.end(), key) != forceReloadListCompleted_.end();
}

void AvatarDownloadManager::Drop() {
  // The list of finished reloads is kept. With the flag cleared, the next Add starts loading at
  // once.
  queue_.clear();
  isDownloading_ = false;
}

// ---- the cache ----

std::filesystem::path AvatarCache::FileOf(const std::string& key) const {
  // Keys made from links can be long and contain slashes, so the file is named by their MD5. A PNG
  // gets the same extension, since Read goes by the bytes.
  auto hex = Platform::Md5Hex(key);
  return folder_ / ((hex ? *hex : std::string("00000000000000000000000000000000")) + ".jpg");
}

bool AvatarCache::Has(const std::string& key) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(FileOf(key), ec);
}

std::optional<std::string> AvatarCache::Read(const std::string& key) const {
  std::ifstream in(FileOf(key), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  std::string bytes = s.str();
  // A file that is too large or not a picture counts as missing, so LoadAvatar goes on to the
  // download.
  if (!IsPicture(bytes) || bytes.size() > kMaxPictureBytes) return std::nullopt;
  return bytes;
}

bool AvatarCache::IsPicture(const std::string& b) {
  const auto u = [&b](size_t i) { return static_cast<unsigned char>(b[i]); };
  const bool jpeg = b.size() >= 3 && u(0) == 0xFF && u(1) == 0xD8 && u(2) == 0xFF;
  const bool png = b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
  return jpeg || png;
}

bool AvatarCache::Write(const std::string& key, const std::string& bytes) const {
  // The same tests as in Read, so what is written here is not refused when it is read back.
  if (bytes.size() > kMaxPictureBytes || !IsPicture(bytes)) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  return static_cast<bool>(Platform::WriteFileAtomic(FileOf(key), bytes));
}

void AvatarCache::Clear(const std::string& key) const {
  std::error_code ec;
  std::filesystem::remove(FileOf(key), ec);
}

// ---- one load ----

std::string AvatarLoader::SocialPictureAddress(const std::string& graphHost, const std::string& socialId, int32_t size,
                                               const std::string& accessToken) {
  std::string host = graphHost;
  if (!host.empty() && host.back() == '/') host.pop_back();
  const std::string s = std::to_string(size);
  return host + "/" + PercentEncoded(socialId) + "/picture?type=square&height=" + s + "&width=" + s +
         "&access_token=" + PercentEncoded(accessToken);
}

void AvatarLoader::Init(PlayerAvatarData data) {
  // Both fields are set before Add, which may call LoadAvatar at once. The loader must be held by
  // a shared_ptr: otherwise weak_from_this is empty and Add ignores it.
  data_ = std::move(data);
  waiting_ = true;
  if (context_.queue) context_.queue->Add(weak_from_this());
}

void AvatarLoader::Completed(const std::string* picture, bool downloaded, const std::string& key) {
  if (picture && context_.cache && downloaded) context_.cache->Write(key, *picture);  // a failed write is ignored
  if (picture && show_) show_(*picture);
  if (!waiting_) return;
  // Cleared before the report, since the queue may start another loader inside that call. A
  // further Completed can still show a picture but does not report again.
  waiting_ = false;
  if (context_.queue) context_.queue->OnLoadingCompleted(data_);
}

void AvatarLoader::LoadAvatar(bool isReload) {
  std::string key;
  std::string address;
  if (data_.HasAvatarLink()) {
    key = data_.AvatarLinkWithSize();
    address = data_.AvatarLink;
  } else if (data_.HasSocialId()) {
    key = data_.SocialLinkWithSize();
    // Without a token the address stays empty but the key is set, so a cached picture can still be
    // shown.
    auto token = context_.social ? context_.social->CurrentAccessToken() : std::nullopt;
    if (token && !token->tokenString.empty())
      address = SocialPictureAddress(context_.social->GraphHost(), data_.SocialId, data_.PhotoRectSize, token->tokenString);
  } else {
    return Completed(nullptr, false, key);  // the stand-by picture stays
  }
  if (!isReload && context_.cache) {
    if (auto cached = context_.cache->Read(key)) return Completed(&*cached, false, key);
  }
  if (address.empty() || !context_.http || !Platform::UrlRefusal(address).empty()) {
    if (!address.empty())
      Platform::Log::Warning(kPlayerAvatarArea, "a picture address that is not loaded (the stand-by picture stays)");
    return Completed(nullptr, false, key);
  }
  Platform::HttpRequest request;
  request.url = address;
  request.maxResponseBytes = AvatarCache::kMaxPictureBytes;
  request.connectTimeout = std::chrono::milliseconds(5000);
  request.timeout = std::chrono::milliseconds(15000);
  std::weak_ptr<AvatarLoader> weak = weak_from_this();
  // `key` is captured by value, so the picture is stored under the key it was requested for. The
  // weak pointer lets the loader go away during the download; the reply is then ignored.
  download_ = context_.http->Send(std::move(request), [weak, key](const Platform::HttpResponse& r) {
    auto self = weak.lock();
    if (!self) return;
    self->download_ = {};
    // A successful reply with another kind of body, such as an HTML page, counts as no picture.
    const bool picture = r.IsSuccess() && AvatarCache::IsPicture(r.body);
    self->Completed(picture ? &r.body : nullptr, true, key);
  });
}

void AvatarLoader::Destroy() {
  if (download_) download_.Cancel();
  if (waiting_) {
    waiting_ = false;
    if (context_.queue) context_.queue->OnLoadingCompleted(data_);
  }
}

}  // namespace Tillbrook::Game
