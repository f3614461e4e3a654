// A bundle archive from any bytes: opening it, listing and reading every entry never escapes the
// bundle's folder and never crashes, whatever the zip's directory claims.
#include "FuzzSupport.h"
#include "resources/BundleArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Corvanta::Core::ResourceManagement::BundleArchive;
  TillbrookFuzz::QuietLog();
  auto archive = BundleArchive::Open(std::string(TillbrookFuzz::AsText(data, size)), "fuzz");
  if (!archive) return 0;
  for (const auto& entry : (*archive)->Entries()) {
    if (!BundleArchive::IsSafeEntryPath(entry)) __builtin_trap();  // the index holds safe paths only
    (void)(*archive)->Read(entry);
  }
  (void)(*archive)->Read("../outside");
  return 0;
}
