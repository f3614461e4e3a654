// The resource module and its providers by resource mode: what is loaded, in which order it is
// offered, the fallbacks and failure events, the version check, usage modes and the sweep, and
// single bundles after start-up.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "platform/engine/Log.h"
#include "resources/BundlesAssetProvider.h"
#include "resources/EmbeddedAssetProvider.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Testing {

using namespace Corvanta::Core::ResourceManagement;
using Corvanta::Core::Build::AssetPacking;
using Tillbrook::Game::Preferences;

// Each test fills packaged, and where needed summary, before the start, because the start reads
// both. Results are then read from three places: the names in user->offered, the recorded
// analytics events and the keys in Preferences. The bundles of most cases come from Bundle(), so a
// name seen in offered leads straight back to the call that made it.
class ProviderTest : public ::testing::Test, public ResourceModuleFixture {
 protected:
  // A packaged bundle with one text asset "T/<name>.txt".
  Packed Bundle(const std::string& name, bool main, bool included = true, const std::string& version = "1.0.0") {
    // One name serves for the bundle, its only asset and the text inside, so Bundle("M", true)
    // holds T/M.txt with "text of M". The url stays empty; tests that need a route over the
    // network set it on the descriptor afterwards.
    return PackSource({name, main, included, "", {{"T/" + name + ".txt", "text of " + name}}}, version);
  }
  // Null before a start with bundles and in embedded mode, where the provider is of another class.
  // Ask again after each StartModule, since that call replaces the module.
  Loaders::BundlesAssetProvider* Provider() { return dynamic_cast<Loaders::BundlesAssetProvider*>(module->assetProvider()); }
};

TEST_F(ProviderTest, EmbeddedModeServesTheResourcesFolderOnce) {
  WriteText(packaged.root() / "Resources/Temp/T/a.txt", "embedded a");
  WriteText(packaged.root() / "Resources/Temp/Other/b.txt", "embedded b");
  auto second = std::make_shared<RecordingUser>();
  BaseResourceManager::AddFactory(second);
  // The fixture's constructor has registered user already, so this is its second registration.
  BaseResourceManager::AddFactory(user);  // twice: offered once, Init twice
  StartModule(AssetPacking::embeded);
  ASSERT_TRUE(module->IsInitialized());
  EXPECT_NE(dynamic_cast<Loaders::EmbeddedAssetProvider*>(module->assetProvider()), nullptr);
  EXPECT_EQ(user->offered, (std::vector<std::string>{"resources"}));
  EXPECT_EQ(second->offered, (std::vector<std::string>{"resources"}));
  EXPECT_EQ(user->inits, 2);
  // No file above bears this name: with embedded resources the answer is yes for a pack nobody has
  // heard of.
  EXPECT_TRUE(module->IsAvailableResourcePack("anything"));
  EXPECT_TRUE(events.empty());
  // The version check runs in every mode.
  EXPECT_EQ(Preferences::GetString("LastLaunchedAppVersion"), "1.0.0");
}

