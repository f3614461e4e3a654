// Factories fed by bundles: configuration assets by exact class with defaults, checks and JSON
// overwrites; package flags; later bundles winning; view templates with their pools; HUD factories.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "data/SerializableDictionary.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/AssetDecoder.h"
#include "resources/BaseViewFactory.h"
#include "resources/BundleWrapper.h"
#include "resources/ConfigAssetJson.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Testing {

using namespace Corvanta::Core::ResourceManagement;
using Tillbrook::Game::GameConfigsFactory;

// Configuration classes of the tests.
class HintsConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(HintsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  // Counts how often an overwrite got as far as clearing, which lets a test see that a rejected
  // text never reached this point.
  void ClearBeforeJsonOverwrite() override { ++clears; }

  // The initial values of these fields serve twice: they stand for members the JSON leaves out,
  // and they replace values that fail Check or have the wrong kind.
  float interval = 10.0f;
  std::int32_t maxHints = 3;
  std::string title = "Hints";
  // Starts with one entry, so a test can tell whether loaded keys replace the default map or are
  // added to it.
  Tillbrook::Game::SerializableDictionary<std::string, float> weights{{"en", 1.0f}};
  // Left out of Fields, so JSON neither sets nor writes it.
  int clears = 0;

  // The one list of members for both reading and writing. Its order is also the order in the
  // written text, where "interval" follows "$type"; moving a line changes what ToJsonText gives.
  template <class V>
  void Fields(V& v) {
    TB_F(interval);
    TB_F(maxHints);
    TB_F(title);
    TB_F(weights);
  }
  // The rules are applied on loading and again after an overwrite. For example an interval of 500
  // or 0.1 lies outside 0.5 to 60 and becomes 10.
  void Check(ConfigCheck<HintsConfig>& c) {
    c.Range("interval", &HintsConfig::interval, 0.5f, 60.0f);
    c.AtLeast("maxHints", &HintsConfig::maxHints, 1);
    c.NotEmpty("title", &HintsConfig::title);
  }
};
TB_CONFIG_ASSET_JSON(HintsConfig)

class DerivedHintsConfig : public HintsConfig {
  // Adds no members and inherits AssetType, so its assets lie in the same folder as those of
  // HintsConfig and only the class tells them apart.
  TB_CONFIG_ASSET(DerivedHintsConfig)
};
TB_CONFIG_ASSET_JSON(DerivedHintsConfig)

// Only ever asked for by its class, never registered before its bundle loads.
class LateConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(LateConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  // Differs from the 42 in the test's asset, so a configuration made without reading its text
  // would be noticed.
  std::int32_t value = 1;
  template <class V>
  void Fields(V& v) {
    TB_F(value);
  }
};
TB_CONFIG_ASSET_JSON(LateConfig)

// A bundle loaded at once from a packed source (no provider in the way).
std::shared_ptr<BundleWrapper> LoadedWrapper(const Packed& p, BundleUsageMode mode = BundleUsageMode::Dynamic) {
  auto archive = BundleArchive::Open(p.bytes, p.info->name);
  // The loader lambda below holds this by shared pointer, so the opened bundle stays alive as long
  // as the wrapper keeps its loader.
  auto loaded = std::make_shared<LoadedBundle>(*archive, p.info);
  auto w = std::make_shared<BundleWrapper>(p.info, mode,
                                           [loaded](Data::BundleInfoPtr, BundleWrapper::Completion done) -> Platform::Routine {
                                             // The completion is called directly and the returned
                                             // routine is empty, so the load ends within Start.
                                             // That is why the wrapper can be returned at once,
                                             // with no frames stepped and the local host going
                                             // away.
                                             done(loaded);
                                             return {};
                                           });
  Platform::RoutineHost host;
  host.Start(w->Load());
  return w;
}

class FactoryTest : public ::testing::Test {
 protected:
  // The engine is declared below but, being a member, is already constructed when this body runs.
  FactoryTest() { engine.Scenes().LoadScene("Test"); }
  Platform::Engine engine;
};

