/*
 * Draws the developer panel and the stats readouts with Dear ImGui over the game's window and
 * connects the pages to the modules that do the work. The constructor wires the modules, registers
 * the pages, sets up the ImGui context and takes over input through a gate. DrawFrame then runs
 * each frame: it feeds the taken input, draws the selected page and renders. Most buttons queue
 * their work with Later, and the queue runs after the frame is rendered, so an action may hide the
 * panel or throw without breaking a half-built ImGui frame. Text fields and list indices are
 * members, because ImGui keeps no values of its own.
 */
#include "admin/AdminTools.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cxxabi.h>
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <typeinfo>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneChanges.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ImGuiOverlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "services/StatsRenderer.h"

namespace Tillbrook::Game {

namespace {

// Given to the hang tests as their length. The button labels and the ads page's text spell out "10
// s" by hand, so they have to change together with it.
constexpr double kHangTestSeconds = 10;

// Our keys, by their place in ImGui's key map.
constexpr Platform::KeyCode kMappedKeys[] = {
    Platform::KeyCode::Tab,       Platform::KeyCode::LeftArrow, Platform::KeyCode::RightArrow, Platform::KeyCode::UpArrow,
    Platform::KeyCode::DownArrow, Platform::KeyCode::Home,      Platform::KeyCode::End,        Platform::KeyCode::Delete,
    Platform::KeyCode::Backspace, Platform::KeyCode::Return,    Platform::KeyCode::Escape};
// Runs in parallel with kMappedKeys: entry i of both is the same key, and i is also its slot in
// ImGui's KeysDown. Tab is slot 0 in both and Return/Enter slot 9. A key added to one list has to
// be added at the same place in the other, or presses arrive as another key.
constexpr ImGuiKey_ kImGuiKeys[] = {ImGuiKey_Tab,       ImGuiKey_LeftArrow, ImGuiKey_RightArrow, ImGuiKey_UpArrow,
                                    ImGuiKey_DownArrow, ImGuiKey_Home,      ImGuiKey_End,        ImGuiKey_Delete,
                                    ImGuiKey_Backspace, ImGuiKey_Enter,     ImGuiKey_Escape};

// A drop-down over a list of strings that writes the picked entry into index. It returns true when
// the pick differs from the old index, so callers can act on a real change: with index 2, picking
// entry 2 again gives false. An index outside the list, such as -1, shows an empty box and marks
// no entry as selected.
bool Combo(const char* label, int32_t& index, const std::vector<std::string>& entries) {
  bool changed = false;
  const char* shown =
      index >= 0 && static_cast<size_t>(index) < entries.size() ? entries[static_cast<size_t>(index)].c_str() : "";
  if (ImGui::BeginCombo(label, shown)) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const bool selected = static_cast<size_t>(index) == i;
      if (ImGui::Selectable(entries[i].c_str(), selected)) {
        // Compared before index is overwritten on the next line; the other way round it would
        // never report a change.
        changed = index != static_cast<int32_t>(i);
        index = static_cast<int32_t>(i);
      }
    }
    // ImGui wants EndCombo exactly when BeginCombo returned true, which is why it sits inside the
    // branch.
    ImGui::EndCombo();
  }
  return changed;
}

// A class name as written in the code.
std::string Demangled(const char* name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : name;
  // __cxa_demangle returns a malloc'ed buffer that the caller frees. On failure the pointer is
  // null, which free accepts, and the raw name has been copied instead.
  std::free(plain);
  return out;
}

// A control whose value the game does not read: said so next to it.
// A note of a control that is not offered here, wrapped to the panel's width.
void NotOffered(const char* text) {
  // TextWrapped has no disabled form, so the disabled colour is pushed around it. Each push needs
  // its pop, or the colour leaks into everything drawn afterwards.
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

// SameLine attaches the note to the item drawn last, so this has to be called directly after the
// control it speaks of.
void StoredOnly() {
  ImGui::SameLine();
  ImGui::TextDisabled("(stored only, no effect)");
}

}  // namespace

