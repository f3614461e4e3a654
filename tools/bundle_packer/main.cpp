// bundle_packer: makes the packaged data (bundle archives, their description, the embedded copies
// and the application's resources) from the sources under assets/.
//
//   bundle_packer --sources assets/bundles --resources assets/resources --out build/dev/src/assets
//                 --version 1.0.0 [--commit abc123] [--platform linux] [--created MS] [--stamp FILE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BundlePacker.h"
#include "platform/storage/Files.h"

// Turns the command line into one PackOptions, settles the creation time, hands everything to
// PackAll and then writes the optional stamp. Arguments are read strictly as flag and value pairs,
// and a repeated flag keeps its last value. Exit code 2 means a bad command line, found before
// anything is packed; 1 means that packing or writing the stamp failed.
int main(int argc, char** argv) {
  Tillbrook::Tools::PackOptions options;
  std::string stamp;
  // Kept apart from the value, so that an explicit --created 0 still counts as given.
  bool createdGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Checked before the name is looked at, so a lone last argument gets this message even when it
    // is unknown.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "bundle_packer: %s needs a value\n", a.c_str());
      return 2;
    }
    const std::string v = argv[++i];
    if (a == "--sources")
      options.sources = v;
    else if (a == "--resources")
      options.resources = v;
    else if (a == "--out")
      options.out = v;
    else if (a == "--version")
      options.version = v;
    else if (a == "--commit")
      options.commit = v;
    else if (a == "--platform")
      options.platform = v;
    else if (a == "--comment")
      options.comment = v;
    else if (a == "--created") {
      options.created = std::strtoll(v.c_str(), nullptr, 10);
      createdGiven = true;
    } else if (a == "--stamp")
      stamp = v;
    else {
      std::fprintf(stderr, "bundle_packer: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (options.sources.empty() || options.out.empty() || options.version.empty()) {
    std::fprintf(stderr,
                 "usage: bundle_packer --sources DIR --out DIR --version V [--resources DIR] [--commit C] "
                 "[--platform P] [--created MS] [--stamp FILE]\n");
    return 2;
  }
  if (!createdGiven) {
    // SOURCE_DATE_EPOCH counts seconds and created counts milliseconds: 1700000000 becomes
    // 1700000000000. Setting it keeps the clock out of the result.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
      options.created = std::strtoll(epoch, nullptr, 10) * 1000;
    else
      options.created =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  if (auto s = Tillbrook::Tools::PackAll(options); !s) {
    std::fprintf(stderr, "bundle_packer: %s\n", s.error.c_str());
    return 1;
  }
  // Comes after PackAll, so a failed pack leaves an earlier stamp untouched.
  if (!stamp.empty()) {
    if (auto s = Platform::WriteFileAtomic(stamp, std::string("packed\n")); !s) {
      std::fprintf(stderr, "bundle_packer: %s\n", s.error.c_str());
      return 1;
    }
  }
  std::printf("bundle_packer: packaged data written to %s\n", options.out.string().c_str());
  return 0;
}