TEST_F(FactoryTest, ConfigurationsByExactClassLaterBundleWins) {
  // Registered before the bundles are added, so that their assets are made into objects and don't
  // wait as text for an unknown class.
  RegisterConfigClass<HintsConfig>();
  RegisterConfigClass<DerivedHintsConfig>();
  auto a = PackSource({"a",
                       true,
                       true,
                       "",
                       {{"GameConfigs/Hints.json", R"({"$type":"HintsConfig","interval":5})"},
                        {"GameConfigs/Derived.json", R"({"$type":"DerivedHintsConfig","interval":7})"}}},
                      "1.0.0");
  auto b =
      PackSource({"b", false, true, "", {{"GameConfigs/OtherName.json", R"({"$type":"HintsConfig","interval":9})"}}}, "1.0.0");
  GameConfigsFactory factory;
  factory.AddPackage(LoadedWrapper(a));
  ASSERT_NE(factory.GetConfig<HintsConfig>(), nullptr);
  EXPECT_FLOAT_EQ(factory.GetConfig<HintsConfig>()->interval, 5.0f);
  factory.AddPackage(LoadedWrapper(b));
  auto hints = factory.GetConfig<HintsConfig>();
  ASSERT_NE(hints, nullptr);
  EXPECT_FLOAT_EQ(hints->interval, 9.0f);  // the later asset of the class, whatever its name
  EXPECT_EQ(hints->name, "OtherName");
  EXPECT_EQ(factory.GetConfig<HintsConfig>(), hints);  // one shared object
  // Exact class: the derived configuration is not found as its base, nor the base as the derived.
  EXPECT_FLOAT_EQ(factory.GetConfig<DerivedHintsConfig>()->interval, 7.0f);
  // Both loaded configurations derive from this base, yet neither is returned for it: the lookup
  // compares the exact type and does not walk up the hierarchy.
  EXPECT_EQ(factory.GetConfig(std::type_index(typeid(BaseConfigAsset))), nullptr);
  // The key is the class name and not the asset's name, which is "OtherName" for this object.
  EXPECT_EQ(factory.GetConfigByName("HintsConfig"), hints);
  // Three assets were loaded, but the second HintsConfig took the place of the first, which leaves
  // one entry for each of the two classes.
  EXPECT_EQ(factory.Count(), 2u);
}

TEST_F(FactoryTest, DefaultsKeptAndBadValuesReplacedByDefaults) {
  RegisterConfigClass<HintsConfig>();
  // Started before the package is added, so that it also catches warnings given while the assets
  // are decoded.
  Platform::LogCapture log;
  auto p = PackSource(
      {"c",
       false,
       true,
       "",
       {{"GameConfigs/Hints.json",
         R"({"$type":"HintsConfig","interval":500,"maxHints":"many","title":"","weights":{"m_keys":["de"],"m_values":[0.5]}})"}}},
      "1.0.0");
  GameConfigsFactory factory;
  factory.AddPackage(LoadedWrapper(p));
  auto hints = factory.GetConfig<HintsConfig>();
  ASSERT_NE(hints, nullptr);
  EXPECT_FLOAT_EQ(hints->interval, 10.0f);  // out of range: default
  EXPECT_EQ(hints->maxHints, 3);            // wrong kind: default
  EXPECT_EQ(hints->title, "Hints");         // empty: default
  // The dictionary is stored as two parallel lists, keys and values. The loaded pair "de" with 0.5
  // replaces the default map; were it merged, "en" would still be there and the count would be 2.
  ASSERT_EQ(hints->weights.Count(), 1u);
  EXPECT_TRUE(hints->weights.ContainsKey("de"));
  EXPECT_TRUE(log.Contains("HintsConfig.interval must be from 0.5 to 60"));
  EXPECT_TRUE(log.Contains("HintsConfig.title must not be empty"));
  EXPECT_TRUE(log.Contains("maxHints"));
}