// The parameter is moved into options_ first, so everything after it reads options_ and not
// options. Members are initialised in the order the class declares them, whatever the order
// written here: options_ and controller_ must be declared ahead of the modules built from them.
// The time-scale callbacks hold the engine by reference, so the engine has to outlive this object.
AdminTools::AdminTools(Platform::Engine& engine, Platform::SceneObject& parent, AdminToolsOptions options)
    : engine_(engine),
      options_(std::move(options)),
      controller_(options_.services),
      coins_(controller_),
      level_(controller_),
      time_(controller_),
      program_(
          controller_, [&engine] { return engine.timeScale(); }, [&engine](float s) { engine.SetTimeScale(s); }),
      keyboard_(program_),
      table_(options_.layouts, options_.tableLines),
      levelStart_(options_.layouts, options_.services.profile, options_.levelStart),
      botTest_([this] {
        // Works on a copy of the sources, so options_ stays as given; a test without its own level
        // source plays from the regular layouts.
        LevelTestSources sources = options_.botTest;
        if (!sources.level) sources.level = options_.layouts.regular;
        return sources;
      }()),
      liveOpsTable_(options_.modules.liveOps, 12),
      boosters_(options_.services.profile, options_.modules.boosters),
      pvp_(options_.modules.pvp),
      wheel_(options_.modules.features),
      prices_(options_.modules.features),
      notifications_(options_.modules.features),
      story_(options_.modules.features, controller_, options_.services.profile),
      offerStarter_(options_.modules.features),
      offerWall_(options_.modules.features) {
  // Hands over addresses of members, so this object must stay where it is for as long as
  // clockShift_ uses them. The lambdas below that capture this depend on the same thing.
  clockShift_.SetEvents(&options_.modules.liveOps, &controller_);
  // DrawProgressPage skips the zero in the last slot, so the coin row offers +100, +1000 and
  // +10000 and no fourth button.
  coins_.addValues = {100, 1000, 10000, 0};
  level_.addValues = {1, 10, 100, 0};
  object_ = Platform::SceneObject::Create("AdminPanel", &parent);
  panel_ = object_->AddComponent<AdminPanel>();
  // A handle beside the raw pointer, because the panel can be destroyed before this object. The
  // wake source and the destructor go through the handle and find null then, where the raw pointer
  // would dangle.
  panelHandle_ = Platform::SceneObject::HandleOf(panel_);
  panel_->SetLive(options_.live);
  // A screen shown by an action closes the panel that asked for it.
  controller_.OnSceneShow = [this] { panel_->HideAdminPanel(); };
  panel_->AddLoadingValues([this] { clockShift_.LoadValues(); });
  panel_->AddLoadingValues([this] { program_.LoadValues(); });
  panel_->AddLoadingValues([this] { levelStart_.LoadValues(); });
  panel_->AddLoadingValues([this] { cohorts_.LoadValues(); });
  AddPages();

  imgui_ = ImGui::CreateContext();
  // ImGui calls act on whichever context is current, so it is set here explicitly, again at the
  // start of each drawn frame and again when the window draws the overlay.
  ImGui::SetCurrentContext(imgui_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is the code's, nothing is written beside the game
  io.LogFilename = nullptr;
  // KeyMap tells ImGui which KeysDown slot holds each of its keys. Slot i is the position in
  // kMappedKeys, and FeedInput fills the slots by the same numbering.
  for (size_t i = 0; i < std::size(kImGuiKeys); ++i) io.KeyMap[kImGuiKeys[i]] = static_cast<int>(i);
  ImFontConfig font;
  font.SizePixels = 20;  // readable at phone size
  io.Fonts->AddFontDefault(&font);
  // The statistics' row titles and the Russian texts are Cyrillic, which the default font lacks:
  // the game's own font lends its Cyrillic letters.
  if (std::error_code ec; std::filesystem::exists(Platform::RegularFontFile(), ec)) {
    ImFontConfig cyrillic;
    // Merge mode adds the glyphs to the font added just before, so this has to follow
    // AddFontDefault and come before the fonts are built. When the font file does not exist the
    // block is skipped and the default font's letters are all there is.
    cyrillic.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(Platform::RegularFontFile().c_str(), 18, &cyrillic, io.Fonts->GetGlyphRangesCyrillic());
  }
  Platform::ImGuiOverlay::BuildFonts();
  ImGui::StyleColorsDark();
  ImGui::GetStyle().ScrollbarSize = 22;
  ImGui::GetStyle().FramePadding = ImVec2(8, 6);
  // Without a window there is no overlay, and SetWindowOverlay returns at once. DrawFrame still
  // builds its frames and runs the queued actions, so the panel keeps working without showing
  // anything.
  if (options_.window) overlay_ = std::make_unique<Platform::ImGuiOverlay>();

  panel_->SetFrameDrawer([this] { DrawFrame(); });
  // The loop rests between input events; a shown panel (or the readouts) wants every frame, so that
  // a release that came with its press is seen a frame later and the readouts move.
  wake_ = engine_.AddWakeSource(
      [this] {
        AdminPanel* panel = panelHandle_.get();
        // The conditional operator binds looser than ||, so the whole "panel shown or stats shown"
        // is the condition: either gives 0, a wake at once, and neither gives kNever. StatsShown
        // is asked even when the panel is gone.
        return (panel && panel->IsShown()) || program_.StatsShown() ? 0.0 : Platform::Engine::kNever;
      },
      "the developer panel");
  Platform::Input& input = Platform::UiSystem::Get(engine_).input();
  // While the panel captures input, pointer, key and text events go to OnGatedInput instead of the
  // game; FeedInput later picks them up from the panel. Both callbacks hold this, so the
  // destructor has to clear the gate.
  input.SetGate([this] { return panel_ && panel_->CapturesInput(); },
                [this](const Platform::GatedInput& taken) {
                  if (panel_) panel_->OnGatedInput(taken);
                });
}

// The order matters. The wake source and the overlay go first, because their callbacks use this
// object, its overlay_ and its context. Only after the window has let go of the overlay callback
// are overlay_ and the ImGui context destroyed. The UI system is looked up with Find and may be
// absent by now. The panel's frame drawer is cleared through the handle, since it too captures
// this.
AdminTools::~AdminTools() {
  engine_.RemoveWakeSource(wake_);
  SetWindowOverlay(false);
  if (auto* ui = Platform::UiSystem::Find(engine_)) {
    ui->input().SetGate({}, {});
    if (setWantsText_) ui->input().SetGateWantsText(false);
  }
  overlay_.reset();
  if (imgui_) ImGui::DestroyContext(imgui_);
  // The panel's object may go before the tools do (the application object is taken down whole).
  if (AdminPanel* panel = panelHandle_.get()) panel->SetFrameDrawer({});
  object_.reset();
}

// Registers the pages one after another. Each has a name, a draw function and, where it holds
// editable fields, an onEnable that refills them from the game, so that editing starts from the
// present value and not from what was typed on an earlier visit. The page structs are local, but
// their lambdas capture this, so they remain valid for as long as this object lives.
void AdminTools::AddPages() {
  AdminPanel::Page progress;
  progress.name = kProgressPage;
  progress.onEnable = [this] {
    coins_.Refresh();
    level_.Refresh();
  };
  progress.draw = [this] { DrawProgressPage(); };
  panel_->AddPage(progress);

  AdminPanel::Page time;
  time.name = kTimePage;
  time.onEnable = [this] {
    time_.Refresh();
    clockShift_.timeShiftInput = std::to_string(AdminPanel::HoursShift());
  };
  time.draw = [this] { DrawTimePage(); };
  panel_->AddPage(time);

  AdminPanel::Page levels;
  levels.name = kLevelsPage;
  levels.draw = [this] { DrawLevelsPage(); };
  panel_->AddPage(levels);

  AdminPanel::Page start;
  start.name = kLevelStartPage;
  start.onEnable = [this] {
    if (levelStart_.controls().style) styleIndex_ = levelStart_.controls().style();
    // The lists put a mechanic one entry after its numeric value: -1 stands at entry 0 and 0 at
    // entry 1. The levels page uses the same offset.
    soughtIndex1_ = static_cast<int32_t>(levelStart_.SelectedMechanics1()) + 1;
    soughtIndex2_ = static_cast<int32_t>(levelStart_.SelectedMechanics2()) + 1;
  };
  start.draw = [this] { DrawLevelStartPage(); };
  panel_->AddPage(start);

  AdminPanel::Page program;
  program.name = kProgramPage;
  program.onEnable = [this] { timeScaleSlider_ = program_.TimeScale(); };
  program.draw = [this] { DrawProgramPage(); };
  panel_->AddPage(program);

  AdminPanel::Page console;
  console.name = kConsolePage;
  console.draw = [this] { DrawConsolePage(); };
  panel_->AddPage(console);

  AdminPanel::Page cohorts;
  cohorts.name = kCohortPage;
  cohorts.draw = [this] { DrawCohortPage(); };
  panel_->AddPage(cohorts);

  AdminPanel::Page ads;
  ads.name = kAdsPage;
  ads.onEnable = [this] { noAdsImpressionsField_ = std::to_string(controller_.NoAdsImpressions()); };
  ads.draw = [this] { DrawAdsPage(); };
  panel_->AddPage(ads);

  AdminPanel::Page missions;
  missions.name = kMissionsPage;
  missions.draw = [this] { DrawMissionsPage(); };
  panel_->AddPage(missions);

  AdminPanel::Page contests;
  contests.name = kContestsPage;
  contests.draw = [this] { DrawContestsPage(); };
  panel_->AddPage(contests);
  AdminPanel::Page dailyGift;
  dailyGift.name = kDailyGiftPage;
  dailyGift.onEnable = [this] {
    const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
    if (!profile || !profile->ProgressiveDaily) return;
    dailyChainField_ = std::to_string(profile->ProgressiveDaily->chain);
    dailyDaysField_ = std::to_string(profile->ProgressiveDaily->daysInARow);
  };
  dailyGift.draw = [this] { DrawDailyGiftPage(); };
  panel_->AddPage(dailyGift);

  AdminPanel::Page botTest;
  botTest.name = kBotTestPage;
  botTest.onEnable = [this] {
    // Keeps the level of an earlier test when there is one (an id above 0), otherwise takes the
    // player's next level, and 1 when nothing can name it.
    botLevelField_ = std::to_string(botTest_.levelId > 0         ? botTest_.levelId
                                    : options_.botTest.nextLevel ? options_.botTest.nextLevel()
                                                                 : 1);
    botRoundsField_ = std::to_string(botTest_.config.targetIterations);
    botPlayersField_ = std::to_string(botTest_.config.numberOfUsers);
  };
  botTest.draw = [this] { DrawBotTestPage(); };
  panel_->AddPage(botTest);

  AdminPanel::Page liveOps;
  liveOps.name = kLiveOpsPage;
  liveOps.onEnable = [this] {
    clockShift_.FillEventSelectDropdown();
    liveOpsTable_.Refresh();
  };
  liveOps.draw = [this] { DrawLiveOpsPage(); };
  panel_->AddPage(liveOps);

  AdminPanel::Page boosters;
  boosters.name = kBoostersPage;
  boosters.draw = [this] { DrawBoostersPage(); };
  panel_->AddPage(boosters);

  AdminPanel::Page duel;
  duel.name = kDuelPage;
  duel.onEnable = [this] { pvp_.Refresh(); };
  duel.draw = [this] { DrawDuelPage(); };
  panel_->AddPage(duel);

  AdminPanel::Page actions;
  actions.name = kActionsPage;
  actions.draw = [this] { DrawActionsPage(); };
  panel_->AddPage(actions);

  AdminPanel::Page deal;
  deal.name = kDealPage;
  deal.onEnable = [this] {
    const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
    // Without a profile the field is empty rather than "0", so it does not look like a real count.
    hardLevelsField_ = profile ? std::to_string(profile->hardLevelsPlayed) : std::string();
    fixedBalancer_ = profile ? static_cast<int32_t>(profile->lastHardcodeBalancer) : 0;
  };
  deal.draw = [this] { DrawDealPage(); };
  panel_->AddPage(deal);

  AdminPanel::Page offers;
  offers.name = kOffersPage;
  offers.onEnable = [this] {
    const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
    cartField_ = profile && profile->CascadeOfferData ? std::to_string(profile->CascadeOfferData->LastClaimedRewardId) : "";
  };
  offers.draw = [this] { DrawOffersPage(); };
  panel_->AddPage(offers);

  AdminPanel::Page attribution;
  attribution.name = kAttributionPage;
  attribution.onEnable = [this] { attribution_.Refresh(); };
  attribution.draw = [this] { DrawAttributionPage(); };
  panel_->AddPage(attribution);

  AdminPanel::Page wheel;
  wheel.name = kWheelPage;
  wheel.onEnable = [this] { wheel_.Refresh(); };
  wheel.draw = [this] { DrawWheelPage(); };
  panel_->AddPage(wheel);

  AdminPanel::Page store;
  store.name = kStorePage;
  store.onEnable = [this] { prices_.Refresh(); };
  store.draw = [this] { DrawStorePage(); };
  panel_->AddPage(store);

  AdminPanel::Page notify;
  notify.name = kNotificationsPage;
  notify.onEnable = [this] { notifications_.Refresh(); };
  notify.draw = [this] { DrawNotificationsPage(); };
  panel_->AddPage(notify);

  AdminPanel::Page story;
  story.name = kStoryPage;
  story.draw = [this] { DrawStoryPage(); };
  panel_->AddPage(story);

  AdminPanel::Page offerWall;
  offerWall.name = kOfferWallPage;
  offerWall.onEnable = [this] { offerWall_.UpdateView(); };
  offerWall.draw = [this] { DrawOfferWallPage(); };
  panel_->AddPage(offerWall);

  AdminPanel::Page dataPage;
  dataPage.name = kDataPage;
  dataPage.draw = [this] { DrawDataPage(); };
  panel_->AddPage(dataPage);

  AdminPanel::Page capture;
  capture.name = kCapturePage;
  capture.draw = [this] { DrawCapturePage(); };
  panel_->AddPage(capture);

  // One message slot for each event page, made before the pages that index into it. The page
  // lambdas below carry the index i and not a reference, so options_.eventPages has to keep its
  // size and order from here on.
  eventMessages_.assign(options_.eventPages.size(), std::string());
  for (size_t i = 0; i < options_.eventPages.size(); ++i) {
    AdminPanel::Page page;
    page.name = options_.eventPages[i].name;
    page.onEnable = [this, i] {
      // Clears the word of the last press, so that a page opened again does not show an old result
      // as if it were new.
      eventMessages_[i].clear();
      if (options_.eventPages[i].onEnable) options_.eventPages[i].onEnable();
    };
    page.draw = [this, i] { DrawEventPage(i); };
    panel_->AddPage(page);
  }
}

const std::string& AdminTools::eventPageMessage(size_t page) const {
  // The caller gets a reference, so an unknown page needs an empty string that outlives the call;
  // a static one does.
  static const std::string none;
  return page < eventMessages_.size() ? eventMessages_[page] : none;
}

// Draws one page from its list of controls, in order. Fields and choices write straight through
// their pointers, while buttons and toggles queue their work to run after the frame. The index
// must be below the number of event pages, as it is for the pages AddPages makes.
void AdminTools::DrawEventPage(size_t index) {
  const AdminEventPage& page = options_.eventPages[index];
  // The controls first: the status and the last press's word below them never move a button.
  int id = 0;
  for (const AdminEventPage::Control& c : page.controls) {
    // ImGui tells controls apart by label, so the running number keeps two controls with the same
    // label on one page from acting as one.
    ImGui::PushID(id++);
    if (c.sameLine) ImGui::SameLine();
    switch (c.kind) {
      case AdminEventPage::Control::Kind::Field:
        ImGui::SetNextItemWidth(90);
        if (c.text) ImGui::InputText(c.label.c_str(), c.text);
        break;
      case AdminEventPage::Control::Kind::Button:
        if (PlacedButton(c.label.c_str()))
          Later([this, index, label = c.label, press = c.press] {
            // The press callback's answer decides the message: true gives ": done", false or no
            // callback at all gives the text that points to the log. The label and the callback
            // are copied into the action, which runs after this loop has ended.
            const bool done = press && press();
            eventMessages_[index] = label + (done ? ": done" : ": changed nothing (the Log page says why)");
          });
        break;
      case AdminEventPage::Control::Kind::Toggle: {
        // The tick is read from the game each frame and never stored here. A click therefore shows
        // its lasting effect once the queued set has run and get reports the new state; if the
        // game refuses, the box falls back by itself.
        bool on = c.get && c.get();
        if (ImGui::Checkbox(c.label.c_str(), &on) && c.set) Later([set = c.set, on] { set(on); });
        break;
      }
      case AdminEventPage::Control::Kind::Choice: {
        const std::vector<std::string> options = c.options ? c.options() : std::vector<std::string>{};
        // Without an index to write the pick into, the choice is not drawn. The break leaves only
        // the switch, so PopID below still runs.
        if (!c.selected) break;
        const int32_t at = *c.selected;
        const char* shown = at >= 0 && static_cast<size_t>(at) < options.size() ? options[at].c_str() : "";
        ImGui::SetNextItemWidth(220);
        if (ImGui::BeginCombo(c.label.c_str(), shown)) {
          for (size_t o = 0; o < options.size(); ++o)
            if (ImGui::Selectable(options[o].c_str(), static_cast<int32_t>(o) == at)) *c.selected = static_cast<int32_t>(o);
          ImGui::EndCombo();
        }
        break;
      }
      case AdminEventPage::Control::Kind::Note: ImGui::TextDisabled("%s", c.label.c_str()); break;
    }
    ImGui::PopID();
  }
  ImGui::Separator();
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.85f, 0.4f, 1));
  ImGui::TextWrapped("%s", eventMessages_[index].c_str());
  ImGui::PopStyleColor();
  if (page.status) ImGui::TextWrapped("%s", page.status().c_str());
}

// Writes one screenshot into the "Capture" folder under the data folder and returns its path, or
// an empty string when any step fails. In each case captureMessage_ holds the outcome, which the
// capture page shows, and failures are logged as well.
std::string AdminTools::Capture(const std::string& name) {
  if (options_.modules.dataDir.empty()) {
    captureMessage_ = "no data folder to write the screenshot into";
    Platform::Log::Error("AdminPanel", captureMessage_);
    return {};
  }
  const std::filesystem::path folder = std::filesystem::path(options_.modules.dataDir) / "Capture";
  std::error_code ec;
  // The error_code form reports failure in ec instead of throwing, and a folder that is already
  // there is no error.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    captureMessage_ = "cannot make " + folder.string() + ": " + ec.message();
    Platform::Log::Error("AdminPanel", captureMessage_);
    return {};
  }
  // CapturePrefix puts colons from the clock into the name, so it passes through SafeCaptureName
  // before it becomes a file name.
  const std::string path = (folder / (SafeCaptureName(name) + ".png")).string();
  std::string why;
  if (!Platform::WriteScreenshot(engine_, path, &why)) {
    captureMessage_ = "the screenshot " + path + " was not written: " + why;
    Platform::Log::Error("AdminPanel", captureMessage_);
    return {};
  }
  captureMessage_ = "written: " + path;
  return path;
}

