#pragma once
// Where texture keys are found: a key is a path under the root (absolute paths are taken as they
// are). A missing file is reported once per key and drawn as a placeholder.
#include <string>

namespace Platform {

class RenderAssets {
 public:
  static void SetRoot(std::string root);
  static const std::string& root();
  static std::string Resolve(const std::string& key);
  // Reports a missing asset once per kind and name; true the first time.
  static bool ReportMissing(const std::string& kind, const std::string& name, const std::string& detail = {});
  // Whether the file of a texture key exists; reports it once when it does not.
  static bool CheckTexture(const std::string& key);
};

}  // namespace Platform