TEST_F(FactoryTest, JsonOverwriteChangesNamedFieldsOfTheSharedObject) {
  RegisterConfigClass<HintsConfig>();
  auto p = PackSource({"d", false, true, "", {{"GameConfigs/Hints.json", R"({"$type":"HintsConfig","interval":5,"title":"T"})"}}},
                      "1.0.0");
  GameConfigsFactory factory;
  factory.AddPackage(LoadedWrapper(p));
  auto reader = factory.GetConfig<HintsConfig>();
  // The 0.1 is below the minimum of 0.5. The field then goes to the class default of 10, not back
  // to the 5 it held before.
  ASSERT_TRUE(reader->OverwriteFromJson(R"({"maxHints":8,"interval":0.1})"));
  EXPECT_EQ(reader->clears, 1);
  EXPECT_EQ(reader->maxHints, 8);
  EXPECT_FLOAT_EQ(reader->interval, 10.0f);  // checked: out of range, the class default
  EXPECT_EQ(reader->title, "T");             // not named: unchanged
  // Asking the factory again gives the same object, so everyone who holds the configuration sees
  // the overwrite.
  EXPECT_EQ(factory.GetConfig<HintsConfig>()->maxHints, 8);
  Platform::LogCapture log;
  EXPECT_FALSE(reader->OverwriteFromJson("[1,2]"));
  EXPECT_FALSE(reader->OverwriteFromJson("{broken"));
  // Neither an array nor malformed text gets as far as ClearBeforeJsonOverwrite, so a rejected
  // overwrite leaves the object as it was.
  EXPECT_EQ(reader->clears, 1);
  EXPECT_EQ(reader->maxHints, 8);
  // Written back with its class.
  EXPECT_EQ(reader->ToJsonText().rfind("{\"$type\":\"HintsConfig\",\"interval\":10", 0), 0u) << reader->ToJsonText();
}

TEST_F(FactoryTest, ConfigurationOfAClassNotYetKnownWaitsForIt) {
  auto p = PackSource({"e",
                       false,
                       true,
                       "",
                       {{"GameConfigs/Late.json", R"({"$type":"LateConfig","value":42})"},
                        {"GameConfigs/Nobody.json", R"({"$type":"NoSuchClass"})"},
                        {"GameConfigs/Untyped.json", R"({"value":1})"}}},
                      "1.0.0");
  // LateConfig is deliberately not registered here. Its text has to wait until the typed GetConfig
  // call below makes the class known.
  Platform::LogCapture log;
  GameConfigsFactory factory;
  factory.AddPackage(LoadedWrapper(p));
  // The untyped asset is not among these: with no class name there is nothing to wait for, and it
  // is only logged.
  EXPECT_EQ(factory.PendingClassNames(), (std::vector<std::string>{"LateConfig", "NoSuchClass"}));
  EXPECT_TRUE(log.Contains("has no \"$type\""));
  // Asking by type makes the class known and builds the object from the waiting text, which then
  // leaves the pending list. Asking by name, as for "NoSuchClass" below, can't do this, since a
  // name alone brings no class with it.
  auto late = factory.GetConfig<LateConfig>();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->value, 42);
  EXPECT_EQ(factory.PendingClassNames(), (std::vector<std::string>{"NoSuchClass"}));
  EXPECT_EQ(factory.GetConfigByName("NoSuchClass"), nullptr);
}