namespace {
// Builds the start of a screenshot's name from the game clock and, when one is reported, the
// dialog on screen: "14:05:09_Shop_" with a dialog called Shop, "14:05:09_" without one. The
// language is added by the callers.
std::string CapturePrefix(const AdminModuleServices& m) {
  const auto now = TimeManager::NowDateTime();
  char time[32];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.Hour(), now.Minute(), now.Second());
  std::string prefix = std::string(time) + "_";
  const std::string dialog = m.dialogName ? m.dialogName() : std::string();
  if (!dialog.empty()) prefix += dialog + "_";
  return prefix;
}
}  // namespace

std::string AdminTools::SingleCapture() {
  const auto& m = options_.modules;
  const size_t lang = m.language ? m.language() : 0;
  // An index past the list leaves the language part out instead of reading beyond the end.
  const std::string name = lang < m.languages.size() ? m.languages[lang] : std::string();
  return Capture(CapturePrefix(m) + name);
}

std::vector<std::string> AdminTools::CaptureAllLocs() {
  const auto& m = options_.modules;
  // Taken once before the loop, so all the languages of one run share the same time and dialog in
  // their names and can be matched up.
  const std::string prefix = CapturePrefix(m);
  std::vector<std::string> written;
  for (size_t i = 0; i < m.languages.size(); ++i) {
    if (m.setLanguage) m.setLanguage(i);
    const std::string path = Capture(prefix + m.languages[i]);
    // A failed shot is skipped and the run goes on, so the result can be shorter than the language
    // list. The message on the page is that of the last shot.
    if (!path.empty()) written.push_back(path);
  }
  return written;
}

bool AdminTools::DebugConfigAsJson(const std::string& name) {
  // Dump gives nothing for an unknown name. That is said in configDump_, where the dump itself
  // would appear, so the page shows either one in the same place.
  const auto dump = options_.modules.configs.Dump(name);
  if (!dump) {
    configDump_ = "\"" + name + "\" is no configuration type the panel knows";
    Platform::Log::Warning("AdminPanel", configDump_);
    return false;
  }
  configDump_ = *dump;
  Platform::Log::Info("AdminPanel", name + ": " + *dump);
  return true;
}

std::string AdminTools::InterstitialInfo() const {
  const auto schedule = options_.modules.ads.interstitialSchedule ? options_.modules.ads.interstitialSchedule() : std::nullopt;
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  if (!schedule || !profile) return "No interstitial placement in this game";
  const int64_t played = profile->TotalPlayedLevelsAmount();
  std::string text =
      "total levels played " + std::to_string(played) + ". available from " + std::to_string(schedule->first) + ".";
  // The schedule is a pair: the first level with interstitials and the number of levels between
  // them. No value comes back when that number is not above 0, and the text says so instead of
  // giving a count.
  const auto left = LevelsUntilInterstitial(played, schedule->first, schedule->second);
  text += left ? "\nInterstitial shows after " + std::to_string(*left) + " levels"
               : "\nNo interstitial is due: the levels between them are not above 0";
  return text;
}

// Makes the next interstitial due by rewriting the player's total of played levels, not by
// touching the ad schedule. It needs both a schedule and a profile. Whatever else counts played
// levels sees the new total, too.
bool AdminTools::MakeInterstitialDue() {
  const auto schedule = options_.modules.ads.interstitialSchedule ? options_.modules.ads.interstitialSchedule() : std::nullopt;
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  if (!schedule || !profile) return false;
  const auto played = PlayedToMakeInterstitialDue(profile->TotalPlayedLevelsAmount(), schedule->first, schedule->second);
  if (!played) {
    Platform::Log::Error("AdminPanel", "the interstitial cannot be made due: the levels between them are not above 0");
    return false;
  }
  profile->SetTotalPlayedLevelsAmount(*played);
  // Announced after the total is set, so that listeners read the new value.
  profile->NotifyAboutUpdating();
  return true;
}

void AdminTools::SetWindowOverlay(bool on) {
  // Asking for the present state does nothing, so DrawFrame can call this each frame and the
  // window's callback is replaced only on a real switch.
  if (!options_.window || on == overlayOn_) return;
  overlayOn_ = on;
  if (on) {
    Platform::ImGuiOverlay* overlay = overlay_.get();
    ImGuiContext* context = imgui_;
    // The callback holds the two raw pointers and not this, and the window calls it at its own
    // time. The overlay must therefore be taken off the window before overlay_ or the context is
    // destroyed, which is what the destructor does. The context is made current again because
    // another may have been set in between.
    options_.window->SetOverlay([overlay, context](SDL_Renderer* renderer, bool fresh) {
      ImGui::SetCurrentContext(context);
      overlay->Draw(renderer, fresh);
    });
  } else {
    options_.window->SetOverlay({});
  }
  Platform::SceneChanges::Mark();
}

// Passes the input the panel has taken on to ImGui for this frame. Pointer events go through the
// queue pointers_, which carries leftovers into later frames; keys, text and the wheel are passed
// on as they are this frame. It has to run before NewFrame, which reads the values set here.
void AdminTools::FeedInput(float width, float height) {
  ImGuiIO& io = ImGui::GetIO();
  const Platform::GatedInput& taken = panel_->takenInput();
  for (const auto& p : taken.pointers) pointers_.push_back(p);
  // One press or one release per frame: ImGui sees a click only across two frames.
  bool changed = false;
  while (!pointers_.empty()) {
    const auto& p = pointers_.front();
    const bool isButton = p.kind != Platform::GatedInput::Kind::Move;
    // Stops at the second button event and leaves it for the next frame. For Down, Move, Up
    // arriving together, this frame takes the Down and the Move, and the next takes the Up. Moves
    // never stop the loop, so a drag does not lag behind the finger.
    if (isButton && changed) break;
    // The game's y grows upwards from the bottom and ImGui's downwards from the top: with a height
    // of 960, y 900 becomes 60. WhereIs makes the reverse step.
    io.MousePos = ImVec2(p.position.x, height - p.position.y);
    if (p.kind == Platform::GatedInput::Kind::Down) io.MouseDown[0] = true;
    if (p.kind == Platform::GatedInput::Kind::Up) io.MouseDown[0] = false;
    changed = changed || isButton;
    pointers_.pop_front();
  }
  // ImGui reads -FLT_MAX as "no mouse", so a pointer beyond the right or bottom edge leaves
  // nothing hovered.
  if (io.MousePos.x > width || io.MousePos.y > height) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  // All slots are cleared first, so a key counts as held only in the frames whose input names it.
  // Without this a key would stay down after its release.
  for (int i = 0; i < static_cast<int>(std::size(kMappedKeys)); ++i) io.KeysDown[i] = false;
  for (Platform::KeyCode k : taken.keys)
    for (size_t i = 0; i < std::size(kMappedKeys); ++i)
      if (kMappedKeys[i] == k) io.KeysDown[i] = true;
  if (!taken.text.empty()) io.AddInputCharactersUTF8(taken.text.c_str());
  io.MouseWheel = taken.scroll.y;
}

// One frame of the overlay, in a fixed order: leave early when nothing is shown, set size and
// time, feed input, build the windows between NewFrame and Render, bring the text-input state and
// the window's overlay up to date, then run what the buttons have queued. The stats readouts can
// be on without the panel; the frame is then drawn without any input.
void AdminTools::DrawFrame() {
  const bool shown = panel_->IsShown();
  const bool stats = program_.StatsShown();
  if (!shown && !stats) {
    if (setWantsText_) Platform::Input::Current().SetGateWantsText(false);
    setWantsText_ = false;
    SetWindowOverlay(false);
    // Dropped so that a press left in the queue does not click something when the panel opens
    // again.
    pointers_.clear();
    return;
  }
  ImGui::SetCurrentContext(imgui_);
  // A screen size that is not known yet (0 or less) is replaced with 540 by 960, so the layout has
  // a real area to work with.
  const float width = static_cast<float>(engine_.screenWidth() > 0 ? engine_.screenWidth() : 540);
  const float height = static_cast<float>(engine_.screenHeight() > 0 ? engine_.screenHeight() : 960);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(width, height);
  const float dt = engine_.time().unscaledDeltaTime;
  // ImGui requires a time step above 0, so a first or paused frame counts as 1/60 s. The unscaled
  // time is used: the panel keeps its pace when the time-scale slider slows the game or speeds it
  // up.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  if (shown) {
    FeedInput(width, height);
  } else {
    // With only the readouts on, the button is released and the pointer taken away; otherwise a
    // press held while the panel closed would still count as down when it opens again.
    io.MouseDown[0] = false;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  }
  // The level test plays its rounds for a part of each frame, so that its bar moves.
  if (shown) botTest_.Tick();
  frameHeight_ = height;
  // Emptied for each frame, so that WhereIs finds the buttons of the latest drawn frame and none
  // from a page left behind.
  placed_.clear();
  ImGui::NewFrame();
  if (shown) DrawPanelWindow(width, height);
  if (shown && botTest_.locker()) DrawBotLocker(width, height);
  if (stats) DrawPerformance(width, height);
  ImGui::Render();
  // The text field that has the focus gets the window's typed text (and the on-screen keyboard).
  Platform::Input& input = Platform::Input::Current();
  // Told on a change only. setWantsText_ remembers what the gate was last told, and the early exit
  // above and the destructor use it to withdraw the request.
  if (io.WantTextInput != setWantsText_) {
    setWantsText_ = io.WantTextInput;
    input.SetGateWantsText(setWantsText_);
  }
  SetWindowOverlay(true);
  Platform::SceneChanges::Mark();
  // The buttons act now, outside the frame's drawing: an error one throws leaves ImGui's frame whole.
  auto actions = std::move(actions_);
  // A moved-from vector has no promised content, so it is cleared explicitly. Running the local
  // copy also lets an action queue another one: that lands in actions_ and runs at the end of the
  // next drawn frame instead of disturbing this loop.
  actions_.clear();
  for (auto& action : actions) AdminPanel::RunGuarded(action, "running a panel action");
}

// Draws the readouts' lines into ImGui's foreground list, which lies above all windows, so they
// stay visible over the open panel. The renderer works out text, place and colour of each line;
// the callback only puts it on the screen. Nothing is drawn before the stats objects exist.
void AdminTools::DrawPerformance(float width, float height) {
  const auto* prefs = Corvanta::Core::Stats::StatsRenderingPrefs::instance();
  const auto* renderer = prefs ? prefs->statsRenderer() : nullptr;
  if (!renderer) return;
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  renderer->OnGUI(width, height,
                  [draw](const Corvanta::Core::Stats::StatsRenderer::Line& line,
                         const Corvanta::Core::Stats::StatsRenderer::TextStyle& style) {
                    const ImU32 colour = ImGui::ColorConvertFloat4ToU32(ImVec4(style.red, style.green, style.blue, style.alpha));
                    const std::string& text = line.text;
                    ImFont* font = ImGui::GetFont();
                    // A line keeps to its rectangle: one wider than the screen (a narrow portrait screen) is drawn
                    // smaller rather than cut or wrapped into the next line.
                    float size = static_cast<float>(line.fontSize);
                    const float width = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str(), text.c_str() + text.size()).x;
                    if (width > line.width && width > 0) size *= line.width / width;
                    draw->AddText(font, size, ImVec2(line.x, line.y), colour, text.c_str(), text.c_str() + text.size());
                  });
}

