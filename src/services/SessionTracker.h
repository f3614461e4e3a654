#pragma once
// The play session: its number since install (kept across launches) and its id. A launch is one
// session; the number of the previous launch is read back and the next one is one more.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/BaseAppModule.h"

namespace Corvanta::Core::Sessions {

class SessionTracker : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // Where the last session's index is kept (the keyed saves).
  using LoadIndex = std::function<std::optional<int32_t>()>;
  using SaveIndex = std::function<void(int32_t)>;
  void SetStore(LoadIndex load, SaveIndex save) {
    load_ = std::move(load);
    save_ = std::move(save);
  }

  Platform::Routine Init() override;
  std::string ClassName() const override { return "SessionTracker"; }

  // 0 until the session has started.
  int32_t Index() const { return index_; }
  // The session's id: its index as text; empty until the session has started.
  std::string Id() const { return index_ > 0 ? std::to_string(index_) : std::string(); }

 private:
  LoadIndex load_;
  SaveIndex save_;
  int32_t index_ = 0;
};

}  // namespace Corvanta::Core::Sessions
