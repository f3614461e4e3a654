/*
 * Loads a list of shipped web pages once, then answers requests to open an address from it. Add
 * fills the component's page list and any blank settings addresses; OpenPage asks Show, which has
 * DocumentFor match the address and read the HTML, then hands it to one reused sheet. Each step
 * that finds nothing reports so to its caller, and OpenPage then falls back to the system browser.
 */
#include "app/PackagedPages.h"

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "platform/engine/Log.h"
#include "platform/services/SystemShell.h"
#include "platform/storage/Files.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/localization/Locale.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/WebPageSheet.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPackagedPagesArea = "PackagedPages";

std::string ShownLanguage() {
  // With no localization module registered, the saved locale decides the language.
  const auto modules = AppManager::GetInheritorsOf<LMLocalizationManager>();
  if (!modules.empty()) return LocaleName(modules.front()->CurrentLocale());
  return LocaleName(static_cast<Locale>(LMLocalizationManager::GetSavedLocale()));
}
}  // namespace

PackagedPages* PackagedPages::Add(Platform::SceneObject& root, const std::filesystem::path& assetsDir) {
  auto* pages = root.AddComponent<PackagedPages>();
  // The component exists even without an assets folder; its empty list matches no address, so
  // OpenPage goes to the browser.
  if (assetsDir.empty()) return pages;
  pages->folder_ = assetsDir / "Resources" / "Pages";
  const auto text = Platform::ReadFile(pages->folder_ / "Pages.json");
  // With exceptions off, malformed text parses to a discarded value, which is not an object, so a
  // missing and a broken list both end in the branch below.
  const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!json.is_object() || !json.contains("pages") || !json["pages"].is_array()) {
    Platform::Log::Error(kPackagedPagesArea, "no list of the packaged pages: every address goes to the browser");
    return pages;
  }
  for (const auto& page : json["pages"]) {
    if (!page.is_object()) continue;
    Page p{page.value("address", std::string()), page.value("file", std::string())};
    // A file name, never a path: the list names files of its own folder.
    if (p.address.empty() || p.file.empty() || p.file.find_first_of("/\\") != std::string::npos ||
        p.file.find("..") != std::string::npos) {
      Platform::Log::Warning(kPackagedPagesArea,
                             "a packaged page without an address or with a file outside its folder is left out");
      continue;
    }
    pages->pages_.push_back(std::move(p));
  }
  // The settings' pages this build ships (the terms, the account's deletion, the support desk's
  // form): known to the settings unless the deployment gave its own.
  if (const auto& settings = SettingsServices::Default(); settings && json.contains("settings") && json["settings"].is_object()) {
    const nlohmann::json& own = json["settings"];
    SettingsAddresses& a = settings->addresses;
    // The pairs hold pointers to the fields, so the assignment changes the shared settings
    // themselves; a key the list lacks leaves its field empty.
    for (auto [field, key] : {std::pair{&a.termsOfUse, "termsOfUse"}, std::pair{&a.deleteAccountHelp, "deleteAccount"},
                              std::pair{&a.supportDesk, "supportDesk"}})
      if (field->empty()) *field = own.value(key, std::string());
  }
  return pages;
}

std::optional<std::string> PackagedPages::DocumentFor(const std::string& address, const std::string& language) const {
  // A form's address carries its fields after "?": the page stands for the address without them.
  const std::string bare = address.substr(0, address.find_first_of("?#"));
  for (const Page& page : pages_) {
    if (page.address != address && page.address != bare) continue;
    // For file "terms" and language "de" this tries terms.de.html, then terms.en.html. The first
    // page that matches decides: if neither file can be read, later entries are not tried.
    for (const std::string& lang : {language, std::string("en")})
      if (auto text = Platform::ReadFile(folder_ / (page.file + "." + lang + ".html"))) return *text;
    Platform::Log::Error(kPackagedPagesArea, "the packaged page of " + address + " cannot be read");
    return std::nullopt;
  }
  return std::nullopt;
}

bool PackagedPages::Show(const std::string& address) {
  const auto document = DocumentFor(address, ShownLanguage());
  if (!document) return false;
  // The sheet is created at the first page shown and reused while its handle still finds it.
  if (!sheet_.get()) sheet_ = Platform::SceneObject::HandleOf(WebPageSheet::Create(gameObject()));
  WebPageSheet* sheet = sheet_.get();
  if (!sheet) return false;
  // The sheet gets the full address, with the fields after "?" that the matching ignored.
  sheet->Open(*document, address);
  Platform::Log::Info(kPackagedPagesArea, "shown in the in-app page: " + address);
  return true;
}

WebPageSheet* PackagedPages::ShownSheet() const {
  WebPageSheet* sheet = sheet_.get();
  return sheet && sheet->IsShown() ? sheet : nullptr;
}

bool OpenPage(const std::string& url) {
  if (AppManager* app = AppManager::Instance())
    if (auto* pages = app->gameObject().GetComponent<PackagedPages>(); pages && pages->Show(url)) return true;
  // Also reached when one of our pages matched but its document could not be read.
  return Platform::SystemShell::Current().OpenUrl(url);
}

}  // namespace Tillbrook::Game
