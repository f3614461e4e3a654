// Remote bundles from a server on 127.0.0.1: downloaded and cached, reused offline, refused when
// tampered (the packaged copy stands in), retried on a dropped connection, and loaded on demand.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>

#include "ResourceTestSupport.h"
#include "platform/engine/Log.h"
#include "resources/BundleCache.h"
#include "resources/BundlesAssetProvider.h"

namespace Tillbrook::Testing {

using namespace Corvanta::Core::ResourceManagement;
using Corvanta::Core::Build::AssetPacking;
using Tillbrook::Game::Preferences;

// A factory that keeps the texts of one key.
class TextFactory : public MapFactory<TextAsset> {
 public:
  std::string AssetType() const override { return "T"; }
  std::string Text(const std::string& name) const {
    auto t = Get(name);
    return t ? t->text : std::string("<none>");
  }
};

// Each test picks what the server answers, starts the module and then reads the greeting:
// "packaged hello" or "downloaded hello" tells which of the two copies reached the factory.
class DownloadTest : public ::testing::Test, public ResourceModuleFixture {
 protected:
  // Both builds carry the same bundle name and the same version "1.0.0" and differ only in their
  // text. Only the older one goes into the packaged folder; the other can reach the module only
  // through the server or the cache.
  DownloadTest() {
    // The packaged copy of "content" is an older build of it.
    packagedContent = PackSource({"content", true, true, "", {{"T/greeting.txt", "packaged hello"}}}, "1.0.0");
    remoteContent = PackSource({"content", true, true, "", {{"T/greeting.txt", "downloaded hello"}}}, "1.0.0");
    packaged.Add(packagedContent);
    packaged.WriteDescription();
    BaseResourceManager::AddFactory(texts);
  }

  // The server is created first because the descriptor's url comes from it. The summary gets the
  // same descriptor pointer that remoteContent holds, not a copy, so whatever a start changes on
  // it stays visible to the test.
  void Serve(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    server = std::make_unique<LocalHttpServer>([handler](httplib::Server& s) { s.Get("/content", handler); });
    remoteContent.info->url = server->Url("/content");
    remoteContent.info->cacheHash.clear();
    summary = Data::BundleInfoList{remoteContent.info};
  }

  // A fresh copy of the summary's descriptor (a new start reads a new summary).
  void FreshSummary() {
    // The copy is taken from a descriptor that an earlier start has already used, so it would
    // carry over what that start left there. Its isLocal is therefore set back to false before the
    // new start sees it.
    auto copy = std::make_shared<Data::BundleInfo>(*remoteContent.info);
    copy->isLocal = false;
    summary = Data::BundleInfoList{copy};
  }

  // Opens its own BundleCache over the cache folder, so the answer comes from the files on disk
  // and not from the state of a running module.
  bool CachedRemoteVersion() {
    BundleCache cache(dataFolder / "Cache" / "Bundles");
    return cache.IsCached("content", remoteContent.info->GetHash());
  }