// Draws the panel itself: full width, the top three quarters of the height, the confirmation row
// first and then a tab for each page. Two sides can choose the page, the panel (selectedPage) and
// the tab bar (shownTab_), and this method keeps them in step. End is called whether or not Begin
// returned true, as ImGui demands for windows.
void AdminTools::DrawPanelWindow(float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height * 0.75f));
  ImGui::SetNextWindowBgAlpha(0.92f);
  const ImGuiWindowFlags flags =
      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Developer panel (F1 closes)", nullptr, flags)) {
    DrawConfirmation();
    const auto& pages = panel_->pages();
    // A page chosen outside the tab bar (a shortcut, a test) is made the bar's selected tab; a tab
    // the developer picks becomes the panel's page.
    const size_t wanted = panel_->selectedPage();
    // The two agree after a normal frame, so a difference means that the panel's page was changed
    // from elsewhere. The bar must then follow the panel: that tab is marked as selected, and no
    // tab's pick is passed back while they differ.
    const bool chosenOutside = wanted != shownTab_;
    if (ImGui::BeginTabBar("pages", ImGuiTabBarFlags_FittingPolicyScroll)) {
      for (size_t i = 0; i < pages.size(); ++i) {
        const AdminPanel::Page& page = pages[i];
        // ImGui's tab items have no disabled form, so such a page appears as a greyed tab button
        // that opens nothing. Hovering tells why, and that needs AllowWhenDisabled, because
        // disabled items otherwise never count as hovered.
        if (!page.enabled) {
          ImGui::BeginDisabled();
          ImGui::TabItemButton(page.name.c_str());
          ImGui::EndDisabled();
          if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", page.disabledReason.c_str());
          continue;
        }
        const ImGuiTabItemFlags flags = chosenOutside && i == wanted ? ImGuiTabItemFlags_SetSelected : 0;
        if (ImGui::BeginTabItem(page.name.c_str(), nullptr, flags)) {
          shownTab_ = i;
          // A click on tab 3 while the panel is on 2: both were 2 before, so chosenOutside is
          // false, shownTab_ becomes 3 here and SelectPage(3) is queued. By the next frame the
          // panel says 3 as well. During a change from elsewhere this must stay quiet, or the tab
          // still showing would undo it.
          if (!chosenOutside && wanted != i) Later([this, i] { panel_->SelectPage(i); });
          if (page.draw) page.draw();
          ImGui::EndTabItem();
        }
      }
      ImGui::EndTabBar();
    }
  }
  ImGui::End();
}

// The second step of the destructive actions. Their buttons only arm one in the controller; this
// row then asks, and Confirm carries it out. It stands above the tab bar, so an armed action stays
// in sight on every page until it is confirmed or cancelled.
void AdminTools::DrawConfirmation() {
  const auto armed = controller_.armed();
  if (armed == AdminPanelController::Destructive::None) return;
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.5f, 0.4f, 1));
  ImGui::TextWrapped("Confirm: %s?", AdminPanelController::DescribeDestructive(armed));
  ImGui::PopStyleColor();
  if (ImGui::Button("Confirm")) Later([this] { controller_.Confirm(); });
  ImGui::SameLine();
  // Acts at once instead of through the queue, as it only takes back the armed state. armed was
  // read before, so this frame is still drawn consistently.
  if (ImGui::Button("Cancel")) controller_.Disarm();
  ImGui::Separator();
}

