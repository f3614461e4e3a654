#pragma once
// What the game asks of the device outside its own window: the system clipboard and opening an
// address in the system browser. A window build uses the desktop's (SDL); a headless run keeps the
// clipboard in memory and writes the addresses it was asked to open to the log.
//
// Only absolute web addresses (http:// or https://, no blanks or control characters) are opened: an
// address may come from stored preferences, and handing anything else to the system would let a
// changed preference start a local program or open a local file.
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class SystemShell {
 public:
  virtual ~SystemShell() = default;

  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() const = 0;
  // False when the address is refused (not a web address) or the system could not open it.
  virtual bool OpenUrl(const std::string& url) = 0;

  static bool IsWebAddress(const std::string& url);

  // The shell in use (the headless one until a window build installs its own).
  static SystemShell& Current();
  static void Use(std::shared_ptr<SystemShell> shell);
};

class HeadlessSystemShell : public SystemShell {
 public:
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string ClipboardText() const override { return clipboard_; }
  bool OpenUrl(const std::string& url) override;
  // Every address opened, in order.
  const std::vector<std::string>& openedUrls() const { return opened_; }

 private:
  std::string clipboard_;
  std::vector<std::string> opened_;
};

class SdlSystemShell : public SystemShell {
 public:
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() const override;
  bool OpenUrl(const std::string& url) override;
};

}  // namespace Platform
