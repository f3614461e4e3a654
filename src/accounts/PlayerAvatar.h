#pragma once
// The player avatars' pictures: the record a view is filled with, the one download queue of the
// run (one load at a time; the player's own picture fetched fresh once per run and size, every
// other one taken from the cache once it is there), and the cache on disk.
//
// The cache is ours to name: a file's name is the MD5 of the picture's key (the social id or the
// link, with the size), never a text from the server or the social network, so no address can
// reach outside the cache folder. A download larger than kMaxPictureBytes, or one that is not a
// JPEG or PNG picture, is dropped. A flag is shown only for a country code of two letters.
//
// The social picture's address carries the player's access token: it is built here, handed to the
// HTTP client and never logged.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/render/RenderTypes.h"

namespace Platform::Services {
class ISocialNetwork;
}

namespace Tillbrook::Game {

struct PlayerAvatarData {
  bool IsUser = false;
  std::string AvatarLink;
  std::string CountryCode;
  std::string SocialId;
  int32_t PhotoRectSize = 100;
  std::string UserName;
  int32_t Rank = -1;
  int32_t Score = 0;

  bool HasSocialId() const { return !SocialId.empty(); }
  bool HasAvatarLink() const { return !AvatarLink.empty(); }
  std::string AvatarLinkWithSize() const { return AvatarLink + "_" + std::to_string(PhotoRectSize); }
  std::string SocialLinkWithSize() const { return SocialId + "_" + std::to_string(PhotoRectSize); }
};

// A small picture an avatar view draws beside the player's picture: a plate of a colour with a glyph.
struct AvatarMark {
  Platform::Color color{0.5f, 0.5f, 0.5f, 1};  // the plate
  Platform::Color ink{1, 1, 1, 1};             // the glyph
  std::string glyph;
};

// The first word of the name, cut to `trim` letters followed by "..." when it has that many or more.
std::string ShortName(const std::string& userName, int32_t trim = 5);
// Whether a country code may name a flag: exactly two ASCII letters.
bool IsFlagCode(const std::string& code);

// What the download queue loads.
class IQueueLoader {
 public:
  virtual ~IQueueLoader() = default;
  virtual bool IsWaiting() const = 0;
  virtual bool IsReloadNeeded() const = 0;
  virtual void LoadAvatar(bool isReload) = 0;
  virtual const PlayerAvatarData& GetData() const = 0;
};

class AvatarDownloadManager {
 public:
  // A loader already queued is not queued again; the first load starts at once when none runs.
  void Add(std::weak_ptr<IQueueLoader> loader);
  // A load has ended (exactly once per load): the next one starts.
  void OnLoadingCompleted(const PlayerAvatarData& data);
  void Drop();
  bool IsDownloading() const { return isDownloading_; }
  bool IsAlreadyReloaded(const PlayerAvatarData& data) const;
  size_t Queued() const { return queue_.size(); }

 private:
  void LoadNext();
  static std::string ReloadKey(const PlayerAvatarData& data);
  std::deque<std::weak_ptr<IQueueLoader>> queue_;
  bool isDownloading_ = false;
  std::vector<std::string> forceReloadListCompleted_;
};

class AvatarCache {
 public:
  static constexpr size_t kMaxPictureBytes = 512 * 1024;
  explicit AvatarCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The cache file of a picture key: "<32 hex digits>.jpg" in the cache folder.
  std::filesystem::path FileOf(const std::string& key) const;
  bool Has(const std::string& key) const;
  std::optional<std::string> Read(const std::string& key) const;
  // Keeps the picture; false (nothing written) for bytes that are not a picture or too large.
  bool Write(const std::string& key, const std::string& bytes) const;
  // Deletes the cached file; a failure is ignored.
  void Clear(const std::string& key) const;
  static bool IsPicture(const std::string& bytes);

 private:
  std::filesystem::path folder_;
};

// Loads one avatar's picture as the queue asks: from the cache, or by a download through the HTTP
// client (the social network's picture address while logged in, or the record's link), then
// reports the end to the queue once.
class AvatarLoader : public IQueueLoader, public std::enable_shared_from_this<AvatarLoader> {
 public:
  struct Context {
    AvatarDownloadManager* queue = nullptr;
    AvatarCache* cache = nullptr;
    Platform::HttpClient* http = nullptr;
    Platform::Services::ISocialNetwork* social = nullptr;
    // The rank icon at a position of the cosmetics' catalogue (none: past its end, or no catalogue).
    std::function<std::optional<AvatarMark>(int32_t rank)> rankMark;
  };
  AvatarLoader(Context context, std::function<void(const std::string& bytes)> show) : context_(context), show_(std::move(show)) {}
  void Init(PlayerAvatarData data);
  bool IsWaiting() const override { return waiting_; }
  bool IsReloadNeeded() const override { return data_.IsUser; }
  void LoadAvatar(bool isReload) override;
  const PlayerAvatarData& GetData() const override { return data_; }
  // When still waiting, tells the queue so that it moves on; the download is cancelled.
  void Destroy();
  // The social picture's address (it holds the access token: never logged).
  static std::string SocialPictureAddress(const std::string& graphHost, const std::string& socialId, int32_t size,
                                          const std::string& accessToken);

 private:
  void Completed(const std::string* picture, bool downloaded, const std::string& key);
  Context context_;
  std::function<void(const std::string&)> show_;
  PlayerAvatarData data_;
  bool waiting_ = false;
  Platform::HttpRequestHandle download_;
};

}  // namespace Tillbrook::Game