// A configuration text that is no configuration is reported by its path with the parser's words and
// the byte where it broke, and gives nothing.
TEST_F(FactoryTest, ABrokenConfigurationIsReportedAndGivesNothing) {
  RegisterConfigClass<HintsConfig>();
  // The columns count from 1. In the first text the digit 5 is column 35, so the missing brace is
  // noticed at 36. In the second the comma is column 36 and the brace after it is the error, at
  // 37. In the third, the "t" of "tail" at 25 could still begin "true", and the "a" at 26 ends
  // that.
  struct Case {
    const char* text;
    const char* report;
  } cases[] = {
      {R"({"$type":"HintsConfig","interval":5)",
       "GameConfigs/Hints.json is not a JSON object: JSON parse error at line 1, column 36"},
      {R"({"$type":"HintsConfig","interval":5,})",
       "GameConfigs/Hints.json is not a JSON object: JSON parse error at line 1, column 37"},
      {R"({"$type":"HintsConfig"} tail)", "GameConfigs/Hints.json is not a JSON object: JSON parse error at line 1, column 26"},
      {"[1,2]", "GameConfigs/Hints.json is not a JSON object"},
      {R"({"interval":5})", "configuration Hints has no \"$type\""},
      {R"({"$type":7})", "configuration Hints has no \"$type\""},
      {R"({"$type":""})", "configuration Hints has no \"$type\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(DecodeAsset("GameConfigs/Hints.json", c.text, AssetKind::Config, "GameConfigs", error), nullptr);
    // Only the start of the message is compared, so the parser may add details behind the
    // position. The last three cases parse well and fail on a class name that is absent, not a
    // string, or empty.
    EXPECT_EQ(error.rfind(c.report, 0), 0u) << error;
  }
}

// Texts the quick reader leaves to the general parser load as the general parser reads them: a \u
// escape gives its character, a repeated member its last value.
TEST_F(FactoryTest, ConfigurationsTheQuickReaderLeavesLoadAsBefore) {
  RegisterConfigClass<HintsConfig>();
  auto p = PackSource({"g",
                       false,
                       true,
                       "",
                       {{"GameConfigs/Hints.json", R"({"$type":"HintsConfig","title":"\u00e9","interval":5,"interval":6})"}}},
                      "1.0.0");
  GameConfigsFactory factory;
  factory.AddPackage(LoadedWrapper(p));
  auto hints = factory.GetConfig<HintsConfig>();
  ASSERT_NE(hints, nullptr);
  // The escape stands for U+00E9, which takes two bytes in UTF-8: 0xE9 is split into 00011 and
  // 101001, giving 0xC3 and 0xA9.
  EXPECT_EQ(hints->title, "\xC3\xA9");
  EXPECT_FLOAT_EQ(hints->interval, 6.0f);
}

// A factory that records what it was given, with chosen package flags.
class FlagFactory : public MapFactory<TextAsset> {
 public:
  // The key chooses the folder this factory reads, and the three flags are returned unchanged by
  // the overrides below, so one class covers every row of the flag table.
  FlagFactory(std::string key, bool reload, bool stay, bool keep)
      : key_(std::move(key)), reload_(reload), stay_(stay), keep_(keep) {}
  std::string AssetType() const override { return key_; }
  bool ReloadPackage() const override { return reload_; }
  bool DontUnloadPackage() const override { return stay_; }
  bool DontDestroyPackage() const override { return keep_; }

 private:
  std::string key_;
  bool reload_, stay_, keep_;
};

TEST_F(FactoryTest, PackageFlagsSetTheUsageModeInOrder) {
  auto p = PackSource({"f", false, true, "", {{"T/x.txt", "x"}}}, "1.0.0");
  // The flags act one after another on the current mode. In the fifth row, Static first becomes
  // Dynamic through reload, and from there keep can make it DontDestroy; in the third row, without
  // reload, the same keep leaves Static alone.
  struct Case {
    BundleUsageMode start;
    bool reload, stay, keep;
    BundleUsageMode expected;
  } cases[] = {
      {BundleUsageMode::Static, true, false, false, BundleUsageMode::Dynamic},
      {BundleUsageMode::Dynamic, true, true, false, BundleUsageMode::Static},  // stay wins over reload
      {BundleUsageMode::Static, false, false, true, BundleUsageMode::Static},  // DoNotDestroy leaves Static
      {BundleUsageMode::Dynamic, false, false, true, BundleUsageMode::DontDestroy},
      {BundleUsageMode::Static, true, false, true, BundleUsageMode::DontDestroy},
      {BundleUsageMode::DontDestroy, false, true, false, BundleUsageMode::Static},
  };
  for (const auto& c : cases) {
    // Each row gets its own wrapper, because AddPackage changes the mode and would carry it over
    // into the next row.
    auto w = LoadedWrapper(p, c.start);
    FlagFactory f("T", c.reload, c.stay, c.keep);
    f.AddPackage(w);
    EXPECT_EQ(w->BundleUsageUsageMode(), c.expected);
    EXPECT_EQ(*f.Get("x")->text.data(), 'x');
  }
  // A bundle that lists nothing under the key is left alone.
  auto w = LoadedWrapper(p, BundleUsageMode::Static);
  // Reload is set on purpose: had the bundle counted as a match, its mode would have turned from
  // Static to Dynamic.
  FlagFactory other("Other", true, false, false);
  other.AddPackage(w);
  EXPECT_EQ(w->BundleUsageUsageMode(), BundleUsageMode::Static);
  EXPECT_TRUE(other.map().Empty());
}

TEST_F(FactoryTest, LaterBundleWinsByNameAndKeepsFirstPlace) {
  auto a = PackSource({"a", false, true, "", {{"T/X.txt", "from a"}, {"T/Y.txt", "y"}}}, "1.0.0");
  auto b = PackSource({"b", false, true, "", {{"T/X.txt", "from b"}}}, "1.0.0");
  FlagFactory f("T", false, false, false);
  f.AddPackage(LoadedWrapper(a));
  f.AddPackage(LoadedWrapper(b));
  EXPECT_EQ(f.Get("X")->text, "from b");
  // Replacing "X" changes its content but not its position, so it still comes before "Y" although
  // its text arrived last.
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(FactoryTest, AssetUsesAreCountedPerPath) {
  auto p = PackSource({"g", false, true, "", {{"T/x.txt", "x"}, {"T/y.txt", "y"}}}, "1.0.0");
  auto w = LoadedWrapper(p, BundleUsageMode::Dynamic);
  // Building the map only creates links. No use is counted until one of them is asked for its
  // asset.
  auto map = LoadMap<TextAsset>(*w, "T");
  const AssetLink<TextAsset>* x = map.Find("x");
  ASSERT_NE(x, nullptr);
  x->Get();
  w->LoadAsset("T/x.txt", AssetKind::Text, "T");
  // The two counters measure different things: Usages is 1 because one path is in use, while
  // UsesOf is 2 because that path was loaded twice, once through the link and once directly.
  EXPECT_EQ(w->Usages(), 1);
  EXPECT_EQ(w->UsesOf("T/x.txt"), 2);
  // A use may be given back by either way, whichever way it was taken: 2 less one through the link
  // and one through the wrapper leaves 0.
  x->Unload();
  w->UnloadAsset("T/x.txt");
  EXPECT_EQ(w->Usages(), 0);
  w->UnloadAsset("T/y.txt");  // no uses: nothing changes
  EXPECT_EQ(w->Usages(), 0);
  // After Unload the link loads again and counts a new use.
  EXPECT_EQ(x->Get()->text, "x");
  EXPECT_EQ(w->UsesOf("T/x.txt"), 1);
  // The immediate load of a released Dynamic bundle answers nothing, with the error line.
  w->Unload(true);
  Platform::LogCapture log;
  // This path was never loaded in the test, so no object from earlier could answer in place of the
  // released bundle.
  EXPECT_EQ(w->LoadAsset("T/y.txt", AssetKind::Text, "T"), nullptr);
  EXPECT_TRUE(log.Contains("Bundle g doesn't support sync asset loading"));
}

// A pooled view of the tests.
class TestView : public Platform::Component, public PoolableView<TestView> {
 public:
  // Set by the builder from the template, which lets the tests see which number got through.
  float width = 0;
};

class TestViewFactory : public BaseViewFactory<TestView> {
 public:
  std::string AssetType() const override { return "Dialog"; }
};

class ViewFactoryTest : public FactoryTest {
 protected:
  void SetUp() override {
    // The registry is static and this builder captures the fixture, so the entry must be cleared
    // in TearDown before the fixture goes away.
    ObjectTemplates::Register("Dialog", "InfoDialog", [this](const ObjectTemplate& t, Platform::SceneObject* parent) {
      ++built;
      auto root = Platform::SceneObject::Create(t.name, parent);
      // The arguments after the name are the default and the allowed range. The 99999 of "Wide"
      // lies beyond 2000 and therefore gives 100, not 2000.
      root->AddComponent<TestView>()->width = t.Float("width", 100, 10, 2000);
      return root;
    });
    container = Platform::SceneObject::Create("Pools");
    parent = Platform::SceneObject::Create("Parent");
    // Moved away from the origin so that a zero local position (world x 100) can be told from a
    // zero world position.
    parent->transform().SetPosition({100, 0, 0});
    // Three ways to find a builder: "InfoDialog" is built by the one registered under its own
    // name, "Wide" names that one through "$template", and "NoBuilder" has neither.
    auto p = PackSource({"views",
                         false,
                         true,
                         "",
                         {{"Dialog/InfoDialog.json", R"({"width":640})"},
                          {"Dialog/Wide.json", R"({"$template":"InfoDialog","width":99999})"},
                          {"Dialog/NoBuilder.json", R"({"width":1})"}}},
                        "1.0.0");
    factory.AddPackage(LoadedWrapper(p));
    // Pools made from this map put returned views under the container, which is given as a handle,
    // so it may be destroyed while the pools still exist.
    factory.poolMap = PoolsMap<std::string, TestView>(container->handle());
  }
  void TearDown() override { ObjectTemplates::Clear(); }

  TestViewFactory factory;
  std::shared_ptr<Platform::SceneObject> container, parent;
  int built = 0;
};

TEST_F(ViewFactoryTest, PooledInstanceIsReusedAndActivated) {
  TestView* v = factory.CreateView("InfoDialog", parent.get());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(built, 1);
  EXPECT_FLOAT_EQ(v->width, 640.0f);
  EXPECT_EQ(v->gameObject().parent(), parent.get());
  v->RemoveToPool();
  EXPECT_FALSE(v->gameObject().activeSelf());
  EXPECT_EQ(v->gameObject().parent(), container.get());
  v->RemoveToPool();  // already pooled: not twice
  // The second RemoveToPool must not add the view again; with two entries, two later callers would
  // be handed the same object.
  EXPECT_EQ(factory.poolMap["InfoDialog"]->Count(), 1u);
  TestView* again = factory.CreateView("InfoDialog", parent.get());
  EXPECT_EQ(again, v);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(again->gameObject().activeSelf());
  // Taking the view out empties the pool, so a further request could not be given the instance
  // that is now in use.
  EXPECT_EQ(factory.poolMap["InfoDialog"]->Count(), 0u);
}

TEST_F(ViewFactoryTest, PositionRulesOfPooledAndNewInstances) {
  TestView* v = factory.CreateView("InfoDialog", parent.get(), false);
  EXPECT_FLOAT_EQ(v->transform().localPosition().x, 0.0f);  // a new clone sits at zero either way
  v->RemoveToPool();
  // The pooled view has kept its local position of zero, so moving the container to x 5 also
  // brings the view to world x 5.
  container->transform().SetPosition({5, 0, 0});
  TestView* kept = factory.CreateView("InfoDialog", parent.get(), false);
  // With the flag false, the view stays at world x 5 under a parent at 100, which makes its local
  // x -95. With true, as below, the local position is set to zero and the view lands at 100.
  EXPECT_FLOAT_EQ(kept->transform().position().x, 5.0f);  // world position kept
  kept->RemoveToPool();
  TestView* zeroed = factory.CreateView("InfoDialog", parent.get(), true);
  EXPECT_FLOAT_EQ(zeroed->transform().position().x, 100.0f);
}

TEST_F(ViewFactoryTest, UnknownNamesAndBrokenTemplatesGiveDummyViews) {
  Platform::LogCapture log;
  // The two names fail at different points: "Missing" has no template at all, while "NoBuilder"
  // has one that nothing can build. Both still give the caller a usable view.
  for (const char* name : {"Missing", "NoBuilder"}) {
    TestView* v = factory.CreateView(name, parent.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->gameObject().name(), "DummyView");
    EXPECT_EQ(v->gameObject().parent(), parent.get());
  }
  EXPECT_TRUE(log.Contains("No builder for the template Dialog/NoBuilder"));
  // A number out of its range falls back to the builder's default, with a warning.
  TestView* wide = factory.CreateView("Wide", parent.get());
  EXPECT_FLOAT_EQ(wide->width, 100.0f);
  EXPECT_TRUE(log.Contains("Template Dialog/Wide: width is out of its range"));
  EXPECT_EQ(factory.GetTemplate("Missing"), nullptr);
  EXPECT_EQ(factory.GetTemplate("InfoDialog")->Int("width", 0), 640);
}

TEST_F(ViewFactoryTest, PoolWithoutContainerDestroysAndClearPoolDestroysIdle) {
  TestView* a = factory.CreateView("InfoDialog", parent.get());
  TestView* b = factory.CreateView("InfoDialog", parent.get());
  // Handles are taken while the views are alive, because the raw pointers may not be used once the
  // objects are destroyed. A handle then simply tests as false.
  auto ha = Platform::SceneObject::HandleOf(a);
  auto hb = Platform::SceneObject::HandleOf(b);
  a->RemoveToPool();
  factory.ClearPool();
  // A frame is stepped before each check so that the destruction has been carried out.
  StepFrames(engine, 1);
  EXPECT_FALSE(ha);
  // The pools' container is gone: a view returned now is destroyed instead of pooled.
  factory.poolMap = PoolsMap<std::string, TestView>(container->handle());
  factory.CreateView("Wide", parent.get());
  Platform::SceneObject::Destroy(container.get());
  StepFrames(engine, 1);
  // The view came from a pool of the replaced map, so it is attached by hand to a pool of the new
  // one, whose container no longer exists.
  b->SetPool(factory.poolMap["InfoDialog"]);
  b->RemoveToPool();
  StepFrames(engine, 1);
  EXPECT_FALSE(hb);
}

TEST_F(FactoryTest, HudFactoriesAnswerByName) {
  ObjectTemplates::Register("MainHUD", "CoinsCounter", [](const ObjectTemplate& t, Platform::SceneObject* parent) {
    return Platform::SceneObject::Create(t.name, parent);
  });
  auto p = PackSource({"hud", false, true, "", {{"MainHUD/CoinsCounter.json", R"({"height":80})"}}}, "1.0.0");
  Tillbrook::Game::MainHudFactory hud;
  auto w = LoadedWrapper(p, BundleUsageMode::Dynamic);
  hud.AddPackage(w);
  // The wrapper started as Dynamic; adding it to the HUD factory is what moved it to DontDestroy,
  // so its elements outlive a change of scene.
  EXPECT_EQ(w->BundleUsageUsageMode(), BundleUsageMode::DontDestroy);
  std::shared_ptr<ObjectTemplate> element;
  EXPECT_FALSE(hud.TryGetHudElement("Missing", element));
  EXPECT_EQ(element, nullptr);
  ASSERT_TRUE(hud.TryGetHudElement("CoinsCounter", element));
  EXPECT_EQ(element->Int("height", 0), 80);
  EXPECT_EQ(hud.GetHudElement("Missing"), nullptr);
  auto go = element->Instantiate(nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "CoinsCounter");
  // This test uses the plain FactoryTest fixture, which has no TearDown of its own, so the
  // registered builder is removed here.
  ObjectTemplates::Clear();
}

TEST_F(FactoryTest, LevelTextsReachTheLevelsSink) {
  auto p = PackSource(
      {"levels", true, true, "", {{"LevelAsset/level_1.json", "{\"l\":1}"}, {"LevelAsset/level_2.json", "{\"l\":2}"}}}, "1.0.0");
  Tillbrook::Game::LevelAssetsFactory levels;
  auto w = LoadedWrapper(p, BundleUsageMode::Dynamic);
  levels.AddPackage(w);  // before a sink is there: kept
  EXPECT_EQ(w->BundleUsageUsageMode(), BundleUsageMode::DontDestroy);
  std::vector<std::pair<std::string, std::string>> got;
  // The sink gets a function that reads the text, not the text itself, so a receiver can put off
  // the reading until the level is needed. The ASSERT inside leaves only this lambda, not the
  // test.
  levels.SetSink([&](const std::string& name, Tillbrook::Game::LevelAssetsFactory::TextSource text) {
    auto read = text();
    ASSERT_TRUE(read) << name;
    got.emplace_back(name, std::move(*read));
  });
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"level_1", "{\"l\":1}"}, {"level_2", "{\"l\":2}"}}));
  auto again = PackSource({"more", false, true, "", {{"LevelAsset/level_2.json", "{\"l\":22}"}}}, "1.0.0");
  // With a sink in place, a new bundle is passed on straight away. "level_2" is delivered a second
  // time under the same name, so the receiver has to let the later one win.
  levels.AddPackage(LoadedWrapper(again));
  EXPECT_EQ(got.back(), (std::pair<std::string, std::string>{"level_2", "{\"l\":22}"}));
}

}  // namespace Tillbrook::Testing