  Packed packagedContent, remoteContent;
  // Built by its initializer, so it exists before the constructor body hands it to AddFactory.
  std::shared_ptr<TextFactory> texts = std::make_shared<TextFactory>();
  // Held by pointer so that a test can go offline in the middle by resetting it.
  std::unique_ptr<LocalHttpServer> server;
  // Atomic because httplib runs the handlers on its own threads while the test reads the count
  // from this one.
  std::atomic<int> requests{0};
};

TEST_F(DownloadTest, DownloadedCachedAndReusedOffline) {
  Serve([this](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(remoteContent.bytes, "application/octet-stream");
  });
  std::vector<std::string> announced;
  std::vector<float> progress;
  module = nullptr;
  // Listeners of the module hear the start-up download.
  moduleObject = Platform::SceneObject::Create("Resources");
  // The module is put together by hand here instead of through StartModule, because the listeners
  // below have to be attached before Init runs the download.
  module = moduleObject->AddComponent<ExtensibleResourceManager>();
  module->OverrideBuildSettings(AssetPacking::remoteBundles, false, "1.0.0");
  module->SetFolders(packaged.root(), {}, dataFolder);
  // The summary is looked up at each call, not captured by value, and an empty one is passed on as
  // a null pointer.
  module->SetSummary(nullptr, [this]() -> const Data::BundleInfoList* { return summary ? &*summary : nullptr; });
  module->OnPrepareResourceDownloading.Add([&](const Data::BundleInfoList& l) {
    for (const auto& b : l) announced.push_back(b->name);
  });
  module->OnDownloadingResourcesProgress.Add([&](const Data::BundleInfoPtr&, float p) { progress.push_back(p); });
  ASSERT_TRUE(RunRoutine(module->Init()));
  EXPECT_EQ(texts->Text("greeting"), "downloaded hello");
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(announced, (std::vector<std::string>{"content"}));
  ASSERT_FALSE(progress.empty());
  // How many steps are reported is left open; only the last one is fixed, at exactly the full 1.0.
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(CachedRemoteVersion());

  // Offline: the server is gone, the cached version loads without a download announcement.
  server.reset();
  texts->Clear();
  // The copied descriptor still holds the url of the server that is now gone. If the cache were
  // not used, the download would fail and the greeting would be "packaged hello".
  FreshSummary();
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(texts->Text("greeting"), "downloaded hello");
  EXPECT_EQ(requests.load(), 1);
}

TEST_F(DownloadTest, TamperedDownloadIsRefusedAndThePackagedCopyStandsIn) {
  std::string tampered = remoteContent.bytes;
  // An XOR with a non-zero mask always changes the byte. With the length untouched, a check of the
  // size alone would let this body through, so only the hash can reject it.
  tampered[tampered.size() / 3] ^= 0x01;  // same size, other bytes
  Serve([&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(tampered, "application/octet-stream");
  });
  Platform::LogCapture log;
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(requests.load(), 1);  // a refused body is not fetched again
  EXPECT_TRUE(log.Contains("refused: content does not match the hash of its descriptor"));
  EXPECT_FALSE(CachedRemoteVersion());
  EXPECT_EQ(texts->Text("greeting"), "packaged hello");
}

TEST_F(DownloadTest, LongerBodyIsRefused) {
  Serve([&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    // The real bytes come first and are intact, with four more behind them. A reader that stopped
    // at the expected size would find nothing wrong.
    res.set_content(remoteContent.bytes + "tail", "application/octet-stream");
  });
  Platform::LogCapture log;
  StartModule(AssetPacking::remoteBundles);
  EXPECT_FALSE(CachedRemoteVersion());
  EXPECT_EQ(texts->Text("greeting"), "packaged hello");
}

TEST_F(DownloadTest, TamperedCacheIsDeletedAndThePackagedCopyStandsIn) {
  Serve([&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(remoteContent.bytes, "application/octet-stream");
  });
  StartModule(AssetPacking::remoteBundles);
  ASSERT_TRUE(CachedRemoteVersion());
  BundleCache cache(dataFolder / "Cache" / "Bundles");
  // The path follows from the name and the hash, which stay the same over all three starts, so the
  // same file can be looked at after each of them.
  const auto cached = cache.PathOf("content", remoteContent.info->GetHash());
  std::string bytes = ReadText(cached);
  // One flipped bit keeps the file's length, so the damage shows only when the content is checked.
  bytes[10] ^= 0x40;
  WriteText(cached, bytes);
  texts->Clear();
  FreshSummary();
  {
    // The inner block limits the capture to the second start, so the message can't come from any
    // other.
    Platform::LogCapture log;
    StartModule(AssetPacking::remoteBundles);
    EXPECT_TRUE(log.Contains("Cached bundle refused and deleted"));
  }
  EXPECT_FALSE(fs::exists(cached));
  // The packaged copy serves this start, so nothing is fetched yet: the count stays at 1 until the
  // third start finds no cached file and raises it to 2.
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(texts->Text("greeting"), "packaged hello");
  // The next start downloads the version again.
  texts->Clear();
  FreshSummary();
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(requests.load(), 2);
  EXPECT_EQ(texts->Text("greeting"), "downloaded hello");
  EXPECT_EQ(ReadText(cached), remoteContent.bytes);
}

TEST_F(DownloadTest, TamperedCacheWithoutPackagedCopyIsDownloadedAgain) {
  // This bundle is never added to the packaged folder, so no older copy can stand in for it.
  auto solo = PackSource({"solo", false, true, "", {{"T/solo.txt", "solo text"}}}, "1.0.0");
  // Serve answers only for "/content" and lists only that bundle, so this test sets up its own
  // server and summary.
  server = std::make_unique<LocalHttpServer>([&](httplib::Server& s) {
    s.Get("/solo", [&](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(solo.bytes, "application/octet-stream");
    });
  });
  solo.info->url = server->Url("/solo");
  summary = Data::BundleInfoList{packagedContent.info, solo.info};
  StartModule(AssetPacking::remoteBundles);
  ASSERT_EQ(texts->Text("solo"), "solo text");
  BundleCache cache(dataFolder / "Cache" / "Bundles");
  const auto cached = cache.PathOf("solo", solo.info->GetHash());
  // Filled to the same size as the real bundle, so the length gives nothing away.
  WriteText(cached, std::string(solo.bytes.size(), 'x'));
  texts->Clear();
  StartModule(AssetPacking::remoteBundles);
  // One request from the first start and one from the second. Unlike the case with a packaged
  // copy, the refused cache file is replaced within the same start.
  EXPECT_EQ(requests.load(), 2);
  EXPECT_EQ(texts->Text("solo"), "solo text");
  EXPECT_EQ(ReadText(cached), solo.bytes);
}

TEST_F(DownloadTest, DroppedConnectionIsRetried) {
  Serve([&](const httplib::Request&, httplib::Response& res) {
    // The incremented value is kept in a local so that the branch below depends on this request's
    // own number.
    const int n = ++requests;
    const std::string body = remoteContent.bytes;
    if (n == 1) {
      // Half the body, then the connection is dropped.
      res.set_content_provider(body.size(), "application/octet-stream", [body](size_t offset, size_t, httplib::DataSink& sink) {
        // The full size was announced, but only half is written, and returning false makes httplib
        // end the response. The client thus gets fewer bytes than promised. The lambda owns a copy
        // of the body because it runs after the handler has returned.
        if (offset == 0) sink.write(body.data(), body.size() / 2);
        return false;
      });
      return;
    }
    res.set_content(body, "application/octet-stream");
  });
  Platform::LogCapture log;
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(requests.load(), 2);
  EXPECT_TRUE(log.Contains("trying again"));
  EXPECT_EQ(texts->Text("greeting"), "downloaded hello");
  EXPECT_TRUE(CachedRemoteVersion());
}

TEST_F(DownloadTest, ClientErrorsAreNotRetriedAndPlainHttpElsewhereIsRefused) {
  Serve([&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.status = 404;
  });
  StartModule(AssetPacking::remoteBundles);
  // A 404 is a complete answer, so it ends the attempt after one request, where the dropped
  // connection above leads to a second.
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(texts->Text("greeting"), "packaged hello");

  texts->Clear();
  FreshSummary();
  (*summary)[0]->url = "http://bundles.example/content";
  Platform::LogCapture log;
  StartModule(AssetPacking::remoteBundles);
  EXPECT_TRUE(log.Contains("the address is not https"));
  // The count can't tell this case apart, since the new address is not the local server; the log
  // line is what shows that the address itself was turned down.
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(texts->Text("greeting"), "packaged hello");
}

TEST_F(DownloadTest, OnDemandBundleIsStoredAndJoinsLaterStarts) {
  // The second flag is false here, where the other bundles of these tests have true. That is what
  // keeps the bundle out of the first start although the summary lists it.
  auto extra = PackSource({"extra", false, false, "", {{"T/bonus.txt", "bonus"}}}, "1.0.0");
  server = std::make_unique<LocalHttpServer>([&](httplib::Server& s) {
    s.Get("/extra", [&](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(extra.bytes, "application/octet-stream");
    });
  });
  extra.info->url = server->Url("/extra");
  summary = Data::BundleInfoList{extra.info};
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(texts->Text("bonus"), "<none>");  // not included: not loaded at start
  std::vector<float> progress;
  // Starts as false, so a completion callback that is never called fails the test too.
  bool ok = false;
  ExtensibleResourceManager::OnProgress onProgress = [&](const Data::BundleInfoPtr&, float p) { progress.push_back(p); };
  ExtensibleResourceManager::OnSuccess onSuccess = [&](bool r) { ok = r; };
  ASSERT_TRUE(RunRoutine(module->LoadResource("extra", onProgress, onSuccess)));
  EXPECT_TRUE(ok);
  EXPECT_EQ(texts->Text("bonus"), "bonus");
  EXPECT_EQ(user->addedNew, 1);
  ASSERT_FALSE(progress.empty());
  // The stored list is searched as JSON text, so this relies on it being written without a space
  // after the colon.
  EXPECT_NE(Preferences::GetString("LoadedAdditionalBundles").find("\"name\":\"extra\""), std::string::npos);

  // The next start (no summary, offline) loads it with the included ones, from the cache.
  server.reset();
  // With no summary the module can learn of "extra" only from the stored preference, and with no
  // server it can get the bytes only from the cache.
  summary.reset();
  texts->Clear();
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(texts->Text("bonus"), "bonus");
  EXPECT_EQ(texts->Text("greeting"), "packaged hello");
}

TEST_F(DownloadTest, StartPrunesOtherCachedVersionsOfListedBundles) {
  Serve([&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(remoteContent.bytes, "application/octet-stream");
  });
  StartModule(AssetPacking::remoteBundles);
  ASSERT_TRUE(CachedRemoteVersion());
  BundleCache cache(dataFolder / "Cache" / "Bundles");
  // Any hash will do here as long as it differs from that of the served build.
  const auto older = *Data::Hash128::Parse("00000000000000000000000000000001");
  // The bytes are no real bundle. They only have to be present under this name and hash, since the
  // test looks at which entries survive the start.
  ASSERT_TRUE(cache.Store("content", older, Platform::AsBytes(std::string("old build"))));
  // A bundle the list does not name keeps what it has.
  ASSERT_TRUE(cache.Store("unlisted", older, Platform::AsBytes(std::string("kept"))));
  texts->Clear();
  FreshSummary();
  StartModule(AssetPacking::remoteBundles);
  EXPECT_FALSE(cache.IsCached("content", older));
  EXPECT_TRUE(CachedRemoteVersion());
  EXPECT_TRUE(cache.IsCached("unlisted", older));
  // The current version was left in place by the pruning, so the second start needed no new
  // download.
  EXPECT_EQ(requests.load(), 1);
}

}  // namespace Tillbrook::Testing