void AdminTools::DrawProgressPage() {
  // One row for both number panels. The pushed id keeps them apart, since the two share the labels
  // "##value" and "Apply". The row is passed by reference, and the queued Apply holds that
  // reference, so it must be a member such as coins_ or level_ and not a local.
  auto row = [this](ValuePanel& r, const char* id) {
    ImGui::PushID(id);
    ImGui::Text("%s", r.title.c_str());
    ImGui::SetNextItemWidth(160);
    ImGui::InputText("##value", &r.valueField, ImGuiInputTextFlags_CharsDecimal);
    for (size_t i = 0; i < r.addValues.size(); ++i) {
      if (r.addValues[i] == 0) continue;
      ImGui::SameLine();
      char label[24];
      std::snprintf(label, sizeof label, "+%d", r.addValues[i]);
      // Changes only the row's own value and text, so it need not wait for the end of the frame.
      if (ImGui::Button(label)) r.AddValue(i);
    }
    ImGui::SameLine();
    if (ImGui::Button("Apply")) Later([&r] { r.Apply(); });
    if (!r.message().empty()) {
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.5f, 0.4f, 1));
      ImGui::TextWrapped("%s", r.message().c_str());
      ImGui::PopStyleColor();
    }
    ImGui::PopID();
  };
  row(coins_, "coins");
  row(level_, "level");
  if (ImGui::Button("Next level")) Later([this] { level_.NextLevel(); });
  ImGui::Separator();
  const bool inRound = controller_.IsOnGameScene();
  ImGui::TextWrapped("%s",
                     inRound ? "In a round: the round is won at once." : "On the map: a won level is booked without a round.");
  if (ImGui::Button("Complete level"))
    Later([this] {
      // The panel closes after the level is completed, so that the game's own screens are free to
      // show and take input.
      controller_.ForceCompleteLevel(false, false);
      panel_->HideAdminPanel();
    });
  ImGui::SameLine();
  if (inRound && ImGui::Button("Complete and play next"))
    Later([this] {
      controller_.ForceCompleteLevel(true, true);
      panel_->HideAdminPanel();
    });
  if (ImGui::Button("Next glade")) Later([this] { controller_.NextGlade(); });
  // A field with a button that hands the parsed number to act. The text is parsed when the action
  // runs, and one that is no whole number is logged and act is not called. The action keeps a
  // reference to the field, so fields passed here must be members.
  auto numberRow = [this](const char* id, std::string& field, const char* button, std::function<void(int32_t)> act) {
    ImGui::PushID(id);
    ImGui::SetNextItemWidth(120);
    ImGui::InputText("##n", &field, ImGuiInputTextFlags_CharsDecimal);
    ImGui::SameLine();
    if (PlacedButton(button))
      Later([&field, act = std::move(act)] {
        int32_t n = 0;
        if (AdminPanelController::ParseWholeNumber(field, n))
          act(n);
        else
          Platform::Log::Error("AdminPanel", "\"" + field + "\" is not a whole number; nothing changed");
      });
    ImGui::PopID();
  };
  numberRow("glade", gladeField_, "Jump to glade", [this](int32_t g) { controller_.JumpToGlade(g); });
  numberRow("starTotal", starTotalField_, "Set star total", [this](int32_t t) { controller_.SetStarTotal(t); });
  // ImGui does not show what follows "##" but counts it as part of the id. PlacedButton records
  // the full label, so WhereIs has to be asked for "Add stars##progress".
  numberRow("addStars", addStarsField_, "Add stars##progress", [this](int32_t n) { controller_.AddStarsToTotal(n); });
  numberRow("piggy", piggyField_, "Into the piggy bank", [this](int32_t n) { controller_.DepositIntoPiggyBank(n); });
  ImGui::Separator();
  if (ImGui::Button("Skip tutorial")) Later([this] { controller_.SkipTutorial(); });
  ImGui::SameLine();
  if (ImGui::Button("Drop mechanic tutorials")) Later([this] { controller_.DropMechanicsTutorials(); });
  if (ImGui::Button("Set progress (lessons, coins, level 180)"))
    Later([this] {
      controller_.SetProgress();
      panel_->HideAdminPanel();
    });
  ImGui::SameLine();
  if (ImGui::Button("Copy user id")) Later([this] { controller_.CopyUserIdToClipboard(); });
  if (ImGui::Button("Harvest ready now")) Later([this] { controller_.ForceHarvest(); });
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("##freeRounds", &freeRoundsField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Add free rounds")) Later([this] { controller_.AddFreeRounds(freeRoundsField_); });
  ImGui::SetNextItemWidth(120);
  ImGui::InputTextWithHint("##balance", "coins", &balanceEarningsField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Set coins spent (balance curve)"))
    Later([this] { controller_.ApplyBalanceEarnings(balanceEarningsField_); });
}

void AdminTools::DrawTimePage() {
  ImGui::Text("Clock shift: %d h", AdminPanel::HoursShift());
  ImGui::SetNextItemWidth(160);
  ImGui::InputText("hours##shift", &clockShift_.timeShiftInput);
  ImGui::SameLine();
  if (ImGui::Button("Apply##shift")) Later([this] { clockShift_.ApplyTimeShift(); });
  for (int32_t h : {-24, -1, 1, 24, 168}) {
    char label[24];
    // "%+d" writes the sign for both directions: -24 gives "-24h" and 168 gives "+168h".
    std::snprintf(label, sizeof label, "%+dh", h);
    if (ImGui::Button(label)) Later([this, h] { clockShift_.AddHoursToTimeShift(h); });
    // Also called after the last of the five, which puts Reset on the same line.
    ImGui::SameLine();
  }
  if (ImGui::Button("Reset")) Later([this] { clockShift_.ResetTimeShift(); });
  const auto now = TimeManager::NowDateTime();
  ImGui::Text("Game clock (UTC): %04d-%02d-%02d %02d:%02d", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute());
  ImGui::Separator();
  ImGui::Text("Fake server time, dd/MM/yyyy HH:mm (empty: off)");
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("##fake", &time_.valueField);
  ImGui::SameLine();
  if (ImGui::Button("Apply##fake")) Later([this] { time_.Apply(); });
  ImGui::SameLine();
  if (ImGui::Button("Clear##fake"))
    Later([this] {
      time_.valueField.clear();
      time_.Apply();
    });
  bool ok = false;
  // Parses the stored text again merely to describe it: empty reads as off, a readable time gets
  // no note, and anything else is marked as ignored.
  TimeManager::ParseFakeTime(time_.value(), ok);
  ImGui::Text("Stored: \"%s\"%s", time_.value().c_str(), time_.value().empty() ? " (off)" : ok ? "" : " (unreadable: ignored)");
}

void AdminTools::DrawLevelsPage() {
  // Reads the layouts in steps, one for each frame in which this page is drawn, so that the screen
  // keeps moving meanwhile. The filters and the table appear once all is loaded.
  if (!table_.loaded()) {
    table_.LoadStep();
    ImGui::Text("Reading the level layouts...");
    return;
  }
  static const std::vector<std::string> kTypes{"Regular", "PvP", "Hard"};
  static const std::vector<std::string> kFilters{"All", "Normal", "OnlyExceptions"};
  ImGui::SetNextItemWidth(150);
  if (Combo("type", tableGameType_, kTypes)) table_.ChangeGameTypeFilter(static_cast<GameType>(tableGameType_));
  ImGui::SameLine();
  ImGui::SetNextItemWidth(180);
  if (Combo("exceptions", tableExceptions_, kFilters))
    table_.ChangeExceptionFilter(static_cast<ExceptionsFilter>(tableExceptions_));
  ImGui::SetNextItemWidth(200);
  if (Combo("mechanic 1", tableMechanic1_, MechanicEntries())) table_.ChangeMechanics1(tableMechanic1_);
  ImGui::SetNextItemWidth(200);
  if (Combo("mechanic 2", tableMechanic2_, MechanicEntries())) table_.ChangeMechanics2(tableMechanic2_);
  // The pair of filters fills from the first: the lists show what the table filters by.
  tableMechanic1_ = static_cast<int32_t>(table_.mechanics1()) + 1;
  // Read back from the table in every frame, because the table may settle on a different pair than
  // the one picked. The 1 is added since a mechanic of value n stands at entry n + 1 of the list.
  tableMechanic2_ = static_cast<int32_t>(table_.mechanics2()) + 1;
  if (ImGui::Button("<")) table_.PreviousPage();
  ImGui::SameLine();
  ImGui::Text("%s", table_.pageText().c_str());
  ImGui::SameLine();
  if (ImGui::Button(">")) table_.NextPage();
  if (ImGui::BeginTable("levels", 5, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg)) {
    // The five headings match the count given to BeginTable and the five NextColumn calls of each
    // row; a column added to one has to be added to all three.
    for (const char* h : {"id", "mechanic 1", "mechanic 2", "cards", "special"}) ImGui::TableSetupColumn(h);
    ImGui::TableHeadersRow();
    for (const LevelTableLine& line : table_.lines()) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      if (line.isInExceptions)
        ImGui::TextColored(ImVec4(1, 0.3f, 0.3f, 1), "%d", line.id);
      else
        ImGui::Text("%d", line.id);
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(line.mechanics1.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(line.mechanics2.c_str());
      ImGui::TableNextColumn();
      ImGui::Text("%d", line.cards);
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(line.special.c_str());
    }
    ImGui::EndTable();
  }
}

void AdminTools::DrawLevelStartPage() {
  static const std::vector<std::string> kStyles{"Default", "MapScreen", "Dialog"};
  // The callbacks in here are optional. Without setStyle the list still changes its shown entry
  // but tells nobody, and without resetFtue the button is left out. The queued action takes its
  // own copy of the controls.
  const LevelStartControls& controls = levelStart_.controls();
  ImGui::SetNextItemWidth(200);
  if (Combo("level start", styleIndex_, kStyles) && controls.setStyle) controls.setStyle(styleIndex_);
  ImGui::SameLine();
  if (controls.resetFtue && ImGui::Button("Show its lessons again")) Later([controls] { controls.resetFtue(); });
  ImGui::Text("Mechanics forced into the next level:");
  ImGui::SetNextItemWidth(220);
  bool forced = Combo("forced 1", forcedIndex1_, MechanicEntries());
  ImGui::SetNextItemWidth(220);
  // The list stands before the "||" on purpose: written the other way round, a change in the first
  // list would short-circuit and the second would not be drawn in that frame.
  forced = Combo("forced 2", forcedIndex2_, MechanicEntries()) || forced;
  if (forced) levelStart_.OnMechanicsForcedChanged(forcedIndex1_, forcedIndex2_);
  ImGui::Separator();
  ImGui::TextUnformatted(levelStart_.CurrentIdText().c_str());
  if (ImGui::Button("Previous")) Later([this] { levelStart_.PreviousLevel(); });
  ImGui::SameLine();
  if (ImGui::Button("Next")) Later([this] { levelStart_.NextLevel(); });
  ImGui::SameLine();
  if (ImGui::Button("To 0")) Later([this] { levelStart_.DropLevelTo0(); });
  ImGui::Separator();
  ImGui::Text("The next level with these mechanics:");
  ImGui::SetNextItemWidth(220);
  // The result is ignored: the two sought mechanics take effect only when Jump reads both indices.
  // The forced pair above acts as soon as either list changes.
  Combo("sought 1", soughtIndex1_, MechanicEntries());
  ImGui::SetNextItemWidth(220);
  Combo("sought 2", soughtIndex2_, MechanicEntries());
  if (ImGui::Button("Jump")) Later([this] { levelStart_.ApplySelectedNextLevelMechanics(soughtIndex1_, soughtIndex2_); });
  ImGui::Separator();
  // The autopilot plays the round on screen (or the next one) through the touches: the panel
  // closes so that they reach the table.
  ImGui::TextWrapped("Autopilot: %s", controller_.AutopilotState().c_str());
  const bool on = controller_.AutopilotOn();
  // The label tells what a press will do: stop a running autopilot, start it in the round on
  // screen, or start it for the next round.
  const char* label = on ? kStopAutopilot : (controller_.IsOnGameScene() ? kAutopilotThisRound : kAutopilotNextRound);
  if (PlacedButton(label))
    Later([this, on] {
      // Uses the state the button was drawn with, so the press does what its label said. The panel
      // closes after switching on and stays open after switching off.
      controller_.SetAutopilot(!on);
      if (!on) panel_->HideAdminPanel();
    });
}

void AdminTools::DrawProgramPage() {
  ImGui::Text("Time scale");
  ImGui::SetNextItemWidth(260);
  if (ImGui::SliderFloat("##scale", &timeScaleSlider_, AdminProgramContainer::kMinTimeScale, AdminProgramContainer::kMaxTimeScale,
                         "%.1f"))
    Later([this] {
      // The scale may end up different from the slider: 0.7 becomes 0.5, since ChangeTimeScale
      // keeps nothing between 0.5 and 1. So the slider is read back after the change, here and
      // after each of the three buttons below.
      program_.ChangeTimeScale(timeScaleSlider_);
      timeScaleSlider_ = program_.TimeScale();
    });
  if (ImGui::Button("Slower"))
    Later([this] {
      keyboard_.ChangeTimeScaleDown();
      timeScaleSlider_ = program_.TimeScale();
    });
  ImGui::SameLine();
  if (ImGui::Button("1x"))
    Later([this] {
      keyboard_.ChangeTimeScaleToDefault();
      timeScaleSlider_ = program_.TimeScale();
    });
  ImGui::SameLine();
  if (ImGui::Button("Faster"))
    Later([this] {
      keyboard_.ChangeTimeScaleUp();
      timeScaleSlider_ = program_.TimeScale();
    });
  if (ImGui::Button(program_.StatsShown() ? "Hide FPS and memory" : "Show FPS and memory"))
    Later([this] { keyboard_.OpenCloseFpsInfo(); });
  bool analyticsOff = program_.FirebaseDisabled();
  // The checkbox works on a local copy read from the preference in each frame; the queued toggle
  // flips the stored value, and the next frame shows it.
  if (ImGui::Checkbox("Analytics off", &analyticsOff)) Later([this] { program_.ToggleFirebaseDisabled(); });
  StoredOnly();
  ImGui::Separator();
  if (ImGui::Button("Save backup")) Later([this] { controller_.SaveBackup(); });
  ImGui::SameLine();
  // Only arms the action and changes no data yet; DrawConfirmation then shows the row that carries
  // it out or drops it. The same goes for clearing the user data and for the crash test.
  if (ImGui::Button("Restore backup...")) controller_.Arm(AdminPanelController::Destructive::RestoreFromBackup);
  if (ImGui::Button("Clear user data...")) controller_.Arm(AdminPanelController::Destructive::ClearUserData);
  ImGui::Separator();
  ImGui::Text("Online: %s", controller_.IsOnline() ? "True" : "False");
  const bool canFake = controller_.CanFakeConnection();
  // BeginDisabled and EndDisabled have to pair up, so both look at the one value read above
  // instead of asking the controller twice.
  if (!canFake) ImGui::BeginDisabled();
  if (ImGui::Checkbox("Fixed connection state", &fakeConnection_))
    Later([this] {
      // The reported state is set before the fixed connection is switched on or off, so the switch
      // never takes effect with an older state than the one shown in the second checkbox.
      controller_.SetFakeOnlineStatus(fakeOnline_);
      controller_.SetFakeConnection(fakeConnection_);
    });
  ImGui::SameLine();
  if (ImGui::Checkbox("reported online", &fakeOnline_)) Later([this] { controller_.SetFakeOnlineStatus(fakeOnline_); });
  if (!canFake) ImGui::EndDisabled();
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  ImGui::TextWrapped("%s", canFake ? "(taken at the next connection check)"
                                   : "(no server named in this deployment: the game is offline for good)");
  ImGui::PopStyleColor();
  ImGui::Separator();
  if (ImGui::Button("Error test")) Later([this] { controller_.ThrowError(); });
  ImGui::SameLine();
  if (ImGui::Button("Hang test (10 s)")) Later([this] { controller_.ANR(kHangTestSeconds); });
  ImGui::SameLine();
  if (ImGui::Button("Crash test...")) controller_.Arm(AdminPanelController::Destructive::Crash);
}

void AdminTools::DrawCohortPage() {
  // A local copy for the list to write into. The choice itself belongs to cohorts_, which falls
  // back to the first test if the index is out of range.
  int32_t test = static_cast<int32_t>(cohorts_.selectedAbtest());
  ImGui::SetNextItemWidth(300);
  if (Combo("##split test", test, AdminInfoContainer::Abtests())) cohorts_.SelectAbtest(static_cast<size_t>(test));
  StoredOnly();
  // The five buttons read none, 0, 1, 2 and 3. Button 0 saves cohort -1, which removes the stored
  // choice, and button 3 saves cohort 2. The button for the present choice is greyed out.
  for (int32_t button = 0; button < AdminInfoContainer::kCohortButtons; ++button) {
    if (button > 0) ImGui::SameLine();
    const std::string label = button == 0 ? std::string("none") : std::to_string(button - 1);
    const bool usable = cohorts_.IsButtonUsable(button);
    if (!usable) ImGui::BeginDisabled();
    if (ImGui::Button(label.c_str())) Later([this, button] { cohorts_.SetCohort(button - 1); });
    if (!usable) ImGui::EndDisabled();
  }
  ImGui::TextWrapped("The game takes its cohorts from the start-up summary; this choice is kept for the developer only.");
}

void AdminTools::DrawAdsPage() {
  ImGui::Text("No-ads offer (switched off in this game)");
  const int64_t last = controller_.NoAdsLastDialogShownDate();
  // A stored date of 0 or less means that the dialog was not shown yet; it would otherwise print
  // as a day in 1970 or earlier.
  if (last <= 0) {
    ImGui::Text("Last shown: never");
  } else {
    const auto date = Corvanta::Core::Utils::TimeTools::FromUnixMilliseconds(last);
    ImGui::Text("Last shown (UTC): %04d-%02d-%02d %02d:%02d", date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute());
  }
  ImGui::Text("Times shown: %d", controller_.NoAdsImpressions());
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("##impressions", &noAdsImpressionsField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Set times shown")) Later([this] { controller_.SetNoAdsImpressions(noAdsImpressionsField_); });
  ImGui::Separator();
  ImGui::TextWrapped("Hang tests: the game stands still for 10 s inside the hang guard's mark; the next start finds it.");
  // Both hang tests are offered only when the services can set the hang guard's mark, because that
  // mark is what the next start is meant to find.
  const bool guarded = static_cast<bool>(controller_.services().markAdsInitialising);
  if (!guarded) ImGui::BeginDisabled();
  if (ImGui::Button("Ad start hang (10 s)")) Later([this] { controller_.ADInitANR(kHangTestSeconds); });
  ImGui::SameLine();
  if (ImGui::Button("Interstitial hang (10 s)")) Later([this] { controller_.InterstitialANR(kHangTestSeconds); });
  if (!guarded) ImGui::EndDisabled();
  ImGui::Separator();
  ImGui::TextWrapped("%s", InterstitialInfo().c_str());
  if (PlacedButton("Make the interstitial due")) Later([this] { MakeInterstitialDue(); });
  if (options_.modules.ads.testInterstitial) {
    ImGui::SameLine();
    if (ImGui::Button("Play a test interstitial"))
      Later([this] {
        // The callback answers whether an interstitial was ready. It is tested for existence when
        // the button is drawn and called when the queue runs.
        if (!options_.modules.ads.testInterstitial()) Platform::Log::Warning("AdminPanel", "no interstitial is ready to play");
      });
  }
}

void AdminTools::DrawMissionsPage() {
  GameEvent task;
  // The callback fills task and returns whether there is one. On false, task holds nothing to rely
  // on, so the text and the three task buttons both depend on running.
  const bool running = controller_.services().missionTask && controller_.services().missionTask(task);
  if (running)
    ImGui::Text("Current task: %s, target %d", controller_.MissionKindName(task.Type).c_str(), task.Value);
  else
    ImGui::TextWrapped("No mission with a current task runs: the task actions do nothing.");
  if (!running) ImGui::BeginDisabled();
  if (ImGui::Button("Task +1")) Later([this] { controller_.MissionTaskAddProgress(); });
  ImGui::SameLine();
  if (ImGui::Button("Complete task")) Later([this] { controller_.MissionTaskComplete(); });
  ImGui::SameLine();
  if (ImGui::Button("Complete mission")) Later([this] { controller_.MissionComplete(); });
  if (!running) ImGui::EndDisabled();
  ImGui::Separator();
  if (ImGui::Button("Add four empty rewards")) Later([this] { controller_.AddSimpleMissionEmptyRewards(); });
}

void AdminTools::DrawContestsPage() {
  ImGui::Text("Master league");
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("Place##league", &leaguePlaceField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Finish at place")) Later([this] { controller_.FinishMasterLeagueAt(leaguePlaceField_); });
  ImGui::Separator();
  ImGui::Text("Endless levels");
  // This page has no onEnable to fill its fields, so the last shown place is fetched here whenever
  // the field is empty.
  if (endlessPlaceField_.empty()) endlessPlaceField_ = controller_.EndlessShownPlaceField();
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("Last shown place##endless", &endlessPlaceField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Set##endlessPlace")) Later([this] { controller_.SetEndlessShownPlace(endlessPlaceField_); });
  if (ImGui::Button("End the round")) Later([this] { controller_.EndEndlessRound(); });
  ImGui::SameLine();
  if (ImGui::Button("Reach the endless levels")) Later([this] { controller_.ReachEndlessLevels(); });
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("Stars##endless", &starsField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Add stars"))
    Later([this] {
      int32_t stars = 0;
      // Text that is no whole number adds nothing; stars is used only after a successful parse.
      if (AdminPanelController::ParseWholeNumber(starsField_, stars)) controller_.AddStars(stars);
    });
  if (ImGui::Button("Show the introduction")) Later([this] { controller_.ShowEndlessFtue(); });
  ImGui::SameLine();
  if (ImGui::Button("Show the new glades' tip")) Later([this] { controller_.ShowEndlessNewGladesHint(); });
  if (ImGui::Button("Move a row")) Later([this] { controller_.ChangeTwoRandomPlaces(); });
  ImGui::SameLine();
  if (ImGui::Button("Keep moving rows")) Later([this] { controller_.ChainChangingTwoRandomPlaces(true); });
  ImGui::SameLine();
  if (ImGui::Button("Stop moving")) Later([this] { controller_.ChainChangingTwoRandomPlaces(false); });
}

void AdminTools::DrawDailyGiftPage() {
  ImGui::TextWrapped(
      "The gift's dialog of a day: the run is set to that many gifts in a row, no whole weeks kept; the day's own gift stays "
      "due.");
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("##giftday", &dailyGiftDayField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Show the day")) Later([this] { controller_.ShowDailyGiftDay(dailyGiftDayField_); });
  ImGui::SetNextItemWidth(90);
  ImGui::InputText("chain##daily", &dailyChainField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(90);
  ImGui::InputText("days in a row##daily", &dailyDaysField_, ImGuiInputTextFlags_CharsDecimal);
  if (ImGui::Button("Apply and make the next gift due"))
    Later([this] { controller_.ApplyDailyGift(dailyChainField_, dailyDaysField_); });
  ImGui::SameLine();
  if (ImGui::Button("Next gift due now")) Later([this] { controller_.GetNextDailyGift(); });
  // Asked from the controller each frame. ImGui flips the local copy on a click, and the action
  // captures it after the flip, so it carries the state wanted and not the old one.
  bool suppressed = controller_.DailyGiftSuppressed();
  if (ImGui::Checkbox("Suppress the gift in this run", &suppressed))
    Later([this, suppressed] { controller_.SetDailyGiftSuppressed(suppressed); });
}

void AdminTools::DrawConsolePage() {
  AdminPanel::Console& console = panel_->console();
  // Clears at once, before the count and the lines below are read, so this very frame already
  // shows the empty console.
  if (ImGui::Button("Clear")) console.Clear();
  ImGui::SameLine();
  ImGui::Text("%zu lines (%zu older dropped)", console.lines().size(), console.dropped());
  if (ImGui::BeginChild("console", ImVec2(0, 0), true)) {
    for (const std::string& line : console.lines()) ImGui::TextWrapped("%s", line.c_str());
    // Follows new lines only while the view is at the bottom. Someone who has scrolled up to read
    // stays where they are.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  }
  ImGui::EndChild();
}

// A button whose rectangle is remembered under its label, so that WhereIs can tell where to press
// it. Places are in ImGui's coordinates, y downwards, and last until the next drawn frame. A label
// drawn twice in one frame keeps the later place.
bool AdminTools::PlacedButton(const char* label) {
  const bool pressed = ImGui::Button(label);
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  placed_[label] = {Platform::Vector2{min.x, min.y}, Platform::Vector2{max.x, max.y}};
  return pressed;
}

// The centre of a button in the game's input coordinates, with y growing upwards. A button from
// (100, 200) to (180, 240) on a screen 960 high is at (140, 960 - 220 = 740). Gives nothing when
// no PlacedButton with that label was drawn in the latest frame.
std::optional<Platform::Vector2> AdminTools::WhereIs(const std::string& label) const {
  const auto it = placed_.find(label);
  if (it == placed_.end()) return std::nullopt;
  const auto& [min, max] = it->second;
  return Platform::Vector2{(min.x + max.x) / 2, frameHeight_ - (min.y + max.y) / 2};
}

void AdminTools::DrawBotTestPage() {
  ImGui::TextWrapped(
      "The instant bot plays the level over throw-away test players, each placed just before the level; the player's "
      "own records are not read or changed.");
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("level##bot", &botLevelField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  ImGui::Checkbox("every packaged level", &botTest_.wholePack);
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("rounds per player##bot", &botRoundsField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("players##bot", &botPlayersField_, ImGuiInputTextFlags_CharsDecimal);
  if (PlacedButton(kRunBotButton))
    Later([this] {
      int32_t level = 0, rounds = 0, players = 0;
      // All three numbers have to parse before any is handed on, so a typing error leaves the
      // test's settings as they were and starts nothing.
      if (!AdminPanelController::ParseWholeNumber(botLevelField_, level) ||
          !AdminPanelController::ParseWholeNumber(botRoundsField_, rounds) ||
          !AdminPanelController::ParseWholeNumber(botPlayersField_, players)) {
        panel_->console().Log("bot test: the level, the rounds and the players are whole numbers");
        return;
      }
      botTest_.levelId = level;
      botTest_.config.targetIterations = rounds;
      botTest_.config.numberOfUsers = players;
      botTest_.Start();
    });
  if (!botTest_.error().empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.5f, 0.4f, 1));
    ImGui::TextWrapped("%s", botTest_.error().c_str());
    ImGui::PopStyleColor();
  }
}

// Draws the window that covers the panel while a level test runs or shows its results. The caller
// must have checked that botTest_.locker() is not null, as DrawFrame does. What appears (title,
// bar, text, results, close button) follows the locker's state, which Tick has moved on earlier in
// the same frame.
void AdminTools::DrawBotLocker(float width, float height) {
  BotLocker& locker = *botTest_.locker();
  ImGui::SetNextWindowPos(ImVec2(0, height * 0.08f));
  ImGui::SetNextWindowSize(ImVec2(width, height * 0.84f));
  // Asked for in every frame, which keeps this window in front of the panel even after a click on
  // the part of the panel that still shows.
  ImGui::SetNextWindowFocus();
  // Opaque: the panel's page under the overlay would read through it.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.08f, 0.09f, 0.11f, 1));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar;
  if (ImGui::Begin("BotLocker", nullptr, flags)) {
    if (locker.titleShown()) {
      ImGui::SetWindowFontScale(1.2f);
      ImGui::TextWrapped("%s", locker.title().c_str());
      ImGui::SetWindowFontScale(1.0f);
      ImGui::Spacing();
    }
    if (locker.barShown()) {
      ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ImVec4(0.35f, 0.75f, 0.3f, 1));
      ImGui::ProgressBar(locker.barFill(), ImVec2(-1, 40), "");
      ImGui::PopStyleColor();
    }
    if (locker.textShown()) {
      const ImVec2 size = ImGui::CalcTextSize(locker.text().c_str());
      // Centres the text. One wider than the window would get a negative start, so it begins at 0
      // instead and its beginning stays visible.
      ImGui::SetCursorPosX(std::max(0.0f, (ImGui::GetWindowWidth() - size.x) / 2));
      ImGui::TextUnformatted(locker.text().c_str());
    }
    if (locker.state() == BotLocker::State::Completed && PlacedButton(kCopyTableButton))
      Later([this] { botTest_.CopyPackTable(); });
    if (locker.resultShown()) {
      const ResultWindow& window = locker.resultWindow();
      // The locker is fetched again when the action runs, and the window reference of this frame
      // is not kept.
      if (PlacedButton(kCopyRowButton)) Later([this] { botTest_.locker()->resultWindow().OnClick(); });
      ImGui::SameLine();
      if (PlacedButton(kCloseBotButton)) Later([this] { botTest_.Close(); });
      if (ImGui::BeginChild("results", ImVec2(0, 0), true)) {
        // Each line stands where its layout puts it under the list's content (y grows downwards).
        const ImVec2 origin = ImGui::GetCursorPos();
        const float valueColumn = ImGui::GetWindowContentRegionMax().x;
        ImGui::SetWindowFontScale(0.8f);
        for (const ResultLineOfTestingLevel& line : window.lines()) {
          // The layout's y grows upwards, so a line at -40 is drawn 40 below the list's origin.
          ImGui::SetCursorPos(ImVec2(origin.x + line.x, origin.y - line.y));
          ImGui::TextUnformatted(line.Title.c_str());
          const float w = ImGui::CalcTextSize(line.Text.c_str()).x;
          // Puts the value flush with the right edge: with the edge at 500 and a text 60 wide it
          // starts at 440. A value wider than the list starts at 0.
          ImGui::SameLine(std::max(0.0f, valueColumn - w));
          ImGui::TextColored(ImVec4(1, 0.85f, 0.4f, 1), "%s", line.Text.c_str());
        }
        ImGui::SetWindowFontScale(1.0f);
        // Lines placed by hand do not end where the layout's content ends, so a tiny item is put
        // at the content height. That gives ImGui the full length to scroll over.
        ImGui::SetCursorPos(ImVec2(origin.x, origin.y + window.contentHeight()));
        ImGui::Dummy(ImVec2(1, 1));
      }
      ImGui::EndChild();
    } else if (!botTest_.running() && PlacedButton(kCloseBotButton)) {
      // Reached when there is no result to show: the window can then be closed as soon as the test
      // is no longer running.
      Later([this] { botTest_.Close(); });
    }
  }
  ImGui::End();
  ImGui::PopStyleColor();
}

void AdminTools::DrawLiveOpsPage() {
  // This list is filled by FillEventSelectDropdown when the page is enabled. An event that turns
  // up while the page is open is therefore listed the next time the page is entered.
  const auto& events = clockShift_.events();
  if (events.empty()) {
    ImGui::TextWrapped("No live-ops event is in this game yet (the live-ops module has not started).");
  } else {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.type);
    int32_t index = static_cast<int32_t>(clockShift_.selectedEvent());
    ImGui::SetNextItemWidth(260);
    if (Combo("Event##liveops", index, names)) clockShift_.SelectEvent(static_cast<size_t>(index));
    if (const AdminLiveopsEvent* e = clockShift_.SelectedEvent()) {
      const bool stopped = e->isStopped && e->isStopped();
      const bool running = e->isRunning && e->isRunning();
      // Stopped from the panel wins over running, so an event that reports both is shown as
      // stopped.
      ImGui::Text("%s", stopped ? "Stopped from the panel (until Start)" : running ? "Running" : "Not running");
      // The action looks up the selected event again when it runs, so no pointer into the event
      // list outlives this frame.
      if (PlacedButton("Start event")) Later([this] { clockShift_.StartSelectedEvent(); });
      ImGui::SameLine();
      if (PlacedButton("Stop event")) Later([this] { clockShift_.StopSelectedEvent(); });
      if (!e->resetFtue) {
        ImGui::TextDisabled("This event has no first-time flow to reset or skip.");
      } else {
        if (ImGui::Button("Reset first-time flow")) Later([this] { clockShift_.ResetSelectedFtue(); });
        ImGui::SameLine();
        if (ImGui::Button("Skip first-time flow")) Later([this] { clockShift_.SkipSelectedFtue(); });
      }
    }
  }
  ImGui::Separator();
  // Takes the time step DrawFrame set, which the game's time scale does not change. The table gets
  // its ticks only while this page is drawn; onEnable refreshes it on the way in.
  liveOpsTable_.Tick(ImGui::GetIO().DeltaTime);
  ImGui::Text("%s", liveOpsTable_.clockLine().c_str());
  if (ImGui::BeginTable("liveops", 5, ImGuiTableFlags_Borders | ImGuiTableFlags_SizingStretchProp)) {
    for (const char* h : {"id", "type", "start (UTC)", "hours", "skin"}) ImGui::TableSetupColumn(h);
    ImGui::TableHeadersRow();
    for (const auto& line : liveOpsTable_.lines()) {
      ImGui::TableNextRow();
      const ImVec4 colour = line.active ? ImVec4(0.4f, 1, 0.4f, 1) : ImVec4(0.85f, 0.85f, 0.85f, 1);
      // The cells are listed in the order of the five headings above, and one colour covers the
      // whole row: green for an active line, grey for the others.
      for (const std::string* cell : {&line.id, &line.type, &line.start, &line.duration, &line.skin}) {
        ImGui::TableNextColumn();
        ImGui::TextColored(colour, "%s", cell->c_str());
      }
    }
    ImGui::EndTable();
  }
}

void AdminTools::DrawBoostersPage() {
  std::vector<std::string> names{"BoosterTornado", "BoosterWildCards", "BoosterExtraCards", "None"};
  ImGui::SetNextItemWidth(260);
  Combo("Booster", boosters_.selected, names);
  const BoosterType b = boosters_.CurrentSelectedBooster();
  if (b == BoosterType::None) ImGui::TextDisabled("None selects no booster: the actions change nothing.");
  // The state of b decides both this and the EndDisabled below. The action buttons stay visible
  // but take no press while no booster is chosen.
  if (b == BoosterType::None) ImGui::BeginDisabled();
  // Read from the game on each frame; a click queues ToggleUse, and the box then shows whatever
  // the game reports afterwards.
  bool inUse = options_.modules.boosters.isSelected && options_.modules.boosters.isSelected(b);
  if (ImGui::Checkbox("Selected for the next level", &inUse)) Later([this] { boosters_.ToggleUse(); });
  if (ImGui::Button("+1 piece")) Later([this] { boosters_.AddPcs(); });
  ImGui::SameLine();
  if (ImGui::Button("+1 minute")) Later([this] { boosters_.AddTime(); });
  ImGui::SameLine();
  if (ImGui::Button("Erase stock")) Later([this] { boosters_.EraseCurrentBooster(); });
  if (b == BoosterType::None) ImGui::EndDisabled();
  ImGui::Separator();
  ImGui::TextWrapped("%s", boosters_.Status().c_str());
  const auto& m = options_.modules;
  // The rest of the page is about buffs and needs both their names and their state, so it ends
  // here when either is missing.
  if (m.buffs.empty() || !m.buffState) return;
  ImGui::Separator();
  ImGui::SetNextItemWidth(220);
  Combo("Buff", buff_, m.buffs);
  if (ImGui::Button("Start for 2 minutes") && m.startBuff)
    Later([this] { options_.modules.startBuff(static_cast<size_t>(buff_)); });
  ImGui::SameLine();
  if (ImGui::Button("Stop##buff") && m.stopBuff) Later([this] { options_.modules.stopBuff(static_cast<size_t>(buff_)); });
  for (size_t i = 0; i < m.buffs.size(); ++i) {
    const auto state = m.buffState(i);
    // Whole seconds, rounded down: 119500 ms shows as 119 s. The joined string is a temporary, but
    // it lives until the call has finished, so its c_str may be passed here.
    ImGui::Text("%s: allowed %s, active %s%s", m.buffs[i].c_str(), state.allowed ? "yes" : "-", state.active ? "yes" : "-",
                state.active ? (", " + std::to_string(state.leftMs / 1000) + " s left").c_str() : "");
  }
}

void AdminTools::DrawDuelPage() {
  // One editable value with its button. The apply callbacks return whether they took the value;
  // that answer is not needed here, because the reason for a refusal is shown from pvp_.message
  // below the fields.
  auto field = [this](const char* label, std::string& value, const char* button, std::function<bool()> apply) {
    ImGui::PushID(label);
    ImGui::SetNextItemWidth(140);
    ImGui::InputText(label, &value);
    ImGui::SameLine();
    if (ImGui::Button(button)) Later([apply = std::move(apply)] { apply(); });
    ImGui::PopID();
  };
  // Checks both that the game can be asked for a duel record and that it has one. Without it the
  // fields are not drawn at all.
  if (!options_.modules.pvp.record || !options_.modules.pvp.record()) {
    ImGui::TextWrapped("The duel has no record in this game: nothing here acts.");
    return;
  }
  field("Cool-down left (s)", pvp_.timerField, "Set##timer", [this] { return pvp_.OnSetTimer(); });
  field("Player pace", pvp_.paceField, "Set##pace", [this] { return pvp_.OnPaceChange(); });
  field("Last duel level", pvp_.loopField, "Set##loop", [this] { return pvp_.OnLoopIdChange(); });
  field("Board points", pvp_.pointsField, "Set##points", [this] { return pvp_.OnApplyLbPoints(); });
  field("Pending points", pvp_.pendingPointsField, "Add##pending", [this] { return pvp_.OnApplyPendingLbPoints(); });
  field("Points streak", pvp_.streakField, "Set##streak", [this] { return pvp_.OnCurrentPointsApply(); });
  field("Fast bot pace", pvp_.fastPaceField, "Set##fast", [this] { return pvp_.OnFastBotPaceApply(); });
  field("Regular bot pace", pvp_.regularPaceField, "Set##regular", [this] { return pvp_.OnRegularBotPaceApply(); });
  if (!pvp_.message.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.5f, 0.4f, 1));
    ImGui::TextWrapped("%s", pvp_.message.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::Separator();
  if (options_.modules.pvp.tutorialPaces) ImGui::TextWrapped("%s", options_.modules.pvp.tutorialPaces().c_str());
  ImGui::TextWrapped("%s", pvp_.PlayerInfo().c_str());
}

void AdminTools::DrawCapturePage() {
  const auto& m = options_.modules;
  if (!m.languages.empty() && m.language) {
    // A copy for the list to change. The action captures the picked index, and the list shows the
    // game's own language again in the next frame.
    int32_t lang = static_cast<int32_t>(m.language());
    ImGui::SetNextItemWidth(160);
    if (Combo("Language", lang, m.languages) && m.setLanguage)
      Later([this, lang] { options_.modules.setLanguage(static_cast<size_t>(lang)); });
  }
  if (ImGui::Button("Screenshot")) Later([this] { SingleCapture(); });
  ImGui::SameLine();
  if (ImGui::Button("Screenshot in every language")) Later([this] { CaptureAllLocs(); });
  if (!captureMessage_.empty()) ImGui::TextWrapped("%s", captureMessage_.c_str());
  ImGui::Separator();
  ImGui::Text("Configuration dump");
  std::vector<std::string> names = m.configs.Names();
  for (size_t i = 0; i < names.size(); ++i) {
    // Three buttons to a line: 0, 3, 6 and so on begin a new one, and the others join the line
    // before.
    if (i % 3 != 0) ImGui::SameLine();
    // The name is copied into the action, because names is gone by the time the queue runs.
    if (ImGui::Button(names[i].c_str())) Later([this, name = names[i]] { DebugConfigAsJson(name); });
  }
  if (!configDump_.empty()) {
    ImGui::BeginChild("dump", ImVec2(0, 260), true);
    ImGui::TextUnformatted(configDump_.c_str());
    ImGui::EndChild();
  }
}

// Describes the main action queue as text, from its last action to its first. Each entry has the
// class name, type, id and whether an animation is shown; ActionLogText then does the collapsing
// and the ids. No queue gives an empty text.
std::string AdminTools::ActionLog(bool collapse, bool withIds) const {
  ActionManager* queue = options_.modules.mainQueue ? options_.modules.mainQueue() : nullptr;
  if (!queue) return {};
  std::vector<ActionLogEntry> entries;
  // The index is signed so that it can fall to -1 and end the loop; an empty queue starts there
  // and lists nothing.
  for (int64_t i = queue->GetActionsCount() - 1; i >= 0; --i) {
    const auto action = queue->GetActionAt(i);
    if (!action) continue;
    const BaseAction& a = *action;
    std::string name = Demangled(typeid(a).name());
    // Keeps what follows the last "::", so "Game::ShowMapAction" is listed as "ShowMapAction".
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    entries.push_back({name, a.type, a.Id, a.IsAnimationShown});
  }
  return ActionLogText(entries, collapse, withIds);
}

// Sets the player's count of hard levels from typed text. A missing profile, text that is no whole
// number and a negative number are all refused with the same logged error, and the record is left
// alone.
bool AdminTools::SetHardLevelsPlayed(const std::string& text) {
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  const auto value = ParseWholeNumber(text);
  if (!profile || !value || *value < 0) {
    Platform::Log::Error("AdminPanel",
                         "the hard levels played: \"" + text + "\" is not a whole number of 0 or more; nothing changed");
    return false;
  }
  profile->hardLevelsPlayed = *value;
  profile->NotifyAboutUpdating();
  return true;
}

bool AdminTools::ChangeCart(const std::string& text) {
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  const auto value = ParseWholeNumber(text);
  const int32_t products = options_.modules.cascadeProducts ? options_.modules.cascadeProducts() : 0;
  if (!profile || !profile->CascadeOfferData || !value || products < 1) return false;
  // The number is fitted to the offer's steps and not refused. The field is then rewritten from
  // the record, so the tester sees the step that was really stored.
  profile->CascadeOfferData->LastClaimedRewardId = ClampCascadeStep(*value, products);
  profile->CascadeOfferData->Notify();
  cartField_ = std::to_string(profile->CascadeOfferData->LastClaimedRewardId);
  return true;
}

bool AdminTools::SetLastCard() {
  const int32_t products = options_.modules.cascadeProducts ? options_.modules.cascadeProducts() : 0;
  // Goes through ChangeCart, so it gets the same checks and also updates the field. With 10
  // products it passes "8"; with a single product it passes "-1", which is then fitted like any
  // typed number.
  return products >= 1 && ChangeCart(std::to_string(products - 2));
}

bool AdminTools::ClearPaymentHistory() {
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  if (!profile || !profile->PaymentHistory) return false;
  profile->PaymentHistory->Clear();
  profile->PaymentHistory->Notify();
  // Comes after the history has been emptied and announced, so that the sales are worked out again
  // from the empty history.
  if (options_.modules.refreshSales) options_.modules.refreshSales();
  return true;
}

void AdminTools::DrawActionsPage() {
  ImGui::Checkbox("Collapse equal lines", &collapseLog_);
  ImGui::SameLine();
  ImGui::Checkbox("Ids", &logIds_);
  ImGui::BeginChild("actions", ImVec2(0, 0), true);
  // The colour tags are the log's own mark of a shown animation: drawn as green and red lines.
  const std::string text = ActionLog(collapseLog_, logIds_);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may have no newline; it then runs to the end of the text, and start moves past
    // the end, which stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const bool green = line.find("<color=green>") != std::string::npos;
    // The colour was decided from the tags above, so they can go now. Each pass of the inner loop
    // erases one occurrence and searches again until none is left.
    for (const char* tag : {"<color=green>", "<color=red>", "</color>"})
      for (size_t at; (at = line.find(tag)) != std::string::npos;) line.erase(at, std::strlen(tag));
    ImGui::TextColored(green ? ImVec4(0.4f, 1, 0.4f, 1) : ImVec4(1, 0.5f, 0.45f, 1), "%s", line.c_str());
  }
  ImGui::EndChild();
}

void AdminTools::DrawDealPage() {
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  if (!profile) return;
  const auto& name = options_.modules.balancerName;
  // Without a schedule callback two empty lists stand in, so the texts below can be built in the
  // same way.
  const auto schedule = options_.modules.hardLevelsSchedule ? options_.modules.hardLevelsSchedule()
                                                            : std::pair<std::vector<int32_t>, std::vector<int32_t>>{};
  ImGui::TextWrapped("%s", HardLevelsProgressText(*profile, schedule.first, schedule.second).c_str());
  ImGui::TextWrapped("%s", HardLevelsBagText(*profile, name).c_str());
  ImGui::SetNextItemWidth(120);
  ImGui::InputText("##hardLevels", &hardLevelsField_, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (ImGui::Button("Set hard levels played")) Later([this] { SetHardLevelsPlayed(hardLevelsField_); });
  ImGui::Separator();
  ImGui::TextWrapped("%s", PredictionText().c_str());
  ImGui::TextWrapped("%s", ExtraCardBoxesText(*profile).c_str());
  ImGui::Separator();
  // Nothing in the deal reads these: shown so, never as applied.
  ImGui::TextDisabled("Fixed deal outcome: %s", name ? name(fixedBalancer_).c_str() : std::to_string(fixedBalancer_).c_str());
  StoredOnly();
  ImGui::TextDisabled("Card-order rule and extra-card win chances: not read by this game's deal (no controls)");
}

void AdminTools::DrawOffersPage() {
  const int32_t products = options_.modules.cascadeProducts ? options_.modules.cascadeProducts() : 0;
  // Below 1 the game has no cascade offer, and the step field and its buttons are left out.
  // ChangeCart and SetLastCard test the same limit for calls that do not come from this page.
  if (products < 1) {
    ImGui::TextDisabled("No cascade offer in this game");
  } else {
    ImGui::Text("Cascade offer: %d steps", products);
    ImGui::SetNextItemWidth(120);
    ImGui::InputText("##cart", &cartField_, ImGuiInputTextFlags_CharsDecimal);
    ImGui::SameLine();
    if (ImGui::Button("Set last claimed step")) Later([this] { ChangeCart(cartField_); });
    ImGui::SameLine();
    if (ImGui::Button("Before the last")) Later([this] { SetLastCard(); });
  }
  ImGui::Separator();
  if (PlacedButton("Wipe the purchase history")) Later([this] { ClearPaymentHistory(); });
  ImGui::Separator();
  ImGui::TextUnformatted(offerStarter_.DeficitThresholdText().c_str());
  ImGui::TextUnformatted(offerStarter_.NonPayerFlashOfferPriceText().c_str());
  std::vector<std::string> offers;
  for (const auto& [name, start] : OfferStarterTestModule::Offers()) offers.push_back(name);
  ImGui::SetNextItemWidth(260);
  Combo("##offer", offerStarter_.selected, offers);
  ImGui::SameLine();
  if (PlacedButton("Start offer")) Later([this] { offerStarter_.StartOffer(); });
  // Ending a started offer is left to its own timer: the button says so rather than pretending.
  NotOffered("End offer: not built (the offer ends with its own time)");
  if (!offerStarter_.message.empty()) ImGui::TextWrapped("%s", offerStarter_.message.c_str());
}

// Gathers what the prediction text needs. The profile may be null and the prediction may be
// absent; both are passed on as such. The local smart pointer keeps the profile alive while the
// raw pointer is in use.
std::string AdminTools::PredictionText() const {
  const AdminFeatureServices& f = options_.modules.features;
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  return PredictionSystemText(f.roundPrediction ? f.roundPrediction() : std::nullopt, profile.get(),
                              options_.modules.balancerName, f.isPositive, f.isNegative);
}

// Loads the player's records again and returns whether that has begun. reloadMessage_ is set on
// each path. On failure the panel stays open so that the reason can be read, and on success it
// closes.
bool AdminTools::ReloadRecords() {
  const AdminFeatureServices& f = options_.modules.features;
  if (!f.reloadRecords) {
    reloadMessage_ = "No data module to reload";
    return false;
  }
  std::string why;
  if (!f.reloadRecords(why)) {
    // The panel stays open with the reason.
    reloadMessage_ = "Not reloaded: " + why;
    Platform::Log::Error("AdminPanel", reloadMessage_);
    return false;
  }
  // The screen is going away under the loading cover: the panel with it.
  panel_->HideAdminPanel();
  reloadMessage_ = "Reloading behind the loading cover";
  return true;
}

void AdminTools::DrawWheelPage() {
  // The type's follow-up runs at once, not through the queue, because the prizes and stop effects
  // listed below are asked for in this same frame and should belong to the new type.
  if (Combo("Wheel", wheel_.wheelType, WheelOfFortuneTestModule::WheelTypes())) wheel_.ChangedType();
  if (wheel_.Rewards().empty()) {
    ImGui::TextDisabled("No wheel prizes in this game");
    return;
  }
  Combo("Prize", wheel_.reward, wheel_.RewardNames());
  Combo("Stop effect", wheel_.stopFx, wheel_.StopEffects());
  if (PlacedButton("Spin to the prize"))
    Later([this] {
      // ShowHideAdminPanel switches between shown and hidden, and the button can be pressed only
      // while the panel is shown, so here it hides. A refused spin leaves the panel open.
      if (wheel_.OnApply()) panel_->ShowHideAdminPanel();
    });
  ImGui::SameLine();
  // Type 0 is the free wheel, the one with a pending prize; for the others a note takes the place
  // of the button.
  if (wheel_.wheelType == 0) {
    if (PlacedButton("Set as pending prize")) Later([this] { wheel_.SetPendingReward(); });
  } else {
    ImGui::TextDisabled("(the pending prize is the free wheel's)");
  }
}

void AdminTools::DrawStorePage() {
  const AdminFeatureServices& f = options_.modules.features;
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("Price grid", &prices_.gridField);
  ImGui::SameLine();
  if (PlacedButton("Store the grid")) Later([this] { prices_.SetGridId(); });
  if (!prices_.text.empty()) ImGui::TextWrapped("%s", prices_.text.c_str());
  ImGui::SetNextItemWidth(160);
  ImGui::InputText("Price", &prices_.convertField);
  ImGui::SameLine();
  // Converted again in every frame, so the result follows the typing. A price that cannot be
  // converted shows "USD -".
  const std::string usd = ConvertToUsd(prices_.convertField);
  ImGui::TextUnformatted(usd.empty() ? "USD -" : usd.c_str());
  ImGui::Separator();
  if (f.sellsForTest && f.sellsForTest()) {
    bool on = prices_.succeeds;
    // The action captures the new state of the box, and prices_ keeps the switch; the box is drawn
    // from there in the next frame.
    if (ImGui::Checkbox("Test store purchases succeed", &on)) Later([this, on] { prices_.OnChangedSucessToggle(on); });
  } else {
    // Real payments: the switch would not reach the store, so it is not offered.
    NotOffered("Purchases go to the real store: the test store's switch has no effect");
  }
}

void AdminTools::DrawNotificationsPage() {
  const auto& options = notifications_.Options();
  if (options.empty()) {
    ImGui::TextDisabled("No notifications in the table");
    return;
  }
  std::vector<std::string> labels;
  // A list entry is one line: the two keys side by side.
  for (const auto& n : options) {
    std::string label = n.label;
    // "Title\nText" becomes "Title / Text". The replacement holds no newline itself, so each pass
    // removes one and the loop ends.
    for (size_t at; (at = label.find('\n')) != std::string::npos;) label.replace(at, 1, " / ");
    labels.push_back(std::move(label));
  }
  ImGui::SetNextItemWidth(-1);
  Combo("##notification", notifications_.selected, labels);
  // The list may have become shorter than the stored index, so the range is checked before the
  // entry is read; without a valid one no preview is drawn.
  if (const auto* n = notifications_.selected >= 0 && static_cast<size_t>(notifications_.selected) < options.size()
                          ? &options[static_cast<size_t>(notifications_.selected)]
                          : nullptr)
    ImGui::TextWrapped("%s\n%s", n->header.c_str(), n->text.c_str());
  if (PlacedButton("Send in a second")) Later([this] { notifications_.OnClickSendNotification(); });
  if (!notifications_.message.empty()) ImGui::TextWrapped("%s", notifications_.message.c_str());
}

void AdminTools::DrawStoryPage() {
  const auto profile = options_.services.profile ? options_.services.profile() : nullptr;
  if (profile) ImGui::Text("Glade %d, stars %d", profile->CurrentGladeId(), profile->Stars());
  const auto& stories = options_.modules.features.gladesWithStory;
  // Tests for the callback before calling it. No callback and a count below 1 are treated alike.
  if (!stories || stories() < 1) {
    // Without glade stories the button could only refuse: it is not offered.
    NotOffered("No glade stories in this game: the next story point has no effect");
    return;
  }
  if (PlacedButton("Go to the next story point"))
    Later([this] {
      // The panel closes only if the story really moved on; otherwise it stays open and the
      // module's message below gives the reason.
      if (story_.GoToNextNarrativeDialog()) panel_->HideAdminPanel();
    });
  if (!story_.message.empty()) ImGui::TextWrapped("%s", story_.message.c_str());
}

void AdminTools::DrawOfferWallPage() {
  // The status is text kept by the module. It is brought up to date when the page is entered and
  // by the Refresh button, which call the same UpdateView.
  ImGui::TextWrapped("%s", offerWall_.status.c_str());
  if (PlacedButton("Request wall")) Later([this] { offerWall_.RequestOW(); });
  ImGui::SameLine();
  if (PlacedButton("Request coins")) Later([this] { offerWall_.RequestVCS(); });
  ImGui::SameLine();
  if (PlacedButton("Show wall")) Later([this] { offerWall_.ShowOW(); });
  if (PlacedButton("Fake reward")) Later([this] { offerWall_.SetFakeReward(); });
  ImGui::SameLine();
  if (PlacedButton("Reset first-time hints")) Later([this] { offerWall_.ResetFtue(); });
  ImGui::SameLine();
  if (PlacedButton("Refresh##ow")) Later([this] { offerWall_.UpdateView(); });
}

void AdminTools::DrawDataPage() {
  ImGui::TextWrapped(
      "Loads the player's records again from storage: the screen goes away under the loading cover first and the map comes back "
      "over the reloaded records.");
  if (PlacedButton("Reload the player's records")) Later([this] { ReloadRecords(); });
  // Mostly seen after a failure, since a reload that starts closes the panel. The message is kept,
  // so it is still here when the panel is opened again.
  if (!reloadMessage_.empty()) ImGui::TextWrapped("%s", reloadMessage_.c_str());
}

void AdminTools::DrawAttributionPage() {
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("Campaign", &attribution_.campaign);
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("Media source", &attribution_.mediaSource);
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("Status (af_status)", &attribution_.afStatus);
  ImGui::Checkbox("Do not save attribution data", &attribution_.doNotSave);
  StoredOnly();
  // The fields above only edit the module's own texts; the stored record changes when one of these
  // two buttons is pressed. The last line of the page shows what is stored, so the two can be
  // compared.
  if (ImGui::Button("Update the record")) Later([this] { attribution_.OnUpdateData(); });
  ImGui::SameLine();
  if (ImGui::Button("Drop the record")) Later([this] { attribution_.OnDropConversionData(); });
  ImGui::TextWrapped("%s", attribution_.stored.empty() ? "(no attribution record)" : attribution_.stored.c_str());
}

}  // namespace Tillbrook::Game