TEST_F(ProviderTest, EmbeddedProgressCountsUsersAndMapsFilterByKind) {
  WriteText(packaged.root() / "Resources/Temp/T/a.txt", "embedded a");
  WriteText(packaged.root() / "Resources/Temp/T/cfg.json", R"({"$type":"DummyConfigAsset","_assetType":"T"})");
  RecordingUser u1, u2, u3;
  auto ctx = std::make_shared<ResourceContext>();
  ctx->resources = packaged.root() / "Resources";
  // The provider is built without a module and gets plain pointers to the users. They are declared
  // before it and so outlive it.
  Loaders::EmbeddedAssetProvider provider({&u1, &u2, &u3}, ctx);
  std::vector<float> progress;
  provider.OnLoadResourcesProgress.Add([&](float p) { progress.push_back(p); });
  // An invalid routine means there is nothing left to step. The listener therefore has to be added
  // before this call, or it would miss the whole progress.
  EXPECT_FALSE(provider.LoadResources().Valid());  // all done at once
  // Progress is the share of users served, not of files: three users give 1/3, 2/3 and 1, although
  // two files lie in the folder.
  EXPECT_EQ(progress, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
  EXPECT_TRUE(provider.IsLoaded());
  // cfg.json names its class only by the "$type" text, so the class is registered before the map
  // of configurations is built.
  RegisterConfigClass<DummyConfigAsset>();
  Loaders::AssetSources::ResourcesFolderWrapper folder(ctx->resources, {});
  auto texts = LoadMap<TextAsset>(folder, "T");
  EXPECT_EQ(texts.Names(), (std::vector<std::string>{"a"}));  // the configuration is of another kind
  auto configs = LoadMap<DummyConfigAsset>(folder, "T");
  ASSERT_EQ(configs.Names(), (std::vector<std::string>{"cfg"}));
  EXPECT_EQ(configs.Find("cfg")->Get()->AssetType(), "T");
}

TEST_F(ProviderTest, LocalBundlesLoadTheMainListAndIgnoreTheSummary) {
  packaged.Add(Bundle("A", true));
  packaged.Add(Bundle("X", false));
  packaged.Add(Bundle("M", true));
  packaged.WriteDescription();
  // S is listed here but was not packaged. Were the summary used in this mode, S would turn up in
  // the lists checked below; X is left out for another reason, not being a main bundle.
  summary = Data::BundleInfoList{Bundle("S", true).info};
  StartModule(AssetPacking::localBundles);
  ASSERT_TRUE(module->IsInitialized());
  EXPECT_EQ(user->offered, (std::vector<std::string>{"A", "M"}));
  const auto* toLoad = LastEvent("bundlesToLoad");
  ASSERT_NE(toLoad, nullptr);
  EXPECT_EQ(std::get<std::string>(*toLoad->Find("type")), "embeded");
  EXPECT_EQ(ListNames(*toLoad, "list"), (std::vector<std::string>{"A", "M"}));
  // The order of loading follows the description, A before M, and both arrive, so the announced
  // and the loaded list are equal.
  EXPECT_EQ(ListNames(*LastEvent("bundleLoadingComplete"), "loadedList"), (std::vector<std::string>{"A", "M"}));
  EXPECT_FALSE(Preferences::HasKey("LastLoadedBundlesList"));
  EXPECT_TRUE(module->IsAvailableResourcePack("a"));  // case does not matter
  EXPECT_FALSE(module->IsAvailableResourcePack("X"));
  EXPECT_FLOAT_EQ(module->LoadedPercent(), 1.0f);
}

TEST_F(ProviderTest, RemoteStartOffersMainBundlesFirstAndStoresTheList) {
  packaged.Add(Bundle("A", false));
  packaged.Add(Bundle("B", false));
  packaged.Add(Bundle("M", true));
  packaged.WriteDescription();
  // The order here is A, B, M, while the users are offered M, A, B: main bundles move to the front
  // and the others keep their order among themselves.
  summary = packaged.descriptors();  // every one of them packaged at this very version
  std::vector<std::string> announced{"none yet"};
  StartModule(AssetPacking::remoteBundles);
  ASSERT_TRUE(module->IsInitialized());
  EXPECT_EQ(user->offered, (std::vector<std::string>{"M", "A", "B"}));
  EXPECT_EQ(std::get<std::string>(*LastEvent("bundlesToLoad")->Find("type")), "remoteBundles");
  auto stored = Preferences::GetString("LastLoadedBundlesList");
  EXPECT_NE(stored.find("\"name\":\"A\""), std::string::npos);
  EXPECT_NE(stored.find("\"name\":\"M\""), std::string::npos);
}

TEST_F(ProviderTest, RemoteStartWithEmptyListFallsBackToTheMainList) {
  packaged.Add(Bundle("M", true, false));  // main but not included: not in the start-up list
  packaged.WriteDescription();
  // summary was not set, so the getter hands the module a null pointer. The start then takes the
  // packaged main list, and the event type "embeded" tells the two routes apart.
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(user->offered, (std::vector<std::string>{"M"}));
  EXPECT_EQ(std::get<std::string>(*LastEvent("bundlesToLoad")->Find("type")), "embeded");
  EXPECT_FALSE(Preferences::HasKey("LastLoadedBundlesList"));
}

TEST_F(ProviderTest, UnreachableBundleIsAbortedAfterOneRemoteErrorAndThreeLocalWarnings) {
  packaged.Add(Bundle("M", true));
  packaged.WriteDescription();
  auto lost = Bundle("lost", false).info;
  lost->url = "http://127.0.0.1:9/lost";  // nothing listens there
  // The first descriptor is M, which can be loaded from the packaged files, so exactly one of the
  // two listed bundles fails.
  summary = Data::BundleInfoList{packaged.descriptors()[0], lost};
  Platform::LogCapture log;
  StartModule(AssetPacking::remoteBundles);
  ASSERT_TRUE(module->IsInitialized());
  EXPECT_EQ(user->offered, (std::vector<std::string>{"M"}));
  const auto* complete = LastEvent("bundleLoadingComplete");
  EXPECT_EQ(ListNames(*complete, "loadedList"), (std::vector<std::string>{"M"}));
  EXPECT_EQ(ListNames(*complete, "abortedList"), (std::vector<std::string>{"lost"}));
  int remoteErrors = 0;
  std::vector<std::string> tries;
  for (const auto& l : log.Lines()) {
    if (l.message.find("Error loading remote bundle : lost") != std::string::npos) ++remoteErrors;
    // The number in brackets is cut out of the message. The marker " bundle (" is nine characters
    // long, so the position found plus 9 is the digit itself; one character is enough because the
    // count starts at 2.
    const auto at = l.message.find("Error loading local ");
    if (at != std::string::npos) tries.push_back(l.message.substr(l.message.find(" bundle (", at) + 9, 1));
  }
  EXPECT_EQ(remoteErrors, 1);
  // The number counts the tries still left, so 2, 1, 0 stands for three attempts, made after the
  // single remote error.
  EXPECT_EQ(tries, (std::vector<std::string>{"2", "1", "0"}));
  // A non-main bundle lost: the list still did its job.
  EXPECT_TRUE(Preferences::HasKey("LastLoadedBundlesList"));
}

TEST_F(ProviderTest, FailedMainBundleFallsBackToThePackagedList) {
  packaged.Add(Bundle("M", true));
  packaged.WriteDescription();
  auto remoteMain = Bundle("R", true).info;
  remoteMain->url = "http://127.0.0.1:9/R";
  // The list holds nothing but a main bundle that cannot be fetched. Losing a main bundle drops
  // the whole list, unlike the lost bundle of the test before, and the start turns to the packaged
  // M.
  summary = Data::BundleInfoList{remoteMain};
  StartModule(AssetPacking::remoteBundles);
  EXPECT_EQ(user->offered, (std::vector<std::string>{"M"}));
  std::vector<std::string> types;
  // All events are walked because LastEvent would show only the second announcement, and the order
  // of the two is what proves the fallback.
  for (const auto& e : events)
    if (e.name() == "bundlesToLoad") types.push_back(std::get<std::string>(*e.Find("type")));
  EXPECT_EQ(types, (std::vector<std::string>{"remoteBundles", "embeded"}));
  EXPECT_FALSE(Preferences::HasKey("LastLoadedBundlesList"));
  // The failure event is kept for the case where the fallback fails too; here M was loaded, so it
  // must be absent.
  EXPECT_EQ(LastEvent("bundleLoadingFailed"), nullptr);
}

TEST_F(ProviderTest, NothingLoadableReportsTheFailureAndStillFinishes) {
  Platform::LogCapture log;
  StartModule(AssetPacking::localBundles);  // no description file at all
  EXPECT_TRUE(module->IsInitialized());
  EXPECT_NE(LastEvent("bundleLoadingFailed"), nullptr);
  EXPECT_TRUE(log.Contains("No bundle list could be loaded!"));
  EXPECT_TRUE(user->offered.empty());
  // Init of the factories still runs once with nothing offered, so users must cope with an empty
  // start.
  EXPECT_EQ(user->inits, 1);
}

TEST_F(ProviderTest, TamperedPackagedFileAndOtherVersionsAreNotLoaded) {
  auto good = Bundle("M", true);
  auto bad = Bundle("B", true);
  packaged.Add(good);
  packaged.Add(bad);
  // Old differs from the others only in its version. It is dropped before loading begins, which is
  // why the announced list below has M and B but not Old.
  packaged.Add(Bundle("Old", true, true, "0.9.0"));
  packaged.WriteDescription();
  std::string bytes = bad.bytes;
  // Flipping one bit in the middle leaves the length unchanged, so only a check of the content can
  // notice it. The file is overwritten after Add, so the descriptor still carries the hash of the
  // untouched bytes.
  bytes[bytes.size() / 2] ^= 0x20;
  WriteText(packaged.root() / "Bundles/B", bytes);
  Platform::LogCapture log;
  StartModule(AssetPacking::localBundles);
  EXPECT_EQ(user->offered, (std::vector<std::string>{"M"}));
  EXPECT_TRUE(log.Contains("does not match the hash of its descriptor"));
  // B is announced and fails only while loading, so it stands in this list although it was not
  // offered.
  EXPECT_EQ(ListNames(*LastEvent("bundlesToLoad"), "list"), (std::vector<std::string>{"M", "B"}));
}

TEST_F(ProviderTest, LastLaunchedVersionRules) {
  packaged.WriteDescription();
  // The stored bundle list survives only when the last launched version is the running 1.0.0 or a
  // later one. An absent key, an older version, the short form "1.0" and unreadable text all make
  // the start drop it.
  struct Case {
    const char* stored;  // nullptr: absent
    bool listKept;
  } cases[] = {{nullptr, false}, {"1.0.0", true}, {"2.0.0", true}, {"0.9.9", false}, {"1.0", false}, {"garbage", false}};
  for (const auto& c : cases) {
    // Every start writes 1.0.0 to this key, so it is removed first; otherwise an absent case could
    // find the value of the round before.
    prefs.store().DeleteKey("LastLaunchedAppVersion");
    if (c.stored) Preferences::SetString("LastLaunchedAppVersion", c.stored);
    // Put back in each round, because a round that drops the list leaves none for the next.
    Preferences::SetString("LastLoadedBundlesList", R"({"bundles":[]})");
    StartModule(AssetPacking::localBundles);
    EXPECT_EQ(Preferences::HasKey("LastLoadedBundlesList"), c.listKept) << (c.stored ? c.stored : "absent");
    EXPECT_EQ(Preferences::GetString("LastLaunchedAppVersion"), "1.0.0");
  }
}

TEST_F(ProviderTest, UsageModesEndOfStartUpAndTheSweep) {
  packaged.Add(PackSource({"D", true, true, "", {{"Dyn/d.txt", "dynamic"}}}, "1.0.0"));
  packaged.Add(PackSource({"K", true, true, "", {{"Keep/k.txt", "kept"}}}, "1.0.0"));
  packaged.Add(PackSource({"S", true, true, "", {{"Stay/s.txt", "static"}}}, "1.0.0"));
  packaged.WriteDescription();
  // A factory whose two answers decide the usage mode of the bundle holding its type: reload alone
  // gives Dynamic, reload with keep gives DontDestroy, and neither gives Static.
  struct Flags : MapFactory<TextAsset> {
    Flags(std::string k, bool reload, bool keep) : key(std::move(k)), reload(reload), keep(keep) {}
    std::string AssetType() const override { return key; }
    bool ReloadPackage() const override { return reload; }
    bool DontDestroyPackage() const override { return keep; }
    std::string key;
    bool reload, keep;
  };
  auto dyn = std::make_shared<Flags>("Dyn", true, false);
  auto keep = std::make_shared<Flags>("Keep", true, true);
  auto stay = std::make_shared<Flags>("Stay", false, false);
  BaseResourceManager::AddFactory(dyn);
  BaseResourceManager::AddFactory(keep);
  BaseResourceManager::AddFactory(stay);
  StartModule(AssetPacking::localBundles);
  auto* p = Provider();
  ASSERT_NE(p, nullptr);
  auto d = p->FindWrapper("D"), k = p->FindWrapper("K"), s = p->FindWrapper("S");
  EXPECT_EQ(d->BundleUsageUsageMode(), BundleUsageMode::Dynamic);
  EXPECT_EQ(k->BundleUsageUsageMode(), BundleUsageMode::DontDestroy);
  EXPECT_EQ(s->BundleUsageUsageMode(), BundleUsageMode::Static);
  // Right at the end of start-up: the DontDestroy bundle is released and the sweep's first pass
  // has unloaded the Dynamic bundle none of whose assets is in use.
  EXPECT_FALSE(k->IsLoaded());
  EXPECT_FALSE(d->IsLoaded());
  EXPECT_TRUE(s->IsLoaded());
  // The immediate form answers nothing from the released DontDestroy bundle, without an error line.
  {
    Platform::LogCapture log;
    EXPECT_EQ(keep->Get("k"), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
  }
  // The asynchronous form loads it again by its route.
  auto link = *dyn->map().Find("d");
  // The routine ends only once the asset is there, so the text can be read directly afterwards.
  // From here on the link counts as a user of D.
  ASSERT_TRUE(RunRoutine(link.LoadAsync()));
  EXPECT_TRUE(d->IsLoaded());
  EXPECT_EQ(link.Get()->text, "dynamic");
  // In use: the sweep leaves it; released: the next sweep (within 5 s) unloads it.
  StepFrames(engine, 6 * 60);
  EXPECT_TRUE(d->IsLoaded());
  // Only the link's hold is given up here; unloading the bundle is left to the sweep.
  link.Unload();
  // 360 frames of 1/60 s make 6 simulated seconds, so at least one sweep falls into the span
  // whatever the phase of its 5 s interval.
  StepFrames(engine, 6 * 60);
  EXPECT_FALSE(d->IsLoaded());
  EXPECT_TRUE(s->IsLoaded());
}

TEST_F(ProviderTest, ReleaseAndReloadByName) {
  packaged.Add(Bundle("Screen", true));
  packaged.WriteDescription();
  StartModule(AssetPacking::localBundles);
  auto* p = Provider();
  p->UnloadResource("Screen");
  EXPECT_FALSE(p->FindWrapper("Screen")->IsLoaded());
  // Availability follows the list of bundles, not whether one is in memory at the moment.
  EXPECT_TRUE(module->IsAvailableResourcePack("Screen"));
  user->offered.clear();
  // The lower-case name finds "Screen" as well, and the reloaded bundle is offered to the users
  // again, which is why offered was cleared just before.
  ASSERT_TRUE(RunRoutine(p->ReloadResource("screen")));
  EXPECT_TRUE(p->FindWrapper("Screen")->IsLoaded());
  EXPECT_EQ(user->offered, (std::vector<std::string>{"Screen"}));
  ASSERT_TRUE(RunRoutine(p->ReloadResource("Screen")));  // loaded already: nothing happens
  EXPECT_EQ(user->offered.size(), 1u);
  p->UnloadResource("Nobody");  // no such bundle: nothing changes
}

TEST_F(ProviderTest, OnDemandLoadOfUnlistedOrLoadedBundles) {
  packaged.Add(Bundle("extra", true));
  packaged.WriteDescription();
  summary = Data::BundleInfoList{packaged.descriptors()[0]};
  StartModule(AssetPacking::localBundles);
  std::vector<bool> results;
  // Both calls share this callback, so results keeps their order: the failed load first, then the
  // successful one.
  ExtensibleResourceManager::OnSuccess done = [&](bool ok) { results.push_back(ok); };
  {
    Platform::LogCapture log;
    // A failed load still ends its routine normally, so RunRoutine is true here and the failure
    // shows only in the callback and the log.
    ASSERT_TRUE(RunRoutine(module->LoadResource("nothere", nullptr, done)));
    EXPECT_TRUE(log.Contains("Fail to load bundle : nothere. Not in available remote asset bundles list"));
  }
  EXPECT_EQ(user->addedNew, 0);
  int announced = 0;
  // Added after the start, so downloads announced during start-up are not counted.
  Provider()->OnPrepareResourceDownloading.Add([&](const Data::BundleInfoList&) { ++announced; });
  user->offered.clear();
  ASSERT_TRUE(RunRoutine(module->LoadResource("extra", nullptr, done)));
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_EQ(announced, 0);             // loaded already: no download announced
  EXPECT_TRUE(user->offered.empty());  // nor offered again
  EXPECT_EQ(user->addedNew, 1);        // but every factory hears of it
}

}  // namespace Tillbrook::Testing

namespace Tillbrook::Testing {

TEST_F(ProviderTest, PlainModuleKeepsTheSummaryListForStartsWithoutOne) {
  packaged.Add(Bundle("M", true));
  packaged.WriteDescription();
  auto remote = Bundle("R", false);
  // Add after WriteDescription changes only the folder and the list in memory. If R is offered,
  // its descriptor can only have come from the summary.
  packaged.Add(remote);  // the file is there, the description does not list it
  summary = Data::BundleInfoList{remote.info};
  // Does what StartModule does, but for the base class. The fixture's module pointer is not set
  // here, so the routine is started on the new component and stepped directly instead of through
  // RunRoutine.
  auto start = [&] {
    if (moduleObject) {
      Platform::SceneObject::Destroy(moduleObject.get());
      engine.Step(1.0f / 60.0f);
    }
    moduleObject = Platform::SceneObject::Create("Plain");
    auto* plain = moduleObject->AddComponent<BaseResourceManager>();
    plain->OverrideBuildSettings(AssetPacking::remoteBundles, false, "1.0.0");
    plain->SetFolders(packaged.root(), {}, dataFolder);
    // The getter looks at summary when it is called, so the reset further down takes effect in the
    // second start.
    plain->SetSummary(nullptr, [this]() -> const Data::BundleInfoList* { return summary ? &*summary : nullptr; });
    auto handle = plain->StartRoutine(plain->Init());
    EXPECT_TRUE(StepUntil(engine, [&] { return !handle.IsRunning(); }));
    return plain;
  };
  auto* plain = start();
  EXPECT_EQ(plain->DefaultBindleUsageMode(), BundleUsageMode::Dynamic);
  EXPECT_EQ(user->offered, (std::vector<std::string>{"R"}));
  EXPECT_NE(Preferences::GetString("ActualBundlesList").find("\"name\":\"R\""), std::string::npos);
  // Without a summary the kept list is loaded.
  summary.reset();
  user->offered.clear();
  // R is still absent from the description, which lists only M, so offering R again shows that the
  // list came from Preferences.
  start();
  EXPECT_EQ(user->offered, (std::vector<std::string>{"R"}));
}

TEST_F(ProviderTest, LinkLoadingTwiceRunsOneLoad) {
  auto p = Bundle("slow", true);
  auto archive = BundleArchive::Open(p.bytes, "slow");
  auto loaded = std::make_shared<LoadedBundle>(*archive, p.info);
  int loads = 0;
  // A static function with parameters by value, because a coroutine keeps its parameters in its
  // own frame. Captures of a lambda would be gone if the closure ended before the routine resumed.
  struct Loader {
    static Platform::Routine Run(std::shared_ptr<LoadedBundle> bundle, BundleWrapper::Completion done) {
      // Holds the load open for a frame, so that all three starts below meet it unfinished.
      co_await Platform::NextFrame{};
      done(bundle);
    }
  };
  auto wrapper =
      std::make_shared<BundleWrapper>(p.info, BundleUsageMode::Dynamic, [&](Data::BundleInfoPtr, BundleWrapper::Completion done) {
        ++loads;
        return Loader::Run(loaded, std::move(done));
      });
  auto a = LoadMap<TextAsset>(*wrapper, "T");
  auto b = LoadMap<TextAsset>(*wrapper, "T");
  Platform::RoutineHost host;
  host.Start(a.Find("slow")->LoadAsync());
  host.Start(a.Find("slow")->LoadAsync());  // loading already: ends at once
  host.Start(b.Find("slow")->LoadAsync());  // another link of the same bundle waits for the same load
  // Checked before any frame is stepped: the first start has called the loader at once and the
  // other two have not.
  EXPECT_EQ(loads, 1);
  StepFrames(engine, 3);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(a.Find("slow")->Get()->text, "text of slow");
  EXPECT_EQ(b.Find("slow")->Get()->text, "text of slow");
  // Uses are counted by link and not by call: three calls were made, but a and b have one link
  // each, which gives 2.
  EXPECT_EQ(wrapper->UsesOf("T/slow.txt"), 2);
}

}  // namespace Tillbrook::Testing
