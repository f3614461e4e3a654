// The description of the packaged bundles (Bundles/description.json) and the bundle lists stored
// beside it, over any text: the reader keeps what is sound and drops the rest.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/codec/Json.h"
#include "resources/BundleInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Corvanta::Core::ResourceManagement::Data;
  TillbrookFuzz::QuietLog();
  auto json = Platform::ParseJson(TillbrookFuzz::AsText(data, size));
  if (!json) return 0;
  if (json->is_object()) {
    const BundlesPackDescription description = BundlesPackDescription::FromJson(*json);
    for (const auto& bundle : description.bundles) {
      if (!bundle) continue;
      (void)IsSafeBundleName(bundle->name);
      (void)IsAllowedBundleUrl(bundle->url);
      (void)bundle->GetHash();
    }
    if (auto list = json->find("bundles"); list != json->end()) (void)ReadDescriptorArray(*list, "fuzz");
  } else {
    (void)ReadDescriptorArray(*json, "fuzz");
  }
  return 0;
}
