/*
 * Holds the process-wide shell and its two forms: the headless one records addresses, the SDL one
 * hands them to the system. Both pass OpenUrl through the same address check first.
 */
#include "platform/services/SystemShell.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace Platform {
namespace {
std::shared_ptr<SystemShell>& Installed() {
  // Built on first use, so a headless shell is in place even when nothing was installed.
  static std::shared_ptr<SystemShell> shell = std::make_shared<HeadlessSystemShell>();
  return shell;
}
}  // namespace

bool SystemShell::IsWebAddress(const std::string& url) {
  const bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
  if (!http && !https) return false;
  if (url.size() <= (https ? 8u : 7u)) return false;
  // Unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values and refused as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

SystemShell& SystemShell::Current() { return *Installed(); }

void SystemShell::Use(std::shared_ptr<SystemShell> shell) {
  // Null brings back a fresh headless shell, so Current never dereferences null.
  Installed() = shell ? std::move(shell) : std::make_shared<HeadlessSystemShell>();
}

bool HeadlessSystemShell::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("SystemShell", "refused to open an address that is not a web address");
    return false;
  }
  opened_.push_back(url);
  Log::Info("SystemShell", "open in the browser: " + url);
  return true;
}

void SdlSystemShell::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning("SystemShell", std::string("clipboard: ") + SDL_GetError());
}

std::string SdlSystemShell::ClipboardText() const {
  char* text = SDL_GetClipboardText();
  // Copied before SDL's buffer is freed; null becomes an empty text.
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

bool SdlSystemShell::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("SystemShell", "refused to open an address that is not a web address");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("SystemShell", std::string("could not open the browser: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace Platform
